// The characterisation fit: the artefact runs are cut to their passage
// through the oven, the sensor balance gives convection coefficients and
// panel emissivities per sample, and the air and radiant temperatures are
// modelled per sample as f S1 + g S2 + 100 h in the set temperatures S1, S2
// of the meta zone holding the sample: from one run by scaling it, from
// three runs by solving the runs' equations sample by sample.
#include "kalvix/foundation/maths/dense_matrix.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace
{
// Turns one or three recorded passes of the artefact through the oven into per-sample coefficient
// series that PredictSeries can evaluate for another recipe. Characterise drives the steps in a
// fixed order: PrepareArtefactRuns brings the runs to one sample count, the meta zones are built
// on the cut runs, the series are allocated, and convection, emissivity and the temperature fits
// are then filled in by sample index. The three-run fit takes its equations from BuildSolveSystem;
// the one-run fit shares out a single measured value. The results live in m_series.
constexpr double kFitSameTemperature = 1e-7;

// Per sample of a meta zone: what the one-run fit needs of its two zones.
struct FitZone
{
    // -1 matches no meta zone, so the first sample that asks for a zone fills the record.
    int k = -1;
    double s1 = 0;
    double s2 = 0;
    int a = 0;
    int lastA = 0;
    // Air temperatures at the middles of the two zones, with the radiant ones in trA and trB. They
    // are filled when both zones are heated; the other cases in split() do not read them.
    double tmA = 0;
    double tmB = 0;
    double trA = 0;
    double trB = 0;
    bool heatedA = false;
    bool heatedB = false;
    bool midsRead = false;
};
}  // namespace

// Deletes the old series first, so that a new characterisation does not mix with earlier values.
// Without extras the panel emissivity has to be added by hand, because its slot lies outside the
// range the loop covers. The return value speaks for seriesF to seriesConvection; Characterise
// checks the emissivity itself.
BOOL CCharacterizedOven::CreateCoefficientSeries(BOOL withExtras)
{
    DeleteSeries();
    const int last = withExtras ? seriesCount : seriesCompensation;
    for (int s = seriesF; s < last; ++s)
        if (s != seriesCompensation || withExtras)
            m_series[s].reset(NewCoefficientSeries());
    if (!withExtras)
        m_series[seriesPanelEmissivity].reset(NewCoefficientSeries());
    if (withExtras)
        for (auto& r : m_resampled)
            r.reset(NewCoefficientSeries());
    for (int s = seriesF; s <= seriesConvection; ++s)
        if (!m_series[s])
            return FALSE;
    return TRUE;
}

