#!/usr/bin/env python3
"""Reads the stream index (INDEX.DOC, CP437) into (stream, model year, VIN engine
character, displacement, maker hint) rows. Lines the patterns do not recognise
are reported, not guessed."""
import re, sys

# Index lines that disagree with their stream's own document, which holds.
FIXES = {('A053', '2.6'): '1.6'}  # the L73 of A53: "1.6L OHC TBI" in the document

YEAR_CHARS = dict(zip(range(81, 97), 'BCDEFGHJKLMNPRST'))

def parse(path):
    text = open(path, 'rb').read().decode('cp437')
    rows, unread, stream = [], [], None
    lines = text.split('\n')
    for n, line in enumerate(lines):
        m = re.search(r'DATA STREAM\s+A\s*(\d+)', line)
        if m:
            stream = 'A%03d' % int(m.group(1)); continue
        if 'DATA STREAM' in line:
            # A heading without its number between two numbered ones (A2 and A4)
            # is the number between them.
            nxt = next((re.search(r'DATA STREAM\s+A\s*(\d+)', l) for l in lines[n + 1:]
                        if 'DATA STREAM' in l), None)
            prev = int(stream[1:]) if stream else None
            stream = 'A%03d' % (prev + 1) if prev and nxt and int(nxt.group(1)) == prev + 2 else None
            continue
        if stream is None: continue
        v = re.search(r'VIN\s*=\s*([A-Za-z0-9])\b', line)
        if not v: continue
        engine = v.group(1).upper()
        d = re.search(r'(\d\.\d)\s*[lL]?', line) or re.search(r'\b(3800|3300)\b', line)
        disp = None
        if d:
            disp = d.group(1)
            if disp in ('3800', '3300'): disp = disp[0] + '.' + disp[1]
        # A mid-year introduction ("91.5") belongs to that model year.
        rest = re.sub(r'(?<![\d.])(8[1-9]|9[0-6])\.5(?!\d)', r' \1 ', line)
        rest = re.sub(r'\d\.\d', ' ', rest)
        rest = re.sub(r'\([A-Z0-9]{3}\)', ' ', rest)
        rest = re.sub(r'VIN\s*=\s*\w', ' ', rest)
        rest = re.sub(r'SERIAL\s*[<>]\s*\d+', ' ', rest)
        years = [int(y) for y in re.findall(r'(?<![\d.])(8[1-9]|9[0-6])(?![\d.])', rest)]
        years += [int(y) - 1900 for y in re.findall(r'\b(19[89]\d)\b', rest)]
        if not years and n + 1 < len(lines):
            years = [int(y) for y in re.findall(r'(?<![\d.])(8[1-9]|9[0-6])(?![\d.])', lines[n + 1])]
        years = sorted(set(y for y in years if 81 <= y <= 96))
        if not years or not disp:
            unread.append((stream, line.strip())); continue
        up = line.upper()
        maker = ('6' if 'CADILLAC' in up or 'DFI' in up else '4' if 'BUICK' in up else '2' if 'PONTIAC' in up
                 else '3' if 'OLDS' in up else '8' if 'TRUCK' in up else '1' if 'CHEV' in up else '5')
        # Where the line names no make but the way the engine measures its air, the
        # make table's own texts for it, so that a choice list tells them apart.
        if maker == '5' and re.search(r'\bMAF\b', up): maker = 'N'      # "CHEVY MAF SYSTEM"
        elif maker == '5' and re.search(r'\bSD\b', up): maker = 'O'     # "CHEVY SPEED DENSITY"
        disp = FIXES.get((stream, disp), disp)
        for y in years:
            rows.append((stream, YEAR_CHARS[y], engine, disp, maker, line.strip()))
    return rows, unread

if __name__ == '__main__':
    rows, unread = parse(sys.argv[1])
    for r in rows: print(*r[:5])
    print('unread:', len(unread), file=sys.stderr)
    for u in unread: print('  ', *u, file=sys.stderr)
