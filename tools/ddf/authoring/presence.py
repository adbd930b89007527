#!/usr/bin/env python3
"""Per stream, whether the values a technician reads first ship: coolant, air
temperature, oxygen sensor, spark advance and pulse width; for each that does
not, why (the document gives no such word, gives it without a conversion, the
nearest catalogue code would mislead and by how much, the field name is taken),
worked out from the documents with the matching of fill_values.py.

usage: presence.py DATA_DIR [--check PERCENT [--given QUANTITY,...]]
Prints the section of data/README.md (readmegen.py includes it). --check: exits
1, naming the quantity, when coolant, air temperature or the oxygen sensor ships
in fewer than PERCENT of the engine streams whose document gives it through a
conversion that a catalogue code shows within the stated error, or when a stream
leaves one out without a reason, or when one that a code shows is not shipped (the
systems were not filled again after a change)."""
import os, re, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_values, edit_sys, fill_values

# (label, field names that show it, words of its data-list entry, words that
# name another quantity, words of the sensor anywhere in a document)
QUANTITIES = [
    ('coolant', {24, 36}, r'COOL|ENGINE TEMP|\bCTS\b',
     r'START.?UP|COOLTSU|SUCOOL|CORROS|LOW COOL|FAN|ADD COOL|SWITCH|LIGHT|LEVEL|MALF|CODE|TIMER|DELTA|'
     r'CONVERSION|SCALED SAME',
     r'COOLANT (TEMP|SENSOR)'),
    ('air temperature', {52, 88},
     r'\bMAT\b|MANIFOLD (AIR|ABSOLUTE) TEMP|MANIFOLD TEMP|AIR TEMP|\bIAT\b|INTAKE AIR|INLET AIR|\bATS|'
     r'\bMCT\b|CHARGE TEMP|ADMAT|MATDEG|AIR TEMPERATUE',
     r'OUTSIDE|AMBIENT|EVAP|MALF|CODE|\bFAULT|FLAG|DELTA|CONVERSION',
     r'\bMAT\b|MANIFOLD AIR TEMP|AIR TEMP(ERATURE)? SENSOR|\bIAT\b|INTAKE AIR TEMP|\bATS\b'),
    ('oxygen sensor', {58, 173, 174}, r'OXYGEN|\bO2|ADO2|AD02',
     r'CROSS|COUNT|READY|TRANS|RICH.?LEAN|FLAG|MALF|CODE|SWITCH|AVERAGE|TIMER|HEATER|DELTA|THRESH|'
     r'DIAG|STATUS',
     r'OXYGEN SENSOR|\bO2\b'),
    ('spark advance', {98, 196, 197}, r'SPARK|TIMING',
     r'RETARD|KNOCK|FLAG|MALF|CODE|OCTANE|HIGHWAY|CORR|DELTA|MODIF|COUNTER|CONTROL|DWELL|OFFSET',
     r'SPARK ADVANCE'),
    ('pulse width', {87, 186, 187}, r'PULSE ?WIDTH|\bBPW\b|INJECTOR PULSE',
     r'MALF|FLAG|CORRECT|SCALAR|DRIVER|FAULT|ASYNC|MIN(IMUM)?\b|CRANK',
     r'PULSE ?WIDTH'),
]
GOAL = ('coolant', 'air temperature', 'oxygen sensor')


def _fields(text):
    pat = re.compile(r'^byte (\d+) value code ([1-9]\d*) slot \w+ "(.*?)"', re.M)
    return [(int(b), int(c), edit_sys.NAMES.index(n)) for b, c, n in pat.findall(text)]


def _words_for(words, pat, skip):
    return [k for k in sorted(words)
            if re.search(pat, words[k][0].upper()) and not re.search(skip, words[k][0].upper())]


def _label(desc):
    d = re.sub(r'\s{2,}.*$', '', re.sub(r'^[A-Z0-9+_]{4,}\s+(-\s+)?', '', desc[0].strip())) or desc[0].strip()
    return d.lower()[:40]


