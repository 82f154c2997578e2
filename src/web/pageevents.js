// SPDX-License-Identifier: MIT
// The names of the page's own news, in one place; the game's notices are named by the window's
// design (design.notices, from the same list the C++ names them by). The page's states are news
// of their own name as each begins.

/* exported pageEvents */
function pageEvents() {
  'use strict';

  return Object.freeze({
    // The page's states: opening until the game's core runs with the board's pictures at hand,
    // playing until the game ends, then ended.
    opening: 'opening',
    playing: 'playing',
    ended: 'ended',
    // A window's timer switched: { n, enabled, intervalMs, cueDueMs }.
    timer: 'timer',
    // The window fitted to the viewport anew, with the fit (WindowLayout.layout's).
    fitted: 'fitted',
    // The player clicked, pressed a key or let go of a touch control: the page may sound.
    press: 'press',
    // A finger came down on the board during a mission, and came off it.
    fingerDown: 'finger down',
    fingerUp: 'finger up',
  });
}
