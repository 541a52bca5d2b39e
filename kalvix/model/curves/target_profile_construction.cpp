/*
 * Builds a target profile from a standard shape, from a probe of a run or from a list of regions,
 * and keeps curve and regions in step. BuildTargetProfile makes the curve first and derives the
 * regions from its ideal trace; splitting or removing a region goes the other way and rebuilds the
 * curve from the regions. Loading and saving handle both under one path. The profile may be owned
 * or borrowed, and an existing one is overwritten in place, so pointers to it held elsewhere stay
 * valid.
 */
#include "kalvix/model/curves/target_profile_construction.h"

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/polyline_trace.h"
#include "kalvix/model/curves/tolerance_band.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/vekfile.h"

#include <cmath>

namespace {

constexpr unsigned kTraceRegionName = 1408;   // "Region %d"
constexpr unsigned kSplitRegionName = 1092;   // "New region %d"
// Temperatures in degrees C at which CollectRunPoints places the corners of a measured profile:
// first reading at 120 or more, first at 160 or more, and the first at 60 or less after that.
constexpr double kProfileWarmLevel = 120.0;
constexpr double kProfileHotLevel = 160.0;
constexpr double kProfileCoolLevel = 60.0;

CString NumberedRegionName(unsigned id, int number)
{
    CString name;
    // The loaded text serves as the format, so it must hold exactly one integer placeholder.
    name.Format(LoadStringText(id).c_str(), number);
    return name;
}

CString ProfileRegionText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

CSlopeRegion* AsProfileSlopeRegion(CRegion* region)
{
    // Null for a missing region as well, so results of GetRegion can be passed straight in.
    // Classes derived from CSlopeRegion pass too, which is why some callers also check GetKind.
    return region && region->IsKindOf(RUNTIME_CLASS(CSlopeRegion)) ? static_cast<CSlopeRegion*>(region) : nullptr;
}

double ProfileRegionSlope(double start, double end, long long duration)
{
    // Degrees per millisecond; a region without duration gets 0 instead of a division by zero.
    return duration != 0 ? (end - start) / static_cast<double>(duration) : 0.0;
}

}  // namespace

CTargetProfileConstruction::CTargetProfileConstruction() : m_pParameters(new CTargetProfileEditParameters) {}

CTargetProfileConstruction::~CTargetProfileConstruction()
{
    // A borrowed profile is left to its owner.
    if (m_bOwnsProfile)
        delete m_pProfile;
}

void CTargetProfileConstruction::SetTargetProfile(CToleranceCurve* profile, bool owned)
{
    // Setting the same profile again changes the ownership alone; going on would delete the very
    // object that is to be kept.
    if (profile == m_pProfile) {
        m_bOwnsProfile = owned;
        return;
    }
    if (m_bOwnsProfile)
        delete m_pProfile;
    m_pProfile = profile;
    m_bOwnsProfile = owned && profile != nullptr;
}

void CTargetProfileConstruction::SetEditParameters(const CTargetProfileEditParameters* parameters)
{
    if (parameters && parameters != m_pParameters.get())
        *m_pParameters = *parameters;
}

CProbeResult* CTargetProfileConstruction::BuildTrace(const std::vector<double>& times,
                                                     const std::vector<double>& temperatures, double offset)
{
    std::vector<CBandShapePoint> points;
    // Surplus entries of the longer list are ignored.
    const std::size_t count = std::min(times.size(), temperatures.size());
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({static_cast<std::int64_t>(std::trunc(times[i])), temperatures[i] + offset});
    return MakePolylineTrace(points);
}

void CTargetProfileConstruction::SetLine(CToleranceCurve& curve, const std::vector<double>& times,
                                         const std::vector<double>& temperatures)
{
    // Every position gets a newly built trace of its own. With an offset of 0 the band has no
    // width: all traces lie on the line.
    for (int position = CToleranceCurve::traceOuterUpper; position <= CToleranceCurve::traceOuterLower; ++position)
        curve.SetTrace(BuildTrace(times, temperatures, 0.0), position);
}

