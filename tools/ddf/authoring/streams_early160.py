# 160-baud streams of 1985-1991 carburettor and throttle-body systems.

# DATA STREAM A7: closed-loop carburettor V8/V6, pin D, 20 bytes, 1985-88; 10K and
# shorted modes. Left out: rich/lean change counter (difference wanted).
A007 = [
    P(2), P(1), V(4, 18), V(10, 24), V(2, 72), V(29, 146),
    B({3: (1, 43), 5: (1, 61), 6: (1, 33)}),
    V(29, 89), V(5, 58), V(6, 53),
    C([13, 11, 9, 6, 5, 4, 3, 1]),
    C([83, 34, None, 25, None, 18, None, None]),
    C([None, 55, 48, None, 44, 43, 42, 41]),
    B({0: (1, 19), 1: (3, 64), 3: (3, 75), 5: (7, 76), 7: (3, 23)}),
    B({3: (1, 68), 5: (4, 3)}),
    B({0: (1, 10), 1: (1, 12), 3: (1, 160), 5: (3, 59), 6: (2, 79), 7: (1, 80)}),
    B({0: (1, 7), 4: (1, 31), 7: (1, 138)}),
    V(1, 35), V(29, 147), V(0, 0),
]
ship('A007', 'CLC1', 'FGHJ', A007, link=2, modes=3, frame=20,
     note='DATA STREAM A7, 160 baud, pin D, 10K and shorted modes.\n'
          'Left out: rich/lean change counter (the document wants the difference of two readings).')

# DATA STREAM A29: 2.8 L port injection (L44), pin E, 25 bytes, 1985-88; 10K and
# shorted modes.
A029 = [
    B({3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17)}),
    P(2), P(1),
    V(3, 44), V(0, 0), V(2, 72), V(29, 146), V(1, 35), V(29, 89), V(3, 48), V(0, 0),
    C([13, 12, 9, 6, 5, 4, 3, 1]),
    C([39, None, 31, 27, 23, 20, 17, 14]),
    C([59, None, 96, 46, 44, 43, 42, 41]),
    B({1: (3, 50), 4: (3, 14), 6: (7, 76), 7: (3, 23)}),
    B({5: (4, 7), 6: (1, 73), 7: (3, 59)}),
    B({0: (1, 138), 2: (1, 68), 5: (1, 60)}),
    V(4, 18), V(3, 20), V(0, 0), V(0, 0), V(6, 82), V(54, 52), V(0, 0), V(0, 0),
]
ship('A029', 'MFI1', 'FGHJ', A029, link=1, modes=3, frame=25, codes={'J': 'PFI8'},
     note='DATA STREAM A29, 160 baud, pin E, 10K and shorted modes.\n'
          'Left out: coolant (.75N-40 is only approximated by the coolant tables), oxygen sensor\n'
          '(N*4.44 mV), O2 cross counts (difference wanted), spark advance (N*90/256 has no exact\n'
          'code), base pulse width (the document gives no unit).')

# DATA STREAM A33: 4.3/5.0/5.7 L throttle-body trucks, pin E, 20 bytes, 1986-88 and
# 1991 (4.3 L); open, 10K and shorted modes.
A033 = [
    B({0: (3, 62), 2: (3, 27), 3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17), 7: (3, 83)}),
    P(2), P(1),
    V(3, 44), V(14, 24), V(2, 72), V(29, 146), V(1, 35), V(29, 89), V(3, 48), V(5, 58),
    C([13, None, 9, 6, 5, 4, 3, 1]),
    C([39, None, None, 27, 23, 20, None, None]),
    C([59, 58, None, 46, 44, 43, 42, 41]),
    B({0: (3, 22), 1: (3, 50), 2: (6, 17), 3: (3, 4), 4: (3, 14), 6: (7, 76), 7: (3, 23)}),
    V(4, 18),
    B({0: (1, 12), 1: (1, 10), 2: (2, 79), 3: (1, 68), 4: (3, 59), 5: (1, 3), 7: (4, 7)}),
    V(3, 78), V(3, 20), V(3, 57),
]
ship('A033', 'TBI2', 'GHJM', A033, link=1, modes=2, frame=20,
     note='DATA STREAM A33, 160 baud, pin E, open, 10K and shorted modes.\n'
          'The idle flag of mode word 2 (TPS and speed below their idle limits) shows as\n'
          'Fully Closed Throttle.\n'
          'Left out: mode word 2 bit 1 (ESC ready for the second PE) and MWAF1 bit 5 (old\n'
          'high gear flag; word 17 shows the high-gear input): no field name.')

