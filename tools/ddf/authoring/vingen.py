"""Writes data/vin/GMVN1.ref and GMVN2.ref from the stream index and the systems
shipped, and data/vin/coverage.txt (which year and engine pairs resolve); sysgen.py
calls write(). Run by itself (vingen.py [INDEX.DOC]) it prints each stream of the
index with the reason it gives no engine system, or "readable"."""
import os, re
import index_doc

INDEX = '/work/shared/reference/datastreams/INDEX.DOC'
# Displacement text -> entry of the program's displacement table; 4.1 and 4.3
# depend on the engine (RPO in the index line).
DISP = {'4.0': 32, '4.6': 33, '6.5': 34, '1.6': 1, '1.8': 2, '2.0': 3, '2.5': 4, '2.8': 5, '3.0': 6, '3.8': 7, '4.1': 8, '4.3': 10,
        '4.4': 12, '4.9': 13, '5.0': 14, '5.7': 15, '6.0': 16, '6.2': 17, '7.4': 18, '1.9': 19,
        '2.3': 21, '3.1': 22, '4.5': 23, '1.5': 24, '3.3': 25, '2.2': 26, '7.0': 27, '3.4': 28,
        '8.2': 29, '3.2': 30}
V8_41 = ('LT8', 'DFI')   # the 4.1 litre Cadillac V8

def disp_entry(disp, line):
    if disp == '4.1' and any(k in line for k in V8_41): return 9
    if disp == '4.1' and ('L6' in line or 'LE3' in line): return 20
    return DISP.get(disp)

def read_file(path):
    with open(path) as f: return f.read()


def write_file(path, text):
    with open(path, 'w') as f: f.write(text)


# Streams of one engine whose car lines the VIN's engine code cannot tell apart
# from another stream's of the pair, on another line: until such a stream ships
# (and the choice list offers both), its pairs stay out rather than send its cars
# to the other stream's dialogue.
SHARED_ENGINE = {
    'A022': 'the 4.1 L C car at 160 baud; A023 is the E and K cars at 8192 baud',
    'A052': 'the 4.5 L C car at 160 baud; A054 is the E and K cars at 8192 baud',
}

YEAR_OF_CODE = dict(zip('123456789ABCDFGH', 'BCDEFGHJKLMNPRST'))

def shipped_systems(data):
    """Every system file in data/systems whose first comment line names its stream
    ("# DATA STREAM A28, ..."). ref is False where it says it is not referenced by
    VIN (the other members of a mode group, the systems a substitution reaches):
    such a system gets no reference record but its stream counts as shipped."""
    out = []
    for f in sorted(os.listdir(os.path.join(data, 'systems'))):
        if not f.endswith('.sys') or f.startswith('GMADRM'): continue
        text = read_file(os.path.join(data, 'systems', f))
        m = re.match(r'# DATA STREAM A(\d+)', text)
        if not m: continue
        ident = f[:-4]
        out.append(dict(id=ident, stream='A%03d' % int(m.group(1)), year=YEAR_OF_CODE[ident[2]],
                        ref='not referenced by VIN' not in text, copy=is_copy(text)))
    return out

DOCS = os.path.dirname(INDEX)

# The usage heading of a document that describes another module than the engine
# computer ("TCM USAGE:"): such a stream gives no engine a system, whatever its
# rate, so a pair never waits for it and never resolves through it.
MODULE_HEADINGS = {
    'TCM': 'transmission module stream',
    'CCM': 'central control module stream',
    'IPC': 'instrument panel module stream',
    'BCM': 'body control module stream',
    'HVAC': 'climate control module stream',
    'DIC': 'driver information module stream',
    'ABS/ASR': 'brake and traction module stream',
    'RWAL': 'brake and traction module stream',
    'ANTI-LOCK': 'brake and traction module stream',
}

# Engine streams of a readable rate that the program still cannot read, and why.
# A stream enters here only with its reason, once a look at its document shows it.
UNREADABLE = {
    'A004': 'its document gives no dialogue: no Mode 1 request, reply or device code '
            'for its 31-word list (a 1986 GM30 ECM beside a body computer)',
    'A309': 'its document holds no data (a note that the data of the 1995 OBD-II truck '
            'were not released)',
}


# Engine streams whose ECM sends the list of another stream (the same words at
# the same places, the same conversions and code words; only the usage or a text
# differs): no copy ships, the other stream's system serves its pairs where it
# ships for that year. One entry a line, sorted: 'A0nn': ('A0mm', 'why, short').
SAME_LIST = {
    'A123': ('A074', "the 1987 3800 ECM's $4F list: the same words, code bits and conversions"),
}