// Reduces the readings of a probe to at most six corners: start, 120 degrees reached, 160 degrees
// reached, peak, cooled to 60 degrees, and end. Times count from the start corner. On failure both
// lists are empty, as they are cleared first and filled after the last check.
bool CTargetProfileConstruction::CollectRunPoints(const CVekfile& run, int probeIndex, std::vector<double>& times,
                                                  std::vector<double>& temperatures)
{
    times.clear();
    temperatures.clear();
    const CProbeResult* probe = run.GetProbeResult(probeIndex);
    if (!probe)
        return false;
    const CProcessFile* process = run.GetProcessFile();
    CMilliseconds start = run.GetFirstStartTime();
    // With a product the start is shifted for this probe by the product's alignment mode;
    // otherwise the run's first start time serves.
    if (process && process->GetProduct())
        start = probe->GetAdjustedStartTime(process->GetProduct()->GetProbeAlignmentMode());

    double value = 0.0;
    int first = 0;
    if (!probe->GetFirstValidValue(value, first))
        return false;
    const int last = probe->GetLastValidIndex();
    CMilliseconds intervalTime;
    // The interval at the first valid reading is used for the whole range. It divides the times
    // below and must therefore be positive.
    if (last < first || !probe->GetSampleInterval(first, intervalTime) || intervalTime.GetMilliseconds() <= 0)
        return false;
    const long long interval = intervalTime.GetMilliseconds();
    std::vector<double> readings;
    for (int i = first; i <= last; ++i)
        readings.push_back(probe->GetValue(static_cast<unsigned>(i)));
    const long long n = static_cast<long long>(readings.size());

    // A run shifted before its oven start would begin before the readings:
    // the profile then starts at the first reading.
    long long startIndex =
        static_cast<long long>(static_cast<double>(start.GetMilliseconds()) / static_cast<double>(interval) + 0.5);
    if (startIndex < 0)
        startIndex = 0;
    // All readings count unless oven and recipe tell when the product leaves. A length of 3000 at
    // a speed of 0.0125 takes about 240000 ms; with a start of 0 and readings every 500 ms the end
    // index is 480.
    long long endIndex = n;
    if (process && process->GetOven() && process->GetRecipe()) {
        const double length = process->GetOven()->GetOverallLength(0, 0).GetMillimeters();
        const double speed = process->GetRecipe()->GetLineSpeed().GetSpeed(0);
        if (length > 0.0 && speed > 0.0) {
            const long long transit = static_cast<long long>(length / speed);
            const long long exitIndex = static_cast<long long>(
                static_cast<double>(start.GetMilliseconds() + transit) / static_cast<double>(interval) + 0.5);
            endIndex = std::min(endIndex, exitIndex);
        }
    }
    // At least one reading must lie between start and end.
    if (startIndex >= n || endIndex <= startIndex)
        return false;

    long long warm = -1, hot = -1, peak = -1, cool = -1;
    double highest = -1000.0;
    // One pass finds the corners as indices, with -1 for a level not reached. The 160 level is
    // looked for once 120 was reached, and the 60 level after 160, so a cold start is not taken
    // for the cooling end.
    for (long long i = startIndex; i < endIndex; ++i) {
        const double t = readings[static_cast<std::size_t>(i)];
        if (warm < 0 && t >= kProfileWarmLevel)
            warm = i;
        if (warm >= 0 && hot < 0 && t >= kProfileHotLevel)
            hot = i;
        // Strictly greater, so the first of several equal peaks is kept.
        if (t > highest) {
            highest = t;
            peak = i;
        }
        if (hot >= 0 && i > hot && cool < 0 && t <= kProfileCoolLevel)
            cool = i;
    }

    times.push_back(0.0);
    temperatures.push_back(readings[static_cast<std::size_t>(startIndex)]);
    const auto addPoint = [&](long long index, double temperature) {
        // A point at the time of the one before it (a peak where the probe
        // first reached a level) would make a region without time.
        const long long time = index * interval - startIndex * interval;
        // Times must keep rising. A corner that lies before the previous one is dropped too, such
        // as the cooling point when the peak comes later.
        if (index >= 0 && time > 0 && static_cast<double>(time) > times.back()) {
            times.push_back(static_cast<double>(time));
            temperatures.push_back(temperature);
        }
    };
    for (long long index : {warm, hot, peak, cool})
        if (index >= 0)
            addPoint(index, readings[static_cast<std::size_t>(index)]);
    // The end lies one interval after the last reading used and takes that reading's temperature.
    // With start index 10, end index 310 and 500 ms it falls at 150000 ms with reading 309. As the
    // end index is above every other, this point is added each time, so a successful call gives at
    // least two corners.
    addPoint(endIndex, readings[static_cast<std::size_t>(endIndex - 1)]);
    return true;
}

