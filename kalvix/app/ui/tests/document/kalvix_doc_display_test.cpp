#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/analysis_catalogue.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/sdi_doc_template.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_display_test {

using namespace app_ui_fixture;

class DisplayCommandsTest : public DocumentFixture
{
protected:
    DisplayCommandsTest() { frame.graphMode = 0; }
};

// A change made on the overlay sheet: the overlays take the product's probe
// alignment (and, under the developer's switch, drop flag 1), and a run
// whose probes are all switched off shows its first; no change, nothing.
TEST_F(DisplayCommandsTest, TheOverlaySheetsChangeAlignsTheOverlaysAndShowsAProbe)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    CGlobalDebugOptions debug;
    debug.SetPredictionSwitch(TRUE);
    doc.SetDebugOptions(&debug);
    CVekfile* run = AddRun(2, 30);
    std::unique_ptr<CVekfile> overlay = MakeRun(2, 30);
    doc.SetUpProcessFileDefaults(overlay.get());
    overlay->GetProduct()->SetProbeAlignmentMode(0);
    overlay->SetRunFlag(1, true);
    CVekfile* shownOverlay = overlay.get();
    ASSERT_GE(run->AddOverlay(overlay.release()), 0);
    ASSERT_NE(run->GetProduct(), nullptr);
    run->GetProduct()->SetProbeAlignmentMode(1);
    bool changed = false;
    CScopedCommandRunner<SOverlaySheetRequest> sheet([&](SOverlaySheetRequest& request) {
        // Every probe of the run and of its overlay switched off.
        for (CVekfile* each : {request.run, shownOverlay})
            for (int i = 0; i < each->GetProbeCount(); ++i)
                each->GetProbeResult(i)->SetEnabled(0);
        request.changed = changed;
        return IDOK;
    });
    doc.OnCmdMsg(ID_OVERLAYS, nullptr);
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_TRUE(shownOverlay->IsRunFlagSet(1));

    changed = true;
    doc.OnCmdMsg(ID_OVERLAYS, nullptr);
    EXPECT_TRUE(doc.IsEntryModified(0));
    ASSERT_NE(shownOverlay->GetOverlayParameters(), nullptr);
    EXPECT_EQ(shownOverlay->GetOverlayParameters()->GetProbeAlignmentMode(), 1);
    EXPECT_FALSE(shownOverlay->IsRunFlagSet(1));
    EXPECT_TRUE(run->GetProbeResult(0)->IsEnabled());
    doc.SetDebugOptions(nullptr);
    doc.SetCustomizeableFeatures(nullptr);
}

