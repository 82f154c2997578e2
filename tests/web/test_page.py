# SPDX-License-Identifier: MIT
"""The game's page in a real headless Chromium: screens, keys, the F7 flash, artillery, the
mission's end, sound cues and quitting, all through clicks and keys as a player gives them."""

import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageChops
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.keys import Keys

import webpage
from webpage import (Page, drive, open_ground, picture_is, route, tour, BLASTS, BOARD, COLUMNS,
                     DESIGN, HEIGHT, START_CELL, WIDTH)

VICTORY = ('Well done, You have disabled the mine field and made the world a safe place '
           'again !!!')
FAILURE = 'You have failed in your mission !!!'

# Every mission here starts from this seed. Its first board has a hidden mine four steps from
# the start over open ground; a control system seven steps away over grass, with mud next to
# it; and every system in reach over open ground, 71 steps nearest first. Its first 30 shells,
# two minutes of play, land neither on the bottom row, where the tank drives in most tests,
# nor on a control system, nor on any cell of those ways. Only the shells draw from the generator while the tank keeps
# out of mud, so their cells come in this order however the page's timers and the keys
# interleave: no shell ever hits the tank on these ways, on a fast machine or a slow one.
SEED = 9817

# How long F7 keeps the mines framed, and how often the artillery fires.
FLASH_MS = 500
ARTILLERY_MS = 4000
# A timer may fire a little before its time as the page's clock reads it (both are rounded);
# and when the machine is busy, late. The bounds allow for both.
EARLY_MS = 10
LATE_MS = 1000
# A held direction on the touch pad repeats after this long, then this often.
PAD_DELAY_MS = 500
PAD_EVERY_MS = 33
# The sound rests this long after the last cue ends or the last press.
AUDIO_REST_MS = 500
# A shell's bang comes this long after it lands, at the end of its blast.
BANG_DUE_MS = 600

# Stands in for the browser's screen wake lock, and keeps each lock asked for in __wakeLocks.
WAKE_LOCK_SPY = """
window.__wakeLocks = [];
Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: {
  request(type) {
    const lock = new EventTarget();
    Object.assign(lock, { type, released: false, release() {
      lock.released = true;
      lock.dispatchEvent(new Event('release'));
      return Promise.resolve();
    } });
    window.__wakeLocks.push(lock);
    return Promise.resolve(lock);
  } } });
"""

# Where each screen's button sits in the window: its screen's one-pixel edge plus its place.
BUTTONS = {name: webpage.form1design.window_place(webpage.DESIGN, name)
           for name in ('Command1', 'Command2', 'Command3', 'Command4')}


def cue_sizes():
    return {os.path.getsize(os.path.join(webpage.REPO, 'art', 'sounds', 'sound%d.wav' % n)): n
            for n in (1, 2, 3)}


# The codes the page gives the game for the arrow keys.
KEY_CODES = {Keys.ARROW_LEFT: DESIGN['keys']['left'], Keys.ARROW_UP: DESIGN['keys']['up'],
             Keys.ARROW_RIGHT: DESIGN['keys']['right'], Keys.ARROW_DOWN: DESIGN['keys']['down']}

# One step of a swipe along each arrow, in page pixels.
SWIPE_STEP = {Keys.ARROW_LEFT: (-20, 0), Keys.ARROW_RIGHT: (20, 0), Keys.ARROW_UP: (0, -20),
              Keys.ARROW_DOWN: (0, 20)}

class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = webpage.PageServer()
        cls.driver = webpage.open_browser()

    @classmethod
    def tearDownClass(cls):
        webpage.close_browser(cls.driver)
        cls.server.close()

    device = webpage.DESKTOP

    def open(self, before_load=''):
        return Page(self.driver, self.server.url, before_load, self.device, SEED)

    def start_mission(self, page):
        page.click('Command1')
        page.wait_for(lambda: not page.shown('Picture1'), 'the board to show')
        return page.board()

    def mission(self):
        """A fresh page's mission: the page, its board and the hidden mines."""
        page = self.open()
        cells = self.start_mission(page)
        return page, cells, page.mines(lambda: self.show_mines(page))

    def show_mines(self, page):
        page.keys(Keys.F7)

    def cues(self, page, blasts=True):
        """The cues started, by number; without those that end a blast, if blasts is False."""
        sizes = cue_sizes()
        return [sizes.get(entry['size']) for entry in page.cues_started()
                if blasts or entry['during'] != 'tick 3']

    def assert_each_cue_played_whole(self, page):
        """Every cue so far started on a running audio context, and the context never rested
        before the cue's end: on its own clock, which stands still while it rests."""
        rests = [s['time'] for s in page.audio_states() if s['state'] == 'suspended']
        for cue in page.cues_started():
            self.assertEqual(cue['state'], 'running', cue)
            self.assertEqual([t for t in rests if cue['time'] <= t < cue['time'] + cue['duration']],
                             [], 'the sound rested before the end of %s' % cue)

    def wake_quickly(self, page, press=None):
        """Presses on the headquarters, each time the sound has come to rest, until the page has
        seen it wake quickly often enough to let it rest in a mission too (a browser that wakes
        it slowly keeps it running through a mission)."""
        press = press or (lambda: page.click('Picture1'))

        def trusted():
            if page.js('return Module.page.PageAudio.restsInMission'):
                return True
            if page.js('return window.__audio ? window.__audio.state : "none"') in (
                    'none', 'suspended'):
                press()
            return False
        page.wait_for(trusted, 'quick wakes of the sound')

    def resting_in_mission(self, page):
        """Whether the sound rests, or, once the page has seen it wake slowly (as a busy machine
        may make it), runs on through the mission as it then must."""
        return page.js('return window.__audio.state === "suspended" || '
                       '!Module.page.PageAudio.restsInMission')

    def keys_to(self, cells, start, passable, goal):
        keys = route(cells, start, passable, goal)
        self.assertIsNotNone(keys, 'no way on the seed\'s board')
        return keys


