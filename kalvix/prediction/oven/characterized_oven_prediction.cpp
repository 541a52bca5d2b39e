// What the characterised oven predicts for a recipe: air and radiant
// temperatures per sample, the stretching of predicted runs to another line
// speed, resampled coefficients, set-point profiles, and the test profiles
// whose prediction error gives the compensation series.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Evaluates the fitted coefficient series for a recipe and compares predictions with measured test
// profiles. PredictSeries does the work for both air and radiant temperatures; it needs
// coefficients and a recipe with as many zones as the artefact's. Test profiles go through
// CPredictor instead, whose results are in kelvin while the oven works in Celsius.
// CalculateCompensation stores the resulting error in m_series. Samples are matched by index, so
// the scaling methods keep runs and curves on the coefficients' sample interval.
constexpr double kPredictionKelvin = 273.15;
}  // namespace

BOOL CCharacterizedOven::IsRecipeCompatible(const CRecipe* recipe) const
{
    const CRecipe* artefact = GetArtefactRecipe(0);
    return recipe && artefact &&
                   recipe->GetOvenSettings().GetZoneCount() == artefact->GetOvenSettings().GetZoneCount()
               ? TRUE
               : FALSE;
}

// The parameter first is the id of the series holding f, with g and h in the next two slots:
// seriesF for air, seriesI for radiant. With f = 0.6, g = 0.3, h = 0.1, S1 = 150 and S2 = 200 a
// sample gets 90 + 60 + 10 = 160 before the clamp. Returns null when the recipe does not fit or a
// zone cannot be resolved; otherwise the caller owns the result.
CProbeResult* CCharacterizedOven::PredictSeries(const CRecipe* recipe, int first, const CProbeResult* fallback) const
{
    if (!HasCoefficients() || !IsRecipeCompatible(recipe))
        return nullptr;
    const CProbeResult* f = m_series[first].get();
    const CProbeResult* g = m_series[first + 1].get();
    const CProbeResult* h = m_series[first + 2].get();
    const int n = f->GetSampleCount();
    std::unique_ptr<CProbeResult> result(NewCoefficientSeries());
    if (!result)
        return nullptr;
    if (result->GetSampleCount() != n)
    {
        const std::vector<double> zeros(static_cast<std::size_t>(n), 0.0);
        result->SetData(zeros.data(), n, f->GetSegmentInterval(0), 0);
    }
    const int entry = GetEntrySampleCount(0);
    CDegreesC ambientC;
    GetAmbientTemperature(&ambientC);
    const double ambient = ambientC.GetCelsius();
    // The highest set temperature of the recipe's inner zones.
    const COvenSettings& settings = recipe->GetOvenSettings();
    bool any = false;
    double highest = 0;
    for (int z = 1; z + 1 < settings.GetZoneCount(); ++z)
    {
        CDegreesC a;
        CDegreesC b;
        if (!settings.GetZoneTemperatures(z, a, b))
            continue;
        const double m = std::max(a.GetCelsius(), b.GetCelsius());
        highest = any ? std::max(highest, m) : m;
        any = true;
    }
    int firstHeated = -1;
    if (!any || !FindFirstHeatedZone(firstHeated) || firstHeated < 1)
        return nullptr;
    CDegreesC t1;
    CDegreesC unused;
    if (!settings.GetZoneTemperatures(firstHeated, t1, unused))
        return nullptr;
    bool beforeHeating = true;
    int k = -1;
    double s1 = 0;
    double s2 = 0;
    CMeasurements* out = result->GetMeasurements();
    const CMeasurements* mf = f->GetMeasurements();
    const CMeasurements* mg = g->GetMeasurements();
    const CMeasurements* mh = h->GetMeasurements();
    for (int i = 0; i < n; ++i)
    {
        if (i < entry)
        {
            out->SetValue(i, ambient);
            continue;
        }
        int found = -1;
        if (!FindMetaZone(i, &found, TRUE, 0))
            return nullptr;
        if (found != k)
        {
            k = found;
            CDegreesC a;
            CDegreesC b;
            if (!GetMetaZoneSetTemperatures(recipe, k, &a, &b))
                return nullptr;
            s1 = a.GetCelsius();
            s2 = b.GetCelsius();
            // Turns false once and does not come back. With zone 3 as the first heated one, meta
            // zones 0 and 1 count as before heating and meta zone 2 ends it.
            if (beforeHeating)
                beforeHeating = k + 1 < firstHeated;
        }
        double t = mf->GetValue(i) * s1 + mg->GetValue(i) * s2 + 100.0 * mh->GetValue(i);
        // The radiant fits store zeros where their window does not fit into the oven part, so a
        // result of 0 is read as not fitted. Without a fallback the 0 goes on to the clamp.
        if (fallback && std::fabs(t) <= 1e-9 && i < fallback->GetSampleCount())
            t = fallback->GetValue(static_cast<unsigned>(i));
        // Until the first heated zone is reached the upper limit is that zone's set temperature,
        // afterwards the highest one among the recipe's inner zones.
        ClampToRange(ambient, beforeHeating ? t1.GetCelsius() : highest, &t);
        out->SetValue(i, t);
    }
    result->InvalidateCache();
    return result.release();
}

