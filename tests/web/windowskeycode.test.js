// SPDX-License-Identifier: MIT
// The page's key table: browser key-downs become the Windows virtual-key codes the desktop
// window gives the game for the same keys.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { factory } = require('./pagescript.cjs');

const WindowsKeyCode = factory('windowskeycode.js', 'windowsKeyCode')();

test('keys become the codes the desktop gives the game', () => {
  const cases = [
    [{ code: 'ArrowLeft', key: 'ArrowLeft' }, 37],
    [{ code: 'ArrowUp', key: 'ArrowUp' }, 38],
    [{ code: 'ArrowRight', key: 'ArrowRight' }, 39],
    [{ code: 'ArrowDown', key: 'ArrowDown' }, 40],
    [{ code: 'F7', key: 'F7' }, 118],
    [{ code: 'F1', key: 'F1' }, 112],
    [{ code: 'F24', key: 'F24' }, 135],
    [{ code: 'KeyA', key: 'a' }, 65],
    [{ code: 'KeyZ', key: 'Z' }, 90],
    [{ code: 'KeyQ', key: 'a' }, 81],  // by the key's place, whatever the layout prints on it
    [{ code: 'Digit0', key: '0' }, 48],
    [{ code: 'Digit1', key: '!' }, 49],  // shifted symbols keep their key's code
    [{ code: 'Space', key: ' ' }, 32],
    [{ code: 'Enter', key: 'Enter' }, 13],
    [{ code: 'NumpadEnter', key: 'Enter' }, 13],
    [{ code: 'ShiftLeft', key: 'Shift' }, 16],
    [{ code: 'ControlRight', key: 'Control' }, 17],
    [{ code: 'AltLeft', key: 'Alt' }, 18],
    [{ code: 'Escape', key: 'Escape' }, 27],
    [{ code: 'Tab', key: 'Tab' }, 9],
    [{ code: 'Semicolon', key: ':' }, 186],
    [{ code: 'Slash', key: '?' }, 191],
    [{ code: 'BracketRight', key: ']' }, 221],
    [{ code: 'Numpad5', key: '5' }, 101],
    [{ code: 'Numpad8', key: 'ArrowUp' }, 38],  // Num Lock off: the pad's arrows
    [{ code: 'Numpad5', key: 'Clear' }, 12],
    [{ code: 'NumpadAdd', key: '+' }, 107],
    [{ code: 'NumpadDecimal', key: '.' }, 110],
    [{ code: 'NumpadDecimal', key: 'Delete' }, 46],
    [{ code: 'Quote', key: "'" }, 255],  // no code of its own: it still counts
    [{ code: '', key: 'Unidentified' }, 255],
  ];
  for (const [event, expected] of cases)
    assert.strictEqual(WindowsKeyCode.of(event), expected, JSON.stringify(event));
});
