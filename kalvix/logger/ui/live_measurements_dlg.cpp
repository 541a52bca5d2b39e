/*
 * Turns the live runs into what the window shows: the displayable probes of one run become cells,
 * the runs of its set become tabs, and clicks on either come back as registered messages. Create
 * has to come first, since it makes the child windows; Rebuild and Relayout do nothing without
 * them. Rebuild picks the run shown, sizes the window and fills cells and tabs; Update then
 * refills the cells as data arrives, or moves on when the graph hides that run. m_shownRun and
 * m_tabRuns hold plain run pointers, so ForgetRun must be told of a run before it is destroyed.
 */
#include "kalvix/logger/ui/live_measurements_dlg.h"

#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/ui/live_measurement_windows.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace live_measurements_dlg {

// Whether the run is shown in the graph: an overlay through its base run's
// switch, a plain run through its own.
bool IsLiveRunShown(const CVekfile* run)
{
    if (const CVekfile* base = run->GetBaseRun())
        return base->IsOverlayVisible(run->GetOverlayNumber()) != 0;
    return run->IsBaseRunShown();
}

// A run without a base run is its own base, so callers can pass a plain run or an overlay alike;
// null gives null.
const CVekfile* LiveBaseRun(const CVekfile* run)
{
    const CVekfile* base = run != nullptr ? run->GetBaseRun() : nullptr;
    return base != nullptr ? base : run;
}

CVekfile* LiveBaseRun(CVekfile* run)
{
    CVekfile* base = run != nullptr ? run->GetBaseRun() : nullptr;
    return base != nullptr ? base : run;
}

// The first run of the set that the graph shows: the base run, then its
// overlays in order; null when none is shown.
const CVekfile* FirstVisibleLoggerRun(const CVekfile* base)
{
    if (base->IsBaseRunShown())
        return base;
    for (int o = 0; o < base->GetOverlayCount(); ++o)
        if (base->IsOverlayVisible(o) != 0)
            return base->GetOverlay(o);
    return nullptr;
}

// Whether only probes with the probe's number are shown, over the base
// run and all its overlays.
bool IsLiveProbeShownAlone(const CVekfile* base, int number)
{
    // Each probe must be enabled exactly when it has the number. With probes 1, 2 and 3 and number
    // 2, the answer is true if 2 alone is enabled, false if 3 is enabled too, and false if 2
    // itself is off.
    const int total = base->GetProbeCount(false, true);
    for (int g = 0; g < total; ++g)
        if (const CProbeResult* other = base->GetProbeResultGlobal(g, true))
            if ((other->GetProbeNumber() == number) != (other->IsEnabled() != 0))
                return false;
    return true;
}

QString LiveQText(const std::string& text)
{
    return kalvix::ui::ToQString(std::string_view(text));
}

CString LiveCText(const std::string& text)
{
    return CString(text.c_str());
}

// The overlays take the base run's probe alignment mode.
void ApplyBaseAlignment(CVekfile& base)
{
    // Without a product there is no mode to hand on, and the overlays keep their own.
    const CProduct* product = base.GetProduct();
    if (product == nullptr)
        return;
    for (int o = 0; o < base.GetOverlayCount(); ++o)
        if (CVekfile* overlay = base.GetOverlay(o))
            if (CVekfileOverlayParameters* parameters = overlay->GetOverlayParameters())
                parameters->SetProbeAlignmentMode(product->GetProbeAlignmentMode());
}

// A custom unit's name is cut to this many characters in a cell.
constexpr int kCustomUnitNameLimit = 8;

}  // namespace live_measurements_dlg

using namespace live_measurements_dlg;

CLiveMeasurementsDlg::CLiveMeasurementsDlg(QWidget* owner) : CDialog(IDD, owner) {}

CLiveMeasurementsDlg::~CLiveMeasurementsDlg()
{
    // m_pCells is set in Create alone, so a dialog that never got its windows leaves the stored
    // place untouched. The cells window is a child, deleted by the QWidget destructor after this
    // body, so its cell size can still be read here.
    if (m_pCells != nullptr)
        SavePlacement();
}

