// SPDX-License-Identifier: MIT
// Which arrow key a swipe on the board stands for, and which cell a tap is on, in the window's
// own pixels.

var TouchMap = (function () {
  'use strict';

  const Tile = Form1Design.board.cell;
  const BoardLeft = Form1Design.board.left;
  const BoardTop = Form1Design.board.top;
  const Columns = Form1Design.board.columns;
  const Rows = Form1Design.board.rows;
  // A finger that moves less than half a cell between down and up taps; further, it swipes.
  const SwipeMin = Tile / 2;
  const Keys = Form1Design.keys;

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
})();

if (typeof module !== 'undefined') module.exports = TouchMap;
