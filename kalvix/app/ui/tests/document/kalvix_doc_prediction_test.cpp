// The prediction commands: the wizard, the checks of a prediction from the
// current run, and the hand-over to the prediction engine.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_rules.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <fstream>

namespace kalvix_doc_prediction_test {

using namespace app_ui_fixture;

class PredictionCommandsTest : public DocumentFixture
{
protected:
    PredictionCommandsTest() : DocumentFixture(kProductReflow)
    {
        doc.SetProductFamily(kProductReflow);
        std::unique_ptr<CVekfile> made = MakeRun(2, 40);
        doc.SetUpProcessFileDefaults(made.get());
        run = made.get();
        doc.AppendEntry("", made.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
    }
    CVekfile* run = nullptr;

    // The shipped sample oven and recipe, as they stand, and a board imported
    // from the sample IDF files and saved beside the test.
    struct SSampleFiles
    {
        std::string oven, board, recipe;
    };
    // A copy of one of the program's samples in the test's folder: an open
    // compound file is held exclusively, and test programs running at the
    // same time open the program's samples too.
    std::string SampleCopy(const std::string& name)
    {
        const std::string copy = folder.Path(name);
        std::error_code ec;
        std::filesystem::copy_file(std::string(KALVIX_PROGRAM_DIR) + "/Samples/" + name, copy,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        return copy;
    }
    SSampleFiles SampleFiles()
    {
        SSampleFiles files;
        files.oven = SampleCopy("Sample Reflow Oven.ovn");
        files.recipe = SampleCopy("Sample Reflow Recipe.rcx");
        std::unique_ptr<CNodedPcb> board(oven_fixture::ImportSampleBoard(
            (std::string(KALVIX_SOURCE_DIR) + "/kalvix/prediction/tests/data/idf/sample_board.emn").c_str(), 3));
        files.board = folder.Path("board.pcb");
        // Files whose spare value is set: a picked file starts with it cleared.
        CCharacterizedOven oven;
        if (LoadOven(&oven, files.oven.c_str(), 0, 0)) {
            oven.SetSpare(7);
            SaveOven(&oven, files.oven.c_str());
        }
        if (board)
            board->SetSpare(7);
        if (!board || !SaveProduct(board.get(), files.board.c_str()))
            files.board.clear();
        return files;
    }

    // The prediction wizard answered as a user choosing the files from disk.
    static auto ChooseFiles(const SSampleFiles& files)
    {
        return [&files](SPredictionWizardRequest& request) {
            request.mode = 1;
            request.ovenPath = files.oven.c_str();
            request.boardPath = files.board.c_str();
            request.recipePath = files.recipe.c_str();
            return IDOK;
        };
    }
};

TEST_F(PredictionCommandsTest, PredictionFromTheRunIsChecked)
{
    COven* oven = run->GetProcessFile()->GetOven();
    ASSERT_NE(oven, nullptr);
    std::vector<std::string> messages;
    CStringTable::Instance().Set(1903, "oven type");
    CStringTable::Instance().Set(342, "no zones");
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    CScopedCommandRunner<SPredictionWizardRequest> wizard([](SPredictionWizardRequest& request) {
        request.mode = 2;
        return IDOK;
    });
    int started = 0;
    int limitsKind = 0;
    CScopedCommandRunner<SPredictionStartRequest> engine([&](SPredictionStartRequest& request) {
        limitsKind = request.limitsKind;
        return ++started;
    });
    // Oven type 1: message 1903, nothing starts.
    oven->SetOvenTypeCode(1);
    doc.OnCmdMsg(ID_PREDICT_FROM_RUN, nullptr);
    EXPECT_EQ(started, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "oven type");
    EXPECT_EQ(doc.CheckPredictionFromRun(run), 1903u);
    oven->SetOvenTypeCode(0);
    if (oven->GetZoneCount(0, 1) >= 1) {
        doc.OnCmdMsg(ID_PREDICT_FROM_RUN_LIMITS, nullptr);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(limitsKind, 3);
    } else {
        EXPECT_EQ(doc.CheckPredictionFromRun(run), 342u);
    }
}

TEST_F(PredictionCommandsTest, CancelledWizardAndOtherFamiliesStartNothing)
{
    int started = 0;
    CScopedCommandRunner<SPredictionStartRequest> engine([&](SPredictionStartRequest&) { return ++started; });
    CScopedCommandRunner<SPredictionWizardRequest> wizard([](SPredictionWizardRequest&) { return IDCANCEL; });
    EXPECT_EQ(doc.RunPrediction(FALSE, 2), 0);
    doc.SetProductFamily(kProductOven);
    CScopedCommandRunner<SPredictionWizardRequest> accepting([](SPredictionWizardRequest& request) {
        request.mode = 0;
        request.ovenPath = "o";
        request.boardPath = "b";
        return IDOK;
    });
    EXPECT_EQ(doc.RunPrediction(FALSE, 2), 0);
    doc.SetProductFamily(kProductReflow);
    EXPECT_EQ(doc.RunPrediction(FALSE, 2), 1);
    EXPECT_EQ(started, 1);
}

// The line speeds a search under process limits tries between the slowest
// and the fastest are whole display units per minute: tens of millimetres
// for the metric size units, inches for inches and feet.
TEST_F(PredictionCommandsTest, SearchedLineSpeedsAreWholeUnitsOfTheSizeUnit)
{
    struct Case
    {
        int sizeUnit;
        double step;   // millimetres per minute
    };
    const Case cases[] = {{0, 10.0}, {1, 10.0}, {2, 10.0}, {3, 25.4}, {4, 25.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeUnit);
        options.SetSizeUnit(c.sizeUnit);
        std::unique_ptr<CPredictor> predictor = doc.CreateReflowPredictor();
        ASSERT_NE(predictor, nullptr);
        auto* limits = new CRecipePredictionProcessLimits;
        limits->m_useConveyorSpeedRange = 1;
        limits->m_minimumConveyorSpeed = 0.0075;   // 450 mm/min
        limits->m_maximumConveyorSpeed = 0.0125;   // 750 mm/min
        predictor->SetProcessLimits(limits);
        ASSERT_EQ(predictor->GetCandidateLineSpeedCount(), 5);
        for (int i = 1; i <= 3; ++i) {
            const double perMinute = predictor->GetCandidateLineSpeed(i) * 60000.0;
            const double steps = perMinute / c.step;
            EXPECT_NEAR(steps, std::round(steps), 1e-6) << i << ": " << perMinute;
        }
    }
}

// Whatever the prediction command ends with, the live session's button
// banks follow the entry then current.
TEST_F(PredictionCommandsTest, ThePredictionCommandRenewsTheLiveBanks)
{
    doc.SetRealTimeSession(true);
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        CScopedCommandRunner<SPredictionWizardRequest> wizard([answer](SPredictionWizardRequest& request) {
            request.mode = 1;   // no files given: nothing is made
            return answer;
        });
        const int before = frame.bankChanges;
        EXPECT_EQ(doc.RunPrediction(FALSE, 2), 0);
        EXPECT_GT(frame.bankChanges, before);
    }
    doc.SetRealTimeSession(false);
}

// The shipped sample oven and recipe go by the names of their files where a
// run made through them names its oven and recipe (the reflow survey's
// baseline grid, the set-up summaries), not by the program's name or none.
// The document's predictor takes the developer options: the simulation
// flags, the fit of the target to the oven, the predictor factor (the peak
// match tolerance) and value (the convection override) of the reflow page,
// and the recipe search's own settings only while their override is on.
TEST_F(PredictionCommandsTest, ThePredictorTakesTheDevelopersOptions)
{
    for (const int override : {1, 0}) {
        SCOPED_TRACE(override);
        std::ofstream(folder.Path("Debug.ini"))
            << "[DEBUG]\nMatchTargetToOven=1\nMoveInvalidTargetPeak=0\nUsePanelEmissivity=1\n"
            << "UseEffectiveHeaterTemperatures=0\nRecipeSearchOverride=" << override
            << "\nRecipeSearchAdjustmentResolution=7\nRecipeSearchCompensateVirtualSettings=0\n"
            << "RecipeSearchUseLimitMidPoint=0\nRecipeSearchMask=3\nRecipeSearchFiltering=0\n";
        CGlobalDebugOptions debug;
        debug.SetIniFile(folder.Path("Debug.ini"));
        debug.Load();
        // What the reflow page of the developer sheet stores in memory.
        if (override) {
            debug.SetPredictionFactor(2.5);
            debug.SetPredictorValue(40);
        }
        doc.SetDebugOptions(&debug);
        std::unique_ptr<CPredictor> predictor = doc.CreateReflowPredictor();
        doc.SetDebugOptions(nullptr);
        ASSERT_NE(predictor, nullptr);
        EXPECT_EQ(predictor->GetSimulationFlags(), CPredictor::UsePanelEmissivity);
        EXPECT_EQ(predictor->GetMatchTargetToOven(), 1);
        EXPECT_EQ(predictor->GetMoveInvalidTargetPeak(), 0);
        EXPECT_EQ(predictor->GetAdjustmentResolution(), override ? 7 : 5);
        EXPECT_EQ(predictor->GetCompensateVirtualSettings(), override ? 0 : 1);
        EXPECT_EQ(predictor->GetUseLimitMidPoint(), override ? 0 : 1);
        EXPECT_EQ(predictor->GetSearchMask(), override ? 3 : 0);
        EXPECT_EQ(predictor->GetFilterRecipes(), override ? 0 : 1);
        EXPECT_DOUBLE_EQ(predictor->GetPeakMatchTolerance(), override ? 2.5 : 1.0);
        EXPECT_EQ(predictor->GetConvectionCoefficientOverride(), override ? 40 : 0);
    }
}

TEST(SampleSetUpFiles, TheSampleOvenAndRecipeAreNamedAsTheirFiles)
{
    // Copies: other test programs open the program's samples at the same time.
    const std::filesystem::path copies =
        std::filesystem::temp_directory_path() / ("kalvix-setup-samples-" + std::to_string(::getpid()));
    std::filesystem::create_directories(copies);
    for (const char* name : {"Sample Reflow Oven.ovn", "Sample Reflow Recipe.rcx"})
        std::filesystem::copy_file(std::string(KALVIX_PROGRAM_DIR) + "/Samples/" + name, copies / name,
                                   std::filesystem::copy_options::overwrite_existing);
    const std::string samples = copies.string() + "/";
    COven oven;
    ASSERT_NE(LoadOven(&oven, (samples + "Sample Reflow Oven.ovn").c_str(), 0, 0), 0);
    EXPECT_EQ(oven.GetManufacturer(), CString("Sample Reflow Oven"));
    CReflowRecipe recipe;
    ASSERT_NE(LoadRecipe(&recipe, (samples + "Sample Reflow Recipe.rcx").c_str(), 0, 0), 0);
    EXPECT_EQ(recipe.GetName(), CString("Sample Reflow Recipe"));
    std::error_code ec;
    std::filesystem::remove_all(copies, ec);
}

// The samples folder, where a fresh program's process files are looked for,
// holds a process file: the chooser after a download lists it, with its oven
// and recipe.
TEST(SampleSetUpFiles, TheSamplesFolderHoldsAProcessFileWithItsOvenAndRecipe)
{
    // A copy: other test programs open the program's samples at the same time.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kalvix-process-sample-" + std::to_string(::getpid()) + ".pro")).string();
    std::filesystem::copy_file(std::string(KALVIX_PROGRAM_DIR) + "/Samples/Sample Oven Process.pro", path,
                               std::filesystem::copy_options::overwrite_existing);
    CProcessFile file;
    ASSERT_NE(LoadProcessFile(&file, path.c_str(), 0, 0), 0);
    ASSERT_NE(file.GetOven(), nullptr);
    EXPECT_EQ(file.GetOven()->GetManufacturer(), CString("Sample Oven"));
    EXPECT_GT(file.GetOven()->GetZoneCount(0, 1), 0);
    ASSERT_NE(file.GetRecipe(), nullptr);
    EXPECT_EQ(file.GetRecipe()->GetName(), CString("Sample Recipe"));
    std::filesystem::remove(path);
}

// The sample characterised oven, a board imported from the sample IDF files
// and the oven's sample recipe, each from its file, predict a profile shown
// in a prediction tab of its own.
TEST_F(PredictionCommandsTest, RecipePredictionFromFilesShowsThePredictedRun)
{
    CStringTable::Instance().Set(1048, "Prediction");
    const SSampleFiles files = SampleFiles();
    ASSERT_FALSE(files.board.empty());
    CScopedCommandRunner<SPredictionWizardRequest> wizard(ChooseFiles(files));
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    std::unique_ptr<CCharacterizedOven> loaded = doc.LoadCharacterizedOven(files.oven.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetSpare(), 0);
    ASSERT_TRUE(doc.LoadPredictionBoard(files.board.c_str()));
    ASSERT_TRUE(doc.LoadRecipeForPrediction(files.recipe.c_str()));
    ASSERT_EQ(doc.RunPrediction(FALSE, 2), 1) << (messages.empty() ? std::string() : messages.back());
    int index = -1;
    CPredictor* predictor = doc.FindPredictor(&index);
    ASSERT_NE(predictor, nullptr);
    ASSERT_NE(predictor->GetProduct(), nullptr);
    EXPECT_EQ(predictor->GetProduct()->GetSpare(), 0) << "the picked board file";
    EXPECT_EQ(predictor->GetProduct()->IsPredicted(), 1) << "the board was predicted";
    EXPECT_EQ(predictor->GetKind(), 1);
    EXPECT_TRUE(doc.IsCurrentPrediction());
    EXPECT_TRUE(doc.IsEntryModified(index));
    ASSERT_NE(doc.GetVekfile(), nullptr);
    EXPECT_EQ(doc.GetVekfile(), predictor->GetPredictedRun());
    EXPECT_EQ(doc.GetVekfile()->GetProbeCount(), 3);
    ASSERT_EQ(frame.tabs.size(), 2u);
    EXPECT_EQ(frame.tabs[1].prefix, CString("Prediction"));
}

// A run's alarms as "analysis type: measured against limit".
std::vector<std::string> AlarmTexts(const CVekfile& run)
{
    std::vector<std::string> texts;
    for (int i = 0; i < run.GetAlarmCount(); ++i)
        if (const CAlarm* alarm = run.GetAlarm(i))
            texts.push_back(std::to_string(alarm->GetAnalysisType()) + ": " + std::to_string(alarm->GetMeasuredValue())
                            + (alarm->GetAbove() ? " above " : " below ") + std::to_string(alarm->GetLimit()));
    return texts;
}

// A reflow installation whose prediction wizard chooses the sample oven,
// board and recipe.
class SamplePredictionTest : public PredictionCommandsTest
{
protected:
    SamplePredictionTest()
    {
        features.BuildDefaults();
        doc.SetCustomizeableFeatures(&features);
        doc.BuildAnalysisCatalogue();
        EXPECT_FALSE(files.board.empty());
    }
    CCustomizeableFeatures features{kProductReflow};
    SSampleFiles files = SampleFiles();
    CScopedCommandRunner<SPredictionWizardRequest> wizard{ChooseFiles(files)};
};

// A recipe's predicted profile saved to a prediction file and opened again
// is judged as it was when it was made: the same alarms, none from limits
// that were never set.
TEST_F(SamplePredictionTest, AReopenedPredictionKeepsItsResultsAndAlarms)
{
    // The made prediction is let go unsaved when the file replaces it.
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest&) { return IDNO; });
    ASSERT_EQ(doc.RunPrediction(FALSE, 2), 1);
    CPredictor* made = doc.FindPredictor();
    ASSERT_NE(made, nullptr);
    const CVekfile* madeRun = made->GetPredictedRun();
    ASSERT_NE(madeRun, nullptr);
    const int madeSets = madeRun->GetResultsSetCount();
    ASSERT_GT(madeSets, 0);
    const std::vector<std::string> madeAlarms = AlarmTexts(*madeRun);
    const std::string path = folder.Path("made.pdn");
    CString error;
    ASSERT_TRUE(SavePredictionFile(made, path.c_str(), &error)) << error.GetString();

