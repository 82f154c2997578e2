# SPDX-License-Identifier: MIT
"""What the page does in every browser engine, written once and run in Chromium, Firefox ESR and
WebKitGTK: it loads without an error, switches its screens, the keys drive the tank, F7 frames
the mines, its sound plays, quitting leaves nothing that can fail, it plays offline after one
visit, it fits a phone either way round and it draws the twice-size art at a density of 2.
`-k Firefox` (or Chromium, WebKit) runs one engine's alone."""

import io
import os
import unittest

from PIL import Image
from selenium.webdriver.common.keys import Keys

import engines
import webpage
from webpage import BOARD, COLUMNS, HEIGHT, START_CELL, WIDTH, drive, picture_is, route

# One board for every engine (the Chromium suite's: see test_page.py).
SEED = 9817
FLASH_MS = 500
EARLY_MS = 10
ENDED = 'Tarnwick has ended. Reload the page to play again.'
# No cue may start later than this after the game asks for it.
CUE_LATE_MS = 30

# Runs first in every page: keeps each error the page meets (an uncaught exception, a rejected
# promise left unhandled, a file that failed to load, a console error) and counts the resizes
# the page is told of; and the sound spy of the Chromium suite.
HEAD_SCRIPT = """{
window.__pageErrors = [];
window.__resizes = 0;
addEventListener('error', (e) => __pageErrors.push(e.message ||
  'failed to load ' + ((e.target && (e.target.src || e.target.href)) || 'something')), true);
addEventListener('unhandledrejection', (e) => __pageErrors.push('unhandled: ' + e.reason));
addEventListener('resize', () => ++window.__resizes);
const consoleError = console.error;
console.error = function (...args) {
  __pageErrors.push(args.map(String).join(' '));
  return consoleError.apply(this, args);
};
""" + webpage.AUDIO_SPY + '}'

# The game in a frame of a phone's size, for an engine whose window cannot be made that narrow.
# It comes from another server than the game's, whose worker would answer it with the game.
PHONE_FRAME = """<!DOCTYPE html>
<html><head><link rel="icon" href="data:,"></head><body style="margin: 0; background: #333">
<iframe id="Phone" src="%s?seed=%d" width="390" height="844" style="border: 0"
  allow="screen-wake-lock; fullscreen"></iframe>
</body></html>"""


class EnginePage(webpage.Page):
    """One fresh load of the game in an engine: the Chromium suite's page, driven through the
    engine's own calls."""

    def __init__(self, engine, url):
        self.engine = engine
        self.driver = None
        engine.errors()  # what an earlier page left
        engine.goto(url)
        self.wait_for(lambda: self.js(
            "return getComputedStyle(document.getElementById('Form1')).visibility === 'visible'"
            " && window.Module?.page?.PageLife.state === 'playing'"),
            'the window to open')
        self.js(webpage.EVENT_SPY)

    @classmethod
    def already_open(cls, engine):
        """The game the engine shows now (in a frame the engine has entered), loaded by the
        test itself."""
        page = cls.__new__(cls)
        page.engine, page.driver = engine, None
        return page

    def js(self, script, *args):
        return self.engine.js(script, *args)

    def wait_for(self, condition, what, timeout=engines.DEADLINE):
        return engines.wait_until(condition, what, timeout)

    def click(self, command_id):
        self.engine.click(command_id)

    def keys(self, *keys):
        self.engine.keys(*keys)

    def errors(self):
        """Every error the page met so far, as its scripts and its engine saw them."""
        return (self.js('return window.__pageErrors || []') or []) + self.engine.errors()

    def screenshot_png(self):
        return self.engine.screenshot_png()


