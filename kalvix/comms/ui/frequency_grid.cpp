/*
 * Fills a two-column grid with frequencies and their ratings and keeps track of the row chosen.
 * InitFrequencyGrid comes first and registers the two marker pictures, LayoutFrequencyGrid then
 * sets the rows and empties the marker lists, and RefreshRatings can follow as often as new
 * ratings arrive. Grid rows count from 1 below the header, while the ratings and marker lists
 * count from 0, so the methods convert between the two.
 */
#include "kalvix/comms/ui/frequency_grid.h"

#include "kalvix/comms/telemetry/frequency_scan.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace frequency_grid {
namespace {

constexpr UINT kMeasuredMarkerBitmap = 3406;
constexpr UINT kOtherMarkerBitmap = 3407;
constexpr UINT kFrequencyHeaderString = 926;
constexpr UINT kRatingHeaderString = 928;
constexpr UINT kFrequencyWidthsString = 930;
constexpr COLORREF kSelectedRowColour = RGB(200, 220, 255);

// Gives a new bitmap that the caller has to take over. If the resource cannot be loaded, a 10 by
// 12 picture is drawn instead: an 8 by 10 block of the fallback colour with a white edge one pixel
// wide.
CBitmap* RatingMarker(UINT id, QColor fallback)
{
    auto picture = std::make_unique<CBitmap>();
    if (LoadMappedBitmap(picture.get(), id))
        return picture.release();
    QImage image(10, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(1, 1, 8, 10), fallback);
    // The painter has to let go of the image before the bitmap is made from it.
    painter.end();
    picture->CreateFromImage(image);
    return picture.release();
}

CString GridText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace
} // namespace frequency_grid

CFrequencyGrid::CFrequencyGrid(const CUnitsFormatter* units, QWidget* parent)
    : CGXGrid(parent), m_pUnits(units), m_nDecimals(3)
{
}

void CFrequencyGrid::InitFrequencyGrid()
{
    using namespace frequency_grid;
    Initialize();
    // Registers the pictures once, however often this is called. The order matters: the measured
    // marker becomes picture 0 and the other picture 1, the numbers kept in m_markerPictures.
    if (GetBitmapForBitmapCells(0) == nullptr) {
        AddBitmapForBitmapCells(RatingMarker(kMeasuredMarkerBitmap, QColor(220, 0, 0)));
        AddBitmapForBitmapCells(RatingMarker(kOtherMarkerBitmap, QColor(0, 140, 0)));
    }
}

// Sets the grid up for a new channel group and forgets the old ratings and selection. A negative
// count is taken as 0.
void CFrequencyGrid::LayoutFrequencyGrid(int frequencies)
{
    using namespace frequency_grid;
    SetRowCount(0);
    SetColCount(2);
    SetRowCount(static_cast<ROWCOL>(std::max(frequencies, 0)));
    HideCols(0, 0, TRUE);
    int width = 0;
    // A width that cannot be read from the resource list leaves that column as it is.
    if (GetResourceListInt(0, kFrequencyWidthsString, &width))
        SetColWidth(1, 1, width);
    if (GetResourceListInt(1, kFrequencyWidthsString, &width))
        SetColWidth(2, 2, width);
    SetValueRange(CGXRange(0, 1), GridText(kFrequencyHeaderString));
    SetValueRange(CGXRange(0, 2), GridText(kRatingHeaderString));
    for (int row = 1; row <= GetRowCount(); ++row) {
        // Rows start out disabled; RefreshRatings enables a row when it gets a rating.
        SetStyleRange(CGXRange(row, 1), CGXStyle().SetHorizontalAlignment(GX_RIGHT).SetEnabled(FALSE));
        SetStyleRange(CGXRange(row, 2), CGXStyle().SetEnabled(FALSE));
    }
    m_markerCounts.assign(static_cast<size_t>(std::max(frequencies, 0)), 0);
    m_markerPictures.assign(m_markerCounts.size(), 1);
    EnableCellSelection(FALSE);
    EnableRowSizing(FALSE);
    EnableColSizing(FALSE);
    SetReadOnly(TRUE);
    m_nSelectedRow = 0;
}

