// SPDX-License-Identifier: MIT
// The window's opening: fitted to the viewport (WindowLayout) and shown as soon as the
// headquarters picture is decoded; and which set of pictures the screen gets. The build puts
// this script into the page itself, so the headquarters screen shows without waiting for the
// game's script.

/* exported windowFit */
function windowFit({ WindowLayout }) {

  // A screen of more than one device pixel per page pixel gets the twice-size pictures (the
  // page's preload of the headquarters picture asks the same).
  const Dense = '(min-resolution: 1.01dppx)';

  function twice() {
    return matchMedia(Dense).matches;
  }

  function picture(name, twiceSize) {
    return 'pictures/' + (twiceSize ? name.replace(/(\.\w+)$/, '@2x$1') : name);
  }

  // The window scaled; and its bevels' lines never thinner than a device pixel, which some
  // browsers would not draw at all.
  function place(form, fit, ratio) {
    form.style.transform = `translate(${fit.left}px, ${fit.top}px) scale(${fit.scale})`;
    form.style.setProperty('--line', Math.max(1, 1 / (fit.scale * ratio)) + 'px');
  }

  // Clicks and keys given before the game's script has come, kept for it in their order.
  const held = [];
  const hold = (e) => held.push(e);

  // The window, fitted to the viewport, shows as soon as the headquarters picture is decoded,
  // with the focus on the headquarters screen; nothing else holds it up. The captions' fonts
  // are fetched beside the picture, and until they are in the captions stay blank rather than
  // show in another font (the page's font-display: block), as a page of plain text would.
  function open() {
    const form = document.getElementById('Form1');
    const view = document.documentElement;
    const ratio = window.devicePixelRatio || 1;
    place(form, WindowLayout.layout(view.clientWidth, view.clientHeight, ratio, false), ratio);
    form.addEventListener('click', hold);
    form.addEventListener('keydown', hold);
    const headquarters = document.getElementById('Picture1').querySelector('img');
    return headquarters.decode().catch(() => {}).then(() => {
      form.style.visibility = 'visible';
      if (document.activeElement === document.body)
        document.getElementById('Picture1').focus({ preventScroll: true });
    });
  }

  // What the player gave before the game's script came; from now on the script hears it all.
  function heldInput() {
    const form = document.getElementById('Form1');
    form.removeEventListener('click', hold);
    form.removeEventListener('keydown', hold);
    return held.splice(0);
  }

  return { twice, picture, place, open, heldInput };
}
