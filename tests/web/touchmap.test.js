// SPDX-License-Identifier: MIT
// What a swipe or a tap on the board stands for.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const TouchMap = require('../../src/web/touchmap.js');

test('a swipe drives the way the finger moved; a short one is a tap', () => {
  const { left, up, right, down } = TouchMap.Keys;
  const cases = [[40, 3, right], [-40, 10, left], [5, -33, up], [-20, 50, down], [10, -10, 0],
    [0, 0, 0]];
  for (const [dx, dy, key] of cases)
    assert.strictEqual(TouchMap.swipeKey(dx, dy), key, `${dx},${dy}`);
});

test('a tap on the board is on the cell under the finger', () => {
  // The board starts 80 px in: its first cell, its last, and points off it.
  assert.deepStrictEqual([[80, 0], [719, 543], [79, 10], [720, 10], [100, 544]]
    .map(([x, y]) => TouchMap.cellAt(x, y)), [0, 339, -1, -1, -1]);
});