BOOL CLiveMeasurementsDlg::Create(QWidget* parent)
{
    if (m_pCells != nullptr)
        return FALSE;
    // Qt::Tool keeps this a window of its own above the parent; setParent without a window flag
    // would embed it in the parent.
    if (parent != nullptr)
        setParent(parent, Qt::Tool);
    setModal(false);
    setWindowTitle(QStringLiteral("Live Measurements"));
    m_pCells = new CLiveMeasurementsWnd(this);
    AddControl(m_pCells, IDC_LIVE_PROBE_CELLS);
    m_pTabs = new CMultipleLoggerWnd(this);
    AddControl(m_pTabs, IDC_LIVE_LOGGER_TABS);
    m_caption = new QLabel(QStringLiteral("Internal:"), this);
    AddControl(m_caption, IDC_LIVE_INTERNAL_CAPTION);
    m_pInternal = new CInternalTempWnd(this);
    // Relayout takes this control's size as it stands, not from a size hint, so it has to be fixed
    // here.
    m_pInternal->setFixedSize(64, 20);
    AddControl(m_pInternal, IDC_LIVE_INTERNAL_TEMPERATURE);
    m_unit = new QLabel(this);
    AddControl(m_unit, IDC_LIVE_UNIT);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    // Rebuild and Relayout compute with the button's height, so it needs its real size before the
    // first layout.
    m_close->adjustSize();
    AddControl(m_close, IDC_LIVE_CLOSE);
    connect(m_close, &QPushButton::clicked, this, [this] { OnCancel(); });

    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kLoggerWindowSelectionChanged),
                                [this](CWindowMessageEvent& event) {
                                    OnTabSelected(static_cast<int>(event.m_lParam));
                                    return LRESULT(1);
                                });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kLiveProbeLeftClicked),
                                [this](CWindowMessageEvent& event) {
                                    OnProbeClicked(static_cast<int>(event.m_lParam), true);
                                    return LRESULT(1);
                                });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kLiveProbeRightClicked),
                                [this](CWindowMessageEvent& event) {
                                    OnProbeClicked(static_cast<int>(event.m_lParam), false);
                                    return LRESULT(1);
                                });
    // Options set before Create could not reach the cells, so they are passed on now, ahead of
    // Rebuild, which then lays out with the saved cell size.
    SetOptions(m_pOptions);
    Rebuild(nullptr, TRUE);
    Relayout();
    hide();
    return TRUE;
}

void CLiveMeasurementsDlg::SetOptions(CGlobalOptions* options)
{
    // Taken once: a later call with the same options keeps the cell size.
    const bool known = m_pCells != nullptr && m_pCells->m_pOptions == options;
    m_pOptions = options;
    if (m_pCells == nullptr || options == nullptr || known)
        return;
    m_pCells->m_pOptions = options;
    // The stored rectangle's extent is the size of one cell, not of the window, as SavePlacement
    // writes it. An empty or reversed rectangle is ignored, and Rebuild then falls back to the
    // default cell size.
    const int width = options->GetLiveMeasurementsWindowRight() - options->GetLiveMeasurementsWindowLeft();
    const int height = options->GetLiveMeasurementsWindowBottom() - options->GetLiveMeasurementsWindowTop();
    if (width > 0 && height > 0) {
        m_pCells->m_nCellWidth = width;
        m_pCells->m_nCellHeight = height;
    }
}

void CLiveMeasurementsDlg::OnCancel()
{
    // A modeless window only hides; the document keeps it.
    hide();
}

void CLiveMeasurementsDlg::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    if (m_pOptions == nullptr)
        return;
    // The stored place is applied at each show event, so the options decide where the window
    // appears, not its last position. A left or top below 1, negative values included, counts as
    // no place.
    const int left = m_pOptions->GetLiveMeasurementsWindowLeft();
    const int top = m_pOptions->GetLiveMeasurementsWindowTop();
    if (left < 1 || top < 1)
        kalvix::ui::CentreOverOwner(*this);
    else
        move(left, top);
}

void CLiveMeasurementsDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    Relayout();
}

void CLiveMeasurementsDlg::SavePlacement()
{
    if (m_pOptions == nullptr || m_pCells == nullptr)
        return;
    const QPoint place = pos();
    m_pOptions->SetLiveMeasurementsWindowLeft(place.x());
    m_pOptions->SetLiveMeasurementsWindowTop(place.y());
    // Right and bottom carry the cell size: a window at x 100 with cells 210 wide stores left 100
    // and right 310.
    m_pOptions->SetLiveMeasurementsWindowRight(place.x() + m_pCells->m_nCellWidth);
    m_pOptions->SetLiveMeasurementsWindowBottom(place.y() + m_pCells->m_nCellHeight);
}

