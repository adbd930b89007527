#!/usr/bin/env python3
"""The conversion catalogue's arithmetic, as the program shows a value (integer
division and half-up rounding, the sensor tables read from the program's own
source), for the value codes the shipped systems use. value(code, x) gives the
number shown in metric units (tenths and hundredths as fractions); pair codes
take the 16-bit word. None: the code is not worked out here."""
import os, re

_here = os.path.dirname(os.path.abspath(__file__))
_src = open(os.path.join(_here, '..', '..', '..', 'src', 'decode', 'temperature_tables_data.cpp')).read()
TABLES = {}
for m in re.finditer(r'constexpr TempPoint k([A-T])\[\] = \{(.*?)\};', _src, re.S):
    TABLES[m.group(1)] = [(int(a), int(b)) for a, b in re.findall(r'\{(\d+), (-?\d+)\}', m.group(2))]


def rnd(n, d):
    """<n / d>: rounded half up, for n >= 0."""
    q, r = divmod(n, d)
    return q + (1 if 2 * r >= d else 0)


def table(name, x):
    pts = TABLES[name]
    for i, (b1, t1) in enumerate(pts):
        if x == b1: return t1
        if x < b1:
            if i == 0: return 0
            b0, t0 = pts[i - 1]
            step = abs(t1 - t0) * (x - b0) // (b1 - b0)
            return t0 + step if t1 > t0 else t0 - step
    return 0


# The temperature codes that switch between two tables by bit 0 of the byte
# a fixed distance on (a sensor with two pull-up resistors): code -> (table with
# the bit clear, table with it set, distance, counts added before the clear
# table's look-up).
_rows = open(os.path.join(_here, '..', '..', '..', 'src', 'decode', 'conversions_values.cpp')).read()
DUAL = {int(c): (a, b, int(d), int(e or 0)) for c, a, b, d, e in re.findall(
    r"/\*\s*(\d+) \*/ temp\('([A-T])', '([A-T])', (\d+)(?:, (\d+))?\)", _rows)}


def value_dual(code, x, range_set):
    clear, alt, _, bias = DUAL[code]
    if range_set: return table(alt, x)
    return table(clear, x + bias if x + bias <= 255 else x)


TEMP = {10: 'A', 14: 'B', 54: 'B', 15: 'C', 24: 'D', 26: 'E', 39: 'H', 41: 'I', 59: 'L', 79: 'O',
        91: 'P', 94: 'Q', 106: 'T', 66: 'K'}
PAIRS = {27, 43, 47, 48, 80, 81, 83, 84, 88, 89, 122, 123, 129, 130, 73, 74, 116, 117}
UNIT = {1: 'RPM', 2: 'MPH', 3: '', 4: 'V', 5: 'mV', 6: '%', 12: 'mV', 35: 'mV', 7: 'kPa', 13: 'deg', 19: 'deg', 23: 'kPa',
        25: 'g/s', 27: 'ms', 28: 'mV', 29: 'V', 32: 'C', 33: 'RPM', 34: 'deg', 37: 'kPa', 43: 'ms',
        45: ':1', 47: 'RPM', 48: 'RPM', 53: 'V', 67: 'V', 80: 'RPM', 81: 'RPM', 82: 'RPM', 83: 'RPM',
        84: 'RPM', 87: '%', 88: 'ms', 89: 'ms', 90: 'deg', 96: 'km/h', 105: 'V', 119: 'V', 122: 'g/s',
        123: 'g/s', 124: 'kPa', 125: '%', 126: 'mV', 129: 'deg', 130: 'deg', 73: 'deg', 74: 'deg', 116: 'ms',
        117: 'ms'}
for _c in list(TEMP) + list(DUAL): UNIT[_c] = 'C'


def _period(w, k, low):
    if w == 0xFFFF or w < low: return 0
    q, r = divmod(k, w)
    return q + (1 if r >= w // 2 else 0)


def value(code, x):
    """x: the raw byte, or the 16-bit word for the pair codes."""
    if code in TEMP: return table(TEMP[code], x)
    f = {
        # Code 2 in the MPH the documents give.
        1: lambda: 25 * x, 2: lambda: x, 3: lambda: x, 4: lambda: x / 10,
        5: lambda: rnd(10000 * x, 2304), 6: lambda: rnd(100 * x, 256),
        12: lambda: rnd(10000 * x, 1459), 35: lambda: rnd(10000 * x, 2550),
        7: lambda: rnd(100 * x + 6400, 320), 13: lambda: x, 19: lambda: rnd(176 * x, 100) / 10,
        23: lambda: rnd(100 * x + 2806, 271), 25: lambda: x, 28: lambda: rnd(10000 * x, 2260),
        29: lambda: rnd(196 * x, 100) / 100, 32: lambda: 3 * x + 300, 33: lambda: rnd(125 * x, 10),
        34: lambda: rnd(353 * x, 100) / 10, 37: lambda: rnd(100 * x, 128), 45: lambda: x / 10,
        53: lambda: 2 * x / 100, 67: lambda: x / 100, 82: lambda: rnd(625 * x, 100),
        87: lambda: x // 2, 90: lambda: (x + (x & 1)) // 2, 96: lambda: x,
        105: lambda: rnd(197 * x, 100) / 100, 119: lambda: rnd(781 * x, 1000) / 10,
        124: lambda: rnd(100 * x, 200), 125: lambda: x, 126: lambda: 5 * x,
        27: lambda: rnd(153 * x, 1000) / 10, 43: lambda: rnd(153 * x, 1000) / 10,
        47: lambda: x, 48: lambda: x, 80: lambda: _period(x, 983040, 16),
        81: lambda: _period(x, 983040, 16), 83: lambda: _period(x, 1310720, 21),
        84: lambda: _period(x, 1310720, 21), 88: lambda: rnd(763 * x, 10000) / 10,
        89: lambda: rnd(763 * x, 10000) / 10, 116: lambda: rnd(4 * x, 100) / 10,
        117: lambda: rnd(4 * x, 100) / 10, 122: lambda: 512 * x // 65535,
        123: lambda: 512 * x // 65535,
        129: lambda: -((65536 - x) // 16) if x & 0x8000 else x // 16,
        130: lambda: -((65536 - x) // 16) if x & 0x8000 else x // 16,
    }.get(code)
    return f() if f else None


def _code_73(w):
    hi, lo = w >> 8, w & 0xFF
    m = ((256 - lo) & 0xFF) if hi & 0x80 else lo
    v = 352 * m // 100 / 10
    return -v if hi & 0x80 else v


def value_pair(code, w):
    if code in (73, 74): return _code_73(w)
    return value(code, w)


def largest_error(code, formula, pair=False, lo=0, hi=None):
    """The largest difference between what the code shows and formula(N) (in the
    document's unit, which the caller matches to the code's metric unit) over the
    raw range; None when the code is not worked out here. Returns (error, at N)."""
    top = hi if hi is not None else (65535 if pair else 255)
    worst, at = 0.0, lo
    for n in range(lo, top + 1):
        shown = value_pair(code, n) if pair else value(code, n)
        if shown is None: return None
        want = formula(n)
        if want is None: continue
        e = abs(shown - want)
        if e > worst + 1e-9: worst, at = e, n
    return worst, at
