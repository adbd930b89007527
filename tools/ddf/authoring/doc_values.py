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
            # Revision marks in the first column ("@" text, "*" formula changes).
            text = re.sub(r'(?m)^[@*|]', ' ', text)
            return text.expandtabs(8).split('\n')
    return None


def data_lists(lines, indent=8):
    """Every data list of a document: word number -> the lines of its description
    (the word line first). A list starts at a word 1 and runs while the word
    numbers go up; a document may hold the lists of several messages or modes.
    The word numbers stand in the first indent columns; a document without a
    list there is read again with its numbers further in."""
    lists, out, word, col = [], None, None, None
    for l in lines:
        # Change bars: a '*' or '|' in the first column marks a revised line.
        if l[:1] in '*|': l = ' ' + l[1:]
        # A page heading that names a data list begins another list: one whose
        # words stand further in is not read as bits of the last word before it.
        if re.match(r'\.\.HEAD.*DATA LIST\s*\$', l.upper()):
            out, word = None, None
            continue
        # "[12]  MALF FLAG 1": the word number bracketed; such a list may begin at
        # word 2 (A62 does not describe its first word).
        bracketed = re.match(r'\s*\[\d{1,3}\]', l)
        l = re.sub(r'^(\s*)\[(\d{1,3})\]', lambda m: m.group(1) + ' ' + m.group(2) + ' ', l)
        # A change mark just before the word number: " * 41    COOLDEG ...".
        l = re.sub(r'^(\s{0,3})\*(?=\s+\d)', r'\1 ', l)
        l = re.sub('[\u2502\u2503\u2551]', ' ', l)   # box sides around a revised part
        m = re.match(r'(\s*)(\d{1,3})\b\s*(.*)', l)
        if m:
            c, n = len(m.group(1)), int(m.group(2))
            is_bit = word is not None and c > col + 1 and n <= 7
            first = n == 1 or (n == 2 and bracketed and out is None)
            if not is_bit and c <= indent and first and not m.group(3).startswith('='):
                out = {}
                lists.append(out)
                word = None
            if not is_bit and c <= indent and out is not None and (word is None and first or word is not None and n in (word + 1, word + 2)):
                word, col = n, c
                out[word] = [m.group(3)]
                continue
        if word is not None and l.strip() and not l.startswith('..'): out[word].append(l.strip())
    found = [d for d in lists if len(d) > 3]
    for d in found: _fill_gaps(d)
    if found or indent > 8: return found
    return data_lists(lines, 12) or screen_lists(lines)


_NAMED = re.compile(r'^[A-Z][A-Z0-9+_]{3,}\s{2,}[A-Z(]')


def _fill_gaps(words):
    """A word whose number the document left out ("ADCOOL ..." between words 2 and
    4 of a list that names each word): its lines ran on into the word before."""
    for k in sorted(words):
        if k + 1 in words or k + 2 not in words: continue
        if not (_NAMED.match(words[k][0]) and _NAMED.match(words[k + 2][0])): continue
        at = next((i for i, l in enumerate(words[k]) if i and _NAMED.match(l)), None)
        if at is None: continue
        words[k + 1] = words[k][at:]
        words[k] = words[k][:at]


_SCREEN_LEFT = re.compile(r'^\s*\[(\d+)\](\S*)\s+([A-Z][A-Z/ ]*?)\s+X')
_SCREEN_RIGHT = re.compile(r'([A-Z][A-Z/]*(?: [A-Z/]+)*)\s+X[X.]*\s+([A-Z%]+)\s+(\(?)\[(\d+)\](\S*)')


def screen_lists(lines):
    """The early documents that draw the tool's screen instead of a data list:
    "[8]*25  RPM  XXXX" and "OXYGEN  XXXX MV  [11]*4.44", one list per screen."""
    lists, cur = [], None
    for l in lines:
        if '\u250c' in l: cur = {}; lists.append(cur); continue
        if cur is None: continue
        m = _SCREEN_LEFT.match(l)
        if m and m.group(1) not in cur: cur[int(m.group(1))] = [m.group(3).strip()]
        for name, unit, paren, word, expr in _SCREEN_RIGHT.findall(l):
            conv = [] if not expr and not paren else ['%s = %sN%s' % (unit, paren, expr)]
            cur.setdefault(int(word), [name.strip()] + conv)
    return [d for d in lists if len(d) > 3]


def message_lists(lines, message):
    """The data lists under the heading of Mode 1 message n (two hex digits),
    or every list of the document when it heads none so."""
    import check_documents
    span = check_documents.message_span(lines, message)
    return data_lists(lines[span[0]:span[1]] if span else lines)