// Columns times rows is never less than the number of probes. No probes still gives a 4 by 2 grid,
// so that an empty window keeps a usable size.
void CLiveMeasurementsDlg::GetCellLayout(int probes, int& columns, int& rows)
{
    if (probes <= 0) {
        columns = 4, rows = 2;
    } else if (probes <= 5) {
        columns = probes, rows = 1;
    } else if (probes == 6) {
        columns = 3, rows = 2;
    } else if (probes <= 8) {
        columns = 4, rows = 2;
    } else if (probes <= 10) {
        columns = 5, rows = 2;
    } else if (probes <= 12) {
        columns = 4, rows = 3;
    } else if (probes <= 15) {
        columns = 5, rows = 3;
    } else if (probes == 16) {
        columns = 4, rows = 4;
    } else {
        // Rows are rounded up: 17 probes give 17 / 5 = 3 and one more for the remainder, so 4
        // rows; 20 probes give exactly 4.
        columns = 5, rows = probes / 5 + (probes % 5 != 0 ? 1 : 0);
    }
}

bool CLiveMeasurementsDlg::IsDisplayableProbe(const CProbeResult* probe)
{
    // The sample check also protects FillProbeCells, which reads the sample at GetSampleCount() -
    // 1.
    if (probe == nullptr || probe->GetSampleCount() < 1 || probe->GetProbeType() == 7)
        return false;
    const int type = probe->GetMeasurementType();
    // As FillProbeCells formats them, 0 is temperature, 3 humidity, 5 voltage and 6 current, the
    // last two unless custom units replace them.
    return type == 0 || type == 3 || type == 5 || type == 6;
}

// Walks the probes with the same arguments and the same filter as FillProbeCells, so a grid laid
// out from this count has a place for each cell added. Keep the two loops alike. A null run counts
// 0.
int CLiveMeasurementsDlg::CountDisplayableProbes(const CVekfile* run)
{
    int count = 0;
    for (int i = 0; run != nullptr && i < run->GetProbeCount(true, false, true); ++i)
        if (IsDisplayableProbe(run->GetProbeResult(i, false, true)))
            ++count;
    return count;
}

// Types 5 and 6 have a picture of their own whatever the sensor, and the probe type matters for
// temperature alone. So (0, 3) gives 2 but (5, 3) gives 8; humidity and unlisted probe types give
// 0.
int CLiveMeasurementsDlg::GetBitmapIndex(int measurementType, int probeType)
{
    if (measurementType == 5)
        return 8;
    if (measurementType == 6)
        return 9;
    if (measurementType != 0)
        return 0;
    switch (probeType) {
    case 1: return 1;
    case 2: return 5;
    case 3: return 2;
    case 4: return 4;
    case 5: return 3;
    case 6: return 6;
    case 9: return 7;
    default: return 0;
    }
}

