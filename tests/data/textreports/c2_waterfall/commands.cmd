dbselect COCOMO_II.2000_Waterfall
estname "Waterfall"
rename "Suite"
rqcost 12000
pdcost 12000
ddcost 12000
ctcost 12000
itcost 12000
txcost 12000
mncost 12000
amcf 15
subcomponent "Server"
dsi 40000
component "Client"
adsi 10000
dm 20
cm 30
im 40
goto "Suite"
print activity "@OUT@/activity.rep"
print details "@OUT@/details.rep"
print structure "@OUT@/structure.rep"
print sizing "@OUT@/sizing.rep"
print maintsize "@OUT@/maintsize.rep"
print schedule "@OUT@/schedule.rep"
print staff "@OUT@/staff.rep"
print cost "@OUT@/cost.rep"
print clef "@OUT@/clef.rep"
print reparchive "@OUT@/reparchive.rep"
