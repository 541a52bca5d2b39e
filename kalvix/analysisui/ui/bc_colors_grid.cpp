/*
 * Shows one row per band with a colour cell and a drop-down of drawn pattern pictures. The owner
 * sets the band count, then the indexes and the palette, and calls BuildGrid, which turns the two
 * index lists into cells. From then on the cells hold the current choice: the row getters read
 * them, and nothing here writes a choice back to the lists. A rebuild therefore shows the lists
 * again, not what was picked since.
 */
#include "kalvix/analysisui/ui/bc_colors_grid.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/legend_style_symbol.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/kit_text.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace bc_colors_grid {

constexpr UINT IDS_BAND_COLOUR_HEADING = 33948;
constexpr UINT IDS_BAND_PATTERN_HEADING = 33986;
constexpr UINT IDS_BAND_COLUMN_WIDTHS = 33987;
// The widths the columns take when the list leaves them out.
constexpr int kBandColumnWidths[3] = {30, 180, 70};
constexpr int kPatternImageWidth = 48;
constexpr int kPatternImageHeight = 14;
// The seven fill styles, then the three line styles of the extended list.
constexpr int kFillPatternCount = 7;
// Indexes 0 to 6 are the fill styles, 7 to 9 the line styles, so the short list is simply the
// front part of the long one.
constexpr int kPatternCount = 10;

} // namespace bc_colors_grid

using namespace bc_colors_grid;

