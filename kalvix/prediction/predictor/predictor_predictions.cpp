// The predicted run of a chosen result recipe (one trace per probe of the
// board) and its board map (one trace per display block), both simulated
// through the characterised oven and shown in degrees Celsius.
#include "kalvix/foundation/millimeters_size.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <memory>
#include <vector>

namespace {

// Takes off a trace's leading samples that equal the one after them, up to
// its first change; the samples left keep their times.
void DropLeadingFlatSamples(CProbeResult& trace)
{
    const int count = trace.GetSampleCount();
    // With fewer than two samples there is no pair to compare, so the trace stays as it is.
    if (count < 2)
        return;
    int first = 0;
    // Stops on the last of the equal samples, not past it: 25, 25, 25, 30 gives first = 2 and
    // keeps 25, 30. A trace that is flat throughout keeps its last sample, so it does not become
    // empty.
    while (first + 1 < count && trace.GetValue(static_cast<unsigned>(first)) ==
                                    trace.GetValue(static_cast<unsigned>(first + 1)))
        ++first;
    if (first == 0)
        return;
    const CMilliseconds interval = trace.GetSegmentInterval(0);
    std::vector<double> kept;
    kept.reserve(static_cast<std::size_t>(count - first));
    for (int i = first; i < count; ++i)
        kept.push_back(trace.GetValue(static_cast<unsigned>(i)));
    // The start is read before SetData and written back after it, moved by one interval per
    // dropped sample. With first = 2, a 500 ms interval and a start at 0, the trace now starts at
    // 1000 ms.
    const CMilliseconds start = trace.GetStartTime();
    trace.SetData(kept.data(), static_cast<int>(kept.size()), interval, 0);
    trace.SetStartTime(CMilliseconds(start.GetMilliseconds() + interval.GetMilliseconds() * first));
}

}  // namespace

// The predictor keeps ownership of the result. A call that finds an ideal profile frees the copy
// built before it, so callers must not hold the pointer across another call.
CToleranceCurve* CPredictor::BuildScaledIdealProfile()
{
    if (m_idealProfile == nullptr)
        return nullptr;
    delete m_scaledIdealProfile;
    m_scaledIdealProfile = new CToleranceCurve(*m_idealProfile);
    double speed = m_lineSpeed;
    // The first speed of the predicted run's recipe wins over m_lineSpeed, so m_predictedRun has
    // to be current before this method is called.
    if (m_predictedRun != nullptr)
        if (const CRecipe* recipe = m_predictedRun->GetRecipe(); recipe && recipe->GetLineSpeed().GetSpeedCount() > 0)
            speed = recipe->GetLineSpeed().GetSpeed(0);
    if (const CCharacterizedOven* oven = GetCharacterizedOven(); oven != nullptr && speed > 0)
        oven->ScaleRunToLineSpeed(m_scaledIdealProfile, speed, FALSE);
    for (int p = 0; p < m_scaledIdealProfile->GetProbeCount(); ++p)
        if (CProbeResult* trace = m_scaledIdealProfile->GetProbeResult(p))
            DropLeadingFlatSamples(*trace);
    return m_scaledIdealProfile;
}

// Falls back to the target time when there is no ideal trace or GetTimeAbove reports failure. It
// rebuilds the scaled profile on the way, which invalidates a pointer obtained from
// BuildScaledIdealProfile earlier.
CMilliseconds CPredictor::GetIdealTimeAboveLiquidus()
{
    CMilliseconds time = m_targetTimeAboveLiquidus;
    const CToleranceCurve* scaled = BuildScaledIdealProfile();
    double seconds = 0;
    int first = -1;
    int last = -1;
    // Seconds are rounded to the nearest whole millisecond: 61.2346 s becomes 61234.6, plus 0.5,
    // cut to 61235.
    if (scaled != nullptr && scaled->GetIdealTrace() != nullptr &&
        GetTimeAbove(scaled->GetIdealTrace(), m_liquidusTemperature.GetCelsius(), &seconds, &first, &last))
        time = CMilliseconds(static_cast<long long>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5)));
    return time;
}

