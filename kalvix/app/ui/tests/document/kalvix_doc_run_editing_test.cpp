#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/change_language_dlg.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/run_edit_tool_windows.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/support/every_kind_parameters.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/run/sample_run.h"
#include "grid/grid.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/mail_message.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/reports/import/csv_import.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/reports/printview/report_types.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>

#include <algorithm>
#include <fstream>
#include <functional>

namespace kalvix_doc_run_editing_test {

using namespace app_ui_fixture;

class RunEditingTest : public DocumentFixture
{
protected:
    RunEditingTest()
    {
        SetVekfileSaveOptions(&options);
        frame.graphMode = 0;
        // A chart showing 0 to 100 s and 0 to 200 degrees.
        frame.click = SChartClick{50000.0, 150.0, 0.0, 100000.0, 0.0, 200.0, 800, 400};
        frame.hasClick = true;
    }
    ~RunEditingTest() override { SetVekfileSaveOptions(nullptr); }
    CVekfile* AddRun(int probes = 2, int samples = 100) { return DocumentFixture::AddRun(probes, samples); }
    // The run's probes take their first samples that late.
    static void StartProbesAt(CVekfile* run, long long ms)
    {
        for (int p = 0; p < run->GetProbeCount(); ++p) {
            run->GetProbeResult(p)->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(ms));
            run->GetProbeResult(p)->InvalidateCache();
        }
    }
    // A run whose probes start that late, its recipe given an area-under-
    // curve and a solar analysis when it has none.
    CVekfile* RunWithWindowAnalyses(long long start)
    {
        CVekfile* run = AddRun();
        StartProbesAt(run, start);
        if (CRecipe* recipe = run->GetProcessFile()->GetRecipe()) {
            if (recipe->FindAnalysisParameters(12, 0) == nullptr)
                recipe->AddAnalysisParameters(new CAreaUnderCurveAnalysisParameters);
            if (recipe->FindAnalysisParameters(28, 0) == nullptr)
                recipe->AddAnalysisParameters(new CSolarAnalysisParameters);
        }
        return run;
    }
};

// The text box stands 20 % of the visible height below the middle after a
// click above it, 10 % below the top after a click below it; a vertical
// line always has the value 0.
TEST_F(RunEditingTest, MemosAtTheClickedPoint)
{
    CVekfile* run = AddRun();
    int memoType = 0;
    CScopedCommandRunner<SMemoRequest> dialog([&memoType](SMemoRequest& request) {
        request.memo.SetText("note");
        request.memo.SetMemoType(memoType);
        return IDOK;
    });
    struct Row
    {
        int type;
        double clickValue;
        double anchorValue;
        double endValue;
    };
    const Row rows[] = {{0, 150.0, 60.0, 150.0}, {0, 40.0, 180.0, 40.0}, {1, 150.0, 0.0, 0.0}};
    for (const Row& row : rows) {
        memoType = row.type;
        frame.click.value = row.clickValue;
        view.Clear();
        Run(ID_ADD_MEMO);
        ASSERT_GT(run->GetMemoCount(), 0);
        const CMemo* memo = run->GetMemo(run->GetMemoCount() - 1);
        CMilliseconds t, end;
        double anchor = -1, endValue = -1;
        memo->GetPosition(t, anchor);
        memo->GetEndPoint(end, endValue);
        EXPECT_DOUBLE_EQ(anchor, row.anchorValue) << row.type << " " << row.clickValue;
        EXPECT_DOUBLE_EQ(endValue, row.endValue) << row.type << " " << row.clickValue;
        EXPECT_EQ(t.GetMilliseconds(), 50000);
        EXPECT_EQ(view.hints, std::vector<int>{kHintMemosChanged});
    }
    EXPECT_TRUE(doc.IsEntryModified(0));
    // A cancelled dialog adds nothing.
    CScopedCommandRunner<SMemoRequest> cancel([](SMemoRequest&) { return IDCANCEL; });
    Run(ID_ADD_MEMO);
    EXPECT_EQ(run->GetMemoCount(), 3);
    // Moving and deleting through the graph view's calls.
    doc.MoveMemo(0, TRUE, CMilliseconds(7000), 70.0, CMilliseconds(6000), 60.0);
    CMilliseconds t;
    double value = 0;
    run->GetMemo(0)->GetPosition(t, value);
    EXPECT_EQ(t.GetMilliseconds(), 6000);
    doc.MoveMemo(2, TRUE, CMilliseconds(7000), 70.0, CMilliseconds(6000), 60.0);
    run->GetMemo(2)->GetPosition(t, value);
    EXPECT_EQ(value, 0.0);
    doc.MoveMemo(9, TRUE, CMilliseconds(0), 0.0, CMilliseconds(0), 0.0);
    doc.DeleteMemo(9);
    doc.DeleteMemo(0);
    EXPECT_EQ(run->GetMemoCount(), 2);
}

// A click outside the visible area starts the marker on its nearest edge;
// the marker rises at 45 degrees over a tenth of the chart's width.
TEST_F(RunEditingTest, SlopeMarkerStartsInsideTheChart)
{
    CVekfile* run = AddRun();
    frame.click.time = 150000.0;
    frame.click.value = -20.0;
    Run(ID_ADD_SLOPE_MARKER);
    ASSERT_EQ(run->GetSlopeMarkerCount(), 1);
    const CSlopeMarker* marker = run->GetSlopeMarker(0);
    EXPECT_EQ(marker->GetFirstPoint().GetTime().GetMilliseconds(), 100000);
    EXPECT_EQ(marker->GetFirstPoint().GetValue(), 0.0);
    EXPECT_EQ(marker->GetSecondPoint().GetTime().GetMilliseconds(), 110000);
    EXPECT_DOUBLE_EQ(marker->GetSecondPoint().GetValue(), 0.1 * 2.0 * 200.0);
    // Dragged on the chart: both points move and the run is changed; a
    // marker the run does not have moves nothing.
    doc.MoveSlopeMarker(0, CMilliseconds(20000), 50.0, CMilliseconds(40000), 90.0);
    EXPECT_EQ(marker->GetFirstPoint().GetTime().GetMilliseconds(), 20000);
    EXPECT_EQ(marker->GetFirstPoint().GetValue(), 50.0);
    EXPECT_EQ(marker->GetSecondPoint().GetTime().GetMilliseconds(), 40000);
    EXPECT_EQ(marker->GetSecondPoint().GetValue(), 90.0);
    EXPECT_TRUE(doc.IsEntryModified(0));
    doc.MoveSlopeMarker(3, CMilliseconds(0), 0.0, CMilliseconds(0), 0.0);
    doc.DeleteSlopeMarker(3);
    doc.DeleteSlopeMarker(0);
    EXPECT_EQ(run->GetSlopeMarkerCount(), 0);
}

int AuditEntries(const CVekfile& run)
{
    return run.GetAuditTrail() != nullptr ? run.GetAuditTrail()->GetCount() : 0;
}

// Restoring always records who asked in the audit trail, calculates the run
// again and marks it changed; with recorded copies the readings come back.
TEST_F(RunEditingTest, RestoringRecordedDataIsAuditedWithOrWithoutCopies)
{
    CVekfile* run = AddRun();
    ASSERT_FALSE(run->HasBackupProbeResults());
    const int entries = AuditEntries(*run);
    const int recalculations = doc.GetRecalculationCount();
    view.Clear();
    Run(ID_RESTORE_RECORDED_DATA);
    EXPECT_TRUE(doc.IsEntryModified(0));
    EXPECT_EQ(view.hints, std::vector<int>{kHintRunRecalculated});
    EXPECT_GT(doc.GetRecalculationCount(), recalculations);
    EXPECT_EQ(AuditEntries(*run), entries + 1);
    // The entry of a document command, under the signed-in user's name.
    const CAuditTrailEntry* entry = run->GetAuditTrail()->GetEntry(entries);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetEventCode(), 16);
    EXPECT_EQ(entry->GetUserName(), CVekfile::GetUserName());
    // With copies an edited reading gets its recorded value back.
    run->CreateBackups();
    ASSERT_TRUE(run->HasBackupProbeResults());
    const double recorded = run->GetProbeResult(0)->GetValue(10);
    run->GetProbeResult(0)->SetValueAt(10, recorded + 50.0);
    view.Clear();
    Run(ID_RESTORE_RECORDED_DATA);
    EXPECT_DOUBLE_EQ(run->GetProbeResult(0)->GetValue(10), recorded);
    EXPECT_EQ(AuditEntries(*run), entries + 2);
    EXPECT_EQ(view.hints, std::vector<int>{kHintRunRecalculated});
}

