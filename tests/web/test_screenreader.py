# SPDX-License-Identifier: MIT
"""The page as a screen reader takes it in: Chromium's accessibility tree, read through the
DevTools protocol after real key events, and the words the live regions carry; axe-core's check
of every screen; and a mission won knowing only what a screen reader says."""

import os
import re
import unittest

from selenium.webdriver.common.keys import Keys

import webpage
from test_page import FAILURE, VICTORY, PageTest
from webpage import open_ground, route, tour, COLUMNS, ROWS, START_CELL

AXE = os.path.join(webpage.REPO, 'build', 'test-tools', 'node_modules', 'axe-core', 'axe.min.js')

# Every message either live region is given, as a screen reader hears it: the browser tells
# it a region's text once a frame, and only when the text changed since the last frame (so the
# same words again only once the region was emptied for a frame). The region, the words and
# when (ms, the page's clock), from the moment the listener is set.
LISTEN = """
window.__said = [];
const last = {};
(function listen() {
  for (const region of ['Told', 'Warned']) {
    const words = document.getElementById(region).textContent;
    if (words && region in last && words !== last[region])
      window.__said.push({ region, words, at: performance.now() });
    last[region] = words;
  }
  requestAnimationFrame(listen);
})();
"""

# What each picture the canvas shows is named in the grid.
NAMES = {'Image1': 'grass', 'Image2': 'mud', 'Image3': 'rock', 'Image10': 'control system',
         'Image4': 'tank', 'Image5': 'tank', 'Image6': 'tank', 'Image7': 'tank'}
MINES = re.compile(r'(\d+) mines?: (.*)\.')


class Heard:
    """What a screen reader has of the page: its accessibility tree and the live regions."""

    def __init__(self, page):
        self.page = page
        page.js(LISTEN)

    def tree(self):
        nodes = self.page.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
        return {n['nodeId']: n for n in nodes if not n.get('ignored')}

    @staticmethod
    def role(node):
        return node.get('role', {}).get('value')

    @staticmethod
    def name(node):
        return node.get('name', {}).get('value', '')

    @staticmethod
    def property(node, name):
        for p in node.get('properties', []):
            if p['name'] == name:
                return p['value']
        return None

    def board(self):
        """The grid's cell names in board order, and the cell the focused control's active
        descendant is (None without one)."""
        tree = self.tree()
        grids = [n for n in tree.values() if self.role(n) == 'grid']
        assert len(grids) == 1, 'expected one grid, found %d' % len(grids)
        rows = [tree[i] for i in grids[0]['childIds'] if i in tree]
        assert [self.role(r) for r in rows] == ['row'] * ROWS
        cells = [tree[i] for r in rows for i in r['childIds'] if i in tree]
        assert [self.role(c) for c in cells] == ['gridcell'] * (ROWS * COLUMNS)
        focused = [n for n in tree.values() if (self.property(n, 'focused') or {}).get('value')
                   and self.role(n) != 'RootWebArea']
        active = self.property(focused[0], 'activedescendant') if focused else None
        at = None
        if active:
            node = active['relatedNodes'][0]['backendDOMNodeId']
            at = [c['backendDOMNodeId'] for c in cells].index(node)
        return [self.name(c) for c in cells], at

    def said(self, since=0):
        return self.page.js('return window.__said.slice(arguments[0])', since)

    def count(self):
        return self.page.js('return window.__said.length')

    def wait_to_hear(self, region, pattern, since=0):
        """The first message in region since the since-th that matches pattern."""
        def heard():
            return next((m for m in self.said(since)
                         if m['region'] == region and re.fullmatch(pattern, m['words'])), None)
        try:
            return self.page.wait_for(heard, '%s to say %r' % (region, pattern))
        except AssertionError as e:
            raise AssertionError('%s; heard %s' % (e, [(m['region'], m['words'])
                                                      for m in self.said(since)])) from None


