// The commands that change how the program is set up and how the current
// run is shown: the options sheet and what follows it, the customisation,
// graph options, overlays, the zoom commands, the graph type and the
// windows and tool bars that are shown or hidden.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/analysis_catalogue.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/language_codes.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/message_box.h"

#include <climits>

namespace {

// The analysis-parameter kinds the humidity unit reaches (instance 3 of the
// maximum/minimum and time-at kinds, and the humidity kind).
constexpr int kHumidityInstance = 3;
constexpr int kMaximumMinimumKind = 2;
constexpr int kTimeAtKind = 3;
constexpr int kHumidityKind = 19;
// Keys into the customisation's features, as IsFeatureShown and SetFeatureShown take them.
// OnGlobalOptions looks at the first, OnOverlays at the second and OnCustomise at the third.
constexpr int kFeatureMeasurementCorrection = 962;
constexpr int kFeatureTolerances = 2585;
constexpr int kFeatureOvenSetUp = 368;

// Holds when both values and both times are set; INT_MIN milliseconds stands for a time not set.
// ZoomToFull asks this before it does arithmetic on a zoom or hands it to a run.
bool IsValidZoom(const CZoom& zoom)
{
    return !IsUnsetValue(zoom.GetLowValue()) && !IsUnsetValue(zoom.GetHighValue())
           && zoom.GetStartTime().GetMilliseconds() != INT_MIN && zoom.GetEndTime().GetMilliseconds() != INT_MIN;
}

// A new humidity unit: the recipe's humidity analyses take it and their
// levels and alarm values, set in the old unit, are cleared. True when the
// recipe had any of them.
bool ClearHumidityLevels(CRecipe* recipe, int humidityUnit)
{
    // A run may have no recipe; there is then nothing to clear and the caller is not made to
    // recalculate on this account.
    if (recipe == nullptr)
        return false;
    bool changed = false;
    if (auto* humidity = dynamic_cast<CHumidityAnalysisParameters*>(
            recipe->FindAnalysisParameters(kHumidityKind, kHumidityInstance))) {
        humidity->SetHumidityUnit(humidityUnit);
        changed = true;
    }
    // Alarm values are zeroed, not converted to the new unit. The result is true once the
    // parameters exist, even with no alarms or with values already 0.0, so the run is recalculated
    // either way.
    if (CAnalysisParameters* maxMin = recipe->FindAnalysisParameters(kMaximumMinimumKind, kHumidityInstance)) {
        for (int i = 0; i < maxMin->GetAlarmParametersCount(); ++i) {
            CAlarmParameters* alarm = maxMin->GetAlarmParameters(i);
            if (alarm != nullptr)
                alarm->SetDoubleValue(0.0);
        }
        changed = true;
    }
    // The cast doubles as the check: parameters that are absent or of another class leave the
    // levels step out.
    if (auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            recipe->FindAnalysisParameters(kTimeAtKind, kHumidityInstance))) {
        for (int i = 0; i < timeAt->GetLevelCount(); ++i)
            timeAt->SetLevel(i, 0.0);
        changed = true;
    }
    return changed;
}

// The options that change what the analyses calculate or how they are
// labelled; a setting that did not change is left alone.
struct SAnalysisSettingChanges
{
    // Each flag goes with the value below it, which is the new setting brought to 0 or 1. The
    // flags compare on and off, not raw numbers, and a value counts for ApplyAnalysisSettings when
    // its flag is set.
    bool repeatChanged = false;
    int repeatLastValidTemp = 0;
    bool puChanged = false;
    int showPuForFo = 0;
    bool cookChanged = false;
    int showF0CookValue = 0;

    bool Any() const { return repeatChanged || puChanged || cookChanged; }
};

// The two captions name the results set and also the analysis in the customisation; the two labels
// after them name the analysis inside a set.
constexpr int kF0ResultsSetCaption = 2637;
constexpr int kPuResultsSetCaption = 565;
constexpr int kF0AnalysisLabel = 2638;
constexpr int kPuAnalysisLabel = 567;

// Applies the changed settings to the analyses of one results set: the
// time-above flags of the time-at (32), product value (1) and humidity (4)
// kinds, the F0 labels and the cook value's display. True when anything was
// applied.
bool ApplyAnalysisSettings(CResultsSet& set, const SAnalysisSettingChanges& c)
{
    // Reports that a matching analysis was found for a changed setting, not that a stored value
    // differed. ApplyAnalysisSettingsToRun passes this on, and OnGlobalOptions recalculates the
    // run because of it.
    bool applied = false;
    for (int a = 0; a < set.GetAnalysisCount(); ++a) {
        CAnalysis* analysis = set.GetAnalysis(a);
        if (analysis == nullptr)
            continue;
        const short type = analysis->GetType();
        // The branches test different types, so an analysis falls into one at most and the else-if
        // chain loses nothing when several settings change together. For example, type 7 with the
        // new value 1 ends in SetFlag(1u, 1), type 3 in SetFlag(32u, 1).
        if (c.repeatChanged && (type == 3 || type == 7 || type == 19)) {
            analysis->SetFlag(type == 3 ? 32u : type == 7 ? 1u : 4u, c.repeatLastValidTemp);
            applied = true;
        } else if (c.puChanged && type == 10) {
            // Display options of another class, or none, skip the switch alone; the names below
            // change all the same.
            if (auto* display = dynamic_cast<CF0AnalysisDisplayOptions*>(analysis->GetDisplayOptions());
                display != nullptr && display->GetSwitch(CF0AnalysisDisplayOptions::kShowPu) != c.showPuForFo)
                display->SetSwitch(CF0AnalysisDisplayOptions::kShowPu, c.showPuForFo);
            // The caption belongs to the whole set, so one analysis of type 10 is enough to rename
            // the set it sits in.
            set.SetNameId(c.showPuForFo ? kPuResultsSetCaption : kF0ResultsSetCaption);
            analysis->SetNameId(c.showPuForFo ? kPuAnalysisLabel : kF0AnalysisLabel);
            applied = true;
        } else if (c.cookChanged && type == 24) {
            if (auto* display = dynamic_cast<CF0AnalysisDisplayOptions*>(analysis->GetDisplayOptions());
                display != nullptr && display->GetExtraSwitch() != c.showF0CookValue)
                display->SetExtraSwitch(c.showF0CookValue);
            // The cook value is kept in two places, the display's extra switch and this flag of
            // the analysis, and both must take the same value.
            analysis->SetFlag(1u, c.showF0CookValue);
            applied = true;
        }
    }
    return applied;
}

