#!/usr/bin/env python3
"""Writes a system file for a stream that no stream table describes, from its
document alone: the PROM identification words, the trouble-code words (each bit's
text is the first text of the first set with the code number the document gives),
and the value words whose conversion a catalogue code shows within the stated error
(doc_values.LIMIT) and whose description names a field. Bit-flag words ship no
fields (their bits are listed as left out). One system is written, for the first
model year the index gives; vingen.py copies it to the stream's other years.

usage: docgen.py KORVEX_DDF DATA_DIR STREAM..."""
import os, re, subprocess, sys, tempfile
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue, check_documents, doc_values, fill_values, index_doc, sysgen, vingen

# Mode 1 request and reply of the 8192-baud message sets the program knows.
SET_OF = {('F0', '56'): 0, ('F4', '57', '95'): 7, ('F4', '57', '99'): 3, ('F4', '57', '86'): 10,
          ('F4', '57', '91'): 12, ('F4', '57', '96'): 13}
POLL = {0: 'poll F0 56 01 B9', 7: 'poll F4 57 01 00 B4', 3: 'poll F4 57 01 00 B4',
        10: 'poll F4 57 01 00 B4', 12: 'poll F4 57 01 00 B4', 13: 'poll F4 57 01 00 B4'}
# Values the documents give as counts or plain scales, by description.
PLAIN = [
    (r'RPM', r'ENGINE SPEED|\bRPM\b', r'^N\s*\*\s*25$|^25\s*\*?\s*N$', 1, 35),
    (r'RPM', r'DESIRED IDLE', r'^N\s*\*\s*12\.5$|^12\.5\s*\*?\s*N$', 33, 94),
    (r'MPH', r'SPEED|MPH', r'^N$', 2, 72),
    (r'V', r'BATTERY|IGNITION', r'^N\s*/\s*10$|^N\s*\*\s*\.1$', 4, 18),
    (r'kPa', r'MANIFOLD ABS|\bMAP\b', r'^\(N\s*\+\s*28\.06\)\s*/\s*2\.71\)?$', 23, 51),
    (r'kPa', r'BARO', r'^\(N\s*\+\s*28\.06\)\s*/\s*2\.71\)?$', 23, 16),
]
COUNTS = [(r'\bIAC\b|IDLE AIR|MOTOR POSITION', 44), (r'BLOCK LEARN|\bBLM\b', 20),
          (r'INTEGRATOR|\bINT\b', 48), (r'CROSS COUNT|TRANSITION', 57)]


def mode1_set(lines):
    m = check_documents.mode1(lines)
    if not m: return None
    rid, rlen, aid, alen = m
    return SET_OF.get((rid, rlen)) if (rid, rlen) == ('F0', '56') else SET_OF.get((rid, rlen, alen))


def pick_list(lines, want, prom_first=False):
    lists = doc_values.data_lists(lines)
    fit = [w for w in lists if max(w) >= min(want, 20) - 1]
    # The ECM's list begins with its PROM identification; a document may also
    # describe the list of another module.
    prom = lambda w: any('PROM' in ' '.join(w.get(k, [''])[:1]).upper() for k in (1, 2, 3))
    key = (lambda w: (not prom(w), abs(max(w) - want))) if prom_first else (lambda w: (abs(max(w) - want), not prom(w)))
    return min(fit, key=key) if fit else None


def set1_texts(src):
    text = open(os.path.join(src, 'src', 'decode', 'code_texts_data.cpp')).read()
    a = text.index('kCodeTextSet1[]'); b = text.index(';', a)
    return [None] + ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', text[a:b])).split('$')[:-1]


# The documents' short names, in the words of the code texts.
ABBREVIATIONS = {'MAT': 'MANIFOLD AIR TEMPERATURE', 'TPS': 'THROTTLE POSITION', 'IAC': 'IDLE AIR CONTROL',
                 'EGR': 'EXHAUST GAS RECIRCULATION', 'O2': 'OXYGEN', 'QDM': 'QUAD DRIVER',
                 'ADU': 'ANALOG DIGITAL', 'VSS': 'VEHICLE SPEED SENSOR', 'CTS': 'COOLANT SENSOR',
                 'EST': 'ELECTRONIC SPARK TIMING', 'ESC': 'ELECTRONIC SPARK CONTROL', 'MAF': 'MASS AIR FLOW'}


