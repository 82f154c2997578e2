#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the browser edition: what the page transfers gzip-compressed, how soon the
headquarters screen paints, how many cells a key step repaints and what an idle page costs.
Build the page first (bash scripts/web.sh build); figures only, nothing is asserted."""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'web'))
import webpage  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

LOADS = 10
IDLE_SECONDS = 10


def gzip_size(*names):
    total = 0
    for name in names:
        with open(os.path.join(webpage.PAGE_DIR, name), 'rb') as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def paint_times(driver, url):
    driver.execute_cdp_cmd('Network.enable', {})
    driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
    times = []
    for _ in range(LOADS):
        page = webpage.Page(driver, url)
        times.append(page.wait_for(lambda: page.js(
            "const p = performance.getEntriesByName('first-contentful-paint')[0];"
            "return p && p.startTime;"), 'the first paint'))
    driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': False})
    return times


def cells_per_step(page):
    page.click('Command1')
    page.wait_for(lambda: not page.shown('Picture1'), 'the board')
    before = page.js('return Form1Page.stats.cellsPainted')
    steps = 8
    page.keys(*[Keys.ARROW_LEFT] * steps)  # along the bottom row, always grass
    return (page.js('return Form1Page.stats.cellsPainted') - before) / steps


def idle_cost(driver, url):
    """Main-thread time per second on an idle page, and the same for an empty page as the
    floor that the browser and its remote control cost by themselves."""
    driver.get('about:blank')
    floor = busy_per_second(driver)
    page = webpage.Page(driver, url)
    page.js("window.__frames = 0; const raf = window.requestAnimationFrame;"
            "window.requestAnimationFrame = (f) => { ++window.__frames; return raf(f); };")
    return busy_per_second(driver), floor, page.js('return window.__frames')


def busy_per_second(driver):
    time.sleep(2)  # past the loading of the sounds and pictures that do not hold up the window
    driver.execute_cdp_cmd('Performance.enable', {})
    metric = lambda: {m['name']: m['value'] for m in
                      driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']}
    before = metric()
    time.sleep(IDLE_SECONDS)
    after = metric()
    return (after['TaskDuration'] - before['TaskDuration']) / IDLE_SECONDS * 1000


def main():
    page_kb = gzip_size('index.html', 'tarnwick.js', 'tarnwick.wasm') / 1024
    fonts_kb = gzip_size('fonts/LiberationSans-Regular.ttf',
                         'fonts/LiberationSerif-Bold.ttf') / 1024
    server = webpage.PageServer()
    driver = webpage.open_browser()
    try:
        times = paint_times(driver, server.url)
        per_step = cells_per_step(webpage.Page(driver, server.url))
        idle_ms, floor_ms, frames = idle_cost(driver, server.url)
    finally:
        webpage.close_browser(driver)
        server.close()
    print('page, script and wasm, gzip -9:     %.1f KB' % page_kb)
    print('the two bundled fonts, gzip -9:     %.1f KB' % fonts_kb)
    print('headquarters painted (first contentful paint after navigation, %d loads, no cache):'
          % LOADS)
    print('  median %.0f ms, slowest %.0f ms' % (statistics.median(times), max(times)))
    print('cells repainted per key step:       %.1f' % per_step)
    print('idle headquarters, %d s: main thread busy %.2f ms per second (an empty page: %.2f), '
          '%d animation frames asked for' % (IDLE_SECONDS, idle_ms, floor_ms, frames))


if __name__ == '__main__':
    main()
