// SPDX-License-Identifier: MIT
// What a swipe or a tap on the board stands for.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { design, factory } = require('./pagescript.cjs');

const TouchMap = factory('touchmap.js', 'touchMap')(design);

test('a swipe drives the way the finger moved; a short one is a tap', () => {
  const { left, up, right, down } = TouchMap.Keys;
  const cases = [[40, 3, right], [-40, 10, left], [5, -33, up], [-20, 50, down], [10, -10, 0],
    [0, 0, 0]];
  for (const [dx, dy, key] of cases)
    assert.strictEqual(TouchMap.swipeKey(dx, dy), key, `${dx},${dy}`);
});

test('a tap on the board is on the cell under the finger', () => {
  // The board's first cell, its last, and points just off it on each side.
  const { left: x0, top: y0, cell, columns, rows } = design.board;
  const [x1, y1] = [x0 + columns * cell, y0 + rows * cell];
  const points = [[x0, y0], [x1 - 1, y1 - 1], [x0 - 1, 10], [x1, 10], [100, y1], [100, y0 - 1]];
  assert.deepStrictEqual(points.map(([x, y]) => TouchMap.cellAt(x, y)),
    [0, columns * rows - 1, -1, -1, -1, -1]);
});
