// Dragging on the oven editor: a zone boundary left or right (the zones
// after it move with it), a zone limit up or down. The model is told once,
// when the button is released.
#include "kalvix/graph/ui/editors/g_oven_editor.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "platform/chart/chart_editor.h"
#include "platform/chart/graph.h"
#include "platform/ui/qt_convert.h"

#include <QInputDialog>

#include <algorithm>

namespace {
// The question a double click on a zone asks.
constexpr unsigned kZoneNameTitleText = 41408;
// The double click handler replaces %1 in this text with the oven zone index.
constexpr unsigned kZoneNamePromptText = 41409;
}  // namespace

// Limit series follow the zone line series directly, one or two per zone, the upper one first.
// With the zone line at series 5 and both kinds shown, series 8 gives offset 2, so position 1 and
// upper 1. BuildSeries order and this arithmetic must stay in step.
bool CGOvenEditor::LimitSeriesOf(long seriesIndex, int& position, int& upper) const
{
    const int perZone = (m_showUpperLimits ? 1 : 0) + (m_showLowerLimits ? 1 : 0);
    // With neither kind of limit shown perZone is 0, and the division below would fail.
    if (m_zoneLineSeries < 0 || perZone == 0 || seriesIndex <= m_zoneLineSeries)
        return false;
    CGraph* graph = GetAttachedGraph();
    const CTSeries series = graph->GetSeries(seriesIndex);
    // A series number in the right range may still belong to another plug-in, so owner and shape
    // class are checked before the number is decoded.
    if (series.IsEmpty() || series.GetState()->owner != this || series.GetSeriesClass() != scShape)
        return false;
    const long o = seriesIndex - m_zoneLineSeries - 1;
    position = static_cast<int>(o / perZone);
    if (position >= GetZoneCount())
        return false;
    upper = (perZone == 2 && o % 2 == 0) || (perZone == 1 && m_showUpperLimits) ? 1 : 0;
    return true;
}

int CGOvenEditor::DoOnClickSeries(CGraph* chart, long seriesIndex, long valueIndex, long, long, long x, long y)
{
    if (!IsActive() || !IsEditable())
        return 0;
    if (m_drag.dragging) {
        // A press while a drag is held means its button-up was lost: the old
        // drag ends here, untold, and this press is judged on its own.
        EndDrag(chart);
    }
    const CTSeries series = chart->GetSeries(seriesIndex);
    int position = 0, upper = 0;
    if (seriesIndex == m_zoneLineSeries && m_boundaryMoved) {
        if (!m_boundariesEditable || valueIndex < 0 || valueIndex >= GetZoneCount())
            return 0;
        m_drag.boundary = 1;
        // The press in axis units is the reference for the first move's delta, and the value
        // reported if the button is released without a move.
        m_drag.x = chart->GetAxis(series.GetHorizontalAxis()).CalcPosPoint(x);
    } else if (m_limitMoved && LimitSeriesOf(seriesIndex, position, upper) && IsZoneLimitEditable(position)) {
        m_drag.boundary = 0;
        m_drag.y = chart->GetAxis(series.GetVerticalAxis()).CalcPosPoint(y);
    } else {
        return 0;
    }
    // The series number also identifies a dragged limit: zone and kind are worked out from it
    // again on release. The point matters for a boundary only.
    m_drag.series = seriesIndex;
    m_drag.point = valueIndex;
    m_drag.dragging = TRUE;
    chart->ChartStopMouse();
    PiGrabMouseEvents();
    CTSeries marks = chart->GetSeries(seriesIndex);
    marks.SetMarksArrowLength(4);
    marks.SetMarksStyle(0);
    marks.SetMarksDrawEvery(2);
    marks.SetMarksVisible(TRUE);
    return 2;
}