CProbeResult* CCharacterizedOven::PredictAirTemperatures(const CRecipe* recipe) const
{
    return PredictSeries(recipe, seriesF, nullptr);
}

CProbeResult* CCharacterizedOven::PredictRadiantTemperatures(const CRecipe* recipe, const CProbeResult* fallback) const
{
    if (!fallback)
    {
        // Without a fallback the zero rule cannot apply; the series as fitted.
        return PredictSeries(recipe, seriesI, nullptr);
    }
    return PredictSeries(recipe, seriesI, fallback);
}

// Stretches a run in time while keeping the sample interval, so a slower line gives more samples:
// from speed 100 to 80 the ratio is 1.25 and 400 samples become 500. The FALSE returns come before
// the first change, so a refused run is untouched; an equal speed returns TRUE without any work.
BOOL CCharacterizedOven::ScaleRunToLineSpeed(CVekfile* run, double speed, BOOL useCoefficientLength) const
{
    if (!run || speed <= 0)
        return FALSE;
    double old = 0;
    if (!GetLineSpeed(&old))
        return FALSE;
    if (std::fabs(old - speed) < 1e-9)
        return TRUE;
    const double ratio = old / speed;
    const int base = useCoefficientLength ? GetCoefficientSampleCount() : GetEntrySampleCount(0) + GetOvenSampleCount();
    const int count = static_cast<int>(base * ratio + 0.5);
    CMilliseconds dt;
    GetCoefficientSampleInterval(&dt);
    if (dt.GetMilliseconds() == 0)
        return FALSE;
    if (CRecipe* recipe = run->GetRecipe())
    {
        if (recipe->GetLineSpeed().GetSpeedCount() == 0)
            recipe->GetLineSpeed().AddSpeed(speed);
        else
            recipe->GetLineSpeed().SetFirstSpeed(speed);
    }
    for (int p = 0; p < run->GetProbeCount(); ++p)
        if (CProbeResult* probe = run->GetProbeResult(p))
            probe->ResampleToPointsInPlace(count, dt, 1);
    const long long scaled = static_cast<long long>(run->GetFirstStartTime().GetMilliseconds() * ratio);
    const long long step = dt.GetMilliseconds();
    long long start = 0;
    if (step > 0)
    {
        // Rounds to the nearest multiple of the interval, an exact half going down: at 500 ms,
        // 1270 becomes 1500 and 1250 becomes 1000.
        start = scaled / step * step;
        if (scaled - start > step / 2.0)
            start += step;
    }
    run->SetStartTimes(CMilliseconds(start));
    return TRUE;
}

void CCharacterizedOven::FitCurveToOvenLength(CVekfile* curve) const
{
    const int total = GetEntrySampleCount(0) + GetOvenSampleCount();
    if (!curve || total == 0)
        return;
    CMilliseconds dt;
    GetCoefficientSampleInterval(&dt);
    for (int p = 0; p < curve->GetProbeCount(); ++p)
    {
        CProbeResult* probe = curve->GetProbeResult(p);
        if (!probe)
            continue;
        // A probe that already has this count and interval is left alone, so calling this again
        // does not interpolate it a second time.
        if (probe->GetSampleCount() == total && probe->GetSampleIntervalCount() == 1 &&
            probe->GetSegmentInterval(0) == dt)
            continue;
        probe->ResampleToPointsInPlace(total, dt, 1);
    }
    // An ideal or tolerance curve keeps its own count of points.
    if (auto* ideal = dynamic_cast<CIdealCurve*>(curve); ideal && curve->GetProbeResult(0))
        ideal->SetPointCount(curve->GetProbeResult(0)->GetSampleCount());
}

// The old set is dropped first, so after FALSE it may hold some new series but no old ones. A
// missing source series leaves its slot empty and makes the result FALSE.
BOOL CCharacterizedOven::ResampleCoefficients(int count, const CMilliseconds& interval)
{
    for (auto& r : m_resampled)
        r.reset();
    for (int s = seriesF; s <= seriesConvection; ++s)
        if (m_series[s])
            m_resampled[s].reset(m_series[s]->ResampleToPoints(count, interval, 1, 0));
    for (const auto& r : m_resampled)
        if (!r)
            return FALSE;
    return TRUE;
}

