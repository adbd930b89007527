#!/usr/bin/env python3
"""Checks the shipped system sources against their stream documents:

- messages: the request (and, where the dialogue checks it, the reply) bytes of the
  system's 8192-baud message set against the Mode 1 request the document gives;
- codes: the number of every trouble-code bit's text against the code number the
  document gives for that word and bit;
- claims: a system whose head says all fields are shipped has a field for every
  bit and value the document describes.

Prints one line per disagreement and exits 1 when there is any.
usage: check_documents.py SOURCE_DIR DOCUMENT_DIR [messages,codes,claims]"""
import os, re, sys

# Request identifier and length of each message set, and the reply identifier and
# length the dialogue compares (None: not compared); listen sets send nothing.
SETS = {
    0: ('F0', '56', None, None), 1: (None, None, 'F0', None), 2: ('80', '56', None, None),
    3: ('F4', '57', 'F4', None), 4: ('F4', '57', 'F4', None), 5: (None, None, '14', None),
    6: ('F4', '57', 'F4', None), 7: ('F4', '57', 'F4', None), 8: ('FA', '57', 'FA', None),
    9: ('FA', '57', 'FA', '6D'), 10: ('F4', '57', 'F4', None), 11: ('F0', '59', '4F', '74'),
    12: ('F4', '57', 'F4', None), 13: ('F4', '57', 'F4', None), 14: ('F4', '57', 'F4', None),
    15: (None, None, '44', None), 16: ('F4', '56', None, None), 17: ('E4', '57', 'E4', None),
    18: ('F4', '57', 'E4', None), 19: ('F4', '57', 'E4', None), 20: ('F4', '57', 'E4', None),
    21: ('F0', '59', '4F', '7D'), 22: ('F0', '59', '4F', '76'),
}
# Systems whose document names another identifier for their car line.
DEVICE_ID = {
    'GMAPFI3': ('F0', 'F4'),  # A94: "for E-cars the device id = $F4"
}


def code_texts(src):
    text = open(os.path.join(src, 'src', 'decode', 'code_texts_data.cpp')).read()
    sets = {}
    for n, name in ((1, 'kCodeTextSet1'), (2, 'kCodeTextSet2')):
        a = text.index(name + '[]'); b = text.index(';', a)
        entries = re.findall(r'"((?:[^"\\]|\\.)*)"', text[a:b])
        joined = ''.join(entries).split('$')[:-1]
        sets[n] = [None] + [(re.match(r'\s*\((\w*)\)|\s*(\d+) ', e) or re.match('()', '')).group(1)
                            or (re.match(r'\s*(\d+) ', e) or re.match('()', '')).group(1) for e in joined]
    return sets


def read_system(path):
    text = open(path).read()
    head = [l[1:].strip() for l in text.split('\n') if l.startswith('#')]
    sysd = dict(path=path, head=' '.join(head), bytes={})
    m = re.match(r'# DATA STREAM A\s*(\d+)', text)
    sysd['stream'] = 'A%03d' % int(m.group(1)) if m else None
    for key in ('link', 'messages', 'texts'):
        sysd[key] = int(re.search(r'^%s (\d+)' % key, text, re.M).group(1))
    cur = None
    for line in text.split('\n'):
        line = line.split('#')[0].rstrip() if not line.lstrip().startswith('byte') or '"' not in line \
            else re.sub(r'\s+#.*$', '', line)
        m = re.match(r'byte (\d+) (\w+)(.*)', line)
        if m:
            cur = dict(kind=m.group(2), rest=m.group(3).strip(), bits={})
            sysd['bytes'][int(m.group(1))] = cur
            continue
        m = re.match(r'\s+bit (\d) (.*)', line)
        if m and cur is not None: cur['bits'][int(m.group(1))] = m.group(2).strip()
    return sysd


def document_lines(docs, stream):
    for name in (stream + '.DS', stream.lower() + '.ds'):
        p = os.path.join(docs, name)
        if os.path.exists(p):
            text = open(p, 'rb').read().decode('cp437').replace('\r', '')
            # Printer controls (underline, page marks) among the text.
            text = re.sub('[\x00-\x08\x0b-\x1f\x7f]', ' ', text)
            # Box sides that mark a revised part of a list.
            text = re.sub('[\u2502\u2503\u2551]', ' ', text)
            return text.expandtabs(8).split('\n')
    return None


def mode1(lines):
    """(request id, length, reply id, length) of the first Mode 1 block."""
    for i, l in enumerate(lines):
        if re.match(r'\s*MODE 1\b', l):
            block = '\n'.join(lines[i:i + 30])
            ids = re.findall(r'MESSAGE ID\s*=\s*\$([0-9A-F]{2})', block)
            lens = re.findall(r'MESSAGE LE\w*\s*=[^$\n]*\$([0-9A-F]{2})', block)
            if len(ids) >= 2 and len(lens) >= 2: return ids[0], lens[0], ids[1], lens[1]
    # A uni-directional ECM sends its Mode 1 message unasked: no request.
    if any('UNI-DIRECTIONAL' in l for l in lines):
        for i, l in enumerate(lines):
            m = re.search(r'\bID\s*=\s*\$([0-9A-F]{2})', l)
            if not m: continue
            block = '\n'.join(lines[i:i + 4])
            n = re.search(r'LENGTH\s*=[^$\n]*\$([0-9A-F]{2})', block)
            if n and re.search(r'MODE\s*(=\s*\$01|1)\b', block): return None, None, m.group(1), n.group(1)
    return None