int CGOvenEditor::DoOnMouseMove(CGraph* chart, long, long x, long y)
{
    if (!m_drag.dragging)
        return 0;
    chart->ChartStopMouse();
    // Automatic repainting is off while several points change, so that one explicit repaint shows
    // them together. Every way out of this method must turn it on again.
    chart->SetChartAutoRepaint(FALSE);
    CTSeries series = chart->GetSeries(m_drag.series);
    if (m_drag.boundary) {
        const long point = m_drag.point;
        if (point < 0 || point >= series.GetCount() || point >= GetZoneCount()) {
            chart->SetChartAutoRepaint(TRUE);
            return 2;
        }
        // A boundary cannot go below 0 or before the end of the zone in front of it; at that end
        // the zone has no length.
        double value = std::max(0.0, chart->GetAxis(series.GetHorizontalAxis()).CalcPosPoint(x));
        if (point > 0)
            value = std::max(value, series.GetXValue(point - 1));
        const double delta = value - m_drag.x;
        series.SetXYValue(point, value, series.GetYValue(point));
        m_drag.x = value;
        m_zoneEnds[static_cast<size_t>(point)] = value;
        // Later zones shift by the same delta and keep their lengths. With ends 100, 200, 300 and
        // the first dragged from 100 to 120, the ends become 120, 220, 320. Table and series are
        // changed together because the drawing pass reads the table.
        for (long j = point + 1; j < GetZoneCount() && j < series.GetCount(); ++j) {
            m_zoneStarts[static_cast<size_t>(j)] += delta;
            m_zoneEnds[static_cast<size_t>(j)] += delta;
            series.SetXYValue(j, m_zoneEnds[static_cast<size_t>(j)], series.GetYValue(j));
        }
    } else {
        const double value = std::clamp(chart->GetAxis(series.GetVerticalAxis()).CalcPosPoint(y), m_limitMinimum, m_limitMaximum);
        // A limit is a flat shape, so both its heights get the same value. Unlike a boundary, the
        // limit tables are left alone; the new value is held in the series and the drag until the
        // owner is told.
        series.SetShapeY(value, value);
        m_drag.y = value;
        CTAxis left = chart->GetAxis(atLeft);
        double lowest = left.GetMinimum(), highest = left.GetMaximum();
        // The left axis is widened to hold every limit and the dragged value, and is never
        // narrowed here. Both limit tables are read with one index and must have equal length.
        for (size_t i = 0; i < m_upperLimits.size(); ++i) {
            lowest = std::min({lowest, m_upperLimits[i], m_lowerLimits[i]});
            highest = std::max({highest, m_upperLimits[i], m_lowerLimits[i]});
        }
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        // The automatic setting is read before the range is set and put back after it, so a drag
        // does not change it.
        const BOOL automatic = left.GetAutomatic();
        left.SetMinMax(lowest, highest);
        left.SetAutomatic(automatic);
    }
    chart->SetChartAutoRepaint(TRUE);
    chart->Repaint();
    return 2;
}

// Hides the marks and gives up the mouse, but reports nothing and leaves the other drag fields as
// they were. Release, lost capture and a new press all end a drag through here.
void CGOvenEditor::EndDrag(CGraph* chart)
{
    if (chart) {
        chart->GetSeries(m_drag.series).SetMarksVisible(FALSE);
        if (chart->GetMouseHolder() == this)
            PiReleaseMouseEvents();
    }
    m_drag.dragging = FALSE;
}

int CGOvenEditor::DoOnMouseUp(CGraph* chart, long, long, long, long)
{
    if (!m_drag.dragging)
        return 0;
    // The values are copied and the drag closed before the owner is called, so a refresh made
    // inside the handler finds no drag in progress.
    const SDrag drag = m_drag;
    EndDrag(chart);
    if (drag.boundary) {
        const CTSeries series = chart->GetSeries(drag.series);
        // The table may have changed under the drag: only a zone of the
        // current table is reported.
        if (drag.series != m_zoneLineSeries || drag.point < 0 || drag.point >= GetZoneCount() || series.GetCount() == 0)
            return 2;
        const double last = series.GetXValue(series.GetCount() - 1);
        // One percent of room is left after the last zone: an end at 3000 gives an axis to 3030.
        // The picture offset still comes from the old scale here, so the pending flag has it
        // worked out again after the next draw.
        SetAxesRange(-GetPictureOffset(), last * 1.01);
        m_pictureOffsetPending = 1;
        chart->Repaint();
        // The owner gets the oven zone index, which need not equal the position in the table.
        if (m_boundaryMoved)
            m_boundaryMoved({.editor = this, .run = m_run, .process = m_process,
                             .zoneIndex = m_zoneIndices[static_cast<size_t>(drag.point)], .boundary = drag.x});
        return 2;
    }
    if (!m_showUpperLimits && !m_showLowerLimits)
        return 2;
    int position = 0, upper = 0;
    // Decoded again rather than remembered from the press, as the series may have changed during
    // the drag.
    if (!LimitSeriesOf(drag.series, position, upper))
        return 2;
    chart->Repaint();
    if (m_limitMoved)
        m_limitMoved({.editor = this, .run = m_run, .process = m_process,
                      .zoneIndex = m_zoneIndices[static_cast<size_t>(position)], .upper = upper, .limit = drag.y});
    return 2;
}

