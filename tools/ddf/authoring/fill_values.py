#!/usr/bin/env python3
"""Ships the values a stream document gives that the screen left out: every
value byte without a field whose document conversion a catalogue code shows
within the stated error (doc_values.LIMIT) gets that code, the field name its
description names and the lowest free slot. Runs after sysgen.py over every
system file; the files are put back into canonical form afterwards.

usage: fill_values.py KORVEX_DDF DATA_DIR [--dry]"""
import os, re, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import canon, catalogue, check_documents, doc_values, edit_sys, head_notes

# Description words -> field name index, per unit; the first match wins.
NAME_RULES = [
    ('C', r'START.?UP COOL|COOLTSU|STARTUP COOL', 121), ('C', r'COOLANT|COOLDEG|ENGINE TEMP', 24),
    ('C', r'MANIFOLD AIR|MANIFOLD (ABSOLUTE )?TEMP|\bMAT\b|MATDEG', 52), ('C', r'INTAKE AIR|\bIAT\b|AIR TEMP|INLET AIR|\bATS\b', 88),
    ('C', r'\bOIL\b', 172),
    ('mV', r'LEFT', 173), ('mV', r'RIGHT', 174), ('mV', r'OXYGEN|\bO2|ADO2', 58),
    ('%', r'THROTTLE|\bTPS\b', 67),
    ('V', r'THROTTLE|\bTPS\b', 89), ('V', r'\bMAP\b|MANIFOLD ABS', 146), ('V', r'BARO', 147),
    ('V', r'\bMAT\b|MANIFOLD AIR', 227), ('V', r'EGR', 96), ('V', r'CORROSIV', 206),
    ('V', r'BATTERY|IGNITION VOLT', 18),
    ('deg', r'KNOCK|RETARD', 49), ('deg', r'REL(ATIVE)?\.? TO REF', 197),
    ('deg', r'REL(ATIVE)?\.? TO TDC', 196), ('deg', r'SPARK', 98),
    ('ms', r'LEFT', 186), ('ms', r'RIGHT', 187), ('ms', r'PULSE ?WIDTH|\bBPW', 87),
]
# Descriptions that name another quantity than the name rule would give.
EXCLUDE = re.compile(r'DESIRED|DELTA|OFFSET|TARGET|(?<!UN)LIMIT|THRESHOLD|FILTER.*TIME|MIN(IMUM)?\b|'
                     r'MAX(IMUM)?\b|LAST|PREVIOUS|LEARNED|INITIAL|CORRECTION|STEP|RATE|ERROR|'
                     r'TIMER|COUNTER|ASYNC|CRANK', re.I)


def field_name(unit, desc):
    # "MAT TEMP SCALED SAME AS COOLDEGA": the words after SAME AS name another quantity.
    text = re.sub(r'\b(SCALED )?SAME AS .*', '', ' '.join(desc[:2]).upper())
    if EXCLUDE.search(desc[0]): return 0
    for u, pat, name in NAME_RULES:
        if u == unit and re.search(pat, text): return name
    return 0


def used_names(text):
    return {edit_sys.NAMES.index(n) for n in re.findall(r'^byte \d+ value code [1-9]\d* slot \w+ "(.*?)"', text, re.M)}


def value_bytes(text):
    return {int(b): int(c) for b, c in re.findall(r'^byte (\d+) value code (\d+) ', text, re.M)}


# Words of the fields already shipped, to see that the data list read is the
# one the system describes (a document may hold several lists). A diesel's
# throttle is its accelerator pedal sensor.
CHECK = {35: r'RPM|SPEED|REF', 24: r'COOL', 72: r'MPH|SPEED|KPH', 18: r'BAT|VOLT|IGN',
         67: r'THROT|TPS|PEDAL', 89: r'THROT|TPS|PEDAL', 58: r'O ?2|OXY', 51: r'MAP|MANIFOLD|PRESS', 16: r'BARO',
         44: r'IAC|IDLE', 48: r'INT|CORR', 20: r'BLM|BLOCK|CO[UA]RSE CORR'}


