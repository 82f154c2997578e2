// SPDX-License-Identifier: MIT
// The game's events, one at a time: clicks, key-downs, taps on the board and timer ticks wait
// here while a handler runs, and until the game is playing. The window's timers tick into it,
// and the F7 flash's hold runs out here (the game keeps what comes meanwhile).

/* exported eventQueue */
function eventQueue({ PageLife, PageEvents, Module }) {

  const Calls = { click: 'form1_click', key: 'form1_keydown', tap: 'form1_tap',
    tick: 'form1_tick' };

  const queue = [];
  const timers = [null, { id: 0, generation: 0 }, { id: 0, generation: 0 },
    { id: 0, generation: 0 }];
  let handling = false;

  function post(event) {
    if (PageLife.state === PageEvents.ended) return;
    queue.push(event);
    deliver();
  }

  function deliver() {
    while (PageLife.state === PageEvents.playing && !handling && queue.length > 0) {
      const event = queue.shift();
      // A tick of a timer stopped or restarted since is never delivered.
      if (event.kind === 'tick' && event.generation !== timers[event.value].generation) continue;
      handling = true;
      Module.ccall(Calls[event.kind], null, ['number', 'number'],
        [event.value, event.repeat ? 1 : 0]);
      handling = false;
    }
  }

  // The F7 flash's frames are drawn; the game is told when they have been held for ms.
  function holdFlash(ms) {
    setTimeout(() => {
      if (PageLife.state !== PageEvents.ended) Module._form1_flash_held();
    }, ms);
  }

  // The first tick comes one interval after the timer is enabled; its first cue, if it has one,
  // no sooner than cueDueMs after.
  function setTimer(n, enabled, intervalMs, cueDueMs) {
    const timer = timers[n];
    clearInterval(timer.id);
    timer.id = 0;
    const generation = ++timer.generation;
    if (enabled) timer.id = setInterval(() => post({ kind: 'tick', value: n, generation }), intervalMs);
    PageLife.tell(PageEvents.timer, { n, enabled, intervalMs, cueDueMs });
  }

  PageLife.on(PageEvents.playing, deliver);
  PageLife.on(PageEvents.ended, () => {
    queue.length = 0;
    for (let n = 1; n <= 3; ++n) clearInterval(timers[n].id);
  });

  return { post, setTimer, holdFlash };
}