// Cuts the marked runs in place to the samples strictly between their two event markers and brings
// them to one common count, so that sample s stands for the same place in the oven. Returns FALSE
// without runs, when an air probe or its measurements are missing, or when no reference count can
// be set.
BOOL CCharacterizedOven::PrepareArtefactRuns()
{
    const int runs = GetArtefactRunCount();
    if (runs == 0)
        return FALSE;
    std::vector<int> spans(static_cast<std::size_t>(runs), 0);
    for (int r = 0; r < runs; ++r)
    {
        const CProbeResult* p0 = ArtefactProbe(r, 0);
        if (!p0 || !p0->GetMeasurements())
            return FALSE;
        spans[static_cast<std::size_t>(r)] = std::max(0, p0->GetEventMarkSpan());
    }
    std::vector<int> order(static_cast<std::size_t>(runs));
    std::iota(order.begin(), order.end(), 0);
    // The run with the longest marker span goes first and so sets the reference count and the line
    // speed. The sort is stable: equal spans keep their recorded order.
    if (runs > 1 && std::accumulate(spans.begin(), spans.end(), 0) > 0)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return spans[static_cast<std::size_t>(a)] > spans[static_cast<std::size_t>(b)];
        });

    int reference = 0;
    double speed = DBL_MAX;
    bool firstProcessed = true;
    bool referenceFromMarkers = false;
    for (int r : order)
    {
        CVekfile* run = GetArtefactRun(r);
        CVekfile* recorded = GetRecordedArtefactRun(r);
        // The artefact product's probe positions at the line speed give the
        // sensors' time offsets behind the air probe.
        run->ApplyProbePositions();
        CProbeResult* p0 = run->GetProbeResult(0);
        if (!p0 || !p0->GetMeasurements())
            return FALSE;
        int firstMarker = 0;
        int secondMarker = 0;
        const bool marked = p0->FindEventMarkPair(firstMarker, secondMarker, 1, 0.0) != 0;
        if (!marked)
        {
            firstProcessed = false;
            continue;
        }
        // Every later run is cut to the reference count: without a reference
        // from a first run with a usable marker pair it would keep nothing.
        if (!firstProcessed && !referenceFromMarkers)
            return FALSE;
        if (firstProcessed && secondMarker - firstMarker < 2)
            return FALSE;
        const int first = firstMarker + 1;
        const int last = secondMarker - 1;
        const CMilliseconds dt = p0->GetSegmentInterval(0);
        const double dtMs = dt.GetMillisecondsAsDouble();
        if (firstProcessed)
        {
            // With markers at samples 100 and 400 the cut keeps 101 to 399, so the reference is
            // 299. The line speed is worked out before Crop because first and last count in the
            // uncut run.
            reference = last - first + 1;
            CalculateLineSpeed(run, first, last, &speed);
            referenceFromMarkers = true;
        }
        firstProcessed = false;
        const bool speedValid = speed != DBL_MAX && speed > 0;
        if (speedValid)
        {
            run->SetLineSpeed(speed, 0);
            if (recorded)
            {
                recorded->SetLineSpeed(speed, 0);
                if (CRecipe* recipe = recorded->GetRecipe())
                {
                    recipe->GetOvenStart().SetStartMode(5);
                    recipe->GetOvenStart().SetTime(CMilliseconds(static_cast<__int64>((firstMarker + 1) * dtMs)));
                }
            }
        }
        // Read before Crop and before the reset to 0 below, because the sensor probes are cut
        // relative to the offset the air probe had until now.
        const CMilliseconds oldOffset = p0->GetAlignmentOffset();
        p0->Crop(first, last);
        // The fit reads every series by index at dt: a run of another span is
        // resampled onto the reference count, one of the same span keeps its
        // samples on one segment.
        if (p0->GetSampleCount() != reference)
            p0->ResampleToPointsInPlace(reference, dt, 1);
        else
            p0->NormaliseIntervals();
        p0->SetAlignmentOffset(CMilliseconds(0));
        for (int probe : {1, 2})
            CutProbeToSpan(run->GetProbeResult(probe), oldOffset, first, last, reference, dt);
        const int e = GetEntrySampleCount(speedValid ? speed : 0.0);
        run->SetStartTimes(CMilliseconds(static_cast<__int64>(e * dtMs)));
        if (recorded)
        {
            recorded->ApplyProbePositions();
            // The recorded run is not cut, so its start time also includes the stretch before the
            // first kept sample.
            recorded->SetStartTimes(CMilliseconds(static_cast<__int64>(e * dtMs + (firstMarker + 1) * dtMs)));
            recorded->UpdateFullZoom();
        }
    }
    return TRUE;
}

// Sets up f S1 + g S2 + 100 h = T with a row per run and returns the number of unknowns, or 0 on
// bad zones or too few runs. The right-hand column stays 0 for FitThreeRuns to fill per sample.
// Set pairs of 150/200, 170/200 and 170/220 can be solved: the first two runs differ in S1 alone,
// the last two in S2 alone. Two runs with the same pair would make the system singular.
int CCharacterizedOven::BuildThreeRunSystem(int zoneA, int zoneB, double m[3][4], int map[3]) const
{
    if (zoneA < 1 || zoneA >= zoneB || zoneB > InnerZoneCount() || GetArtefactRunCount() < 3)
        return 0;
    CDegreesC a[3];
    CDegreesC b[3];
    if (!GetArtefactZoneSetTemperatures(zoneA, &a[0], &a[1], &a[2]) ||
        !GetArtefactZoneSetTemperatures(zoneB, &b[0], &b[1], &b[2]))
        return 0;
    for (int r = 0; r < 3; ++r)
    {
        m[r][0] = a[r].GetCelsius();
        m[r][1] = b[r].GetCelsius();
        m[r][2] = 100.0;
        m[r][3] = 0;
        map[r] = r;
    }
    return 3;
}

