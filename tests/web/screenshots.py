#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Saves the page as headless Chromium shows it into docs/screenshots: the headquarters screen,
a mission under way with the F7 frames, and the failure panel. Build the page first."""

import os
import sys

from selenium.webdriver.common.keys import Keys

import webpage
from webpage import Page, START_CELL, route


def save(page, name):
    path = os.path.join(webpage.REPO, 'docs', 'screenshots', name)
    with open(path, 'wb') as f:
        f.write(page.screenshot_png())
    print(path)


def main():
    server = webpage.PageServer()
    driver = webpage.open_browser()
    try:
        page = Page(driver, server.url)
        save(page, 'web-headquarters.png')
        page.click('Command1')
        page.keys(Keys.F7)
        cells = page.board()
        save(page, 'web-f7-frames.png')
        page.wait_for(lambda: not any(c['framed'] for c in page.board()), 'the frames to go')
        mines = {i for i, c in enumerate(cells) if c['framed']}
        keys = route(cells, START_CELL, lambda c: cells[c]['picture'] == 'Image1' and c not in mines,
                     lambda c: c in mines)
        if keys:
            page.keys(*keys)
            page.wait_for(lambda: page.shown('Frame1'), 'the outcome panel')
            save(page, 'web-failure.png')
    finally:
        webpage.close_browser(driver)
        server.close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
