10 ' Shows a 40 x 25 screen packed by cellpack. MERGE its listing (lines 30000-32510) first.
20 ' The DATA holds 1000 character bytes, then 1000 attribute bytes, in hex.
30 ' The listing of another screen, or a packed one, ends at another line and would be drawn
40 ' wrong: line 32510 must be there and 32520 not. RESTORE of a line that is not there
50 ' is an error ("Undefined line number"), which line 500 notes in E.
60 ON ERROR GOTO 500: E = 0: RESTORE 32510: L = E: RESTORE 32520: ON ERROR GOTO 0
70 IF L = 0 AND E = 1 THEN 100
80 PRINT "loader.bas draws a 40 x 25 listing, lines 30000-32510;"
90 PRINT "the DATA merged is not one. Make one with:"
95 PRINT "cellconv --size 40x25 PICTURE SCREEN.BAS": END
100 DIM C%(999), A%(999)
110 ' From the first DATA line: a cruncher may have deleted the remark at 30000.
120 RESTORE 30010
130 FOR I = 0 TO 999: READ H$: C%(I) = VAL("&H" + H$): NEXT I
140 FOR I = 0 TO 999: READ H$: A%(I) = VAL("&H" + H$): NEXT I
150 ' Text mode keeps each cell as a character byte and an attribute byte at B800.
160 SCREEN 0: WIDTH 40: DEF SEG = &HB800
170 FOR I = 0 TO 999: POKE 2 * I, C%(I): POKE 2 * I + 1, A%(I): NEXT I
180 ' Write what the screen now holds to CELLS.TXT, a cell a line.
190 OPEN "O", #1, "CELLS.TXT"
200 FOR I = 0 TO 999: PRINT #1, PEEK(2 * I); PEEK(2 * I + 1): NEXT I
210 CLOSE #1: DEF SEG
220 ' Keep the screen exactly as designed until a key is pressed, then leave it clean.
230 K$ = INPUT$(1)
240 CLS
250 END
500 E = 1: RESUME NEXT