    ASSERT_EQ(doc.OpenPrediction(path.c_str()), 1);
    CPredictor* opened = doc.FindPredictor();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->GetPredictedRun(), nullptr);
    EXPECT_EQ(opened->GetPredictedRun()->GetResultsSetCount(), madeSets);
    EXPECT_EQ(AlarmTexts(*opened->GetPredictedRun()), madeAlarms);
}

// A prediction opened from its file and closed unchanged closes without
// asking whether to save changes; one saved after it was made likewise.
TEST_F(SamplePredictionTest, AnUnchangedPredictionClosesWithoutAskingToSave)
{
    int asked = 0;
    kalvix::ui::CScopedMessageBoxHandler box([&asked](const kalvix::ui::SMessageBoxRequest&) {
        ++asked;
        return IDNO;
    });
    ASSERT_EQ(doc.RunPrediction(FALSE, 2), 1);
    CPredictor* made = doc.FindPredictor();
    ASSERT_NE(made, nullptr);
    const std::string path = folder.Path("unchanged.pdn");
    CString error;
    ASSERT_TRUE(SavePredictionFile(made, path.c_str(), &error)) << error.GetString();
    // The made prediction, never saved through the document, is let go.
    ASSERT_EQ(doc.OpenPrediction(path.c_str()), 1);
    asked = 0;
    int index = -1;
    ASSERT_NE(doc.FindPredictor(&index), nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(doc.IsEntryModified(index));
    EXPECT_EQ(doc.CloseEntry(index, TRUE, FALSE), 1);
    EXPECT_EQ(asked, 0) << "nothing changed: nothing to save";
}

// A reflow installation predicts from a recipe file of any recipe kind: a
// plain recipe gives a reflow recipe with the reflow defaults, a stored reflow
// recipe keeps its own settings; both get the standard reflow analyses. A file
// of another kind is refused with message 24320.
TEST_F(PredictionCommandsTest, PredictionRecipeFromAnyRecipeFile)
{
    std::unique_ptr<CRecipe> sample(sample_oven::CreateSampleRecipe());
    ASSERT_EQ(dynamic_cast<CReflowRecipe*>(sample.get()), nullptr);
    const std::string plainPath = folder.Path("plain.rcx");
    ASSERT_TRUE(SaveRecipe(sample.get(), plainPath.c_str()));
    std::unique_ptr<CRecipe> converted(CReflowPredictor().CloneRecipe(sample.get()));
    auto* stored = dynamic_cast<CReflowRecipe*>(converted.get());
    ASSERT_NE(stored, nullptr);
    stored->SetReflowTemperature(CDegreesC(205.0, kUnitCelsius));
    const std::string reflowPath = folder.Path("reflow.rcx");
    ASSERT_TRUE(SaveRecipe(stored, reflowPath.c_str()));
    const std::string ovenPath = SampleCopy("Sample Reflow Oven.ovn");
    CStringTable::Instance().Set(24320, "not a recipe: %1");
    std::vector<std::string> messages;
    SetDocumentMessageHandler([&](const CString& text, unsigned) { messages.emplace_back(text.str()); });
    struct Unhook
    {
        ~Unhook() { SetDocumentMessageHandler(nullptr); }
    } unhook;
    const struct
    {
        std::string path;
        double reflowCelsius;
    } cases[] = {{plainPath, CReflowRecipe().GetReflowTemperature().GetCelsius()},
                 {SampleCopy("Sample Reflow Recipe.rcx"), CReflowRecipe().GetReflowTemperature().GetCelsius()},
                 {reflowPath, 205.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<CRecipe> loaded = doc.LoadRecipeForPrediction(c.path.c_str());
        ASSERT_TRUE(loaded) << (messages.empty() ? std::string() : messages.back());
        auto* reflow = dynamic_cast<CReflowRecipe*>(loaded.get());
        ASSERT_NE(reflow, nullptr);
        EXPECT_DOUBLE_EQ(reflow->GetReflowTemperature().GetCelsius(), c.reflowCelsius);
        EXPECT_EQ(reflow->HasDefaultAnalyses(), 1);
        ASSERT_EQ(reflow->GetOvenSettings().GetZoneCount(), sample->GetOvenSettings().GetZoneCount());
        CDegreesC first, second, expected, unused;
        ASSERT_TRUE(reflow->GetOvenSettings().GetZoneTemperatures(1, first, second));
        ASSERT_TRUE(sample->GetOvenSettings().GetZoneTemperatures(1, expected, unused));
        EXPECT_DOUBLE_EQ(first.GetCelsius(), expected.GetCelsius());
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(doc.LoadRecipeForPrediction(ovenPath.c_str()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("not a recipe: ", 0), 0u) << messages[0];
}

// A characterised oven opens the runs it was characterised from, each
// followed by the oven's prediction of it; a file of another kind is
// refused with message 862.
TEST_F(PredictionCommandsTest, CharacterisedOvenOpensItsArtefactRuns)
{
    CStringTable::Instance().Set(1038, "Run %1");
    CStringTable::Instance().Set(1271, "Predicted Run %1");
    CStringTable::Instance().Set(862, "not an oven");
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    EXPECT_EQ(doc.OpenCharacterisedOven(WriteRunFile(folder.Path("plain.vek")).c_str()), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"not an oven"});
    EXPECT_EQ(doc.GetEntryCount(), 1);

    // The runs are named after the oven (its manufacturer), not its file, and
    // every run it stores opens, each then followed by its prediction.
    CCharacterizedOven stored;
    ASSERT_TRUE(LoadOven(&stored, SampleCopy("Sample Reflow Oven.ovn").c_str(), 0, 0));
    const int recorded = stored.GetRecordedArtefactRunCount();
    ASSERT_GE(recorded, 1);
    stored.SetManufacturer("Line 3");
    const std::string oven = folder.Path("renamed copy.ovn");
    ASSERT_TRUE(SaveOven(&stored, oven.c_str()));
    const int opened = doc.OpenCharacterisedOven(oven.c_str());
    ASSERT_GE(opened, recorded);
    EXPECT_EQ(doc.GetEntryCount(), 1 + opened);
    EXPECT_EQ(frame.tabs.size(), static_cast<size_t>(1 + opened));
    for (int i = 1; i <= recorded; ++i)
        EXPECT_EQ(frame.tabs[static_cast<size_t>(i)].name, CString(("Line 3 Run " + std::to_string(i)).c_str()));
    EXPECT_EQ(doc.GetCurrentIndex(), opened);
    for (int i = 1; i <= opened; ++i)
        ASSERT_NE(doc.GetEntryRun(i), nullptr);
    for (int i = recorded + 1; i <= opened; ++i)
        EXPECT_EQ(frame.tabs[static_cast<size_t>(i)].name.Left(13), CString("Predicted Run"));
}

// A recipe prediction whose files cannot be read says so (1287) and leaves
// no prediction entry behind.
TEST_F(PredictionCommandsTest, RecipePredictionWithoutItsFilesMakesNothing)
{
    std::vector<std::string> messages;
    CStringTable::Instance().Set(1287, "prediction failed");
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    const std::string missing = folder.Path("missing");
    CScopedCommandRunner<SPredictionWizardRequest> wizard([&](SPredictionWizardRequest& request) {
        request.mode = 1;
        request.ovenPath = (missing + ".ovn").c_str();
        request.boardPath = (missing + ".pcb").c_str();
        request.recipePath = (missing + ".rcp").c_str();
        return IDOK;
    });
    int engine = 0;
    CScopedCommandRunner<SPredictionStartRequest> background([&](SPredictionStartRequest&) { return ++engine; });
    EXPECT_EQ(doc.RunPrediction(FALSE, 2), 0);
    EXPECT_EQ(engine, 0);
    EXPECT_EQ(doc.FindPredictor(), nullptr);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "prediction failed");
}

// A predictor that counts the engine's calls the tools make.
class CountingPredictor : public CReflowPredictor
{
public:
    BOOL FitProductToMeasuredRun() override
    {
        ++fits;
        return fitResult;
    }
    BOOL ResetProductFit() override
    {
        ++resets;
        return TRUE;
    }
    // The result's run: a made-up profile (none with results off).
    CVekfile* PredictRecipe(int index) override
    {
        if (!results || index < 0 || index >= GetRecipeCount())
            return nullptr;
        CVekfile* run = app_ui_fixture::MakeRun(2, 40).release();
        AdoptPredictedRun(run);
        return run;
    }
    int fits = 0;
    int resets = 0;
    BOOL fitResult = TRUE;
    bool results = false;
};

class PredictionFilesTest : public PredictionCommandsTest
{
protected:
    // A prediction entry beside the run, current, whose shown run has
    // testProfiles overlays.
    CountingPredictor* AddPrediction(int testProfiles)
    {
        auto* predictor = new CountingPredictor;
        predictor->AdoptPredictedRun(MakeRun(2, 40, testProfiles).release());
        doc.AppendEntry("", predictor);
        frame.AddRunTab("prediction", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        return predictor;
    }
};

// Printing the shown prediction hands the report the prediction with its
// run, so that the run details name its aim; a run printed names none.
TEST_F(PredictionFilesTest, APrintedPredictionTravelsWithItsRun)
{
    std::vector<SPrintRequest> prints;
    CScopedCommandRunner<SPrintRequest> engine([&prints](SPrintRequest& request) {
        prints.push_back(request);
        return IDOK;
    });
    Run(ID_FILE_PRINT);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].predictor, nullptr);
    CountingPredictor* predictor = AddPrediction(0);
    Run(ID_FILE_PRINT);
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[1].predictor, predictor);
    EXPECT_EQ(prints[1].run, predictor->GetPredictedRun());
    EXPECT_EQ(prints[1].predictorState, 0);
    // The report's prediction limits follow the document's prediction state.
    doc.SetPredictorState(2);
    Run(ID_FILE_PRINT);
    ASSERT_EQ(prints.size(), 3u);
    EXPECT_EQ(prints[2].predictorState, 2);
}

