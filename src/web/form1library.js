// SPDX-License-Identifier: MIT
// The calls the game's window makes into the page; each hands on to the page's side (form1page.js).
mergeInto(LibraryManager.library, {
  form1_show: function (control, shown) {
    Form1Page.show(UTF8ToString(control), shown !== 0);
  },
  form1_caption: function (control, text) {
    Form1Page.caption(UTF8ToString(control), UTF8ToString(text));
  },
  form1_timer: function (timer, enabled, intervalMs, cueDueMs) {
    Form1Page.setTimer(timer, enabled !== 0, intervalMs, cueDueMs);
  },
  form1_hold_flash: function (ms) {
    Form1Page.holdFlash(ms);
  },
  form1_paint_cell: function (cell, picture, border) {
    Form1Page.paintCell(cell, picture, border);
  },
  form1_play_cue: function (n) {
    Form1Page.playCue(n);
  },
  form1_notice: function (kind, screen, cell, heading, by, left, lurch, cells, count, text,
    words) {
    Form1Page.notice({
      kind: UTF8ToString(kind), screen: UTF8ToString(screen), cell,
      heading: UTF8ToString(heading), by: UTF8ToString(by), left, lurch: lurch !== 0,
      cells: Array.from(HEAP32.subarray(cells >> 2, (cells >> 2) + count)),
      text: UTF8ToString(text), words: UTF8ToString(words),
    });
  },
  form1_name: function (control, name, description) {
    PageSpeech.name(UTF8ToString(control), UTF8ToString(name), UTF8ToString(description));
  },
  form1_cell_name: function (cell, name) {
    PageSpeech.cellName(cell, UTF8ToString(name));
  },
  form1_end: function () {
    Form1Page.end();
  },
});
