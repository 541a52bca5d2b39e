/*
 * Prepares pictures, shows them in dialog controls, and keeps heated-zone legends, zone numbers
 * and dependent check boxes in step. LoadBitmapResource fills a QImage, which is wrapped in a
 * CBitmap that the caller owns; a control gets a pixmap made from it. The legend takes two steps:
 * MakeHeatedZoneLegendRow creates hidden labels, and ShowHeatedZoneLegend later finds them by id,
 * so the row must be in the dialog's layout by then. Both rely on the order of the ids in
 * kHeatedZoneControls.
 */
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sys_colors.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

void OfferToShrinkPicture(CBitmap* picture, int maxWidth, int maxHeight)
{
    if (!picture || !picture->IsCreated())
        return;
    // The DIB serves only to read the size; the stretch below works on the picture itself.
    DibPtr dib(DibFromBitmap(picture, nullptr, 24, dib::kRgb));
    if (!dib)
        return;
    const int h = DibHeight(dib.get()), w = DibWidth(dib.get());
    // A side equal to its maximum already leads to the question: with 200 wide by 100 high
    // allowed, a 200 by 50 picture asks and a 199 by 99 one does not.
    if (h < maxHeight && w < maxWidth)
        return;
    if (ShowMessageBox(IDS_SHRINK_PICTURE_QUESTION, MB_YESNO, FALSE, 0, 0, nullptr, FALSE, nullptr) == IDYES)
        StretchBitmapToFit(picture, h, w, maxHeight, maxWidth, TRUE);
}

void ReplaceColour(CBitmap* bitmap, COLORREF from, COLORREF to)
{
    if (!bitmap || !bitmap->IsCreated())
        return;
    QImage& image = bitmap->Image();
    // The loop reads each pixel as a 32-bit QRgb, so a picture of another depth, such as one with
    // a palette, is converted first. As image is a reference, the bitmap keeps the converted form.
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // COLORREF holds red in its low byte and QRgb holds blue there, so the channels are moved one
    // by one: red 0x0000FF becomes 0xFFFF0000.
    const QRgb replacement = qRgb(GetRValue(to), GetGValue(to), GetBValue(to));
    // Row by row over the image's own row length, one 32-bit pixel at a time.
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            // The pixel's own top byte is kept, so a replacement never changes its alpha.
            if (qRed(p) == GetRValue(from) && qGreen(p) == GetGValue(from) && qBlue(p) == GetBValue(from))
                row[x] = (p & 0xFF000000u) | (replacement & 0x00FFFFFFu);
        }
    }
}

std::unique_ptr<CBitmap> LoadBitmapReplacingColour(UINT bitmapId, COLORREF from, COLORREF to)
{
    auto bitmap = std::make_unique<CBitmap>();
    QImage image;
    if (!kalvix::ui::LoadBitmapResource(bitmapId, image))
        return bitmap;
    bitmap->CreateFromImage(image);
    ReplaceColour(bitmap.get(), from, to);
    return bitmap;
}

namespace {

// The common controls' standard mapping of grey shades to button colours.
void MapGreyShades(QImage& image)
{
    struct Map {
        QRgb from;
        int to;
    } const maps[] = {{qRgb(0, 0, 0), COLOR_BTNTEXT},
                      {qRgb(128, 128, 128), COLOR_BTNSHADOW},
                      {qRgb(192, 192, 192), COLOR_BTNFACE},
                      {qRgb(255, 255, 255), COLOR_BTNHIGHLIGHT}};
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            for (const Map& m : maps)
                if ((row[x] & 0xFFFFFF) == (m.from & 0xFFFFFF)) {
                    const COLORREF c = GetSysColor(m.to);
                    row[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
                    // Stop at the first match, or a colour just written could match a later entry:
                    // with a button text colour of 128,128,128, black would go on to become the
                    // shadow colour.
                    break;
                }
    }
}

// Keeps two failures apart for its callers: null means there is no dialog or control, while a
// bitmap that is not created means only the resource was missing, which the callers answer by
// clearing the image.
std::unique_ptr<CBitmap> LoadForControl(QWidget* dialog, int controlId, UINT bitmapId, BOOL mapped,
                                        QWidget** control)
{
    *control = dialog ? kalvix::ui::FindControl(dialog, controlId) : nullptr;
    if (!*control)
        return nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    QImage image;
    if (kalvix::ui::LoadBitmapResource(bitmapId, image)) {
        if (mapped)
            MapGreyShades(image);
        bitmap->CreateFromImage(image);
    }
    return bitmap;
}

} // namespace

std::unique_ptr<CBitmap> SetDlgItemBitmap(QWidget* dialog, int controlId, UINT bitmapId, BOOL mapped)
{
    QWidget* control = nullptr;
    std::unique_ptr<CBitmap> bitmap = LoadForControl(dialog, controlId, bitmapId, mapped, &control);
    if (!bitmap)
        return nullptr;
    // A control of another class is left as it is, though the bitmap is still returned. The label
    // holds its own pixmap, so it does not depend on how long the caller keeps the bitmap.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (bitmap->IsCreated())
            label->setPixmap(QPixmap::fromImage(bitmap->Image()));
        else
            label->clear();
    }
    return bitmap;
}

