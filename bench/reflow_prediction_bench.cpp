// The node simulation of the reflow prediction on the sample characterised
// oven (10 heated and 2 cooling zones, 885 steps of 500 ms: 442 s in the
// oven) and the generated board of board_build_bench (3876 nodes at 4 mm,
// 400 components, detailed heat capacity):
//
//   bench=reflow_prediction_probes points=12 ms=<best> factor=<442 s / ms> limit=4.4 result=<pass|fail>
//   bench=reflow_prediction_board_map points=3876 ms=<best> factor=<...> limit=442 peak_mb=<above loaded>
//         traces_mb=<values> mb_limit=<1.2 x traces> result=<pass|fail>
//   bench=reflow_zone_correction_search ms=<once> limit=5000 simulations=<points> rate=<points/s>
//         rate_limit=5000 recipes=<results> result=<pass|fail>
//   bench=reflow_easy_recipe_search ms=<once> limit=5000 simulations=<probe traces> rate=<traces/s>
//         rate_limit=5000 recipes=<results> result=<pass|fail>
//   bench=reflow_board_fit ms=<once> limit=5000 simulations=<points> rate=<points/s> rate_limit=5000
//         result=<pass|fail>
//
// A simulation counted here is one board point through the oven (a search
// simulates one node at a time). The search runs towards the ideal profile
// of the sample recipe (its average-mass probe); the fit recovers the
// areal masses that made a measured run of the twelve probes.
//
// Options: --dir <folder> for the generated board files (default: the
// temporary folder).
#include "bench/bench_timing.h"
#include "bench/bench_board.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/idf_board_import.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr double kProcessMs = 442000;
// On the machine the limits were set on (bench::PassLimit).
const double kProbesLimitMs = bench::PassLimit(kProcessMs / 100000);
const double kMapLimitMs = bench::PassLimit(kProcessMs / 1000);
const double kSearchLimitMs = bench::PassLimit(5000);
const double kRateLimit = bench::PassRate(5000);  // simulated points per second

double PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024.0 / 1e6;  // MB
}

template <class F>
double BestMs(int repeats, F&& run)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto stop = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
    }
    return best;
}
}  // namespace

