// SPDX-License-Identifier: MIT
// The sound cues, each starting at once and overlapping whatever still sounds. A running audio
// context keeps the browser busy even in silence, so it runs only while a cue may play: from a
// press, a finger on the board or a timer's cue coming due, until a while after the last cue ends.
// Waking a resting context takes some browsers far longer than others (Firefox up to seconds),
// and a cue cannot start before it is awake: the page times every wake, and unless each has been
// quick, the sound runs through the whole of a mission and rests only on the other screens.

/* exported pageAudio */
function pageAudio({ design, PageLife, PageEvents }) {

  const SoundFiles = ['sounds/sound1.wav', 'sounds/sound2.wav', 'sounds/sound3.wav'];
  // The sound rests (and costs nothing) once nothing was pressed for this long, ready for a cue
  // the press may bring; a timer that may end in a cue wakes it ahead.
  const AudioRestMs = 500;
  // After the last cue it rests sooner: only the cue's last samples are still on their way out.
  const CueTailMs = 100;
  // A timer's cue wakes it this long ahead, time enough for the browser to have it running: the
  // blast's bang wakes it near the blast's end rather than at its start.
  const WakeAheadMs = 200;
  // A key's cue waits for the whole wake, and no cue may start more than 30 ms late: the sound
  // rests in a mission only where the last few wakes have each taken no longer than this.
  const QuickWakeMs = 10;
  const WakesToTrust = 3;

  const cues = [null, null, null, null];
  const sounding = new Set();  // what keeps the sound awake: cues playing, timers, a finger
  let audio = null;
  let restTimer = 0;
  let awakeUntil = 0;
  const dueTimers = [0, 0, 0, 0];  // by timer: the wake ahead of its first cue
  const wakes = [];  // how long the last few wakes took, ms
  let mission = false;

  // The sounds are decoded once, without a running audio context, so that the page starts
  // without the browser's complaint about audio before a gesture.
  function load() {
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
  function start() {
    if (!audio && window.AudioContext && PageLife.state !== PageEvents.ended) {
      try {
        // Buffers of twenty milliseconds, twice the default's on most machines and still too
        // short to hear a cue late, keep the browser's audio threads waking half as often
        // while the sound runs.
        audio = new AudioContext({ latencyHint: 0.02 });
      } catch {
        return;  // no sound device: a silent game
      }
      timeWake(Promise.resolve(), false);
    }
    wake();
    restSoon(AudioRestMs);
  }

  function wake() {
    clearTimeout(restTimer);
    if (audio && audio.state === 'suspended') timeWake(audio.resume(), true);
  }

  // How long from now until the context's clock runs (the news of it may come later: the clock
  // tells how long it has run by then); a slow wake keeps the sound on through missions. A
  // context's start counts only when slow: one made running at once says nothing of waking.
  function timeWake(resumed, fromRest) {
    const from = performance.now();
    const context = audio;
    const stood = context.currentTime;
    const running = () => new Promise((done) => {
      if (context.state === 'running') done();
      else context.addEventListener('statechange', () => running().then(done), { once: true });
    });
    resumed.then(running).then(() => {
      const took = performance.now() - 1000 * (context.currentTime - stood) - from;
      if (fromRest || took > QuickWakeMs) wakes.push(took);
      if (wakes.length > WakesToTrust) wakes.shift();
      keepOnInMission();
    }).catch(() => {});
  }

  function restsInMission() {
    return wakes.length >= WakesToTrust && Math.max(...wakes) <= QuickWakeMs;
  }

  function keepOnInMission() {
    if (mission && !restsInMission()) hold('mission');
    else if (sounding.has('mission')) letGo('mission', AudioRestMs);
  }

  // Never sooner than an earlier press asked.
  function restSoon(afterMs) {
    clearTimeout(restTimer);
    if (!audio) return;
    awakeUntil = Math.max(awakeUntil, performance.now() + afterMs);
    restTimer = setTimeout(() => {
      if (sounding.size === 0 && audio.state === 'running') audio.suspend().catch(() => {});
    }, awakeUntil - performance.now());
  }

  // Something that may end in a cue holds the sound awake until it lets go.
  function hold(what) {
    sounding.add(what);
    wake();
  }

  function letGo(what, afterMs) {
    sounding.delete(what);
    restSoon(afterMs);
  }

  function play(n) {
    if (!audio || !cues[n]) return;
    const source = audio.createBufferSource();
    source.buffer = cues[n];
    source.connect(audio.destination);
    hold(source);
    source.onended = () => letGo(source, CueTailMs);
    source.start();
  }

  PageLife.on(PageEvents.press, start);
  PageLife.on(design.notices.ScreenShown, ({ screen }) => {
    mission = screen === design.screens.Mission;
    keepOnInMission();
  });
  PageLife.on(PageEvents.fingerDown, () => hold('finger'));
  PageLife.on(PageEvents.fingerUp, () => letGo('finger', AudioRestMs));
  // A timer that may end in a cue holds the sound awake from just before its first cue is due
  // until it stops; one that never does (cueDueMs below zero) leaves it be.
  PageLife.on(PageEvents.timer, ({ n, enabled, cueDueMs }) => {
    clearTimeout(dueTimers[n]);
    if (cueDueMs < 0) return;
    if (!enabled) letGo('timer ' + n, AudioRestMs);
    else if (cueDueMs <= WakeAheadMs) hold('timer ' + n);
    else dueTimers[n] = setTimeout(() => hold('timer ' + n), cueDueMs - WakeAheadMs);
  });
  PageLife.on(PageEvents.ended, () => {
    clearTimeout(restTimer);
    dueTimers.forEach(clearTimeout);
    if (audio) audio.close().catch(() => {});
  });

  return { load, play, get restsInMission() { return restsInMission(); } };
}