void CPredictor::ResetPredictionAnalyses(const CRecipe& source)
{
    for (CRecipe* prediction : m_recipes) {
        // The source may itself be in the list. Clearing its parameters first would leave nothing
        // to copy, for it and for the predictions after it.
        if (prediction == nullptr || prediction == &source)
            continue;
        prediction->RemoveAllAnalysisParameters();
        // Each prediction receives its own clone, so no two recipes share one parameter object.
        for (int i = 0; i < source.GetAnalysisParametersCount(); ++i)
            if (const CAnalysisParameters* parameters = source.GetAnalysisParameters(i))
                prediction->AddAnalysisParameters(parameters->Clone());
    }
}

CVekfile* CPredictor::PredictRecipe(int index)
{
    // The old runs and the selection go first, so a failure below leaves no selected recipe and a
    // product marked as not predicted.
    DeletePredictedRuns();
    m_selectedRecipe = -1;
    CRecipe* recipe = GetRecipe(index);
    if (!recipe) {
        MarkProductPredicted(false);
        return nullptr;
    }
    CVekfile* run = SimulateProfile(recipe, 0, 0, 0, nullptr, FALSE, nullptr, nullptr, TRUE);
    if (run) {
        // The simulation delivers Kelvin. Conversion comes before the probes are named and the run
        // is published, so readers of m_predictedRun see Celsius.
        run->ConvertProbeDataKelvinToCelsius();
        m_selectedRecipe = index;
        ScaleRunToRecipeSpeed(run, recipe);
        // A recipe the user added was never scored by a search: it gets its
        // score from its representative profile now.
        int lightest = -1;
        int average = -1;
        int heaviest = -1;
        // The rating comes from a second, separate simulation reduced to the three representative
        // probes; the displayed run is not used for it. Without such probes, or if that simulation
        // fails, the recipe keeps the rating it had.
        if (recipe->IsUserRecipe() && GetRepresentativeProbes(&lightest, &average, &heaviest)) {
            std::unique_ptr<CVekfile> representative(
                PredictRepresentativeProfile(recipe, lightest, average, heaviest));
            if (representative)
                recipe->SetPredictionRating(
                    GetToleranceScore(representative.get(), recipe, GetSpeedRatio(recipe), FALSE));
        }
        NameProbesFromProbeMap(run);
    }
    // Must be set before BuildScaledIdealProfile below, which takes its line speed from this run's
    // recipe. A failed simulation stores null here.
    m_predictedRun = run;
    MarkProductPredicted(run != nullptr);
    // The target drawn over the prediction runs at the prediction's speed.
    if (run != nullptr)
        BuildScaledIdealProfile();
    return run;
}

// Reuses the predicted run when its recipe has the same settings as the requested one, and
// predicts again otherwise. The comparison is by settings rather than by index, so it still holds
// after the list is sorted.
CVekfile* CPredictor::PredictBoardMap(int index)
{
    CRecipe* recipe = GetRecipe(index);
    if (!recipe)
        return nullptr;
    const CRecipe* predicted =
        m_predictedRun && m_predictedRun->GetProcessFile() ? m_predictedRun->GetProcessFile()->GetRecipe() : nullptr;
    if (!predicted || !IsSameRecipeSettings(predicted, recipe))
        PredictRecipe(index);
    return MakeBoardMap(index);
}

// Builds the map on first use only. It needs a predicted run and a valid selection; without them
// the result is the existing map or null.
CVekfile* CPredictor::GetOrPredictBoardMap()
{
    if (!m_boardMapRun && m_predictedRun && GetRecipe(m_selectedRecipe))
        MakeBoardMap(m_selectedRecipe);
    return m_boardMapRun;
}

