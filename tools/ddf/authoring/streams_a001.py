# DATA STREAM A1: 160 baud on pin E, 20 bytes, 1982-86 TBI (the demo vehicle).
# Left out: coolant (the document's table is missing), oxygen sensor (N*4.44 mV has
# no exact code), rich/lean change counter (the document wants the difference of
# two readings, not the counter).
A001 = [
    B({3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17)}),
    P(2), P(1),
    V(3, 44), V(0, 0), V(2, 72), V(29, 146), V(1, 35), V(29, 89), V(3, 48), V(0, 0),
    C([13, None, 9, 6, 5, 4, 3, 1]),
    C([39, None, 31, 27, 23, None, None, None]),
    C([59, None, None, None, 44, 43, 42, None]),
    B({0: (3, 22), 1: (3, 50), 2: (6, 17), 4: (3, 14), 6: (7, 76), 7: (3, 23)}),
    B({3: (1, 60), 5: (4, 7), 6: (3, 34), 7: (3, 59)}),
    B({2: (1, 68), 4: (1, 39), 5: (1, 138)}),
    V(4, 18), V(3, 20), V(0, 0),
]
ship('A001', 'TBI1', 'CDEFG', A001, link=1, modes=2, frame=20,
     note='DATA STREAM A1, 160 baud, pin E. Left out: coolant (no table in the document),\n'
          'oxygen sensor (N*4.44 mV has no exact code), rich/lean counter (difference wanted).')

# DATA STREAM A17: 2.0 L TBI (LQ5) 1984-86 and 2.5 L (LR8) 1982: the A1 layout with
# the fuel pump bypass flag, its own codes and switch bits.
A017 = list(A001)
A017[0] = B({3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17), 7: (1, 42)})
A017[12] = C([39, None, None, 27, 23, None, None, None])
A017[13] = C([59, 58, None, 46, 44, 43, 42, None])
A017[15] = B({3: (1, 21), 5: (4, 7), 6: (1, 1), 7: (3, 59)})
A017[16] = B({2: (1, 68), 4: (2, 47), 6: (4, 34)})
ship('A017', 'TBI5', 'CEFG', A017, link=1, modes=3, frame=20,
     note='DATA STREAM A17, 160 baud, pin E, 10K and shorted modes (normal mode 1984 only).\n'
          'Left out: coolant (no table in the document), oxygen sensor (N*4.44 mV has no exact\n'
          'code), rich/lean counter (difference wanted).')

# DATA STREAM A63: 5.7 L Cross-Fire injection 1983-85, 5.0 L CFI and 4.3 L TBI 1985,
# pin E, 20 bytes in the open, 10K and shorted modes.
A063 = [
    B({}), P(2), P(1),
    V(3, 44), V(14, 24), V(2, 72), V(29, 146), V(1, 35), V(29, 89), V(3, 48), V(0, 0),
    C([13, None, 9, 6, 5, 4, 3, 1]),
    C([39, None, None, 27, 23, 20, None, None]),
    C([59, 58, None, 46, 44, 43, 42, 41]),
    B({0: (3, 22), 6: (7, 76), 7: (3, 23)}),
    B({5: (4, 7)}),
    B({2: (1, 68), 4: (3, 59), 6: (4, 34)}),
    V(0, 0), V(3, 20), V(3, 57),
]
ship('A063', 'CFI1', 'DEF', A063, link=1, modes=2, frame=20,
     note='DATA STREAM A63, 160 baud, pin E, open, 10K and shorted modes.\n'
          'Coolant: the document\'s table is our table B from -30 C up (below it the document\n'
          'reads -40 C at 253 counts, our table at 255).\n'
          'Left out: oxygen sensor (N*4.44 mV); words 1 and 18 are not described.')
