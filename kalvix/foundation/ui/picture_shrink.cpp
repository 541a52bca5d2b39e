#include "kalvix/foundation/ui/picture_shrink.h"

#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"

#include <QImage>

bool OfferToShrinkBitmap(CBitmap* bitmap, int maxWidth, int maxHeight)
{
    if (!bitmap || maxWidth <= 0 || maxHeight <= 0)
        return false;
    if (bitmap->Width() < maxWidth && bitmap->Height() < maxHeight)
        return false;
    if (AfxMessageBox(1598, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const QImage shrunk =
        bitmap->Image().scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return bitmap->CreateFromImage(shrunk) != FALSE;
}
