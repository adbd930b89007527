#!/usr/bin/env python3
"""Checks the shipped system sources against their stream documents:

- messages: the request (and, where the dialogue checks it, the reply) bytes of the
  system's 8192-baud message set against the Mode 1 request the document gives
  (the first, or the one for the message the set asks for), or
  against the GM30 answer to a body computer's $F0 poll (gm30 below): the 7-byte
  message whose bytes 3 and 4 carry ECM modes and 5 and 6 BCM modes, answered by
  the ECM's list with its device code and length;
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
    21: ('F0', '59', '4F', '7D'), 22: ('F0', '59', '4F', '76'), 23: ('F0', '59', '4F', '98'),
    24: ('F4', '57', 'F4', None),
}
# The Mode 1 message a set asks for where it is not the first the document gives
# (F4 57 01 01: message 1, the engine values of the ECMs that answer as E4 and of
# the 6.5 L diesel PCM).
SET_MESSAGE = {18: '01', 19: '01', 20: '01', 24: '01'}
# The sets of an ECM polled as F4 that answers as E4, by the master its overview
# names ("a slave with an IPC master"): the set silences that master first.
E4_SET_OF_MASTER = {'IPC': 18, 'BCM': 19, None: 20}


def line_master(lines):
    m = re.search(r'SLAVE WITH AN? (\w+) MASTER', '\n'.join(lines).upper())
    return m.group(1) if m else None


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
            # Revision marks in the first column ("@" text, "*" formula changes).
            text = re.sub(r'(?m)^[@*|]', ' ', text)
            return text.expandtabs(8).split('\n')
    return None


def mode1_blocks(lines):
    """(line index, request message number or None) of every Mode 1 block."""
    for i, l in enumerate(lines):
        if not re.match(r'\s*MODE 1\b', l): continue
        block = lines[i:i + 30]
        ids = [j for j, x in enumerate(block) if re.search(r'MESSAGE ID\s*=', x)]
        request = block[:ids[1]] if len(ids) >= 2 else block
        n = next((re.search(r'\$([0-9A-F]{2})', x).group(1) for x in request
                  if re.search(r'-\s*MESSAGE\s*=\s*\$[0-9A-F]{2}', x)), None)
        yield i, n


def mode1_at(lines, message):
    """The first line of the Mode 1 block that asks for message (two hex
    digits), or of the first Mode 1 block when message is None."""
    for i, n in mode1_blocks(lines):
        if message is None or n == message: return i
    return None


def mode1(lines, message=None):
    """(request id, length, reply id, length) of the first Mode 1 block, or of
    the block that asks for the given message."""
    at = mode1_at(lines, message) if message is not None else None
    if message is not None and at is None: return None
    for i, l in enumerate(lines):
        if re.match(r'\s*MODE 1\b', l) and (at is None or i == at):
            block = '\n'.join(lines[i:i + 30])
            ids = re.findall(r'MESSAGE ID\s*=\s*\$([0-9A-F]{2})', block)
            lens = re.findall(r'MESSAGE LE\w*\s*=[^$\n]*\$([0-9A-F]{2})', block)
            if len(ids) >= 2 and len(lens) >= 2: return ids[0], lens[0], ids[1], lens[1]
    if message is not None: return None
    # A uni-directional ECM sends its Mode 1 message unasked: no request.
    if any('UNI-DIRECTIONAL' in l for l in lines):
        for i, l in enumerate(lines):
            m = re.search(r'\bID\s*=\s*\$([0-9A-F]{2})', l)
            if not m: continue
            block = '\n'.join(lines[i:i + 4])
            n = re.search(r'LENGTH\s*=[^$\n]*\$([0-9A-F]{2})', block)
            if n and re.search(r'MODE\s*(=\s*\$01|1)\b', block): return None, None, m.group(1), n.group(1)
    return None


def gm30(lines):
    """(F0, 59, ECM list id, length) of a GM30 line mastered by a body computer, or
    None. The tool answers the body computer's $F0 poll with 7 bytes (identifier,
    length, two ECM mode bytes, two BCM mode bytes, checksum); ECM mode 1 brings the
    ECM's list, identifier and length, with no mode byte. A document describes the
    line by that answer or by a body computer's list ($F1) beside the ECM's. The
    ECM's list is the one the heading names with Mode 1, else the first that is not
    the body computer's; its device code is the one the heading gives, else $4F (the
    device code of every GM30 ECM list these documents name); its length is the
    heading's number of data words, or, where the heading names the same list as
    the $F0 list of the cars without a body computer, the data bytes of that list's
    Mode 1 reply, else the number of words of the list that follows the heading."""
    text = '\n'.join(lines).upper()
    if not re.search(r'7 BYTE RESPONSE|SEVENTH AND FINAL BYTE|DEVICE CODE \$F1|DATA LIST \$F1', text):
        return None
    heads = []
    for i, l in enumerate(lines):
        u = l.upper()
        if not re.search(r'DATA LIST|DEVICE CODE \$', u) or '$F1' in u: continue
        if re.search(r'DEVICE CODE \$F1|DATA LIST \$F1', ' '.join(lines[i:i + 3]).upper()): continue
        near = ' '.join(lines[i:i + 4]).upper()
        n = re.search(r'NUMBER OF DATA WORDS\s*-\s*(\d+)', near)
        dev = re.search(r'(?:DEVICE CODE|DATA LIST)\s*\$([0-9A-F]{2})', u)
        if dev and dev.group(1) == 'F0': continue
        if not n and re.search(r'DATA LIST \$F0', near):
            m = mode1(lines)
            n = m and m[0] == 'F0' and m[3] and str(int(m[3], 16) - 0x55 - 1)
        else:
            n = n and n.group(1)
        if not n and dev:
            # A heading that names the list but not its count: the words of the
            # list it heads, where that begins as an ECM's does, with the PROM.
            first = next((j for j in range(i + 1, min(i + 6, len(lines))) if re.match(r'\s*1\s', lines[j])), None)
            names = first is not None and words(lines, start=first)[1]
            n = names and 'PROM' in names.get(1, '').upper() and str(max(names))
        if n: heads.append(('MODE 1' in u, dev.group(1) if dev else '4F', int(n)))
    if not heads: return None
    _, dev, n = max(heads, key=lambda h: h[0])
    return 'F0', '59', dev, '%02X' % (0x55 + n)


def set_requests(src):
    """Message set -> the bytes its dialogue sends first, from the program's table."""
    text = open(os.path.join(src, 'src', 'link', 'message_sets.cpp')).read()
    table = text[text.index('kTable = {{'):text.index('}};')]
    rows = re.findall(r'\{D::(\w+), \d, \{([^}]*)\}\}', table)
    return [(d, [int(b, 16) for b in re.findall(r'0x([0-9A-F]{2})', body)]) for d, body in rows]


