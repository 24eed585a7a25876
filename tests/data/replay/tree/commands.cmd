set auto off
rename Product
component Second
subcomponent Core
subcomponent Parser
component Lexer
goto .u
goto .n
goto .d
goto Missing
component .x
move Core
goto Product
subcomponent Docs
move Core
estcreate Other
estcreate other
estselect Estimate1
goto Parser
delete Core
estcopy Copy
estname other
wsdelay 2 101 -1
wsstartpoint 0
wsdelay 2 101 -1
wsmilestone 3 50
wsdistrib 203 50 50 0 0 0 0 0 0 0 0 0 0
wsdistrib 203 60 50 0 0 0 0 0 0 0 0 0 0
