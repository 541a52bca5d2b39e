// The reflow predictor and the zone-correction search on the sample oven and
// board: the reflow bands and scores, the process window, the search on its
// worker thread with its messages, stop requests and refusals, the scoring
// of given recipes and the fit of the board's areal masses.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/prediction_worker.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/predictor/recipe_folder_evaluation.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/storage/vek_store.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace reflow_search_test
{
using namespace oven_fixture;

const std::string kBoardFile = std::string(KALVIX_TEST_DATA_DIR) + "/idf/sample_board.emn";

// The sample oven, characterised once for the whole file (the searches
// only read it).
CCharacterizedOven& SampleOven()
{
    static std::unique_ptr<CCharacterizedOven> oven = [] {
        int code = 0;
        std::unique_ptr<CCharacterizedOven> made(sample_oven::CreateSampleCharacterizedOven(&code));
        if (made)
            made->BuildMetaZones();
        return made;
    }();
    return *oven;
}


// A reflow predictor on a copy of the sample oven and the sample board,
// whose ideal profile is the average-mass probe of the sample recipe (so
// the sample recipe meets every band).
std::unique_ptr<CReflowPredictor> MakePredictor()
{
    auto predictor = std::make_unique<CReflowPredictor>();
    predictor->SetOven(&SampleOven());
    predictor->SetOwnsOven(0);
    predictor->SetProduct(ImportSampleBoard(kBoardFile.c_str(), 3));
    predictor->SetLineSpeed(sample_oven::kLineSpeed);
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    if (!predictor->GetRepresentativeProbes(&lightest, &average, &heaviest))
        return predictor;
    std::unique_ptr<CVekfile> run(predictor->PredictRepresentativeProfile(recipe.get(), lightest, average, heaviest));
    if (!run)
        return predictor;
    run->ConvertProbeDataKelvinToCelsius();
    auto* ideal = new CToleranceCurve;
    for (int position = 0; position < 5; ++position)
        ideal->SetTrace(new CProbeResult(*run->GetProbeResult(1)), position);
    predictor->SetIdealProfile(ideal);
    double peak = 0;
    int index = 0;
    CPredictor::FindPeak(run->GetProbeResult(1), &peak, &index);
    predictor->SetMinimumPeakTemperature(CDegreesC(peak - 60, 1));
    predictor->SetMaximumPeakTemperature(CDegreesC(peak + 60, 1));
    predictor->SetMinimumTimeAboveLiquidus(CMilliseconds(0));
    predictor->SetMaximumTimeAboveLiquidus(CMilliseconds(600000));
    return predictor;
}

// A window that records the messages in order; a hook runs on the worker
// thread while a sent message is handled (the worker waits for it).
class CRecordingWindow : public CPredictionWindow
{
public:
    struct SMessage
    {
        int message;
        int wParam;
        bool posted;
    };
    std::function<void(int message, int wParam)> onSend;

    void SendPredictionMessage(int message, int wParam) override
    {
        if (onSend)
            onSend(message, wParam);
        Record({message, wParam, false});
    }
    void PostPredictionMessage(int message, int wParam) override { Record({message, wParam, true}); }
    std::vector<SMessage> Messages()
    {
        std::lock_guard<std::mutex> hold(m_guard);
        return m_messages;
    }
    bool Has(int message)
    {
        std::lock_guard<std::mutex> hold(m_guard);
        for (const SMessage& m : m_messages)
            if (m.message == message)
                return true;
        return false;
    }
    // Waits (with a time-out) for the message.
    bool WaitFor(int message)
    {
        std::unique_lock<std::mutex> hold(m_guard);
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] {
            for (const SMessage& m : m_messages)
                if (m.message == message)
                    return true;
            return false;
        });
    }

private:
    void Record(const SMessage& m)
    {
        {
            std::lock_guard<std::mutex> hold(m_guard);
            m_messages.push_back(m);
        }
        m_changed.notify_all();
    }
    std::mutex m_guard;
    std::condition_variable m_changed;
    std::vector<SMessage> m_messages;
};

// Joins the worker on every way out of a test.
struct SJoinWorker
{
    ~SJoinWorker() { JoinPredictionThread(); }
};

TEST(ReflowPredictor, DefaultsAndLiquidusOfItsRecipes)
{
    CReflowPredictor predictor;
    EXPECT_EQ(predictor.GetLiquidusTemperature().GetCelsius(), 183);
    EXPECT_EQ(predictor.GetPeakTolerance(), 10);
    EXPECT_EQ(predictor.GetTimeAboveLiquidusTolerance(), 20);
    EXPECT_EQ(predictor.GetToleranceWeight(), 40);
    EXPECT_EQ(CPredictor().GetToleranceWeight(), 100);

    // A plain recipe keeps the liquidus; a reflow recipe brings its own.
    predictor.SetSingleRecipe(MakeRecipe({200, 220}, 0.01));
    EXPECT_EQ(predictor.GetLiquidusTemperature().GetCelsius(), 183);
    auto* reflow = new CReflowRecipe;
    reflow->SetReflowTemperature(CDegreesC(217, 1));
    predictor.SetSingleRecipe(reflow);
    EXPECT_EQ(predictor.GetLiquidusTemperature().GetCelsius(), 217);
    EXPECT_EQ(predictor.GetRecipeCount(), 1);
    EXPECT_EQ(predictor.GetSelectedRecipe(), 0);

    // Clones are reflow recipes at the predictor's liquidus.
    std::unique_ptr<CRecipe> plain(MakeRecipe({200, 220}, 0.01));
    std::unique_ptr<CRecipe> clone(predictor.CloneRecipe(plain.get()));
    auto* asReflow = dynamic_cast<CReflowRecipe*>(clone.get());
    ASSERT_TRUE(asReflow);
    EXPECT_EQ(asReflow->GetReflowTemperature().GetCelsius(), 217);
    EXPECT_TRUE(CPredictor::IsSameRecipeSettings(clone.get(), plain.get()));

    // Only a characterised oven is taken.
    COven plainOven;
    EXPECT_FALSE(predictor.SetOven(&plainOven));
    EXPECT_EQ(predictor.GetOven(), nullptr);
}

