/*
 * Both functions ask CreateCursorFromBitmap for a picture without a turn and convert what comes
 * back; when it gives null, the image function supplies an empty 32 x 32 picture, and the cursor
 * function wraps one made for a null bitmap.
 */
#include "kalvix/foundation/ui/drag_cursor.h"

#include "kalvix/foundation/ui/dib_bitmap.h"
#include "platform/ui/gdi_objects.h"

#include <QPixmap>

QImage CreateDragCursorImage(const CBitmap* bitmap, COLORREF transparent, BOOL copyMark, BOOL centred)
{
    if (const std::unique_ptr<CDragCursor> cursor = CreateCursorFromBitmap(bitmap, transparent, copyMark, centred, 0))
        return cursor->ToImage();
    QImage empty(kDragCursorSize, kDragCursorSize, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised, so they must be cleared here.
    empty.fill(Qt::transparent);
    return empty;
}

QCursor CreateDragCursor(const CBitmap* bitmap, COLORREF transparent, BOOL copyMark, BOOL centred)
{
    if (const std::unique_ptr<CDragCursor> cursor = CreateCursorFromBitmap(bitmap, transparent, copyMark, centred, 0))
        return cursor->ToQCursor();
    return QCursor(QPixmap::fromImage(CreateDragCursorImage(nullptr, transparent, FALSE, FALSE)), kDragCursorHotX,
                   kDragCursorHotY);
}