// After the options sheet: only what changed is applied again.
TEST_F(DisplayCommandsTest, OptionsSheetAftermath)
{
    doc.SetProductFamily(kProductOven);
    doc.BuildAnalysisCatalogue();
    CVekfile* run = AddRun();
    auto* recipe = new COvenRecipe;
    auto* humidity = new CHumidityAnalysisParameters;
    humidity->SetInstance(3);
    recipe->AddAnalysisParameters(humidity);
    auto* maxMin = new CMaximumMinimumAnalysisParameters;
    maxMin->SetInstance(3);
    maxMin->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmMaximumAbove);
    ASSERT_GT(maxMin->GetAlarmParametersCount(), 0);
    maxMin->GetAlarmParameters(0)->SetDoubleValue(70.0);
    recipe->AddAnalysisParameters(maxMin);
    auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
    timeAt->SetInstance(3);
    timeAt->AddLevel(60.0, 1, 0);
    recipe->AddAnalysisParameters(timeAt);
    run->GetProcessFile()->SetRecipe(recipe, 1);

    int opcStarts = 0, menus = 0;
    doc.GetApplicationHooks().startOpcServer = [&opcStarts] { ++opcStarts; };
    doc.GetApplicationHooks().reloadMainMenu = [&menus] { ++menus; };
    std::function<void(CGlobalOptions&)> change;
    int answer = IDOK;
    CScopedCommandRunner<SOptionsSheetRequest> sheet([&](SOptionsSheetRequest& request) {
        change(*request.options);
        return answer;
    });

    // Only the dots on the tabs: every analysis display takes it, no run is
    // recalculated, hint 5.
    const int recalculations = doc.GetRecalculationCount();
    change = [](CGlobalOptions& o) { o.SetShowDotsOnTabs(o.GetShowDotsOnTabs() ? 0 : 1); };
    view.Clear();
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(doc.GetRecalculationCount(), recalculations);
    EXPECT_EQ(view.hints, std::vector<int>{kHintOptionsChanged});
    const CResultsSet* set = doc.GetCatalogue()->GetSet(0);
    ASSERT_NE(set, nullptr);
    for (int a = 0; a < set->GetAnalysisCount(); ++a)
        if (set->GetAnalysis(a)->GetDisplayOptions() != nullptr) {
            EXPECT_EQ(set->GetAnalysis(a)->GetDisplayOptions()->GetShowDotsOnTabs(), options.GetShowDotsOnTabs());
        }
    EXPECT_EQ(opcStarts, 0);
    EXPECT_EQ(maxMin->GetAlarmParameters(0)->GetDoubleValue(), 70.0);

    // Another humidity unit clears the humidity levels and alarm values.
    change = [](CGlobalOptions& o) { o.SetHumidityUnit(o.GetHumidityUnit() == 0 ? 1 : 0); };
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_GT(doc.GetRecalculationCount(), recalculations);
    EXPECT_EQ(maxMin->GetAlarmParameters(0)->GetDoubleValue(), 0.0);
    EXPECT_EQ(timeAt->GetLevel(0), 0.0);
    EXPECT_EQ(humidity->GetHumidityUnit(), options.GetHumidityUnit());

    // The OPC server starts when switched on, not when it stays on.
    options.SetEnableOPC(0);
    change = [](CGlobalOptions& o) { o.SetEnableOPC(1); };
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(opcStarts, 1);
    change = [](CGlobalOptions&) {};
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(opcStarts, 1);

    // Cancel after hiding the correction feature: it comes back, no menu.
    CCustomizeableFeatures features(kProductReflow);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    change = [&features](CGlobalOptions&) { features.SetFeatureShown(962, 0); };
    answer = IDCANCEL;
    ASSERT_TRUE(features.IsFeatureShown(962));
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_TRUE(features.IsFeatureShown(962));
    EXPECT_EQ(menus, 0);
    answer = IDOK;
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(menus, 1);
    doc.SetCustomizeableFeatures(nullptr);
}

// The default analyses take the options' calculation switches: each run
// calculates a mean probe with "CalculateMeanProbe", and the humidity
// analysis works from wet and dry bulb probes, their choice open, with
// "ShowWetAndDryBulb".
TEST_F(DisplayCommandsTest, DefaultAnalysesTakeTheCalculationSwitches)
{
    doc.SetProductFamily(kProductOven);
    CCustomizeableFeatures features(kProductOven, false);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    for (const int on : {1, 0}) {
        SCOPED_TRACE(on);
        options.SetCalculateMeanProbe(on);
        options.SetShowWetAndDryBulb(on);
        doc.BuildAnalysisCatalogue();
        CVekfile* run = AddRun(3, 40);
        ASSERT_EQ(doc.AddDefaultAnalyses(run), 1);
        EXPECT_EQ(run->HasMeanProbeParameters(), on == 1);
        run->CalculateRun(false, false, 0);
        const CProbeResult* last = run->GetProbeResult(run->GetProbeCount() - 1);
        const auto* mean = dynamic_cast<const CDerivedProbeResult*>(last);
        EXPECT_EQ(mean != nullptr && mean->GetDerivedKind() == CDerivedProbeResult::kindMean, on == 1);
        const CAnalysisCatalogue& catalogue = *doc.GetCatalogue();
        const CResultsSet* humidity = catalogue.GetSet(catalogue.FindSet(0, 0, 19));
        ASSERT_NE(humidity, nullptr);
        const auto* analysis = dynamic_cast<const CHumidityAnalysis*>(humidity->GetAnalysis(0));
        ASSERT_NE(analysis, nullptr);
        EXPECT_EQ(analysis->GetWetAndDryBulb(), on);
        if (on) {
            EXPECT_EQ(analysis->GetFlags(), CAnalysis::kAllFlags);
        }
    }
    doc.SetCustomizeableFeatures(nullptr);
}