class HeadquartersTest(PageTest):
    def test_page_loads_titled_with_its_icon_and_no_console_error(self):
        page = self.open()
        self.assertEqual(self.driver.title, 'Tarnwick')
        self.assertTrue(page.js("return document.querySelector('link[rel=icon]').href")
                        .endswith('pictures/icon-32.png'))
        self.assertEqual(page.console_errors(), [])

    def test_the_games_script_is_fetched_only_once_the_headquarters_has_painted(self):
        # What comes before the first paint is all the first view weighs.
        page = self.open()
        paint, game = page.js(
            "const paint = performance.getEntriesByName('first-contentful-paint')[0];"
            "const game = performance.getEntriesByName(new URL('tarnwick.js', location).href)[0];"
            "return [paint && paint.startTime, game && game.startTime];")
        self.assertIsNotNone(paint)
        self.assertIsNotNone(game)
        self.assertGreaterEqual(game, paint)

    def open_with_first(self, source):
        """The page as it opens, with source run in it before any script of its own."""
        script = self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                             {'source': source})
        self.addCleanup(self.driver.execute_cdp_cmd, 'Page.removeScriptToEvaluateOnNewDocument',
                        {'identifier': script['identifier']})
        webpage.emulate(self.driver, self.device)
        self.driver.get(self.server.url)
        page = Page.__new__(Page)
        page.driver = self.driver
        return page

    def test_a_click_before_the_games_core_runs_is_handled_once_it_does(self):
        # The core is held back until the test lets it go; the click waits for it meanwhile.
        hold_core = """
window.__coreHeld = new Promise((release) => { window.__releaseCore = release; });
for (const name of ['instantiate', 'instantiateStreaming']) {
  const instantiate = WebAssembly[name];
  WebAssembly[name] = (...args) => window.__coreHeld.then(() => instantiate(...args));
}"""
        page = self.open_with_first(hold_core)
        page.wait_for(lambda: page.js('return !!window.Module?.page'), "the game's script")
        page.click('Command1')
        self.assertEqual(page.js('return Module.page.PageLife.state'), 'opening')
        self.assertTrue(page.shown('Picture1'))
        page.js('window.__releaseCore()')
        page.wait_for(lambda: not page.shown('Picture1'), 'the board to show')

    def test_a_click_before_the_games_script_arrives_is_handled_once_it_does(self):
        # The page puts the game's script in after its first paint; here it waits for the test.
        hold_script = """
window.__scriptHeld = new Promise((release) => { window.__releaseScript = release; });
const append = Element.prototype.append;
Element.prototype.append = function (...nodes) {
  const game = nodes.find((n) => n.tagName === 'SCRIPT' && /tarnwick\\.js$/.test(n.src));
  if (!game) return append.apply(this, nodes);
  window.__scriptHeld.then(() => append.apply(this, nodes));
};"""
        page = self.open_with_first(hold_script)
        page.wait_for(lambda: page.js("return getComputedStyle(document.getElementById('Form1'))"
                                      ".visibility === 'visible'"), 'the window')
        page.click('Command1')
        self.assertEqual(page.js("return typeof Module.page"), 'undefined')
        page.js('window.__releaseScript()')
        page.wait_for(lambda: not page.shown('Picture1'), 'the board to show')

    def test_headquarters_shows_the_buttons_at_their_pixels_with_the_focus_on_its_screen(self):
        page = self.open()
        self.assertTrue(page.shown('Picture1'))
        self.assertEqual(page.focused(), 'Picture1')
        for button, place in BUTTONS.items():
            if button == 'Command4':
                continue  # on the briefing screen
            rect = page.js("const r = document.getElementById(arguments[0])"
                           ".getBoundingClientRect(); const w = document.getElementById('Form1')"
                           ".getBoundingClientRect(); return [r.left - w.left, r.top - w.top,"
                           " r.width, r.height];", button)
            self.assertEqual(tuple(rect), place, button)
        shot = Image.open(io.BytesIO(page.screenshot_png())).convert('RGB')
        self.assertEqual(shot.size, (WIDTH, HEIGHT))
        x, y, w, h = BUTTONS['Command1']
        # The bevel: white above and left, black below and right, the red face inside.
        self.assertEqual(shot.getpixel((x, y)), (255, 255, 255))
        self.assertEqual(shot.getpixel((x + w - 1, y + h - 1)), (0, 0, 0))
        self.assertEqual(shot.getpixel((x + 1, y + h - 2)), (128, 128, 128))
        self.assertEqual(shot.getpixel((x + 3, y + 3)), (255, 0, 0))

    def test_tab_moves_the_focus_in_the_windows_tab_order(self):
        page = self.open()
        order = []
        for _ in range(5):
            page.keys(Keys.TAB)
            order.append(page.focused())
        # The headquarters' buttons in the tab order, then out of the page to the browser's own
        # controls (nothing), then back to the window, first in the page: nothing else shows.
        buttons = [name for name in DESIGN['tabOrder'] if name.startswith('Command')]
        self.assertEqual(order, buttons[:3] + ['', 'Form1'])

    def test_your_mission_and_back_to_headquarters_switch_screens(self):
        page = self.open()
        page.click('Command2')
        self.assertFalse(page.shown('Picture1'))
        self.assertTrue(page.shown('Picture2'))
        self.assertEqual(page.js("const r = document.getElementById('Command4')"
                                 ".getBoundingClientRect(); return [r.left, r.top, r.width,"
                                 " r.height];"), list(BUTTONS['Command4']))
        page.click('Command4')
        self.assertTrue(page.shown('Picture1'))
        self.assertFalse(page.shown('Picture2'))
        self.start_mission(page)
        self.assertEqual(page.tank()[0], START_CELL)

    def test_chicken_out_ends_the_game_on_a_black_page_with_one_line(self):
        page = self.open()
        page.click('Command3')
        self.assertEqual(page.js('return document.body.innerText').strip(),
                         'Tarnwick has ended. Reload the page to play again.')
        self.assertIsNone(page.js("return document.getElementById('Form1')"))
        self.assertEqual(page.js('return getComputedStyle(document.body).backgroundColor'),
                         'rgb(0, 0, 0)')
        self.assertEqual(page.console_errors(), [])


