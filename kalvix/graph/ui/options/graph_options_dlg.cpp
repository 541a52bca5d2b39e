/*
 * Runs the graph options as modal property sheets: one with up to four pages for a run, one with a
 * single page for the trend charts. Both resolve the options object, build their pages as locals,
 * get a sheet from the shared helper and save the options only when the sheet ends with IDOK. For
 * a run, the axes page is loaded from the graph options and the dialog's own fields before the
 * sheet opens. After OK its values split: general settings go back into the options, while zoom,
 * range and change flags go into fields the caller reads.
 */
#include "kalvix/graph/ui/options/graph_options_dlg.h"

#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/options/graph_options_3d.h"
#include "kalvix/graph/ui/options/graph_options_axes.h"
#include "kalvix/graph/ui/options/graph_options_profile.h"
#include "kalvix/graph/ui/options/graph_options_tolerance.h"
#include "kalvix/options/global_options.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace graph_options_dlg {

CGlobalOptions* GraphSheetOptions(CGlobalOptions* given)
{
    if (given != nullptr)
        return given;
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

std::unique_ptr<CResizingPropertySheet> MakeGraphSheet(const GraphOptionsSheetMaker& maker, QWidget* parent,
                                                       int page, int autoClose)
{
    // A negative page must become 0 before the cast, as -1 would turn into the largest UINT.
    const auto start = static_cast<UINT>(page < 0 ? 0 : page);
    // Only a maker receives autoClose; the plain sheet has no such argument. A maker may also
    // return null, which both callers treat as a cancel.
    std::unique_ptr<CResizingPropertySheet> sheet =
        maker ? maker(IDS_GRAPH_OPTIONS_CAPTION, parent, start, autoClose ? TRUE : FALSE)
              : std::make_unique<CResizingPropertySheet>(IDS_GRAPH_OPTIONS_CAPTION, parent, start);
    if (sheet == nullptr)
        return sheet;
    if (QPushButton* apply = sheet->GetApplyButton())
        apply->hide();
    // F1 opens the help of the page shown: the profile page's topic is the
    // same on the furnace layout.
    CResizingPropertySheet* shown = sheet.get();
    // The sheet is both parent and context of the shortcut, so the shortcut and its connection end
    // with the sheet whose raw pointer the lambda holds. The active page is looked up at each key
    // press, because the user may have switched tabs.
    QObject::connect(new QShortcut(QKeySequence::HelpContents, shown), &QShortcut::activated, shown, [shown] {
        const CPropertyPage* active = shown->GetActivePage();
        IAppServices* services = GetAppServices();
        if (active == nullptr || services == nullptr)
            return;
        const UINT id = active->GetTemplateId();
        services->ShowDialogHelp(id == IDD_GRAPH_OPTIONS_PROFILE_FURNACE ? IDD_GRAPH_OPTIONS_PROFILE : id);
    });
    return sheet;
}

} // namespace graph_options_dlg

using namespace graph_options_dlg;

CGraphOptionsDlg::CGraphOptionsDlg(CGlobalOptions* options, std::function<bool(int)> isFeatureShown)
    : m_pOptions(options), m_isFeatureShown(std::move(isFeatureShown))
{
}

CGraphOptionsDlg::~CGraphOptionsDlg() = default;

