# DATA STREAM A138: 4.3/5.7/7.4 L TBI trucks 1991-93, 8192 baud on a masterless
# line: plain poll F4 57 01 00 B4, reply F4 91 01 and 59 data bytes.
A138 = [
    P(2), P(1),
    B({0: (3, 162)}),
    B({}),
    V(3, 44),
    C([6, None, None, None, None, 5, 4, 3]),
    C([None, 187, None, None, None, 186, None, 9]),
    C([189, 188, None, None, 27, 23, 20, 190]),
    C([None, None, 43, 42, 41, 39, None, 80]),
    C([None, 59, 58, 96, None, 44, None, None]),
    C([None, None, None, None, None, 192, 191, None]),
    C([198, 197, 196, 195, 194, 193, None, None]),
    C([203, 202, 201, 200, None, None, None, 199]),
    C([None, None, 207, None, 206, 205, 204, None]),
    V(0, 0), V(4, 18), V(29, 89), V(23, 51), V(28, 58),
    B({}), B({}),
    B({0: (3, 38)}),
    B({}),
    B({4: (11, 25)}),
    B({0: (1, 7), 1: (1, 112), 2: (25, 198), 5: (1, 60)}),
    B({}),
    V(23, 16),
    B({}),
    B({0: (3, 22), 1: (3, 50), 2: (19, 17), 4: (3, 14), 6: (7, 76), 7: (3, 23)}),
    B({6: (1, 68)}),
    V(2, 72),
    B({}),
    V(4, 95), V(1, 35), V(0, 0), V(0, 0), V(6, 82), V(0, 0), V(0, 0), V(0, 0), V(33, 94), V(6, 67),
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(3, 78), V(0, 0), V(3, 48), V(0, 0), V(3, 57), V(0, 0),
    V(0, 0), V(3, 90), V(3, 20), V(45, 122), V(0, 0), V(0, 0), V(0, 0),
]
ship('A138', 'TBI4', 'MNP', A138, link=5, modes=4, messages=12, frame=59,
     note='DATA STREAM A138, 8192 baud, poll F4 57 01 00 B4, reply F4 91 01 + 59 bytes.\n'
          'Left out: coolant and start-up coolant (.75N-40), reference period, running time,\n'
          'pulse widths (no exact code), spark advance (16-bit N*90/256), governing TPS, the\n'
          'time-out A/F ratio; code 39 "TCC off" is shown with the nearest wording (text 80).')
