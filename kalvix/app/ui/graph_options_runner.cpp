/*
 * Runs the graph options and overlay sheets for a request and writes the outcome back into it. For
 * graph options, the state before the dialog is noted, the dialog works on the global options and
 * on copies of the run's axis data, and after OK the two are compared, so that the run is written
 * and the change flags are raised where something differs. The trend variant has a dialog of its
 * own and skips all of that. The overlay sheet works on the run it is given and reports whether it
 * was closed with OK.
 */
#include "kalvix/app/ui/graph_options_runner.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/app/ui/vtl_property_sheet.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/graph/ui/options/graph_options_dlg.h"
#include "kalvix/graph/ui/options/overlay_page_tolerance_curves.h"
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"
#include "kalvix/graph/ui/options/overlay_property_sheet.h"
#include "kalvix/options/global_options.h"

namespace graph_options_runner {

// Given to both graph dialogs as their sheet maker, so that their pages open in a
// CVtlPropertySheet. The caller owns the sheet.
std::unique_ptr<CResizingPropertySheet> MakeProgramSheet(UINT caption, QWidget* parent, UINT page, BOOL autoClose)
{
    return std::make_unique<CVtlPropertySheet>(caption, parent, page, autoClose);
}

// Compares by position, so the same units in another order count as a change, and so does a null
// entry in the run.
bool CustomUnitsDiffer(const std::vector<CAxisCustomUnits*>& run, const std::vector<CAxisCustomUnits>& edited)
{
    if (run.size() != edited.size())
        return true;
    for (std::size_t i = 0; i < run.size(); ++i)
        if (run[i] == nullptr || !run[i]->IsEqual(edited[i]))
            return true;
    return false;
}

// The graph view's display modes that open the sheet on its second page.
constexpr int kGraphMode3D = 1;
constexpr int kGraphModeThermo = 6;

} // namespace graph_options_runner

// Returns true only when the run was written. The first test asks whether there is a reason to
// store, the second whether storing would alter anything.
bool StoreRightAxisRange(CVekfile& run, const CGraphOptionsDlg& dialog, bool sensorTypeChanged,
                         const CUnitsFormatter* formatter)
{
    double low = 0, high = 0;
    run.GetAxisPair(low, high);
    // The dialog's flag alone is not enough. With 0 to 100 in the run, a flagged 0 to 100 is no
    // change, while 0 to 120 is.
    const bool rangeChanged = dialog.RightAxisRangeChanged != 0 && (low != dialog.RangeMin || high != dialog.RangeMax);
    if (!sensorTypeChanged && dialog.RangeSensorType == run.m_nAxisMeasurementType && !rangeChanged)
        return false;
    const int type = dialog.RangeSensorType;
    // Types other than 3 and 5, or a missing formatter, give unit 0. The unit takes part in the
    // next test, so after a sensor type change a different unit is enough to store.
    const int unit = formatter == nullptr ? 0
                     : type == 3         ? formatter->GetHumidityUnit()
                     : type == 5         ? formatter->GetMassUnit()
                                         : 0;
    // Taking what the run already holds changes nothing.
    if (type == run.m_nAxisMeasurementType && low == dialog.RangeMin && high == dialog.RangeMax &&
        unit == run.m_nAxisUnit)
        return false;
    run.m_nAxisMeasurementType = type;
    run.SetAxisPair(dialog.RangeMin, dialog.RangeMax);
    run.m_nAxisUnit = unit;
    return true;
}