// The virtual-probe dialog's definitions become probes: a new definition
// adds its probe (a temperature difference labelled as one, in the run and
// the product's probe map), a removed one takes its probe away.
TEST_F(RunEditingTest, VirtualProbesAreBuiltFromTheDialogsDefinitions)
{
    CVekfile* run = AddRun(3, 100);
    CProduct* product = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetProduct() : nullptr;
    ASSERT_NE(product, nullptr);
    std::vector<int> kinds;
    CScopedCommandRunner<SVirtualProbesRequest> dialog([&kinds](SVirtualProbesRequest& request) {
        request.run->ClearDerivedProbeParameters(false);
        for (int kind : kinds)
            request.run->AddDerivedProbe(1, {1, 1, 0}, kind);
        return IDOK;
    });
    CStringTable::Instance().Set(24147, "Temperature difference");
    CStringTable::Instance().Set(47761, "Lowest");
    CStringTable::Instance().Set(47762, "#%d minus #%d");
    const CString difference("Temperature difference");

    // An OK that makes no probe (nothing asked, or only definitions that
    // are off, as the dialog leaves for a run without any) leaves the run
    // as it was, unmarked.
    Run(ID_VIRTUAL_PROBES);
    EXPECT_EQ(run->GetProbeCount(), 3);
    EXPECT_FALSE(doc.IsEntryModified(0));
    {
        CScopedCommandRunner<SVirtualProbesRequest> off([](SVirtualProbesRequest& request) {
            request.run->AddDerivedProbe(0, {1, 1, 1}, CVirtualProbeCalculationParameters::kindMean);
            request.run->AddDerivedProbe(0, {1, 1, 1}, CVirtualProbeCalculationParameters::kindMaximumPeakDifference);
            return IDOK;
        });
        Run(ID_VIRTUAL_PROBES);
        EXPECT_EQ(run->GetProbeCount(), 3);
        EXPECT_FALSE(doc.IsEntryModified(0));
    }

    kinds = {CVirtualProbeCalculationParameters::kindMaximumPeakDifference};
    Run(ID_VIRTUAL_PROBES);
    ASSERT_EQ(run->GetProbeCount(), 4);
    const CProbeResult* spread = run->GetProbeResult(3);
    ASSERT_TRUE(spread->IsDerived());
    EXPECT_EQ(spread->GetMeasurementType(), 7);
    EXPECT_EQ(spread->GetLabel(), difference);
    ASSERT_GE(product->GetProbeMapEntryCount(), 4);
    EXPECT_EQ(product->GetProbeMapEntry(3)->GetLabel(), difference);
    EXPECT_TRUE(doc.IsEntryModified(0));

    // Changed to a mean: the difference goes, the mean comes, no duplicate.
    kinds = {CVirtualProbeCalculationParameters::kindMean};
    Run(ID_VIRTUAL_PROBES);
    ASSERT_EQ(run->GetProbeCount(), 4);
    EXPECT_TRUE(run->GetProbeResult(3)->IsDerived());
    EXPECT_NE(run->GetProbeResult(3)->GetMeasurementType(), 7);

    // The lowest of #1 and #2, and #1 minus #2: a temperature, and a
    // difference that keeps the label naming its probes.
    kinds = {CVirtualProbeCalculationParameters::kindLowest, CVirtualProbeCalculationParameters::kindDifference};
    Run(ID_VIRTUAL_PROBES);
    ASSERT_EQ(run->GetProbeCount(), 5);
    EXPECT_EQ(run->GetProbeResult(3)->GetMeasurementType(), 0);
    EXPECT_EQ(run->GetProbeResult(3)->GetLabel(), CString("Lowest"));
    EXPECT_EQ(run->GetProbeResult(4)->GetMeasurementType(), 7);
    EXPECT_EQ(run->GetProbeResult(4)->GetLabel(), CString("#1 minus #2"));
    ASSERT_GE(product->GetProbeMapEntryCount(), 5);
    EXPECT_EQ(product->GetProbeMapEntry(4)->GetLabel(), CString("#1 minus #2"));

    // Edit > Undo takes the last change of the definitions back: the
    // lowest and the difference go, the mean comes back.
    Run(ID_EDIT_UNDO);
    ASSERT_EQ(run->GetProbeCount(), 4);
    EXPECT_EQ(run->GetProbeResult(3)->GetLabel(), CString(LoadStringText(33099).c_str()));
    ASSERT_NE(run->GetDerivedProbeParameters(0), nullptr);
    EXPECT_EQ(run->GetDerivedProbeParameters(0)->m_nKind, CVirtualProbeCalculationParameters::kindMean);
    EXPECT_EQ(run->GetDerivedProbeParameters(1), nullptr);

    // Every definition removed: only the recorded probes stay.
    kinds.clear();
    Run(ID_VIRTUAL_PROBES);
    EXPECT_EQ(run->GetProbeCount(), 3);
    EXPECT_EQ(product->GetProbeMapEntryCount(), 3);

    // A cancelled dialog builds nothing.
    CScopedCommandRunner<SVirtualProbesRequest> cancel([](SVirtualProbesRequest& request) {
        request.run->AddDerivedProbe(1, {1, 1, 0}, CVirtualProbeCalculationParameters::kindMean);
        return IDCANCEL;
    });
    Run(ID_VIRTUAL_PROBES);
    EXPECT_EQ(run->GetProbeCount(), 3);
}

// With every recorded probe switched off, the rebuilt run shows its first.
TEST_F(RunEditingTest, VirtualProbesLeaveAProbeShown)
{
    CVekfile* run = AddRun(2, 100);
    for (int i = 0; i < run->GetProbeCount(); ++i)
        run->SetProbeEnabled(i, 0);
    // A definition added that makes no probe (a lowest of one probe).
    CScopedCommandRunner<SVirtualProbesRequest> dialog([](SVirtualProbesRequest& request) {
        request.run->ClearDerivedProbeParameters(false);
        request.run->AddDerivedProbe(1, {1, 0}, CVirtualProbeCalculationParameters::kindLowest);
        return IDOK;
    });
    Run(ID_VIRTUAL_PROBES);
    EXPECT_TRUE(run->IsProbeEnabled(0));
}

TEST_F(RunEditingTest, RunPropertiesRecalculateOnlyWhenBuiltInSensorsWereSwitched)
{
    CVekfile* run = AddRun();
    bool switched = false;
    CScopedCommandRunner<SRunPropertiesRequest> dialog([&switched](SRunPropertiesRequest& request) {
        request.builtInProbesChanged = switched;
        return IDOK;
    });
    const int recalculations = doc.GetRecalculationCount();
    view.Clear();
    Run(ID_RUN_PROPERTIES);
    EXPECT_EQ(doc.GetRecalculationCount(), recalculations);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsEntryModified(0));
    // A sensor shown or hidden: the run is recalculated, redrawn and marked.
    switched = true;
    Run(ID_RUN_PROPERTIES);
    EXPECT_GT(doc.GetRecalculationCount(), recalculations);
    EXPECT_FALSE(view.hints.empty());
    EXPECT_TRUE(doc.IsEntryModified(0));
    (void)run;
}

// The properties dialog's process file: its details go to the process sheet
// hook; a file changed there and accepted is installed in the run by the
// document (recalculated, redrawn, marked); a cancelled dialog changes
// nothing; declined details still carry the bake-chart definition's file
// name into the run's own recipe.
TEST_F(RunEditingTest, RunPropertiesInstallTheProcessFileChangedThere)
{
    CVekfile* run = AddRun();
    ASSERT_TRUE(run->GetProcessFile() && run->GetProcessFile()->GetRecipe());
    run->GetProcessFile()->SetProcessName("/set-ups/line 1.pro");
    run->GetProcessFile()->GetRecipe()->AddAnalysisParameters(new CBakeChartAnalysisParameters);
    std::vector<bool> readOnly;
    bool acceptSheet = false;
    doc.GetSetUpHooks().editProcessFile = [&](CProcessFile& copy, int, bool ro) {
        readOnly.push_back(ro);
        copy.SetProcessName("/set-ups/edited.pro");
        if (auto* chart = dynamic_cast<CBakeChartAnalysisParameters*>(copy.GetRecipe()->FindAnalysisParameters(11, 0)))
            chart->SetFilePath("/charts/cure.bkc");
        return acceptSheet;
    };
    int answer = IDCANCEL;
    // As the dialog does: the details on a scratch copy, the changed copy
    // handed back.
    CScopedCommandRunner<SRunPropertiesRequest> dialog([&](SRunPropertiesRequest& request) {
        EXPECT_FALSE(request.predictionShown);
        EXPECT_TRUE(request.editProcessDetails);
        auto scratch = std::make_unique<CProcessFile>(*request.run->GetProcessFile());
        if (request.editProcessDetails && request.editProcessDetails(*scratch, false))
            request.processFile = std::move(scratch);
        return answer;
    });
    const auto bakeChartPath = [run] {
        return dynamic_cast<CBakeChartAnalysisParameters*>(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(11, 0))
            ->GetFilePath();
    };
    const int recalculations = doc.GetRecalculationCount();
    // Accepted in the sheet, the dialog cancelled.
    acceptSheet = true;
    Run(ID_RUN_PROPERTIES);
    EXPECT_EQ(run->GetProcessFile()->GetProcessName().str(), "/set-ups/line 1.pro");
    EXPECT_EQ(doc.GetRecalculationCount(), recalculations);
    EXPECT_FALSE(doc.IsEntryModified(0));
    // Declined in the sheet: only the bake-chart file name comes over.
    acceptSheet = false;
    answer = IDOK;
    Run(ID_RUN_PROPERTIES);
    EXPECT_EQ(run->GetProcessFile()->GetProcessName().str(), "/set-ups/line 1.pro");
    EXPECT_EQ(bakeChartPath().str(), "/charts/cure.bkc");
    EXPECT_EQ(doc.GetRecalculationCount(), recalculations);
    // Accepted and OK: the run takes the edited file.
    acceptSheet = true;
    view.Clear();
    Run(ID_RUN_PROPERTIES);
    EXPECT_EQ(run->GetProcessFile()->GetProcessName().str(), "/set-ups/edited.pro");
    EXPECT_GT(doc.GetRecalculationCount(), recalculations);
    EXPECT_FALSE(view.hints.empty());
    EXPECT_TRUE(doc.IsEntryModified(0));
    EXPECT_EQ(readOnly, std::vector<bool>(3, false));
}

