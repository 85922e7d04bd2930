10 ' Shows an 80 x 25 screen saved as SCREEN.BSV, as cellconv writes it and BASIC's own BSAVE
20 ' does: an 80-column text page of 4000 bytes, which BLOAD puts straight into video memory at
30 ' segment B800. WIDTH 80 first: a 40-column page holds only half of it.
40 SCREEN 0: WIDTH 80: DEF SEG = &HB800
50 BLOAD "SCREEN.BSV", 0
60 ' Write what the screen now holds to CELLS.TXT, a cell a line.
70 OPEN "O", #1, "CELLS.TXT"
80 FOR I = 0 TO 1999: PRINT #1, PEEK(2 * I); PEEK(2 * I + 1): NEXT I
90 CLOSE #1: DEF SEG
100 ' Keep the screen exactly as designed until a key is pressed, then leave it clean.
110 K$ = INPUT$(1)
120 CLS
130 END
