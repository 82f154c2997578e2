#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures what a whole mission costs Chromium in CPU with the page's sound and without it:
the same board (a fixed seed), the tank standing at its start while the artillery fires every
four seconds, each shell's blast and bang included. Rounds alternate between the page as built
and the page with no Web Audio at all, so that a busy machine weighs on both alike.

Three variants (see VARIANTS). Per variant: the CPU of all of Chromium's processes per second of
mission, split by process (browser, GPU, renderer, audio service, other), and the threads that
spent most, by process and thread name, so that it shows where a running or resting audio
context costs.

Figures on a busy two-core machine, ms of CPU a second: without Web Audio 5-7; cues at no volume
9-11 (1.5-1.6 times that); heard, 41-51, of which the browser process 25-32 and the GPU 9-12
are Chromium's window repainting its tab strip as the tab's sound indicator comes and goes with
each bang (with the browser's sound muted, --mute-audio, the heard page costs 11). The indicator
goes only after the tab has been silent a while: a page heard without a break (a tone far below
hearing) costs the browser process 2, but its audio device then runs all mission long, 23 in the
renderer and the audio service, so the sound rests between cues instead. A context kept running
between cues, or played through a media stream into an <audio> element, leaves the browser's
share as it is. Waking the sound just before a bang rather than as its blast starts brought the
page's own share (cues at no volume) from 10-13 to 9-11.

`python3 bench/missioncpu.py chromium firefox webkit` measures the same three variants in each
engine the page is tested in (tests/web/engines.py), each browser heard on a private PulseAudio
server: the CPU of all the browser's processes (and its driver's) per second of mission, and the
sound server's beside it.

Build the page first (bash scripts/web.sh build); TARNWICK_WEB_DIR measures another build.
TARNWICK_BENCH_ROUNDS and TARNWICK_MISSION_SECONDS change the rounds and the span.
Figures only, nothing is asserted."""

import collections
import glob
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'web'))
import webpage  # noqa: E402

ROUNDS = int(os.environ.get('TARNWICK_BENCH_ROUNDS', '2'))
SPAN = float(os.environ.get('TARNWICK_MISSION_SECONDS', '20'))
# Its first shells land away from the tank's start (the page tests' board).
SEED = 9817
# Long enough for the page's loading after the first view and its offline copy to finish.
SETTLE = 8.0
# The page as built; the same with every cue played at no volume, which is the sound's cost to
# the page and the browser's audio threads without the browser's own answer to a page that is
# heard (its tab's sound indicator); and the page with no Web Audio at all.
VARIANTS = {
    'with sound': '',
    'cues at no volume': """
const connect = AudioNode.prototype.connect;
AudioBufferSourceNode.prototype.connect = function (destination) {
  const silence = this.context.createGain();
  silence.gain.value = 0;
  connect.call(this, silence);
  return connect.call(silence, destination);
};""",
    'without Web Audio': 'delete window.AudioContext; delete window.OfflineAudioContext;',
}
def process_kind(pid):
    """Chromium rewrites its processes' command lines, arguments joined by spaces."""
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as f:
            line = f.read().replace(b'\0', b' ').decode(errors='replace')
    except OSError:
        return 'gone'
    kind = re.search(r'--type=(\S+)', line)
    if not kind:
        return 'browser'
    if kind.group(1) == 'utility':
        return 'audio service' if 'audio' in line.lower() else 'utility'
    return {'gpu-process': 'GPU'}.get(kind.group(1), kind.group(1))


def chromium_threads(driver):
    """CPU nanoseconds of every thread of Chromium's processes, by (pid, tid), with the kind of
    its process and the thread's name."""
    threads = {}
    for pid in webpage.chromium_pids(driver):
        kind = process_kind(pid)
        for task in glob.glob('/proc/%d/task/*' % pid):
            try:
                with open(task + '/schedstat') as f:
                    ns = int(f.read().split()[0])
                with open(task + '/comm') as f:
                    name = f.read().strip()
            except OSError:
                continue
            threads[(pid, int(task.rsplit('/', 1)[1]))] = (kind, name, ns)
    return threads