TEST(ReflowPredictor, RunTypesOfTheSearchModes)
{
    CPredictor predictor;
    CVekfile run;
    const int types[] = {9, 10, 3, 8};
    for (int mode = 0; mode < 4; ++mode)
    {
        predictor.SetSearchMode(mode);
        predictor.SetRunType(&run);
        EXPECT_EQ(run.GetRunType(), types[mode]) << mode;
    }
    predictor.SetSearchMode(5);
    predictor.SetRunType(&run);
    EXPECT_EQ(run.GetRunType(), 8);
}

TEST(ReflowPredictor, ReflowBandsAndScores)
{
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    ASSERT_TRUE(predictor->GetIdealProfile());
    ASSERT_TRUE(predictor->CreateDefaultTolerances());
    const int n = predictor->GetCharacterizedOven()->GetMetaZoneCount();
    ASSERT_EQ(predictor->GetPredictionToleranceCount(), 2 * n + 2);
    double zones = 0;
    for (int i = 0; i < 2 * n; ++i)
        zones += predictor->GetPredictionTolerance(i)->GetWeight();
    EXPECT_NEAR(zones, 40, 1e-9);
    const CPredictionTolerances* tal = predictor->GetPredictionTolerance(2 * n);
    const CPredictionTolerances* peak = predictor->GetPredictionTolerance(2 * n + 1);
    EXPECT_EQ(tal->GetWeight(), 24);
    EXPECT_EQ(tal->GetWideningStep(), 10);
    EXPECT_EQ(tal->GetMaximum() - tal->GetTarget(), 20);
    EXPECT_EQ(peak->GetWeight(), 16);
    EXPECT_EQ(peak->GetWideningStep(), 5);
    EXPECT_EQ(peak->GetTarget() - peak->GetMinimum(), 10);

    // The sample recipe's own profile scores the full 100 and lies inside
    // the process window; the ideal trace itself in degrees Celsius too.
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    ASSERT_TRUE(predictor->GetRepresentativeProbes(&lightest, &average, &heaviest));
    std::unique_ptr<CVekfile> run(predictor->PredictRepresentativeProfile(recipe.get(), lightest, average, heaviest));
    ASSERT_TRUE(run);
    EXPECT_NEAR(predictor->GetProbeToleranceScore(run->GetProbeResult(1), recipe.get(), 1, TRUE), 100, 1e-6);
    EXPECT_EQ(predictor->CountProcessWindowViolations(run.get(), TRUE), 0);
    EXPECT_NEAR(predictor->GetToleranceScore(run.get(), recipe.get(), 1, TRUE), 100, 1e-4);
    EXPECT_NEAR(predictor->GetProbeToleranceScore(predictor->GetIdealProfile()->GetIdealTrace(), recipe.get(), 1,
                                                  FALSE),
                100, 1e-6);

    // All three probes outside both limits: only half the probe score.
    predictor->SetMinimumPeakTemperature(CDegreesC(400, 1));
    predictor->SetMaximumPeakTemperature(CDegreesC(450, 1));
    predictor->SetMinimumTimeAboveLiquidus(CMilliseconds(500000));
    EXPECT_EQ(predictor->CountProcessWindowViolations(run.get(), TRUE), 6);
    const double p = predictor->GetProbeToleranceScore(run->GetProbeResult(1), recipe.get(), 1, TRUE);
    EXPECT_NEAR(predictor->GetToleranceScore(run.get(), recipe.get(), 1, TRUE), p * 0.5, 1e-9);
    EXPECT_EQ(predictor->GetToleranceScore(nullptr, recipe.get(), 1, TRUE), 0);
    EXPECT_EQ(predictor->GetToleranceScore(run.get(), nullptr, 1, TRUE), 0);

    // A trace that never reaches the liquidus: time above it 0, and the
    // peak and shape still score.
    predictor->SetLiquidusTemperature(CDegreesC(400, 1));
    predictor->CreateDefaultTolerances();
    const CPredictionTolerances* talBand = predictor->GetPredictionTolerance(2 * n);
    EXPECT_EQ(talBand->GetTarget(), 0);
    EXPECT_EQ(talBand->GetMinimum(), -20);
    EXPECT_EQ(talBand->GetMaximum(), 20);
    EXPECT_NEAR(predictor->GetProbeToleranceScore(run->GetProbeResult(1), recipe.get(), 1, TRUE), 100, 1e-6);
}

TEST(ReflowPredictor, ValidProfilesAndUsableProbes)
{
    CReflowPredictor predictor;
    struct Case
    {
        std::vector<double> values;
        bool valid;
    };
    const Case cases[] = {{{300, 400, 723.15}, true},
                          {{283.15, 283.15}, true},
                          {{}, true},
                          {{300, 283.1}, false},
                          {{300, 723.2}, false},
                          {{300, 8999999999999999.0}, false}};
    for (const Case& c : cases)
    {
        auto probe = Series(c.values, 500);
        EXPECT_EQ(predictor.IsValidProfile(probe.get()) != 0, c.valid) << c.values.size();
    }
    EXPECT_FALSE(predictor.IsValidProfile(nullptr));

    // Ten valid samples per probe, in degrees Celsius.
    COven oven;
    SetZones(oven, 0, {500});
    std::vector<double> ten(10, 200.0);
    std::vector<double> nine(9, 200.0);
    nine.push_back(460);
    nine.push_back(5);
    EXPECT_TRUE(CReflowPredictor::HasUsableProbes(MakeRun(oven, MakeRecipe({200}, 0.01), {ten, ten}, 500).get()));
    EXPECT_FALSE(CReflowPredictor::HasUsableProbes(MakeRun(oven, MakeRecipe({200}, 0.01), {ten, nine}, 500).get()));
    EXPECT_FALSE(CReflowPredictor::HasUsableProbes(MakeRun(oven, MakeRecipe({200}, 0.01), {}, 500).get()));
}

