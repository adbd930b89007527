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
    # A list of PROM and code words ships no value to fit a list by.
    if words is None: return ([], [], []) if not shipped_values(text) else None
    # Word k of the list is frame byte k - 1 + first.
    first = fill_values.frame_first(text, lines)
    vals = fill_values.value_bytes(text)
    ship, out = [], []
    seen_pair = set()
    for b, code, name in shipped_values(text):
        if b in seen_pair: continue
        k = b + 1 - first
        desc = words.get(k)
        pair = code in catalogue.PAIRS
        if pair: seen_pair.add(b + 1)
        if not desc:
            ship.append('%s (code %d)' % (name, code)); continue
        cdesc = desc + words.get(b + 2, [])[1:] if pair else desc
        conv = doc_values.conversion(cdesc, pair, column=True) or (None if pair else fill_values.other_list_conversion(lines, words, b + 1, column=True))
        unit = conv[0] if conv else None
        if conv and unit == 'V' and catalogue.UNIT.get(code) == 'mV' and not pair:
            # An oxygen sensor the document gives in volts, shown in millivolts.
            f = conv[1]
            conv = ('mV', lambda n, f=f: None if f(n) is None else 1000 * f(n)) + tuple(conv[2:])
            unit = 'mV'
        err = None
        # An oxygen sensor given in volts, shown by a code in millivolts.
        if unit == 'V' and catalogue.UNIT.get(code) == 'mV':
            conv = ('mV', lambda n, f=conv[1]: f(n) * 1000, conv[2], conv[3])
            unit = 'mV'
        if conv and catalogue.UNIT.get(code) == unit:
            if pair:
                top = 0x7FFF if unit == 'deg' else 6553
                err = doc_values._pair_error(code, conv[1], unit, top)[0]
            else:
                r = catalogue.largest_error(code, conv[1])
                err = r[0] if r else None
        elif code in catalogue.TEMP:
            # A temperature without an equation reads the document's table of it.
            rows = doc_values.table_for(lines, desc + ['TABLE'], fill_values.TABLE_KEYS.get(edit_sys.NAMES.index(name), 'TEMP'))
            if rows:
                err = max(abs(catalogue.value(code, n) - c) for n, c in rows.items() if 0 <= n <= 255)
                conv, unit = ('C', None, "the document's table"), 'C'
        if conv and err is not None:
            ship.append('%s (%s; code %d, %s)' % (name, conv[2], code, fmt(err, unit)))
        elif conv:
            ship.append('%s (%s; code %d)' % (name, conv[2], code))
        else:
            ship.append('%s (code %d)' % (name, code))
    names = fill_values.used_names(text)
    by_byte = fill_values.by_frame_byte(words, first)
    for b in sorted(vals):
        if vals[b] != 0: continue
        desc = by_byte.get(b + 1)
        if not desc: continue
        j = fill_values.judge(text, lines, by_byte, b, vals, names)
        if not j or j[0] != 'skip': continue
        pair = 'MSB' in desc[0].upper()
        conv = doc_values.conversion(desc + by_byte.get(b + 2, []) if pair else desc, pair, column=True)
        if 'TABLE' in ' '.join(desc).upper() or j[2] is None: conv = None
        label = re.sub(r'^\S+\s+', '', desc[0]).strip().lower() or desc[0].lower()
        label = re.sub(r'\s*\((msb|lsb)\)', '', label)
        # A conversion in a column after the description is given beside the label.
        label = re.split(r'\s{2,}(?=[a-z%][a-z%/. ]*=)', label)[0][:48]
        out.append('word %d %s%s: %s' % (b + 1 - first, label, ' (%s)' % conv[2] if conv else '', j[1]))
    bits = []
    used = edit_sys.used_slots(text)
    if len(used) >= 60:
        bitdoc, _ = words_bits(lines, words)
        for b, e in bit_bytes(text).items():
            for bit, d in sorted(bitdoc.get(b + 1 - first, {}).items()):
                if e.get(bit, '-') == '-' and not re.search(r'NOT USED|UNUSED|SPARE|RESERVED|CODE', d, re.I) and d.strip():
                    bits.append('word %d bit %d' % (b + 1 - first, bit))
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
    streams = fill_values.stream_systems(data)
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
            out.append('No value is shipped (the head of %s says why).' % ident if not shipped_values(text) else
                       'The document\'s data list does not match the fields of %s, so it is not worked out here.' % ident)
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