def list_fit(text, words, first=0):
    """How many shipped fields the list's words name, or -1 when one does not fit."""
    good = 0
    for b, n in re.findall(r'^byte (\d+) value code [1-9]\d* slot \w+ "(.*?)"', text, re.M):
        i = edit_sys.NAMES.index(n)
        d = ' '.join(words.get(int(b) + 1 - first, [])).upper()
        if i not in CHECK: continue
        if not d or not re.search(CHECK[i], d): return -1
        good += 1
    return good


def frame_first(text, lines):
    """1 when the system's reply keeps its message number at frame byte 0 (word
    n of the list is byte n), else 0 (word n is byte n - 1)."""
    message = check_documents.SET_MESSAGE.get(int(re.search(r'^messages (\d+)', text, re.M).group(1)))
    link = int(re.search(r'^link (\d+)', text, re.M).group(1))
    return 1 if link == 5 and check_documents.numbered_reply(lines, message) else 0


def system_list(text, lines):
    """The data list of the document that this system's shipped fields fit: of
    the message its set asks for, where the set names one."""
    frame = int(re.search(r'^frame (\d+)', text, re.M).group(1))
    message = check_documents.SET_MESSAGE.get(int(re.search(r'^messages (\d+)', text, re.M).group(1)))
    first = frame_first(text, lines)
    lists = doc_values.message_lists(lines, message) if message else doc_values.data_lists(lines)
    scored = [(list_fit(text, w, first), w) for w in lists if max(w) >= frame - 2 - first]
    scored = [sw for sw in scored if sw[0] >= 2]
    return max(scored, key=lambda sw: sw[0])[1] if scored else None


def stream_systems(data):
    """Stream number -> [(system, text)] of the shipped systems that name their stream."""
    sysdir = os.path.join(data, 'systems')
    found = {}
    for f in sorted(os.listdir(sysdir)):
        if not f.endswith('.sys') or f.startswith('GMADRM'): continue
        text = open(os.path.join(sysdir, f)).read()
        m = re.match(r'# DATA STREAM A\s*(\d+)', text)
        if m: found.setdefault(int(m.group(1)), []).append((f[:-4], text))
    return found


def by_frame_byte(words, first):
    """The list keyed by frame byte + 1, as judge reads it (word k is frame byte
    k - 1 + first)."""
    return {k + first: v for k, v in words.items()} if first else words


def other_list_words(lines, words, k):
    """The lines of word k in another list of the document that describes the
    same quantity (its own line and the next), or []."""
    key = set(re.findall(r'[A-Z]{4,}', words[k][0].upper())) - {'COUNTS', 'VARIABLE', 'WORD'}
    for other in doc_values.data_lists(lines):
        if other == words or k not in other or not key: continue
        if key <= set(re.findall(r'[A-Z]{4,}', other[k][0].upper())): return other[k][:2]
    return []


def other_list_conversion(lines, words, k, column=False):
    """The conversion of word k in another list of the document that describes
    the same quantity (the early documents give their conversions in a second
    table with the same word numbers)."""
    key = set(re.findall(r'[A-Z]{4,}', words[k][0].upper())) - {'COUNTS', 'VARIABLE', 'WORD'}
    for other in doc_values.data_lists(lines):
        if other is words or k not in other or not key: continue
        # Only the word's own line and the next: a list the reader splits
        # badly runs on into the lines of other words.
        if key <= set(re.findall(r'[A-Z]{4,}', other[k][0].upper())):
            conv = doc_values.conversion(other[k][:2], column=column)
            if conv: return conv
    return None


TABLE_KEYS = {24: r'COOL', 52: r'AIR|\bMAT\b|IAT', 88: r'AIR|\bMAT\b|IAT', 172: r'OIL'}


_ABSENT = r'NOT AVAILABLE ON|SENSOR NOT (AVAILABLE|USED|PRESENT)'