def document_text(stream):
    """The stream's document, upper case, or None where the index names no file."""
    p = os.path.join(DOCS, stream + '.DS')
    if not os.path.exists(p): return None
    return open(p, 'rb').read().decode('cp437').upper()


def module_kind(text):
    """The kind of module stream a document's usage heading names, or None for an
    engine stream ("ENGINE USAGE:", "PCME USAGE:", a heading without a module).
    Some module documents head their usage with the module alone ("HVAC:",
    "RWAL:", "FOUR WHEEL ANTI-LOCK BRAKES"): the first line under the title."""
    m = re.search(r'^[ \t*]*([A-Z/]+(?:[ \t]+[A-Z/]+)*)[ \t]+USAGES?[ \t]*:', text[:4000], re.M)
    if not m:
        m = re.search(r'SPECIFICATIONS? FOR DATA STREAM INFORMATION\s*\n[ \t]*-+\s*\n\s*([A-Z/ \t-]+?):?[ \t\r]*\n',
                      text[:4000])
    if not m: return None
    return next((MODULE_HEADINGS[w] for w in m.group(1).split() if w in MODULE_HEADINGS), None)


def readability(stream, text=None):
    """Why a stream gives the program no engine system, or None for an engine
    stream the program can read (160 or 8192 baud). text: the document, upper
    case, in place of the file (for tests)."""
    if text is None: text = document_text(stream)
    if text is None: return 'no document'
    head = text[:2000]
    if ('DELETED' in head and len(text) < 4000) or re.search(r'\*\s*DELETE\s*\*', head) or \
            'DATA STREAM NOT VALID' in head:
        return 'document deleted'
    if stream in UNREADABLE: return 'cannot be read by the program because ' + UNREADABLE[stream]
    kind = module_kind(text)
    if kind: return kind
    rate = re.search(r'BAUD RATE\s*:?\s*([^\n]*)', text)
    if rate:
        rate = rate.group(1)
        if '8192' in rate or '160' in rate: return None
    elif re.search(r'\b(160|8192)\s+BAUD\b', text):
        # No rate heading: the moding section gives it ("... at 160 baud ...").
        return None
    rate = rate or ''
    if re.match(r'\s*80\b', rate): return '80 baud'
    if 'DIESEL' in text[:3000]: return 'diesel rate'
    return 'not a 160 or 8192 baud stream (%s)' % (rate.strip()[:30] or 'no rate given')


def is_module(reason):
    return reason in MODULE_HEADINGS.values()


def module_only(lines, lacking, why_of):
    """For each engine (displacement entry) in lacking that only module streams
    describe, "6.5: only a transmission module stream". lines: the pair's
    (stream, displacement, maker, index line) rows."""
    out = []
    for entry in lacking:
        mine = [(st, d) for st, d, _, l in lines if disp_entry(d, l) == entry]
        kinds = sorted({why_of[st] or 'readable' for st, _ in mine})
        if mine and all(is_module(k) for k in kinds):
            out.append('%s: only %s' % (mine[0][1], 'a ' + kinds[0] if len(kinds) == 1
                                        else 'module streams (%s)' % ', '.join(kinds)))
    return out


COPY_MARK = '# Copy of %s: the index gives stream %s for model year %s too.'


def head_length(text):
    """Characters of the comment lines that open a system file (its head)."""
    n = 0
    for line in text.splitlines(keepends=True):
        if not line.startswith('#'): break
        n += len(line)
    return n


def is_copy(text):
    """A system file that year_copies wrote: its head ends with the copy mark."""
    return any(l.startswith('# Copy of ') for l in text[:head_length(text)].splitlines())


def year_copies(data, systems, rows):
    """Writes a copy of a shipped system for each model year the index gives its
    stream where no system of that stream and year ships; returns the copies.
    Copies made by an earlier run are removed first and written again from their
    sources, so that a copy follows its source, a system written since for that
    year replaces its copy, and a copy is never the source of another. The mark
    closes the copy's head: the first line keeps naming the stream, and a copy
    edited by hand is kept only once its mark is taken out."""
    sysdir = os.path.join(data, 'systems')
    removed = set()
    for f in os.listdir(sysdir):
        if f.endswith('.sys') and is_copy(read_file(os.path.join(sysdir, f))):
            os.remove(os.path.join(sysdir, f))
            removed.add(f[:-4])
    systems = [s for s in systems if not s.get('copy') and s['id'] not in removed]
    have = {(s['stream'], s['year']) for s in systems}
    ids = {s['id'] for s in systems}
    order = 'BCDEFGHJKLMNPRST'
    made = []
    for stream, year in sorted({(r[0], r[1]) for r in rows}):
        if (stream, year) in have or readability(stream): continue
        sources = [s for s in systems if s['stream'] == stream and s['ref']]
        if not sources: continue
        # The nearest year; of two as near, the earlier.
        src = min(sources, key=lambda s: (abs(order.index(s['year']) - order.index(year)), order.index(s['year'])))
        ident = 'GM' + YEAR_CODE[year] + src['id'][3:]
        if ident in ids: continue
        text = read_file(os.path.join(sysdir, src['id'] + '.sys'))
        text = re.sub(r'^system \w+$', 'system ' + ident, text, count=1, flags=re.M)
        head_end = head_length(text)
        text = text[:head_end] + COPY_MARK % (src['id'], stream, year) + '\n' + text[head_end:]
        write_file(os.path.join(sysdir, ident + '.sys'), text)
        ids.add(ident); have.add((stream, year))
        made.append(dict(id=ident, stream=stream, year=year, ref=True, copy=True))
    return made


