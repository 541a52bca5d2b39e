/*
 * Builds the time-ordered table of alerts and run-check alarms, then sizes the window around it.
 * FillGrid takes the sorted list from CollectItems, which places its items one at a time through
 * InsertByTime, and writes one row per item. It then passes the configured description width and
 * the picture height to FitColumns, which settles widths, row heights and the window size from the
 * text now in the cells. The colours and the units formatter have to be set before FillGrid, or it
 * returns with the grid untouched.
 */
#include "kalvix/comms/ui/live/run_alarm_alerts_grid.h"

#include "kalvix/analysis/alarm_description.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace run_alarm_alerts_grid {

constexpr unsigned kTextNoAlarms = 39306;
constexpr unsigned kTextDateTime = 1507;
constexpr unsigned kTextOperator = 2395;
constexpr unsigned kTextDescription = 458;
constexpr unsigned kTextColumnWidths = 1729;
constexpr UINT kAlertBitmap = 3409;
constexpr UINT kAlarmBitmap = 3408;
constexpr COLORREF kEmptyRowColour = RGB(225, 225, 225);
// One width for each of the columns 0 to 5. FillGrid indexes the result of ColumnWidths up to 5,
// so an entry must stay here for every column.
constexpr int kDefaultWidths[] = {25, 25, 30, 130, 90, 300};

// Before, equal (within half a second) or after.
int CompareTimes(const COleDateTime& a, const COleDateTime& b)
{
    // A DATE counts days, so the difference times 86400 is in seconds. Times 0.4 seconds apart
    // compare as equal.
    const double seconds = (static_cast<DATE>(a) - static_cast<DATE>(b)) * 86400.0;
    if (std::fabs(seconds) < 0.5)
        return 0;
    return seconds < 0 ? -1 : 1;
}

// Overlays the defaults with a comma-separated list from the string table. An empty, zero or
// non-numeric entry keeps its default: "20,,40" gives 20, 25, 40 and then the defaults. Entries
// past the sixth are ignored.
std::vector<int> ColumnWidths()
{
    std::vector<int> widths(std::begin(kDefaultWidths), std::end(kDefaultWidths));
    const std::string text = LoadStringText(kTextColumnWidths);
    std::size_t at = 0;
    for (std::size_t c = 0; c < widths.size() && at < text.size(); ++c) {
        const std::size_t comma = text.find(',', at);
        // After the last comma, find gives npos and the count becomes huge; substr cuts it off at
        // the end of the text.
        const int width = std::atoi(text.substr(at, comma - at).c_str());
        if (width > 0)
            widths[c] = width;
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return widths;
}

// Returns a bitmap from new, even when the resource cannot be loaded: a 15 by 15 square then
// stands in, red for the alarm picture and yellow for the other.
CBitmap* LoadGridBitmap(UINT id)
{
    QImage image;
    auto* bitmap = new CBitmap;
    if (!kalvix::ui::LoadBitmapResource(id, image)) {
        image = QImage(15, 15, QImage::Format_RGB32);
        image.fill(id == kAlarmBitmap ? Qt::red : Qt::yellow);
    }
    bitmap->CreateFromImage(image);
    return bitmap;
}

}  // namespace run_alarm_alerts_grid

CRunAlarmAlertsGrid::CRunAlarmAlertsGrid(CVekfile* run, QWidget* parent) : CGXGrid(parent), m_pRun(run) {}

// Expects the items to be in time order already and keeps them so. Because an equal time counts as
// not earlier, an item never moves ahead of one it ties with.
void CRunAlarmAlertsGrid::InsertByTime(std::vector<SRunAlarmAlertItem>& items, const SRunAlarmAlertItem& item)
{
    using run_alarm_alerts_grid::CompareTimes;
    const COleDateTime& time = item.alarm.GetRaisedTime();
    if (items.empty()) {
        items.push_back(item);
        return;
    }
    if (CompareTimes(time, items.front().alarm.GetRaisedTime()) < 0) {
        items.insert(items.begin(), item);
        return;
    }
    // Looks for the first gap whose left neighbour is not later and whose right neighbour is
    // later. With 10:00 and 10:05 in the list, another 10:00 goes in at index 1.
    for (std::size_t p = 1; p < items.size(); ++p)
        if (CompareTimes(items[p - 1].alarm.GetRaisedTime(), time) <= 0 &&
            CompareTimes(items[p].alarm.GetRaisedTime(), time) > 0) {
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(p), item);
            return;
        }
    // No gap was found, so the item is level with or later than the last one. A list of one item
    // also ends here, as the loop has no pair to look at.
    items.push_back(item);
}

