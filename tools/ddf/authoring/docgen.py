#!/usr/bin/env python3
"""Writes a system file for a stream that no stream table describes, from its
document alone: the PROM identification words, the trouble-code words (each bit's
text is the first text of the first set with the code number the document gives),
and the value words whose conversion a catalogue code shows within the stated error
(doc_values.LIMIT) and whose description names a field. Bit-flag words ship no
fields (their bits are listed as left out). One system is written, for the first
model year the index gives; vingen.py copies it to the stream's other years.

An 8192-baud document may give two ways to the ECM's list: the Mode 1 poll of a
line without a body computer and the GM30 answer to a body computer's $F0 poll
(check_documents.gm30). A system is written for each form the document gives, the
second named with B for the body-computer line after the year code; STREAM:poll or
STREAM:bcm writes only that form (where the index gives the stream for car lines of
one kind only).

usage: docgen.py KORVEX_DDF DATA_DIR STREAM[:poll|:bcm]..."""
import os, re, subprocess, sys, tempfile
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue, check_documents, doc_values, fill_values, index_doc, sysgen, vingen

# Mode 1 request and reply of the 8192-baud message sets the program knows.
SET_OF = {('F0', '56'): 0, ('F4', '57', '95'): 7, ('F4', '57', '99'): 3, ('F4', '57', '86'): 10,
          ('F4', '57', '91'): 12, ('F4', '57', '96'): 13,
          ('F0', '59', '74'): 11, ('F0', '59', '7D'): 21, ('F0', '59', '76'): 22, ('F0', '59', '98'): 23}
# Listen sets: the reply identifier and length of a Mode 1 message the ECM sends unasked.
LISTEN = {('F0', '95'): 1}
ANSWER = "the answer F0 59 01 01 00 00 B5 to the body computer's F0 poll"
POLL = {1: 'listens for', 0: 'poll F0 56 01 B9', 7: 'poll F4 57 01 00 B4', 3: 'poll F4 57 01 00 B4',
        10: 'poll F4 57 01 00 B4', 12: 'poll F4 57 01 00 B4', 13: 'poll F4 57 01 00 B4',
        11: ANSWER, 21: ANSWER, 22: ANSWER, 23: ANSWER,
        18: 'silence F2 56 08 B0, poll F4 57 01 01 B3', 19: 'silence F1 56 08 B1, poll F4 57 01 01 B3',
        20: 'silence F4 56 08 AE, poll F4 57 01 01 B3', 24: 'poll F4 57 01 01 B3'}
# The sets whose dialogue sends the clear command (mode 10) when asked.
CLEAR = {4: 'F4 56 0A AC', 6: 'F4 56 0A AC', 8: 'FA 56 0A A6', 14: 'F4 56 0A AC', 17: 'E4 56 0A BC',
         18: 'F4 56 0A AC', 19: 'F4 56 0A AC', 20: 'F4 56 0A AC'}
CLEARS = set(CLEAR)
# Values the documents give as counts or plain scales, by description.
PLAIN = [
    (r'RPM', r'ENGINE SPEED|\bRPM\b', r'^N\s*\*\s*25$|^25\s*\*?\s*N$', 1, 35),
    (r'RPM', r'DESIRED IDLE', r'^N\s*\*\s*12\.5$|^12\.5\s*\*?\s*N$', 33, 94),
    (r'MPH', r'SPEED|MPH', r'^N$', 2, 72),
    (r'V', r'BATTERY|IGNITION', r'^N\s*/\s*10$|^N\s*\*\s*\.1$', 4, 18),
    (r'kPa', r'MANIFOLD ABS|\bMAP\b', r'^\(N\s*\+\s*28\.06\)\s*/\s*2\.71\)?$', 23, 51),
    (r'kPa', r'BARO', r'^\(N\s*\+\s*28\.06\)\s*/\s*2\.71\)?$', 23, 16),
    (r'V', r'MANIFOLD PRESS|\bMAP\b', r'^N\s*\*\s*\.0196$|^N\s*\*\s*\(?5/25[56]\)?$', 29, 146),
    (r'V', r'^VACUUM', r'^N\s*\*\s*\.0196$|^N\s*\*\s*\(?5/25[56]\)?$', 29, 71),
]
COUNTS = [(r'\bIAC\b|IDLE AIR|MOTOR POSITION', 44), (r'BLOCK LEARN|\bBLM\b', 20),
          (r'INTEGRATOR|\bINT\b', 48), (r'CROSS COUNT|TRANSITION', 57)]


