#!/usr/bin/env python3
"""Small edits of system files written by hand: a value byte's code and name, a
bit's code and name, with the lowest free screen slot for a field that had none.
The file is put back into canonical form by canon.py afterwards."""
import re, sys, os
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

_here = os.path.dirname(os.path.abspath(__file__))
_names = open(os.path.join(_here, '..', '..', '..', 'src', 'decode', 'field_names.cpp')).read()
_i = _names.index('kFieldLongNames'); _j = _names.index(';', _i)
NAMES = [''] + re.findall(r'"(.*?)\$"', _names[_i:_j])


def used_slots(text):
    slots = set()
    for m in re.finditer(r'^\s*(?:byte \d+ value code \d+|bit \d code \d+) slot (\w+)', text, re.M):
        if m.group(1) not in ('0', 'F0'): slots.add(int(m.group(1)))
    return slots


def free_slot(text):
    used = used_slots(text)
    for s in range(1, 61):
        if s not in used: return s
    return 0


def set_value(text, byte, code, name, slot=None):
    """name: field name index or text. Keeps the byte's slot when it has one."""
    if isinstance(name, str): name = NAMES.index(name)
    pat = re.compile(r'^byte %d value code \d+ slot (\w+) .*$' % byte, re.M)
    m = pat.search(text)
    assert m, 'byte %d is not a value byte' % byte
    if slot is None:
        slot = int(m.group(1)) if m.group(1) not in ('0',) else free_slot(text)
    q = '-' if name == 0 else '"%s"' % NAMES[name]
    return text[:m.start()] + 'byte %d value code %d slot %s %s' % (byte, code, slot, q) + text[m.end():]


def clear_value(text, byte):
    pat = re.compile(r'^byte %d value code \d+ slot \w+ .*$' % byte, re.M)
    m = pat.search(text); assert m
    return text[:m.start()] + 'byte %d value code 0 slot 0 -' % byte + text[m.end():]
