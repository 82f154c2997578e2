# SPDX-License-Identifier: MIT
"""Plays the running game as a blind player does with Orca: it knows only the words Orca speaks
(read from Orca's debug file, where each utterance is written as it is spoken) and presses only
keys through the X server, never a click.

Usage: playbyorca.py ORCA-DEBUG-FILE LOG. Writes every utterance it heard to LOG, one a line,
checks the words along the way, and ends with 0 once it has heard the briefing once, won the
mission and gone back to headquarters with "OK"."""

import collections
import re
import subprocess
import sys
import time

from blindfield import COLUMNS, HEADINGS, ROWS, Field, moved

DEADLINE = 30  # seconds any awaited utterance may take on a busy machine
NAMES = ("control system", "grass", "rock", "mud", "tank")
# Orca writes "HH:MM:SS.micro - SPEECH OUTPUT: 'words'{voice}" or "...'[{voice}]"; the words
# may run over several lines.
UTTERANCE = re.compile(r"^\S+ - SPEECH OUTPUT: '(.*?)'(?:\[\{| ?\{)", re.S | re.M)

debug = open(sys.argv[1], errors="replace")
log = open(sys.argv[2], "w", buffering=1)
unread = ""
heard = collections.deque()


def fail(message):
    log.write("FAIL: " + message + "\n")
    sys.exit("FAIL: " + message)


def listen():
    """Takes in what Orca has written since the last look."""
    global unread
    unread += debug.read()
    end = 0
    for match in UTTERANCE.finditer(unread):
        heard.append(match.group(1).replace("\n", " "))
        end = match.end()
    rest = unread[end:]
    start = rest.find(" - SPEECH OUTPUT: '")
    # Keep an utterance not yet finished, else only the last line, which may be part of one.
    unread = rest[rest.rfind("\n", 0, start) + 1:] if start >= 0 else rest[rest.rfind("\n") + 1:]


