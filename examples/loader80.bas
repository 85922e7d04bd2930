10 ' Shows an 80 x 25 screen that cellconv wrote as a listing. MERGE it (30000-35010) first.
20 ' The DATA holds 2000 character bytes, then 2000 attribute bytes, in hex.
30 ' The listing of another screen, or a packed one, ends at another line and would be drawn
40 ' wrong: line 35010 must be there and 35020 not. RESTORE of a line that is not there
50 ' is an error ("Undefined line number"), which line 500 notes in E.
60 ON ERROR GOTO 500: E = 0: RESTORE 35010: L = E: RESTORE 35020: ON ERROR GOTO 0
70 IF L = 0 AND E = 1 THEN 100
80 PRINT "loader80.bas draws an 80 x 25 listing, lines 30000-35010;"
90 PRINT "the DATA merged is not one. Make one with:"
95 PRINT "cellconv --size 80x25 PICTURE SCREEN.BAS": END
100 DIM C%(1999), A%(1999)
110 ' From the first DATA line: a cruncher may have deleted the remark at 30000.
120 RESTORE 30010
130 FOR I = 0 TO 1999: READ H$: C%(I) = VAL("&H" + H$): NEXT I
140 FOR I = 0 TO 1999: READ H$: A%(I) = VAL("&H" + H$): NEXT I
150 ' Text mode keeps each cell as a character byte and an attribute byte at B800, 80 a row.
160 SCREEN 0: WIDTH 80: DEF SEG = &HB800
170 FOR I = 0 TO 1999: POKE 2 * I, C%(I): POKE 2 * I + 1, A%(I): NEXT I
180 ' Write what the screen now holds to CELLS.TXT, a cell a line.
190 OPEN "O", #1, "CELLS.TXT"
200 FOR I = 0 TO 1999: PRINT #1, PEEK(2 * I); PEEK(2 * I + 1): NEXT I
210 CLOSE #1: DEF SEG
220 ' Keep the screen exactly as designed until a key is pressed, then leave it clean.
230 K$ = INPUT$(1)
240 CLS
250 END
500 E = 1: RESUME NEXT