def mission(driver, server, before_load):
    page = webpage.Page(driver, server.url, before_load=before_load, seed=SEED)
    time.sleep(SETTLE)
    page.click('Command1')  # the click lets the page start its sound
    page.wait_for(lambda: not page.shown('Picture1'), 'the board', timeout=30)
    before = chromium_threads(driver)
    time.sleep(SPAN)
    after = chromium_threads(driver)
    by_process, by_thread = collections.Counter(), collections.Counter()
    for key, (kind, name, ns) in after.items():
        spent = (ns - before.get(key, (kind, name, 0))[2]) / 1e6 / SPAN
        by_process[kind] += spent
        by_thread[(kind, name)] += spent
    cues = page.js('return window.__cuesStarted.length')
    assert page.shown('Image8'), 'the mission ended early'
    return by_process, by_thread, cues


def main():
    server = webpage.PageServer()
    driver = webpage.open_browser()
    results = {name: [] for name in VARIANTS}
    try:
        for _ in range(ROUNDS):
            for name, before_load in VARIANTS.items():
                results[name].append(mission(driver, server, before_load))
    finally:
        webpage.close_browser(driver)
        server.close()
    print('Chromium CPU over %.0f s of a mission (shells every 4 s), %d rounds, ms/s:' %
          (SPAN, ROUNDS))
    totals = {}
    for name, runs in results.items():
        totals[name] = [sum(p.values()) for p, _, _ in runs]
        print('  %s: total %s; cues %s' % (name, ', '.join('%.1f' % t for t in totals[name]),
                                           [c for _, _, c in runs]))
        kinds = sorted({k for p, _, _ in runs for k in p})
        for kind in kinds:
            print('    %-14s %s' % (kind, ', '.join('%.1f' % p[kind] for p, _, _ in runs)))
        threads = collections.Counter()
        for _, t, _ in runs:
            threads.update({k: v / len(runs) for k, v in t.items()})
        print('    busiest threads (mean):')
        for (kind, thread), spent in threads.most_common(8):
            print('      %5.1f  %s / %s' % (spent, kind, thread))
    floor = max(statistics.median(totals['without Web Audio']), 1e-9)
    for name in list(VARIANTS)[:-1]:
        print('  %s / without Web Audio, ratio of medians: %.2f' % (
            name, statistics.median(totals[name]) / floor))


def cpu_ns(pids):
    total = 0
    for pid in pids:
        for task in glob.glob('/proc/%d/task/*/schedstat' % pid):
            try:
                with open(task) as f:
                    total += int(f.read().split()[0])
            except OSError:
                continue
    return total


def engine_mission(engine, root, variant):
    """A mission on a server of its own: the page's worker keeps the page it was first given,
    spies and all, for its address."""
    server = webpage.PageServer()
    try:
        return engine_mission_on(engine, server, root, variant)
    finally:
        server.close()


def engine_mission_on(engine, server, root, variant):
    import engines
    server.head_script = webpage.AUDIO_SPY + variant
    engine.goto(server.url + '?seed=%d' % SEED)
    engines.wait_until(lambda: engine.js("return window.Module?.page && "
                                         "Module.page.PageLife.state === 'playing'"), 'the page')
    time.sleep(SETTLE)
    engine.click('Command1')
    engines.wait_until(lambda: engine.js("return !!document.getElementById('Picture1')"
                                         ".closest('[hidden]')"), 'the board')
    pids, pulse = webpage.descendants(root), [engine.pulse.process.pid]
    pids |= webpage.descendants(root)
    before, before_pulse = cpu_ns(pids), cpu_ns(pulse)
    time.sleep(SPAN)
    spent = (cpu_ns(pids) - before) / 1e6 / SPAN
    spent_pulse = (cpu_ns(pulse) - before_pulse) / 1e6 / SPAN
    cues = engine.js('return window.__cuesStarted.length')
    return spent, spent_pulse, cues


def main_engines(names):
    import engines
    for name in names:
        engine_class = {e.name.lower(): e for e in engines.ENGINES}[name.lower()]
        engine = engine_class()
        root = {'Chromium': lambda: engine.driver.service.process.pid,
                'Firefox': lambda: engine.process.pid,
                'WebKit': lambda: engine.service.process.pid}[engine_class.name]()
        try:
            runs = {variant: [engine_mission(engine, root, VARIANTS[variant])
                              for _ in range(ROUNDS)] for variant in VARIANTS}
            print('%s, CPU over %.0f s of a mission, %d rounds, ms/s (browser; sound server; '
                  'cues):' % (engine.version(), SPAN, ROUNDS))
            for variant, results in runs.items():
                print('  %-18s %s' % (variant, '; '.join(
                    '%.1f, %.1f, %d' % r for r in results)))
        finally:
            engine.close()


if __name__ == '__main__':
    if len(sys.argv) > 1:
        main_engines(sys.argv[1:])
    else:
        main()