TEST_F(PredictionFilesTest, OpeningAPredictionFileAddsItsTab)
{
    CStringTable::Instance().Set(1048, "Prediction");
    // A file that holds no prediction adds no entry and no tab.
    const std::string runPath = WriteRunFile(folder.Path("plain.run"));
    {
        // The open dialog refuses it and says so.
        int boxes = 0;
        kalvix::ui::CScopedMessageBoxHandler refused([&](const kalvix::ui::SMessageBoxRequest&) {
            ++boxes;
            return IDOK;
        });
        auto chooser = ChooseFileOnce(runPath);
        doc.OnCmdMsg(ID_OPEN_PREDICTION, nullptr);
        EXPECT_EQ(boxes, 1);
    }
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(frame.tabs.size(), 1u);
    EXPECT_EQ(doc.GetCurrentIndex(), 0);
    EXPECT_EQ(doc.FindPredictor(), nullptr);

    CReflowPredictor saved;
    saved.SetPredictionName("line 3");
    const std::string path = folder.Path("line 3.pdn");
    CString error;
    ASSERT_TRUE(SavePredictionFile(&saved, path.c_str(), &error));
    {
        auto chooser = ChooseFileOnce(path);
        doc.OnCmdMsg(ID_OPEN_PREDICTION, nullptr);
    }
    int index = -1;
    CPredictor* opened = doc.FindPredictor(&index);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetPredictionName(), CString("line 3"));
    EXPECT_EQ(opened->GetKind(), 0);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(doc.IsCurrentPrediction());
    EXPECT_EQ(doc.GetEntry(index)->GetPath(), CString(path.c_str()));
    EXPECT_FALSE(doc.IsEntryModified(index));
    ASSERT_EQ(frame.tabs.size(), 2u);
    EXPECT_EQ(frame.tabs[1].name, CString("line 3"));
    EXPECT_EQ(frame.tabs[1].prefix, CString("Prediction"));

    // Opening another replaces the prediction (it was not changed: no
    // question).
    {
        auto chooser = ChooseFileOnce(path);
        doc.OnCmdMsg(ID_OPEN_PREDICTION, nullptr);
    }
    EXPECT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(frame.tabs.size(), 2u);
}

