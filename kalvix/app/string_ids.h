// String ids of the language packs that the application reads by name where
// the number falls among the command ids (the string tables hold the texts).
#pragma once

#include "platform/afx/afxstring.h"

// The face of the library font of an Asian language pack.
inline constexpr UINT IDS_LIBRARY_FONT_FACE = 33939;
// The text size of the food start-up screen's tiles.
inline constexpr UINT IDS_STARTUP_TILE_TEXT_SIZE = 33232;
// The sign put before a positive value in the custom units' preview.
inline constexpr UINT IDS_PLUS_SIGN = 33137;
// The default extension of process files in their file dialog.
inline constexpr UINT IDS_PROCESS_FILE_EXTENSION = 33407;
// The name of a numbered oven zone ("Zone %d").
inline constexpr UINT IDS_ZONE_NAME_FORMAT = 33043;
// The time-length picture the text export and import write times in.
inline constexpr UINT IDS_TIME_LENGTH_PATTERN = 33129;
