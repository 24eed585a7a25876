dbselect "COSYSMO 2.0"
estname "Systems"
rename "Radar"
wsszdist y 0 1 0 0 1 120
print details "@OUT@/details.rep"
print structure "@OUT@/structure.rep"
print maintsize "@OUT@/maintsize.rep"
print staff "@OUT@/staff.rep"
print names "@OUT@/names.rep"
