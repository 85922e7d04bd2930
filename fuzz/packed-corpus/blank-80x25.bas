30000 REM packed screen 80 x 25
30010 DATA "s<#T20mIm~m~m~m~m~m~m~m~m~m~m~m~m~m~m~m~m~m~"
30020 DATA "#T07mIm~m~m~m~m~m~m~m~m~m~m~m~m~m~m~m~m~m~"
