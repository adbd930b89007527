# DATA STREAM A143: 3300 (LG7), 8192 baud; the tester answers the ECM's presence
# poll, then polls F0 56 01 B9; reply F0 99 01 and 67 data bytes with current and
# history codes; 1991-93.
A143 = [
    B({5: (2, 138)}),
    B({3: (1, 13), 4: (11, 25), 6: (5, 85)}),
    B({0: (3, 59), 1: (2, 139), 2: (2, 1), 3: (2, 3), 5: (1, 131), 6: (1, 60)}),
    B({1: (2, 112), 4: (23, 113), 5: (23, 114), 6: (23, 115)}),
    B({}),
    B({4: (3, 86)}),
    B({}),
    B({1: (3, 50), 6: (7, 76), 7: (3, 23)}),
    B({0: (1, 21), 1: (1, 179), 3: (1, 68), 4: (1, 182), 7: (22, 224)}),
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(1, 35), V(0, 0), V(0, 0), V(2, 72), V(0, 0), V(3, 40),
    V(0, 0), V(3, 57), V(0, 0), V(3, 20), V(3, 90), V(3, 44), V(33, 94), V(0, 0), V(0, 0),
    V(6, 107), V(4, 18), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(3, 78), V(19, 49),
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    H([6, None, None, None, 70, 5, 4, 3]),
    H([75, 74, 73, 224, None, 214, None, 9]),
    H([79, None, None, None, 26, 24, None, 77]),
    H([None, 89, 87, 86, 84, 39, None, 80]),
    H([None, None, None, None, None, 44, 92, 91]),
    V(0, 0),
    H([None, None, None, 105, None, None, None, 216]),
    V(0, 0),
    H([None] * 8),
    V(0, 0),
    C([6, None, None, None, 70, 5, 4, 3]),
    C([75, 74, 73, 224, None, 214, None, 9]),
    C([79, None, None, None, 26, 24, None, 77]),
    C([90, 89, 87, 86, 84, 39, 35, 80]),
    C([None, None, None, None, None, 44, 92, 91]),
    V(0, 0),
    C([None, None, None, 105, None, None, None, 216]),
    V(0, 0),
    C([None] * 8),
    V(0, 0),
    P(2), P(1),
]
A143_NOTE = ('DATA STREAM A143, 8192 baud, heartbeat poll F0 56 01 B9, reply F0 99 01 + 67 bytes.\n'
          'Left out: throttle % (N/2.55 is not N/2.56), coolant and start-up coolant (.75N-40),\n'
          'throttle volts (N*5/256), the reference-period engine speed (byte 13 shows it),\n'
          'oxygen sensor (N*4.44 mV), A/C pressure counts, air flow (16-bit g/s), spark advance,\n'
          'pulse width, fuel/air value, fuel and distance totals, running time (seconds).\n'
          'The duplicate code bytes 53 and 63 carry no codes, so no code is listed twice.')
ship('A143', 'MFI3', 'MNP', A143, link=5, modes=4, messages=0, frame=67, codes={'M': 'PFI1'}, note=A143_NOTE)
# 1991: the same list for the N car, under the identifier the car-line table gives for GMBPFI1.
system('GMBPFI2', A143, link=5, modes=4, messages=0, frame=67, stream='A143', year='M',
       note=A143_NOTE + '\nThe N-car system the car-line table gives for GMBPFI1 (this stream serves the A\n'
       'and the N cars). Reached through the car-line table, not referenced by VIN.')

# DATA STREAM A94: 3800 (LN3) of 1990-91, 8192 baud, the A143 family of lists: poll
# F0 56 01 B9, reply F0 99 01 and 67 data bytes; the E car answers as F4 (F4 56 01).
A094 = list(A143)
A094[2] = B({0: (3, 59), 1: (2, 139), 2: (2, 1), 3: (2, 3), 4: (1, 60), 5: (1, 131)})
A094[3] = B({})       # QDM and brake bits without their polarity
A094[5] = B({})
A094[8] = B({0: (1, 21), 1: (1, 179), 3: (1, 68), 4: (1, 182)})
A094[12] = V(29, 89)  # N*.0196 V
for at, kind in ((46, H), (56, C)):
    A094[at] = kind([75, 74, 73, 224, 14, 214, 12, 9])
    A094[at + 1] = kind([79, None, None, None, 212, None, None, 77])
    A094[at + 2] = kind([90, 89, 87, 86, 84, 39, 35, 80])
    A094[at + 4] = kind([None, 100, None, None, None, None, 97, None])
    A094[at + 5] = kind([None] * 7 + [103])
