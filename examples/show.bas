10 ' Shows the screens that cellconv --packed wrote, each until a key is pressed: the one
20 ' from line 30000, then the one from 40000 if it is there (cellconv --line 40000).
30 ' MERGE drawpacked.bas, which draws them, and the listings first.
40 RESTORE 30010: GOSUB 60000: K$ = INPUT$(1)
50 ' RESTORE of a line that is not there is an error, which ends the show at line 90.
60 ON ERROR GOTO 90: RESTORE 40010: ON ERROR GOTO 0
70 GOSUB 60000: K$ = INPUT$(1)
80 END
90 RESUME 80
