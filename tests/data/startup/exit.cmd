set auto off
help acap
exit
