#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/checks/furnace_run_check.h"
#include "kalvix/analysis/checks/oven_run_checks.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_rules.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/app/ui/document_operator_runs.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/file_dialog.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/foundation/xstring_array.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/storage/compound_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <typeinfo>

namespace kalvix_doc_test {

using namespace app_ui_fixture;

// The questions of the document and the loader's messages about files that
// cannot be read.
CStringTable::Texts DocumentTexts()
{
    CStringTable::Texts texts{{149, "Untitled"}, {1001, "Save %s?"}, {1048, "Prediction"}, {1076, "Save the prediction?"}, {1379, "Save the board?"},
                              {1090, "Cannot save %s."}, {1828, "Gone %s?"},
                              {692, "One file stays."}, {2713, "No trend."},
                              {2033, "Verify %s?"},
                              {24310, "%1 holds no run."}, {24311, "%1 is damaged."}};
    for (std::uint32_t id = 24343; id <= 24376; ++id)
        texts[id] = "Cannot read %1.";
    return texts;
}

// A document with a fake frame, options in a scratch folder and a view that
// records the hints; message boxes answer from a queue.
class DocumentTest : public DocumentFixture
{
protected:
    DocumentTest()
        : m_texts(DocumentTexts()),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              if (answers.empty())
                  return IDCANCEL;
              const int answer = answers.front();
              answers.erase(answers.begin());
              return answer;
          })
    {
        SetVekfileSaveOptions(&options);
    }
    ~DocumentTest() override { SetVekfileSaveOptions(nullptr); }

    // Runs in memory with names, appended as entries.
    void AddRuns(int count, int type = 0)
    {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CVekfile> run = MakeRun(2, 10);
            run->SetRunType(type);
            const std::string path = folder.Path("run" + std::to_string(doc.GetEntryCount()) + ".vek");
            run->SetFilename(path.c_str());
            doc.AppendEntry(path.c_str(), run.release());
            frame.AddRunTab("x", "", TRUE, FALSE, -1);
        }
    }

    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    std::vector<int> answers;
};

// The report window's wizard goes to the document; ending a finished
// furnace-survey report marks the run changed, any other end only closes it.
TEST_F(DocumentTest, EndingTheReportWizard)
{
    class Wizard : public IReportWizardWindow
    {
    public:
        Wizard(bool survey, bool finished, int* gone) : m_survey(survey), m_finished(finished), m_gone(gone) {}
        ~Wizard() override { ++*m_gone; }
        bool IsFurnaceSurveyReport() const override { return m_survey; }
        bool WasFinished() const override { return m_finished; }

    private:
        bool m_survey, m_finished;
        int* m_gone;
    };
    AddRuns(1);
    doc.SetCurrentEntry(0);
    std::vector<int> refreshed;
    doc.m_refreshProbeWindow = [&refreshed](int window) { refreshed.push_back(window); };
    struct Case
    {
        bool survey, finished, changesRun;
    };
    int gone = 0;
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        bool survey = c.survey, finished = c.finished;
        int opened = 0;
        CScopedCommandRunner<SReportWindowRequest> window([&](SReportWindowRequest& request) {
            ++opened;
            request.wizard = std::make_unique<Wizard>(survey, finished, &gone);
            return IDOK;
        });
        doc.UpdateEntryTitle(FALSE, 0);
        refreshed.clear();
        view.Clear();
        const int before = gone;
        doc.OnCmdMsg(ID_FURNACE_SURVEY_REPORT, nullptr);
        ASSERT_TRUE(doc.IsReportWizardOpen());
        // A second report window, or the same command again, waits for the
        // first to end: nothing opens and the open wizard stays.
        doc.OnCmdMsg(ID_NEW_REPORT_TEMPLATE, nullptr);
        doc.OnCmdMsg(ID_FURNACE_SURVEY_REPORT, nullptr);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(gone, before);
        doc.CloseReportWizard();
        EXPECT_FALSE(doc.IsReportWizardOpen());
        EXPECT_EQ(gone, before + 1);
        EXPECT_EQ(doc.IsEntryModified(0) != 0, c.changesRun);
        EXPECT_EQ(refreshed, (c.changesRun ? std::vector<int>{0, 1} : std::vector<int>{}));
        EXPECT_EQ(view.Count(kHintRedraw), c.changesRun ? 1 : 0);
    }
    doc.CloseReportWizard();   // nothing open: nothing happens
    EXPECT_EQ(gone, 3);
    doc.m_refreshProbeWindow = nullptr;
}

TEST_F(DocumentTest, GetVekfileRules)
{
    EXPECT_EQ(doc.GetVekfile(), nullptr);
    AddRuns(2);
    EXPECT_EQ(doc.GetVekfile(0, 5), nullptr);
    EXPECT_EQ(doc.GetVekfile(), nullptr);   // nothing current yet
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    EXPECT_EQ(doc.GetVekfile(), doc.GetVekfile(0, 1));
    EXPECT_NE(doc.GetVekfile(0, 0), doc.GetVekfile(0, 1));
    doc.IgnoreTransmitter(7, 6);
    doc.IgnoreTransmitter(7, 6);
    EXPECT_EQ(doc.CountIgnoredTransmitters(6), 1);
    EXPECT_EQ(doc.GetVekfile(7, -1), nullptr);
    EXPECT_EQ(doc.GetVekfile(8, -1), doc.GetVekfile());
    // A run recorded by logger 3 with loggers 4 and 5 as overlays answers
    // for each of them through its overlay, and for no other logger.
    CVekfile* run = doc.GetVekfile();
    run->SetLoggerNumber(3);
    auto* fourth = new CVekfile(0);
    auto* fifth = new CVekfile(0);
    fourth->SetLoggerNumber(4);
    fifth->SetLoggerNumber(5);
    run->AddOverlay(fourth);
    run->AddOverlay(fifth);
    EXPECT_EQ(doc.GetVekfile(3, -1), run);
    EXPECT_EQ(doc.GetVekfile(0, -1), run);
    EXPECT_EQ(doc.GetVekfile(5, -1), fifth);
    EXPECT_EQ(doc.GetVekfile(4, 1), fourth);
    EXPECT_EQ(doc.GetVekfile(8, -1), nullptr);
    EXPECT_EQ(doc.GetVekfile(7, -1), nullptr);   // ignored
    EXPECT_TRUE(doc.SetCurrentEntry(1));   // already current: nothing to do
    frame.graphView = false;
    EXPECT_FALSE(doc.SetCurrentEntry(0));
}

// The prediction selection's mark shows only on a current run of type 11;
// setting it tells the views with hint 39.
TEST_F(DocumentTest, TheKindElevenMarkShowsOnlyOnRunsOfType11)
{
    doc.SetKindElevenFlag(1);
    EXPECT_EQ(view.Count(kHintKindElevenFlag), 1);
    EXPECT_FALSE(doc.IsKindElevenFlagShown());   // no run
    AddRuns(1, 11);
    AddRuns(1, 0);
    struct Case
    {
        int current;
        int flag;
        bool shown;
    };
    for (const Case& c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "entry " << c.current << " flag " << c.flag);
        ASSERT_TRUE(doc.SetCurrentEntry(c.current));
        doc.SetKindElevenFlag(c.flag);
        EXPECT_EQ(doc.IsCurrentKindElevenRun(), c.current == 0);
        EXPECT_EQ(doc.IsKindElevenFlagShown(), c.shown);
    }
}

// A prediction entry whose result run is given.
class FakePrediction : public CPredictor
{
public:
    FakePrediction(int kind, CVekfile* result)
    {
        SetKind(kind);
        m_predictedRun = result;
    }
};

// The prediction is one entry among the runs: found by its kind, its run
// reached through GetVekfile, its modified mark its own, and leaving it tells
// the views (hint 13).
TEST_F(DocumentTest, ThePredictionEntry)
{
    int index = 7;
    EXPECT_EQ(doc.FindPredictor(&index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(doc.GetPredictionMode(), 0);
    AddRuns(2);
    CVekfile* result = MakeRun(2, 10).release();
    auto* prediction = new FakePrediction(2, result);
    doc.AppendEntry("", prediction);
    frame.AddRunTab("p", "", TRUE, FALSE, -1);
    EXPECT_EQ(doc.FindPredictor(&index), prediction);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(doc.GetPredictionMode(), 2);
    EXPECT_EQ(doc.GetEntryRun(2), result);

    ASSERT_TRUE(doc.SetCurrentEntry(2));
    EXPECT_TRUE(doc.IsCurrentPrediction());
    EXPECT_EQ(doc.GetVekfile(), result);
    EXPECT_EQ(view.Count(kHintPredictionLeft), 0);
    // In a live session the prediction's command moves to the first bank.
    doc.SetRealTimeSession(true);
    doc.UpdateToolbarCommands();
    EXPECT_EQ(frame.banks[0], (std::vector<UINT>{32782}));
    EXPECT_EQ(frame.banks[1], (std::vector<UINT>{32935, 32806, 32936, 32819, 32820, 32805, 32830, 57603, 57608, 32938}));
    doc.SetRealTimeSession(false);
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    EXPECT_FALSE(doc.IsCurrentPrediction());
    EXPECT_EQ(view.Count(kHintPredictionLeft), 1);
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    EXPECT_EQ(view.Count(kHintPredictionLeft), 2);

    // The tab of the prediction: its untitled name and what it is.
    doc.UpdateEntryTitle(FALSE, 2);
    EXPECT_EQ(prediction->GetModified(), 0);
    EXPECT_FALSE(doc.IsEntryModified(2));
    EXPECT_EQ(frame.tabs[2].name, CString("Untitled"));
    EXPECT_EQ(frame.tabs[2].prefix, CString("Prediction"));
    doc.UpdateEntryTitle(TRUE, 2);
    EXPECT_EQ(prediction->GetModified(), 1);
    EXPECT_TRUE(doc.IsEntryModified(2));
    EXPECT_EQ(frame.tabs[2].name, CString("Untitled*"));
}

// A changed prediction is asked about before it closes (message 1076) and
// is saved to its entry's path; a failed save names the path (1090).
TEST_F(DocumentTest, AChangedPredictionIsAskedAboutAndSaved)
{
    const std::string path = folder.Path("board.pdn");
    CVekfile* result = MakeRun(2, 10).release();
    result->SetFilename("Predicted");
    auto* prediction = new FakePrediction(0, result);
    doc.AppendEntry(path.c_str(), prediction);
    frame.AddRunTab("p", "", TRUE, FALSE, -1);
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    ASSERT_TRUE(doc.IsEntryModified(0));   // a new prediction is unsaved

    answers = {IDCANCEL};
    EXPECT_EQ(doc.QuerySaveAll(), 0);
    EXPECT_EQ(doc.CloseEntry(0, TRUE, FALSE), 0);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"Save the prediction?", "Save the prediction?"}));

    // Yes saves it where its entry says.
    messages.clear();
    answers = {IDYES};
    EXPECT_EQ(doc.QuerySaveAll(), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_EQ(options.GetRecentFilePath(0), CString(path.c_str()));
    EXPECT_EQ(doc.QuerySaveAll(), 1);   // saved: nothing more to ask
    EXPECT_EQ(messages.size(), 1u);
    // Switching back to the saved prediction lists it by its path.
    AddRuns(1);
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    EXPECT_EQ(options.GetRecentFilePath(0), CString(path.c_str()));
    EXPECT_EQ(options.GetRecentFileNames()[0], CString(path.c_str()));

    // A path that cannot be written keeps it open and changed.
    const std::string nowhere = folder.Path("missing/board.pdn");
    doc.GetEntry(0)->SetPath(nowhere.c_str());
    doc.UpdateEntryTitle(TRUE, 0);
    messages.clear();
    answers = {IDYES};
    EXPECT_EQ(doc.CloseEntry(0, TRUE, FALSE), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Cannot save " + nowhere + ".");
    EXPECT_TRUE(doc.IsEntryModified(0));

    // No lets it go unsaved.
    answers = {IDNO};
    EXPECT_EQ(doc.CloseEntry(0, TRUE, FALSE), 1);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(doc.FindPredictor(), nullptr);
}

// A calibration leaves the prediction's board changed (it fits the board,
// which is a file of its own): closing asks about the board as well
// (message 1379), also when the prediction itself is saved. Cancel keeps
// everything open, No lets the board go, Yes writes the board's file.
TEST_F(DocumentTest, AChangedBoardOfThePredictionIsAskedAboutBeforeItCloses)
{
    auto* prediction = new FakePrediction(0, MakeRun(2, 10).release());
    prediction->SetProduct(new CNodedPcb);
    CNodedProduct* board = prediction->GetProduct();
    const std::string path = folder.Path("fitted.pdn");
    doc.AppendEntry(path.c_str(), prediction);
    frame.AddRunTab("p", "", TRUE, FALSE, -1);
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    const auto changeBoard = [&] {
        board->SetModified(1);
        messages.clear();
    };

    // The prediction saved, its board changed.
    doc.UpdateEntryTitle(FALSE, 0);
    changeBoard();
    answers = {IDCANCEL};
    EXPECT_EQ(doc.QuerySaveAll(), 0);
    EXPECT_EQ(messages, (std::vector<std::string>{"Save the board?"}));
    answers = {IDCANCEL};
    EXPECT_EQ(doc.CloseEntry(0, TRUE, FALSE), 0);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(board->IsModified(), 1);

    // Both changed: the prediction first, then its board; a board left
    // unsaved after the prediction was saved keeps the entry changed until
    // the board is answered.
    doc.UpdateEntryTitle(TRUE, 0);
    changeBoard();
    answers = {IDYES, IDCANCEL};
    EXPECT_EQ(doc.QuerySaveAll(), 0);
    EXPECT_EQ(messages, (std::vector<std::string>{"Save the prediction?", "Save the board?"}));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(doc.IsEntryModified(0));
    changeBoard();
    answers = {IDNO, IDNO};
    EXPECT_EQ(doc.QuerySaveAll(), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"Save the prediction?", "Save the board?"}));
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_EQ(board->IsModified(), 0);
    messages.clear();
    EXPECT_EQ(doc.QuerySaveAll(), 1);   // nothing more to ask
    EXPECT_TRUE(messages.empty());

    // Yes writes the board where the user says.
    const std::string target = folder.Path("fitted board.pcb");
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(target.c_str());
            return true;
        });
    changeBoard();
    answers = {IDYES};
    EXPECT_EQ(doc.CloseEntry(0, TRUE, FALSE), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"Save the board?"}));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(doc.GetEntryCount(), 0);
}

