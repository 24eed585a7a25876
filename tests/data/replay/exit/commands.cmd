set auto off
help
exit
help foo
