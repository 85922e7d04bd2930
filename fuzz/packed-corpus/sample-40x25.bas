30000 REM packed screen 40 x 25
30010 DATA "K<3320CDBAC4DB45544F52534149434E553144474D3032484C5010181928292C2E33343537383942464B51565776B5B6BBBCC6C7C8C9V$mO#N2A7#S$$pQ%#hpp%~,)-+#)+-3(+|~p~T&hppP%#hpp%vpp~;#2r0(M#4-5({~pp~7r9*-3#4-5(z~pp~Br8.48#,/*+(,x~pp~Cr*:).*0,|~pp~DrK1.)#p~pp~p~"
30020 DATA "pp~1,(#<=#)*#5*L(@#+()1+0r)*#:./Jugpp~'p#~>/?#2GFE#0(H19-#,*I)#e/+(3.),#66tgpprU$hppR111F1B134E1718301A1E101112141516191C1D$kpp#hppr&hppr#hppr%hppr#hppwpp~+#)pw~pp~p~op~pp~pp~p~op~pp~pp~p~pp~'d++#'i+f#'hugpp~,-.%/01'(2*$34+r~(ep#e*jtgpprkpp"