LIST_HEADING = re.compile(r'DATA LIST|WORD\s+(#|BIT|DATA)')


def words(lines, start=None):
    """Word number -> {bit: description} and word number -> description, from the
    data list (the first, or the one whose heading is at line start): a word line
    starts with its number, its bit lines with the bit number further to the right."""
    if start is None:
        start = next((i for i, l in enumerate(lines) if LIST_HEADING.search(l)), 0)
    out, names, word, col = {}, {}, None, None
    for l in lines[start:]:
        m = re.match(r'(\s*)(\d{1,3})\b\s*(.*)', l)
        if not m: continue
        c, n, rest = len(m.group(1)), int(m.group(2)), m.group(3)
        if word is not None and c > col + 1 and n <= 7:
            out.setdefault(word, {})[n] = rest
        elif c <= 8:
            if word is not None and n != word + 1 and n != word: continue
            word, col = n, c
            names[word] = rest
    return out, names


def check_messages(s, lines, problems):
    if s['link'] not in (3, 4, 5): return
    got = mode1(lines)
    want = SETS[s['messages']]
    if not got:
        problems.append('%s: no Mode 1 request in %s' % (s['path'], s['stream'])); return
    rid, rlen, aid, alen = got
    swap = DEVICE_ID.get(os.path.basename(s['path'])[:-4])
    if swap:
        rid = swap[1] if rid == swap[0] else rid
        aid = swap[1] if aid == swap[0] else aid
    bad = ((want[0] or rid) and (want[0], want[1]) != (rid, rlen)) or (want[2] and want[2] != aid) or \
          (want[3] and want[3] != alen)
    if bad:
        problems.append('%s: message set %d, the document asks %s %s 01 and the ECM answers %s %s'
                        % (s['path'], s['messages'], rid, rlen, aid, alen))


def doc_code_matches(d, number):
    # "CODE 24", "C24", "P0300"; the Cadillac ECM's "CODE E12" and "E012C" (once
    # typed "EO27C").
    found = re.findall(r'CODE\s*(?:=|#|NO\.?)?\s*E?(P?\d+)|\bC(\d{2,3})\b|\b(P\d{4})\b|\bE([0O]\d{2})[CH]\b', d)
    nums = [a or b or c or e.replace('O', '0') for a, b, c, e in found]
    return any(n.lstrip('P').lstrip('0') == number.lstrip('P').lstrip('0') for n in nums)


def check_codes(s, lines, texts, problems):
    # A document that lists the body computer's data first (the Cadillac C cars) is
    # judged by the list after it, the ECM's.
    start = None
    if any(re.search(r'\bBCM DATA LIST', l) for l in lines):
        start = next((i for i, l in enumerate(lines) if re.search(r'\bECM\b.*DATA LIST', l)), None)
    codes_against(s, words(lines, start)[0], texts, problems)


def codes_against(s, bits, texts, problems):
    for b, e in sorted(s['bytes'].items()):
        if e['kind'] not in ('current', 'history'): continue
        doc = bits.get(b + 1, {})
        # A word whose bit lines the reader cannot find is not judged.
        if not doc: continue
        for bit, stmt in e['bits'].items():
            m = re.match(r'text (\d+)', stmt)
            if not m: continue
            number = texts[s['texts'] if s['texts'] == 2 else 1][int(m.group(1))]
            d = doc.get(bit, '')
            if not doc_code_matches(d, number):
                problems.append('%s: byte %d bit %d shows code %s, the document gives "%s"'
                                % (s['path'], b, bit, number, d.strip()))


UNUSED = re.compile(r'NOT USED|UNUSED|SPARE|RESERVED|^\s*$|^-+$|NOT DEFINED', re.I)


def check_claims(s, lines, problems):
    if 'All fields shipped' not in s['head'] and 'nothing left out' not in s['head'].lower(): return
    bits, names = words(lines)
    for b, e in sorted(s['bytes'].items()):
        w = b + 1
        if e['kind'] == 'bits':
            for bit, d in sorted(bits.get(w, {}).items()):
                if UNUSED.search(d) or re.search(r'CODE', d): continue
                if e['bits'].get(bit, '-') == '-':
                    problems.append('%s: claims every field, but byte %d bit %d "%s" is left out'
                                    % (s['path'], b, bit, d.strip()))
        elif e['kind'] == 'value' and e['rest'].startswith('code 0 '):
            if not UNUSED.search(names.get(w, '')):
                problems.append('%s: claims every field, but byte %d "%s" is left out'
                                % (s['path'], b, names.get(w, '').strip()))


def main():
    src, docs = sys.argv[1], sys.argv[2]
    only = set(sys.argv[3].split(',')) if len(sys.argv) > 3 else {'messages', 'codes', 'claims'}
    texts = code_texts(src)
    problems = []
    systems = os.path.join(src, 'data', 'systems')
    for f in sorted(os.listdir(systems)):
        if not f.endswith('.sys') or f.startswith('GMADRM'): continue
        s = read_system(os.path.join('data', 'systems', f).replace('data/systems', systems))
        s['path'] = 'data/systems/' + f
        if not s['stream']: continue
        lines = document_lines(docs, s['stream'])
        if lines is None:
            problems.append('%s: no document %s' % (s['path'], s['stream'])); continue
        if 'messages' in only: check_messages(s, lines, problems)
        if 'codes' in only: check_codes(s, lines, texts, problems)
        if 'claims' in only: check_claims(s, lines, problems)
    for p in problems: print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
