# DATA STREAM A112: 3.8 L tuned port injection (L27) of the 1990 W car, 8192 baud,
# plain poll F4 57 01 00 B4, reply F4 96 01 and 64 data bytes, with history and
# current code words.
A112_CODES = [
    [6, None, None, 210, 109, 5, 4, 3],
    [75, 74, 73, 224, 14, 214, 12, 9],
    [79, None, 213, None, 212, None, 211, 77],
    [90, 89, 87, 86, 84, 39, 35, 80],
    [None, None, None, None, None, 44, None, None],
    [None, None, None, 165, 164, 215, 97, None],
    [None, None, 218, 219, 217, 138, 216, 105],
]
A112 = [
    P(2), P(1), V(0, 0), V(0, 0), V(0, 0), V(6, 67), V(83, 35), V(84, 35), V(3, 44), V(33, 94),
    V(0, 0), V(0, 0), V(3, 40), V(0, 0), V(0, 0), V(3, 78), V(19, 49), V(0, 0), V(3, 57), V(3, 20),
    V(0, 0), V(3, 90), V(0, 0), V(0, 0), V(0, 0), V(4, 18), V(0, 0), V(0, 0), V(3, 214), V(3, 215),
    V(0, 0), V(0, 0),
    B({0: (23, 171), 6: (7, 76), 7: (3, 23)}),
    V(0, 0),
    B({0: (4, 59), 1: (1, 139), 2: (1, 1), 3: (1, 3), 5: (4, 131), 6: (4, 112), 7: (1, 7)}),
    B({}),
    B({1: (23, 167), 2: (23, 168), 7: (2, 138)}),
    B({0: (1, 21), 1: (1, 179), 3: (1, 68), 4: (1, 182)}),
    V(2, 72),
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), B({}), B({}), B({}), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
] + [H(c) for c in A112_CODES] + [C(c) for c in A112_CODES]
ship('A112', 'TPI2', 'L', A112, link=5, modes=4, messages=13, frame=64,
     note='DATA STREAM A112, 8192 baud, poll F4 57 01 00 B4, reply F4 96 01 + 64 bytes.\n'
          'Left out: coolant (.75N-40), air temperature (table not given), throttle volts\n'
          '(N*.0199), mass air flow (the fraction byte has no code), spark advance (16-bit\n'
          'N*90/256), oxygen sensor (N*4.44 mV), fuel/air value, purge duty cycle (N/2.55),\n'
          'running time, engine performance counts, the bytes the W car does not use; the\n'
          'second VSS-low bit of each code list (it repeats code 24).')
