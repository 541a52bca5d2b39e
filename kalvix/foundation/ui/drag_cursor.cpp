#include "kalvix/foundation/ui/drag_cursor.h"

#include "platform/ui/gdi_objects.h"

#include <QPixmap>

QImage CreateDragCursorImage(const CBitmap* bitmap, COLORREF transparent, BOOL copyMark, BOOL centred)
{
    QImage image(kDragCursorSize, kDragCursorSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    if (bitmap && bitmap->IsCreated()) {
        const QImage& picture = bitmap->Image();
        const int left = centred ? (kDragCursorSize - picture.width()) / 2 : 0;
        const int top = centred ? 5 : 0;
        const QRgb clear = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int tx = left + x;
                const int ty = top + y;
                if (tx < 0 || ty < 0 || tx >= kDragCursorSize || ty >= kDragCursorSize)
                    continue;
                const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
                if ((pixel & 0xFFFFFF) != (clear & 0xFFFFFF))
                    image.setPixel(tx, ty, pixel);
            }
    }
    if (centred) {
        // A 5 x 5 cross at the hot spot.
        for (int d = -2; d <= 2; ++d) {
            image.setPixel(kDragCursorHotX + d, kDragCursorHotY, black);
            if (kDragCursorHotY + d >= 0)
                image.setPixel(kDragCursorHotX, kDragCursorHotY + d, black);
        }
    }
    if (copyMark) {
        // A white box outlined black from (21, 21) to (32, 32) holding a plus.
        for (int y = 21; y < kDragCursorSize; ++y)
            for (int x = 21; x < kDragCursorSize; ++x) {
                const bool edge = x == 21 || y == 21 || x == kDragCursorSize - 1 || y == kDragCursorSize - 1;
                image.setPixel(x, y, edge ? black : white);
            }
        for (int i = 24; i < 29; ++i) {
            image.setPixel(26, i, black);
            image.setPixel(i, 26, black);
        }
    }
    return image;
}

QCursor CreateDragCursor(const CBitmap* bitmap, COLORREF transparent, BOOL copyMark, BOOL centred)
{
    return QCursor(QPixmap::fromImage(CreateDragCursorImage(bitmap, transparent, copyMark, centred)), kDragCursorHotX,
                   kDragCursorHotY);
}
