// The easy prediction: a measured run of the board (the source run) and the
// recipe it was made with turn into the run another recipe would give. The
// air along the oven is taken from the zone set-points of both recipes, and
// every measured change per sample is scaled by how the new air differs
// from the old; another line speed stretches the traces in time.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kEasyKelvin = 273.15;

bool IsEasyNotSet(double v)
{
    return v >= kUnsetNoReading;
}

// The zone temperature of a recipe's zone: the mean of its two set
// temperatures when both are above 0, else the first when above 0, else the
// second.
double EasyZoneTemperature(const CRecipe* recipe, int zone)
{
    return recipe ? CPredictor::GetMeanSetTemperature(&recipe->GetOvenSettings(), zone) : 0.0;
}

struct SEasyRange
{
    int first = 0;
    int last = 0;
};

// A reflow copy of the recipe at the liquidus.
CReflowRecipe* MakeEasyReflowRecipe(const CRecipe* recipe, const CDegreesC& liquidus)
{
    auto* copy = new CReflowRecipe;
    copy->CopyFrom(*recipe);
    copy->SetReflowTemperature(liquidus);
    return copy;
}

// ORs the violation bits (0..7) into the recipe's prediction flags.
void AddViolationBits(CRecipe* recipe, int violations)
{
    for (int bit = 0; bit < 8; ++bit)
        if (violations & (1 << bit))
            recipe->SetPredictionZoneFlag(bit, 1);
}

// Rounds to 0.1 degree in the user's unit.
double RoundToTenth(double celsius, bool inCelsius)
{
    if (inCelsius)
        return std::round(celsius * 10) / 10;
    const double f = std::round((celsius * 9 / 5 + 32) * 10) / 10;
    return (f - 32) * 5 / 9;
}

// The source run with every probe on one segment at the first probe's
// interval; none when every probe is on one segment already.
std::unique_ptr<CVekfile> ResampleToOneSegment(const CVekfile& source)
{
    bool uniform = true;
    for (int p = 0; p < source.GetProbeCount() && uniform; ++p)
        if (const CProbeResult* probe = source.GetProbeResult(p))
            uniform = probe->GetSampleIntervalCount() <= 1;
    if (uniform)
        return nullptr;
    std::unique_ptr<CVekfile> resampled(CVekfile::CreateIndependentCopy(source));
    resampled->DeleteOverlays();
    const CMilliseconds interval = source.GetProbeSampleInterval(0);
    for (int p = 0; p < resampled->GetProbeCount(); ++p)
        CPredictor::ResampleProbeToOneSegment(resampled->GetProbeResult(p), interval);
    return resampled;
}

// Sample ranges of the zones after the oven entrance at the line speed.
std::vector<SEasyRange> EasyZoneRanges(const COven& oven, int count, double dtMs, double speed)
{
    std::vector<SEasyRange> ranges(static_cast<std::size_t>(count));
    double length = 0;
    for (int j = 1; j < count; ++j)
    {
        length += oven.GetZone(j)->GetLength().GetMillimeters();
        SEasyRange& r = ranges[static_cast<std::size_t>(j)];
        r.last = static_cast<int>(length / (dtMs * speed));
        r.first = j == 1 ? 0 : ranges[static_cast<std::size_t>(j - 1)].last + 1;
        if (j > 1 && ranges[static_cast<std::size_t>(j - 1)].last == 0)
            r.first = 0;
    }
    return ranges;
}

// The first heated zone of the recipe (at least 1; 1 when none is).
int EasyFirstHeatedZone(const CRecipe& recipe, int count)
{
    for (int j = 0; j < count; ++j)
    {
        CDegreesC a;
        CDegreesC b;
        if (recipe.GetOvenSettings().GetZoneTemperatures(j, a, b) && (a.GetCelsius() > 0 || b.GetCelsius() > 0))
            return std::max(j, 1);
    }
    return 1;
}