// The customisation names the F0 analysis and its entry after the labelling
// in use (PU or F0).
void RelabelF0Entries(CCustomizeableFeatures& features, int showPuForFo)
{
    if (CCustomizeableAnalysis* f0 = features.FindAnalysis(0, 0, 10))
        f0->m_nLabelId = showPuForFo ? kPuResultsSetCaption : kF0ResultsSetCaption;
    // The entry carries whichever label an earlier call gave it, so both are tried, first among
    // the features and then among the entries of the analyses. Going from F0 to PU finds it under
    // kSubEntryF0; going back finds it under kSubEntryPuForFo. Looking for one label alone would
    // lose the entry after the first change.
    CCustomizeableFeature* entry = nullptr;
    for (int label : {kSubEntryF0, kSubEntryPuForFo}) {
        entry = features.FindFeature(label, true);
        if (entry == nullptr)
            entry = features.FindAnalysisEntry(label, true);
        if (entry != nullptr)
            break;
    }
    if (entry != nullptr)
        entry->m_nLabelId = showPuForFo ? kSubEntryPuForFo : kSubEntryF0;
}

// The run and its visible overlays take the changed settings; true when any
// of them changed.
bool ApplyAnalysisSettingsToRun(CVekfile& run, const SAnalysisSettingChanges& c)
{
    bool applied = false;
    // The call stands left of the || on purpose: with applied first, the sets after the first
    // match would be skipped by short-circuiting.
    for (int s = 0; s < run.GetResultsSetCount(); ++s)
        if (CResultsSet* set = run.GetResultsSet(s))
            applied = ApplyAnalysisSettings(*set, c) || applied;
    for (int o = 0; o < run.GetOverlayCount(); ++o) {
        CVekfile* overlay = run.GetOverlay(o);
        if (overlay == nullptr || !run.IsOverlayVisible(o))
            continue;
        for (int s = 0; s < overlay->GetResultsSetCount(); ++s)
            if (CResultsSet* set = overlay->GetResultsSet(s))
                applied = ApplyAnalysisSettings(*set, c) || applied;
    }
    return applied;
}

} // namespace

