60000 REM drawpacked: draws a screen that cellconv --packed wrote into the text page at B800.
60001 REM RESTORE the listing's first DATA line (30010 for a listing from 30000), GOSUB 60000.
60002 REM It sets SCREEN 0 and the WIDTH the screen takes, 40 or 80, before it draws, and stops
60003 REM with a message on a screen of more than 25 rows, which no text page of BASIC shows
60004 REM whole, and on DATA not of a packed screen.
60005 REM Uses lines 60000-60170 and PK.S$ PK.I% PK.H% PK.P% PK.R% PK.E% PK.C% PK.J% PK.Q%
60006 REM PK.L% PK.B% PK.D% PK.T%() PK.K%(); leaves DEF SEG as BASIC's default. The coding
60007 REM is told in cellconv's manual: a token's first symbol picks its line by PK.K%().
60010 IF PK.D%=0 THEN DIM PK.T%(126),PK.K%(126): PK.D%=1: FOR PK.J%=35 TO 126: PK.H%=PK.J%-35: PK.K%(PK.J%)=1-(PK.H%>=28)-(PK.H%>=48)-(PK.H%>=49)-(PK.H%>=57)-(PK.H%>=58)-(PK.H%>=74)-(PK.H%>=75)-(PK.H%>=91): NEXT
60020 READ PK.S$: PK.R%=ASC(PK.S$+"#")-35: PK.E%=ASC(MID$(PK.S$+"##",2,1))-35: IF PK.R%<>40 AND PK.R%<>80 THEN PRINT "drawpacked: the DATA read is not a packed screen's.": PRINT "RESTORE the first DATA line of a listing that cellconv --packed wrote.": END
60021 IF PK.E%>25 THEN PRINT "drawpacked: the screen is";PK.R%;"x";PK.E%;"rows; a text page shows 25.": PRINT "Take 25 of them: cellconv --packed --size";STR$(PK.R%)+"x25 --at 0,ROW PICTURE": END
60022 SCREEN 0: WIDTH PK.R%: DEF SEG=&HB800: PK.R%=2*PK.R%: PK.E%=PK.R%*PK.E%: PK.P%=0: PK.I%=3
60030 PK.C%=ASC(MID$(PK.S$,PK.I%,1))-35: FOR PK.J%=1 TO PK.C%: PK.T%(34+PK.J%)=VAL("&H"+MID$(PK.S$,PK.I%+2*PK.J%-1,2)): NEXT: PK.I%=PK.I%+2*PK.C%+1
60050 FOR PK.I%=PK.I% TO LEN(PK.S$): PK.H%=ASC(MID$(PK.S$,PK.I%,1)): ON PK.K%(PK.H%) GOTO 60140,60060,60070,60080,60090,60100,60110,60120,60130
60060 PK.Q%=PK.P%-2*PK.I%-2: PK.L%=PK.I%+PK.H%-61: FOR PK.J%=PK.I%+1 TO PK.L%: POKE PK.Q%+2*PK.J%,PK.T%(ASC(MID$(PK.S$,PK.J%,1))): NEXT: PK.P%=PK.Q%+2*PK.J%: PK.I%=PK.L%: GOTO 60150
60070 PK.I%=PK.I%+1: PK.Q%=PK.P%-2*PK.I%-2: PK.L%=PK.I%+ASC(MID$(PK.S$,PK.I%,1))-13: FOR PK.J%=PK.I%+1 TO PK.L%: POKE PK.Q%+2*PK.J%,PK.T%(ASC(MID$(PK.S$,PK.J%,1))): NEXT: PK.P%=PK.Q%+2*PK.J%: PK.I%=PK.L%: GOTO 60150
60080 PK.Q%=PK.P%-PK.I%-1: PK.L%=PK.I%+2*(PK.H%-83): FOR PK.J%=PK.I%+1 TO PK.L% STEP 2: POKE PK.Q%+PK.J%,VAL("&H"+MID$(PK.S$,PK.J%,2)): NEXT: PK.P%=PK.Q%+PK.J%: PK.I%=PK.L%: GOTO 60150
60090 PK.I%=PK.I%+1: PK.Q%=PK.P%-PK.I%-1: PK.L%=PK.I%+2*(ASC(MID$(PK.S$,PK.I%,1))-26): FOR PK.J%=PK.I%+1 TO PK.L% STEP 2: POKE PK.Q%+PK.J%,VAL("&H"+MID$(PK.S$,PK.J%,2)): NEXT: PK.P%=PK.Q%+PK.J%: PK.I%=PK.L%: GOTO 60150
60100 PK.B%=PEEK(PK.P%-2): FOR PK.P%=PK.P% TO PK.P%+2*(PK.H%-93) STEP 2: POKE PK.P%,PK.B%: NEXT: GOTO 60150
60110 PK.I%=PK.I%+1: PK.B%=PEEK(PK.P%-2): FOR PK.P%=PK.P% TO PK.P%+2*(ASC(MID$(PK.S$,PK.I%,1))-19) STEP 2: POKE PK.P%,PK.B%: NEXT: GOTO 60150
60120 FOR PK.P%=PK.P% TO PK.P%+2*(PK.H%-110) STEP 2: POKE PK.P%,PEEK(PK.P%-PK.R%): NEXT: GOTO 60150
60130 PK.I%=PK.I%+1: FOR PK.P%=PK.P% TO PK.P%+2*(ASC(MID$(PK.S$,PK.I%,1))-19) STEP 2: POKE PK.P%,PEEK(PK.P%-PK.R%): NEXT: GOTO 60150
60140 POKE PK.P%,PK.T%(PK.H%): PK.P%=PK.P%+2
60150 NEXT: IF PK.P%<PK.E% THEN READ PK.S$: PK.I%=1: GOTO 60050
60160 IF PK.P% AND 1 THEN DEF SEG: RETURN
60170 PK.P%=1: PK.E%=PK.E%+1: READ PK.S$: PK.I%=1: GOTO 60030