YEAR_CODE = dict(zip('BCDEFGHJKLMNPRST', '123456789ABCDFGH'))


def notice_systems(src):
    """(system, engine code) of the adapter and panel notices the program shows
    (none in a data tree without the program's sources)."""
    path = os.path.join(src, 'src', 'vehicle', 'vin_tables.cpp')
    if not os.path.exists(path): return set()
    text = read_file(path)
    return set(re.findall(r'\{"(GM\w{5})", \'(\w)\'\}', text))


def write(systems, data):
    rows, _ = index_doc.parse(INDEX)
    year_copies(data, shipped_systems(data), rows)
    systems = shipped_systems(data)
    # A document may give a system per dialogue (the body-computer line beside
    # the poll): each is offered.
    by_stream_year = {}
    for s in systems:
        if s['ref']: by_stream_year.setdefault((s['stream'], s['year']), []).append(s)
    shipped_pairs = {(s['stream'], s['year']) for s in systems}
    why_of = {st: readability(st) for st in {r[0] for r in rows}}
    pairs = {}
    for stream, year, engine, disp, maker, line in rows:
        pairs.setdefault((year, engine), []).append((stream, disp, maker, line))
    order = 'BCDEFGHJKLMNPRST'
    keys = sorted(pairs, key=lambda p: (order.index(p[0]), p[1]))
    candidates, needed = {}, {}
    for (year, engine) in keys:
        cands = []
        needed[(year, engine)] = sorted({disp_entry(d, l) for _, d, _, l in pairs[(year, engine)]})
        for stream, disp, maker, line in pairs[(year, engine)]:
            entry = disp_entry(disp, line)
            # A module's system, should one ship, is no engine's.
            if is_module(why_of[stream]): continue
            for s in by_stream_year.get((stream, year), []):
                key = (s['id'][3:], entry, maker, stream)
                if all(c[:2] != key[:2] for c in cands): cands.append(key)
        candidates[(year, engine)] = cands
    # A choice list holds at most 4 systems. Where a pair has more, every engine
    # of the pair keeps one place first; then the systems whose notice the program
    # shows for this engine code (they are reached through the list), then those
    # that no other list references, those in the fewest pairs before the others,
    # so that as many systems as possible stay reachable; the list keeps index order.
    notices = notice_systems(os.path.join(data, '..'))
    placed = {(y, c[0]) for (y, e), cs in candidates.items() if len(cs) <= 4 for c in cs}
    pairs_of = {}
    for (y, e), cs in candidates.items():
        for c in cs: pairs_of[(y, c[0])] = pairs_of.get((y, c[0]), 0) + 1
    dropped = {}
    for (year, engine) in keys:
        cands = candidates[(year, engine)]
        if len(cands) <= 4: continue
        ranked = sorted(range(len(cands)), key=lambda i: (('GM' + YEAR_CODE[year] + cands[i][0], engine) not in notices,
                                                          (year, cands[i][0]) in placed, pairs_of[(year, cands[i][0])], i))
        chosen = []
        for entry in needed[(year, engine)]:
            first = next((i for i in ranked if cands[i][1] == entry), None)
            if first is not None and first not in chosen: chosen.append(first)
        for i in ranked:
            if len(chosen) >= 4: break
            if i not in chosen: chosen.append(i)
        chosen = sorted(chosen[:4])
        dropped[(year, engine)] = [cands[i] for i in range(len(cands)) if i not in chosen]
        candidates[(year, engine)] = [cands[i] for i in chosen]
        placed |= {(year, cands[i][0]) for i in chosen}
    refs = {1: [], 2: []}
    resolved = partial = 0
    missing = []
    passed_over = {}   # readable engine stream not shipped -> the resolved pairs it belongs to
    served = {}        # stream of SAME_LIST -> the pairs its serving stream's system serves
    for (year, engine) in keys:
        cands = candidates[(year, engine)]
        streams = sorted(set(p[0] for p in pairs[(year, engine)]))
        engine_streams = [st for st in streams if not why_of[st]]
        shipped = [st for st in engine_streams if (st, year) in shipped_pairs]
        offered = {c[1] for c in cands}
        lacking = [e for e in needed[(year, engine)] if e not in offered]
        held = [st for st in streams if st in SHARED_ENGINE and (st, year) not in shipped_pairs]
        if not cands or lacking or held:
            # Another engine alone would send the technician to the wrong ECM.
            why = []
            for st in streams:
                r = why_of[st]
                r = r or ('shipped' if (st, year) in shipped_pairs else 'readable, not shipped')
                if st in held: r += ' (%s)' % SHARED_ENGINE[st]
                why.append('%s %s' % (st, r))
            why += module_only(pairs[(year, engine)], lacking, why_of)
            missing.append((year, engine, why)); continue
        if len(shipped) == len(engine_streams): resolved += 1
        else: partial += 1
        offered_streams = {c[3] for c in cands}
        for st in engine_streams:
            if st in shipped: continue
            server = SAME_LIST.get(st, (None,))[0]
            # Served only where the system of the stream whose list it sends is offered.
            if server in offered_streams and (server, year) in shipped_pairs:
                served.setdefault(st, []).append('%s %s' % (year, engine))
            else:
                passed_over.setdefault(st, []).append('%s %s' % (year, engine))
        which = 2 if year >= 'R' else 1
        if len(cands) == 1:
            refs[which].append('single %s %s %s %02d' % (year, engine, cands[0][0], cands[0][1]))
        else:
            for code, entry, maker, _ in cands:
                refs[which].append('choice %s %s %s %s %02d' % (year, engine, maker, code, entry))
    os.makedirs(os.path.join(data, 'vin'), exist_ok=True)
    for which in (1, 2):
        head = ('# VIN reference records, model years %s (generated from the stream index by\n'
                '# tools/ddf/authoring/vingen.py; edit the stream tables, not this file).\n') % (
                'B to P (1981-1993)' if which == 1 else 'R to T (1994-1996)')
        open(os.path.join(data, 'vin', 'GMVN%d.ref' % which), 'w').write(head + '\n'.join(refs[which]) + '\n')
    total = len(pairs)
    with open(os.path.join(data, 'vin', 'coverage.txt'), 'w') as f:
        f.write('year and engine pairs in the index: %d\n' % total)
        f.write('resolved, every engine stream of the pair shipped: %d\n' % resolved)
        f.write('resolved, some engine streams of the pair not shipped: %d\n' % partial)
        f.write('not resolved: %d\n' % len(missing))
        f.write('\nNot resolved (CANNOT LOCATE PROPER MODEL): every engine the index gives for\n'
                'the pair must be offered, so a pair with an engine that no shipped engine\n'
                'stream describes gets no record. A module stream (transmission, central\n'
                'control, instrument panel) gives no engine a system. Per stream of the pair,\n'
                'why, then the engines that only module streams describe:\n')
        for y, e, why in missing: f.write('  %s %s  %s\n' % (y, e, '; '.join(why)))
        f.write('\nReadable engine streams not shipped, in pairs that resolve through another\n'
                'stream of the same engine:\n')
        for st in sorted(passed_over): f.write('  %s  %s\n' % (st, ', '.join(passed_over[st])))
        f.write('\nReadable engine streams that send the list of another stream, served by\n'
                'its system (stream, serving stream, pairs, why):\n')
        for st in sorted(served):
            f.write('  %s  by %s in %s (%s)\n' % (st, SAME_LIST[st][0], ', '.join(served[st]), SAME_LIST[st][1]))
        f.write('\nChoice lists cut to four systems (the systems left out):\n')
        for (y, e), cs in sorted(dropped.items(), key=lambda kv: (order.index(kv[0][0]), kv[0][1])):
            f.write('  %s %s  %s\n' % (y, e, ' '.join('GM%s%s (%s)' % (YEAR_CODE[y], c[0], c[3]) for c in cs)))
    print('vin pairs: %d of %d resolve (%d fully)' % (resolved + partial, total, resolved))


if __name__ == '__main__':
    # The streams of the index, one a line, with why each gives no engine system:
    # "A196 transmission module stream", "A100 readable".
    import sys
    if len(sys.argv) > 1:
        INDEX = sys.argv[1]
        DOCS = os.path.dirname(INDEX)
    rows, _ = index_doc.parse(INDEX)
    for st in sorted({r[0] for r in rows}): print(st, readability(st) or 'readable')