class ScreenReaderPage(PageTest):
    def open_heard(self):
        page = self.open()
        return page, Heard(page)

    def start_by_keys(self, page):
        """Start Mission with Tab and Enter, from the headquarters screen's focus."""
        for _ in range(10):
            if page.focused() == 'Command1':
                break
            page.keys(Keys.TAB)
        self.assertEqual(page.focused(), 'Command1')
        page.keys(Keys.ENTER)
        page.wait_for(lambda: not page.shown('Picture1'), 'the board to show')

    def assert_said_soon(self, page, message):
        """The message was raised within a second of the event whose handling showed what it
        tells: the last one the game was handed before it."""
        handed = max(e['at'] for e in page.events() if e['at'] <= message['at'])
        self.assertLess(message['at'] - handed, 1000, message)

    def axe_faults(self, page):
        """A function giving the serious and critical faults axe-core finds on the page as it
        is, each with the screen named."""
        if not os.path.exists(AXE):
            self.skipTest('axe-core is not installed: ' + AXE)
        with open(AXE, encoding='utf-8') as f:
            page.js(f.read())

        def faults(screen):
            result = page.driver.execute_async_script(
                'axe.run(document, { resultTypes: ["violations"] }).then(arguments[0]);')
            return [(screen, v['id'], v['impact'], [n['target'] for n in v['nodes']])
                    for v in result['violations'] if v['impact'] in ('serious', 'critical')]
        return faults


