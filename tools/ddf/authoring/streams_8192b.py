# DATA STREAM A217: 1994-95 trucks (5.0/5.7 L TBI, 4.3 L CPI and TBI), 8192 baud,
# plain poll F4 57 01 00 B4, reply F4 95 01 and 63 data bytes.
A217 = [
    P(2), P(1),
    B({0: (3, 162)}),
    B({1: (4, 59)}),
    V(3, 44),
    C([6, None, None, None, None, 5, 4, 3]),
    C([None, 187, None, None, 14, 13, 12, 9]),
    C([189, 188, 252, 31, 27, 23, 20, 190]),
    C([None, 88, 43, 42, 41, 39, 158, 80]),
    C([None, 59, 58, 96, 253, 44, None, None]),
    V(3, 144),
    B({}), B({}), B({2: (1, 155)}),
    V(0, 0), V(4, 18), V(0, 0), V(23, 51), V(28, 58),
    B({1: (23, 171)}), B({}), B({}), B({}),
    B({4: (11, 25)}),
    B({0: (1, 7), 1: (1, 112), 2: (25, 198)}),
    B({}),
    V(23, 16),
    B({7: (1, 21)}),
    B({1: (3, 50), 2: (6, 17), 4: (3, 14), 6: (7, 76), 7: (3, 23)}),
    B({}),
    V(2, 72),
    B({}),
    V(4, 95), V(1, 35), V(0, 0), V(0, 0), V(6, 82),
    B({4: (5, 17)}),
    V(0, 0), V(0, 0), V(33, 94), V(6, 67),
    B({}),
    B({2: (1, 101)}),
    V(0, 0), V(0, 0), V(3, 78), V(0, 0), V(3, 48), V(0, 0), V(3, 57),
    B({}), B({}),
    V(3, 90), V(3, 20), V(19, 49), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(6, 107), V(0, 0),
]
ship('A217', 'TBI3', 'RS', A217, link=5, modes=4, messages=7, frame=63,
     note='DATA STREAM A217, 8192 baud, poll F4 57 01 00 B4, reply F4 95 01 + 63 bytes.\n'
          'Left out: coolant and air temperature (.75N-40), throttle volts (N*5/256), reference\n'
          'period, running time, spark reference (16-bit N*90/256),\n'
          'pulse width, governor TPS and the EGR command/position bytes (no fitting name);\n'
          'code 16 (VSS 2002 PPM) has no text in the first set.')

# DATA STREAM A274: 5.7 L LT1, 1994-95 F-car automatic, 8192 baud; the tester silences
# the bus (F4 56 08 AE) and polls F4 57 01 00 B4; reply F4 92 01 and 60 data bytes.
# The code bytes are the logged (stored) codes, shown as history codes, second set.
A274 = [
    H([43, 42, 41, 40, 39, 38, 37, 36]),
    H([9, 8, 7, 6, 4, 3, 2, 1]),
    H([15, 14, 13, 12, 19, None, 11, 10]),
    H([23, 22, None, 21, 20, 18, 17, 16]),
    H([31, 30, 29, 28, 27, 26, 25, 24]),
    H([35, 34, 33, 32, None, None, None, None]),
    H([None, None, None, 54, 55, None, None, 56]),
    H([57, 58, 59, 60, 61, 62, 63, 64]),
    B({0: (1, 138), 1: (1, 7), 2: (1, 200), 3: (1, 60), 6: (3, 59), 7: (1, 131)}),
    B({0: (1, 112), 7: (1, 221)}),
    B({0: (1, 68)}),
    B({0: (1, 179), 1: (1, 182)}),
    B({0: (3, 23), 1: (3, 162), 3: (3, 50)}),
    B({}),
    V(0, 0),
    B({}),
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(33, 94), V(1, 35), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    V(0, 0), V(23, 51), V(29, 89), V(0, 0), V(4, 18), V(23, 16), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    V(3, 90), V(3, 175), V(3, 176), V(3, 177), V(3, 178), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    V(122, 11), V(123, 11), V(0, 0), V(3, 44), V(0, 0), V(13, 98), V(0, 0), V(0, 0), V(0, 0),
    V(0, 0), V(0, 0),
    H([53, 52, 51, 50, 49, None, None, None]),
    V(2, 72), V(0, 0), V(0, 0),
]
ship('A274', 'SFI3', 'RS', A274, link=5, modes=4, messages=14, erasable=1, texts=2, frame=60,
     note='DATA STREAM A274, 8192 baud, silence F4 56 08 AE, poll F4 57 01 00 B4, reply\n'
          'F4 92 01 + 60 bytes; clear codes F4 56 0A AC. Codes: second text set.\n'
          'Left out: coolant and air temperature (.75N-40), transmission range (another bit\n'
          'coding than the range texts), reference period (2949120/N), RPM variation,\n'
          'evaporator temperature, A/C pressure (1.833N-14.95), throttle % and duty cycles\n'
          '(N/2.55), oxygen sensors (4.44N), pulse widths, knock retard (N/16), knock\n'
          'counts (16-bit), running time.')

# DATA STREAM A223: 5.7 L LT1, 1994-95 Y-car automatic. Its Mode 1 message 0 is A274's
# list word for word, except: word 6 bit 6 is code 18 (injector circuit), word 9 has no
# heated-windshield or power-steering bit, word 13 no purge or malfunction bits, word 15
# is the logged malfunction word 11 (codes 90-94), word 24 the oil temperature, word 26
# unused and word 36 the right diagnostic oxygen sensor. The Y car's central control
# module (F1) masters the line, not the PCM: the tester waits for its presence poll
# F0 56 F1, silences it with F1 56 08 (its own document gives that mode 8; A223 has
# none) and polls the PCM F4 57 01 00: message set 4.
A223 = list(A274)
A223[5] = H([35, 34, 33, 32, None, None, 5, None])
A223[8] = B({0: (1, 138), 1: (1, 7), 6: (3, 59), 7: (1, 131)})
A223[14] = H([48, 47, 46, 45, 44, None, None, None])
ship('A223', 'S223', 'RS', A223, link=5, modes=4, messages=4, erasable=1, texts=2, frame=60,
     note='DATA STREAM A223, 8192 baud, the Y car\'s central control module (F1) masters the\n'
          'line: heartbeat F0 56 F1 C9 awaited, silence F1 56 08 B1, poll F4 57 01 00 B4, reply\n'
          'F4 92 01 + 60 bytes; clear codes F4 56 0A AC (message set 4). Logged codes as\n'
          'history codes, second text set.\n'
          'Left out: coolant and air temperature (.75N-40), transmission range (another bit\n'
          'coding than the range texts), reference period (2949120/N), RPM variation,\n'
          'A/C pressure (1.833N-14.95), throttle % and duty cycles (N/2.55), oxygen sensors\n'
          '(4.44N), pulse widths, knock retard (N/16), knock counts (16-bit), running time,\n'
          'oil temperature (.8N-40: no catalogue code), the right diagnostic oxygen sensor (4.44N:\n'
          'its field shows the right bank\'s sensor of byte 33).')
