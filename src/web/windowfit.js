// SPDX-License-Identifier: MIT
// Where the 800 x 600 window goes in a viewport of any size, and where the touch controls go
// beside it; which arrow key a swipe or a tap on the board stands for; which set of pictures the
// screen gets; and the window's opening. The build puts this script into the page itself, so the
// headquarters screen shows without waiting for the game's script.

var WindowFit = (function () {
  'use strict';

  // The window's design, which the build puts into the page before this script.
  const Width = Form1Design.width;
  const Height = Form1Design.height;
  const Tile = Form1Design.board.cell;
  const BoardLeft = Form1Design.board.left;
  const BoardTop = Form1Design.board.top;
  const Columns = Form1Design.board.columns;
  const Rows = Form1Design.board.rows;
  // The touch controls: a square direction pad, and square buttons for F7 and full screen.
  const Margin = 12;
  const ButtonSize = 48;
  const PadMin = 120;
  const PadMax = 240;
  // A finger that moves less than half a cell between down and up taps; further, it swipes.
  const SwipeMin = Tile / 2;
  const Keys = Form1Design.keys;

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

  // The arrow key that drives the tank at `tank` onto the cell next to it, or 0 for any other.
  function tapKey(tank, cell) {
    if (tank < 0 || cell < 0) return 0;
    const sameRow = Math.floor(tank / Columns) === Math.floor(cell / Columns);
    if (cell === tank - 1 && sameRow) return Keys.left;
    if (cell === tank + 1 && sameRow) return Keys.right;
    if (cell === tank - Columns) return Keys.up;
    if (cell === tank + Columns) return Keys.down;
    return 0;
  }

  // A screen of more than one device pixel per page pixel gets the twice-size pictures (the
  // page's preload of the headquarters picture asks the same).
  const Dense = '(min-resolution: 1.01dppx)';

  function twice() {
    return matchMedia(Dense).matches;
  }

  function picture(name, twiceSize) {
    return 'pictures/' + (twiceSize ? name.replace(/(\.\w+)$/, '@2x$1') : name);
  }

  function place(form, fit) {
    form.style.transform = `translate(${fit.left}px, ${fit.top}px) scale(${fit.scale})`;
  }

  // The window, fitted to the viewport, shows as soon as the headquarters picture is decoded,
  // with the focus on the headquarters screen; nothing else holds it up. The captions' fonts
  // are fetched beside the picture, and until they are in the captions stay blank rather than
  // show in another font (the page's font-display: block), as a page of plain text would.
  function open() {
    const form = document.getElementById('Form1');
    const view = document.documentElement;
    place(form, layout(view.clientWidth, view.clientHeight, window.devicePixelRatio || 1, false));
    const headquarters = document.getElementById('Picture1').querySelector('img');
    return headquarters.decode().catch(() => {}).then(() => {
      form.style.visibility = 'visible';
      if (document.activeElement === document.body)
        document.getElementById('Picture1').focus({ preventScroll: true });
    });
  }

  return { scale, layout, swipeKey, cellAt, tapKey, Keys, twice, picture, place, open };
})();

if (typeof module !== 'undefined') module.exports = WindowFit;