class ScreenReaderTest(ScreenReaderPage):
    def test_the_board_is_a_grid_of_what_each_cell_shows_and_its_active_cell_is_the_tank(self):
        page, heard = self.open_heard()
        self.start_by_keys(page)
        names, at = heard.board()
        self.assertEqual(at, START_CELL)
        # The grid says what the canvas shows, hidden mines as grass; the canvas itself is not
        # in the tree.
        self.assertEqual(names, [NAMES[c['picture']] for c in page.board()])
        self.assertNotIn('canvas', {Heard.role(n).lower() for n in heard.tree().values()})
        since = heard.count()
        page.keys(Keys.ARROW_LEFT)
        heard.wait_to_hear('Told', r'North .*', since)
        names, at = heard.board()
        self.assertEqual((at, names[START_CELL - 1], names[START_CELL]),
                         (START_CELL - 1, 'tank', 'grass'))
        # The step's words: what lies next to the tank each way, the board's edge below it.
        around = [names[at - COLUMNS], names[at + 1], 'edge', names[at - 1]]
        self.assertEqual(heard.said(since)[0]['words'],
                         'North %s, east %s, south %s, west %s.' % tuple(around))

    def test_each_screen_is_named_and_the_briefing_offers_its_whole_text(self):
        page, heard = self.open_heard()

        def groups():
            return [n for n in heard.tree().values() if Heard.role(n) == 'group']
        self.assertEqual([Heard.name(n) for n in groups()], ['Headquarters'])
        page.click('Command2')
        page.wait_for(lambda: page.shown('Picture2'), 'the briefing')
        briefing = groups()
        self.assertEqual([Heard.name(n) for n in briefing], ['Mission briefing'])
        described = Heard.property(briefing[0], 'describedby') or {}
        words = page.js("return document.getElementById('Picture2Words').textContent")
        self.assertTrue(words.startswith('Mission briefing.') and 'arrow keys' in words, words)
        self.assertEqual([n.get('idref') for n in described.get('relatedNodes', [])],
                         ['Picture2Words'])

    def test_each_event_is_said_in_its_live_region_within_a_second_of_showing(self):
        page, heard = self.open_heard()
        self.start_by_keys(page)
        cells = page.board()
        # Against the edge twice: the same words are said again, not swallowed.
        since = heard.count()
        page.keys(Keys.ARROW_DOWN)
        self.assert_said_soon(page, heard.wait_to_hear('Told', r'Blocked: edge\.', since))
        again = heard.count()
        page.keys(Keys.ARROW_DOWN)
        self.assert_said_soon(page, heard.wait_to_hear('Told', r'Blocked: edge\.', again))
        # Two keys handled within one frame: both are said, in one message.
        again = heard.count()
        page.js("for (const n of [1, 2]) document.getElementById('Form1').dispatchEvent("
                "new KeyboardEvent('keydown', { key: 'ArrowDown', code: 'ArrowDown' }));")
        heard.wait_to_hear('Told', r'Blocked: edge\. Blocked: edge\.', again)
        # F7 tells the mines as their frames show, before they go.
        since = heard.count()
        flashes = page.js('return window.__paints.length')
        mines = page.mines()
        told = heard.wait_to_hear('Told', MINES.pattern, since)
        self.assertLess(told['at'], max(p['at'] for p in page.paints(flashes)))
        self.assert_said_soon(page, told)
        count, places = MINES.fullmatch(told['words']).groups()
        self.assertEqual(int(count), len(mines))
        self.assertEqual(sorted(places.split('; ')), sorted(
            'row %d, column %d' % (m // COLUMNS + 1, m % COLUMNS + 1) for m in mines))
        # Toward the nearest mine: the warning interrupts as it shows; then onto the mine.
        keys = route(cells, START_CELL, open_ground(cells, mines), lambda c: c in mines)
        since = heard.count()
        for key in keys[:-1]:
            page.keys(key)
        warning = heard.wait_to_hear('Warned', r'Warning: mine close by\.', since)
        self.assertTrue(page.shown('Label1'))
        self.assert_said_soon(page, warning)
        page.keys(keys[-1])
        heard.wait_to_hear('Told', r'.*A mine went off under the tank!', since)
        self.assert_said_soon(page, heard.wait_to_hear('Warned', r'.*' + re.escape(FAILURE),
                                                       since))

    def test_no_serious_accessibility_fault_on_any_screen(self):
        page, _ = self.open_heard()
        faults = self.axe_faults(page)
        found = faults('headquarters')
        page.click('Command2')
        page.wait_for(lambda: page.shown('Picture2'), 'the briefing')
        found += faults('briefing')
        page.click('Command4')
        self.start_by_keys(page)
        found += faults('mission')
        page.keys(Keys.ARROW_LEFT)
        found += faults('mission, a step on')
        cells = page.board()
        mines = page.mines()
        found += faults('mission, after F7')
        page.keys(*route(cells, page.tank()[0], open_ground(cells, mines), lambda c: c in mines))
        page.wait_for(lambda: page.shown('Frame1'), 'the outcome panel')
        found += faults('outcome')
        self.assertEqual(found, [])

    def test_a_mission_is_won_knowing_only_what_a_screen_reader_says(self):
        page, heard = self.open_heard()
        self.start_by_keys(page)
        names, tank = heard.board()
        # The opening words point to a control system fewest cells from the tank.
        nearest = heard.wait_to_hear('Told', r'Mission\. .* Nearest control system: (.*)\.')
        told = tank
        for count, way in re.findall(r'(\d+) (north|east|south|west)', nearest['words']):
            told += {'north': -COLUMNS, 'south': COLUMNS, 'west': -1, 'east': 1}[way] * int(count)
        steps = lambda c: abs(c // COLUMNS - tank // COLUMNS) + abs(c % COLUMNS - tank % COLUMNS)
        systems = [c for c, name in enumerate(names) if name == 'control system']
        self.assertIn(told, systems)
        self.assertEqual(steps(told), min(map(steps, systems)))
        since = heard.count()
        page.keys(Keys.F7)
        count, places = MINES.fullmatch(
            heard.wait_to_hear('Told', MINES.pattern, since)['words']).groups()
        mines = {(int(r) - 1) * COLUMNS + int(c) - 1
                 for r, c in re.findall(r'row (\d+), column (\d+)', places)}
        self.assertEqual(len(mines), int(count))
        open_cells = lambda c: names[c] in ('grass', 'control system') and c not in mines
        keys = tour(names, tank, open_cells,
                    [c for c, name in enumerate(names) if name == 'control system'])
        self.assertIsNotNone(keys, 'a system out of reach on the seed\'s board')
        page.keys(*keys)
        heard.wait_to_hear('Warned', r'.*' + re.escape(VICTORY), since)
        left = [n for m in heard.said(since)
                for n in re.findall(r'Control system smashed, (\w+) left\.', m['words'])]
        self.assertEqual(left, [str(n) for n in range(9, 0, -1)] + ['none'])


class PhoneScreenReaderTest(ScreenReaderPage):
    """On a phone, the touch controls beside the window are named buttons."""
    device = webpage.PHONE

    def test_no_serious_accessibility_fault_on_any_screen(self):
        page, heard = self.open_heard()
        faults = self.axe_faults(page)
        page.click('Command1')
        page.wait_for(lambda: page.js("return document.getElementById('Pad').classList"
                                      ".contains('placed')"), 'the touch controls')
        self.assertEqual(faults('mission on a phone'), [])
        buttons = {Heard.name(n) for n in heard.tree().values() if Heard.role(n) == 'button'}
        self.assertLessEqual({'Move up', 'Move down', 'Move left', 'Move right', 'Show the mines',
                              'Full screen'}, buttons)


if __name__ == '__main__':
    unittest.main()
