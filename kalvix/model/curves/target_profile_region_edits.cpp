/*
 * Turns edits of a target profile (a dragged point, a typed grid value, a wanted peak or time
 * above the liquidus) into changes of its chain of slope regions. Temperature span, time and slope
 * of a region depend on each other, so a change to one is answered by recomputing another, and the
 * temperature shared with a neighbour is handed on to it. ApplyGridValue takes typed values and
 * rebuilds the line after storing them, while DragPoint changes the regions alone. Peak searches
 * read the curve's ideal trace, which lags behind the regions until RebuildTargetProfile has run,
 * so the fitting steps rebuild before they search again. m_nGridEditedRegion carries from one edit
 * to the next which region had its time typed.
 */
#include "kalvix/model/curves/target_profile_region_edits.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kPeakDwellRegionName = 1410;

// Cuts toward zero, so 1500.9 gives 1500 and -1500.9 gives -1500; times derived from a slope can
// therefore come out up to a millisecond short.
long long TruncatedProfileTime(double time)
{
    return static_cast<long long>(std::trunc(time));
}

double RegionRise(const CSlopeRegion& region)
{
    return region.m_endTemperature.GetCelsius() - region.m_startTemperature.GetCelsius();
}

CDegreesC ProfileCelsius(double value)
{
    return CDegreesC(value, kUnitCelsius);
}

// Kind and runtime class must both match before a caller may cast. This is stricter than
// SlopeRegionAt, which takes a CSlopeRegion of any kind except reflow.
bool IsTypedSlopeRegion(const CRegion* region)
{
    return region && region->GetKind() == CRegion::kindSlope && region->IsKindOf(RUNTIME_CLASS(CSlopeRegion));
}

// The ideal trace's peak (its highest sample, the later of equal ones) and
// the samples around it.
struct STargetPeak
{
    double value = 0.0;
    long long time = 0;
    // Stays -1 until a maximum is found; the neighbours of the peak are looked up as index - 1 and
    // index + 1.
    int index = -1;
};

bool FindTargetPeak(const CProbeResult* trace, STargetPeak& peak)
{
    if (!trace)
        return false;
    CMilliseconds time;
    if (!trace->FindMaximum(peak.value, peak.index, time, 0) || peak.index < 0)
        return false;
    peak.time = time.GetMilliseconds();
    return true;
}

// Callers pass the peak's index plus or minus one without checking it, so a peak at either end of
// the trace ends here as false. A sample holding an invalid value counts as absent too.
bool ProfileSampleAt(const CProbeResult* trace, int index, double& value, long long& time)
{
    if (!trace || index < 0 || index >= trace->GetSampleCount())
        return false;
    CMilliseconds at, interval;
    if (!trace->GetSample(index, value, at, interval) || !IsValidValue(value))
        return false;
    time = at.GetMilliseconds();
    return true;
}

}  // namespace

// The construction cannot be copied and is held by reference, so it has to outlive the editor.
CTargetProfileRegionEditor::CTargetProfileRegionEditor(CTargetProfileConstruction& construction)
    : m_construction(construction)
{
}

// Fetched anew on each use rather than kept, because the construction can replace its parameter
// set between edits.
CTargetProfileEditParameters* CTargetProfileRegionEditor::Profile() const
{
    return m_construction.GetEditParameters();
}

// Null stands for no parameter set, no region at the index, or a region that is not a slope
// region. Callers lean on this to probe index + 1 at the end of the chain.
CSlopeRegion* CTargetProfileRegionEditor::SlopeRegionAt(int index) const
{
    CRegion* region = Profile() ? Profile()->GetRegion(index) : nullptr;
    return region && region->GetKind() != CRegion::kindReflow && region->IsKindOf(RUNTIME_CLASS(CSlopeRegion))
               ? static_cast<CSlopeRegion*>(region)
               : nullptr;
}

