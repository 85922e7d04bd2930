60000 REM drawpacked: draws a screen that cellconv --packed wrote into the text page at B800.
60010 REM Set WIDTH 40 or 80 for the screen, RESTORE its listing's first line, GOSUB 60000.
60020 REM Uses lines 60000-60120 and PK.S$ PK.I% PK.L% PK.P% PK.E% PK.H% PK.B% PK.D%;
60030 REM leaves DEF SEG as BASIC's default. The coding is told in cellconv's manual.
60040 DEF SEG=&HB800: READ PK.S$: PK.E%=2*(ASC(PK.S$)-35)*(ASC(MID$(PK.S$,2,1))-35): PK.P%=0: PK.I%=3: PK.L%=LEN(PK.S$)
60050 IF PK.I%>PK.L% THEN READ PK.S$: PK.I%=1: PK.L%=LEN(PK.S$)
60060 PK.H%=ASC(MID$(PK.S$,PK.I%,1))-35: IF PK.H%<46 THEN 60090
60070 PK.B%=VAL("&H"+MID$(PK.S$,PK.I%+1,2)): PK.I%=PK.I%+3
60080 FOR PK.P%=PK.P% TO PK.P%+2*PK.H%-90 STEP 2: POKE PK.P%,PK.B%: NEXT: GOTO 60100
60090 PK.D%=PK.I%+1-PK.P%: PK.I%=PK.I%+2*PK.H%+3: FOR PK.P%=PK.P% TO PK.P%+2*PK.H% STEP 2: POKE PK.P%,VAL("&H"+MID$(PK.S$,PK.P%+PK.D%,2)): NEXT
60100 IF PK.P%=PK.E% THEN PK.P%=1
60110 IF PK.P%<PK.E% THEN 60050
60120 DEF SEG: RETURN