class EngineTest:
    """Starts one engine for its tests, and a server for the page. Mixed into a TestCase per
    engine below."""

    engine_class = None
    ratio = 1
    fonts = None

    @classmethod
    def setUpClass(cls):
        missing = engines.missing_tools(cls.engine_class)
        if missing:
            raise unittest.SkipTest('missing: ' + ', '.join(missing))
        cls.server = cls.serve()
        cls.frames = webpage.PageServer()
        cls.frames.frames = {'phone.html': PHONE_FRAME % (cls.server.url, SEED)}
        cls.engine = cls.engine_class(cls.ratio, cls.fonts)

    @classmethod
    def tearDownClass(cls):
        cls.engine.close()
        cls.frames.close()
        cls.server.close()

    @classmethod
    def serve(cls):
        server = webpage.PageServer(no_store=True)
        server.head_script = HEAD_SCRIPT
        return server

    def setUp(self):
        self.engine.leave_frame()
        self.engine.viewport(WIDTH, HEIGHT)

    def open(self, server=None, query=''):
        return EnginePage(self.engine, (server or self.server).url + '?seed=%d%s' % (SEED, query))

    def start_mission(self, page):
        page.click('Command1')
        page.wait_for(lambda: not page.shown('Picture1') and page.tank(), 'the board to show')
        return page.board()

    def assert_no_errors(self, page):
        self.assertEqual(page.errors(), [])

    def cue_numbers(self):
        return {os.path.getsize(os.path.join(webpage.REPO, 'art', 'sounds', 'sound%d.wav' % n)): n
                for n in (1, 2, 3)}

    def lateness(self, page):
        """Each cue started so far, by number and the event that brought it, with how long
        after the game asked for it the engine's audio clock reached the cue: none if the clock
        ran then; else the clock stood still (the sound rested) and the cue starts when it
        moves again, which the next news of it running dates: its time then, less how far the
        clock has run since the cue's."""
        numbers = self.cue_numbers()
        states = page.audio_states()
        late = []
        for cue in page.cues_started():
            if cue['state'] == 'running':
                waited = 0.0
            else:
                woke = [s for s in states if s['state'] == 'running' and s['at'] >= cue['at']]
                waited = (woke[0]['at'] - 1000 * (woke[0]['time'] - cue['time']) - cue['at']
                          if woke else float('inf'))
            late.append((numbers.get(cue['size']), cue['during'] or '', max(0.0, waited)))
        return late

    def first_shell(self, page):
        """Waits for the first shell's bang: the cue started, by its file's size."""
        sizes = {os.path.getsize(os.path.join(webpage.REPO, 'art', 'sounds', 'sound2.wav'))}
        return page.wait_for(lambda: [c for c in page.cues_started() if c['size'] in sizes],
                             'the first shell\'s bang')


