/*
 * Paints small marker pictures with Qt and hands them to a grid's drop-down list. The position of
 * an id in kProbeSymbolPictures decides both shape and filling, so the order of that table and the
 * switch in MakeProbeSymbolPicture must be changed together.
 */
#include "kalvix/controls/ui/probe_symbol_pictures.h"

#include "grid/grid.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <iterator>

QImage MakeProbeSymbolPicture(UINT pictureId)
{
    constexpr int size = 14;
    const auto* found = std::find(std::begin(kProbeSymbolPictures), std::end(kProbeSymbolPictures), pictureId);
    if (found == std::end(kProbeSymbolPictures))
        return {};
    // The index holds two facts: index / 2 is the shape and an even index is filled. Id 24116 is
    // at index 2, so it becomes a filled circle; index 3 is the hollow one.
    const int symbol = static_cast<int>(found - std::begin(kProbeSymbolPictures));
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(symbol % 2 == 0 ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    // The outline of a Qt rectangle is one pixel larger than its size, so this 9 pixel box is
    // drawn over pixels 2 to 11 and leaves a margin of 2 on each side of the 14.
    const QRect box(2, 2, size - 5, size - 5);
    switch (symbol / 2) {
    case 0:
        painter.drawRect(box);
        break;
    case 1:
        painter.drawEllipse(box);
        break;
    case 2:
        painter.drawPolygon(QPolygon({QPoint(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()}));
        break;
    default:
        painter.drawPolygon(QPolygon({QPoint(box.center().x(), box.top()), QPoint(box.right(), box.center().y()),
                                      QPoint(box.center().x(), box.bottom()), QPoint(box.left(), box.center().y())}));
        break;
    }
    return image;
}

int AddProbeSymbolPictures(CGXGrid& grid, std::initializer_list<UINT> pictureIds)
{
    int added = 0;
    for (UINT id : pictureIds) {
        const QImage image = MakeProbeSymbolPicture(id);
        CBitmap bitmap;
        if (image.isNull() || !bitmap.CreateFromImage(image))
            continue;
        grid.AddBitmapDropDownItem(&bitmap, "", nullptr);
        ++added;
    }
    return added;
}