// The labelling and calculation options reach the catalogue, the
// customisation and every open run; the tool bars are rebuilt only when
// their button size no longer matches.
TEST_F(DisplayCommandsTest, OptionsSheetRelabelsAndRecalculatesAnalyses)
{
    doc.SetProductFamily(kProductFood);
    options.SetShowPuForFo(0);
    options.SetShowF0CookValue(0);
    options.SetRepeatLastValidTempForTimeAboveCalcs(0);
    doc.BuildAnalysisCatalogue();
    CCustomizeableFeatures features(kProductFood, false);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    const CAnalysisCatalogue& catalogue = *doc.GetCatalogue();
    auto find = [](auto count, auto get, short type) -> std::pair<CResultsSet*, CAnalysis*> {
        for (int s = 0; s < count; ++s)
            for (int a = 0; CResultsSet* set = get(s); ++a) {
                if (a >= set->GetAnalysisCount())
                    break;
                if (set->GetAnalysis(a)->GetType() == type)
                    return {set, set->GetAnalysis(a)};
            }
        return {nullptr, nullptr};
    };
    auto inCatalogue = [&](short type) {
        return find(catalogue.GetCount(), [&](int s) { return catalogue.GetSet(s); }, type);
    };
    auto [f0Set, f0] = inCatalogue(10);
    auto [cookSet, cook] = inCatalogue(24);
    auto [timeAtSet, timeAt] = inCatalogue(3);
    ASSERT_NE(f0, nullptr);
    ASSERT_NE(cook, nullptr);
    ASSERT_NE(timeAt, nullptr);
    CVekfile* run = AddRun();
    run->AddResultsSet(*f0Set);
    run->AddResultsSet(*timeAtSet);
    auto inRun = [&](short type) {
        return find(run->GetResultsSetCount(), [&](int s) { return run->GetResultsSet(s); }, type);
    };
    ASSERT_NE(inRun(10).second, nullptr);

    int rebuilds = 0;
    bool large = false;
    doc.GetApplicationHooks().rebuildToolBars = [&rebuilds] { ++rebuilds; };
    doc.GetApplicationHooks().toolBarsLarge = [&large] { return large; };
    std::function<void(CGlobalOptions&)> change;
    CScopedCommandRunner<SOptionsSheetRequest> sheet([&](SOptionsSheetRequest& request) {
        change(*request.options);
        return IDOK;
    });

    // Nothing that matters changed: no run recalculated, no tool bars rebuilt.
    const int recalculations = doc.GetRecalculationCount();
    change = [](CGlobalOptions&) {};
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(doc.GetRecalculationCount(), recalculations);
    EXPECT_EQ(rebuilds, 0);

    // PU instead of F0: captions, labels, display switch and customisation.
    change = [](CGlobalOptions& o) { o.SetShowPuForFo(1); };
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(f0Set->GetNameId(), 565);
    EXPECT_EQ(f0->GetNameId(), 567);
    EXPECT_EQ(f0->GetDisplayOptions()->GetSwitch(CF0AnalysisDisplayOptions::kShowPu), 1);
    EXPECT_EQ(inRun(10).first->GetNameId(), 565);
    EXPECT_EQ(inRun(10).second->GetNameId(), 567);
    EXPECT_GT(doc.GetRecalculationCount(), recalculations);
    ASSERT_NE(features.FindAnalysis(0, 0, 10), nullptr);
    EXPECT_EQ(features.FindAnalysis(0, 0, 10)->m_nLabelId, 565);
    EXPECT_NE(features.FindAnalysisEntry(kSubEntryPuForFo, true), nullptr);
    EXPECT_EQ(features.FindAnalysisEntry(kSubEntryF0, true), nullptr);
    // And back to F0.
    change = [](CGlobalOptions& o) { o.SetShowPuForFo(0); };
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(f0Set->GetNameId(), 2637);
    EXPECT_EQ(inRun(10).second->GetNameId(), 2638);
    EXPECT_EQ(features.FindAnalysis(0, 0, 10)->m_nLabelId, 2637);
    EXPECT_NE(features.FindAnalysisEntry(kSubEntryF0, true), nullptr);

    // The cook value and the repeated last valid temperature.
    change = [](CGlobalOptions& o) {
        o.SetShowF0CookValue(1);
        o.SetRepeatLastValidTempForTimeAboveCalcs(1);
    };
    const int before = doc.GetRecalculationCount();
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(static_cast<CF0AnalysisDisplayOptions*>(cook->GetDisplayOptions())->GetExtraSwitch(), 1);
    EXPECT_NE(cook->GetFlags() & 1u, 0u);
    EXPECT_NE(timeAt->GetFlags() & 32u, 0u);
    EXPECT_NE(inRun(3).second->GetFlags() & 32u, 0u);
    EXPECT_GT(doc.GetRecalculationCount(), before);
    change = [](CGlobalOptions& o) { o.SetRepeatLastValidTempForTimeAboveCalcs(0); };
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(timeAt->GetFlags() & 32u, 0u);
    EXPECT_EQ(inRun(3).second->GetFlags() & 32u, 0u);

    // Large buttons asked for while the bars are small: rebuilt once; the
    // next OK, with the bars now matching, rebuilds nothing.
    change = [](CGlobalOptions& o) { o.SetLargeToolbarButtons(1); };
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(rebuilds, 1);
    large = true;
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(rebuilds, 1);
    doc.SetCustomizeableFeatures(nullptr);
}