// Ties the command ids to their handlers. The handlers run long after this method has returned, so
// the helper lambdas declared here are captured by copy, while the document itself is reached
// through this.
void CKalvixDoc::RegisterDisplayCommands()
{
    OnCommand(ID_GLOBAL_OPTIONS, [this] { OnGlobalOptions(); });
    OnCommand(ID_CUSTOMISE, [this] { OnCustomise(); });
    OnCommand(ID_TOGGLE_TEMPERATURE_UNIT, [this] { ToggleTemperatureUnit(); });
    OnCommand(ID_GRAPH_OPTIONS, [this] { OnGraphOptions(); });
    OnCommand(ID_OVERLAYS, [this] { OnOverlays(); });
    OnCommand(ID_ZOOM_FULL, [this] { ZoomToFull(); });
    OnCommand(ID_ZOOM_PROCESS, [this] { ZoomToProcess(); });
    OnCommand(ID_ZOOM_FIRST_SAVED, [this] {
        CloseEditTools();
        CVekfile* run = GetVekfile();
        // With no saved zoom there is no element 0 to read, so the command ends before
        // GetSavedZoom.
        if (run == nullptr || run->GetSavedZoomCount() == 0)
            return;
        CWaitCursorScope wait;
        run->SetUserZoom(*run->GetSavedZoom(0));
        // The mode records where the user zoom came from: 0 the full zoom, 1 the process, 2 a
        // saved zoom, 3 a zone, an edited zoom or the extents of a live run. ZoomToFull,
        // ZoomToProcess and ZoomToNextZone read it back to decide what to do, so it has to be set
        // together with the zoom.
        run->SetZoomMode(2);
        UpdateAllViews(kHintZoomChanged);
    });
    OnCommand(ID_STORE_ZOOM, [this] { StoreZoom(); });
    for (UINT id : {ID_SAVED_ZOOMS, ID_MORE_SAVED_ZOOMS})
        OnCommand(id, [this] {
            CloseEditTools();
            CVekfile* run = GetVekfile();
            SSavedZoomsRequest request{run};
            // Counted before the dialog opens, because the dialog works on the run itself. Three
            // zooms before and two after mean that one was deleted and the entry must be marked as
            // modified.
            const int savedBefore = run != nullptr ? run->GetSavedZoomCount() : 0;
            // A zoom applied or the shown one deleted: the views follow.
            if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK) {
                // Deleted zooms are a change of the run to be saved.
                if (run != nullptr && run->GetSavedZoomCount() != savedBefore)
                    UpdateEntryTitle(TRUE, m_nCurrent);
                UpdateAllViews(kHintZoomChanged);
            }
        });
    OnCommand(ID_ZOOM_NEXT_ZONE, [this] { ZoomToNextZone(); });
    // The 0 lets ZoomLiveRunToFull stop when the run is in mode 0 already; OnGraphOptions passes 1
    // to have the zoom set regardless.
    OnCommand(ID_ZOOM_LIVE_FULL, [this] { ZoomLiveRunToFull(0); });
    // The overview has a number of its own for a trend analysis, 7, against 0 for a run, so the
    // choice is made when the command arrives and not when it is registered.
    OnCommand(ID_GRAPH_OVERVIEW, [this] { SetGraphType(IsCurrentTrendAnalysis() ? 7 : 0); });
    OnCommand(ID_GRAPH_TABLE, [this] { SetGraphType(6); });
    // Flips one option, named by its getter and setter: a value other than 0 becomes 0, and 0
    // becomes 1.
    auto toggle = [this](int (CGlobalOptions::*get)() const, void (CGlobalOptions::*set)(const int&)) {
        if (m_options == nullptr)
            return;
        // Called through a plain reference: GCC's -fsanitize=undefined
        // miscompiles a member-pointer call on this->m_options inside a
        // lambda (it reads a stack slot set on one branch only).
        CGlobalOptions& options = *m_options;
        (options.*set)((options.*get)() ? 0 : 1);
        UpdateAllViews(kHintOptionsChanged);
    };
    // The two probe windows: the view opens or closes each on its request
    // (and clears it when the user closes the window); the stored choice
    // follows.
    auto toggleProbeWindow = [this](int (CGlobalOptions::*get)() const, void (CGlobalOptions::*set)(int),
                                    void (CGlobalOptions::*store)(const int&)) {
        if (m_options == nullptr)
            return;
        CGlobalOptions& options = *m_options;
        // The request decides, not the stored choice: after the user has closed the window the
        // request is clear, so the next command opens it again. The new value is worked out once,
        // so that request and stored choice agree.
        const int wanted = (options.*get)() ? 0 : 1;
        (options.*set)(wanted);
        (options.*store)(wanted);
        UpdateAllViews(kHintOptionsChanged);
    };
    OnCommand(ID_SHOW_PROBE_WINDOW, [toggleProbeWindow] {
        toggleProbeWindow(&CGlobalOptions::GetFirstProbeWindowRequest, &CGlobalOptions::SetFirstProbeWindowRequest,
                          &CGlobalOptions::SetShowProbeWindow);
    });
    OnCommand(ID_SHOW_CONTOUR_PLOT_WINDOW, [toggleProbeWindow] {
        toggleProbeWindow(&CGlobalOptions::GetSecondProbeWindowRequest, &CGlobalOptions::SetSecondProbeWindowRequest,
                          &CGlobalOptions::SetShowContourPlotWindow);
    });
    OnCommand(ID_SHOW_SCANNER_IMPORT_WINDOW, [toggle] {
        toggle(&CGlobalOptions::GetShowScannerImportWindow, &CGlobalOptions::SetShowScannerImportWindow);
    });
    OnCommand(ID_VIEW_PROBE_TOOLBAR, [this] {
        if (m_appHooks.toggleProbeToolBar)
            m_appHooks.toggleProbeToolBar();
    });
    OnCommand(ID_VIEW_LOGGER_TOOLBAR, [this] {
        if (!m_appHooks.toggleLoggerToolBar)
            return;
        // The hook switches the bar and returns whether it is shown now. The option takes that
        // answer instead of flipping itself, so it cannot drift from the bar on screen.
        const bool shown = m_appHooks.toggleLoggerToolBar();
        if (m_options != nullptr)
            m_options->SetShowLoggerToolBar(shown ? 1 : 0);
    });
    auto hintAfterClosing = [this](int hint) {
        CloseEditTools();
        UpdateAllViews(hint);
    };
    OnCommand(ID_CHANGE_LANGUAGE, [this] { OnChangeLanguage(); });
    OnCommand(ID_ANIMATION_WINDOW, [hintAfterClosing] { hintAfterClosing(kHintAnimationWindow); });
    OnCommand(ID_CLEAR_PAGE_SELECTION, [hintAfterClosing] { hintAfterClosing(kHintPageSelectionReset); });
    OnCommand(ID_RESET_PAGE_SELECTION, [hintAfterClosing] { hintAfterClosing(kHintPageSelectionCleared); });
}

