dbselect "COSYSMO 2.0"
estname Systems
rename Mission
subcomp Sensor
wsszdist y 0 0 0 0 1 10
wsszdist y 0 1 0 0 1 4
wsszdist y 1 1 0 2 1 5
wsszdist y 1 1 0 2 2 8
wsszdist y 1 1 0 2 3 12
goto Mission
subcomp Ground
wsszdist y 0 2 0 0 1 7
wsszdist y 2 0 0 0 1 3
goto Mission
