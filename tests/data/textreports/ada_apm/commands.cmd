dbselect APM_88
calcmodel intermediate
estname "AdaSystem"
rename "Avionics"
dsi 50000
wsapm 0 1
wsapm 1 2
wsapm 2 3
wsapm 3 4
wsapm 4 0
wsapm 5 5
print details "@OUT@/details.rep"
print reparchive "@OUT@/reparchive.rep"
print clef "@OUT@/clef.rep"
