# SPDX-License-Identifier: MIT
"""The field as a player who cannot see it knows it: the cells' names as last told, the mines F7
named, the tank's cell and the shells told near it; and where to drive next, toward the nearest
control system that can be reached, around rock, mines and (while another way is open) mud, and
out of a blast."""

import collections
import re
import time

ROWS, COLUMNS = 17, 20
HEADINGS = {"north": (-1, 0, "Up"), "east": (0, 1, "Right"),
            "south": (1, 0, "Down"), "west": (0, -1, "Left")}


def moved(cell, text):
    """The cell `text` ("3 north, 5 east") leads to from `cell`."""
    row, column = cell
    for count, word in re.findall(r"(\d+) (north|east|south|west)", text):
        row += HEADINGS[word][0] * int(count)
        column += HEADINGS[word][1] * int(count)
    return row, column


def neighbour(cell, word):
    return cell[0] + HEADINGS[word][0], cell[1] + HEADINGS[word][1]


class Field:
    def __init__(self):
        self.board = {}     # (row, column) -> the cell's name as last told
        self.mines = set()  # (row, column) from F7's words
        self.tank = None
        self.shells = {}    # (row, column) -> when a shell was told to land there

    def note_shells(self, words):
        """A shell on the tank must be driven away from at once; others are kept clear of."""
        for text in re.findall(r"Shell[^.!]*[.!]", words):
            if self.tank is not None:
                cell = self.tank if text == "Shell on the tank!" else moved(self.tank, text)
                self.shells[cell] = time.monotonic()

    def under_fire(self, cell):
        return cell in self.shells and time.monotonic() - self.shells[cell] < 1.5

    def note_mines(self, words):
        for row, column in re.findall(r"row (\d+), column (\d+)", words):
            self.mines.add((int(row) - 1, int(column) - 1))

    def tell(self, words):
        """Note the four neighbours a step's words name."""
        match = re.search(r"North ([\w ]+?), east ([\w ]+?), south ([\w ]+?), west ([\w ]+?)\.",
                          words)
        if not match:
            return
        for word, name in zip(HEADINGS, match.groups()):
            if name != "edge":
                self.board[neighbour(self.tank, word)] = name

    def drive(self, word):
        """The tank is in the next cell that way, and has smashed whatever stood there."""
        self.tank = neighbour(self.tank, word)
        self.board[self.tank] = "grass"

    def open_cell(self, cell, allow_mud):
        if not (0 <= cell[0] < ROWS and 0 <= cell[1] < COLUMNS):
            return False
        if cell in self.mines or self.board[cell] == "rock":
            return False
        return allow_mud or self.board[cell] != "mud"

    def route_to_system(self, allow_mud):
        """The first step of the shortest way to the nearest control system, or None."""
        first = {self.tank: None}
        queue = collections.deque([self.tank])
        while queue:
            cell = queue.popleft()
            if self.board[cell] == "control system":
                while first[cell] != self.tank and first[cell] is not None:
                    cell = first[cell]
                return cell
            for word in HEADINGS:
                step = neighbour(cell, word)
                if step not in first and self.open_cell(step, allow_mud):
                    first[step] = cell
                    queue.append(step)
        return None

    def heading_to(self, cell):
        """The way to a neighbouring cell, or None."""
        return next((word for word in HEADINGS if neighbour(self.tank, word) == cell), None)

    def next_step(self, listen):
        """Where to drive next: on toward the nearest control system, but never into a blast,
        and off the tank's cell at once when a shell has landed on it; `listen` takes in what
        is said while the player waits. None when no control system can be reached."""
        target = self.route_to_system(False) or self.route_to_system(True)
        while target is not None and self.under_fire(target):
            if self.under_fire(self.tank):
                for word in HEADINGS:
                    cell = neighbour(self.tank, word)
                    if self.open_cell(cell, False) and not self.under_fire(cell):
                        return cell
            listen(0.05)
        return target