int main(int argc, char** argv)
{
    KeepFreedMemory();
    const std::string stem = BenchBoardStem(argc, argv, "reflow_prediction_bench");
    const std::string boardPath = stem + ".emn";
    WriteBenchBoard(boardPath, stem + ".emp");

    int code = 0;
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleCharacterizedOven(&code));
    auto* board = new CNodedPcb;
    const bool imported = ImportIdfIntoNodedPcb(board, boardPath.c_str(), 4, 0, 0, 0, 0) == 1;
    std::filesystem::remove(boardPath);
    std::filesystem::remove(stem + ".emp");
    if (!oven || !imported)
    {
        std::printf("bench=reflow_prediction_probes result=fail\n");
        delete board;
        return 1;
    }
    board->SetOwnership(1, 1);
    // Detailed heat capacity: the components of both sides in the nodes.
    board->SetNodeModelEnabled(1);
    board->RebuildNodeModel();
    int rows = 0;
    int columns = 0;
    board->GetGridSize(rows, columns);
    // Twelve probes spread over the board.
    for (int i = 0; i < 12; ++i)
        board->AddProbeMapEntry(CProbeMapEntry());
    board->SetProbeNodeCount(12);
    for (int i = 0; i < 12; ++i)
        board->SetProbeNode(i, (i % 4) * rows / 4 + rows / 8, (i / 4) * columns / 3 + columns / 6);
    board->GetNodeHolder()->SetDisplayBlockSize(1);

    CReflowPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(board);
    predictor.SetLineSpeed(sample_oven::kLineSpeed);
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());

    int points = 0;
    const double probesMs = BestMs(20, [&] {
        std::unique_ptr<CVekfile> run(
            predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
        points = run ? run->GetProbeCount() : 0;
    });
    const bool probesPass = points == 12 && probesMs <= kProbesLimitMs;
    std::printf("bench=reflow_prediction_probes points=%d ms=%.3f factor=%.0f limit=%.1f result=%s\n", points,
                probesMs, kProcessMs / probesMs, kProbesLimitMs, probesPass ? "pass" : "fail");

    const double loadedMb = PeakMb();
    int mapPoints = 0;
    const int samples = oven->GetCoefficientSampleCount();
    const double mapMs = BestMs(3, [&] {
        std::unique_ptr<CVekfile> run(
            predictor.SimulateProfile(recipe.get(), 2, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
        mapPoints = run ? run->GetProbeCount() : 0;
    });
    const double peakMb = PeakMb() - loadedMb;
    const double tracesMb = static_cast<double>(rows) * columns * samples * sizeof(double) / 1e6;
    const double mbLimit = 1.2 * tracesMb;
    const bool mapPass = mapPoints == rows * columns && mapMs <= kMapLimitMs && peakMb <= mbLimit;
    std::printf("bench=reflow_prediction_board_map points=%d ms=%.1f factor=%.0f limit=%.0f peak_mb=%.1f "
                "traces_mb=%.1f mb_limit=%.1f result=%s\n",
                mapPoints, mapMs, kProcessMs / mapMs, kMapLimitMs, peakMb, tracesMb, mbLimit,
                mapPass ? "pass" : "fail");

    // The zone-correction search towards the sample recipe's own profile.
    bool searchPass = false;
    {
        int lightest = -1;
        int average = -1;
        int heaviest = -1;
        std::unique_ptr<CVekfile> ideal;
        if (predictor.GetRepresentativeProbes(&lightest, &average, &heaviest))
            ideal.reset(predictor.PredictRepresentativeProfile(recipe.get(), lightest, average, heaviest));
        if (ideal)
        {
            ideal->ConvertProbeDataKelvinToCelsius();
            auto* profile = new CToleranceCurve;
            for (int position = 0; position < 5; ++position)
                profile->SetTrace(new CProbeResult(*ideal->GetProbeResult(1)), position);
            predictor.SetIdealProfile(profile);
            double peak = 0;
            int index = 0;
            CPredictor::FindPeak(ideal->GetProbeResult(1), &peak, &index);
            predictor.SetMinimumPeakTemperature(CDegreesC(peak - 15, 1));
            predictor.SetMaximumPeakTemperature(CDegreesC(peak + 15, 1));
            predictor.SetMinimumTimeAboveLiquidus(CMilliseconds(0));
            predictor.SetMaximumTimeAboveLiquidus(CMilliseconds(300000));
        }
        const long long before = predictor.GetSimulatedPointCount();
        int found = 0;
        const double searchMs = BestMs(1, [&] { found = predictor.RunZoneCorrectionSearch(); });
        const long long simulated = predictor.GetSimulatedPointCount() - before;
        const double rate = simulated / (searchMs / 1000.0);
        searchPass = found == 1 && predictor.GetRecipeCount() > 0 && searchMs <= kSearchLimitMs && rate >= kRateLimit;
        std::printf("bench=reflow_zone_correction_search ms=%.0f limit=%.0f simulations=%lld rate=%.0f "
                    "rate_limit=%.0f recipes=%d result=%s\n",
                    searchMs, kSearchLimitMs, simulated, rate, kRateLimit, predictor.GetRecipeCount(),
                    searchPass ? "pass" : "fail");
    }

    // The easy-recipe search from a measured run of the twelve probes.
    bool easyPass = false;
    {
        std::unique_ptr<CVekfile> simulated(
            predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
        CReflowPredictor easy;
        if (simulated)
        {
            simulated->ConvertProbeDataKelvinToCelsius();
            oven->ScaleRunToLineSpeed(simulated.get(), sample_oven::kLineSpeed, TRUE);
            CVekfile measured;
            auto* file = new CProcessFile;
            file->SetOven(sample_oven::CreateSampleOvenDescription(), 1);
            file->SetRecipe(sample_oven::CreateSampleRecipe(), 1);
            auto* product = new CProduct;
            product->SetProbeCount(simulated->GetProbeCount(), 1);
            file->SetProduct(product);
            measured.SetProcessFile(file);
            for (int p = 0; p < simulated->GetProbeCount(); ++p)
                measured.AddProbeResult(new CProbeResult(*simulated->GetProbeResult(p)));
            easy.SetSourceRun(&measured);
            easy.SetProcessLimits(new CRecipePredictionProcessLimits);
        }
        BOOL done = FALSE;
        const double easyMs = BestMs(1, [&] { done = easy.SearchEasyRecipes(); });
        const long long traces = easy.GetSimulatedPointCount();
        const double rate = easyMs > 0 ? traces / (easyMs / 1000.0) : 0;
        easyPass = done && easy.GetRecipeCount() > 0 && easyMs <= kSearchLimitMs && rate >= kRateLimit;
        std::printf("bench=reflow_easy_recipe_search ms=%.0f limit=%.0f simulations=%lld rate=%.0f rate_limit=%.0f "
                    "recipes=%d result=%s\n",
                    easyMs, kSearchLimitMs, traces, rate, kRateLimit, easy.GetRecipeCount(),
                    easyPass ? "pass" : "fail");
    }

    // The board fit: a measured run made at known areal masses per probe
    // node (per-area heat capacity), the masses then reset and fitted back.
    bool fitPass = false;
    {
        board->GetPcb()->SetHasComponentData(0);
        std::vector<CLogicalNode*> nodes;
        for (int i = 0; i < 12; ++i)
        {
            int row = 0;
            int column = 0;
            CLogicalNode* node = board->GetProbeNode(i, row, column) ? board->GetNode(row, column) : nullptr;
            if (node)
                node->SetArealMass(2.0 + 0.25 * i);
            nodes.push_back(node);
        }
        predictor.DeletePredictionNodes();
        std::unique_ptr<CVekfile> measured(
            predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
        bool fitted = false;
        const long long before = predictor.GetSimulatedPointCount();
        double fitMs = 0;
        int within = 0;
        if (measured)
        {
            measured->ConvertProbeDataKelvinToCelsius();
            predictor.SetMeasuredRun(CVekfile::CreateIndependentCopy(*measured));
            fitMs = BestMs(1, [&] { fitted = predictor.FitArealMasses() != FALSE; });
            for (int i = 0; i < 12; ++i)
            {
                double value = 0;
                if (nodes[static_cast<std::size_t>(i)] && nodes[static_cast<std::size_t>(i)]->GetArealMass(value) &&
                    std::abs(value - (2.0 + 0.25 * i)) <= 0.1 * (2.0 + 0.25 * i))
                    ++within;
            }
        }
        const long long simulated = predictor.GetSimulatedPointCount() - before;
        const double rate = fitMs > 0 ? simulated / (fitMs / 1000.0) : 0;
        fitPass = fitted && within == 12 && fitMs <= kSearchLimitMs && rate >= kRateLimit;
        std::printf("bench=reflow_board_fit ms=%.0f limit=%.0f simulations=%lld rate=%.0f rate_limit=%.0f "
                    "masses_within_10pc=%d result=%s\n",
                    fitMs, kSearchLimitMs, simulated, rate, kRateLimit, within, fitPass ? "pass" : "fail");
    }
    return probesPass && mapPass && searchPass && easyPass && fitPass ? 0 : 1;
}
