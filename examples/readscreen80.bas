1000 ' Reads the 80 x 25 screen that cellconv wrote as a listing into lines 30000-35010: C%()
1010 ' gets its 2000 character bytes, A%() its 2000 attribute bytes. Call it once, with GOSUB 1000.
1020 DIM C%(1999), A%(1999)
1030 ' RESTORE first: READ would otherwise start at the program's own DATA lines.
1040 RESTORE 30010
1050 FOR I = 0 TO 1999: READ H$: C%(I) = VAL("&H" + H$): NEXT I
1060 FOR I = 0 TO 1999: READ H$: A%(I) = VAL("&H" + H$): NEXT I
1070 RETURN