class DesktopComparisonTest(PageTest):
    """The headquarters screen against the desktop window's, captured at the same size: they
    differ only inside the captions, where two engines render the text."""

    SCREENSHOTS = os.environ.get('TARNWICK_SCREENSHOTS', os.path.join(
        webpage.REPO, 'build', 'default', 'tests', 'ui', 'tarnwick-screenshots'))
    # The buttons' faces inside their bevels, and the credits line.
    TEXT = [(x + 2, y + 2, w - 4, h - 4) for name, (x, y, w, h) in BUTTONS.items()
            if name != 'Command4'] + [webpage.form1design.window_place(DESIGN, 'Label3')]
    # The two JPEG decoders may round a channel differently by a few levels.
    DECODER_TOLERANCE = 8

    def desktop_capture(self):
        if not os.path.exists(self.SCREENSHOTS):
            self.skipTest('the desktop window is not built: ' + self.SCREENSHOTS)
        out = tempfile.mkdtemp(prefix='tarnwick-desktop-')
        self.addCleanup(shutil.rmtree, out, ignore_errors=True)
        env = {k: v for k, v in os.environ.items()
               if k not in ('QT_QPA_PLATFORM', 'WAYLAND_DISPLAY')}
        subprocess.run(['xvfb-run', '--auto-servernum',
                        '--server-args=-screen 0 1024x768x24 -nolisten tcp',
                        self.SCREENSHOTS, out], env=env, check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return Image.open(os.path.join(out, 'headquarters.png')).convert('RGB')

    def test_headquarters_matches_the_desktop_window_outside_the_text(self):
        desktop = self.desktop_capture()
        page = Image.open(io.BytesIO(self.open().screenshot_png())).convert('RGB')
        self.assertEqual(page.size, desktop.size)
        diff = ImageChops.difference(page, desktop).convert('L')
        mask = Image.new('L', diff.size, 255)
        for x, y, w, h in self.TEXT:
            mask.paste(0, (x, y, x + w, y + h))
        outside = ImageChops.multiply(diff, mask)
        worst = outside.getextrema()[1]
        where = [p for p in ((x, y) for y in range(HEIGHT) for x in range(WIDTH))
                 if outside.getpixel(p) > self.DECODER_TOLERANCE][:5] if worst else []
        self.assertLessEqual(worst, self.DECODER_TOLERANCE, 'differs at %s' % where)
        # Both draw their captions: every text area holds dark text pixels in both.
        for x, y, w, h in self.TEXT:
            for name, shot in (('page', page), ('desktop', desktop)):
                area = shot.crop((x, y, x + w, y + h)).convert('L')
                self.assertLess(area.getextrema()[0], 64, '%s has no text at %s' % (name, (x, y)))


class MissionTest(PageTest):
    def test_start_mission_shows_ten_control_systems_and_the_tank_at_its_start(self):
        page = self.open()
        cells = self.start_mission(page)
        self.assertEqual(page.focused(), 'Form1')
        self.assertEqual(sum(c['picture'] == 'Image10' for c in cells), 10)
        self.assertEqual(page.tank(cells), (START_CELL, 'Image4'))
        self.assertTrue(all(c['picture'] is not None and not c['framed'] for c in cells))

    def test_arrow_keys_move_the_tank_along_the_bottom_row_and_edges_block_it(self):
        page = self.open()
        self.start_mission(page)
        page.keys(Keys.ARROW_DOWN)  # the bottom edge: the tank turns and stays
        self.assertEqual(page.tank(), (START_CELL, 'Image6'))
        page.keys(*[Keys.ARROW_LEFT] * 9)  # eight cells to the left edge, and one blocked
        self.assertEqual(page.tank(), (START_CELL - 8, 'Image7'))
        page.keys(Keys.ARROW_RIGHT, 'x', ' ')  # any other key steps on in the last heading
        self.assertEqual(page.tank(), (START_CELL - 5, 'Image5'))
        page.keys(*[Keys.ARROW_RIGHT] * 20)
        self.assertEqual(page.tank(), (START_CELL + 11, 'Image5'))

    def test_a_key_step_repaints_two_cells(self):
        page = self.open()
        self.start_mission(page)
        page.keys(Keys.ARROW_RIGHT)
        self.assertEqual([(p['cell'], p['picture']) for p in page.paints()
                          if p['during'] == 'keydown 39'],
                         [(START_CELL, 'Image1'), (START_CELL + 1, 'Image5')])

    def test_keys_reach_the_game_only_while_the_window_holds_the_focus(self):
        # A right arrow on the headquarters screen, if the game gets it, sets the heading that
        # the next mission's first non-arrow key steps in: right rather than up.
        for holder, tabs, delivered in (('Picture1', 0, False), ('Command2', 2, False),
                                        ('Form1', 5, True)):
            with self.subTest(holder=holder):
                page = self.open()
                page.keys(*[Keys.TAB] * tabs)
                self.assertEqual(page.focused(), holder)
                page.keys(Keys.ARROW_RIGHT)
                self.start_mission(page)
                page.keys('x')
                self.assertEqual(page.tank()[0] == START_CELL + 1, delivered)

    def test_tab_on_a_mission_leaves_the_focus_on_the_window(self):
        # No control shows on a mission: the focus has nowhere to go, and the keys after Tab
        # still reach the game.
        page = self.open()
        self.start_mission(page)
        page.keys(Keys.TAB)
        self.assertEqual(page.focused(), 'Form1')
        page.keys(Keys.ARROW_LEFT)
        self.assertIn('keydown %d' % KEY_CODES[Keys.ARROW_LEFT],
                      [e['handling'] for e in page.events()])

    def test_the_screen_is_kept_awake_on_a_mission_and_nowhere_else(self):
        page = self.open(WAKE_LOCK_SPY)
        asked = lambda: page.js('return window.__wakeLocks.length')
        held = lambda: page.js('return window.__wakeLocks.filter((l) => !l.released).length')
        # The page shown again (as after the phone's screen was off) asks again on a mission only.
        shown_again = "document.dispatchEvent(new Event('visibilitychange'))"
        page.js(shown_again)
        self.assertEqual(asked(), 0, 'asked for at headquarters')
        cells = self.start_mission(page)
        page.wait_for(lambda: held() == 1, 'the screen to be kept awake on the mission')
        mines = page.mines(lambda: self.show_mines(page))
        page.keys(*self.keys_to(cells, START_CELL, open_ground(cells, mines),
                                lambda c: c in mines))
        page.wait_for(lambda: page.shown('Frame1'), 'the outcome panel')
        page.wait_for(lambda: held() == 0, 'the screen let go of once the mission is over')
        page.click('Command5')
        page.js(shown_again)
        self.assertEqual(asked(), 1, 'asked for again off the mission')

    def test_hiding_the_screen_with_the_focus_hands_it_to_the_window(self):
        page = self.open()
        page.click('Command2')
        self.assertEqual(page.focused(), 'Form1')
        page.click('Command4')
        self.assertEqual(page.focused(), 'Form1')

    def test_the_games_keys_do_not_scroll_the_page(self):
        page = self.open()
        self.start_mission(page)
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': 400, 'height': 300, 'deviceScaleFactor': 1,
                                     'mobile': False})
        # Once the page has handled a key, the browser scrolls unless the key was cancelled.
        page.js("window.__uncancelled = []; addEventListener('keydown', (e) => {"
                "  if (!e.defaultPrevented) window.__uncancelled.push(e.key); });")
        # F7 too: in Chrome and Firefox its own default switches caret browsing on.
        page.keys(Keys.ARROW_DOWN, Keys.ARROW_RIGHT, Keys.SPACE, Keys.END, Keys.F7)
        self.assertEqual(page.tank()[0], START_CELL + 3)  # all four reached the game
        self.assertIn('keydown %d' % DESIGN['keys']['f7'], [e['handling'] for e in page.events()])
        self.assertEqual(page.js('return window.__uncancelled'), [])
        self.assertEqual(page.js('return [scrollX, scrollY]'), [0, 0])

    def test_f7_frames_the_hidden_mines_for_a_visible_moment_and_queues_keys_meanwhile(self):
        page = self.open()
        before = self.start_mission(page)
        # When the browser first draws a frame with a mine framed, and the colour the board
        # holds then in the middle of that mine's left frame line.
        page.js("const paint = Module.page.Form1Page.paintCell;"
                "Module.page.Form1Page.paintCell = (cell, picture, border) => {"
                "  paint(cell, picture, border);"
                "  if (!border || '__frameShown' in window) return;"
                "  window.__frameShown = null;"
                "  requestAnimationFrame(() => {"
                "    const canvas = document.getElementById('Image8'), n = canvas.width / 20;"
                "    const rgb = canvas.getContext('2d').getImageData((cell % 20) * n,"
                "      Math.floor(cell / 20) * n + n / 2, 1, 1).data.slice(0, 3);"
                "    window.__frameShown = { at: performance.now(), rgb: Array.from(rgb) };"
                "  });"
                "};")
        since = len(page.paints())
        page.keys(Keys.F7, Keys.ARROW_RIGHT)
        page.wait_for(lambda: page.tank()[0] == START_CELL + 1, 'the queued arrow')
        paints = page.paints(since)
        framed = [p for p in paints if p['border']]
        # The flash's end: the frames go, then the arrow that came meanwhile is handled.
        unframed = [p for p in paints if p['during'] is None][:len(framed)]
        step = [p for p in paints[paints.index(unframed[-1]) + 1:]
                if p['cell'] in (START_CELL, START_CELL + 1)]
        self.assertTrue(framed)
        self.assertEqual({p['picture'] for p in framed}, {'Image1'})
        self.assertEqual([(p['cell'], p['border']) for p in unframed],
                         [(p['cell'], 0) for p in framed])
        held = unframed[0]['at'] - framed[-1]['at']
        self.assertGreaterEqual(held, FLASH_MS - EARLY_MS)
        self.assertLess(held, FLASH_MS + LATE_MS)
        shown = page.js('return window.__frameShown')
        self.assertTrue(shown and framed[-1]['at'] <= shown['at'] <= unframed[0]['at'],
                        'no frame drawn while the mines were framed: %s' % shown)
        self.assertEqual(shown['rgb'], [0, 0, 0])
        self.assertGreaterEqual(step[0]['at'], unframed[-1]['at'])
        # As before the flash but for the step (and a shell's blast, should one be on).
        after = page.board()
        self.assertFalse(any(c['framed'] for c in after))
        self.assertEqual([i for i, (b, a) in enumerate(zip(before, after))
                          if a['picture'] != b['picture'] and a['picture'] not in BLASTS],
                         [START_CELL, START_CELL + 1])

    def test_a_held_f7s_auto_repeats_bring_no_second_flash_but_a_fresh_press_does(self):
        page = self.open()
        self.start_mission(page)
        since = len(page.paints())
        # F7 held down, its auto-repeats, let go and pressed again, all within one task of the
        # page's, so that all of it comes while the first flash holds however busy the machine.
        page.js("""
            const form = document.getElementById('Form1');
            const key = (type, repeat) => form.dispatchEvent(new KeyboardEvent(type,
              { key: 'F7', code: 'F7', keyCode: 118, repeat, bubbles: true, cancelable: true }));
            key('keydown', false);
            for (let n = 0; n < 10; ++n) key('keydown', true);
            key('keyup', false);
            key('keydown', false);
            key('keyup', false);
        """)
        page.keys(Keys.ARROW_RIGHT)  # handled after the flashes
        page.wait_for(lambda: page.tank()[0] == START_CELL + 1, 'the arrow after the flashes')
        framings = [p['cell'] for p in page.paints(since) if p['border']]
        mines = framings[:len(set(framings))]
        self.assertTrue(mines)
        self.assertEqual(framings, mines * 2)

    def test_a_shell_lands_four_seconds_into_the_mission(self):
        page = self.open()
        before = self.start_mission(page)
        page.wait_for(lambda: 2 in self.cues(page), 'the bang at the end of the blast')
        events = page.events()
        started = next(e['at'] for e in events if e['handling'] == 'click 1')
        fired = next(e['at'] for e in events if e['handling'] == 'tick 1')
        self.assertGreaterEqual(fired - started, ARTILLERY_MS - EARLY_MS)
        self.assertLess(fired - started, ARTILLERY_MS + LATE_MS)
        # Five frames on the shell's cell, one a tick of the blast's timer; on the next tick the
        # bang, and the cell's own picture again.
        blast = [p for p in page.paints() if p['during'] == 'tick 3'][:6]
        cell = blast[0]['cell']
        self.assertEqual([(p['cell'], p['picture']) for p in blast],
                         [(cell, 'Image9_%d' % k) for k in range(1, 6)] +
                         [(cell, before[cell]['picture'])])
        bang = page.cues_started()[0]
        self.assertEqual(bang['during'], 'tick 3')
        self.assertTrue(blast[-2]['at'] <= bang['at'] <= blast[-1]['at'], (bang, blast))

    def test_driving_into_a_mine_fails_the_mission_and_ok_returns_to_headquarters(self):
        page, cells, mines = self.mission()
        page.keys(*self.keys_to(cells, START_CELL, open_ground(cells, mines),
                                lambda c: c in mines))
        page.wait_for(lambda: page.shown('Frame1'), 'the outcome panel')
        self.assertEqual(page.js("return document.getElementById('Label2').textContent"),
                         FAILURE)
        self.assertTrue(page.shown('Image12'))
        self.assertFalse(page.shown('Image11'))
        cues = self.cues(page)
        self.assertEqual(cues[-2:], [2, 2], 'the mine going off and its blast ending')
        page.click('Command5')
        self.assertTrue(page.shown('Picture1'))
        self.assertFalse(page.shown('Frame1'))
        self.assertEqual(page.console_errors(), [])

    def test_smashing_every_control_system_wins_and_ok_returns_to_headquarters(self):
        page, cells, mines = self.mission()
        keys = tour(cells, START_CELL, open_ground(cells, mines),
                    [i for i, c in enumerate(cells) if c['picture'] == 'Image10'])
        self.assertIsNotNone(keys, 'a system out of reach on the seed\'s board')
        page.keys(*keys)
        page.wait_for(lambda: page.shown('Frame1'), 'the outcome panel')
        self.assertEqual(page.js("return document.getElementById('Label2').textContent"),
                         VICTORY)
        self.assertTrue(page.shown('Image11'))
        self.assertFalse(page.shown('Image12'))
        self.assertEqual(self.cues(page).count(1), 10)
        page.click('Command5')
        self.assertTrue(page.shown('Picture1'))
        self.assertEqual(page.console_errors(), [])


