/*
 * Holds the code texts as one '$'-separated string and finds a text by counting separators from
 * the front.
 */
#include "link/derm_code_texts.h"

namespace korvex {

// A text's place in the string is its code number; the number in brackets is only part of the
// text. A new text must keep this order and be counted in kDermCodeTextCount. The header's extern
// declaration gives this constexpr array external linkage.
constexpr char kDermCodeTexts[] =
    "(21) STEERING COLUMN RESISTANCE HIGH$"                           // 1
    "(22) STEERING COLUMN RESISTANCE LOW$"                            // 2
    "(23) STEERING COLUMN VOLTAGE HIGH$"                              // 3
    "(24) STEERING COLUMN VOLTAGE LOW$"                               // 4
    "(25) SHORT TO BATTERY IN STEERING COLUMN$"                       // 5
    "(26) OPEN IN STEERING COLUMN$"                                   // 6
    "(31) OPEN 36 VOLT LOOP RESERVE (36VLR) TO DEPLOYMENT LOOP$"      // 7
    "(32) GROUNDED 36 VOLT LOOP RESERVE (36VLR) TO DEPLOYMENT LOOP$"  // 8
    "(33) STEERING DIODE SHORTED IN ARMING SENSOR$"                   // 9
    "(34) OPEN IN IGNITION 1 FEED TO DEPLOYMENT LOOP$"                // 10
    "(35) DESCRIMINATING SENSOR OPEN$"                                // 11
    "(41) ENERGY RESERVE VOLTAGE CHARGING FAILURE$"                   // 12
    "(42) ENERGY RESERVE VOLTAGE LOW$"                                // 13
    "(51) ACCIDENT DETECTED$"                                         // 14
    "(52) EEPROM ACCIDENT DATA AREA FULL$"                            // 15
    "(61) FORCE LOW or \"INFLATABLE RESTRAINT\" INDICATOR CIRCUIT$"   // 16
    "(71) INTERNAL DERM FAULT$";                                      // 17

std::string_view derm_code_text(u8 n) {
    if (n == 0 || n > kDermCodeTextCount) return {};
    std::string_view all(kDermCodeTexts);
    // Each pass drops one text with its '$'. For n = 3 two passes leave the string starting at
    // "(23)".
    for (u8 i = 1; i < n; ++i) all.remove_prefix(all.find('$') + 1);
    return all.substr(0, all.find('$'));
}

}  // namespace korvex