// A furnace installation's operator run that was never saved is saved at
// closing by the operator wizard's save page (it names and places the run),
// not by a plain Save As; a wizard left without saving keeps the run open.
TEST_F(DocumentTest, AnUnsavedOperatorRunOfAFurnaceIsSavedByTheOperatorWizardAtClosing)
{
    doc.SetProductFamily(kProductFurnace);
    const std::string named = folder.Path("operator.vek");
    std::vector<const CVekfile*> asked;
    int wizardAnswer = IDCANCEL;
    CScopedCommandRunner<SSurveyWizardRequest> wizard([&](SSurveyWizardRequest& request) {
        EXPECT_EQ(request.kind, SSurveyWizardRequest::Operator);
        asked.push_back(request.rerun);
        // The save page writes the run under the name the procedure gives.
        if (wizardAnswer == IDOK && request.rerun != nullptr) {
            request.rerun->SetFilename(named.c_str());
            std::ofstream(named) << "saved";
        }
        return wizardAnswer;
    });
    kalvix::ui::CScopedFileChooserHandler noSaveAs(
        [](const kalvix::ui::SFileChooserRequest&, std::vector<CString>&, int&) {
            ADD_FAILURE() << "an operator run is not saved through Save As";
            return false;
        });
    std::unique_ptr<CVekfile> made = MakeRun(1, 5);
    made->SetRunType(5);
    made->SetFilename("");
    CVekfile* run = made.get();
    doc.AppendEntry("", made.release());
    frame.AddRunTab("a", "", TRUE, FALSE, -1);
    doc.UpdateEntryTitle(TRUE, 0);

    for (const bool closingTheWindow : {true, false}) {
        asked.clear();
        wizardAnswer = IDCANCEL;
        answers = {IDYES};
        EXPECT_EQ(closingTheWindow ? doc.QuerySaveAll() : doc.CloseEntry(0, TRUE, FALSE), 0);
        EXPECT_EQ(asked, (std::vector<const CVekfile*>{run}));
        EXPECT_EQ(doc.GetEntryCount(), 1);
        EXPECT_TRUE(doc.IsEntryModified(0));
    }
    asked.clear();
    wizardAnswer = IDOK;
    answers = {IDYES};
    EXPECT_EQ(doc.QuerySaveAll(), 1);
    EXPECT_EQ(asked, (std::vector<const CVekfile*>{run}));
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_EQ(options.GetRecentFilePath(0), CString(named.c_str()));
}

// A document of one product kind with its options, features, frame and
// analysis catalogue.
struct KindDocument {
    CGlobalOptions options;
    CCustomizeableFeatures features;
    FakeFrame frame;
    CKalvixDoc document;
    KindDocument(int family, const std::string& iniFile) : options{family}, features(family)
    {
        options.SetIniFile(iniFile);
        features.BuildDefaults();
        document.SetFrame(&frame);
        document.SetOptions(&options);
        document.SetProductFamily(family);
        document.SetCustomizeableFeatures(&features);
        document.BuildAnalysisCatalogue();
    }
    ~KindDocument() { document.SetFrame(nullptr); }
};

// A language switch gives the catalogue's and the open runs' sets and
// analyses their names and descriptions again from their string ids; a
// name typed in stays.
TEST_F(DocumentTest, ALanguageSwitchReloadsAnalysisNames)
{
    KindDocument kind(kProductOven, folder.Path("Oven.ini"));
    CKalvixDoc& document = kind.document;
    FakeFrame& fake = kind.frame;
    // A catalogue set with an analysis named by a text of its own (many
    // sets share their name with their only analysis).
    CResultsSet* catalogued = nullptr;
    int shown = -1;
    for (int i = 0; i < document.GetCatalogueCount() && shown < 0; ++i) {
        CResultsSet* candidate = document.GetCatalogueResultsSet(i, FALSE);
        for (int a = 0; candidate->GetNameId() > 0 && a < candidate->GetAnalysisCount() && shown < 0; ++a) {
            const int id = candidate->GetAnalysis(a)->GetNameId();
            if (id > 0 && id != candidate->GetNameId()) {
                catalogued = candidate;
                shown = a;
            }
        }
    }
    ASSERT_NE(catalogued, nullptr);
    const int setId = catalogued->GetNameId();
    const CAnalysis* first = catalogued->GetAnalysis(shown);
    const int firstId = first->GetNameId();

    std::unique_ptr<CVekfile> run = MakeRun(2, 10);
    CResultsSet set;
    set.SetNameId(9001);
    std::unique_ptr<CAnalysis> named(first->Clone());
    named->SetNameId(9002);
    named->SetDescriptionId(9003);
    std::unique_ptr<CAnalysis> typed(first->Clone());
    typed->SetName("Typed");
    set.AddAnalysis(named.get());
    set.AddAnalysis(typed.get());
    run->AddResultsSet(set);
    CVekfile* added = run.get();
    document.AppendEntry(folder.Path("run.vek").c_str(), run.release());
    fake.AddRunTab("run", "", TRUE, FALSE, -1);

    CScopedStringTable german({{static_cast<std::uint32_t>(setId), "Satz"},
                               {static_cast<std::uint32_t>(firstId), "Analyse"},
                               {9001, "Laufsatz"},
                               {9002, "Name"},
                               {9003, "Beschreibung"}});
    document.ReloadAnalysisNames();
    EXPECT_EQ(catalogued->GetName(), CString("Satz"));
    EXPECT_EQ(catalogued->GetAnalysis(shown)->GetName(), CString("Analyse"));
    const CResultsSet* runSet = added->GetResultsSet(added->GetResultsSetCount() - 1);
    ASSERT_EQ(runSet->GetAnalysisCount(), 2);
    EXPECT_EQ(runSet->GetName(), CString("Laufsatz"));
    EXPECT_EQ(runSet->GetAnalysis(0)->GetName(), CString("Name"));
    EXPECT_EQ(runSet->GetAnalysis(0)->GetDescription(), CString("Beschreibung"));
    EXPECT_EQ(runSet->GetAnalysis(1)->GetName(), CString("Typed"));
    EXPECT_EQ(runSet->GetAnalysis(1)->GetNameId(), 0);
    document.SetFrame(nullptr);
}

// The document hands its prediction to the analyses of a run: while the
// prediction is current its run takes the prediction-limits set and its
// overlays the reflow set judged by the targets; otherwise the same run is
// an ordinary reflow run.
TEST_F(DocumentTest, APredictionsRunTakesThePredictionsSets)
{
    KindDocument kind(kProductReflow, folder.Path("Reflow.ini"));
    CKalvixDoc& document = kind.document;
    FakeFrame& fake = kind.frame;

    auto reflowRun = [](int type) {
        std::unique_ptr<CVekfile> run = MakeRun(2, 10);
        run->SetRunType(type);
        auto* process = new CProcessFile;
        process->SetOven(new COven, 0);
        auto* recipe = new CReflowRecipe;
        recipe->RemoveAllProfileZones();
        recipe->SetReflowTemperature(CDegreesC(217.0, kUnitCelsius));
        process->SetRecipe(recipe, 0);
        run->SetProcessFile(process);
        return run;
    };
    CVekfile* result = reflowRun(8).release();
    result->AddOverlay(reflowRun(0).release());
    auto* prediction = new FakePrediction(0, result);
    prediction->SetProcessLimits(new CRecipePredictionProcessLimits);
    prediction->SetMaximumPeakTemperature(CDegreesC(245.0, kUnitCelsius));
    document.AppendEntry(folder.Path("run.vek").c_str(), reflowRun(0).release());
    fake.AddRunTab("run", "", TRUE, FALSE, -1);
    document.AppendEntry("", prediction);
    fake.AddRunTab("p", "", TRUE, FALSE, -1);

    // The category of each set and whether its peak analysis is enabled.
    auto sets = [](const CVekfile& run) {
        std::vector<std::pair<int, bool>> found;
        for (int i = 0; i < run.GetResultsSetCount(); ++i) {
            const CResultsSet* set = run.GetResultsSet(i);
            if (set->GetCategory() == 0)
                continue;
            bool peakEnabled = false;
            for (int a = 0; a < set->GetAnalysisCount(); ++a)
                if (set->GetAnalysis(a)->GetType() == 2)
                    peakEnabled = set->GetAnalysis(a)->IsEnabled() != 0;
            found.emplace_back(set->GetCategory(), peakEnabled);
        }
        return found;
    };
    using Sets = std::vector<std::pair<int, bool>>;
    ASSERT_TRUE(document.SetCurrentEntry(1));
    ASSERT_EQ(document.AddDefaultAnalyses(result), 1);
    EXPECT_EQ(sets(*result), (Sets{{7, true}}));
    EXPECT_EQ(sets(*result->GetOverlay(0)), (Sets{{1, true}}));

    ASSERT_TRUE(document.SetCurrentEntry(0));
    ASSERT_EQ(document.AddDefaultAnalyses(result), 1);
    EXPECT_EQ(sets(*result), (Sets{{1, false}}));
    EXPECT_EQ(sets(*result->GetOverlay(0)), (Sets{{1, false}}));

    // The catalogue's range also bounds the current run's sets.
    ASSERT_EQ(document.AddDefaultAnalyses(document.GetVekfile()), 1);
    const int count = document.GetCatalogueCount();
    EXPECT_EQ(document.FindCatalogueResultsSet(1, 7, 0), document.FindCatalogueCategory(7));
    EXPECT_EQ(document.GetCatalogueResultsSet(0, TRUE), document.GetVekfile()->GetResultsSet(0));
    EXPECT_EQ(document.GetCatalogueResultsSet(count, FALSE), nullptr);
    EXPECT_EQ(document.GetCatalogueResultsSet(count, TRUE), nullptr);
    document.SetFrame(nullptr);
}

// The run tabs stay off during a live session unless the options allow
// other files beside it.
TEST_F(DocumentTest, RunTabsStayOffInALiveSession)
{
    class TabFrame : public FakeFrame
    {
    public:
        void EnableRunTabs(BOOL on) override { enabled.push_back(on != FALSE); }
        std::vector<bool> enabled;
    };
    TabFrame tabs;
    doc.SetFrame(&tabs);
    struct Case
    {
        bool live;
        int allowFiles;
        bool enabled;
    };
    for (const Case& c : {Case{false, 0, true}, Case{true, 0, false}, Case{true, 1, true}}) {
        doc.SetRealTimeSession(c.live);
        options.SetAllowMultipleFilesInRealTime(c.allowFiles);
        doc.EnableRunTabs(TRUE);
        ASSERT_FALSE(tabs.enabled.empty());
        EXPECT_EQ(tabs.enabled.back(), c.enabled) << c.live << "/" << c.allowFiles;
    }
    doc.SetRealTimeSession(false);
    doc.SetFrame(&frame);
}