// The factor of one zone and the constant need two runs in which that zone was set differently.
// Run 1 is paired with run 0 unless both had the same temperature: with 150, 150 and 170 run 2 is
// taken, giving the rows 150, 100 and 170, 100 and the map 0, 2, -1.
int CCharacterizedOven::BuildTwoRunSystem(int zone, double m[3][4], int map[3]) const
{
    if (zone < 1 || zone > InnerZoneCount() || GetArtefactRunCount() < 3)
        return 0;
    CDegreesC t[3];
    if (!GetArtefactZoneSetTemperatures(zone, &t[0], &t[1], &t[2]))
        return 0;
    const int second = std::fabs(t[1].GetCelsius() - t[0].GetCelsius()) <= kFitSameTemperature ? 2 : 1;
    m[0][0] = t[0].GetCelsius();
    m[0][1] = 100.0;
    m[0][2] = 0;
    m[1][0] = t[second].GetCelsius();
    m[1][1] = 100.0;
    m[1][2] = 0;
    map[0] = 0;
    map[1] = second;
    map[2] = -1;
    return 2;
}

// Meta zone k joins the inner zones k + 1 and k + 2. Two heated zones give three unknowns.
// Otherwise one heated zone is used: the first zone if it is heated, else the next heated one
// ahead, else the previous one behind. With zones 1 and 4 heated, k = 1 covers the unheated zones
// 2 and 3 and is solved against zone 4. Returns 0 when no heated zone is found.
int CCharacterizedOven::BuildSolveSystem(int k, double m[3][4], int map[3]) const
{
    if (k < 0 || k >= GetMetaZoneCount() || GetArtefactRunCount() < 3)
        return 0;
    const int a = k + 1;
    const int b = k + 2;
    int next = -1;
    int previous = -1;
    const bool after = FindNextHeatedZone(a, next) != 0;
    const bool before = FindPreviousHeatedZone(a, previous) != 0;
    if (IsHeatedInnerZone(a))
    {
        if (IsHeatedInnerZone(b))
            return BuildThreeRunSystem(a, b, m, map);
        return BuildTwoRunSystem(a, m, map);
    }
    if (before && after)
    {
        int zone = -1;
        if (IsHeatedInnerZone(b))
            zone = b;
        else if (!FindNextHeatedZone(b, zone))
            zone = previous;
        return BuildTwoRunSystem(zone, m, map);
    }
    if (!after)
        return before ? BuildTwoRunSystem(previous, m, map) : 0;
    return BuildTwoRunSystem(next, m, map);
}