// A file opened as a prediction that holds none opens nothing and says why.
TEST_F(PredictionFilesTest, AFileThatHoldsNoPredictionIsTold)
{
    CStringTable::Instance().Set(1077, "%1 does not hold a prediction.");
    const std::string runPath = WriteRunFile(folder.Path("plain.run"));
    std::vector<std::string> told;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        told.emplace_back(request.text);
        return IDOK;
    });
    EXPECT_EQ(doc.OpenPrediction(runPath.c_str()), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], runPath + " does not hold a prediction.");
    EXPECT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(doc.FindPredictor(), nullptr);
}

// A prediction file opened by what it holds (recent files, a dropped file)
// leaves its folder as the one the file dialogs start in next.
TEST_F(PredictionFilesTest, APredictionOpenedByItsKindRemembersItsFolder)
{
    const std::string sub = folder.Path("predictions");
    std::filesystem::create_directories(sub);
    CReflowPredictor saved;
    const std::string path = sub + "/line 4.pdn";
    CString error;
    ASSERT_TRUE(SavePredictionFile(&saved, path.c_str(), &error));
    options.SetLastVekfileDir(folder.Folder().c_str());
    for (const int remember : {0, 1}) {
        SCOPED_TRACE(remember);
        options.SetRememberLastDirectory(remember);
        ASSERT_NE(doc.OpenFileByKind(path.c_str()), 0);
        ASSERT_NE(doc.FindPredictor(), nullptr);
        EXPECT_EQ(std::string(options.GetLastVekfileDir()), remember ? sub + "/" : folder.Folder());
    }
}