// Reports and the results export offer one choice per catalogue set, in
// catalogue order, each as the options file last saved it.
TEST_F(DocumentTest, TheCatalogueListsTheReportAndExportChoices)
{
    CIniFile* ini = options.GetIniFile();
    ASSERT_NE(ini, nullptr);
    ini->WriteListInt("PRINTING", "ResultsSetOptionOn1", 1, 0);
    ini->WriteListInt("AnalysisResultsExportSection", "ResultsSetOptionOn2", 1, 0);
    doc.SetProductFamily(kProductReflow);
    doc.BuildAnalysisCatalogue();
    const std::vector<CResultsSetOption>& printed = options.GetPrintOptions().ResultsSetOptions;
    const std::vector<CResultsSetOption>& exported = options.GetResultsExportOptions();
    ASSERT_EQ(static_cast<int>(printed.size()), doc.GetCatalogueCount());
    ASSERT_EQ(exported.size(), printed.size());
    // The marquon set, then the two combined reflow sets (no analysis: 99).
    EXPECT_EQ(printed[0].m_analysisType, 17);
    EXPECT_EQ(printed[1].m_kind, 1);
    EXPECT_EQ(printed[2].m_category, 7);
    EXPECT_EQ(printed[2].m_analysisType, 99);
    std::vector<int> printedOn, exportedOn;
    for (size_t i = 0; i < 3; ++i) {
        printedOn.push_back(printed[i].m_on);
        exportedOn.push_back(exported[i].m_on);
    }
    EXPECT_EQ(printedOn, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(exportedOn, (std::vector<int>{1, 1, 0}));
}

// Operator mode builds its smaller catalogue from the operator's choices;
// reports then list its sets with those choices and print the standard
// report. Outside oven, food and reflow nothing is built.
TEST_F(DocumentTest, TheOperatorModeCatalogueListsTheOperatorsChoices)
{
    doc.SetProductFamily(kProductFurnace);
    EXPECT_EQ(doc.BuildOperatorModeAnalysisCatalogue(), 0);
    EXPECT_EQ(doc.GetCatalogueCount(), 0);

    doc.SetProductFamily(kProductOven);
    COperatorModeWizardOptions* operatorMode = options.GetOperatorModeWizardOptions();
    ASSERT_NE(operatorMode, nullptr);
    ASSERT_NE(operatorMode->GetAnalysisOptions(), nullptr);
    // The peak difference is switched off; the sets the choices do not
    // list count as chosen.
    SetResultsSetOptionOn(&operatorMode->GetAnalysisOptions()->GetOptions(), 0, 0, 6, 0);
    options.GetPrintOptions().ReportType = CPrintOptions::ReportTypeGraph;
    ASSERT_EQ(doc.BuildOperatorModeAnalysisCatalogue(), 1);
    std::vector<int> names;
    for (int i = 0; i < doc.GetCatalogueCount(); ++i)
        names.push_back(doc.GetCatalogueResultsSet(i, FALSE)->GetNameId());
    EXPECT_EQ(names, (std::vector<int>{2610, 2640, 499, 500, 501, 502}));
    const CPrintOptions& print = options.GetPrintOptions();
    ASSERT_EQ(static_cast<int>(print.ResultsSetOptions.size()), doc.GetCatalogueCount());
    for (int i = 0; i < doc.GetCatalogueCount(); ++i) {
        EXPECT_EQ(print.ResultsSetOptions[static_cast<size_t>(i)].m_analysisType,
                  doc.GetCatalogueResultsSet(i, FALSE)->GetAnalysisType(0));
        EXPECT_EQ(print.ResultsSetOptions[static_cast<size_t>(i)].m_on, 1);
    }
    EXPECT_EQ(print.OperatorModeResultsSets, 1);
    EXPECT_EQ(print.ReportType, CPrintOptions::ReportTypeStandard);

    // Switched off after the build: the report leaves the set out.
    SetResultsSetOptionOn(&operatorMode->GetAnalysisOptions()->GetOptions(), 0, 0, 19, 0);
    ASSERT_EQ(doc.BuildOperatorModeAnalysisCatalogue(), 1);
    EXPECT_EQ(doc.FindCatalogueResultsSet(0, 0, 19), -1);

    // Without the operator's choice list there is nothing to build from.
    operatorMode->SetAnalysisOptions(nullptr);
    EXPECT_EQ(doc.BuildOperatorModeAnalysisCatalogue(), 0);
}

// The oven operator's run is judged over the whole run, without the probes
// that recorded nothing when the options say so, and its report shows each
// of the recipe's ranges by its rise time; the reflow operator's keeps its
// probes and the recipe's zones (its oven has heated zones: without them a
// recipe is judged over the whole run either way).
TEST_F(DocumentTest, AnOperatorModeRunIsJudgedOverTheWholeRunWithoutTheProbesThatRecordedNothing)
{
    CCustomizeableFeatures features{kProductOven};
    doc.SetProductFamily(kProductOven);
    doc.SetCustomizeableFeatures(&features);
    doc.BuildAnalysisCatalogue();
    if (auto* shown = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(doc.FindCatalogueDisplayOptions(3, 0)))
        shown->ClearShowTimeAboveBelow();   // a catalogue made before the recipe had levels
    options.SetDisableProbesOnDownload(1);
    options.SetEnableAlarmsByZone(1);   // the recipe's zones are kept
    CDocumentOperatorRuns operatorRuns{[this] { return &doc; }, [&features] { return &features; }};
    CProcessFile choice;
    // An oven with heated zones: only there can a run be judged per zone.
    auto* oven = new COven;
    for (int i = 0; i < 5; ++i) {
        CZone zone;
        zone.SetInsideOven(i > 0 && i < 4 ? 1 : 0);
        oven->AddZone(zone);
    }
    choice.SetOven(oven, 1);
    auto* recipe = new COvenRecipe;
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->SetType(3);
    levels->AddLevel(100.0, 1, 0);
    levels->AddLevel(150.0, 1, 0);
    levels->GetZoneCalculation().SetCalculationType(CZoneCalculation::typePerZone);
    recipe->AddAnalysisParameters(levels);
    auto* riseFall = new CRiseFallAnalysisParameters;
    riseFall->SetType(4);
    for (double low : {30.0, 60.0}) {
        CRiseFallRange range;
        range.SetLow(low);
        range.SetHigh(low + 20.0);
        riseFall->AddRange(range);
    }
    recipe->AddAnalysisParameters(riseFall);
    choice.SetRecipe(recipe, 1);
    auto* shownRanges = dynamic_cast<CRiseFallAnalysisDisplayOptions*>(doc.FindCatalogueDisplayOptions(4, 0));
    ASSERT_NE(shownRanges, nullptr);
    shownRanges->ClearRangeDisplayOptions();
    struct Case {
        bool operatorMode;
        int calculation;
        int quietProbeEnabled;
    } cases[] = {{true, CZoneCalculation::typeWholeRun, 0}, {false, CZoneCalculation::typePerZone, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operatorMode);
        std::unique_ptr<CVekfile> run = MakeRun(3, 10);
        run->GetProbeResult(1)->ClearData();   // a probe that was not plugged in
        auto* shownLevels = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(doc.FindCatalogueDisplayOptions(3, 0));
        ASSERT_NE(shownLevels, nullptr);
        if (!c.operatorMode) {
            // Levels the user had switched off, and one too many.
            shownLevels->m_showTimeAt = {0, 1, 0};
            shownLevels->m_showTimeReached = {0, 0, 0};
        }
        const int prepared = c.operatorMode ? operatorRuns.PrepareOperatorModeRun(run.get(), CString(), &choice)
                                            : operatorRuns.PrepareOperatorRun(run.get(), CString(), &choice);
        ASSERT_EQ(prepared, 1);
        ASSERT_NE(run->GetRecipe(), nullptr);
        const CAnalysisParameters* judged = run->GetRecipe()->FindAnalysisParameters(3, 0);
        ASSERT_NE(judged, nullptr);
        EXPECT_EQ(judged->GetZoneCalculation().GetCalculationType(), c.calculation);
        EXPECT_EQ(run->IsProbeEnabled(1), c.quietProbeEnabled);
        EXPECT_EQ(run->IsProbeEnabled(0), 1);
        EXPECT_EQ(levels->GetZoneCalculation().GetCalculationType(), CZoneCalculation::typePerZone)
            << "the choice stays as the operator made it";
        // The report shows both of the recipe's levels.
        EXPECT_EQ(shownLevels->m_showTimeAt, (std::vector<int>{1, 1}));
        EXPECT_EQ(shownLevels->m_showTimeReached, (std::vector<int>{1, 1}));
        if (c.operatorMode) {
            // Both ranges, each by its rise time.
            ASSERT_EQ(shownRanges->GetRangeDisplayCount(), 2);
            for (const CRangeDisplayOptions& range : shownRanges->m_ranges)
                EXPECT_EQ(std::vector<int>(std::begin(range.m_show), std::end(range.m_show)),
                          (std::vector<int>{1, 0, 0, 0, 0, 1, 1}));
        }
    }
    doc.SetCustomizeableFeatures(nullptr);
}

// The combined sets show through display options of the catalogue, loaded
// from the settings: the reflow set's, the chill set's and the ZAV set's.
TEST_F(DocumentTest, CombinedSetsShowThroughTheirLoadedDisplayOptions)
{
    options.GetIniFile()->WriteInt("REFLOW_ANALYSIS_DISPLAY", "ReflowShowTimeAbovePeakMinusOffset", 0);
    struct Case
    {
        int family;
        int category;
    };
    for (const Case& c : {Case{kProductReflow, 1}, Case{kProductFood, 3}, Case{kProductFurnace, 6}}) {
        SCOPED_TRACE(c.family);
        doc.SetProductFamily(c.family);
        doc.BuildAnalysisCatalogue();
        const int index = doc.FindCatalogueCategory(c.category);
        ASSERT_GE(index, 0);
        const CResultsSet* set = doc.GetCatalogueResultsSet(index, FALSE);
        const CAnalysisDisplayOptions* shown = set->GetDisplayOptions(-1);
        ASSERT_NE(shown, nullptr);
        // Shared with every run's copy, not owned by the set.
        EXPECT_FALSE(set->OwnsDisplayOptions());
        CResultsSet copy(*set);
        EXPECT_EQ(copy.GetDisplayOptions(-1), shown);
        if (c.family == kProductReflow) {
            EXPECT_EQ(shown->GetSwitch(CReflowAnalysisDisplayOptions::kShowTimeAbovePeakMinusOffset), 0);
        }
        if (c.family == kProductFurnace) {
            EXPECT_EQ(shown->GetTabColour(0), 0xFF00FFu);
        }
    }
}

// What the user set in the shared display options outlives the document:
// the next document's catalogue reads it back.
TEST_F(DocumentTest, DisplayOptionsAreKeptForTheNextStart)
{
    struct Case
    {
        const char* name;
        bool save;
        int shown;
    };
    for (const Case& c : {Case{"a temporary document", false, 1}, Case{"the program's document", true, 0}}) {
        SCOPED_TRACE(c.name);
        {
            CKalvixDoc first;
            first.SetOptions(&options);
            first.SetProductFamily(kProductReflow);
            first.BuildAnalysisCatalogue();
            first.SetSaveSettingsOnClose(c.save);
            auto* reflow = first.GetCatalogueResultsSet(first.FindCatalogueCategory(1), FALSE)->GetDisplayOptions(-1);
            reflow->SetSwitch(CReflowAnalysisDisplayOptions::kShowTimeAbovePeakMinusOffset, 0);
        }
        CKalvixDoc next;
        next.SetOptions(&options);
        next.SetProductFamily(kProductReflow);
        next.BuildAnalysisCatalogue();
        next.SetSaveSettingsOnClose(false);
        const CAnalysisDisplayOptions* read =
            next.GetCatalogueResultsSet(next.FindCatalogueCategory(1), FALSE)->GetDisplayOptions(-1);
        EXPECT_EQ(read->GetSwitch(CReflowAnalysisDisplayOptions::kShowTimeAbovePeakMinusOffset), c.shown);
    }
}

// Building the catalogue makes the run check of the installation (one,
// however often it is built) and the trend analyses' display options.
TEST_F(DocumentTest, TheCatalogueMakesTheInstallationsRunCheck)
{
    struct Case
    {
        int family;
        const std::type_info& check;
    };
    const Case cases[] = {
        {kProductFurnace, typeid(CFurnaceRunCheck)}, {kProductOven, typeid(COvenRunCheck)},
        {kProductFood, typeid(CFoodRunCheck)},       {kProductKiln, typeid(CKilnRunCheck)},
        {kProductAmbrel, typeid(COvenRunCheck)},     {kProductReflow, typeid(CRunCheck)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        doc.SetProductFamily(c.family);
        doc.BuildAnalysisCatalogue();
        doc.BuildAnalysisCatalogue();
        ASSERT_NE(doc.GetRunCheck(0), nullptr);
        EXPECT_EQ(typeid(*doc.GetRunCheck(0)), c.check);
        EXPECT_EQ(doc.GetRunCheck(1), nullptr);
        EXPECT_EQ(doc.GetRunCheckFor(nullptr), doc.GetRunCheck(0));
        EXPECT_NE(doc.GetTrendDisplayOptions(), nullptr);
    }
}

// The small services and the settings they answer from.
TEST_F(DocumentTest, SmallServicesAnswerFromTheirSettings)
{
    EXPECT_EQ(doc.GetSelectedResultsSet(), 0);
    // The developer options' prediction switch.
    EXPECT_FALSE(doc.IsDeveloperOptionSet());
    CGlobalDebugOptions debug;
    doc.SetDebugOptions(&debug);
    EXPECT_FALSE(doc.IsDeveloperOptionSet());
    debug.SetPredictionSwitch(TRUE);
    EXPECT_TRUE(doc.IsDeveloperOptionSet());
    doc.SetDebugOptions(nullptr);

    // The full-zoom calculation option: the graph option while the set-up
    // feature shows and the run is not a wave-solder run.
    EXPECT_EQ(doc.GetCalculationOption(), 0);   // no feature list
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    AddRuns(1, 0);
    AddRuns(1, 2);
    struct Case
    {
        const char* name;
        int entry;
        int option;
        int shown;
        int answer;
    };
    const Case cases[] = {
        {"option on", 0, 1, 1, 1},
        {"option off", 0, 0, 1, 0},
        {"wave-solder run", 1, 1, 1, 0},
        {"set-up feature hidden", 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(doc.SetCurrentEntry(c.entry));
        options.GetGraphOptions().UseOvenSettingsForFullZoom = c.option;
        features.SetFeatureShown(368, c.shown);
        EXPECT_EQ(doc.GetCalculationOption(), c.answer);
    }
    doc.SetCustomizeableFeatures(nullptr);
}

// A new run counts into its correction file's thermocouple-use totals as
// the product kind and the options say.
TEST_F(DocumentTest, ThermocoupleUsageFollowsTheProductKindAndOptions)
{
    EXPECT_EQ(doc.UpdateRunThermocoupleUsage(nullptr), 0);
    const std::string path = folder.Path("probes.tcf");
    struct Case
    {
        const char* name;
        int family;
        int store;
        int runType;
        int uses;
    };
    const Case cases[] = {
        {"oven", kProductOven, 1, 0, 1},
        {"totals switched off", kProductOven, 0, 0, 0},
        {"kiln keeps none", kProductKiln, 1, 0, 0},
        {"the simplified installation keeps none", kFamilyLite, 1, 0, 0},
        {"the simplified reflow installation keeps none", kProductReflowLite, 1, 7, 0},
        {"reflow, ordinary run", kProductReflow, 1, 0, 0},
        {"reflow, survey run", kProductReflow, 1, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasurementCorrection file;
        ASSERT_TRUE(SaveMeasurementCorrection(&file, path.c_str()));
        std::unique_ptr<CVekfile> run = MakeRun(2, 10);
        run->SetRunType(c.runType);
        auto* own = new CMeasurementCorrection;
        own->SetFilePath(path.c_str());
        run->SetMeasurementCorrection(own, false);
        doc.SetProductFamily(c.family);
        options.SetStoreThermocoupleTotalInOffsets(c.store);
        EXPECT_EQ(doc.UpdateRunThermocoupleUsage(run.get()), 0);
        CMeasurementCorrection counted;
        ASSERT_TRUE(LoadMeasurementCorrection(&counted, path.c_str(), 0));
        EXPECT_EQ(counted.m_nUseCount, c.uses);
    }
}

// A completed baseline survey run gets the survey's product layout; only a
// run just recorded with the logger counts into its correction file's use
// (one taken from a file was counted when it was recorded).
TEST_F(DocumentTest, ACompletedBaselineSurveyRunCountsIntoItsCorrectionFileWhenRecorded)
{
    doc.CompleteBaselineSurveyRun(nullptr, true);
    const std::string path = folder.Path("survey.tcf");
    doc.SetProductFamily(kProductOven);
    options.SetStoreThermocoupleTotalInOffsets(1);
    struct Case
    {
        const char* name;
        bool recorded;
        int uses;
    };
    const Case cases[] = {
        {"recorded with the logger", true, 1},
        {"taken from a file", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasurementCorrection file;
        ASSERT_TRUE(SaveMeasurementCorrection(&file, path.c_str()));
        std::unique_ptr<CVekfile> run = MakeRun(6, 10);
        auto* process = new CProcessFile;
        process->SetProduct(new CProduct);
        run->SetProcessFile(process);
        run->SetProcessFileOwned(true);
        run->SetRunType(4);
        auto* own = new CMeasurementCorrection;
        own->SetFilePath(path.c_str());
        run->SetMeasurementCorrection(own, false);
        doc.CompleteBaselineSurveyRun(run.get(), c.recorded);
        CMeasurementCorrection counted;
        ASSERT_TRUE(LoadMeasurementCorrection(&counted, path.c_str(), 0));
        EXPECT_EQ(counted.m_nUseCount, c.uses);
        const CProduct* product = run->GetProcessFile()->GetProduct();
        ASSERT_NE(product, nullptr);
        EXPECT_DOUBLE_EQ(product->GetLength().GetMillimeters(), 100.0);
        EXPECT_DOUBLE_EQ(product->GetWidth().GetMillimeters(), 100.0);
    }
}

TEST_F(DocumentTest, ClosingKeepsTheCurrentObject)
{
    AddRuns(5);
    ASSERT_TRUE(doc.SetCurrentEntry(4));
    CVekfile* current = doc.GetVekfile();
    EXPECT_EQ(doc.CloseEntry(2, TRUE, FALSE), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), 3);
    EXPECT_EQ(doc.GetVekfile(), current);
    EXPECT_EQ(frame.tabs.size(), 4u);
    // Closing the current entry when it is the last one: the new last.
    EXPECT_EQ(doc.CloseEntry(-1, FALSE, FALSE), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), 2);
    // Closing entry 2 while 2 is current makes 1 current.
    EXPECT_EQ(doc.CloseEntry(2, TRUE, FALSE), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    EXPECT_EQ(doc.CloseEntry(9, TRUE, FALSE), 0);
}

// Whichever entry closes, and whether or not the next one is made current,
// the tab left selected is the current entry's: the next File > Close
// closes the run whose tab is shown.
TEST_F(DocumentTest, ClosingLeavesTheCurrentEntrysTabSelected)
{
    const struct
    {
        int current;
        int closed;
        BOOL selectNext;
    } cases[] = {{2, 2, FALSE}, {2, 0, FALSE}, {3, 3, FALSE}, {1, 3, FALSE}, {2, 2, TRUE}, {2, 0, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << " closed " << c.closed << " next "
                                        << c.selectNext);
        doc.CloseAllEntries();
        AddRuns(4);
        ASSERT_TRUE(doc.SetCurrentEntry(c.current));
        const CVekfile* shownBefore = doc.GetVekfile();
        ASSERT_EQ(doc.CloseEntry(c.closed, c.selectNext, FALSE), 1);
        ASSERT_EQ(frame.tabs.size(), 3u);
        EXPECT_EQ(frame.selected, doc.GetCurrentIndex());
        if (c.closed != c.current) {
            EXPECT_EQ(doc.GetVekfile(), shownBefore);
        }
        const CVekfile* shown = doc.GetEntryRun(frame.selected);
        Run(ID_FILE_CLOSE);
        ASSERT_EQ(doc.GetEntryCount(), 2);
        for (int e = 0; e < doc.GetEntryCount(); ++e)
            EXPECT_NE(doc.GetEntryRun(e), shown) << "File > Close closed another run than the one shown";
    }
}

// Closing every entry during a live session keeps the live runs; the last
// of them becomes current.
TEST_F(DocumentTest, ClosingEverythingKeepsTheLiveRuns)
{
    AddRuns(4);
    for (int live : {0, 2})
        doc.GetVekfile(0, live)->SetRealTime(1, false);
    const CVekfile* second = doc.GetVekfile(0, 2);
    doc.SetRealTimeSession(true);
    doc.CloseAllEntries();
    EXPECT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    EXPECT_EQ(doc.GetVekfile(), second);
    EXPECT_EQ(frame.selected, 1);
    EXPECT_EQ(frame.tabs.size(), 2u);
    // Without the session they go too.
    doc.SetRealTimeSession(false);
    doc.CloseAllEntries();
    EXPECT_EQ(doc.GetEntryCount(), 0);
}

// A live session knows its runs by their place in the list: closing runs
// ahead of them (one by the close command, the rest by close-all, which
// keeps the live ones) moves them up, each still with its logger.
TEST_F(DocumentTest, ClosingRunsAheadOfTheLiveRunsKeepsTheSessionOnThem)
{
    AddRuns(5);
    doc.SetRealTimeSession(true);
    for (int live : {2, 4}) {
        doc.GetVekfile(0, live)->SetRealTime(1, false);
        doc.SetEntryTransmitter(live, static_cast<WORD>(20 + live));
    }
    doc.SetLiveEntries({2, 4});
    const CVekfile* first = doc.GetVekfile(0, 2);
    const CVekfile* second = doc.GetVekfile(0, 4);
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    doc.OnCmdMsg(ID_CLOSE_RUN, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 4);
    const auto liveEntries = [this] {
        std::vector<int> live;
        for (int i = 0; i < doc.GetEntryCount() + 1; ++i)
            if (doc.IsLiveEntry(i))
                live.push_back(i);
        return live;
    };
    EXPECT_EQ(liveEntries(), (std::vector<int>{1, 3}));
    const auto loggerOf = [this](int index) {
        EXPECT_TRUE(doc.SetCurrentEntry(index));
        return doc.CurrentEntryTransmitter();
    };
    EXPECT_EQ(doc.GetVekfile(0, 1), first);
    EXPECT_EQ(loggerOf(1), 22);
    EXPECT_EQ(loggerOf(3), 24);
    doc.OnCmdMsg(ID_CLOSE_ALL_RUNS, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(liveEntries(), (std::vector<int>{0, 1}));
    EXPECT_EQ(doc.GetVekfile(0, 0), first);
    EXPECT_EQ(doc.GetVekfile(0, 1), second);
    EXPECT_EQ(loggerOf(0), 22);
    EXPECT_EQ(loggerOf(1), 24);
    doc.SetRealTimeSession(false);
}

// Switching entries in a live session renews the command banks; a run the
// session records gets the live display (hint 1 with 8192, then 33).
TEST_F(DocumentTest, SwitchingEntriesInALiveSession)
{
    AddRuns(2);
    doc.SetRealTimeSession(true);
    doc.SetLiveEntries({0});
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    EXPECT_EQ(frame.banks[1].front(), 32935u);
    EXPECT_EQ(view.hints.back(), kHintRedraw);
    EXPECT_EQ(view.flags.back(), 0u);
    view.Clear();
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    EXPECT_EQ(frame.banks[0].front(), 32806u);
    EXPECT_EQ(view.hints, (std::vector<int>{kHintRedraw, 33}));
    EXPECT_EQ(view.flags.front(), 8192u);
    doc.SetRealTimeSession(false);
}

TEST_F(DocumentTest, ClosingTheOnlyEntryLeavesNoneAndHintsTwice)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    view.Clear();
    EXPECT_EQ(doc.CloseEntry(-1, TRUE, FALSE), 1);
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
    EXPECT_EQ(view.Count(kHintClosing), 2);
    EXPECT_TRUE(frame.tabs.empty());
    EXPECT_EQ(doc.CloseEntry(-1, TRUE, FALSE), 0);
}

// A run closed while another is shown: the views are told which entry goes
// (so that they drop what they keep of it, not of the run they show), and
// only while they are told.
TEST_F(DocumentTest, ClosingAnEntryNamesItToTheViewsWhileTheyAreTold)
{
    AddRuns(3);
    doc.SetCurrentEntry(2);
    const CVekfile* first = doc.GetEntryRun(0);
    const CVekfile* shown = doc.GetEntryRun(2);
    std::vector<const void*> named;
    view.onHint = [&](int hint) {
        if (hint == kHintClosing)
            named.push_back(doc.GetClosingEntryObject());
    };
    ASSERT_EQ(doc.CloseEntry(0, TRUE, FALSE), 1);
    EXPECT_EQ(named, (std::vector<const void*>{first}));
    EXPECT_EQ(doc.GetClosingEntryObject(), nullptr);
    EXPECT_EQ(doc.GetVekfile(), shown);
    named.clear();
    ASSERT_EQ(doc.CloseEntry(-1, TRUE, FALSE), 1);
    EXPECT_EQ(named, (std::vector<const void*>{shown}));
    view.onHint = nullptr;
}

TEST_F(DocumentTest, ClosingAsksToSaveChangedRuns)
{
    struct Row
    {
        int family, type;
        bool modified, emptyName;
        std::vector<int> answers;
        int closed;
        const char* message;   // nullptr: no question
    };
    const std::vector<Row> rows = {
        {kProductOven, 0, false, false, {}, 1, nullptr},
        {kProductOven, 4, true, false, {}, 1, nullptr},    // types 4 and 5 close unasked outside furnace
        {kProductOven, 5, true, false, {}, 1, nullptr},
        {kProductFurnace, 5, true, false, {IDNO}, 1, "Save "},
        {kProductOven, 0, true, false, {IDCANCEL}, 0, "Save "},
        {kProductOven, 0, true, false, {IDNO}, 1, "Save "},
        {kProductOven, 0, true, true, {IDNO}, 1, "Save Untitled?"},
    };
    for (const Row& row : rows) {
        CKalvixDoc document;
        FakeFrame fake;
        document.SetFrame(&fake);
        document.SetOptions(&options);
        document.SetProductFamily(row.family);
        std::unique_ptr<CVekfile> run = MakeRun(1, 5);
        run->SetRunType(row.type);
        run->SetFilename(row.emptyName ? "" : folder.Path("a.vek").c_str());
        const CString name = run->GetFilename();
        document.AppendEntry(name, run.release());
        fake.AddRunTab("a", "", TRUE, FALSE, -1);
        document.UpdateEntryTitle(row.modified, 0);
        messages.clear();
        answers = row.answers;
        EXPECT_EQ(document.CloseEntry(0, TRUE, FALSE), row.closed) << row.family << "/" << row.type;
        if (row.message == nullptr) {
            EXPECT_TRUE(messages.empty()) << row.family << "/" << row.type;
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind(row.message, 0), 0u) << messages[0];
        }
        EXPECT_EQ(document.GetEntryCount(), row.closed ? 0 : 1);
        document.SetFrame(nullptr);
    }
}

// A trend analysis is an entry like a run: current after adding, no run
// behind it, its tab named after its file without any sub-title.
TEST_F(DocumentTest, ATrendAnalysisIsAnEntryWithoutARun)
{
    EXPECT_EQ(doc.GetTrendAnalysisType(0), 99);
    AddRuns(1);
    doc.SetCurrentEntry(0);
    EXPECT_EQ(doc.GetTrendAnalysis(0), nullptr);
    EXPECT_FALSE(doc.IsCurrentTrendAnalysis());

    CSimpleTrendAnalysis* trend = doc.AddTrendAnalysis();
    frame.AddRunTab("t", "x", TRUE, FALSE, -1);
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    EXPECT_TRUE(doc.GetCurrentPath().IsEmpty());
    EXPECT_EQ(doc.GetCurrentTrendAnalysis(), trend);
    EXPECT_EQ(doc.GetTrendAnalysis(1), trend);
    EXPECT_EQ(doc.GetVekfile(0, -1), nullptr);
    EXPECT_EQ(doc.GetEntryRun(-1), nullptr);

    // The type of the analysis behind a parameter set; 99 for a set
    // without one or an item past the sets (one set answers every index,
    // but not here).
    trend->SetItemCount(1);
    trend->AddParameterSet();
    CMaximumMinimumAnalysis analysis;
    analysis.SetType(7);
    trend->GetParameters(0)->SetAnalysis(&analysis);
    EXPECT_EQ(doc.GetTrendAnalysisType(0), 7);
    EXPECT_EQ(doc.GetTrendAnalysisType(1), 99);
    EXPECT_EQ(doc.GetTrendAnalysisType(-1), 99);
    trend->AddParameterSet();
    EXPECT_EQ(doc.GetTrendAnalysisType(1), 99);
    trend->GetParameters(0)->SetAnalysis(nullptr);

    trend->SetFilePath(folder.Path("Line 2.spc").c_str());
    doc.UpdateEntryTitle(TRUE, -1);
    EXPECT_EQ(frame.tabs[1].name, CString("Line 2*"));
    EXPECT_TRUE(frame.tabs[1].prefix.IsEmpty());
    EXPECT_EQ(trend->GetModifiedFlag(), 1);
    EXPECT_TRUE(doc.IsEntryModified(1));
    trend->SetModifiedFlag(0);   // the analysis' own mark counts
    EXPECT_FALSE(doc.IsEntryModified(1));

    ASSERT_TRUE(doc.SetCurrentEntry(0));
    EXPECT_EQ(doc.GetTrendAnalysisType(0), 99);
    EXPECT_EQ(doc.GetCurrentTrendAnalysis(), nullptr);
}

// Opening reads the file through the file routine, fills an automatic
// search's files once and marks the entry changed only when files came in.
TEST_F(DocumentTest, OpeningATrendAnalysisFile)
{
    for (const char* name : {"r1.vek", "r2.VEK", "notes.txt"})
        std::ofstream(folder.Path(name)) << "x";
    struct Row
    {
        bool readable, search, automatic, fixed;
        int files;
        const char* caption;
    };
    const std::vector<Row> rows = {
        {false, false, false, false, 0, nullptr},
        {true, false, false, false, 0, "Oven A"},
        {true, true, true, false, 2, "Oven A*"},
        {true, true, false, false, 0, "Oven A"},   // not automatic
        {true, true, true, true, 0, "Oven A"},     // a fixed list
    };
    const std::string path = folder.Path("Oven A.spc");
    std::ofstream(path) << "x";   // the recent list keeps files that exist
    options.SetExtrapolateSPCResults(1);
    for (const Row& row : rows) {
        CKalvixDoc document;
        FakeFrame fake;
        RecordingView hints;
        document.SetFrame(&fake);
        document.SetOptions(&options);
        document.AddView(&hints);
        CString loadedFrom;
        document.GetTrendFiles().load = [&](CSimpleTrendAnalysis* trend, const CString& from) {
            loadedFrom = from;
            if (row.search)
                trend->SetFileSearch(folder.Folder().c_str(), "*.vek", false, row.automatic);
            trend->SetFixedFileList(row.fixed);
            return row.readable ? 1 : 0;
        };
        // The files found are no runs: the calculation is left out here.
        document.GetTrendFiles().calculate = [](CSimpleTrendAnalysis*, int) { return 1; };
        const int opened = document.OpenTrendAnalysis(path.c_str());
        EXPECT_EQ(loadedFrom, CString(path.c_str()));
        if (!row.readable) {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(document.GetEntryCount(), 0);
            EXPECT_TRUE(fake.tabs.empty());
            EXPECT_EQ(document.GetCurrentIndex(), -1);
            document.SetFrame(nullptr);
            continue;
        }
        ASSERT_EQ(opened, 1);
        CSimpleTrendAnalysis* trend = document.GetCurrentTrendAnalysis();
        ASSERT_NE(trend, nullptr);
        EXPECT_EQ(document.GetCurrentPath(), CString(path.c_str()));
        EXPECT_EQ(trend->GetFilePath(), CString(path.c_str()));
        EXPECT_EQ(trend->GetDisplayOptions(), document.GetTrendDisplayOptions());
        ASSERT_EQ(fake.tabs.size(), 1u);
        EXPECT_EQ(fake.tabs[0].name, CString(row.caption)) << row.caption;
        EXPECT_EQ(trend->GetFileCount(), row.files);
        EXPECT_EQ(document.IsEntryModified(0), row.files > 0);
        EXPECT_EQ(trend->GetExtrapolate(), row.files > 0 ? 1 : 0);
        if (row.files > 0) {
            EXPECT_EQ(trend->GetFileName(0), CString(folder.Path("r1.vek").c_str()));
            EXPECT_TRUE(trend->IsSearchDone());
        }
        // Added, then the full redraw of a new entry, then hint 0.
        ASSERT_GE(hints.hints.size(), 3u);
        EXPECT_EQ(hints.hints.front(), kHintAdded);
        EXPECT_EQ(hints.hints[hints.hints.size() - 2], kHintRedraw);
        EXPECT_EQ(hints.flags[hints.flags.size() - 2], 32u);
        EXPECT_EQ(hints.hints.back(), 0);
        EXPECT_EQ(options.GetRecentFilePath(0), CString(path.c_str()));
        document.SetFrame(nullptr);
    }
}

TEST_F(DocumentTest, OpeningATrendAnalysisWithoutAFileRoutineOpensNothing)
{
    EXPECT_EQ(doc.OpenTrendAnalysis(folder.Path("x.spc").c_str()), 0);
    EXPECT_EQ(doc.GetEntryCount(), 0);
    EXPECT_TRUE(frame.tabs.empty());
}

TEST_F(DocumentTest, RemovingAFileFromTheCurrentTrendAnalysis)
{
    struct Row
    {
        int files, index;
        int left;
        const char* message;   // nullptr: none
        bool removed;
    };
    const std::vector<Row> rows = {
        {2, 1, 1, nullptr, true},       {3, 0, 2, nullptr, true},
        {1, 0, 1, "One file stays.", false},   // the last file stays
        {2, 5, 2, "No trend.", false},   // no such file
        {2, -1, 2, nullptr, false},      // nothing for a negative index
    };
    for (const Row& row : rows) {
        CKalvixDoc document;
        FakeFrame fake;
        RecordingView hints;
        document.SetFrame(&fake);
        document.AddView(&hints);
        CSimpleTrendAnalysis* trend = document.AddTrendAnalysis();
        fake.AddRunTab("t", "", TRUE, FALSE, -1);
        trend->SetFilePath("/data/Trend.spc");
        for (int i = 0; i < row.files; ++i)
            trend->AddFile(CString(("/data/run" + std::to_string(i) + ".vek").c_str()));
        const CString name = trend->GetFileName(row.index);
        messages.clear();
        document.RemoveTrendFile(row.index);
        EXPECT_EQ(trend->GetFileCount(), row.left) << row.files << "/" << row.index;
        if (row.message != nullptr) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], row.message);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_EQ(document.IsEntryModified(0), row.removed);
        EXPECT_EQ(hints.Count(9), row.removed ? 1 : 0);
        if (row.removed) {
            EXPECT_EQ(trend->GetRemovedFileName(), name);
            EXPECT_EQ(fake.tabs[0].name, CString("Trend*"));
        }
        document.SetFrame(nullptr);
    }
    // A run current: nothing happens.
    AddRuns(1);
    doc.SetCurrentEntry(0);
    messages.clear();
    doc.RemoveTrendFile(0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentTest, SelectingAResultsSetOfATrendAnalysis)
{
    CSimpleTrendAnalysis* trend = doc.AddTrendAnalysis();
    frame.AddRunTab("t", "", TRUE, FALSE, -1);
    trend->SetItemCount(1);
    for (int i = 0; i < 3; ++i)
        trend->AddParameterSet();
    view.Clear();
    doc.SelectResultsSet(2);
    EXPECT_EQ(doc.GetSelectedResultsSet(), 2);
    EXPECT_EQ(trend->GetSelectedParameters(), 2);
    EXPECT_EQ(view.hints, std::vector<int>{34});
    EXPECT_EQ(view.flags, std::vector<unsigned>{0u});
    // The same set again, or one outside: stored, nothing further.
    view.Clear();
    doc.SelectResultsSet(2);
    doc.SelectResultsSet(3);
    doc.SelectResultsSet(-1);
    EXPECT_EQ(doc.GetSelectedResultsSet(), -1);
    EXPECT_EQ(trend->GetSelectedParameters(), 2);
    EXPECT_TRUE(view.hints.empty());
    // A run current: hint 34 with flag 8192.
    AddRuns(1);
    doc.SetCurrentEntry(1);
    view.Clear();
    doc.SelectResultsSet(4);
    EXPECT_EQ(view.hints, std::vector<int>{34});
    EXPECT_EQ(view.flags, std::vector<unsigned>{8192u});
    EXPECT_EQ(trend->GetSelectedParameters(), 2);
}

// A changed trend analysis is asked about when it closes and when the
// program ends, and saved through its file routine; Save and Save All save
// it in place.
TEST_F(DocumentTest, ClosingAndSavingATrendAnalysis)
{
    std::vector<BOOL> saves;
    int saveResult = 1;
    const std::string written = folder.Path("Named.spc");
    doc.GetTrendFiles().save = [&](CSimpleTrendAnalysis* trend, BOOL saveAs) {
        saves.push_back(saveAs);
        if (saveResult) {
            std::ofstream(written) << "x";
            trend->SetFilePath(written.c_str());
        }
        return saveResult;
    };
    auto addChanged = [&](const std::string& path) {
        CSimpleTrendAnalysis* trend = doc.AddTrendAnalysis();
        frame.AddRunTab("t", "", TRUE, FALSE, -1);
        trend->SetFilePath(path.c_str());
        doc.SetCurrentPath(path.c_str());
        doc.UpdateEntryTitle(TRUE, -1);
        return trend;
    };
    struct Row
    {
        std::string path;
        std::vector<int> answers;
        int saveResult;
        int closed;
        std::vector<BOOL> saves;
        const char* message;
    };
    const std::vector<Row> rows = {
        {"", {IDYES}, 1, 1, {TRUE}, "Save Untitled?"},   // never saved: a name is asked for
        {written, {IDYES}, 1, 1, {FALSE}, "Save "},
        {written, {IDYES}, 0, 0, {FALSE}, "Save "},   // a failed save keeps it
        {written, {IDNO}, 1, 1, {}, "Save "},
        {written, {IDCANCEL}, 1, 0, {}, "Save "},
    };
    for (const Row& row : rows) {
        addChanged(row.path);
        saves.clear();
        messages.clear();
        answers = row.answers;
        saveResult = row.saveResult;
        EXPECT_EQ(doc.CloseEntry(-1, TRUE, FALSE), row.closed) << row.path;
        EXPECT_EQ(saves, row.saves);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(row.message, 0), 0u) << messages[0];
        EXPECT_EQ(doc.GetEntryCount(), row.closed ? 0 : 1);
        if (row.closed && !row.saves.empty()) {
            EXPECT_EQ(options.GetRecentFilePath(0), CString(written.c_str()));
        }
        while (doc.GetEntryCount() > 0) {
            doc.UpdateEntryTitle(FALSE, 0);
            doc.CloseEntry(0, FALSE, FALSE);
        }
    }

    // Ending the program: a file that is gone is named as such; Yes saves.
    saveResult = 1;
    std::ofstream(folder.Path("gone.spc")) << "kept once";
    CSimpleTrendAnalysis* trend = addChanged(folder.Path("gone.spc"));
    std::filesystem::remove(folder.Path("gone.spc"));
    messages.clear();
    saves.clear();
    answers = {IDYES};
    EXPECT_EQ(doc.QuerySaveAll(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Gone ", 0), 0u);
    EXPECT_EQ(saves, std::vector<BOOL>{FALSE});
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_EQ(doc.GetCurrentPath(), CString(written.c_str()));
    EXPECT_EQ(frame.tabs[0].name, CString("Named"));
    messages.clear();
    EXPECT_EQ(doc.QuerySaveAll(), 1);   // unchanged: not asked
    EXPECT_TRUE(messages.empty());

    // Save All and the Save command save it in place, changed or not.
    saves.clear();
    view.Clear();
    EXPECT_EQ(doc.SaveAll(), 1);
    EXPECT_EQ(saves, std::vector<BOOL>{FALSE});
    EXPECT_EQ(view.Count(kHintRedraw), 1);
    doc.UpdateEntryTitle(TRUE, 0);
    EXPECT_EQ(frame.tabs[0].name, CString("Named*"));
    view.Clear();
    doc.OnCmdMsg(ID_FILE_SAVE, nullptr);
    EXPECT_EQ(saves, (std::vector<BOOL>{FALSE, FALSE}));
    EXPECT_EQ(trend->GetModifiedFlag(), 0);
    EXPECT_EQ(frame.tabs[0].name, CString("Named"));
    EXPECT_EQ(view.Count(kHintRedraw), 1);
    saveResult = 0;
    doc.UpdateEntryTitle(TRUE, 0);
    doc.OnCmdMsg(ID_FILE_SAVE, nullptr);
    EXPECT_TRUE(doc.IsEntryModified(0));
}

TEST_F(DocumentTest, ModifiedMarkOnTheTab)
{
    AddRuns(1);
    doc.UpdateEntryTitle(TRUE, 0);
    EXPECT_EQ(frame.tabs[0].name, CString("run0*"));
    EXPECT_TRUE(doc.IsEntryModified(0));
    doc.UpdateEntryTitle(FALSE, 0);
    EXPECT_EQ(frame.tabs[0].name, CString("run0"));
}

// Ending the program: a run whose file went since it was read is told so;
// a run never saved (imported, downloaded, pasted, with the name it would
// take) is asked about as a new one, never as a file that "no longer
// exists".
TEST_F(DocumentTest, QuerySaveAllAsksAboutAMissingFile)
{
    AddRuns(2);
    const std::string read = folder.Path("read.vek");
    std::ofstream(read) << "read once";
    doc.SetCurrentEntry(1);
    doc.GetVekfile()->SetFilename(read.c_str());
    doc.SetCurrentPath(read.c_str());
    std::filesystem::remove(read);
    doc.UpdateEntryTitle(TRUE, 0);
    doc.UpdateEntryTitle(TRUE, 1);
    answers = {IDNO, IDNO};
    EXPECT_EQ(doc.QuerySaveAll(), 1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Save " + folder.Path("run0.vek") + "?") << "never saved";
    EXPECT_EQ(messages[1].rfind("Gone ", 0), 0u) << messages[1];
    answers = {IDCANCEL};
    EXPECT_EQ(doc.QuerySaveAll(), 0);
}

TEST_F(DocumentTest, OpeningAFileOnceAndSwitchingToIt)
{
    const std::string a = WriteRunFile(folder.Path("a.vek"), 4, 30);
    const std::string b = WriteRunFile(folder.Path("b.vek"), 2, 30);
    // An opened run shows the options' custom axis units.
    CAxisCustomUnits pressure;
    pressure.SensorType = 9;
    pressure.Name = "Pressure";
    options.GetGraphOptions().AxisCustomUnitsList.push_back(pressure);
    ASSERT_EQ(doc.OpenVekfile(a.c_str()), 1);
    const CAxisCustomUnits* shown = doc.GetVekfile()->FindAxisCustomUnits(9);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name, CString("Pressure"));
    ASSERT_EQ(doc.OpenVekfile(b.c_str()), 1);
    EXPECT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    EXPECT_EQ(frame.tabs[0].name, CString("a"));
    EXPECT_EQ(view.Count(kHintAdded), 2);
    EXPECT_TRUE(doc.OpenFromOutside(a.c_str()));
    EXPECT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(doc.GetCurrentIndex(), 0);
    EXPECT_EQ(doc.GetVekfile()->GetProbeCount(), 4);
    EXPECT_EQ(doc.GetCurrentPath(), CString(a.c_str()));
    EXPECT_EQ(options.GetRecentFilePath(0), CString(a.c_str()));
    // While the oven-start tool is open, paths from outside are refused.
    doc.SetOvenStartToolOpen(true);
    EXPECT_FALSE(doc.OpenFromOutside(b.c_str()));
}

// Replaces, in every stream of the file, the narrow string 'narrow' by the
// wide (UTF-16) form of 'wide', as a writer of wide strings would have stored
// it; the number of streams changed.
int StoreAsWideString(CStructuredStorage& storage, const std::string& narrow, const std::u16string& wide)
{
    std::vector<unsigned char> from = {static_cast<unsigned char>(narrow.size())};
    from.insert(from.end(), narrow.begin(), narrow.end());
    std::vector<unsigned char> to = {0xFF, 0xFE, 0xFF, static_cast<unsigned char>(wide.size())};
    for (char16_t unit : wide) {
        to.push_back(static_cast<unsigned char>(unit & 0xFF));
        to.push_back(static_cast<unsigned char>(unit >> 8));
    }
    int changed = 0;
    std::unique_ptr<CXStringArray> elements(storage.ListElements());
    for (int i = 0; elements && i < elements->GetSize(); ++i) {
        const CString element = elements->GetAt(i);
        const CString name = element.Mid(2);
        if (element.Left(2) == "d,") {
            auto* child = new CStructuredStorage(name, &storage); // the parent deletes it
            changed += StoreAsWideString(*child, narrow, wide);
            continue;
        }
        CMemFile plain;
        if (!storage.ReadStreamToFile(name, &plain))
            continue;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(plain.GetLength()));
        plain.SeekToBegin();
        if (!bytes.empty())
            plain.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        bool found = false;
        for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
             at = std::search(at, bytes.end(), from.begin(), from.end())) {
            at = bytes.insert(bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size())), to.begin(), to.end()) +
                 static_cast<std::ptrdiff_t>(to.size());
            found = true;
        }
        if (!found)
            continue;
        CMemFile patched;
        patched.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        patched.SeekToBegin();
        changed += storage.WriteStreamFromFile(name, &patched);
    }
    return changed;
}