int RunGraphOptionsRequest(SGraphOptionsRequest& request, QWidget* mainWindow)
{
    using namespace graph_options_runner;
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return IDCANCEL;
    // The trend path returns the dialog's result alone and sets none of the request's change
    // flags.
    if (request.trend) {
        CGraphOptionsSPCDlg dialog(options);
        dialog.SetSheetMaker(MakeProgramSheet);
        return dialog.DoModal(mainWindow);
    }
    CKalvixApp* app = CKalvixApp::GetApp();
    CCustomizeableFeatures* features = app != nullptr ? app->GetCustomizeableFeatures() : nullptr;
    // Stays empty when there is no feature list, and the dialog is then given an empty function.
    std::function<bool(int)> shown;
    if (features != nullptr)
        shown = [features](int feature) { return features->IsFeatureShown(feature) != 0; };
    CGraphOptionsDlg dialog(options, shown);
    dialog.SetSheetMaker(MakeProgramSheet);
    // Held as a reference, because the comparisons after the dialog read the edited values through
    // it. The earlier values are therefore copied out before DoModal.
    const CGraphOptions& graph = options->GetGraphOptions();
    // The run's right-axis type and the fixed range it keeps (with its type).
    dialog.RightAxisType = request.run != nullptr
                               ? CVekfile::GetDisplayMeasurementType(request.run, graph.RightAxisSensorType)
                               : graph.RightAxisSensorType;
    if (request.run != nullptr) {
        dialog.RangeSensorType = request.run->m_nAxisMeasurementType;
        double low = 0, high = 0;
        request.run->GetAxisPair(low, high);
        dialog.SetRightAxisRange(low, high);
    }
    const int sensorTypeBefore = graph.RightAxisSensorType;
    // The axes page edits a copy of the run's custom units, which take the
    // options' for the types the run has none of.
    std::vector<CAxisCustomUnits> customUnits;
    if (request.run != nullptr) {
        std::vector<CAxisCustomUnits*> given;
        for (const CAxisCustomUnits& units : graph.AxisCustomUnitsList)
            given.push_back(const_cast<CAxisCustomUnits*>(&units));
        // Merging comes before copying, so the units taken from the options are in the copy and do
        // not count as an edit afterwards.
        request.run->MergeAxisCustomUnits(given);
        for (const CAxisCustomUnits* units : request.run->m_aAxisCustomUnits)
            if (units != nullptr)
                customUnits.push_back(*units);
        // The dialog gets a pointer to this local list, which has to stay alive until the
        // comparison after DoModal.
        dialog.CustomUnits = &customUnits;
    }
    const int fullZoomBefore[] = {graph.UseOvenSettingsForFullZoom, graph.ExcludeDisabledProbesFromZoomCalculation};
    // Modes 1 and 6 both open the second page, index 1, but only mode 1 also passes 1 as the
    // argument after the zoom.
    const int page = request.graphMode == kGraphMode3D || request.graphMode == kGraphModeThermo ? 1 : 0;
    const int result = dialog.DoModal(mainWindow, page, &request.zoom, request.graphMode == kGraphMode3D ? 1 : 0,
                                      request.liveRun ? 1 : 0);
    if (result == IDOK) {
        request.zoomEdited = dialog.ZoomChanged != 0;
        dialog.GetZoom(request.zoom);
        request.displayChanged = dialog.RightAxisRangeChanged != 0;
        // The |= evaluates its right side even if the flag is already set; a short-circuiting ||
        // would skip storing the range.
        if (request.run != nullptr)
            request.displayChanged |= ::StoreRightAxisRange(*request.run, dialog, sensorTypeBefore != graph.RightAxisSensorType,
                                                          services->GetUnitsFormatter());
        if (request.run != nullptr && CustomUnitsDiffer(request.run->m_aAxisCustomUnits, customUnits)) {
            // The run owns its units through raw pointers: the old ones are deleted before the
            // list is cleared, and the new ones are heap copies, since customUnits ends with this
            // function.
            for (CAxisCustomUnits* old : request.run->m_aAxisCustomUnits)
                delete old;
            request.run->m_aAxisCustomUnits.clear();
            for (const CAxisCustomUnits& units : customUnits)
                request.run->m_aAxisCustomUnits.push_back(new CAxisCustomUnits(units));
            request.displayChanged = true;
        }
        request.fullZoomSettingsChanged = fullZoomBefore[0] != graph.UseOvenSettingsForFullZoom ||
                                          fullZoomBefore[1] != graph.ExcludeDisabledProbesFromZoomCalculation;
    }
    return result;
}

int RunOverlaySheetRequest(SOverlaySheetRequest& request, QWidget* mainWindow)
{
    if (request.run == nullptr)
        return IDCANCEL;
    COverlayPropertySheet sheet(IDS_OVERLAY_SHEET_CAPTION, mainWindow, 0, request.prediction ? 1 : 0);
    sheet.SetRun(request.run);
    COverlayPageVekfiles runFiles(request.prediction ? 1 : 0);
    // The page keeps a function holding the bare document pointer, so the document must outlive
    // the page. Without an application or a document no predictor maker is set.
    if (CKalvixApp* app = CKalvixApp::GetApp())
        if (const CKalvixDoc* doc = app->GetDocument())
            runFiles.SetPredictorMaker([doc] { return doc->CreateReflowPredictor(); });
    sheet.AddPage(&runFiles);
    // Built in either case but added only on request. The sheet is given the page's address, so
    // the page has to live until DoModal returns.
    COverlayPageToleranceCurves curves(request.prediction ? 1 : 0);
    if (request.toleranceCurvePage)
        sheet.AddPage(&curves);
    const int result = static_cast<int>(sheet.DoModal());
    // Follows from how the sheet was closed and not from comparing values, so OK without an edit
    // also counts as changed.
    request.changed = sheet.ClosedWithOk() != 0;
    return result;
}
