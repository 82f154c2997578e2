// SPDX-License-Identifier: MIT
// The calls the game's window makes into the page; each hands on to the page's side
// (form1page.js), or its screen reader's (pagespeech.js), as the page's entry point (pagemain.js)
// left them in Module.page.
mergeInto(LibraryManager.library, {
  form1_show: function (control, shown) {
    Module.page.Form1Page.show(UTF8ToString(control), shown !== 0);
  },
  form1_caption: function (control, text) {
    Module.page.Form1Page.caption(UTF8ToString(control), UTF8ToString(text));
  },
  form1_timer: function (timer, enabled, intervalMs, cueDueMs) {
    Module.page.Form1Page.setTimer(timer, enabled !== 0, intervalMs, cueDueMs);
  },
  form1_hold_flash: function (ms) {
    Module.page.Form1Page.holdFlash(ms);
  },
  form1_paint_cell: function (cell, picture, border) {
    Module.page.Form1Page.paintCell(cell, picture, border);
  },
  form1_play_cue: function (n) {
    Module.page.Form1Page.playCue(n);
  },
  form1_notice: function (kind, screen, cell, heading, by, left, lurch, cells, count, text,
    words) {
    Module.page.Form1Page.notice({
      kind: UTF8ToString(kind), screen: UTF8ToString(screen), cell,
      heading: UTF8ToString(heading), by: UTF8ToString(by), left, lurch: lurch !== 0,
      cells: Array.from(HEAP32.subarray(cells >> 2, (cells >> 2) + count)),
      text: UTF8ToString(text), words: UTF8ToString(words),
    });
  },
  form1_name: function (control, name, description) {
    Module.page.PageSpeech.name(UTF8ToString(control), UTF8ToString(name), UTF8ToString(description));
  },
  form1_cell_name: function (cell, name) {
    Module.page.PageSpeech.cellName(cell, UTF8ToString(name));
  },
  form1_end: function () {
    Module.page.Form1Page.end();
  },
});