// Writes rating i into row i + 1. With current 0 and a first rating of 3, row 1 gets marker count
// 3, picture 0 and the text "|||". An empty list clears the texts, the marker counts and the
// selection.
void CFrequencyGrid::RefreshRatings(const std::vector<SFrequencyRating>& ratings, int current)
{
    // The earlier lock state is put back at the end, so a caller that already holds the grid
    // locked keeps its lock.
    const BOOL locked = LockUpdate(TRUE);
    if (ratings.empty()) {
        for (int row = 1; row <= GetRowCount(); ++row) {
            SetValueRange(CGXRange(row, 1), CString());
            SetValueRange(CGXRange(row, 2), CString());
        }
        std::fill(m_markerCounts.begin(), m_markerCounts.end(), 0);
        m_nSelectedRow = 0;
    } else {
        // The lists may grow past the number of rows, but the loop below stops at the last row.
        if (m_markerCounts.size() < ratings.size()) {
            m_markerCounts.resize(ratings.size(), 0);
            m_markerPictures.resize(ratings.size(), 1);
        }
        for (size_t i = 0; i < ratings.size() && i < CGXGridCore::GetRowCount(); ++i) {
            const ROWCOL row = static_cast<ROWCOL>(i + 1);
            std::string text;
            if (m_pUnits != nullptr) {
                text = m_pUnits->FormatFrequency(ratings[i].frequency, true, m_nDecimals);
            } else {
                char number[32];
                // Without a formatter the plain number is written: 868.3 with 3 decimals gives
                // "868.300".
                std::snprintf(number, sizeof number, "%.*f", m_nDecimals, ratings[i].frequency);
                text = number;
            }
            SetValueRange(CGXRange(row, 1), CString(text.c_str()));
            // A negative rating counts as 0; cast to size_t for the marker string below it would
            // become a huge length.
            m_markerCounts[i] = std::max(ratings[i].rating, 0);
            m_markerPictures[i] = static_cast<int>(i) == current ? 0 : 1;
            // The markers as text too, so that a copy of the grid shows them.
            SetValueRange(CGXRange(row, 2), CString(std::string(static_cast<size_t>(m_markerCounts[i]), '|').c_str()));
            SetStyleRange(CGXRange(row, 1, row, 2), CGXStyle().SetEnabled(TRUE), gxApplyNew);
        }
    }
    LockUpdate(locked);
    Redraw();
}

// Rows count from 1. The header and rows beyond the list give 0 here, and picture 1 in
// GetMarkerPicture.
int CFrequencyGrid::GetMarkerCount(int row) const
{
    return row >= 1 && static_cast<size_t>(row) <= m_markerCounts.size() ? m_markerCounts[static_cast<size_t>(row - 1)]
                                                                          : 0;
}

int CFrequencyGrid::GetMarkerPicture(int row) const
{
    return row >= 1 && static_cast<size_t>(row) <= m_markerPictures.size()
               ? m_markerPictures[static_cast<size_t>(row - 1)]
               : 1;
}

int CFrequencyGrid::GetSelectedRow() const
{
    return m_nSelectedRow;
}

// The old row must lose its colour before m_nSelectedRow changes, as nothing else remembers it. A
// row outside the grid clears the selection: in a grid of 5 rows, SelectRow(6) leaves 0.
void CFrequencyGrid::SelectRow(int row)
{
    using namespace frequency_grid;
    if (m_nSelectedRow > 0 && m_nSelectedRow <= GetRowCount())
        SetStyleRange(CGXRange(static_cast<ROWCOL>(m_nSelectedRow), 1, static_cast<ROWCOL>(m_nSelectedRow), 2),
                      CGXStyle().SetInterior(RGB(255, 255, 255)), gxOverride);
    m_nSelectedRow = row >= 1 && row <= GetRowCount() ? row : 0;
    if (m_nSelectedRow > 0)
        SetStyleRange(CGXRange(static_cast<ROWCOL>(m_nSelectedRow), 1, static_cast<ROWCOL>(m_nSelectedRow), 2),
                      CGXStyle().SetInterior(kSelectedRowColour), gxOverride);
    Redraw();
}

BOOL CFrequencyGrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    const BOOL result = CGXGrid::OnLButtonClickedRowCol(row, col, flags, pt);
    // The base class handles the click first and its result is returned unchanged. Clicks on the
    // header or on a row without a marker entry leave the selection alone.
    if (row >= 1 && row <= CGXGridCore::GetRowCount() && static_cast<size_t>(row) <= m_markerCounts.size())
        SelectRow(static_cast<int>(row));
    return result;
}
