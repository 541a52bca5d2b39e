/*
 * Connects a graph editor to a cure schedule of three points and two temperature limits.
 * FullRefresh carries the schedule into the editor; the handlers installed by Create carry dragged
 * points and limits back, redraw the curve and then call m_changed. The editor works in the user's
 * temperature unit while the schedule is written in Celsius, so values cross through ToDisplay and
 * ToCelsius; times are milliseconds on both sides. The units have to be set before Create, which
 * installs axis titles and label handlers only if it finds them.
 */
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_graph_editing.h"

#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_vnv_editor.h"
#include "kalvix/graph/ui/views/graph_border.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <vector>

namespace cure_schedule_graph_local {
// Equals the 10000 ms step that OnPointMoved rounds stored times to, so two points kept this far
// apart do not fall on the same stored time.
constexpr double kCurePointGapMs = 10000.0;
// Counted in the unit the graph shows, as the clamping works on the editor's values: one degree
// Fahrenheit when that is the user's unit.
constexpr double kCurePointGapDegrees = 1.0;
constexpr double kCureCurveStepMs = 500.0;
// Share of the span added on each side of the axes, not an absolute distance.
constexpr double kCureAxisMargin = 0.12;
constexpr UINT kTextCureUpperLimit = 33529;
constexpr UINT kTextCureLowerLimit = 33530;
constexpr UINT kTextCureTimeAxis = 33833;
constexpr UINT kTextCureTemperatureAxis = 33599;
constexpr UINT kTextCureReadOut = 33913;

// Puts the insert in place of the first %1, or of the first %s when there is no %1; "Limit %1"
// with "200" gives "Limit 200". A text without a marker gets the insert appended after a space,
// and an empty text yields the insert alone. Both markers are two characters long, which the
// replace relies on.
std::string InsertText(UINT id, const std::string& insert)
{
    std::string text = LoadStringText(id);
    for (const char* marker : {"%1", "%s"}) {
        const size_t at = text.find(marker);
        if (at != std::string::npos)
            return text.replace(at, 2, insert);
    }
    return text.empty() ? insert : text + " " + insert;
}
} // namespace cure_schedule_graph_local

// Keeps the points ordered: time rises and temperature falls from point 0 to point 2. With point 1
// at 600000 ms and 180 degrees, dragging point 0 to 595000 ms and 180.5 degrees gives 590000 ms
// and 181 degrees, if the limits and the visible range allow it. The bounds are applied in turn,
// so where two conflict the later one wins. Temperatures are in the shown unit; an index outside 0
// to 2 is held to the limits only.
void ClampDraggedCurePoint(int index, double& time, double& value, const double points[3][2], double lower,
                           double upper, double left, double right, double minimumTime, double maximumTime)
{
    using namespace cure_schedule_graph_local;
    value = std::min(std::max(value, lower), upper);
    if (index == 0) {
        value = std::max(value, points[1][1] + kCurePointGapDegrees);
        time = std::min(time, points[1][0] - kCurePointGapMs);
        time = std::max(time, left + kCurePointGapMs);
        // Applied last, so the product's minimum time outranks both the gap to point 1 and the
        // visible edge.
        time = std::max(time, minimumTime);
    } else if (index == 1) {
        value = std::min(value, points[0][1] - kCurePointGapDegrees);
        value = std::max(value, points[2][1] + kCurePointGapDegrees);
        // The middle point needs no edge or product bounds of its own in time, as it is held
        // between its two neighbours.
        time = std::max(time, points[0][0] + kCurePointGapMs);
        time = std::min(time, points[2][0] - kCurePointGapMs);
    } else if (index == 2) {
        value = std::min(value, points[1][1] - kCurePointGapDegrees);
        time = std::max(time, points[1][0] + kCurePointGapMs);
        time = std::min(time, right - kCurePointGapMs);
        time = std::min(time, maximumTime);
    }
}

CCureScheduleGraphEditing::CCureScheduleGraphEditing() = default;

CCureScheduleGraphEditing::~CCureScheduleGraphEditing() = default;

// May be called before Create: the flag is kept in m_editing and handed to the editor once it
// exists.
void CCureScheduleGraphEditing::SetEditing(bool on)
{
    m_editing = on;
    if (m_editor)
        m_editor->m_editingEnabled = on ? 1 : 0;
}

