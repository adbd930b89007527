# DATA STREAMS A210, A253, A254, A255: the 4.6 L (L37, LD8) and 4.0 L (L47) SFI
# ECMs of 1992-95, 8192 baud. Polled as F4, they answer as E4; Mode 1 message 0
# (F4 57 01 00 B4) is the list that begins with the PROM words: the reply E4 7C 01
# keeps its message number (00) at the frame's start, then 37 data words (word n is
# frame byte n). Words 5-20 are the current and 21-36 the history malfunction
# words, one code list for all four. The ECM is a slave behind the instrument panel
# (A253, A254: mode 8 to F2, set 18) or the body computer (A210: F1, set 19); A255
# names no master and takes mode 8 itself (set 20). Mode 10 (F4 56 0A AC) clears
# the codes.
#
# Each code bit's text is the first-set text of its number whose wording names the
# same fault (reviewed against the documents; A228, the 4.9 L of the same maker,
# uses the same texts). Codes 18, 25, 29, 33, 35, 36, 54, 56, 57, 68, 76-78, 80,
# 81, 83-88, 90, 91, 93, 94, 96, 99 and 102-139 have no text of that number and
# wording; words 16-20 and 32-36 (codes 100-139) therefore show nothing.
_CODES = [
    [111, None, 156, 109, 5, 4, 155, 1],          # 19 18 17 16 15 14 13 12
    [117, 116, None, 13, 115, 114, 113, 112],     # 27 26 25 24 23 22 21 20
    [None, 122, None, 121, 120, 119, None, 187],  # 35 34 33 32 31 30 29 28
    [160, 159, 158, 126, 125, 124, 123, None],    # 43 42 41 40 39 38 37 36
    [93, None, 162, 128, 127, 161, 87, 86],       # 51 50 49 48 47 46 45 44
    [192, 97, None, None, 131, None, 130, 129],   # 59 58 57 56 55 54 53 52
    [138, 137, 219, 135, 134, 165, 164, 133],     # 67 66 65 64 63 62 61 60
    [173, 172, 171, None, 170, 169, 168, None],   # 75 74 73 72 71 70 69 68
    [None, None, None, None, 200, None, None, None],  # 83 .. 76
    [None, None, 207, None, None, None, None, None],  # 91 .. 84
    [None, None, 179, None, 178, None, None, 177],    # 99 .. 92
]
A253 = [V(0, 0), P(2), P(1), V(0, 0), V(0, 0)] + [C(c) for c in _CODES] + [V(0, 0)] * 5 + \
       [H(c) for c in _CODES] + [V(0, 0)] * 5 + [V(0, 0)]

_NOTE = ('DATA STREAM A%d, 8192 baud, silence %s,\n'
         'poll F4 57 01 00 B4, reply E4 7C 01 + 38 bytes (the message number 00, then 37 data\n'
         'words: word n is byte n); clear codes F4 56 0A AC. Message 0: the PROM words, the\n'
         'current and history codes, first text set. Left out: the calibration PROM words 3-4\n'
         '(one PROM identification shows); codes 18, 25, 29, 33, 35, 36, 54, 56, 57, 68, 76-78,\n'
         '80, 81, 83-88, 90, 91, 93, 94, 96, 99 and 102-139 (words 16-20, 32-36): no text of\n'
         'that number and wording in the first set. The values and switches are in messages\n'
         '1 to 5, which this poll does not ask for.')
for _stream, _years, _set, _silence in (('A210', 'NP', 19, 'F1 56 08 B1 (body computer)'),
                                        ('A253', 'P', 18, 'F2 56 08 B0 (instrument panel)'),
                                        ('A254', 'RS', 18, 'F2 56 08 B0 (instrument panel)'),
                                        ('A255', 'S', 20, 'F4 56 08 AE (the ECM itself)')):
    ship(_stream, 'S' + _stream[1:], _years, A253, link=5, modes=4, messages=_set, erasable=1,
         frame=38, note=_NOTE % (int(_stream[1:]), _silence))
