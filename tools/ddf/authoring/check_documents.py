#!/usr/bin/env python3
"""Checks the shipped system sources against their stream documents:

- messages: the request (and, where the dialogue checks it, the reply) bytes of the
  system's 8192-baud message set against the Mode 1 request the document gives for
  the message number the set asks for (00, or MESSAGE's number: a set that asks
  for message 1 needs a document whose Mode 1 requests include message 1).
  A document that gives each mode's list length but no message identifier (the
  1987-89 mid-function ECMs: "10K 63 BYTES") is read through the stream whose
  identifier the system's head names ("no message identifier; the identifier is
  A097's"): that document's Mode 1 message is taken when its list has the same
  number of words, the same code number at every word and bit where both lists
  give one, and nine words in ten describe the same quantity (share a word of
  their descriptions); otherwise the system is reported;
- codes: the number of every trouble-code bit's text against the code number the
  document gives for that word and bit, in the data list of the message the set
  asks for (frame byte b is word b + 1, or word b where the document's Mode 1 reply
  carries the message number before data byte 1);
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
    21: ('F0', '59', '4F', '7D'), 22: ('F0', '59', '4F', '76'), 23: ('F0', '59', '4F', '74'),
    24: ('F4', '57', 'F4', None),
}
# The message number a set's request asks for, where it is not message 0 (a request
# of length 56 carries none; the announce polls are not read by number).
MESSAGE = {24: '01'}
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


def mode1_blocks(lines):
    """(message number, line index) of every Mode 1 block: the number its head
    gives ("MODE 1 (TRANSMIT FIXED DATA STREAM) MESSAGE 1"), else the request's
    message byte ("- MESSAGE = $01"), else 00. The head is taken first: where the
    two disagree (A169, A207: a "MESSAGE 0" head over a $01 byte) the head
    agrees with the data list's own title."""
    out = []
    for i, l in enumerate(lines):
        if not re.match(r'\s*MODE 1\b', l): continue
        head = re.search(r'\bMESSAGE\s+(\d+)\b', l)
        request = '\n'.join(lines[i:i + 30]).split('RESPOND')[0]
        byte = re.search(r'-\s*MESSAGE( NUMBER)?\s*=\s*\$([0-9A-F]{2})', request)
        out.append(('%02X' % int(head.group(1)) if head else byte.group(2) if byte else '00', i))
    return out


def mode1(lines, message=None):
    """(request id, length, reply id, length) of the Mode 1 block of that message
    number, or of the first block when message is None."""
    for number, i in mode1_blocks(lines):
        if message is not None and number != message: continue
        block = '\n'.join(lines[i:i + 30])
        ids = re.findall(r'MESSAGE ID\s*=\s*\$([0-9A-F]{2})', block)
        lens = re.findall(r'MESSAGE LE\w*\s*=[^$\n]*\$([0-9A-F]{2})', block)
        if len(ids) >= 2 and len(lens) >= 2: return ids[0], lens[0], ids[1], lens[1]
    if message not in (None, '00'): return None
    # A uni-directional ECM sends its Mode 1 message unasked: no request.
    if any('UNI-DIRECTIONAL' in l for l in lines):
        for i, l in enumerate(lines):
            m = re.search(r'\bID\s*=\s*\$([0-9A-F]{2})', l)
            if not m: continue
            block = '\n'.join(lines[i:i + 4])
            n = re.search(r'LENGTH\s*=[^$\n]*\$([0-9A-F]{2})', block)
            if n and re.search(r'MODE\s*(=\s*\$01|1)\b', block): return None, None, m.group(1), n.group(1)
    return None


def reply_offset(lines, message=None):
    """1 where the Mode 1 reply (of that message, or the first) carries the message
    number before data byte 1 ("MODE = $01 / MESSAGE = $00 / DATA BYTE 1"): the
    frame's first byte is then that number, not word 1."""
    for number, i in mode1_blocks(lines):
        if message is not None and number != message: continue
        block = '\n'.join(lines[i:i + 30])
        reply = re.split(r'RESPOND', block, maxsplit=1)
        if len(reply) < 2: return 0
        body = reply[1].split('DATA BYTE 1')[0]
        return 1 if re.search(r'MODE\s*=\s*\$01\s*\n\s*-\s*MESSAGE( NUMBER)?\s*=\s*\$', body) else 0
    return 0


def list_start(lines, message=None):
    """The line where the data list of that message begins: the list whose title
    names the number ("ALDL MODE 1 DATA LIST 1", "MODE 1 MESSAGE 1 DATA LIST"), or
    the first list."""
    first = None
    for i, l in enumerate(lines):
        if not re.search(r'DATA LIST|WORD\s+(#|BIT|DATA)', l): continue
        if first is None: first = i
        if message is None: break
        m = re.search(r'DATA LIST\s+(?:MESSAGE\s+)?(\d+)\b|MESSAGE\s+(\d+)\s+DATA LIST', l)
        if m and int(m.group(1) or m.group(2)) == int(message, 16): return i
    return first or 0