CVekfile* CPredictor::MakeBoardMap(int index)
{
    CRecipe* recipe = GetRecipe(index);
    if (!recipe)
        return nullptr;
    // The previous map is freed before the new simulation, so pointers to its traces die here even
    // if the simulation then fails and leaves null.
    delete m_boardMapRun;
    m_boardMapRun = SimulateProfile(recipe, 2, 0, 0, nullptr, FALSE, nullptr, nullptr, TRUE);
    if (m_boardMapRun) {
        m_boardMapRun->ConvertProbeDataKelvinToCelsius();
        // The selection moves only once the map exists; a failed simulation leaves it where it
        // was.
        m_selectedRecipe = index;
        if (const CCharacterizedOven* oven = GetCharacterizedOven())
            oven->ScaleRunToLineSpeed(m_boardMapRun, recipe->GetLineSpeed().GetSpeed(0), 1);
    }
    return m_boardMapRun;
}

CProbeResult* CPredictor::GetBoardMapProbe(int column, int row) const
{
    const auto* board = dynamic_cast<const CNodedPcb*>(m_product);
    int perRow = 0;
    int perColumn = 0;
    int size = 0;
    // The cast gives null for a product that is not a noded board, and the block counts are only
    // meaningful after GetDisplayBlockInfo succeeds, so the range tests come last.
    if (!m_boardMapRun || !board || !board->GetDisplayBlockInfo(perRow, perColumn, size) || column < 0 || row < 0 ||
        column >= perColumn || row >= perRow)
        return nullptr;
    // Traces are stored row after row. With perColumn = 6, column 2 of row 3 is trace 2 + 3 * 6 =
    // 20.
    return m_boardMapRun->GetProbeResult(column + row * perColumn);
}

BOOL CPredictor::ComputeNodeTemperatures(int a, C2DArray<CDegreesC>* table) const
{
    const auto* board = dynamic_cast<const CNodedPcb*>(m_product);
    const CProbeResult* first = m_boardMapRun ? m_boardMapRun->GetProbeResult(0) : nullptr;
    int perRow = 0;
    int perColumn = 0;
    int size = 0;
    if (!table || !first || a < 0 || a >= first->GetSampleCount() || !board ||
        !board->GetDisplayBlockInfo(perRow, perColumn, size) || perRow <= 0 || perColumn <= 0)
        return FALSE;
    // Resized only after the checks have passed, so a FALSE return leaves the caller's table
    // untouched.
    table->SetSize(perRow, perColumn);
    for (int row = 0; row < perRow; ++row)
        for (int column = 0; column < perColumn; ++column) {
            // The sample index was checked against the first trace only; a block whose trace is
            // missing or shorter shows the start temperature.
            const CProbeResult* trace = GetBoardMapProbe(column, row);
            const double value =
                trace && a < trace->GetSampleCount() ? trace->GetValue(a) : m_startTemperature.GetCelsius();
            table->GetAt(row, column)->SetValue(value, kUnitCelsius);
        }
    return TRUE;
}

CDegreesC CPredictor::GetNodeTemperature(int x, int y, const C2DArray<CDegreesC>* table) const
{
    // The table is indexed row first, so y goes before x. A missing table or entry yields the
    // start temperature.
    const CDegreesC* entry = table ? table->GetAt(y, x) : nullptr;
    return entry ? *entry : m_startTemperature;
}

// The caller owns the returned run. If the reduction to the three probes fails, the simulated run
// is freed here and null is returned.
CVekfile* CPredictor::PredictRepresentativeProfile(const CRecipe* recipe, int lightest, int average, int heaviest)
{
    std::unique_ptr<CVekfile> run(SimulateProfile(recipe, SProfileSimulation{}));
    if (!run || !MakeRepresentativeRun(run.get(), lightest, average, heaviest, true))
        return nullptr;
    return run.release();
}

void CPredictor::ScoreRecipesByTolerance(const std::vector<CRecipe*>& list)
{
    for (CRecipe* recipe : list) {
        int lightest = -1;
        int average = -1;
        int heaviest = -1;
        // A recipe skipped here, or one whose simulation fails, keeps its earlier rating.
        if (!recipe || !GetRepresentativeProbes(&lightest, &average, &heaviest))
            continue;
        std::unique_ptr<CVekfile> run(PredictRepresentativeProfile(recipe, lightest, average, heaviest));
        if (!run)
            continue;
        ScaleRunToRecipeSpeed(run.get(), recipe);
        recipe->SetPredictionRating(GetToleranceScore(run.get(), recipe, GetSpeedRatio(recipe), TRUE));
    }
}

