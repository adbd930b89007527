#!/usr/bin/env python3
"""Authoring helper: writes data/systems/*.sys from the compact stream tables in
streams_*.py, assigning screen slots by field priority, then lets korvex-ddf
put each file into its canonical form with the catalogue comments.

usage: sysgen.py KORVEX_DDF DATA_DIR"""
import os, subprocess, sys, tempfile
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# Field names by index, read from the program's own list.
import re
_here = os.path.dirname(os.path.abspath(__file__))
_names = open(os.path.join(_here, '..', '..', '..', 'src', 'decode', 'field_names.cpp')).read()
_i = _names.index('kFieldLongNames'); _j = _names.index(';', _i)
NAMES = [''] + re.findall(r'"(.*?)\$"', _names[_i:_j])
assert len(NAMES) == 228

# Page 1 first: the engine's main values, then the fuel control, then the rest.
PRIORITY = [35, 24, 51, 146, 149, 11, 100, 67, 89, 58, 173, 174, 72, 18, 52, 88, 227, 44, 144, 94,
            98, 196, 197, 33, 63, 49, 87, 186, 187, 20, 204, 205, 175, 176, 48, 177, 178, 57, 208, 209,
            16, 147, 82, 53, 77, 202, 109, 110, 172, 153, 97, 29, 30, 96]
MODE_BIT_CODES = {9, 10, 11, 18, 27}

class V:   # value byte: code, name index
    def __init__(self, code, name): self.code, self.name = code, name
class P:   # PROM byte: 2 high, 1 low
    def __init__(self, half): self.half = half
class B:   # bit flags: {bit: (code, name)}
    def __init__(self, bits): self.bits = bits
class C:   # current codes: 8 text numbers, None = no code
    def __init__(self, codes, history=False): self.codes, self.history = codes, history
def H(codes): return C(codes, history=True)

SYSTEMS = []
YEAR_CODE = dict(zip('BCDEFGHJKLMNPRST', '123456789ABCDFGH'))
def system(ident, layout, link=1, modes=0, messages=0, derm=0, erasable=0, texts=1, note='', stream=None, year=None, ref=True, frame=None):
    SYSTEMS.append(dict(frame=frame, id=ident, layout=layout, link=link, modes=modes, messages=messages,
                        derm=derm, erasable=erasable, texts=texts, note=note, stream=stream, year=year, ref=ref))

def ship(stream, code, years, layout, codes=None, **kw):
    """One system per model year (VIN year characters) of a stream; codes maps a
    year character to another system code where a fixed table names one."""
    for y in years:
        c = (codes or {}).get(y, code)
        system('GM' + YEAR_CODE[y] + c, layout, stream=stream, year=y, **kw)

def assign_slots(layout):
    values = [(i, e) for i, e in enumerate(layout) if isinstance(e, V) and e.name]
    ranked = sorted(values, key=lambda ie: (PRIORITY.index(ie[1].name) if ie[1].name in PRIORITY else 999, ie[0]))
    slots, nxt = {}, 1
    for i, e in ranked:
        slots[(i, None)] = nxt if nxt <= 60 else 0; nxt += 1
    firsts_a, firsts_b, seconds = [], [], []
    for i, e in enumerate(layout):
        if not isinstance(e, B): continue
        for bit in range(8):
            if bit not in e.bits: continue
            code, name = e.bits[bit]
            if code in MODE_BIT_CODES: slots[(i, bit)] = 'F0'; continue
            if code in (6, 20, 8): seconds.append((i, bit, code)); continue
            s = nxt if nxt <= 60 else 0; nxt += 1
            slots[(i, bit)] = s
            if code in (5, 19): firsts_a.append(((i, bit), s))
            if code == 12: firsts_b.append(((i, bit), s))
    # The second field of a shared-slot pair takes the slot of the nearest first
    # field before it, or of the first one after it.
    for i, bit, code in seconds:
        firsts = firsts_b if code == 8 else firsts_a
        before = [s for k, s in firsts if k < (i, bit)]
        if before: slots[(i, bit)] = before[-1]
        elif firsts: slots[(i, bit)] = firsts[0][1]
        else: slots[(i, bit)] = nxt if nxt <= 60 else 0; nxt += 1
    return slots

def qname(n): return '-' if n == 0 else '"' + NAMES[n] + '"'

def render(s):
    lay = s['layout']; slots = assign_slots(lay)
    out = [f"system {s['id']}", f"link {s['link']}", f"modes {s['modes']}", f"messages {s['messages']}",
           f"derm {s['derm']}", f"erasable {s['erasable']}", f"texts {s['texts']}", f"frame {s['frame'] or len(lay)}"]
    for i, e in enumerate(lay):
        if isinstance(e, V):
            out.append(f"byte {i} value code {e.code} slot {slots.get((i, None), 0)} {qname(e.name)}")
        elif isinstance(e, P):
            out.append(f"byte {i} prom {'high' if e.half == 2 else 'low'}")
        elif isinstance(e, B):
            out.append(f"byte {i} bits")
            for bit in range(8):
                if bit in e.bits:
                    code, name = e.bits[bit]
                    out.append(f"  bit {bit} code {code} slot {slots[(i, bit)]} {qname(name)}")
                else:
                    out.append(f"  bit {bit} -")
        else:
            out.append(f"byte {i} {'history' if e.history else 'current'}")
            for bit in range(8):
                c = e.codes[bit]
                out.append(f"  bit {bit} " + ('-' if c is None else f"text {c}"))
    out.append('end')
    return '\n'.join(out) + '\n'

def main():
    ddf, data = sys.argv[1], sys.argv[2]
    for mod in sorted(f for f in os.listdir(_here) if f.startswith('streams_') and f.endswith('.py')):
        exec(open(os.path.join(_here, mod)).read(), globals())
    seen = set()
    for s in SYSTEMS:
        assert s['id'] not in seen, s['id']; seen.add(s['id'])
        path = os.path.join(data, 'systems', s['id'] + '.sys')
        with tempfile.TemporaryDirectory() as t:
            src = os.path.join(t, s['id'] + '.sys'); binf = os.path.join(t, 'rec')
            open(src, 'w').write(render(s))
            r = subprocess.run([ddf, 'compile', src, binf], capture_output=True, text=True)
            if r.returncode: sys.exit(r.stderr)
            canon = subprocess.run([ddf, 'dump', binf], capture_output=True, text=True, check=True).stdout
        head = ''.join('# ' + l + '\n' if l else '#\n' for l in s['note'].strip().split('\n')) if s['note'] else ''
        open(path, 'w').write(head + canon)
    print(len(SYSTEMS), 'systems written')
    import vingen
    vingen.write(SYSTEMS, data)

if __name__ == '__main__':
    main()