class SoundTest(PageTest):
    def test_cues_start_when_a_system_is_smashed_and_when_the_tank_spins_in_mud(self):
        page, cells, mines = self.mission()
        # Over grass alone, so that no other cue can start on the way; a shell's bang may,
        # wherever it lands, and is left out.
        grass = lambda c: cells[c]['picture'] == 'Image1' and c not in mines
        to_system = self.keys_to(cells, START_CELL, grass, picture_is(cells, 'Image10'))
        to_mud = self.keys_to(cells, drive(START_CELL, to_system), grass,
                              picture_is(cells, 'Image2'))
        self.assertEqual(self.cues(page, blasts=False), [])
        page.keys(*to_system)
        page.wait_for(lambda: self.cues(page, blasts=False) == [1], 'cue 1')
        page.keys(*to_mud)
        page.wait_for(lambda: self.cues(page, blasts=False)[:2] == [1, 3],
                      'cue 3 from the mud spin')

    def test_the_sound_rests_while_no_cue_can_play_and_runs_for_the_next(self):
        page = self.open()
        self.wake_quickly(page)
        self.start_mission(page)
        page.wait_for(lambda: self.resting_in_mission(page),
                      'the sound to rest')
        # The first shell's blast wakes it ahead of the bang, late in the blast rather than as
        # the shell lands.
        page.wait_for(lambda: self.cues(page) == [2], 'the first shell')
        self.assertEqual(page.cues_started()[0]['state'], 'running')
        landed = next(e['at'] for e in page.events() if e['handling'] == 'tick 1')
        woke = next(s['at'] for s in page.audio_states()
                    if s['state'] == 'running' and s['at'] > landed)
        self.assertGreater(woke - landed, BANG_DUE_MS / 2)
        page.wait_for(lambda: self.resting_in_mission(page),
                      'the sound to rest again')
        self.assert_each_cue_played_whole(page)

    def test_a_key_as_a_blast_begins_leaves_the_sound_running_for_its_bang(self):
        # The key comes the moment the first shell's blast starts: the sound that key wakes
        # rests half a second later unless the blast still runs, and its bang comes at 0.6 s.
        page = self.open()
        page.js("""
            const setTimer = Module.page.Form1Page.setTimer;
            Module.page.Form1Page.setTimer = (n, enabled, ...rest) => {
              setTimer(n, enabled, ...rest);
              if (n !== 3 || !enabled || window.__keyed) return;
              window.__keyed = true;
              setTimeout(() => document.getElementById('Form1').dispatchEvent(
                new KeyboardEvent('keydown', { key: 'ArrowDown', code: 'ArrowDown',
                                               bubbles: true, cancelable: true })));
            };""")
        self.wake_quickly(page)
        self.start_mission(page)
        page.wait_for(lambda: self.cues(page) == [2], 'the first shell')
        self.assertIn('keydown 40', [e['handling'] for e in page.events()])
        page.wait_for(lambda: self.resting_in_mission(page),
                      'the sound to rest after the bang')
        self.assert_each_cue_played_whole(page)

    def test_where_the_sound_wakes_slowly_it_runs_through_the_mission(self):
        # Every wake of this page's sound takes 50 ms, too long for a key's cue to wait.
        page = self.open(before_load="""
            const resume = AudioContext.prototype.resume;
            AudioContext.prototype.resume = function () {
              return new Promise((later) => setTimeout(later, 50)).then(() => resume.call(this));
            };""")
        page.click('Picture1')
        page.wait_for(lambda: page.js('return window.__audio.state') == 'suspended',
                      'the sound to rest on the headquarters')
        self.start_mission(page)
        started = page.js('return performance.now()')
        page.wait_for(lambda: self.cues(page) == [2], 'the first shell')
        bang = page.cues_started()[0]
        self.assertEqual(bang['state'], 'running')
        self.driver.execute_async_script(
            'const [until, done] = arguments; setTimeout(done, until - performance.now())',
            bang['at'] + bang['duration'] * 1000 + AUDIO_REST_MS + 300)
        self.assertFalse(page.js('return Module.page.PageAudio.restsInMission'))
        self.assertEqual([s for s in page.audio_states()
                          if s['at'] > started and s['state'] != 'running'], [])

    def test_the_game_plays_silently_without_web_audio(self):
        page = self.open(before_load='delete window.AudioContext;'
                                     'delete window.OfflineAudioContext;')
        self.start_mission(page)
        page.keys(Keys.ARROW_RIGHT)
        self.assertEqual(page.tank()[0], START_CELL + 1)
        self.assertEqual(page.console_errors(), [])


