// SPDX-License-Identifier: MIT
// The player's hands: keys on the window, the buttons, and on a touch screen swipes and taps on
// the board, the direction pad, F7 and full screen. Each becomes the event the desktop window
// would give the game.

/* exported pageInput */
function pageInput({ design, PageLife, PageEvents, EventQueue, WindowsKeyCode, TouchMap,
  WindowFit }) {

  // The window and the controls that can take the focus, in tab order.
  const FocusChain = ['Form1'].concat(design.tabOrder);
  const F7 = design.keys.f7;
  // A held pad direction repeats as a held key does.
  const RepeatDelayMs = 500;
  const RepeatEveryMs = 33;

  const byId = (id) => document.getElementById(id);
  const isShown = (element) => !element.closest('[hidden]');
  const windowHasFocus = () => document.activeElement === byId('Form1');
  let mission = false;
  let fit = null;
  let swipe = null;  // where a finger came down on the board, while it is down

  // A press reaches the game one event at a time, and lets the page sound.
  function press(event) {
    PageLife.tell(PageEvents.press);
    EventQueue.post(event);
  }

  // Keys the browser keeps for itself even while the game has the focus: its shortcuts with
  // Ctrl, Alt or Meta, and the function keys other than F7 (reload, full screen, tools).
  function browserKeeps(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return true;
    return /^F\d+$/.test(e.key) && e.key !== 'F7';
  }

  // A key reaches the game only while the window itself holds the focus: a screen or a button
  // that has the focus keeps its keys. Tab moves the focus while a control can take it.
  function onKeyDown(e) {
    if (!windowHasFocus()) return;
    if (e.key === 'Tab' && FocusChain.slice(1).some((id) => isShown(byId(id)))) return;
    if (!browserKeeps(e)) e.preventDefault();
    press({ kind: 'key', value: WindowsKeyCode.of(e), repeat: e.repeat });
  }

  // A touch stands for an arrow key or F7, or a tap on a board cell for the arrow toward it,
  // and reaches the game as the key would: only while the window holds the focus.
  function touch(event) {
    if (windowHasFocus()) press(event);
  }

  function touchKey(code, repeat) {
    touch({ kind: 'key', value: code, repeat });
  }

  // On the board a swipe drives the way the finger went, a tap onto the cell next to the tank.
  // The sound wakes while the finger is down, however long, ready for a cue the step may bring.
  function connectBoard(form) {
    form.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse' || !mission) return;
      swipe = { id: e.pointerId, x: e.clientX, y: e.clientY };
      PageLife.tell(PageEvents.fingerDown);
    });
    form.addEventListener('pointercancel', () => {
      swipe = null;
      PageLife.tell(PageEvents.fingerUp);
    });
    form.addEventListener('pointerup', (e) => {
      if (!swipe || e.pointerId !== swipe.id) return;
      const s = fit.scale;
      const key = TouchMap.swipeKey((e.clientX - swipe.x) / s, (e.clientY - swipe.y) / s);
      const cell = TouchMap.cellAt((e.clientX - fit.left) / s, (e.clientY - fit.top) / s);
      swipe = null;
      PageLife.tell(PageEvents.fingerUp);
      if (key) touchKey(key, false);
      else if (cell >= 0) touch({ kind: 'tap', value: cell });
    });
  }

  // A control outside the window never takes the focus from it. It acts when pressed, and
  // when let go does what a browser allows only at the end of a touch: sound, full screen.
  function connectControl(control, down, up) {
    const stop = (e) => e.preventDefault();
    control.addEventListener('mousedown', stop);
    control.addEventListener('touchstart', stop, { passive: false });
    control.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      control.setPointerCapture(e.pointerId);
      control.classList.add('held');
      if (down) down();
    });
    const release = (e) => {
      if (!control.classList.contains('held')) return;
      control.classList.remove('held');
      if (up) up(e.type === 'pointerup');
      if (e.type === 'pointerup') PageLife.tell(PageEvents.press);
    };
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
      control.addEventListener(type, release);
  }

  function connectPad() {
    for (const arrow of byId('Pad').children) {
      const code = Number(arrow.dataset.key);
      let delay = 0;
      let every = 0;
      connectControl(arrow, () => {
        touchKey(code, false);
        delay = setTimeout(() => {
          every = setInterval(() => touchKey(code, true), RepeatEveryMs);
        }, RepeatDelayMs);
      }, () => {
        clearTimeout(delay);
        clearInterval(every);
      });
    }
    connectControl(byId('F7'), () => touchKey(F7, false));
    connectControl(byId('Fullscreen'), null, (done) => { if (done) toggleFullscreen(); });
  }

  // Full screen, turned sideways where the phone lets the page choose.
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('landscape');
    }).catch(() => {});
  }

  // As the desktop toolkit does when the control holding the focus is hidden: the focus goes
  // on to the next control in the tab order that can take it, or back to the window.
  function moveFocusOn(fromId) {
    const start = FocusChain.indexOf(fromId);
    for (let k = 1; k <= FocusChain.length; ++k) {
      const next = byId(FocusChain[(start + k) % FocusChain.length]);
      if (isShown(next)) {
        next.focus({ preventScroll: true });
        return;
      }
    }
  }

  function connect() {
    const form = byId('Form1');
    form.addEventListener('keydown', onKeyDown);
    form.addEventListener('mousedown', () => PageLife.tell(PageEvents.press));
    form.addEventListener('touchend', () => PageLife.tell(PageEvents.press));
    for (let n = 1; n <= 5; ++n)
      byId('Command' + n).addEventListener('click', () => press({ kind: 'click', value: n }));
    // What the player gave while this script was on its way comes first, as it was given.
    for (const e of WindowFit.heldInput()) {
      const button = e.type === 'click' && e.target.closest('button');
      if (button) press({ kind: 'click', value: Number(button.id.replace('Command', '')) });
      else if (e.type === 'keydown') onKeyDown(e);
    }
    connectBoard(form);
    connectPad();
  }

  PageLife.on(design.notices.ScreenShown, ({ screen }) => {
    mission = screen === design.screens.Mission;
  });
  PageLife.on(PageEvents.fitted, (fitted) => { fit = fitted; });

  return { connect, moveFocusOn };
}
