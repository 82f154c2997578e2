// SPDX-License-Identifier: MIT
// What a screen reader gets from the page, beside the picture: the board as a grid of cells
// named by what each shows, whose active cell follows the tank, and the game's words for each
// event in two live regions, the warning and the outcome in the one that interrupts. The words
// and names are the game's own; the page only puts them where a screen reader finds them.

/* exported pageSpeech */
function pageSpeech({ design, PageLife }) {

  const Columns = design.board.columns;
  const Rows = design.board.rows;
  // The notices whose words must interrupt whatever is being said.
  const Urgent = new Set([design.notices.MineWarning, design.notices.Outcome]);

  const byId = (id) => document.getElementById(id);
  const cellId = (cell) => 'Cell' + cell;
  let grid = null;
  // The words of the handlers run since the last frame, said together with the next frame (a
  // screen reader hears a region once a frame, so words changed twice in one are lost), each
  // region's in one message.
  const queued = { Told: [], Warned: [] };
  let flushing = false;
  // A region waiting to be told a message again, with the message.
  const repeats = new Map();

  // The rows and cells in board order, after the canvas in the window.
  function makeGrid() {
    grid = document.createElement('div');
    grid.id = 'Cells';
    grid.className = 'unseen';
    grid.setAttribute('role', 'grid');
    grid.setAttribute('aria-readonly', 'true');
    grid.hidden = true;
    for (let row = 0; row < Rows; ++row) {
      const line = document.createElement('div');
      line.setAttribute('role', 'row');
      for (let column = 0; column < Columns; ++column) {
        const cell = document.createElement('div');
        cell.id = cellId(row * Columns + column);
        cell.setAttribute('role', 'gridcell');
        line.append(cell);
      }
      grid.append(line);
    }
    byId(design.board.name).after(grid);
  }

  function name(control, text, description) {
    const element = control === design.board.name ? grid : byId(control);
    if (element.tagName === 'IMG') element.alt = text;
    else element.setAttribute('aria-label', text);
    if (!description) return;
    const words = document.createElement('p');
    words.id = control + 'Words';
    words.className = 'unseen';
    words.textContent = description;
    element.append(words);
    element.setAttribute('aria-describedby', words.id);
  }

  function cellName(cell, text) {
    const element = byId(cellId(cell));
    if (element.textContent !== text) element.textContent = text;
  }

  // A message the same as the region's last is said again: the region is emptied for a frame
  // first, or a screen reader hears no change.
  function say(region, text) {
    if (repeats.has(region)) {
      repeats.set(region, repeats.get(region) + ' ' + text);
      return;
    }
    if (region.textContent !== text) {
      region.textContent = text;
      return;
    }
    region.textContent = '';
    repeats.set(region, text);
    requestAnimationFrame(() => requestAnimationFrame(() => {
      region.textContent = repeats.get(region);
      repeats.delete(region);
    }));
  }

  // F7's words come with the frame that shows the mines, while its handler holds.
  function flush() {
    flushing = false;
    for (const region of Object.keys(queued)) {
      if (queued[region].length) say(byId(region), queued[region].join(' '));
      queued[region].length = 0;
    }
  }

  function told(notice) {
    const form = byId('Form1');
    if (notice.kind === design.notices.TankMoved)
      form.setAttribute('aria-activedescendant', cellId(notice.cell));
    if (notice.kind === design.notices.ScreenShown) {
      grid.hidden = notice.screen !== design.screens.Mission;
      if (grid.hidden) form.removeAttribute('aria-activedescendant');
    }
    if (!notice.words) return;
    queued[Urgent.has(notice.kind) ? 'Warned' : 'Told'].push(notice.words);
    if (!flushing) {
      flushing = true;
      requestAnimationFrame(flush);
    }
  }

  makeGrid();
  // Every notice: any may carry words.
  for (const kind of Object.values(design.notices)) PageLife.on(kind, told);

  return { name, cellName };
}
