# 160-baud streams of 1982-87 written from their documents: the PROM words, every
# trouble-code bit whose number a text of the first set names with the document's
# fault, the values a catalogue code shows within the stated error and the switch
# bits whose sense the document (or, for A48, its sister document A62) states.
# Systems are named by the fuel system letter and the stream number (GM4C012).

# DATA STREAM A12: 1984 3.8 L closed-loop carburettor V6 (LC3), pin D. The ECM
# sends the 20-word list in the 10K and shorted modes and an 8-word list in the
# normal (open) mode; this system is the 20-word list, so it offers only the two
# modes that send it.
A012 = [
    P(2), P(1), V(4, 18), V(10, 24), V(2, 72), V(29, 146), V(3, 78), V(29, 89), V(28, 58), V(6, 53),
    C([13, 11, None, 8, 5, 4, 3, 1]),
    C([39, 34, 29, 25, None, 18, None, None]),
    C([None, 55, 48, None, 44, 43, 42, 41]),
    B({3: (3, 75), 4: (1, 156), 5: (7, 76), 7: (3, 23)}),
    B({2: (1, 32), 3: (1, 68), 4: (3, 66), 5: (4, 3), 6: (4, 1)}),
    B({0: (1, 10), 1: (1, 12), 3: (1, 21), 5: (3, 59), 6: (2, 7), 7: (1, 80)}),
    V(6, 82), V(1, 35), V(29, 147), V(0, 0),
]
ship('A012', 'C012', 'E', A012, link=2, modes=3, frame=20,
     note='DATA STREAM A12, 160 baud, pin D: the 20-word list of the 10K and shorted modes.\n'
          'The 8-word list of the normal (open) mode is not in the document, so the ECM mode menu\n'
          'offers Aldl (10K) and Diagnostic (shorted) only. Coolant through table A (the document\'s\n'
          'table exactly, within 1 C between its points).\n'
          'Left out: the rich/lean change counter (a rollover counter: the document wants the\n'
          'difference of two readings); CLCCMW bit 0 (blended enrichment), bit 6 (memory lost) and\n'
          'IO word 1 bits 0, 1, 7 (reference acknowledge, ISC direction, E-cell): no sense stated\n'
          'or no field name.')

# DATA STREAM A47: 1982 4.1 L digital fuel injection (LT8), pin D, 39 words in the
# 10K and shorted modes.
A047 = [
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), P(2), P(1),
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    C([111, 110, None, 109, 5, 4, 3, 1]),
    C([117, 116, None, 13, 115, 9, 6, 112]),
    C([None, 122, None, 121, 120, 119, 157, 118]),
    C([None, None, None, None, 80, 124, 123, None]),
    C([44, None, None, None, None, None, 43, 42]),
    C([None, None, None, None, None, None, None, 129]),
    C([138, 137, 136, 135, 134, None, None, 133]),
    V(0, 0), V(24, 24), V(3, 57), V(35, 58),
    B({6: (1, 103)}),
    B({2: (3, 23), 6: (3, 131)}),
    B({2: (2, 21), 4: (4, 59), 5: (1, 138), 6: (1, 112)}),
    B({4: (3, 34), 5: (1, 47), 6: (2, 104)}),
    B({4: (2, 105)}),
    V(0, 0),
    B({3: (1, 68), 6: (3, 83), 7: (3, 3)}),
    V(3, 48), V(0, 0), V(0, 0), V(1, 35), V(2, 72), V(27, 87), V(43, 87),
]
ship('A047', 'D047', 'C', A047, link=2, modes=3, frame=39,
     note='DATA STREAM A47, 160 baud, pin D, 10K and shorted modes. Oxygen sensor N*.00392 V\n'
          'through code 35 (N*10000/2550 mV, within 0.9 mV); injector pulse width, word 38 *3.9 +\n'
          'word 39 *.01526 ms, through codes 27 and 43 (within 0.31 ms up to 100 ms).\n'
          'Left out: the second PROM identification (words 13 and 14: the screen shows one) and\n'
          'the constant words; baro (kPa = N*.165 + 61) and MAP (kPa = N*.324 + 20.4; its volts\n'
          'N*.1096 are no 5-volt sensor scale): no catalogue code; throttle angle (N*.39 - 9.77\n'
          'degrees): no code; codes 25 (bypass monitor EST enable), 33 (MAP/baro correlation), 35\n'
          'and 36 (baro high and low): no text of those numbers names the fault; the diagnostic\n'
          'and MPG request, MPG reset, reverse, metric display, ISC direction and reverse-prevent\n'
          'bits, the overtemperature light and the air switch and divert positions: no field name.')

