dbselect COCOMO_87
calcmodel intermediate
estname "Staged"
estid "STG"
rename "System"
rqcost 10000
pdcost 10000
ddcost 10000
ctcost 10000
itcost 10000
mncost 10000
subcomponent "Core"
dsi 10000
component "Reports"
dsi 8000
increment 2
component "Export"
dsi 6000
increment 3
wsbreakage 2 20
wsbreakage 3 10
wsdelay 2 101 1.5
wsdelay 3 102 0.5
goto "System"
print activity "@OUT@/activity.rep"
print details "@OUT@/details.rep"
print structure "@OUT@/structure.rep"
print schedule "@OUT@/schedule.rep"
print incdetails "@OUT@/incdetails.rep"
print incsummary "@OUT@/incsummary.rep"
print cbreakage "@OUT@/cbreakage.rep"
print ebreakage "@OUT@/ebreakage.rep"
print staff "@OUT@/staff.rep"
print milestones "@OUT@/milestones.rep"
print reparchive "@OUT@/reparchive.rep"
estcopy Estimate2
goto "Core"
dsi 12000
print comparison "@OUT@/comparison.rep"
