#pragma once
// Pictures told apart by their colour, for the survey notes pages' tests:
// one of a colour for a run or the picture list, and the colours a run holds.

#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/gdi_objects.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <vector>

namespace survey_picture_fixture {

inline HDIB ColouredPicture(QRgb colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    return DibFromImage(image);
}

inline CBitmap* ColouredBitmap(QRgb colour)
{
    DibPtr dib(ColouredPicture(colour));
    return BitmapFromDib(dib.get(), nullptr).release();
}

inline std::vector<QRgb> PictureColours(const CVekfile& run)
{
    std::vector<QRgb> colours;
    for (int i = 0; i < run.GetReportImageCount(); ++i) {
        QImage image;
        colours.push_back(DibToImage(run.GetReportImage(i), image) ? (image.pixel(0, 0) & 0xffffffu) : 0u);
    }
    return colours;
}

} // namespace survey_picture_fixture