TEST_F(PredictionFilesTest, TestProfileCommandsNeedATestProfile)
{
    CountingPredictor* predictor = AddPrediction(0);
    int asked = 0;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest&) {
        ++asked;
        return IDCANCEL;
    });
    // Without a test profile removing it does nothing.
    view.Clear();
    doc.OnCmdMsg(ID_REMOVE_TEST_PROFILE, nullptr);
    EXPECT_TRUE(view.hints.empty());

    // Calibration cancelled at its question changes nothing.
    doc.OnCmdMsg(ID_CALIBRATE_PREDICTION, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(predictor->fits, 0);

    // A failed calibration says so (1273) and applies nothing.
    std::vector<std::string> messages;
    CStringTable::Instance().Set(1273, "not calibrated");
    kalvix::ui::CScopedMessageBoxHandler accepting([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    predictor->fitResult = FALSE;
    doc.OnCmdMsg(ID_CALIBRATE_PREDICTION, nullptr);
    EXPECT_EQ(predictor->fits, 1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "not calibrated");

    // The board model is refreshed whenever a prediction exists.
    doc.OnCmdMsg(ID_REFRESH_PREDICTION_BOARD, nullptr);
    EXPECT_EQ(predictor->resets, 1);
}

TEST_F(PredictionFilesTest, RemovingTheTestProfileTakesTheFirstOverlayAway)
{
    CountingPredictor* predictor = AddPrediction(2);
    doc.OnCmdMsg(ID_REMOVE_TEST_PROFILE, nullptr);
    ASSERT_NE(predictor->GetPredictedRun(), nullptr);
    EXPECT_EQ(predictor->GetPredictedRun()->GetOverlayCount(), 1);
}

// A virtual probe the user added to the prediction's run is not the
// board's: showing a result drops it and its definition, and the board
// keeps only the probes it measures.
TEST_F(PredictionFilesTest, ARenewedResultLeavesTheUsersVirtualProbesOffTheBoard)
{
    CountingPredictor* predictor = AddPrediction(0);
    predictor->results = true;
    predictor->AddRecipe(new CRecipe, FALSE);
    auto* board = new CNodedPcb;
    board->SetProbeCount(3, 0);
    predictor->SetProduct(board);
    CVekfile* shown = predictor->GetPredictedRun();
    auto* mean = new CDerivedProbeResult(3);
    mean->CopyData(shown->GetProbeResult(0));
    mean->SetProbeNumber(3);
    ASSERT_GE(shown->AddProbeResult(mean), 0);
    ASSERT_EQ(shown->AddDerivedProbe(1, {1, 1}, CDerivedProbeResult::kindMean), 1);
    ASSERT_EQ(board->GetProbeMapEntryCount(), 3);
    doc.OnPredictionComplete();
    EXPECT_EQ(board->GetProbeMapEntryCount(), 2);
    ASSERT_NE(predictor->GetPredictedRun(), nullptr);
    EXPECT_EQ(predictor->GetPredictedRun()->GetProbeCount(), 2);
}

TEST_F(PredictionFilesTest, TheTestProfileWizardLaysItsProfileOverThePrediction)
{
    CountingPredictor* predictor = AddPrediction(2);
    CStringTable::Instance().Set(1267, "Test profile");
    std::vector<std::string> calls;
    doc.m_unregisterCommsEventHandlers = [&] { calls.push_back("off"); };
    doc.m_reregisterCommsEventHandlers = [&] { calls.push_back("on"); };
    int result = IDCANCEL;
    bool measures = true;
    CVekfile* given = nullptr;
    CScopedCommandRunner<STestProfileWizardRequest> wizard([&](STestProfileWizardRequest& request) {
        calls.push_back("wizard");
        given = request.testProfile;
        EXPECT_EQ(request.testProfile->GetProbeCount(), 0);
        // The characterised oven's template: its oven, the artefact board
        // and a copy of the prediction's recipe.
        const COven* templateOven = request.testProfile->GetOven();
        EXPECT_TRUE(templateOven != nullptr && templateOven != predictor->GetOven());
        EXPECT_EQ(templateOven != nullptr ? templateOven->GetZoneCount() : -1, predictor->GetOven()->GetZoneCount());
        EXPECT_NE(request.testProfile->GetProduct(), nullptr);
        EXPECT_NE(request.recipe, nullptr);
        EXPECT_TRUE(request.testProfile->GetRecipe() != nullptr && request.testProfile->GetRecipe() != request.recipe);
        // The measurement fills the profile (what the template held goes
        // with it).
        if (measures) {
            std::unique_ptr<CVekfile> measured = MakeRun(2, 40);
            *request.testProfile = *measured;
        }
        return result;
    });
    // A prediction without a characterised oven makes no test profile.
    view.Clear();
    doc.OnCmdMsg(ID_TEST_PROFILE_WIZARD, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"off", "on"}));
    EXPECT_EQ(view.Count(kHintSheetClosed), 1);
    calls.clear();
    auto* oven = new CCharacterizedOven;
    for (int zone = 0; zone < 3; ++zone)
        oven->InsertZone(-1, CZone());
    ASSERT_TRUE(predictor->SetOven(oven));
    predictor->AddRecipe(new CRecipe, FALSE);
    predictor->SetSelectedRecipe(0);

    // Cancel: the overlays stay, the sheet hints frame the wizard.
    view.Clear();
    doc.OnCmdMsg(ID_TEST_PROFILE_WIZARD, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"off", "wizard", "on"}));
    EXPECT_EQ(predictor->GetPredictedRun()->GetOverlayCount(), 2);
    EXPECT_EQ(view.Count(kHintSheetOpening), 1);
    EXPECT_EQ(view.Count(kHintSheetClosed), 1);

    // OK without a measurement: nothing is laid over the prediction and the
    // overlays shown before stay.
    result = IDOK;
    measures = false;
    view.Clear();
    doc.OnCmdMsg(ID_TEST_PROFILE_WIZARD, nullptr);
    EXPECT_EQ(predictor->GetPredictedRun()->GetOverlayCount(), 2);
    EXPECT_EQ(view.Count(kHintSheetClosed), 1);

    // OK: the profile replaces every overlay, visible and named.
    measures = true;
    doc.OnCmdMsg(ID_TEST_PROFILE_WIZARD, nullptr);
    CVekfile* shown = predictor->GetPredictedRun();
    ASSERT_EQ(shown->GetOverlayCount(), 1);
    EXPECT_EQ(shown->GetOverlay(0), given);
    EXPECT_TRUE(shown->IsOverlayVisible(0));
    EXPECT_EQ(given->GetFilename(), CString("Test profile"));

    // Not the current entry: no wizard.
    doc.SetCurrentEntry(0);
    calls.clear();
    doc.RunTestProfileWizard();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PredictionFilesTest, SavedBoardTakesTheProductExtension)
{
    CountingPredictor* predictor = AddPrediction(0);
    EXPECT_EQ(doc.SavePredictionBoard(predictor), 0);   // no board
    predictor->SetProduct(new CNodedPcb);
    CStringTable::Instance().Set(511, ".brd");
    {
        auto chooser = ChooseFileOnce(folder.Path("board.txt"));
        EXPECT_EQ(doc.SavePredictionBoard(predictor), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path("board.brd")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("board.txt")));
    auto cancel = ChooseFileOnce("");
    EXPECT_EQ(doc.SavePredictionBoard(predictor), 0);
}

