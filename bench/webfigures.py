#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the browser edition against a minimal page (bench/minimal.html: the headquarters
picture and three captions in the page's own fonts), in one interleaved run so that a busy
machine weighs on both alike:

- the first view: the files the page fetches before its first paint, and their size with gzip;
- first contentful paint of the page and of the minimal page, load by load, without cache;
- the CPU all of Chromium's processes spend per second in a mission while no cue plays, against
  the minimal page doing nothing;
- the cells a key step repaints;
- the time from a key-down to the frame that shows its step.

Build the page first (bash scripts/web.sh build); TARNWICK_WEB_DIR measures another build.
Figures only, nothing is asserted."""

import glob
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'web'))
import webpage  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

ROUNDS = int(os.environ.get('TARNWICK_BENCH_ROUNDS', '8'))
# The first shell lands four seconds into a mission: until then no cue plays.
MISSION_QUIET = (1.5, 3.7)
# How long after its load a page is left before its CPU is measured. The game's page goes on
# working for some seconds after it shows (the pictures and sounds it loads after the first
# view, and its copy of every file for offline play); two seconds caught the end of that and
# counted it as a mission's idle cost. By eight it has finished.
SETTLE = 8.0

FIRST_PAINT = ("const p = performance.getEntriesByName('first-contentful-paint')[0];"
               "return p && p.startTime;")
# What was fetched before the first paint, the page itself included.
FETCHED_BEFORE_PAINT = """
const paint = performance.getEntriesByName('first-contentful-paint')[0].startTime;
return [location.href].concat(performance.getEntriesByType('resource')
  .filter((r) => r.startTime < paint).map((r) => r.name));
"""


def bench_folder():
    """The built page with the minimal page beside it, in the same fonts as the page's."""
    folder = tempfile.mkdtemp(prefix='tarnwick-bench-')
    for name in os.listdir(webpage.PAGE_DIR):
        os.symlink(os.path.join(webpage.PAGE_DIR, name), os.path.join(folder, name))

    def font(stem):
        found = glob.glob(os.path.join(webpage.PAGE_DIR, 'fonts', stem + '*'))
        best = min((f for f in found if f.endswith(('.woff2', '.ttf'))),
                   key=lambda f: not f.endswith('.woff2'))
        return 'fonts/' + os.path.basename(best)

    with open(os.path.join(os.path.dirname(__file__), 'minimal.html'), encoding='utf-8') as f:
        text = f.read()
    text = text.replace('@SANS@', font('LiberationSans'))
    text = text.replace('@SERIF@', font('LiberationSerif'))
    with open(os.path.join(folder, 'minimal.html'), 'w', encoding='utf-8') as f:
        f.write(text)
    return folder


def gzip_size(folder, url):
    path = urllib.parse.urlparse(url).path.lstrip('/') or 'index.html'
    with open(os.path.join(folder, path), 'rb') as f:
        return len(gzip.compress(f.read(), 9))


def fresh_load(driver, url):
    """A load as on a first visit: no HTTP cache and no service worker answering."""
    driver.get('about:blank')
    driver.execute_cdp_cmd('Network.clearBrowserCache', {})
    driver.get(url)
    end = time.monotonic() + 30
    while time.monotonic() < end:
        painted = driver.execute_script(FIRST_PAINT)
        if painted:
            return painted
        time.sleep(0.02)
    raise RuntimeError('no first paint at ' + url)


def chromium_threads(driver):
    """The scheduler's nanoseconds of CPU of every thread of every process under chromedriver,
    that is of Chromium's, by thread id."""
    threads = {}
    for pid in webpage.chromium_pids(driver):
        for task in glob.glob('/proc/%d/task/*/schedstat' % pid):
            try:
                with open(task) as f:
                    threads[task] = int(f.read().split()[0])
            except OSError:
                continue
    return threads


def quiet_cpu(driver, started):
    """Chromium's CPU milliseconds per second over the quiet span after started. A thread that
    ends within the span loses its last share; one that starts counts whole."""
    begin, end = MISSION_QUIET
    time.sleep(max(0.0, started + begin - time.monotonic()))
    before = chromium_threads(driver)
    time.sleep(end - begin)
    after = chromium_threads(driver)
    spent = sum(ns - before.get(tid, 0) for tid, ns in after.items())
    return spent / 1e9 / (end - begin) * 1000


def open_page(driver, url):
    """The page once its window shows, by the test helpers but without their test hooks, so
    that an older build can be measured the same way."""
    driver.get(url)
    page = webpage.Page.__new__(webpage.Page)
    page.driver = driver
    page.wait_for(lambda: page.js("return getComputedStyle(document.getElementById('Form1'))"
                                  ".visibility === 'visible'"), 'the window', timeout=30)
    return page


def mission_cpu(driver, url):
    page = open_page(driver, url)
    time.sleep(SETTLE)
    page.click('Command1')  # the click lets the page start its sound
    started = time.monotonic()
    page.wait_for(lambda: not page.shown('Picture1'), 'the board', timeout=30)
    return quiet_cpu(driver, started)


def minimal_cpu(driver, url):
    fresh_load(driver, url)
    time.sleep(SETTLE)
    return quiet_cpu(driver, time.monotonic())


