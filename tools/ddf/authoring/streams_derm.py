# DATA STREAM A125: the air-bag module (DERM), 8192 baud, poll FA 57 01 00 AE, reply
# FA 6D 01 and 23 data bytes; clear FA 56 0A A6. Bytes 0-9, 13-15 and 19-22 are
# not used; the code bits carry the module's 17 codes (DERM texts 1 to 17).
DERM1 = [V(0, 0)] * 10 + [
    C([7, 6, 5, 4, 3, 2, 1, None]),
    C([15, 14, 13, 12, 11, 10, 9, 8]),
    C([None] * 6 + [17, 16]),
] + [V(0, 0)] * 3 + [
    H([7, 6, 5, 4, 3, 2, 1, None]),
    H([15, 14, 13, 12, 11, 10, 9, 8]),
    H([None] * 6 + [17, 16]),
] + [V(0, 0)] * 4
system('GMADRM1', DERM1, link=5, modes=4, messages=9, frame=23,
       note='DATA STREAM A125: air-bag module codes, 8192 baud, poll FA 57 01 00 AE,\n'
            'reply FA 6D 01 + 23 bytes, clear FA 56 0A A6.')
