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
            text = open(p, 'rb').read().decode('cp437').replace('\r', '')
            # Printer controls (underline, page marks) among the text.
            text = re.sub('[\x00-\x08\x0b-\x1f\x7f]', ' ', text)
            # Box sides that mark a revised part of a list.
            text = re.sub('[\u2502\u2503\u2551]', ' ', text)
            return text.expandtabs(8).split('\n')
    return None


def data_lists(lines):
    """Every data list of a document: word number -> the lines of its description
    (the word line first). A list starts at a word 1 and runs while the word
    numbers go up; a document may hold the lists of several messages or modes."""
    lists, out, word, col = [], None, None, None
    for l in lines:
        # Change bars: a '*' or '|' in the first column marks a revised line.
        if l[:1] in '*|': l = ' ' + l[1:]
        l = re.sub('[\u2502\u2503\u2551]', ' ', l)   # box sides around a revised part
        m = re.match(r'(\s*)(\d{1,3})\b\s*(.*)', l)
        if m:
            c, n = len(m.group(1)), int(m.group(2))
            is_bit = word is not None and c > col + 1 and n <= 7
            if not is_bit and c <= 8 and n == 1 and not m.group(3).startswith('='):
                out = {}
                lists.append(out)
                word = None
            if not is_bit and c <= 8 and out is not None and (word is None and n == 1 or word is not None and n in (word + 1, word + 2)):
                word, col = n, c
                out[word] = [m.group(3)]
                continue
        if word is not None and l.strip() and not l.startswith('..'): out[word].append(l.strip())
    return [d for d in lists if len(d) > 3]


UNITS = [  # the document's unit text -> unit of the catalogue's metric value
    (r'DEG(REE)?S?\.? ?C\b|^C$', 'C'), (r'DEG(REE)?S?\.? ?F\b|^F$', 'F'), (r'^M?V$|^MV|MILL?I?VOLT', 'mV'), (r'VOLT|^V$', 'V'),
    (r'%|PERCENT', '%'), (r'M ?SEC|^MS$', 'ms'), (r'KPA', 'kPa'), (r'RPM', 'RPM'), (r'^MPH$|MI/HR|MILES PER HOUR', 'MPH'),
    (r'DEG(REE)?S?$|^DEG\b|SPARK|ADVANCE|RETARD', 'deg'),
]


def _expr(rhs, pair):
    e = rhs.upper().replace(' ', '')
    e = re.sub(r'\((256\*MSB\+LSB|MSB\*256\+LSB)\)|256\*MSB\+LSB|MSB\*256\+LSB', 'W', e)
    if 'MSB' in e or 'LSB' in e: return None
    if pair: e = e.replace('VALUE', 'W')
    e = re.sub(r'^([^=]*?)(,|>|;|\((?=[A-Z]{2,})).*$', r'\1', e)
    if e.count('(') < e.count(')') and e.endswith(')'): e = e[:-1]
    # "MPH = (N14)": the word itself, named by its number.
    if not pair and re.fullmatch(r'\(?N\d{1,2}\)?', e): e = 'N'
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


def _safe(f, **kw):
    try:
        return f(**kw)
    except ZeroDivisionError:
        return None


def conversion(desc, pair=False):
    """(unit, formula, text, signed) of the first conversion line of a word, or
    None. signed: the document says the value is two's complement."""
    signed = any('2\'S COMPLEMENT' in l.upper() or 'TWO\'S COMPLEMENT' in l.upper() or
                 'BIT 7 OF MSB' in l.upper() or 'SIGNED' in l.upper() for l in desc)
    for l in desc[1:] + desc[:1]:
        # Conversion tables of the early documents: "EU = N * 4.44     MILLIVOLTS".
        eu = re.search(r'\bEU\s*=\s*(.+?)\s{2,}([A-Z%][A-Z% ./]*)$', l.upper())
        if eu: l = eu.group(2) + ' = ' + eu.group(1)
        inv = re.search(r'N\s*=\s*\(\s*DEG(?:REES)?\s*C\s*\+\s*40\s*\)\s*\*\s*256\s*/\s*192', l.upper())
        if inv and not pair: return 'C', (lambda n: n * 192 / 256 - 40), 'DEG C = N*192/256 - 40', False
        m = re.match(r'\s*\(?\s*([A-Za-z%][A-Za-z%/ .]*?)\s*=\s*(.+?)\s*$', l)
        if not m: continue
        left, rhs = m.group(1).strip().upper(), m.group(2)
        last = re.split(r'\s{2,}', left)[-1]
        unit = next((u for pat, u in UNITS if re.search(pat, last)), None) or \
            next((u for pat, u in UNITS if re.search(pat, left)), None)
        if unit is None: continue
        f = _expr(rhs, pair)
        if f is None: continue
        if pair:
            g = (lambda w, f=f: _safe(f, W=(w - 65536 if w & 0x8000 else w))) if signed else \
                (lambda w, f=f: _safe(f, W=w))
        else:
            g = lambda n, f=f: _safe(f, N=n)
        left = re.split(r'\s{2,}', left)[-1]
        return unit, g, '%s = %s' % (left, re.sub(r'\s{2,}', ' ', rhs.strip())), signed
    return None


