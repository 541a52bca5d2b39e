/*
 * Turns a general grid into a single-choice list: row 0 holds the headings, column 1 a mark
 * picture, columns 2 and 3 the logger type and serial number. The choice has no variable of its
 * own; it is the picture index in column 1, written by SelectBluetoothDeviceRow and read back by
 * GetSelectedBluetoothDeviceRow. InitBluetoothDeviceGrid has to run before
 * FillBluetoothDeviceGrid, which relies on its columns and pictures. A left click marks the row
 * before it emits the signal, so a receiver already finds the new row selected.
 */
#include "kalvix/comms/ui/bluetooth_list_grid.h"

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/gdi_objects.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace bluetooth_list_grid {
namespace {

constexpr UINT kSelectedMarkBitmap = 3449;
constexpr UINT kUnselectedMarkBitmap = 4643;
constexpr UINT kColumnWidthsString = 1952;
constexpr UINT kTypeHeaderString = 710;
constexpr UINT kSerialHeaderString = 701;
constexpr UINT kUnknownLoggerString = 1953;
// Indices into the grid's picture list, fixed by the order in which InitBluetoothDeviceGrid adds
// the two. GetSelectedBluetoothDeviceRow compares with the text "0", so a change here has to reach
// both places.
constexpr int kSelectedMark = 0;
constexpr int kUnselectedMark = 1;
constexpr int kMarkColumnWidth = 15;
// A COLORREF keeps red in its lowest byte, so this is pure red.
constexpr COLORREF kOutOfRangeColour = 0x0000FF;

// The mark picture of the resources, else a drawn round mark.
CBitmap* MarkPicture(UINT id, bool selected)
{
    auto picture = std::make_unique<CBitmap>();
    if (LoadMappedBitmap(picture.get(), id))
        return picture.release();
    // The circle spans 1.5 to 9.5 in an 11 pixel square, which leaves a margin of 1.5 on each
    // side.
    QImage image(11, 11, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(selected ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    painter.end();
    picture->CreateFromImage(image);
    return picture.release();
}

CString LoadGridText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace
} // namespace bluetooth_list_grid

CBluetoothListGrid::CBluetoothListGrid(QWidget* parent) : CGXGrid(parent) {}

BOOL CBluetoothListGrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    const BOOL result = CGXGrid::OnLButtonClickedRowCol(row, col, flags, pt);
    // Cell 2 answers for the whole row: the fill enables it for a device and disables it for the
    // empty text, so a click on that text neither marks a row nor emits.
    if (row >= 1 && row <= CGXGridCore::GetRowCount() && IsCellEnabled(row, 2)) {
        SelectBluetoothDeviceRow(this, static_cast<int>(row));
        emit rowSelected(static_cast<int>(row));
    }
    return result;
}

BOOL CBluetoothListGrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    const BOOL result = CGXGrid::OnRButtonClickedRowCol(row, col, flags, pt);
    // Only the row range is tested and the mark stays where it is, so the row sent can differ from
    // the selected one and can be the empty text's row 1.
    if (row >= 1 && row <= CGXGridCore::GetRowCount())
        emit rowRightClicked(static_cast<int>(row), QPoint(pt.x, pt.y));
    return result;
}

void InitBluetoothDeviceGrid(CBluetoothListGrid* grid)
{
    using namespace bluetooth_list_grid;
    if (grid == nullptr)
        return;
    grid->Initialize();
    // Adding the pair only while index 0 is vacant keeps a repeated call from appending it again.
    if (grid->GetBitmapForBitmapCells(kSelectedMark) == nullptr) {
        grid->AddBitmapForBitmapCells(MarkPicture(kSelectedMarkBitmap, true));
        grid->AddBitmapForBitmapCells(MarkPicture(kUnselectedMarkBitmap, false));
    }
    grid->SetRowCount(0);
    grid->SetColCount(3);
    grid->HideCols(0, 0, TRUE);
    grid->SetColWidth(1, 1, kMarkColumnWidth);
    int width = 0;
    if (GetResourceListInt(0, kColumnWidthsString, &width))
        grid->SetColWidth(2, 2, width);
    if (GetResourceListInt(1, kColumnWidthsString, &width))
        grid->SetColWidth(3, 3, width);
    grid->SetValueRange(CGXRange(0, 1), CString());
    grid->SetValueRange(CGXRange(0, 2), LoadGridText(kTypeHeaderString));
    grid->SetValueRange(CGXRange(0, 3), LoadGridText(kSerialHeaderString));
    // The resource widths were measured for the original font: a heading
    // never comes out cut in a wider one.
    const QFontMetrics metrics(grid->font());
    for (ROWCOL col = 2; col <= 3; ++col) {
        // Ten pixels of room beside the text: a heading 60 wide needs 70, so a column of 50 grows
        // to 70 and one of 90 stays.
        const int needed = metrics.horizontalAdvance(QString(grid->GetValueRowCol(0, col).GetString())) + 10;
        if (grid->CGXGridCore::GetColWidth(col) < needed)
            grid->SetColWidth(col, col, needed);
    }
    grid->SetReadOnly(TRUE);
    grid->EnableCellSelection(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableColSizing(FALSE);
    const QSize size = BluetoothDeviceGridContentSize(grid);
    grid->setFixedSize(size);
}

QSize BluetoothDeviceGridContentSize(const CBluetoothListGrid* grid)
{
    // Both sums start at index 0 to bring in the heading row: with rows 20 high, three devices
    // give a height of 2 + 4 * 20 = 82.
    int width = 2;
    for (int col = 0; col <= grid->GetColCount(); ++col)
        width += grid->CGXGridCore::GetColWidth(col);
    int height = 2;
    for (int row = 0; row <= grid->GetRowCount(); ++row)
        height += grid->CGXGridCore::GetRowHeight(row);
    return {width, height};
}

void FillBluetoothDeviceGrid(CBluetoothListGrid* grid, const std::vector<SBluetoothDevice>& devices,
                             const SBluetoothGridLimits& limits, const CString& emptyText,
                             const CString& selectedAddress)
{
    using namespace bluetooth_list_grid;
    if (grid == nullptr)
        return;
    // The earlier lock state is kept and put back below, so a lock the caller already holds
    // outlasts the fill.
    const BOOL locked = grid->LockUpdate(TRUE);
    grid->SetRowCount(0);
    // An empty list still needs one row to carry its text.
    const ROWCOL rows = static_cast<ROWCOL>(std::max<size_t>(devices.size(), 1));
    grid->SetRowCount(rows);
    grid->EnableCellSelection(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableColSizing(FALSE);
    int selectedRow = 0;
    if (devices.empty()) {
        // This row gets no mark picture, so GetSelectedBluetoothDeviceRow passes over it and
        // returns 0.
        grid->SetCoveredCellsRowCol(1, 2, 1, 3);
        grid->SetStyleRange(CGXRange(1, 2), CGXStyle().SetValue(emptyText).SetEnabled(FALSE));
        grid->SetStyleRange(CGXRange(1, 1), CGXStyle().SetEnabled(FALSE));
    } else {
        for (size_t i = 0; i < devices.size(); ++i) {
            const SBluetoothDevice& device = devices[i];
            // Device i sits in row i + 1; whoever turns a row back into a device subtracts 1.
            const ROWCOL row = static_cast<ROWCOL>(i + 1);
            grid->MakeCellABitmap(row, 1, kUnselectedMark);
            grid->SetStyleRange(CGXRange(row, 1), CGXStyle().SetInterior(RGB(255, 255, 255)), gxApplyNew);
            CGXStyle text;
            text.SetEnabled(TRUE);
            if (!device.m_inRange)
                text.SetTextColor(kOutOfRangeColour);
            // Types from 27 up have no name here: type 26 shows its name and serial number, type
            // 27 one text across both columns and no number.
            if (device.m_type >= 27) {
                grid->SetCoveredCellsRowCol(row, 2, row, 3);
                grid->SetStyleRange(CGXRange(row, 2), CGXStyle(text).SetValue(LoadGridText(kUnknownLoggerString)));
            } else {
                char serial[16];
                // Padded to six digits: 1234 shows as 001234, while a seven-digit number appears
                // in full.
                std::snprintf(serial, sizeof serial, "%06d", device.m_serialNumber);
                grid->SetStyleRange(CGXRange(row, 2),
                                    CGXStyle(text).SetValue(CString(GetLoggerTypeName(device.m_type).c_str())));
                grid->SetStyleRange(CGXRange(row, 3), CGXStyle(text).SetValue(CString(serial)));
            }
            // The first match wins, and an empty address matches no device, not even one whose own
            // address is empty.
            if (selectedRow == 0 && !selectedAddress.IsEmpty() && device.m_address == selectedAddress.GetString())
                selectedRow = static_cast<int>(row);
        }
        // An address that has dropped out of the list falls back to the first device, so a filled
        // list has a selected row.
        if (selectedRow == 0)
            selectedRow = 1;
        SelectBluetoothDeviceRow(grid, selectedRow);
    }
    grid->LockUpdate(locked);
    const QSize content = BluetoothDeviceGridContentSize(grid);
    // A limit below 20 counts as 20. Content of 300 x 240 under the default limits of 2000 x 180
    // gives 300 x 180, and the remaining rows are reached by scrolling.
    grid->setFixedSize(std::min(content.width(), std::max(limits.width, 20)),
                       std::min(content.height(), std::max(limits.height, 20)));
    if (selectedRow > 0)
        grid->ScrollCellInView(static_cast<ROWCOL>(selectedRow), 1);
    grid->SetNotifications(GXNB_LBUTTONCLICKED | GXNB_RBUTTONCLICKED | GXNB_CURRENTCELLCHANGED);
    grid->Redraw();
}

void SelectBluetoothDeviceRow(CBluetoothListGrid* grid, int row)
{
    using namespace bluetooth_list_grid;
    if (grid == nullptr || row <= 0)
        return;
    // Every row is rewritten, which keeps at most one marked; a row number past the end clears all
    // marks. No signal is emitted, so filling the grid does not look like a user's click.
    for (int r = 1; r <= grid->GetRowCount(); ++r)
        if (grid->LookupStyleRowCol(r, 1).GetControl() == GX_IDS_CTRL_BITMAP)
            grid->SetBitmapForBitmapCells(r, 1, static_cast<int>(r) == row ? kSelectedMark : kUnselectedMark);
    grid->Redraw();
}

int GetSelectedBluetoothDeviceRow(const CBluetoothListGrid* grid)
{
    using namespace bluetooth_list_grid;
    if (grid == nullptr)
        return 0;
    for (int r = 1; r <= grid->GetRowCount(); ++r) {
        const CGXStyle style = grid->LookupStyleRowCol(r, 1);
        if (style.GetControl() == GX_IDS_CTRL_BITMAP && style.GetValue() == CString("0"))
            return static_cast<int>(r);
    }
    return 0;
}