std::unique_ptr<CTargetProfileEditParameters>
CTargetProfileConstruction::CreateEditParametersFromTrace(const CProbeResult* trace)
{
    auto parameters = std::make_unique<CTargetProfileEditParameters>();
    // Without a trace the result is an empty parameter set, not null.
    if (!trace)
        return parameters;
    const int segments = trace->GetSampleIntervalCount();
    // Each interval segment becomes one straight region that lasts one sample interval, which
    // suits traces with one segment per corner.
    for (int k = 0; k < segments; ++k) {
        std::vector<double> values;
        CMilliseconds interval, startTime;
        trace->GetSegmentValues(k, values, interval, startTime);
        if (values.empty())
            continue;
        const double t1 = values[0];
        double t2 = 0.0;
        if (values.size() >= 2) {
            // The end temperature is the segment's second value or, for a segment of one value,
            // the first value of the next segment, so that neighbouring regions join.
            t2 = values[1];
        } else if (k + 1 < segments) {
            std::vector<double> next;
            CMilliseconds nextInterval, nextStart;
            trace->GetSegmentValues(k + 1, next, nextInterval, nextStart);
            if (!next.empty())
                t2 = next[0];
        }
        const long long duration = interval.GetMilliseconds();
        parameters->AddRegion(CreateSlopeRegion(NumberedRegionName(kTraceRegionName, k + 1), interval,
                                                CDegreesC(t1, kUnitCelsius), CDegreesC(t2, kUnitCelsius),
                                                ProfileRegionSlope(t1, t2, duration)));
    }
    return parameters;
}

// Stores the values as given without checking them against each other; the caller passes a slope
// that fits the temperatures and the duration. The region is allocated here and handed to the
// caller.
CSlopeRegion* CTargetProfileConstruction::CreateSlopeRegion(const CString& name, const CMilliseconds& duration,
                                                            const CDegreesC& start, const CDegreesC& end,
                                                            double slope)
{
    auto* region = new CSlopeRegion;
    region->m_strName = name;
    region->SetRegionDuration(duration);
    region->m_startTemperature = start;
    region->m_endTemperature = end;
    region->m_slope.m_dSlope = slope;
    // The limit takes the sign of the slope: a maximum of 3 becomes -3 for a falling region.
    if ((region->m_slope.m_dMaximum < 0.0) != (slope < 0.0))
        region->m_slope.m_dMaximum = -region->m_slope.m_dMaximum;
    return region;
}

void CTargetProfileConstruction::NameRegions(CTargetProfileEditParameters& parameters, int kind)
{
    struct SNamedRole
    {
        unsigned name;
        int role;
    };
    static const SNamedRole kFivePointNames[4] = {{1416, 0}, {1418, 1}, {1420, 2}, {1422, 3}};
    static const SNamedRole kThreePointNames[4] = {{564, 4}, {1422, 3}, {1420, 2}, {1422, 3}};
    // Any kind other than the three-point shape uses the five-point names.
    const SNamedRole* table = kind == threePointShape ? kThreePointNames : kFivePointNames;
    for (int position = 1; position <= 4; ++position) {
        CRegion* region = parameters.GetRegion(position);
        if (!region)
            continue;
        CSlopeRegion* slope = AsProfileSlopeRegion(region);
        // The first two positions are renamed only if they hold plain slope regions; the third and
        // fourth take their name whatever their kind, but a role only as plain slopes.
        if (position <= 2 && (!slope || region->GetKind() != CRegion::kindSlope))
            continue;
        region->m_strName = ProfileRegionText(table[position - 1].name);
        if (slope && region->GetKind() == CRegion::kindSlope)
            slope->m_nSlopeKind = table[position - 1].role;
    }
}

// The returned curve alone does not tell success: without usable run points an empty curve comes
// back with `ok` false. Null is returned only when there are no parameters.
std::unique_ptr<CToleranceCurve> CTargetProfileConstruction::CreateInitialCurve(const CVekfile* run, int probeIndex,
                                                                                bool& ok) const
{
    ok = false;
    if (!m_pParameters)
        return nullptr;
    const int kind = m_pParameters->m_nCreationMethod;
    if (kind == fivePointShape || kind == threePointShape) {
        auto curve = std::make_unique<CReflowToleranceCurve>();
        const CDegreesC zero(0.0, kUnitCelsius);
        curve->BuildBandFromRampTemplate(m_duration, zero, CDegreesC(kDefaultShapePeak, kUnitCelsius), zero, zero,
                                         zero, zero, kind == threePointShape ? 1 : 0);
        ok = true;
        return curve;
    }
    auto curve = std::make_unique<CToleranceCurve>();
    std::vector<double> times, temperatures;
    // Every creation method other than the two shapes takes its points from the run.
    if (run && CollectRunPoints(*run, probeIndex, times, temperatures) && !times.empty()) {
        SetLine(*curve, times, temperatures);
        ok = true;
    }
    return curve;
}