// The trend chart's run preview: the file read into a run of its own, set
// up and calculated as an opened run, with no entry or tab of its own; a
// file that cannot be read gives none, and no message.
TEST_F(DocumentTest, ARunIsLoadedForThePreviewWithoutAnEntry)
{
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    doc.SetProductFamily(kProductOven);
    doc.BuildAnalysisCatalogue();
    const std::string path = WriteRunFile(folder.Path("a.vek"), 3, 30);
    const int entries = doc.GetEntryCount();
    const size_t tabs = frame.tabs.size();
    std::unique_ptr<CVekfile> run = doc.LoadPreviewRun(path.c_str());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetProbeCount(), 3);
    EXPECT_NE(run->GetProcessFile(), nullptr);
    ASSERT_GT(run->GetResultsSetCount(), 0);
    EXPECT_GT(run->GetResultsSet(0)->GetAnalysisCount(), 0);
    EXPECT_GT(run->GetFullZoom().GetDuration().GetMilliseconds(), 0);
    EXPECT_EQ(doc.GetEntryCount(), entries);
    EXPECT_EQ(frame.tabs.size(), tabs);
    messages.clear();
    EXPECT_EQ(doc.LoadPreviewRun(folder.Path("missing.vek").c_str()), nullptr);
    EXPECT_TRUE(messages.empty());
    doc.SetCustomizeableFeatures(nullptr);
}

