10 ' Shows an 80 x 25 screen saved as SCREEN.BSV, as cellconv writes it and BASIC's own BSAVE
20 ' does: an 80-column text page of 4000 bytes, which BLOAD puts straight into video memory at
30 ' segment B800. WIDTH 80 first: a 40-column page holds only half of it.
40 ' BLOAD takes as many bytes as the file's header says (its length, bytes 6 and 7): the page
50 ' of another screen would be drawn wrong, so a length but 4000 is refused. OPEN "I" first,
60 ' which stops at a missing file (OPEN "R" would make an empty one) and gives its length.
70 OPEN "I", #1, "SCREEN.BSV": F = LOF(1): CLOSE #1
80 OPEN "R", #1, "SCREEN.BSV", 7: FIELD #1, 7 AS H$: GET #1, 1
90 T$ = LEFT$(H$, 1): N = CVI(MID$(H$, 6, 2)): CLOSE #1: IF N < 0 THEN N = N + 65536
100 IF T$ <> CHR$(&HFD) OR F < 7 THEN PRINT "SCREEN.BSV is not a BSAVE file.": END
110 IF N = 4000 THEN 130
115 PRINT "SCREEN.BSV is a page of"; N; "bytes; bload80.bas shows an 80 x 25 page of 4000."
120 PRINT "Make one with: cellconv --size 80x25 PICTURE SCREEN.BSV": END
130 IF F < 7 + N THEN PRINT "SCREEN.BSV is cut short: its header says"; N; "bytes.": END
140 SCREEN 0: WIDTH 80: DEF SEG = &HB800
150 BLOAD "SCREEN.BSV", 0
160 ' Write what the screen now holds to CELLS.TXT, a cell a line.
170 OPEN "O", #1, "CELLS.TXT"
180 FOR I = 0 TO 1999: PRINT #1, PEEK(2 * I); PEEK(2 * I + 1): NEXT I
190 CLOSE #1: DEF SEG
200 ' Keep the screen exactly as designed until a key is pressed, then leave it clean.
210 K$ = INPUT$(1)
220 CLS
230 END