// Runs the options sheet and then brings the rest of the program in line with it. The settings
// that need work are read before the sheet and compared after it, and the work is done where they
// differ: units first, then analyses and runs, then checks, tool bars and menu, and the views
// last.
void CKalvixDoc::OnGlobalOptions()
{
    if (m_options == nullptr)
        return;
    CloseEditTools();
    CGlobalOptions& o = *m_options;
    const bool realTime = IsRealTimeModeActive();
    // The one-page sheet of a live session has no general page to unlock it:
    // the options password is asked here.
    if (realTime && !AskOptionsPasswordOnce())
        return;
    // The sheet is given the options object itself, not a copy, so the old values have to be taken
    // now; after the sheet there would be nothing left to compare with.
    const int humidityUnit = o.GetHumidityUnit();
    const int temperatureUnit = o.GetTemperatureUnit();
    // Without a customisation the feature counts as shown; the uses further down test m_features
    // again before they touch it.
    const bool correctionShown = m_features == nullptr || m_features->IsFeatureShown(kFeatureMeasurementCorrection);
    const int enableOpc = o.GetEnableOPC();
    const int extrapolate = o.GetExtrapolateSPCResults();
    const int repeatLastValid = o.GetRepeatLastValidTempForTimeAboveCalcs();
    const int showPuForFo = o.GetShowPuForFo();
    const int showCookValue = o.GetShowF0CookValue();
    SOptionsSheetRequest sheet{&o, realTime};
    const int result = CCommandRunners::Run(sheet).value_or(IDCANCEL);
    if (result != IDOK) {
        // The sheet may have switched the feature while it was open.
        if (m_features != nullptr)
            m_features->SetFeatureShown(kFeatureMeasurementCorrection, correctionShown ? 1 : 0);
        return;
    }
    // The display units come ahead of the correction, the recalculations and the redraw, so that
    // these already run in the chosen units.
    if (m_appHooks.applyDisplayUnits)
        m_appHooks.applyDisplayUnits();
    o.Save();
    if (o.GetTemperatureUnit() != temperatureUnit)
        ApplyCorrectionSetting();
    SAnalysisSettingChanges changes;
    // Brought to 0 or 1 before comparing, so that two different non-zero values are no change: an
    // old 2 and a new 1 both mean on, and repeatChanged stays false.
    changes.repeatLastValidTemp = o.GetRepeatLastValidTempForTimeAboveCalcs() ? 1 : 0;
    changes.repeatChanged = (repeatLastValid != 0) != (changes.repeatLastValidTemp != 0);
    changes.showPuForFo = o.GetShowPuForFo() ? 1 : 0;
    changes.puChanged = (showPuForFo != 0) != (changes.showPuForFo != 0);
    changes.showF0CookValue = o.GetShowF0CookValue() ? 1 : 0;
    changes.cookChanged = (showCookValue != 0) != (changes.showF0CookValue != 0);
    // Done after each accepted sheet, changed or not; setting the labels in use a second time
    // alters nothing.
    if (m_features != nullptr)
        RelabelF0Entries(*m_features, changes.showPuForFo);
    if (m_catalogue && changes.repeatChanged)
        m_catalogue->SetRepeatLastValidTemp(changes.repeatLastValidTemp != 0);
    // The catalogue's own sets take the settings as the runs' sets do below. The returned flag is
    // dropped here, since the recalculation further down is for runs.
    if (m_catalogue && changes.Any())
        for (int i = 0; i < m_catalogue->GetCount(); ++i)
            if (CResultsSet* set = m_catalogue->GetSet(i))
                ApplyAnalysisSettings(*set, changes);
    // Guards ClearHumidityLevels below through the &&: without a change of unit the levels and
    // alarm values the user has set must survive the sheet.
    const bool humidityChanged = o.GetHumidityUnit() != humidityUnit;
    for (int i = 0; i < GetEntryCount(); ++i) {
        CVekfile* run = GetEntryRun(i);
        // An entry may hold no run, a trend analysis for instance, and is passed over.
        if (run == nullptr)
            continue;
        bool changed = humidityChanged && ClearHumidityLevels(run->GetRecipe(), o.GetHumidityUnit());
        // As above, the call comes before the || so that it is made even when the humidity step
        // has already set changed.
        if (changes.Any())
            changed = ApplyAnalysisSettingsToRun(*run, changes) || changed;
        // One recalculation covers both kinds of change, and a run that neither touched keeps its
        // results.
        if (changed)
            RecalculateVekfile(run, {.calculateResults = true});
    }
    // Every readable trend analysis is computed again by this, so it is kept to a real change of
    // the option.
    if (o.GetExtrapolateSPCResults() != extrapolate)
        ApplyExtrapolateToTrends(o.GetExtrapolateSPCResults());
    // Both groups of checks, those of m_runChecks and those paired with live runs, are set up anew
    // after each accepted sheet, without asking which option changed.
    for (const std::unique_ptr<CRunCheck>& check : m_runChecks)
        ConfigureRunCheck(*check);
    for (auto& [run, check] : m_liveRunChecks)
        ConfigureRunCheck(*check);
    SetAssistantMessageBoxes(o.GetUseTuvelar());
    // The tool bars are rebuilt only when their button size no longer
    // matches the option.
    if (m_appHooks.rebuildToolBars
        && (!m_appHooks.toolBarsLarge || m_appHooks.toolBarsLarge() != (o.GetLargeToolbarButtons() != 0)))
        m_appHooks.rebuildToolBars();
    // The menu is loaded again when the correction feature was switched while the sheet was open;
    // correctionShown still holds the state from before.
    if (m_features != nullptr && (m_features->IsFeatureShown(kFeatureMeasurementCorrection) != 0) != correctionShown
        && m_appHooks.reloadMainMenu)
        m_appHooks.reloadMainMenu();
    ApplyShowDotsOnTabs(o.GetShowDotsOnTabs());
    // Started on the step from off to on. An option that was on before the sheet opened starts
    // nothing here.
    if (!enableOpc && o.GetEnableOPC() && m_appHooks.startOpcServer)
        m_appHooks.startOpcServer();
    UpdateAllViews(kHintOptionsChanged);
}

// Gives the trend analyses the new setting and computes them again. Entries that are not trend
// analyses are passed over, and the views are told once at the end, and then only if an analysis
// was recomputed.
void CKalvixDoc::ApplyExtrapolateToTrends(int extrapolate)
{
    CWaitCursorScope wait;
    bool changed = false;
    for (int i = 0; i < GetEntryCount(); ++i) {
        CSimpleTrendAnalysis* trend = GetTrendAnalysis(i);
        if (trend == nullptr)
            continue;
        // An analysis whose runs cannot all be read keeps its results.
        bool readable = true;
        // The loop ends at the first file that cannot be read. An analysis without files counts as
        // readable and goes on to be computed.
        for (int f = 0; f < trend->GetFileCount() && readable; ++f)
            readable = IsVekfile(trend->GetFileName(f), 0) != 0;
        if (!readable)
            continue;
        // Set after the check above, so that an analysis left out keeps its old setting along with
        // the results that belong to it.
        trend->SetExtrapolate(extrapolate);
        ComputeTrendAnalysis(trend, FALSE);
        // TRUE marks the entry as modified, since its results are no longer the ones that were
        // saved.
        UpdateEntryTitle(TRUE, i);
        changed = true;
    }
    if (changed)
        UpdateAllViews(kHintAnalysesChanged);
}