// A run holding text a CString cannot (a probe label stored as a wide string
// with Chinese characters) opens with '?' in their place, and the user is
// told once, naming the file; the file stays as it was.
TEST_F(DocumentTest, ARunWithTextTheProgramCannotHoldOpensWithOneNotice)
{
    const std::string path = folder.Path("labels.vek");
    std::unique_ptr<CVekfile> written = MakeRun(2, 30);
    written->SetProbeLabel(0, "WIDELBL1");
    written->SetProbeLabel(1, "Zo\xEB");
    ASSERT_TRUE(WriteSampleRun(written.get(), path.c_str()));
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeReadWrite);
        ASSERT_GT(StoreAsWideString(root, "WIDELBL1", u"\u6E29\u5EA6"), 0);
        ASSERT_GT(StoreAsWideString(root, "Zo\xEB", u"Zo\u00EB"), 0);
        ASSERT_EQ(root.Close(), 1);
    }
    std::ifstream before(path, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

    messages.clear();
    ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
    EXPECT_EQ(doc.GetVekfile()->GetProbeLabel(0), CString("??"));
    EXPECT_EQ(doc.GetVekfile()->GetProbeLabel(1), CString("Zo\xEB"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("\"" + path + "\""), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("is shown with '?'"), std::string::npos) << messages[0];

    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), stored);

    // A run whose text all fits opens without a word.
    messages.clear();
    ASSERT_EQ(doc.OpenVekfile(WriteRunFile(folder.Path("plain.vek")).c_str()), 1);
    EXPECT_TRUE(messages.empty());
}

// File > Open Run as Overlay from the second of three tabs: the run of that
// tab takes the overlay (under the file's own name, calculated with its
// analyses) and is marked modified, so that closing asks to save it; no tab
// opens for the file and the recent files name it by its own name.
TEST_F(DocumentTest, ARunOpenedAsOverlayGoesOnTheCurrentTabsRun)
{
    std::vector<CVekfile*> runs;
    for (const char* name : {"a.vek", "b.vek", "c.vek"}) {
        ASSERT_EQ(doc.OpenVekfile(WriteRunFile(folder.Path(name), 3, 30).c_str()), 1);
        runs.push_back(doc.GetVekfile());
    }
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    const std::string extra = WriteRunFile(folder.Path("extra.vek"), 2, 30);
    auto chooser = ChooseFileOnce(extra);
    doc.OnCmdMsg(ID_OPEN_RUN_AS_OVERLAY, nullptr);

    EXPECT_EQ(doc.GetEntryCount(), 3);
    EXPECT_EQ(frame.tabs.size(), 3u);
    EXPECT_EQ(doc.GetCurrentIndex(), 1);
    EXPECT_EQ(frame.selected, 1);
    EXPECT_EQ(runs[0]->GetOverlayCount(), 0);
    EXPECT_EQ(runs[2]->GetOverlayCount(), 0);
    ASSERT_EQ(runs[1]->GetOverlayCount(), 1);
    const CVekfile* overlay = runs[1]->GetOverlay(0);
    EXPECT_EQ(overlay->GetFilename(), CString(extra.c_str()));
    EXPECT_EQ(overlay->GetProbeCount(), 2);
    EXPECT_EQ(overlay->GetResultsSetCount(), runs[1]->GetResultsSetCount()) << "calculated with the run's analyses";
    EXPECT_TRUE(doc.IsEntryModified(1));
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_FALSE(doc.IsEntryModified(2));
    EXPECT_EQ(frame.tabs[1].name, CString("b*"));
    ASSERT_FALSE(options.GetRecentFileNames().empty());
    EXPECT_EQ(options.GetRecentFilePath(0), CString(extra.c_str()));
    EXPECT_EQ(options.GetRecentFileNames().front(), CString(extra.c_str()));

    // Leaving the program asks about the changed run (Cancel keeps it open);
    // switching tabs keeps the recent files' names.
    messages.clear();
    answers = {IDCANCEL};
    EXPECT_FALSE(doc.CanCloseFrame());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("b.vek"), std::string::npos) << messages.front();
    ASSERT_TRUE(doc.SetCurrentEntry(2));
    ASSERT_TRUE(doc.SetCurrentEntry(1));
    const std::vector<std::string> files{folder.Path("a.vek"), folder.Path("b.vek"), folder.Path("c.vek"), extra};
    for (const CString& name : options.GetRecentFileNames())
        EXPECT_NE(std::find(files.begin(), files.end(), std::string(name.GetString())), files.end())
            << name.GetString();
}

