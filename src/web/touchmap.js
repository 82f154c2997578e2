// SPDX-License-Identifier: MIT
// Which arrow key a swipe on the board stands for, and which cell a tap is on, in the window's
// own pixels.

/* exported touchMap */
function touchMap(design) {
  'use strict';

  const Tile = design.board.cell;
  const BoardLeft = design.board.left;
  const BoardTop = design.board.top;
  const Columns = design.board.columns;
  const Rows = design.board.rows;
  // A finger that moves less than half a cell between down and up taps; further, it swipes.
  const SwipeMin = Tile / 2;
  const Keys = design.keys;

  // The arrow key of a swipe by (dx, dy) window pixels, or 0 for a tap.
  function swipeKey(dx, dy) {
    if (Math.max(Math.abs(dx), Math.abs(dy)) < SwipeMin) return 0;
    if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? Keys.right : Keys.left;
    return dy > 0 ? Keys.down : Keys.up;
  }

  // The board cell under window point (x, y), or -1 off the board.
  function cellAt(x, y) {
    const column = Math.floor((x - BoardLeft) / Tile);
    const row = Math.floor((y - BoardTop) / Tile);
    if (column < 0 || column >= Columns || row < 0 || row >= Rows) return -1;
    return row * Columns + column;
  }

  return { swipeKey, cellAt, Keys };
}