def absent_sensors(words):
    """Field names of the sensors a list says the car does not have ("note: mat
    sensor not available on car"): no word of the list shows them."""
    return {field_name('C', d) for d in words.values() if re.search(_ABSENT, ' '.join(d).upper())} - {0}


def judge(text, lines, words, b, vals, names):
    """What to do with value byte b (no code yet): ('ship', code or code pair,
    name, conversion text, error, unit, pair), ('skip', reason, unit, name) for a
    value the document converts that stays out, or None when the word gives no
    conversion the reader understands (or is the low byte of a pair)."""
    desc = words.get(b + 1)
    if not desc or 'LSB' in desc[0].upper(): return None
    low = words.get(b + 2, [''])
    name_of = lambda l: (re.findall(r'^[A-Z][A-Z0-9_]{2,}(?:\+1)?\b', l.strip().upper()) or [''])[0]
    # The low byte: "(LSB)", or the name of the high byte with "+1" ("SAP", "SAP+1").
    pair = vals.get(b + 1) == 0 and ('MSB' in desc[0].upper() and 'LSB' in low[0].upper() or
                                     bool(name_of(desc[0])) and name_of(low[0]) == name_of(desc[0]) + '+1')
    if pair and 'LSB' in desc[0].upper(): pair = False
    cdesc = desc + low if pair else desc
    if re.search(r'DIFFERENCE BETWEEN|SUBTRACT LAST|DIFFERENCE OF', ' '.join(cdesc).upper()):
        return ('skip', 'a rolling count: the document wants the difference of two readings', None, 0)
    if re.search(_ABSENT, ' '.join(desc).upper()):
        return ('skip', 'the document says the sensor is not on the car', None, 0)
    table_skip = None
    if not pair and 'TABLE' not in ' '.join(desc).upper():
        desc = desc + other_list_words(lines, words, b + 1)
    if not pair and 'TABLE' in ' '.join(desc).upper():
        name = field_name('C', desc)
        dual = doc_values.dual_table_for(lines, desc, TABLE_KEYS[name]) if name in TABLE_KEYS else None
        if dual:
            # Two tables switched by a pull-up bit: a code that reads that bit.
            best = doc_values.best_dual(b + 1, dual)
            if best[0] is None:
                return ('skip', 'the document switches two tables by bit %d of word %d, which no catalogue '
                        'code reads from %d words on' % (dual[3], dual[2], best[1]), 'C', name)
            code, err, at = best
            if not doc_values.within('C', err):
                return ('skip', 'its two tables (switched by bit 0 of word %d) match no catalogue code: the '
                        'nearest, code %d, is off by %s C at %d counts with the bit %s' % (
                            dual[2], code, _num(err), at[0], 'set' if at[1] else 'clear'), 'C', name)
            if name in names: return ('skip', 'its field name is taken by another byte', 'C', name)
            return ('ship', code, name, "the document's two tables", err, 'C', False)
        if name in TABLE_KEYS:
            rows = doc_values.table_for(lines, desc, TABLE_KEYS[name])
            if rows:
                code, err, at = doc_values.best_table(rows)
                if not doc_values.within('C', err):
                    table_skip = ('skip', 'its table matches no catalogue table: the nearest, table %s (code %d), '
                            'is off by %s C at %d counts' % (catalogue.TEMP[code], code, _num(err), at), 'C', name)
                elif name in names: return ('skip', 'its field name is taken by another byte', 'C', name)
                else:
                    return ('ship', code, name, "the document's table", err, 'C', False)
    conv = doc_values.conversion(cdesc, pair)
    if not conv and not pair: conv = other_list_conversion(lines, words, b + 1)
    if not conv: return table_skip
    unit, formula, ctext, signed = conv
    name = field_name(unit, desc)
    if name and name in absent_sensors(words):
        return ('skip', 'the document says the sensor is not on the car', unit, name)
    if signed and not pair:
        return ('skip', 'a signed byte, which no catalogue code of the unit reads', unit, name)
    best = doc_values.best_code(unit, formula, pair)
    if best is None: return ('skip', 'no catalogue code in %s' % unit, unit, name)
    if not doc_values.within(unit, best[1], pair):
        return ('skip', 'the nearest code, %s, is off by %s %s' % (best[0][0] if pair else best[0], _num(best[1]), unit),
                unit, name)
    if not name: return ('skip', 'no field name for it', unit, name)
    if name in names: return ('skip', 'its field name is taken by another byte', unit, name)
    return ('ship', best[0], name, ctext, best[1], unit, pair)


