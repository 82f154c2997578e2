// SPDX-License-Identifier: MIT
// The page's side of the game's window: it delivers clicks, key-downs and timer ticks to the
// game one at a time, draws the board, moves the focus as the desktop toolkit does and plays
// the sound cues. It fits the window to the screen, turns touches into the arrow keys, and keeps
// the game for playing offline.

var Form1Page = (function () {
  'use strict';

  // The template pictures in the game's own order of pictures.
  const Pictures = Form1Design.pictures;
  // The window and the controls that can take the focus, in tab order.
  const FocusChain = ['Form1'].concat(Form1Design.tabOrder);
  const Columns = Form1Design.board.columns;
  const Rows = Form1Design.board.rows;
  const SoundFiles = ['sounds/sound1.wav', 'sounds/sound2.wav', 'sounds/sound3.wav'];
  // The screens that cover the board; while none shows, a mission is on.
  const Screens = ['Picture1', 'Picture2', 'Frame1'];
  // The tank's pictures in the order of pictures.
  const TankPictures = [3, 4, 5, 6];
  // A held pad direction repeats as a held key does.
  const RepeatDelayMs = 500;
  const RepeatEveryMs = 33;
  // The sound rests (and costs nothing) once no cue has played and nothing was pressed for this
  // long; a timer that may end in a cue wakes it ahead.
  const AudioRestMs = 500;

  const byId = (id) => document.getElementById(id);
  const queue = [];
  const timers = [null, { id: 0, generation: 0 }, { id: 0, generation: 0 },
    { id: 0, generation: 0 }];
  const cues = [null, null, null, null];
  // What every cell shows, so the board can be drawn again at another size.
  const cells = Array.from({ length: Columns * Rows }, () => ({ picture: -1, border: 0 }));
  let board = null;
  let cellPixels = Form1Design.board.cell;  // a cell's size in the canvas's pixels
  let templates = [];
  let sprites = [];  // the templates at the size of a cell on the canvas
  let templatesReady = false;
  let runtimeReady = false;
  let tank = -1;
  let fit = null;
  let mission = false;
  let wakeLock = null;
  let onHeadquarters = null;
  let audio = null;
  let sounding = 0;
  let restTimer = 0;
  let swipe = null;  // where a finger came down on the board, while it is down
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
    if (Screens.includes(id)) missionChanged(!Screens.some((screen) => !byId(screen).hidden));
    if (id === 'Picture1' && shown && onHeadquarters) onHeadquarters();
  }

  // The pad and F7 show while the board does; the screen stays awake meanwhile.
  function missionChanged(on) {
    if (on === mission) return;
    mission = on;
    placeControls();
    keepAwake();
  }

  function keepAwake() {
    if (mission && !wakeLock && navigator.wakeLock && document.visibilityState === 'visible') {
      const request = navigator.wakeLock.request('screen');
      const forget = () => { if (wakeLock === request) wakeLock = null; };
      wakeLock = request;
      // The browser lets go of the lock when the page is hidden; it is asked again on return.
      request.then((lock) => lock.addEventListener('release', forget), forget);
    } else if (!mission && wakeLock) {
      wakeLock.then((lock) => lock.release(), () => {});
      wakeLock = null;
    }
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
    // The blast's timer ends in a bang, the mud's spin sounds every turn.
    if (n !== 1) {
      if (enabled) wakeAudio();
      else restAudioSoon();
    }
  }

  // A cell shows its picture, framed by a thin black line while its border is on.
  function paintCell(cell, picture, border) {
    cells[cell].picture = picture;
    cells[cell].border = border;
    if (TankPictures.includes(picture)) tank = cell;
    else if (cell === tank) tank = -1;
    if (templatesReady) drawCell(cell);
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
      const line = Math.max(1, Math.round(n / 32));
      board.fillRect(x, y, n, line);
      board.fillRect(x, y + n - line, n, line);
      board.fillRect(x, y, line, n);
      board.fillRect(x + n - line, y, line, n);
    }
  }

  // The canvas gets a pixel for every device pixel the board covers, and is drawn again.
  function sizeBoard(n) {
    const canvas = byId('Image8');
    if (board && cellPixels === n) return;
    cellPixels = n;
    canvas.width = Columns * n;
    canvas.height = Rows * n;
    board = canvas.getContext('2d', { alpha: false });
    board.fillStyle = '#000';
    if (templatesReady) drawBoard();
  }

  // Each template is scaled once for the cell size, then copied pixel for pixel into cells.
  function drawBoard() {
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

  // The window as large as the viewport lets it be; the controls where it leaves room.
  function fitWindow() {
    const view = document.documentElement;
    fit = WindowFit.layout(view.clientWidth, view.clientHeight, window.devicePixelRatio || 1,
      touchScreen());
    const form = byId('Form1');
    if (!form) return;
    WindowFit.place(form, fit);
    sizeBoard(fit.cell);
    placeControls();
  }

  function touchScreen() {
    return navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
  }

  function placeControls() {
    if (!fit) return;
    const place = (id, where, shown) => {
      const control = byId(id);
      if (!control) return;
      control.classList.toggle('placed', !!where && shown);
      if (!where) return;
      Object.assign(control.style, { left: where.x + 'px', top: where.y + 'px',
        width: where.size + 'px', height: where.size + 'px' });
    };
    place('Pad', fit.pad, mission);
    place('F7', fit.f7, mission);
    place('Fullscreen', fit.fullscreen, fullscreenOffered());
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

  // Browsers let a page sound only after the player's first click, key or touch.
  function startAudio() {
    if (!audio && window.AudioContext) {
      try {
        audio = new AudioContext();
      } catch (e) {
        return;  // no sound device: a silent game
      }
    }
    wakeAudio();
    restAudioSoon();
  }

  // A running audio context keeps the browser busy even in silence, so it runs only while a cue
  // may play: from a press, a finger on the board or a timer that sounds, until a while after
  // the last cue ends.
  function wakeAudio() {
    clearTimeout(restTimer);
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  }

  function restAudioSoon() {
    clearTimeout(restTimer);
    if (!audio) return;
    restTimer = setTimeout(() => {
      if (sounding === 0 && !timers[2].id && !timers[3].id && !swipe &&
          audio.state === 'running')
        audio.suspend().catch(() => {});
    }, AudioRestMs);
  }

  // Each cue starts at once and overlaps whatever is still sounding.
  function playCue(n) {
    if (!audio || !cues[n]) return;
    wakeAudio();
    const source = audio.createBufferSource();
    source.buffer = cues[n];
    source.connect(audio.destination);
    ++sounding;
    source.onended = () => {
      --sounding;
      restAudioSoon();
    };
    source.start();
  }

  // The page cannot close a tab the player opened, so it goes black with one line.
  function end() {
    ended = true;
    queue.length = 0;
    for (let n = 1; n <= 3; ++n) clearInterval(timers[n].id);
    clearTimeout(restTimer);
    if (audio) audio.close().catch(() => {});
    mission = true;
    missionChanged(false);
    document.body.replaceChildren(byId('Ended').content.cloneNode(true));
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

  // A touch stands for an arrow key or F7 and reaches the game as the key would: only while
  // the window holds the focus.
  function pressKey(code, repeat) {
    if (document.activeElement !== byId('Form1')) return;
    startAudio();
    post({ kind: 'key', value: code, repeat });
  }

  // On the board a swipe drives the way the finger went, a tap onto the cell next to the tank.
  function connectBoard(form) {
    form.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse' || !mission) return;
      swipe = { id: e.pointerId, x: e.clientX, y: e.clientY };
      // The sound wakes while the finger is down, however long, ready for a cue the step may
      // bring; it may rest once the finger is up.
      wakeAudio();
    });
    form.addEventListener('pointercancel', () => {
      swipe = null;
      restAudioSoon();
    });
    form.addEventListener('pointerup', (e) => {
      if (!swipe || e.pointerId !== swipe.id) return;
      const s = fit.scale;
      const key = WindowFit.swipeKey((e.clientX - swipe.x) / s, (e.clientY - swipe.y) / s) ||
        WindowFit.tapKey(tank, WindowFit.cellAt((e.clientX - fit.left) / s,
          (e.clientY - fit.top) / s));
      swipe = null;
      restAudioSoon();
      if (key) pressKey(key, false);
    });
  }

  // A control outside the window never takes the focus from it. It acts when pressed, and
  // when let go does what a browser allows only at the end of a touch: sound, full screen.
  function connectControl(control, press, release) {
    const stop = (e) => e.preventDefault();
    control.addEventListener('mousedown', stop);
    control.addEventListener('touchstart', stop, { passive: false });
    control.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      control.setPointerCapture(e.pointerId);
      control.classList.add('held');
      if (press) press();
    });
    const up = (e) => {
      if (!control.classList.contains('held')) return;
      control.classList.remove('held');
      if (release) release(e.type === 'pointerup');
      if (e.type === 'pointerup') startAudio();
    };
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
      control.addEventListener(type, up);
  }

  function connectPad() {
    for (const arrow of byId('Pad').children) {
      const code = Number(arrow.dataset.key);
      let delay = 0;
      let every = 0;
      connectControl(arrow, () => {
        pressKey(code, false);
        delay = setTimeout(() => {
          every = setInterval(() => pressKey(code, true), RepeatEveryMs);
        }, RepeatDelayMs);
      }, () => {
        clearTimeout(delay);
        clearInterval(every);
      });
    }
    connectControl(byId('F7'), () => pressKey(Form1Design.keys.f7, false));
    connectControl(byId('Fullscreen'), null, (done) => { if (done) toggleFullscreen(); });
  }

  function fullscreenOffered() {
    return !!(document.fullscreenEnabled && document.documentElement.requestFullscreen);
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

  function connect() {
    const form = byId('Form1');
    form.addEventListener('keydown', onKeyDown);
    form.addEventListener('mousedown', startAudio);
    form.addEventListener('touchend', startAudio);
    for (let n = 1; n <= 5; ++n) {
      byId('Command' + n).addEventListener('click', () => {
        startAudio();
        post({ kind: 'click', value: n });
      });
    }
    connectBoard(form);
    connectPad();
    window.addEventListener('resize', fitWindow);
    if (window.visualViewport) visualViewport.addEventListener('resize', fitWindow);
    document.addEventListener('fullscreenchange', placeControls);
    document.addEventListener('visibilitychange', keepAwake);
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
    if (ready || !runtimeReady || !templatesReady) return;
    // A board seed in the page's address (?seed=N) makes the first board the same every time.
    const seed = new URLSearchParams(location.search).get('seed');
    if (Module.ccall('form1_load', 'number', ['string'], [seed])) {
      console.warn('Tarnwick: ignoring the seed "' + seed +
        '": not a whole number from 0 to 4294967295');
    }
    ready = true;
    deliverQueued();
  }

  // The page opened the window as soon as it could (WindowFit.open) and loaded this script
  // after the first paint; the board's pictures come now, then the rest, and the manifest.
  function open() {
    templates = Pictures.map(byId);
    fitWindow();
    connect();
    Promise.all(templates.map(load))
      .then(() => {
        templatesReady = true;
        drawBoard();
        startGame();
        document.querySelectorAll('img[data-picture]:not([src])').forEach(load);
        loadSounds();
        const manifest = document.createElement('link');
        manifest.rel = 'manifest';
        manifest.href = 'manifest.webmanifest';
        document.head.append(manifest);
        keepOffline();
      });
  }

  // A service worker keeps every file of this build, so the game loads and plays offline after
  // one visit. When a new build has been fetched, the page changes over to it on the
  // headquarters screen, at once or when the player is back there, so that one page never mixes
  // two builds' files and no mission is cut short.
  function keepOffline() {
    if (!navigator.serviceWorker || !window.isSecureContext) return;
    const set = twice ? '2x' : '1x';
    navigator.serviceWorker.register('sw.js?pictures=' + set).then((registration) => {
      const hadController = !!navigator.serviceWorker.controller;
      let reloading = false;
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!hadController || reloading || ended) return;
        reloading = true;
        location.reload();
      });
      const changeOver = () => {
        const waiting = registration.waiting;
        if (!ended && hadController && waiting && !byId('Picture1').hidden)
          waiting.postMessage('take over');
      };
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', changeOver);
      });
      onHeadquarters = changeOver;
      changeOver();
    }).catch(() => {});
  }

  Module.onRuntimeInitialized = () => {
    runtimeReady = true;
    startGame();
  };
  open();

  return { show, caption, setTimer, paintCell, playCue, end, isReady: () => ready };
})();