// The air temperature series of the old and the new recipe, one value per
// sample: each zone's temperature up to its middle (from the first heated
// zone on), the last zone's to the end. With compensation, where the two
// recipes step in opposite directions into the next zone, the series ramp
// from a fifth into the zone to a fifth before its end; those stretches
// come back in smoothed.
void BuildEasyAirSeries(const CRecipe* base, const CRecipe* fresh, const std::vector<SEasyRange>& ranges,
                        int firstHeated, bool compensate, std::vector<double>& oldAir, std::vector<double>& newAir,
                        std::vector<SEasyRange>& smoothed)
{
    const int count = static_cast<int>(ranges.size());
    const int d = static_cast<int>(oldAir.size());
    int w = 0;
    auto fill = [&](int upTo, double o, double n) {
        for (; w <= upTo && w < d; ++w)
        {
            oldAir[static_cast<std::size_t>(w)] = o;
            newAir[static_cast<std::size_t>(w)] = n;
        }
    };
    for (int j = firstHeated; j < count; ++j)
    {
        const SEasyRange& r = ranges[static_cast<std::size_t>(j)];
        const double o = EasyZoneTemperature(base, j);
        const double n = EasyZoneTemperature(fresh, j);
        if (j == count - 1)
        {
            fill(d - 1, o, n);
            break;
        }
        const int mid = r.first + (r.last - r.first) / 2;
        const int a = j == firstHeated ? 0 : r.first + (r.last - r.first) / 5;
        const int b = r.last - (r.last - r.first) / 5;
        const SEasyRange& next = ranges[static_cast<std::size_t>(j + 1)];
        const int c = next.first + (next.last - next.first) / 5;
        const double oNext = EasyZoneTemperature(base, j + 1);
        const double nNext = EasyZoneTemperature(fresh, j + 1);
        const bool opposite = (oNext - o < 0 && nNext - n > 0) || (oNext - o > 0 && nNext - n < 0);
        if (compensate && opposite)
        {
            fill(a, o, n);
            for (; w <= b && w < d; ++w)
            {
                const double f = b > a ? static_cast<double>(w - a) / (b - a) : 1.0;
                oldAir[static_cast<std::size_t>(w)] = o + (oNext - o) * f;
                newAir[static_cast<std::size_t>(w)] = n + (nNext - n) * f;
            }
            fill(c - 1, oNext, nNext);
            smoothed.push_back({a, b});
        }
        else
            fill(mid, o, n);
    }
}

// A moving mean over 40 samples across each ramp and 20 samples either side.
void SmoothEasyAirSeries(const std::vector<SEasyRange>& smoothed, std::vector<double>& oldAir,
                         std::vector<double>& newAir)
{
    const int d = static_cast<int>(oldAir.size());
    for (const SEasyRange& r : smoothed)
        for (std::vector<double>* series : {&oldAir, &newAir})
        {
            const std::vector<double> source = *series;
            for (int i = std::max(0, r.first - 20); i <= std::min(d - 1, r.last + 20); ++i)
            {
                double sum = 0;
                int n = 0;
                for (int k = std::max(0, i - 20); k <= std::min(d - 1, i + 19); ++k, ++n)
                    sum += source[static_cast<std::size_t>(k)];
                (*series)[static_cast<std::size_t>(i)] = n ? sum / n : source[static_cast<std::size_t>(i)];
            }
        }
}

// What the easy projection of a probe works with: the air series, the
// sample interval, the speed's time factor, and whether the samples pass
// unchanged (the same settings, with the factors known).
struct SEasyProjection
{
    const std::vector<double>& oldAir;
    const std::vector<double>& newAir;
    double dt = 0;
    double speedFactor = 1;
    bool unchanged = false;
};

// The probe's samples under the new recipe: from the probe's shift on,
// each sample follows the source's slope scaled by how far the new air
// temperature stands from the temperature reached, against the old.
std::vector<double> ProjectEasyProbe(const std::vector<double>& src, int shift, const SEasyProjection& air)
{
    const int n = static_cast<int>(src.size());
    const int d = static_cast<int>(air.oldAir.size());
    const double dt = air.dt;
    std::vector<double> out(src);
    double t0 = 0;
    for (double v : src)
        if (!IsEasyNotSet(v))
        {
            t0 = v;
            break;
        }
    double prev = n > 0 ? src[0] : 0.0;
    double tRef = 0;
    double slope = 0;
    bool first = true;
    double newPrev = d > 0 ? air.newAir[0] : 0.0;
    for (int j = 0; j < n; ++j)
    {
        const double s = src[static_cast<std::size_t>(j)];
        if (j < shift || IsEasyNotSet(s) || air.unchanged)
        {
            out[static_cast<std::size_t>(j)] = s;
            prev = s;
            continue;
        }
        if (first)
        {
            prev = s;
            first = false;
        }
        const int k = std::min(j - shift, d - 1);
        const double oldA = d > 0 ? air.oldAir[static_cast<std::size_t>(k)] : 0.0;
        const double newA = d > 0 ? air.newAir[static_cast<std::size_t>(k)] : 0.0;
        if (std::fabs(tRef - s) >= 1)
            tRef = s;
        if (j < n - 5 && !IsEasyNotSet(src[static_cast<std::size_t>(j + 5)]))
            slope = (src[static_cast<std::size_t>(j + 5)] - s) / (5 * dt);
        const double rate = slope * dt;
        const double diff = oldA - tRef;
        double term = rate;
        if (std::fabs(diff) >= 1)
        {
            const double ka = (oldA + kEasyKelvin) * (oldA + kEasyKelvin);
            const double kr = (tRef + kEasyKelvin) * (tRef + kEasyKelvin);
            const double kk = rate / (ka * ka - kr * kr);
            term = rate * (newA - prev) / diff;
            if ((term > 0 && prev > newA) || (term < 0 && newA > prev))
                term = rate;
            if (newA > newPrev && term < 0)
                term = -term;
            if (std::fabs(kk) > 1e-10)
                term = rate;
        }
        double t = prev + term * air.speedFactor;
        if (t0 > t)
            t = t0 + (j > 0 && !IsEasyNotSet(src[static_cast<std::size_t>(j - 1)])
                          ? s - src[static_cast<std::size_t>(j - 1)]
                          : 0.0);
        out[static_cast<std::size_t>(j)] = t;
        prev = t;
        newPrev = newA;
    }
    return out;
}