// Finds the sample that row i shows when the last row shows sample a; rows before it lag by whole
// blocks. With a = 100, n = 4, blockSamples = 10 and rest = 0, row 0 reads 100 - 30 = 70. With
// rest = 4, row 2 reads 96 and row 0 reads 100 - 20 - 4 = 76.
int CPredictor::GetBoardMapRowSample(int a, int i, int n, int blockSamples, int rest)
{
    if (rest < 1)
        return a - (n - i - 1) * blockSamples;
    return i < n - 1 ? a - (n - i - 2) * blockSamples - rest : a;
}

BOOL CPredictor::GetBoardTemperaturesAt(int sample, std::vector<std::vector<double>>* grid) const
{
    const auto* board = dynamic_cast<const CNodedPcb*>(m_product);
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const CProbeResult* first = m_boardMapRun ? m_boardMapRun->GetProbeResult(0) : nullptr;
    int n = 0;
    int m = 0;
    int size = 0;
    CMilliseconds interval;
    CMillimetersSize cell;
    // The tests on size, interval and line speed also protect the divisions and the remainder
    // below from a zero divisor.
    if (!grid || !first || sample < 0 || first->GetSampleCount() < sample + 1 || !oven || !board ||
        !board->GetDisplayBlockInfo(n, m, size) || n <= 0 || m <= 0 || size <= 0 || !board->GetCellSize(cell) ||
        !oven->GetCoefficientSampleInterval(&interval) || interval.GetMilliseconds() <= 0 || m_lineSpeed <= 0)
        return FALSE;
    // The caller must size the grid to n rows of m values; it is checked here, not resized, and
    // stays unwritten on FALSE.
    if (static_cast<int>(grid->size()) != n || m_boardMapRun->GetProbeCount() != n * m)
        return FALSE;
    for (const std::vector<double>& row : *grid)
        if (static_cast<int>(row.size()) != m)
            return FALSE;
    const double dt = interval.GetMillisecondsAsDouble();
    const double c = cell.GetWidth();
    // Block length over speed over sample interval gives the samples one block takes to pass, cut
    // to a whole number: size 4, cell width 5, speed 0.5 and interval 10 give 20 / 0.5 / 10 = 4.
    const int blockSamples = static_cast<int>(size * c / m_lineSpeed / dt);
    const int rest = static_cast<int>((n % size) * c / m_lineSpeed / dt);
    for (int i = 0; i < n; ++i) {
        const int at = GetBoardMapRowSample(sample, i, n, blockSamples, rest);
        for (int j = 0; j < m; ++j) {
            const CProbeResult* trace = m_boardMapRun->GetProbeResult(i * m + j);
            double& value = (*grid)[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // A missing trace reads 0. A negative index means the row's time lies before its first
            // sample, so it still has the start temperature.
            if (!trace)
                value = 0;
            else if (at < 0)
                value = m_startTemperature.GetCelsius();
            else
                value = trace->GetValue(at);
        }
    }
    return TRUE;
}

CToleranceCurve* CPredictor::GetPredictedCurve()
{
    // The old curve is dropped first, so a pointer from an earlier call is invalid afterwards and
    // a failure leaves no stale curve behind.
    m_predictedCurve.reset();
    if (!m_predictedRun)
        return nullptr;
    const int count = m_predictedRun->GetProbeCount(true);
    // An average probe that is unset or beyond the run's probes falls back to the first probe.
    const int index = m_averageProbe >= 0 && m_averageProbe < count ? m_averageProbe : 0;
    const CProbeResult* profile = m_predictedRun->GetProbeResult(index);
    if (!profile || profile->GetSampleCount() < 2)
        return nullptr;
    const CDegreesC none(0.0, 1);
    auto curve = std::make_unique<CToleranceCurve>(profile, profile->GetSampleCount(), none, none, none, none,
                                                   m_predictedRun->GetProcessFile());
    if (!curve->GetBuildStatus())
        return nullptr;
    m_predictedCurve = std::move(curve);
    return m_predictedCurve.get();
}
