# DATA STREAM A140: 3.1 L port injection (LH0), 8192 baud, plain poll F4 57 01 00 B4,
# reply F4 95 01 and 63 data bytes; 1991-94.
A140 = [
    P(2), P(1),
    C([13, 12, 9, 6, 5, 4, 3, 1]),
    C([39, 36, 31, 27, 23, 21, 76, 14]),
    C([59, 57, 96, None, 44, 43, 42, 41]),
    C([None, 104, None, None, 98, 88, 64, None]),
    V(0, 0), V(0, 0), V(0, 0), V(6, 67), V(1, 35), V(80, 126), V(81, 126), V(0, 0), V(0, 0), V(0, 0),
    V(2, 72),
    B({4: (1, 181), 5: (1, 183)}),
    V(28, 58), V(3, 57), V(0, 0), V(3, 20), V(3, 90), V(3, 48), V(3, 44), V(0, 0), V(33, 94),
    V(23, 16), V(23, 51), V(54, 52), V(4, 95),
    B({0: (1, 191), 1: (1, 192), 2: (1, 193)}),
    V(0, 0), V(4, 18), V(0, 0), V(0, 0), V(25, 11), V(0, 0), V(0, 0), V(0, 0), V(45, 122),
    V(0, 0), V(0, 0), V(0, 0), V(6, 107), V(19, 49), V(3, 207), V(0, 0), V(0, 0), V(32, 99), V(3, 78),
    B({3: (1, 125)}),
    B({2: (1, 139)}),
    B({}),
    B({3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17)}),
    B({4: (1, 31), 7: (23, 171)}),
    B({}),
    B({0: (1, 101), 5: (1, 12)}),
    B({0: (4, 59), 1: (1, 1), 2: (1, 3)}),
    B({0: (3, 162)}),
    B({}),
    B({7: (3, 83)}),
    B({1: (3, 50), 6: (7, 76), 7: (3, 23)}),
]
# 1991 and 1992 under the identifiers the car-line and production-sequence tables name.
ship('A140', 'MFI2', 'MNPR', A140, link=5, modes=4, messages=7, derm=1, frame=63, codes={'M': 'PFIF', 'N': 'PFIF'},
     note='DATA STREAM A140, 8192 baud, poll F4 57 01 00 B4, reply F4 95 01 + 63 bytes.\n'
          'Left out: coolant and start-up coolant (.75N-40), throttle volts (N*5/256 is not\n'
          'N*.0196), reference period and pulse width (N/65.536 ms), TREF and the unnamed\n'
          'counters, idle step direction, A/C pressure counts, spark advance (N*90/256),\n'
          'running time in seconds.')
