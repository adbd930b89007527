#!/usr/bin/env python3
"""Keeps the head note of a system file true after values were shipped: the
quantities of its "Left out:" list that the system now shows are taken out of
the list (a part is taken out only when its words name exactly one shipped
quantity, so a doubtful one stays)."""
import re

# Field name index -> the words a note uses for it.
QUANTITY = {
    24: r'(the )?coolant( temperature)?', 121: r'start-?up coolant( temperature)?',
    58: r'(the )?oxygen sensors?( voltage)?|o2 sensors?', 173: r'(the )?oxygen sensors?|left oxygen sensor',
    174: r'(the )?oxygen sensors?|right oxygen sensor', 67: r'(rescaled )?throttle (%|percent)',
    89: r'throttle volts', 98: r'spark( advance)?|spark reference', 196: r'spark( advance)?|spark reference',
    197: r'spark( advance)?|spark reference', 87: r'(base |injector |final base )?pulse widths?',
    186: r'(base |injector )?pulse widths?', 187: r'(base |injector )?pulse widths?',
    52: r'(manifold )?air temperature|manifold temperature', 88: r'(intake )?air temperature',
    172: r'oil temperature', 49: r'knock retard',
}


def _split_top(text, sep):
    parts, depth, cur = [], 0, ''
    i = 0
    while i < len(text):
        c = text[i]
        depth += c == '('
        depth -= c == ')'
        if depth == 0 and text.startswith(sep, i):
            parts.append(cur); cur = ''; i += len(sep); continue
        cur += c; i += 1
    parts.append(cur)
    return parts


def _keep(part, shipped):
    p = part.strip().lower()
    for name, pat in QUANTITY.items():
        if name in shipped and re.fullmatch(pat, p): return False
    return True


def prune_file_text(text, shipped):
    """The system file's text with the Left out list of its head pruned; the
    other head lines stay as they are."""
    lines = text.split('\n')
    n = next((i for i, l in enumerate(lines) if not l.startswith('#')), len(lines))
    start = next((i for i in range(n) if 'Left out: ' in lines[i]), None)
    if start is None: return text
    stop = start
    while stop + 1 < n and not _ends(' '.join(l[2:] for l in lines[start:stop + 1])) and \
            not lines[stop + 1].startswith('# Copy of') and lines[stop + 1].strip() not in ('#', '# batch2'):
        stop += 1
    chunk = [l[2:] if l.startswith('# ') else l[1:] for l in lines[start:stop + 1]]
    new = ['# ' + l for l in prune(chunk, shipped)]
    return '\n'.join(lines[:start] + new + lines[stop + 1:])


def _ends(text):
    m = re.search(r'Left out: ', text)
    rest = text[m.end():] if m else text
    depth = 0
    for i, c in enumerate(rest):
        depth += c == '('; depth -= c == ')'
        if depth == 0 and (c == ';' or (c == '.' and (i + 1 == len(rest) or rest[i + 1] == ' '))): return True
    return False


def prune(head, shipped):
    """head: the comment lines without "# "; shipped: field name indexes shown."""
    text = ' '.join(head)
    m = re.search(r'Left out: ', text)
    if not m: return head
    rest = text[m.end():]
    # The value list ends at the first top-level ';' or '.' that ends a sentence.
    depth, end = 0, len(rest)
    for i, c in enumerate(rest):
        depth += c == '('; depth -= c == ')'
        if depth == 0 and (c == ';' or (c == '.' and (i + 1 == len(rest) or rest[i + 1] == ' '))):
            end = i; break
    items, kept = _split_top(rest[:end], ', '), []
    for item in items:
        paren = item.find(' (')
        words, why = (item[:paren], item[paren:]) if paren >= 0 else (item, '')
        parts = [p for p in re.split(r' and ', words)]
        left = [p for p in parts if _keep(p, shipped)]
        if not left: continue
        kept.append(' and '.join(left) + why)
    body = ', '.join(kept)
    new = text[:m.start()] + ('Left out: ' + body if body else 'Left out: nothing of the values') + rest[end:]
    return wrap(new)


def wrap(text, width=86):
    lines, cur = [], ''
    for w in text.split(' '):
        if cur and len(cur) + 1 + len(w) > width:
            lines.append(cur); cur = w
        else:
            cur = (cur + ' ' + w) if cur else w
    if cur: lines.append(cur)
    return lines