# DATA STREAM A6: the 1984 closed-loop carburettor V8s (the 1985-88 list of A7 with
# fewer codes, a plain TPS code 21, and the A/C bit the other way round).
A006 = list(A007)
A006[10] = C([13, 11, None, 8, 5, 4, 3, 1])
A006[11] = C([39, 34, None, 25, None, 18, None, None])
A006[12] = C([None, 55, None, None, 44, 43, 42, None])
A006[14] = B({3: (1, 68), 5: (4, 3), 6: (4, 1)})
A006[15] = B({0: (1, 10), 1: (1, 12), 3: (1, 160), 5: (3, 59), 6: (1, 79), 7: (1, 80)})
A006[16] = B({0: (1, 7), 7: (1, 138)})
ship('A006', 'CLC1', 'E', A006, link=2, modes=3, frame=20,
     note='DATA STREAM A6, 160 baud, pin D, 10K and shorted modes.\n'
          'Left out: rich/lean change counter (the document wants the difference of two readings).')

# DATA STREAM A5: closed-loop carburettor V6s of 1984-87, pin D, 20 bytes; 10K,
# 3.9K and shorted modes.
A005 = [
    P(2), P(1), V(4, 18), V(10, 24), V(2, 72), V(29, 146), V(3, 78), V(29, 89), V(0, 0), V(6, 53),
    C([13, 10, None, 6, 5, 4, 3, 1]),
    C([39, 34, 29, 25, None, 18, None, None]),
    C([60, 56, 48, None, 45, 43, 42, 41]),
    B({0: (1, 19), 3: (3, 75), 4: (1, 69), 5: (7, 76), 7: (3, 23)}),
    B({2: (1, 32), 3: (1, 68), 4: (3, 66), 5: (1, 3), 6: (1, 1)}),
    B({0: (1, 10), 1: (1, 12), 3: (1, 21), 5: (3, 59), 6: (2, 79), 7: (1, 80)}),
    V(6, 82), V(1, 35), V(29, 147), V(0, 0),
]
ship('A005', 'CLC2', 'EFGH', A005, link=2, modes=3, frame=20,
     note='DATA STREAM A5, 160 baud, pin D, 10K, 3.9K and shorted modes.\n'
          'Left out: oxygen sensor (N*4.44 mV), rich/lean change counter (difference wanted).')

# DATA STREAM A18: 2.8 L carburettor V6s of 1984-85, pin D; the A5 layout with its
# own code and switch bits.
A018 = list(A005)
A018[10] = C([13, 11, None, 6, 5, 4, 3, 1])
A018[12] = C([None, 55, 48, None, 45, 43, 42, 41])
A018[13] = B({0: (1, 19), 3: (3, 75), 4: (1, 156), 5: (7, 76), 7: (3, 23)})
A018[15] = B({0: (1, 10), 1: (1, 12), 3: (1, 7), 5: (4, 59), 6: (1, 79), 7: (1, 80)})
ship('A018', 'CLC3', 'EF', A018, link=2, modes=3, frame=20,
     note='DATA STREAM A18, 160 baud, pin D, 10K and shorted modes.\n'
          'Left out: oxygen sensor (N*4.44 mV), rich/lean change counter (difference wanted).')