// The span the line spends above the liquidus, with the region that climbs through it (up) and the
// one that falls back (down). On false, start and end are untouched, but up and down went straight
// into the lookup, so callers that go on afterwards reset them to -1.
bool CTargetProfileRegionEditor::LiquidusWindow(long long& start, long long& end, int& up, int& down) const
{
    CMilliseconds s, e;
    if (!Profile() || !Profile()->GetLiquidusCrossings(s, e, up, down))
        return false;
    start = s.GetMilliseconds();
    end = e.GetMilliseconds();
    return true;
}

void CTargetProfileRegionEditor::Warn()
{
    if (m_warn)
        m_warn();
}

// Tells which parameter a grid row from 3 to 6 edits, as the layout depends on the region's kind,
// the creation method and the region's role. With creation method 1 and role 1, row 4 reads
// kSoakRows[1] and gives parameterTime; the same row for role 0 gives parameterSlope.
int CTargetProfileRegionEditor::GetParameterKind(const CTargetProfileEditParameters* profile, const CRegion* region,
                                                 int row)
{
    if (!profile || !region || row < 3 || row > 6)
        return parameterNone;
    static const int kTimeRows[4] = {parameterTime, parameterUpperTime, parameterLowerTime, parameterSlope};
    static const int kLimitSlopeTime[4] = {parameterSlopeLimit, parameterSlope, parameterTime, parameterNone};
    static const int kLimitSlope[4] = {parameterSlopeLimit, parameterSlope, parameterNone, parameterNone};
    static const int kSoakRows[4] = {parameterUpperTime, parameterTime, parameterLowerTime, parameterNone};
    static const int kRampRows[4] = {parameterSlopeLimit, parameterUpperTime, parameterTime, parameterLowerTime};
    const int* rows = nullptr;
    if (region->GetKind() == CRegion::kindPlain) {
        rows = kTimeRows;
    } else if (region->GetKind() == CRegion::kindSlope && region->IsKindOf(RUNTIME_CLASS(CSlopeRegion))) {
        const int role = static_cast<const CSlopeRegion*>(region)->m_nSlopeKind;
        switch (profile->m_nCreationMethod) {
        case 0:
            rows = kLimitSlopeTime;
            break;
        case 1:
            rows = role == 0 || role == 2 || role == 3 ? kLimitSlope : role == 1 ? kSoakRows : kLimitSlopeTime;
            break;
        case 2:
            rows = role == 3 ? kLimitSlope : role == 4 ? kRampRows : kLimitSlopeTime;
            break;
        default:
            break;
        }
    }
    return rows ? rows[row - 3] : parameterNone;
}

// Point n is the end of region n; point 0 has no region ending at it, so it is the start of region
// 1 and moves in temperature only. Returns the changed region's index, or -1 when there is none.
int CTargetProfileRegionEditor::DragPoint(int point, long long time, double temperature)
{
    const int index = point == 0 ? 1 : point;
    CSlopeRegion* region = SlopeRegionAt(index);
    CMilliseconds startTime;
    // A region that was found implies a parameter set, so Profile() needs no check of its own
    // here.
    if (!region || !Profile()->GetRegionStartTime(index, startTime))
        return -1;
    const long long start = startTime.GetMilliseconds();
    const long long end = start + region->GetRegionDuration().GetMilliseconds();
    const CSlopeRegion* next = SlopeRegionAt(index + 1);
    const long long nextEnd = next ? end + next->GetRegionDuration().GetMilliseconds() : -1;
    const double value = std::clamp(temperature, kLowestDragTemperature, kHighestDragTemperature);
    if (point > 0) {
        // The dragged region keeps its shortest time first, then the following one does; that
        // second limit is applied last and wins if both cannot hold. The last point has no
        // following region and may move later without limit.
        long long moved = std::max(time, start + kShortestDraggedRegion);
        if (next && moved > nextEnd - kShortestDraggedRegion)
            moved = nextEnd - kShortestDraggedRegion;
        MoveRegionBoundary(index, start, moved, region->m_startTemperature.GetCelsius(), value);
    } else {
        MoveRegionBoundary(index, start, end, value, region->m_endTemperature.GetCelsius());
    }
    return index;
}