// Builds two set temperature curves over the samples. The first ramps from S1 to S2 of the meta
// zone holding the sample, the second does so with the next meta zone's pair and thus runs one
// zone ahead. The members are cleared at the start and filled at the end, so a failure leaves them
// empty.
BOOL CCharacterizedOven::BuildSetPointProfiles(const CRecipe* recipe)
{
    m_setPoints1.clear();
    m_setPoints2.clear();
    const CProbeResult* p0 = ArtefactProbe(0, 0);
    if (!recipe || !p0 || m_metaZones.empty())
        return FALSE;
    const int n = p0->GetSampleCount();
    std::vector<double> one(static_cast<std::size_t>(n), 0.0);
    std::vector<double> two(static_cast<std::size_t>(n), 0.0);
    auto ramp = [](std::vector<double>& buffer, int first, int last, double a, double b) {
        const int n = static_cast<int>(buffer.size());
        // Samples 10 to 20 from 100 to 150 give 125 at sample 15. A zone of one sample takes a,
        // which avoids dividing by 0.
        for (int i = std::max(first, 0); i <= last && i < n; ++i)
            buffer[static_cast<std::size_t>(i)] = last > first ? a + (b - a) * (i - first) / (last - first) : a;
    };
    const int zones = GetMetaZoneCount();
    for (int k = 0; k < zones; ++k)
    {
        const CMetaZone& zone = m_metaZones[static_cast<std::size_t>(k)];
        const int first = zone.GetFirstSampleIndex();
        const int last = zone.GetLastSampleIndex();
        CDegreesC s1;
        CDegreesC s2;
        if (!GetMetaZoneSetTemperatures(recipe, k, &s1, &s2) || first < 0 || last < first)
            return FALSE;
        ramp(one, first, last, s1.GetCelsius(), s2.GetCelsius());
        if (k == 0)
            for (int i = 0; i < first && i < n; ++i)
                one[static_cast<std::size_t>(i)] = two[static_cast<std::size_t>(i)] = s1.GetCelsius();
        if (k + 1 < zones)
        {
            CDegreesC n1;
            CDegreesC n2;
            if (!GetMetaZoneSetTemperatures(recipe, k + 1, &n1, &n2))
                return FALSE;
            ramp(two, first, last, n1.GetCelsius(), n2.GetCelsius());
        }
        else
        {
            // No meta zone follows, so the second curve holds the final S2 from here on, and the
            // first joins it at the zone's last sample.
            for (int i = first; i < n; ++i)
                two[static_cast<std::size_t>(i)] = s2.GetCelsius();
            for (int i = last; i < n; ++i)
                one[static_cast<std::size_t>(i)] = s2.GetCelsius();
        }
    }
    m_setPoints1 = std::move(one);
    m_setPoints2 = std::move(two);
    return TRUE;
}

std::unique_ptr<CVekfile> CCharacterizedOven::CreateTestProfileTemplate(const CRecipe* recipe) const
{
    auto run = std::make_unique<CVekfile>();
    auto* file = new CProcessFile;
    auto* oven = new COven;
    // Called on the base class by name, so the copy takes the COven part and not what
    // CCharacterizedOven adds.
    oven->COven::CopyFrom(*this);
    file->SetOven(oven, 1);
    file->SetProduct(CreateArtefactProduct());
    if (recipe)
        file->SetRecipe(recipe->Clone(), 1);
    run->SetProcessFile(file);
    run->SetProcessFileOwned(true);
    return run;
}

// Simulates the test profile's recipe and product on this oven. Returns null unless the product is
// a CNodedProduct and both recipe and oven are present. The caller owns the result, which gets its
// own copies of the three and is still in kelvin.
CVekfile* CCharacterizedOven::PredictTestProfileRun(const CVekfile* testProfile) const
{
    const CProduct* product = testProfile ? testProfile->GetProduct() : nullptr;
    const CRecipe* recipe = testProfile ? testProfile->GetRecipe() : nullptr;
    const COven* oven = testProfile ? testProfile->GetOven() : nullptr;
    const auto* noded = dynamic_cast<const CNodedProduct*>(product);
    if (!noded || !recipe || !oven)
        return nullptr;
    CPredictor predictor;
    predictor.SetOven(const_cast<CCharacterizedOven*>(this));
    predictor.SetOwnsOven(0);
    // CalculateCompensation derives the compensation from these predictions; with an earlier one
    // applied, the error would be measured on values already corrected.
    predictor.SetIgnoreCompensation(1);
    std::unique_ptr<CNodedProduct> clone(static_cast<CNodedProduct*>(noded->Clone()));
    CVekfile* run = predictor.SimulateProfile(recipe, 0, 0, 0, clone.get(), TRUE, nullptr, nullptr, TRUE);
    if (!run)
        return nullptr;
    CProcessFile* file = run->GetProcessFile();
    file->SetOven(oven->Clone(), 0);
    file->SetOwnsOven(1);
    file->SetRecipe(recipe->Clone(), 1);
    file->SetProduct(clone.release());
    file->SetOwnsProduct(1);
    return run;
}