// During a live session the one-page sheet has no general page to unlock
// it: the options password (not the one for closing the session) is asked,
// once, before the sheet opens; outside a session the sheet's own lock holds.
TEST_F(DisplayCommandsTest, OptionsPasswordInALiveSession)
{
    int sheets = 0, prompts = 0;
    bool onePage = false;
    CString typed = "wrong";
    CScopedCommandRunner<SOptionsSheetRequest> sheet([&](SOptionsSheetRequest& request) {
        ++sheets;
        onePage = request.realTime;
        return IDCANCEL;
    });
    CScopedCommandRunner<SPasswordRequest> password([&](SPasswordRequest& request) {
        ++prompts;
        EXPECT_EQ(request.promptKind, 4);
        EXPECT_TRUE(request.autoCancel);
        return request.check(typed) ? IDOK : IDCANCEL;
    });

    // The close-session password alone locks nothing here.
    options.SetPasswordRT("Closing");
    doc.SetRealTimeSession(true);
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(onePage);
    EXPECT_EQ(prompts, 0);

    options.SetPassword("Secret");
    doc.SetRealTimeSession(false);
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(sheets, 2);
    EXPECT_FALSE(onePage);
    EXPECT_EQ(prompts, 0);

    doc.SetRealTimeSession(true);
    typed = "Closing";
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(sheets, 2);
    typed = "Secret";
    Run(ID_GLOBAL_OPTIONS);
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(sheets, 4);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(options.GetPasswordEntered(), 1);
    doc.SetRealTimeSession(false);
}

// The temperature unit switches behind the options password, asked once;
// a cancelled prompt leaves the unit.
TEST_F(DisplayCommandsTest, TemperatureUnitToggleAsksTheOptionsPasswordOnce)
{
    const int unit = options.GetTemperatureUnit();
    Run(ID_TOGGLE_TEMPERATURE_UNIT);
    EXPECT_EQ(options.GetTemperatureUnit(), 1 - unit);
    EXPECT_EQ(view.Count(kHintOptionsChanged), 1);

    options.SetPassword("Secret");
    int prompts = 0;
    CString typed = "secret";
    CScopedCommandRunner<SPasswordRequest> password([&](SPasswordRequest& request) {
        ++prompts;
        EXPECT_EQ(request.promptKind, 4);
        EXPECT_TRUE(request.autoCancel);
        return request.check(typed) ? IDOK : IDCANCEL;
    });
    Run(ID_TOGGLE_TEMPERATURE_UNIT);
    EXPECT_EQ(options.GetTemperatureUnit(), 1 - unit);
    typed = "Secret";
    Run(ID_TOGGLE_TEMPERATURE_UNIT);
    EXPECT_EQ(options.GetTemperatureUnit(), unit);
    Run(ID_TOGGLE_TEMPERATURE_UNIT);
    EXPECT_EQ(options.GetTemperatureUnit(), 1 - unit);
    EXPECT_EQ(prompts, 2);
}

