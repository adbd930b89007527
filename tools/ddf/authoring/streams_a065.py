# DATA STREAM A65: 1981 closed-loop carburettor systems, pin D, 20 bytes in the
# 10K and shorted modes (the open mode sends nothing).
A065 = [
    P(2), P(1), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    C([13, 10, None, 8, 5, 4, 3, 1]),
    C([40, 34, 30, 25, None, None, 18, None]),
    C([60, 55, None, None, 44, 43, 42, 41]),
    V(1, 35), V(2, 72), V(0, 0), V(29, 89), V(0, 0), V(29, 146), V(0, 0),
    B({7: (3, 23)}),
    B({1: (3, 59), 3: (1, 7)}),
    V(0, 0),
    B({7: (7, 76)}),
]
ship('A065', 'CCC1', 'B', A065, link=2, modes=3, frame=20,
     note='DATA STREAM A65, 160 baud, pin D, 10K and shorted modes.\n'
          'Left out: oxygen sensor (N*4.44 mV), coolant (the document gives no conversion).')