// Makes the cells anew, so a pointer taken earlier from GetProbe is dead afterwards. It does not
// repaint; Rebuild and Update do that after the call.
void CLiveMeasurementsDlg::FillProbeCells(const CVekfile* run)
{
    if (m_pCells == nullptr)
        return;
    m_pCells->RemoveAllProbes();
    // The colours from SetProbeColours count only while no options are set.
    const CProbeColors* colours =
        m_pOptions != nullptr ? static_cast<const CProbeColors*>(m_pOptions->GetProbeColors()) : m_colours;
    // The custom units the base run's axes use.
    const CVekfile* base = run != nullptr && run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
    // Null means the standard units apply: either the base run has no custom units for the type or
    // their Use switch is off. Asking the base run gives an overlay the same units as the rest of
    // its set.
    auto customUnits = [base](int type) -> const CAxisCustomUnits* {
        const CAxisCustomUnits* units = base != nullptr ? base->FindAxisCustomUnits(type) : nullptr;
        return units != nullptr && units->Use ? units : nullptr;
    };
    for (int i = 0; run != nullptr && i < run->GetProbeCount(true, false, true); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i, false, true);
        if (!IsDisplayableProbe(probe))
            continue;
        // Nothing owns the cell until AddProbe at the end of the loop body, so a continue added in
        // between would leak it.
        auto* cell = new SProbeTemp;
        cell->probeNumber = probe->GetProbeNumber();
        if (colours != nullptr) {
            // Probe numbers count from 1 and colour indexes from 0; -1 stands for a run that is
            // not an overlay.
            cell->colour = colours->GetProbeColour(cell->probeNumber - 1, run->IsOverlay() ? run->GetOverlayNumber() : -1);
            // White is turned into black. The mask leaves out the top byte of the COLORREF, which
            // is not part of the RGB value.
            if ((cell->colour & 0xFFFFFFu) == 0xFFFFFFu)
                cell->colour = 0;
        }
        cell->measurementType = probe->GetMeasurementType();
        cell->probeType = probe->GetProbeType();
        cell->bitmapIndex = GetBitmapIndex(cell->measurementType, cell->probeType);
        cell->enabled = probe->IsEnabled() != 0 ? 1 : 0;
        double value = 0.0;
        CMilliseconds time, interval;
        // If the last sample cannot be read, the cell is still added with its number and colour,
        // but with empty texts.
        if (probe->GetSample(probe->GetSampleCount() - 1, value, time, interval)) {
            cell->latestValue = value;
            // Without a formatter the value gets one decimal and no unit, so 21.46 shows as 21.5.
            if (m_formatter == nullptr) {
                char text[32];
                std::snprintf(text, sizeof text, "%.1f", value);
                cell->valueText = text;
            } else if (cell->measurementType == 0) {
                cell->valueText = LiveCText(m_formatter->FormatTemperature(value));
                cell->unitText = LiveCText(m_formatter->GetTemperatureUnitText());
            } else if (cell->measurementType == 3) {
                // Humidity is shown through the temperatures the run pairs
                // with it at that time (the bulb and the reference).
                double temperature = 0.0, reference = 0.0;
                // Without paired temperatures the value gives way to the invalid text, while the
                // unit is still set below.
                if (run->GetHumidityReference(i, time, temperature, reference))
                    cell->valueText = LiveCText(m_formatter->FormatHumidity(value, temperature, false, 0, reference, false, 0));
                else
                    cell->valueText = LiveCText(m_formatter->GetInvalidValueText());
                cell->unitText = LiveCText(m_formatter->GetHumidityUnitText());
            } else if (const CAxisCustomUnits* units = customUnits(cell->measurementType)) {
                // Only types 5 and 6 come this far: 0 and 3 are handled above and
                // IsDisplayableProbe lets no others through.
                cell->valueText = FormatCustomUnitValue(m_formatter, value, *units);
                cell->unitText = units->Name.Left(kCustomUnitNameLimit);
            } else {
                cell->valueText = LiveCText(cell->measurementType == 5 ? m_formatter->FormatVoltage(value)
                                                                       : m_formatter->FormatCurrent(value));
                cell->unitText = LiveCText(m_formatter->GetQuantityUnitText(cell->measurementType));
            }
        }
        m_pCells->AddProbe(cell);
    }
}

// Rebuild with a null run leaves the tabs alone, so they are cleared here first. It then sets the
// rows and columns again, to the empty 4 by 2 layout.
void CLiveMeasurementsDlg::Reset()
{
    m_shownRun = nullptr;
    if (m_pCells != nullptr) {
        m_pCells->RemoveAllProbes();
        m_pCells->m_nRows = m_pCells->m_nColumns = 0;
        m_pCells->update();
    }
    if (m_pTabs != nullptr) {
        m_pTabs->RemoveAllLoggers();
        m_pTabs->update();
    }
    m_tabRuns.clear();
    if (m_pInternal != nullptr) {
        m_pInternal->m_strText.Empty();
        m_pInternal->update();
    }
    Rebuild(nullptr, FALSE);
    Relayout();
}

