ac
frobnicate
help 2 3 4 5 6 7 8 9 10 11 12 13 14 15
set auto o
set foo on
help foo
dsi 100 200

   
help c
set auto on
set automatic
acap
?
