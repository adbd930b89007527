# DATA STREAM A228: 4.9 L port injection (L26) of 1994-95, 8192 baud, plain poll
# F4 57 01 00 B4, reply F4 86 01 and 48 data bytes. The codes follow their own
# numbering; bytes 7 to 9 are history words.
A228 = [
    P(2), P(1),
    C([111, None, 156, 109, 5, 4, 155, 1]),
    C([117, 116, None, 13, 115, 114, 113, 112]),
    C([None, 122, None, 121, 120, 119, None, 118]),
    C([160, 159, 158, 126, 125, 124, 123, None]),
    C([93, None, None, 128, 127, 161, 87, 86]),
    H([192, 97, None, None, 131, None, 130, 129]),
    H([138, 137, 219, 135, 134, 165, 164, 133]),
    H([173, 172, 171, None, 170, 169, 168, None]),
    C([None, None, None, 174, None, None, None, None]),
    C([None] * 8),
    C([None, 180, 179, None, 178, None, None, 177]),
    V(0, 0), V(3, 208), V(3, 209), V(0, 0), V(0, 0), V(4, 18), V(0, 0), V(3, 177), V(3, 178),
    V(29, 89), V(1, 35), V(2, 72), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    B({0: (1, 139), 1: (1, 68), 2: (1, 1), 3: (3, 83), 4: (1, 112), 5: (3, 59), 6: (3, 23), 7: (1, 3)}),
    B({0: (1, 128), 1: (1, 127), 2: (1, 105), 3: (1, 103), 4: (1, 104), 5: (1, 130), 6: (7, 195), 7: (7, 194)}),
    V(3, 176), V(3, 175), V(6, 82), V(0, 0),
    B({}),
    V(2, 135), V(0, 0), V(0, 0), V(3, 90), V(1, 94), V(6, 107),
    B({0: (1, 182), 1: (1, 179), 4: (3, 50), 5: (1, 200), 6: (1, 138), 7: (1, 60)}),
    B({}), B({}),
]
ship('A228', 'SFI5', 'RS', A228, link=5, modes=4, messages=10, frame=48,
     note='DATA STREAM A228, 8192 baud, poll F4 57 01 00 B4, reply F4 86 01 + 48 bytes.\n'
          'Left out: coolant and manifold temperature (.75N-40), oxygen sensors (N*1000/225 mV),\n'
          'MAP and baro (kPa = .323N + 20.4), pulse widths, spark advance (N*90/256), EGR fuel\n'
          'compensation (no name), PRND321 grey code, servo position (N/256), transmission\n'
          'temperature (N+12); codes 18, 50, 54, 57, 68, 85, 90, 91, 96 and 99 have no text of\n'
          'that number and wording in the first set.')