# Streams whose document gives each mode's list length but no message identifier,
# and the later stream of the same ECM whose document gives the same list with its
# identifier (check_documents.py holds the two lists against each other).
SAME_LIST = {'A027': 'A097', 'A037': 'A097', 'A055': 'A097'}


def mode1_of(stream, lines):
    """(Mode 1 message, the stream whose document gives it)."""
    m = check_documents.mode1(lines)
    if m or stream not in SAME_LIST: return m, stream
    return check_documents.mode1(doc_values.document_lines(SAME_LIST[stream])), SAME_LIST[stream]


def request_set(m, lines=None):
    """The message set of a request and reply (rid, rlen, aid, alen), or None."""
    if not m: return None
    rid, rlen, aid, alen = m
    if rid is None: return LISTEN.get((aid, alen))
    if (rid, rlen, aid) == ('F4', '57', 'E4') and lines is not None:
        # The set silences the master the overview names, or the ECM itself.
        return check_documents.E4_SET_OF_MASTER.get(check_documents.line_master(lines))
    return SET_OF.get((rid, rlen)) if (rid, rlen) == ('F0', '56') else SET_OF.get((rid, rlen, alen))


def mode1_set(lines):
    return request_set(check_documents.mode1(lines), lines)


def forms_of(lines, only=None, stream=None):
    """[(form, set, (rid, rlen, aid, alen))] of the ways to the ECM's list the
    document gives: 'poll' (its Mode 1 request, or the one it borrows), 'bcm' (the
    GM30 answer)."""
    out = []
    poll = mode1_of(stream, lines)[0] if stream else check_documents.mode1(lines)
    for form, m in (('poll', poll), ('bcm', check_documents.gm30(lines))):
        mset = request_set(m, lines)
        if m and mset is not None and only in (None, form): out.append((form, mset, m))
    return out


def pick_list(lines, want, prom_first=False, message=None):
    lists = doc_values.message_lists(lines, message) if message else doc_values.data_lists(lines)
    fit = [w for w in lists if max(w) >= min(want, 20) - 1]
    # The ECM's list begins with its PROM identification; a document may also
    # describe the list of another module (the body computer's has its own PROM).
    prom = lambda w: any(re.search(r'^(?!.*\bBCM\b).*PROM', ' '.join(w.get(k, [''])[:1]).upper()) for k in (1, 2, 3))
    key = (lambda w: (not prom(w), abs(max(w) - want))) if prom_first else (lambda w: (abs(max(w) - want), not prom(w)))
    return min(fit, key=key) if fit else None


def set1_texts(src):
    text = open(os.path.join(src, 'src', 'decode', 'code_texts_data.cpp')).read()
    a = text.index('kCodeTextSet1[]'); b = text.index(';', a)
    return [None] + ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', text[a:b])).split('$')[:-1]


# Words of a fault's wording that name no particular fault, and the short names
# the texts use for what the documents spell out.
STOP_WORDS = {'CODE', 'MALF', 'SENSOR', 'CIRCUIT', 'CKT', 'FAILED', 'FAILURE', 'FAIL', 'FAULT',
              'PROBLEM', 'PROB', 'HIGH', 'LOW', 'OPEN', 'SHORTED', 'SIGNAL', 'ERROR', 'SYSTEM',
              'MALFUNCTION', 'TOO', 'NOT', 'AND', 'THE', 'VOLTAGE', 'SWITCH', 'DATA', 'ECM'}