def words(lines, message=None):
    """Word number -> {bit: description} and word number -> description, from the
    data list: a word line starts with its number, its bit lines with the bit number
    further to the right. A line without a number whose data name stands where the
    previous word line's name stands is the next word (a number the document left
    out: "         MALFFW4     LOGGED MALF FLAG WORD 4" between words 3 and 5)."""
    start = list_start(lines, message)
    out, names, word, col, name_col = {}, {}, None, None, None
    for l in lines[start:]:
        m = re.match(r'(\s*)(\d{1,3})\b\s*(.*)', l)
        if not m:
            h = re.match(r'(\s+)([A-Z][A-Z0-9]{3,}\d)(\s{2,}\S.*)', l)
            if h and word is not None and len(h.group(1)) == name_col:
                word += 1
                names[word] = h.group(2) + h.group(3)
            continue
        c, n, rest = len(m.group(1)), int(m.group(2)), m.group(3)
        if word is not None and c > col + 1 and n <= 7:
            out.setdefault(word, {})[n] = rest
        elif c <= 8:
            if word is not None and n != word + 1 and n != word: continue
            word, col = n, c
            names[word] = rest
            name_col = len(l) - len(rest) if re.match(r'[A-Z][A-Z0-9]{3,}\d?\s{2,}', rest) else None
    return out, names

def list_lengths(lines):
    """The list lengths a document gives per mode ("10K     63 BYTES") or per list
    ("NUMBER OF DATA WORDS - 63")."""
    text = '\n'.join(lines)
    return {int(n) for n in re.findall(r'\b(\d+) BYTES\b|NUMBER OF DATA WORDS\s*-\s*(\d+)', text)
            for n in n if n}


def list_codes(words_of):
    """(word, bit) -> code number of a data list's trouble-code bits."""
    out = {}
    for k, desc in words_of.items():
        for l in desc[1:]:
            m = re.match(r'(?:BIT\s*)?(\d)\s+(.*)', l)
            if not m or UNUSED.search(m.group(2)): continue
            c = re.search(r'CODE\s*(\d+)', m.group(2))
            if c: out[(k, int(m.group(1)))] = c.group(1).lstrip('0')
    return out


def borrowed_mode1(s, lines, docs, problems):
    """The Mode 1 message of the stream the head names for a document that gives
    no identifier, or None (a problem is noted when the lists do not agree)."""
    m = re.search(r"no message identifier; the identifier is (A\d{3})'s", s['head'])
    if not m: return None
    other = document_lines(docs, m.group(1))
    got = mode1(other) if other else None
    if not got:
        problems.append('%s: %s gives no Mode 1 message to borrow' % (s['path'], m.group(1))); return None
    n = int(got[3], 16) - 0x56
    if n not in list_lengths(lines):
        problems.append('%s: %s sends %d words, the document gives no list of that length'
                        % (s['path'], m.group(1), n)); return None
    import doc_values
    mine = [w for w in doc_values.data_lists(lines) if max(w) == n]
    theirs = [w for w in doc_values.data_lists(other) if max(w) == n]
    if not mine or not theirs:
        problems.append('%s: no %d-word list in both documents' % (s['path'], n)); return None
    a, b = list_codes(mine[0]), list_codes(theirs[0])
    differ = sorted(k for k in set(a) & set(b) if a[k] != b[k])
    # The same quantity at the same word: nine words in ten share a word of their
    # descriptions (the code words alone are alike in most lists of the era).
    words_of = lambda desc: set(re.findall(r'[A-Z]{4,}', ' '.join(desc[:2]).upper())) - LIST_WORDS
    alike = sum(bool(words_of(mine[0][k]) & words_of(theirs[0][k])) for k in range(1, n + 1)
                if k in mine[0] and k in theirs[0])
    if differ or not set(a) & set(b) or alike < 0.9 * n:
        problems.append('%s: the lists of %s and %s are not the same (code bits %s, %d of %d words alike)'
                        % (s['path'], s['stream'], m.group(1), differ[:3], alike, n)); return None
    return got


LIST_WORDS = {'WORD', 'MODE', 'FLAG', 'STATUS', 'COUNTS', 'VARIABLE'}


def check_messages(s, lines, problems, docs=None):
    if s['link'] not in (3, 4, 5): return
    message = MESSAGE.get(s['messages'], '00') if SETS[s['messages']][1] == '57' else None
    got = mode1(lines, message) or (borrowed_mode1(s, lines, docs, problems) if docs else None)
    want = SETS[s['messages']]
    if not got:
        what = 'no Mode 1 request for message %s' % message if message and mode1(lines) else \
            'no Mode 1 request'
        problems.append('%s: %s in %s' % (s['path'], what, s['stream'])); return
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
    found = re.findall(r'CODE\s*(?:=|#|NO\.?)?\s*(P?\d+)|\bC(\d{2,3})\b|\b(P\d{4})\b', d)
    nums = [a or b or c for a, b, c in found]
    return any(n.lstrip('P').lstrip('0') == number.lstrip('P').lstrip('0') for n in nums)


def asked_message(s):
    """The message number the system's set asks for (None: the first Mode 1 block)."""
    return MESSAGE.get(s['messages']) if s['link'] in (3, 4, 5) else None


def check_codes(s, lines, texts, problems):
    bits, _ = words(lines, asked_message(s))
    first = 1 - reply_offset(lines, asked_message(s))
    for b, e in sorted(s['bytes'].items()):
        if e['kind'] not in ('current', 'history'): continue
        doc = bits.get(b + first, {})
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
    bits, names = words(lines, asked_message(s))
    first = 1 - reply_offset(lines, asked_message(s))
    for b, e in sorted(s['bytes'].items()):
        w = b + first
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
        if 'messages' in only: check_messages(s, lines, problems, docs)
        if 'codes' in only: check_codes(s, lines, texts, problems)
        if 'claims' in only: check_claims(s, lines, problems)
    for p in problems: print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