class Behaviours(EngineTest):
    def test_the_page_loads_with_no_error(self):
        page = self.open()
        self.assertEqual(page.js('return document.title'), 'Tarnwick')
        self.assertTrue(page.shown('Picture1'))
        self.assert_no_errors(page)

    def test_the_buttons_switch_the_screens_and_start_a_mission(self):
        page = self.open()
        page.click('Command2')
        page.wait_for(lambda: page.shown('Picture2') and not page.shown('Picture1'),
                      'the briefing')
        page.click('Command4')
        page.wait_for(lambda: page.shown('Picture1') and not page.shown('Picture2'),
                      'the headquarters again')
        cells = self.start_mission(page)
        self.assertEqual(sum(c['picture'] == 'Image10' for c in cells), 10)
        self.assertEqual(page.tank(cells), (START_CELL, 'Image4'))
        self.assert_no_errors(page)

    def test_arrow_keys_drive_the_tank_and_an_edge_blocks_it(self):
        page = self.open()
        self.start_mission(page)
        page.keys(Keys.ARROW_DOWN)  # the bottom edge: the tank turns and stays
        page.wait_for(lambda: page.tank() == (START_CELL, 'Image6'), 'the tank to turn down')
        page.keys(Keys.ARROW_LEFT, Keys.ARROW_LEFT, Keys.ARROW_LEFT)
        page.wait_for(lambda: page.tank() == (START_CELL - 3, 'Image7'), 'three steps left')
        page.keys(Keys.ARROW_RIGHT)
        page.wait_for(lambda: page.tank() == (START_CELL - 2, 'Image5'), 'a step right')
        self.assert_no_errors(page)

    def test_f7_frames_the_hidden_mines_for_half_a_second(self):
        page = self.open()
        self.start_mission(page)
        since = len(page.paints())
        mines = page.mines()
        self.assertTrue(mines)
        paints = page.paints(since)
        framed = [p for p in paints if p['border']]
        unframed = [p for p in paints if p['during'] is None]
        self.assertEqual({p['picture'] for p in framed}, {'Image1'})
        self.assertGreaterEqual(unframed[0]['at'] - framed[-1]['at'], FLASH_MS - EARLY_MS)
        page.wait_for(lambda: not any(c['framed'] for c in page.board()), 'the frames to go')
        self.assert_no_errors(page)

    def test_the_first_shells_bang_plays_on_the_engines_sound_server(self):
        page = self.open()
        self.start_mission(page)
        bang = self.first_shell(page)[0]
        self.assertEqual(bang['state'], 'running')
        # The engine sends its sound to the private PulseAudio server.
        page.wait_for(self.engine.pulse.streams, 'a playback stream on the sound server')
        self.assert_no_errors(page)

    def test_quitting_leaves_a_black_page_that_resizing_and_turning_never_fail(self):
        page = self.open()
        page.click('Command3')
        page.wait_for(lambda: page.js('return document.body.innerText').strip() == ENDED,
                      'the black page')
        self.assertEqual(page.js('return Module.page.PageLife.state'), 'ended')
        resizes = page.js('return window.__resizes')
        # Upright and sideways, as a phone turned, then a window made smaller.
        for k, (width, height) in enumerate(((390 + 60, 844), (844, 450), (700, 500))):
            self.engine.viewport(width, height)
            page.wait_for(lambda: page.js('return window.__resizes') > resizes + k,
                          'the resize to %dx%d' % (width, height))
        self.assertEqual(page.js('return getComputedStyle(document.body).backgroundColor'),
                         'rgb(0, 0, 0)')
        self.assert_no_errors(page)

    def test_after_one_visit_the_page_plays_offline_with_sound(self):
        server = self.serve()  # of its own, to be shut
        try:
            page = self.open(server)
            page.wait_for(lambda: page.js('return !!navigator.serviceWorker.controller'),
                          'the service worker to keep the files')
        finally:
            server.close()
        page = self.open(server, '&offline')
        self.start_mission(page)
        page.keys(Keys.ARROW_RIGHT)
        page.wait_for(lambda: page.tank()[0] == START_CELL + 1, 'a step')
        self.first_shell(page)
        self.assert_no_errors(page)

    def test_the_window_fits_a_phone_upright_and_sideways(self):
        self.engine.goto(self.frames.url + 'phone.html')
        self.engine.enter_frame('Phone')
        page = EnginePage.already_open(self.engine)
        page.wait_for(lambda: page.js("return window.Module?.page?.PageLife.state === "
                                      "'playing'"), 'the game in the frame')
        self.start_mission(page)
        for width, height in ((390, 844), (844, 390)):
            with self.subTest(viewport=(width, height)):
                self.engine.leave_frame()
                self.engine.js("const f = document.getElementById('Phone');"
                               "f.width = arguments[0]; f.height = arguments[1];", width, height)
                self.engine.enter_frame('Phone')

                # As large as fits, but for the scale's rounding down to an even number of
                # device pixels a cell; centred; and nothing of the page out of view.
                def fitted():
                    x, y, w, h = page.rect('Form1')
                    fits = min(width / WIDTH, height / HEIGHT) - 2 / BOARD['cell']
                    scrolls = page.js('const e = document.documentElement;'
                                      'return e.scrollWidth > innerWidth || '
                                      'e.scrollHeight > innerHeight')
                    return (abs(w / h - 4 / 3) < 1e-3 and x >= 0 and y >= 0 and
                            x + w <= width + 0.01 and y + h <= height + 0.01 and
                            w >= WIDTH * fits and abs(x - (width - x - w)) <= 1 and
                            abs(y - (height - y - h)) <= 1 and not scrolls)
                page.wait_for(fitted, 'the window to fit %dx%d' % (width, height))
        page.keys(Keys.ARROW_RIGHT)
        page.wait_for(lambda: page.tank()[0] == START_CELL + 1, 'a step after the refit')
        self.assert_no_errors(page)