// Call this while the closing run is still alive, since its overlays are walked. The held pointers
// are compared by address and not followed.
void CLiveMeasurementsDlg::ForgetRun(const CVekfile* closing)
{
    if (closing == nullptr)
        return;
    // The run's loggers' runs are its overlays and go with it.
    const auto goes = [closing](const CVekfile* held) {
        if (held == nullptr)
            return false;
        if (held == closing)
            return true;
        for (int i = 0; i < closing->GetOverlayCount(); ++i)
            if (closing->GetOverlay(i) == held)
                return true;
        return false;
    };
    // One matching tab is enough to clear the window, even when the run shown is another one.
    if (goes(m_shownRun) || std::any_of(m_tabRuns.begin(), m_tabRuns.end(), goes))
        Reset();
}

void CLiveMeasurementsDlg::Rebuild(const CVekfile* run, BOOL centre)
{
    if (m_pCells == nullptr)
        return;
    const int probes = CountDisplayableProbes(run);
    int columns = 0, rows = 0;
    GetCellLayout(probes, columns, rows);
    // The size chosen here is written back to the cells window below, so a default, once used, is
    // also what SavePlacement stores.
    const int cellWidth = m_pCells->m_nCellWidth > 0 ? m_pCells->m_nCellWidth : kDefaultCellWidth;
    const int cellHeight = m_pCells->m_nCellHeight > 0 ? m_pCells->m_nCellHeight : kDefaultCellHeight;
    FillProbeCells(run);
    // The margins match those in Relayout. Three probes at the default size give (210 + 5) * 3 +
    // 10 = 655; Relayout takes 15 off, which leaves 640, exactly three cells and the two gaps
    // between them.
    int width = (cellWidth + CLiveMeasurementsWnd::kGap) * columns + 10;
    int height = (cellHeight + CLiveMeasurementsWnd::kGap) * rows + m_close->height() + 17;
    // The window is cut to the free area of the primary screen, while the cell size members keep
    // their full values.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        width = std::min(width, screen->availableGeometry().width());
        height = std::min(height, screen->availableGeometry().height());
    }
    m_pCells->m_nRows = rows;
    m_pCells->m_nColumns = columns;
    m_pCells->m_nCellWidth = cellWidth;
    m_pCells->m_nCellHeight = cellHeight;
    m_pCells->update();
    // Set before FillLoggerList, which looks this run up to select its tab. A run without
    // displayable probes is not taken as shown, so Update tries again when more data comes.
    m_shownRun = run != nullptr && probes > 0 ? run : nullptr;
    if (run != nullptr)
        FillLoggerList(LiveBaseRun(run));
    // The reading may belong to the logger shown before; it stays blank until a status of the new
    // one arrives.
    if (m_pInternal != nullptr) {
        m_pInternal->m_strText.Empty();
        m_pInternal->update();
    }
    m_unit->setText(m_formatter != nullptr ? LiveQText(m_formatter->GetQuantityUnitText(0)) : QString());
    // A hidden window hears of its new size only when shown: lay it out now.
    resize(width, height);
    Relayout();
    if (centre)
        kalvix::ui::CentreOverOwner(*this);
}

void CLiveMeasurementsDlg::FillLoggerList(const CVekfile* run)
{
    if (m_pTabs == nullptr)
        return;
    m_pTabs->RemoveAllLoggers();
    m_tabRuns.clear();
    const CVekfile* base = LiveBaseRun(run);
    const bool separateTabs = m_pOptions != nullptr && m_pOptions->GetShowMultipleLoggersOnSeparateTabs() != 0;
    // A strip needs the base run and at least one overlay, even when the option asks for separate
    // tabs.
    if (base != nullptr && (separateTabs || base->IsMultiLoggerRun() || base->IsLiveGroupMember()) &&
        1 + base->GetOverlayCount() >= 2) {
        const CLoggerColors* colours = m_pOptions != nullptr ? m_pOptions->GetLoggerColors() : nullptr;
        for (int i = 0; i < 1 + base->GetOverlayCount(); ++i) {
            const CVekfile* tabRun = i == 0 ? base : base->GetOverlay(i - 1);
            // A missing overlay is skipped in the strip and in m_tabRuns alike. The two must stay
            // in step, because OnTabSelected uses the tab index to find the run.
            if (tabRun == nullptr)
                continue;
            auto* tab = new SLogger;
            // The logger's own number is used only with separate tabs and when it is not 0;
            // otherwise the tab gets its place in the set, the base run being 1.
            tab->number = separateTabs && tabRun->GetLoggerNumber() != 0 ? tabRun->GetLoggerNumber() : i + 1;
            tab->colour = colours != nullptr ? colours->GetLoggerColour(i) : 0;
            tab->runId = static_cast<int>(m_tabRuns.size()) + 1;
            tab->enabled = (i == 0 ? base->IsBaseRunShown() : base->IsOverlayVisible(i - 1) != 0) ? 1 : 0;
            m_pTabs->AddLogger(tab);
            m_tabRuns.push_back(tabRun);
        }
    }
    // m_tabRuns holds no null, so with no run shown the search fails and the first tab is
    // selected.
    const auto shown = std::find(m_tabRuns.begin(), m_tabRuns.end(), m_shownRun);
    m_pTabs->m_nSelected = shown != m_tabRuns.end() ? static_cast<int>(shown - m_tabRuns.begin()) : 0;
    m_pTabs->update();
}

