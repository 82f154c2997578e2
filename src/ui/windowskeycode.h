// SPDX-License-Identifier: MIT
// The Windows virtual-key code of a key press, the number the game's key handler is given.
#pragma once

#include <Qt>

class QKeyEvent;

// The code a key that has no virtual-key code of its own is given, so that it still counts.
inline constexpr int UnnamedKeyCode = 255;

int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int windowsKeyCode(const QKeyEvent& event);
