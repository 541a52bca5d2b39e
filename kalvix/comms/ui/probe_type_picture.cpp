/*
 * Supplies a probe type's picture, taking the bitmap resource when it loads and otherwise painting
 * a bordered tile in the type's colour with the text centred on it.
 */
#include "kalvix/comms/ui/probe_type_picture.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/bitmap_resources.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

#include <algorithm>

QImage ProbeTypePicture(UINT bitmapId, int thermocoupleCode, const QString& text, const QSize& size)
{
    QImage picture;
    if (bitmapId == 0)
        return picture;
    if (kalvix::ui::LoadBitmapResource(bitmapId, picture) && !picture.isNull())
        return picture;
    picture = QImage(size, QImage::Format_RGB32);
    const COLORREF colour = CThermocoupleTypeColors::GetDefaultTypeColour(thermocoupleCode);
    const QColor face(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    picture.fill(face);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black));
    // QPainter's outline covers one pixel more than the width given, so a 32-pixel tile needs 31
    // to keep its right and bottom edges inside.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    // Lightness is midway between the largest and smallest channel: (200, 200, 100) gives 150,
    // hence black text.
    painter.setPen(face.lightness() > 128 ? Qt::black : Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // 18 pixels on the wheel's 32-pixel tiles; the small tiles above the
    // probe buttons take nearly their height.
    font.setPixelSize(size.height() <= 16 ? std::max(6, size.height() - 4) : size.height() * 18 / 32);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return picture;
}