# Candidate codes per unit: the code with the smallest error is taken.
CANDIDATES = {
    'C': [24, 59], 'mV': [28, 5, 12, 35, 126], '%': [6, 87, 125], 'V': [29, 105, 53, 67, 4, 119],
    'deg': [34, 19, 13, 90], 'kPa': [], 'RPM': [1, 33, 82],
}
PAIR_CANDIDATES = {'ms': [(27, 43), (88, 89), (116, 117)], 'deg': [(73, 74)]}
# The largest error a code may have and still ship the value: about one step of
# the shown resolution, so a technician's check against the document still holds.
LIMIT = {'C': 1.3, 'mV': 5.5, '%': 0.9, 'V': 0.025, 'deg': 0.45, 'RPM': 13}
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
    # Spark: -90 to +90 degrees, the high byte only the sign, as a spark advance reads.
    span = list(range(0, 256)) + list(range(0xFF01, 0x10000)) if unit == 'deg' else range(0, top + 1)
    for w in span:
        shown = catalogue.value_pair(code, w)
        want = formula(w)
        if want is None or shown is None: continue
        e = abs(shown - want)
        if e > worst: worst, at = e, w
    return worst, at


def within(unit, err, pair=False):
    return err <= (PAIR_LIMIT if pair else LIMIT).get(unit, -1) + 1e-9


def doc_tables(lines):
    """The sensor tables of a document: (title lines, {raw: deg C}) for every run
    of rows "raw  value..." under a head that names the raw and the Celsius
    columns (the Fahrenheit column, where there is one, is not read)."""
    out, i = [], 0
    while i < len(lines):
        head = lines[i].upper()
        cols = re.findall(r'A/D|COUNTS|\bN\b|DEG\.? ?C|DEG\.? ?F|\bC\b|\bF\b|DEGREES ?C|DEGREES ?F', head)
        if any(re.match(r'A/D|COUNTS|N$', c) for c in cols) and any(re.search(r'C$', c) for c in cols):
            names = [('raw' if re.match(r'A/D|COUNTS|N$', c) else 'C' if c.endswith('C') else 'F') for c in cols]
            ci = names.index('C')
            title = ' '.join(l.strip() for l in lines[max(0, i - 14):i]).upper()
            rows, j = {}, i + 1
            while j < len(lines) and (len(rows) == 0 or j - last < 6):
                m = re.findall(r'-?\d+(?:\.\d+)?', re.sub(r'-\s+(?=\d)', '-', lines[j]))
                if len(m) >= len(names) and re.match(r'\s*\d+\s', lines[j]):
                    try:
                        rows[int(m[names.index('raw')])] = float(m[ci]); last = j
                    except ValueError:
                        pass
                elif len(rows) == 0: last = j
                j += 1
            if len(rows) >= 8: out.append((title, rows))
            i = j
        else:
            i += 1
    return out


TABLE_CODES = [10, 14, 15, 24, 26, 39, 41, 59, 79, 91, 94, 106, 66]


def best_table(rows):
    """(code, largest error, at raw) of the catalogue table nearest to the
    document's table, over the raw values it gives."""
    best = None
    for code in TABLE_CODES:
        worst, at = 0.0, None
        for n, c in rows.items():
            if not 0 <= n <= 255: continue
            e = abs(catalogue.value(code, n) - c)
            if e > worst: worst, at = e, n
        if best is None or worst < best[1]: best = (code, worst, at)
    return best


def table_for(lines, desc, keyword):
    """The document's table that a word refers to ("SEE TABLE 1", "SEE COOLANT
    TABLE"): the one whose title names the table's number or the quantity."""
    text = ' '.join(desc).upper()
    if 'TABLE' not in text: return None
    tables = [(t, r) for t, r in doc_tables(lines) if sum(0 <= n <= 255 for n in r) >= 8]
    num = re.search(r'TABLE\s*#?\s*(\d+)', text)
    if num:
        hit = [r for t, r in tables if re.search(r'TABLE\s*#?\s*%s\b' % num.group(1), t)]
        if len(hit) == 1: return hit[0]
    hit = [r for t, r in tables if re.search(keyword, t)]
    return hit[0] if len(hit) == 1 else None
