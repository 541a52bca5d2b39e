/*
 * Lists the alarms of a run in a grid and hosts that grid on a page with a title and a horizontal
 * scroll bar. FillAlarmSummaryGrid works from its arguments alone: it collects the run and its
 * visible overlays, counts the alarms that pass the style filter, sizes the grid and then writes
 * one row per alarm. The page calls it through FillGrid, which adds the view's options and
 * colours. CreateControls has to run before the other page methods have any effect, as they return
 * early or do nothing to the grid while it does not exist. FitGrid and UpdateScrollBar depend on
 * each other, because the bar's height reduces the grid's and the grid's width decides whether the
 * bar shows.
 */
#include "kalvix/analysisui/ui/pages/alarms_analysis_view_page.h"

#include "grid/grid.h"
#include "kalvix/analysis/alarm_description.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace alarms_page {

constexpr UINT kAlarmsGridId = 33747;
constexpr UINT kAlarmsScrollBarId = 33768;
constexpr UINT IDS_ALARMS_TITLE = 33885;
constexpr UINT IDS_COLUMN_TITLES[3] = {33713, 33661, 33711};
constexpr UINT IDS_COLUMN_WIDTHS = 33712;
constexpr UINT IDS_PROBE_PREFIX = 33658;
constexpr UINT IDS_PROBE_PAIR = 33886;
constexpr UINT IDS_PROBE_TYPE_7 = 33995;
constexpr UINT IDS_F0 = 33512;
constexpr UINT IDS_PU = 33907;
constexpr int kHeaderHeight = 50;
// A border and a vertical scroll bar.
constexpr DWORD kAlarmsGridStyle = 0x00800000 | 0x00200000;
constexpr int kGridLeft = 45;
constexpr int kGridTop = 29;

CString AlarmsText(UINT id)
{
    return kalvix::ui::LoadKitString(id);
}

// The runs whose events are listed: the run, then its shown multi-logger
// overlays.
std::vector<const CVekfile*> AlarmRuns(const CVekfile* run)
{
    // The run comes first and must not be null, since it is asked for its overlays at once. The
    // pointers are borrowed, and an overlay entry may be null, which is why the loops over this
    // list test each entry.
    std::vector<const CVekfile*> runs{run};
    for (int i = 0; run->IsMultiLoggerRun() && i < run->GetOverlayCount(); ++i)
        if (run->IsOverlayVisible(i))
            runs.push_back(run->GetOverlay(i));
    return runs;
}

constexpr const char* kLoggerMarker = "<<1>>";

// The marker colour of the logger at the index (its special number less
// one): replaced when the grid has one there already, else added.
void SetLoggerMarkerColour(CGXGrid* grid, int index, COLORREF colour)
{
    // The value that stands for "no colour yet" is put into held before the query, so it is still
    // there if the grid has nothing at this index. Adding takes no index, so callers should go
    // through the loggers in ascending order from 0.
    constexpr COLORREF kNone = 0xFFFFFFFF;
    COLORREF held = kNone;
    grid->GetSpecialStaticNumberBkColor(index, held);
    if (held == kNone)
        grid->AddSpecialStaticNumberBkColor(colour);
    else
        grid->SetSpecialStaticNumberBkColor(index, colour);
}

CString ProbeText(const CVekfile* run, int global, const CString& prefix)
{
    // LocateProbe turns the global number into a probe index within one run. A negative runIndex
    // means the run itself, otherwise it picks the overlay that owns the probe.
    int local = 0, runIndex = -1;
    if (global < 0 || !run->LocateProbe(local, runIndex, global, true))
        return CString();
    const CVekfile* own = runIndex < 0 ? run : run->GetOverlay(runIndex);
    const CProbeResult* probe = own != nullptr ? own->GetProbeResult(local) : nullptr;
    if (probe == nullptr)
        return CString();
    // Probes of type 7 get a fixed text instead of prefix and number. For others, a prefix of "P"
    // and probe number 4 give "P4".
    if (probe->GetProbeType() == 7)
        return AlarmsText(IDS_PROBE_TYPE_7);
    CString text;
    text.Format("%s%d", static_cast<const char*>(prefix), probe->GetProbeNumber());
    return text;
}

} // namespace alarms_page

using namespace alarms_page;