// The options password is asked once per start of the program; an unanswered
// prompt cancels itself.
bool CKalvixDoc::AskOptionsPasswordOnce()
{
    // Uses the options without a null test: both callers, OnGlobalOptions and
    // ToggleTemperatureUnit, have made sure of m_options first.
    CGlobalOptions& o = *m_options;
    // No password set, or one already given, lets the caller go on without a prompt.
    if (!o.HasPassword() || o.GetPasswordEntered())
        return true;
    // The typed text is checked through the callback. It holds the options by reference, which is
    // sound because the request is finished with before this method returns.
    SPasswordRequest password{0, [&o](const CString& typed) { return o.CheckPassword(typed); }, 4, true};
    if (CCommandRunners::Run(password).value_or(IDCANCEL) != IDOK)
        return false;
    // Set after a correct answer alone, so a cancelled prompt is shown again the next time. The
    // flag lives in the options and serves both commands that ask.
    o.SetPasswordEntered(1);
    return true;
}

void CKalvixDoc::ToggleTemperatureUnit()
{
    if (m_options == nullptr)
        return;
    CloseEditTools(TRUE, -1);
    CGlobalOptions& o = *m_options;
    // Asked in a live session or out of one, whereas OnGlobalOptions asks here for a live session
    // only.
    if (!AskOptionsPasswordOnce())
        return;
    // Two units take turns: 0 becomes 1, and any other value goes back to 0.
    o.SetTemperatureUnit(o.GetTemperatureUnit() == 0 ? 1 : 0);
    if (m_appHooks.applyDisplayUnits)
        m_appHooks.applyDisplayUnits();
    // The correction follows the new unit, in the same order as in OnGlobalOptions: display units,
    // then correction, then the views.
    ApplyCorrectionSetting();
    UpdateAllViews(kHintOptionsChanged);
}

void CKalvixDoc::ApplyShowDotsOnTabs(int value)
{
    if (!m_catalogue)
        return;
    for (int i = 0; i < m_catalogue->GetCount(); ++i) {
        CResultsSet* set = m_catalogue->GetSet(i);
        for (int a = 0; a < set->GetAnalysisCount(); ++a) {
            CAnalysis* analysis = set->GetAnalysis(a);
            if (analysis != nullptr && analysis->GetDisplayOptions() != nullptr)
                analysis->GetDisplayOptions()->SetShowDotsOnTabs(value);
        }
        // The set has display options of its own, asked for with -1 in place of an analysis index,
        // and they take the value as well as those of its analyses.
        if (CAnalysisDisplayOptions* own = set->GetDisplayOptions(-1))
            own->SetShowDotsOnTabs(value);
    }
}

