#!/usr/bin/env python3
"""The per-stream value table of data/README.md: for one system of every stream,
each value shipped with the document's conversion, the catalogue code and the
largest error of that code over the raw range (worked out by catalogue.py from
the catalogue's own arithmetic); the values the document converts that are left
out, and why; the bit fields left out because the screen has no free slot.

usage: valuegen.py DATA_DIR > section (readmegen.py includes it)"""
import os, re, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue, doc_values, edit_sys, fill_values

UNIT_TEXT = {'C': 'C', 'mV': 'mV', 'V': 'V', '%': '%', 'deg': 'deg', 'ms': 'ms', 'kPa': 'kPa',
             'RPM': 'RPM'}


def fmt(err, unit):
    if err < 1e-9: return 'exact'
    return 'at most %s %s' % (('%.3f' % err).rstrip('0').rstrip('.'), UNIT_TEXT.get(unit, unit))


def shipped_values(text):
    pat = re.compile(r'^byte (\d+) value code (\d+) slot (\w+) "(.*?)"', re.M)
    return [(int(b), int(c), n) for b, c, s, n in pat.findall(text) if c != '0']


def describe(text, lines):
    words = fill_values.system_list(text, lines)
    if words is None: return None
    vals = fill_values.value_bytes(text)
    ship, out = [], []
    seen_pair = set()
    for b, code, name in shipped_values(text):
        if b in seen_pair: continue
        desc = words.get(b + 1)
        pair = code in catalogue.PAIRS
        if pair: seen_pair.add(b + 1)
        if not desc:
            ship.append('%s (code %d)' % (name, code)); continue
        cdesc = desc + words.get(b + 2, [])[1:] if pair else desc
        conv = doc_values.conversion(cdesc, pair) or (None if pair else fill_values.other_list_conversion(lines, words, b + 1))
        unit = conv[0] if conv else None
        err = None
        if conv and catalogue.UNIT.get(code) == unit:
            if pair:
                top = 0x7FFF if unit == 'deg' else 6553
                err = doc_values._pair_error(code, conv[1], unit, top)[0]
            else:
                r = catalogue.largest_error(code, conv[1])
                err = r[0] if r else None
        elif code in catalogue.TEMP and 'TABLE' in ' '.join(desc).upper():
            rows = doc_values.table_for(lines, desc, fill_values.TABLE_KEYS.get(edit_sys.NAMES.index(name), 'TEMP'))
            if rows:
                err = max(abs(catalogue.value(code, n) - c) for n, c in rows.items() if 0 <= n <= 255)
                conv, unit = ('C', None, "the document's table"), 'C'
        if conv and err is not None:
            ship.append('%s (%s; code %d, %s)' % (name, conv[2], code, fmt(err, unit)))
        elif conv:
            ship.append('%s (%s; code %d)' % (name, conv[2], code))
        else:
            ship.append('%s (code %d)' % (name, code))
    for b in sorted(vals):
        if vals[b] != 0: continue
        desc = words.get(b + 1)
        if not desc or 'LSB' in desc[0].upper(): continue
        pair = 'MSB' in desc[0].upper() and vals.get(b + 1) == 0
        cdesc = desc + words.get(b + 2, [])[1:] if pair else desc
        conv = doc_values.conversion(cdesc, pair)
        if not conv: continue
        unit, formula, ctext, signed = conv
        label = re.sub(r'^\S+\s+', '', desc[0]).strip().lower() or desc[0].lower()
        label = re.sub(r'\s*\((msb|lsb)\)', '', label)[:48]
        best = doc_values.best_code(unit, formula, pair)
        name = fill_values.field_name(unit, desc)
        if signed and not pair:
            why = 'a signed byte, which no catalogue code of the unit reads'
        elif best is None:
            why = 'no catalogue code in %s' % UNIT_TEXT.get(unit, unit)
        elif not doc_values.within(unit, best[1], pair):
            why = 'the nearest code, %s, is off by %s' % (best[0][0] if pair else best[0], fmt(best[1], unit)[8:])
        elif not name:
            why = 'no field name for it'
        else:
            why = 'its field name is taken by another byte'
        out.append('word %d %s (%s): %s' % (b + 1, label, ctext, why))
    bits = []
    used = edit_sys.used_slots(text)
    if len(used) >= 60:
        bitdoc, _ = words_bits(lines, words)
        for b, e in bit_bytes(text).items():
            for bit, d in sorted(bitdoc.get(b + 1, {}).items()):
                if e.get(bit, '-') == '-' and not re.search(r'NOT USED|UNUSED|SPARE|RESERVED|CODE', d, re.I) and d.strip():
                    bits.append('word %d bit %d' % (b + 1, bit))
    return ship, out, bits


def bit_bytes(text):
    out, cur = {}, None
    for l in text.split('\n'):
        m = re.match(r'byte (\d+) bits', l)
        if m: cur = out.setdefault(int(m.group(1)), {}); continue
        if re.match(r'byte ', l): cur = None; continue
        m = re.match(r'\s+bit (\d) (.*?)\s*(#.*)?$', l)
        if m and cur is not None: cur[int(m.group(1))] = m.group(2)
    return out


def words_bits(lines, words):
    bits = {}
    for k, desc in words.items():
        for l in desc[1:]:
            m = re.match(r'(\d)\s+(.*)', l)
            if m: bits.setdefault(k, {})[int(m.group(1))] = m.group(2)
    return bits, None


def main():
    data = sys.argv[1]
    sysdir = os.path.join(data, 'systems')
    streams = {}
    for f in sorted(os.listdir(sysdir)):
        if not f.endswith('.sys') or f.startswith('GMADRM'): continue
        text = open(os.path.join(sysdir, f)).read()
        m = re.match(r'# DATA STREAM A\s*(\d+)', text)
        if not m: continue
        streams.setdefault(int(m.group(1)), []).append((f[:-4], text))
    out = ['## Values per stream', '',
           'Worked out by tools/ddf/authoring/valuegen.py from the documents and the catalogue\'s own',
           'arithmetic (tools/ddf/authoring/catalogue.py): for each stream, every value shipped with the',
           'document\'s conversion, the code that shows it and the largest difference between the two over',
           'the raw values 0 to 255 (16-bit pulse widths over 0 to 100 ms, 16-bit spark over -90 to +90',
           'degrees); then the values the document converts that are left out and why; then the bit',
           'fields left out because all 60 screen slots are taken. A value whose word gives no',
           'conversion the reader understands is listed with its code only.', '']
    for n in sorted(streams):
        ident, text = streams[n][0]
        lines = doc_values.document_lines('A%03d' % n)
        d = describe(text, lines) if lines else None
        out.append('### A%d (%s)' % (n, ' '.join(i for i, _ in streams[n])))
        out.append('')
        if d is None:
            out.append('The document\'s data list does not match the fields of %s, so it is not worked out here.' % ident)
            out.append('')
            continue
        ship, left, bits = d
        out.append('- Shipped: ' + ('; '.join(ship) if ship else 'no values') + '.')
        if left: out.append('- Left out: ' + '; '.join(left) + '.')
        if bits: out.append('- Bit fields without a free slot: ' + ', '.join(bits) + '.')
        out.append('')
    print('\n'.join(out))


if __name__ == '__main__':
    main()