// One run gives one equation per sample, so f and g cannot be solved for: split() shares the
// measured value between the two set temperatures, and h stays 0 past the entry. Returns false
// when the recipe, a zone or its temperatures cannot be read.
bool CCharacterizedOven::FitOneRun(int n, int entry, double ambient, const std::vector<double>& hc0)
{
    const CVekfile* run = GetArtefactRun(0);
    const CRecipe* recipe = run ? run->GetRecipe() : nullptr;
    const CProbeResult* air = ArtefactProbe(0, 0);
    if (!recipe || !air)
        return false;
    const int w = m_windowHalfWidth;
    CMeasurements* f = m_series[seriesF]->GetMeasurements();
    CMeasurements* g = m_series[seriesG]->GetMeasurements();
    CMeasurements* h = m_series[seriesH]->GetMeasurements();
    CMeasurements* ci = m_series[seriesI]->GetMeasurements();
    CMeasurements* cj = m_series[seriesJ]->GetMeasurements();
    CMeasurements* ck = m_series[seriesK]->GetMeasurements();
    FitZone zone;
    // The share of U that goes to S1 (V) and to S2 (W) under the four
    // heated / unheated cases of the meta zone's two zones.
    auto split = [&](int s, double u, double midA, double midB, double& v, double& wOut) -> bool {
        v = 0;
        wOut = 0;
        // With neither zone heated, the nearest heated zone supplies the temperature to divide by:
        // one further on loads the S2 share, one behind loads the S1 share.
        if (!zone.heatedA && !zone.heatedB)
        {
            int nearest = -1;
            CDegreesC t;
            if (!FindNearestHeatedZone(zone.a, &nearest))
                return false;
            if (nearest > zone.a)
            {
                if (!GetHeatedZoneTemperatureForward(recipe, zone.a, &t))
                    return false;
                wOut = u / t.GetCelsius();
            }
            else
            {
                if (!GetHeatedZoneTemperatureBackward(recipe, zone.a + 1, &t))
                    return false;
                v = u / t.GetCelsius();
            }
        }
        else if (!zone.heatedA)
            wOut = u / zone.s2;
        else if (!zone.heatedB)
            v = u / zone.s1;
        else if (s > zone.lastA)
        {
            // Past the first zone the second one is the anchor; the S1 share turns negative where
            // u lies below the second zone's middle.
            wOut = midB / zone.s2;
            v = (u - midB) / zone.s1;
        }
        else
        {
            // The zone's middle is scaled by its own set temperature and the other zone takes the
            // rest, so v S1 + w S2 gives u again. With S1 = 150, S2 = 200, a middle of 150 and u =
            // 160, v is 1 and w is 10 / 200 = 0.05.
            v = midA / zone.s1;
            wOut = (u - midA) / zone.s2;
        }
        return true;
    };
    // Reloads the zone record when the sample moves into another meta zone and otherwise returns
    // at once. k is stored before the look-ups, but a failure ends the fit, so a half-filled
    // record is not used.
    auto enter = [&](int s) -> bool {
        int k = -1;
        if (!FindMetaZone(s, &k, TRUE, 0))
            return false;
        if (k == zone.k)
            return true;
        zone = FitZone();
        zone.k = k;
        CDegreesC s1;
        CDegreesC s2;
        int firstA = 0;
        if (!GetMetaZoneSetTemperatures(recipe, k, &s1, &s2) || !GetZoneSampleRange(k + 1, &firstA, &zone.lastA))
            return false;
        zone.s1 = s1.GetCelsius();
        zone.s2 = s2.GetCelsius();
        zone.a = k + 1;
        zone.heatedA = IsHeatedInnerZone(k + 1) != 0;
        zone.heatedB = IsHeatedInnerZone(k + 2) != 0;
        if (zone.heatedA && zone.heatedB)
        {
            if (!GetZoneMidTemperature(0, k + 1, &zone.tmA) || !GetZoneMidTemperature(0, k + 2, &zone.tmB))
                return false;
            zone.trA = GetZoneRadiantTemperature(0, k + 1);
            zone.trB = GetZoneRadiantTemperature(0, k + 2);
        }
        return true;
    };
    for (int s = 0; s < n; ++s)
    {
        if (s < entry)
        {
            f->SetValue(s, 0);
            g->SetValue(s, 0);
            // With f and g at 0 the model's 100 h comes to the ambient temperature: 25 degrees are
            // stored as 0.25.
            h->SetValue(s, ambient / 100.0);
            continue;
        }
        if (!enter(s))
            return false;
        double v = 0;
        double wv = 0;
        if (!split(s, air->GetValue(static_cast<unsigned>(s)), zone.tmA, zone.tmB, v, wv))
            return false;
        f->SetValue(s, v);
        g->SetValue(s, wv);
        h->SetValue(s, 0);
    }
    zone = FitZone();
    for (int s = 0; s < n; ++s)
    {
        // The radiant balance needs w samples on both sides within the oven part. With w = 5,
        // entry = 20 and n = 300, samples 25 to 294 are fitted; the others get zeros, which
        // PredictSeries replaces from its fallback if it has one.
        if (s - w < entry || s + w >= n)
        {
            ci->SetValue(s, 0);
            cj->SetValue(s, 0);
            ck->SetValue(s, 0);
            continue;
        }
        if (!enter(s))
            return false;
        const double u = CalculateRadiantTemperature(s - w, s + w, run, hc0[static_cast<std::size_t>(s)]);
        double v = 0;
        double wv = 0;
        if (!split(s, u, zone.trA, zone.trB, v, wv))
            return false;
        ci->SetValue(s, v);
        cj->SetValue(s, wv);
        ck->SetValue(s, 0);
    }
    return true;
}

