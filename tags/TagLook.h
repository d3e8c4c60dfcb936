// How a tag looks on screen: a small rounded chip in its colour, or a dot where there is no room.
#pragma once
#include "service/Tags.h"

#include <QColor>
#include <QFont>
#include <QRect>

#include <vector>

class QPainter;

namespace TagLook {

QColor colour(const Tags::Chip& chip);
// Black or white, whichever reads better on the colour.
QColor textOn(const QColor& background);
QFont chipFont();
// The width a chip of this name takes at this font.
int chipWidth(const QString& name, const QFont& font);
// A chip with its name, filling rect.
void paintChip(QPainter& painter, const QRect& rect, const Tags::Chip& chip, const QFont& font);
// A row of small coloured dots from the left of rect (as many as fit): the lists and the plan's blocks.
// Returns the width used.
int paintDots(QPainter& painter, const QRect& rect, const std::vector<Tags::Chip>& chips);
inline constexpr int DotStep = 10;
// The same at the right end of a block (the plan's), as many as fit in a third of it; returns the
// width taken from its right end.
int paintAtEnd(QPainter& painter, const QRectF& block, const std::vector<Tags::Chip>& chips);

} // namespace TagLook