UNITS = [  # the document's unit text -> unit of the catalogue's metric value
    (r'DEG(REE)?S?\.? ?C\b|^°?C$', 'C'), (r'DEG(REE)?S?\.? ?F\b|^°?F$', 'F'), (r'^M?V$|^MV|MILL?I?VOLT', 'mV'), (r'VOLT|^V$', 'V'),
    (r'%|PERCENT', '%'), (r'M ?SEC|^MS$', 'ms'), (r'KPA', 'kPa'), (r'RPM', 'RPM'), (r'^MPH$|MI/HR|MILES PER HOUR', 'MPH'), (r'^KPH$|KM/H', 'km/h'),
    (r'DEG(REE)?S?$|^DEG\b|^°$|SPARK|ADVANCE|RETARD', 'deg'),
]


def _expr(rhs, pair):
    e = rhs.upper().replace(' ', '')
    # The 16-bit word however the document writes it: 256*MSB+LSB, (256MSB + LSB),
    # (N 41 *256+N 42 ), ([N14]*256 + [N15]).
    word = r'(?:256\*?MSB\+LSB|MSB\*256\+LSB|N\d+\*256\+N\d+|\[N\d+\]\*256\+\[N\d+\])'
    e = re.sub(r'\(%s\)|%s' % (word, word), 'W', e)
    if 'MSB' in e or 'LSB' in e: return None
    e = e.replace('VALUE', 'W' if pair else 'N')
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


# A conversion after the word's name on its own line: "AD02AF - OXYGEN SENSOR
# VARIABLE (MILLIVOLTS = N * 4.44)", "ATSDEG - AIR TEMP. ... Deg. C = (N * .75) - 40".
_INLINE = (r'(?:^|[\s(])\s*(DEG(?:REE)?S?\.? ?[CF]|MILLIVOLTS|MV|VOLTS|%|M ?SEC|KPA|RPM|MPH|DEGREES)'
           r'\s*=\s*(.+?)\s*$')


def conversion(desc, pair=False, column=False):
    """(unit, formula, text, signed) of the first conversion line of a word, or
    None. signed: the document says the value is two's complement. column: also
    read an equation that stands in a column after the description."""
    signed = any('2\'S COMPLEMENT' in l.upper() or 'TWO\'S COMPLEMENT' in l.upper() or
                 'BIT 7 OF MSB' in l.upper() or 'SIGNED' in l.upper() for l in desc)
    for l in desc[1:] + desc[:1]:
        # Conversion tables of the early documents: "EU = N * 4.44     MILLIVOLTS".
        eu = re.search(r'\bEU\s*=\s*(.+?)\s{2,}([A-Z%][A-Z% ./]*)$', l.upper())
        if eu: l = eu.group(2) + ' = ' + eu.group(1)
        # "N=(A/D)*0.0196  VOLTS": the raw count written (A/D), the unit after it.
        ad = column and re.search(r'\bN\s*=\s*(\S*\(A/D\)\S*)\s{2,}([A-Z%][A-Z% ./]*)$', l.upper())
        if ad: l = ad.group(2) + ' = ' + ad.group(1).replace('(A/D)', 'N')
        inv = re.search(r'N\s*=\s*\(\s*DEG(?:REES)?\s*C\s*\+\s*40\s*\)\s*\*\s*256\s*/\s*192', l.upper())
        if inv and not pair: return 'C', (lambda n: n * 192 / 256 - 40), 'DEG C = N*192/256 - 40', False
        # The degree sign stands for its unit ("°C = .75N - 40", "° = 45N/256").
        m = re.match(r'\s*\(?\s*([A-Za-z%°][A-Za-z%°/ .]*?)\s*=\s*(.+?)\s*$', l) or \
            re.search(_INLINE, l, re.I)
        # The equation in a column after the description: "COOLANT TEMPERATURE (C)   DEG C=N*.75 - 40".
        if not m and column: m = re.search(r'(?<![A-Za-z%/.])([A-Za-z%][A-Za-z%/.]*(?: [A-Za-z%][A-Za-z%/.]*)?)\s*=\s*([^=]+?)\s*$', l)
        unit = None
        if m:
            # Words after the formula are a remark: "(N*.75)-40      defaulted".
            left, rhs = m.group(1).strip().upper(), re.split(r'\s{2,}(?=[A-Za-z])', m.group(2))[0]
            last = re.split(r'\s{2,}', left)[-1]
            unit = next((u for pat, u in UNITS if re.search(pat, last)), None) or \
                next((u for pat, u in UNITS if re.search(pat, left)), None)
        if unit is None:
            # "COOLANT TEMP. (C)      T=(N*.75) - 40": the unit in brackets in the
            # description, the conversion after the column gap.
            c = re.match(r'(.*\(([A-Za-z% .]+)\).*?)\s{2,}([A-Za-z%][A-Za-z%/ .]*?)\s*=\s*(.+?)\s*$', l)
            if not c: continue
            unit_of = lambda t: 'V' if t == 'V' else next((u for pat, u in UNITS if re.search(pat, t)), None)
            left, rhs = c.group(3).strip().upper(), c.group(4)
            unit = unit_of(left) or unit_of(c.group(2).strip().upper().rstrip('.'))
            if unit is None: continue
        f = _expr(rhs, pair)
        if f is None: continue
        if pair:
            g = (lambda w, f=f: _safe(f, W=(w - 65536 if w & 0x8000 else w))) if signed else \
                (lambda w, f=f: _safe(f, W=w))
            g.signed = signed
        else:
            g = lambda n, f=f: _safe(f, N=n)
        left = re.split(r'\s{2,}', left)[-1].replace('°', 'DEG ').strip()
        rhs = re.sub(r'\s{2,}', ' ', rhs.strip())
        if rhs.count(')') > rhs.count('(') and rhs.endswith(')'): rhs = rhs[:-1].rstrip()
        return unit, g, '%s = %s' % (left, rhs), signed
    return None


