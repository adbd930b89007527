# DATA STREAM A28: 5.0/5.7 L tuned port injection. 160 baud on pin E (25 bytes) in
# every mode; from 1987 the ECM answers the 8192-baud poll 80 56 01 29 after its
# 160-baud packet in the ALDL mode (63 data bytes). The mode group puts the
# 8192-baud record on Aldl and the 160-baud record on Diagnostic.
A028_160 = [
    B({0: (1, 93), 4: (11, 25), 5: (10, 9), 6: (5, 17), 7: (1, 101)}),
    P(2), P(1),
    V(3, 44), V(0, 0), V(2, 72), V(6, 82), V(1, 35), V(29, 89), V(3, 48), V(0, 0),
    C([12, 9, 6, None, 5, 4, 3, 1]),
    C([None, 26, 24, 22, None, None, 14, 13]),
    C([44, 88, 43, 42, 41, 39, 36, 33]),
    C([None, None, None, None, 59, 57, 52, 46]),
    B({1: (3, 50), 6: (7, 76), 7: (3, 23)}),
    V(26, 52),
    B({0: (3, 59), 2: (1, 56), 4: (1, 124), 5: (1, 68), 6: (1, 102), 7: (4, 7)}),
    V(3, 78), V(3, 20), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
]
A028_160_NOTE = ('DATA STREAM A28, 160-baud list (25 bytes), pin E.\n'
                 'Left out: coolant (.75N-40 is only approximated by the coolant tables), oxygen\n'
                 'sensor (N*4.44 mV), rich/lean counter (difference wanted), air flow (no code shows\n'
                 'a 16-bit g/s value), injector pulse width (unit not given).')
A028_8192 = [
    P(2), P(1),
    C([12, 9, 6, None, 5, 4, 3, 1]),
    C([None, 26, 24, 22, None, None, 14, 13]),
    C([44, 88, 43, 42, 41, 39, 36, 33]),
    C([None, None, None, None, None, 57, 52, 46]),
    C([None] * 8),
    V(0, 0), V(0, 0), V(29, 89), V(1, 35), V(0, 0), V(0, 0), V(2, 72), V(0, 0), V(3, 207), V(0, 0),
    V(3, 57), V(0, 0), V(3, 20), V(3, 90), V(3, 48), V(3, 44), V(0, 0), V(33, 94), V(3, 40), V(0, 0),
    V(0, 0), V(29, 146), V(26, 52), V(6, 82), V(0, 0), V(0, 0), V(4, 18), V(0, 0), V(0, 0), V(0, 0),
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(3, 78), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0),
    B({4: (11, 25), 5: (10, 9), 6: (5, 17), 7: (1, 101)}),
    B({0: (3, 59), 2: (1, 56), 5: (1, 68), 6: (1, 102), 7: (4, 7)}),
    B({}),
    B({5: (2, 138)}),
    B({0: (3, 162)}),
    B({0: (1, 93), 3: (1, 3)}),
    B({}),
    B({0: (1, 21)}),
    B({}),
    B({1: (3, 50), 6: (7, 76), 7: (3, 23)}),
]
A028_8192_NOTE = ('DATA STREAM A28, 8192-baud mode 1 list (63 bytes after the header), poll 80 56 01 29.\n'
                  'Left out: coolant and start-up coolant (.75N-40), reference period (983040/w is only\n'
                  'close), oxygen sensor (N*4.44 mV), idle step direction, purge and fan duty cycles,\n'
                  'fuel pump voltage, air flow, spark advance (no 16-bit N*90/256 code), knock output,\n'
                  'pulse width, fuel/air value, fuel and distance totals, running time (seconds).')

DIAG_NOTE = '\nDiagnostic-mode member of its mode group, not referenced by VIN.'
ship('A028', 'TPI1', 'F', A028_160, link=1, modes=3, note=A028_160_NOTE, frame=25)
system('GM6PFI4', A028_160, link=1, modes=3, stream='A028', year='G', note=A028_160_NOTE, frame=25)
system('GM6PFI6', A028_160, link=1, modes=3, stream='A028', year='G', ref=False, note=A028_160_NOTE + DIAG_NOTE, frame=25)
for year, aldl, diag in (('H', 'GM7PFI6', 'GM7PFI7'), ('J', 'GM8PFI3', 'GM8PFIB')):
    system(aldl, A028_8192, link=5, modes=3, messages=2, stream='A028', year=year, note=A028_8192_NOTE, frame=63)
    system(diag, A028_160, link=1, modes=3, stream='A028', year=year, ref=False, note=A028_160_NOTE + DIAG_NOTE, frame=25)

# DATA STREAM A59: the 1989 5.0/5.7 L hybrid ECM; the A28 lists with these
# differences: no VATS code (not implemented), a VATS bit in word 15 of the 8192
# list, the power steering pressure bit, no converter clutch bit, and the
# computer-aided gear selection word in place of the overdrive word.
A059_160 = list(A028_160)
A059_160[13] = C([44, None, 43, 42, 41, 39, 36, 33])
A059_160[17] = B({0: (3, 59), 2: (1, 56), 3: (1, 60), 4: (1, 124), 6: (1, 102), 7: (4, 7)})
A059_8192 = list(A028_8192)
A059_8192[4] = C([44, None, 43, 42, 41, 39, 36, 33])
A059_8192[14] = B({5: (23, 171)})
A059_8192[54] = B({0: (3, 59), 2: (1, 56), 3: (1, 60), 6: (1, 102), 7: (4, 7)})
A059_8192[58] = B({1: (1, 170), 4: (1, 3)})
system('GM9PFI3', A059_8192, link=5, modes=3, messages=2, stream='A059', year='K', frame=63,
       note=A028_8192_NOTE.replace('A28', 'A59'))
system('GM9PFIB', A059_160, link=1, modes=3, stream='A059', year='K', frame=25,
       note=A028_160_NOTE.replace('A28', 'A59') + DIAG_NOTE)