int FillAlarmSummaryGrid(const CVekfile* run, CGXGrid* grid, const CString& f0Name, const CUnitsFormatter* formatter,
                         const CProbeColors* probeColours, int* rowsChanged, const CLoggerColors* loggerColours,
                         bool limitAlarms, bool eventAlarms, bool zoneGroups)
{
    if (run == nullptr || grid == nullptr || loggerColours == nullptr || run->GetProcessFile() == nullptr
        || run->GetProcessFile()->GetRecipe() == nullptr || run->GetProcessFile()->GetOven() == nullptr)
        return 0;
    // The loggers' and probes' texts are loaded once here, as the prefix is used again for row
    // after row.
    const CString prefix = AlarmsText(IDS_PROBE_PREFIX);
    const auto* timeAt = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
        run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
    const std::string temperatureUnit = formatter != nullptr ? formatter->GetTemperatureUnitText() : std::string();
    // Dropping the parameters when there is no formatter switches off the level text below, which
    // would otherwise call through a null formatter.
    if (formatter == nullptr)
        timeAt = nullptr;
    const std::vector<const CVekfile*> runs = AlarmRuns(run);
    // In a multi-logger set each alarm's probe cell starts with the marker of
    // the logger that raised it, in that logger's colour.
    const bool multiLogger = run->IsMultiLoggerRun();
    grid->SetSpecialStaticColorMode(1);
    for (int i = 0; multiLogger && i < static_cast<int>(runs.size()); ++i)
        SetLoggerMarkerColour(grid, i, loggerColours->GetLoggerColour(i));
    // Style 0 needs limitAlarms and style 1 needs eventAlarms; an alarm of another style is left
    // out. The counting pass and the writing pass share this test, so the number of rows set
    // always matches the number written.
    auto included = [&](const CAlarm* alarm) {
        return alarm != nullptr && ((alarm->GetStyle() == 0 && limitAlarms) || (alarm->GetStyle() == 1 && eventAlarms));
    };
    int rows = 0;
    for (const CVekfile* each : runs)
        for (int a = 0; each != nullptr && a < each->GetAlarmCount(); ++a)
            rows += included(each->GetAlarm(a)) ? 1 : 0;
    if (static_cast<int>(grid->GetRowCount()) != rows) {
        grid->SetRowCount(static_cast<ROWCOL>(rows));
        // The flag is only ever set, never cleared, so the caller must put 0 in it before the
        // call.
        if (rowsChanged != nullptr)
            *rowsChanged = 1;
    }
    // The groups are built once before the rows are written and then passed to each description;
    // without zoneGroups the list stays empty and null is passed instead.
    std::vector<COvenZoneGroup> groups;
    if (zoneGroups)
        run->GetProcessFile()->GetOven()->BuildZoneGroups(groups, "full");
    // The number runs on across the runs: two alarms in the run and three in an overlay give rows
    // 1 to 5. Row 0 holds the column titles.
    int row = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        const CVekfile* each = runs[k];
        for (int a = 0; each != nullptr && a < each->GetAlarmCount(); ++a) {
            const CAlarm* alarm = each->GetAlarm(a);
            if (!included(alarm))
                continue;
            ++row;
            const auto r = static_cast<ROWCOL>(row);
            CString number;
            number.Format("%d", row);
            grid->SetValueRange(CGXRange(r, 0), number);
            CString title = GetAlarmTitle(alarm, f0Name);
            // A time-at-level alarm without a title of its own names its level.
            if (timeAt != nullptr && alarm->GetStyle() == 0 && alarm->GetAnalysisType() == 3 && alarm->GetTitle().IsEmpty()
                && alarm->GetUnitKind() == 0 && alarm->m_nItemIndex >= 0 && alarm->m_nItemIndex < timeAt->GetLevelCount()) {
                CString level;
                // A level formatted as "150" with the unit text "C" adds " (150C)" to the title.
                level.Format(" (%s%s)", formatter->FormatDouble(timeAt->GetLevel(alarm->m_nItemIndex), kNumPrecision, 1).c_str(),
                             temperatureUnit.c_str());
                title += level;
            }
            grid->SetValueRange(CGXRange(r, 1), title);
            CString probes;
            COLORREF colour = 0;
            if (alarm->GetAnalysisType() == 6 && alarm->m_nSecondProbe >= 0) {
                probes = ProbeText(each, alarm->m_nProbe, prefix) + " - " + ProbeText(each, alarm->m_nSecondProbe, prefix);
            } else if (alarm->GetAnalysisType() == 25) {
                // Each probe of the pair in the pair's own number format.
                const CString first = ProbeText(each, alarm->m_nProbe, CString());
                const CString second = ProbeText(each, alarm->m_nSecondProbe, CString());
                if (!first.IsEmpty() && !second.IsEmpty()) {
                    CString firstText = AlarmsText(IDS_PROBE_PAIR), secondText = firstText;
                    firstText.Replace("%1", first);
                    secondText.Replace("%1", second);
                    probes.Format("%s - %s", static_cast<const char*>(firstText), static_cast<const char*>(secondText));
                }
            } else {
                probes = ProbeText(each, alarm->m_nProbe, prefix);
                if (probeColours != nullptr && alarm->m_nProbe >= 0) {
                    colour = probeColours->GetProbeColour(alarm->m_nProbe, static_cast<int>(k) - 1);
                    // White is turned into 0, black, which is also the colour used when no probe
                    // colour is looked up.
                    if (colour == 0xFFFFFF)
                        colour = 0;
                }
            }
            // The marker stays in the cell even when there is no probe text, so the row still
            // shows its logger. Type 25 alarms are written as plain text without a marker.
            if (multiLogger && alarm->GetAnalysisType() != 25) {
                grid->MakeCellASpecialStatic(r, 2, probes.IsEmpty() ? CString(kLoggerMarker) : CString(kLoggerMarker) + " " + probes);
                // The numbers start at 1: the run itself, at k = 0, shows 1 and takes the marker
                // colour stored at index 0.
                grid->SetSpecialStaticNumber(r, 2, 1, static_cast<int>(k) + 1);
                grid->SetStyleRange(CGXRange(r, 2), CGXStyle().SetTextColor(colour));
            } else {
                grid->SetStyleRange(CGXRange(r, 2), CGXStyle().SetValue(probes).SetTextColor(colour));
            }
            grid->SetValueRange(CGXRange(r, 3),
                                FormatAlarmDescription(each, alarm, formatter, zoneGroups, zoneGroups ? &groups : nullptr));
        }
    }
    return row;
}

