#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Saves the page as headless Chromium shows it into docs/screenshots: the headquarters screen,
a mission under way with the F7 frames, and the failure panel; and a mission on a phone held
upright and sideways, with the touch controls. Build the page first."""

import os
import sys

from selenium.webdriver.common.keys import Keys

import webpage
from webpage import Page, START_CELL, open_ground, route


def save(page, name):
    path = os.path.join(webpage.REPO, 'docs', 'screenshots', name)
    with open(path, 'wb') as f:
        f.write(page.screenshot_png())
    print(path)


# A phone at twice the density, upright and sideways.
PHONE = dict(webpage.PHONE, deviceScaleFactor=2)
SIDEWAYS = dict(PHONE, width=844, height=390,
                screenOrientation={'type': 'landscapePrimary', 'angle': 90})


def phone(driver, url, device, name, steps):
    page = Page(driver, url, device=device)
    page.tap(*page.centre('Command1'))
    page.wait_for(lambda: not page.shown('Picture1'), 'the board')
    here = START_CELL
    for dx in steps:  # along the bottom row, always grass
        page.swipe(*page.cell_centre(here), 60 * dx, 0)
        here += dx
        page.wait_for(lambda: page.tank()[0] == here, 'the step')
    save(page, name)


def main():
    server = webpage.PageServer()
    driver = webpage.open_browser()
    try:
        page = Page(driver, server.url)
        save(page, 'web-headquarters.png')
        page.click('Command1')
        page.wait_for(lambda: not page.shown('Picture1'), 'the board')
        cells = page.board()
        mines = page.mines(lambda: (page.keys(Keys.F7), save(page, 'web-f7-frames.png')))
        keys = route(cells, START_CELL, open_ground(cells, mines), lambda c: c in mines)
        if keys:
            page.keys(*keys)
            page.wait_for(lambda: page.shown('Frame1'), 'the outcome panel')
            save(page, 'web-failure.png')
        phone(driver, server.url, PHONE, 'web-phone-portrait.png', [1, 1])
        phone(driver, server.url, SIDEWAYS, 'web-phone-landscape.png', [-1, -1, -1])
    finally:
        webpage.close_browser(driver)
        server.close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