int CGraphOptionsDlg::DoModal(QWidget* parent, int page, const CZoom* zoom, int mode3D, int autoClose)
{
    CGlobalOptions* options = GraphSheetOptions(m_pOptions);
    // Calling an empty std::function throws, so a missing feature check has to stop here, before
    // the first page test.
    if (options == nullptr || !m_isFeatureShown)
        return IDCANCEL;
    const bool furnace = options->GetProductFamily() == kFamilyFurnace;
    CGraphOptionsProfile profile(0, 0, furnace ? IDD_GRAPH_OPTIONS_PROFILE_FURNACE : IDD_GRAPH_OPTIONS_PROFILE,
                                 options);
    CGraphOptionsTolerance tolerance(options);
    const int family = options->GetProductFamily();
    const bool ownCaption = family == kFamilyFood || family == kFamilyOven || family == kFamilyFurnace;
    CGraphOptions3D view3D(ownCaption ? IDS_GRAPH_OPTIONS_3D_CAPTION : 0, options);
    // With a null zoom the page starts from the Zoom field, which holds what the caller set or
    // what the last OK left there.
    if (zoom != nullptr)
        Zoom = *zoom;
    // This is a reference into the options, so the assignments after OK change the options object
    // itself and Save needs no copying back.
    CGraphOptions& graph = options->GetGraphOptions();
    CGraphOptionsAxes axes(mode3D);
    axes.SetZoom(Zoom);
    axes.SetTelemetryViewPeriod(graph.TelemetryViewPeriod);
    axes.TelemetryCenterInYAxis = graph.TelemetryCenterInYAxis;
    axes.SetTelemetryYAxisRange(graph.TelemetryYAxisRange);
    axes.OpenedRightAxisType = RightAxisType;
    axes.RightAxisType = RightAxisType;
    axes.RangeSensorType = RangeSensorType;
    axes.SetRightAxisRange(RangeMin, RangeMax);
    // The page gets the caller's list by pointer, so edits to it don't wait for the copying after
    // OK.
    axes.CustomUnits = CustomUnits;
    axes.SpecifyYAxisTickInterval = graph.SpecifyYAxisTickInterval;
    axes.YAxisMajorTickInterval = graph.YAxisMajorTickInterval;
    axes.YAxisMinorTickInterval = graph.YAxisMinorTickInterval;
    axes.SpecifyXAxisTickInterval = graph.SpecifyXAxisTickInterval;
    axes.SetXAxisMajorTickInterval(graph.XAxisMajorTickInterval);
    axes.SetXAxisMinorTickInterval(graph.XAxisMinorTickInterval);

    std::unique_ptr<CResizingPropertySheet> sheet = MakeGraphSheet(m_makeSheet, parent, page, autoClose);
    if (sheet == nullptr)
        return IDCANCEL;
    // The order of the AddPage calls sets the page numbers. With every feature shown, 0 is the
    // profile, 1 the 3-D page, 2 the tolerance and 3 the axes; without the 3-D page, the tolerance
    // moves to 1 and the axes to 2.
    sheet->AddPage(&profile);
    if (m_isFeatureShown(kGraphOptions3DFeature) || m_isFeatureShown(kGraphOptionsThermoFeature))
        sheet->AddPage(&view3D);
    if (m_isFeatureShown(kGraphOptionsToleranceFeature))
        sheet->AddPage(&tolerance);
    sheet->AddPage(&axes);
    const int result = static_cast<int>(sheet->DoModal());
    // The sheet goes before the pages, which are locals of this function and outlive it, so the
    // axes page can still be read below.
    sheet.reset();
    // After a cancel the result fields, change flags included, keep their earlier values, so they
    // describe this run of the sheet only when IDOK is returned.
    if (result != IDOK)
        return result;
    // The other pages wrote their own settings on OK; the axes page's go in
    // here, whether it was visited or not.
    graph.TelemetryViewPeriod = axes.GetTelemetryViewPeriod();
    graph.TelemetryYAxisRange = axes.GetTelemetryYAxisRange();
    graph.TelemetryCenterInYAxis = axes.TelemetryCenterInYAxis;
    graph.RightAxisSensorType = axes.RightAxisType;
    graph.SpecifyYAxisTickInterval = axes.SpecifyYAxisTickInterval;
    graph.YAxisMajorTickInterval = axes.YAxisMajorTickInterval;
    graph.YAxisMinorTickInterval = axes.YAxisMinorTickInterval;
    graph.SpecifyXAxisTickInterval = axes.SpecifyXAxisTickInterval;
    graph.XAxisMajorTickInterval = axes.GetXAxisMajorTickInterval();
    graph.XAxisMinorTickInterval = axes.GetXAxisMinorTickInterval();
    // One save covers all pages, since they were given the same options object; it must follow the
    // axes assignments above to include them.
    options->Save();
    axes.GetZoom(Zoom);
    ZoomChanged = axes.ZoomChanged;
    TelemetryChanged = axes.TelemetryChanged;
    RightAxisRangeChanged = axes.RightAxisRangeChanged;
    RangeSensorType = axes.RangeSensorType;
    axes.GetRightAxisRange(RangeMin, RangeMax);
    return result;
}

CGraphOptionsSPCDlg::CGraphOptionsSPCDlg(CGlobalOptions* options) : m_pOptions(options) {}

int CGraphOptionsSPCDlg::DoModal(QWidget* parent)
{
    CGlobalOptions* options = GraphSheetOptions(m_pOptions);
    if (options == nullptr)
        return IDCANCEL;
    CGraphOptionsProfile page(1, 1, IDD_GRAPH_OPTIONS_PROFILE, options);
    std::unique_ptr<CResizingPropertySheet> sheet = MakeGraphSheet(m_makeSheet, parent, 0, 0);
    if (sheet == nullptr)
        return IDCANCEL;
    sheet->AddPage(&page);
    const int result = static_cast<int>(sheet->DoModal());
    sheet.reset();
    // Nothing is copied here first: the page works directly on the options it was given.
    if (result == IDOK)
        options->Save();
    return result;
}