# DATA STREAM A19: the 1986 2.8 L carburettor (LE2): A18 with the bypass code 42,
# two purge outputs and gear switches that read 0 in gear.
A019 = list(A018)
A019[11] = C([83, 34, 29, 25, None, 18, None, None])
A019[13] = B({0: (1, 19), 1: (1, 117), 2: (1, 118), 3: (3, 75), 4: (1, 156), 5: (7, 76), 7: (3, 23)})
A019[14] = B({2: (1, 165), 3: (1, 68), 4: (3, 66), 5: (4, 3), 6: (4, 1)})
A019[15] = B({0: (1, 10), 1: (1, 12), 5: (3, 59), 6: (1, 79), 7: (1, 80)})
ship('A019', 'CLC3', 'G', A019, link=2, modes=3, frame=20,
     note='DATA STREAM A19, 160 baud, pin D, 10K and shorted modes.\n'
          'Left out: oxygen sensor (N*4.44 mV), rich/lean change counter (difference wanted).')

# DATA STREAM A20: 2.8 L (LB6, LB8) and 5.0 L port injection of 1985-89, pin E,
# 25 bytes in the 10K and shorted modes (the open mode sends 8 other words).
A020 = [
    B({3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17)}),
    P(2), P(1),
    V(3, 44), V(0, 0), V(2, 72), V(6, 82), V(1, 35), V(29, 89), V(3, 48), V(0, 0),
    C([13, 12, 9, 6, 5, 4, 3, 1]),
    C([39, 36, None, 26, 24, 20, None, 14]),
    C([59, 57, 96, 46, 44, 43, 42, 41]),
    B({1: (3, 50), 2: (6, 17), 3: (3, 86), 6: (7, 76), 7: (3, 23)}),
    V(26, 52),
    B({0: (3, 59), 1: (4, 102), 3: (1, 60), 6: (4, 3), 7: (4, 7)}),
    V(3, 40), V(3, 20), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
]
ship('A020', 'MFI4', 'FGHJK', A020, link=1, modes=3, frame=25,
     note='DATA STREAM A20, 160 baud, pin E, 10K and shorted modes.\n'
          'Left out: coolant (the document gives no table), oxygen sensor (N*4.44 mV), rich/lean\n'
          'counter (difference wanted), mass air flow (no conversion given), base pulse width\n'
          '(the document asks for a difference of readings).')

# DATA STREAM A49: 1982 closed-loop carburettor V8s (4.3 LV8, 5.0 LG4), pin D,
# 20 bytes in the 10K and shorted modes.
A049 = [
    P(2), P(1), V(6, 77), V(10, 24), V(2, 72), V(29, 146), V(1, 35), V(29, 89), V(0, 0), V(0, 0),
    C([13, 10, None, 8, 5, 4, 3, 1]),
    C([40, 34, 29, 25, None, 18, None, None]),
    C([60, 55, None, 46, 45, 43, 42, 41]),
    B({0: (1, 19), 3: (3, 75), 4: (1, 69), 5: (7, 76), 7: (3, 23)}),
    B({2: (1, 32), 3: (1, 68), 4: (3, 66), 5: (4, 3), 6: (4, 1)}),
    B({0: (1, 10), 1: (1, 12), 2: (1, 31), 3: (1, 21), 5: (3, 59), 6: (1, 79)}),
    V(0, 0), V(0, 0), V(29, 147), V(0, 0),
]
ship('A049', 'CLC1', 'C', A049, link=2, modes=3, frame=20,
     note='DATA STREAM A49, 160 baud, pin D, 10K and shorted modes.\n'
          'Left out: oxygen sensor (N*4.44 mV), M/C duty cycle (N/2.55), the second engine\n'
          'speed and oxygen sensor words (repeats).')

# DATA STREAM A66: 5.0 L closed-loop carburettor V8s (L69 1986-88, LG4 1988), pin D;
# the A5 layout with its own codes and switch bits.
A066 = list(A005)
A066[10] = C([13, 11, None, 6, 5, 4, 3, 1])
A066[11] = C([39, 34, 29, 25, None, 18, None, None])
A066[12] = C([None, 55, 48, None, 45, 43, 42, 41])
A066[13] = B({0: (1, 19), 3: (3, 75), 4: (1, 156), 5: (7, 76), 7: (3, 23)})
A066[14] = B({3: (1, 68), 5: (4, 3), 6: (4, 1)})
A066[15] = B({0: (1, 10), 1: (1, 12), 5: (4, 59), 6: (2, 79), 7: (1, 80)})
ship('A066', 'CLC4', 'GHJ', A066, link=2, modes=3, frame=20,
     note='DATA STREAM A66, 160 baud, pin D, 10K and shorted modes.\n'
          'Left out: oxygen sensor (N*4.44 mV), rich/lean change counter (difference wanted).')