A094[63] = V(0, 0)
A094_NOTE = ('DATA STREAM A94, 8192 baud, %s\n'
             'Left out: coolant, start-up coolant and air temperature (.75N-40), the ALDL mode\n'
             'word, the reference-period engine speed (byte 13 shows it), oxygen sensor (N*4.44\n'
             'mV), the EGR duty cycle (a dummy value), air flow (16-bit g/s), spark advance,\n'
             'pulse width, fuel/air value, fuel and distance totals, running time (seconds), the\n'
             'QDM and brake bits (polarity not given); codes 63 and 65 (EGR solenoids 3 and 1:\n'
             'the texts of those numbers name the other solenoid).')
system('GMAPFI2', A094, link=5, modes=4, messages=0, frame=67, stream='A094', year='L',
       note=A094_NOTE % 'poll F0 56 01 B9, reply F0 99 01 + 67 bytes (the C and H cars).\n'
       'The car-line table gives the E car GMAPFI3, which answers as F4.')
system('GMAPFI3', A094, link=5, modes=4, messages=16, frame=67, stream='A094', year='L',
       note=A094_NOTE % 'poll F4 56 01 B5, reply F4 99 01 + 67 bytes (the E car).\n'
       'The E-car system the car-line table gives for GMAPFI2. Reached through the car-line\n'
       'table, not referenced by VIN.')
system('GMBSFI6', A094, link=5, modes=4, messages=0, frame=67, stream='A094', year='M',
       note=A094_NOTE % 'poll F0 56 01 B9, reply F0 99 01 + 67 bytes (the H car).')

# DATA STREAM A172: 5.7 L LT1, 8192 baud, plain poll F4 57 01 00 B4, reply F4 95 01
# and 63 data bytes; 1992 Y, 1993 Y/F.
A172 = [
    P(2), P(1),
    C([12, 9, 6, 223, 5, 4, 144, 1]),
    C([27, 23, 22, 226, 225, 224, 14, 13]),
    C([44, 230, 146, 145, 84, 229, 228, 227]),
    C([152, 151, 231, None, None, None, 53, 147]),
    C([236, 235, 234, 233, 232, 216, 154, 153]),
    B({0: (1, 68), 7: (1, 3)}),
    B({}),
    B({1: (1, 170)}),
    B({0: (4, 59), 2: (2, 3), 5: (1, 138), 6: (4, 7), 7: (2, 221)}),
    B({0: (1, 123), 1: (23, 113), 2: (23, 114), 3: (23, 115)}),
    B({}),
    B({6: (5, 85)}),
    B({}),
    B({0: (1, 21)}),
    B({}),
    B({}),
    B({0: (1, 10)}),
    V(0, 0),
    B({}),
    V(0, 0), V(23, 51), V(0, 0), V(4, 18), V(0, 0), V(23, 16), V(0, 0), V(28, 173), V(28, 174),
    V(3, 175), V(3, 176), V(3, 90), V(0, 0), V(0, 0), V(3, 177), V(3, 178), V(0, 0), V(6, 107),
    V(3, 44), V(33, 94), V(0, 0), V(0, 0), V(13, 197), V(0, 0), V(1, 35), V(0, 0), V(0, 0),
    V(0, 0), V(3, 78), V(0, 0), V(2, 72), V(6, 67), V(0, 0), V(0, 0), V(88, 186), V(89, 186),
    V(88, 187), V(89, 187), V(0, 0), V(0, 0), V(6, 82),
    B({0: (1, 179), 2: (1, 181), 3: (1, 182), 4: (1, 183), 5: (1, 184), 6: (1, 185)}),
]
A172_NOTE = ('DATA STREAM A172, 8192 baud, poll F4 57 01 00 B4, reply F4 95 01 + 63 bytes.\n'
          'Left out: coolant (.75N-40), throttle volts (N*5/256), A/C pressure (1.875N-18.75),\n'
          'oil and air temperature (the document tables differ from ours by up to 1.5 C),\n'
          'evaporator temperature (no table), reference periods (N/65.536 ms), running time,\n'
          'knock retard (N/2), high-resolution pulse count; code 55 (fuel lean) has no text\n'
          'in the first set.')
ship('A172', 'SFI2', 'NP', A172, link=5, modes=4, messages=7, derm=1, frame=63, codes={'P': 'PFIA'},
     note=A172_NOTE)
# 1993: the same list for the F car, under the identifier the car-line table gives for GMDPFIA.
system('GMDPFI4', A172, link=5, modes=4, messages=7, derm=1, frame=63, stream='A172', year='P',
       note=A172_NOTE + '\nThe F-car system the car-line table gives for GMDPFIA. Reached through the\n'
       'car-line table, not referenced by VIN.')