void CLiveMeasurementsDlg::Update(const CVekfile* run, BOOL refreshTabs)
{
    if (run == nullptr)
        return;
    // While nothing is shown, the first run to come with a displayable probe takes the window.
    if (m_shownRun == nullptr) {
        if (CountDisplayableProbes(run) > 0)
            Rebuild(run, FALSE);
        return;
    }
    if (m_shownRun != run)
        return;
    if (IsLiveRunShown(run)) {
        FillProbeCells(run);
        // m_pCells needs no test, since a run becomes the one shown only in Rebuild, past its
        // check for the cells. Unlike update, repaint draws at once.
        m_pCells->repaint();
        if (refreshTabs)
            FillLoggerList(LiveBaseRun(run));
        return;
    }
    // The shown logger's run was hidden: the first one still shown takes
    // its place (none left leaves the window empty).
    const CVekfile* next = FirstVisibleLoggerRun(LiveBaseRun(run));
    m_shownRun = nullptr;
    // Only the first visible run is tried: if it has no displayable probes the window goes empty,
    // and the tabs stay as they were.
    Rebuild(next != nullptr && CountDisplayableProbes(next) > 0 ? next : nullptr, FALSE);
}

void CLiveMeasurementsDlg::UpdateInternalTemperature(const CTelemetryStatus& status)
{
    // Statuses of other loggers are dropped by their transmitter number. This reads through
    // m_shownRun, so the run must still be alive.
    if (m_shownRun == nullptr || m_pInternal == nullptr || m_formatter == nullptr
        || status.GetTransmitter() != m_shownRun->GetLoggerNumber())
        return;
    const CDegreesC& internal = status.GetInternalTemperature();
    m_pInternal->m_strText = LiveCText(m_formatter->FormatDegreesC(internal));
    m_unit->setText(LiveQText(m_formatter->GetTemperatureUnitText()));
    int known = 0;
    const CDegreesC limit = status.GetTemperatureLimit(&known);
    // An unknown limit counts as kept, and so does a reading equal to it: with a limit of 70, a
    // reading of 70 gives 1 and 70.1 gives 0.
    m_pInternal->m_bWithinLimit = known == 0 || !(limit < internal) ? 1 : 0;
    m_pInternal->update();
    m_unit->update();
}

void CLiveMeasurementsDlg::Relayout()
{
    if (m_pCells == nullptr)
        return;
    const int width = this->width();
    // The 22 pixels are 10 above the grid, 8 between grid and button and 4 below the button. At
    // height 182 with a button 25 high, the grid gets 135 and the button sits at 153, ending at
    // 178. A window too low for this gets an empty grid.
    const int gridHeight = std::max(height() - 22 - m_close->height(), 0);
    m_pCells->setGeometry(8, 10, std::max(width - 15, 0), gridHeight);
    m_close->move(width - m_close->width() - 7, gridHeight + 18);
    const int middle = m_close->y() + m_close->height() / 2;
    // The unit, the reading and the caption are placed from the button leftwards, each 8 pixels
    // before the last, so the order of the list is the reverse of what is seen.
    int right = m_close->x();
    for (QWidget* control : {static_cast<QWidget*>(m_unit), static_cast<QWidget*>(m_pInternal),
                             static_cast<QWidget*>(m_caption)}) {
        const QSize size = control->sizeHint().isValid() && control != m_pInternal ? control->sizeHint()
                                                                                   : control->size();
        control->setGeometry(right - 8 - size.width(), middle - size.height() / 2, size.width(), size.height());
        right = control->x();
    }
    const int tabHeight = m_close->height();
    // The tabs get what is left, from 8 to 8 pixels before the caption, so they must be placed
    // after it.
    m_pTabs->setGeometry(8, middle - tabHeight / 2, std::max(right - 8 - 8, 0), tabHeight);
    update();
}

