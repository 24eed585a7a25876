dbselect "COCOMO_II.2000_Waterfall"
estname Priced
rename Product
rqcost 9000
pdcost 10000
ddcost 11000
ctcost 12000
itcost 13000
subcomp Cheap
wsslocdist y 2 1 8000
wsslocdist y 2 2 10000
wsslocdist y 2 3 15000
goto Product
subcomp Dear
rqcost 27000
pdcost 30000
ddcost 33000
ctcost 36000
itcost 39000
wsslocdist y 2 1 2000
wsslocdist y 2 2 5000
wsslocdist y 2 3 12000
goto Product