def text_uses(data):
    """How many shipped systems show each first-set text number."""
    uses = {}
    sysdir = os.path.join(data, 'systems')
    for f in os.listdir(sysdir) if os.path.isdir(sysdir) else []:
        t = open(os.path.join(sysdir, f)).read()
        if not re.search(r'^texts 1$', t, re.M): continue
        for n in set(re.findall(r'^  bit \d text (\d+)', t, re.M)): uses[int(n)] = uses.get(int(n), 0) + 1
    return uses


USES = {}


def code_text(texts, number, wording=''):
    """The first-set text of this code number whose words fit the document's best;
    of texts that fit as well, the one the shipped systems show most."""
    wording = re.sub(r'\b(%s)\b' % '|'.join(ABBREVIATIONS), lambda m: ABBREVIATIONS[m.group(1)], wording.upper())
    words = set(re.findall(r'[A-Z]{3,}', wording))
    best = None
    for i, n in enumerate(texts[1]):
        if not i or not n or n.lstrip('0') != str(number).lstrip('0'): continue
        fit = (len(words & set(re.findall(r'[A-Z]{3,}', TEXTS[i].upper()))), USES.get(i, 0))
        if best is None or fit > best[0]: best = (fit, i)
    return best[1] if best else None


TEXTS = set1_texts(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..'))


# Switch and status bits: description -> (bit code, field name). The document's
# "1 = ..." must name the state the code shows for a set bit.
BITS = [
    (r'CLOSED LOOP', (3, 23)), (r'\bRICH\b', (7, 76)), (r'PARK.?NEUTRAL|\bP/N\b|\bPRNDL?\b.*PARK', (3, 59)),
    (r'A/C REQUEST|AC REQUEST', (3, 7)), (r'A/C CLUTCH', (1, 138)),
    (r'(\bTCC\b|TORQUE CONVERTER CLUTCH).*(LOCK|ENGAGE|APPLI|\bON\b)', (1, 68)), (r'ALDL MODE(?!\s*\d)', (10, 9)),
    (r'POWER STEERING|PWR STEERING|\bPSPS\b', (3, 60)), (r'CLEAR FLOOD', (3, 22)),
    (r'CANN?ISTER PURGE|\bCCP\b', (1, 21)), (r'CHECK ENGINE|SERVICE ENGINE SOON', (1, 123)),
    (r'UP ?SHIFT LIGHT|SHIFT LIGHT', (1, 101)), (r'\bFAN\b(?!.*REQUEST)(?!.*#\s*2)', (1, 39)),
]
BIT_EXCLUDE = re.compile(r'\bOLD\b|LAST|PREVIOUS|TIMER|DELAY|COUNTER|HISTORY|MALF|CODE|NOT USED|'
                         r'DIAG|ENABLE|DISABLE|REQUEST(ED)? BY|INHIBIT|FAIL|ERROR|FLAG FOR|\bIF\b|'
                         r'FIRST TIME|HAS BEEN|FORCE|STEP|TRANSITION|USED FOR|\bLOAD|MEANS .*OFF|RELEASE|HYST|PULSE|'
                         r'0 MEANS|BIT = 0|1\s*=\s*(IN )?DRIVE|^\d\s+\d|'
                         r'\b0\s*=\s*ON|\b1\s*=\s*(OFF|NO|OPEN|LEAN|NOT)\b', re.I)


def bit_field(desc, names):
    d = desc.upper()
    if BIT_EXCLUDE.search(d): return None
    for pat, field in BITS:
        if field[1] in names or not re.search(pat, d): continue
        # A "0 = ..." that names the state: the bit's sense is the other way.
        zero = re.search(r'\b0\s*=\s*(\S+)', d)
        if zero and (re.search(pat, d[zero.start():]) or not re.search(r'\b1\s*=', d)): return None
        return field
    return None


def word_entry(k, desc, lines, texts, names):
    head = desc[0].upper()
    body = ' '.join(desc).upper()
    if re.search(r'PROM', head) and re.search(r'I\.?D', head):
        # The first PROM word is the high byte unless it says otherwise.
        low = re.search(r'LSB|SECOND|LOW|WORD 2|\bB\b', head) or (k > 1 and 'prom' in names)
        names.add('prom')
        return sysgen.P(1 if low else 2), None
    bits = {}
    for l in desc[1:]:
        m = re.match(r'(\d)\s+(.*)', l)
        if m: bits[int(m.group(1))] = m.group(2)
    # A status word's "1 = MALF 24 INDICATED" is a flag beside the code words, not a code.
    code_bit = lambda b: bool(re.search(r'CODE\s*E?\d|C\d{2}\b|MALF\s*\d|\bE\d{3}[CH]\b', b.upper())) and \
        not re.match(r'\s*1\s*=', b)
    if bits and re.search(r'MALF|CODE', head + ' ' + ' '.join(bits.values()).upper()) and \
            sum(code_bit(b) for b in bits.values()) >= 2:
        codes, history = [], []
        for bit in range(8):
            d = bits.get(bit, '')
            # The Cadillac ECM codes: "MALF CODE E12 CURRENT ...", "E012C" (current)
            # and "E052H" (history).
            m = re.search(r'CODE\s*E?(\d+)|\bC(\d{2,3})\b|MALF\s*(\d+)|\bE0?(\d{2})[CH]\b', d.upper())
            if m: history.append(bool(re.search(r'\bHISTORY\b|\bE\d{3}H\b', d.upper())))
            # A code in parentheses is not used by this ECM.
            if not m or check_documents.UNUSED.search(d) or d.lstrip().startswith('('):
                codes.append(None); continue
            codes.append(code_text(texts, next(g for g in m.groups() if g), d))
        return sysgen.C(codes, history=bool(history) and all(history)), None
    if bits:
        shown = {}
        for bit, d in sorted(bits.items()):
            f = bit_field(d, names)
            if f: shown[bit] = f; names.add(f[1])
        if shown:
            left = [b for b, d in bits.items() if b not in shown and not check_documents.UNUSED.search(d)]
            return sysgen.B(shown), ('word %d bits %s' % (k, ','.join(map(str, sorted(left)))) if left else None)
        # No bit shipped: a value byte that shows nothing keeps the record's
        # field count low (a byte's first field must stay below 256).
        return sysgen.V(0, 0), 'word %d bits' % k
    conv = doc_values.conversion(desc) or fill_values.other_list_conversion(lines, {k: desc}, k)
    if conv:
        unit, f, text, signed = conv
        rhs = text.split('=', 1)[1].strip().upper()
        for u, dpat, fpat, code, name in PLAIN:
            if u == unit and re.search(dpat, head) and re.search(fpat, rhs) and name not in names:
                return sysgen.V(code, name), None
        if unit == 'MPH' and re.search(r'^N$', rhs) and 72 not in names:
            return sysgen.V(2, 72), None
        name = fill_values.field_name(unit, desc)
        if name and name not in names and not signed:
            best = doc_values.best_code(unit, f)
            if best and doc_values.within(unit, best[1]):
                return sysgen.V(best[0], name), None
    # A rollover counter is read as the difference of two frames: left out.
    if not conv and not re.search(r'MSB|LSB|DESIRED|CELL|DELTA|LAST', head) and \
            not re.search(r'ROLL-?OVER|SUBTRACT|DIFFERENCE', body):
        for pat, name in COUNTS:
            if re.search(pat, head) and name not in names:
                return sysgen.V(3, name), None
    return sysgen.V(0, 0), None


def generate(ddf, data, stream):
    lines = doc_values.document_lines(stream)
    text = '\n'.join(lines).upper()
    rows, _ = index_doc.parse(vingen.INDEX)
    years = sorted({r[1] for r in rows if r[0] == stream}, key='BCDEFGHJKLMNPRST'.index)
    if not years: sys.exit('%s: not in the index' % stream)
    rate = re.search(r'BAUD RATE\s*:?\s*([^\n]*)', text)
    # No rate heading: the moding section gives it ("... at 160 baud ...").
    baud = rate.group(1) if rate else re.search(r'\b(160|8192)\s+BAUD\b', text).group(1)
    texts = check_documents.code_texts(os.path.join(data, '..'))
    USES.update(text_uses(data))
    if '8192' in baud:
        mset = mode1_set(lines)
        if mset is None: sys.exit('%s: no message set for its Mode 1 request' % stream)
        m = check_documents.mode1(lines)
        want = int(m[3], 16) - 0x55 - 1 if m[3] else 63
        link, modes = 5, 4
        line_note = '8192 baud, %s, reply %s %s 01 + %d bytes' % (POLL[mset], m[2], m[3], want)
    else:
        pin = re.search(r'PIN\s*:?\s*"?([A-Z])\b"?', text)
        if '160' not in baud or not pin or pin.group(1) not in 'ED': sys.exit('%s: not a pin E or D 160-baud stream' % stream)
        # Mode variant 2 where the normal (open) mode sends data, 3 for 10K and shorted only.
        normal = re.search(r'(NORMAL|OPEN)\s*[. ]*\s*(YES|\d+ WORDS)', text)
        mset, link, modes = 0, 1 if pin.group(1) == 'E' else 2, 2 if normal else 3
        # Modes chosen by a timed ground on pin B (the Cadillac DFI cars): the 32 Hz
        # pattern of variant 5 holds the line 62.5 ms of every 500, the ECM list's mode.
        if re.search(r'TIMED \(PULSE WIDTH\s+MODULATED\) GROUND', text) and link == 1: modes = 5
        n = re.search(r'(\d+)\s*WORDS', text)
        want = int(n.group(1)) if n else 20
        words = pick_list(lines, want, prom_first=True)
        if words: want = max(words)
        line_note = '160 baud, pin %s' % pin.group(1)
    words = pick_list(lines, want, prom_first=link != 5)
    if words is None: sys.exit('%s: no data list of %d words' % (stream, want))
    layout, names, bitwords = [], set(), []
    for k in range(1, want + 1):
        entry, note = word_entry(k, words.get(k, ['']), lines, texts, names)
        if isinstance(entry, sysgen.V) and entry.name: names.add(entry.name)
        if note: bitwords.append(note)
        layout.append(entry)
    names.discard('prom')
    fuel = 'T' if re.search(r'\bTBI\b', text[:3000]) else 'S' if re.search(r'\bSFI\b', text[:3000]) else 'P'
    ident = 'GM' + sysgen.YEAR_CODE[years[0]] + fuel + stream[1:]
    note = ('DATA STREAM A%d, %s. Written from the document by docgen.py: the PROM words,\n'
            'the trouble-code words, the values a catalogue code shows and the switch bits of a\n'
            'known sense. Left out: the other bits (%s), and every value without a field name\n'
            'or a code within the stated error (data/README.md lists them).') % (
                int(stream[1:]), line_note, '; '.join(bitwords) or 'none')
    s = dict(frame=want, id=ident, layout=layout, link=link, modes=modes, messages=mset, derm=0,
             erasable=0, texts=1, note=note, stream=stream, year=years[0], ref=True)
    with tempfile.TemporaryDirectory() as t:
        src = os.path.join(t, ident + '.sys'); binf = os.path.join(t, 'rec')
        open(src, 'w').write(sysgen.render(s))
        r = subprocess.run([ddf, 'compile', src, binf], capture_output=True, text=True)
        if r.returncode: sys.exit(r.stderr)
        canon = subprocess.run([ddf, 'dump', binf], capture_output=True, text=True, check=True).stdout
    import head_notes
    head = ''.join('# ' + l + '\n' for l in head_notes.wrap(note.replace('\n', ' ')))
    open(os.path.join(data, 'systems', ident + '.sys'), 'w').write(head + canon)
    print(ident, len(names), 'values')


if __name__ == '__main__':
    for st in sys.argv[3:]: generate(sys.argv[1], sys.argv[2], st)
