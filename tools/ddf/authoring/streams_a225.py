# DATA STREAM A225: the 6.5 L diesel truck PCM (L49, L56, L65) of 1994-95, 8192 baud.
# Poll F4 57 01 00 (message 0), reply F4 6B 01, the message number 00 and 20 data
# bytes: frame byte 0 is the message number, bytes 1-10 the history malfunction
# words 1-10, bytes 11-20 the current words 1-10. The values are in messages 1 and 2,
# which no message set asks for. The codes follow the diesel's own numbering: a bit
# ships where a first-set text of its number names the same fault.
A225_CODES = [
    [None, 240, 110, None, None, 5, 4, None],      # 21 pedal 1 high, 17, 16, 13: other faults
    [None, 187, None, None, None, 186, None, None],
    [189, 188, None, None, None, None, 19, None],
    [None, None, None, None, None, None, None, 80],
    [None, 59, None, 53, 253, 44, None, None],
    [None, None, None, None, None, 192, 191, None],
    [198, 197, 196, None, None, None, None, None],
    [None, 202, 201, 200, None, None, None, 199],
    [None, None, 207, None, None, None, 204, None],
    [None] * 8,
]
A225 = [V(0, 0)] + [H(c) for c in A225_CODES] + [C(c) for c in A225_CODES]
ship('A225', 'P225', 'RS', A225, link=5, modes=4, messages=7, frame=21,
     note='DATA STREAM A225, 8192 baud, poll F4 57 01 00 B4, reply F4 6B 01 + 21 bytes (the\n'
          'message number 00, then message 0). Message set 7, the plain poll of A217, the other\n'
          '1994-95 truck PCM: like every plain poll it compares only the reply\'s identifier\n'
          'and mode, so the 6B length is read. The document gives no mode 8 and no line\n'
          'master: the PCM answers without a silence first.\n'
          'Left out: every value (message 0 holds only the malfunction words; the values are\n'
          'in messages 1 and 2, which the poll does not ask for); codes 13, 16, 17, 21-23,\n'
          '25-27, 29, 31, 33-36, 41-49, 54, 56, 57, 61-69, 71, 76-78, 83, 86-88 and 91-99\n'
          '(no first-set text of that number names the diesel\'s fault).')