std::unique_ptr<CToleranceCurve> CTargetProfileConstruction::CreateCurveFromRegions() const
{
    if (!m_pParameters)
        return nullptr;
    std::vector<double> times, temperatures;
    long long elapsed = 0;
    for (CRegion* region : m_pParameters->m_regions) {
        const CSlopeRegion* slope = AsProfileSlopeRegion(region);
        if (!slope || region->GetKind() == CRegion::kindReflow)
            continue;
        // Only the first region's start temperature is used; after it each region adds its end.
        // Regions of 60 s from 25 to 150 and 90 s from 150 to 200 give 25 at 0, 150 at 60000 and
        // 200 at 150000 ms. Reflow regions add neither a point nor time.
        if (times.empty()) {
            times.push_back(0.0);
            temperatures.push_back(slope->m_startTemperature.GetCelsius());
        }
        elapsed += region->GetRegionDuration().GetMilliseconds();
        times.push_back(static_cast<double>(elapsed));
        temperatures.push_back(slope->m_endTemperature.GetCelsius());
    }
    if (times.empty())
        return nullptr;
    auto curve = std::make_unique<CToleranceCurve>();
    SetLine(*curve, times, temperatures);
    return curve;
}

bool CTargetProfileConstruction::BuildTargetProfile(const CVekfile* run, int probeIndex)
{
    bool ok = false;
    std::unique_ptr<CToleranceCurve> curve = CreateInitialCurve(run, probeIndex, ok);
    // On failure the present profile and parameters stay untouched.
    if (!ok || !curve)
        return false;
    std::unique_ptr<CTargetProfileEditParameters> derived = CreateEditParametersFromTrace(curve->GetIdealTrace());
    // The derived set starts with defaults, so the creation method and the liquidus are carried
    // over before it replaces the current parameters.
    derived->m_nCreationMethod = m_pParameters->m_nCreationMethod;
    CReflowRegion* reflow = derived->GetReflowRegion();
    const CReflowRegion* current = m_pParameters->GetReflowRegion();
    if (reflow && current)
        reflow->m_liquidus = current->m_liquidus;
    if (derived->m_nCreationMethod == fivePointShape || derived->m_nCreationMethod == threePointShape)
        NameRegions(*derived, derived->m_nCreationMethod);
    *m_pParameters = *derived;

    curve->SetOvenStartOffset(CMilliseconds(0));
    curve->UpdateFullZoom();
    if (m_pProfile) {
        *m_pProfile = *curve;
    } else {
        m_pProfile = curve.release();
        m_bOwnsProfile = true;
    }
    return true;
}

bool CTargetProfileConstruction::RebuildTargetProfile()
{
    std::unique_ptr<CToleranceCurve> curve = CreateCurveFromRegions();
    // Without a slope region there is nothing to draw, and the former curve remains.
    if (!curve)
        return false;
    if (!m_pProfile) {
        curve->UpdateFullZoom();
        m_pProfile = curve.release();
        m_bOwnsProfile = true;
        return true;
    }
    // The assignment below replaces the whole profile, so its file name and zoom are put into the
    // new curve first; otherwise each edit of a region would lose them.
    curve->SetFilename(m_pProfile->GetFilename());
    curve->SetFullZoom(m_pProfile->GetFullZoom());
    *m_pProfile = *curve;
    return true;
}

CSlopeRegion* CTargetProfileConstruction::SplitRegion(int index)
{
    CSlopeRegion* region = m_pParameters ? AsProfileSlopeRegion(m_pParameters->GetRegion(index)) : nullptr;
    if (!region)
        return nullptr;
    const double start = region->m_startTemperature.GetCelsius();
    const double end = region->m_endTemperature.GetCelsius();
    const CDegreesC middle(start + (end - start) * 0.5, kUnitCelsius);
    const CMilliseconds half(region->GetRegionDuration().GetMilliseconds() / 2);
    // The second half is created before the region is shortened, because it needs the old end
    // temperature. A region of 60 s from 100 to 180 becomes 30 s from 100 to 140 and 30 s from 140
    // to 180, both with the same slope.
    CSlopeRegion* added = CreateSlopeRegion(NumberedRegionName(kSplitRegionName, m_nNextRegionNumber++), half,
                                            middle, region->m_endTemperature, region->m_slope.m_dSlope);
    region->m_endTemperature = middle;
    region->SetRegionDuration(half);
    m_pParameters->InsertRegion(added, index + 1);
    RebuildTargetProfile();
    return added;
}