// Lets the user choose the features and analyses shown, merges the choice into the document's
// customisation and then does as much work as the difference calls for: a save and new bars for
// any change, a recalculation when analyses changed or the oven set-up was hidden.
void CKalvixDoc::OnCustomise()
{
    if (m_features == nullptr)
        return;
    CloseEditTools();
    // The dialog edits a copy, so a cancel leaves the document's own entries as they were. Because
    // the copy is filled from the original, entries with the same index belong together in the
    // loops below.
    CCustomizeableFeatures copy(m_features->GetProductFamily());
    copy.CopyEntriesFrom(*m_features);
    SCustomiseRequest request{&copy};
    // Has to be read before the merge below overwrites the shown flags.
    const bool ovenSetUpShown = m_features->IsFeatureShown(kFeatureOvenSetUp) != 0;
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    bool featureChanged = false;
    bool analysisChanged = false;
    // Copies the shown flags alone; labels and the rest of an entry stay. Both counts bound the
    // loop, so a list that came back shorter is not read past its end.
    for (int i = 0; i < m_features->GetFeatureCount() && i < copy.GetFeatureCount(); ++i) {
        CCustomizeableFeature* mine = m_features->GetFeature(i);
        const CCustomizeableFeature* theirs = copy.GetFeature(i);
        featureChanged = featureChanged || mine->m_bShown != theirs->m_bShown;
        mine->m_bShown = theirs->m_bShown;
    }
    for (int i = 0; i < m_features->GetAnalysisCount() && i < copy.GetAnalysisCount(); ++i) {
        CCustomizeableAnalysis* mine = m_features->GetAnalysis(i);
        const CCustomizeableAnalysis* theirs = copy.GetAnalysis(i);
        analysisChanged = analysisChanged || mine->m_bShown != theirs->m_bShown;
        mine->m_bShown = theirs->m_bShown;
        // A change in a sub-entry counts as a change of the analyses, and so leads to the
        // recalculation below.
        for (size_t s = 0; s < mine->m_aSubEntries.size() && s < theirs->m_aSubEntries.size(); ++s) {
            analysisChanged = analysisChanged || mine->m_aSubEntries[s].m_bShown != theirs->m_aSubEntries[s].m_bShown;
            mine->m_aSubEntries[s].m_bShown = theirs->m_aSubEntries[s].m_bShown;
        }
    }
    // An OK that changed nothing ends here, before the file is written and the bars and menu are
    // built again.
    if (!featureChanged && !analysisChanged)
        return;
    m_features->Save();
    if (m_appHooks.rebuildToolBars)
        m_appHooks.rebuildToolBars();
    if (m_appHooks.reloadMainMenu)
        m_appHooks.reloadMainMenu();
    const bool ovenSetUpNow = m_features->IsFeatureShown(kFeatureOvenSetUp) != 0;
    const bool ovenSetUpHidden = ovenSetUpShown && !ovenSetUpNow;
    if ((ovenSetUpShown != ovenSetUpNow || analysisChanged) && m_appHooks.applyFeatureChoices)
        m_appHooks.applyFeatureChoices();
    if (ovenSetUpHidden) {
        // Without the oven settings every run shows its whole readings.
        for (int i = 0; i < GetEntryCount(); ++i) {
            CVekfile* run = GetEntryRun(i);
            if (run == nullptr)
                continue;
            // The full zoom must be worked out before it is copied into the user zoom, or the run
            // would be shown on its former extents.
            run->UpdateFullZoom();
            run->SetUserZoom(run->GetFullZoom());
            run->SetZoomMode(0);
            // Zones cannot be chosen any more: the analyses take the whole run.
            if (CRecipe* recipe = run->GetRecipe())
                for (int a = 0; a < recipe->GetAnalysisParametersCount(); ++a)
                    if (CAnalysisParameters* parameters = recipe->GetAnalysisParameters(a))
                        parameters->GetZoneCalculation().SetCalculationType(CZoneCalculation::typeWholeRun);
        }
    }
    // Comes before the recalculation, so that analyses added here get their results in the same
    // pass.
    if (analysisChanged)
        for (int i = 0; i < GetEntryCount(); ++i)
            if (CVekfile* run = GetEntryRun(i))
                AddDefaultAnalyses(run);
    if (ovenSetUpHidden || analysisChanged) {
        for (int i = 0; i < GetEntryCount(); ++i)
            if (CVekfile* run = GetEntryRun(i))
                RecalculateVekfile(run, {.calculateResults = true});
        // The views get the new-results flag when the oven set-up was hidden; a change of analyses
        // alone sends the plain redraw.
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, ovenSetUpHidden ? &flag : nullptr);
    } else if (ovenSetUpShown != ovenSetUpNow) {
        // The oven set-up has been shown again with the analyses unchanged: a redraw is enough and
        // no run is calculated.
        UpdateAllViews(kHintRedraw);
    }
}

void CKalvixDoc::OnGraphOptions()
{
    CloseEditTools();
    // A trend analysis has no run to describe, so its request carries the trend mark alone and the
    // zoom handling below is left out.
    if (IsCurrentTrendAnalysis()) {
        SGraphOptionsRequest request;
        request.trend = true;
        if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK) {
            CWaitCursorScope wait;
            UpdateAllViews(kHintOptionsChanged);
        }
        return;
    }
    CVekfile* run = GetVekfile();
    if (run == nullptr || m_frame == nullptr || !m_frame->HasGraphView())
        return;
    SGraphOptionsRequest request;
    request.run = run;
    request.graphMode = m_frame->GetGraphMode();
    request.liveRun = IsLiveEntry(m_nCurrent);
    // The dialog gets the zoom by value in its request; the run's own zoom changes further down,
    // if the answer calls for it.
    request.zoom = run->GetUserZoom();
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != 1)
        return;
    if (request.displayChanged)
        UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintOptionsChanged);
    // The full zooms of all runs follow the changed settings, not just that of the run shown. The
    // branches below then deal with the current run.
    if (request.fullZoomSettingsChanged)
        for (int i = 0; i < GetEntryCount(); ++i)
            if (CVekfile* entry = GetEntryRun(i))
                entry->UpdateFullZoom();
    CHintFlag flag{kHintFlagNewResults};
    // One branch at most is taken, in this order: full zoom of a live run, an edited zoom, changed
    // full-zoom settings, and last a zoom left unedited, which goes to the full zoom. A zoom that
    // was edited but equals the current one, with the settings unchanged, does nothing more.
    if (request.liveRun && request.liveFullZoom) {
        // The 1 is needed because the run may be in mode 0 already: with 0 the call would return
        // at once and the full zoom updated above would not reach the screen.
        ZoomLiveRunToFull(1);
    } else if (request.zoomEdited && request.zoom != run->GetUserZoom()) {
        run->SetUserZoom(request.zoom);
        run->SetZoomMode(3);
        // keepZoom holds on to the zoom set just above while the results are made for it.
        RecalculateVekfile(run, {.keepZoom = true, .calculateResults = true});
        UpdateEntryTitle(TRUE, m_nCurrent);
        UpdateAllViews(kHintRedraw, &flag);
    } else if (request.fullZoomSettingsChanged) {
        RecalculateVekfile(run, {.calculateResults = true});
        UpdateEntryTitle(TRUE, m_nCurrent);
        UpdateAllViews(kHintRedraw, &flag);
    } else if (!request.zoomEdited) {
        ZoomToFull();
    }
}