def cells_per_step(page):
    page.click('Command1')
    page.wait_for(lambda: not page.shown('Picture1'), 'the board', timeout=30)
    page.js(webpage.EVENT_SPY)  # from here on every cell painted is logged with its event
    steps = 8
    page.keys(*[Keys.ARROW_LEFT] * steps)  # along the bottom row, always grass
    page.wait_for(lambda: page.js("return window.__events.filter("
                                  "(e) => e.handling.startsWith('keydown')).length") >= steps,
                  'the steps', timeout=30)
    # Only the steps' own paints: a shell's blast may paint meanwhile.
    return page.js("return window.__paints.filter("
                   "(p) => p.during && p.during.startsWith('keydown')).length") / steps


# Each key-down's time stamp, and once the step it brings is painted, the time from it to the
# end of the frame that draws the step (a task queued from that frame's animation callback runs
# after the frame's rendering).
KEY_TO_PIXEL = """
window.__keyToPixel = [];
let pressed = null;
addEventListener('keydown', (e) => { pressed = e.timeStamp; }, true);
const paint = Module.page.Form1Page.paintCell;
Module.page.Form1Page.paintCell = (cell, picture, border) => {
  paint(cell, picture, border);
  if (pressed === null) return;
  const at = pressed;
  pressed = null;
  requestAnimationFrame(() => setTimeout(() => window.__keyToPixel.push(performance.now() - at)));
};
"""


def key_to_pixel(page, steps=12):
    """Milliseconds from each key-down to the frame showing its step, one key at a time."""
    page.click('Command1')
    page.wait_for(lambda: not page.shown('Picture1'), 'the board', timeout=30)
    page.js(KEY_TO_PIXEL)
    for n in range(steps):  # to and fro along the bottom row, always grass
        page.keys(Keys.ARROW_LEFT if n % 2 == 0 else Keys.ARROW_RIGHT)
        page.wait_for(lambda: page.js('return window.__keyToPixel.length') > n, 'the step',
                      timeout=30)
    return page.js('return window.__keyToPixel')


def spread(values, unit, digits=0):
    f = '%.' + str(digits) + 'f'
    return ('median ' + f + ' %s (' + f + '-' + f + ')') % (
        statistics.median(values), unit, min(values), max(values))


def main():
    folder = bench_folder()
    server = webpage.PageServer(folder)
    driver = webpage.open_browser()
    page_url, minimal_url = server.url, server.url + 'minimal.html'
    try:
        driver.execute_cdp_cmd('Network.enable', {})
        driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': True})
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': 800, 'height': 600, 'deviceScaleFactor': 1,
                                'mobile': False})
        page_fcp, minimal_fcp, ratios = [], [], []
        for _ in range(ROUNDS):
            page_fcp.append(fresh_load(driver, page_url))
            minimal_fcp.append(fresh_load(driver, minimal_url))
            ratios.append(page_fcp[-1] / minimal_fcp[-1])
        fresh_load(driver, page_url)
        time.sleep(1)  # until whatever started before the paint has finished
        first_view = driver.execute_script(FETCHED_BEFORE_PAINT)
        fresh_load(driver, minimal_url)
        time.sleep(1)
        minimal_view = driver.execute_script(FETCHED_BEFORE_PAINT)
        driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': False})
        page_cpu, floor_cpu = [], []
        for _ in range(ROUNDS):
            page_cpu.append(mission_cpu(driver, page_url))
            floor_cpu.append(minimal_cpu(driver, minimal_url))
        per_step = cells_per_step(open_page(driver, page_url))
        to_pixel = key_to_pixel(open_page(driver, page_url))
    finally:
        webpage.close_browser(driver)
        server.close()
    sizes = {url: gzip_size(folder, url) for url in first_view + minimal_view}
    shutil.rmtree(folder, ignore_errors=True)
    print('first view (fetched before the first paint), gzip -9:')
    print('  page:    %d files, %.1f KB' % (len(first_view),
                                            sum(sizes[u] for u in first_view) / 1024))
    for url in sorted(first_view, key=lambda u: -sizes[u]):
        print('    %6.1f KB  %s' % (sizes[url] / 1024, urllib.parse.urlparse(url).path))
    print('  minimal: %d files, %.1f KB' % (len(minimal_view),
                                            sum(sizes[u] for u in minimal_view) / 1024))
    print('first contentful paint, %d interleaved loads each, no cache:' % ROUNDS)
    print('  page:    ' + spread(page_fcp, 'ms'))
    print('  minimal: ' + spread(minimal_fcp, 'ms'))
    print('  page / minimal, load by load: ' + spread(ratios, 'x', 2))
    print('Chromium CPU, all processes, %.1f-%.1f s after the start of a mission (no cue can '
          'play yet) %.0f s after the load, %d rounds:' % (MISSION_QUIET + (SETTLE, ROUNDS)))
    print('  in a mission: ' + spread(page_cpu, 'ms/s', 1))
    print('  minimal page: ' + spread(floor_cpu, 'ms/s', 1))
    print('  ratio of medians: %.2f' % (statistics.median(page_cpu) /
                                         max(statistics.median(floor_cpu), 1e-9)))
    print('cells repainted per key step: %.1f' % per_step)
    print('key-down to the frame showing its step, %d steps: %s' % (
        len(to_pixel), spread(to_pixel, 'ms', 1)))


if __name__ == '__main__':
    main()