// A run laid over another with File > Open Run as Overlay, its maximum above
// the limit of the run's maximum/minimum rule: the overlay's row is flagged
// as the run's would be, and the run it lies on keeps its own verdict (no
// alarm of its own, passed). The run above the limit fails whatever the
// overlay does.
TEST_F(DocumentTest, AnOverlayAboveALimitIsFlaggedAndTheRunKeepsItsOwnVerdict)
{
    using Results = CMaximumMinimumAnalysisResults;
    constexpr int kMaxMinType = 2;
    auto rising = [](double top) {
        return [top](int, int i) { return 20.0 + i * (top - 20.0) / 29.0; };
    };
    struct SCase
    {
        const char* what;
        double runTop, overlayTop;
        bool runFlagged, overlayFlagged;
        int runStatus;
    };
    const SCase cases[] = {
        {"the overlay above, the run below", 120.0, 170.0, false, true, 2},
        {"the run above, the overlay below", 170.0, 120.0, true, false, 0},
    };
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    doc.SetCustomizeableFeatures(&features);
    doc.SetProductFamily(kProductOven);
    doc.BuildAnalysisCatalogue();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases);
        const std::string base = folder.Path("run" + tag + ".vek");
        const std::string extra = folder.Path("overlay" + tag + ".vek");
        ASSERT_TRUE(WriteSampleRun(MakeSampleRun(2, 30, rising(c.runTop), false).get(), base.c_str()));
        ASSERT_TRUE(WriteSampleRun(MakeSampleRun(2, 30, rising(c.overlayTop), false).get(), extra.c_str()));
        ASSERT_EQ(doc.OpenVekfile(base.c_str()), 1) << (messages.empty() ? "" : messages.back());
        CVekfile* run = doc.GetVekfile();
        CRecipe* recipe = run->GetRecipe();
        ASSERT_NE(recipe, nullptr);
        auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
            recipe->FindAnalysisParameters(kMaxMinType, 0));
        ASSERT_NE(maxMin, nullptr) << "the run's recipe has a maximum/minimum analysis";
        // "Maximum above" 140 °C for every probe, switched on as the
        // process set-up's calculations page leaves it.
        maxMin->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmMaximumAbove);
        CAlarmParameters* rule = maxMin->GetAlarmParameters(maxMin->GetAlarmParametersCount() - 1);
        rule->SetDoubleValue(140.0);
        rule->SetActive(1);
        doc.OnVekfilePropertiesChanged(run, TRUE);

        auto chooser = ChooseFileOnce(extra);
        doc.OnCmdMsg(ID_OPEN_RUN_AS_OVERLAY, nullptr);
        ASSERT_EQ(run->GetOverlayCount(), 1);
        auto flagged = [](const CVekfile* on) {
            const CMaximumMinimumResult* first = nullptr;
            for (int s = 0; s < on->GetResultsSetCount() && first == nullptr; ++s)
                for (int a = 0; on->GetResultsSet(s) != nullptr && a < on->GetResultsSet(s)->GetAnalysisCount(); ++a)
                    if (const CAnalysis* analysis = on->GetResultsSet(s)->GetAnalysis(a);
                        analysis != nullptr && analysis->GetType() == kMaxMinType && first == nullptr)
                        if (const auto* results = dynamic_cast<const Results*>(analysis->GetResults()))
                            first = results->GetResult(0, 0);
            EXPECT_NE(first, nullptr);
            return first != nullptr && first->AreAlarmFlagsSet(Results::alarmMaximumAbove) != 0;
        };
        EXPECT_EQ(flagged(run), c.runFlagged);
        EXPECT_EQ(flagged(run->GetOverlay(0)), c.overlayFlagged);
        // Both probes rise alike: two alarms when the run is above.
        EXPECT_EQ(run->GetAlarmCount(true), c.runFlagged ? 2 : 0) << "only the run's own values raise its alarms";
        EXPECT_EQ(run->GetRunStatus(), c.runStatus);
        answers = {IDNO};
        doc.CloseEntry(doc.GetCurrentIndex(), FALSE, FALSE);
    }
    doc.SetCustomizeableFeatures(nullptr);
}

// The commands that act on the current run hand the current tab's run to
// their windows, from any tab.
TEST_F(DocumentTest, CommandsOnTheCurrentRunTakeTheCurrentTabsRun)
{
    CCustomizeableFeatures features{kProductOven};
    doc.SetCustomizeableFeatures(&features);
    std::vector<CVekfile*> runs;
    for (const char* name : {"a.vek", "b.vek", "c.vek"}) {
        ASSERT_EQ(doc.OpenVekfile(WriteRunFile(folder.Path(name), 2, 20).c_str()), 1);
        runs.push_back(doc.GetVekfile());
    }
    const CVekfile* given = nullptr;
    // The PDF's name chosen (the dialog's answer for writing it).
    CScopedCommandRunner<SPrintToPdfRequest> pdf([this](SPrintToPdfRequest& r) {
        r.folder = folder.Path("").c_str();
        r.fileName = "report.pdf";
        return 5351;
    });
    CScopedCommandRunner<SOverlaySheetRequest> overlays([&](SOverlaySheetRequest& r) { given = r.run; return IDCANCEL; });
    CScopedCommandRunner<SPrintRequest> print([&](SPrintRequest& r) { given = r.run; return IDOK; });
    CScopedCommandRunner<SPrintSetupRequest> setup([&](SPrintSetupRequest& r) { given = r.run; return IDCANCEL; });
    CScopedCommandRunner<SResultsExportRequest> results([&](SResultsExportRequest& r) { given = r.run; return IDOK; });
    CScopedCommandRunner<SCustomerCsvExportRequest> csv([&](SCustomerCsvExportRequest& r) { given = r.run; return IDOK; });
    for (UINT command : {ID_OVERLAYS, ID_PRINT_PREVIEW, ID_PRINT_RUN, ID_PRINT_TO_PDF, ID_PRINT_SETUP_SHEET,
                         ID_RESULTS_EXPORT, ID_CUSTOMER_CSV_EXPORT})
        for (int tab : {1, 2, 0}) {
            SCOPED_TRACE(testing::Message() << "command " << command << ", tab " << tab);
            ASSERT_TRUE(doc.SetCurrentEntry(tab));
            given = nullptr;
            doc.OnCmdMsg(command, nullptr);
            EXPECT_EQ(given, runs[static_cast<size_t>(tab)]);
        }
    doc.SetCustomizeableFeatures(nullptr);
}

// A run file moved and renamed is the file opened: its name is the path it
// was opened from (not the name stored inside it) from the first update of
// the views on, and saving writes that file without asking, leaving no file
// under the stored name.
TEST_F(DocumentTest, AMovedAndRenamedFileIsTheFileOpened)
{
    const std::string stored = WriteRunFile(folder.Path("original.vek"));
    std::filesystem::create_directories(folder.Path("moved"));
    const std::string moved = folder.Path("moved/renamed.vek");
    std::filesystem::rename(stored, moved);
    // The views that draw the new run (titles of its charts) see that name
    // from the first update.
    struct NameAtAdded : IDocumentView
    {
        CKalvixDoc* document = nullptr;
        CString name;
        void OnUpdate(int hint, const CHintFlag*) override
        {
            if (hint == kHintAdded && document->GetVekfile() != nullptr)
                name = document->GetVekfile()->GetFilename();
        }
    } view;
    view.document = &doc;
    doc.AddView(&view);
    ASSERT_EQ(doc.OpenVekfile(moved.c_str()), 1);
    doc.RemoveView(&view);
    EXPECT_EQ(doc.GetVekfile()->GetFilename(), CString(moved.c_str()));
    EXPECT_EQ(view.name, CString(moved.c_str()));
    EXPECT_EQ(doc.GetCurrentPath(), CString(moved.c_str()));
    int asked = 0;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>&, int&) {
            ++asked;
            return false;
        });
    EXPECT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("moved/original.vek")));
    EXPECT_TRUE(std::filesystem::exists(moved));
}

TEST_F(DocumentTest, DamagedFilesAreRefusedAndLeaveNoEntry)
{
    const std::string junk = folder.Path("junk.vek");
    std::ofstream(junk) << "not a compound file";
    EXPECT_EQ(doc.OpenVekfile(junk.c_str()), 0);
    EXPECT_EQ(doc.GetEntryCount(), 0);
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(doc.OpenVekfile(folder.Path("missing.vek").c_str()), 0);
    EXPECT_EQ(doc.GetEntryCount(), 0);
    EXPECT_TRUE(frame.tabs.empty());
}

// A copy of a run whose first and last probes' entries are gone from its
// file: it opens with a message naming #1 and #6, on a tab that says it is
// damaged and tells it from the intact run's; saving asks for a name and
// never writes over the damaged file.
TEST_F(DocumentTest, ADamagedRunOpensReadOnlyNamingTheProbesLost)
{
    CScopedStringTable texts(
        {{149, "Untitled"}, {1001, "Save %s?"}, {47371, "%1 is damaged."}, {47372, "Probes not read: %1."},
         {47380, "Read-only."}, {47381, "%1 (damaged)"}});
    std::filesystem::create_directories(folder.Path("copy"));
    const std::string intact = WriteRunFile(folder.Path("oven.vek"), 6, 30);
    const std::string damaged = folder.Path("copy/oven.vek");
    std::filesystem::copy_file(intact, damaged);
    {
        CCompoundStorage* root = nullptr;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(damaged.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &root),
                  STG_S_OK);
        std::vector<CCompoundStorage*> path{root};
        for (const char* name : {"Vekfiles", "Vekfile0", "ProbeResults"}) {
            CCompoundStorage* sub = nullptr;
            ASSERT_EQ(path.back()->OpenStorage(name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &sub), STG_S_OK) << name;
            path.push_back(sub);
        }
        EXPECT_EQ(path.back()->DestroyElement("ProbeResult0"), STG_S_OK);
        EXPECT_EQ(path.back()->DestroyElement("ProbeResult5"), STG_S_OK);
        for (std::size_t i = path.size() - 1; i > 0; --i)
            path[i]->Release();
        ASSERT_EQ(root->Commit(STGC_DEFAULT), STG_S_OK);
        root->Release();
    }
    const auto before = std::filesystem::file_size(damaged);
    ASSERT_EQ(doc.OpenVekfile(intact.c_str()), 1);
    messages.clear();
    ASSERT_EQ(doc.OpenVekfile(damaged.c_str()), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("Probes not read: #1, #6."), std::string::npos) << messages.front();
    EXPECT_NE(messages.front().find("Read-only."), std::string::npos) << messages.front();
    EXPECT_EQ(doc.GetVekfile()->GetProbeCount(), 4);
    ASSERT_EQ(frame.tabs.size(), 2u);
    EXPECT_EQ(frame.tabs[0].name,
              CString((std::filesystem::path(intact).parent_path().filename().string() + "/oven").c_str()));
    EXPECT_EQ(frame.tabs[1].name, CString("copy/oven (damaged)"));
    ASSERT_TRUE(doc.GetEntry(1)->IsReadOnly());

    // Saving asks for a name: cancelled, the damaged file stays as it was;
    // saved elsewhere, the run is an ordinary run of that file.
    int asked = 0;
    std::string target;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            ++asked;
            if (target.empty())
                return false;
            paths.push_back(target.c_str());
            return true;
        });
    EXPECT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(std::filesystem::file_size(damaged), before);
    target = folder.Path("copy/kept.vek");
    ASSERT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(std::filesystem::file_size(damaged), before);
    EXPECT_FALSE(doc.GetEntry(1)->IsReadOnly());
    EXPECT_EQ(frame.tabs[1].name, CString("kept"));
    CVekfile reread(0);
    CString error, lost;
    ASSERT_TRUE(::LoadVekfile(&reread, target.c_str(), error, 0, &lost));
    EXPECT_TRUE(lost.IsEmpty());
    EXPECT_EQ(reread.GetProbeCount(), 4);

    // Laid over a run, the damaged file says what it lacks too.
    ASSERT_TRUE(doc.SetCurrentEntry(0));
    messages.clear();
    auto overlayChooser = ChooseFileOnce(damaged);
    doc.OnCmdMsg(ID_OPEN_RUN_AS_OVERLAY, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("Probes not read: #1, #6."), std::string::npos) << messages.front();
    EXPECT_EQ(messages.front().find("Read-only."), std::string::npos) << messages.front();
    ASSERT_EQ(doc.GetVekfile()->GetOverlayCount(), 1);
    EXPECT_EQ(doc.GetVekfile()->GetOverlay(0)->GetProbeCount(), 4);
}

// Two runs of one file name from two folders: their tabs name the folders.
TEST_F(DocumentTest, TabsThatWouldReadAlikeNameTheirFolders)
{
    for (const char* folderName : {"line 1", "line 2"})
        std::filesystem::create_directories(folder.Path(folderName));
    ASSERT_EQ(doc.OpenVekfile(WriteRunFile(folder.Path("line 1/run.vek")).c_str()), 1);
    EXPECT_EQ(frame.tabs[0].name, CString("run"));
    ASSERT_EQ(doc.OpenVekfile(WriteRunFile(folder.Path("line 2/run.vek")).c_str()), 1);
    ASSERT_EQ(frame.tabs.size(), 2u);
    EXPECT_EQ(frame.tabs[0].name, CString("line 1/run"));
    EXPECT_EQ(frame.tabs[1].name, CString("line 2/run"));
    ASSERT_EQ(doc.OpenVekfile(WriteRunFile(folder.Path("other.vek")).c_str()), 1);
    EXPECT_EQ(frame.tabs[2].name, CString("other"));
}

TEST_F(DocumentTest, TwelveOverlaysKeepTen)
{
    const std::string path = WriteRunFile(folder.Path("overlays.vek"), 1, 10, 12);
    ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
    EXPECT_EQ(doc.GetVekfile()->GetOverlayCount(), 10);
}

TEST_F(DocumentTest, SaveAllWritesEveryRunButSurveysOutsideFurnace)
{
    AddRuns(2);
    AddRuns(1, 4);
    EXPECT_EQ(doc.SaveAll(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("run0.vek")));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("run1.vek")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("run2.vek")));
    doc.SetProductFamily(kProductFurnace);
    EXPECT_EQ(doc.SaveAll(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("run2.vek")));
    // What was saved opens again with its probes.
    CKalvixDoc again;
    FakeFrame other;
    again.SetFrame(&other);
    again.SetOptions(&options);
    ASSERT_EQ(again.OpenVekfile(folder.Path("run0.vek").c_str()), 1);
    EXPECT_EQ(again.GetVekfile()->GetProbeCount(), 2);
    again.SetFrame(nullptr);
}

TEST_F(DocumentTest, AnOpenedRunSavesInPlaceWithoutAskingForAName)
{
    const std::string path = WriteRunFile(folder.Path("line.vek"));
    ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
    int asked = 0;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>&, int&) {
            ++asked;
            return false;
        });
    doc.GetVekfile()->SetNotes("changed");
    const auto before = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, before - std::chrono::hours(1));
    ASSERT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_GT(std::filesystem::last_write_time(path), before - std::chrono::hours(1));
    CVekfile reread(0);
    CString error;
    ASSERT_TRUE(::LoadVekfile(&reread, path.c_str(), error, 0));
    EXPECT_EQ(reread.GetNotes(), CString("changed"));
}

