#pragma once

#include <QFont>

// Times New Roman at a point size, as the windows draw their word texts. Where it is not
// installed the metric-compatible Liberation Serif stands in, and Han characters come from the
// Simplified Chinese font, not from Japanese glyph forms.
QFont timesNewRomanFont(qreal pointSize);