def gm30_modes(request):
    """Why the 7-byte answer does not ask the ECM's list alone, or None: ECM mode 1
    in bytes 3 and 4 (a mode byte not used holds the null mode 0), BCM null mode in
    5 and 6, and a checksum that brings the sum to 0."""
    r = request[:7]
    if r[:2] != [0xF0, 0x59]: return 'not the 7-byte answer F0 59'
    if 1 not in r[2:4] or any(b not in (0, 1) for b in r[2:4]): return 'ECM bytes %02X %02X do not ask mode 1' % tuple(r[2:4])
    if r[4:6] != [0, 0]: return 'BCM bytes %02X %02X ask a BCM list' % tuple(r[4:6])
    if sum(r) % 256: return 'checksum %02X' % r[6]
    return None


def numbered_reply(lines, message=None):
    """True when the Mode 1 reply (the first, or the one to the given message)
    carries its message number after the mode byte ("MESSAGE # = $00",
    "MESSAGE = $00"): that
    byte stays at the frame's start, so word 1 of the list is frame byte 1."""
    at = mode1_at(lines, message)
    if at is None: return False
    block = lines[at:at + 30]
    ids = [j for j, x in enumerate(block) if re.search(r'MESSAGE ID\s*=', x)]
    if len(ids) < 2: return False
    for x in block[ids[1] + 1:]:
        if re.search(r'DATA BYTE|SUM ?CHECK|CHECKSUM|MESSAGE ID', x): return False
        if re.search(r'MESSAGE\s*(#|NUMBER)?\s*=', x): return True
    return False