std::unique_ptr<CBitmap> SetDlgItemButtonBitmap(QWidget* dialog, int controlId, UINT bitmapId, BOOL mapped)
{
    QWidget* control = nullptr;
    std::unique_ptr<CBitmap> bitmap = LoadForControl(dialog, controlId, bitmapId, mapped, &control);
    if (!bitmap)
        return nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (bitmap->IsCreated()) {
            button->setIcon(QIcon(QPixmap::fromImage(bitmap->Image())));
            // Without this, Qt would scale a picture larger than the button's default icon size
            // down to that size.
            button->setIconSize(bitmap->Image().size());
        } else {
            button->setIcon(QIcon());
        }
    }
    return bitmap;
}

void ShowHeatedZoneControls(QWidget* dialog, BOOL show)
{
    if (!dialog)
        return;
    for (int id : kHeatedZoneControls)
        if (QWidget* control = kalvix::ui::FindControl(dialog, id))
            control->setVisible(show != FALSE);
}

// The labels have no parent until the row is placed in a page's layout; until then the caller is
// responsible for the row.
QLayout* MakeHeatedZoneLegendRow()
{
    auto* legend = new QHBoxLayout;
    for (int id : kHeatedZoneControls) {
        auto* control = new QLabel;
        kalvix::ui::SetControlId(control, id);
        // An explicit hide also keeps a label hidden when its page is shown, until setVisible is
        // called on it.
        control->hide();
        // The note on clicking a marker takes the room left over.
        legend->addWidget(control, id == kHeatedZoneControls[4] ? 1 : 0);
    }
    return legend;
}

QPixmap HeatedZoneLegendPicture(UINT bitmapId, BOOL heated)
{
    constexpr int kLegendSize = 16;
    QImage picture;
    if (!kalvix::ui::LoadBitmapResource(bitmapId, picture) || picture.isNull()) {
        const COLORREF colour = ZoneMarkerColour(heated);
        picture = QImage(kLegendSize, kLegendSize, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The painter ends with this block, before the picture is turned into a pixmap.
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black));
        painter.setBrush(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        // With the one-pixel pen, a size of 11 covers pixels 2 to 13 of 16, which leaves a white
        // margin of two pixels on each side.
        painter.drawRect(2, 2, kLegendSize - 5, kLegendSize - 5);
    }
    return QPixmap::fromImage(picture);
}

void ShowHeatedZoneLegend(QWidget* dialog)
{
    constexpr UINT kHeatedPicture = 3367;
    constexpr UINT kUnheatedPicture = 3368;
    constexpr UINT kHeatedText = 41910;
    constexpr UINT kUnheatedText = 41911;
    constexpr UINT kClickText = 41912;
    ShowHeatedZoneControls(dialog, TRUE);
    // Entries 0 and 2 of the id array are pictures, 1, 3 and 4 are texts. Reordering the array
    // would send pictures and texts to the wrong labels.
    const struct
    {
        int id;
        UINT picture;
        BOOL heated;
    } pictures[] = {{kHeatedZoneControls[0], kHeatedPicture, TRUE}, {kHeatedZoneControls[2], kUnheatedPicture, FALSE}};
    for (const auto& entry : pictures)
        if (auto* label = qobject_cast<QLabel*>(kalvix::ui::FindControl(dialog, entry.id)))
            label->setPixmap(HeatedZoneLegendPicture(entry.picture, entry.heated));
    const struct
    {
        int id;
        UINT text;
    } texts[] = {{kHeatedZoneControls[1], kHeatedText}, {kHeatedZoneControls[3], kUnheatedText},
                 {kHeatedZoneControls[4], kClickText}};
    for (const auto& entry : texts)
        SetDlgItemString(dialog, entry.id, CString(LoadStringText(entry.text).c_str()));
}

COLORREF ZoneMarkerColour(BOOL heated)
{
    return heated ? kHeatedZoneMarker : kUnheatedZoneMarker;
}

std::vector<CString> HeatedZoneNumbers(const std::vector<bool>& heated)
{
    std::vector<CString> texts;
    int counter = 0;
    for (bool h : heated) {
        CString text;
        if (h)
            text.Format("%d", ++counter);
        // Unheated zones add an empty text, so index i stays zone i: heated, unheated, heated
        // gives "1", "", "2".
        texts.push_back(text);
    }
    return texts;
}

// The run ends at the first cell that is no extended check box: with the parent in row 3 and boxes
// in rows 4, 5 and 7, only 4 and 5 change. Disabling clears the ticks, and enabling again does not
// bring them back.
void EnableCheckBoxesBelow(ICheckBoxGrid* grid, int parentRow, int column, BOOL enable)
{
    if (!grid)
        return;
    const int n = grid->GetRowCount();
    for (int r = parentRow + 1; r <= n && grid->IsExtendedCheckBox(r, column); ++r) {
        if (!enable) {
            grid->SetCheck(r, column, 0);
            grid->SetCellTextColor(r, column, kDisabledCheckText);
        } else {
            grid->SetCellTextColor(r, column, kEnabledCheckText);
        }
        grid->EnableCells(r, column, r, column, enable);
    }
}