// Edit Process File works on a copy: accepted for an ordinary run, the run
// takes the whole edited file; for the prediction's run only the edited
// recipe (and the name) comes over, its oven and product stay as they were.
TEST_F(RunEditingTest, EditProcessFileGivesAPredictionOnlyTheRecipe)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    CVekfile* measured = AddRun();
    auto* predictor = new CPredictor;
    predictor->AdoptPredictedRun(MakeRun(2, 40).release());
    CVekfile* predicted = predictor->GetPredictedRun();
    ASSERT_NE(predicted, nullptr);
    doc.SetUpProcessFileDefaults(predicted);
    doc.AppendEntry("", predictor);
    frame.AddRunTab("prediction", "", TRUE, FALSE, -1);
    std::vector<bool> readOnly;
    doc.GetSetUpHooks().editProcessFile = [&](CProcessFile& copy, int, bool ro) {
        readOnly.push_back(ro);
        copy.SetProcessName("/set-ups/edited.pro");
        copy.GetOven()->SetManufacturer("edited oven");
        copy.GetRecipe()->SetName("edited recipe");
        return true;
    };
    struct Row
    {
        int entry;
        CVekfile* run;
        bool prediction;
    };
    for (const Row& row : {Row{0, measured, false}, Row{1, predicted, true}}) {
        doc.SetCurrentEntry(row.entry);
        ASSERT_EQ(doc.IsCurrentPrediction(), row.prediction);
        CProcessFile* before = row.run->GetProcessFile();
        ASSERT_TRUE(before && before->GetOven() && before->GetRecipe());
        const CString oven = before->GetOven()->GetManufacturer();
        ASSERT_NE(oven, CString("edited oven"));
        Run(ID_EDIT_PROCESS_FILE);
        CProcessFile* after = row.run->GetProcessFile();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->GetProcessName().str(), "/set-ups/edited.pro") << row.entry;
        EXPECT_EQ(after->GetRecipe()->GetName(), CString("edited recipe")) << row.entry;
        EXPECT_EQ(after->GetOven()->GetManufacturer(), row.prediction ? oven : CString("edited oven")) << row.entry;
        // The prediction's run keeps its own file object.
        EXPECT_EQ(after == before, row.prediction) << row.entry;
    }
    EXPECT_EQ(readOnly, (std::vector<bool>{false, true}));
    doc.SetCustomizeableFeatures(nullptr);
}

// The area and solar windows of the run's own set-up are kept in the run's
// time while it is edited on the run: accepting Edit Process File leaves them
// where the sheet stored them, however often it is accepted, also when the
// probes' first samples come late; so do the details edited from Run
// Properties. A set-up read from disk still has them moved by that start.
TEST_F(RunEditingTest, EditProcessFileKeepsTheRunsTimeWindowsWhereTheyWereStored)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    CVekfile* run = RunWithWindowAnalyses(4000);
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    const auto windows = [run] {
        CRecipe* now = run->GetProcessFile()->GetRecipe();
        auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(now->FindAnalysisParameters(12, 0));
        auto* solar = dynamic_cast<CSolarAnalysisParameters*>(now->FindAnalysisParameters(28, 0));
        return std::vector<long long>{area->GetStartTime().GetMilliseconds(), area->GetEndTime().GetMilliseconds(),
                                      solar->StartTime.GetMilliseconds(), solar->EndTime.GetMilliseconds()};
    };
    // The sheet's pages store the windows typed on the run: the area window
    // as shown on the graph, the solar one moved by the first samples' start.
    bool typeWindows = true;
    doc.GetSetUpHooks().editProcessFile = [&](CProcessFile& copy, int, bool) {
        if (typeWindows) {
            auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(copy.GetRecipe()->FindAnalysisParameters(12, 0));
            area->UseTimeLimits = 1;
            area->SetStartTime(CMilliseconds(60000));
            area->SetEndTime(CMilliseconds(90000));
            auto* solar = dynamic_cast<CSolarAnalysisParameters*>(copy.GetRecipe()->FindAnalysisParameters(28, 0));
            solar->StartTime = CMilliseconds(24000);
            solar->EndTime = CMilliseconds(44000);
        }
        return true;
    };
    const std::vector<long long> stored{60000, 90000, 24000, 44000};
    Run(ID_EDIT_PROCESS_FILE);
    EXPECT_EQ(windows(), stored);
    typeWindows = false;
    for (int again = 0; again < 2; ++again) {
        Run(ID_EDIT_PROCESS_FILE);
        EXPECT_EQ(windows(), stored) << again;
    }
    // Run Properties: the details edited on the run keep them too; the same
    // windows in a set-up read from disk are counted from the probes' first
    // samples.
    bool loaded = false;
    CScopedCommandRunner<SRunPropertiesRequest> dialog([&](SRunPropertiesRequest& request) {
        auto scratch = std::make_unique<CProcessFile>(*request.run->GetProcessFile());
        if (request.editProcessDetails && request.editProcessDetails(*scratch, false))
            request.processFile = std::move(scratch);
        request.processFileLoaded = loaded;
        return IDOK;
    });
    Run(ID_RUN_PROPERTIES);
    EXPECT_EQ(windows(), stored);
    loaded = true;
    Run(ID_RUN_PROPERTIES);
    EXPECT_EQ(windows(), (std::vector<long long>{64000, 94000, 28000, 48000}));
    doc.SetCustomizeableFeatures(nullptr);
}

// A set-up saved from a run holds its windows counted from that run's
// probes' first samples: put on another run whose probes start later, they
// stand as far after that run's first samples, not moved on by both starts.
TEST_F(RunEditingTest, ASetUpSavedFromARunPlacesItsWindowsOnTheNextRunsProbes)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    // The area window, then the solar one; a missing analysis gives nothing.
    const auto windowsOf = [](CRecipe* recipe) {
        std::vector<long long> windows;
        if (auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(recipe->FindAnalysisParameters(12, 0)))
            windows.insert(windows.end(), {area->StartTime.GetMilliseconds(), area->EndTime.GetMilliseconds()});
        if (auto* solar = dynamic_cast<CSolarAnalysisParameters*>(recipe->FindAnalysisParameters(28, 0)))
            windows.insert(windows.end(), {solar->StartTime.GetMilliseconds(), solar->EndTime.GetMilliseconds()});
        return windows;
    };
    CVekfile* first = RunWithWindowAnalyses(4000);
    CRecipe* recipe = first->GetProcessFile()->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(recipe->FindAnalysisParameters(12, 0));
    area->UseTimeLimits = 1;
    area->StartTime = CMilliseconds(60000);
    area->EndTime = CMilliseconds(90000);
    auto* solar = dynamic_cast<CSolarAnalysisParameters*>(recipe->FindAnalysisParameters(28, 0));
    solar->StartTime = CMilliseconds(24000);
    solar->EndTime = CMilliseconds(44000);

    const std::string path = folder.Path("from-run.pro");
    doc.GetSetUpHooks().promptProcessFileName = [&](bool, const CString&, const auto&) { return CString(path.c_str()); };
    Run(ID_SAVE_PROCESS_FILE_AS);
    // The run itself keeps them in its time.
    EXPECT_EQ(windowsOf(recipe), (std::vector<long long>{60000, 90000, 24000, 44000}));
    CProcessFile saved;
    ASSERT_TRUE(LoadProcessFile(&saved, path.c_str(), 0, 0));
    EXPECT_EQ(windowsOf(saved.GetRecipe()), (std::vector<long long>{56000, 86000, 20000, 40000}));

    CVekfile* second = AddRun();
    StartProbesAt(second, 7000);
    Run(ID_APPLY_PROCESS_FILE);
    ASSERT_EQ(doc.GetVekfile(), second);
    // An oven installation's recipe keeps no solar analysis once opened.
    EXPECT_EQ(windowsOf(second->GetProcessFile()->GetRecipe()), (std::vector<long long>{63000, 93000}));
    doc.SetCustomizeableFeatures(nullptr);
}

