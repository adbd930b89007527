# DATA STREAMS A210, A253, A254, A255: the 4.6 L (L37, LD8) and 4.0 L (L47) SFI
# ECMs of 1992-95, 8192 baud. Polled as F4, they answer as E4. The systems ask for
# Mode 1 message 1 (F4 57 01 01 B3), the status bits and engine values: the reply
# E4 87 01 keeps its message number (01) at the frame's start, then 48 data words
# (word n is frame byte n). Message 0 holds only the PROM and malfunction words, and
# these cars show their codes on their own panel, so the technician needs the live
# values from the tester. The ECM is a slave behind the instrument panel (A253,
# A254: mode 8 to F2, set 18) or the body computer (A210: F1, set 19); A255 names no
# master and takes mode 8 itself (set 20). Mode 10 (F4 56 0A AC) clears the codes:
# a message of its own, so Erase works whichever message is polled.
#
# The four lists differ only where a word is not used in one of them (A210: the
# A.I.R. pump and oil level bits and word 46; A210 and A253: word 18), and none of
# those ships. Values through their catalogue code and the largest error over 0 to
# 255: coolant and manifold air temperature .75N-40 through table D (1.25 C), MAP and
# baro (N + 28.06)/2.71 kPa (code 23, 0.5 kPa), 5N/256 V (code 29, 0.021 V), knock
# retard 45N/256 (code 19, 0.103 deg), pulse widths N/65.536 ms (codes 27/43, 0.318
# ms over 0-100 ms), canister purge N/2.56 (code 6, 0.5 %); speed, engine speed,
# the two voltages and the counts exactly.
A253 = [
    V(0, 0),                                                     # the message number 01
    B({0: (3, 21), 4: (1, 123), 5: (1, 182), 6: (1, 179)}),       # 1 status byte 1
    B({0: (3, 33), 2: (4, 92), 3: (3, 83), 4: (3, 50), 5: (7, 195), 6: (7, 194), 7: (3, 23)}),
    B({6: (23, 114), 7: (23, 113)}),                             # 3 QDM #2, #1 1 = OK
    V(0, 0), V(29, 96),                                          # 4, 5 EGR pintle volts
    V(0, 0), V(0, 0), V(0, 0), V(0, 0),                          # 6-9
    V(2, 72), V(0, 0),                                           # 10, 11 MPH = N
    V(47, 35), V(48, 35),                                        # 12, 13 RPM = N
    V(0, 0), V(0, 0),                                            # 14, 15 oxygen sensors
    V(0, 0), V(0, 0), V(0, 0), V(0, 0),                          # 16-19
    V(24, 24), V(24, 52), V(23, 51), V(23, 16),                  # 20-23
    V(27, 187), V(43, 187), V(27, 186), V(43, 186),              # 24-27 right, left
    V(29, 89), V(0, 0), V(4, 95), V(4, 18),                      # 28-31
    V(0, 0), V(19, 49), V(0, 0),                                 # 32-34
    V(3, 178), V(3, 177), V(3, 176), V(3, 175), V(3, 90),        # 35-39
    V(3, 209), V(3, 208), V(6, 107),                             # 40-42
    V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0), V(0, 0),        # 43-48
]

_NOTE = ('DATA STREAM A%d, 8192 baud, silence %s,\n'
         'poll F4 57 01 01 B3, reply E4 87 01 + 49 bytes (the message number 01, then 48 data\n'
         'words: word n is byte n); clear codes F4 56 0A AC. Message 1: the status bits and the\n'
         'engine values; the PROM and code words are in message 0, and the car shows its codes\n'
         'on its own panel.\n'
         'Left out: oxygen sensors (4.448N mV: code 28 is off by up to 6.3 mV), spark advance\n'
         '(90N/256 - 20: no code has the offset), throttle angle (N/3.125 degrees), closed-valve\n'
         'and desired pintle positions, EGR fuel compensation, reference low voltage, traction\n'
         'torque, serial spark retard, transmission temperature and gearbox ratio (no field\n'
         'name), the knock sensor counter (a delta count), the brake booster vacuum (N/2.71 -\n'
         '10.65 kPa), the calibration PROM words 47-48 (not for display by the document); the\n'
         'fuel pump, ride control, air pump, starter, cam pulse, oil level, injector and QDSM\n'
         'bits and the bit-select words (no field name).')
for _stream, _years, _set, _silence in (('A210', 'NP', 19, 'F1 56 08 B1 (body computer)'),
                                        ('A253', 'P', 18, 'F2 56 08 B0 (instrument panel)'),
                                        ('A254', 'RS', 18, 'F2 56 08 B0 (instrument panel)'),
                                        ('A255', 'S', 20, 'F4 56 08 AE (the ECM itself)')):
    ship(_stream, 'S' + _stream[1:], _years, A253, link=5, modes=4, messages=_set, erasable=1,
         frame=49, note=_NOTE % (int(_stream[1:]), _silence))