bool CTargetProfileConstruction::RemoveRegion(int index)
{
    CRegion* region = m_pParameters ? m_pParameters->GetRegion(index) : nullptr;
    if (!region)
        return false;
    // The following slope region takes over the gap, so the total time stays the same. Removing 60
    // s from 25 to 150 before 40 s from 150 to 200 leaves 100 s from 25 to 200 with a slope of
    // 0.00175. When the last region goes, the profile becomes shorter.
    if (CSlopeRegion* next = AsProfileSlopeRegion(m_pParameters->GetRegion(index + 1))) {
        if (const CSlopeRegion* removed = AsProfileSlopeRegion(region))
            next->m_startTemperature = removed->m_startTemperature;
        const long long duration =
            next->GetRegionDuration().GetMilliseconds() + region->GetRegionDuration().GetMilliseconds();
        next->SetRegionDuration(CMilliseconds(duration));
        next->m_slope.m_dSlope =
            ProfileRegionSlope(next->m_startTemperature.GetCelsius(), next->m_endTemperature.GetCelsius(), duration);
    }
    // Comes after the last use of `region`, whose values the following region has taken over by
    // now.
    m_pParameters->RemoveRegion(index);
    RebuildTargetProfile();
    return true;
}

std::unique_ptr<CTargetProfileEditParameters> CTargetProfileConstruction::LoadEditParameters(const CString& path)
{
    auto parameters = std::make_unique<CTargetProfileEditParameters>();
    // Null, unlike an empty set, tells RegionsForCurve to derive the regions from the curve.
    if (path.IsEmpty() || !LoadToleranceCurveRecord(parameters.get(), path, kEditParametersStream, 0))
        return nullptr;
    return parameters;
}

std::unique_ptr<CTargetProfileEditParameters>
CTargetProfileConstruction::RegionsForCurve(const CToleranceCurve& curve, const CString& path,
                                            const CDegreesC& liquidus)
{
    // Stored regions win and keep their own liquidus; the one passed in goes only into derived
    // regions.
    if (std::unique_ptr<CTargetProfileEditParameters> stored = LoadEditParameters(path))
        return stored;
    std::unique_ptr<CTargetProfileEditParameters> derived = CreateEditParametersFromTrace(curve.GetIdealTrace());
    if (CReflowRegion* reflow = derived->GetReflowRegion())
        reflow->m_liquidus = liquidus;
    return derived;
}

bool CTargetProfileConstruction::LoadTargetProfile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    auto loaded = std::make_unique<CToleranceCurve>();
    // The file is read into a separate curve, so a failed load leaves the current profile as it
    // was.
    if (!LoadToleranceCurve(loaded.get(), path, 0))
        return false;
    const CReflowRegion* current = m_pParameters->GetReflowRegion();
    // The liquidus in use is taken before the parameters are replaced, from the reflow region if
    // there is one, else from the member.
    const CDegreesC liquidus = current ? current->m_liquidus : m_liquidus;
    std::unique_ptr<CTargetProfileEditParameters> regions = RegionsForCurve(*loaded, path, liquidus);
    if (m_pProfile) {
        *m_pProfile = *loaded;
    } else {
        m_pProfile = loaded.release();
        m_bOwnsProfile = true;
    }
    *m_pParameters = *regions;
    return true;
}

bool CTargetProfileConstruction::SaveTargetProfile(const CString& path)
{
    if (path.IsEmpty() || !m_pProfile)
        return false;
    if (const CProbeResult* ideal = m_pProfile->GetIdealTrace()) {
        // A copy is needed because the ideal trace belongs to the probes removed next. Afterwards
        // all band positions hold the ideal line, in the profile in memory as well as in the file.
        const CProbeResult source(*ideal);
        m_pProfile->RemoveAllProbes();
        for (int position = CToleranceCurve::traceOuterUpper; position <= CToleranceCurve::traceOuterLower;
             ++position)
            m_pProfile->SetTrace(new CProbeResult(source), position);
    }
    if (!SaveToleranceCurve(m_pProfile, path))
        return false;
    // The regions are written after the curve, under the same path, where LoadEditParameters looks
    // for them; if the curve cannot be saved they are not written.
    return SaveToleranceCurveRecord(m_pParameters.get(), path, kEditParametersStream) != 0;
}
