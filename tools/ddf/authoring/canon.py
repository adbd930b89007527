#!/usr/bin/env python3
"""Puts hand-edited system files back into the dumper's canonical form: the head
comment lines are kept, the statements are compiled and dumped again, so the
catalogue comments (conversion meanings, code texts) follow the edit.

usage: canon.py KORVEX_DDF FILE.sys..."""
import os, subprocess, sys, tempfile


def canon(ddf, path):
    text = open(path).read()
    head = []
    for line in text.split('\n'):
        if not line.startswith('#'): break
        head.append(line + '\n')
    with tempfile.TemporaryDirectory() as t:
        rec = os.path.join(t, 'rec')
        r = subprocess.run([ddf, 'compile', path, rec], capture_output=True, text=True)
        if r.returncode: sys.exit(r.stderr)
        body = subprocess.run([ddf, 'dump', rec], capture_output=True, text=True, check=True).stdout
    open(path, 'w').write(''.join(head) + body)


if __name__ == '__main__':
    for p in sys.argv[2:]: canon(sys.argv[1], p)
