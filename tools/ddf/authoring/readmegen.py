#!/usr/bin/env python3
"""Writes the generated part of data/README.md: the table of shipped streams
(from the header comment of every system file), the identifier list, the VIN
coverage, the values read first per stream (presence.py) and the value table
(valuegen.py). usage: readmegen.py KORVEX_DDF DATA_DIR"""
import os, re, subprocess, sys
ddf, data = sys.argv[1], sys.argv[2]
MARK = '<!-- generated below by tools/ddf/authoring/readmegen.py -->'
streams = {}
for f in sorted(os.listdir(os.path.join(data, 'systems'))):
    if not f.endswith('.sys'): continue
    text = open(os.path.join(data, 'systems', f)).read()
    head = []
    for line in text.split('\n'):
        if not line.startswith('#'): break
        head.append(line[1:].strip())
    m = re.match(r'DATA STREAM A(\d+)[^,]*, (.*)', head[0]) if head else None
    if not m: continue
    name = 'A%d' % int(m.group(1))
    note = ' '.join(h for h in head if h != 'batch2')
    link = re.search(r'^link (\d)', text, re.M).group(1)
    msgs = re.search(r'^messages (\d+)', text, re.M).group(1)
    s = streams.setdefault(name, dict(ids=[], note=note, link=link, msgs=msgs))
    s['ids'].append(f[:-4])
def left_out(note):
    m = re.search(r'Left out: (.*?)(?:$| Diagnostic-mode)', note)
    if m: return m.group(1)
    return 'nothing' if 'All fields shipped' in note else re.sub(r'^DATA STREAM [^,]*, ', '', note)
def key(n): return int(n[1:])
rows = ['| Stream | Line | Systems | Left out and why |', '|---|---|---|---|']
for n in sorted(streams, key=key):
    s = streams[n]
    line = '160 baud' if s['link'] in '12' else '8192 baud, set %s' % s['msgs']
    rows.append('| %s | %s | %s | %s |' % (n, line, ' '.join(s['ids']), left_out(s['note']).replace('|', '/')))
cov = open(os.path.join(data, 'vin', 'coverage.txt')).read().split('\n')
systems = sum(len(s['ids']) for s in streams.values())
refs = sum(1 for w in (1, 2) for l in open(os.path.join(data, 'vin', 'GMVN%d.ref' % w)) if l[:1] in 'sc')
out = [MARK, '', '## Streams shipped', '',
       '%d streams, %d systems (plus the air-bag module record GMADRM1).' % (len(streams), systems), ''] + rows
out += ['', '## VIN coverage', '', 'From the stream index (INDEX.DOC); %d reference records in GMVN1.REF and GMVN2.REF.' % refs, '', '```'] + cov[:4] + ['```', '',
        'The pairs that resolve to no system are listed in vin/coverage.txt with the reason per',
        'stream; so are the readable engine streams not shipped whose pairs resolve through another',
        'stream of the same engine, and those whose ECM sends the list of another stream, served',
        'by its system.']
values = subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'valuegen.py'), data],
                        capture_output=True, text=True, check=True).stdout
first = subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'presence.py'), data],
                       capture_output=True, text=True, check=True).stdout
import tempfile
with tempfile.TemporaryDirectory() as t:
    subprocess.run([ddf, 'build', data, t], capture_output=True, check=True)
    size = {f: os.path.getsize(os.path.join(t, f)) for f in ('GMMASTR1.DDF', 'GMMASTR2.DDF', 'GMVN1.REF', 'GMVN2.REF')}
out += ['', '## Sizes', '', '| File | Bytes | Limit |', '|---|---|---|']
out += ['| %s | {:,} | %s |'.format(size[f]) % (f, '1,048,576' if f.endswith('DDF') else '5,120') for f in sorted(size)]
out += ['', first.rstrip(), '', values.rstrip()]
readme = open(os.path.join(data, 'README.md')).read()
readme = readme.split(MARK)[0].rstrip() + '\n\n' + '\n'.join(out) + '\n'
open(os.path.join(data, 'README.md'), 'w').write(readme)
print(len(streams), 'streams,', systems, 'systems in the README')
