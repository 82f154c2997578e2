// SPDX-License-Identifier: MIT
// The Windows virtual-key code of a browser key-down, the number the game's key handler is
// given. The desktop window maps its keys by the same table.

/* exported windowsKeyCode */
function windowsKeyCode() {
  'use strict';

  // The code a key that has no virtual-key code of its own is given, so that it still counts.
  const Unnamed = 255;

  // Keys by their place on the keyboard (a United States layout), so that shifted symbols carry
  // the code of the key they sit on: the game is given the key, not the character.
  const ByPlace = {
    Backspace: 8, Tab: 9, Enter: 13, ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17,
    ControlRight: 17, AltLeft: 18, AltRight: 18, Pause: 19, CapsLock: 20, Escape: 27, Space: 32,
    PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
    ArrowDown: 40, Select: 41, PrintScreen: 44, Insert: 45, Delete: 46, Help: 47, MetaLeft: 91,
    OSLeft: 91, MetaRight: 92, OSRight: 92, ContextMenu: 93, Sleep: 95, NumLock: 144,
    ScrollLock: 145, AudioVolumeMute: 173, AudioVolumeDown: 174, AudioVolumeUp: 175,
    MediaTrackNext: 176, MediaTrackPrevious: 177, MediaStop: 178, MediaPlayPause: 179,
    Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191, Backquote: 192,
    BracketLeft: 219, Backslash: 220, BracketRight: 221,
    NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadComma: 110,
    NumpadDivide: 111, NumpadEnter: 13,
  };

  // The number pad's digits and decimal point have their own codes; with Num Lock off those
  // keys are the arrows and the keys above them, named by what they do.
  const NumpadByKey = {
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Home: 36, End: 35, PageUp: 33,
    PageDown: 34, Insert: 45, Delete: 46, Clear: 12,
  };

  function of(e) {
    const place = e.code || '';
    let match;
    if ((match = /^Numpad(\d|Decimal)$/.exec(place))) {
      if (/^\d$/.test(e.key)) return 96 + Number(e.key);
      if (e.key === '.' || e.key === ',') return 110;
      return NumpadByKey[e.key] || Unnamed;
    }
    if ((match = /^Key([A-Z])$/.exec(place))) return match[1].charCodeAt(0);
    if ((match = /^Digit(\d)$/.exec(place))) return 48 + Number(match[1]);
    if ((match = /^F(\d+)$/.exec(place)) && Number(match[1]) >= 1 && Number(match[1]) <= 24)
      return 111 + Number(match[1]);
    if (place in ByPlace) return ByPlace[place];
    return Unnamed;
  }

  return { of, Unnamed };
}
