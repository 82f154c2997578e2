# SPDX-License-Identifier: MIT
"""The game's page in a real headless Chromium: screens, keys, the F7 flash, artillery, the
mission's end, sound cues and quitting, all through clicks and keys as a player gives them."""

import io
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from PIL import Image, ImageChops
from selenium.webdriver.common.keys import Keys

import webpage
from webpage import Page, drive, route, START_CELL, TANKS, BLASTS, COLUMNS

VICTORY = ('Well done, You have disabled the mine field and made the world a safe place '
           'again !!!')
FAILURE = 'You have failed in your mission !!!'

# Where each button sits in the 800 x 600 window: its screen's one-pixel edge plus its place.
BUTTONS = {
    'Command1': (97, 201, 193, 33),
    'Command2': (97, 249, 193, 33),
    'Command3': (97, 297, 193, 73),
    'Command4': (273, 545, 249, 41),
}


def cue_sizes():
    return {os.path.getsize(os.path.join(webpage.REPO, 'art', 'sounds', 'sound%d.wav' % n)): n
            for n in (1, 2, 3)}


def open_ground(cells, mines):
    """Grass and control systems with no hidden mine: where the tank drives where it is sent."""
    return lambda c: cells[c]['picture'] in ('Image1', 'Image10') and c not in mines


def picture_is(cells, picture):
    return lambda c: cells[c]['picture'] == picture


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = webpage.PageServer()
        cls.driver = webpage.open_browser()

    @classmethod
    def tearDownClass(cls):
        webpage.close_browser(cls.driver)
        cls.server.close()

    def open(self, before_load=''):
        return Page(self.driver, self.server.url, before_load)

    def start_mission(self, page):
        page.click('Command1')
        page.wait_for(lambda: not page.shown('Picture1'), 'the board to show')
        return page.board()

    def find_mines(self, page):
        page.keys(Keys.F7)
        mines = {i for i, c in enumerate(page.board()) if c['framed']}
        page.wait_for(lambda: not any(c['framed'] for c in page.board()), 'the frames to go')
        return mines

    # Boards are random, and fewer than half let the tank reach all ten systems over open
    # ground. A test that needs a certain board starts missions on fresh pages until plan,
    # given the board and its mines, finds what it needs there (anything but None).
    BOARD_TRIES = 40

    def mission_with(self, plan, what):
        for _ in range(self.BOARD_TRIES):
            page = self.open()
            cells = self.start_mission(page)
            found = plan(cells, self.find_mines(page))
            if found is not None:
                return page, found
        self.fail('no board in %d missions where %s' % (self.BOARD_TRIES, what))

    def cues(self, page):
        sizes = cue_sizes()
        return [sizes.get(entry['size']) for entry in page.cues_started()]


