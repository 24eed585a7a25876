dbselect COCOMO_II.2000_MBASE
estname "Spiral"
estid "SPI"
rename "System"
rqcost 10000
pdcost 10000
ddcost 10000
txcost 12000
mncost 9000
subcomponent "Core"
dsi 10000
component "Reports"
dsi 8000
increment 2
wsbreakage 2 20
goto "System"
print activity "@OUT@/activity.rep"
print details "@OUT@/details.rep"
estcreate "Plain"
dbselect COCOMO_II.2000_Waterfall
rename "Module"
dsi 12000
estselect "Spiral"
print comparison ( Spiral Plain ) "@OUT@/comparison.rep"