def next_heard(what, deadline=DEADLINE, needed=True):
    """The next utterance for which `what` holds; every one before it is logged too. None when
    the deadline passes and the utterance is not `needed`."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        listen()
        while heard:
            words = heard.popleft()
            log.write(words + "\n")
            field.note_shells(words)
            if what(words):
                return words
        time.sleep(0.02)
    if needed:
        fail("waited %d s in vain" % deadline)
    return None


def key(*names):
    subprocess.run(["xdotool", "key"] + list(names), check=True)


def pause(seconds):
    """Wait, taking in what is said meanwhile."""
    time.sleep(seconds)
    listen()
    while heard:
        words = heard.popleft()
        log.write(words + "\n")
        field.note_shells(words)


# -------------------------------------------------------------------- the board, as told
field = Field()


def board_line(words):
    """The cells of a flat review line of the board, or None for other words."""
    names = re.findall("|".join(NAMES), words)
    return names if len(names) == COLUMNS and " ".join(names) == words.strip() else None


def standing():
    return [cell for cell, name in field.board.items() if name == "control system"]


def check_nearest(words):
    """The nearest control system told is one of those fewest steps from the tank."""
    match = re.search(r"Nearest control system: ([^.]*)\.", words)
    systems = standing()
    if not systems:
        if match:
            fail("told of a nearest control system where none stands: " + words)
        return
    if not match:
        fail("no nearest control system told: " + words)
    tank = field.tank
    distance = lambda cell: abs(cell[0] - tank[0]) + abs(cell[1] - tank[1])  # noqa: E731
    told = moved(tank, match.group(1))
    if told not in systems or distance(told) != min(map(distance, systems)):
        fail("the nearest control system was told at %s; they stand at %s, the tank at %s"
             % (told, sorted(systems), tank))


ENDED = r"Well done|failed|went off"


def step(word):
    """Drive one cell and follow the words: where the tank went and what happened there."""
    key(HEADINGS[word][2])
    # The step's words: any but a shell's alone, which come with the artillery's tick.
    said = next_heard(lambda w: w.startswith("notification ") and not re.fullmatch(
        r"notification (Shell[^.!]*[.!] ?)+", w))
    if "Blocked" in said:
        fail("blocked on a way the board was read open: " + said)
    field.drive(word)
    field.tell(said)
    while "Stuck in mud." in said:
        said = next_heard(lambda w: "Lurched" in w or re.search(ENDED, w))
        lurch = re.search(r"Lurched (\w+)\.", said)
        if lurch:
            field.drive(lurch.group(1))
            field.tell(said)
    if "smashed" in said and not re.search(ENDED, said):
        check_nearest(said)
    return said


def next_step():
    target = field.next_step(pause)
    if target is None:
        fail("no control system can be reached")
    return target


def tab_to(button):
    """Tab until Orca says the button has the focus. Orca names the panel first when the focus
    enters one with the button, and then the button."""
    focus_words = lambda w: w.endswith(("push button.", "panel."))  # noqa: E731
    for _ in range(8):
        key("Tab")
        focus = next_heard(focus_words)
        if focus.endswith("panel."):
            focus = next_heard(focus_words, deadline=2, needed=False) or focus
        if focus == button + " push button.":
            return
    fail("Tab never reached " + button)


def where_am_i():
    """The tank's cell, from Orca's where-am-I on the focused cell."""
    key("KP_Enter")
    words = next_heard(lambda w: re.match(r"column \d+ of 20 row \d+ of 17\.", w))
    column, row = map(int, re.findall(r"\d+", words)[0::2])
    return row - 1, column - 1


def read_board():
    """Every line of the board by flat review: home, then the next line sixteen times."""
    key("Insert+KP_Home")
    for row in range(ROWS):
        if row:
            key("KP_Page_Up")
        names = board_line(next_heard(board_line))
        for column, name in enumerate(names):
            field.board[(row, column)] = name


def main():
    # The game takes the focus as it opens: Orca reads the headquarters screen unasked.
    next_heard(lambda w: w == "Headquarters panel.")
    # Flat review reads what the screen shows: the buttons, not the board under the screen.
    key("Insert+KP_Home")
    for _ in range(4):
        line = next_heard(lambda w: not w.startswith("notification "))
        if board_line(line):
            fail("flat review read the covered board at headquarters: " + line)
        if line == "Start Mission":
            break
        key("KP_Page_Up")
    else:
        fail("flat review did not reach the headquarters' buttons")

    # The briefing: named as its screen comes up, read once as Tab reaches it, then back.
    tab_to("Your Mission")
    key("Return")
    next_heard(lambda w: w == "notification Mission briefing.")
    key("Tab")
    next_heard(lambda w: w == "Mission briefing panel.")
    next_heard(lambda w: "Operation Tarnwick" in w)
    briefings = []
    tab_to_back = "Back To Headquarters push button."
    key("Tab")
    next_heard(lambda w: briefings.append(w) or w == tab_to_back)
    if any("Operation Tarnwick" in w for w in briefings):
        fail("the briefing was read twice")
    key("Return")
    next_heard(lambda w: w == "notification Headquarters.")

    tab_to("Start Mission")
    key("Return")
    opening = next_heard(lambda w: w.startswith("notification Mission. North "))

    read_board()
    tanks = [cell for cell, name in field.board.items() if name == "tank"]
    if len(tanks) != 1:
        fail("flat review read %d tanks" % len(tanks))
    field.tank = tanks[0]
    if where_am_i() != field.tank:
        fail("where-am-I and flat review put the tank in different cells")
    field.board[field.tank] = "grass"
    check_nearest(opening)

    key("F7")
    said = next_heard(lambda w: re.match(r"notification (No mines|\d+ mines?:)", w))
    field.note_mines(said)

    # A screen reader's keys are its own: Ctrl held (which stops Orca's speech) over the keypad's
    # review keys, which Orca leaves to the window while Ctrl is down, move nothing.
    subprocess.run(["xdotool", "keydown", "Control_L"], check=True)
    key("KP_Up", "KP_Home", "KP_Page_Up", "KP_Begin", "KP_Right", "KP_Left", "KP_Down")
    subprocess.run(["xdotool", "keyup", "Control_L"], check=True)
    moves = []
    here = where_am_i_after(moves)
    if here != field.tank or moves:
        fail("Ctrl and the keypad moved the tank: %s" % (moves or here,))

    said = ""
    while not re.search(ENDED, said):
        said = step(field.heading_to(next_step()))
    if "Well done" not in said:
        fail("the mission was lost: " + said)
    if re.search(r"North [\w ]+, east", said):
        fail("the wiped board's neighbours were told with the victory: " + said)
    log.write("won\n")

    tab_to("OK")
    key("Return")
    next_heard(lambda w: w == "notification Headquarters.")


def where_am_i_after(moves):
    """Where-am-I, noting in `moves` any step or block told before its answer."""
    key("KP_Enter")
    words = next_heard(lambda w: moves.append(w) if re.match(
        r"notification (North|Blocked|Lurched)", w) else re.match(
        r"column \d+ of 20 row \d+ of 17\.", w))
    column, row = map(int, re.findall(r"\d+", words)[0::2])
    return row - 1, column - 1


main()
