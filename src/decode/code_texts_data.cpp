// The trouble-code texts, exactly as the ECM systems' code bits name them.
#include "decode/code_texts.h"

namespace korvex {

// The adjacent literals join into one char array, so the '$' alone separates texts: leave one out
// and two texts merge and every later number drops by one. A text's number is its position, not
// the code in parentheses, which repeats (texts 1 and 2 both show 12) and is not in order (61
// shows 26). Texts 26 and 28 are identical, yet both must stay to hold the numbers after them. Add
// new texts at the end only. Text 250 is just "(00) " with its trailing blank.
const char kCodeTextSet1[] =
    "(12) NO DISTRIBUTOR REFERENCE PULSES$"                              // 1
    "(12) NO HALL EFFECT SENSOR PULSES$"                                 // 2
    "(13) OXYGEN SENSOR CIRCUIT MALFUNCTION$"                            // 3
    "(14) HIGH COOLANT SENSOR TEMPERATURE OR SHORTED CIRCUIT$"           // 4
    "(15) LOW COOLANT SENSOR TEMPERATURE OR OPEN CIRCUIT$"               // 5
    "(21) THROTTLE POSITION SENSOR VOLTAGE HIGH$"                        // 6
    "(21) IDLE AND WIDE OPEN THROTTLE SWITCH ERROR$"                     // 7
    "(21) THROTTLE POSITION SENSOR MALFUNCTION$"                         // 8
    "(22) THROTTLE POSITION SENSOR VOLTAGE LOW$"                         // 9
    "(23) OPEN OR GROUNDED MIXTURE CONTROL SOLENOID CIRCUIT$"            // 10
    "(23) AIR/FUEL SOLENOID MALFUNCTION$"                                // 11
    "(23) MANIFOLD AIR TEMPERATURE SENSOR LOW$"                          // 12
    "(24) VEHICLE SPEED SENSOR CIRCUIT MALFUNCTION$"                     // 13
    "(25) MANIFOLD AIR TEMPERATURE SENSOR HIGH$"                         // 14
    "(25) AIR SWITCH SOLENOID LOW$"                                      // 15
    "(31) WASTEGATE PULSES NOT DETECTED$"                                // 16
    "(31) WASTEGATE HIGH (MANIFOLD ABSOLUTE PRESSURE) OVERBOOST$"        // 17
    "(32) OPEN OR GROUNDED BAROMETRIC SENSOR CIRCUIT$"                   // 18
    "(32) EXHAUST GAS RECIRCULATION VACUUM ERROR$"                       // 19
    "(32) EXHAUST GAS RECIRCULATION FAILURE$"                            // 20
    "(32) EVRV EXHAUST GAS RECIRCULATION MALFUNCTION$"                   // 21
    "(32) EXHAUST GAS RECIRCULATION DIAGNOSTIC MALFUNCTION$"             // 22
    "(33) MAP SENSOR VOLTAGE HIGH$"                                      // 23
    "(33) MASS AIR FLOW SENSOR HIGH$"                                    // 24
    "(34) MAP OR VACUUM SENSOR CIRCUIT MALFUNCTION$"                     // 25
    "(34) MASS AIR FLOW SENSOR LOW$"                                     // 26
    "(34) MAP SENSOR LOW$"                                               // 27
    "(34) MASS AIR FLOW SENSOR LOW$"                                     // 28
    "(35) SHORTED IDLE SPEED CONTROL MOTOR THROTTLE SWITCH$"             // 29
    "(35) IDLE SPEED CONTROL CIRCUIT MALFUNCTION$"                       // 30
    "(35) IDLE AIR CONTROL ERROR$"                                       // 31
    "(35) IDLE AIR CONTROL DIAGNOSTIC MALFUNCTION$"                      // 32
    "(36) BURNOFF DIAGNOSTIC MALFUNCTION$"                               // 33
    "(41) NO DISTRIBUTOR REFERENCE SIGNAL$"                              // 34
    "(41) CAM SENSOR FAILURE$"                                           // 35
    "(41) CYLINDER SELECTION ERROR$"                                     // 36
    "(42) ELECTRONIC SPARK CONTROL MALFUNCTION$"                         // 37
    "(42) FUEL CUTOFF SOLENOID HIGH$"                                    // 38
    "(42) ELECTRONIC SPARK TIMING MONITOR ERROR$"                        // 39
    "(42) ELECTRONIC SPARK TIMING OR BYPASS ERROR$"                      // 40
    "(43) ELECTRONIC SPARK CONTROL MALFUNCTION$"                         // 41
    "(44) LEAN EXHAUST INDICATION$"                                      // 42
    "(45) RICH EXHAUST INDICATION$"                                      // 43
    "(51) FAULTY OR IMPROPERLY INSTALLED ECM PROM$"                      // 44
    "(51) PROM CALIBRATION UNIT MALFUNCTION$"                            // 45
    "(52) CALPACK MISSING$"                                              // 46
    "(52) ELECTRONIC CONTROL MODULE MALFUNCTION$"                        // 47
    "(53) EXHAUST GAS RECIRCULATION VACUUM CONTROL MALFUNCTION$"         // 48
    "(53) AIR SWITCH SOLENOID HIGH$"                                     // 49
    "(53) EXHAUST GAS RECIRCULATION FAILURE IF ENGINE IS V8$"            // 50
    "(53) WATER INJECTION FAILUE$"                                       // 51
    "(53) OVER VOLTAGE$"                                                 // 52
    "(53) HIGH BATTERY VOLTAGE DIAGNOSTIC$"                              // 53
    "(53) VOLTAGE REFERENCE MALFUNCTION$"                                // 54
    "(54) MIXTURE CONTROL SOLENOID MALFUNCTION$"                         // 55
    "(54) MIXTURE CONTROL SOLENOID HIGH$"                                // 56
    "(54) FUEL PUMP VOLTAGE MALFUNCTION$"                                // 57
    "(54) FUEL PUMP RELAY MALFUNCTION$"                                  // 58
    "(55) ECM ANALOG/DIGITAL UNIT MALFUNCTION$"                          // 59
    "(55) OXYGEN SENSOR VOLTAGE HIGH OR BAD ECM VOLTAGE REFERENCE$"      // 60
    "(26) QUAD DRIVER MODULE FAULT / QUAD DRIVER \"A\" FAULT$"           // 61
    "(51) ECM MEMORY ERROR$"                                             // 62
    "(63) MAP SENSOR HIGH$"                                              // 63
    "(61) OXYGEN SENSOR DEGRADED$"                                       // 64
    "(56) COOLANT LEVEL LOW OR CORROSIVE COOLANT$"                       // 65
    "(55) SAD ERROR$"                                                    // 66
    "(64) MAP SENSOR LOW$"                                               // 67
    "(55) S3 SERIAL BUSS ERROR$"                                         // 68
    "(22) FUEL CUTOFF SOLENOID LOW$"                                     // 69
    "(16) BATTERY VOLTAGE HIGH$"                                         // 70
    "(22) FUEL CUTOFF RELAY MALFUNCTION$"                                // 71
    "(25) VACUUM SWITCHING VALVE CIRCUIT MALFUNCTION$"                   // 72
    "(27) 2nd GEAR SWITCH$"                                              // 73
    "(28) 3rd GEAR SWITCH$"                                              // 74
    "(29) 4th GEAR SWITCH$"                                              // 75
    "(31) FUEL INJECTOR MALFUNCTION$"                                    // 76
    "(31) PARK / NEUTRAL SWITCH$"                                        // 77
    "(36) VACUUM LEAK$"                                                  // 78
    "(38) BRAKE SWITCH / TCC BRAKE SWITCH FAULT$"                        // 79
    "(39) TORQUE CONVERTER CLUTCH or MANUAL CLUTCH SWITCH MALFUNCTION$"  // 80
    "(42) EST BYPASS LOW$"                                               // 81
    "(42) FUEL CUTOFF RELAY MALFUNCTION$"                                // 82
    "(42) EST BYPASS LINE ERROR$"                                        // 83
    "(43) ESC CIRCUIT FAILURE$"                                          // 84
    "(43) EQU CODE 42A$"                                                 // 85
    "(44) OXYGEN SENSOR LEAN$"                                           // 86
    "(45) OXYGEN SENSOR RICH$"                                           // 87
    "(46) VEHICLE ANTI-THEFT SYSTEM FAILURE$"                            // 88
    "(46) POWER STEERING SWITCH$"                                        // 89
    "(47) UART LINK$"                                                    // 90
    "(48) MISFIRE$"                                                      // 91
    "(49) VACUUM LEAK$"                                                  // 92
    "(51) CHECK SUM ERROR$"                                              // 93
    "(52) QUAD DRIVER MODULE FAULT$"                                     // 94
    "(52) ANALOG / DIGITAL CONVERSION ERROR$"                            // 95
    "(53) HIGH BATTERY VOLTAGE$"                                         // 96
    "(58) VEHICLE ANTI-THEFT SYSTEM MALFUNCTION$"                        // 97
    "(62) GEAR SWITCH INPUTS DIAGNOSTIC$"                                // 98
    "(63) SMALL EGR / EGR #1 FAILURE$"                                   // 99
    "(64) MEDIUM EGR / EGR #2 FAILURE$"                                  // 100
    "(65) LARGE EGR / EGR #3 FAILURE$"                                   // 101
    "(65) INJECTOR PEAK/HOLD DIAGNOSTIC$"                                // 102
    "(66) ECM RESET$"                                                    // 103
    "(66) A/C PRESSURE SENSOR FAULT$"                                    // 104
    "(88) ECM / PCM RESET$"                                              // 105
    "(55) ECM FAILURE$"                                                  // 106
    "(31) WASTEGATE MALFUNCTION$"                                        // 107
    "(55) ECM ERROR$"                                                    // 108
    "(16) BATTERY VOLTAGE MALFUNCTION$"                                  // 109
    "(18) CAM / CRANK SIGNAL ERROR$"                                     // 110
    "(19) FUEL PUMP CIRCUIT SHORTED$"                                    // 111
    "(20) FUEL PUMP CIRCUIT OPEN$"                                       // 112
    "(21) THROTTLE POSITION SENSOR CIRCUIT SHORTED$"                     // 113
    "(22) THROTTLE POSITION SENSOR CIRCUIT OPEN$"                        // 114
    "(23) EST CIRCUIT OR BYPASS LINE FAULT$"                             // 115
    "(26) THROTTLE SWITCH CIRCUIT SHORTED$"                              // 116
    "(27) THROTTLE SWITCH CIRCUIT OPEN$"                                 // 117
    "(28) 3rd OR 4th GEAR CIRCUIT FAULT$"                                // 118
    "(30) IDLE SPEED CONTROL CIRCUIT FAULT$"                             // 119
    "(31) MAP SENSOR CIRCUIT SHORTED$"                                   // 120
    "(32) MAP SENSOR CIRCUIT OPEN$"                                      // 121
    "(34) MAP SENSOR VOLTAGE HIGH$"                                      // 122
    "(37) MAT SENSOR CIRCUIT SHORTED$"                                   // 123
    "(38) MAT SENSOR CIRCUIT OPEN$"                                      // 124
    "(39) VISCOUS CLUTCH ENGAGEMENT FAULT$"                              // 125
    "(40) POWER STEERING PRESSURE SWITCH CIRCUIT FAULT$"                 // 126
    "(47) BODY CONTROL MODULE / ECM DATA FAULT$"                         // 127
    "(48) EGR SYSTEM FAULT$"                                             // 128
    "(52) ECM MEMORY RESET$"                                             // 129
    "(53) DISTRIBUTOR SIGNAL FAULT$"                                     // 130
    "(55) THROTTLE POSITION SENSOR MISADJUSTED$"                         // 131
    "(59) VISCOUS CLUTCH TEMPERATURE CIRCUIT FAULT$"                     // 132
    "(60) CRUISE FAULT - NOT IN DRIVE$"                                  // 133
    "(63) CRUISE SPEED FAULT / CRUISE POSITON SENSOR VOLTAGE LOW$"       // 134
    "(64) CRUISE ACCELLERATION HIGH$"                                    // 135
    "(65) CRUISE COOLANT HIGH$"                                          // 136
    "(66) CRUISE RPM HIGH$"                                              // 137
    "(67) CRUISE SWITCH FAULT$"                                          // 138
    "(53) VEHICLE ANTI-THEFT SYSTEM MALFUNCTION$"                        // 139
    "(26) ECM ERROR$"                                                    // 140
    "(35) IMPROPER IDLE$"                                                // 141
    "(31) CHARCOAL CANISTER PURGE MALFUNCTION$"                          // 142
    "(16) FUEL INJECTOR SHORT$"                                          // 143
    "(13) LEFT OXYGEN SENSOR MALFUNCTION$"                               // 144
    "(44) LEFT OXYGEN SENSOR LEAN$"                                      // 145
    "(45) LEFT OXYGEN SENSOR RICH$"                                      // 146
    "(52) OIL TEMPERATURE SENSOR LOW$"                                   // 147
    "(55) FUEL LINE ERROR$"                                              // 148
    "(56) VACUUM SENSOR MALFUNCTION$"                                    // 149
    "(61) PORT THROTTLE ERROR$"                                          // 150
    "(62) OIL TEMPERATURE SENSOR HIGH$"                                  // 151
    "(63) RIGHT OXYGEN SENSOR MALFUNCTION$"                              // 152
    "(64) RIGHT OXYGEN SENSOR LEAN$"                                     // 153
    "(65) RIGHT OXYGEN SENSOR RICH$"                                     // 154
    "(13) RIGHT OXYGEN SENSOR FAULT$"                                    // 155
    "(17) LEFT OXYGEN SENSOR FAULT$"                                     // 156
    "(29) 3rd OR 4th GEAR CIRCUIT FAULT$"                                // 157
    "(41) CAM REFERENCE SIGNAL FAULT$"                                   // 158
    "(42) LEFT OXYGEN SENSOR LEAN$"                                      // 159
    "(43) LEFT OXYGEN SENSOR RICH$"                                      // 160
    "(46) BANK FUELING FAULT$"                                           // 161
    "(49) A.I.R MANAGEMENT FAULT$"                                       // 162
    "(50) 2ND GEAR SWITCH$"                                              // 163
    "(61) CRUISE VENT SOLENOID$"                                         // 164
    "(62) CRUISE FILL/VACUUM SOLENOID$"                                  // 165
    "(65) CRUISE SERVO SENSOR$"                                          // 166
    "(68) CRUISE SERVO SPEED$"                                           // 167
    "(69) TRACTION CONTROL$"                                             // 168
    "(70) TPS SENSOR FAULT$"                                             // 169
    "(71) MAP SENSOR FAULT$"                                             // 170
    "(73) COOLANT SENSOR$"                                               // 171
    "(74) MAT SENSOR$"                                                   // 172
    "(75) VEHICLE SPEED SENSOR$"                                         // 173
    "(80) FUEL SYSTEM RICH$"                                             // 174
    "(90) PARK / NEUTRAL SWITCH FAULT$"                                  // 175
    "(91) BRAKE INPUT FAULT$"                                            // 176
    "(92) HEATED WINSHIELD FAULT$"                                       // 177
    "(95) ENGINE STALL$"                                                 // 178
    "(97) HIGH THROTTLE POSITION GEAR CHANGE$"                           // 179
    "(98) HIGH RPM GEAR CHANGE$"                                         // 180
    "(99) CRUISE SERVO SPEED FAULT$"                                     // 181
    "(16) DIS FAULT LINE CIRCUIT$"                                       // 182
    "(31) CAMSHAFT SENSOR CIRCUIT$"                                      // 183
    "(36) DIS CIRCUIT MISSING/EXTRA EST SIGNAL$"                         // 184
    "(61) SECONDARY PORT THROTTLE VALVE SYSTEM$"                         // 185
    "(24) OUTPUT SPEED LOW$"                                             // 186
    "(28) PRESSURE SWITCH MANIFOLD$"                                     // 187
    "(37) BRAKE ON$"                                                     // 188
    "(38) BRAKE OFF$"                                                    // 189
    "(31) GOVERNOR MALFUNCTION$"                                         // 190
    "(58) TRANSMISSION TEMPERATURE HIGH$"                                // 191
    "(59) TRANSMISSION TEMPERATURE LOW$"                                 // 192
    "(68) OVERDRIVE MALFUNCTION$"                                        // 193
    "(69) TORQUE CONVERTER CLUTCH ON$"                                   // 194
    "(71) ENGINE SPEED LOW$"                                             // 195
    "(72) OUTPUT SPEED LOSS$"                                            // 196
    "(73) FORCE MOTOR CURRENT$"                                          // 197
    "(74) INPUT SPEED SENSOR MALFUNCTION$"                               // 198
    "(75) SYSTEM VOLTAGE LOW$"                                           // 199
    "(79) TRANSMISSION HOT$"                                             // 200
    "(81) QUAD DRIVER MODULE SHIFT B FAULT$"                             // 201
    "(82) QUAD DRIVER MODULE SHIFT A FAULT$"                             // 202
    "(83) QUAD DRIVER MODULE FAULT$"                                     // 203
    "(85) RATIO IN UNDEFINED REGION / PROM ERROR$"                       // 204
    "(86) SOLENOID B STUCK ON$"                                          // 205
    "(87) SOLENOID B STUCK OFF$"                                         // 206
    "(89) MAXIMUM ADAPTED LONG SHIFT$"                                   // 207
    "(53) GOVERNOR MALFUNCTION$"                                         // 208
    "(66) VALET MODE SWITCH OPEN OR SHORTED$"                            // 209
    "(17) RPM SIGNAL PROBLEM / CAM SENSOR ERROR$"                        // 210
    "(31) or CODE=31B, PARK-REVERSE-NEUTRAL-DRIVE SWITCH FAILURE$"       // 211
    "(34) MASS AIR FLOW SENSOR FAILURE$"                                 // 212
    "(36) TRANSMISSION SOLENOID B FAILURE / SHIFT FAULT$"                // 213
    "(24) or CODE 24B, VEHICLE SPEED SENSOR LOW$"                        // 214
    "(66) A/C FREON LOW$"                                                // 215
    "(66) or CODE=66B, A/C PRESSURE TRANSDUCER FAULT$"                   // 216
    "(68) CRUISE CONTROL SYSTEM FAULT / CRUISE POSITION SENSOR HIGH$"    // 217
    "(69) A/C HIGH PRESSURE SWITCH FAULT$"                               // 218
    "(65) or CODE=65C, CRUISE SERVO POSITION SENSOR FAULT$"              // 219
    "(56) VARIABLE FUEL COMPOSITION SENSOR FAILURE$"                     // 220
    "(64) VARIABLE FUEL TEMPERATURE SENSOR HIGH$"                        // 221
    "(65) VARIABLE FUEL TEMPERATURE SENSOR LOW$"                         // 222
    "(16) LOW RES. PULSE FAILURE$"                                       // 223
    "(26) QUAD DRIVER FAULT$"                                            // 224
    "(27) QUAD DRIVER FAULT$"                                            // 225
    "(28) QUAD DRIVER FAULT$"                                            // 226
    "(36) HIGH RES. PULSE FAILURE$"                                      // 227
    "(41) EST OPEN$"                                                     // 228
    "(42) EST GROUNDED$"                                                 // 229
    "(46) FUEL ENABLE FAILURE$"                                          // 230
    "(61) A/C COMPRESSOR / REFRIGERANT FAULT$"                           // 231
    "(67) A/C PRESSURE TRANSDUCER DEGRADED$"                             // 232
    "(68) A/C RELAY SHORTED$"                                            // 233
    "(69) A/C CLUTCH RELAY CIRCUIT OPEN$"                                // 234
    "(71) A/C EVAPORATOR TEMPERATURE SENSOR FAILURE$"                    // 235
    "(72) GEAR SWITCH FAILURE$"                                          // 236
    "(54) CARBON MONOXIDE ADJUSTMENT ERROR$"                             // 237
    "(35) DISCONNECTED MAP SENSOR HOSE$"                                 // 238
    "(29) QUAD DRIVER FAULT$"                                            // 239
    "(19) CRANK SENSOR FAULT$"                                           // 240
    "(71) FUEL SHUT-OFF DUE TO ANTI-THEFT SYSTEM$"                       // 241
    "(70) A/C PRESSURE SENSOR HIGH$"                                     // 242
    "(73) A/C EVAPORATOR TEMPERATURE SENSOR LOW$"                        // 243
    "(75) EGR SOLENOID #1 ERROR$"                                        // 244
    "(76) EGR SOLENOID #2 ERROR$"                                        // 245
    "(77) EGR SOLENOID #3 ERROR$"                                        // 246
    "(81) BRAKE SWITCH FAULT$"                                           // 247
    "(87) EEPROM ERROR$"                                                 // 248
    "(56) QUAD DRIVER \"B\" FAULT$"                                      // 249
    "(00) $"                                                             // 250
    "(57) BOOST CONTROL FAILURE$"                                        // 251
    "(36) IAC THROTTLE KICKER FAILURE$"                                  // 252
    "(52) SYSTEM VOLATAGE HIGH$";                                        // 253

// Numbered on its own from 1, so one number means different texts in the two sets: 23 is "(33) MAP
// SENSOR VOLTAGE HIGH" in the first and "(61) A/C LOW CHARGE" here. Texts 1 to 64 start with a
// two-digit code in parentheses, 65 to 142 with a blank and a three-digit code; both forms take
// five characters with the blank after them, so the wording lines up. Codes repeat here too: 300
// heads texts 77 and 138, so a printed code cannot serve as a key. The last text needs its '$' as
// well, or a lookup of 142 would come back empty.
const char kCodeTextSet2[] =
    "(11) MALFUNCTION INDICATOR LAMP FAULT$"              // 1
    "(12) NO REFERENCES PULSES$"                          // 2
    "(13) LEFT OXYGEN SENSOR FAILED$"                     // 3
    "(16) LO-RES FAILURE$"                                // 4
    "(18) INJECTOR CIRCUIT FAULT$"                        // 5
    "(23) MAT SENSOR LOW$"                                // 6
    "(25) MAT SENSOR HIGH$"                               // 7
    "(26) CCP ELECTRICAL FAULT$"                          // 8
    "(27) EGR ELECTRICAL FAULT$"                          // 9
    "(29) EAS ELECTRICAL FAULT$"                          // 10
    "(32) EGR SYSTEM FAULT$"                              // 11
    "(36) HI-RES FAILURE$"                                // 12
    "(41) EST OPEN$"                                      // 13
    "(42) EST GROUNDED$"                                  // 14
    "(43) ESC FAILURE$"                                   // 15
    "(44) LEFT O2 SENSOR LEAN$"                           // 16
    "(45) LEFT 02 SENSOR RICH$"                           // 17
    "(46) FUEL ENABLE FAILURE$"                           // 18
    "(48) MASS AIR FLOW SYSTEM FAILURE$"                  // 19
    "(50) SYSTEM VOLTAGE LOW$"                            // 20
    "(52) ENGINE OIL TEMPERATURE LOW$"                    // 21
    "(55) FUEL SYSTEM LEAN$"                              // 22
    "(61) A/C LOW CHARGE$"                                // 23
    "(62) OIL TEMPERATURE HIGH$"                          // 24
    "(63) RIGHT O2 SENSOR FAILED$"                        // 25
    "(64) RIGHT 02 SENSOR LEAN$"                          // 26
    "(65) RIGHT O2 SENSOR RICH$"                          // 27
    "(66) A/C PRESSURE TRANSDUCER OPEN/SHORT$"            // 28
    "(67) A/C PRESSURE TRANSDUCER DEGRADED$"              // 29
    "(68) A/C RELAY SHORTED$"                             // 30
    "(69) A/C CLUTCH CIRCUIT OPEN$"                       // 31
    "(70) A/C CLUTCH RELAY FAULT$"                        // 32
    "(71) A/C EVAPORATOR TEMP SENSOR FAILED$"             // 33
    "(77) FAN 1 FAULT$"                                   // 34
    "(78) FAN 2 FAULT$"                                   // 35
    "(79) TRANSMISSION OVER-TEMPERATURE$"                 // 36
    "(80) TRANSMISSION COMPONENT SLIPPING$"               // 37
    "(81) SHIFT B SOLENOID FAULT$"                        // 38
    "(82) SHIFT A SOLENOID FAULT$"                        // 39
    "(83) TCC CONTROL FEEDBACK FAULT$"                    // 40
    "(84) 3-2 DOWNSHIFT FEEDBACK FAULT$"                  // 41
    "(85) TCC STUCK ON$"                                  // 42
    "(86) LOW RATIO$"                                     // 43
    "(90) TCC SOLENOID CIRCUIT$"                          // 44
    "(91) 1-4 LAMP CIRCUIT$"                              // 45
    "(92) NORM/PERF LAMP CIRCUIR$"                        // 46
    "(93) SERVICE VEHICLE SOON LAMP CIRCUIT$"             // 47
    "(94) TRANS MANUAL LAMP CIRCUIT$"                     // 48
    "(95) OIL LIFE LAMP CIRCUIT FAULT$"                   // 49
    "(96) OIL LEVEL LAMP CIRCUIT FAULT$"                  // 50
    "(97) 4K PULSES CIRCUIT FAULT$"                       // 51
    "(98) TORQUE DELIVERED CIRCUIT FAULT$"                // 52
    "(99) TACH OUTPUT CIRCUIT FAULT$"                     // 53
    "(34) MAP SENSOR LOW$"                                // 54
    "(33) MAP SENSOR HIGH$"                               // 55
    "(24) OUTPUT SPEED LOW$"                              // 56
    "(53) SYSTEM VOLTAGE HIGH$"                           // 57
    "(51) PROM/FLASH ERROR$"                              // 58
    "(38) BRAKE SWITCH STUCK OFF$"                        // 59
    "(37) BRAKE SWITCH STUCH ON$"                         // 60
    "(22) THROTTLE POSITION LOW$"                         // 61
    "(21) THROTTLE POSITION HIGH$"                        // 62
    "(15) COOLANT TEMPERATURE LOW$"                       // 63
    "(14) COOLANT TEMPERATURE HIGH$"                      // 64
    " 107 MAP CIRCUIT VOLTAGE LOW$"                       // 65
    " 108 MAP CIRCUIT VOLTAGE HIGH$"                      // 66
    " 117 COOLANT SENSOR CIRCUIT - LOW TEMPERATURE$"      // 67
    " 118 COOLANT SENSOR CIRCUIT - HIGH TEMPERATURE$"     // 68
    " 122 TPS CIRCUIT - VOLTAGE LOW$"                     // 69
    " 123 TPS CIRCUIT - VOLTAGE HIGH$"                    // 70
    " 136 O2 LEAN EXHAUST INDICATED$"                     // 71
    " 137 O2 RICH EXHAUST INDICATED$"                     // 72
    " 139 O2 SENSOR CIRCUIT OPEN$"                        // 73
    " 227 ESC SENSOR CIRCUIT SHORT TO GROUND$"            // 74
    " 228 ESC SENSOR CIRCUIT OPEN$"                       // 75
    " 296 EST CIRCUIT FAULT$"                             // 76
    " 300 EGR SYSTEM FAULT$"                              // 77
    " 400 NO VSS INPUT$"                                  // 78
    " 521 VCM MALFUNCTION$"                               // 79
    " 571 SYSTEM OVERVOLTAGE$"                            // 80
    " 574 FUEL PUMP CIRCUIT VOLATGE LOW$"                 // 81
    " 580 QDM1 CIRCUIT FAULT$"                            // 82
    " 585 QDM2 QDSM CIRCUIT FAULT$"                       // 83
    " 629 INVALID PASS KEY FREQUENCY$"                    // 84
    " 341 INTERMITTENT CAM SIGNAL$"                       // 85
    " 321 18X INTERRUPTS LOST$"                           // 86
    " 630 BATTERY VOLTAGE OUT OF RANGE$"                  // 87
    " 134 ENGINE O2 SENSOR NOT ACTIVE$"                   // 88
    " 140 CATALYST O2 SENSOR NOT ACTIVE$"                 // 89
    " 137 CATALYST O2 SENSOR LOW$"                        // 90
    " 138 CATALYST O2 SENSOR HIGH$"                       // 91
    " 571 TRACTION CONTROL PWM INPUT OUT OF RANGE$"       // 92
    " 113 AIR TEMP SENSOR HIGH$"                          // 93
    " 502 VEHICLE SPEED SENSOR LOW$"                      // 94
    " 112 AIR TEMP SENSOR LOW$"                           // 95
    " 703 BRAKE SWITCH FAILURE$"                          // 96
    " 501 VEHICLE SPEED SENSOR FAILURE$"                  // 97
    " 755 F31 TRANSMISSION SOLENOID B FAILURE$"           // 98
    " 361 EST LINE NOT TOGGLING$"                         // 99
    " 101 MASS AIR FLOW SENSOR FAILURE$"                  // 100
    " 619 OIL CHANGED INPUT FAULT$"                       // 101
    " 705 PRNDL SWITCH FAILURE$"                          // 102
    " 680 QDM5 FAILURE$"                                  // 103
    " 640 QDM1 FAILURE$"                                  // 104
    " 650 QDM2 FAILURE$"                                  // 105
    " 132 ENGINE O2 SENSOR HIGH$"                         // 106
    " 131 ENGINE O2 SENSOR LOW$"                          // 107
    " 325 ESC FAILURE$"                                   // 108
    " 350 EST FAILURE$"                                   // 109
    " 342 CAM SENSOR FAILURE$"                            // 110
    " 740 TCC FAILURE$"                                   // 111
    " 550 STEPPER MOTOR CRUISE PROBLEM$"                  // 112
    " 712 TRANSMISSION TEMP SENSOR LOW$"                  // 113
    " 713 TRANSMISSION TEMP SENSOR HIGH$"                 // 114
    " 625 HARDWARE RESET$"                                // 115
    " 660 QDM3 FAILURE$"                                  // 116
    " 623 PROM ERROR$"                                    // 117
    " 599 IN CRUISE POWER MANAGEMENT$"                    // 118
    " 670 QDM4 FAILURE$"                                  // 119
    " 401 OBD1 DELTA RPM LINEAR EGR FLOW FAILURE$"        // 120
    " 406 LINEAR EGR PINTLE POSTION ERROR$"               // 121
    " 558 CRUISER VACUUM DEPLETION$"                      // 122
    " 562 VACUUM MALFUNCTION$"                            // 123
    " 561 VENT MALFUNCTION$"                              // 124
    " 531 A/C FREON LOW$"                                 // 125
    " 626 VATS FAILURE$"                                  // 126
    " 257 BOOST CONTROL FAILURE (OVERBOOST)$"             // 127
    " 274 INJECTORS WIRED INCORRECTLY$"                   // 128
    " 573 LOSS OF SERIAL DATA ABS MESSAGE 91$"            // 129
    " 530 A/C PRESSURE SWITCH FAILURE$"                   // 130
    " 565 CRUISE SERVO POSITION SENSOR FAILURE$"          // 131
    " 568 CRUISE SYSTEM MALFUNCTION$"                     // 132
    " 567 CRUISE SWITCH MALFUNCTION$"                     // 133
    " 624 SOFTWARE RESET$"                                // 134
    " 125 CLOSED LOOP MIN COOLANT TEMP NOT MET IN TIME$"  // 135
    " 171 FUEL TRIM LEAN$"                                // 136
    " 172 FUEL TRIM RICH$"                                // 137
    " 300 MISFIRE DETECTED$"                              // 138
    " 400 OBDII DELTA RPM LINEAR EGR FLOW FAILURE$"       // 139
    " 503 OBDII DELTA MAP LINEAR EGR FLOW FAILURE$"       // 140
    " 420 CATALYST MONITOR MALFUNCTION$"                  // 141
    " 484 LINEAR EGR FEEDPIPE FAILURE$";                  // 142

// The sizes can be checked only here, where the initializers give the arrays their bounds; code
// that sees just the header has to rely on the constants. The 1 taken off is the NUL the compiler
// adds after the last literal. An escaped quote, as in text 61, counts as one byte. An edit that
// keeps the total length, such as swapping two texts, still passes although it changes what their
// numbers mean.
static_assert(sizeof(kCodeTextSet1) - 1 == kCodeTextSet1Bytes);
// A new text raises the byte constant by its length plus one for the '$': ten characters would
// take this set from 3991 to 4002. The text count in the header is a separate constant that these
// checks do not cover, so it has to be raised by hand, here from 142 to 143.
static_assert(sizeof(kCodeTextSet2) - 1 == kCodeTextSet2Bytes);

}  // namespace korvex
