dbselect COCOMO_II.2000_MBASE
estname "Transition"
rename "Service"
rqcost 11000
pdcost 11000
ddcost 11000
ctcost 11000
itcost 11000
txcost 13000
mncost 10000
amcf 12
dsi 25000
print activity "@OUT@/activity.rep"
print details "@OUT@/details.rep"
print structure "@OUT@/structure.rep"
print schedule "@OUT@/schedule.rep"
print staff "@OUT@/staff.rep"
print clef "@OUT@/clef.rep"
print comparison "@OUT@/comparison.rep"