def _num(x):
    return ('%.3f' % x).rstrip('0').rstrip('.')


def fill(text, stream):
    lines = doc_values.document_lines(stream)
    if lines is None: return text, []
    words = system_list(text, lines)
    if words is None: return text, []
    words = by_frame_byte(words, frame_first(text, lines))
    vals = value_bytes(text)
    names = used_names(text)
    done = []
    for b in sorted(vals):
        if vals[b] != 0: continue
        j = judge(text, lines, words, b, vals, names)
        if not j or j[0] != 'ship': continue
        _, code, name, ctext, err, unit, pair = j
        if pair:
            text = edit_sys.set_value(text, b, code[0], name, slot=None)
            text = edit_sys.set_value(text, b + 1, code[1], name, slot=None)
            vals[b + 1] = code[1]
        else:
            text = edit_sys.set_value(text, b, code, name, slot=None)
        vals[b] = code[0] if pair else code
        names.add(name)
        done.append((b, code, name, ctext, err, unit))
    return text, done


def reorder_slots(text):
    """Puts the value fields back in the order of the screen's priority (the
    engine's main values first), over the slots the value fields hold, so a
    coolant or oxygen sensor shipped now stands where a technician looks first."""
    import sysgen
    pat = re.compile(r'^byte (\d+) value code (\d+) slot (\d+) (".*?")', re.M)
    fields = [(int(b), int(s), n) for b, c, s, n in pat.findall(text) if s != '0']
    rank = lambda bn: (sysgen.PRIORITY.index(edit_sys.NAMES.index(bn[1][1:-1]))
                       if edit_sys.NAMES.index(bn[1][1:-1]) in sysgen.PRIORITY else 999, bn[0])
    order = sorted(((b, n) for b, s, n in fields), key=rank)
    slots = sorted(s for b, s, n in fields)
    new_slot = {b: s for (b, n), s in zip(order, slots)}
    return pat.sub(lambda m: 'byte %s value code %s slot %d %s' % (m.group(1), m.group(2), new_slot[int(m.group(1))], m.group(4)), text)


def main():
    ddf, data = sys.argv[1], sys.argv[2]
    dry = '--dry' in sys.argv
    sysdir = os.path.join(data, 'systems')
    total = 0
    for f in sorted(os.listdir(sysdir)):
        if not f.endswith('.sys') or f.startswith('GMADRM'): continue
        path = os.path.join(sysdir, f)
        text = open(path).read()
        m = re.match(r'# DATA STREAM A\s*(\d+)', text)
        if not m: continue
        new, done = fill(text, 'A%03d' % int(m.group(1)))
        for b, code, name, ctext, err, unit in done:
            print('%s byte %d: %s, code %s, "%s", error %.3g %s' % (f[:-4], b, ctext, code, edit_sys.NAMES[name], err, unit))
        total += len(done)
        if done and not dry:
            new = reorder_slots(new)
            shown = {edit_sys.NAMES.index(n) for n in re.findall(r'^byte \d+ value code [1-9]\d* slot \w+ "(.*?)"', new, re.M)}
            open(path, 'w').write(head_notes.prune_file_text(new, shown))
            canon.canon(ddf, path)
    print(total, 'values shipped')


if __name__ == '__main__':
    main()