# Candidate codes per unit: the code with the smallest error is taken.
CANDIDATES = {
    'C': [24, 59], 'mV': [28, 5, 12, 35, 126], '%': [6, 87, 125], 'V': [29, 105, 53, 67, 4, 119],
    'deg': [34, 19, 13, 90], 'kPa': [], 'RPM': [1, 33, 82],
}
PAIR_CANDIDATES = {'ms': [(27, 43), (88, 89), (116, 117)], 'deg': [(73, 74)]}
# The largest error a code may have and still ship the value: about one step of
# the shown resolution, so a technician's check against the document still holds.
# Oxygen sensors: 6.5 mV takes the 4.448N sensors through code 28 (6.3 mV at the
# top of a 0-1100 mV range, where a check looks for the swing across 450 mV).
LIMIT = {'C': 1.3, 'mV': 6.5, '%': 0.9, 'V': 0.025, 'deg': 0.45, 'RPM': 13}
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
    if unit == 'deg' and not getattr(formula, 'signed', True):
        span = range(0, 256)   # a document that gives no sign gives 0 to 90 degrees
    for w in span:
        shown = catalogue.value_pair(code, w)
        want = formula(w)
        if want is None or shown is None: continue
        e = abs(shown - want)
        if e > worst: worst, at = e, w
    return worst, at


def within(unit, err, pair=False):
    return err <= (PAIR_LIMIT if pair else LIMIT).get(unit, -1) + 1e-9


_HEAD = re.compile(r'A/D\s*COUNTS|A/D|COUNTS|\bAD3?\d{3}\b|\bADTEMP\b|\bN\b|DEG(?:REE)?S?\.? ?[CF]\b|\b[CF]\b|CEL[CS]IUS|FAHRENHEIT')


def _column(c):
    if re.match(r'A/D|COUNTS|N$|AD\d|ADTEMP', c): return 'raw'
    return 'F' if c.endswith('F') or c == 'FAHRENHEIT' else 'C'


def _title(lines, at):
    """The lines above a table's head, up to a page mark or the rows of a list
    or table before it (whose words are not the table's)."""
    top = at
    while top > max(0, at - 14):
        l = lines[top - 1]
        if re.match(r'\s*\.\.PAGE', l, re.I) or re.match(r'\s{0,6}\d{1,3}\s{2,}\S', l): break
        top -= 1
    return ' '.join(l.strip() for l in lines[top:at]).upper()


