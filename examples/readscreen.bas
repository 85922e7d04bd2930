1000 ' Reads the screen that cellpack packed into lines 30000-32510: C%() gets its 1000
1010 ' character bytes, A%() its 1000 attribute bytes. Call it once, with GOSUB 1000.
1020 ' The listing of another size ends at another line and would be read wrong: 32510 must
1030 ' be there and 32520 not, or it stops with a message. RESTORE of a missing line is an
1040 ' error, trapped at 1120. That trap replaces the program's own, and it ends with ON ERROR
1050 ' GOTO 0: a program with a trap of its own sets it again after the GOSUB.
1060 ' Uses lines 1000-1190 and I, H$, RS.E%, RS.L%.
1070 ON ERROR GOTO 1120: RS.E% = 0: RESTORE 32510: RS.L% = RS.E%: RESTORE 32520
1080 ON ERROR GOTO 0: IF RS.L% = 0 AND RS.E% = 1 THEN 1130
1090 PRINT "readscreen.bas reads a 40 x 25 listing, lines 30000-32510;"
1100 PRINT "the DATA merged is not one. Make one with:"
1110 PRINT "cellconv --size 40x25 PICTURE SCREEN.BAS": END
1120 RS.E% = 1: RESUME NEXT
1130 DIM C%(999), A%(999)
1140 ' RESTORE first: READ would otherwise start at the program's own DATA lines. The first
1150 ' DATA line, not the remark at 30000, which a cruncher may have deleted.
1160 RESTORE 30010
1170 FOR I = 0 TO 999: READ H$: C%(I) = VAL("&H" + H$): NEXT I
1180 FOR I = 0 TO 999: READ H$: A%(I) = VAL("&H" + H$): NEXT I
1190 RETURN
