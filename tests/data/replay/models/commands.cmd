dbselect "COSYSMO 2.0"
dbselect nosuch
dbselect 1bad
dbselect "   "
dbload a b
dbload
dbdelete "COSYSMO 2.0"
dbselect COCOMO_85
dbdelete "COSYSMO 2.0"
dbdefaults
dbskip
