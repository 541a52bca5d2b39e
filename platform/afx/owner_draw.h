// The state bits of an owner-drawn item (buttons, combo boxes, grid cells),
// defined once for every control that draws itself.
#pragma once

#include "platform/afx/types.h"

inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;