def judge_stream(text, lines):
    """{quantity: ('ships', text) | (category, reason)}; category is 'no word'
    (the document gives no such value), 'no conversion', 'mislead' or 'other'."""
    words = fill_values.system_list(text, lines) if lines else None
    # Word k of the list is frame byte k - 1 + first; judge reads them by byte.
    first = fill_values.frame_first(text, lines) if words else 0
    if words: words = fill_values.by_frame_byte(words, first)
    fields = _fields(text)
    vals = fill_values.value_bytes(text)
    names = fill_values.used_names(text)
    out = {}
    for label, ids, pat, skip, sensor in QUANTITIES:
        shown = [(b, c) for b, c, n in fields if n in ids]
        if shown:
            seen, parts = set(), []
            for b, c in shown:
                if b - 1 in seen: continue   # the low byte of a 16-bit value
                seen.add(b)
                parts.append('word %d (code %d)' % (b + 1 - first, c))
            out[label] = ('ships', ', '.join(parts))
            continue
        if words is None:
            out[label] = ('other', "the document's data list does not match the system's fields")
            continue
        reasons = []
        for k in _words_for(words, pat, skip):
            b = k - 1
            if b not in vals or vals[b] != 0: continue
            desc = words[k]
            j = fill_values.judge(text, lines, words, b, vals, names)
            what = 'word %d (%s)' % (k - first, _label(desc))
            if j is None:
                if 'LSB' in desc[0].upper(): continue
                if 'TABLE' in ' '.join(desc).upper():
                    reasons.append(('no conversion', what + ': the document names a table it does not give'))
                else:
                    reasons.append(('no conversion', what + ': the document gives no conversion'))
            elif j[0] == 'skip':
                cat = 'mislead' if re.search(r'off by|matches? no|no catalogue code|signed byte', j[1]) else \
                    'no word' if 'not on the car' in j[1] else \
                    'no conversion' if 'rolling count' in j[1] else 'other'
                reasons.append((cat, what + ': ' + j[1]))
            else:
                reasons.append(('other', what + ': ships on the next run of fill_values.py'))
        if reasons:
            # A sensor the document says the car lacks decides it; else the
            # reason that most wants mending.
            rank = ['no word', 'other', 'mislead', 'no conversion']
            cat = min((r[0] for r in reasons), key=rank.index)
            out[label] = (cat, '; '.join(r[1] for r in reasons))
            continue
        others = [w for w in doc_values.data_lists(lines) if w is not words and _words_for(w, pat, skip)]
        if others:
            out[label] = ('no word', 'only in a data list of the document that this system does not read')
        elif re.search(sensor, '\n'.join(lines).upper()):
            out[label] = ('no word', 'the data list gives no such word (the document names the sensor '
                                     'only in its codes or flags)')
        else:
            out[label] = ('no word', 'the document names no such value or sensor')
    return out




def survey(data):
    rows = {}
    for n, systems in sorted(fill_values.stream_systems(data).items()):
        rows[n] = judge_stream(systems[0][1], doc_values.document_lines('A%03d' % n))
    return rows


def totals(rows):
    """{quantity: (shipped, streams whose document gives the value, of those the
    ones a catalogue code shows within the stated error, streams)}."""
    out = {}
    for label, *_ in QUANTITIES:
        cats = [r[label][0] for r in rows.values()]
        ships = cats.count('ships')
        given = len(cats) - cats.count('no word')
        out[label] = (ships, given, ships + cats.count('other'), len(cats))
    return out


def percent(a, b):
    return 100.0 * a / b if b else 100.0


def section(rows):
    t = totals(rows)
    out = ['## Values read first', '',
           'Worked out by tools/ddf/authoring/presence.py: per engine stream, whether coolant, air',
           'temperature, the oxygen sensor, spark advance and pulse width ship, and for each left out',
           'why. "Given" counts the streams whose data list has a word for the value (a stream whose',
           'engine has no such sensor, or whose list leaves it out, gives none); "Shown" the ones of',
           'those whose conversion a catalogue code shows within the stated error. The others are',
           'given without a conversion (raw counts, a table the document does not print, a rolling',
           'count) or through a conversion whose nearest code would mislead a check, by the amount',
           'given below.', '',
           '| Value | Streams | Given | Shown | Shipped | Shipped of given | Shipped of shown |',
           '|---|---|---|---|---|---|---|']
    for label, *_ in QUANTITIES:
        s, g, c, a = t[label]
        out.append('| %s | %d | %d | %d | %d | %.1f%% | %.1f%% |' % (label, a, g, c, s, percent(s, g), percent(s, c)))
    out += ['', '| Stream | Left out and why |', '|---|---|']
    for n, r in rows.items():
        left = ['%s: %s' % (label, r[label][1]) for label, *_ in QUANTITIES if r[label][0] != 'ships']
        out.append('| A%d | %s |' % (n, '; '.join(left).replace('|', '/') if left else 'nothing'))
    return '\n'.join(out)


def main():
    data = sys.argv[1]
    rows = survey(data)
    if '--check' in sys.argv:
        want = float(sys.argv[sys.argv.index('--check') + 1])
        # --given coolant,oxygen: these also in PERCENT of the streams that give them at all.
        given = sys.argv[sys.argv.index('--given') + 1].split(',') if '--given' in sys.argv else []
        bad = []
        for label, (s, g, c, a) in totals(rows).items():
            if any(label.startswith(k) for k in given) and percent(s, g) < want:
                bad.append('%s ships in %d of the %d streams whose document gives it (%.1f%%, goal %g%%)' % (
                    label, s, g, percent(s, g), want))
        for label, (s, g, c, a) in totals(rows).items():
            if label in GOAL and percent(s, c) < want:
                bad.append('%s ships in %d of the %d streams whose document gives it through a conversion '
                           'a catalogue code shows (%.1f%%, goal %g%%)' % (label, s, c, percent(s, c), want))
        for n, r in rows.items():
            for label, (cat, why) in r.items():
                if cat != 'ships' and not why.strip():
                    bad.append('A%d leaves out %s without a reason' % (n, label))
                if cat == 'other' and label in GOAL:
                    print('A%d %s: %s' % (n, label, why))
                    if 'next run' in why:
                        bad.append('A%d: %s is not shipped though a code shows it; run fill_values.py' % (n, label))
        for b in bad: print(b)
        for label, (s, g, c, a) in totals(rows).items():
            print('%s: shipped in %d of %d streams; %d give it, %d through a conversion a code shows' % (
                label, s, a, g, c))
        sys.exit(1 if bad else 0)
    print(section(rows))


if __name__ == '__main__':
    main()