def doc_tables(lines, every=False):
    """The sensor tables of a document: (title lines, {raw: deg C}) for every run
    of rows "raw  value..." under a head that names the raw and the Celsius
    columns (the Fahrenheit column, where there is one, is not read). A head that
    names the pair twice over one table ("ADTEMP Celcius ADTEMP Celcius", the
    counts going on in the second pair) gives one table. every: the rows of every
    Celsius column, each with the raw column left of it (or the first one), as
    (title, [rows, ...], head line index)."""
    out, i = [], 0
    raw_col = r'A/D COUNTS|A/D|COUNTS|ADTEMP|N$'
    while i < len(lines):
        head = lines[i].upper()
        cols = _HEAD.findall(head)
        names = [_column(c) for c in cols]
        if 'raw' in names and 'C' in names:
            pairs = []
            for ci, n in enumerate(names):
                if n != 'C': continue
                left = [k for k in range(ci) if names[k] == 'raw']
                pairs.append((left[-1] if left else names.index('raw'), ci))
            if names.count('C') == 1 and names.count('raw') > 1:
                # One Celsius column and the counts of two sensor circuits.
                pairs = [(ri, names.index('C')) for ri, n in enumerate(names) if n == 'raw']
            title = _title(lines, i)
            tables, j, last = [{} for _ in pairs], i + 1, i
            while j < len(lines) and (len(tables[0]) == 0 or j - last < 6):
                row = re.sub(r'^[;*]+', ' ', lines[j])   # comment marks of a listing
                m = re.findall(r'-?(?:\d+(?:\.\d+)?|\.\d+)', re.sub(r'-\s+(?=[\d.])', '-', row))
                if len(m) >= len(names) and re.match(r'\s*-?\d+\s', row):
                    try:
                        for rows, (ri, ci) in zip(tables, pairs):
                            rows[int(m[ri])] = float(m[ci])
                        last = j
                    except ValueError:
                        pass
                elif len(tables[0]) == 0: last = j
                j += 1
            if len(tables) == 2 and names[:2] * 2 == names and tables[1] and \
                    not set(tables[0]) & set(tables[1]):
                # The pair named twice over one table: the counts go on in the second.
                tables[0].update(tables[1])
                tables, pairs = tables[:1], pairs[:1]
            if len(tables[0]) >= 8:
                # Each column's stretch of the head line: from its counts column
                # to the next one, where tables stand side by side.
                starts = [m.start() for m in _HEAD.finditer(head)]
                raw_at = [starts[ri] for ri, _ in pairs]
                spans = [(a if k == 0 or a != raw_at[k - 1] else starts[pairs[k][1]] - 2,
                          raw_at[k + 1] if k + 1 < len(raw_at) and raw_at[k + 1] != a else 1000)
                         for k, a in enumerate(raw_at)]
                out.append((title, tables, i, spans) if every else (title, tables[0]))
            i = j
        else:
            i += 1
    for title, rows, at in index_tables(lines):
        out.append((title, [rows], at, [(0, 1000)]) if every else (title, rows))
    return out


def index_tables(lines):
    """Tables of 17 points indexed by the counts over a step ("T(X1)  AIR
    TEMPERATURE (DEG C)" with "XT = X/16", "X1 = Int (XT)" and the
    interpolation "T(X1) + XF * [T(X1 + 1) - T(X1)]"), as (title, {raw: deg C}
    for every raw value 0 to 255, head line index). Only where the document
    states the step."""
    out = []
    for i, l in enumerate(lines):
        if not re.search(r'T\(X1\).*DEG\.? ?C', l.upper()): continue
        points, j = {}, i + 1
        while j < len(lines) and j < i + 40:
            m = re.match(r'\s*(\d+)\s+(-\s*\d+(?:\.\d+)?|\d+(?:\.\d+)?)\s*$', lines[j])
            if m: points[int(m.group(1))] = float(m.group(2).replace(' ', ''))
            elif points: break
            j += 1
        rest = ' '.join(lines[j:j + 12]).upper()
        step = re.search(r'XT\s*=\s*X\s*/\s*(\d+)', rest)
        if not step or 'XF' not in rest or sorted(points) != list(range(len(points))): continue
        k = int(step.group(1))
        rows = {}
        for n in range(256):
            x1, xf = divmod(n, k)
            if x1 + 1 not in points: break
            rows[n] = points[x1] + xf / k * (points[x1 + 1] - points[x1])
        title = ' '.join(t.strip() for t in lines[max(0, i - 14):i + 1]).upper()
        if len(rows) == 256: out.append((title, rows, i))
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


def _monotone(rows):
    """A sensor curve: the temperatures run one way with the counts (a slip or
    two of the document aside); the numbers of a bit list read as a table do not."""
    v = [rows[k] for k in sorted(rows)]
    up = sum(b > a for a, b in zip(v, v[1:]))
    down = sum(b < a for a, b in zip(v, v[1:]))
    return min(up, down) <= 2