# DATA STREAM A48: 1982 2.0 L throttle-body injection (LQ5 VIN 6, LR9 VIN B), pin D,
# 20 words in the 10K and shorted modes (the open mode sends 5 words). The list is the
# one of A62; where A48 names a flag without its sense, A62 states it for the same bit.
A048 = [
    B({3: (9, 15), 4: (11, 25), 5: (10, 9), 6: (5, 17)}),
    P(2), P(1), V(3, 44), V(14, 24), V(2, 72), V(29, 146), V(1, 35), V(29, 89), V(3, 48), V(28, 58),
    C([13, None, 9, 6, 5, 4, 3, 1]),
    C([39, None, None, 27, 23, None, None, None]),
    C([59, None, None, None, 44, 43, 42, 41]),
    B({0: (3, 22), 6: (7, 76), 7: (3, 23)}),
    B({3: (1, 21), 5: (2, 7), 7: (3, 59)}),
    B({2: (1, 68), 4: (2, 47), 6: (4, 34)}),
    V(4, 18), V(3, 20), V(3, 57),
]
ship('A048', 'T048', 'C', A048, link=2, modes=3, frame=20,
     note='DATA STREAM A48, 160 baud, pin D, 10K and shorted modes (the open mode sends 5 words).\n'
          'Coolant through table B: the document\'s table exactly from -30 to 150 C; at its -40 C\n'
          'point (253 counts) table B shows -35 C.\n'
          'Left out: mode word 2 bits 0, 1, 2 (road speed and reference pulse flags, ESC failure),\n'
          'air/fuel mode word bits 1, 2, 4, 5 (lean control, low battery IAC inhibit, asynchronous\n'
          'and first closed loop flags), the IAC coil bits, the third gear switch (its open/closed\n'
          'sense reads the other way than the catalogue\'s text), serial data, COP and the elapsed\n'
          'timer: no sense stated or no field name.')

# DATA STREAM A62: 1982 5.0 L (LU5, VIN 7) and 5.7 L (L83, VIN 8) throttle-body
# injection, pin E, 20 bytes in the open, 10K and shorted modes.
A062 = [
    V(0, 0), P(2), P(1), V(3, 44), V(14, 24), V(2, 72), V(29, 146), V(1, 35), V(29, 89), V(3, 48), V(28, 58),
    C([13, 12, 9, 6, 5, 4, 3, 1]),
    C([39, None, None, 27, 23, None, 17, 14]),
    C([59, None, None, None, 44, 43, 42, None]),
    B({0: (3, 22), 6: (7, 76), 7: (3, 23)}),
    B({5: (2, 7), 7: (3, 59)}),
    B({2: (1, 68), 6: (4, 34)}),
    V(0, 0), V(3, 20), V(3, 57),
]
ship('A062', 'T062', 'C', A062, link=1, modes=2, frame=20,
     note='DATA STREAM A62, 160 baud, pin E, open, 10K and shorted modes. Coolant through table B\n'
          '(the document\'s table exactly, within 1 C between its points).\n'
          'Left out: bytes 1 and 18 (the document does not describe them) and the third gear\n'
          'switch (1 = closed: the catalogue\'s open/closed text reads the other way).')

# DATA STREAM A22: 1986-87 4.1 L digital fuel injection (LT8) of the Cadillac C car,
# pin E. The ALDL mode follows the ground time on pin B in each 500 ms: the ECM's long
# list is mode 1, the body computer's list mode 3 (each list a frame of its own,
# behind its own sync word).
A022 = [
    P(2), P(1),
    C([111, 110, None, 109, 5, 4, 3, 1]),
    C([117, 116, None, 13, 115, 114, 113, 112]),
    C([None, 122, None, 121, 120, 119, 157, 118]),
    C([None, None, None, 126, 125, 124, 123, None]),
    C([44, None, None, 128, 127, None, 43, 42]),
    H([132, None, None, None, 131, None, 130, 129]),
    H([138, 137, 136, 135, 134, 165, 164, 133]),
    V(0, 0), V(24, 52), V(24, 24), V(3, 57), V(28, 58), V(4, 18),
    B({4: (1, 12), 5: (1, 10)}),
    B({4: (1, 47)}),
    B({0: (1, 131), 4: (1, 103), 5: (2, 104), 6: (2, 105), 7: (1, 112)}),
    B({2: (1, 68), 4: (3, 34), 6: (3, 3), 7: (3, 83)}),
    V(0, 0), V(3, 48), V(0, 0), V(1, 35), V(96, 72), V(27, 87), V(43, 87),
    B({2: (3, 23), 3: (3, 1)}),
    B({0: (1, 123), 1: (1, 32), 3: (1, 21), 5: (1, 60), 7: (3, 59)}),
    V(0, 0),
]
ship('A022', 'D022', 'GH', A022, link=1, modes=5, frame=29,
     note='DATA STREAM A22, 160 baud, pin E: the ECM long data list (ALDL mode 1). The mode is\n'
          'chosen by the ground time on pin B in every 500 ms; the Aldl item of the ECM mode menu\n'
          'grounds it 62.5 ms, inside mode 1 (25.1 to 62.5 ms, in the 1988 C-car document A52,\n'
          'whose moding is that of these cars); its Lean and Rich items (344 and 281 ms) select\n'
          'modes the document does not list. The body computer\'s list (mode 3, 21 words) is a\n'
          'frame of its own and a module\'s, not the engine\'s: it is left out. Words 8 and 9 are\n'
          'the history codes (E52H to E67H); E61 and E62 carry no wording in the document and take\n'
          'the cruise texts of those numbers, as the codes around them are the cruise codes.\n'
          'Vehicle speed is in KPH (code 96). The pulse width is read as word 25 *3.9066 + word 26\n'
          '*.01526 ms (the document\'s 3.0966 would make it fall at every carry of word 26), through\n'
          'codes 27 and 43 (within 0.31 ms up to 100 ms).\n'
          'Left out: baro (kPa = N*.165 + 61) and MAP (kPa = N*.323 + 20.4): no catalogue code;\n'
          'throttle angle (N*.39 - 10 degrees): no code; the ALDL mode word 2 (counts); the E-cell,\n'
          'ISC reverse-prevent and direction, severity, alternator and coolant lamp, F-terminal\n'
          'and cal-pack bits: no field name.')