TEST(ZoneCorrection, AFolderSearchRatesTheRecipeFilesOfTheFolderAndNamesThemByFile)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix_recipe_folder_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "older");
    // Three recipes, one of them hotter in a zone; a file of the pattern
    // that holds no recipe, and a recipe in a sub-folder.
    const struct
    {
        const char* name;
        int zone;
        double delta;
    } files[] = {{"Sample.rcx", 0, 0.0}, {"Hotter.rcx", 3, 25.0}, {"older/Old.rcx", 2, 10.0}};
    for (const auto& file : files)
    {
        std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe(file.zone, file.delta));
        ASSERT_TRUE(SaveRecipe(recipe.get(), (folder / file.name).string().c_str()));
    }
    {
        std::ofstream junk(folder / "Notes.rcx");
        junk << "not a recipe";
    }
    const CString where((folder.string()).c_str());
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    ASSERT_EQ(EvaluateRecipeFolder(*predictor, where, "*.rcx", 0), ERecipeFolderEvaluation::kRated);
    EXPECT_EQ(predictor->GetShowFileNames(), 1);
    ASSERT_EQ(predictor->GetRecipeCount(), 2);
    // The unchanged sample recipe (the ideal's own) rates best; each keeps
    // the file it came from.
    EXPECT_EQ(std::filesystem::path(static_cast<const char*>(predictor->GetRecipe(0)->GetFilePath())).filename(),
              "Sample.rcx");
    EXPECT_EQ(std::filesystem::path(static_cast<const char*>(predictor->GetRecipe(1)->GetFilePath())).filename(),
              "Hotter.rcx");
    EXPECT_GT(predictor->GetRecipe(0)->GetPredictionRating(), predictor->GetRecipe(1)->GetPredictionRating());
    ASSERT_EQ(EvaluateRecipeFolder(*predictor, where, "*.rcx", 1), ERecipeFolderEvaluation::kRated);
    EXPECT_EQ(predictor->GetRecipeCount(), 3) << "with its sub-folders";

    // A folder whose files of the pattern hold no recipe, and one without
    // such files, rate nothing and name no files; each says which it was.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        std::ofstream junk(folder / "Notes.rcx");
        junk << "not a recipe";
    }
    std::unique_ptr<CReflowPredictor> empty = MakePredictor();
    EXPECT_EQ(EvaluateRecipeFolder(*empty, where, "*.rcx", 1), ERecipeFolderEvaluation::kNoRecipesLoaded);
    std::filesystem::remove(folder / "Notes.rcx");
    EXPECT_EQ(EvaluateRecipeFolder(*empty, where, "*.rcx", 1), ERecipeFolderEvaluation::kNoRecipeFiles);
    EXPECT_EQ(empty->GetShowFileNames(), 0);
    EXPECT_EQ(empty->GetRecipeCount(), 0);
    EXPECT_EQ(EvaluateRecipeFolder(*empty, CString(), "*.rcx", 1), ERecipeFolderEvaluation::kNoRecipeFiles);
    std::filesystem::remove_all(folder);
}

TEST(ZoneCorrection, CorrectionZoneOfAMetaZone)
{
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    // Zone entries 0..5: meta zone m looks at zones m + 1 and m + 2.
    std::unique_ptr<CRecipe> recipe(MakeRecipe({200, 200, 240, 220}, 0.01));
    struct Case
    {
        int meta;
        double error;
        int zone;
    };
    const Case cases[] = {{0, 5, 2}, {0, -5, 1},   // equal: too hot m + 2, too cold m + 1
                          {1, 5, 3}, {1, -5, 2},   // 200 < 240
                          {2, 5, 3}, {2, -5, 4},   // 240 > 220
                          {3, 5, -1}, {-1, 5, -1}};  // zone 5 or 0 is no inner zone
    for (const Case& c : cases)
        EXPECT_EQ(predictor->GetCorrectionZone(c.meta, recipe.get(), c.error), c.zone) << c.meta << " " << c.error;
}

// The bands of a search are worked out on the oven's own axis, where the
// scores look for the zone ends: a line slower than the characterisation's
// gives the same ideal and still a search (an ideal stretched to the slower
// line would put its peak beyond the oven's zones and leave no bands).
TEST(ZoneCorrection, ASlowerLineKeepsTheIdealOnTheOvensAxis)
{
    int counts[2] = {0, 0};
    const double speeds[2] = {sample_oven::kLineSpeed, sample_oven::kLineSpeed * 0.8};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(speeds[i]);
        std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
        predictor->SetLineSpeed(speeds[i]);
        std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
        ASSERT_EQ(predictor->EvaluateRecipes({recipe.get()}), 1);
        ASSERT_NE(predictor->GetIdealProfile()->GetIdealTrace(), nullptr);
        counts[i] = predictor->GetIdealProfile()->GetIdealTrace()->GetSampleCount();
        EXPECT_EQ(predictor->GetRecipeCount(), 1);
    }
    EXPECT_EQ(counts[1], counts[0]);
}