// The notes command tells the dialog whether a predicted profile is the
// current entry (and hands it the predictor) and whether the installation
// edits in the simplified form; only an accepted dialog marks the entry.
TEST_F(RunEditingTest, NotesCommandPassesThePredictionAndTheSimplifiedForm)
{
    CVekfile* run = AddRun();
    std::vector<SRunNotesRequest> seen;
    int answer = IDCANCEL;
    CScopedCommandRunner<SRunNotesRequest> dialog([&seen, &answer](SRunNotesRequest& request) {
        seen.push_back(request);
        return answer;
    });
    Run(ID_RUN_NOTES);
    EXPECT_FALSE(doc.IsEntryModified(0));
    doc.SetSimplifiedProcessEditing(true);
    answer = IDOK;
    Run(ID_RUN_NOTES);
    EXPECT_TRUE(doc.IsEntryModified(0));

    auto* predictor = new CPredictor;
    predictor->AdoptPredictedRun(MakeRun(2, 40).release());
    doc.AppendEntry("", predictor);
    frame.AddRunTab("prediction", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(1);
    doc.UpdateEntryTitle(FALSE, 1);
    ASSERT_FALSE(doc.IsEntryModified(1));
    Run(ID_RUN_NOTES);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].run, run);
    EXPECT_FALSE(seen[0].prediction);
    EXPECT_EQ(seen[0].predictor, nullptr);
    EXPECT_FALSE(seen[0].simplified);
    EXPECT_TRUE(seen[1].simplified);
    EXPECT_TRUE(seen[2].prediction);
    EXPECT_EQ(seen[2].predictor, predictor);
    EXPECT_TRUE(doc.IsEntryModified(1));
    EXPECT_EQ(predictor->GetModified(), 1);
}

class CountingTool : public IRunEditTool
{
public:
    bool IsChanged() const override { return false; }
    void Restore() override {}
};

TEST_F(RunEditingTest, EditingWindowsOpenOnce)
{
    AddRun();
    int made = 0;
    CScopedCommandRunner<SEditToolRequest> factory([&made](SEditToolRequest& request) {
        ++made;
        EXPECT_EQ(request.dialogTemplate, 2775);
        request.tool = std::make_unique<CountingTool>();
        return IDOK;
    });
    view.Clear();
    Run(ID_ADJUST_PROBE_ALIGNMENT);
    Run(ID_ADJUST_PROBE_ALIGNMENT);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(doc.IsProbeAlignmentToolOpen());
    EXPECT_EQ(view.Count(kHintEditToolOpened), 1);
    doc.CloseEditTools();
    EXPECT_FALSE(doc.IsProbeAlignmentToolOpen());
}

// The extracted part opens with its full zoom equal to that part.
TEST_F(RunEditingTest, ExtractWritesTheZoomedPart)
{
    CVekfile* run = AddRun(2, 200);
    const CZoom full = run->GetFullZoom();
    const long long start = full.GetStartTime().GetMilliseconds();
    const long long duration = full.GetDuration().GetMilliseconds();
    run->SetUserZoom(CZoom(CMilliseconds(start + duration / 4), CMilliseconds(start + duration / 2),
                           full.GetLowValue(), full.GetHighValue()));
    run->SetZoomMode(3);
    const std::string target = folder.Path("part.vek");
    CScopedCommandRunner<SExtractRequest> dialog([this](SExtractRequest& request) {
        request.folder = CString((folder.Folder() + "/").c_str());
        request.fileName = "part.vek";
        request.openResult = true;
        return IDOK;
    });
    Run(ID_EXTRACT_RUN);
    ASSERT_TRUE(std::filesystem::exists(target));
    ASSERT_EQ(doc.GetEntryCount(), 2);
    const CVekfile* part = doc.GetEntryRun(1);
    ASSERT_NE(part, nullptr);
    const long long partDuration = part->GetFullZoom().GetDuration().GetMilliseconds();
    EXPECT_NEAR(static_cast<double>(partDuration), static_cast<double>(duration / 4), duration / 50.0);
    EXPECT_FALSE(doc.IsEntryModified(0));
    // The part is the file written, with its extension, so that saving it
    // again goes there without asking (and the recent files name it).
    EXPECT_STREQ(part->GetFilename().GetString(), target.c_str());
    EXPECT_EQ(part->GetKeepFilenameOnLoad(), 0);
}

} // namespace kalvix_doc_run_editing_test

namespace kalvix_doc_run_editing_test {

// Mail goes to the desktop's mail client, one argument per text; a PDF is
// sent only when it was written.
TEST_F(RunEditingTest, MailAndPdf)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    doc.SetProgramStarter([&started](const std::string& program, const std::vector<std::string>& arguments) {
        started.emplace_back(program, arguments);
        return true;
    });
    options.SetUse64BitEmailProgram(0);
    doc.SendFileByEmail("/runs/a.vek", "a.vek", "", "service@example.com", "");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, "xdg-email");
    EXPECT_EQ(started[0].second,
              (std::vector<std::string>{"--subject", "a.vek", "--attach", "/runs/a.vek", "service@example.com"}));
    // The installation's mail sender is not there: nothing is sent.
    options.SetUse64BitEmailProgram(1);
    doc.SendFileByEmail("/runs/a.vek", "a.vek", "", "", "");
    EXPECT_EQ(started.size(), 1u);
    {
        // It is there: it is told this program's name, for the title of
        // the boxes it shows, before the message's parameters.
        CFakeAppServices services;
        services.programFolder = folder.Folder().c_str();
        std::filesystem::create_directories(folder.Folder() + "/postrel");
        std::ofstream(folder.Folder() + "/postrel/Postrel") << "sender";
        kalvix::ui::SetApplicationCaption("Kalvix");
        doc.SendFileByEmail("/runs/a.vek", "a.vek", "", "", "");
        kalvix::ui::SetApplicationCaption("");
        ASSERT_EQ(started.size(), 2u);
        EXPECT_EQ(started[1].first, folder.Folder() + "/postrel/Postrel");
        ASSERT_EQ(started[1].second.size(), 2u);
        EXPECT_EQ(started[1].second[0], "--caption=Kalvix");
        EXPECT_EQ(started[1].second[1], MailSenderParameters("/runs/a.vek", "a.vek", "", "", "").GetString());
        std::filesystem::remove_all(folder.Folder() + "/postrel");
        started.pop_back();
    }
    options.SetUse64BitEmailProgram(0);

    AddRun();
    std::vector<SPrintRequest> prints;
    CScopedCommandRunner<SPrintRequest> engine([&prints](SPrintRequest& request) {
        prints.push_back(request);
        return IDOK;
    });
    int answer = 5353;
    CScopedCommandRunner<SPrintToPdfRequest> dialog([this, &answer](SPrintToPdfRequest& request) {
        EXPECT_TRUE(request.isRun);
        request.folder = CString((folder.Folder() + "/").c_str());
        request.fileName = "report.pdf";
        return answer;
    });
    Run(ID_PRINT_TO_PDF);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].output, SPrintRequest::Pdf);
    EXPECT_EQ(started.size(), 1u);   // no file written, no mail
    std::ofstream(folder.Path("report.pdf")) << "%PDF";
    Run(ID_PRINT_TO_PDF);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].second.back(), folder.Path("report.pdf"));
    answer = IDCANCEL;
    Run(ID_PRINT_TO_PDF);
    EXPECT_EQ(prints.size(), 2u);
}

// The one-off reports of what a window handed to the print settings print
// with no run open; the data import's format page prints as the job's kind
// and the program's kind comes back after the dialog.
TEST_F(RunEditingTest, OneOffReportsPrintWithoutAnOpenRun)
{
    CPrintOptions& print = options.GetPrintOptions();
    std::vector<int> printed;
    CScopedCommandRunner<SPrintRequest> engine([&printed, &print](SPrintRequest& request) {
        EXPECT_EQ(request.run, nullptr);
        printed.push_back(print.JobReportType);
        return IDOK;
    });
    print.SetReportType(REPORT_STANDARD);
    Run(ID_PRINT_FROM_TOOLBAR);
    EXPECT_TRUE(printed.empty()) << "nothing open: a run report has nothing to print";
    print.JobReportType = REPORT_SPC_FILE_LIST;
    Run(ID_PRINT_FROM_TOOLBAR);
    EXPECT_EQ(printed, (std::vector<int>{REPORT_SPC_FILE_LIST}));

    print.SetReportType(REPORT_STANDARD);
    CScopedCommandRunner<SDataImportRequest> dialog([this, &print](SDataImportRequest&) {
        print.SetReportType(REPORT_EXPORT_SETTINGS);   // the dialog's print button
        Run(ID_PRINT_FROM_TOOLBAR);
        return IDCANCEL;
    });
    Run(ID_IMPORT_DATA_FILE);
    EXPECT_EQ(printed.back(), REPORT_EXPORT_SETTINGS);
    EXPECT_EQ(print.ReportType, REPORT_STANDARD);
    EXPECT_EQ(print.JobReportType, REPORT_STANDARD) << "the next print is the program's own kind again";
}