// Moves the end of a region while the boundary after the next one stays put: what this region
// gains in time, the next one loses. If 60000 ms grow to 70000, change is -10000 and a next region
// of 50000 ms is left with 40000.
void CTargetProfileRegionEditor::MoveRegionBoundary(int index, long long start, long long end,
                                                    double startTemperature, double endTemperature)
{
    CSlopeRegion* region = SlopeRegionAt(index);
    if (!region)
        return;
    const long long time = end - start;
    const long long change = region->GetRegionDuration().GetMilliseconds() - time;
    region->SetRegionDuration(CMilliseconds(time));
    region->m_startTemperature = ProfileCelsius(startTemperature);
    region->m_endTemperature = ProfileCelsius(endTemperature);
    RecomputeRegionSlope(*region);
    if (CSlopeRegion* next = SlopeRegionAt(index + 1)) {
        next->SetRegionDuration(CMilliseconds(next->GetRegionDuration().GetMilliseconds() + change));
        next->m_startTemperature = ProfileCelsius(endTemperature);
        RecomputeRegionSlope(*next);
    }
}

// Sets one value of a region and lets the dependent one follow. With propagate, the neighbour gets
// the shared temperature through a nested call that does not propagate, so a change reaches one
// region to either side and no further.
void CTargetProfileRegionEditor::SetRegionValue(int index, int kind, double value, bool propagate)
{
    CRegion* found = Profile() ? Profile()->GetRegion(index) : nullptr;
    if (!IsTypedSlopeRegion(found))
        return;
    CSlopeRegion& region = *static_cast<CSlopeRegion*>(found);
    switch (kind) {
    case valueStart:
        region.m_startTemperature = ProfileCelsius(value);
        AdaptRegionToTemperatures(region, index);
        break;
    case valueEnd:
        region.m_endTemperature = ProfileCelsius(value);
        AdaptRegionToTemperatures(region, index);
        break;
    case valueSlope:
        SetRegionSlope(region, index, value, false);
        break;
    case valueTime:
        region.SetRegionDuration(CMilliseconds(TruncatedProfileTime(value)));
        RecomputeRegionSlope(region);
        break;
    default:
        RecomputeRegionSlope(region);
        break;
    }
    // Cleared before the neighbour is touched, so a typed time protects its region for a single
    // edit and does not hold back the nested calls below.
    m_nGridEditedRegion = -1;
    if (!propagate)
        return;

    long long windowStart = 0, windowEnd = 0;
    int up = -1, down = -1;
    if (!LiquidusWindow(windowStart, windowEnd, up, down))
        up = down = -1;
    CReflowRegion* reflow = Profile()->GetReflowRegion();
    if (kind == valueStart) {
        SetRegionValue(index - 1, valueEnd, region.m_startTemperature.GetCelsius(), false);
        if (reflow && index == down)
            reflow->m_targetPeak = region.m_startTemperature;
    } else {
        // Also needed after a slope or time edit: a slope of the opposite sign moves the end
        // temperature, and the next region must start where this one ends.
        SetRegionValue(index + 1, valueStart, region.m_endTemperature.GetCelsius(), false);
        if (reflow && index == up)
            reflow->m_targetPeak = region.m_endTemperature;
    }
    UpdateTimeAboveLiquidus();
    UpdatePeakTemperature(up, down);
}

