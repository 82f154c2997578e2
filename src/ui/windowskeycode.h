// SPDX-License-Identifier: MIT
// The Windows virtual-key code of a key press, the number the game's key handler is given.
#pragma once

#include <Qt>

class QKeyEvent;

// The code a key that has no virtual-key code of its own is given, so that it still counts.
inline constexpr int UnnamedKeyCode = 255;

int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int windowsKeyCode(const QKeyEvent& event);

// Whether a key-down belongs to a screen reader that is listening rather than to the game: a
// modifier pressed alone (Ctrl stops the speech; Insert and Caps Lock are the reader's own
// modifier) or a key of the number pad (the reader's review keys). Without a screen reader
// every key-down is the game's.
bool screenReadersKey(int qtKey, Qt::KeyboardModifiers modifiers, bool readerListening);
