# DATA STREAM A8: 3.8 L sequential injection (LG3, LG2, LC2) of 1986-91, pin E,
# 25 bytes. Bytes 20 to 24 differ between the 10K (and shorted) list and the open
# and 3.9K list, so the 1987 mode group has one record for each.
A008_HEAD = [
    B({3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17)}),
    P(2), P(1),
    V(3, 44), V(24, 24), V(2, 72), V(3, 40), V(1, 35), V(29, 89), V(3, 48), V(0, 0),
    C([13, 12, 9, 6, 5, 4, 3, 1]),
    C([40, 35, None, 26, 24, 22, 16, 14]),
    C([106, None, None, 46, 44, 43, 42, 41]),
    B({0: (3, 22), 1: (3, 50), 3: (3, 86), 6: (7, 76), 7: (3, 23)}),
    V(0, 0),
    B({0: (3, 59), 1: (1, 131), 2: (1, 68), 4: (1, 164), 5: (4, 1), 6: (4, 3), 7: (4, 7)}),
    V(3, 78), V(3, 20), V(0, 0),
]
A008_10K = A008_HEAD + [V(34, 98), V(6, 82), V(0, 0), B({0: (1, 123)}), B({})]
A008_OPEN = A008_HEAD + [V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(6, 82)]
A008_NOTE = ('DATA STREAM A8, 160 baud, pin E, %s.\n'
             'Coolant: the document\'s table is our table D (its point at 195 counts reads 105 C\n'
             'where its neighbours and its formula give 106).\n'
             'Left out: oxygen sensor (N*4.44 mV), mass air flow (no conversion), rich/lean\n'
             'counter (difference wanted), manifold air temperature (its table differs from ours)%s.')
ship('A008', 'SFI4', 'JKM', A008_10K, link=1, modes=3, frame=25,
     note=A008_NOTE % ('10K and shorted list', ''))
for year, aldl, normal in (('G', 'GM6PFI5', 'GM6PFI7'), ('H', 'GM7PFI5', 'GM7PFI9')):
    system(aldl, A008_10K, link=1, modes=2, stream='A008', year=year, frame=25,
           note=A008_NOTE % ('10K and shorted list (Aldl and Diagnostic of its mode group)', ''))
    system(normal, A008_OPEN, link=1, modes=2, stream='A008', year=year, frame=25,
           note=A008_NOTE % ('open-mode list (Normal of its mode group)',
                             ', knock retard and battery voltage of the open list (no conversion given)') +
           '\nNormal-mode member of its mode group, not referenced by VIN.')
system('GM7PFIA', A008_10K, link=1, modes=2, stream='A008', year='H', frame=25,
       note=A008_NOTE % ('10K list; the E-car system the car-line table gives for GM7PFI5', '') +
       '\nReached through the car-line table, not referenced by VIN.')

# DATA STREAM A11: 3.0 L (LN7) port injection of 1986-88: the A8 10K list with its
# own codes 31, 32 and 41 and the cruise and power steering bits.
A011 = list(A008_10K)
A011[12] = C([40, None, None, 26, 24, 19, 16, 14])
A011[16] = B({0: (3, 59), 2: (1, 68), 3: (1, 60), 4: (1, 131), 6: (4, 3), 7: (4, 7)})
ship('A011', 'MFI5', 'GHJ', A011, link=1, modes=3, frame=25,
     note=A008_NOTE.replace('A8', 'A11') % ('10K and shorted list', ''))

# DATA STREAM A14: 3.0/3.8 L port injection of 1984-85: a 20-byte list in the 10K
# and shorted modes, an 8-byte list in the open mode (the 1985 mode group).
A014_MODE2 = B({3: (3, 38), 4: (11, 25), 5: (10, 9), 6: (5, 17)})
A014_MCU = B({0: (3, 59), 1: (1, 131), 2: (1, 68), 3: (1, 60), 4: (1, 164), 6: (4, 3), 7: (4, 7)})
A014_10K = [
    A014_MODE2, P(2), P(1),
    V(3, 44), V(24, 24), V(2, 72), V(3, 40), V(1, 35), V(29, 89), V(3, 48), V(0, 0),
    C([13, 12, 9, 6, 5, 4, 3, 1]),
    C([39, 35, None, 26, 24, 19, 16, 14]),
    C([106, None, None, 46, 44, 43, 42, 41]),
    B({0: (3, 22), 1: (3, 50), 2: (6, 17), 3: (3, 86), 6: (7, 76), 7: (3, 23)}),
    V(0, 0), A014_MCU, V(3, 78), V(3, 20), V(0, 0),
]
A014_OPEN = [A014_MODE2, V(0, 0), V(25, 11), A014_MCU, V(3, 20), V(3, 44), V(1, 35), V(0, 0)]
A014_NOTE = ('DATA STREAM A14, 160 baud, pin E, %s.\n'
             'Coolant: the document\'s table is our table D (its point at 195 counts reads 105 C).\n'
             'Left out: oxygen sensor (N*4.44 mV), %s.')
for year, aldl, normal in (('E', 'GM4PFI1', 'GM4PFI3'), ('F', 'GM5PFI4', 'GM5PFI5')):
    system(aldl, A014_10K, link=1, modes=2, stream='A014', year=year, frame=20,
           note=A014_NOTE % ('10K and shorted list (Aldl and Diagnostic of its mode group)',
                             'mass air flow (no conversion), rich/lean counter (difference wanted)'))
    system(normal, A014_OPEN, link=1, modes=2, stream='A014', year=year, frame=8,
           note=A014_NOTE % ('open-mode list of 8 words (Normal of its mode group)',
                             'knock retard (the document\'s N*256/45 is not a usable formula)') +
           '\nNormal-mode member of its mode group, not referenced by VIN.')