// A run opened from a bare file name is sent with the full path the recent
// files know; without one nothing is sent.
TEST_F(RunEditingTest, SendingARunOpenedByItsBareName)
{
    std::vector<std::vector<std::string>> sent;
    doc.SetProgramStarter([&sent](const std::string&, const std::vector<std::string>& arguments) {
        sent.push_back(arguments);
        return true;
    });
    options.SetUse64BitEmailProgram(0);
    std::unique_ptr<CVekfile> run = MakeRun(2, 20);
    doc.SetUpProcessFileDefaults(run.get());
    doc.AppendEntry("bare.vek", run.release());
    frame.AddRunTab("bare", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(doc.GetEntryCount() - 1);
    ASSERT_FALSE(doc.IsEntryModified(doc.GetEntryCount() - 1));
    doc.SendCurrentFile();
    EXPECT_TRUE(sent.empty());
    const std::string full = folder.Path("BARE.vek");
    std::ofstream(full) << "run";
    std::ofstream(folder.Path("other.vek")) << "run";
    options.AddRecentFile(folder.Path("other.vek").c_str(), "other");
    options.AddRecentFile(full.c_str(), "bare");
    doc.SendCurrentFile();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(std::find(sent[0].begin(), sent[0].end(), full), sent[0].end());

    // A file listed under the run's name wins over a path that only ends in it.
    const std::string listed = folder.Path("renamed.vek");
    std::ofstream(listed) << "run";
    options.AddRecentFile(listed.c_str(), "bare.vek");
    options.AddRecentFile(full.c_str(), "bare");
    doc.SendCurrentFile();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(std::find(sent[1].begin(), sent[1].end(), listed), sent[1].end());
    EXPECT_EQ(std::find(sent[1].begin(), sent[1].end(), full), sent[1].end());
}

} // namespace kalvix_doc_run_editing_test

namespace kalvix_doc_run_editing_test {

TEST_F(RunEditingTest, ScannerFileImport)
{
    const std::string path = folder.Path("scan.txt");
    std::ofstream(path) << "StartOfDataAtLine 4\nNumberOfLines: 2\nNumberOfPixels: 3\n1\t2\t3\t\n4\t5\t6\t\n";
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {CString(path.c_str())};
            return true;
        });
    view.Clear();
    Run(ID_IMPORT_SCANNER_FILE);
    // Three rows of two: the grid holds them column by column.
    const CScannerDataGrid& grid = doc.GetScannerData();
    ASSERT_EQ(grid.GetRowCount(), 3);
    ASSERT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(*grid.GetCell(0, 2), 3);
    EXPECT_EQ(*grid.GetCell(1, 2), 6);
    EXPECT_EQ(options.GetShowScannerImportWindow(), 1);
    EXPECT_EQ(view.hints, std::vector<int>{kHintOptionsChanged});
    // A second file replaces the first; a huge header is refused with a
    // message and leaves no matrix.
    std::ofstream(path) << "StartOfDataAtLine 1\nNumberOfLines: 90000\nNumberOfPixels: 90000\n1\t\n";
    int messages = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes([&messages](const kalvix::ui::SMessageBoxRequest&) {
        ++messages;
        return IDOK;
    });
    EXPECT_EQ(doc.ImportScannerFile(path.c_str()), 0);
    EXPECT_TRUE(doc.GetScannerData().IsEmpty());
    EXPECT_EQ(messages, 1);
}

// File > Import > Data File in a food installation: the imported retort
// trace comes without a set-up and takes the installation's default one,
// whose F0 settings read a retort at once (F0 at 121.1 degrees, z 10, D 0.21
// min, chosen) beside the pasteurisation default; in Fahrenheit the same
// temperatures are whole Fahrenheit degrees. An oven installation's runs have
// no F0 settings.
TEST_F(RunEditingTest, AFoodInstallationsImportedRunReadsF0AtTheRetortsTemperature)
{
    const std::string path = folder.Path("retort.txt");
    std::ofstream(path, std::ios::binary)
        << "#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
           "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n#number of enabled probes = 2\r\n"
           "20;20\r\n121.1;120\r\n121.1;120\r\n40;40\r\n";
    CUnitsFormatter formatter;
    const struct
    {
        const char* name;
        int family, unit;
        double sterilisation, z, pasteurisation;
    } cases[] = {
        {"food, Celsius", kProductFood, 0, 121.1, 10.0, 63.0},
        {"food, Fahrenheit", kProductFood, 1, 250.0, 18.0, 145.0},
        {"oven", kProductOven, 0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.SetProductFamily(c.family);
        options.SetTemperatureUnit(c.unit);
        CCustomizeableFeatures features(c.family);
        features.BuildDefaults();
        doc.SetCustomizeableFeatures(&features);
        // The dialog's OK: the file imported as a new run.
        CScopedCommandRunner<SDataImportRequest> dialog([&](SDataImportRequest& request) {
            CCSVImport import(CString(path.c_str()));
            import.SetUnitsFormatter(&formatter);
            request.run = import.ImportRun().release();
            return request.run != nullptr ? IDOK : IDCANCEL;
        });
        Run(ID_IMPORT_DATA_FILE);
        CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run->GetRecipe(), nullptr);
        const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(
            run->GetRecipe()->FindAnalysisParameters(CF0AnalysisParameters::kTypeCode, 0));
        if (c.family != kProductFood) {
            EXPECT_EQ(f0, nullptr);
            continue;
        }
        ASSERT_NE(f0, nullptr);
        ASSERT_EQ(f0->GetLethalityParametersCount(), 2);
        const double toShown = c.unit == 0 ? 1.0 : 1.8;
        const double offset = c.unit == 0 ? 0.0 : 32.0;
        EXPECT_NEAR(f0->GetReferenceTemperature(0).GetCelsius() * toShown + offset, c.sterilisation, 1e-6);
        EXPECT_NEAR(f0->GetZValue(0).GetCelsius() * toShown, c.z, 1e-6);
        EXPECT_EQ(f0->GetDValue(0).GetMilliseconds(), 12600);
        EXPECT_EQ(f0->GetSelectedSet(), 0);
        EXPECT_NEAR(f0->GetReferenceTemperature(1).GetCelsius() * toShown + offset, c.pasteurisation, 1e-6);
    }
    options.SetTemperatureUnit(0);
    doc.SetProductFamily(kProductOven);
    doc.SetCustomizeableFeatures(nullptr);
}

// A text profile whose second probe starts 20 s after the first: an oven
// installation aligns it by time (its alignment offset), a reflow
// installation by its place in the probe map, 20 s of conveyor behind the
// first probe, and starts the oven where the front probe enters it.
TEST_F(RunEditingTest, ImportedProbesAlignByTimeOrByTheirProbeMapPlace)
{
    const std::string path = folder.Path("late probe.txt");
    std::ofstream(path, std::ios::binary)
        << "#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
           "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n#time column = 1\r\n#number of enabled probes = 2\r\n"
           "00:00:00;100;\r\n00:00:10;110;\r\n00:00:20;120;200\r\n00:00:30;130;210\r\n";
    CUnitsFormatter formatter;
    for (const int family : {int(kProductOven), int(kProductReflow)}) {
        SCOPED_TRACE(family);
        doc.SetProductFamily(family);
        CCustomizeableFeatures features(family);
        features.BuildDefaults();
        doc.SetCustomizeableFeatures(&features);
        CCSVImport import(CString(path.c_str()));
        import.SetUnitsFormatter(&formatter);
        std::unique_ptr<CVekfile> run = import.ImportRun();
        ASSERT_NE(run, nullptr) << import.GetErrorText().GetString();
        ASSERT_EQ(run->GetProbeCount(), 2);
        CProduct* product = run->GetProduct();
        ASSERT_NE(product, nullptr) << "the document's set-up";
        ASSERT_GE(product->GetProbeMapEntryCount(), 2);
        const double behind = run->DurationToDistance(CMilliseconds(20000));
        ASSERT_GT(behind, 0.0) << "a conveyor to carry the probes";
        const double first = product->GetProbeMapEntry(0)->GetX().GetMillimeters();
        const double second = product->GetProbeMapEntry(1)->GetX().GetMillimeters();
        if (family == kProductOven) {
            EXPECT_EQ(run->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), -20000);
            EXPECT_EQ(first, second) << "the map as the set-up has it";
        } else {
            EXPECT_EQ(run->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), 0);
            EXPECT_NEAR(first - second, behind, 0.01);
            EXPECT_NEAR(second, 0.0, 1e-9) << "the rearmost probe at 0";
            ASSERT_NE(run->GetRecipe(), nullptr);
            EXPECT_EQ(run->GetRecipe()->GetOvenStart().GetTime().GetMilliseconds(), -20000)
                << "where the front probe enters";
        }
        doc.SetCustomizeableFeatures(nullptr);
    }
}

TEST_F(RunEditingTest, ImportedRunsBecomeEntries)
{
    CScopedCommandRunner<SDataImportRequest> dialog([](SDataImportRequest& request) {
        request.run = MakeRun(2, 20).release();
        request.run->SetFilename("imported");
        return IDOK;
    });
    options.GetPrintOptions().ReportType = 3;
    Run(ID_IMPORT_DATA_FILE);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), 0);
    EXPECT_TRUE(doc.IsEntryModified(0));
    EXPECT_EQ(options.GetPrintOptions().ReportType, 3);
    // A run the clipboard wizard makes becomes an entry of its own, also
    // beside a current run; a merge into the current run adds none.
    int offered = 0;
    bool newRun = true;
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    CScopedCommandRunner<SClipboardImportRequest> clipboard([&](SClipboardImportRequest& request) {
        ++offered;
        EXPECT_EQ(request.current, doc.GetVekfile());
        if (newRun)
            request.newRun = MakeRun(2, 20).release();
        return IDOK;
    });
    Run(ID_IMPORT_MEASUREMENTS);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(doc.GetEntryCount(), 2);
    // The pasted run came without a set-up and takes the default one.
    ASSERT_NE(doc.GetVekfile(), nullptr);
    EXPECT_NE(doc.GetVekfile()->GetProcessFile(), nullptr);
    newRun = false;
    Run(ID_IMPORT_MEASUREMENTS);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(doc.GetEntryCount(), 2);
    doc.SetCustomizeableFeatures(nullptr);
}

} // namespace kalvix_doc_run_editing_test

