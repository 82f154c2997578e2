// SPDX-License-Identifier: MIT
// The page's side of the game's window: it delivers clicks, key-downs and timer ticks to the
// game one at a time, draws the board, moves the focus as the desktop toolkit does and plays
// the sound cues.

var Form1Page = (function () {
  'use strict';

  // The template pictures in the game's own order of pictures.
  const Pictures = ['Image1', 'Image2', 'Image3', 'Image4', 'Image5', 'Image6', 'Image7',
    'Image9_0', 'Image9_1', 'Image9_2', 'Image9_3', 'Image9_4', 'Image9_5', 'Image10'];
  // The window and the controls that can take the focus, in tab order.
  const FocusChain = ['Form1', 'Picture1', 'Command3', 'Command2', 'Command1', 'Picture2',
    'Command4', 'Command5'];
  const Columns = 20;
  const CellSize = 32;
  const SoundFiles = ['sounds/sound1.wav', 'sounds/sound2.wav', 'sounds/sound3.wav'];

  const byId = (id) => document.getElementById(id);
  const queue = [];
  const timers = [null, { id: 0, generation: 0 }, { id: 0, generation: 0 },
    { id: 0, generation: 0 }];
  const cues = [null, null, null, null];
  const stats = { cellsPainted: 0 };
  let board = null;
  let templates = [];
  let audio = null;
  let busy = false;
  let ready = false;
  let ended = false;

  const isShown = (element) => !element.closest('[hidden]');

  // Events wait here while a handler runs (only the F7 flash lets the page run meanwhile).
  // A timer's ticks and a held key's auto-repeats that pile up meanwhile count once, as on
  // the desktop, so a long press never leaves a backlog.
  function post(event) {
    if (ended) return;
    const same = (e) => e.kind === event.kind && e.value === event.value;
    if ((event.kind === 'tick' || (event.kind === 'key' && event.repeat)) && queue.some(same))
      return;
    queue.push(event);
    deliverQueued();
  }

  function deliverQueued() {
    while (ready && !busy && !ended && queue.length > 0) {
      const event = queue.shift();
      // A tick of a timer stopped or restarted since is never delivered.
      if (event.kind === 'tick' && event.generation !== timers[event.value].generation) continue;
      busy = true;
      const call = { click: 'form1_click', key: 'form1_keydown', tick: 'form1_tick' }[event.kind];
      Module.ccall(call, null, ['number'], [event.value], { async: true }).then(() => {
        busy = false;
        deliverQueued();
      });
    }
  }

  function show(id, shown) {
    const control = byId(id);
    if (control.hidden === !shown) return;
    const focused = document.activeElement;
    control.hidden = !shown;
    if (!shown && focused && control.contains(focused)) moveFocusOn(focused.id);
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

  function caption(id, text) {
    const label = byId(id);
    if (label.textContent !== text) label.textContent = text;
  }

  // The first tick comes one interval after the timer is enabled.
  function setTimer(n, enabled, intervalMs) {
    const timer = timers[n];
    clearInterval(timer.id);
    timer.id = 0;
    const generation = ++timer.generation;
    if (enabled) {
      timer.id = setInterval(() => post({ kind: 'tick', value: n, generation }), intervalMs);
    }
  }

  // A cell shows its picture, framed by a thin black line while its border is on.
  function paintCell(cell, picture, border) {
    const x = (cell % Columns) * CellSize;
    const y = Math.floor(cell / Columns) * CellSize;
    board.drawImage(templates[picture], x, y);
    if (border === 1) board.strokeRect(x + 0.5, y + 0.5, CellSize - 1, CellSize - 1);
    ++stats.cellsPainted;
  }

  // The sounds are decoded once, without a running audio context, so that the page starts
  // without the browser's complaint about audio before a gesture.
  function loadSounds() {
    if (!window.AudioContext || !window.OfflineAudioContext) return;
    const decoder = new OfflineAudioContext(1, 1, 44100);
    SoundFiles.forEach((file, i) => {
      fetch(file)
        .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(file)))
        .then((data) => decoder.decodeAudioData(data))
        .then((buffer) => { cues[i + 1] = buffer; })
        .catch(() => {});  // a cue that cannot be had stays silent
    });
  }

  // Browsers let a page sound only after the player's first click or key.
  function startAudio() {
    if (audio || !window.AudioContext) return;
    try {
      audio = new AudioContext();
    } catch (e) {
      return;  // no sound device: a silent game
    }
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }

  // Each cue starts at once and overlaps whatever is still sounding.
  function playCue(n) {
    if (!audio || !cues[n]) return;
    const source = audio.createBufferSource();
    source.buffer = cues[n];
    source.connect(audio.destination);
    source.start();
  }

  // The page cannot close a tab the player opened, so it goes black with one line.
  function end() {
    ended = true;
    queue.length = 0;
    for (let n = 1; n <= 3; ++n) clearInterval(timers[n].id);
    if (audio) audio.close().catch(() => {});
    const line = document.createElement('p');
    line.id = 'ended';
    line.textContent = 'Tarnwick has ended. Reload the page to play again.';
    document.body.replaceChildren(line);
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
    if (document.activeElement !== byId('Form1')) return;
    if (e.key === 'Tab' && FocusChain.slice(1).some((id) => isShown(byId(id)))) return;
    startAudio();
    if (!browserKeeps(e)) e.preventDefault();
    post({ kind: 'key', value: WindowsKeyCode.of(e), repeat: e.repeat });
  }

  function connect() {
    const form = byId('Form1');
    form.addEventListener('keydown', onKeyDown);
    form.addEventListener('mousedown', startAudio);
    for (let n = 1; n <= 5; ++n) {
      byId('Command' + n).addEventListener('click', () => {
        startAudio();
        post({ kind: 'click', value: n });
      });
    }
  }

  // The window opens once its pictures and captions' fonts are at hand, so nothing is drawn
  // twice; the headquarters screen holds the focus at start. The sounds come after it.
  function open() {
    templates = Pictures.map(byId);
    board = byId('Image8').getContext('2d', { alpha: false });
    board.strokeStyle = '#000';
    board.lineWidth = 1;
    // The board's templates and the headquarters picture; the rest shows when it comes.
    const firstSeen = templates.concat([byId('Picture1').querySelector('img')]);
    const pictures = firstSeen.map((img) => img.decode().catch(() => {}));
    const fonts = ['18px "Liberation Sans"', 'bold 27px "Liberation Serif"']
      .map((font) => document.fonts.load(font));
    Promise.all(pictures.concat(fonts)).then(() => {
      connect();
      // A board seed in the page's address (?seed=N) makes the first board the same every time.
      const seed = new URLSearchParams(location.search).get('seed');
      if (Module.ccall('form1_load', 'number', ['string'], [seed])) {
        console.warn('Tarnwick: ignoring the seed "' + seed +
          '": not a whole number from 0 to 4294967295');
      }
      byId('Form1').style.visibility = 'visible';
      byId('Picture1').focus({ preventScroll: true });
      ready = true;
      deliverQueued();
      loadSounds();
    });
  }

  Module.onRuntimeInitialized = open;

  return { show, caption, setTimer, paintCell, playCue, end, stats };
})();
