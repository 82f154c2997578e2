// SPDX-License-Identifier: MIT
// Keeps the game's window out of the desktop's taskbar and pager.
#pragma once

class QWidget;

// Call before the window is first shown. On X11 the window manager reads the wish when the
// window is mapped; elsewhere (Wayland) the compositor decides and nothing is done.
void keepOutOfTaskbar(QWidget& window);