// The menu offers to save and to refresh the prediction's board once the
// board carries the profile it was fitted to, and not before.
TEST_F(PredictionFilesTest, TheBoardCommandsWaitForABoardThatCarriesItsProfile)
{
    auto enabled = [this](UINT id) {
        CCmdUI ui(id);
        EXPECT_TRUE(doc.OnCmdMsg(id, &ui)) << id;
        return ui.m_enabled;
    };
    CountingPredictor* predictor = AddPrediction(0);
    for (UINT id : {ID_SAVE_PREDICTION_BOARD, ID_REFRESH_PREDICTION_BOARD})
        EXPECT_FALSE(enabled(id)) << id << ": no board";
    auto* board = new CNodedPcb;
    predictor->SetProduct(board);
    for (UINT id : {ID_SAVE_PREDICTION_BOARD, ID_REFRESH_PREDICTION_BOARD})
        EXPECT_FALSE(enabled(id)) << id << ": a board without its profile";
    const std::unique_ptr<CVekfile> profile = MakeRun(2, 40);
    board->SetFitProfile(profile.get());
    for (UINT id : {ID_SAVE_PREDICTION_BOARD, ID_REFRESH_PREDICTION_BOARD})
        EXPECT_TRUE(enabled(id)) << id;
    // Not the current entry: nothing to save from.
    doc.SetCurrentEntry(0);
    EXPECT_FALSE(enabled(ID_SAVE_PREDICTION_BOARD));
}