std::vector<SRunAlarmAlertItem> CRunAlarmAlertsGrid::CollectItems(const CVekfile& run)
{
    std::vector<std::pair<const CVekfile*, int>> runs;
    if (run.IsBaseRunShown())
        runs.emplace_back(&run, 1);
    // The number follows the overlay's index, not its place among the collected runs. With the
    // base run shown, overlay 0 hidden and overlay 1 shown, overlay 1 gets number 3 but position
    // 1.
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run.GetOverlay(i);
            overlay && run.IsOverlayVisible(i) && overlay->IsMultiLoggerRun())
            runs.emplace_back(overlay, i + 2);
    std::vector<SRunAlarmAlertItem> items;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const CVekfile* member = runs[r].first;
        // Alerts go in before the alarms of the same run, and the base run before its overlays, so
        // that is also the order of items with equal times.
        for (int a = 0; a < member->GetAlertCount(); ++a)
            if (const CAlarm* alert = member->GetAlert(a))
                InsertByTime(items, {*alert, runs[r].second, static_cast<int>(r), false});
        for (int a = 0; a < member->GetAlarmCount(); ++a)
            if (const CAlarm* alarm = member->GetAlarm(a); alarm && alarm->GetSource() == CAlarm::sourceRunCheck)
                InsertByTime(items, {*alarm, runs[r].second, static_cast<int>(r), true});
    }
    return items;
}

void CRunAlarmAlertsGrid::FillGrid()
{
    using namespace run_alarm_alerts_grid;
    if (!m_pRun || !m_pColours || !m_pUnits)
        return;
    const bool multiLogger = m_pRun->IsMultiLoggerRun();
    const std::vector<SRunAlarmAlertItem> items = CollectItems(*m_pRun);
    const int n = static_cast<int>(items.size());
    // Holds back repainting while the cells are filled; the matching LockUpdate(FALSE) must be
    // reached on every path after this.
    LockUpdate(TRUE);
    SetSpecialStaticColorMode(1);
    // Registers one colour for the base run and one for each overlay, hidden ones included, so
    // that the order of colours agrees with the run numbers 1, 2, 3 and so on.
    if (multiLogger)
        for (int i = 0; i <= m_pRun->GetOverlayCount(); ++i)
            AddSpecialStaticNumberBkColor(m_pColours->GetLoggerColour(i));
    CBitmap* alertBitmap = LoadGridBitmap(kAlertBitmap);
    CBitmap* alarmBitmap = LoadGridBitmap(kAlarmBitmap);
    const int bitmapHeight = std::max(alertBitmap->GetSize().cy, alarmBitmap->GetSize().cy);
    // The order matters: the alert picture becomes index 0 and the alarm picture index 1, which
    // are the numbers MakeCellABitmap is given below.
    AddBitmapForBitmapCells(alertBitmap);
    AddBitmapForBitmapCells(alarmBitmap);
    // An empty list still gets one row, which carries the "no alarms" text across all six columns.
    SetRowCount(static_cast<ROWCOL>(std::max(n, 1)));
    SetColCount(5);
    SetValueRange(CGXRange(0, 3), CString(LoadStringText(kTextDateTime).c_str()));
    SetValueRange(CGXRange(0, 4), CString(LoadStringText(kTextOperator).c_str()));
    SetValueRange(CGXRange(0, 5), CString(LoadStringText(kTextDescription).c_str()));
    const std::vector<int> widths = ColumnWidths();
    for (int c = 0; c <= 5; ++c)
        SetColWidth(c, widths[static_cast<std::size_t>(c)]);
    // The logger column keeps its number when hidden, so the later columns are addressed the same
    // way for both kinds of run.
    if (!multiLogger)
        HideCols(2, 2);
    if (n == 0) {
        SetValueRange(CGXRange(1, 0), CString(LoadStringText(kTextNoAlarms).c_str()));
        SetStyleRange(CGXRange(1, 0, 1, 5), CGXStyle().SetInterior(kEmptyRowColour));
        SetCoveredCellsRowCol(1, 0, 1, 5);
    }
    const CString operatorName = m_pRun->GetOperatorName();
    for (int i = 0; i < n; ++i) {
        const SRunAlarmAlertItem& item = items[static_cast<std::size_t>(i)];
        const ROWCOL row = static_cast<ROWCOL>(i + 1);
        SetValueRange(CGXRange(row, 0), CString(std::to_string(i + 1).c_str()));
        MakeCellABitmap(row, 1, item.isAlarm ? 1 : 0);
        if (multiLogger) {
            MakeCellASpecialStatic(row, 2, "<<1>>");
            AddSpecialStaticNumber(row, 2, item.runNumber);
        }
        const COleDateTime& time = item.alarm.GetRaisedTime();
        SetValueRange(CGXRange(row, 3),
                      CString((m_pUnits->FormatDate(time) + " " + m_pUnits->FormatClockTime(time, false)).c_str()));
        SetValueRange(CGXRange(row, 4), operatorName);
        SetValueRange(CGXRange(row, 5),
                      FormatAlarmDescription(m_pRun, &item.alarm, m_pUnits, false, nullptr));
        SetStyleRange(CGXRange(row, 1), CGXStyle().SetInterior(RGB(255, 255, 255)));
    }
    LockUpdate(FALSE);
    FitColumns(widths[5], bitmapHeight);
}