TEST(ZoneCorrection, EvaluateRecipesKeepsTheBestFive)
{
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    std::vector<std::unique_ptr<CRecipe>> owned;
    std::vector<CRecipe*> list;
    for (int i = 0; i < 8; ++i)
    {
        owned.emplace_back(sample_oven::CreateSampleRecipe(1 + i, 4.0 * i));
        list.push_back(owned.back().get());
    }
    EXPECT_EQ(predictor->EvaluateRecipes({}), 0);
    EXPECT_EQ(predictor->GetIdealProfile()->m_nPointCount, 0);
    ASSERT_EQ(predictor->EvaluateRecipes(list), 1);
    // The ideal profile on the oven's axis knows its count of points.
    EXPECT_EQ(predictor->GetIdealProfile()->m_nPointCount,
              predictor->GetIdealProfile()->GetIdealTrace()->GetSampleCount());
    ASSERT_EQ(predictor->GetRecipeCount(), 5);
    // The unchanged sample recipe (the ideal's own) is best.
    EXPECT_TRUE(CPredictor::IsSameRecipeSettings(predictor->GetRecipe(0), list[0]));
    for (int i = 1; i < 5; ++i)
        EXPECT_GE(predictor->GetRecipe(i - 1)->GetPredictionRating(), predictor->GetRecipe(i)->GetPredictionRating());
    // The average-mass probe is marked.
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    ASSERT_TRUE(predictor->GetRepresentativeProbes(&lightest, &average, &heaviest));
    const CString label = predictor->GetProduct()->GetProbeMapEntry(average)->GetLabel();
    EXPECT_EQ(label.Right(1), CString("*"));
}

TEST(ZoneCorrection, PeakAndTimeAboveLiquidusMatchAtAnyLiquidus)
{
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    ASSERT_TRUE(predictor->CreateDefaultTolerances());
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    ASSERT_TRUE(predictor->GetRepresentativeProbes(&lightest, &average, &heaviest));
    int row = 0;
    int column = 0;
    ASSERT_TRUE(predictor->GetProduct()->GetProbeNode(average, row, column));
    predictor->SelectPredictionNodes(1, column, row);
    const CProbeResult* ideal = predictor->GetIdealProfile()->GetIdealTrace();
    double idealPeak = 0;
    int index = 0;
    ASSERT_TRUE(CPredictor::FindPeak(ideal, &idealPeak, &index));

    // A recipe 10 degrees cooler in its peak zone is brought back to the
    // ideal's peak.
    std::unique_ptr<CRecipe> cooler(sample_oven::CreateSampleRecipe(9, -10));
    double score = 0;
    ASSERT_TRUE(predictor->MatchPeak(cooler.get(), column, row, &score));
    EXPECT_GT(score, 0);
    std::unique_ptr<CVekfile> run(
        predictor->SimulateProfile(cooler.get(), 1, row, column, nullptr, FALSE, nullptr, nullptr, FALSE));
    double peak = 0;
    ASSERT_TRUE(CPredictor::FindPeak(run->GetProbeResult(0), &peak, &index));
    EXPECT_LT(std::fabs(peak - 273.15 - idealPeak), predictor->GetPeakMatchTolerance());

    // The time above a liquidus other than the default 183 degC is matched
    // at that liquidus (within the 0.5 s samples' steps of 3 s per degree).
    const double liquidus = idealPeak - 8;
    predictor->SetPeakMatchTolerance(2);
    predictor->SetLiquidusTemperature(CDegreesC(liquidus, 1));
    double target = 0;
    int first = 0;
    int last = 0;
    ASSERT_TRUE(CPredictor::GetTimeAbove(ideal, liquidus, &target, &first, &last));
    std::unique_ptr<CRecipe> longer(sample_oven::CreateSampleRecipe(8, 15));
    ASSERT_TRUE(predictor->MatchTimeAboveLiquidus(longer.get(), column, row, &score));
    run.reset(predictor->SimulateProfile(longer.get(), 1, row, column, nullptr, FALSE, nullptr, nullptr, FALSE));
    double seconds = 0;
    ASSERT_TRUE(CPredictor::GetTimeAbove(run->GetProbeResult(0), liquidus + 273.15, &seconds, &first, &last));
    EXPECT_LT(std::fabs(seconds - target), predictor->GetPeakMatchTolerance());
}

TEST(PredictionWorker, SearchReportsInOrderAndPostsCompletion)
{
    SJoinWorker join;
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    CRecordingWindow window;
    std::vector<int> countsSeen;
    window.onSend = [&](int message, int wParam) {
        if (message == PredictionMatchFound)
            countsSeen.push_back(wParam);
    };
    ASSERT_TRUE(StartPredictionThread(&window, predictor.get()));
    ASSERT_TRUE(window.WaitFor(PredictionComplete));
    JoinPredictionThread();
    EXPECT_FALSE(IsPredictionThreadRunning());
    EXPECT_EQ(GetPredictionWindow(), &window);  // kept after completion

    const std::vector<CRecordingWindow::SMessage> messages = window.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().message, PredictionStatus);
    EXPECT_EQ(messages.front().wParam, 1);
    EXPECT_EQ(messages.back().message, PredictionComplete);
    EXPECT_TRUE(messages.back().posted);
    int complete = 0;
    for (const auto& m : messages)
    {
        complete += m.message == PredictionComplete;
        EXPECT_NE(m.message, PredictionAborted);
        EXPECT_EQ(m.posted, m.message == PredictionComplete);
    }
    EXPECT_EQ(complete, 1);
    EXPECT_FALSE(countsSeen.empty());

    // The results: best first, the sample recipe's neighbourhood scoring
    // near the full 100, no two the same (fine tuning adds a recipe near
    // the best after the similar ones went, never the best again); their
    // predicted run and board map.
    ASSERT_GT(predictor->GetRecipeCount(), 0);
    EXPECT_GT(predictor->GetRecipe(0)->GetPredictionRating(), 80);
    for (int i = 1; i < predictor->GetRecipeCount(); ++i)
    {
        EXPECT_GE(predictor->GetRecipe(i - 1)->GetPredictionRating(), predictor->GetRecipe(i)->GetPredictionRating());
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(CPredictor::HaveSameSetPoints(predictor->GetRecipe(i), predictor->GetRecipe(j))) << i << j;
    }
    CVekfile* run = predictor->PredictRecipe(0);
    ASSERT_TRUE(run);
    EXPECT_TRUE(dynamic_cast<CReflowRecipe*>(run->GetRecipe()));
    EXPECT_EQ(run->GetRunType(), 9);
    ASSERT_TRUE(predictor->PredictBoardMap(0));
    EXPECT_EQ(predictor->GetPredictedRun(), run);
}

