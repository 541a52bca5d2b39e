/*
 * Shows one run as a turnable surface in a chart, with the axes and the mouse control attached as
 * plugins. Create builds the chart, the axes and the mouse plugin once; the surface comes later,
 * from the first ShowRun that has a run. ShowRun sets everything up, whereas SetRun hands another
 * run to a surface that already exists. The callbacks given to the plugins read the run, the
 * formatter and the unit flag from the members when called, so these may be set after Create.
 * Rotation and elevation travel both ways between the surface and m_pOptions, without which
 * ShowRun does nothing.
 */
#include "kalvix/analysisui/ui/pages/three_d_graph_view.h"

#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/ui/kit_text.h"

#include <QMenu>
#include <QResizeEvent>

namespace three_d_view_local {

constexpr UINT IDS_UNTITLED = 33496;
constexpr UINT IDS_VALUE_AXIS = 33599;
constexpr UINT IDS_TIME_AXIS = 33478;
constexpr int kDepthAxis = 4;

// The file name without folder and extension.
std::string FileTitle(const CString& path)
{
    std::string name = path.GetString();
    // Both kinds of separator end a folder: "C:\runs\batch.7.vek" becomes "batch.7.vek" here, and
    // the cut at the last dot then leaves "batch.7".
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    // A dot in first place does not start an extension, so ".vek" stays whole instead of becoming
    // empty.
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace three_d_view_local

C3DGraphView::C3DGraphView() = default;

C3DGraphView::~C3DGraphView()
{
    // The chart exists only once Create has passed its checks; a view never created has nothing to
    // take down.
    if (m_pGraph == nullptr)
        return;
    m_pGraph->SetChartAutoRepaint(FALSE);
    m_pGraph->SetBlockRepaints(TRUE);
    // The smart pointers free the plugins only after this body has run, so the attached ones are
    // detached while they and the chart still exist. The surface is null when no run was ever
    // shown.
    for (CGraphPlugin* plugin : {static_cast<CGraphPlugin*>(m_pSurface.get()), static_cast<CGraphPlugin*>(m_pMouse.get()),
                                 static_cast<CGraphPlugin*>(m_pAxes.get())})
        if (plugin != nullptr && plugin->IsAttached())
            m_pGraph->DetachPlugin(plugin);
    // Deleting the chart here also takes it out of this widget's children. Left to the QWidget
    // destructor, it would go only after the plugin members were destroyed.
    delete m_pGraph;
    m_pGraph = nullptr;
}

bool C3DGraphView::Create(const std::string& name, const QRect& rect, QWidget* parent, unsigned id)
{
    // A second call answers false and leaves the first chart as it is.
    if (parent == nullptr || m_pGraph != nullptr)
        return false;
    setParent(parent);
    setObjectName(QString::fromStdString(name));
    setProperty("controlId", static_cast<int>(id));
    setGeometry(rect);
    hide();
    // The low 31 bits of the object's address are a suffix that helps to tell the chart and plugin
    // names of several views apart.
    const std::string number = std::to_string(reinterpret_cast<std::uintptr_t>(this) & 0x7FFFFFFF);
    m_pGraph = new CGraph(this);
    m_pGraph->setObjectName(QString::fromStdString(name + number));
    m_pGraph->setGeometry(0, 0, rect.width(), rect.height());
    m_pGraph->SetChartVisible(FALSE);
    m_pGraph->SetLeftMouseScrolling(FALSE);
    m_pGraph->SetScrollEnabled(FALSE);
    m_pGraph->SetZoomEnabled(FALSE);
    m_pGraph->SetZoomAnimated(FALSE);
    m_pGraph->SetBackWallColor(0xD0D0D0);
    m_pGraph->SetLegendVisible(FALSE);
    long left = 0, top = 0, right = 0, bottom = 0;
    // The margins are read first because they are set all four at once: left and top become 0,
    // right and bottom keep their values.
    m_pGraph->GetPanelMargin(left, top, right, bottom);
    m_pGraph->SetPanelMargin(0, 0, right, bottom);
    m_pAxes = std::make_unique<CGAxes>();
    m_pAxes->SetName(m_strPrefix + "3DAxes" + number);
    // Answers 0 and writes nothing until both a run and a formatter are set; otherwise it writes
    // the run time for the axis value and answers 2.
    m_pAxes->SetAxisLabels(atBottom, TRUE, "###0.0##", [this](const SAxisLabelRequest& request) {
        if (m_pRun == nullptr || m_pFormatter == nullptr || request.text == nullptr)
            return 0;
        *request.text = m_pFormatter->FormatRunTime(m_pRun->GetStartDateTime(), m_pRun->GetFirstStartTime().GetMilliseconds(),
                                                    m_pRun->GetRunDuration().GetMilliseconds(),
                                                    static_cast<std::int64_t>(request.value), false, 0);
        return 2;
    });
    m_pAxes->SetLabellerMinStep(atLeft, 0.2);
    m_pAxes->SetLabellerMinLabels(atLeft, 3);
    m_pAxes->SetLabellerMaxLabels(atLeft, 25);
    m_pAxes->SetLabellerMinStep(atBottom, 10.0);
    m_pAxes->SetLabellerMinLabels(atBottom, 3);
    m_pAxes->SetLabellerMaxLabels(atBottom, 20);
    // Labels on a turned surface crowd sooner: wider gaps between them.
    if (CAxisLabeller* labeller = m_pAxes->GetAxisLabeller()) {
        labeller->m_verticalWideGap = 20;
        labeller->m_horizontalWideGap = 30;
    }
    m_pGraph->AttachPlugin(m_pAxes.get());
    m_pMouse = std::make_unique<CGMouseControl>();
    m_pMouse->SetName(m_strPrefix + "3DGraphMouseControl" + number);
    m_pMouse->SetEnabled(TRUE);
    m_pMouse->SetMode(1);
    // Turning and releasing both end in KeepRotation, so the options follow the surface during a
    // drag and hold its final position afterwards.
    SViewChangeHandlers change;
    change.turned = [this](const SViewTurnedEvent&) {
        KeepRotation();
        return 1;
    };
    m_pMouse->SetChangeCallback(std::move(change));
    m_pMouse->SetReleaseCallback([this](const SViewReleasedEvent&) {
        KeepRotation();
        return 1;
    });
    m_pGraph->AttachPlugin(m_pMouse.get());
    // A right press offers the copy of the picture.
    m_pGraph->SetOnMouseDown([this](const SChartMouseEvent& event) {
        if (event.button != 2)
            return 0;
        QMenu menu(this);
        QAction* copy = menu.addAction(QStringLiteral("Copy"));
        copy->setData(ID_3D_COPY);
        // The event's position is relative to the chart, while a menu opens at screen coordinates.
        const QPoint global = m_pGraph->mapToGlobal(QPoint(static_cast<int>(event.x), static_cast<int>(event.y)));
        // A runner, if set, takes the place of the blocking exec. The menu lives on the stack, so
        // the chosen action is valid only inside this handler.
        QAction* chosen = m_menuRunner ? m_menuRunner(&menu, global) : menu.exec(global);
        if (chosen != nullptr && chosen->data().toUInt() == ID_3D_COPY)
            CopyToClipboard();
        return 1;
    });
    return true;
}

void C3DGraphView::SetUnitsFormatter(const CUnitsFormatter* formatter)
{
    m_pFormatter = formatter;
    // A null formatter gives 0, which leaves the values in Celsius. The surface's value converter
    // reads this flag each time it is called.
    m_bFahrenheit = formatter != nullptr && formatter->GetTemperatureUnit() == 1 ? 1 : 0;
    if (m_pAxes)
        m_pAxes->SetUnitsFormatter(formatter);
}

void C3DGraphView::KeepRotation()
{
    // Before the first surface is built there is no position to keep, and the options retain the
    // stored one.
    if (m_pOptions == nullptr || !m_pSurface)
        return;
    m_pOptions->m_n3DRotation = static_cast<int>(m_pSurface->GetRotation());
    m_pOptions->m_n3DElevation = static_cast<int>(m_pSurface->GetElevation());
}

void C3DGraphView::ApplySurfaceSettings()
{
    if (!m_pSurface || m_pOptions == nullptr)
        return;
    // BuildSurface and SetRun both call this before they hand the run to the surface, so the run
    // arrives with these settings in place.
    m_pSurface->SetDepthAxisInverted(m_pOptions->m_b3DReverseProbeOrder);
    // The else branch matters because the surface is reused: a window set for an earlier run would
    // otherwise remain.
    if (m_bFixedWindow)
        m_pSurface->SetTimeWindow(m_windowStart, m_windowEnd);
    else
        m_pSurface->ClearTimeWindow();
    m_pSurface->SetRotation(m_pOptions->m_n3DRotation);
    m_pSurface->SetElevation(m_pOptions->m_n3DElevation);
    m_pSurface->SetResolution(m_pOptions->m_n3DStepValues);
}

void C3DGraphView::ApplyAxesSettings()
{
    if (!m_pAxes || m_pOptions == nullptr)
        return;
    // Pens and option are read and written back unchanged, because SetAxisGrid takes them together
    // with the visibility, the one value changed here. An axis whose grid cannot be read is
    // skipped.
    for (const int axis : {atLeft, atBottom, three_d_view_local::kDepthAxis}) {
        BOOL visible = FALSE;
        SGAxisPen grid, minor;
        int option = 0;
        if (m_pAxes->GetAxisGrid(axis, visible, grid, minor, option))
            m_pAxes->SetAxisGrid(axis, m_pOptions->IsGridVisible(), grid, minor, option);
    }
}

void C3DGraphView::BuildSurface()
{
    if (m_pRun == nullptr || m_pOptions == nullptr)
        return;
    // The surface is made once and reused by later runs; what depends on the options is set again
    // below on each call.
    if (!m_pSurface) {
        m_pSurface = std::make_unique<CGSurface>();
        m_pSurface->SetName(m_strPrefix + "3D Surface");
        m_pSurface->SetLegendShown(FALSE);
        m_pSurface->SetPaletteFollowsData(TRUE);
        m_pSurface->SetValueConverter([this](const SValueConversion& conversion) {
            if (m_bFahrenheit && conversion.value != nullptr)
                *conversion.value = CelsiusToFahrenheit(*conversion.value, 1);
            return 1;
        });
    }
    // The old run is taken off before the settings change, and the new one is given only after
    // they are all applied.
    m_pSurface->SetVekfile(nullptr, FALSE);
    m_pSurface->SetUnitsFormatter(m_pFormatter);
    m_pSurface->SetNoDataText(m_strNoData);
    m_pSurface->SetZoneMarkers(m_pOptions->AreOvenZonesVisible(), m_pOptions->m_bZoneLabelsVertical);
    // Drawn through OpenGL the surface takes its denser presentation, whose
    // zoom follows the window's height.
    m_pSurface->SetCompact(m_pOptions->m_b3DOpenGL ? TRUE : FALSE);
    if (!m_pSurface->IsAttached())
        m_pGraph->AttachPlugin(m_pSurface.get());
    ApplySurfaceSettings();
    m_pSurface->SetVekfile(m_pRun, TRUE);
    m_pSurface->SetZoom(80);
    // The zoom is computed from the view's present size; resizeEvent does the same again when that
    // size changes.
    m_pSurface->SetZoom(m_pSurface->CalculateZoomForHeight(CRect(0, 0, width(), height())));
    m_pSurface->SetVisible(TRUE);
}

void C3DGraphView::ShowRun(CVekfile* run)
{
    using namespace three_d_view_local;
    if (m_pGraph == nullptr || m_pOptions == nullptr)
        return;
    // Painting is held back while title, axes and surface change, then released for a single
    // repaint at the end. A return added in between would leave the chart blocked.
    m_pGraph->SetChartAutoRepaint(FALSE);
    m_pGraph->SetBlockRepaints(TRUE);
    m_pGraph->GetAspect().openGL = m_pOptions->m_b3DOpenGL != 0;
    m_pRun = run;
    if (run != nullptr) {
        std::string title = FileTitle(run->GetFilename());
        // An empty file name falls back to the kit string, and to the fixed word if that is empty
        // too.
        if (title.empty()) {
            title = kalvix::ui::LoadKitString(IDS_UNTITLED).GetString();
            if (title.empty())
                title = "Untitled";
        }
        m_pGraph->SetTitleText(0, title);
        m_pAxes->SetRun(run);
        BuildSurface();
        ApplyAxesSettings();
        if (m_pFormatter != nullptr) {
            m_pAxes->SetAxisTitle(atLeft, std::string(kalvix::ui::LoadKitString(IDS_VALUE_AXIS).GetString()) + " "
                                              + m_pFormatter->GetTemperatureUnitText());
            CString time = kalvix::ui::LoadKitString(IDS_TIME_AXIS);
            // The axis text carries a "%s" where the formatter's time unit belongs.
            time.Replace("%s", TimeUnitLabel(*m_pFormatter).c_str());
            m_pAxes->SetAxisTitle(atBottom, time.GetString());
        }
        m_pGraph->SetChartVisible(TRUE);
    }
    m_pGraph->SetChartAutoRepaint(TRUE);
    m_pGraph->SetBlockRepaints(FALSE);
    m_pGraph->ChartRepaint();
}

void C3DGraphView::SetRun(CVekfile* run)
{
    if (m_pGraph == nullptr)
        return;
    m_pGraph->SetChartAutoRepaint(FALSE);
    m_pGraph->SetBlockRepaints(TRUE);
    m_pRun = run;
    // Without a surface the run is only remembered, since building one is left to ShowRun.
    if (run != nullptr && m_pSurface) {
        m_pAxes->SetRun(run);
        ApplySurfaceSettings();
        m_pSurface->SetVekfile(run, TRUE);
    }
    m_pGraph->SetChartAutoRepaint(TRUE);
    m_pGraph->SetBlockRepaints(FALSE);
    m_pGraph->ChartRepaint();
}

void C3DGraphView::CopyToClipboard()
{
    if (m_pOptions == nullptr || m_pGraph == nullptr)
        return;
    if (!m_pOptions->m_b3DOpenGL) {
        m_pGraph->ExportCopyToClipboardBitmap();
        return;
    }
    // The window as it stands on the screen.
    CopyWindowImageToClipboard(this, nullptr);
}

void C3DGraphView::Place(const QRect& rect)
{
    setGeometry(rect);
    // At zero height the chart keeps its last geometry.
    if (m_pGraph != nullptr && rect.height() > 0)
        m_pGraph->setGeometry(0, 0, rect.width(), rect.height());
}

void C3DGraphView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pGraph == nullptr || event->size().height() <= 0)
        return;
    // The zoom is fitted from the event's size before the chart takes that size, so the one
    // repaint below shows both changes.
    if (m_pSurface)
        m_pSurface->SetZoom(m_pSurface->CalculateZoomForHeight(CRect(0, 0, event->size().width(), event->size().height())));
    m_pGraph->setGeometry(0, 0, event->size().width(), event->size().height());
    m_pGraph->ChartRepaint();
}
