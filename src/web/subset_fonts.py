#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Cuts the captions' fonts down to the letters the game's captions use, as WOFF2.

    subset_fonts.py OUTDIR FONT... -- TEXTFILE...

The letters are those of the page's text (templates included) and of the other text files (the
window's captions and messages, one a line). The fonts' names, notices and hinting stay as they
are; the output is the same byte for byte for the same input."""

import html.parser
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


class PageText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.text = []
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        self.skip += tag in ('style', 'script')

    def handle_endtag(self, tag):
        self.skip -= tag in ('style', 'script')

    def handle_data(self, data):
        if not self.skip:
            self.text.append(data)


def letters(path):
    with open(path, encoding='utf-8') as f:
        source = f.read()
    if path.endswith('.html'):
        parser = PageText()
        parser.feed(source)
        return ''.join(parser.text)
    return source


def main(argv):
    cut = argv.index('--')
    out_dir, fonts, sources = argv[1], argv[2:cut], argv[cut + 1:]
    text = ''.join(sorted(set(''.join(letters(p) for p in sources) + ' ') - set('\n\t\r')))
    options = subset.Options()
    options.flavor = 'woff2'
    options.name_IDs = ['*']        # the copyright and licence lines stay in the font
    options.name_languages = ['*']
    options.notdef_outline = True
    options.hinting = True
    options.drop_tables += ['FFTM']  # the font tool's own timestamps
    for path in fonts:
        font = TTFont(path, recalcTimestamp=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        name = os.path.splitext(os.path.basename(path))[0] + '.woff2'
        font.flavor = 'woff2'
        font.save(os.path.join(out_dir, name), reorderTables=False)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
