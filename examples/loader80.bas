10 ' Shows an 80 x 25 screen that cellconv wrote as a listing. MERGE it (lines 30000-35010) first.
20 ' The DATA holds 2000 character bytes, then 2000 attribute bytes, in hex.
30 DIM C%(1999), A%(1999)
40 FOR I = 0 TO 1999: READ H$: C%(I) = VAL("&H" + H$): NEXT I
50 FOR I = 0 TO 1999: READ H$: A%(I) = VAL("&H" + H$): NEXT I
60 ' Text mode keeps each cell as a character byte and an attribute byte at B800, 80 cells a row.
70 SCREEN 0: WIDTH 80: DEF SEG = &HB800
80 FOR I = 0 TO 1999: POKE 2 * I, C%(I): POKE 2 * I + 1, A%(I): NEXT I
90 ' Write what the screen now holds to CELLS.TXT, a cell a line.
100 OPEN "O", #1, "CELLS.TXT"
110 FOR I = 0 TO 1999: PRINT #1, PEEK(2 * I); PEEK(2 * I + 1): NEXT I
120 CLOSE #1: DEF SEG
130 ' Keep the screen exactly as designed until a key is pressed, then leave it clean.
140 K$ = INPUT$(1)
150 CLS
160 END