// Keeps the slope and changes the time while the slope still points the way the temperatures go:
// at 0.001 a rise of 50 that becomes 60 stretches the region from 50000 to 60000 ms. Otherwise the
// time is kept and the slope recomputed; a region of zero time then keeps its old slope, as there
// is nothing to divide by.
void CTargetProfileRegionEditor::AdaptRegionToTemperatures(CSlopeRegion& region, int index)
{
    const double rise = RegionRise(region);
    const double slope = region.m_slope.m_dSlope;
    // A level region keeps its time and turns flat rather than shrinking to
    // no time at all.
    const bool fits = slope == 0.0 ? IsEqualDouble(rise, 0.0)
                                   : !IsEqualDouble(rise, 0.0) && HaveSameSign(slope, rise);
    const long long time = region.GetRegionDuration().GetMilliseconds();
    // A region whose time was typed keeps it: its slope follows instead.
    if (!fits || index == m_nGridEditedRegion) {
        if (time != 0)
            region.m_slope.m_dSlope = rise / static_cast<double>(time);
    } else if (slope != 0.0) {
        region.SetRegionDuration(CMilliseconds(TruncatedProfileTime(rise / slope)));
    }
}

// Normally keeps the temperature span and derives the time, so a rise of 60 at 0.001 takes 60000
// ms. A slope of 0 on a rise of at most one degree leaves the time alone.
void CTargetProfileRegionEditor::SetRegionSlope(CSlopeRegion& region, int index, double slope, bool propagate)
{
    // With the time typed just before, time and slope are both given, so the end temperature
    // follows: from 150 over 60000 ms at 0.001 it becomes 210.
    if (index == m_nGridEditedRegion) {
        region.m_slope.m_dSlope = slope;
        const double end = region.m_startTemperature.GetCelsius() +
                           static_cast<double>(region.GetRegionDuration().GetMilliseconds()) * slope;
        SetRegionValue(index, valueEnd, end, propagate);
        return;
    }
    double rise = RegionRise(region);
    if (slope == 0.0 && std::fabs(rise) > 1.0) {
        // A region that has to climb or fall cannot be flat: the slowest
        // slope in the direction it goes.
        slope = rise < 0.0 ? -kSlowestTypedSlope : kSlowestTypedSlope;
        Warn();
    } else if (slope != 0.0 && !HaveSameSign(slope, rise)) {
        // A slope against the present direction mirrors the end temperature about the start: 150
        // to 200 with a slope of -0.001 becomes 150 to 100, still 50000 ms. Without this the
        // division below would give a negative time.
        region.m_endTemperature = ProfileCelsius(region.m_startTemperature.GetCelsius() - rise);
        rise = -rise;
    }
    region.m_slope.m_dSlope = slope;
    if (slope != 0.0)
        region.SetRegionDuration(CMilliseconds(TruncatedProfileTime(rise / slope)));
}

void CTargetProfileRegionEditor::RecomputeRegionSlope(CSlopeRegion& region)
{
    const long long time = region.GetRegionDuration().GetMilliseconds();
    if (time != 0)
        region.m_slope.m_dSlope = RegionRise(region) / static_cast<double>(time);
}

// Takes the target from the regions as they now stand; it becomes 0 when the line does not cross
// the liquidus.
void CTargetProfileRegionEditor::UpdateTimeAboveLiquidus()
{
    CReflowRegion* reflow = Profile() ? Profile()->GetReflowRegion() : nullptr;
    if (!reflow)
        return;
    long long start = 0, end = 0;
    int up = -1, down = -1;
    reflow->m_timeAboveLiquidus.m_target = CMilliseconds(LiquidusWindow(start, end, up, down) ? end - start : 0);
}

// The peak is the highest end temperature from the climbing region up to, but not including, the
// falling one, whose end already lies below the liquidus. Negative indices make it look up the
// window itself, and without one the old target stays.
void CTargetProfileRegionEditor::UpdatePeakTemperature(int first, int end)
{
    CReflowRegion* reflow = Profile() ? Profile()->GetReflowRegion() : nullptr;
    if (!reflow)
        return;
    if (first < 0 || end < 0) {
        long long s = 0, e = 0;
        if (!LiquidusWindow(s, e, first, end))
            return;
    }
    double peak = 0.0;
    for (int i = first; i < end; ++i)
        if (const CSlopeRegion* region = SlopeRegionAt(i))
            peak = std::max(peak, region->m_endTemperature.GetCelsius());
    reflow->m_targetPeak = ProfileCelsius(peak);
}