TEST_F(PredictionFilesTest, TheBoardMapAnimationNeedsABoardThatCarriesItsBoardData)
{
    CountingPredictor* predictor = AddPrediction(0);
    auto animation = [this] { return EvaluateCommandRule(ID_ANIMATION_WINDOW, doc.GetCommandState()).enable; };
    EXPECT_EQ(animation(), ECommandEnable::Disabled) << "no board";
    auto* board = new CNodedPcb;
    predictor->SetProduct(board);
    EXPECT_EQ(animation(), ECommandEnable::Disabled) << "a board without its board model";
    ASSERT_EQ(ImportIdfIntoNodedPcb(board, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 4.0,
                                    0, 0, 0.0, 0),
              1);
    EXPECT_EQ(animation(), ECommandEnable::Enabled);
    board->GetPcb()->SetHasComponentData(0);
    EXPECT_EQ(animation(), ECommandEnable::Disabled) << "a board model without its board data";
}

TEST_F(PredictionFilesTest, ProfileAdjustedTemperatureWizardGetsACopyOfTheRun)
{
    std::vector<std::pair<const CToleranceCurve*, const CVekfile*>> seen;
    CScopedCommandRunner<SProfileAdjustedTemperatureRequest> wizard([&](SProfileAdjustedTemperatureRequest& request) {
        seen.emplace_back(request.curve, request.run);
        if (request.run != nullptr) {
            EXPECT_EQ(request.run->GetProbeCount(), run->GetProbeCount());
        }
        return IDOK;
    });
    doc.OnCmdMsg(ID_PROFILE_ADJUSTED_TEMPERATURE, nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, nullptr);
    EXPECT_NE(seen[0].second, nullptr);
    EXPECT_NE(seen[0].second, run);
    // Without a current run the wizard runs with none.
    doc.CloseEntry(0, TRUE, FALSE);
    ASSERT_EQ(doc.GetVekfile(), nullptr);
    doc.OnCmdMsg(ID_PROFILE_ADJUSTED_TEMPERATURE, nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].second, nullptr);
    // A tolerance-curve file that cannot be read runs nothing.
    doc.OpenProfileAdjustedTemperatureFile(folder.Path("missing.tol").c_str());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PredictionFilesTest, WizardsOfOtherCommandsNeedTheCommunicationsManager)
{
    int runs = 0;
    CString produced;
    CScopedCommandRunner<SCharacterisationWizardRequest> characterise([&](SCharacterisationWizardRequest& request) {
        ++runs;
        request.producedPath = produced;
        return produced.IsEmpty() ? IDCANCEL : IDOK;
    });
    CScopedCommandRunner<SBoardSetupWizardRequest> board([&](SBoardSetupWizardRequest& request) {
        ++runs;
        request.producedPath = produced;
        return produced.IsEmpty() ? IDCANCEL : IDOK;
    });
    EXPECT_EQ(doc.RunCharacterisationWizard(nullptr, "oven.ovn"), CString());
    EXPECT_EQ(doc.RunBoardSetupWizard(nullptr, "board.brd"), CString());
    EXPECT_EQ(runs, 0);

    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    doc.SetCommsManager(&manager);
    std::vector<std::string> calls;
    doc.m_unregisterCommsEventHandlers = [&] { calls.push_back("off"); };
    doc.m_reregisterCommsEventHandlers = [&] { calls.push_back("on"); };
    // Cancelled: the given path; OK: the file the wizard made.
    EXPECT_EQ(doc.RunCharacterisationWizard(nullptr, "oven.ovn"), CString("oven.ovn"));
    produced = "made.brd";
    EXPECT_EQ(doc.RunBoardSetupWizard(nullptr, "board.brd"), CString("made.brd"));
    doc.OnCmdMsg(ID_OVEN_CHARACTERISATION_WIZARD, nullptr);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"off", "on", "off", "on", "off", "on"}));
    doc.SetCommsManager(nullptr);
}