void CRunAlarmAlertsGrid::FitColumns(int descriptionWidth, int bitmapHeight)
{
    const ROWCOL rows = GetRowCount();
    // The time and the operator take their widest text; the description
    // its own when that is narrower than its column, else the column stays
    // and the rows grow to the wrapped text.
    SetColWidth(3, CalcGridColumnTextWidth(this, 3) + 20);
    SetColWidth(4, CalcGridColumnTextWidth(this, 4) + 20);
    // With a configured width of 300, text of 269 pixels gives 299 and shrinks the column; text of
    // 270 gives 300 and takes the wrapping branch.
    const int widest = CalcGridColumnTextWidth(this, 5) + 30;
    if (widest < descriptionWidth) {
        SetColWidth(5, widest);
    } else {
        SetStyleRange(CGXRange(1, 5, rows, 5), CGXStyle().SetWrapText(TRUE));
        // Ten pixels are kept back from the wrapping width, and the minimum of 1 keeps the
        // division below valid for a very narrow column.
        const int room = std::max(descriptionWidth - 10, 1);
        for (ROWCOL row = 1; row <= rows; ++row) {
            // Rounds up to whole lines: with room for 290 pixels, a text of 600 gives (600 + 289)
            // / 290 = 3 lines.
            const int lines = (CalcGridCellTextWidth(this, row, 5, FALSE) + room - 1) / room;
            if (lines > 1)
                SetRowHeight(static_cast<int>(row), lines * GetRowHeight(static_cast<int>(row)));
        }
    }
    // Runs after the wrapping step, so it raises the rows still too low for the picture and leaves
    // taller ones alone.
    for (ROWCOL row = 1; row <= rows; ++row)
        if (GetRowHeight(static_cast<int>(row)) < bitmapHeight + 1)
            SetRowHeight(static_cast<int>(row), bitmapHeight + 1);
    for (ROWCOL column : {ROWCOL(0), ROWCOL(3), ROWCOL(4)})
        SetStyleRange(CGXRange(0, column, rows, column), CGXStyle().SetVerticalAlignment(GX_VCENTER));
    // The window shows at most twelve rows and every column.
    int width = 0;
    // A hidden logger column adds nothing, so the window closes up around the columns that are
    // seen.
    for (int column = 0; column <= 5; ++column)
        width += IsColHidden(static_cast<ROWCOL>(column)) ? 0 : GetColWidth(column);
    int height = GetRowHeight(0);
    for (ROWCOL row = 1; row <= std::min<ROWCOL>(rows, kMaxVisibleRows); ++row)
        height += GetRowHeight(static_cast<int>(row));
    const int frame = 2 * frameWidth();
    resize(width + frame, height + frame);
}
