#pragma once
// The logo of a furnace survey report as the report's set-up pages show it:
// a display drawn on the face colour in its frame, and the picture read
// into it.

#include "platform/afx/afxstring.h"

#include <memory>

class CBitmap;
class CStaticBitmapDisplay;

// The display's frame.
inline constexpr unsigned kSurveyLogoFrameColour = 0x99A8AC;

CStaticBitmapDisplay* MakeSurveyLogoDisplay();

// Reads the picture of the path and shows it; null (an empty display) for
// an empty path, a file that cannot be read or a path too long to read,
// which is reported only with messages. The caller keeps the picture for as
// long as the display shows it.
std::unique_ptr<CBitmap> ShowSurveyLogo(CStaticBitmapDisplay& display, const CString& path, bool messages);
