#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the service worker into the built page's folder: every file the game needs, and a
version that is a hash of all of them, so each build is a worker of its own.

    offline.py WEBDIR SW_TEMPLATE FILE...    (the built files, in WEBDIR)"""

import hashlib
import os
import sys

# Not the game's: the worker itself, and the fonts' licence texts and notes.
LEFT_OUT = {'sw.js', 'fonts/LICENSE', 'fonts/GPL-2', 'fonts/README'}


def main(web_dir, template, *built):
    files = [os.path.relpath(path, web_dir).replace(os.sep, '/') for path in built]
    files = [path for path in files if path not in LEFT_OUT]
    files.sort()
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode() + b'\0')
        with open(os.path.join(web_dir, path), 'rb') as f:
            digest.update(hashlib.sha256(f.read()).digest())
    pictures = [f for f in files if f.startswith('pictures/') and f != 'pictures/icon-32.png']
    twice = [f for f in pictures if '@2x.' in f]
    once = [f for f in pictures if '@2x.' not in f]
    common = ['./'] + [f for f in files if f not in pictures]

    def js(names):
        return '[\n' + ''.join("  '%s',\n" % n for n in names) + ']'

    with open(template, encoding='utf-8') as f:
        text = f.read()
    text = (text.replace('@VERSION@', digest.hexdigest()[:16])
            .replace('@FILES@', js(common))
            .replace('@PICTURES@', "{\n  '1x': %s,\n  '2x': %s,\n}" % (js(once), js(twice))))
    out = os.path.join(web_dir, 'sw.js')
    with open(out + '.new', 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(out + '.new', out)
    return 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