// Returns 0 or the error code that Characterise stores: 11 for a missing run, 13 when no system
// can be built, 14 when no zone is found, 15 when a system cannot be solved. Within a meta zone
// the left-hand sides stay the same, so they are rebuilt on a change of k, while the right-hand
// sides change per sample.
int CCharacterizedOven::FitThreeRuns(int n, int entry, double ambient, const std::vector<double>& hc0)
{
    if (!ArtefactProbe(1, 0) || !ArtefactProbe(2, 0))
        return 11;
    const int w = m_windowHalfWidth;
    const CProbeResult* air[3] = {ArtefactProbe(0, 0), ArtefactProbe(1, 0), ArtefactProbe(2, 0)};
    CMeasurements* out[6];
    // The array is indexed by the series ids themselves, so seriesF to seriesK must stay 0 to 5.
    for (int s = seriesF; s <= seriesK; ++s)
        out[s] = m_series[s]->GetMeasurements();
    double m[3][4] = {};
    int map[3] = {0, 1, 2};
    int coefficients = 0;
    int k = -1;
    int zoneA = 0;
    const bool lastUnheated = IsLastInnerZoneUnheated() != 0;
    for (int s = 0; s < n; ++s)
    {
        if (s < entry)
        {
            out[seriesF]->SetValue(s, 0);
            out[seriesG]->SetValue(s, 0);
            out[seriesH]->SetValue(s, ambient / 100.0);
            for (int c = seriesI; c <= seriesK; ++c)
                out[c]->SetValue(s, 0);
            continue;
        }
        if (!IsBeyondOvenEnd(s) || lastUnheated)
        {
            int found = -1;
            if (!FindMetaZone(s, &found, TRUE, 0))
                return 14;
            if (found != k)
            {
                k = found;
                zoneA = k + 1;
                coefficients = BuildSolveSystem(k, m, map);
                if (coefficients == 0)
                    return 13;
            }
        }
        else
        {
            int last = -1;
            if (!FindLastHeatedZone(last))
                return 14;
            coefficients = BuildTwoRunSystem(last, m, map);
            if (coefficients == 0)
                return 13;
            // m now holds the last heated zone's system, so a later sample looked up by meta zone
            // has to rebuild it.
            k = -1;
        }
        int before = -1;
        int after = -1;
        const bool aHeated = IsHeatedInnerZone(zoneA) != 0;
        const bool hasBefore = FindPreviousHeatedZone(zoneA, before) != 0;
        const bool hasAfter = FindNextHeatedZone(zoneA, after) != 0;
        // Air model.
        double rows[3][4];
        const double* pointers[3] = {rows[0], rows[1], rows[2]};
        double x[3] = {};
        for (int r = 0; r < coefficients; ++r)
        {
            for (int c = 0; c <= coefficients; ++c)
                rows[r][c] = m[r][c];
            rows[r][coefficients] = air[map[r]]->GetValue(static_cast<unsigned>(s));
        }
        if (SolveLinearSystem(coefficients, pointers, x) != kMathOk)
            return 15;
        if (coefficients == 3)
        {
            out[seriesF]->SetValue(s, x[0]);
            out[seriesG]->SetValue(s, x[1]);
            out[seriesH]->SetValue(s, x[2]);
        }
        else
        {
            // Two unknowns leave one zone factor. It goes to G when the first zone is unheated and
            // a heated one lies ahead, and to F when the first zone is heated or heated zones lie
            // behind it alone.
            const bool toG = !aHeated && (!hasBefore || hasAfter);
            out[seriesF]->SetValue(s, toG ? 0.0 : x[0]);
            out[seriesG]->SetValue(s, toG ? x[0] : 0.0);
            out[seriesH]->SetValue(s, x[1]);
        }
        // Radiant model.
        if (s - w < entry || s + w >= n)
        {
            for (int c = seriesI; c <= seriesK; ++c)
                out[c]->SetValue(s, 0);
            continue;
        }
        // SolveLinearSystem takes the rows as const, so the left-hand sides of the air fit are
        // still in place and the right-hand column is all that changes.
        for (int r = 0; r < coefficients; ++r)
            rows[r][coefficients] = CalculateRadiantTemperature(s - w, s + w, GetArtefactRun(map[r]),
                                                                hc0[static_cast<std::size_t>(s)]);
        if (SolveLinearSystem(coefficients, pointers, x) != kMathOk)
            return 15;
        if (coefficients == 3)
        {
            out[seriesI]->SetValue(s, x[0]);
            out[seriesJ]->SetValue(s, x[1]);
            out[seriesK]->SetValue(s, x[2]);
        }
        else
        {
            const bool toJ = !aHeated && !hasBefore;
            out[seriesI]->SetValue(s, toJ ? 0.0 : x[0]);
            out[seriesJ]->SetValue(s, toJ ? x[0] : 0.0);
            out[seriesK]->SetValue(s, x[1]);
        }
    }
    return 0;
}