// With raw set the stored run itself comes back, not a copy. Otherwise the caller owns a new
// prediction in Celsius that carries a copy of the test profile as its overlay.
CVekfile* CCharacterizedOven::PredictTestProfile(int index, BOOL raw) const
{
    CVekfile* stored = GetTestProfile(index);
    if (!stored)
        return nullptr;
    if (raw)
        return stored;
    std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(*stored));
    std::unique_ptr<CVekfile> prediction(PredictTestProfileRun(copy.get()));
    if (!prediction)
        return nullptr;
    prediction->ConvertProbeDataKelvinToCelsius();
    if (prediction->AddOverlay(copy.get()) < 0)
        return nullptr;
    copy.release();
    prediction->UpdateFullZoom();
    return prediction.release();
}

// Replaces the compensation series with predicted minus measured mean temperature per sample, so a
// positive value means the prediction is too hot. Returns FALSE without coefficients, an artefact
// run or test profiles.
BOOL CCharacterizedOven::CalculateCompensation()
{
    const CProbeResult* f = m_series[seriesF].get();
    const CProbeResult* p0 = ArtefactProbe(0, 0);
    const int d = f ? f->GetSampleCount() : 0;
    if (d == 0 || !p0 || m_testProfiles.empty())
        return FALSE;
    const double dt = p0->GetSegmentInterval(0).GetMillisecondsAsDouble();
    m_series[seriesCompensation].reset(NewCoefficientSeries());
    if (!m_series[seriesCompensation])
        return FALSE;
    if (m_series[seriesCompensation]->GetSampleCount() != d)
    {
        const std::vector<double> zeros(static_cast<std::size_t>(d), 0.0);
        m_series[seriesCompensation]->SetData(zeros.data(), d, f->GetSegmentInterval(0), 0);
    }
    const int count = GetTestProfileCount();
    // Below five test profiles the last one alone counts, with a divisor of 1; from five on they
    // all do. Three profiles use index 2, six use 0 to 5 and divide by 6.
    const int firstUsed = count < 5 ? count - 1 : 0;
    const double divisor = count < 5 ? 1.0 : count;
    std::vector<std::unique_ptr<CVekfile>> predictions;
    for (int t = firstUsed; t < count; ++t)
        predictions.emplace_back(PredictTestProfileRun(m_testProfiles[static_cast<std::size_t>(t)].get()));
    CMeasurements* out = m_series[seriesCompensation]->GetMeasurements();
    int firstFound = -1;
    for (int s = 0; s < d; ++s)
    {
        const CMilliseconds at(static_cast<__int64>(s * dt));
        double sum = 0;
        bool found = false;
        for (int t = firstUsed; t < count; ++t)
        {
            const CVekfile* predicted = predictions[static_cast<std::size_t>(t - firstUsed)].get();
            const CVekfile* measured = m_testProfiles[static_cast<std::size_t>(t)].get();
            double predictedMean = 0;
            double measuredMean = 0;
            if (!predicted || !predicted->GetMeanValueAtTime(at, predictedMean, false) ||
                !measured->GetMeanValueAtTime(at, measuredMean, false))
                continue;
            // The simulation is in kelvin: 503.15 is 230 degrees, and with 228 measured the error
            // is 2.
            sum += (predictedMean - kPredictionKelvin) - measuredMean;
            found = true;
        }
        out->SetValue(s, found ? sum / divisor : 0.0);
        if (found && firstFound < 0)
            firstFound = s;
    }
    // Samples ahead of the first comparison take its value, so the series does not jump there. If
    // nothing was found, firstFound is -1 and the loop does nothing.
    for (int s = 0; s < firstFound; ++s)
        out->SetValue(s, out->GetValue(firstFound));
    m_series[seriesCompensation]->InvalidateCache();
    return TRUE;
}
