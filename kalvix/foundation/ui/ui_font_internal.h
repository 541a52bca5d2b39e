// Font conversions the sources of the foundation's interface helpers share
// (not part of their interface).
#pragma once

#include "platform/afx/gdi_types.h"

class QFont;

// The class library's description of a Qt font: height in pixels (negative),
// weight, italic and face name.
LOGFONT LogFontOf(const QFont& font);
