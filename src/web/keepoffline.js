// SPDX-License-Identifier: MIT
// A service worker keeps every file of this build, so the game loads and plays offline after
// one visit. When a new build has been fetched, the page changes over to it on the
// headquarters screen, at once or when the player is back there, so that one page never mixes
// two builds' files and no mission is cut short.

/* exported keepOffline */
function keepOffline({ design, PageLife, PageEvents }) {

  let onHeadquarters = true;  // the page opens on it
  let changeOver = () => {};
  // The worker's news stops reaching the page once the game has ended.
  const listening = new AbortController();

  function register(pictureSet) {
    if (!navigator.serviceWorker || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js?pictures=' + pictureSet).then((registration) => {
      const hadController = !!navigator.serviceWorker.controller;
      let reloading = false;
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!hadController || reloading || PageLife.state === PageEvents.ended) return;
        reloading = true;
        location.reload();
      }, { signal: listening.signal });
      changeOver = () => {
        const waiting = registration.waiting;
        if (PageLife.state !== PageEvents.ended && hadController && waiting && onHeadquarters)
          waiting.postMessage('take over');
      };
      registration.addEventListener('updatefound', () => {
        registration.installing.addEventListener('statechange', changeOver,
          { signal: listening.signal });
      }, { signal: listening.signal });
      changeOver();
    }).catch(() => {});
  }

  PageLife.on(design.notices.ScreenShown, ({ screen }) => {
    onHeadquarters = screen === design.screens.Headquarters;
    changeOver();
  });

  PageLife.on(PageEvents.ended, () => listening.abort());

  return { register };
}
