# SPDX-License-Identifier: MIT
"""Plays the running game as a player who cannot see the screen: it knows only what a screen
reader is given over AT-SPI (the board's table and its focused cell, the spoken messages, the
focused button) and presses only Tab, Enter, the arrow keys and F7, through the X server.

Usage: playbyear.py LOG. Writes every message and focus it heard to LOG, one a line, checks what
the table and the focus tell along the way, and ends with 0 once it has heard the briefing, won
the mission and gone back to headquarters with "OK"."""

import collections
import re
import subprocess
import sys
import time

import gi

from blindfield import COLUMNS, HEADINGS, ROWS, Field

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

DEADLINE = 20  # seconds any awaited message may take on a busy machine

heard = collections.deque()  # (kind, text, cell) in the order the screen reader got them
log = open(sys.argv[1], "w", buffering=1)


def fail(message):
    log.write("FAIL: " + message + "\n")
    sys.exit("FAIL: " + message)


def on_event(event):
    source = event.source
    try:
        role = source.get_role()
        if event.type.startswith("object:state-changed:showing"):
            if role == Atspi.Role.NOTIFICATION and event.detail1:
                heard.append(("said", source.get_name(), None))
        elif event.type.startswith("object:state-changed:focused") and event.detail1:
            cell = source.get_index_in_parent() if role == Atspi.Role.TABLE_CELL else None
            heard.append(("focus", source.get_name(), cell))
    except GLib.Error:
        pass  # the object went away before it could be asked


listener = Atspi.EventListener.new(on_event)
listener.register("object:state-changed:showing")
listener.register("object:state-changed:focused")


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.005)


def next_heard(what, deadline=DEADLINE):
    """The next message or focus for which `what` holds; everything before it is logged too."""
    end = time.monotonic() + deadline
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while heard:
            item = heard.popleft()
            log.write("%s: %s%s\n" % (item[0], item[1],
                                      "" if item[2] is None else " (cell %d)" % item[2]))
            if item[0] == "said":
                field.note_shells(item[1])
            if what(item):
                return item
        if not context.iteration(False):
            time.sleep(0.005)
    fail("waited %d s in vain" % deadline)


def key(name):
    try:
        subprocess.run(["xdotool", "key", name], check=True, timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        fail("xdotool did not press %s within %d s" % (name, DEADLINE))


# -------------------------------------------------------------------- the board, as told
field = Field()


def place(cell):
    return divmod(cell, COLUMNS)


def read_table(table):
    rows, columns = Atspi.Table.get_n_rows(table), Atspi.Table.get_n_columns(table)
    if (rows, columns) != (ROWS, COLUMNS):
        fail("the board is a table of %d x %d" % (rows, columns))
    for row in range(ROWS):
        for column in range(COLUMNS):
            field.board[(row, column)] = Atspi.Table.get_accessible_at(table, row,
                                                                       column).get_name()


def find(node, role, name=None):
    if node.get_role() == role and (name is None or node.get_name() == name):
        return node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            found = find(child, role, name)
            if found is not None:
                return found
    return None


def game_application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "tarnwick":
            return app
    return None


def step(word):
    """Drive one cell and wait for what the screen reader makes of it: the message, and the
    focus on the tank's new cell unless the mission has ended."""
    key(HEADINGS[word][2])
    said = focus = None
    while said is None or (focus is None and not re.search(r"Well done|failed|went off", said)):
        item = next_heard(lambda item: (item[0] == "focus" and item[2] is not None) or (
            item[0] == "said" and re.match(r"(North|Blocked|Stuck|A mine|Control|Warning)",
                                           item[1])))
        if item[0] == "focus":
            focus = item
        else:
            said = item[1]
    if said.startswith("Blocked"):
        fail("blocked on a way the table said was open: " + said)
    field.drive(word)
    if focus is not None and (place(focus[2]) != field.tank or focus[1] != "tank"):
        fail("the focus went to %s (%s), the tank is at %s" % (focus[1], focus[2], field.tank))
    field.tell(said)
    while "Stuck in mud." in said:
        said = next_heard(lambda item: item[0] == "said" and "Lurched" in item[1])[1]
        field.drive(re.search(r"Lurched (\w+)\.", said).group(1))
        field.tell(said)
    return said


def next_step():
    target = field.next_step(pump)
    if target is None:
        fail("no control system can be reached")
    return target


def tab_to(button):
    for _ in range(8):
        key("Tab")
        if next_heard(lambda item: item[0] == "focus")[1] == button:
            return
    fail("Tab never reached " + button)


def main():
    Atspi.init()
    app = None
    end = time.monotonic() + DEADLINE
    while app is None and time.monotonic() < end:
        pump(0.1)
        app = game_application()
    if app is None:
        fail("the game is not on the accessibility bus")
    log.write("ready\n")

    # Headquarters: the briefing read through and back, then Tab to "Start Mission" and Enter.
    tab_to("Your Mission")
    key("Return")
    next_heard(lambda item: item[0] == "said" and item[1] == "Mission briefing")
    tab_to("Back To Headquarters")
    key("Return")
    next_heard(lambda item: item[0] == "said" and item[1].startswith("Headquarters"))
    tab_to("Start Mission")
    key("Return")
    opening = next_heard(lambda item: item[0] == "said" and item[1].startswith("Mission."))[1]

    table = find(app, Atspi.Role.TABLE)
    read_table(table)
    tanks = [cell for cell, name in field.board.items() if name == "tank"]
    if len(tanks) != 1:
        fail("the table shows %d tanks" % len(tanks))
    field.tank = tanks[0]
    field.board[field.tank] = "grass"
    field.tell(opening)

    key("F7")
    said = next_heard(lambda item: item[0] == "said" and "mine" in item[1])[1]
    field.note_mines(said)
    if not re.match(r"(No mines|\d+ mines?:)", said) or len(field.mines) != int(
            re.match(r"(\d+|No)", said).group(1).replace("No", "0")):
        fail("F7's message does not count its mines: " + said)

    # The bottom edge stops the tank.
    key("Down")
    said = next_heard(lambda item: item[0] == "said" and item[1].startswith("Blocked"))[1]
    if said != "Blocked: edge.":
        fail("the edge was told as " + said)

    while not re.search(r"Well done|failed|went off", said):
        said = step(field.heading_to(next_step()))
    if "Well done" not in said:
        fail("the mission was lost: " + said)
    log.write("won\n")

    # The outcome panel: Tab to "OK", and Enter goes back to headquarters.
    tab_to("OK")
    key("Return")
    next_heard(lambda item: item[0] == "said" and item[1].startswith("Headquarters"))


main()
