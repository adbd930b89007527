"""Writes data/vin/GMVN1.ref and GMVN2.ref from the stream index and the systems
shipped, and data/vin/coverage.txt (which year and engine pairs resolve)."""
import os, re
import index_doc

INDEX = '/work/shared/reference/datastreams/INDEX.DOC'
# Displacement text -> entry of the program's displacement table; 4.1 and 4.3
# depend on the engine (RPO in the index line).
DISP = {'1.6': 1, '1.8': 2, '2.0': 3, '2.5': 4, '2.8': 5, '3.0': 6, '3.8': 7, '4.1': 8, '4.3': 10,
        '4.4': 12, '4.9': 13, '5.0': 14, '5.7': 15, '6.0': 16, '6.2': 17, '7.4': 18, '1.9': 19,
        '2.3': 21, '3.1': 22, '4.5': 23, '1.5': 24, '3.3': 25, '2.2': 26, '7.0': 27, '3.4': 28,
        '8.2': 29, '3.2': 30}
V8_41 = ('LT8', 'DFI')   # the 4.1 litre Cadillac V8

def disp_entry(disp, line):
    if disp == '4.1' and any(k in line for k in V8_41): return 9
    if disp == '4.1' and ('L6' in line or 'LE3' in line): return 20
    return DISP.get(disp)

YEAR_OF_CODE = dict(zip('123456789ABCDFGH', 'BCDEFGHJKLMNPRST'))

def shipped_systems(data):
    """Every system file in data/systems whose first comment line names its stream
    ("# DATA STREAM A28, ..."). ref is False where it says it is not referenced by
    VIN (the other members of a mode group, the systems a substitution reaches):
    such a system gets no reference record but its stream counts as shipped."""
    out = []
    for f in sorted(os.listdir(os.path.join(data, 'systems'))):
        if not f.endswith('.sys') or f.startswith('GMADRM'): continue
        text = open(os.path.join(data, 'systems', f)).read()
        m = re.match(r'# DATA STREAM A(\d+)', text)
        if not m: continue
        ident = f[:-4]
        out.append(dict(id=ident, stream='A%03d' % int(m.group(1)), year=YEAR_OF_CODE[ident[2]],
                        ref='not referenced by VIN' not in text))
    return out

def write(systems, data):
    systems = shipped_systems(data)
    by_stream_year = {(s['stream'], s['year']): s for s in systems if s['ref']}
    shipped_pairs = {(s['stream'], s['year']) for s in systems}
    rows, _ = index_doc.parse(INDEX)
    pairs = {}
    for stream, year, engine, disp, maker, line in rows:
        pairs.setdefault((year, engine), []).append((stream, disp, maker, line))
    refs = {1: [], 2: []}
    resolved = partial = 0
    missing = []
    order = 'BCDEFGHJKLMNPRST'
    keys = sorted(pairs, key=lambda p: (order.index(p[0]), p[1]))
    candidates = {}
    for (year, engine) in keys:
        cands = []
        for stream, disp, maker, line in pairs[(year, engine)]:
            s = by_stream_year.get((stream, year))
            entry = disp_entry(disp, line)
            if not s or not entry: continue
            key = (s['id'][3:], entry, maker)
            if all(c[:2] != key[:2] for c in cands): cands.append(key)
        candidates[(year, engine)] = cands
    # A choice list holds at most 4 systems. Where a pair has more, the systems that
    # no other list references yet take the places first, those in the fewest pairs
    # before the others, so that as many systems as possible stay reachable; the
    # list keeps the index order.
    placed = {(y, c[0]) for (y, e), cs in candidates.items() if len(cs) <= 4 for c in cs}
    pairs_of = {}
    for (y, e), cs in candidates.items():
        for c in cs: pairs_of[(y, c[0])] = pairs_of.get((y, c[0]), 0) + 1
    for (year, engine) in keys:
        cands = candidates[(year, engine)]
        if len(cands) <= 4: continue
        ranked = sorted(range(len(cands)), key=lambda i: ((year, cands[i][0]) in placed, pairs_of[(year, cands[i][0])], i))
        chosen = sorted(ranked[:4])
        candidates[(year, engine)] = [cands[i] for i in chosen]
        placed |= {(year, cands[i][0]) for i in chosen}
    for (year, engine) in keys:
        cands = candidates[(year, engine)]
        streams = sorted(set(p[0] for p in pairs[(year, engine)]))
        shipped = sorted(set(p[0] for p in pairs[(year, engine)] if (p[0], year) in shipped_pairs))
        if not cands:
            missing.append((year, engine, streams)); continue
        if len(shipped) == len(streams): resolved += 1
        else: partial += 1
        which = 2 if year >= 'R' else 1
        if len(cands) == 1:
            refs[which].append('single %s %s %s %02d' % (year, engine, cands[0][0], cands[0][1]))
        else:
            for code, entry, maker in cands:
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
        f.write('resolved, every stream of the pair shipped: %d\n' % resolved)
        f.write('resolved, some streams of the pair not shipped: %d\n' % partial)
        f.write('not resolved: %d\n' % len(missing))
        for y, e, st in missing: f.write('  %s %s  %s\n' % (y, e, ' '.join(st)))
    print('vin pairs: %d of %d resolve (%d fully)' % (resolved + partial, total, resolved))
