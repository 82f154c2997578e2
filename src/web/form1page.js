// SPDX-License-Identifier: MIT
// The page's side of the game's window: what the game tells the window goes to the part of the
// page that carries it out, the controls are shown and captioned here, and the page loads its
// game. The parts: EventQueue (events one at a time, timers), BoardCanvas, PageAudio,
// PageInput (keys, touch, focus), PageFit (the window on the screen) and KeepOffline, all
// following PageLife's news.

/* exported form1Page */
function form1Page({ design, Module, PageLife, PageEvents, EventQueue, BoardCanvas, PageAudio,
  PageInput, PageFit, KeepOffline, WindowFit }) {

  // The template pictures in the game's own order of pictures.
  const Pictures = design.pictures;

  const byId = (id) => document.getElementById(id);
  let runtimeReady = false;
  let picturesReady = false;

  function show(id, shown) {
    const control = byId(id);
    if (control.hidden === !shown) return;
    const focused = document.activeElement;
    control.hidden = !shown;
    if (!shown && focused && control.contains(focused)) PageInput.moveFocusOn(focused.id);
    if (shown) [control, ...control.querySelectorAll('button')].forEach(fitCaption);
  }

  function caption(id, text) {
    const label = byId(id);
    if (label.textContent === text) return;
    label.textContent = text;
    fitCaption(label);
  }

  // A caption too large for its button, as in a stand-in font when the page's own could not be
  // had, is set smaller until it fits, so that it never covers another button. A button not
  // shown has no size to fit; it is fitted when it shows.
  function fitCaption(control) {
    if (control.tagName !== 'BUTTON' || !control.clientHeight) return;
    control.style.fontSize = '';
    const spills = () => control.scrollHeight > control.clientHeight ||
      control.scrollWidth > control.clientWidth;
    for (let size = parseFloat(getComputedStyle(control).fontSize); size > 6 && spills(); --size)
      control.style.fontSize = size - 1 + 'px';
  }

  // What the player understands from the window, as the game tells it after the drawing.
  function notice(event) {
    PageLife.tell(event.kind, event);
  }

  // The page cannot close a tab the player opened, so it goes black with one line: the page's
  // own picture of the ended screen.
  function end() {
    PageLife.become(PageEvents.ended);
    document.body.replaceChildren(byId(design.screens.Ended).content.cloneNode(true));
  }

  // The pictures come in the set for the screen's density, chosen once: the page loads one set.
  const twice = WindowFit.twice();

  function load(img) {
    img.src = WindowFit.picture(img.dataset.picture, twice);
    return img.decode().catch(() => {});
  }

  // The game starts once its core is running and the board's pictures are at hand, so the board
  // is never drawn without them; clicks and keys given before wait for it.
  function startGame() {
    if (PageLife.state !== PageEvents.opening || !runtimeReady || !picturesReady) return;
    // A board seed in the page's address (?seed=N) makes the first board the same every time.
    const seed = new URLSearchParams(location.search).get('seed');
    if (Module.ccall('form1_load', 'number', ['string'], [seed])) {
      console.warn('Tarnwick: ignoring the seed "' + seed +
        '": not a whole number from 0 to 4294967295');
    }
    PageLife.become(PageEvents.playing);
  }

  // The page opened the window as soon as it could (WindowFit.open) and loaded this script
  // after the first paint; the board's pictures come now, then the rest, and the manifest.
  function open() {
    const templates = Pictures.map(byId);
    PageFit.connect();
    PageInput.connect();
    Promise.all(templates.map(load))
      .then(() => {
        picturesReady = true;
        BoardCanvas.picturesReady(templates);
        startGame();
        document.querySelectorAll('img[data-picture]:not([src])').forEach(load);
        PageAudio.load();
        const manifest = document.createElement('link');
        manifest.rel = 'manifest';
        manifest.href = 'manifest.webmanifest';
        document.head.append(manifest);
        KeepOffline.register(twice ? '2x' : '1x');
      });
    // The captions' fonts, or the stand-ins the browser takes when they fail.
    document.fonts.ready.then(() => document.querySelectorAll('#Form1 button').forEach(fitCaption));
  }

  Module.onRuntimeInitialized = () => {
    runtimeReady = true;
    startGame();
  };

  return { open, show, caption, setTimer: EventQueue.setTimer, holdFlash: EventQueue.holdFlash,
    paintCell: BoardCanvas.paintCell, playCue: PageAudio.play, notice, end };
}
