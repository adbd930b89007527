// The field-name lists in the order of name_index, from 1.
#include "decode/field_names.h"

#include <array>
#include <string_view>

namespace korvex {

// One long string: the compiler joins the adjacent literals, and '$' ends each name. A name's
// place is its number, and definition records store that number as a field's name byte, so a name
// put in the middle or taken out would give existing records other names. New names go at the end,
// with the semicolon moved to them and their number in the comment. A '$' inside a name would
// split it in two. The array stands outside the unnamed namespace because draw_field_list hands it
// to nth_text with a name_index.
constexpr char kFieldLongNames[] =
    "3rd Gear Switch$"              // 1
    "4th Gear Delay$"               // 2
    "4th Gear Switch$"              // 3
    "4th to 3rd Gear Downshift$"    // 4
    "A/C Low Pressure Switch$"      // 5
    "A/C Head Pressure$"            // 6
    "A/C Request$"                  // 7
    "ALCL Status$"                  // 8
    "ALDL Mode$"                    // 9
    "Air Divert Solenoid$"          // 10
    "Air Flow Rate$"                // 11
    "Air Switch Solenoid$"          // 12
    "Altitude Switch$"              // 13
    "Asynch Mode$"                  // 14
    "Backup Fuel Mode$"             // 15
    "Barometric Pressure$"          // 16
    "Battery Status$"               // 17
    "Battery Voltage$"              // 18
    "Blended Enrichment$"           // 19
    "Block Learn Multiplier$"       // 20
    "Canister Purge Solenoid$"      // 21
    "Clear Flood Mode$"             // 22
    "Closed Loop Status$"           // 23
    "Coolant Temperature$"          // 24
    "Diagnostic Mode$"              // 25
    "Diesel EGR Pressure$"          // 26
    "Distributor Pulses$"           // 27
    "E-Cell Modifier$"              // 28
    "EGR Pressure (Actual)$"        // 29
    "EGR Pressure (Desired)$"       // 30
    "EGR Solenoid$"                 // 31
    "Early Fuel Evaporation Sol$"   // 32
    "Electronic Spark Timing$"      // 33
    "Engine Cranking Status$"       // 34
    "Engine Speed$"                 // 35
    "Engine Temperature$"           // 36
    "Exhaust Pressure Regulator$"   // 37
    "Factory Test Mode$"            // 38
    "Fan Relay$"                    // 39
    "Filtered Load Variable$"       // 40
    "Fuel Averaging$"               // 41
    "Fuel Pump Bypass$"             // 42
    "High Temp/Fast Idle Request$"  // 43
    "Idle Air Position$"            // 44
    "Idle Speed Control$"           // 45
    "Ignition Spark$"               // 46
    "Ignition Switch Status$"       // 47
    "Integrator$"                   // 48
    "Knock Retard$"                 // 49
    "Learn Control$"                // 50
    "Manifold Absolute Pressure$"   // 51
    "Manifold Air Temperature$"     // 52
    "Mixture Control Duty Cycle$"   // 53
    "Open Loop Region Status$"      // 54
    "Overdrive Disable$"            // 55
    "Overdrive Request$"            // 56
    "Oxygen Sensor Transitions$"    // 57
    "Oxygen Sensor Voltage$"        // 58
    "Park/Neutral Switch$"          // 59
    "Power Steering Switch$"        // 60
    "Rear Vacuum Break$"            // 61
    "Road Speed Pulses$"            // 62
    "Spark Advance Reference$"      // 63
    "Startup Enrichment$"           // 64
    "Temperature Switch$"           // 65
    "Throttle Contact Switch$"      // 66
    "Throttle Position$"            // 67
    "Torque Converter Clutch$"      // 68
    "Turbo Boost Enrichment$"       // 69
    "Vacuum$"                       // 70
    "Vacuum Sensor Voltage$"        // 71
    "Vehicle Speed$"                // 72
    "Waste Gate Bypass Control$"    // 73
    "Wastegate Duty Cycle$"         // 74
    "Wide Open Throttle$"           // 75
    "Fuel Mixture Status$"          // 76
    "Air/Fuel Duty Cycle$"          // 77
    "Spark Control Counts$"         // 78
    "A/C Solenoid$"                 // 79
    "Air/Fuel Solenoid$"            // 80
    "Pressure Sensor$"              // 81
    "EGR Duty Cycle$"               // 82
    "Fully Closed Throttle$"        // 83
    "ALDL Vote Status$"             // 84
    "High Battery Indicator$"       // 85
    "Proportional Step Taken$"      // 86
    "Injector Pulse Width$"         // 87
    "Intake Air Temperature$"       // 88
    "Throttle Sensor Voltage$"      // 89
    "Block Learn Cell Number$"      // 90
    "Corrosive Coolant Detect$"     // 91
    "Low Coolant Detect$"           // 92
    "Overdrive$"                    // 93
    "Desired Idle Speed$"           // 94
    "Fuel Pump Relay Voltage$"      // 95
    "EGR Pos. Sensor Voltage$"      // 96
    "Engine Running Time$"          // 97
    "Spark Advance$"                // 98
    "Catalytic Conv. Temp$"         // 99
    "Unlimited Air Flow Rate$"      // 100
    "Shift Light$"                  // 101
    "Cooling Fan Request$"          // 102
    "Cruise ON/OFF Switch$"         // 103
    "Cruise SET Switch$"            // 104
    "Cruise RESUME Switch$"         // 105
    "Cruise BRAKE Switch$"          // 106
    "Canister Purge Duty Cycle$"    // 107
    "Cooling Fan Duty Cycle$"       // 108
    "Turbo Boost Pressure$"         // 109
    "Desired Boost Pressure$"       // 110
    "Ignition Off Time$"            // 111
    "Brake Switch$"                 // 112
    "Quad Driver Module 1$"         // 113
    "Quad Driver Module 2$"         // 114
    "Quad Driver Module 3$"         // 115
    "Quad Driver Module 4$"         // 116
    "Canister Purge 1$"             // 117
    "Canister Purge 2$"             // 118
    "Cooling Fan Low$"              // 119
    "Cooling Fan High$"             // 120
    "Start-up Coolant Temp$"        // 121
    "Air/Fuel Ratio (commanded)$"   // 122
    "Check Engine Light$"           // 123
    "EGR Diagnostic Switch$"        // 124
    "TCC / Shift Light$"            // 125
    "Engine Cranking Speed$"        // 126
    "Cruise Fill Solenoid$"         // 127
    "Cruise Vent Solenoid$"         // 128
    "Cruise Hold Mode$"             // 129
    "Cruise Enable Status$"         // 130
    "Cruise Engaged$"               // 131
    "Cruise Coast Mode$"            // 132
    "Cruise Resume Mode$"           // 133
    "Cruise Accelerate Mode$"       // 134
    "Cruise Set Speed$"             // 135
    "3rd Gear/EGR Switch$"          // 136
    "ECM Reference Voltage$"        // 137
    "A/C Clutch$"                   // 138
    "2nd Gear Switch$"              // 139
    "Crank Pulse Counts$"           // 140
    "A/C Freon Pressure$"           // 141
    "3rd Gear / OD Switch$"         // 142
    "4th / 1st Gear Switch$"        // 143
    "Desired IAC Position$"         // 144
    "Manifold Runner Temperature$"  // 145
    "MAP Sensor Voltage$"           // 146
    "Baro Sensor Voltage$"          // 147
    "Exhaust Pressure$"             // 148
    "MAP / Vacuum Sensor Voltage$"  // 149
    "Manifold Vacuum$"              // 150
    "Deforst Switch$"               // 151
    "Viscous Clutch$"               // 152
    "Sump Temperature$"             // 153
    "Engine Crank Status$"          // 154
    "Throttle Kicker$"              // 155
    "Wide Open Throttle Divert$"    // 156
    "Cruise / AC Pressure Switch$"  // 157
    "Closed Throttle Duty Cycle$"   // 158
    "Part Throttle Duty Cycle$"     // 159
    "Idle Load Compensator$"        // 160
    "ISC Direction$"                // 161
    "Oxygen Sensor Ready$"          // 162
    "Canister Purge / Fan$"         // 163
    "Water Injection Command$"      // 164
    "A/C Clutch / EFE Solenoid$"    // 165
    "A/C Pressure Sensor Volts$"    // 166
    "Quad Driver Module (A)$"       // 167
    "Quad Driver Module (B)$"       // 168
    "Skip Shift Enabled$"           // 169
    "Skip Shift Active$"            // 170
    "Vehicle Anti-Theft System$"    // 171
    "Oil Temperature$"              // 172
    "Left Oxygen Sensor Voltage$"   // 173
    "Right Oxygen Sensor Voltage$"  // 174
    "Left Block Learn$"             // 175
    "Right Block Learn$"            // 176
    "Left Integrator$"              // 177
    "Right Integrator$"             // 178
    "Fan 1$"                        // 179
    "Fan 1 / High Freon$"           // 180
    "Fan 1 Request$"                // 181
    "Fan 2$"                        // 182
    "Fan 2 Request$"                // 183
    "Fan 1 / Oil Temperature$"      // 184
    "High RPM Fan$"                 // 185
    "Left Injector Pulse Width$"    // 186
    "Right Injector Pulse Width$"   // 187
    "Valet Request$"                // 188
    "Valet Mode$"                   // 189
    "Port Throttle$"                // 190
    "EGR Solenoid 1$"               // 191
    "EGR Solenoid 2$"               // 192
    "EGR Solenoid 3$"               // 193
    "Left Fuel Mixture Status$"     // 194
    "Right Fuel Mixture Status$"    // 195
    "Spark Adv Relative to TDC$"    // 196
    "Spark Adv Relative to Ref$"    // 197
    "Transmission Range Status$"    // 198
    "Low Battery Indicator$"        // 199
    "Heated Windshield Status$"     // 200
    "EGR State$"                    // 201
    "Volumetric Efficiency$"        // 202
    "Inter-Cooler Pump Relay$"      // 203
    "Block Learn Multiplier #1$"    // 204
    "Block Learn Multiplier #2$"    // 205
    "Coolant Corrosivity Volts$"    // 206
    "RPM/MPH Ratio$"                // 207
    "Left O2 Transitions$"          // 208
    "Right O2 Transitions$"         // 209
    "TCC Duty Cycle$"               // 210
    "Cruise Servo Position$"        // 211
    "Cruise Servo Percent Des$"     // 212
    "Cruise Servo Percent Act$"     // 213
    "Current Weak Cylinder$"        // 214
    "History Weak Cylinder$"        // 215
    "Torque Converter Slip$"        // 216
    "Fuel Composition$"             // 217
    "Fuel Temperature$"             // 218
    "Alcohol Percentage$"           // 219
    "Reference Pulse Counts$"       // 220
    "Traction Control$"             // 221
    "Cam/Crank Errors$"             // 222
    "Boost Control Duty Cycle$"     // 223
    "A/C High Pressure Switch$"     // 224
    "Intake Air Control$"           // 225
    "Traction Ctrl Spark Retard$"   // 226
    "MAT Sensor Volts$";            // 227

// The same fields in the same order: entry n here and entry n of the long list name one field, so
// 35 is "Engine Speed" there and "ENGINE_RPM" here. A change of order has to be made in both
// lists. Names have at most 10 characters before the '$'. They are not unique: VACUUM is both 70
// and 150, CRANK_STAT 34 and 154, CORSV_COOL 91 and 206. Code that has to tell fields apart must
// therefore go by number and not by short name.
constexpr char kFieldShortNames[] =
    "3RD_GR_SW$"   // 1
    "4TH_GR_DLY$"  // 2
    "4TH_GR_SW$"   // 3
    "4-3_DWNSFT$"  // 4
    "AC_PRES_SW$"  // 5
    "AC_HD_PRES$"  // 6
    "AC_REQUEST$"  // 7
    "ALCL_STAT$"   // 8
    "ALDL_MODE$"   // 9
    "AIR_DV_SOL$"  // 10
    "AIR_FLOW$"    // 11
    "AIR_SW_SOL$"  // 12
    "ALT_SW$"      // 13
    "ASYNC_MODE$"  // 14
    "BK_UP_MODE$"  // 15
    "BARO_PRES$"   // 16
    "BATT_STAT$"   // 17
    "BATT_VOLT$"   // 18
    "BLND_ENRCH$"  // 19
    "BLM$"         // 20
    "CCP_SOL$"     // 21
    "CLR_FLOOD$"   // 22
    "LOOP_STAT$"   // 23
    "COOL_TEMP$"   // 24
    "DIAG_MODE$"   // 25
    "EGR_PRES$"    // 26
    "DIST_PULSE$"  // 27
    "E-CELL$"      // 28
    "EGR_ACTUAL$"  // 29
    "EGR_DESIRE$"  // 30
    "EGR_SOL$"     // 31
    "EFE_SOL$"     // 32
    "SPARK_TIMG$"  // 33
    "CRANK_STAT$"  // 34
    "ENGINE_RPM$"  // 35
    "ENG_TEMP$"    // 36
    "EXHST_REG$"   // 37
    "FCTRY_TEST$"  // 38
    "FAN_RELAY$"   // 39
    "LV8$"         // 40
    "FUEL_AVG$"    // 41
    "FUEL_BYPAS$"  // 42
    "HT_FI_REQ$"   // 43
    "IAC_POS$"     // 44
    "ISC$"         // 45
    "IGNT_SPARK$"  // 46
    "IGNT_SW$"     // 47
    "INTEGRATOR$"  // 48
    "KNOCK_RETD$"  // 49
    "LEARN_CTRL$"  // 50
    "MAP$"         // 51
    "MAT$"         // 52
    "MIX_DC$"      // 53
    "LOOP_REGN$"   // 54
    "OD_DISABLE$"  // 55
    "OD_REQUEST$"  // 56
    "O2_TRANSIT$"  // 57
    "O2_VOLTS$"    // 58
    "PN_SW$"       // 59
    "PWR_STR_SW$"  // 60
    "VACUUM_BRK$"  // 61
    "ROAD_PULSE$"  // 62
    "SPARK_ADV$"   // 63
    "STRT_ENRCH$"  // 64
    "TEMP_SW$"     // 65
    "THROT_SW$"    // 66
    "THROT_POS$"   // 67
    "TCC$"         // 68
    "TURB_ENRCH$"  // 69
    "VACUUM$"      // 70
    "VAC_VOLT$"    // 71
    "VHCL_SPEED$"  // 72
    "WSTGT_BYPS$"  // 73
    "WSTGT_DC$"    // 74
    "WOT$"         // 75
    "FUEL_MIXT$"   // 76
    "AF_DC$"       // 77
    "SPRK_CNTS$"   // 78
    "AC_SOL$"      // 79
    "AF_SOL$"      // 80
    "PRES_SENS$"   // 81
    "EGR_DC$"      // 82
    "CLSD_THROT$"  // 83
    "ALDL_VOTE$"   // 84
    "HIGH_BATT$"   // 85
    "PROP_STEP$"   // 86
    "INJ_PULSE$"   // 87
    "INTAK_TEMP$"  // 88
    "THROT_VOLT$"  // 89
    "BLM_CELL$"    // 90
    "CORSV_COOL$"  // 91
    "LOW_COOL$"    // 92
    "OVERDRIVE$"   // 93
    "DES_RPM$"     // 94
    "FP_RLY_VLT$"  // 95
    "EGR_VOLT$"    // 96
    "RUN_TIME$"    // 97
    "SPRK_ADV$"    // 98
    "CATLY_TEMP$"  // 99
    "AIR_FLW_RT$"  // 100
    "SHFT_LIGHT$"  // 101
    "FAN_REQST$"   // 102
    "CRU_ON_SW$"   // 103
    "CRU_SET_SW$"  // 104
    "CRU_RES_SW$"  // 105
    "CRU_BRK_SW$"  // 106
    "CCP_DC$"      // 107
    "FAN_DC$"      // 108
    "BOOST_PRES$"  // 109
    "DSRD_BOOST$"  // 110
    "IGN_OFF_TM$"  // 111
    "BRK_SW$"      // 112
    "QDM_1$"       // 113
    "QDM_2$"       // 114
    "QDM_3$"       // 115
    "QDM_4$"       // 116
    "CCP_1$"       // 117
    "CCP_2$"       // 118
    "FAN_LOW$"     // 119
    "FAN_HIGH$"    // 120
    "ST_UP_TEMP$"  // 121
    "AF_RATIO$"    // 122
    "CE_LIGHT$"    // 123
    "EGR_SWITCH$"  // 124
    "TCC_SFT_LT$"  // 125
    "CRANK_RPM$"   // 126
    "CRU_FILL$"    // 127
    "CRU_VENT$"    // 128
    "CRU_HOLD$"    // 129
    "CRU_ENABLE$"  // 130
    "CRU_ENGAGE$"  // 131
    "CRU_COAST$"   // 132
    "CRU_RESUME$"  // 133
    "CRU_ACCEL$"   // 134
    "CRU_SPEED$"   // 135
    "3RD_EGR_SW$"  // 136
    "REF_VOLT$"    // 137
    "AC_CLUTCH$"   // 138
    "2ND_GR_SW$"   // 139
    "CRNK_PULSE$"  // 140
    "AC_PRES$"     // 141
    "3RD_OD_SW$"   // 142
    "4TH_1ST_SW$"  // 143
    "DES_IAC$"     // 144
    "RUNR_TEMP$"   // 145
    "MAP_VOLT$"    // 146
    "BARO_VOLT$"   // 147
    "EXHST_PRES$"  // 148
    "MAP_VAC$"     // 149
    "VACUUM$"      // 150
    "DEFROST_SW$"  // 151
    "VISC_CLTCH$"  // 152
    "SUMP_TEMP$"   // 153
    "CRANK_STAT$"  // 154
    "THROT_KICK$"  // 155
    "WOT_DIVERT$"  // 156
    "CRU_AC_SW$"   // 157
    "CLSD_DC$"     // 158
    "PART_DC$"     // 159
    "ILC$"         // 160
    "ISC_DIRECT$"  // 161
    "O2_READY$"    // 162
    "CCP_FAN$"     // 163
    "WATER_INJ$"   // 164
    "AC_EFE_SOL$"  // 165
    "AC_VOLTS$"    // 166
    "QDM_A$"       // 167
    "QDM_B$"       // 168
    "SKIP_ENABL$"  // 169
    "SKIP_ACTIV$"  // 170
    "VATS$"        // 171
    "OIL_TEMP$"    // 172
    "LEFT_O2$"     // 173
    "RIGHT_O2$"    // 174
    "LEFT_BLM$"    // 175
    "RIGHT_BLM$"   // 176
    "LEFT_INT$"    // 177
    "RIGHT_INT$"   // 178
    "FAN_1$"       // 179
    "FAN1_FREON$"  // 180
    "FAN_1_REQ$"   // 181
    "FAN_2$"       // 182
    "FAN_2_REQ$"   // 183
    "FAN1_OIL$"    // 184
    "HI_RPM_FAN$"  // 185
    "LEFT_INJ$"    // 186
    "RIGHT_INJ$"   // 187
    "VALET_REQ$"   // 188
    "VALET_MODE$"  // 189
    "PORT_THROT$"  // 190
    "EGR_SOL_1$"   // 191
    "EGR_SOL_2$"   // 192
    "EGR_SOL_3$"   // 193
    "LEFT_MIXT$"   // 194
    "RIGHT_MIXT$"  // 195
    "SPRK_ADV_T$"  // 196
    "SPRK_ADV_R$"  // 197
    "TRANS_RANG$"  // 198
    "LOW_BATT$"    // 199
    "HEAT_WSHLD$"  // 200
    "EGR_STATE$"   // 201
    "VOL_EFFNCY$"  // 202
    "INTER_COOL$"  // 203
    "BLM_#1$"      // 204
    "BLM_#2$"      // 205
    "CORSV_COOL$"  // 206
    "RPM_MPH$"     // 207
    "L_O2_CNTS$"   // 208
    "R_O2_CNTS$"   // 209
    "TCC_DC$"      // 210
    "SC_POS$"      // 211
    "DES_SC$"      // 212
    "ACT_SC$"      // 213
    "C_WK_CYL$"    // 214
    "H_WK_CYL$"    // 215
    "TC_SLIP$"     // 216
    "FUEL_COMP$"   // 217
    "FUEL_TEMP$"   // 218
    "ALCHL_PCT$"   // 219
    "REF_PULSE$"   // 220
    "TRAC_CTRL$"   // 221
    "CAM_ERROR$"   // 222
    "BOOST_DC$"    // 223
    "AC_H_PSW$"    // 224
    "ITAC$"        // 225
    "Trac_Retd$"   // 226
    "MAT_VOLT$";   // 227

namespace {

// Where each name starts in its list, and how long it is.
struct NameIndex {
    // Offsets from the start of the list, with entry 0 for name 1. They are u16 because the lists
    // are far longer than the 255 a u8 could reach. In the long list name 1 has 15 characters and
    // its '$' makes 16, so start[1] is 16; name 2 adds 14 + 1, so start[2] is 31.
    std::array<u16, kFieldNameCount> start{};
    // Lengths without the '$'. The longest of the long names have 27 characters, one less than
    // kNameCells, and the value cell starts 28 columns after the name column. A longer name would
    // still fit a u8 but would run up to or into the value on the data screen.
    std::array<u8, kFieldNameCount> length{};
};

// Walks the list once from '$' to '$' and notes where each name starts and how long it is. The
// list must hold at least kFieldNameCount terminated names: past the last '$' find returns npos,
// and npos + 1 wraps to 0, so the walk would quietly begin again at name 1. The static_asserts on
// the counts rule this out for both lists.
constexpr NameIndex index_names(std::string_view list) {
    NameIndex ix;
    std::size_t pos = 0;
    for (std::size_t n = 0; n < kFieldNameCount; ++n) {
        // The search has to begin at pos; from 0 it would find the first '$' again and again. For
        // name 2 of the long list pos is 16 and the '$' is found at 30.
        const std::size_t end = list.find('$', pos);
        ix.start[n] = static_cast<u16>(pos);
        // For name 2 this is 30 - 16 = 14. Two '$' in a row would give 0, an empty name that still
        // uses up a number.
        ix.length[n] = static_cast<u8>(end - pos);
        // Steps over the '$', so that the next name starts with its own first character.
        pos = end + 1;
    }
    return ix;
}

// Counts the terminators rather than the names: "A$B$" gives 2, "A$B" gives 1. A last name without
// its '$' is therefore missed and the count comes out short, which is just what the checks below
// need to notice.
constexpr std::size_t count_names(std::string_view list) {
    std::size_t count = 0;
    for (const char c : list) count += c == '$';
    return count;
}

// Checked while compiling: a forgotten '$', which would join two names, or a name added or dropped
// without changing kFieldNameCount stops the build here. The count is all that is compared, so the
// order of the names and the numbers in the comments beside them remain the editor's to keep.
static_assert(count_names(kFieldLongNames) == kFieldNameCount);
// With both counts tied to one constant the two lists are equally long, so a number valid for one
// is valid for the other, and name_of can use a single range test for both.
static_assert(count_names(kFieldShortNames) == kFieldNameCount);

// Worked out while compiling, so a lookup needs no search through the list, and no start-up step
// has to run first. The index comes from the list itself, so a reworded name needs no change here.
constexpr NameIndex kLongIndex = index_names(kFieldLongNames);
// The short list needs its own index because its names differ in length from the long ones: name 2
// starts at 16 there but at 10 here, after "3RD_GR_SW$", and name 3 at 21.
constexpr NameIndex kShortIndex = index_names(kFieldShortNames);

// Cuts name n out of the list without copying it. list and ix have to belong together; the offsets
// of one list would cut the other in the wrong places. The view points into a constant that lives
// as long as the program, so a caller may keep it. It is not closed by a zero byte: the character
// after it is the '$', so its data pointer must not be handed to code that expects a C string.
std::string_view name_of(const char* list, const NameIndex& ix, u8 n) {
    // Numbers run from 1, and 0 stands for no name, which draw_field_list passes over too. Without
    // the test 0 would index before the arrays and a number above kFieldNameCount past their end;
    // both give an empty view instead.
    if (n == 0 || n > kFieldNameCount) return {};
    // n - 1 turns the number into an index. For n = 2 in the long list this is list + 16 and 14
    // characters, "4th Gear Delay".
    return {list + ix.start[n - 1], ix.length[n - 1]};
}

}  // namespace

// 35 gives "Engine Speed"; 0 and 228 give an empty view. draw_field_list does not come through
// here but reads the same list with nth_text, so the '$' format has to suit both.
std::string_view field_long_name(u8 n) {
    return name_of(kFieldLongNames, kLongIndex, n);
}
// 35 gives "ENGINE_RPM". It takes the same number as field_long_name, so a caller that holds a
// field's name_index can get either form with it.
std::string_view field_short_name(u8 n) {
    return name_of(kFieldShortNames, kShortIndex, n);
}

}  // namespace korvex