// A changed extrapolation recomputes the trend analyses whose runs can all
// be read; one with a run gone keeps what it showed.
TEST_F(DisplayCommandsTest, ExtrapolationChangeRecomputesReadableTrendAnalyses)
{
    const int before = options.GetExtrapolateSPCResults();
    CSimpleTrendAnalysis* readable = doc.AddTrendAnalysis();
    frame.AddRunTab("readable", "", TRUE, FALSE, -1);
    readable->AddFile(WriteRunFile(folder.Path("a.vek")).c_str());
    readable->SetExtrapolate(before);
    CSimpleTrendAnalysis* broken = doc.AddTrendAnalysis();
    frame.AddRunTab("broken", "", TRUE, FALSE, -1);
    broken->AddFile(WriteRunFile(folder.Path("b.vek")).c_str());
    broken->AddFile(folder.Path("gone.vek").c_str());
    broken->SetExtrapolate(before);
    CScopedCommandRunner<SOptionsSheetRequest> sheet([before](SOptionsSheetRequest& request) {
        request.options->SetExtrapolateSPCResults(1 - before);
        return IDOK;
    });
    view.Clear();
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(readable->GetExtrapolate(), 1 - before);
    EXPECT_EQ(broken->GetExtrapolate(), before);
    EXPECT_TRUE(doc.IsEntryModified(0));
    EXPECT_FALSE(doc.IsEntryModified(1));
    EXPECT_EQ(view.Count(kHintAnalysesChanged), 1);
    // Unchanged, nothing is computed again.
    CScopedCommandRunner<SOptionsSheetRequest> same([](SOptionsSheetRequest&) { return IDOK; });
    view.Clear();
    Run(ID_GLOBAL_OPTIONS);
    EXPECT_EQ(view.Count(kHintAnalysesChanged), 0);
}

TEST_F(DisplayCommandsTest, ZoomCommands)
{
    CVekfile* run = AddRun(2, 100);
    // Zoom to full on a run in mode 0 does nothing.
    run->SetZoomMode(0);
    view.Clear();
    Run(ID_ZOOM_FULL);
    EXPECT_TRUE(view.hints.empty());
    run->SetUserZoom(CZoom(CMilliseconds(1000), CMilliseconds(2000), 0.0, 50.0));
    run->SetZoomMode(3);
    Run(ID_ZOOM_FULL);
    EXPECT_EQ(run->GetZoomMode(), 0);
    EXPECT_EQ(run->GetUserZoom(), run->GetFullZoom());
    EXPECT_EQ(view.hints, std::vector<int>{kHintZoomChanged});

    // An empty process zoom behaves as zoom to full.
    run->SetZoomMode(3);
    Run(ID_ZOOM_PROCESS);
    EXPECT_EQ(run->GetZoomMode(), 0);

    // Storing the zoom adds a saved zoom and shows it.
    const CZoom part(CMilliseconds(1000), CMilliseconds(5000), 10.0, 90.0);
    run->SetUserZoom(part);
    Run(ID_STORE_ZOOM);
    ASSERT_EQ(run->GetSavedZoomCount(), 1);
    EXPECT_EQ(*run->GetSavedZoom(0), part);
    EXPECT_EQ(run->GetZoomMode(), 2);
    EXPECT_TRUE(doc.IsEntryModified(0));
    run->SetZoomMode(0);
    Run(ID_ZOOM_FIRST_SAVED);
    EXPECT_EQ(run->GetZoomMode(), 2);
    EXPECT_EQ(run->GetUserZoom(), part);

    // The saved-zooms dialog gets the run; its OK (a zoom applied or the
    // shown one deleted) has the views follow, its Cancel not.
    for (const int end : {IDOK, IDCANCEL}) {
        const CVekfile* shown = nullptr;
        CScopedCommandRunner<SSavedZoomsRequest> dialog([&shown, end](SSavedZoomsRequest& request) {
            shown = request.run;
            return end;
        });
        view.hints.clear();
        Run(ID_SAVED_ZOOMS);
        EXPECT_EQ(shown, run);
        EXPECT_EQ(view.hints, end == IDOK ? std::vector<int>{kHintZoomChanged} : std::vector<int>{}) << end;
    }
}