// The factor from the projected probe's highest sample to the source's (1
// when either has none, or the projected one is 0).
double EasyProbeFactor(const std::vector<double>& src, const std::vector<double>& out)
{
    double maxSrc = -1e300;
    double maxOut = -1e300;
    for (std::size_t j = 0; j < src.size(); ++j)
    {
        if (!IsEasyNotSet(src[j]))
            maxSrc = std::max(maxSrc, src[j]);
        if (!IsEasyNotSet(out[j]))
            maxOut = std::max(maxOut, out[j]);
    }
    return maxSrc > -1e300 && maxOut > -1e300 && maxOut != 0 ? maxSrc / maxOut : 1.0;
}
}  // namespace

// One probe put on a single segment at the interval. The resampling works
// in the segments' own times; the probe keeps its start time (its oven
// entry), its alignment, its first sample's time and its switch.
void CPredictor::ResampleProbeToOneSegment(CProbeResult* probe, const CMilliseconds& interval)
{
    if (!probe || probe->GetSampleIntervalCount() == 0)
        return;
    const CMilliseconds start = probe->GetStartTime();
    const CMilliseconds offset = probe->GetAlignmentOffset();
    const CMilliseconds firstSample = probe->GetSampleIntervalSegment(0)->GetStartTime();
    const int enabled = probe->IsEnabled();
    probe->SetStartTime(CMilliseconds(0));
    probe->SetAlignmentOffset(CMilliseconds(0));
    probe->ResampleAtInterval(interval, 1);
    if (CSampleInterval* segment = probe->GetSampleIntervalSegment(0))
        segment->SetStartTime(firstSample);
    probe->SetStartTime(start);
    probe->SetAlignmentOffset(offset);
    probe->SetEnabled(enabled);
    probe->InvalidateCache();
}

double CPredictor::GetSpeedTimeFactor(double newSpeed, double oldSpeed, double* ratio)
{
    if (newSpeed > 0 && oldSpeed > 0)
    {
        *ratio = oldSpeed / newSpeed;
        return 0.5 * *ratio + 0.5;
    }
    *ratio = 1;
    return 1;
}

void CPredictor::SetSourceRun(const CVekfile* run)
{
    if (m_sourceRun || !run)
        return;
    std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(*run));
    copy->DeleteOverlays();
    for (int p = copy->GetProbeCount() - 1; p >= 0; --p)
    {
        const CProbeResult* probe = copy->GetProbeResult(p);
        if (probe && (probe->GetProbeType() == 7 || probe->GetMeasurementType() != 0))
            copy->RemoveProbeResult(p);
    }
    if (copy->RemoveDerivedProbes(false) > 0)
    {
        copy->ClearDerivedProbeParameters(false);
        if (CProduct* product = copy->GetProcessFile() ? copy->GetProcessFile()->GetProduct() : nullptr)
            product->SetProbeCount(copy->GetProbeCount(), 0);
    }
    delete m_baseRecipe;
    m_baseRecipe = nullptr;
    if (CRecipe* recipe = copy->GetRecipe())
    {
        recipe->SetUserRecipe(0);
        m_baseRecipe = recipe->Clone();
        if (const auto* reflow = dynamic_cast<const CReflowRecipe*>(recipe))
            m_liquidusTemperature = reflow->GetReflowTemperature();
        if (m_searchMode == 3)
            recipe->ClearAnalysisSettings();
        recipe->RemoveAllToleranceCurves();
    }
    // What belonged to the measurement, not to the oven's behaviour, goes.
    copy->RemoveAllSavedZooms();
    copy->RemoveKindZeroAlarms();
    copy->ClearMemos();
    copy->ClearSlopeMarkers();
    copy->SetNotes("");
    copy->SetNotesImage(nullptr);
    copy->SetOperatorName("");
    if (CProcessFile* process = copy->GetProcessFile())
        process->SetProcessName("");
    NormaliseSourceTimeBase(copy.get());
    m_sourceRun = copy.release();
}