bool CCureScheduleGraphEditing::IsCelsius() const
{
    // Without units, temperatures are taken as Celsius and pass unconverted.
    return m_pUnits == nullptr || m_pUnits->GetTemperatureUnit() != 1;
}

double CCureScheduleGraphEditing::ToDisplay(double celsius) const
{
    return IsCelsius() ? celsius : CelsiusToFahrenheit(celsius, 1);
}

double CCureScheduleGraphEditing::ToCelsius(double shown) const
{
    return IsCelsius() ? shown : FahrenheitToCelsius(shown, 1);
}

// Puts the editor where the placeholder was and installs the handlers. Returns false, with nothing
// created, if there is no placeholder or it has no parent. The handlers capture this object, which
// must therefore stay in place while the editor lives.
bool CCureScheduleGraphEditing::Create(QWidget* placeholder, COLORREF background)
{
    using namespace cure_schedule_graph_local;
    if (placeholder == nullptr || placeholder->parentWidget() == nullptr)
        return false;
    m_editor = std::make_unique<CGVNVEditor>();
    const QRect r = placeholder->geometry();
    placeholder->hide();
    // QRect's right() and bottom() name the last pixel inside, while CRect's edges lie one past
    // it: left 10 and width 100 give right() = 109, so 110 is passed.
    m_editor->Create(placeholder->parentWidget(), CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    m_editor->setObjectName(QStringLiteral("VNV Editor Graph"));
    // A placeholder in its page's layout hands its place over: hidden, it
    // would take no room, and the graph would lie over what follows it.
    if (QLayout* layout = placeholder->parentWidget()->layout(); layout != nullptr && layout->indexOf(placeholder) >= 0) {
        m_editor->setMinimumSize(placeholder->minimumSize());
        // replaceWidget hands back the layout item of the replaced widget, which the caller then
        // owns; the delete frees that item, not the placeholder.
        delete layout->replaceWidget(placeholder, m_editor.get());
    }
    m_editor->raise();
    SetGraphCustomBackground(m_editor.get());
    m_editor->m_editingEnabled = m_editing ? 1 : 0;
    m_editor->SetAllowZooming(TRUE);
    m_editor->SetBackColour(background);
    if (m_pUnits != nullptr) {
        m_editor->SetTimeAxisTitle(InsertText(kTextCureTimeAxis, TimeUnitLabel(*m_pUnits)));
        m_editor->SetValueAxisTitle(LoadStringText(kTextCureTemperatureAxis) + " " +
                                    m_pUnits->GetTemperatureUnitText());
        // The time axis counts milliseconds: its labels read in the time
        // format its title names.
        const CUnitsFormatter* units = m_pUnits;
        m_editor->SetBottomAxisLabelHandler([units](const SPreviewAxisLabelRequest& r) {
            if (r.axis != atBottom || r.text == nullptr)
                return 0;
            *r.text = units->FormatTime(static_cast<std::int64_t>(r.value));
            return 2;
        });
        // Temperatures with one decimal, as the curve is rounded.
        m_editor->SetLeftAxisLabelHandler([units](const SPreviewAxisLabelRequest& r) {
            if (r.axis != atLeft || r.text == nullptr)
                return 0;
            *r.text = units->FormatValue(r.value, 1);
            return 2;
        });
    }
    m_editor->SetHeader(std::string());
    m_editor->SetTitle(std::string());
    // Handles 0 to 2 are the three schedule points; any other handle is answered with 0.
    m_editor->SetHandleDragHandler([this](const SVNVHandleDragEvent& e) { return e.handle >= 0 && e.handle <= 2 ? 1 : 0; });
    m_editor->SetHandleMoveHandler([this](const SVNVHandleMoveEvent& e) { return OnPointMoved(e.handle, e.time, e.value); });
    m_editor->SetLimitsChangedHandler([this](const SVNVLimitsChangedEvent& e) { OnLimitsMoved(e.minimum, e.maximum); });
    m_editor->SetMousePositionHandler([this](const SVNVMousePositionEvent& e) {
        if (e.time != nullptr && e.value != nullptr)
            OnMousePosition(*e.time, *e.value);
    });
    // A double click and an undone zoom both end at the range fitted to the schedule, computed
    // afresh from the current curve and limits.
    m_editor->SetDoubleClickHandler([this](CGVNVEditor*) {
        UpdateRanges();
        return 1;
    });
    m_editor->SetUndoZoomHandler([this](CGVNVEditor*) {
        UpdateRanges();
        return 1;
    });
    return true;
}

void CCureScheduleGraphEditing::UpdateLimitLabels()
{
    using namespace cure_schedule_graph_local;
    if (!m_editor || m_pSchedule == nullptr || m_pUnits == nullptr)
        return;
    // Takes Celsius straight from the schedule; the formatter gets it without ToDisplay, unlike
    // the values set on the graph itself.
    auto label = [this](UINT id, double celsius) {
        return InsertText(id, m_pUnits->FormatTemperature(celsius) + " " + m_pUnits->GetTemperatureUnitText());
    };
    m_editor->SetMaximumLabel(label(kTextCureUpperLimit, m_pSchedule->GetUpperTemperatureLimit().GetCelsius()));
    m_editor->SetMinimumLabel(label(kTextCureLowerLimit, m_pSchedule->GetLowerTemperatureLimit().GetCelsius()));
}

// Recalculates the curve from the schedule and notes the time span that UpdateRanges uses. The
// span is updated even without an editor.
void CCureScheduleGraphEditing::UpdateCurve()
{
    if (m_pSchedule == nullptr)
        return;
    std::vector<double> times, temperatures;
    const int n = CalculateCureCurve(m_pSchedule, cure_schedule_graph_local::kCureCurveStepMs, times, temperatures);
    // A calculation that gives no points falls back on the first schedule point as the start.
    m_firstTime = n > 0 ? times.front() : static_cast<double>(m_pSchedule->GetTime1().GetMilliseconds());
    // The end is never earlier than the third schedule point, so its handle stays in the fitted
    // range when the curve stops sooner.
    m_lastTime = std::max(n > 0 ? times.back() : 0.0, static_cast<double>(m_pSchedule->GetTime3().GetMilliseconds()));
    // Converted first and rounded afterwards, so the single decimal holds in the shown unit:
    // 181.26 becomes 181.3.
    for (double& t : temperatures)
        t = std::round(ToDisplay(t) * 10.0) / 10.0;
    if (m_editor)
        m_editor->SetCurve(n, times.data(), temperatures.data());
}

// Fits the axes to the curve's time span and the limits. Times from 0 to 1000000 ms with limits
// 100 and 200 give an axis from -120000 to 1120000 ms and from 88 to 212 degrees. The limits are
// read from the editor and the times from the last UpdateCurve, so both must be current before the
// call.
void CCureScheduleGraphEditing::UpdateRanges()
{
    if (!m_editor)
        return;
    double upper = 0, lower = 0;
    m_editor->GetLimits(upper, lower);
    const double timeSpan = m_lastTime - m_firstTime;
    const double valueSpan = upper - lower;
    const double margin = cure_schedule_graph_local::kCureAxisMargin;
    m_editor->SetRange(m_firstTime - margin * timeSpan, m_lastTime + margin * timeSpan, lower - margin * valueSpan,
                       upper + margin * valueSpan);
}

// Brings the whole graph in line with the schedule, for use after the schedule was changed
// elsewhere. The limits and the curve are set before UpdateRanges, which reads them.
void CCureScheduleGraphEditing::FullRefresh()
{
    if (!m_editor || m_pSchedule == nullptr)
        return;
    UpdateLimitLabels();
    m_editor->SetLimits(ToDisplay(m_pSchedule->GetUpperTemperatureLimit().GetCelsius()),
                        ToDisplay(m_pSchedule->GetLowerTemperatureLimit().GetCelsius()));
    m_editor->SetHandlePoint(0, static_cast<double>(m_pSchedule->GetTime1().GetMilliseconds()),
                             ToDisplay(m_pSchedule->GetTemperature1().GetCelsius()));
    m_editor->SetHandlePoint(1, static_cast<double>(m_pSchedule->GetTime2().GetMilliseconds()),
                             ToDisplay(m_pSchedule->GetTemperature2().GetCelsius()));
    m_editor->SetHandlePoint(2, static_cast<double>(m_pSchedule->GetTime3().GetMilliseconds()),
                             ToDisplay(m_pSchedule->GetTemperature3().GetCelsius()));
    UpdateCurve();
    UpdateRanges();
    m_editor->update();
}

// Clamps the dragged position in place through the two pointers, then stores a rounded copy in the
// schedule. Returns 0 and changes nothing when editing is off, something needed is null or the
// handle is not a schedule point.
int CCureScheduleGraphEditing::OnPointMoved(int index, double* time, double* value)
{
    if (!m_editing || !m_editor || m_pSchedule == nullptr || time == nullptr || value == nullptr || index < 0 ||
        index > 2)
        return 0;
    // Positions of all three handles, time first and then temperature in the shown unit, the
    // layout ClampDraggedCurePoint expects.
    double points[3][2];
    for (int i = 0; i < 3; ++i)
        m_editor->GetHandlePoint(i, points[i][0], points[i][1]);
    double upper = 0, lower = 0, left = 0, right = 0, bottom = 0, top = 0;
    m_editor->GetLimits(upper, lower);
    m_editor->GetVisibleRange(left, right, bottom, top);
    // Bounds too wide to have an effect, kept when no product limits are at hand.
    double minimumTime = -1e300, maximumTime = 1e300;
    if (m_pUnits != nullptr)
        if (const CProductLimits* limits = m_pUnits->GetProductLimits()) {
            minimumTime = static_cast<double>(limits->GetMinimumTime());
            maximumTime = static_cast<double>(limits->GetMaximumTime());
        }
    ClampDraggedCurePoint(index, *time, *value, points, lower, upper, left, right, minimumTime, maximumTime);
    CMilliseconds stored(static_cast<long long>(*time));
    // Only the stored time is rounded to a multiple of ten seconds; *time keeps the clamped value.
    stored.RoundToMultiple(CMilliseconds(10000), 2);
    // Converted before rounding, so the schedule holds whole degrees Celsius whichever unit is
    // shown: 180.6 Celsius is stored as 181.
    const CDegreesC celsius(std::round(ToCelsius(*value)), kUnitCelsius);
    if (index == 0) {
        m_pSchedule->SetTime1(stored);
        m_pSchedule->SetTemperature1(celsius);
    } else if (index == 1) {
        m_pSchedule->SetTime2(stored);
        m_pSchedule->SetTemperature2(celsius);
    } else {
        m_pSchedule->SetTime3(stored);
        m_pSchedule->SetTemperature3(celsius);
    }
    // The curve follows the drag but the axes are left alone, so the scale does not shift under
    // the mouse. The callback comes last, when schedule and curve already agree.
    UpdateCurve();
    if (m_changed)
        m_changed();
    return 1;
}

// Takes the lower limit first, whereas the editor's SetLimits and GetLimits take the upper one
// first. The limits are converted to Celsius and stored without the rounding that dragged points
// get.
void CCureScheduleGraphEditing::OnLimitsMoved(double lower, double upper)
{
    if (!m_editing || m_pSchedule == nullptr)
        return;
    m_pSchedule->SetLowerTemperatureLimit(CDegreesC(ToCelsius(lower), kUnitCelsius));
    m_pSchedule->SetUpperTemperatureLimit(CDegreesC(ToCelsius(upper), kUnitCelsius));
    UpdateLimitLabels();
    UpdateCurve();
    if (m_changed)
        m_changed();
}

// Writes the position under the mouse to the read-out label, only while editing is on. The time is
// rounded to ten seconds like a stored point.
void CCureScheduleGraphEditing::OnMousePosition(double time, double value)
{
    using namespace cure_schedule_graph_local;
    if (!m_editing || m_pReadOut == nullptr || m_pUnits == nullptr)
        return;
    CMilliseconds rounded(static_cast<long long>(time));
    rounded.RoundToMultiple(CMilliseconds(10000), 2);
    // The inserts are positional: time unit, time, temperature unit, temperature. The value comes
    // from the graph in the shown unit already, so it is rounded to a whole degree but not
    // converted; a negative decimal count is raised to 0.
    const std::string text =
        ExpandAuditTrailText(LoadStringText(kTextCureReadOut),
                             {TimeUnitLabel(*m_pUnits), m_pUnits->FormatTime(rounded.GetMilliseconds()),
                              m_pUnits->GetTemperatureUnitText(),
                              m_pUnits->FormatValue(std::round(value), std::max(0, m_pUnits->GetTemperatureDecimals()))});
    m_pReadOut->setText(kalvix::ui::ToQString(std::string_view(text)));
}