class SeedTest(PageTest):
    def first_board(self, query):
        page = Page(self.driver, self.server.url + query)
        return page, [c['picture'] for c in self.start_mission(page)]

    def test_a_seed_in_the_address_gives_the_same_first_board_on_every_load(self):
        _, seven = self.first_board('?seed=7')
        self.assertEqual(seven.count('Image10'), 10)
        self.assertEqual(self.first_board('?seed=7')[1], seven)
        self.assertNotEqual(self.first_board('?seed=8')[1], seven)

    def test_a_bad_seed_is_ignored_with_one_console_warning(self):
        for query in ('?seed=seven', '?seed=4294967296', '?seed=-1', '?seed='):
            page, board = self.first_board(query)
            warnings = [entry['message'] for entry in self.driver.get_log('browser')
                        if entry['level'] == 'WARNING' and entry['source'] == 'console-api']
            self.assertEqual(len(warnings), 1, (query, warnings))
            self.assertIn('seed', warnings[0], query)
            self.assertEqual(board.count('Image10'), 10, query)


class PhoneTest(PageTest):
    """A phone held upright, played by touch alone: taps on the buttons, the F7 control, swipes
    and taps on the board and the direction pad."""

    device = webpage.PHONE

    def start_mission(self, page):
        page.tap(*page.centre('Command1'))
        page.wait_for(lambda: not page.shown('Picture1'), 'the board to show')
        return page.board()

    def show_mines(self, page):
        page.tap(*page.centre('F7'))

    def pad(self, page, key):
        return page.centre('Pad') if key is None else page.js(
            "const r = document.querySelector('#Pad [data-key=\"' + arguments[0] + '\"]')"
            ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];",
            KEY_CODES[key])

    def test_a_mission_plays_by_swipes_taps_and_the_pad_to_a_step_and_a_smash(self):
        page, cells, mines = self.mission()
        keys = self.keys_to(cells, START_CELL, open_ground(cells, mines),
                            picture_is(cells, 'Image10'))
        systems = sum(c['picture'] == 'Image10' for c in cells)
        here = START_CELL
        steps = {Keys.ARROW_LEFT: (-1, 0), Keys.ARROW_RIGHT: (1, 0), Keys.ARROW_UP: (0, -1),
                 Keys.ARROW_DOWN: (0, 1)}
        for k, key in enumerate(keys):
            nxt = drive(here, [key])
            way = k % 3
            if way == 0:  # a swipe that starts anywhere on the board
                dx, dy = steps[key]
                page.swipe(*page.cell_centre(here), dx * 60, dy * 60)
            elif way == 1:  # a tap on the cell the tank drives onto
                page.tap(*page.cell_centre(nxt))
            else:
                page.tap(*self.pad(page, key))
            page.wait_for(lambda: page.tank()[0] == nxt, 'the step %d of %s' % (k, keys))
            here = nxt
        page.wait_for(lambda: 1 in self.cues(page), 'the smash')
        self.assertEqual(sum(c['picture'] == 'Image10' for c in page.board()), systems - 1)
        self.assertEqual(page.focused(), 'Form1')
        self.assertEqual(page.console_errors(), [])

    def pad_to_a_system(self, page, cells, mines):
        """Drives by the pad to the grass cell beside a control system; returns that cell and the
        arrow that smashes the system."""
        grass = lambda c: cells[c]['picture'] == 'Image1' and c not in mines
        keys = self.keys_to(cells, START_CELL, grass, picture_is(cells, 'Image10'))
        here = START_CELL
        for key in keys[:-1]:
            nxt = drive(here, [key])
            page.tap(*self.pad(page, key))
            page.wait_for(lambda: page.tank()[0] == nxt, 'a step on the way')
            here = nxt
        return here, keys[-1]

    def swipe_on_to_the_smash(self, page, x, y, smash):
        """Moves the finger that is down at (x, y) on along the arrow `smash` and lifts it: the
        system is smashed, the sound rests after, and every cue played whole."""
        dx, dy = SWIPE_STEP[smash]
        for k in (1, 2, 3):
            page.touch('touchMove', x + dx * k, y + dy * k)
        page.touch('touchEnd')
        page.wait_for(lambda: 1 in self.cues(page), 'the smash')
        page.wait_for(lambda: self.resting_in_mission(page),
                      'the sound to rest after the smash')
        self.assert_each_cue_played_whole(page)

    def test_a_finger_on_the_board_wakes_the_sound_for_the_cue_its_step_brings(self):
        page = self.open()
        # No shell falls: nothing but the finger wakes the sound.
        page.js("const form = Module.page.Form1Page, setTimer = form.setTimer;"
                "form.setTimer = (n, ...rest) => { if (n !== 1) setTimer(n, ...rest); };")
        self.wake_quickly(page, lambda: page.tap(*page.centre('Picture1')))
        cells = self.start_mission(page)
        mines = page.mines(lambda: self.show_mines(page))
        here, smash = self.pad_to_a_system(page, cells, mines)
        # With the sound at rest, the finger that smashes the system comes down, stays longer
        # than the sound's rest delay, and swipes on.
        page.wait_for(lambda: self.resting_in_mission(page),
                      'the sound to rest')
        x, y = page.cell_centre(here)
        page.touch('touchStart', x, y)
        page.wait_for(lambda: page.js('return window.__audio.state') == 'running',
                      'the finger to wake the sound')
        self.driver.execute_async_script(
            'setTimeout(arguments[arguments.length - 1], arguments[0])', AUDIO_REST_MS + 300)
        self.swipe_on_to_the_smash(page, x, y, smash)

    def test_a_finger_held_through_a_bang_keeps_the_sound_awake_for_its_step(self):
        page = self.open()
        self.wake_quickly(page, lambda: page.tap(*page.centre('Picture1')))
        cells = self.start_mission(page)
        mines = page.mines(lambda: self.show_mines(page))
        here, smash = self.pad_to_a_system(page, cells, mines)
        # The finger comes down as the first shell's blast starts and stays until the sound
        # would have rested after the bang, then swipes onto the system.
        page.wait_for(lambda: 'tick 1' in [e['handling'] for e in page.events()], 'a shell')
        x, y = page.cell_centre(here)
        page.touch('touchStart', x, y)
        page.wait_for(lambda: self.cues(page) == [2], 'the bang')
        bang = page.cues_started()[0]
        self.driver.execute_async_script(
            'const [until, done] = arguments; setTimeout(done, until - performance.now())',
            bang['at'] + bang['duration'] * 1000 + AUDIO_REST_MS + 300)
        self.swipe_on_to_the_smash(page, x, y, smash)

    def placed(self, page):
        """Which of the pad and the F7 control show."""
        return [c for c in ('Pad', 'F7')
                if page.js("return getComputedStyle(document.getElementById(arguments[0]))"
                           ".display !== 'none'", c)]

    def test_outside_a_mission_the_pad_and_f7_are_gone_and_a_swipe_drives_nothing(self):
        page = self.open()
        self.assertEqual(self.placed(page), [], 'headquarters')
        page.tap(*page.centre('Command2'))
        page.wait_for(lambda: page.shown('Picture2'), 'the briefing')
        self.assertEqual(self.placed(page), [], 'briefing')
        page.tap(*page.centre('Command4'))
        page.wait_for(lambda: page.shown('Picture1'), 'headquarters')
        cells = self.start_mission(page)
        self.assertEqual(self.placed(page), ['Pad', 'F7'], 'mission')
        mines = page.mines(lambda: self.show_mines(page))
        for key in self.keys_to(cells, START_CELL, open_ground(cells, mines),
                                lambda c: c in mines):
            page.tap(*self.pad(page, key))
        page.wait_for(lambda: page.shown('Frame1'), 'the outcome panel')
        self.assertEqual(self.placed(page), [], 'outcome')
        # A swipe on the board beside the panel, then OK: the game is handed the OK alone.
        # (Chromium makes no click of a tap that comes right after a swipe: OK is clicked.)
        since = len(page.events())
        page.swipe(*page.cell_centre(START_CELL), 60, 0)
        page.click('Command5')
        page.wait_for(lambda: page.shown('Picture1'), 'headquarters')
        self.assertEqual([e['handling'] for e in page.events()[since:]], ['click 5'])

    def test_a_held_pad_direction_repeats_like_a_held_key_and_stops_on_release(self):
        page = self.open()
        self.start_mission(page)
        page.touch('touchStart', *self.pad(page, Keys.ARROW_LEFT))
        # Along the bottom row, always grass, to the left edge eight cells away.
        page.wait_for(lambda: page.tank() == (START_CELL - 8, 'Image7'), 'the edge')
        page.touch('touchEnd')
        # As a held key repeats: half a second after the press, then every 33 ms (each a
        # little late when the machine is busy).
        held = [e['at'] for e in page.events()
                if e['handling'] == 'keydown %d' % KEY_CODES[Keys.ARROW_LEFT]]
        self.assertGreaterEqual(len(held), 8)
        self.assertGreaterEqual(held[1] - held[0], PAD_DELAY_MS - EARLY_MS)
        self.assertLess(held[1] - held[0], PAD_DELAY_MS + LATE_MS)
        every = sorted(b - a for a, b in zip(held[1:], held[2:]))
        self.assertLess(every[len(every) // 2], PAD_EVERY_MS * 3, every)
        page.touch('touchStart', *self.pad(page, Keys.ARROW_RIGHT))
        page.touch('touchEnd')
        page.wait_for(lambda: page.tank()[0] == START_CELL - 7, 'one step back')
        since = len(page.paints())
        # A held direction repeats half a second after the press, then every 33 ms: a timer of
        # the page's due after that runs after such a repeat would have been handled.
        self.driver.execute_async_script(
            'setTimeout(arguments[arguments.length - 1], arguments[0])', 600)
        self.assertEqual(page.js('return document.querySelectorAll(".held").length'), 0)
        self.assertEqual([p for p in page.paints(since)
                          if (p['during'] or '').startswith('keydown')], [])
        self.assertEqual(page.tank(), (START_CELL - 7, 'Image5'))

    def test_the_window_fits_and_refits_on_rotation_and_resize(self):
        page = self.open()
        self.start_mission(page)
        landscape = {'type': 'landscapePrimary', 'angle': 90}
        for width, height, ratio, orientation in ((390, 844, 3, None), (844, 390, 3, landscape),
                                                  (820, 1180, 2, None), (1100, 700, 1, None)):
            with self.subTest(viewport=(width, height)):
                metrics = dict(webpage.PHONE, width=width, height=height,
                               deviceScaleFactor=ratio)
                if orientation:
                    metrics['screenOrientation'] = orientation
                webpage.emulate(self.driver, metrics)

                def fitted():
                    x, y, w, h = page.rect('Form1')
                    fits = min(width / WIDTH, height / HEIGHT)
                    return (abs(w / h - 4 / 3) < 1e-3 and x >= 0 and y >= 0 and
                            x + w <= width + 0.01 and y + h <= height + 0.01 and
                            w >= WIDTH * fits * 0.94 and abs(x - (width - x - w)) <= 1 and
                            abs(y - (height - y - h)) <= 1)
                page.wait_for(fitted, 'the window to fit %dx%d' % (width, height))
                self.assertEqual(page.js('return [document.documentElement.scrollWidth <= '
                                         'innerWidth, document.documentElement.scrollHeight <= '
                                         'innerHeight, scrollX, scrollY]'), [True, True, 0, 0])
                # Every cell as wide as the next, a whole number of device pixels.
                canvas = page.js("const c = document.getElementById('Image8');"
                                 "return [c.width, c.height, c.getBoundingClientRect().width];")
                self.assertEqual(canvas[0] % 20, 0)
                self.assertEqual(canvas[0] * 17, canvas[1] * 20)
                self.assertAlmostEqual(canvas[2] * ratio, canvas[0], places=3)
                window = page.rect('Form1')
                for control in ('Pad', 'F7', 'Fullscreen'):
                    if not page.js("return document.getElementById(arguments[0])"
                                   ".classList.contains('placed')", control):
                        continue
                    x, y, w, h = page.rect(control)
                    self.assertTrue(x + w <= window[0] or x >= window[0] + window[2] or
                                    y + h <= window[1] or y >= window[1] + window[3], control)
                    self.assertTrue(x >= 0 and y >= 0 and x + w <= width and y + h <= height)
                if (width, height) in ((390, 844), (844, 390)):
                    self.assertTrue(page.js("return document.getElementById('Pad')"
                                            ".classList.contains('placed')"))
        page.swipe(*page.cell_centre(START_CELL), 60, 0)
        page.wait_for(lambda: page.tank()[0] == START_CELL + 1, 'a swipe after the refit')
        # No gesture zooms or scrolls the page: every touch is the game's.
        self.assertEqual(page.js("return getComputedStyle(document.body).touchAction"), 'none')


class DensityTest(PageTest):
    """A screen of twice the density shows the twice-size pictures, pixel for pixel."""

    device = dict(webpage.DESKTOP, deviceScaleFactor=2)

    def art(self, name):
        return Image.open(os.path.join(webpage.REPO, 'art', 'pictures', name)).convert('RGB')

    def test_the_headquarters_and_a_tile_are_the_twice_size_art_and_only_it_is_loaded(self):
        page = self.open()
        shot = Image.open(io.BytesIO(page.screenshot_png())).convert('RGB')
        self.assertEqual(shot.size, (2 * WIDTH, 2 * HEIGHT))
        # The headquarters right of the buttons, where no caption is: the screen's one-pixel
        # edge first, then the picture.
        area = (2 * 320, 2 * 8, 2 * 792, 2 * 540)
        picture = self.art('picture1-headquarters@2x.jpg').crop(
            (area[0] - 2, area[1] - 2, area[2] - 2, area[3] - 2))
        worst = ImageChops.difference(shot.crop(area), picture).getextrema()
        self.assertLessEqual(max(band[1] for band in worst),
                             DesktopComparisonTest.DECODER_TOLERANCE)
        self.start_mission(page)
        shot = Image.open(io.BytesIO(page.screenshot_png())).convert('RGB')
        cell = BOARD['cell']
        x = 2 * (BOARD['left'] + (START_CELL % COLUMNS) * cell)
        y = 2 * (BOARD['top'] + (START_CELL // COLUMNS) * cell)
        tile = shot.crop((x, y, x + 64, y + 64))
        self.assertIsNone(ImageChops.difference(tile, self.art('image4-tank-up@2x.bmp')).getbbox())
        loaded = page.js("return performance.getEntriesByType('resource').map((r) => r.name)"
                         ".filter((n) => n.includes('/pictures/'))")
        self.assertTrue(any('@2x' in name for name in loaded))
        self.assertEqual([n for n in loaded if '@2x' not in n and 'icon-32' not in n], [])


class OfflineTest(PageTest):
    """The page keeps itself for playing without a network, and Chromium would install it."""

    @classmethod
    def setUpClass(cls):
        cls.server = webpage.PageServer()
        cls.driver = webpage.open_browser(network_log=True)

    def visit(self, server):
        page = Page(self.driver, server.url)
        page.wait_for(lambda: page.js('return !!navigator.serviceWorker.controller'),
                      'the service worker to keep the files', timeout=30)
        return page

    def served_copy(self):
        """A copy of the built page served on a port of its own, for a test to build on."""
        folder = tempfile.mkdtemp(prefix='tarnwick-build-')
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        shutil.copytree(webpage.PAGE_DIR, folder, dirs_exist_ok=True)
        server = webpage.PageServer(folder)
        self.addCleanup(server.close)
        return folder, server

    def build_next(self, folder):
        """The next build in folder: another page, and the worker the build writes for it."""
        page_file = os.path.join(folder, 'index.html')
        with open(page_file, encoding='utf-8') as f:
            text = f.read()
        with open(page_file, 'w', encoding='utf-8') as f:
            f.write(text.replace('<title>', '<meta name="build" content="next">\n<title>'))
        built = [os.path.join(root, name) for root, _, names in os.walk(folder) for name in names]
        subprocess.run([sys.executable, os.path.join(webpage.REPO, 'src', 'web', 'offline.py'),
                        folder, os.path.join(webpage.REPO, 'src', 'web', 'sw.js')] + built,
                       check=True)

    def count_loads(self):
        """Every load of a page in this tab from now on counts itself, in the tab's session
        storage (sessionStorage.loads)."""
        script = self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {
            'source': 'sessionStorage.loads = Number(sessionStorage.loads || 0) + 1;'})
        self.addCleanup(self.driver.execute_cdp_cmd, 'Page.removeScriptToEvaluateOnNewDocument',
                        {'identifier': script['identifier']})

    def wait_for_next_build(self, page):
        def next_build_running():
            try:
                return page.js("return !!document.querySelector('meta[name=build]') && "
                               "window.Module?.page?.PageLife.state === 'playing'")
            except WebDriverException:  # between the two pages
                return False
        page.wait_for(next_build_running, 'the next build to take over', timeout=30)

    def test_the_manifest_and_service_worker_pass_the_installability_check(self):
        self.visit(self.server)
        errors = self.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})
        self.assertEqual(errors['installabilityErrors'], [])
        manifest = self.driver.execute_async_script(
            "fetch('manifest.webmanifest').then((r) => r.json()).then(arguments[0])")
        self.assertEqual((manifest['name'], manifest['theme_color']), ('Tarnwick', '#000000'))
        self.assertEqual(sorted((i['sizes'], i['purpose']) for i in manifest['icons']),
                         [('192x192', 'any'), ('512x512', 'any'), ('512x512', 'maskable')])

    def kept(self):
        """The caches the page's origin keeps: by name, the paths of their files, and whether
        the page they keep is the next build's."""
        return self.driver.execute_async_script("""
            const done = arguments[0];
            const one = (name) => caches.open(name)
              .then((cache) => Promise.all([cache.keys(), cache.match('index.html')]))
              .then(([requests, page]) => Promise.all([
                requests.map((r) => new URL(r.url).pathname).sort(),
                page ? page.text().then((text) => text.includes('name="build"')) : null]));
            caches.keys()
              .then((names) => Promise.all(names.map(one))
                .then((kept) => Object.fromEntries(names.map((name, i) => [name, kept[i]]))))
              .then(done);""")

    def test_a_new_build_replaces_the_kept_one_whole_on_the_next_visit(self):
        folder, server = self.served_copy()
        self.visit(server)
        kept = list(self.kept().values())
        self.assertEqual(len(kept), 1, 'the caches kept after one visit')
        files = kept[0][0]
        self.assertIn('/tarnwick.wasm', files)
        self.build_next(folder)
        # The kept build opens, fetches the next and reloads into it on the headquarters screen.
        self.driver.get(server.url + '?seed=%d' % SEED)
        page = Page.__new__(Page)
        page.driver = self.driver
        self.wait_for_next_build(page)
        # One cache, with every file again and the next build's page.
        self.assertEqual(list(self.kept().values()), [[files, True]])
        self.start_mission(page)
        self.assertEqual(page.tank()[0], START_CELL)

    def test_a_new_build_found_mid_mission_takes_over_once_back_at_headquarters(self):
        folder, server = self.served_copy()
        self.visit(server)
        self.count_loads()
        page = Page(self.driver, server.url, seed=SEED)  # a load the kept build answers
        page.js('window.__before = true')
        cells = self.start_mission(page)
        self.build_next(folder)
        page.driver.execute_async_script(
            'navigator.serviceWorker.getRegistration().then((r) => r.update())'
            '.then(() => arguments[0]())')

        def waiting_or_reloaded():
            try:
                return page.driver.execute_async_script(
                    'if (!window.__before) return arguments[0](true);'
                    'navigator.serviceWorker.getRegistration().then((r) =>'
                    '  arguments[0](!!r.waiting && r.waiting.state === "installed"))')
            except WebDriverException:  # between two pages
                return True
        page.wait_for(waiting_or_reloaded, 'the next build to be fetched and wait')
        self.assertEqual(page.js('return [window.__before, Number(sessionStorage.loads)]'),
                         [True, 1], 'reloaded mid-mission')
        # Meanwhile the page goes on with its own build's files, and the mission with it, to
        # the mine and the outcome panel: all the while without a reload.
        self.assertFalse(page.driver.execute_async_script(
            "fetch('./').then((r) => r.text())"
            ".then((text) => arguments[0](text.includes('name=\"build\"')))"),
            'the page answered is the next build\'s')
        mines = page.mines()
        page.keys(*self.keys_to(cells, START_CELL, open_ground(cells, mines),
                                lambda c: c in mines))
        page.wait_for(lambda: page.shown('Frame1'), 'the outcome panel')
        self.assertEqual(page.js('return [window.__before, Number(sessionStorage.loads), '
                                 "!!document.querySelector('meta[name=build]')]"),
                         [True, 1, False])
        self.assertTrue(page.driver.execute_async_script(
            'navigator.serviceWorker.getRegistration()'
            '.then((r) => arguments[0](!!r.waiting))'))
        # Back at headquarters the next build takes over: one reload.
        page.click('Command5')
        self.wait_for_next_build(page)
        self.assertEqual(page.js('return Number(sessionStorage.loads)'), 2)
        self.assertTrue(page.shown('Picture1'))

    def test_after_one_visit_a_reload_without_network_plays_with_sound(self):
        server = webpage.PageServer()  # of its own, to be shut
        try:
            self.visit(server)
        finally:
            server.close()
        # Nothing but the worker's kept files can answer now: the server is gone with its
        # connections, and the browser's own cache is emptied and off.
        self.driver.execute_cdp_cmd('Network.enable', {})
        self.driver.execute_cdp_cmd('Network.clearBrowserCache', {})
        self.driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        self.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        webpage.answers(self.driver)  # the visit's
        try:
            try:
                page = Page(self.driver, server.url + '?offline', seed=SEED)
            except (AssertionError, WebDriverException) as e:
                self.fail('the page did not open: %s; its files: %s' % (
                    getattr(e, 'msg', None) or e, webpage.answers(self.driver)))
            self.start_mission(page)
            page.keys(Keys.ARROW_RIGHT)
            page.wait_for(lambda: page.tank()[0] == START_CELL + 1, 'a step')
            # The first shell's bang, from the kept sound.
            page.wait_for(lambda: self.cues(page) == [2], 'the first shell')
            self.assertEqual(page.console_errors(), [])
            # Every file of the reload, the page itself and the sounds among them, came from the
            # worker's kept files.
            answered = webpage.answers(self.driver)
            self.assertIn(server.url + '?offline&seed=%d' % SEED, answered)
            for n in (1, 2, 3):
                self.assertIn(server.url + 'sounds/sound%d.wav' % n, answered)
            self.assertEqual({url: how for url, how in answered.items()
                              if how != 'worker: cache-storage'}, {})
        finally:
            self.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
                'offline': False, 'latency': 0, 'downloadThroughput': -1,
                'uploadThroughput': -1})
            self.driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': False})


if __name__ == '__main__':
    unittest.main()
