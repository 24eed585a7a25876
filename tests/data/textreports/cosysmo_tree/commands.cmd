dbselect "COSYSMO 2.0"
estname "Systems"
rename "Radar"
subcomponent "Antenna"
wsszdist y 0 1 0 0 1 120
component "Tracker"
wsszdist y 0 1 0 0 1 80
wsszdist y 1 1 0 2 1 5
goto "Radar"
print activity "@OUT@/activity.rep"
print details "@OUT@/details.rep"
print comparison "@OUT@/comparison.rep"