def message_span(lines, message):
    """(first line, end) of the data list of Mode 1 message n (two hex digits),
    from its heading "MODE 1 MESSAGE n" to the next message's; None when the
    document heads no list so."""
    for i, l in enumerate(lines):
        if re.search(r'MODE 1 MESSAGE\s+%d\b' % int(message, 16), l):
            stop = next((j for j in range(i + 1, len(lines))
                         if re.search(r'MODE 1 MESSAGE\s+\d', lines[j])), len(lines))
            return i, stop
    return None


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


def words(lines, start=None, message=None):
    """Word number -> {bit: description} and word number -> description, from the
    data list (the first, the one from line `start`, or that of the given message):
    a word line starts with its number, its bit lines with the bit number further
    to the right. A line without a number whose data name stands where the previous
    word line's name stands is the next word (a number the document left out:
    "         MALFFW4     LOGGED MALF FLAG WORD 4" between words 3 and 5)."""
    stop = len(lines)
    span = start is None and message and message_span(lines, message)
    if span:
        start, stop = span
        for i, l in enumerate(lines[start:stop], start):
            if re.search(r'DATA LIST|WORD\s+(#|BIT|DATA)', l): start = i; break
    elif start is None:
        start = list_start(lines, message)
    out, names, word, col, name_col = {}, {}, None, None, None
    for l in lines[start:stop]:
        # "[12]  MALF FLAG 1" and "(0)  24  VSS": the word and bit numbers bracketed.
        l = re.sub(r'^(\s*)[\[(](\d{1,3})[\])]', lambda m: m.group(1) + ' ' + m.group(2) + ' ', l)
        # "3-4 SHIFT SOLENOID" goes on the line before: a number stands apart.
        m = re.match(r'(\s*)(\d{1,3})(?=\s|$)\s*(.*)', l)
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
            # Bit 7 on the word's own line ("3       7  E12-NO DISTRIBUTOR SIGNAL").
            b7 = re.match(r'([0-7])\s{2,}(\S.*)', rest)
            if b7: out.setdefault(word, {})[int(b7.group(1))] = b7.group(2)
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


def check_messages(s, lines, problems, requests=None, docs=None):
    if s['link'] not in (3, 4, 5): return
    message = SET_MESSAGE.get(s['messages'])
    forms = [f for f in (mode1(lines, message), gm30(lines)) if f]
    if not forms and docs:
        borrowed = borrowed_mode1(s, lines, docs, problems)
        if borrowed: forms = [borrowed]
    want = SETS[s['messages']]
    if not forms:
        problems.append('%s: no Mode 1 request%s in %s' % (
            s['path'], ' for message %s' % message if message else '', s['stream'])); return
    swap = DEVICE_ID.get(os.path.basename(s['path'])[:-4])
    said = []
    for rid, rlen, aid, alen in forms:
        if swap:
            rid = swap[1] if rid == swap[0] else rid
            aid = swap[1] if aid == swap[0] else aid
        bad = ((want[0] or rid) and (want[0], want[1]) != (rid, rlen)) or (want[2] and want[2] != aid) or \
              (want[3] and want[3] != alen)
        if not bad: break
        said.append('the document asks %s %s%s and the ECM answers %s %s'
                    % (rid, rlen, '' if rlen == '59' else ' 01', aid, alen))
    else:
        problems.append('%s: message set %d, %s' % (s['path'], s['messages'], '; or '.join(said)))
        return
    if s['messages'] in E4_SET_OF_MASTER.values() and \
            E4_SET_OF_MASTER.get(line_master(lines)) != s['messages']:
        problems.append('%s: message set %d silences another master than the document names (%s)'
                        % (s['path'], s['messages'], line_master(lines) or 'none'))
    if requests and want[1] == '59':
        why = gm30_modes(requests[s['messages']][1])
        if why: problems.append('%s: message set %d, %s' % (s['path'], s['messages'], why))


