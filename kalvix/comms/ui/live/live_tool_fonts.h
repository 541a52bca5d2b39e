// The fonts of the live telemetry windows: heights and face names come from
// the language pack, so a language can give its live windows other sizes.
#pragma once

#include "platform/afx/types.h"

#include <memory>

class CFont;

// The height the live windows' texts give their ordinary type.
constexpr int kLiveToolOrdinaryHeight = 10;

// The cell height in pixels of the live windows' type for the height of the
// text (the fallback when it is missing or outside low..high): the desktop's
// type scaled by height / kLiveToolOrdinaryHeight, so the ordinary height
// gives the desktop's own size.
int LiveToolFontHeight(UINT heightId, int low, int high, int fallback);

// A new font owned by the caller: the height given, the weight, the
// program's UI character set, the Swiss family and the desktop's face
// unless the text names another face than defaultFace.
std::unique_ptr<CFont> CreateLiveToolFont(int height, int weight, UINT faceId, const char* defaultFace);
