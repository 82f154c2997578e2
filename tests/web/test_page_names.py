# SPDX-License-Identifier: MIT
"""The build's check of the names the page's scripts give the game's screens and notice kinds:
only as the window's design has them, never written out."""

import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
DESIGN_SCRIPT = os.path.join(REPO, 'src', 'game', 'form1design.py')
sys.path.insert(0, os.path.dirname(DESIGN_SCRIPT))
import form1design  # noqa: E402

TABLE = form1design.load()


class PageNamesTest(unittest.TestCase):
    def test_a_misspelt_or_written_out_name_is_found_on_its_line(self):
        cases = [
            # source, the faults expected (line and the words that say what)
            ("mission = screen === design.screens.Misison;", [(1, 'no screen named Misison')]),
            ("life.on(design.notices\n  .Smashd, f);", [(1, 'no notice named Smashd')]),
            ("const Screens = design.screens;\nScreens.Victroy;", [(2, 'no screen named Victroy')]),
            ("\nmission = screen === 'Mission';", [(2, "'Mission' written out")]),
            ('on("Smashed", told);', [(1, "'Smashed' written out")]),
            ("const name = `ScreenShown`;", [(1, "'ScreenShown' written out")]),
            ("f('a\\'', 'Outcome');", [(1, "'Outcome' written out")]),
            # Right: the design's names; a name in a comment; a string that only contains one.
            ("mission = screen === design.screens.Mission;", []),
            ("// on a 'Mission' screen\n/* 'Smashed' */ go('Missions', 'http://x');", []),
        ]
        for source, expected in cases:
            with self.subTest(source):
                faults = form1design.check_page(TABLE, 'part.js', source)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, (line, words) in zip(faults, expected):
                    self.assertTrue(fault.startswith('part.js:%d: ' % line), fault)
                    self.assertIn(words, fault)

    def test_the_command_fails_the_build_on_a_fault_and_names_the_file(self):
        with tempfile.TemporaryDirectory() as folder:
            good, bad = os.path.join(folder, 'good.js'), os.path.join(folder, 'bad.js')
            with open(good, 'w', encoding='utf-8') as f:
                f.write("const on = design.screens.Headquarters;\n")
            with open(bad, 'w', encoding='utf-8') as f:
                f.write("const on = screen === 'Headquarters';\n")
            run = [sys.executable, DESIGN_SCRIPT, 'check-page']
            self.assertEqual(subprocess.run(run + [good]).returncode, 0)
            failed = subprocess.run(run + [good, bad], capture_output=True, text=True)
            self.assertEqual(failed.returncode, 1)
            self.assertIn(bad + ':1:', failed.stderr)


if __name__ == '__main__':
    unittest.main()
