// SPDX-License-Identifier: MIT
// Where the window goes in a viewport of any size, and where the touch controls go beside it.
// Plain arithmetic: the page's opening and its fitting both use it.

/* exported windowLayout */
function windowLayout(design) {
  'use strict';

  // The window's design (Form1Design, which the build puts into the page).
  const Width = design.width;
  const Height = design.height;
  const Tile = design.board.cell;
  // The touch controls: a square direction pad, and square buttons for F7 and full screen.
  const Margin = 12;
  const ButtonSize = 48;
  const PadMin = 120;
  const PadMax = 240;

  // The window's scale: as large as fits, aspect kept, rounded down so that a board cell is an
  // even number of device pixels. Every cell is then as wide as every other, and the board,
  // which sits two and a half cells in, starts on a whole device pixel.
  function scale(viewWidth, viewHeight, ratio) {
    const fits = Math.min(viewWidth / Width, viewHeight / Height);
    const cell = Math.max(2, 2 * Math.floor((fits * Tile * ratio) / 2 + 1e-9));
    return cell / (Tile * ratio);
  }

  // The window centred on whole device pixels; the pad and the buttons in the space the window
  // leaves below it (upright viewports) or beside it (wide ones), never over it. A control
  // that has no room is left out (null). `touch` asks for the pad and F7 as well.
  function layout(viewWidth, viewHeight, ratio, touch) {
    const s = scale(viewWidth, viewHeight, ratio);
    const cell = Math.round(s * Tile * ratio);
    const w = Width * s;
    const h = Height * s;
    const snap = (v) => Math.round(v * ratio) / ratio;
    const left = snap((viewWidth - w) / 2);
    const top = snap((viewHeight - h) / 2);
    const result = { scale: s, cell, left, top, width: w, height: h, pad: null, f7: null,
      fullscreen: null };
    const button = (x, y) => ({ x, y, size: ButtonSize });
    const room = ButtonSize + 2 * Margin;
    if (viewHeight - h >= viewWidth - w) {
      // Upright: everything in the band below the window, the pad in the middle.
      const y0 = top + h;
      const band = viewHeight - y0;
      if (band < room) return result;
      const by = y0 + (band - ButtonSize) / 2;
      result.fullscreen = button(viewWidth - Margin - ButtonSize, by);
      if (!touch) return result;
      result.f7 = button(Margin, by);
      const size = Math.min(PadMax, band - 2 * Margin, viewWidth - 2 * room);
      if (size >= PadMin) {
        result.pad = { x: (viewWidth - size) / 2, y: y0 + (band - size) / 2, size };
      }
    } else {
      // Wide: the buttons in the band on the left, the pad in the band on the right.
      const band = Math.min(left, viewWidth - left - w);
      if (band < room) return result;
      const bx = (left - ButtonSize) / 2;
      result.fullscreen = button(bx, Margin);
      if (!touch) return result;
      result.f7 = button(bx, viewHeight - Margin - ButtonSize);
      const x0 = left + w;
      const size = Math.min(PadMax, viewWidth - x0 - 2 * Margin, viewHeight - 2 * Margin);
      if (size >= PadMin) {
        result.pad = { x: x0 + (viewWidth - x0 - size) / 2, y: (viewHeight - size) / 2, size };
      }
    }
    return result;
  }

  return { scale, layout };
}
