#!/usr/bin/env python3
"""Ships the values a stream document gives that the screen left out: every
value byte without a field whose document conversion a catalogue code shows
within the stated error (doc_values.LIMIT) gets that code, the field name its
description names and the lowest free slot. Runs after sysgen.py over every
system file; the files are put back into canonical form afterwards.

usage: fill_values.py KORVEX_DDF DATA_DIR [--dry]"""
import os, re, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import canon, doc_values, edit_sys

# Description words -> field name index, per unit; the first match wins.
NAME_RULES = [
    ('C', r'START.?UP COOL|COOLTSU|STARTUP COOL', 121), ('C', r'COOLANT', 24),
    ('C', r'MANIFOLD AIR|\bMAT\b', 52), ('C', r'INTAKE AIR|\bIAT\b|AIR TEMP|INLET AIR', 88),
    ('C', r'\bOIL\b', 172),
    ('mV', r'LEFT', 173), ('mV', r'RIGHT', 174), ('mV', r'OXYGEN|\bO2\b', 58),
    ('%', r'THROTTLE|\bTPS\b', 67),
    ('V', r'THROTTLE|\bTPS\b', 89), ('V', r'\bMAP\b|MANIFOLD ABS', 146), ('V', r'BARO', 147),
    ('V', r'\bMAT\b|MANIFOLD AIR', 227), ('V', r'EGR', 96), ('V', r'CORROSIV', 206),
    ('V', r'BATTERY|IGNITION VOLT', 18),
    ('deg', r'KNOCK|RETARD', 49), ('deg', r'REL(ATIVE)?\.? TO REF', 197),
    ('deg', r'REL(ATIVE)?\.? TO TDC', 196), ('deg', r'SPARK', 98),
    ('ms', r'LEFT', 186), ('ms', r'RIGHT', 187), ('ms', r'PULSE ?WIDTH|\bBPW', 87),
]
# Descriptions that name another quantity than the name rule would give.
EXCLUDE = re.compile(r'DESIRED|DELTA|OFFSET|TARGET|DEFAULT|LIMIT|THRESHOLD|FILTER.*TIME|MIN(IMUM)?\b|'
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
         67: r'THROT|TPS', 89: r'THROT|TPS', 58: r'O2|OXY', 51: r'MAP|MANIFOLD|PRESS', 16: r'BARO',
         44: r'IAC|IDLE', 48: r'INT|CORR', 20: r'BLM|BLOCK'}


def list_fits(text, words):
    good = 0
    for b, n in re.findall(r'^byte (\d+) value code [1-9]\d* slot \w+ "(.*?)"', text, re.M):
        i = edit_sys.NAMES.index(n)
        d = ' '.join(words.get(int(b) + 1, [])).upper()
        if i not in CHECK or not d: continue
        if not re.search(CHECK[i], d): return False
        good += 1
    return good >= 2


def fill(text, stream):
    lines = doc_values.document_lines(stream)
    if lines is None: return text, []
    words = doc_values.data_list(lines)
    if not list_fits(text, words): return text, []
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
        conv = doc_values.conversion(cdesc, pair)
        if not conv: continue
        unit, formula, ctext = conv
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
            open(path, 'w').write(new)
            canon.canon(ddf, path)
    print(total, 'values shipped')


if __name__ == '__main__':
    main()
