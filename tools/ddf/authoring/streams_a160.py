# DATA STREAM A160: 4.3 L turbo (LB4) trucks 1991.5-93, 8192 baud, heartbeat poll
# F0 56 01 B9, reply F0 95 01 and 63 data bytes (mode 1, open and shorted modes).
A160 = [
    P(2), P(1),
    C([13, 12, 9, 6, 5, 4, 3, 1]),
    C([39, None, 31, 27, 23, 21, 17, 14]),
    C([59, None, 96, None, 44, 43, 42, 41]),
    V(0, 0), V(0, 0), V(29, 89), V(6, 67), V(1, 35), V(0, 0), V(0, 0), V(2, 72), V(0, 0), V(0, 0),
    V(0, 0), V(0, 0), V(3, 20), V(0, 0), V(3, 48), V(3, 44), V(0, 0), V(14, 52), V(4, 18), V(0, 0),
    V(0, 0), V(0, 0), V(0, 0), V(29, 71), V(29, 146), V(0, 0), V(0, 0), V(0, 0), V(33, 94), V(3, 144),
    V(3, 78), V(0, 0), V(19, 49), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(6, 82), V(0, 0), V(37, 109),
    V(37, 110), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(6, 202), V(45, 122),
    V(6, 74),
    B({5: (2, 138)}),
    B({3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17)}),
    B({4: (1, 31)}),
    B({0: (3, 162)}),
    B({0: (4, 59), 3: (2, 60), 4: (1, 102), 7: (1, 7)}),
    B({0: (1, 203), 7: (1, 68)}),
    B({0: (3, 22), 1: (3, 50), 6: (7, 76), 7: (3, 23)}),
]
ship('A160', 'TRB1', 'MNP', A160, link=5, modes=4, messages=0, frame=63,
     note='DATA STREAM A160, 8192 baud, heartbeat poll F0 56 01 B9, reply F0 95 01 + 63 bytes.\n'
          'Left out: coolant and start-up coolant (.75N-40), reference period, pulse widths and\n'
          'running time (no exact code), oxygen sensor (N*4.44 mV), cross counts (difference\n'
          'wanted), spark advance (N*90/256), baro volts (N/102), TREF, crank A/F, EGR percent\n'
          '(N/10), air flow (N*4 g/s), TCC delay, EGR tip-in timer, base desired boost and\n'
          'the unnamed correction bytes.')

# DATA STREAM A26: 2.0 L turbo port injection (LT3) of 1987-90, the same ECM family
# and 63-byte list as A160, with a 16-bit vehicle speed, baro volts and a fan bit.
A026 = list(A160)
A026[12] = V(0, 0)
A026[27] = V(29, 147)
A026[61] = B({0: (1, 39), 7: (1, 68)})
A026_NOTE = ('DATA STREAM A26, 8192 baud, heartbeat poll F0 56 01 B9, reply F0 95 01 + 63 bytes.\n'
             'Left out: coolant and start-up coolant (.75N-40), vehicle speed (16-bit MPH/256 has\n'
             'no code), reference period, pulse widths and running time (no exact code), oxygen\n'
             'sensor (N*4.44 mV), cross counts (difference wanted), spark advance (N*90/256), TREF,\n'
             'crank A/F, EGR percent (N/10), air flow (N*4 g/s), TCC delay, EGR tip-in timer,\n'
             'base desired boost and the unnamed correction bytes.')
ship('A026', 'TRB2', 'HJKL', A026, link=5, modes=4, messages=0, frame=63,
     codes={'H': 'PFI1', 'J': 'PFI4'}, note=A026_NOTE)

# DATA STREAM A25: 2.8 L port injection (LB6) of 1987 A and J cars and the 1988 L
# cars, 8192 baud on pin L/M, heartbeat poll F0 56 01 B9, reply F0 95 01 + 63 bytes.
A025 = [
    P(2), P(1),
    C([12, 9, 6, None, 5, 4, 3, 1]),
    C([31, 26, 24, 22, None, 61, 14, 13]),
    C([44, None, 43, 42, 41, 39, 36, None]),
    C([63, None, 64, None, 59, 57, 52, 46]),
    C([None] * 7 + [67]),
    V(0, 0), V(0, 0), V(0, 0), V(29, 89), V(1, 35), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    V(0, 0), V(0, 0), V(0, 0), V(3, 57), V(0, 0), V(3, 20), V(3, 90), V(3, 48), V(3, 44), V(0, 0),
    V(33, 94), V(29, 147), V(29, 146), V(26, 52), V(4, 95), V(6, 82), V(4, 18), V(0, 0), V(0, 0),
    V(25, 100), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(27, 87), V(43, 87), V(0, 0), V(6, 67), V(0, 0),
    V(3, 207), V(0, 0), V(0, 0), V(0, 0), V(32, 99), V(0, 0),
    B({3: (2, 68)}),
    B({2: (1, 139), 7: (1, 183)}),
    B({4: (3, 91), 5: (3, 92)}),
    B({0: (1, 93), 4: (11, 25), 5: (10, 9), 6: (5, 17), 7: (1, 101)}),
    B({0: (1, 21)}),
    B({0: (4, 59), 1: (4, 1), 3: (2, 60), 7: (1, 7)}),
    B({5: (2, 138)}),
    B({0: (3, 162)}),
    B({}), B({}),
    B({1: (3, 50), 3: (1, 39), 6: (7, 76), 7: (3, 23)}),
]
ship('A025', 'MFI7', 'HJ', A025, link=5, modes=4, messages=0, frame=63,
     codes={'H': 'PFI2', 'J': 'PFI5'},
     note='DATA STREAM A25, 8192 baud, heartbeat poll F0 56 01 B9, reply F0 95 01 + 63 bytes.\n'
          'Left out: coolant (.75N-40, three bytes), cranking RPM (N*4.6875), reference period,\n'
          'TREF, 16-bit speed and air flow (no code), oxygen sensor (N*4.44 mV), fine correction,\n'
          'idle step direction, spark advance and knock retard (N*90/256), fuel/air value, EGR\n'
          'position percent (no name), fuel time, knock rollover counter.')
