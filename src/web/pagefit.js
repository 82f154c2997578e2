// SPDX-License-Identifier: MIT
// The window on the screen: as large as the viewport lets it be, refitted as the viewport
// changes; the touch controls where it leaves room, the pad and F7 only while a mission is on;
// and the screen kept awake meanwhile. Once the game has ended the page listens for none of it:
// the window it fitted is gone.

/* exported pageFit */
function pageFit({ design, PageLife, PageEvents, WindowLayout, WindowFit }) {

  const byId = (id) => document.getElementById(id);
  let fit = null;
  let mission = false;
  let wakeLock = null;
  // Every listener the page's fit added, taken off at once when the game ends.
  const listening = new AbortController();

  function fitWindow() {
    const view = document.documentElement;
    const ratio = window.devicePixelRatio || 1;
    fit = WindowLayout.layout(view.clientWidth, view.clientHeight, ratio, touchScreen());
    WindowFit.place(byId('Form1'), fit, ratio);
    PageLife.tell(PageEvents.fitted, fit);
    placeControls();
  }

  function touchScreen() {
    return navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
  }

  function fullscreenOffered() {
    return !!(document.fullscreenEnabled && document.documentElement.requestFullscreen);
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

  function missionChanged(on) {
    if (on === mission) return;
    mission = on;
    placeControls();
    keepAwake();
  }

  function connect() {
    const options = { signal: listening.signal };
    window.addEventListener('resize', fitWindow, options);
    if (window.visualViewport) visualViewport.addEventListener('resize', fitWindow, options);
    document.addEventListener('fullscreenchange', placeControls, options);
    document.addEventListener('visibilitychange', keepAwake, options);
    fitWindow();
  }

  PageLife.on(design.notices.ScreenShown,
    ({ screen }) => missionChanged(screen === design.screens.Mission));
  PageLife.on(PageEvents.ended, () => {
    listening.abort();
    missionChanged(false);
  });

  return { connect };
}