void CKalvixDoc::OnOverlays()
{
    CloseEditTools();
    CVekfile* run = GetVekfile();
    if (run == nullptr || m_features == nullptr)
        return;
    SOverlaySheetRequest request{run, IsCurrentPrediction(), m_features->IsFeatureShown(kFeatureTolerances) != 0};
    // Tells the views that a sheet is about to open. The closing hint answers it when nothing
    // changed or the run is live; otherwise the redraw at the end takes its place.
    UpdateAllViews(kHintSheetOpening);
    CCommandRunners::Run(request);
    // The request itself says whether something changed; the result of the dialog is not looked
    // at.
    if (!request.changed) {
        UpdateAllViews(kHintSheetClosed);
        return;
    }
    CWaitCursorScope wait;
    UpdateEntryTitle(TRUE, m_nCurrent);
    // The overlays follow the product's probe alignment and the run's
    // probes; the run's kind is worked out again from its set-up.
    const CProduct* product = run->GetProduct();
    const bool developer = IsDeveloperOptionSet();
    for (int i = 0; i < run->GetOverlayCount(); ++i) {
        CVekfile* overlay = run->GetOverlay(i);
        if (overlay == nullptr)
            continue;
        if (CVekfileOverlayParameters* parameters = overlay->GetOverlayParameters(); parameters && product)
            parameters->SetProbeAlignmentMode(product->GetProbeAlignmentMode());
        if (developer)
            overlay->SetRunFlag(1, false);
    }
    // Placed after the loop, so that the overlays are brought in line with their new alignment
    // modes, and before the recalculation that uses them.
    run->SyncOverlays();
    run->UpdateRunTypeFromSetUp();
    // A run without probes has none that could be enabled, so it is left out.
    if (run->GetProbeCount() > 0)
        run->EnsureAnyProbeEnabled();
    RecalculateVekfile(run, {.keepZoom = true, .calculateResults = true});
    if (IsLiveEntry(m_nCurrent)) {
        UpdateAllViews(kHintSheetClosed);
    } else {
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, &flag);
    }
}

// Shows the whole run. A live run gets a zoom combined anew on each call, with a margin round it;
// a finished run goes to its stored full zoom, which is refreshed first if it no longer covers the
// readings.
void CKalvixDoc::ZoomToFull()
{
    CloseEditTools();
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    if (IsLiveEntry(m_nCurrent)) {
        CZoom zoom;
        run->GetCombinedFullZoom(zoom, true, false, true);
        // Stops before the margins are taken, since arithmetic on unset values or times would give
        // a meaningless zoom.
        if (!IsValidZoom(zoom))
            return;
        if (m_frame != nullptr && m_frame->HasGraphView()) {
            // Three per cent of the duration goes on each side and five per cent of the value span
            // above and below. A run of 100000 ms from 20 to 220 gains 3000 ms at both ends and is
            // shown from 10 to 230. Multiplying before dividing matters with whole numbers: 90 ms
            // gives 2, while dividing first would give 0.
            const long long margin = zoom.GetDuration().GetMilliseconds() * 3 / 100;
            // Read before zoom.Set, which changes the very values the span comes from.
            const double span = zoom.GetValueSpan();
            zoom.Set(CMilliseconds(zoom.GetStartTime().GetMilliseconds() - margin),
                     CMilliseconds(zoom.GetEndTime().GetMilliseconds() + margin), zoom.GetLowValue() - span * 0.05,
                     zoom.GetHighValue() + span * 0.05);
            // Keeps a flat trace from collapsing the value axis: with low and high both 25 the
            // span is 0, so high becomes 27. The room is added at the top and the low value stays.
            if (zoom.GetValueSpan() < 2.0)
                zoom.SetHighValue(zoom.GetLowValue() + 2.0);
        }
        run->SetUserZoom(zoom);
        // Mode 3 and not 0, because this zoom with its margins is not the run's stored full zoom.
        // A later ZoomLiveRunToFull(0) therefore still has something to do.
        run->SetZoomMode(3);
        CHintFlag flag{kHintFlagLiveSetUpChanged};
        UpdateAllViews(kHintZoomChanged, &flag);
        return;
    }
    // A full zoom that does not hold the run's readings (they came after
    // it was worked out) is worked out again: the command never leaves a run
    // on the axes of another. One that holds more (a prediction's target)
    // stays.
    CZoom readings;
    const CZoom& full = run->GetFullZoom();
    // Without readings CalculateExtents fails and the stored zoom is left alone. An invalid full
    // zoom is caught ahead of the comparisons, which would mean nothing with unset ends. For
    // example, a full zoom from 0 to 600 s is worked out again for readings up to 700 s but kept
    // for readings up to 500 s.
    if (run->CalculateExtents(readings) &&
        (!IsValidZoom(full) || readings.GetStartTime() < full.GetStartTime() ||
         full.GetEndTime() < readings.GetEndTime() || readings.GetLowValue() < full.GetLowValue() ||
         readings.GetHighValue() > full.GetHighValue()))
        run->UpdateFullZoom(0, 0, true, true);
    if (!IsValidZoom(run->GetFullZoom()))
        return;
    // Both must match before the command can be skipped: the full zoom may just have been worked
    // out again while the mode still says 0.
    if (run->GetZoomMode() == 0 && run->GetUserZoom() == run->GetFullZoom())
        return;
    CWaitCursorScope wait;
    run->SetUserZoom(run->GetFullZoom());
    run->SetZoomMode(0);
    UpdateAllViews(kHintZoomChanged);
}

void CKalvixDoc::ZoomToProcess()
{
    CloseEditTools();
    CVekfile* run = GetVekfile();
    // Mode 1 means that the process is shown already.
    if (run == nullptr || run->GetZoomMode() == 1)
        return;
    const CZoom& process = run->GetProcessZoom();
    // Both times at 0 stand for a process without a window, and a start after the end, such as
    // 5000 and 3000, cannot be shown. Either case falls back to the full zoom, unless the run is
    // in mode 0 already.
    const long long start = process.GetStartTime().GetMilliseconds();
    const long long end = process.GetEndTime().GetMilliseconds();
    if ((start == 0 && end == 0) || start > end) {
        if (run->GetZoomMode() != 0)
            ZoomToFull();
        return;
    }
    CWaitCursorScope wait;
    run->SetUserZoom(process);
    run->SetZoomMode(1);
    UpdateAllViews(kHintZoomChanged);
}

