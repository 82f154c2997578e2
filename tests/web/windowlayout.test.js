// SPDX-License-Identifier: MIT
// Fitting the window into a viewport, and the touch controls beside it.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { design, factory } = require('./pagescript.cjs');

const { width: Width, height: Height, board: Board } = design;
const WindowLayout = factory('windowlayout.js', 'windowLayout')(design);

// How far apart two boxes are, along the axis that separates them most (negative: overlapping).
const gap = (a, b) => Math.max(b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h),
  a.y - (b.y + b.h));
const box = (c) => ({ x: c.x, y: c.y, w: c.size, h: c.size });
const Margin = 12;
const PadMin = 120;
const PadMax = 240;

test('the window fits every viewport, cells whole and even, controls beside it', () => {
  const cases = [
    // width, height, device ratio, touch, whether the pad has room
    [800, 600, 1, false, false],
    [800, 600, 2, false, false],
    [390, 844, 3, true, true],
    [844, 390, 3, true, true],   // the pad as wide as the band beside the window leaves
    [820, 1180, 2, true, true],
    [1180, 820, 2, true, false],
    [1000, 700, 1.25, false, false],
    [320, 240, 1, true, false],
    [360, 640, 2, true, true],   // the pad as tall as the band below the window leaves
    [320, 700, 1, true, true],   // the pad as wide as F7 and full screen leave between them
    [640, 360, 2, true, false],  // the band beside the window too narrow for the pad
    [480, 560, 1.5, true, false],  // the band below the window too low for it
  ];
  for (const [width, height, ratio, touch, pad] of cases) {
    const name = `${width}x${height}@${ratio}`;
    const fit = WindowLayout.layout(width, height, ratio, touch);
    const window = { x: fit.left, y: fit.top, w: fit.width, h: fit.height };
    assert.ok(fit.left >= 0 && fit.top >= 0, name);
    assert.ok(fit.left + fit.width <= width + 1e-9 && fit.top + fit.height <= height + 1e-9, name);
    // Never much smaller than the viewport allows: a cell less at most.
    const fits = Math.min(width / Width, height / Height);
    assert.ok(fit.scale > fits * (1 - 2 / (Board.cell * ratio)) - 1e-9, name);
    assert.strictEqual(fit.cell % 2, 0, name);
    assert.ok(Math.abs(fit.cell - fit.scale * Board.cell * ratio) < 1e-9, name);
    // The board's left edge, and the window's, on whole device pixels.
    const boardLeft = fit.left + Board.left * fit.scale;
    for (const x of [fit.left * ratio, boardLeft * ratio, fit.top * ratio])
      assert.ok(Math.abs(x - Math.round(x)) < 1e-6, `${name}: ${x}`);
    // Every control a margin clear of the window, the viewport's edges and every other one.
    const controls = [fit.pad, fit.f7, fit.fullscreen].filter(Boolean).map(box);
    for (const c of controls) {
      assert.ok(gap(c, window) >= Margin - 1e-9, `${name}: a control by the window`);
      assert.ok(c.x >= Margin - 1e-9 && c.y >= Margin - 1e-9 &&
        c.x + c.w <= width - Margin + 1e-9 && c.y + c.h <= height - Margin + 1e-9,
        `${name}: a control by the viewport's edge`);
    }
    for (let i = 0; i < controls.length; ++i)
      for (let j = i + 1; j < controls.length; ++j)
        assert.ok(gap(controls[i], controls[j]) >= Margin - 1e-9, `${name}: controls too close`);
    // A pad too small to hit is left out, never shown smaller.
    assert.strictEqual(!!fit.pad, pad, `${name}: pad ${JSON.stringify(fit.pad)}`);
    if (fit.pad) assert.ok(fit.pad.size >= PadMin && fit.pad.size <= PadMax, name);
  }
  // A phone held either way has room for the pad; a desktop at the window's size for nothing.
  assert.ok(WindowLayout.layout(390, 844, 3, true).pad.size >= 200);
  assert.ok(WindowLayout.layout(844, 390, 3, true).pad.size >= 120);
  assert.deepStrictEqual([WindowLayout.layout(800, 600, 1, true).pad,
    WindowLayout.layout(800, 600, 1, true).fullscreen], [null, null]);
});
