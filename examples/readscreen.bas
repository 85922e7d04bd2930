1000 ' Reads the screen that cellpack packed into lines 30000-32510: C%() gets its 1000
1010 ' character bytes, A%() its 1000 attribute bytes. Call it once, with GOSUB 1000.
1020 DIM C%(999), A%(999)
1030 ' RESTORE first: READ would otherwise start at the program's own DATA lines.
1040 RESTORE 30010
1050 FOR I = 0 TO 999: READ H$: C%(I) = VAL("&H" + H$): NEXT I
1060 FOR I = 0 TO 999: READ H$: A%(I) = VAL("&H" + H$): NEXT I
1070 RETURN