CVekfile* CLiveMeasurementsDlg::FindShownRun() const
{
    // The finder is tested because calling an empty std::function throws.
    return m_shownRun != nullptr && m_findRun ? m_findRun(m_shownRun) : nullptr;
}

void CLiveMeasurementsDlg::OnTabSelected(int tab)
{
    const SLogger* logger = m_pTabs != nullptr ? m_pTabs->GetLogger(tab) : nullptr;
    if (logger == nullptr || logger->enabled == 0 || !m_findRun || tab >= static_cast<int>(m_tabRuns.size()))
        return;
    // Rebuild makes the strip anew and selects by the run shown, so logger is dead after this
    // call. A run without displayable probes leaves the first tab selected.
    if (CVekfile* run = m_findRun(m_tabRuns[static_cast<size_t>(tab)]))
        Rebuild(run, FALSE);
}

void CLiveMeasurementsDlg::OnProbeClicked(int cell, bool left)
{
    const SProbeTemp* clicked = m_pCells != nullptr ? m_pCells->GetProbe(cell) : nullptr;
    CVekfile* run = FindShownRun();
    if (clicked == nullptr || clicked->probeNumber <= 0 || run == nullptr || m_mainView == nullptr)
        return;
    CProbeResult* probe = run->FindProbeByNumber(clicked->probeNumber);
    if (probe == nullptr)
        return;
    CVekfile* base = LiveBaseRun(run);
    // A left click switches one probe of the run shown; a right click works by probe number over
    // the whole set.
    if (left) {
        // The last probe shown stays shown.
        if (probe->IsEnabled() != 0 && base->IsOnlyEnabledProbe(probe))
            return;
        probe->SetEnabled(probe->IsEnabled() != 0 ? 0 : 1);
    } else {
        const int number = clicked->probeNumber;
        // Taken before the loop, which changes the very states it is read from. With probes 1, 2
        // and 3 shown, a right click on 2 leaves 2 alone; a second one finds it alone and enables
        // all three.
        const bool alone = IsLiveProbeShownAlone(base, number);
        const int total = base->GetProbeCount(false, true);
        for (int g = 0; g < total; ++g)
            if (const CProbeResult* other = base->GetProbeResultGlobal(g, true))
                base->SetProbeEnabled(g, alone || other->GetProbeNumber() == number ? 1 : 0, true);
        // Every probe shown again: the loggers' runs line up as the base
        // run's recipe aligns them.
        if (alone)
            ApplyBaseAlignment(*base);
    }
    // Posted, so this handler finishes before the view hears of the change. The cells are not
    // refilled here and show it at the next fill.
    PostMessage(m_mainView, RegisterWindowMessage("Analysis View: Options Changed"), 2, 1);
}

int CLiveMeasurementsDlg::GetCellCount() const
{
    return m_pCells != nullptr ? m_pCells->GetProbeCount() : 0;
}

QString CLiveMeasurementsDlg::GetCellText(int cell) const
{
    const SProbeTemp* probe = m_pCells != nullptr ? m_pCells->GetProbe(cell) : nullptr;
    if (probe == nullptr)
        return QString();
    // Probe 3 reading 21.5 in °C gives "3", a line break and "21.5 °C"; without a unit there is no
    // trailing space.
    QString text = QString::number(probe->probeNumber) + QLatin1Char('\n') + QString(probe->valueText.GetString());
    if (!probe->unitText.IsEmpty())
        text += QLatin1Char(' ') + QString(probe->unitText.GetString());
    return text;
}

// This is the layout and not the content: an empty window reports 4 columns and 2 rows while
// GetCellCount gives 0.
int CLiveMeasurementsDlg::GetColumnCount() const
{
    return m_pCells != nullptr ? m_pCells->m_nColumns : 0;
}

int CLiveMeasurementsDlg::GetRowCount() const
{
    return m_pCells != nullptr ? m_pCells->m_nRows : 0;
}