class HeadquartersTest(PageTest):
    def test_page_loads_titled_with_its_icon_and_no_console_error(self):
        page = self.open()
        self.assertEqual(self.driver.title, 'Tarnwick')
        self.assertTrue(page.js("return document.querySelector('link[rel=icon]').href")
                        .endswith('pictures/icon-32.png'))
        self.assertEqual(page.console_errors(), [])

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
        self.assertEqual(shot.size, (800, 600))
        x, y, w, h = BUTTONS['Command1']
        # The bevel: white above and left, black below and right, the red face inside.
        self.assertEqual(shot.getpixel((x, y)), (255, 255, 255))
        self.assertEqual(shot.getpixel((x + w - 1, y + h - 1)), (0, 0, 0))
        self.assertEqual(shot.getpixel((x + 1, y + h - 2)), (128, 128, 128))
        self.assertEqual(shot.getpixel((x + 3, y + 3)), (255, 0, 0))

    def test_tab_moves_the_focus_in_the_windows_tab_order(self):
        page = self.open()
        order = []
        for _ in range(4):
            page.keys(Keys.TAB)
            order.append(page.focused())
        self.assertEqual(order, ['Command3', 'Command2', 'Command1', 'Form1'])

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
        webpage.REPO, 'build', 'default', 'src', 'ui', 'tarnwick-screenshots'))
    # The buttons' faces inside their bevels, and the credits line.
    TEXT = [(x + 2, y + 2, w - 4, h - 4) for x, y, w, h in BUTTONS.values()
            if (x, y) != (273, 545)] + [(57, 561, 201, 17)]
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
        where = [p for p in ((x, y) for y in range(600) for x in range(800))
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
        before = page.js('return Form1Page.stats.cellsPainted')
        page.keys(Keys.ARROW_RIGHT)
        self.assertEqual(page.js('return Form1Page.stats.cellsPainted') - before, 2)

    def test_keys_reach_the_game_only_while_the_window_holds_the_focus(self):
        # A right arrow on the headquarters screen, if the game gets it, sets the heading that
        # the next mission's first non-arrow key steps in: right rather than up.
        for holder, tabs, delivered in (('Picture1', 0, False), ('Command2', 2, False),
                                        ('Form1', 4, True)):
            with self.subTest(holder=holder):
                page = self.open()
                page.keys(*[Keys.TAB] * tabs)
                self.assertEqual(page.focused(), holder)
                page.keys(Keys.ARROW_RIGHT)
                self.start_mission(page)
                page.keys('x')
                self.assertEqual(page.tank()[0] == START_CELL + 1, delivered)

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
        page.keys(Keys.ARROW_DOWN, Keys.ARROW_RIGHT, Keys.SPACE, Keys.END)
        time.sleep(0.5)  # the browser scrolls smoothly, over several frames
        self.assertEqual(page.js('return [scrollX, scrollY]'), [0, 0])

    def test_f7_frames_the_hidden_mines_for_a_visible_moment_and_queues_keys_meanwhile(self):
        page = self.open()
        before = self.start_mission(page)
        page.keys(Keys.F7, Keys.ARROW_RIGHT)
        during = page.board()
        framed = [i for i, c in enumerate(during) if c['framed']]
        self.assertTrue(framed)
        self.assertTrue(all(during[i]['picture'] == 'Image1' for i in framed))
        self.assertEqual(page.tank(during)[0], START_CELL)  # the arrow waits for the flash
        shot = Image.open(io.BytesIO(page.screenshot_png())).convert('RGB')
        x, y = 80 + (framed[0] % COLUMNS) * 32, (framed[0] // COLUMNS) * 32
        self.assertEqual(shot.getpixel((x, y + 10)), (0, 0, 0), 'the frame is on screen')
        page.wait_for(lambda: page.tank()[0] == START_CELL + 1, 'the queued arrow')
        after = page.board()
        self.assertFalse(any(c['framed'] for c in after))
        self.assertEqual([c['picture'] for c in after[:300]], [c['picture'] for c in before[:300]])

    def test_a_held_f7_flashes_once_more_after_its_auto_repeats_not_once_per_repeat(self):
        page = self.open()
        self.start_mission(page)
        page.js("window.__framedPaints = 0; const paint = Form1Page.paintCell;"
                "Form1Page.paintCell = (cell, picture, border) => {"
                "  window.__framedPaints += border; paint(cell, picture, border); };")
        key = {'key': 'F7', 'code': 'F7', 'windowsVirtualKeyCode': 118}
        self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', dict(key, type='rawKeyDown'))
        for _ in range(10):  # auto-repeats while the flash holds
            self.driver.execute_cdp_cmd('Input.dispatchKeyEvent',
                                        dict(key, type='rawKeyDown', autoRepeat=True))
        self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', dict(key, type='keyUp'))
        mines = page.js('return window.__framedPaints')
        self.assertGreater(mines, 0)
        time.sleep(3)  # long enough for six flashes
        self.assertEqual(page.js('return window.__framedPaints'), 2 * mines)
        self.assertFalse(any(c['framed'] for c in page.board()))

    def test_a_shell_lands_four_seconds_into_the_mission(self):
        page = self.open()
        self.start_mission(page)
        started = time.monotonic()
        blast = page.wait_for(
            lambda: [i for i, c in enumerate(page.board()) if c['picture'] in BLASTS],
            'a blast', timeout=8)
        self.assertGreaterEqual(time.monotonic() - started, 3.8)
        frames = set()
        page.wait_for(lambda: frames.add(page.board()[blast[0]]['picture']) or len(frames) >= 3,
                      'the blast to animate', timeout=3)
        self.assertTrue(frames <= BLASTS | {None}, frames)
        page.wait_for(lambda: self.cues(page) == [2], 'the bang at the end of the blast')

    def test_driving_into_a_mine_fails_the_mission_and_ok_returns_to_headquarters(self):
        page, to_mine = self.mission_with(
            lambda cells, mines: route(cells, START_CELL, open_ground(cells, mines),
                                       lambda c: c in mines),
            'a mine is in reach')
        page.keys(*to_mine)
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
        for _ in range(5):  # a shell may land on the tank on the way: play another board
            page, mines = self.mission_with(self.mines_if_every_system_is_in_reach,
                                            'every system is in reach')
            if self.play_to_victory(page, mines):
                break
        else:
            self.fail('a shell hit the tank in five missions')
        self.assertEqual(page.js("return document.getElementById('Label2').textContent"),
                         VICTORY)
        self.assertTrue(page.shown('Image11'))
        self.assertFalse(page.shown('Image12'))
        self.assertEqual(self.cues(page).count(1), 10)
        page.click('Command5')
        self.assertTrue(page.shown('Picture1'))
        self.assertEqual(page.console_errors(), [])

    @staticmethod
    def mines_if_every_system_is_in_reach(cells, mines):
        systems = [i for i, c in enumerate(cells) if c['picture'] == 'Image10']
        ground = open_ground(cells, mines)
        if all(route(cells, START_CELL, ground, lambda c, s=s: c == s) is not None
               for s in systems):
            return mines
        return None

    def play_to_victory(self, page, mines):
        here = START_CELL
        while not page.shown('Frame1'):
            cells = page.board()
            keys = route(cells, here, open_ground(cells, mines), picture_is(cells, 'Image10'))
            if keys is None and any(c['picture'] in BLASTS for c in cells):
                # A shell's blast may be hiding the way or a system: look again once it is over.
                page.wait_for(lambda: not any(c['picture'] in BLASTS for c in page.board()),
                              'the blast to end', timeout=3)
                continue
            if keys is None:
                return False
            page.keys(*keys)
            here = drive(here, keys)
        return page.js("return document.getElementById('Label2').textContent") == VICTORY


class SoundTest(PageTest):
    def test_cues_start_when_a_system_is_smashed_and_when_the_tank_spins_in_mud(self):
        def ways(cells, mines):  # over grass alone, so no other cue can start on the way
            grass = lambda c: cells[c]['picture'] == 'Image1' and c not in mines
            to_system = route(cells, START_CELL, grass, picture_is(cells, 'Image10'))
            if to_system is None:
                return None
            to_mud = route(cells, drive(START_CELL, to_system), grass, picture_is(cells, 'Image2'))
            return None if to_mud is None else (to_system, to_mud)

        page, (to_system, to_mud) = self.mission_with(ways, 'a system and then mud are in reach')
        self.assertEqual(self.cues(page), [])
        page.keys(*to_system)
        page.wait_for(lambda: self.cues(page) == [1], 'cue 1')
        page.keys(*to_mud)
        page.wait_for(lambda: self.cues(page)[1:2] == [3], 'cue 3 from the mud spin')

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


if __name__ == '__main__':
    unittest.main()