CAlarmsAnalysisViewPage::CAlarmsAnalysisViewPage(CAnalysisView* view, CVekfile* run, const CUnitsFormatter* formatter,
                                                 const CProbeColors* probeColours)
    : m_pView(view), m_formatter(formatter), m_run(run), m_probeColours(probeColours)
{
}

CAlarmsAnalysisViewPage::~CAlarmsAnalysisViewPage() = default;

int CAlarmsAnalysisViewPage::CreateControls()
{
    // Each control is created only if it does not exist yet, so a second call reuses them, empties
    // the grid and fills it again.
    if (m_run == nullptr || m_pView == nullptr)
        return 0;
    if (m_pTitleStatic == nullptr) {
        m_pTitleStatic = new QLabel(this);
        m_pTitleStatic->setFont(m_pView->CreateItemFont(kItemFontFace, 700));
        m_pTitleStatic->setText(kalvix::ui::ToQString(AlarmsText(IDS_ALARMS_TITLE)));
        m_pTitleStatic->setGeometry(45, 10, 255, 15);
        m_pTitleStatic->show();
    }
    if (!m_grid) {
        m_grid = std::make_unique<CGXGrid>();
        m_grid->Create(kAlarmsGridStyle, CRect(kGridLeft, kGridTop, kGridLeft + 10, kGridTop + 10), this,
                       kAlarmsGridId);
        m_grid->Initialize();
    }
    // The grid stays locked while columns, titles, widths and rows are set, and is fitted only
    // after the lock is released.
    m_grid->LockUpdate(TRUE);
    m_grid->SetColCount(3);
    m_grid->SetRowCount(0);
    // The view's grid font, when the user chose one.
    ApplyPageGridFont(m_grid.get(), m_pView);
    for (int c = 0; c < 3; ++c)
        m_grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(c + 1)), AlarmsText(IDS_COLUMN_TITLES[c]));
    // Four widths are read for three titled columns, because column 0 with the row numbers has one
    // too. A width of 0 or less leaves the grid's own width in place.
    for (int c = 0; c < 4; ++c) {
        int width = 0;
        GetResourceListInt(c, IDS_COLUMN_WIDTHS, &width);
        if (width > 0)
            m_grid->SetColWidth(static_cast<ROWCOL>(c), static_cast<ROWCOL>(c), width);
    }
    m_grid->SetRowHeight(0, 0, kHeaderHeight);
    m_grid->SetReadOnly(TRUE);
    FillGrid();
    m_grid->LockUpdate(FALSE);
    FitGrid();
    m_grid->show();
    if (m_pScrollBar == nullptr) {
        m_pScrollBar = new QScrollBar(Qt::Horizontal, this);
        m_pScrollBar->setObjectName(QString::number(kAlarmsScrollBarId));
        m_pScrollBar->setRange(0, 0);
        m_pScrollBar->hide();
        connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int position) {
            // The contents above the bar move by the position.
            if (m_grid)
                m_grid->move(kGridLeft - position, kGridTop);
            if (m_pTitleStatic != nullptr)
                m_pTitleStatic->move(kGridLeft - position, 10);
        });
    }
    UpdateScrollBar();
    m_pScrollBar->setValue(0);
    return 1;
}