TEST(PredictionWorker, StopRequestEndsTheSearchSilently)
{
    SJoinWorker join;
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    predictor->AddRecipe(sample_oven::CreateSampleRecipe(), FALSE);
    CRecordingWindow window;
    int recipesAtStop = -1;
    window.onSend = [&](int message, int) {
        if (message == PredictionStatus && recipesAtStop < 0)
        {
            recipesAtStop = predictor->GetRecipeCount();
            AbortPrediction();
            AbortPrediction();  // a second request changes nothing
        }
    };
    ASSERT_TRUE(StartPredictionThread(&window, predictor.get()));
    JoinPredictionThread();
    EXPECT_EQ(predictor->IsStopRequested(), 1);
    EXPECT_EQ(predictor->GetRecipeCount(), recipesAtStop);
    for (const auto& m : window.Messages())
    {
        EXPECT_NE(m.message, PredictionComplete);
        EXPECT_NE(m.message, PredictionAborted);
    }

    // Started again, the search clears the request and completes.
    window.onSend = nullptr;
    ASSERT_TRUE(StartPredictionThread(&window, predictor.get()));
    ASSERT_TRUE(window.WaitFor(PredictionComplete));
    JoinPredictionThread();
    EXPECT_GT(predictor->GetRecipeCount(), 0);
}

// The scores of the result list (else the scored list) read straight from
// the predictor's lists: only where nothing else changes them.
std::vector<double> ListedScores(const CPredictor& predictor)
{
    std::vector<double> scores;
    if (predictor.GetRecipeCount() > 0)
        for (int i = 0; i < predictor.GetRecipeCount(); ++i)
            scores.push_back(predictor.GetRecipe(i)->GetPredictionRating());
    else
        for (const CRecipe* recipe : predictor.GetScoredRecipes())
            scores.push_back(recipe->GetPredictionRating());
    return scores;
}

// A reader on a thread of its own copies the scores over and over while the
// worker searches (run under ThreadSanitizer it shows any unguarded share):
// at every message the copy is what the lists hold then, afterwards the
// final results, and the count never exceeds the maximum asked for.
TEST(PredictionWorker, ScoresCopiedWhileTheWorkerSearches)
{
    SJoinWorker join;
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    CRecordingWindow window;
    int messagesChecked = 0;
    window.onSend = [&](int message, int) {
        if (message != PredictionMatchFound && message != PredictionStatus)
            return;
        std::vector<double> copied;
        const int n = predictor->CopyRecipeScores(1000, &copied);
        EXPECT_EQ(n, static_cast<int>(copied.size()));
        EXPECT_EQ(copied, ListedScores(*predictor)) << "message " << message;
        ++messagesChecked;
    };

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    bool countsWithinLimit = true;
    std::thread reader([&] {
        std::vector<double> scores;
        while (!stop.load())
        {
            const int n = predictor->CopyRecipeScores(3, &scores);
            countsWithinLimit = countsWithinLimit && n <= 3 && static_cast<int>(scores.size()) <= 3;
            ++reads;
        }
    });
    const bool started = StartPredictionThread(&window, predictor.get());
    const bool completed = started && window.WaitFor(PredictionComplete);
    JoinPredictionThread();
    stop = true;
    reader.join();
    ASSERT_TRUE(started);
    ASSERT_TRUE(completed);
    EXPECT_TRUE(countsWithinLimit);
    EXPECT_GT(reads.load(), 0);
    EXPECT_GT(messagesChecked, 0);

    ASSERT_GT(predictor->GetRecipeCount(), 0);
    std::vector<double> final;
    EXPECT_EQ(predictor->CopyRecipeScores(1000, &final), predictor->GetRecipeCount());
    EXPECT_EQ(final, ListedScores(*predictor));
    std::vector<double> first;
    EXPECT_EQ(predictor->CopyRecipeScores(1, &first), 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front(), final.front());
}

TEST(PredictionWorker, FailuresRefusalsAndAborts)
{
    SJoinWorker join;
    // No worker: an abort changes nothing.
    CPredictor idle;
    AbortPrediction();
    EXPECT_EQ(idle.IsStopRequested(), 0);
    EXPECT_FALSE(StartPredictionThread(nullptr, nullptr));

    // Mode 1 computes nothing and the worker reports the abort itself.
    CPredictor straight;
    straight.SetSearchMode(1);
    straight.AddRecipe(MakeRecipe({200}, 0.01), FALSE);
    CRecordingWindow window;
    ASSERT_TRUE(StartPredictionThread(&window, &straight));
    ASSERT_TRUE(window.WaitFor(PredictionAborted));
    JoinPredictionThread();
    ASSERT_EQ(window.Messages().size(), 1u);
    EXPECT_FALSE(window.Messages().front().posted);
    EXPECT_EQ(straight.GetRecipeCount(), 1);

    // A search without tolerances fails and is reported as aborted.
    CReflowPredictor empty;
    CRecordingWindow failed;
    ASSERT_TRUE(StartPredictionThread(&failed, &empty));
    ASSERT_TRUE(failed.WaitFor(PredictionAborted));
    JoinPredictionThread();

    // A second start while a worker runs is refused and changes nothing.
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    CRecordingWindow busy;
    CRecordingWindow other;
    bool second = true;
    CPredictionWindow* windowDuring = nullptr;
    busy.onSend = [&](int message, int) {
        if (message == PredictionStatus && second)
        {
            second = StartPredictionThread(&other, &straight);
            windowDuring = GetPredictionWindow();
            AbortPrediction();
        }
    };
    ASSERT_TRUE(StartPredictionThread(&busy, predictor.get()));
    JoinPredictionThread();
    EXPECT_FALSE(second);
    EXPECT_EQ(windowDuring, &busy);
    EXPECT_TRUE(other.Messages().empty());
    EXPECT_EQ(straight.GetNotifyWindow(), &window);

    // A predictor deleted while its worker runs joins it first.
    CReflowPredictor* running = MakePredictor().release();
    CRecordingWindow quiet;
    ASSERT_TRUE(StartPredictionThread(&quiet, running));
    delete running;
    EXPECT_FALSE(IsPredictionThreadRunning());
}