def doc_code_matches(d, number):
    # "E012C", "E12": the ECM's code 12, current (C) or history (H), as the Cadillac lists write it.
    # "CODE E12" too, and "EO27C" (a typed O).
    found = re.findall(r'CODE\s*(?:=|#|NO\.?)?\s*E?(P?\d+)|\bC(\d{2,3})\b|\b(P\d{4})\b|\bE[0O]?(\d{2,3})[CH]?\b', d)
    nums = [a or b or c or e for a, b, c, e in found]
    # A bit line that begins with its code number ("24  VSS").
    lead = re.match(r'\s*(\d{2,3})\s', d)
    if lead: nums.append(lead.group(1))
    return any(n.lstrip('P').lstrip('0') == number.lstrip('P').lstrip('0') for n in nums)


def list_starts(lines):
    """The line of each data list's word 1 after the first list's heading."""
    first = next((i for i, l in enumerate(lines) if re.search(r'DATA LIST|WORD\s+(#|BIT|DATA)', l)), 0)
    starts = [first]
    for i in range(first + 1, len(lines)):
        if re.match(r'\s{0,8}1\s{2,}\S', lines[i]) and not re.match(r'\s{0,8}1\s{2,}[=(]', lines[i]):
            starts.append(i)
    return starts


def check_codes(s, lines, texts, problems):
    """A document may hold several lists (a body computer's beside the ECM's): the
    codes are judged against the list they fit best (agreements less disagreements),
    among the first and those that agree with some bit."""
    message = SET_MESSAGE.get(s['messages'])
    # The list of the message the set asks for, where the set names one.
    best, starts = None, [None] if message else list_starts(lines)
    first = 1 if numbered_reply(lines, message) else 0
    for start in starts:
        bits, _ = words(lines, start=start, message=message)
        found, agree = [], 0
        for b, e in sorted(s['bytes'].items()):
            if e['kind'] not in ('current', 'history'): continue
            doc = bits.get(b + 1 - first, {})
            # A word whose bit lines the reader cannot find is not judged.
            if not doc: continue
            for bit, stmt in e['bits'].items():
                m = re.match(r'text (\d+)', stmt)
                if not m: continue
                number = texts[s['texts'] if s['texts'] == 2 else 1][int(m.group(1))]
                d = doc.get(bit, '')
                if doc_code_matches(d, number):
                    agree += 1
                else:
                    found.append('%s: byte %d bit %d shows code %s, the document gives "%s"'
                                 % (s['path'], b, bit, number, d.strip()))
        # A list that judges fewer bits must not win by disagreeing less.
        key = (start == starts[0] or agree > 0, agree - len(found), agree)
        if best is None or key > best[0]: best = (key, found)
    problems.extend(best[1] if best else [])


UNUSED = re.compile(r'NOT USED|UNUSED|SPARE|RESERVED|^\s*$|^-+$|NOT DEFINED', re.I)


def check_claims(s, lines, problems):
    if 'All fields shipped' not in s['head'] and 'nothing left out' not in s['head'].lower(): return
    message = SET_MESSAGE.get(s['messages'])
    bits, names = words(lines, message=message)
    first = 1 if numbered_reply(lines, message) else 0
    for b, e in sorted(s['bytes'].items()):
        w = b + 1 - first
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
    requests = set_requests(src)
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
        if 'messages' in only: check_messages(s, lines, problems, requests, docs)
        if 'codes' in only: check_codes(s, lines, texts, problems)
        if 'claims' in only: check_claims(s, lines, problems)
    for p in problems: print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