void CTargetProfileRegionEditor::SetPeakTemperature(double temperature)
{
    long long start = 0, end = 0;
    int up = -1, down = -1;
    if (!LiquidusWindow(start, end, up, down))
        return;
    int hottest = -1;
    double highest = 0.0;
    for (int i = up; i < down; ++i)
        if (const CSlopeRegion* region = SlopeRegionAt(i))
            if (region->m_endTemperature.GetCelsius() > highest) {
                highest = region->m_endTemperature.GetCelsius();
                hottest = i;
            }
    if (hottest >= 0)
        SetRegionValue(hottest, valueEnd, temperature, true);
    // On a plateau several regions end at the old peak. Lowering 220 to 210 moves the first of
    // them above, and this pass brings down those still ending higher.
    for (int i = up; i < down; ++i)
        if (const CSlopeRegion* region = SlopeRegionAt(i))
            if (region->m_endTemperature.GetCelsius() > temperature)
                SetRegionValue(i, valueEnd, temperature, true);
    UpdateTimeAboveLiquidus();
}

// Reaches the asked time by a way that depends on how many points of the line lie above the
// liquidus and on whether time has to be added or taken away.
void CTargetProfileRegionEditor::SetTimeAboveLiquidus(long long time)
{
    const CToleranceCurve* curve = m_construction.GetTargetProfile();
    const CProbeResult* ideal = curve ? curve->GetIdealTrace() : nullptr;
    long long start = 0, end = 0;
    int up = -1, down = -1;
    STargetPeak peak;
    if (!ideal || !Profile()->GetReflowRegion() || !LiquidusWindow(start, end, up, down) ||
        !FindTargetPeak(ideal, peak))
        return;
    const long long current = end - start;
    const double liquidus = m_construction.GetLiquidusTemperature().GetCelsius();
    const CZoom window(CMilliseconds(start), CMilliseconds(end), liquidus, liquidus);
    const int above = ideal->CountSamplesAtOrAbove(liquidus, &window);
    if (above == 0)
        return;
    // The peak is the only point above the liquidus, so there is no region between climb and fall
    // to stretch or shorten. Less time must come from the fall; more time is added as a level
    // dwell at the peak.
    if (above == 1) {
        if (time < current) {
            FitFallTimeToTimeAboveLiquidus(time);
            return;
        }
        CSlopeRegion* rising = SlopeRegionAt(up);
        if (!rising)
            return;
        const CMilliseconds risingTime = rising->GetRegionDuration();
        CSlopeRegion* dwell = m_construction.SplitRegion(up);
        if (!dwell)
            return;
        // The split has halved the climb's time and ended it midway, so both are put back before
        // the new region becomes the dwell. With 40000 ms now and 60000 asked, the dwell lasts
        // 20000 ms and the climb is unchanged.
        rising->SetRegionDuration(risingTime);
        rising->m_endTemperature = ProfileCelsius(peak.value);
        RecomputeRegionSlope(*rising);
        dwell->m_strName = CString(LoadStringText(kPeakDwellRegionName).c_str());
        dwell->m_startTemperature = ProfileCelsius(peak.value);
        dwell->m_endTemperature = ProfileCelsius(peak.value);
        dwell->SetRegionDuration(CMilliseconds(time - current));
        dwell->m_slope.m_dSlope = 0.0;
        return;
    }
    if (time >= current) {
        // Added time goes to the region halfway between climb and fall; with up 3 and down 5 that
        // is region 4.
        if (CSlopeRegion* middle = SlopeRegionAt(up + (down - up) / 2)) {
            middle->SetRegionDuration(CMilliseconds(middle->GetRegionDuration().GetMilliseconds() + time - current));
            RecomputeRegionSlope(*middle);
        }
        return;
    }
    // Not reduced in the loop, because RemoveRegion passes the removed region's time to the one
    // after it. With up 2, down 5 and an excess of 10000, a region 3 of 5000 ms is removed, its
    // follower grows from 20000 to 25000 ms, and the next pass cuts that to 15000.
    const long long excess = current - time;
    int last = down;
    for (int attempt = 0; attempt < down - up - 1; ++attempt) {
        const int middleIndex = up + (last - up) / 2;
        CSlopeRegion* middle = SlopeRegionAt(middleIndex);
        if (!middle)
            break;
        const long long middleTime = middle->GetRegionDuration().GetMilliseconds();
        if (IsGreaterOrEqualDouble(static_cast<double>(excess), static_cast<double>(middleTime))) {
            // A region that climbs to the peak or falls from it is not taken
            // out: the peak would drop to the region's other end (to just
            // above the liquidus, and the fall fitted to the asked time
            // then took hours). The fall gives the time instead.
            const double rise = RegionRise(*middle);
            if (!IsEqualDouble(rise, 0.0) &&
                (std::fabs(middle->m_endTemperature.GetCelsius() - peak.value) < 0.05 ||
                 std::fabs(middle->m_startTemperature.GetCelsius() - peak.value) < 0.05))
                break;
            m_construction.RemoveRegion(middleIndex);
            --last;
        } else {
            middle->SetRegionDuration(CMilliseconds(middleTime - excess));
            RecomputeRegionSlope(*middle);
            return;
        }
    }
    // Regions may have been removed, and the fit below reads the peak and the sample after it from
    // the ideal trace, which would still show the old line.
    m_construction.RebuildTargetProfile();
    FitFallTimeToTimeAboveLiquidus(time);
}

