dbselect COCOMO_87
calcmodel intermediate
estname "Alpha"
estid "ALF1"
mode "Embedded"
rename "Product"
rqcost 8000
pdcost 9000
ddcost 9000
ctcost 8500
itcost 9500
mncost 7000
subcomponent "Parser"
id "PAR"
dsi 12000
component "Engine"
id "ENG"
dsi 20000
brak 10
goto "Product"
pact 15
wsdelay 1 102 0.5
goto "Product"
print activity "@OUT@/activity.rep"
print details "@OUT@/details.rep"
print structure "@OUT@/structure.rep"
print sizing "@OUT@/sizing.rep"
print maintsize "@OUT@/maintsize.rep"
print schedule "@OUT@/schedule.rep"
print incdetails "@OUT@/incdetails.rep"
print incsummary "@OUT@/incsummary.rep"
print cbreakage "@OUT@/cbreakage.rep"
print ebreakage "@OUT@/ebreakage.rep"
print staff "@OUT@/staff.rep"
print cost "@OUT@/cost.rep"
print milestones "@OUT@/milestones.rep"
print clef "@OUT@/clef.rep"
print names "@OUT@/names.rep"
print reparchive "@OUT@/reparchive.rep"
print comparison "@OUT@/comparison.rep"