// No probe of the source run starts before time 0: every probe moves by the
// same amount, so their relation in time stays.
void CPredictor::NormaliseSourceTimeBase(CVekfile* run)
{
    long long earliest = 0;
    for (int p = 0; p < run->GetProbeCount(); ++p)
    {
        const CProbeResult* probe = run->GetProbeResult(p);
        CMilliseconds first;
        if (probe && probe->GetSampleCount() > 0 && probe->GetSampleTime(0, first))
            earliest = std::min(earliest, first.GetMilliseconds());
    }
    if (earliest >= 0)
        return;
    const CMilliseconds shift(-earliest);
    for (int p = 0; p < run->GetProbeCount(); ++p)
    {
        CProbeResult* probe = run->GetProbeResult(p);
        if (!probe)
            continue;
        for (int k = 0; k < probe->GetSampleIntervalCount(); ++k)
            if (CSampleInterval* segment = probe->GetSampleIntervalSegment(k))
                segment->SetStartTime(segment->GetStartTime() + shift);
        probe->InvalidateCache();
    }
}

CVekfile* CPredictor::PredictFromSourceRun(const CVekfile* run, const CRecipe* newRecipe, BOOL easyPrediction)
{
    if (!m_sourceRun && run)
        SetSourceRun(run);
    if (!m_sourceRun)
        return nullptr;
    const bool sameSettings = m_baseRecipe && newRecipe && m_baseRecipe->IsSettingsEqual(newRecipe);

    // The working run: every probe on one segment.
    const std::unique_ptr<CVekfile> resampled = ResampleToOneSegment(*m_sourceRun);
    const CVekfile* working = resampled ? resampled.get() : m_sourceRun;
    const CProcessFile* file = working->GetProcessFile();
    const COven* oven = file ? file->GetOven() : nullptr;
    CProduct* product = file ? file->GetProduct() : nullptr;
    if (!oven || !product || !m_baseRecipe)
        return nullptr;
    const int count = oven->GetZoneCount();
    const double vOld = m_baseRecipe->GetLineSpeed().GetSpeed(0);
    const double dtMs = working->GetProbeSampleInterval(0).GetMillisecondsAsDouble();
    const double dt = dtMs / 1000.0;
    if (count < 2 || !(vOld > 0) || !(dtMs > 0))
        return nullptr;
    const int alignment = product->GetProbeAlignmentMode();
    product->SetProbeAlignmentParameter(0);

    // Sample ranges of the zones after the oven entrance.
    const std::vector<SEasyRange> ranges = EasyZoneRanges(*oven, count, dtMs, vOld);
    const int d = ranges.back().last + 1;
    m_searchMode = easyPrediction ? 2 : 3;
    std::unique_ptr<CVekfile> result(CVekfile::CreateIndependentCopy(*working));
    result->DeleteOverlays();
    result->SetSourceType(1);
    result->SetRunType(easyPrediction ? 3 : 8);

    // The air series of both recipes, zone by zone from the first heated.
    std::vector<double> oldAir(static_cast<std::size_t>(d), 0.0);
    std::vector<double> newAir(static_cast<std::size_t>(d), 0.0);
    const CRecipe* fresh = newRecipe ? newRecipe : m_baseRecipe;
    std::vector<SEasyRange> smoothed;
    BuildEasyAirSeries(m_baseRecipe, fresh, ranges, EasyFirstHeatedZone(*m_baseRecipe, count),
                       m_compensateVirtualSettings != 0, oldAir, newAir, smoothed);
    SmoothEasyAirSeries(smoothed, oldAir, newAir);

    m_simulatedPoints += result->GetProbeCount();
    double ratio = 1;
    const double speedFactor =
        GetSpeedTimeFactor(newRecipe ? newRecipe->GetLineSpeed().GetSpeed(0) : vOld, vOld, &ratio);
    const bool computeFactors = sameSettings && m_probeFactors.empty();
    const SEasyProjection projection{oldAir, newAir, dt, speedFactor, sameSettings && !computeFactors};
    for (int p = 0; p < result->GetProbeCount(); ++p)
    {
        const CProbeResult* sourceProbe = working->GetProbeResult(p);
        CProbeResult* probe = result->GetProbeResult(p);
        const CMeasurements* srcValues = sourceProbe ? sourceProbe->GetMeasurements() : nullptr;
        CMeasurements* outValues = probe ? probe->GetRawMeasurements() : nullptr;
        if (!srcValues || !outValues)
            continue;
        const int n = srcValues->GetCount();
        std::vector<double> src(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j)
            src[static_cast<std::size_t>(j)] = srcValues->GetValue(j);
        const int shift = static_cast<int>(sourceProbe->GetAdjustedStartTime(alignment).GetMillisecondsAsDouble() / dtMs);
        std::vector<double> out = ProjectEasyProbe(src, shift, projection);
        if (computeFactors)
        {
            m_probeFactors.push_back(EasyProbeFactor(src, out));
            out = src;
        }
        for (int j = 0; j < n; ++j)
            outValues->SetValue(j, out[static_cast<std::size_t>(j)]);
        if (!sameSettings && p < static_cast<int>(m_probeFactors.size()) &&
            !IsEasyNotSet(m_probeFactors[static_cast<std::size_t>(p)]))
            probe->ScaleValues(m_probeFactors[static_cast<std::size_t>(p)], 1);
        if (std::fabs(ratio - 1) >= 1e-9 && !sameSettings && n > 1)
        {
            const CMilliseconds start(
                static_cast<long long>(std::llround(probe->GetStartTime().GetMillisecondsAsDouble() * ratio)));
            probe->SetStartTime(start);
            probe->ResampleToPointsInPlace(static_cast<int>(n * ratio), CMilliseconds(static_cast<long long>(dtMs)), 1);
            probe->SetStartTime(start);
            outValues = probe->GetRawMeasurements();
        }
        for (int j = 0; outValues && j < outValues->GetCount(); ++j)
            if (!IsEasyNotSet(outValues->GetValue(j)))
                outValues->SetValue(j, RoundToTenth(outValues->GetValue(j), m_celsiusUnits != 0));
        probe->SetEnabled(sourceProbe->IsEnabled());
    }

    if (newRecipe)
    {
        result->SetOperatorName(m_predictionName);
        CProcessFile* own = result->GetProcessFile();
        if (easyPrediction)
        {
            CVekfile* measured = CVekfile::CreateIndependentCopy(*m_sourceRun);
            measured->DeleteOverlays();
            result->AddOverlay(measured);
            CReflowRecipe* single = MakeEasyReflowRecipe(newRecipe, m_liquidusTemperature);
            CReflowRecipe* shown = MakeEasyReflowRecipe(newRecipe, m_liquidusTemperature);
            while (shown->GetToleranceCurveCount() > 1)
                shown->RemoveToleranceCurve(shown->GetToleranceCurveCount() - 1);
            if (own)
            {
                own->SetRecipe(shown, own->OwnsRecipe());
                own->SetOwnsRecipe(1);
            }
            else
                delete shown;
            SetSingleRecipe(single);
            delete m_predictedRun;
            m_predictedRun = result.release();
            return m_predictedRun;
        }
        if (own)
        {
            own->SetRecipe(MakeEasyReflowRecipe(newRecipe, m_liquidusTemperature), own->OwnsRecipe());
            own->SetOwnsRecipe(1);
        }
        result->ResetZoomAndRecalculate(true, false);
    }
    return result.release();
}