// The zones go round 1, 2, 3, 1: those inside the oven, whether or not the
// oven has an entry and an exit outside it, as the ovens made by the set-up
// have.
TEST_F(DisplayCommandsTest, ZoomToTheNextZoneGoesRound)
{
    for (bool outsideEnds : {false, true}) {
        SCOPED_TRACE(outsideEnds);
        CVekfile* run = AddRun(2, 600);
        COven* oven = run->GetOven();
        ASSERT_NE(oven, nullptr);
        oven->RemoveZones(0);
        CZone outside;
        outside.SetInsideOven(0);
        if (outsideEnds)
            oven->AddZone(outside);
        for (int i = 0; i < 3; ++i) {
            CZone zone;
            zone.SetInsideOven(1);
            zone.SetTimedZone(1);
            zone.SetDuration(CMilliseconds(20000));
            oven->AddZone(zone);
        }
        if (outsideEnds)
            oven->AddZone(outside);
        std::vector<CZoom> shown;
        for (int i = 0; i < 4; ++i) {
            Run(ID_ZOOM_NEXT_ZONE);
            EXPECT_EQ(run->GetZoomMode(), 3);
            shown.push_back(run->GetUserZoom());
        }
        ASSERT_EQ(shown.size(), 4u);
        // Zone 1 starts where the run starts; each zone lasts 20 s.
        EXPECT_EQ(shown[0].GetStartTime(), CMilliseconds(0));
        EXPECT_EQ(shown[1].GetStartTime(), CMilliseconds(20000));
        EXPECT_EQ(shown[2].GetStartTime(), CMilliseconds(40000));
        EXPECT_EQ(shown[3], shown[0]);
        // Another zoom in between starts at zone 1 again.
        Run(ID_ZOOM_NEXT_ZONE);
        EXPECT_EQ(run->GetUserZoom(), shown[1]);
        Run(ID_ZOOM_FULL);
        Run(ID_ZOOM_NEXT_ZONE);
        EXPECT_EQ(run->GetUserZoom(), shown[0]);
    }
}

TEST_F(DisplayCommandsTest, GraphTypeTogglesAndHints)
{
    AddRun();
    view.Clear();
    Run(ID_GRAPH_TABLE);
    EXPECT_EQ(frame.graphMode, 6);
    Run(ID_GRAPH_TABLE);   // already shown: no hint
    Run(ID_GRAPH_OVERVIEW);
    EXPECT_EQ(frame.graphMode, 0);
    EXPECT_EQ(view.hints, (std::vector<int>{kHintGraphModeChanged, kHintGraphModeChanged}));

    view.Clear();
    Run(ID_SHOW_PROBE_WINDOW);
    EXPECT_EQ(options.GetShowProbeWindow(), 1);
    EXPECT_EQ(options.GetFirstProbeWindowRequest(), 1);
    Run(ID_SHOW_PROBE_WINDOW);
    EXPECT_EQ(options.GetShowProbeWindow(), 0);
    EXPECT_EQ(options.GetFirstProbeWindowRequest(), 0);
    Run(ID_ANIMATION_WINDOW);
    Run(ID_CLEAR_PAGE_SELECTION);
    Run(ID_RESET_PAGE_SELECTION);
    EXPECT_EQ(view.hints, (std::vector<int>{kHintOptionsChanged, kHintOptionsChanged, kHintAnimationWindow,
                                            kHintPageSelectionReset, kHintPageSelectionCleared}));
}