# DATA STREAM A43: 5.0 L closed-loop carburettor V8s (LV2, LG8) of 1988-90, pin D,
# 25 bytes in the 10K and shorted modes.
A043 = [
    P(2), P(1), V(4, 18), V(10, 24), V(2, 72), V(0, 0),
    B({3: (1, 43), 5: (1, 61), 6: (1, 33)}),
    V(29, 89), V(0, 0), V(6, 53),
    C([13, 11, None, 8, 5, 4, 3, 1]),
    C([39, None, None, 25, None, 18, 142, None]),
    C([None, 55, None, None, 44, 43, 42, None]),
    B({0: (1, 19), 1: (3, 64), 3: (3, 75), 5: (7, 76), 7: (3, 23)}),
    B({4: (1, 3), 5: (1, 7), 7: (3, 59)}),
    B({1: (1, 68), 2: (1, 10), 3: (1, 12), 4: (1, 160), 7: (1, 21)}),
    V(3, 78), V(1, 35), V(29, 147), V(0, 0), V(0, 0), V(6, 67), V(19, 49), V(0, 0), V(0, 0),
]
ship('A043', 'CLC5', 'JKL', A043, link=2, modes=3, frame=25,
     note='DATA STREAM A43, 160 baud, pin D, 10K and shorted modes.\n'
          'Left out: MAP (volts = 5.62 - N*.0196 has no code), oxygen sensor (N*4.44 mV),\n'
          'crossover counts (difference wanted), spark advance (N*90/256 is not N*.353),\n'
          'closed and part throttle duty cycles (no conversion given).')

# DATA STREAM A40: 2.8 L (LL2) and 3.1 L (LG6) throttle-body trucks of 1988-93, pin E:
# the A33 layout without the clear-flood bit.
A040 = list(A033)
A040[0] = B({0: (3, 62), 2: (3, 27), 3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17), 7: (3, 43)})
A040[14] = B({1: (3, 50), 2: (6, 17), 3: (3, 4), 4: (3, 14), 6: (7, 76), 7: (3, 23)})
ship('A040', 'TBI7', 'JKLMNP', A040, link=1, modes=3, frame=20,
     note='DATA STREAM A40, 160 baud, pin E, ALDL mode list.\n'
          'The cool flag of mode word 2 (high coolant added to the IAC) shows as High\n'
          'Temp/Fast Idle Request.\n'
          'Left out: mode word 2 bit 1 (ESC ready for the second PE), MWAF1 bit 0 (open-loop\n'
          'idle closed-loop flag) and bit 5 (old high gear flag; word 17 shows the high-gear\n'
          'input): no field name.')

# DATA STREAM A35: 2.8 L TBI (LL2) trucks of 1986-87, pin E: the A40 list with the
# power steering cramp input on word 17 bit 6.
A035 = list(A040)
A035[16] = B({0: (1, 12), 1: (1, 10), 2: (2, 79), 3: (1, 68), 4: (3, 59), 5: (1, 3), 6: (2, 60), 7: (4, 7)})
ship('A035', 'TBI8', 'GH', A035, link=1, modes=2, frame=20,
     note='DATA STREAM A35, 160 baud, pin E, open, 10K and shorted modes.\n'
          'The cool flag of mode word 2 (high coolant added to the IAC) shows as High\n'
          'Temp/Fast Idle Request.\n'
          'Left out: mode word 2 bit 1 (ESC ready for the second PE), MWAF1 bit 0 (open-loop\n'
          'idle closed-loop flag) and bit 5 (old high gear flag; word 17 shows the high-gear\n'
          'input): no field name.')
