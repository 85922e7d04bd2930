30000 REM packed screen 80 x 25
30010 DATA "s<6720CD2D6F72656E7477626164456B6C70BA30313233343536375456676978BBBCC8C901020304050607080B0C0E0F10113A3C4144494C5253636D7376797FB0B1B2B3B4B5B6B7B8B9BDBEBFC0C1C2C3C4C5C6C7CACBCCCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF#<W<X/#$j#Y/=#$cp21-?)#*(@*#"
30020 DATA "&)#'&+#*+&#dp>'(()#,1?)0#mpppppppppppppppD$cA#opppp3#c3#oppppC$cBT,-[0{ppppppppppppppZU=/Vupppppppppp+'-22(.S#%pp)(@*#'&+wppppppp445566778899::;;tppppppppppppppppppppEFGHIJKLMNOPQR_$zppppppppp_%_&_'_(_)_*_+_,_-_.3AB_/_0_1_2_3_4_5_6_7_8_9CD"
30030 DATA "_:_;_<$_=_>_?_@_A_B_C_D_E_F_G_H_I_J_K_L_M_N|pppppppppppp,&1.#'(^('](..-'0#>'(_##&)#,'&+)ypppppppp,&**&\#'&+zpppp190714682C0B4F1E6182024175081619252A343B434C525D6E707F)g$j-e$cp#jpp,e+f#mppppppppppppppp'erpppp~#cspppp~e*e{pppppppppppppp.e#ppp"
30040 DATA "pppppppppppppppppp/6723*:018945;<~pppppppppppppppppppppppppppppppppppppppppppppp&m%cpypppppppp(jzpppp"