namespace kalvix_doc_run_editing_test {

// An imported run keeps the oven start it came with under its default
// set-up, its probe labels go into the set-up's product, and a run of one
// logger of several shows that logger's number on its tab.
TEST_F(RunEditingTest, AnImportedRunKeepsItsOvenStartLabelsAndLoggerNumber)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    const struct
    {
        const char* name;
        long long ovenStartMs;
        WORD logger;
    } cases[] = {
        {"started 30 s in, logger 3", 30000, 3},
        {"started at once, no logger number", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.loggerMarks.clear();
        CScopedCommandRunner<SDataImportRequest> dialog([&c](SDataImportRequest& request) {
            request.run = MakeRun(2, 20).release();
            request.run->SetFilename("imported");
            request.run->SetStartTimes(CMilliseconds(c.ovenStartMs));
            request.run->SetLoggerNumber(c.logger);
            request.run->GetProbeResult(0)->SetLabel("Top");
            request.run->GetProbeResult(1)->SetLabel("Bottom");
            return IDOK;
        });
        Run(ID_IMPORT_DATA_FILE);
        CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), c.ovenStartMs);
        const CProduct* product = run->GetProduct();
        ASSERT_NE(product, nullptr);
        ASSERT_GE(product->GetProbeMapEntryCount(), 2);
        EXPECT_EQ(product->GetProbeMapEntry(0)->GetLabel(), CString("Top"));
        EXPECT_EQ(product->GetProbeMapEntry(1)->GetLabel(), CString("Bottom"));
        if (c.logger > 0) {
            ASSERT_EQ(frame.loggerMarks.size(), 1u);
            EXPECT_EQ(frame.loggerMarks[0].second, c.logger);
        } else {
            EXPECT_TRUE(frame.loggerMarks.empty());
        }
    }
    doc.SetCustomizeableFeatures(nullptr);
}

TEST_F(RunEditingTest, HelpAndManualFiles)
{
    CFakeAppServices services;
    services.programFolder = folder.Folder().c_str();
    std::vector<CString> opened;
    doc.SetFileOpener([&opened](const CString& path) {
        opened.push_back(path);
        return true;
    });
    // Without the folder nothing opens, and the user is told.
    std::vector<std::string> told;
    kalvix::ui::CScopedMessageBoxHandler boxes([&told](const kalvix::ui::SMessageBoxRequest& request) {
        told.emplace_back(request.text);
        return IDOK;
    });
    Run(ID_OPEN_QUICK_REFERENCE);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Quick Reference Guide is not installed"), std::string::npos) << told[0];
    std::filesystem::create_directories(folder.Path("Manual"));
    std::ofstream(folder.Path("Manual/KM200 Guide.pdf")) << "%PDF";
    std::ofstream(folder.Path("Manual/KM100 Manual.pdf")) << "%PDF";
    std::ofstream(folder.Path("Manual/Other.pdf")) << "%PDF";
    Run(ID_OPEN_MANUAL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CString(folder.Path("Manual/KM100 Manual.pdf").c_str()));
    EXPECT_EQ(told.size(), 1u) << "a manual that opens is not said";
    Run(ID_HELP_TOPIC);
    Run(ID_HELP_SURVEY_TOPIC);
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{3393, 3394}));
    int browsers = 0;
    CScopedCommandRunner<SManualsBrowserRequest> browser([&browsers](SManualsBrowserRequest&) {
        ++browsers;
        return IDCANCEL;
    });
    Run(ID_MANUALS_BROWSER);
    EXPECT_EQ(browsers, 1);
}

} // namespace kalvix_doc_run_editing_test

namespace kalvix_doc_run_editing_test {

TEST_F(RunEditingTest, LanguageChoice)
{
    // The dialog: the language in use selected, OK stores the row chosen.
    CChangeLanguageDlg dialog({2, 5}, 5, &options, true);
    EXPECT_EQ(dialog.GetSelectedRow(), 1);
    CTimer* timer = dialog.GetAutoCancelTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetInterval(), 120000u);
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
        timer->OnTimer(1);   // two minutes without an answer
        return dialog.GetEndCode();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(options.GetCurrentlySelectedLanguage(), 99);

    // Each row shows its language's flag; a language whose flag is not
    // installed shows its letters, and a code without a flag of its own
    // shows the first language's.
    std::vector<UINT> asked;
    kalvix::ui::CScopedBitmapSource flags([&asked](UINT id, QImage& image) {
        asked.push_back(id);
        if (id != 3417 && id != 3425)
            return false;
        image = QImage(40, 24, QImage::Format_RGB32);
        image.fill(Qt::red);
        return true;
    });
    CChangeLanguageDlg flagged({2, 5, 99}, 2, &options, false);
    EXPECT_EQ(asked, (std::vector<UINT>{3414, 3417, 3425}));
    EXPECT_TRUE(flagged.GetFlagAt(0).isNull());
    EXPECT_FALSE(flagged.GetFlagAt(1).isNull());
    EXPECT_FALSE(flagged.GetFlagAt(2).isNull());
    EXPECT_EQ(flagged.GetSelectedRow(), 0);

    // The command switches only to another language.
    std::vector<int> switched;
    doc.GetApplicationHooks().languages = [](std::vector<int>& languages, int& current) {
        languages = {2, 5};
        current = 2;
    };
    doc.GetApplicationHooks().setLanguage = [&switched](int code) { switched.push_back(code); };
    int chosen = 5;
    CScopedCommandRunner<SLanguageChoiceRequest> choice([this, &chosen](SLanguageChoiceRequest& request) {
        EXPECT_EQ(request.languages, (std::vector<int>{2, 5}));
        options.SetCurrentlySelectedLanguage(chosen);
        return IDOK;
    });
    Run(ID_CHANGE_LANGUAGE);
    chosen = 2;
    Run(ID_CHANGE_LANGUAGE);
    EXPECT_EQ(switched, std::vector<int>{5});
}

} // namespace kalvix_doc_run_editing_test

namespace kalvix_doc_run_editing_test {

// The set-up wizards get their objects; without a registered wizard the
// commands show nothing and change nothing.
TEST_F(RunEditingTest, SetUpWizardsThroughTheirRunners)
{
    AddRun();
    const int entries = doc.GetEntryCount();
    Run(ID_PROCESS_SETUP_WIZARD);
    Run(ID_RECIPE_SETUP_WIZARD);
    EXPECT_EQ(doc.GetEntryCount(), entries);
    bool hadRecipeAndOven = false;
    CScopedCommandRunner<SProcessSetupWizardRequest> process([&](SProcessSetupWizardRequest& request) {
        hadRecipeAndOven = request.file != nullptr && request.file->GetRecipe() != nullptr
                           && request.file->GetOven() != nullptr && request.productFamily == kProductOven;
        return IDCANCEL;
    });
    doc.SetProductFamily(kProductOven);
    Run(ID_PROCESS_SETUP_WIZARD);
    EXPECT_TRUE(hadRecipeAndOven);
    CString proposedOven("unset");
    int recipeAnswer = IDOK;
    CScopedCommandRunner<SRecipeSetupWizardRequest> recipe([&](SRecipeSetupWizardRequest& request) {
        proposedOven = request.ovenPath;
        request.savedPath = "recipes/new.rcp";
        return recipeAnswer;
    });
    EXPECT_EQ(doc.RunRecipeSetupWizard(CString()), CString("recipes/new.rcp"));
    EXPECT_EQ(proposedOven, CString());
    // A recipe for a chosen oven: the wizard is told the oven; cancelled,
    // nothing was made.
    EXPECT_EQ(doc.CreateRecipeForOven("ovens/line.ovn"), CString("recipes/new.rcp"));
    EXPECT_EQ(proposedOven, CString("ovens/line.ovn"));
    recipeAnswer = IDCANCEL;
    EXPECT_EQ(doc.CreateRecipeForOven("ovens/line.ovn"), CString());
    CScopedCommandRunner<STargetProfileWizardRequest> target([](STargetProfileWizardRequest& request) {
        request.profileFileName = "target.tol";
        return IDOK;
    });
    EXPECT_EQ(doc.RunTargetProfileWizard("curve.tol"), CString("target.tol"));
    int ovens = 0;
    CScopedCommandRunner<SOvenSetupWizardRequest> oven([&ovens](SOvenSetupWizardRequest& request) {
        ovens += request.oven == nullptr && request.path.IsEmpty() ? 1 : 0;
        return IDCANCEL;
    });
    Run(ID_OVEN_SETUP_WIZARD);
    EXPECT_EQ(ovens, 1);
    EXPECT_FALSE(doc.IsEntryModified(0));
}

// A process made with the process wizard while a run is open becomes that
// run's, read back from the file the wizard saved: the run is calculated
// with its recipe, marked changed and its views told. Given up, the wizard
// leaves the run as it was.
TEST_F(RunEditingTest, TheProcessWizardGivesTheCurrentRunItsNewProcess)
{
    doc.SetProductFamily(kProductOven);
    AddRun();
    CVekfile* run = AddRun();
    ASSERT_EQ(doc.GetVekfile(), run);
    const CString before = run->GetProcessFile()->GetProcessName();
    const CString path(folder.Path("made.pro").c_str());
    int answer = IDCANCEL;
    CScopedCommandRunner<SProcessSetupWizardRequest> wizard([&](SProcessSetupWizardRequest& request) {
        request.file->GetRecipe()->SetName("Made in the wizard");
        EXPECT_TRUE(SaveProcessFile(request.file, path));
        request.file->SetProcessName(path);
        return answer;
    });
    Run(ID_PROCESS_SETUP_WIZARD);
    EXPECT_EQ(run->GetProcessFile()->GetProcessName(), before);
    EXPECT_FALSE(doc.IsEntryModified(doc.GetCurrentIndex()));

    answer = IDOK;
    view.Clear();
    Run(ID_PROCESS_SETUP_WIZARD);
    EXPECT_EQ(doc.GetVekfile(), run);
    EXPECT_EQ(run->GetProcessFile()->GetProcessName(), path);
    EXPECT_EQ(run->GetRecipe()->GetName(), CString("Made in the wizard"));
    EXPECT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));
    EXPECT_FALSE(doc.IsEntryModified(0)) << "the other run keeps its process";
    EXPECT_FALSE(view.hints.empty()) << "the views are told";
}

} // namespace kalvix_doc_run_editing_test