TEST_F(DocumentTest, SaveAsAsksForANameAndAFailedSaveKeepsTheFile)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    const std::string target = folder.Path("chosen.vek");
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(target.c_str());
            return true;
        });
    ASSERT_EQ(doc.SaveCurrentVekfile(TRUE, 12), 1);
    EXPECT_EQ(doc.GetCurrentPath(), CString(target.c_str()));
    const auto size = std::filesystem::file_size(target);
    // A save into a folder that cannot be made fails and changes nothing.
    doc.GetVekfile()->SetFilename("/proc/no/such/folder/x.vek");
    EXPECT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 0);
    EXPECT_EQ(std::filesystem::file_size(target), size);
}


// A tool that records what the document asked of it.
class FakeTool : public IRunEditTool
{
public:
    FakeTool(bool changed, bool wasModified = false) : m_changed(changed), m_wasModified(wasModified) {}
    bool IsChanged() const override { return m_changed; }
    void Restore() override { ++*restored; }
    bool WasEntryModified() const override { return m_wasModified; }
    std::shared_ptr<int> restored = std::make_shared<int>(0);

private:
    bool m_changed;
    bool m_wasModified;
};

class HintFlags : public IDocumentView
{
public:
    std::vector<std::pair<int, DWORD>> seen;
    void OnUpdate(int hint, const CHintFlag* flag) override { seen.emplace_back(hint, flag ? flag->flags : 0); }
    bool Saw(int hint, DWORD flags) const
    {
        return std::find(seen.begin(), seen.end(), std::make_pair(hint, flags)) != seen.end();
    }
};

// The correction wizards' commands close an open editing tool first,
// putting back what it changed: the logger offset wizard reads the current
// run, which must not still carry a tool's unfinished edits.
TEST_F(DocumentTest, TheCorrectionWizardsCloseAnOpenEditingToolFirst)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    kalvix::ui::CScopedModalLoopHandler dialogs([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    for (const UINT command : {ID_LOGGER_OFFSET_WIZARD, ID_LOGGER_OFFSET_WIZARD_FROM_FILE, ID_CALIBRATION_OFFSET_WIZARD,
                               ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE}) {
        SCOPED_TRACE(command);
        auto tool = std::make_unique<FakeTool>(true);
        const std::shared_ptr<int> restored = tool->restored;
        ASSERT_TRUE(doc.OpenEditTool(kToolZoneLengths, std::move(tool)));
        doc.OnCmdMsg(command, nullptr);
        EXPECT_FALSE(doc.IsEditToolOpen());
        EXPECT_EQ(*restored, 1) << "its changes discarded";
    }
}

// A run the program closes itself (a download given up, a live logger that
// sent nothing) takes the editing tool open on it along, its changes put
// back; another run closed leaves the tool open on its own run.
TEST_F(DocumentTest, ARunClosedUnderAnEditingToolTakesTheToolAlong)
{
    for (const bool itsRun : {true, false}) {
        SCOPED_TRACE(itsRun ? "its run" : "another run");
        AddRuns(2);
        ASSERT_TRUE(doc.SetCurrentEntry(1));
        CVekfile* edited = doc.GetVekfile();
        CVekfile* other = doc.GetEntryRun(0);
        auto tool = std::make_unique<FakeTool>(true);
        const std::shared_ptr<int> restored = tool->restored;
        ASSERT_TRUE(doc.OpenEditTool(kToolProbeAlignment, std::move(tool)));
        doc.CloseDownloadEntry(itsRun ? edited : other);
        EXPECT_EQ(doc.IsEditToolOpen() != FALSE, !itsRun);
        EXPECT_EQ(*restored, itsRun ? 1 : 0);
        EXPECT_EQ(doc.GetVekfile(), itsRun ? other : edited);
        doc.CloseEditTools();
        while (doc.GetEntryCount() > 0) {
            doc.UpdateEntryTitle(FALSE, 0);
            doc.CloseEntry(0, TRUE, FALSE);
        }
    }
}

TEST_F(DocumentTest, ClosingTheEditTools)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    HintFlags hints;
    doc.AddView(&hints);

    // Nothing open: nothing happens.
    doc.CloseEditTools();
    EXPECT_TRUE(hints.seen.empty());

    // The oven-start tool: hint 12 with 64 when discarding, 128 when kept;
    // kept with start type 1, the start it chose becomes the run's origin.
    for (BOOL discard : {TRUE, FALSE}) {
        hints.seen.clear();
        CVekfile* run = doc.GetVekfile();
        CMilliseconds first, last;
        ASSERT_TRUE(run->GetCombinedTimeRange(first, last, false));
        const long long before = run->GetFirstStartTime().GetMilliseconds();
        ASSERT_TRUE(doc.OpenEditTool(kToolOvenStart, std::make_unique<FakeTool>(true)));
        EXPECT_TRUE(doc.IsOvenStartToolOpen());
        EXPECT_FALSE(doc.OpenEditTool(kToolOvenStart, std::make_unique<FakeTool>(true)));
        doc.SetPendingOvenStartTime(last);
        doc.CloseEditTools(discard, 1);
        EXPECT_FALSE(doc.IsOvenStartToolOpen());
        EXPECT_TRUE(hints.Saw(kHintEditToolClosed, discard ? 64 : 128));
        EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), discard ? before : last.GetMilliseconds());
        EXPECT_EQ(doc.IsEntryModified(0), !discard);
        doc.UpdateEntryTitle(FALSE, 0);
    }

    // The tolerance-curve editor unchanged: hint 38 and no recalculation.
    hints.seen.clear();
    const int before = doc.GetRecalculationCount();
    doc.OpenEditTool(kToolToleranceCurves, std::make_unique<FakeTool>(false));
    doc.CloseEditTools(TRUE);
    EXPECT_TRUE(hints.Saw(kHintCurveEditingToggled, 0));
    EXPECT_EQ(doc.GetRecalculationCount(), before);
    // Changed and cancelled: put back and recalculated, not marked.
    auto curves = std::make_unique<FakeTool>(true);
    const std::shared_ptr<int> restored = curves->restored;
    doc.OpenEditTool(kToolToleranceCurves, std::move(curves));
    hints.seen.clear();
    doc.CloseEditTools(TRUE);
    EXPECT_TRUE(hints.Saw(kHintRedraw, 32));
    EXPECT_EQ(*restored, 1);
    EXPECT_EQ(doc.GetRecalculationCount(), before + 1);
    EXPECT_FALSE(doc.IsEntryModified(0));
    // A curve dragged on the graph marks the editor changed though the
    // editor saw nothing: Cancel puts it back, and the mark ends with it.
    for (BOOL discard : {TRUE, FALSE}) {
        auto dragged = std::make_unique<FakeTool>(false);
        const std::shared_ptr<int> draggedRestored = dragged->restored;
        doc.SetEditModified(1);
        doc.OpenEditTool(kToolToleranceCurves, std::move(dragged));
        EXPECT_FALSE(doc.IsEditModified()) << "a mark left from before";
        doc.SetEditModified(1);
        const int recalculations = doc.GetRecalculationCount();
        doc.CloseEditTools(discard);
        EXPECT_EQ(*draggedRestored, discard ? 1 : 0);
        EXPECT_EQ(doc.GetRecalculationCount(), recalculations + 1);
        EXPECT_FALSE(doc.IsEditModified());
    }

    // The overlay alignment cancelled after changes: the earlier mark returns.
    doc.UpdateEntryTitle(TRUE, 0);
    doc.OpenEditTool(kToolOverlayAlignment, std::make_unique<FakeTool>(true, false));
    doc.CloseEditTools(TRUE);
    EXPECT_FALSE(doc.IsEntryModified(0));

    // The zone lengths kept: marked, hint 12 with 128, then 1.
    hints.seen.clear();
    doc.OpenEditTool(kToolZoneLengths, std::make_unique<FakeTool>(true));
    doc.CloseEditTools(FALSE);
    EXPECT_TRUE(doc.IsEntryModified(0));
    ASSERT_GE(hints.seen.size(), 2u);
    EXPECT_EQ(hints.seen[hints.seen.size() - 2], std::make_pair(int(kHintEditToolClosed), DWORD(128)));
    EXPECT_EQ(hints.seen.back().first, int(kHintRedraw));
    EXPECT_FALSE(doc.IsEditToolOpen());

    // Cancelled, the zone lengths go back and the results follow them.
    const int beforeZones = doc.GetRecalculationCount();
    auto zones = std::make_unique<FakeTool>(true);
    const std::shared_ptr<int> zonesRestored = zones->restored;
    doc.OpenEditTool(kToolZoneLengths, std::move(zones));
    doc.CloseEditTools(TRUE);
    EXPECT_EQ(*zonesRestored, 1);
    EXPECT_EQ(doc.GetRecalculationCount(), beforeZones + 1);

    // A probe alignment kept on a wave-solder run counts as set by hand.
    CVekfile* run = doc.GetVekfile();
    run->SetRunType(2);
    doc.OpenEditTool(kToolProbeAlignment, std::make_unique<FakeTool>(true));
    doc.CloseEditTools(FALSE);
    EXPECT_TRUE(run->IsRunFlagSet(0));

    // A live run goes back to its whole extent even with no tool open.
    run->SetRealTime(1, false);
    run->SetZoomMode(3);
    hints.seen.clear();
    doc.CloseEditTools();
    EXPECT_EQ(run->GetZoomMode(), 0);
    EXPECT_TRUE(hints.Saw(2, 0));
    doc.RemoveView(&hints);
}

// The radio-location commands close the run's editing tool first, its
// changes discarded, also while the logger is busy; only an idle logger
// opens the location dialog.
TEST_F(DocumentTest, TheRadioLocationCommandsCloseTheEditingToolFirst)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    std::vector<bool> dialogs;
    CScopedCommandRunner<STelemetryLocationRequest> location([&](STelemetryLocationRequest& request) {
        EXPECT_FALSE(doc.IsEditToolOpen()) << "the tool was still open when the dialog came";
        dialogs.push_back(request.receivers);
        return IDCANCEL;
    });
    for (const bool busy : {false, true}) {
        for (const UINT id : {ID_SET_LOGGER_TELEMETRY_LOCATION, ID_SET_RECEIVER_TELEMETRY_LOCATION}) {
            SCOPED_TRACE(testing::Message() << id << (busy ? " busy" : " idle"));
            auto tool = std::make_unique<FakeTool>(true);
            const std::shared_ptr<int> restored = tool->restored;
            ASSERT_TRUE(doc.OpenEditTool(kToolZoneLengths, std::move(tool)));
            doc.SetBusy(busy);
            doc.OnCmdMsg(id, nullptr);
            EXPECT_EQ(doc.IsBusy(), busy);
            doc.SetBusy(false);
            EXPECT_FALSE(doc.IsEditToolOpen());
            EXPECT_EQ(*restored, 1) << "the tool's changes are discarded";
        }
    }
    EXPECT_EQ(dialogs, (std::vector<bool>{false, true}));
}

// Zone lengths kept on a reflow-survey run (type 7) reach the companion run
// it owns, as a copy of the run's oven; cancelled, or on another run type,
// the companion keeps its own oven. A companion without a process file is
// left alone.
TEST_F(DocumentTest, KeptZoneLengthsReachTheCompanionRun)
{
    struct Case
    {
        int runType;
        BOOL discard;
        bool companionFile, companionOven;
        bool copied;
    };
    for (const Case& c : {Case{7, FALSE, true, true, true}, Case{7, FALSE, true, false, true},
                          Case{7, TRUE, true, true, false}, Case{0, FALSE, true, true, false},
                          Case{7, FALSE, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.runType << (c.discard ? " cancelled" : " kept")
                                        << (c.companionFile ? " file" : "") << (c.companionOven ? " oven" : ""));
        AddRuns(1, c.runType);
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        CVekfile* run = doc.GetVekfile();
        auto* file = new CProcessFile;
        auto* oven = new COven;
        oven->SetOvenTypeCode(4);
        CZone zone;
        zone.SetName("Zone 1");
        zone.SetLength(CMillimeters(750.0, kLengthMillimeters));
        oven->AddZone(zone);
        file->SetOven(oven, 1);
        run->SetProcessFile(file);
        auto* companion = new CVekfile(0);
        COven* theirs = nullptr;
        if (c.companionFile) {
            auto* own = new CProcessFile;
            if (c.companionOven) {
                theirs = new COven;
                own->SetOven(theirs, 1);
            }
            companion->SetProcessFile(own);
        }
        run->SetOwnToleranceCurve(companion);

        ASSERT_TRUE(doc.OpenEditTool(kToolZoneLengths, std::make_unique<FakeTool>(true)));
        doc.CloseEditTools(c.discard);
        const CProcessFile* after = companion->GetProcessFile();
        if (!c.companionFile) {
            EXPECT_EQ(after, nullptr);
            continue;
        }
        ASSERT_NE(after, nullptr);
        const COven* companionOven = after->GetOven();
        if (c.companionOven) {
            EXPECT_EQ(companionOven, theirs);   // assigned in place
        }
        if (!c.copied) {
            if (companionOven != nullptr) {
                EXPECT_EQ(companionOven->GetZoneCount(), 0);
            }
            continue;
        }
        ASSERT_NE(companionOven, nullptr);
        EXPECT_NE(companionOven, oven);
        EXPECT_TRUE(companionOven->IsEqual(*oven));
        EXPECT_EQ(companionOven->GetOvenTypeCode(), 4);
        ASSERT_EQ(companionOven->GetZoneCount(), 1);
        EXPECT_DOUBLE_EQ(companionOven->GetZone(0)->GetLength().GetMillimeters(), 750.0);
    }
}

// An opened run shows its whole extent (hint 1 with flag 32, then hint 0)
// unless it was saved with a zoom of its own, which it keeps (hint 1 alone).
TEST_F(DocumentTest, TheOvenStartToolOpensOnceOnARunWithSetUp)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    std::vector<std::pair<int, int>> made;
    doc.m_ovenStartToolFactory = [&made](int dialogTemplate, int mode) -> std::unique_ptr<IRunEditTool> {
        made.emplace_back(dialogTemplate, mode);
        return std::make_unique<FakeTool>(false);
    };
    CVekfile* run = doc.GetVekfile();
    run->AddOverlay(MakeRun(2, 10).release());
    CVekfile* overlay = run->GetOverlay(0);
    // Without a process file the tool stays closed and nothing is edited.
    run->SetProcessFile(nullptr);
    EXPECT_FALSE(doc.OpenOvenStartTool(2));
    EXPECT_EQ(run->IsOvenStartEditing(), 0);
    doc.SetUpProcessFileDefaults(run);
    view.Clear();
    EXPECT_TRUE(doc.OpenOvenStartTool(2));
    EXPECT_FALSE(doc.OpenOvenStartTool(3));
    EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{3295, 2}}));
    EXPECT_TRUE(doc.IsOvenStartToolOpen());
    EXPECT_EQ(view.Count(kHintEditToolClosed), 1);
    // The run and its overlays are in oven-start editing while it is open.
    EXPECT_EQ(run->IsOvenStartEditing(), 1);
    EXPECT_EQ(overlay->IsOvenStartEditing(), 1);
    doc.CloseEditTools();
    EXPECT_FALSE(doc.IsOvenStartToolOpen());
    EXPECT_EQ(run->IsOvenStartEditing(), 0);
    EXPECT_EQ(overlay->IsOvenStartEditing(), 0);
}

