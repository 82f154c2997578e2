// SPDX-License-Identifier: MIT
// The page's life, and the news its parts share. The page is opening until the game's core
// runs with the board's pictures at hand, playing until the game ends, then ended. The news
// is what the game tells its window (its notices by kind, a timer switched) and what the player
// does that more than one part hears of (a press, a finger on the board); each part listens for
// what it needs and none reads another's state. News by a name neither the design's notices
// nor PageEvents have is a mistake in the page, and throws at once.

/* exported pageLife */
function pageLife({ design, PageEvents }) {

  const known = new Set([...Object.values(design.notices), ...Object.values(PageEvents)]);
  const listeners = new Map();
  let state = PageEvents.opening;

  function named(what) {
    if (!known.has(what)) throw new Error('The page has no news named ' + String(what));
    return what;
  }

  function on(what, listener) {
    if (!listeners.has(named(what))) listeners.set(what, []);
    listeners.get(what).push(listener);
  }

  function tell(what, news) {
    for (const listener of listeners.get(named(what)) || []) listener(news);
  }

  // Each change of state is news of its own name.
  function become(next) {
    if (state === next || state === PageEvents.ended) return;
    state = next;
    tell(next);
  }

  return { on, tell, become, get state() { return state; } };
}
