#!/usr/bin/env python3
"""Ships the values a stream document gives that the screen left out: every
value byte without a field whose document conversion a catalogue code shows
within the stated error (doc_values.LIMIT) gets that code, the field name its
description names and the lowest free slot. Runs after sysgen.py over every
system file; the files are put back into canonical form afterwards.

usage: fill_values.py KORVEX_DDF DATA_DIR [--dry]"""
import os, re, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import canon, doc_values, edit_sys, head_notes

# Description words -> field name index, per unit; the first match wins.
NAME_RULES = [
    ('C', r'START.?UP COOL|COOLTSU|STARTUP COOL', 121), ('C', r'COOLANT|COOLDEG|ENGINE TEMP', 24),
    ('C', r'MANIFOLD AIR|\bMAT\b|MATDEG', 52), ('C', r'INTAKE AIR|\bIAT\b|AIR TEMP|INLET AIR|\bATS\b', 88),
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
EXCLUDE = re.compile(r'DESIRED|DELTA|OFFSET|TARGET|LIMIT|THRESHOLD|FILTER.*TIME|MIN(IMUM)?\b|'
                     r'MAX(IMUM)?\b|LAST|PREVIOUS|LEARNED|INITIAL|CORRECTION|STEP|RATE|ERROR|'
                     r'TIMER|COUNTER|ASYNC|CRANK', re.I)


def field_name(unit, desc):
    text = ' '.join(desc[:2]).upper()
    if EXCLUDE.search(desc[0]): return 0
    for u, pat, name in NAME_RULES:
        if u == unit and re.search(pat, text): return name
    return 0


def used_names(text):
    return {edit_sys.NAMES.index(n) for n in re.findall(r'^byte \d+ value code [1-9]\d* slot \w+ "(.*?)"', text, re.M)}


def value_bytes(text):
    return {int(b): int(c) for b, c in re.findall(r'^byte (\d+) value code (\d+) ', text, re.M)}


# Words of the fields already shipped, to see that the data list read is the
# one the system describes (a document may hold several lists).
CHECK = {35: r'RPM|SPEED|REF', 24: r'COOL', 72: r'MPH|SPEED|KPH', 18: r'BAT|VOLT|IGN',
         67: r'THROT|TPS', 89: r'THROT|TPS', 58: r'O ?2|OXY', 51: r'MAP|MANIFOLD|PRESS', 16: r'BARO',
         44: r'IAC|IDLE', 48: r'INT|CORR', 20: r'BLM|BLOCK'}


def list_fit(text, words):
    """How many shipped fields the list's words name, or -1 when one does not fit."""
    good = 0
    for b, n in re.findall(r'^byte (\d+) value code [1-9]\d* slot \w+ "(.*?)"', text, re.M):
        i = edit_sys.NAMES.index(n)
        d = ' '.join(words.get(int(b) + 1, [])).upper()
        if i not in CHECK: continue
        if not d or not re.search(CHECK[i], d): return -1
        good += 1
    return good


def system_list(text, lines):
    """The data list of the document that this system's shipped fields fit."""
    frame = int(re.search(r'^frame (\d+)', text, re.M).group(1))
    scored = [(list_fit(text, w), w) for w in doc_values.data_lists(lines) if max(w) >= frame - 2]
    scored = [sw for sw in scored if sw[0] >= 2]
    return max(scored, key=lambda sw: sw[0])[1] if scored else None


def other_list_conversion(lines, words, k):
    """The conversion of word k in another list of the document that describes
    the same quantity (the early documents give their conversions in a second
    table with the same word numbers)."""
    key = set(re.findall(r'[A-Z]{4,}', words[k][0].upper())) - {'COUNTS', 'VARIABLE', 'WORD'}
    for other in doc_values.data_lists(lines):
        if other is words or k not in other or not key: continue
        # Only the word's own line and the next: a list the reader splits
        # badly runs on into the lines of other words.
        if key <= set(re.findall(r'[A-Z]{4,}', other[k][0].upper())):
            conv = doc_values.conversion(other[k][:2])
            if conv: return conv
    return None


TABLE_KEYS = {24: r'COOL', 52: r'AIR|\bMAT\b|IAT', 88: r'AIR|\bMAT\b|IAT', 172: r'OIL'}


def table_value(text, lines, desc, names):
    """A temperature the document gives as a table: the catalogue table nearest
    to it, within the stated error."""
    name = field_name('C', desc)
    if name not in TABLE_KEYS or name in names: return None
    rows = doc_values.table_for(lines, desc, TABLE_KEYS[name])
    if not rows: return None
    code, err, at = doc_values.best_table(rows)
    if not doc_values.within('C', err): return None
    return code, name, err


def fill(text, stream):
    lines = doc_values.document_lines(stream)
    if lines is None: return text, []
    words = system_list(text, lines)
    if words is None: return text, []
    vals = value_bytes(text)
    names = used_names(text)
    done = []
    for b in sorted(vals):
        if vals[b] != 0: continue
        desc = words.get(b + 1)
        if not desc: continue
        pair = 'MSB' in desc[0].upper() and vals.get(b + 1) == 0 and 'LSB' in ' '.join(words.get(b + 2, [''])[:1]).upper()
        if 'LSB' in desc[0].upper(): continue
        cdesc = desc + words.get(b + 2, [])[1:] if pair else desc
        if not pair and 'TABLE' in ' '.join(desc).upper():
            done_t = table_value(text, lines, desc, names)
            if done_t:
                code, name, err = done_t
                text = edit_sys.set_value(text, b, code, name, slot=None)
                vals[b] = code; names.add(name)
                done.append((b, code, name, 'the document\'s table', err, 'C'))
                continue
        conv = doc_values.conversion(cdesc, pair)
        if not conv and not pair: conv = other_list_conversion(lines, words, b + 1)
        if not conv: continue
        unit, formula, ctext, signed = conv
        # A signed byte: no catalogue code of these units reads one.
        if signed and not pair: continue
        name = field_name(unit, desc)
        if not name or name in names: continue
        best = doc_values.best_code(unit, formula, pair)
        if not best or not doc_values.within(unit, best[1], pair): continue
        code, err, at = best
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
