/*
 * Paints a bitmap row by row as solid runs, skipping one colour.
 */
#include "kalvix/graph/ui/tools/transparent_drawing.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

void DrawTransparentBitmap(CDC* dc, const CBitmap* bitmap, int x, int y, COLORREF transparent)
{
    if (!dc || !bitmap || bitmap->Image().isNull())
        return;
    // A fixed 32-bit format lets each row be read as QRgb, whatever the bitmap's depth.
    const QImage image = bitmap->Image().convertToFormat(QImage::Format_RGB32);
    // FillSolidRect changes the background colour, so it is kept and put back.
    const COLORREF oldBack = dc->GetBkColor();
    for (int j = 0; j < image.height(); ++j) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(j));
        int i = 0;
        while (i < image.width()) {
            const COLORREF colour = RGB(qRed(row[i]), qGreen(row[i]), qBlue(row[i]));
            if (colour == transparent) {
                ++i;
                continue;
            }
            // A row of red, red, transparent, blue takes two fills, 2 and 1 pixels wide.
            int end = i + 1;
            while (end < image.width() && RGB(qRed(row[end]), qGreen(row[end]), qBlue(row[end])) == colour)
                ++end;
            dc->FillSolidRect(x + i, y + j, end - i, 1, colour);
            i = end;
        }
    }
    dc->SetBkColor(oldBack);
}
