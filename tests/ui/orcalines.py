# SPDX-License-Identifier: MIT
"""Runs Orca with its debug file written a line at a time, so that a test reads each utterance
as soon as Orca has spoken it rather than when Orca's buffer happens to fill. Orca ends with the
test that started it, even one killed before it could end Orca itself: a second Orca of the same
user will not start, so one left behind would stop every later run.

Usage: orcalines.py ORCA-OPTION... --debug-file FILE"""

import builtins
import ctypes
import runpy
import signal
import sys

PR_SET_PDEATHSIG = 1
ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)

debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open


def open_by_lines(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return plain_open(file, mode, buffering=1)
    return plain_open(file, mode, *args, **kwargs)


builtins.open = open_by_lines
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