TEST(ReflowPredictor, StraightPredictionAndItsProbeCheck)
{
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    EXPECT_EQ(predictor->PredictStraight(), 0);  // no recipe
    EXPECT_EQ(predictor->GetProduct()->IsPredicted(), 0);
    predictor->AddRecipe(sample_oven::CreateSampleRecipe(), FALSE);
    ASSERT_NE(predictor->PredictStraight(), 0);
    EXPECT_EQ(predictor->GetProduct()->IsPredicted(), 1) << "the board was predicted";
    EXPECT_EQ(predictor->GetLastErrorValue() & 0xFFFF, 0);
    EXPECT_EQ(predictor->GetSearchMode(), 1);
    CVekfile* run = predictor->GetPredictedRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->GetRunType(), 10);
    EXPECT_TRUE(dynamic_cast<CReflowRecipe*>(run->GetRecipe()));
    EXPECT_TRUE(predictor->GetBaseRecipe());
    ASSERT_EQ(run->GetProbeCount(), 3);
    double peak = 0;
    int index = 0;
    ASSERT_TRUE(CPredictor::FindPeak(run->GetProbeResult(0), &peak, &index));
    EXPECT_GT(peak, 150);  // degrees Celsius
    EXPECT_LT(peak, 260);

    // A probe on a node without heat capacity has no first value: code 4,
    // and the run is still given.
    auto* board = dynamic_cast<CNodedPcb*>(predictor->GetProduct());
    ASSERT_TRUE(board);
    board->GetPcb()->SetHasComponentData(0);  // per-area masses
    for (int i : {0, 2})
    {
        int row = 0;
        int column = 0;
        ASSERT_TRUE(board->GetProbeNode(i, row, column));
        board->GetNode(row, column)->SetArealMass(2.0);
    }
    int row = 0;
    int column = 0;
    ASSERT_TRUE(board->GetProbeNode(1, row, column));
    board->GetNode(row, column)->ClearArealMass();
    predictor->PredictStraight();
    EXPECT_EQ(predictor->GetLastErrorValue() & 0xFFFF, 4);
    ASSERT_TRUE(predictor->GetPredictedRun());
    std::unique_ptr<CRecipe> stopped(sample_oven::CreateSampleRecipe());
    stopped->GetLineSpeed().SetFirstSpeed(0);
    predictor->SetSingleRecipe(stopped.release());
    EXPECT_EQ(predictor->PredictStraight(), 0);
    EXPECT_EQ(predictor->GetProduct()->IsPredicted(), 0) << "a stopped belt predicts nothing";
}