SHORT_NAMES = [(r'MANIFOLD (ABSOLUTE )?PRESSURE|\bMPA\b', 'MAP'), (r'MANIFOLD (AIR )?TEMP\w*|\bAIR (SENSOR )?TEMP\w*', 'MAT'),
               (r'\bO ?2\b|EXHA\w*', 'OXYGEN'), (r'THROTTLE POS\w*( SEN\w*)?|\bTPS\b', 'THROTTLE POSITION'),
               (r'\bC/C\b', 'CRUISE'), (r'\bDIST\b\.?', 'DISTRIBUTOR'), (r'\bISC\b', 'IDLE SPEED CONTROL'),
               (r'\bTCC\b', 'TORQUE CONVERTER CLUTCH'), (r'\bVCC\b', 'VISCOUS CONVERTER CLUTCH'),
               (r'\bBCM\b', 'BODY CONTROL'), (r'KEEP.?ALIVE (RAM|MEMORY)', 'MEMORY'),
               (r'\bTEMP\b\.?', 'TEMPERATURE'), (r'\bTRANS\b\.?', 'TRANSMISSION'), (r'\bP/N\b', 'PARK NEUTRAL'),
               (r'\bVATS\b', 'VEHICLE ANTI THEFT'), (r'\bQDM\b', 'QUAD DRIVER')]


def fault_words(text):
    t = text.upper()
    for pat, short in SHORT_NAMES: t = re.sub(pat, ' %s ' % short, t)
    return set(re.findall(r'[A-Z]{3,}', t)) - STOP_WORDS


def code_text(texts, number, wording=''):
    """The first-set text of this code number whose words fit the document's best
    (the more of its own words fit, the better); None where no text shares a word
    that names the fault, or the document names none: the number alone would show
    another ECM's fault of that number."""
    words = fault_words(wording)
    best = None
    for i, n in enumerate(texts[1]):
        if not i or not n or n.lstrip('0') != str(number).lstrip('0'): continue
        own = fault_words(TEXTS[i])
        fit = len(words & own)
        key = (fit, fit / max(len(own), 1))
        if best is None or key > best[0]: best = (key, i)
    if not best or best[0][0] == 0: return None
    return best[1]