TEST_F(DocumentTest, SavedZoomAndGraphCommands)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    CVekfile* run = doc.GetVekfile();
    const CZoom saved(CMilliseconds(1000), CMilliseconds(4000), 20.0, 80.0);
    run->AddSavedZoom(saved);
    view.Clear();
    // A number without a saved zoom does nothing.
    doc.OnCmdMsg(32847, nullptr);
    EXPECT_TRUE(view.hints.empty());
    doc.OnCmdMsg(32845, nullptr);
    EXPECT_EQ(run->GetZoomMode(), 2);
    EXPECT_EQ(run->GetUserZoom().GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(run->GetUserZoom().GetEndTime().GetMilliseconds(), 4000);
    EXPECT_EQ(view.hints, std::vector<int>{2});

    view.Clear();
    doc.OnCmdMsg(32781, nullptr);
    // The temperature graph is shown already: no change, no hint.
    doc.OnCmdMsg(32806, nullptr);
    frame.graphMode = 3;
    doc.OnCmdMsg(32806, nullptr);
    EXPECT_EQ(frame.graphMode, 1);
    EXPECT_EQ(view.hints, (std::vector<int>{32, 6}));
}

// The update handlers read the rule table over the document's own state.
TEST_F(DocumentTest, CommandsAreEnabledByTheRuleTable)
{
    auto state = [this](UINT id) {
        CCmdUI ui(id);
        EXPECT_TRUE(doc.OnCmdMsg(id, &ui)) << id;
        return std::make_pair(ui.m_enabled, ui.m_check);
    };
    frame.graphMode = 0;
    EXPECT_FALSE(state(32920).first);   // add memo: no run
    EXPECT_TRUE(state(32815).first);    // options
    AddRuns(2);
    doc.SetCurrentEntry(0);
    EXPECT_TRUE(state(32920).first);
    EXPECT_TRUE(state(32937).first);    // extract
    // A command with a handler and no rule of its own is not the table's.
    EXPECT_FALSE(doc.HasUpdateHandler(32837));
    // Always off although handled; the ids no command handles stay off.
    EXPECT_TRUE(doc.HasCommandHandler(32781));
    EXPECT_FALSE(state(32781).first);
    for (UINT id : {32772u, 32779u, 32786u, 32793u, 32807u, 32813u})
        EXPECT_FALSE(state(id).first) << id;
    // The 3-D display is checked in its own mode; editing waits for mode 0.
    frame.graphMode = 1;
    EXPECT_EQ(state(32806), std::make_pair(true, 1));
    EXPECT_FALSE(state(32920).first);
    frame.graphMode = 0;
    // A survey run of type 4 is saved only in a furnace installation.
    doc.GetVekfile()->SetRunType(4);
    EXPECT_FALSE(state(32798).first);
    doc.SetProductFamily(kProductFurnace);
    EXPECT_TRUE(state(32798).first);
    doc.GetVekfile()->SetRunType(0);
    // The live run shown blocks editing; the session's other run does not.
    doc.SetLiveEntries({0});
    doc.SetRealTimeSession(true);
    EXPECT_FALSE(state(32937).first);
    EXPECT_FALSE(state(32855).first);
    doc.SetCurrentEntry(1);
    EXPECT_TRUE(state(32937).first);
    // A multi-logger session stops from a logger's own tab once its entries
    // receive from transmitters; a reset then waits for a connected logger
    // and a transmitter still followed.
    doc.SetMultiLoggerMode(true);
    EXPECT_TRUE(state(ID_STOP_MONITORING).first) << "no live-logger entries yet";
    doc.SetEntryTransmitter(0, 7);
    EXPECT_FALSE(state(ID_STOP_MONITORING).first) << "the current entry is not a live run";
    doc.SetCurrentEntry(0);
    EXPECT_TRUE(state(ID_STOP_MONITORING).first);
    EXPECT_FALSE(state(ID_RESET_LOGGER).first) << "no logger connected";
    doc.SetRealTimeSession(false);
    doc.SetMultiLoggerMode(false);
    EXPECT_TRUE(state(ID_RESET_LOGGER).first);
}

// Smoothing and swapping probes change the base logger's own traces: while
// the logger tool bar hides them they are not offered.
TEST_F(DocumentTest, SmoothingAndSwappingWaitForTheBaseLoggersTraces)
{
    auto enabled = [this](UINT id) {
        CCmdUI ui(id);
        EXPECT_TRUE(doc.OnCmdMsg(id, &ui)) << id;
        return ui.m_enabled;
    };
    frame.graphMode = 0;
    AddRuns(1);
    doc.SetCurrentEntry(0);
    for (UINT id : {ID_SMOOTHING, ID_SWAP_PROBES})
        EXPECT_TRUE(enabled(id)) << id;
    doc.GetVekfile()->m_bShowBaseRun = 0;
    for (UINT id : {ID_SMOOTHING, ID_SWAP_PROBES})
        EXPECT_FALSE(enabled(id)) << id << ": the base logger's traces hidden";
}

// A failed or stopped prediction closes its entry without the question.
TEST_F(DocumentTest, PredictionNoticesCloseThePredictionEntry)
{
    doc.OnPredictionError();   // no prediction: nothing happens
    AddRuns(1);
    doc.AppendEntry("", new FakePrediction(2, MakeRun(2, 10).release()));
    frame.AddRunTab("p", "", TRUE, FALSE, -1);
    doc.UpdateEntryTitle(TRUE, 1);
    doc.OnPredictionMatchFound();
    EXPECT_EQ(doc.GetEntryCount(), 2);
    doc.OnPredictionError();
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(doc.FindPredictor(), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(CKalvixDoc::IsPredictionAvailable(), 1);
}

// The graph view's selected run file leaves the current trend analysis.
TEST_F(DocumentTest, TheGraphViewsSelectedTrendFileIsRemoved)
{
    CSimpleTrendAnalysis* trend = doc.AddTrendAnalysis();
    ASSERT_NE(trend, nullptr);
    frame.selectedTrendFile = -1;
    doc.OnCmdMsg(32949, nullptr);
    EXPECT_TRUE(messages.empty());
    frame.selectedTrendFile = 0;
    doc.OnCmdMsg(32949, nullptr);   // a single file cannot go: message 692
    EXPECT_EQ(messages, std::vector<std::string>{"One file stays."});
}

TEST_F(DocumentTest, AnOpenedRunShowsTheZoomItWasSavedWith)
{
    struct Case
    {
        int mode;
        unsigned flag;
    };
    for (const Case& c : {Case{0, 32u}, Case{3, 0u}}) {
        SCOPED_TRACE(c.mode);
        std::unique_ptr<CVekfile> stored = MakeRun(2, 40);
        stored->UpdateFullZoom();
        const CZoom own(CMilliseconds(5000), CMilliseconds(9000), 30.0, 60.0);
        if (c.mode != 0) {
            stored->SetUserZoom(own);
            stored->SetZoomMode(c.mode);
        }
        const std::string path = folder.Path("zoom" + std::to_string(c.mode) + ".vek");
        ASSERT_TRUE(WriteSampleRun(stored.get(), path.c_str()));
        view.Clear();
        ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
        CVekfile* run = doc.GetVekfile();
        EXPECT_EQ(run->GetZoomMode(), c.mode);
        const CZoom& shown = run->GetUserZoom();
        const CZoom& expected = c.mode == 0 ? run->GetFullZoom() : own;
        EXPECT_EQ(shown.GetStartTime().GetMilliseconds(), expected.GetStartTime().GetMilliseconds());
        EXPECT_EQ(shown.GetEndTime().GetMilliseconds(), expected.GetEndTime().GetMilliseconds());
        EXPECT_GT(run->GetFullZoom().GetDuration().GetMilliseconds(), 0);
        ASSERT_GE(view.hints.size(), 2u);
        EXPECT_EQ(view.hints[view.hints.size() - 2], kHintRedraw);
        EXPECT_EQ(view.flags[view.flags.size() - 2], c.flag);
        EXPECT_EQ(view.hints.back(), 0);
    }
}

// The zoom a recalculation chooses: the process zoom only when it lasts,
// the zoom of the user only when kept; nothing for no run.
TEST_F(DocumentTest, RecalculationChoosesTheZoomShown)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    CVekfile* run = doc.GetVekfile();
    EXPECT_EQ(doc.RecalculateVekfile(nullptr, TRUE, FALSE, 1, 0, 99, TRUE, FALSE, FALSE), 0);
    // A process zoom of 0 ms: the full zoom is shown.
    ASSERT_EQ(run->GetProcessZoom().GetDuration().GetMilliseconds(), 0);
    run->SetUserZoom(CZoom(CMilliseconds(1000), CMilliseconds(2000), 0.0, 1.0));
    EXPECT_EQ(doc.RecalculateVekfile(run, TRUE, TRUE, 1, 0, 99, TRUE, FALSE, FALSE), 1);
    EXPECT_EQ(run->GetZoomMode(), 0);
    EXPECT_EQ(run->GetUserZoom().GetEndTime().GetMilliseconds(), run->GetFullZoom().GetEndTime().GetMilliseconds());
    // A zoom of the user survives when kept, not otherwise.
    run->SetUserZoom(CZoom(CMilliseconds(1000), CMilliseconds(2000), 0.0, 1.0));
    doc.RecalculateVekfile(run, TRUE, FALSE, 1, 0, 99, TRUE, TRUE, FALSE);
    EXPECT_EQ(run->GetZoomMode(), 3);
    EXPECT_EQ(run->GetUserZoom().GetEndTime().GetMilliseconds(), 2000);
    doc.RecalculateVekfile(run, TRUE, FALSE, 1, 0, 99, TRUE, FALSE, FALSE);
    EXPECT_EQ(run->GetZoomMode(), 0);
    EXPECT_NE(run->GetUserZoom().GetEndTime().GetMilliseconds(), 2000);
}

// A changed run is redrawn and marked: a live run with flag 8192 and hint 33.
// A run of type 11 alone answers the type-11 recalculation, with hint 9's
// flag by the caller's flag and the missing results sets.
TEST_F(DocumentTest, ChangedRunsAreRecalculatedRedrawnAndMarked)
{
    AddRuns(2);
    doc.SetCurrentEntry(1);
    struct Case
    {
        bool live;
        std::vector<std::pair<int, unsigned>> hints;
    };
    for (const Case& c : {Case{false, {{kHintRedraw, 32u}}}, Case{true, {{kHintRedraw, 8192u}, {33, 0u}}}}) {
        SCOPED_TRACE(c.live);
        CVekfile* run = doc.GetVekfile();
        run->SetRealTime(c.live ? 1 : 0, false);
        doc.UpdateEntryTitle(FALSE, 1);
        view.Clear();
        doc.OnVekfilePropertiesChanged(run, TRUE);
        std::vector<std::pair<int, unsigned>> seen;
        for (size_t i = 0; i < view.hints.size(); ++i)
            if (view.hints[i] != 0)
                seen.emplace_back(view.hints[i], view.flags[i]);
        EXPECT_EQ(seen, c.hints);
        EXPECT_TRUE(doc.IsEntryModified(1));
        EXPECT_FALSE(doc.IsEntryModified(0));
        run->SetRealTime(0, false);
    }

    doc.UpdateEntryTitle(FALSE, 1);
    view.Clear();
    doc.RecalculateKindElevenRun(TRUE);
    EXPECT_EQ(view.Count(9), 0);
    EXPECT_FALSE(doc.IsEntryModified(1));
    doc.GetVekfile()->SetRunType(11);
    ASSERT_EQ(doc.GetVekfile()->GetResultsSetCount(), 0);
    for (const auto& [flag, expected] : {std::pair{TRUE, 800u}, std::pair{FALSE, 2848u}}) {
        view.Clear();
        doc.RecalculateKindElevenRun(flag);
        ASSERT_EQ(view.hints, std::vector<int>{9});
        EXPECT_EQ(view.flags.front(), expected);
    }
    EXPECT_TRUE(doc.IsEntryModified(1));
}

// Each product kind makes its own recipe class, reflow a board product; a
// kind without a recipe class of its own the plain recipe. The run model makes
// its new products and recipes through the document's hooks, so they are the
// same classes; a document that goes takes its hooks with it.
TEST_F(DocumentTest, DefaultRecipeAndProductFollowTheProductKind)
{
    struct Case
    {
        int family;
        const CRuntimeClass* recipe;
        const CRuntimeClass* product;
    };
    const Case cases[] = {
        {kProductOven, RUNTIME_CLASS(COvenRecipe), RUNTIME_CLASS(CProduct)},
        {kProductReflow, RUNTIME_CLASS(CReflowRecipe), RUNTIME_CLASS(CNodedPcb)},
        {kProductKiln, RUNTIME_CLASS(CKilnRecipe), RUNTIME_CLASS(CProduct)},
        {kProductFurnace, RUNTIME_CLASS(CFurnaceRecipe), RUNTIME_CLASS(CProduct)},
        {kProductFood, RUNTIME_CLASS(CFoodRecipe), RUNTIME_CLASS(CProduct)},
        {kProductSolar, RUNTIME_CLASS(CSolarRecipe), RUNTIME_CLASS(CProduct)},
        {kProductAmbrel, RUNTIME_CLASS(COvenRecipe), RUNTIME_CLASS(CProduct)},
        {kProductReflowLite, RUNTIME_CLASS(CReflowRecipe), RUNTIME_CLASS(CProduct)},
        {kFamilyLite, RUNTIME_CLASS(COvenRecipe), RUNTIME_CLASS(CProduct)},
        {0, RUNTIME_CLASS(CRecipe), RUNTIME_CLASS(CProduct)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        doc.SetProductFamily(c.family);
        const std::unique_ptr<CRecipe> recipe(doc.CreateDefaultRecipe());
        const std::unique_ptr<CProduct> product(doc.CreateDefaultProduct());
        EXPECT_EQ(recipe->GetRuntimeClass(), c.recipe);
        EXPECT_EQ(product->GetRuntimeClass(), c.product);
        const std::unique_ptr<CRecipe> modelRecipe(::CreateRecipe());
        const std::unique_ptr<CProduct> modelProduct(::CreateProduct());
        EXPECT_EQ(modelRecipe->GetRuntimeClass(), c.recipe);
        EXPECT_EQ(modelProduct->GetRuntimeClass(), c.product);
    }

    // Another document replaces the pair and removes it when it goes.
    doc.SetProductFamily(kProductReflow);
    {
        CKalvixDoc other;
        other.SetProductFamily(kProductFood);
        const std::unique_ptr<CRecipe> recipe(::CreateRecipe());
        EXPECT_EQ(recipe->GetRuntimeClass(), RUNTIME_CLASS(CFoodRecipe));
    }
    EXPECT_FALSE(HasProductFactoryHook());
    EXPECT_FALSE(HasRecipeFactoryHook());
    const std::unique_ptr<CRecipe> plain(::CreateRecipe());
    EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(CRecipe));
    doc.InstallFactoryHooks();
    const std::unique_ptr<CProduct> board(::CreateProduct());
    EXPECT_EQ(board->GetRuntimeClass(), RUNTIME_CLASS(CNodedPcb));
}

TEST_F(DocumentTest, ZoomForAToolFitsTheRun)
{
    AddRuns(1);
    doc.SetCurrentEntry(0);
    view.Clear();
    doc.ZoomForTool(TRUE, FALSE);
    CVekfile* run = doc.GetVekfile();
    EXPECT_EQ(run->GetZoomMode(), 3);
    EXPECT_EQ(view.Count(2), 1);
    EXPECT_EQ(run->GetUserZoom().GetStartTime().GetMilliseconds(), -2000);
    // Forced back to the whole run.
    doc.ZoomForTool(FALSE, TRUE);
    EXPECT_EQ(run->GetZoomMode(), 0);
}

}  // namespace kalvix_doc_test
