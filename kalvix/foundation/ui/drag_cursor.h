// Cursors for drags that show the dragged picture: 32 x 32 pixels with the
// hot spot at (16, 2), the picture's transparent colour left transparent,
// optionally centred under a small cross at the hot spot and optionally with
// a copy mark (a boxed plus sign) in the bottom-right corner.
#pragma once

#include "platform/afx/types.h"

#include <QCursor>
#include <QImage>

class CBitmap;

inline constexpr int kDragCursorSize = 32;
inline constexpr int kDragCursorHotX = 16;
inline constexpr int kDragCursorHotY = 2;

// The cursor's picture (ARGB32, transparent where nothing is drawn).
QImage CreateDragCursorImage(const CBitmap* bitmap, COLORREF transparent, BOOL copyMark, BOOL centred);
// The cursor itself; the caller owns it.
QCursor CreateDragCursor(const CBitmap* bitmap, COLORREF transparent, BOOL copyMark, BOOL centred);