// Fails when the peak is the last sample, since there is then no fall to measure.
bool CTargetProfileRegionEditor::FindPeakAndFall(long long& windowStart, int& down, double& peakValue,
                                                 long long& peakTime, double& after) const
{
    const CToleranceCurve* curve = m_construction.GetTargetProfile();
    const CProbeResult* ideal = curve ? curve->GetIdealTrace() : nullptr;
    long long windowEnd = 0, afterTime = 0;
    int up = -1;
    STargetPeak peak;
    if (!LiquidusWindow(windowStart, windowEnd, up, down) || !FindTargetPeak(ideal, peak) ||
        !ProfileSampleAt(ideal, peak.index + 1, after, afterTime))
        return false;
    peakValue = peak.value;
    peakTime = peak.time;
    return true;
}

void CTargetProfileRegionEditor::FitFallTimeToTimeAboveLiquidus(long long time)
{
    long long start = 0, peakTime = 0;
    int down = -1;
    double peakValue = 0.0, after = 0.0;
    if (!FindPeakAndFall(start, down, peakValue, peakTime, after))
        return;
    const double liquidus = m_construction.GetLiquidusTemperature().GetCelsius();
    if (IsEqualDouble(peakValue, liquidus))
        return;
    const double before = static_cast<double>(peakTime - start);
    const double remaining = static_cast<double>(time) - before;
    // The climb's share is fixed, so the fall must cross the liquidus after the remaining time; by
    // similar triangles its full length follows. Peak 220, liquidus 183, next sample 60 and 37000
    // ms remaining give 160 / 37 * 37000 = 160000 ms.
    double fall = (peakValue - after) / (peakValue - liquidus) * remaining;
    bool limited = false;
    long long minimum = 0;
    if (GetMinimumFallTime(minimum) && static_cast<double>(minimum) > fall) {
        fall = static_cast<double>(minimum);
        limited = true;
    }
    CSlopeRegion* falling = SlopeRegionAt(down);
    if (falling) {
        falling->SetRegionDuration(CMilliseconds(TruncatedProfileTime(fall)));
        RecomputeRegionSlope(*falling);
    }
    // When the slope limit forbids so quick a fall, the peak has to give way instead. The rebuild
    // comes first so that its height is computed from the new fall time.
    if (limited || !falling) {
        m_construction.RebuildTargetProfile();
        FitPeakToTimeAboveLiquidus(time);
    }
}

