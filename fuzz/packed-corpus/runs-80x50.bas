30000 REM packed screen 80 x 50
30010 DATA "sUwDBB0B1B241424344450E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F40464748494A4B4C4D4E4F0708090A0B0C0D50515253545556Z00010203040506"
30020 DATA "S~ijklmno,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^'()*+_`abcdefghijklmno,-./0123456789:;<=>?@ABCDEFGHIJKLS~MNOPQRSTUVWXYZ[\]^'()*+_`abcdefghpqrstuv,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^'()*+_`abcdefghpqrstuv"
30030 DATA "Z5758595A5B5C5D$d%d&d$d%d&d$d%d&c~n~~~~~~~~~~~~~~~~~~~~~~'ma(ma)ma*ma+ma'ma(ma)ma*ma+ma'ma(ma)ma*ma+ma#gm~m~m~m~m~m~m~m~m~m~m~"
30040 DATA "%1F4E$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma$ma#ma"