void CAlarmsAnalysisViewPage::UpdateScrollBar()
{
    // Fitting the grid or changing the bar may lead back into this method; the flag makes such an
    // inner call return at once.
    if (!m_grid || m_pScrollBar == nullptr || m_bArrangingBar)
        return;
    m_bArrangingBar = true;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A grid 700 wide and a bar extent of 16 need 700 + 32 + 60 = 792, so a page 600 wide gets a
    // range of 0 to 192, while one 800 wide gets no bar.
    const int needed = m_grid->width() + 2 * extent + 60;
    const int maximum = std::max(0, needed - width());
    // Going back to 0 also moves the title and the grid to their home position through the bar's
    // valueChanged signal, before the range changes.
    if (m_pScrollBar->value() > 0)
        m_pScrollBar->setValue(0);
    const bool wasShown = !m_pScrollBar->isHidden();
    m_pScrollBar->setRange(0, maximum);
    m_pScrollBar->setPageStep(std::max(1, width()));
    m_pScrollBar->setSingleStep(10);
    m_pScrollBar->setVisible(maximum > 0);
    m_pScrollBar->setGeometry(0, height() - extent, width(), extent);
    // When the bar appears or disappears, the height left for the grid changes, so the grid is
    // fitted once more.
    if (wasShown != (maximum > 0))
        FitGrid();
    m_bArrangingBar = false;
}

void CAlarmsAnalysisViewPage::FillGrid()
{
    if (!m_grid || m_pView == nullptr)
        return;
    const CAnalysisViewOptions* options = m_pView->GetViewOptions();
    const CString f0Name = AlarmsText(options != nullptr && options->m_bShowPuForFo ? IDS_PU : IDS_F0);
    int changed = 0;
    // The earlier lock state is put back instead of simply unlocking, because CreateControls calls
    // this with the grid already locked and still has work to do.
    const BOOL locked = m_grid->IsLockUpdate();
    m_grid->LockUpdate(TRUE);
    FillAlarmSummaryGrid(m_run, m_grid.get(), f0Name, m_formatter, m_probeColours, &changed,
                         m_pView->GetLoggerColours(), true, true, options != nullptr && options->m_bZoneGroupNames);
    m_grid->LockUpdate(locked);
    if (changed)
        FitGrid();
    m_grid->update();
}

void CAlarmsAnalysisViewPage::FitGrid()
{
    if (!m_grid)
        return;
    const int bar = m_pScrollBar != nullptr && !m_pScrollBar->isHidden() ? m_pScrollBar->height() : 0;
    // The width of 10000 leaves the columns practically unlimited, so a wide list is handled by
    // the scroll bar. A page 400 high leaves 400 - 29 - 8 = 363 for the grid, or 347 with a bar 16
    // high.
    const CRect rect(0, 0, 10000, height() - kGridTop - 8 - bar);
    if (rect.Height() > 0)
        m_grid->ResizeToFitRect(rect);
}

void CAlarmsAnalysisViewPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_bShown = true;
    // The flag is set again after each show, so SuppressNextRefill holds for one show only.
    if (m_bRefillOnShow)
        FillGrid();
    m_bRefillOnShow = true;
    UpdateScrollBar();
}

void CAlarmsAnalysisViewPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_bShown = false;
}

void CAlarmsAnalysisViewPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The grid is fitted first because UpdateScrollBar reads its resulting width.
    FitGrid();
    UpdateScrollBar();
}

void CAlarmsAnalysisViewPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)));
}