void CKalvixDoc::StoreZoom()
{
    CloseEditTools();
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    // A copy, so that the run and its overlays all store the same zoom, whatever adding it does to
    // the run.
    const CZoom zoom = run->GetUserZoom();
    run->AddSavedZoom(zoom);
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (CVekfile* overlay = run->GetOverlay(i))
            overlay->AddSavedZoom(zoom);
    // The zoom on screen stays the same; what changes is its mode, which now says that it is a
    // saved one.
    run->SetUserZoom(zoom);
    run->SetZoomMode(2);
    UpdateAllViews(kHintZoomChanged);
    UpdateEntryTitle(TRUE, m_nCurrent);
}

// Steps through the oven's inner zones, one for each command, and starts over after the last.
void CKalvixDoc::ZoomToNextZone()
{
    CloseEditTools();
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    const COven* oven = run->GetOven();
    // The zones the product passes through: the entry and exit outside the
    // oven have no time window of their own.
    std::vector<int> inside;
    // A null oven is tested in the loop's condition, so a run without one leaves the list empty
    // and ends in the full zoom below.
    for (int i = 0; oven != nullptr && i < oven->GetZoneCount(); ++i)
        if (const CZone* zone = oven->GetZone(i); zone != nullptr && zone->IsInsideOven())
            inside.push_back(i);
    const int zones = static_cast<int>(inside.size());
    if (zones == 0) {
        ZoomToFull();
        return;
    }
    // Counts from 1 through the inner zones, not through the oven's own indexes. With inner zones
    // at indexes 1, 2 and 3 the commands show 1, 2, 3 and then 1 again, because 4 is over the
    // count. Coming from a mode other than 3, the first zone is taken.
    m_nZoomZone = run->GetZoomMode() == 3 ? m_nZoomZone + 1 : 1;
    // Also catches a count left over from a run with more zones than this one.
    if (m_nZoomZone > zones || m_nZoomZone < 1)
        m_nZoomZone = 1;
    CZoom zoom;
    // A zone whose window cannot be built leaves the view as it is. The counter has moved on by
    // then, so in mode 3 the next command tries the zone after it.
    if (!run->BuildZoneZoom(inside[static_cast<std::size_t>(m_nZoomZone - 1)], zoom, true, false, 0))
        return;
    CWaitCursorScope wait;
    run->SetUserZoom(zoom);
    run->SetZoomMode(3);
    // The results are made here for the zone's window, and the zoom survives because of keepZoom.
    // The views then get a flag saying that no further calculation is needed.
    RecalculateVekfile(run, {.keepZoom = true, .calculateResults = true});
    CHintFlag flag{kHintFlagNoRecalculation};
    UpdateAllViews(kHintZoomChanged, &flag);
}

// Puts the live run shown back on its stored full zoom in mode 0, without the margins ZoomToFull
// adds. A requestedMode other than 0 does so even when the run is in mode 0 already.
void CKalvixDoc::ZoomLiveRunToFull(int requestedMode)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr || !IsLiveEntry(m_nCurrent))
        return;
    if (run->GetZoomMode() == 0 && requestedMode == 0)
        return;
    CWaitCursorScope wait;
    run->SetUserZoom(run->GetFullZoom());
    run->SetZoomMode(0);
    UpdateAllViews(kHintZoomChanged);
}

void CKalvixDoc::SetGraphType(int type)
{
    if (m_frame == nullptr || !m_frame->HasGraphView())
        return;
    if (m_frame->GetGraphMode() != type) {
        CloseEditTools();
        m_frame->SetGraphMode(type);
        UpdateAllViews(kHintGraphModeChanged);
    }
    // Outside the test on purpose: the buttons are set to the mode even when it did not change, so
    // that they agree with the graph.
    m_frame->SetGraphModeButtons(type);
}

void CKalvixDoc::OnChangeLanguage()
{
    if (m_options == nullptr || !m_appHooks.languages || !m_appHooks.setLanguage)
        return;
    CloseEditTools();
    SLanguageChoiceRequest request;
    // The hook fills in both the list of languages and the one in use; the latter is what the
    // choice is compared with below.
    m_appHooks.languages(request.languages, request.current);
    request.closesItself = IsRealTimeModeActive();
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    // The choice is read from the options, not from the request. None, or the language already in
    // use, skips the renewal of texts but still reaches the layout hint at the end.
    const int chosen = m_options->GetCurrentlySelectedLanguage();
    if (chosen != kLanguageNone && chosen != request.current) {
        // Must come before the loop, so that the runs and tab captions are renewed in the new
        // language.
        m_appHooks.setLanguage(chosen);
        // Texts the runs hold come from the pack: settings applied again
        // without calculating, tab captions renewed with their marks.
        for (int i = 0; i < GetEntryCount(); ++i) {
            if (CVekfile* run = GetEntryRun(i))
                RecalculateVekfile(run, SRunRecalculation{.calculateResults = true});
            // Hands back the entry's own modified state: a change of language is no change of the
            // run, and a plain TRUE would mark saved entries as modified.
            UpdateEntryTitle(IsEntryModified(i) ? TRUE : FALSE, i);
        }
        RebuildLiveTools();
    }
    const CHintFlag fullLayout(kHintFlagFullLayout);
    UpdateAllViews(kHintOptionsChanged, &fullLayout);
}
