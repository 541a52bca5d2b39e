/*
 * Sets up grids through narrow interfaces: fonts, column and row sizes, and the marker cells of
 * heated zones. Font settings come from a replaceable source kept for the whole process;
 * ApplyOptionsGridFont asks it and hands the height to SetGridFont, so the source must be set
 * before that call has any effect. The size helpers act only in large font mode. Marker colours
 * and zone numbers come from the grid bitmap helpers, which keeps grids and legend alike.
 */
#include "kalvix/foundation/ui/grid_helpers.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/ui_font_internal.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <cstring>

namespace {

// A static inside the function is built on first use, so the source can be set at any point of
// program start.
GridFontSettingsSource& SettingsSource()
{
    static GridFontSettingsSource source;
    return source;
}

} // namespace

void SetGridFont(QWidget* grid, int faceNameId, int height, BOOL fromGrandparent)
{
    if (!grid)
        return;
    QWidget* source = grid->parentWidget();
    if (!source)
        return;
    // Falls back to the parent when there is no grandparent.
    if (fromGrandparent && source->parentWidget())
        source = source->parentWidget();
    LOGFONT lf = LogFontOf(source->font());
    lf.lfHeight = height;
    // Values 0 and 1 (ANSI and default) count as no override and keep the inherited character set.
    if (GetGridCharSetOverride() > DEFAULT_CHARSET)
        lf.lfCharSet = GetGridCharSetOverride();
    // An id of -1, or a text that is not found, keeps the inherited face name.
    if (faceNameId != -1) {
        std::string face;
        if (CStringTable::Instance().Lookup(static_cast<UINT>(faceNameId), face)) {
            std::memset(lf.lfFaceName, 0, LF_FACESIZE);
            std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        }
    }
    // Comes after the face name from the string table, so the override wins over it.
    const CString overrideFace = GetGridFaceNameOverride();
    if (!overrideFace.IsEmpty()) {
        // Clearing first and copying one byte less than the field holds keeps the name terminated,
        // even when a long one is cut.
        std::memset(lf.lfFaceName, 0, LF_FACESIZE);
        std::strncpy(lf.lfFaceName, overrideFace.GetString(), LF_FACESIZE - 1);
    }
    if (auto* target = dynamic_cast<IGridFontTarget*>(grid)) {
        target->SetGridFont(lf);
    } else {
        grid->setFont(CFont::ToQFont(lf));
        grid->update();
    }
}

void SetGridFontSettingsSource(GridFontSettingsSource source)
{
    SettingsSource() = std::move(source);
}

int ApplyOptionsGridFont(QWidget* grid, int faceNameId, BOOL fromGrandparent)
{
    // Zero is returned when there is no grid, no source, a failing source or a flag of zero, and
    // the font is then left alone.
    int flag = 0, height = 0;
    if (!grid || !SettingsSource() || !SettingsSource()(flag, height))
        return 0;
    if (!flag)
        return 0;
    SetGridFont(grid, faceNameId, height, fromGrandparent);
    return flag;
}

int SetGridColumnWidthsFromResource(IGridLayout* grid, UINT listId)
{
    if (!grid)
        return 0;
    // Starts at column 0 and stops at the first missing entry or refused width; the columns after
    // it keep their widths.
    for (int i = 0; i <= grid->GetColCount(); ++i) {
        int width = 0;
        if (!GetResourceListInt(i, listId, &width))
            break;
        if (!grid->SetColWidth(i, width))
            break;
    }
    return 0;
}

void WidenGridColumnsForLargeFonts(IGridLayout* grid, int first, int last)
{
    if (!grid || !IsLargeFontMode())
        return;
    // Integer arithmetic rounds down, so 70 becomes 87. The factor applies to the current width,
    // so a second call widens again, to 108.
    for (int c = first; c <= last; ++c)
        grid->SetColWidth(c, grid->GetColWidth(c) * 5 / 4);
}

void HeightenGridRowsForLargeFonts(IGridLayout* grid, int first, int last)
{
    if (!grid || !IsLargeFontMode())
        return;
    for (int r = first; r <= last; ++r)
        grid->SetRowHeight(r, grid->GetRowHeight(r) * 5 / 4);
}

int GetLargeFontExtraColumnWidth(QWidget* dialog, IGridLayout* grid, int rowCount, int column, int currentWidth)
{
    if (!IsLargeFontMode() || !grid)
        return 0;
    int longest = 0;
    for (int r = 0; r < rowCount; ++r)
        longest = std::max(longest, grid->GetCellText(r, column).GetLength());
    int charWidth = 6;
    if (dialog) {
        const LOGFONT lf = LogFontOf(dialog->font());
        if (lf.lfWidth != 0)
            charWidth = lf.lfWidth;
    }
    const int baseUnit = QFontMetrics(dialog ? dialog->font() : QFont()).averageCharWidth();
    // The larger of two estimates wins. For 20 characters, an average width of 7 and a charWidth
    // of 6, they are 97 and 130; a current width of 100 then gives 30 extra.
    const int needed = std::max(static_cast<int>(baseUnit * 0.25 * 2.5 * longest + 10), longest * charWidth + 10);
    return needed > currentWidth ? needed - currentWidth : 0;
}

void InitGridCellStyle(SMarkerCellStyle& style, int verticalCode, int horizontalCode)
{
    style.control = kMarkerControlId;
    style.hasControl = true;
    style.frame = 1;
    style.hasFrame = true;
    // Codes other than 4 and 8 mean top; below, codes other than 1 and 2 mean left.
    style.verticalAlignment = verticalCode == 4 ? DT_VCENTER : verticalCode == 8 ? DT_BOTTOM : DT_TOP;
    style.hasVertical = true;
    style.horizontalAlignment = horizontalCode == 1 ? DT_CENTER : horizontalCode == 2 ? DT_RIGHT : DT_LEFT;
    style.hasHorizontal = true;
}

void SetZoneMarkerColour(IMarkerGrid* grid, BOOL heated, int row, int column)
{
    if (grid)
        grid->SetMarkerColor(row, column, ZoneMarkerColour(heated));
}

void SetGridCellMarker(SMarkerCellStyle style, IMarkerGrid* grid, CString text, BOOL heated, int row, int column)
{
    if (!grid)
        return;
    grid->ApplyStyle(row, column, style);
    grid->SetCellValue(row, column, text);
    grid->SetMarkerMode(row, column, 1);
    SetZoneMarkerColour(grid, heated, row, column);
    grid->ShowMarker(row, column, TRUE);
    grid->SetMarkerSize(row, column, 1);
}

void FillHeatedZoneNumbers(IMarkerGrid* grid, const std::vector<bool>& heatedZones, int column)
{
    if (!grid)
        return;
    const std::vector<CString> numbers = HeatedZoneNumbers(heatedZones);
    // Zone 0 goes to row 1. Unheated zones write an empty text, which removes a number left from
    // an earlier fill.
    for (size_t i = 0; i < numbers.size(); ++i)
        grid->SetCellValue(static_cast<int>(i) + 1, column, numbers[i]);
}

void SetGraphCustomBackground(IChartBorder* chart)
{
    if (!chart)
        return;
    chart->SetDrawBorder(TRUE);
    chart->SetBorderColor(kChartBorderColour);
}