int CGOvenEditor::DoOnMouseCaptureLost(CGraph* chart)
{
    // The owner is not told of a drag that ends this way; the repaint only takes the marks off the
    // screen.
    if (!m_drag.dragging)
        return 0;
    EndDrag(chart);
    chart->Repaint();
    return 1;
}

int CGOvenEditor::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long)
{
    // The double click event carries no coordinates, so each press leaves its column here for it.
    m_pressX = x;
    if (IsActive() && button == 2 && shift == 2) {
        // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
        auto* editor = new CChartEditor(chart, chart);
        editor->setObjectName("TempEditor");
        editor->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(editor, &QDialog::accepted, editor, [editor] { editor->Apply(); });
        editor->open();
    }
    return 0;
}

int CGOvenEditor::ZoneIndexAtPixel(long x) const
{
    CGraph* graph = GetAttachedGraph();
    if (graph == nullptr)
        return -1;
    const CTAxis bottom = graph->GetAxis(atBottom);
    const size_t count = std::min({m_zoneStarts.size(), m_zoneEnds.size(), m_zoneIndices.size()});
    for (size_t i = 0; i < count; ++i) {
        const long x1 = bottom.CalcXPosValue(m_zoneStarts[i]), x2 = bottom.CalcXPosValue(m_zoneEnds[i]);
        // The left column belongs to a zone and the right one does not, so neighbours never both
        // match and a zone of no width is never hit. The min and max also cover an axis that runs
        // backwards.
        if (x >= std::min(x1, x2) && x < std::max(x1, x2))
            return m_zoneIndices[i];
    }
    return -1;
}

int CGOvenEditor::DoOnDblClick(CGraph* chart)
{
    // Any failed condition gives -1, hence no zone, and the double click falls back to undoing the
    // zoom.
    const int zoneIndex = m_zoneNameChanged && IsActive() && IsEditable() ? ZoneIndexAtPixel(m_pressX) : -1;
    const COven* oven = m_process != nullptr ? m_process->GetOven() : nullptr;
    const CZone* zone = oven != nullptr && zoneIndex >= 0 ? oven->GetZone(zoneIndex) : nullptr;
    if (zone == nullptr) {
        chart->UndoZoom();
        return 1;
    }
    // The name is copied before the dialog runs its own event loop; the zone itself is not read
    // again afterwards.
    const CString current = zone->GetName();
    QString label = kalvix::ui::ToQString(LoadStringText(kZoneNamePromptText));
    label.replace(QStringLiteral("%1"), QString::number(zoneIndex));
    QInputDialog ask(chart);
    ask.setObjectName(QStringLiteral("OvenEditorZoneName"));
    ask.setWindowTitle(kalvix::ui::ToQString(LoadStringText(kZoneNameTitleText)));
    ask.setLabelText(label);
    ask.setTextValue(kalvix::ui::ToQString(current));
    if (ask.exec() != QDialog::Accepted)
        return 1;
    const CString typed = kalvix::ui::ToCString(ask.textValue().trimmed());
    // An unchanged name is not reported. Blanks at the ends are cut first, so a field of blanks
    // arrives as an empty name if the zone had one.
    if (typed != current)
        m_zoneNameChanged({this, zoneIndex, std::string(typed.GetString())});
    return 1;
}