// Accepts one run or three. m_characterised becomes 1 in the last step, so a failure on the way
// leaves the oven uncharacterised. The sample count is read after PrepareArtefactRuns, because the
// cut decides the length that the buffers and series are indexed by.
BOOL CCharacterizedOven::Characterise()
{
    m_characterised = 0;
    m_error.Clear();
    const int runs = GetArtefactRunCount();
    if (runs != 1 && runs != 3)
    {
        SetError(9);
        return FALSE;
    }
    if (!PrepareArtefactRuns())
    {
        SetError(11);
        return FALSE;
    }
    if (!BuildMetaZones())
    {
        SetError(10);
        return FALSE;
    }
    const CProbeResult* p0 = ArtefactProbe(0, 0);
    if (!p0)
    {
        SetError(11);
        return FALSE;
    }
    const int n = p0->GetSampleCount();
    CreateCoefficientSeries(FALSE);
    if (!m_sensor)
    {
        SetError(12);
        return FALSE;
    }
    if (!m_series[seriesConvection] || !m_series[seriesPanelEmissivity])
    {
        SetError(11);
        return FALSE;
    }
    std::vector<double> hc[3];
    for (auto& buffer : hc)
        buffer.assign(static_cast<std::size_t>(n), 0.0);
    const int w = m_windowHalfWidth;
    CMeasurements* convection = m_series[seriesConvection]->GetMeasurements();
    for (int s = 0; s < n; ++s)
    {
        if (s - w < 0 || s + w >= n)
        {
            convection->SetValue(s, 0);
            continue;
        }
        // The mean of the sample before feeds this sample's calculation, so the loop has to run
        // upwards in s.
        const double previous = s > 0 ? convection->GetValue(s - 1) : 0.0;
        double sum = 0;
        for (int r = 0; r < runs; ++r)
        {
            hc[r][static_cast<std::size_t>(s)] =
                CalculateConvectionCoefficient(s, s - w, s + w, GetArtefactRun(r), previous);
            sum += hc[r][static_cast<std::size_t>(s)];
        }
        convection->SetValue(s, sum / runs);
    }
    CMeasurements* emissivity = m_series[seriesPanelEmissivity]->GetMeasurements();
    // This needs a second pass: the window reaches ahead to s + w, where the convection loop would
    // not yet have written its coefficients.
    for (int s = 0; s < n; ++s)
    {
        if (s - w < 0 || s + w >= n)
        {
            emissivity->SetValue(s, 0);
            continue;
        }
        double sum = 0;
        for (int r = 0; r < runs; ++r)
            sum += CalculatePanelEmissivity(s - w, s + w, hc[r].data(), GetArtefactRun(r));
        emissivity->SetValue(s, sum / runs);
    }
    const int entry = GetEntrySampleCount(0);
    CDegreesC ambient;
    GetAmbientTemperature(&ambient);
    if (runs == 1)
    {
        if (!FitOneRun(n, entry, ambient.GetCelsius(), hc[0]))
            return FALSE;
    }
    else if (const int code = FitThreeRuns(n, entry, ambient.GetCelsius(), hc[0]); code != 0)
    {
        SetError(code);
        return FALSE;
    }
    m_characterised = 1;
    return TRUE;
}