CVekfile* CPredictor::PredictEasyRecipe(int index)
{
    DeletePredictedRuns();
    m_selectedRecipe = -1;
    CRecipe* recipe = GetRecipe(index);
    if (!recipe || (m_searchMode != 2 && m_searchMode != 3))
        return nullptr;
    const BOOL easy = m_searchMode == 2;
    std::unique_ptr<CRecipe> copy(recipe->Clone());
    CVekfile* run = PredictFromSourceRun(nullptr, copy.get(), easy);
    if (!run)
        return nullptr;
    if (easy)
        recipe = GetRecipe(0);
    m_selectedRecipe = easy ? 0 : index;
    int violations = 0;
    const double score = ScoreRecipe(run, recipe, &violations, 0);
    recipe->SetPredictionRating(score);
    AddViolationBits(recipe, violations);
    m_predictedRun = run;
    return run;
}

void CPredictor::ScoreRecipes(const std::vector<CRecipe*>& list)
{
    for (CRecipe* recipe : list)
    {
        if (!recipe || IsStopRequested())
            continue;
        std::unique_ptr<CVekfile> run(PredictFromSourceRun(nullptr, recipe, FALSE));
        if (!run)
            continue;
        int violations = 0;
        recipe->SetPredictionRating(ScoreRecipe(run.get(), recipe, &violations, 0));
        AddViolationBits(recipe, violations);
    }
}
