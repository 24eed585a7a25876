dbselect "COCOMO_II.2000_Waterfall"
estname Uncertain
rename Product
subcomp Reused
ndsi 2000
adsi 10000
dm 20
cm 30
im 40
goto Product
subcomp Fresh
wsslocdist y 2 1 8000
wsslocdist y 2 2 10000
wsslocdist y 2 3 15000
goto Product