TEST_F(DisplayCommandsTest, CommandsWithoutTheirWindowChangeNothing)
{
    CVekfile* run = AddRun();
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    view.Clear();
    const CZoom before = run->GetUserZoom();
    Run(ID_GLOBAL_OPTIONS);
    Run(ID_CUSTOMISE);
    Run(ID_SAVED_ZOOMS);
    EXPECT_TRUE(view.hints.empty() || view.hints == (std::vector<int>{kHintSheetOpening, kHintSheetClosed}));
    EXPECT_EQ(run->GetUserZoom(), before);
    EXPECT_FALSE(doc.IsEntryModified(0));
    // The customisation sheet hides an analysis: every run gets its
    // analyses again and is recalculated.
    CScopedCommandRunner<SCustomiseRequest> sheet([](SCustomiseRequest& request) {
        request.features->GetAnalysis(0)->m_bShown = 0;
        return IDOK;
    });
    int menus = 0;
    doc.GetApplicationHooks().reloadMainMenu = [&menus] { ++menus; };
    const int recalculations = doc.GetRecalculationCount();
    view.Clear();
    Run(ID_CUSTOMISE);
    EXPECT_EQ(features.GetAnalysis(0)->m_bShown, 0);
    EXPECT_EQ(menus, 1);
    EXPECT_GT(doc.GetRecalculationCount(), recalculations);
    EXPECT_EQ(view.hints, std::vector<int>{kHintRedraw});
    doc.SetCustomizeableFeatures(nullptr);
}

// Hiding the oven set-up features: every open run shows its whole readings
// and its analyses stop working zone by zone.
TEST_F(DisplayCommandsTest, HidingTheOvenSetUpFeaturesZoomsEveryRunToFull)
{
    CVekfile* run = AddRun();
    auto* recipe = new COvenRecipe;
    auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
    timeAt->AddLevel(60.0, 1, 0);
    timeAt->GetZoneCalculation().SetCalculationType(CZoneCalculation::typeRanges);
    recipe->AddAnalysisParameters(timeAt);
    run->GetProcessFile()->SetRecipe(recipe, 1);
    const CZoom full = run->GetFullZoom();
    run->SetUserZoom(CZoom(CMilliseconds(1000), CMilliseconds(2000), 30.0, 40.0));
    run->SetZoomMode(3);
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    ASSERT_TRUE(features.IsFeatureShown(368));
    CScopedCommandRunner<SCustomiseRequest> sheet([](SCustomiseRequest& request) {
        request.features->SetFeatureShown(368, 0);
        return IDOK;
    });
    view.Clear();
    Run(ID_CUSTOMISE);
    EXPECT_FALSE(features.IsFeatureShown(368));
    EXPECT_EQ(run->GetZoomMode(), 0);
    EXPECT_EQ(run->GetUserZoom(), run->GetFullZoom());
    EXPECT_EQ(run->GetFullZoom().GetEndTime(), full.GetEndTime());
    EXPECT_EQ(timeAt->GetZoneCalculation().GetCalculationType(), CZoneCalculation::typeWholeRun);
    EXPECT_EQ(view.hints, std::vector<int>{kHintRedraw});
    doc.SetCustomizeableFeatures(nullptr);
}

// A tolerance curve edited on the graph marks the curve editor changed: the
// run is marked modified when the editor closes with OK (Cancel puts the
// curves back).
TEST_F(DisplayCommandsTest, ACurveEditedOnTheGraphMarksTheEditorChanged)
{
    AddRun();
    ASSERT_FALSE(doc.IsEditModified());
    const SGraphViewContext context = sdi_doc_template::GraphViewContext(&doc);
    ASSERT_TRUE(context.markEditModified);
    context.markEditModified();
    EXPECT_TRUE(doc.IsEditModified());
}

} // namespace kalvix_doc_display_test