class Density(EngineTest):
    """A screen of twice the density gets the twice-size pictures, and only them."""

    ratio = 2

    def test_the_twice_size_art_is_drawn_and_only_it_is_loaded(self):
        page = self.open()
        self.assertEqual(page.js('return devicePixelRatio'), 2)
        self.start_mission(page)
        loaded = page.js("return performance.getEntriesByType('resource').map((r) => r.name)"
                         ".filter((n) => n.includes('/pictures/'))")
        self.assertTrue(any('@2x' in name for name in loaded))
        self.assertEqual([n for n in loaded if '@2x' not in n and 'icon-32' not in n], [])
        # The board's canvas has a pixel for each device pixel, and the tank is its art.
        self.assertEqual(page.js("return document.getElementById('Image8').width"),
                         2 * COLUMNS * BOARD['cell'])
        shot = Image.open(io.BytesIO(page.screenshot_png())).convert('RGB')
        self.assertEqual(shot.size, (2 * WIDTH, 2 * HEIGHT))
        cell = BOARD['cell']
        x = 2 * (BOARD['left'] + (START_CELL % COLUMNS) * cell)
        y = 2 * (BOARD['top'] + (START_CELL // COLUMNS) * cell)
        art = Image.open(os.path.join(webpage.REPO, 'art', 'pictures', 'image4-tank-up@2x.bmp'))
        self.assertEqual(list(shot.crop((x, y, x + 2 * cell, y + 2 * cell)).getdata()),
                         list(art.convert('RGB').getdata()))
        self.assert_no_errors(page)

class CueTiming(EngineTest):
    def rest_and_wake(self, page, times):
        """Wakes the sound on the headquarters times times, each time once it has rested: the
        page has timed that many wakes by the mission (and where all were quick, the sound
        rests in the mission too)."""
        for _ in range(times):
            page.click('Picture1')
            page.wait_for(lambda: page.js('return window.__audio && window.__audio.state') ==
                          'suspended', 'the sound to rest')

    def test_every_cue_starts_within_30_ms_of_the_games_asking(self):
        """The first bang of a mission, a bang in the middle of it, a smash from a key and the
        mud's whirr from a key: for a player whose first press starts the mission, and for one
        whose sound has rested and woken on the headquarters before."""
        for wakes in (0, 3):
            with self.subTest(wakes_before=wakes):
                self.play_every_cue(wakes)

    def play_every_cue(self, wakes):
        page = self.open()
        self.rest_and_wake(page, wakes)
        cells = self.start_mission(page)
        mines = page.mines()
        grass = lambda c: cells[c]['picture'] == 'Image1' and c not in mines
        to_system = route(cells, START_CELL, grass, picture_is(cells, 'Image10'))
        to_mud = route(cells, drive(START_CELL, to_system), grass, picture_is(cells, 'Image2'))
        self.assertTrue(to_system and to_mud, 'no way on the seed\'s board')
        # No cue can sound before the engine's audio first runs, a while after the first press.
        page.wait_for(lambda: page.js('return window.__audio && window.__audio.state') ==
                      'running', 'the sound to start')
        heard = lambda: [n for n, _, _ in self.lateness(page)]
        page.keys(*to_system[:-1])
        # The key that smashes comes once the sound may have rested, as the mud's does.
        self.after_rest(page)
        page.keys(to_system[-1])
        page.wait_for(lambda: 1 in heard(), 'the smash')
        page.wait_for(lambda: heard().count(2) >= 2, 'two shells\' bangs')
        self.after_rest(page)
        page.keys(*to_mud)
        page.wait_for(lambda: 3 in heard(), 'the mud\'s whirr')
        late = self.lateness(page)
        cases = {'first bang': [w for n, _, w in late if n == 2][0],
                 'bang mid-mission': [w for n, _, w in late if n == 2][1],
                 'smash from a key': [w for n, d, w in late if n == 1 and d.startswith('key')][0],
                 'mud whirr': [w for n, _, w in late if n == 3][0]}
        print('\n%s, %d wakes before, %s the mission; cues late by (ms): %s' % (
            self.engine.version(), wakes,
            ('resting in' if page.js('return Module.page.PageAudio.restsInMission')
             else 'running through'),
            ', '.join('%s %.1f' % case for case in cases.items())))
        for case, waited in cases.items():
            with self.subTest(case):
                self.assertLessEqual(waited, CUE_LATE_MS)
        self.assert_no_errors(page)

    def after_rest(self, page):
        """Waits until the sound rests, where the page lets it rest in a mission."""
        if page.js('return Module.page.PageAudio.restsInMission'):
            page.wait_for(lambda: page.js('return window.__audio.state') == 'suspended',
                          'the sound to rest')

class Art(EngineTest):
    """The window's art at a phone's scale and in the browser's stand-in fonts, by screenshot.
    The browser sees none of the system's fonts but DejaVu's, so that a caption's stand-in is
    not the same Liberation font the page brings."""

    fonts = ['/usr/share/fonts/truetype/dejavu']

    def shot(self):
        return Image.open(io.BytesIO(self.engine.screenshot_png())).convert('RGB')

    def test_the_buttons_bevels_show_on_every_side_at_a_phones_scale(self):
        self.engine.viewport(600, 900)
        self.engine.goto(self.frames.url + 'phone.html')
        self.engine.enter_frame('Phone')
        page = EnginePage.already_open(self.engine)
        page.wait_for(lambda: page.js("return window.Module?.page && "
                                      "Module.page.PageLife.state === 'playing' && "
                                      "document.fonts.status === 'loaded'"), 'the game')
        page_width = page.rect('Form1')[2]
        self.assertAlmostEqual(page_width / WIDTH, 0.4375)
        # The frame is at the page's corner, and a page pixel is a device pixel.
        buttons = {b: page.rect(b) for b in ('Command1', 'Command2', 'Command3')}
        self.engine.leave_frame()
        shot = self.shot()
        mean = lambda pixels, band: sum(p[band] for p in pixels) / len(pixels)
        for button, (x, y, w, h) in buttons.items():
            with self.subTest(button):
                # The device pixels wholly inside the button's two outer pixels on a side, each
                # a row (or column) along the middle half of the side: its bevel's two lines
                # fall in them.
                whole = lambda a, b: range(int(-(-a // 1)), int(b // 1))
                along_x = range(int(x + w / 4), int(x + 3 * w / 4))
                along_y = range(int(y + h / 4), int(y + 3 * h / 4))
                rows = lambda a, b: [[shot.getpixel((i, r)) for i in along_x]
                                     for r in whole(a, b)]
                columns = lambda a, b: [[shot.getpixel((c, j)) for j in along_y]
                                        for c in whole(a, b)]
                edge = 2 * max(1.0, page_width / WIDTH)  # device pixels, at a density of 1
                # The face is pure red: the dark lines below and right take a visible part of
                # its red away (blended into the face, where a browser blends them), the light
                # ones above and left add green.
                self.assertLess(min(mean(r, 0) for r in rows(y + h - edge, y + h)), 220,
                                'bottom bevel')
                self.assertLess(min(mean(c, 0) for c in columns(x + w - edge, x + w)), 220,
                                'right bevel')
                self.assertGreater(max(mean(r, 1) for r in rows(y, y + edge)), 100,
                                   'top bevel')
                self.assertGreater(max(mean(c, 1) for c in columns(x, x + edge)), 100,
                                   'left bevel')

    def headquarters(self, server):
        page = self.open(server)
        page.wait_for(lambda: page.js(
            "return document.fonts.status === 'loaded' && [...document.querySelectorAll("
            "'#Form1 button')].every((b) => !b.clientHeight || (b.scrollHeight <= "
            "b.clientHeight && b.scrollWidth <= b.clientWidth))"), 'the captions to fit')
        captioned = page.js("return [...document.querySelectorAll('#Form1 button, #Form1 .label')]"
                            ".filter((e) => e.clientHeight).map((e) => e.id)")
        return self.shot(), [page.rect(c) for c in captioned]

    def test_captions_stay_inside_their_buttons_in_the_browsers_stand_in_font(self):
        with_fonts, captioned = self.headquarters(self.server)
        # A server of its own, whose worker has kept no fonts, and which has none to give.
        server = self.serve()
        self.addCleanup(server.close)
        server.missing = {'fonts/LiberationSerif-Bold.woff2', 'fonts/LiberationSans-Regular.woff2'}
        stand_in, _ = self.headquarters(server)
        inside = lambda px, py: any(x <= px < x + w and y <= py < y + h
                                    for x, y, w, h in captioned)
        changed = [(px, py) for py in range(HEIGHT) for px in range(WIDTH)
                   if with_fonts.getpixel((px, py)) != stand_in.getpixel((px, py))]
        self.assertTrue(changed, 'the stand-in font looks the same: were the fonts kept?')
        self.assertEqual([p for p in changed if not inside(*p)][:10], [])


# Each engine's test classes: ChromiumBehaviours, FirefoxDensity, WebKitBehaviours...
for _engine in engines.ENGINES:
    for _kind in (Behaviours, CueTiming, Density, Art):
        _name = _engine.name + _kind.__name__
        globals()[_name] = type(_name, (_kind, unittest.TestCase), {'engine_class': _engine})
del _engine, _kind, _name


if __name__ == '__main__':
    unittest.main()
