// The fonts of the live telemetry windows: heights and face names come from
// the language pack, so a language can give its live windows other sizes.
#pragma once

#include "platform/afx/types.h"

#include <memory>

class CFont;

// The number in the text, or the fallback when it is missing or outside
// low..high.
int LiveToolFontHeight(UINT heightId, int low, int high, int fallback);

// A new font owned by the caller: the height given, the weight, the
// program's UI character set, the Swiss family and the face of the text
// (defaultFace when the text is missing).
std::unique_ptr<CFont> CreateLiveToolFont(int height, int weight, UINT faceId, const char* defaultFace);
