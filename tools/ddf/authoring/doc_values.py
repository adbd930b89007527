#!/usr/bin/env python3
"""Reads the value words of a stream document (word number, description, the
document's conversion) and matches each to the catalogue code that shows it
closest, with the largest error of that code over the raw range.

Used by fill_values.py (ships the values a code shows within the stated error)
and valuegen.py (the per-stream value table of data/README.md)."""
import os, re
import catalogue

DOCS = '/work/shared/reference/datastreams'


def document_lines(stream):
    for name in (stream + '.DS', stream.lower() + '.ds'):
        p = os.path.join(DOCS, name)
        if os.path.exists(p):
            return open(p, 'rb').read().decode('cp437').replace('\r', '').expandtabs(8).split('\n')
    return None


def data_list(lines):
    """Word number -> the lines of its description (the word line first). The
    list starts at the Mode 1 data list where there is one."""
    start = 0
    for i, l in enumerate(lines):
        if re.search(r'MODE 1 DATA LIST', l): start = i; break
    else:
        for i, l in enumerate(lines):
            if re.search(r'DATA LIST|WORD\s+(#|BIT|DATA)', l): start = i; break
    out, word, col = {}, None, None
    for l in lines[start + 1:]:
        if re.match(r'\s*(- )?(SUM ?CHECK|CHECKSUM)', l) and word is not None and word > 3: break
        m = re.match(r'(\s*)(\d{1,3})\b\s*(.*)', l)
        if m:
            c, n = len(m.group(1)), int(m.group(2))
            is_bit = word is not None and c > col + 1 and n <= 7
            if not is_bit and c <= 8 and (word is None or n in (word + 1, word + 2)):
                word, col = n, c
                out[word] = [m.group(3)]
                continue
        if word is not None and l.strip() and not l.startswith('..'): out[word].append(l.strip())
    return out


UNITS = [  # the document's unit text -> unit of the catalogue's metric value
    (r'DEG(REE)?S? ?C\b|^C$', 'C'), (r'^M?V$|^MV|MILLIVOLT', 'mV'), (r'VOLT|^V$', 'V'),
    (r'%|PERCENT', '%'), (r'M ?SEC|^MS$', 'ms'), (r'KPA', 'kPa'), (r'RPM', 'RPM'),
    (r'DEG(REE)?S?$|^DEG\b|SPARK|ADVANCE|RETARD', 'deg'),
]


def _expr(rhs, pair):
    e = rhs.upper().replace(' ', '')
    e = re.sub(r'\((256\*MSB\+LSB|MSB\*256\+LSB)\)|256\*MSB\+LSB|MSB\*256\+LSB', 'W', e)
    if 'MSB' in e or 'LSB' in e: return None
    if pair: e = e.replace('VALUE', 'W')
    e = re.sub(r'^([^=]*)(,|>|;|\(SIGNED\)).*$', r'\1', e)
    if not re.fullmatch(r'[0-9.NW*/+\-()]+', e) or ('N' not in e and 'W' not in e): return None
    if pair and 'N' in e and 'W' not in e: e = e.replace('N', 'W')
    if not pair and 'W' in e: return None
    e = re.sub(r'(\d|\))(N|W|\()', r'\1*\2', e)
    e = re.sub(r'(N|W)(\d|\()', r'\1*\2', e)
    try:
        f = eval('lambda N=0, W=0: ' + e)
        f(1, 1)
    except Exception:
        return None
    return f


def conversion(desc, pair=False):
    """(unit, formula, text) of the first conversion line of a word, or None."""
    signed = any('2\'S COMPLEMENT' in l.upper() or 'TWO\'S COMPLEMENT' in l.upper() or
                 'BIT 7 OF MSB' in l.upper() for l in desc)
    for l in desc[1:] + desc[:1]:
        m = re.match(r'\s*\(?\s*([A-Za-z%][A-Za-z%/ .]*?)\s*=\s*(.+?)\)?\s*$', l)
        if not m: continue
        left, rhs = m.group(1).strip().upper(), m.group(2)
        unit = next((u for pat, u in UNITS if re.search(pat, left)), None)
        if unit is None: continue
        f = _expr(rhs, pair)
        if f is None: continue
        if pair:
            g = (lambda w, f=f: f(W=(w - 65536 if w & 0x8000 else w))) if signed else (lambda w, f=f: f(W=w))
        else:
            g = lambda n, f=f: f(N=n)
        return unit, g, '%s = %s' % (left, rhs.strip())
    return None


# Candidate codes per unit: the code with the smallest error is taken.
CANDIDATES = {
    'C': [24, 59], 'mV': [28, 5, 12, 35, 126], '%': [6, 87, 125], 'V': [29, 105, 53, 67, 4, 119],
    'deg': [34, 19, 13, 90], 'kPa': [], 'RPM': [1, 33, 82],
}
PAIR_CANDIDATES = {'ms': [(27, 43), (88, 89), (116, 117)], 'deg': [(73, 74)]}
# The error a code may have and still ship: the stated bounds.
LIMIT = {'C': 1.25, 'mV': 5.4, '%': 0.9, 'V': 0.025, 'deg': 0.45, 'RPM': 13}
PAIR_LIMIT = {'ms': 0.35, 'deg': 0.45}   # ms: over 0 to 100 ms


def best_code(unit, formula, pair=False):
    """(code or code pair, largest error, at raw value) of the nearest code."""
    best = None
    for code in (PAIR_CANDIDATES if pair else CANDIDATES).get(unit, []):
        if pair:
            # Pulse widths and spark: the range a running engine gives.
            top = 0x7FFF if unit == 'deg' else 6553
            r = _pair_error(code[0], formula, unit, top)
        else:
            r = catalogue.largest_error(code, formula)
        if r is None: continue
        if best is None or r[0] < best[1] - 1e-9: best = (code, r[0], r[1])
    return best


def _pair_error(code, formula, unit, top):
    worst, at = 0.0, 0
    for w in list(range(0, top + 1)) + ([w for w in range(0xFF00, 0x10000)] if unit == 'deg' else []):
        if unit == 'deg' and (w >> 8) not in (0, 0xFF): continue
        shown = catalogue.value_pair(code, w)
        want = formula(w)
        e = abs(shown - want)
        if e > worst: worst, at = e, w
    return worst, at


def within(unit, err, pair=False):
    return err <= (PAIR_LIMIT if pair else LIMIT).get(unit, -1) + 1e-9