namespace kalvix_doc_run_editing_test {
namespace {

// Every value the analyses of the run and of its overlays report.
std::vector<double> AnalysisValues(CVekfile& run)
{
    std::vector<double> values;
    AppendAnalysisValues(run, run.GetProbeCount(), values);
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run.GetOverlay(i))
            AppendAnalysisValues(*overlay, overlay->GetProbeCount(), values);
    return values;
}

// What the readings as they now stand give: a copy of the run calculated
// afresh.
std::vector<double> Recalculated(const CVekfile& run)
{
    std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(run));
    copy->ResetResultsSets(false, false, 99);
    copy->CalculateRun(true, false, 99);
    return AnalysisValues(*copy);
}

double Highest(const CProbeResult& probe)
{
    double highest = -1e300;
    const CMeasurements* values = probe.GetMeasurements();
    for (int i = 0; values != nullptr && i < values->GetCount(); ++i)
        if (IsValidFiniteValue(values->GetValue(i)) && !IsUnsetSample(values->GetValue(i)))
            highest = std::max(highest, values->GetValue(i));
    return highest;
}

// The maximum the run's maximum/minimum analysis reports for the probe.
double ReportedMaximum(const CVekfile& run, int probe)
{
    for (int i = 0; i < run.GetResultsSetCount(); ++i) {
        const CResultsSet* set = run.GetResultsSet(i);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a) {
            const CAnalysis* analysis = set->GetAnalysis(a);
            CAnalysisResults* results = analysis != nullptr && analysis->GetType() == CMaximumMinimumAnalysis::kType
                                            ? analysis->GetResults()
                                            : nullptr;
            double value = 0.0;
            if (const CResult* result = results != nullptr ? results->GetResult(probe) : nullptr;
                result != nullptr && result->GetValue(0x1u, value))
                return value;
        }
    }
    return kUnsetValue;
}

// Every command that edits a run's readings, on a run with an analysis of
// every kind and an overlay, through the document's command and the windows
// it opens (the edit-points dialog itself, scripted).
class RunReadingsEditTest : public RunEditingTest
{
protected:
    RunReadingsEditTest()
    {
        m_app.options = &options;
        m_app.unitsFormatter = &formatter;
        InstallRunEditToolWindows(doc, &frame.window);
        m_features.BuildDefaults();
        doc.SetCustomizeableFeatures(&m_features);
        doc.SetProductFamily(kProductOven);
        doc.BuildAnalysisCatalogue();
    }
    ~RunReadingsEditTest() override { doc.SetCustomizeableFeatures(nullptr); }

    CVekfile* EveryAnalysisRun()
    {
        CVekfile* run = AddRunEntry(MakeRun(3, 200, 1), "edited" + std::to_string(doc.GetEntryCount()) + ".vek");
        every_kind::AddEveryKindParameters(*run->GetProcessFile()->GetRecipe(), {}, false);
        EXPECT_EQ(doc.AddDefaultAnalyses(run), 1);
        doc.RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});
        doc.UpdateEntryTitle(FALSE, doc.GetCurrentIndex());
        return run;
    }
    // Edit > Edit Run Points, the dialog scripted, then OK or Cancel.
    void EditPoints(const std::function<void(CEditVekfilePointsDlg&)>& script, bool ok = true)
    {
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& opened) {
            auto& dialog = dynamic_cast<CEditVekfilePointsDlg&>(opened);
            script(dialog);
            if (ok)
                dialog.OnOK();
            else
                dialog.OnCancel();
            return dialog.result();
        });
        Run(ID_EDIT_RUN_POINTS);
    }
    static void Type(CEditVekfilePointsDlg& dialog, int row, int column, const char* text)
    {
        dialog.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), CString(text));
    }
    static double Reading(const CVekfile& run, int probe, int sample)
    {
        return run.GetProbeResult(probe)->GetMeasurements()->GetValue(sample);
    }

    CUnitsFormatter formatter;

private:
    // The marker texts the buttons put in a cell.
    CScopedStringTable m_markerTexts{{{33101, "Gap"}, {33102, "Below"}, {33103, "No value"}, {33104, "Event"},
                                      {33105, "Unplugged"}, {33106, "Broken"}, {33107, "Above"}, {33108, "Bad probe"}}};
    CFakeAppServices m_app;
    CCustomizeableFeatures m_features{kProductOven};
};