// The quickest fall the region's slope limit allows: from 220 to 60 at -0.002 it takes 80000 ms. A
// limit of 0 means no limit, and false is returned.
bool CTargetProfileRegionEditor::GetMinimumFallTime(long long& time) const
{
    long long start = 0, peakTime = 0;
    int down = -1;
    double peakValue = 0.0, after = 0.0;
    if (!FindPeakAndFall(start, down, peakValue, peakTime, after))
        return false;
    const CSlopeRegion* falling = SlopeRegionAt(down);
    const double limit = falling ? falling->m_slope.m_dMaximum : 0.0;
    if (limit == 0.0)
        return false;
    time = TruncatedProfileTime((after - peakValue) / limit);
    return true;
}

// Finds the peak height at which the line spends the asked time above the liquidus, with the times
// of the samples on either side of the peak held fixed.
void CTargetProfileRegionEditor::FitPeakToTimeAboveLiquidus(long long time)
{
    const CToleranceCurve* curve = m_construction.GetTargetProfile();
    const CProbeResult* ideal = curve ? curve->GetIdealTrace() : nullptr;
    CReflowRegion* reflow = Profile() ? Profile()->GetReflowRegion() : nullptr;
    STargetPeak peak;
    if (!reflow || !FindTargetPeak(ideal, peak))
        return;
    long long start = 0, end = 0;
    int up = -1, down = -1;
    if (!LiquidusWindow(start, end, up, down))
        up = down = -1;
    const double liquidus = m_construction.GetLiquidusTemperature().GetCelsius();
    const double seconds = static_cast<double>(time) / 1000.0;
    double beforeValue = 0.0, afterValue = 0.0;
    long long beforeTime = 0, afterTime = 0;
    const bool hasBefore = ProfileSampleAt(ideal, peak.index - 1, beforeValue, beforeTime);
    const bool hasAfter = ProfileSampleAt(ideal, peak.index + 1, afterValue, afterTime);
    double height = 0.0;
    // With height h above the liquidus, the climb spends da * h / (o + h) seconds there and the
    // fall db * h / (e + h); setting their sum to the asked time gives the quadratic. For da = db
    // = 60, o = e = 30 and 60 seconds the roots are 30 and -30, so a liquidus of 183 gives a peak
    // of 213.
    if (hasBefore && hasAfter) {
        const double da = static_cast<double>(peak.time - beforeTime) / 1000.0;
        const double db = static_cast<double>(afterTime - peak.time) / 1000.0;
        const double o = liquidus - beforeValue;
        const double e = liquidus - afterValue;
        double r1 = 0.0, r2 = 0.0;
        if (SolveQuadratic(da + db - seconds, db * o + da * e - o * seconds - e * seconds, -o * seconds * e, &r1,
                           &r2) != kMathOk)
            return;
        // Of two positive heights the lower is taken, of two with different signs the one that is
        // not negative; two negative ones put the peak on the liquidus itself.
        if ((r1 < 0.0) == (r2 < 0.0))
            height = r1 >= 0.0 ? std::min(r1, r2) : 0.0;
        else
            height = r1 >= 0.0 ? r1 : r2;
    } else if (hasBefore || hasAfter) {
        const double value = hasBefore ? beforeValue : afterValue;
        const double distance = std::fabs(static_cast<double>((hasBefore ? beforeTime : afterTime) - peak.time)) /
                                1000.0;
        if (IsEqualDouble(distance, seconds))
            return;
        // The same relation with one side only: a sample at 153, 90 seconds from the peak, with a
        // liquidus of 183 and 30 seconds asked gives 30 * 30 / 60 = 15 degrees. Equal times would
        // divide by zero and have been turned away above.
        height = (liquidus - value) * seconds / (distance - seconds);
    } else {
        return;
    }
    const double top = liquidus + height;
    reflow->m_targetPeak = ProfileCelsius(top);
    const int count = Profile()->GetRegionCount();
    // Without a liquidus window both indices are -1, so only the target peak is stored and the
    // regions stay as they are.
    if (up > 0 && up < count)
        if (CSlopeRegion* rising = SlopeRegionAt(up)) {
            rising->m_endTemperature = ProfileCelsius(top);
            RecomputeRegionSlope(*rising);
        }
    if (down > 0 && up < down)
        if (CSlopeRegion* falling = SlopeRegionAt(down)) {
            falling->m_startTemperature = ProfileCelsius(top);
            RecomputeRegionSlope(*falling);
        }
}