QImage MakeFillPatternImage(UINT id)
{
    // An id outside the ten legend styles gives a null image, which LoadPatternBitmaps takes as
    // the sign to skip it.
    bool known = false;
    for (int i = 0; i < kPatternCount; ++i)
        known = known || GetLegendStyleId(i) == id;
    if (!known)
        return {};
    QImage image(kPatternImageWidth, kPatternImageHeight, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the background must be painted before the symbol.
    image.fill(Qt::white);
    CDC dc(&image);
    CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previous = dc.SelectObject(&outline);
    // The corner (47, 13) is the last pixel of the 48 by 14 image.
    DrawLegendStyleSymbol(&dc, CRect(0, 0, kPatternImageWidth - 1, kPatternImageHeight - 1), id, RGB(0, 0, 0));
    // The pen is destroyed before the dc, being declared after it, so it must be deselected first.
    dc.SelectObject(previous);
    return image;
}

CBCColorsGrid::CBCColorsGrid()
{
    // Sizes both lists to the default count of 4; BuildGrid indexes them by band without a check
    // of its own.
    SetBandCount(m_nBandCount);
}

CBCColorsGrid::~CBCColorsGrid() = default;

// Keeps m_nBandCount equal to the size of both lists, a negative n counting as 0. It wipes indexes
// set earlier, so it has to come before SetColourIndex and SetPatternIndex.
void CBCColorsGrid::SetBandCount(int n)
{
    m_nBandCount = std::max(n, 0);
    m_colourIndexes.assign(static_cast<size_t>(m_nBandCount), 0);
    m_patternIndexes.assign(static_cast<size_t>(m_nBandCount), 0);
}

// Checks the band but not the palette index, as the palette may not be set yet; BuildGrid does
// that.
void CBCColorsGrid::SetColourIndex(int index, int paletteIndex)
{
    if (index >= 0 && index < m_nBandCount)
        m_colourIndexes[static_cast<size_t>(index)] = paletteIndex;
}

void CBCColorsGrid::SetPatternIndex(int index, int patternIndex)
{
    if (index >= 0 && index < m_nBandCount)
        m_patternIndexes[static_cast<size_t>(index)] = patternIndex;
}

int CBCColorsGrid::LoadPatternBitmaps(const std::vector<UINT>& ids)
{
    int loaded = 0;
    for (UINT id : ids) {
        const QImage image = MakeFillPatternImage(id);
        if (image.isNull())
            continue;
        CBitmap bitmap;
        if (!bitmap.CreateFromImage(image))
            continue;
        AddBitmapDropDownItem(&bitmap, "", nullptr);
        ++loaded;
    }
    // Can be less than ids.size(); BuildGrid checks pattern indexes against this count so that
    // none points past the drop-down.
    return loaded;
}

void CBCColorsGrid::BuildGrid()
{
    // Returns before LockUpdate, so the grid is not left locked.
    if (m_pPalette == nullptr)
        return;
    LockUpdate(TRUE);
    SetRowCount(0);
    SetColCount(2);
    SetRowCount(static_cast<ROWCOL>(m_nBandCount));
    EnableHeaders(TRUE, TRUE);
    SetCellValue(0, 1, kalvix::ui::LoadKitString(IDS_BAND_COLOUR_HEADING).GetString());
    SetCellValue(0, 2, kalvix::ui::LoadKitString(IDS_BAND_PATTERN_HEADING).GetString());
    for (int column = 0; column < 3; ++column) {
        int width = 0;
        GetResourceListInt(column, IDS_BAND_COLUMN_WIDTHS, &width);
        // An entry that is missing or not positive falls back to the constant, 180 for column 1.
        // Column 0 is the row header.
        SetColWidth(static_cast<ROWCOL>(column), width > 0 ? width : kBandColumnWidths[column]);
    }
    // Without this a second build would append the same pictures behind the first set.
    RemoveAllBitmapDropDownItems();
    // The fill styles, and with the extended list the line styles after them.
    std::vector<UINT> styles;
    for (int i = 0; i < (m_bExtendedPatterns ? kPatternCount : kFillPatternCount); ++i)
        styles.push_back(GetLegendStyleId(i));
    const int patterns = LoadPatternBitmaps(styles);
    const int paletteSize = m_pPalette->GetPaletteSize();
    for (int i = 0; i < m_nBandCount; ++i) {
        // Row 0 is the heading, so band 0 goes to row 1.
        const auto row = static_cast<DWORD>(i + 1);
        const int colour = m_colourIndexes[static_cast<size_t>(i)];
        MakeCellAColor(row, 1, m_pPalette->GetPaletteColour(colour >= 0 && colour < paletteSize ? colour : 0));
        const int pattern = m_patternIndexes[static_cast<size_t>(i)];
        // An index outside the loaded pictures shows the first one: with the 7 fill styles loaded,
        // pattern 8 becomes 0.
        MakeCellABitmapDropDown(row, 2, pattern >= 0 && pattern < patterns ? pattern : 0, FALSE);
    }
    // The order matters: the whole block is switched first, then the heading row and the row
    // header column are disabled again.
    EnableCells(0, 0, GetRowCount(), 2, m_bEditable ? TRUE : FALSE);
    EnableCells(0, 0, 0, 2, FALSE);
    EnableCells(0, 0, GetRowCount(), 0, FALSE);
    LockUpdate(FALSE);
    ResizeToFit(static_cast<ROWCOL>(std::min(m_nVisibleRows, m_nBandCount)), 2);
    Redraw();
}

int CBCColorsGrid::GetRowColourIndex(int row)
{
    // Taken from the cell, so a colour picked since BuildGrid counts.
    COLORREF colour = 0;
    GetColorCellColor(static_cast<DWORD>(row), 1, colour);
    return m_pPalette != nullptr ? m_pPalette->FindNearestPaletteIndex(colour) : 0;
}

int CBCColorsGrid::GetRowPatternIndex(int row) const
{
    return GetBitmapDropDownCurSel(static_cast<DWORD>(row), 2);
}

CSelectColorDlg* CBCColorsGrid::OpenColourPicker(int row, int column, QWidget* owner)
{
    QWidget* parent = owner != nullptr ? owner : parentWidget();
    if (m_pPalette == nullptr || parent == nullptr)
        return nullptr;
    auto* picker = new CSelectColorDlg(parent);
    picker->m_pPalette = m_pPalette;
    const CRect cell = CalcRectFromRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column));
    // The cell rectangle is in grid coordinates while the popup is placed on the screen.
    const QPoint corner = mapToGlobal(QPoint(cell.left, cell.bottom));
    picker->m_nPopupX = corner.x();
    picker->m_nPopupY = corner.y();
    COLORREF colour = 0;
    GetColorCellColor(static_cast<DWORD>(row), static_cast<DWORD>(column), colour);
    picker->m_nSelectedIndex = m_pPalette->FindNearestPaletteIndex(colour);
    picker->EnsureInitialised();
    picker->show();
    return picker;
}
