// SPDX-License-Identifier: MIT
// The board on its canvas: every cell's picture, framed by a thin black line while its border
// is on, drawn again whenever the canvas changes size.

/* exported boardCanvas */
function boardCanvas({ design, PageLife, PageEvents }) {

  const Columns = design.board.columns;
  const Rows = design.board.rows;
  const Cell = design.board.cell;  // a cell's size in window pixels

  // What every cell shows, so the board can be drawn again at another size.
  const cells = Array.from({ length: Columns * Rows }, () => ({ picture: -1, border: 0 }));
  let board = null;
  let cellPixels = Cell;  // a cell's size in the canvas's pixels
  let templates = null;  // the pictures in the game's own order, once decoded
  let sprites = [];  // the templates at the size of a cell on the canvas

  function paintCell(cell, picture, border) {
    cells[cell].picture = picture;
    cells[cell].border = border;
    if (templates) drawCell(cell);
  }

  // The line is a window pixel wide, in whole canvas pixels.
  function drawCell(cell) {
    const { picture, border } = cells[cell];
    if (picture < 0) return;
    const n = cellPixels;
    const x = (cell % Columns) * n;
    const y = Math.floor(cell / Columns) * n;
    board.drawImage(sprites[picture], x, y);
    if (border === 1) {
      const line = Math.max(1, Math.round(n / Cell));
      board.fillRect(x, y, n, line);
      board.fillRect(x, y + n - line, n, line);
      board.fillRect(x, y, line, n);
      board.fillRect(x + n - line, y, line, n);
    }
  }

  // The canvas gets a pixel for every device pixel the board covers, and is drawn again.
  function size(n) {
    if (board && cellPixels === n) return;
    const canvas = document.getElementById(design.board.name);
    cellPixels = n;
    canvas.width = Columns * n;
    canvas.height = Rows * n;
    board = canvas.getContext('2d', { alpha: false });
    board.fillStyle = '#000';
    if (templates) draw();
  }

  // Each template is scaled once for the cell size, then copied pixel for pixel into cells.
  function draw() {
    if (!board) return;
    const n = cellPixels;
    sprites = templates.map((img) => {
      if (img.naturalWidth === n) return img;
      const sprite = document.createElement('canvas');
      sprite.width = sprite.height = n;
      const g = sprite.getContext('2d', { alpha: false });
      g.imageSmoothingQuality = 'high';
      g.drawImage(img, 0, 0, n, n);
      return sprite;
    });
    for (let i = 0; i < cells.length; ++i) drawCell(i);
  }

  // The board is drawn once its pictures are decoded, and from then on as it is painted.
  function picturesReady(pictures) {
    templates = pictures;
    draw();
  }

  PageLife.on(PageEvents.fitted, (fit) => size(fit.cell));

  return { paintCell, picturesReady };
}
