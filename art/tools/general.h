// SPDX-License-Identifier: MIT
#pragma once

#include <QPainter>

namespace art {

// Draws the general into a 380 x 530 box at the painter's origin.
void drawGeneral(QPainter &p, bool smoke);

constexpr int kGeneralWidth = 380;
constexpr int kGeneralHeight = 530;

} // namespace art