// Each edit leaves every analysis of the run and of its overlay with what a
// calculation of the edited readings gives (the maximum/minimum's maximum
// among them checked against the readings themselves), marks the run
// changed and tells the views; the recorded readings are kept. Edit > Undo
// then takes each command back: every reading of the run and its overlay,
// the recorded copies and every analysis as they were before it.
TEST_F(RunReadingsEditTest, EveryEditRecalculatesEveryAnalysisOfTheRunAndItsOverlays)
{
    struct Case
    {
        const char* name;
        std::function<void(CVekfile&)> edit;
        std::function<void(const CVekfile&, double recorded)> check;
        bool changesResults = true;
        int commands = 1;   // the commands the edit takes, each undone
        // Readings the run holds before the command (a peak to smooth away).
        std::function<void(CVekfile&)> prepare = nullptr;
    };
    // Every reading of the run and of its overlays, probe by probe.
    const auto readings = [](const CVekfile& run) {
        std::vector<std::vector<double>> all;
        std::vector<const CVekfile*> runs{&run};
        for (int i = 0; i < run.GetOverlayCount(); ++i)
            runs.push_back(run.GetOverlay(i));
        for (const CVekfile* r : runs)
            for (int p = 0; p < r->GetProbeCount(); ++p) {
                const CMeasurements* values = r->GetProbeResult(p)->GetMeasurements();
                all.emplace_back();
                for (int i = 0; values != nullptr && i < values->GetCount(); ++i)
                    all.back().push_back(values->GetValue(i));
            }
        return all;
    };
    const Case cases[] = {
        {"typed reading", [this](CVekfile&) { EditPoints([](CEditVekfilePointsDlg& d) { Type(d, 1, 1, "300"); }); },
         [](const CVekfile& run, double) { EXPECT_DOUBLE_EQ(Reading(run, 0, 0), 300.0); }},
        {"pasted readings",
         [this](CVekfile&) {
             QGuiApplication::clipboard()->setText(QStringLiteral("300\t280"));
             EditPoints([](CEditVekfilePointsDlg& d) {
                 d.GetGrid()->SetCurrentCell(1, 1);
                 d.OnPaste();
             });
         },
         [](const CVekfile& run, double) {
             EXPECT_DOUBLE_EQ(Reading(run, 0, 0), 300.0);
             EXPECT_DOUBLE_EQ(Reading(run, 1, 0), 280.0);
         }},
        {"marker",
         [this](CVekfile&) {
             EditPoints([](CEditVekfilePointsDlg& d) {
                 d.GetGrid()->SetCurrentCell(200, 1);
                 d.OnMarker(7);
             });
         },
         [](const CVekfile& run, double) { EXPECT_DOUBLE_EQ(Reading(run, 0, 199), kUnsetBrokenConnection); }},
        {"offset, then Cancel",
         [this](CVekfile&) {
             EditPoints([](CEditVekfilePointsDlg& d) {
                 d.GetOffsetEdit()->setText("95");
                 d.OnAddOffset();
             }, false);
         },
         [](const CVekfile& run, double recorded) { EXPECT_DOUBLE_EQ(Reading(run, 0, 0), recorded + 95.0); }},
        {"removed samples",
         [this](CVekfile&) {
             EditPoints([](CEditVekfilePointsDlg& d) {
                 d.GetRemoveFirstEdit()->setText("150");
                 d.GetRemoveLastEdit()->setText("199");
                 d.OnRemove();
             });
         },
         [](const CVekfile& run, double) { EXPECT_EQ(run.GetProbeResult(0)->GetMeasurements()->GetCount(), 150); }},
        {"overlay reading", [this](CVekfile&) { EditPoints([](CEditVekfilePointsDlg& d) { Type(d, 1, 4, "300"); }); },
         [](const CVekfile& run, double) {
             EXPECT_DOUBLE_EQ(run.GetOverlayProbeResult(0, 0, false, true)->GetMeasurements()->GetValue(0), 300.0);
         }},
        {"swapped probes",
         [this](CVekfile&) {
             CScopedCommandRunner<SSwapProbesRequest> swap(
                 [](SSwapProbesRequest& r) { return r.run->SwapProbes(0, 2) ? IDOK : IDCANCEL; });
             Run(ID_SWAP_PROBES);
         },
         [](const CVekfile& run, double) { EXPECT_GT(Highest(*run.GetProbeResult(0)), 300.0); }},
        {"smoothed probes",
         [this](CVekfile&) {
             CScopedCommandRunner<SSmoothingRequest> smooth([](SSmoothingRequest& r) {
                 const std::vector<int> factors{3, 3, 3};
                 r.run->ApplySmoothing(&factors, 0);
                 return IDOK;
             });
             Run(ID_SMOOTHING);
         },
         [](const CVekfile& run, double) { EXPECT_LT(Highest(*run.GetProbeResult(0)), 300.0); }, true, 1,
         [](CVekfile& run) { run.GetProbeResult(0)->GetMeasurements()->SetValue(100, 300.0); }},
        {"recorded data restored",
         [this](CVekfile&) {
             EditPoints([](CEditVekfilePointsDlg& d) { Type(d, 1, 1, "300"); });
             Run(ID_RESTORE_RECORDED_DATA);
         },
         [](const CVekfile& run, double recorded) {
             EXPECT_DOUBLE_EQ(Reading(run, 0, 0), recorded);
             EXPECT_FALSE(run.HasBackupProbeResults());
         },
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile* run = EveryAnalysisRun();
        if (c.prepare) {
            c.prepare(*run);
            run->InvalidateProbeCaches();
            doc.RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});
        }
        const double recorded = Reading(*run, 0, 0);
        const std::vector<double> before = AnalysisValues(*run);
        const auto readingsBefore = readings(*run);
        ASSERT_FALSE(doc.IsEntryModified(doc.GetCurrentIndex()));
        EXPECT_FALSE(doc.GetCommandState().runReadingsEditToUndo);
        view.Clear();
        c.edit(*run);
        c.check(*run, recorded);
        if (c.changesResults)
            EXPECT_NE(AnalysisValues(*run), before) << "the edit changes what the analyses give";
        else
            EXPECT_EQ(AnalysisValues(*run), before);
        EXPECT_EQ(AnalysisValues(*run), Recalculated(*run));
        EXPECT_DOUBLE_EQ(ReportedMaximum(*run, 0), Highest(*run->GetProbeResult(0)));
        EXPECT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));
        EXPECT_GE(view.Count(kHintRunRecalculated), 1);

        const auto edited = readings(*run);
        for (int undo = 0; undo < c.commands; ++undo) {
            EXPECT_TRUE(doc.GetCommandState().runReadingsEditToUndo);
            Run(ID_EDIT_UNDO);
            if (undo + 1 < c.commands) {
                EXPECT_NE(readings(*run), edited) << "the last command is taken back first";
            }
        }
        EXPECT_FALSE(doc.GetCommandState().runReadingsEditToUndo) << "nothing left to take back";
        EXPECT_EQ(readings(*run), readingsBefore);
        EXPECT_FALSE(run->HasBackupProbeResults()) << "the copies kept for the edit go with it";
        EXPECT_EQ(AnalysisValues(*run), before);
        EXPECT_EQ(AnalysisValues(*run), Recalculated(*run));
        EXPECT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));
    }
}

// The logger's readings are kept with the run from its first edit on: saved
// and opened again, Restore Recorded Data brings every edited sample back,
// and the audit trail names the edit and the restore. A dialog given up
// without a change keeps nothing and changes nothing.
TEST_F(RunReadingsEditTest, RestoreRecordedDataAfterSavingAndOpeningAgain)
{
    CVekfile* run = EveryAnalysisRun();
    const double recorded0 = Reading(*run, 0, 0);
    const double recorded1 = Reading(*run, 1, 5);
    EditPoints([](CEditVekfilePointsDlg& d) { Type(d, 1, 1, "300"); }, false);
    EXPECT_FALSE(run->HasBackupProbeResults());
    EXPECT_FALSE(doc.IsEntryModified(doc.GetCurrentIndex()));
    EXPECT_DOUBLE_EQ(Reading(*run, 0, 0), recorded0);

    EditPoints([](CEditVekfilePointsDlg& d) {
        Type(d, 1, 1, "300");
        Type(d, 6, 2, "250");
    });
    ASSERT_DOUBLE_EQ(Reading(*run, 0, 0), 300.0);
    ASSERT_TRUE(run->HasBackupProbeResults());
    // A second edit keeps the first copy: still the logger's readings.
    EditPoints([](CEditVekfilePointsDlg& d) { Type(d, 1, 1, "310"); });
    const std::string path = folder.Path("saved.vek");
    ASSERT_TRUE(WriteSampleRun(run, path.c_str()));

    ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
    CVekfile* reopened = doc.GetVekfile();
    ASSERT_NE(reopened, run);
    EXPECT_DOUBLE_EQ(Reading(*reopened, 0, 0), 310.0);
    EXPECT_DOUBLE_EQ(ReportedMaximum(*reopened, 0), 310.0);
    const int entries = AuditEntries(*reopened);
    Run(ID_RESTORE_RECORDED_DATA);
    EXPECT_DOUBLE_EQ(Reading(*reopened, 0, 0), recorded0);
    EXPECT_DOUBLE_EQ(Reading(*reopened, 1, 5), recorded1);
    EXPECT_DOUBLE_EQ(ReportedMaximum(*reopened, 0), Highest(*reopened->GetProbeResult(0)));
    EXPECT_EQ(AnalysisValues(*reopened), Recalculated(*reopened));
    EXPECT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));
    ASSERT_EQ(AuditEntries(*reopened), entries + 1);
    std::vector<int> codes;
    for (int i = 0; i < AuditEntries(*reopened); ++i)
        codes.push_back(reopened->GetAuditTrail()->GetEntry(i)->GetEventCode());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 14), 2) << "each edit";
    EXPECT_EQ(codes.back(), 16) << "the restore";
}

// Smoothing after an edit smooths the edited readings of a probe not
// smoothed before; Restore Recorded Data then takes both back.
TEST_F(RunReadingsEditTest, SmoothingKeepsAnEditAndRestoreTakesBothBack)
{
    CVekfile* run = EveryAnalysisRun();
    const double recorded = Reading(*run, 0, 100);
    EditPoints([](CEditVekfilePointsDlg& d) { Type(d, 101, 1, "300"); });
    ASSERT_DOUBLE_EQ(Reading(*run, 0, 100), 300.0);
    CScopedCommandRunner<SSmoothingRequest> smooth([](SSmoothingRequest& r) {
        const std::vector<int> factors{0, 3, 0};
        r.run->ApplySmoothing(&factors, 0);
        return IDOK;
    });
    Run(ID_SMOOTHING);
    EXPECT_DOUBLE_EQ(Reading(*run, 0, 100), 300.0) << "probe 1 not smoothed keeps its edit";
    Run(ID_RESTORE_RECORDED_DATA);
    EXPECT_DOUBLE_EQ(Reading(*run, 0, 100), recorded);
    EXPECT_EQ(run->GetSmoothingFactor(1), 0);
}

// A virtual probe is made again from the edited readings.
TEST_F(RunReadingsEditTest, AVirtualProbeFollowsAnEditedReading)
{
    CVekfile* run = AddRun(3, 50);
    CScopedCommandRunner<SVirtualProbesRequest> definitions([](SVirtualProbesRequest& request) {
        request.run->ClearDerivedProbeParameters(false);
        request.run->AddDerivedProbe(1, {1, 1, 0}, CVirtualProbeCalculationParameters::kindMean);
        return IDOK;
    });
    Run(ID_VIRTUAL_PROBES);
    ASSERT_EQ(run->GetProbeCount(), 4);
    ASSERT_TRUE(run->GetProbeResult(3)->IsDerived());
    const double second = Reading(*run, 1, 0);
    EXPECT_NEAR(Reading(*run, 3, 0), (Reading(*run, 0, 0) + second) / 2.0, 1e-6);
    EditPoints([](CEditVekfilePointsDlg& d) { Type(d, 1, 1, "300"); });
    ASSERT_DOUBLE_EQ(Reading(*run, 0, 0), 300.0);
    ASSERT_EQ(run->GetProbeCount(), 4);
    EXPECT_NEAR(Reading(*run, 3, 0), (300.0 + second) / 2.0, 1e-6);
}

} // namespace
} // namespace kalvix_doc_run_editing_test