// The board simulated at its nodes' areal masses, in degrees C: a "measured"
// run to fit to.
std::unique_ptr<CVekfile> SimulatedRunInCelsius(CReflowPredictor& predictor, const CRecipe& recipe)
{
    predictor.DeletePredictionNodes();
    std::unique_ptr<CVekfile> run(
        predictor.SimulateProfile(&recipe, 0, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
    if (run)
        run->ConvertProbeDataKelvinToCelsius();
    return run;
}

TEST(ReflowPredictor, FitArealMassesRecoversTheMassesOfAMeasuredRun)
{
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    auto* board = dynamic_cast<CNodedPcb*>(predictor->GetProduct());
    ASSERT_TRUE(board);
    board->GetPcb()->SetHasComponentData(0);
    // The "measured" run: the board simulated at known areal masses.
    const double masses[] = {2.0, 3.5, 5.0};
    std::vector<CLogicalNode*> nodes;
    for (int i = 0; i < 3; ++i)
    {
        int row = 0;
        int column = 0;
        ASSERT_TRUE(board->GetProbeNode(i, row, column));
        nodes.push_back(board->GetNode(row, column));
        ASSERT_TRUE(nodes.back());
        nodes.back()->SetArealMass(masses[i]);
    }
    ASSERT_NE(nodes[0], nodes[1]);
    ASSERT_NE(nodes[1], nodes[2]);
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
    std::unique_ptr<CVekfile> measured = SimulatedRunInCelsius(*predictor, *recipe);
    ASSERT_TRUE(measured);
    for (CLogicalNode* node : nodes)
        node->SetArealMass(1.0);
    predictor->SetMeasuredRun(CVekfile::CreateIndependentCopy(*measured));
    ASSERT_TRUE(predictor->FitArealMasses());

    std::unique_ptr<CVekfile> fitted(
        predictor->SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
    ASSERT_TRUE(fitted);
    for (int i = 0; i < 3; ++i)
    {
        double value = 0;
        ASSERT_TRUE(nodes[static_cast<std::size_t>(i)]->GetArealMass(value));
        EXPECT_NEAR(value, masses[i], masses[i] * 0.1) << i;
        double want = 0;
        double got = 0;
        int index = 0;
        ASSERT_TRUE(CPredictor::FindPeak(measured->GetProbeResult(i), &want, &index));
        ASSERT_TRUE(CPredictor::FindPeak(fitted->GetProbeResult(i), &got, &index));
        EXPECT_NEAR(got - 273.15, want, 1.0) << i;
    }

    // Two probes on one node: the second is done from the start. A measured
    // peak no mass can give ends the bisection at its bounds.
    int row = 0;
    int column = 0;
    ASSERT_TRUE(board->GetProbeNode(0, row, column));
    board->SetProbeNode(1, row, column);
    CMeasurements* values = measured->GetProbeResult(2)->GetRawMeasurements();
    for (int i = 0; i < values->GetCount(); ++i)
        values->SetValue(i, values->GetValue(i) > 100 ? 400.0 : values->GetValue(i));
    predictor->SetMeasuredRun(CVekfile::CreateIndependentCopy(*measured));
    ASSERT_TRUE(predictor->FitArealMasses());
    double light = 0;
    ASSERT_TRUE(nodes[2]->GetArealMass(light));
    CNodeHolder* grid = board->GetNodeHolder();
    EXPECT_NEAR(light, grid->GetMinimumArealMass(board->GetPcb()), 1e-6);
    double shared = 0;
    ASSERT_TRUE(nodes[0]->GetArealMass(shared));
    EXPECT_NEAR(shared, masses[0], masses[0] * 0.1);

    // The fit needs a measured run overlaid on the predicted run and an oven.
    EXPECT_FALSE(predictor->FitProductToMeasuredRun());
    EXPECT_EQ(predictor->GetLastErrorValue() & 0xFFFF, 1);

    // Overlaid on the prediction of its own recipe, the measured run fits and
    // the board is marked changed, so closing asks to save it.
    predictor->AddRecipe(recipe->Clone(), FALSE);
    CVekfile* predicted = predictor->PredictRecipe(predictor->GetRecipeCount() - 1);
    ASSERT_TRUE(predicted);
    predicted->AddOverlay(CVekfile::CreateIndependentCopy(*measured));
    EXPECT_EQ(board->IsModified(), 0);
    ASSERT_TRUE(predictor->FitProductToMeasuredRun()) << (predictor->GetLastErrorValue() & 0xFFFF);
    EXPECT_EQ(board->IsModified(), 1);
    EXPECT_EQ(predicted->GetOverlayCount(), 0);
    EXPECT_TRUE(predictor->HasFitProfile());

    // Undoing the fit gives every probe node the mass it had before the fit
    // and marks the board changed again.
    board->SetModified(0);
    nodes[0]->SetArealMass(9.0);
    ASSERT_TRUE(predictor->ResetProductFit());
    EXPECT_FALSE(predictor->HasFitProfile());
    EXPECT_EQ(board->IsModified(), 1);
    ASSERT_TRUE(nodes[0]->GetArealMass(shared));
    EXPECT_NEAR(shared, masses[0], masses[0] * 0.1);
}

// A probe the board gives no node position is not fitted; its measured
// trace is the run's probe in its place, whatever channel its map entry names.
TEST(ReflowPredictor, FitArealMassesReadsAProbeWithoutANodeByItsPlace)
{
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    auto* board = dynamic_cast<CNodedPcb*>(predictor->GetProduct());
    ASSERT_TRUE(board);
    board->GetPcb()->SetHasComponentData(0);
    ASSERT_GE(board->GetProbeMapEntryCount(), 3);
    for (int i = 0; i < 3; ++i) {
        int row = 0;
        int column = 0;
        ASSERT_TRUE(board->GetProbeNode(i, row, column));
        ASSERT_TRUE(board->GetNode(row, column));
        board->GetNode(row, column)->SetArealMass(2.0 + i);
    }
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
    std::unique_ptr<CVekfile> measured = SimulatedRunInCelsius(*predictor, *recipe);
    ASSERT_TRUE(measured);
    board->SetProbeNodeCount(2);
    int row = 0;
    int column = 0;
    ASSERT_FALSE(board->GetProbeNode(2, row, column));
    board->GetProbeMapEntry(2)->SetProbeNumber(99);
    ASSERT_FALSE(measured->FindProbeByNumber(99));
    predictor->SetMeasuredRun(CVekfile::CreateIndependentCopy(*measured));
    EXPECT_TRUE(predictor->FitArealMasses());
}

// The road the document takes: the zone-correction search on the worker,
// the best recipe's predicted run and board map, the prediction saved and
// reopened; then the easy-recipe search from a measured run of the board,
// stopped once half-way and run again to completion.
TEST(PredictionDocumentRoad, SearchPredictSaveReopenAndSearchFromAMeasuredRun)
{
    SJoinWorker join;
    std::unique_ptr<CReflowPredictor> predictor = MakePredictor();
    CRecordingWindow window;
    ASSERT_TRUE(StartPredictionThread(&window, predictor.get()));
    ASSERT_TRUE(window.WaitFor(PredictionComplete));
    JoinPredictionThread();
    int statuses = 0;
    for (const auto& m : window.Messages())
        statuses += m.message == PredictionStatus;
    EXPECT_GT(statuses, 1);
    const int results = predictor->GetRecipeCount();
    ASSERT_GT(results, 0);
    CVekfile* best = predictor->PredictRecipe(0);
    ASSERT_TRUE(best);
    ASSERT_EQ(best->GetProbeCount(), 3);
    CVekfile* map = predictor->PredictBoardMap(0);
    ASSERT_TRUE(map);
    EXPECT_GT(map->GetProbeCount(), 3);
    // A board point's probe beyond the probe map's goes once the board map
    // is there; the probe map's own stay.
    ASSERT_EQ(predictor->GetPredictedRun(), best);
    best->AddProbeResult(new CProbeResult(*best->GetProbeResult(0)));
    predictor->RemoveBoardPointProbe();
    EXPECT_EQ(best->GetProbeCount(), 3);
    predictor->RemoveBoardPointProbe();
    EXPECT_EQ(best->GetProbeCount(), 3);

    // Saved as the root object "Prediction" and reopened: the same recipes
    // and scores, the board and the oven with them.
    model_a::ScratchDir dir;
    const std::string path = dir.File("board.pdn");
    {
        CVekStore store(path.c_str());
        ASSERT_TRUE(store.Create());
        ASSERT_TRUE(store.WriteObject(predictor.get(), nullptr, "Prediction"));
        ASSERT_TRUE(store.Close());
    }
    CReflowPredictor reopened;
    {
        CVekStore store(path.c_str());
        ASSERT_TRUE(store.Open(0));
        ASSERT_TRUE(store.ReadObject(&reopened, nullptr, "Prediction"));
        store.Close();
    }
    ASSERT_EQ(reopened.GetRecipeCount(), results);
    for (int i = 0; i < results; ++i)
    {
        EXPECT_EQ(reopened.GetRecipe(i)->GetPredictionRating(), predictor->GetRecipe(i)->GetPredictionRating()) << i;
        EXPECT_TRUE(CPredictor::HaveSameSetPoints(reopened.GetRecipe(i), predictor->GetRecipe(i))) << i;
    }
    ASSERT_TRUE(reopened.GetCharacterizedOven());
    ASSERT_TRUE(reopened.GetProduct());
    EXPECT_EQ(reopened.GetProduct()->GetProbeMapEntryCount(), 3);
    EXPECT_EQ(reopened.GetPredictionToleranceCount(), predictor->GetPredictionToleranceCount());
    reopened.GetCharacterizedOven()->BuildMetaZones();
    CVekfile* again = reopened.PredictRecipe(0);
    ASSERT_TRUE(again);
    double peak = 0;
    double peakAgain = 0;
    int index = 0;
    ASSERT_TRUE(CPredictor::FindPeak(best->GetProbeResult(1), &peak, &index));
    ASSERT_TRUE(CPredictor::FindPeak(again->GetProbeResult(1), &peakAgain, &index));
    EXPECT_NEAR(peakAgain, peak, 1e-6);

    // A measured run of the board (its predicted run at the sample recipe)
    // with the recipe it was made with.
    std::unique_ptr<CRecipe> sample(sample_oven::CreateSampleRecipe());
    predictor->SetSingleRecipe(sample->Clone());
    CVekfile* predicted = predictor->PredictRecipe(0);
    ASSERT_TRUE(predicted);
    std::vector<std::vector<double>> traces;
    for (int p = 0; p < predicted->GetProbeCount(); ++p)
    {
        const CMeasurements* m = predicted->GetProbeResult(p)->GetMeasurements();
        traces.emplace_back();
        for (int i = 0; i < m->GetCount(); ++i)
            traces.back().push_back(std::round(m->GetValue(i) * 10) / 10);
    }
    std::unique_ptr<CCharacterizedOven> description(sample_oven::CreateSampleOvenDescription());
    auto measured = MakeRun(*description, sample->Clone(), traces,
                            predicted->GetProbeSampleInterval(0).GetMilliseconds());
    auto* product = new CProduct;
    product->SetProbeCount(3, 1);
    measured->GetProcessFile()->SetProduct(product);

    CReflowPredictor easy;
    auto* limits = new CRecipePredictionProcessLimits;
    peak = 0;
    ASSERT_TRUE(CPredictor::FindPeak(measured->GetProbeResult(1), &peak, &index));
    limits->m_liquidusTemperature = CDegreesC(peak - 20, 1);
    limits->m_minimumPeakTemperature = CDegreesC(peak - 5, 1);
    limits->m_maximumPeakTemperature = CDegreesC(peak + 15, 1);
    easy.SetSourceRun(measured.get());
    easy.SetProcessLimits(limits);
    easy.SetSearchMode(3);
    CRecordingWindow easyWindow;
    int recipesAtStop = -1;
    easyWindow.onSend = [&](int message, int wParam) {
        if (message == PredictionStatus && wParam == 2 && recipesAtStop < 0)
        {
            recipesAtStop = easy.GetRecipeCount();
            AbortPrediction();
        }
    };
    ASSERT_TRUE(StartPredictionThread(&easyWindow, &easy));
    JoinPredictionThread();
    EXPECT_EQ(recipesAtStop, 0);
    EXPECT_EQ(easy.GetRecipeCount(), 0);
    EXPECT_FALSE(easyWindow.Has(PredictionComplete));
    EXPECT_FALSE(easyWindow.Has(PredictionAborted));
    EXPECT_GT(easy.GetScoredRecipes().size(), 0u);  // the targets found before the stop

    easyWindow.onSend = nullptr;
    ASSERT_TRUE(StartPredictionThread(&easyWindow, &easy));
    ASSERT_TRUE(easyWindow.WaitFor(PredictionComplete));
    JoinPredictionThread();
    ASSERT_GT(easy.GetRecipeCount(), 0);
    EXPECT_LE(easy.GetRecipeCount(), 50);
    for (int i = 1; i < easy.GetRecipeCount(); ++i)
        EXPECT_GE(easy.GetRecipe(i - 1)->GetPredictionRating(), easy.GetRecipe(i)->GetPredictionRating());
    easy.SetSearchMode(3);
    ASSERT_TRUE(easy.PredictEasyRecipe(0));
    EXPECT_EQ(easy.GetPredictedRun()->GetRunType(), 8);
}

}  // namespace reflow_search_test
