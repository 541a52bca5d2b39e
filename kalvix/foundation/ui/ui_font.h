// Fonts the program creates for its own windows take their height and
// character set from the current language (string texts 33227 and 33234),
// unless the language switch has set a character-set override.
#pragma once

#include "platform/afx/types.h"

#include <memory>

class CFont;

inline constexpr UINT IDS_UI_FONT_HEIGHT = 33227;
inline constexpr UINT IDS_UI_CHARSET = 33234;

// The height from text 33227 when it lies in 5..22, else 8.
int GetUIFontHeight();
// The override when it is above 1, else the number in text 33234 (0 when
// that is missing or not a number).
BYTE GetUICharSet();
void SetUICharSetOverride(BYTE charSet);

// A new font owned by the caller: height GetUIFontHeight(), the weight, the
// UI character set and the face name of the given text (empty when missing).
std::unique_ptr<CFont> CreateUIFont(UINT faceNameId, int weight);

// The leading decimal number of a text (sign allowed), like atoi; false when
// the text does not start with one.
bool ParseLeadingInt(const char* text, int& value);
