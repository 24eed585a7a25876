set auto off
help
set auto on
