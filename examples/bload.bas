10 ' Shows a screen saved as SCREEN.BSV, as cellconv writes it and BASIC's own BSAVE does:
20 ' a 40-column text page, which BLOAD puts straight into video memory at segment B800.
30 SCREEN 0: WIDTH 40: DEF SEG = &HB800
40 BLOAD "SCREEN.BSV", 0
50 ' Write what the screen now holds to CELLS.TXT, a cell a line.
60 OPEN "O", #1, "CELLS.TXT"
70 FOR I = 0 TO 999: PRINT #1, PEEK(2 * I); PEEK(2 * I + 1): NEXT I
80 CLOSE #1: DEF SEG
90 ' Keep the screen exactly as designed until a key is pressed, then leave it clean.
100 K$ = INPUT$(1)
110 CLS
120 END