def table_for(lines, desc, keyword):
    """The document's table that a word refers to ("SEE TABLE 1", "SEE COOLANT
    TABLE"): the one whose title names the table's number or the quantity. Of
    tables that stand side by side, the column whose heads name it."""
    text = ' '.join(desc).upper()
    if 'TABLE' not in text: return None
    tables = []
    for title, cols, at, spans in doc_tables(lines, every=True):
        if len(cols) == 1:
            tables.append((title, cols[0]))
            continue
        for rows, (a, b) in zip(cols, spans):
            tables.append((' '.join(l[max(0, a - 4):b].upper() for l in lines[max(0, at - 10):at + 1]), rows))
    tables = [(t, r) for t, r in tables if sum(0 <= n <= 255 for n in r) >= 12 and _monotone(r)]
    num = re.search(r'TABLE\s*#?\s*(\d+)', text)
    if num:
        hit = [r for t, r in tables if re.search(r'TABLE\s*#?\s*%s\b' % num.group(1), t)]
        if len(hit) == 1: return hit[0]
    hit = [r for t, r in tables if re.search(keyword, t)]
    return hit[0] if len(hit) == 1 else None


def _pullup(label):
    """'348' for the 348-ohm pull-up column, '4K' for the 4K (3998-ohm) one."""
    return '348' if re.search(r'348', label) else '4K' if re.search(r'3998|\b4K\b|398\b', label) else None


def dual_table_for(lines, desc, keyword):
    """A table of two columns switched by a pull-up bit that a word refers to:
    (rows with the bit clear, rows with it set, switch word, switch bit, counts
    the document adds to the reading before the clear look-up), or None."""
    text = ' '.join(desc).upper()
    if 'TABLE' not in text: return None
    found = []
    for title, tables, at, _ in doc_tables(lines, every=True):
        if len(tables) != 2 or min(sum(0 <= n <= 255 for n in r) for r in tables) < 8: continue
        near = ' '.join(l.strip().upper() for l in lines[max(0, at - 14):at])
        # The column heads: the head line and the lines just above it.
        heads = ' '.join(l.upper() for l in lines[max(0, at - 4):at + 1])
        labels = re.findall(r'AD3998|AD348|T3998|T348|T398|\b4K\b|\b348\b', heads)
        order = [_pullup(l) for l in labels if _pullup(l)]
        order = [o for k, o in enumerate(order) if o not in order[:k]]
        sw = re.search(r'BIT (\d) OF BYTE (\d+) IS SET,? USE (\w+)', near)
        # "USE BYTE 60 - BIT 0 ... FOR COOLANT": the line that names the quantity, else the last.
        uses = re.findall(r'USE BYTE (\d+)\s*-\s*BIT (\d)(.*?)(?=USE BYTE|$)', near)
        if not (sw or uses) or len(order) != 2: continue
        if sw:
            bit, word, set_label = int(sw.group(1)), int(sw.group(2)), _pullup(sw.group(3))
        else:
            w, b, rest = ([u for u in uses if re.search(keyword, u[2])] or uses)[-1]
            word, bit = int(w), int(b)
            one = re.search(r'1 = USE (\S+)', near)
            set_label = _pullup(one.group(1)) if one else None
        if set_label not in order: continue
        bias = re.search(r'CLEAR THEN ADD (\d+) TO', near)
        set_rows = tables[order.index(set_label)]
        clear_rows = tables[1 - order.index(set_label)]
        found.append((title, (clear_rows, set_rows, word, bit, int(bias.group(1)) if bias else 0)))
    num = re.search(r'TABLE\s*#?\s*(\d+)', text)
    if num:
        hit = [d for t, d in found if re.search(r'TABLE\s*#?\s*%s\b' % num.group(1), t)]
        return hit[0] if len(hit) == 1 else None
    hit = [d for t, d in found if re.search(keyword, t)]
    if len(hit) == 1: return hit[0]
    return found[0][1] if len(found) == 1 else None


def best_dual(word, dual):
    """(code, largest error, at (raw, bit)) of the two-table code that reads the
    document's switch bit, or (None, distance wanted) when no code reads it there."""
    clear_rows, set_rows, sw_word, bit, bias = dual
    best = None
    for code, (_, _, dist, _) in sorted(catalogue.DUAL.items()):
        if bit != 0 or word + dist != sw_word: continue
        worst, at = 0.0, None
        for rows, flag in ((clear_rows, False), (set_rows, True)):
            for n in range(256):
                key = n + (0 if flag else bias)
                if key not in rows: continue
                e = abs(catalogue.value_dual(code, n, flag) - rows[key])
                if e > worst + 1e-9: worst, at = e, (n, int(flag))
        if best is None or worst < best[1]: best = (code, worst, at)
    return best or (None, sw_word - word)