// A background prediction that completes shows its first result in a tab
// of its own, keeping the test profile and the probes switched off; one
// without a result closes with the message of its kind.
TEST_F(PredictionFilesTest, CompletedPredictionShowsItsFirstResult)
{
    CStringTable::Instance().Set(1100, "no result");
    CStringTable::Instance().Set(2805, "no limits result");
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    for (int kind : {0, 3}) {
        CountingPredictor* failing = AddPrediction(0);
        failing->SetKind(kind);
        doc.OnPredictionComplete();
        EXPECT_EQ(doc.FindPredictor(), nullptr);
        EXPECT_EQ(doc.GetEntryCount(), 1);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"no result", "no limits result"}));

    // The engine leaves the entry without a tab until it completes.
    auto* predictor = new CountingPredictor;
    predictor->results = true;
    predictor->AddRecipe(new CRecipe, FALSE);
    predictor->AdoptPredictedRun(MakeRun(2, 40, 1).release());
    CVekfile* testProfile = predictor->GetPredictedRun()->GetOverlay(0);
    predictor->GetPredictedRun()->GetProbeResult(1)->SetEnabled(0);
    doc.AppendEntry("", predictor);
    doc.SetCurrentEntry(1);
    ASSERT_TRUE(doc.IsCurrentPrediction());
    const size_t tabs = frame.tabs.size();
    doc.OnPredictionComplete();
    ASSERT_EQ(doc.FindPredictor(), predictor);
    EXPECT_EQ(frame.tabs.size(), tabs + 1);
    EXPECT_TRUE(doc.IsEntryModified(1));
    CVekfile* shown = predictor->GetPredictedRun();
    ASSERT_EQ(shown->GetOverlayCount(), 1);
    EXPECT_EQ(shown->GetOverlay(0), testProfile);
    EXPECT_EQ(shown->GetProbeResult(1)->IsEnabled(), 0);
    EXPECT_EQ(shown->GetProbeResult(0)->IsEnabled(), 1);
    EXPECT_EQ(messages.size(), 2u);
}

} // namespace kalvix_doc_prediction_test

namespace kalvix_doc_prediction_test {

TEST_F(PredictionFilesTest, OpenProcessLimitsHandsTheLoadedFileToTheWizard)
{
    CRecipePredictionProcessLimits stored;
    stored.m_checkSoak = 1;
    stored.m_liquidusTemperature = CDegreesC(221.0, kUnitCelsius);
    const std::string path = folder.Path("window.plm");
    ASSERT_TRUE(SaveProcessLimitsFile(&stored, CString(path.c_str())));
    int runs = 0;
    CScopedCommandRunner<SProcessLimitsWizardRequest> wizard([&](SProcessLimitsWizardRequest& request) {
        ++runs;
        const auto* limits = dynamic_cast<const CRecipePredictionProcessLimits*>(request.limits);
        EXPECT_NE(limits, nullptr);
        if (limits != nullptr) {
            EXPECT_EQ(limits->m_checkSoak, 1);
            EXPECT_DOUBLE_EQ(limits->m_liquidusTemperature.GetCelsius(), 221.0);
        }
        EXPECT_EQ(std::string(request.path.GetString()), path);
        return IDOK;
    });
    {
        auto chooser = ChooseFileOnce(path);
        doc.OnCmdMsg(ID_OPEN_PROCESS_LIMITS, nullptr);
    }
    EXPECT_EQ(runs, 1);
    // Cancelled, nothing starts.
    {
        auto chooser = ChooseFileOnce("");
        doc.OnCmdMsg(ID_OPEN_PROCESS_LIMITS, nullptr);
    }
    EXPECT_EQ(runs, 1);
    // New starts it without limits or file.
    CScopedCommandRunner<SProcessLimitsWizardRequest> fresh([&](SProcessLimitsWizardRequest& request) {
        EXPECT_EQ(request.limits, nullptr);
        EXPECT_TRUE(request.path.IsEmpty());
        return ++runs, IDOK;
    });
    doc.OnCmdMsg(ID_NEW_PROCESS_LIMITS, nullptr);
    EXPECT_EQ(runs, 2);
}

}  // namespace kalvix_doc_prediction_test