// Stores one typed cell and returns true when the line was rebuilt. A new name returns false
// although it is stored, since it does not change the line.
bool CTargetProfileRegionEditor::ApplyGridValue(int index, unsigned rowCode, double value, const CString& text)
{
    CTargetProfileEditParameters* profile = Profile();
    CRegion* region = profile ? profile->GetRegion(index) : nullptr;
    if (!region)
        return false;
    const int row = static_cast<int>(rowCode & ~kValueColumnBit);
    const bool valueColumn = (rowCode & kValueColumnBit) != 0;
    if (region->GetKind() == CRegion::kindReflow) {
        if (!region->IsKindOf(RUNTIME_CLASS(CReflowRegion)))
            return false;
        auto* reflow = static_cast<CReflowRegion*>(region);
        switch (row) {
        case 2:
            reflow->m_maximumPeak = ProfileCelsius(value);
            break;
        case 3:
            // Stored first because SetPeakTemperature returns early when the line does not cross
            // the liquidus, and the typed target would then be lost.
            reflow->m_targetPeak = ProfileCelsius(value);
            SetPeakTemperature(value);
            break;
        case 4:
            reflow->m_minimumPeak = ProfileCelsius(value);
            break;
        case 5:
            reflow->m_timeAboveLiquidus.m_maximum = CMilliseconds(TruncatedProfileTime(value));
            break;
        case 6:
            reflow->m_timeAboveLiquidus.m_target = CMilliseconds(TruncatedProfileTime(value));
            SetTimeAboveLiquidus(TruncatedProfileTime(value));
            break;
        case 7:
            reflow->m_timeAboveLiquidus.m_minimum = CMilliseconds(TruncatedProfileTime(value));
            break;
        default:
            return false;
        }
        m_construction.RebuildTargetProfile();
        return true;
    }
    if (row == 1) {
        region->m_strName = text;
        return false;
    }
    if (row == 2) {
        SetRegionValue(index, valueColumn ? valueEnd : valueStart, value, true);
    } else {
        switch (GetParameterKind(profile, region, row)) {
        case parameterSlopeLimit:
            if (region->IsKindOf(RUNTIME_CLASS(CSlopeRegion)))
                static_cast<CSlopeRegion*>(region)->m_slope.m_dMaximum = value;
            break;
        case parameterSlope:
            SetRegionValue(index, valueSlope, value, true);
            break;
        case parameterTime:
            SetRegionValue(index, valueTime, value, true);
            // Must follow SetRegionValue, which clears the mark. A slope or temperature typed next
            // for this region then leaves its time as entered.
            m_nGridEditedRegion = index;
            break;
        case parameterLowerTime:
            region->m_duration.m_minimum = CMilliseconds(TruncatedProfileTime(value));
            m_nGridEditedRegion = index;
            break;
        case parameterUpperTime:
            region->m_duration.m_maximum = CMilliseconds(TruncatedProfileTime(value));
            m_nGridEditedRegion = index;
            break;
        default:
            return false;
        }
    }
    m_construction.RebuildTargetProfile();
    return true;
}