TEXTS = set1_texts(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..'))


# Switch and status bits: description -> (bit code, field name). The document's
# "1 = ..." must name the state the code shows for a set bit.
BITS = [
    (r'CLOSED LOOP', (3, 23)), (r'\bRICH\b', (7, 76)), (r'PARK.?NEUTRAL|\bP/N\b|\bPRNDL?\b.*PARK', (3, 59)),
    (r'A/C REQUEST|AC REQUEST', (3, 7)), (r'A/C CLUTCH', (1, 138)),
    (r'(\bTCC\b|TORQUE CONVERTER CLUTCH).*(LOCK|ENGAGE|APPLI|\bON\b)', (1, 68)), (r'ALDL MODE(?!\s*\d)', (10, 9)),
    (r'POWER STEERING|PWR STEERING|\bPSPS\b', (3, 60)), (r'CLEAR FLOOD', (3, 22)),
    (r'CANN?ISTER PURGE|\bCCP\b', (1, 21)), (r'CHECK ENGINE|SERVICE ENGINE SOON', (1, 123)),
    (r'UP ?SHIFT LIGHT|SHIFT LIGHT', (1, 101)), (r'\bFAN1?\b(?!.*REQUEST)(?!.*#\s*2)', (1, 39)),
]
# A mode flag or a discrete line's state is not the switch or relay the field names.
BIT_EXCLUDE = re.compile(r'\bOLD\b|LAST|PREVIOUS|TIMER|DELAY|COUNTER|HISTORY|MALF|CODE|NOT USED|MODE FLAG|DISCRETE|'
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


# The code number of a trouble-code bit: "CODE 24", "C24", "MALF 24", and the
# ECM codes of the Cadillac lists, "E24" and "E024C" (C current, H history).
CODE_NUMBER = r'CODE\s*(\d+)|\bC(\d{2,3})\b|MALF\s*(\d+)|\bE0?(\d{2})[CH]?\b'


def word_entry(k, desc, lines, texts, names):
    head = desc[0].upper()
    body = ' '.join(desc).upper()
    if re.search(r'PROM', head) and re.search(r'I\.?D', head) and 'prom 2' not in names:
        # The first PROM word is the high byte unless it says otherwise.
        low = re.search(r'LSB|SECOND|LOW|WORD 2|\bB\b', head) or (k > 1 and 'prom' in names)
        # One PROM identification shows: words after its two are left out.
        names.add('prom 2' if 'prom' in names else 'prom')
        return sysgen.P(1 if low else 2), None
    bits = {}
    # Some lists give bit 7 on the word's own line ("28     7   FOURTH GEAR STATUS").
    first = re.match(r'([0-7])\s{2,}(\S.*)', desc[0])
    if first and any(re.match(r'[0-7]\s', l) for l in desc[1:]): bits[int(first.group(1))] = first.group(2)
    for l in desc[1:]:
        m = re.match(r'(\d)\s+(.*)', l)
        if m: bits[int(m.group(1))] = m.group(2)
    ecm_codes = sum(bool(re.search(r'\bE0?\d{2}[CH]?\b', b.upper())) for b in bits.values()) >= 2
    if bits and (ecm_codes or re.search(r'MALF|CODE', head + ' ' + ' '.join(bits.values()).upper())) and \
            sum(bool(re.search(CODE_NUMBER, b.upper())) for b in bits.values()) >= 2:
        codes, unfit = [], []
        for bit in range(8):
            d = bits.get(bit, '')
            m = re.search(CODE_NUMBER, d.upper())
            if not m or check_documents.UNUSED.search(d):
                codes.append(None); continue
            number = next(g for g in m.groups() if g)
            # The wording after the code number, without the number itself.
            codes.append(code_text(texts, number, d[m.end():]))
            if codes[-1] is None: unfit.append('%d (code %s)' % (bit, number.lstrip('0')))
        # A word none of whose codes has a text shows nothing: one field, not eight.
        if not any(codes): return sysgen.V(0, 0), 'word %d codes (no text)' % k
        # A word of stored codes says so in its heading or its bits.
        said = (head + ' ' + ' '.join(bits.values())).upper()
        history = 'HISTORY' in said and 'CURRENT' not in said
        note = 'word %d bits %s, no code text of that fault' % (k, ', '.join(unfit)) if unfit else None
        return (sysgen.H(codes) if history else sysgen.C(codes)), note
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
    if not conv and re.search(r'\S\s{2,}\S', desc[0]):
        # "RESCALED TPS(0=CLOSED THROTTLE 255=WOT)  % THROTTLE = N/2.56": the
        # conversion after the description on the word's own line.
        conv = doc_values.conversion([head.split('  ')[0]] + [re.split(r'\s{2,}', desc[0].strip())[-1]])
    if conv and conv[0] == 'V' and re.search(r'OXYGEN|\bO2\b', head):
        # An oxygen sensor given in volts shows in millivolts.
        unit, f, text, signed = conv
        conv = 'mV', (lambda n, f=f: None if f(n) is None else 1000 * f(n)), text, signed
    if conv:
        unit, f, text, signed = conv
        rhs = text.split('=', 1)[1].strip().upper()
        for u, dpat, fpat, code, name in PLAIN:
            if u == unit and re.search(dpat, head) and re.search(fpat, rhs) and name not in names:
                return sysgen.V(code, name), None
        if unit == 'MPH' and re.search(r'^N$', rhs) and 72 not in names:
            return sysgen.V(2, 72), None
        name = fill_values.field_name(unit, desc)
        if unit == 'C' and not name and re.search(r'MANIFOLD ABSOLUTE TEMP', head):
            # A temperature named "manifold absolute": the manifold air temperature.
            name = 52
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


PULSE_WIDTH = 87  # Injector Pulse Width


def pulse_width_pair(words, layout, names, notes):
    """The Cadillac lists give the pulse width as two words, "N20*3.0966+N21*.01526":
    the high word's weight is 256 * .01526 = 3.9066 (3.0966 would make the width
    fall at every carry of the low word), so the pair is the 16-bit count times
    .01526 ms, which codes 27 and 43 show within 0.31 ms up to 100 ms."""
    if PULSE_WIDTH in names: return
    for k in sorted(words):
        text = re.sub(r'\s+', '', ' '.join(words.get(k + 1, [''])).upper())
        if not re.search(r'PULSEWIDTH|PWM', ' '.join(words[k]).upper().replace(' ', '')): continue
        if not re.search(r'N\d*\*3\.[09]966\+N\d*\*\.01526', text): continue
        if not all(isinstance(layout[j - 1], sysgen.V) and not layout[j - 1].name for j in (k, k + 1)): continue
        layout[k - 1], layout[k] = sysgen.V(27, PULSE_WIDTH), sysgen.V(43, PULSE_WIDTH)
        names.add(PULSE_WIDTH)
        notes.append('Words %d-%d, the pulse width, are read as (256 * word %d + word %d) * .01526 ms '
                     '(the document\'s 3.0966 for 3.9066).' % (k, k + 1, k, k + 1))
        return


def generate(ddf, data, stream, only=None):
    lines = doc_values.document_lines(stream)
    text = '\n'.join(lines).upper()
    if '8192' not in re.search(r'BAUD RATE\s*:?\s*([^\n]*)', text).group(1):
        return generate_form(ddf, data, stream, lines, None, False)
    forms = forms_of(lines, only, stream)
    if not forms: sys.exit('%s: no message set for its Mode 1 request' % stream)
    for form in forms: generate_form(ddf, data, stream, lines, form, len(forms) > 1)


def generate_form(ddf, data, stream, lines, form, both):
    text = '\n'.join(lines).upper()
    rows, _ = index_doc.parse(vingen.INDEX)
    years = sorted({r[1] for r in rows if r[0] == stream}, key='BCDEFGHJKLMNPRST'.index)
    if not years: sys.exit('%s: not in the index' % stream)
    rate = re.search(r'BAUD RATE\s*:?\s*([^\n]*)', text)
    # No rate heading: the moding section gives it ("... at 160 baud ...").
    baud = rate.group(1) if rate else re.search(r'\b(160|8192)\s+BAUD\b', text).group(1)
    texts = check_documents.code_texts(os.path.join(data, '..'))
    if form:
        kind, mset, m = form
        # The set's message (the engine values of the ECMs that answer as E4), or the first.
        message = check_documents.SET_MESSAGE.get(mset)
        if message:
            m = check_documents.mode1(lines, message)
            if m is None: sys.exit('%s: no Mode 1 request for message %s' % (stream, message))
        # The GM30 reply carries no mode byte.
        want = int(m[3], 16) - 0x55 - (kind == 'poll') if m[3] else 63
        link, modes = 5, 4
        line_note = '8192 baud, %s, reply %s %s%s + %d bytes' % (
            POLL[mset], m[2], m[3], ' 01' if kind == 'poll' else '', want)
        if kind == 'bcm' or both:
            line_note += (', the cars whose body computer masters the line' if kind == 'bcm' else
                          ', the cars without a body computer')
        source = mode1_of(stream, lines)[1]
        if kind == 'poll' and source != stream:
            line_note += ('. The document gives each mode\'s list length but no message identifier;'
                          ' the identifier is %s\'s, the later document of this ECM family, whose %d-word'
                          ' Mode 1 list has this list\'s layout (the PROM words, the code words with'
                          ' the same code numbers, the values at the same words)') % (source, want)
        if kind == 'poll' and check_documents.numbered_reply(lines, message):
            line_note += ' (its message number, then %d data words)' % (want - 1)
    else:
        pin = re.search(r'PIN\s*:?\s*"?([A-Z])\b"?', text)
        if '160' not in baud or not pin or pin.group(1) not in 'ED': sys.exit('%s: not a pin E or D 160-baud stream' % stream)
        # Mode variant 2 where the normal (open) mode sends data, 3 for 10K and shorted only.
        normal = re.search(r'(NORMAL|OPEN)\s*[. ]*\s*(YES|\d+ WORDS)', text)
        mset, message, link, modes = 0, None, 1 if pin.group(1) == 'E' else 2, 2 if normal else 3
        n = re.search(r'(\d+)\s*WORDS', text)
        want = int(n.group(1)) if n else 20
        words = pick_list(lines, want, prom_first=True)
        if words: want = max(words)
        line_note = '160 baud, pin %s' % pin.group(1)
    # A reply that carries its message number keeps it at the frame's start.
    first = 1 if link == 5 and check_documents.numbered_reply(lines, message) else 0
    words = pick_list(lines, want - first, prom_first=link != 5, message=message)
    if words is None: sys.exit('%s: no data list of %d words' % (stream, want))
    layout, names, bitwords = [sysgen.V(0, 0)] * first, set(), []
    for k in range(1, want + 1 - first):
        entry, note = word_entry(k, words.get(k, ['']), lines, texts, names)
        if isinstance(entry, sysgen.V) and entry.name: names.add(entry.name)
        if note: bitwords.append(note)
        layout.append(entry)
    readings = []
    pulse_width_pair(words, layout, names, readings)
    names.discard('prom')
    names.discard('prom'); names.discard('prom 2')
    # A byte's first field number is one byte: trailing bytes that show nothing
    # are left off the frame where they would begin past field 255.
    first_fields = [sum(8 if isinstance(e, (sysgen.B, sysgen.C)) else 1 for e in layout[:i])
                    for i in range(len(layout))]
    while layout and first_fields[len(layout) - 1] > 255 and isinstance(layout[-1], sysgen.V) and \
            not layout[-1].name and not layout[-1].code:
        layout.pop()
        bitwords.append('word %d (unused) past the last field' % (len(layout) + 1 - first))
    want = len(layout)
    # Erase is offered where the dialogue sends the clear command the document gives.
    erasable = 1 if mset in CLEARS and link == 5 and re.search(r'MODE 10\s*\(CLEAR', text) else 0
    if erasable: line_note += ', clear codes %s' % CLEAR[mset]
    fuel = 'T' if re.search(r'\bTBI\b', text[:3000]) else 'S' if re.search(r'\bSFI\b', text[:3000]) else 'P'
    ident = 'GM' + sysgen.YEAR_CODE[years[0]] + ('B' if both and form[0] == 'bcm' else fuel) + stream[1:]
    note = ('DATA STREAM A%d, %s. Written from the document by docgen.py: the PROM words,\n'
            'the trouble-code words, the values a catalogue code shows and the switch bits of a\n'
            'known sense.%s Left out: the other bits (%s), and every value without a field name\n'
            'or a code within the stated error (data/README.md lists them).') % (
                int(stream[1:]), line_note, ''.join(' ' + r for r in readings), '; '.join(bitwords) or 'none')
    s = dict(frame=want, id=ident, layout=layout, link=link, modes=modes, messages=mset, derm=0,
             erasable=erasable, texts=1, note=note, stream=stream, year=years[0], ref=True)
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
    for arg in sys.argv[3:]:
        st, _, only = arg.partition(':')
        generate(sys.argv[1], sys.argv[2], st, only or None)
