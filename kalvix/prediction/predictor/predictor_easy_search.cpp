// The easy-recipe search: from a measured run and the recipe it was made
// with, zone set temperatures are changed in fixed steps at up to five line
// speeds and every candidate is scored by its easy prediction against the
// process limits. Target profiles drawn from the limits give the first
// candidates; greedy runs over chosen zones give the rest; near-duplicates
// and weak recipes go, and at most 50 remain, best first.
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/predictor/target_profile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
// Bounds in degrees Celsius for the greedy runs: a zone being raised leaves the run at 300, a zone
// being lowered leaves it at 120.
constexpr double kRaiseBound = 300;
constexpr double kLowerBound = 120;
constexpr int kMaximumResults = 50;
// One row per target style. The first number places the peak between its minimum and maximum, the
// second does the same for the time above liquidus. With peak limits of 230 and 250, style 2 aims
// at 230 + 20 * 0.75 = 245. Style 0 is the middle of both ranges, the other four are combinations
// of quarter points.
const double kStyleFractions[5][2] = {{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};

// Gives null when the run, its process file or the oven is missing, so callers have to test the
// result before walking the zones.
const COven* SourceOven(const CVekfile* run)
{
    return run && run->GetProcessFile() ? run->GetProcessFile()->GetOven() : nullptr;
}

// Returns the first or second set temperature of a zone in Celsius. A missing recipe or unknown
// zone gives 0, which a caller cannot tell from a real setting of 0.
double ZoneSetTemperature(const CRecipe* recipe, int zone, bool second)
{
    CDegreesC a;
    CDegreesC b;
    if (!recipe || !recipe->GetOvenSettings().GetZoneTemperatures(zone, a, b))
        return 0;
    return second ? b.GetCelsius() : a.GetCelsius();
}

// Overwrites both values of the zone. To change one of them, pass the current value for the other,
// as LimitZoneSteps does. The recipe must not be null.
void SetBothSetTemperatures(CRecipe* recipe, int zone, double a, double b)
{
    recipe->GetOvenSettings().SetZoneTemperatures(zone, CDegreesC(a, 1), CDegreesC(b, 1));
}

// A recipe may carry no speed yet, and then there is no first speed to replace, so one is added.
// Further speeds of the recipe stay as they are.
void SetLineSpeedOf(CRecipe* recipe, double speed)
{
    if (recipe->GetLineSpeed().GetSpeedCount() == 0)
        recipe->GetLineSpeed().AddSpeed(speed);
    else
        recipe->GetLineSpeed().SetFirstSpeed(speed);
}

// The maximum of a probe's valid values; false without one.
bool ProbeMaximum(const CVekfile* run, int probe, double* value)
{
    int index = -1;
    return run && CPredictor::FindPeak(run->GetProbeResult(probe), value, &index);
}
}  // namespace

int CPredictor::GetAdjustmentStep() const
{
    // A step of 0 or less would never reach a bound.
    return m_adjustmentResolution > 0 ? m_adjustmentResolution : 5;
}

// The count goes with GetCandidateLineSpeed: five indices, 0 to 4, when a speed range is searched,
// otherwise the single index 0.
int CPredictor::GetCandidateLineSpeedCount() const
{
    return m_processLimits && m_processLimits->m_useConveyorSpeedRange ? 5 : 1;
}

// Speeds are in millimetres per millisecond. Indices 0 to 4 divide the range into quarters.
// Without a range the index has no effect, and without limits the predictor's own line speed is
// used.
double CPredictor::GetCandidateLineSpeed(int index) const
{
    if (!m_processLimits)
        return m_lineSpeed;
    const CRecipePredictionProcessLimits& l = *m_processLimits;
    if (!l.m_useConveyorSpeedRange)
        return l.m_conveyorSpeed;
    const double speed =
        l.m_minimumConveyorSpeed + index * (l.m_maximumConveyorSpeed - l.m_minimumConveyorSpeed) * 0.25;
    // The two ends stay unrounded so that they remain exactly the limits that were set.
    if (index < 1 || index > 3)
        return speed;
    // The inner speeds in whole display units (per minute).
    const double unit = m_metricUnits ? 10.0 : 25.4;
    // Times 60000 gives millimetres per minute, which are rounded to whole centimetres or inches
    // and converted back. For 0.0125 that is 750 mm per minute: 75 cm stays 0.0125, while 29.5
    // inches becomes 30 inches, or 0.0127.
    return std::round(speed * 60000 / unit) * unit / 60000;
}

// The tolerance absorbs floating-point differences. If several candidate speeds are equal the
// lowest index is returned, and -1 means that the speed is not a candidate.
int CPredictor::FindLineSpeedIndex(double speed) const
{
    for (int b = 0; b < GetCandidateLineSpeedCount(); ++b)
        if (std::fabs(GetCandidateLineSpeed(b) - speed) <= 1e-9)
            return b;
    return -1;
}

// Moves on from style 0 up to 4 and leaves the style unchanged when it returns FALSE. If both the
// peak and the time above liquidus have fixed targets, the style fractions are not used, so
// further styles would only repeat the first.
BOOL CPredictor::GetNextStyle(int& style) const
{
    if (style < 0 || style > 3 || !m_processLimits ||
        (m_processLimits->m_useTargetPeakTemperature && m_processLimits->m_useTargetTimeAboveLiquidus))
        return FALSE;
    ++style;
    return TRUE;
}

// The stop request is tested before each prediction, so a long search ends at the next candidate.
// Callers treat null as the signal to give up, and they own the run they receive.
CVekfile* CPredictor::PredictCandidate(const CRecipe* recipe)
{
    if (IsStopRequested())
        return nullptr;
    return PredictFromSourceRun(nullptr, recipe, FALSE);
}

// Builds the temperature curve that the probe should follow at this speed. It starts from the
// predicted curve at the zone borders and then bends it in turn for peak, time above liquidus,
// ramp, slope and soak. Later stages work on the points left by earlier ones, so their order
// matters. The caller owns the result, which is an empty profile, not null, when input is missing.
// The speed must be above 0.
CTargetProfile* CPredictor::BuildTargetProfile(int probe, double speed, int style)
{
    auto target = std::make_unique<CTargetProfile>();
    const COven* oven = SourceOven(m_sourceRun);
    if (!m_sourceRun || !m_processLimits || !oven || !m_sourceRun->GetRecipe() || style < 0 || style > 4)
        return target.release();
    const CRecipePredictionProcessLimits& l = *m_processLimits;
    std::unique_ptr<CRecipe> r(m_sourceRun->GetRecipe()->Clone());
    SetLineSpeedOf(r.get(), speed);
    std::unique_ptr<CVekfile> run(PredictCandidate(r.get()));
    if (!run)
        return target.release();
    double time = 0;
    double last = 0;
    bool any = false;
    for (int i = 0; i < oven->GetZoneCount(); ++i)
    {
        const double length = oven->GetZone(i)->GetLength().GetMillimeters();
        double entry = 0;
        double exit = 0;
        // Values at or above DBL_MAX count as missing. A zone without length, or without a usable
        // value at both its ends, adds no point.
        if (length <= 0 || !run->GetProbeValuesAtZone(probe, i, entry, exit) || entry >= DBL_MAX || exit >= DBL_MAX)
            continue;
        target->Append(time, entry);
        // Travel time through the zone in whole milliseconds: 300 mm at 0.0125 mm per ms takes
        // 24000.
        time += std::trunc(length / speed);
        last = exit;
        any = true;
    }
    if (!any)
        return target.release();
    // The loop stores entry values only, so the exit of the last usable zone is needed to close
    // the curve: eight usable zones give nine points.
    target->Append(time, last);
    int k = target->FindHighest();
    const double tMax = target->GetPoint(k).value;

    // The peak.
    const double p = l.m_useTargetPeakTemperature
                         ? l.m_targetPeakTemperature.GetCelsius()
                         : l.m_minimumPeakTemperature.GetCelsius() +
                               (l.m_maximumPeakTemperature.GetCelsius() - l.m_minimumPeakTemperature.GetCelsius()) *
                                   kStyleFractions[style][0];
    // The curve is lowered as a whole by the excess, except for points that would end below 50
    // degrees. With a highest value of 260 and a peak of 240, a point at 100 drops to 80, but one
    // at 60 stays at 60.
    if (p < tMax)
        for (int i = 0; i < target->GetCount(); ++i)
            if (target->GetPoint(i).value - (tMax - p) >= 50)
                target->GetPoint(i).value -= tMax - p;
    const double liquidus = l.m_liquidusTemperature.GetCelsius();
    // When the peak has to rise, the width is taken at the same distance below the present peak as
    // liquidus will have below the new one. With a highest value of 230, a peak of 245 and
    // liquidus at 217, the level is 202, which is 28 below 230.
    const double level = p < tMax ? liquidus : tMax - (p - liquidus);
    double rise = 0;
    double fall = 0;
    // The crossings have to be taken before the peak point is changed below, because the level
    // refers to the curve as it is now.
    const bool crossed = target->GetCrossings(level, &rise, &fall);
    target->GetPoint(k).value = p;
    if (k > 0)
    {
        const CTargetProfile::SPoint& before = target->GetPoint(k - 1);
        // A second point at peak height, two thirds of the way from the point before, turns the
        // tip into a short plateau.
        target->InsertAtTime(before.time + (target->GetPoint(k).time - before.time) * 0.67, p);
    }
    // Runs backwards because a removal shifts the points behind it to lower indices.
    for (int i = target->GetCount() - 1; i >= 0; --i)
        if (target->GetPoint(i).value > p)
            target->Remove(i);
    k = target->FindFirstAtOrAbove(p);

    // The time above liquidus.
    if (crossed)
    {
        const double minimum = l.m_minimumTimeAboveLiquidus.GetMillisecondsAsDouble();
        const double maximum = l.m_maximumTimeAboveLiquidus.GetMillisecondsAsDouble();
        // Without a fixed target the style picks the time: limits of 45000 and 75000 ms with style
        // 1 give 45000 + 30000 * 0.25 = 52500.
        const double tal = l.m_useTargetTimeAboveLiquidus
                               ? l.m_targetTimeAboveLiquidus.GetMillisecondsAsDouble()
                               : std::trunc(minimum + (maximum - minimum) * kStyleFractions[style][1]);
        // The falling crossing stays in place and the rising one is set back from it by the wanted
        // time, so the time above liquidus is changed at the front of the peak.
        target->InsertAtTime(fall - tal, liquidus);
        target->InsertAtTime(fall, liquidus);
        // Old points next to the new rising point may now lie on the wrong side of liquidus: a
        // lower one after it or a higher one before it. They are removed so that the curve does
        // not dip back at this place.
        const int at = target->FindFirstEqual(liquidus);
        if (at >= 0 && at + 1 < target->GetCount() && target->GetPoint(at + 1).value < liquidus)
            target->Remove(at + 1);
        if (at > 0 && target->GetPoint(at - 1).value > liquidus)
            target->Remove(at - 1);
    }

    // The ramp.
    double reach = 0;
    double unused = 0;
    // The rate is a divisor below, so a target of 0 skips the ramp.
    if (l.m_checkRamp && l.m_targetRampRate > 0)
    {
        const double low = l.m_rampStartTemperature.GetCelsius();
        const double high = l.m_rampEndTemperature.GetCelsius();
        if (target->GetCrossings(low, &reach, &unused))
        {
            target->InsertAtTime(reach, low);
            // The ramp end follows from the rate in degrees per millisecond: from 25 to 150 at
            // 0.002 takes 62500 ms.
            target->InsertAtTime(reach + (high - low) / l.m_targetRampRate, high);
            const int reached = target->FindFirstAtOrAbove(high);
            // Points directly behind the ramp end that are still cooler would make the curve fall
            // again. They lie after the index, so it stays valid while they are removed.
            while (reached >= 0 && reached + 1 < target->GetCount() && target->GetPoint(reached + 1).value < high)
                target->Remove(reached + 1);
        }
    }

    // The slopes: a long steep rising segment gets the slope 0.75 of the
    // limit.
    const double maxRise = l.m_checkSlope ? l.m_maximumRisingSlope * 0.65 : 0.004;
    // Works on neighbouring pairs from the front. The later point stays where it is and the
    // earlier one is moved.
    for (int i = 1; i < target->GetCount(); ++i)
    {
        CTargetProfile::SPoint& a = target->GetPoint(i - 1);
        const CTargetProfile::SPoint& b = target->GetPoint(i);
        const double span = b.time - a.time;
        // Segments of up to five seconds are left alone, which also keeps a time span of 0 out of
        // the division below.
        if (span <= 5000)
            continue;
        const double j = (b.value - a.value) / span;
        // With the slope check on, maxRise is already 0.65 of the rising limit, so the new slope
        // is 0.75 * 0.65, or about 0.49, of the limit itself. Without the check the numbers are
        // 0.004 and 0.003 degrees per millisecond.
        const double kk = 0.75 * maxRise;
        if (j > maxRise && kk > 0)
        {
            // The earlier point moves back in time and up in value. With kk 0.003, a rise of 60
            // over 10000 ms has slope 0.006. The point is then set 10000 * 0.009 / 0.006 = 15000
            // ms before the later one and 60 * 0.009 / 0.012 = 45 degrees below it, and 45 / 15000
            // is 0.003.
            a.time = b.time - span * (kk + j) / (2 * kk);
            a.value = b.value - (b.value - a.value) * (kk + j) / (2 * j);
        }
    }

    // The soak.
    if (l.m_checkSoak)
    {
        const double low = l.m_soakStartTemperature.GetCelsius();
        const double high = l.m_soakEndTemperature.GetCelsius();
        // The soak is measured backwards from the moment the curve rises through the soak end
        // temperature.
        if (target->GetCrossings(high, &reach, &unused))
        {
            const int j = target->InsertAtTime(reach, high);
            const double m = l.GetSoakTimeMidPoint().GetMillisecondsAsDouble();
            // There must be time for the whole soak after the start of the profile, and a point in
            // front of the soak end that can become the soak start.
            if (reach > m && j > 0)
            {
                // With the soak end reached at 120000 ms and a midpoint of 90000, the soak starts
                // at 30000 ms.
                target->GetPoint(j - 1) = {reach - m, low};
                // The exact comparison works because this very value was stored one line above.
                // Points before the soak start that are hotter than it are removed, so that the
                // curve enters the soak from below.
                const int equal = target->FindFirstEqual(low);
                for (int i = equal - 1; i >= 0; --i)
                    if (target->GetPoint(i).value > low)
                        target->Remove(i);
                LimitSoakSlopes(target.get());
            }
        }
    }
    return target.release();
}

void CPredictor::LimitSoakSlopes(CTargetProfile* target) const
{
    if (!target || !m_processLimits || !m_processLimits->m_checkSoak)
        return;
    const double start = m_processLimits->m_soakStartTemperature.GetCelsius();
    const double end = m_processLimits->m_soakEndTemperature.GetCelsius();
    // With index 0 there is no earlier point to measure a slope from, and a negative index means
    // that the temperature is not reached.
    const int k = target->FindFirstAtOrAbove(start);
    if (k <= 0)
        return;
    auto steep = [&](int i) {
        const CTargetProfile::SPoint& a = target->GetPoint(i);
        const CTargetProfile::SPoint& b = target->GetPoint(i + 1);
        // Two points at the same time, or in reverse order, count as steep. This also avoids a
        // division by 0.
        return b.time - a.time <= 0 || (b.value - a.value) / (b.time - a.time) > 0.003;
    };
    if (steep(k - 1))
    {
        const CTargetProfile::SPoint& a = target->GetPoint(k - 1);
        // The soak start is moved to the earliest time that the slope allows. Coming from 25
        // degrees, a start of 150 lies 125 / 0.003 = 41666 ms after the previous point.
        target->GetPoint(k) = {std::trunc(a.time + (target->GetPoint(k).value - a.value) / 0.003), start};
    }
    if (k + 2 < target->GetCount() && steep(k + 1))
    {
        const CTargetProfile::SPoint& b = target->GetPoint(k + 2);
        // The soak end is moved relative to the point after it: from 200 up to 245 degrees needs
        // 15000 ms, so it is placed that long before that point.
        target->GetPoint(k + 1) = {std::trunc(b.time - (b.value - target->GetPoint(k + 1).value) / 0.003), end};
    }
}

// Returns one target value per zone, read where the product is at the middle or at the end of the
// zone. The list is empty if the oven, the profile or a positive speed is missing.
std::vector<double> CPredictor::GetZoneTargetTemperatures(const CTargetProfile* target, double speed,
                                                          bool atZoneMiddle) const
{
    std::vector<double> values;
    const COven* oven = SourceOven(m_sourceRun);
    if (!oven || !target || speed <= 0)
        return values;
    double position = 0;
    for (int i = 0; i < oven->GetZoneCount(); ++i)
    {
        const double length = oven->GetZone(i)->GetLength().GetMillimeters();
        // Position divided by speed gives the time since the oven entrance. With zones of 300 mm
        // at 0.0125 mm per ms, the middle of the third zone is at 750 mm, or 60000 ms, and its end
        // at 72000 ms.
        const double time = std::trunc((position + (atZoneMiddle ? length / 2 : length)) / speed);
        double value = 0;
        // A zone for which the profile has no value gets 0.0 rather than being left out, so that
        // list index and zone number stay the same.
        values.push_back(target->GetValueAt(time, &value) ? value : 0.0);
        position += length;
    }
    return values;
}

// Stores the band in which BuildTargetProfiles may move the zones, 50 degrees to either side of
// the target at the zone end: a target of 180 allows 130 to 230. Zones outside the heated range
// get 0 for both limits, and so do all zones if no heated range is known.
void CPredictor::SetZoneLimitsFromTarget(const CTargetProfile* target, double speed)
{
    const std::vector<double> ends = GetZoneTargetTemperatures(target, speed, false);
    int first = -1;
    int last = -1;
    const bool range = GetHeatedZoneRange(&first, &last) != FALSE;
    m_zoneUpperLimits.assign(ends.size(), 0.0);
    m_zoneLowerLimits.assign(ends.size(), 0.0);
    for (std::size_t i = 0; i < ends.size(); ++i)
        if (range && static_cast<int>(i) >= first && static_cast<int>(i) <= last)
        {
            m_zoneUpperLimits[i] = ends[i] + 50;
            m_zoneLowerLimits[i] = ends[i] - 50;
        }
}

// Reads the band stored by SetZoneLimitsFromTarget, which therefore has to run first for the
// current speed and style. A zone outside the stored list gets 300 and 120, the same bounds as in
// the greedy runs.
void CPredictor::GetTargetZoneLimits(int zone, double* upper, double* lower) const
{
    if (zone < 0 || zone >= static_cast<int>(m_zoneUpperLimits.size()))
    {
        *upper = 300;
        *lower = 120;
        return;
    }
    *upper = m_zoneUpperLimits[static_cast<std::size_t>(zone)];
    *lower = m_zoneLowerLimits[static_cast<std::size_t>(zone)];
}

// Shifts single points of the target according to the violation bits of ScoreRecipe, so that a
// second approach aims differently. The zone targets have to be read again afterwards.
void CPredictor::AdjustTargetForViolations(CTargetProfile* target, int violations) const
{
    if (!target)
        return;
    // Moves only the highest point, by 10 degrees: bit 16 raises it and bit 32 lowers it. If both
    // are set, 32 decides.
    if (violations & (16 | 32))
    {
        const int k = target->FindHighest();
        if (k >= 0)
            target->GetPoint(k).value += (violations & 32) ? -10 : 10;
    }
    if ((violations & (64 | 128)) && m_processLimits)
    {
        // Looks for exactly the liquidus value, which BuildTargetProfile inserts as a point of its
        // own. A profile without such a point is left unchanged.
        const int at = target->FindFirstEqual(m_processLimits->m_liquidusTemperature.GetCelsius());
        if (at >= 0)
            target->GetPoint(at).time += (violations & 128) ? -5000 : 5000;
    }
}

// Gives the zones between a fixed early zone and the second of the hottest zones a straight line
// of set temperatures, for the first and the second values separately.
void CPredictor::BalanceZonesBeforePeak(CRecipe* recipe) const
{
    int z1 = 0;
    int z2 = 0;
    if (!recipe || !recipe->FindHottestZones(z1, z2))
        return;
    // The line starts one zone later when a soak is checked.
    const int m = m_processLimits && m_processLimits->m_checkSoak ? 3 : 2;
    // Without this the line would have no zones or go backwards, and the fraction below could
    // divide by 0.
    if (z2 - m <= 0)
        return;
    // The end of the line is capped before it is read, so that the zones in between are drawn
    // towards 300 at most. One value above 300 sets both to 300.
    if (ZoneSetTemperature(recipe, z2, false) > 300 || ZoneSetTemperature(recipe, z2, true) > 300)
        SetBothSetTemperatures(recipe, z2, 300, 300);
    const double a0 = ZoneSetTemperature(recipe, m, false);
    const double b0 = ZoneSetTemperature(recipe, m, true);
    const double a1 = ZoneSetTemperature(recipe, z2, false);
    const double b1 = ZoneSetTemperature(recipe, z2, true);
    for (int i = m + 1; i < z2; ++i)
    {
        // With zone 2 at 120 and the end zone 6 at 240, zones 3, 4 and 5 get 150, 180 and 210.
        const double f = static_cast<double>(i - m) / (z2 - m);
        SetBothSetTemperatures(recipe, i, a0 + (a1 - a0) * f, b0 + (b1 - b0) * f);
    }
}

// Finds the zone the product is in at a time counted from the oven entrance. Returns -1 for a time
// outside the oven or a speed that is not positive.
int CPredictor::FindZoneAtTime(double speed, double time) const
{
    const COven* oven = SourceOven(m_sourceRun);
    double position = 0;
    for (int i = 0; oven && speed > 0 && i < oven->GetZoneCount(); ++i)
    {
        const double length = oven->GetZone(i)->GetLength().GetMillimeters();
        // Both borders count as inside, so a time exactly between two zones belongs to the earlier
        // one.
        if (time >= position / speed && time <= (position + length) / speed)
            return i;
        position += length;
    }
    return -1;
}

// Sets the zones that the product passes between soak start and soak end to the soak end
// temperature. When it returns FALSE the recipe is unchanged, and the caller can discard it.
BOOL CPredictor::BalanceSoakZones(const CTargetProfile* target, double speed, CRecipe* recipe) const
{
    if (!target || !recipe || !m_processLimits || !m_processLimits->m_checkSoak)
        return FALSE;
    const double start = m_processLimits->m_soakStartTemperature.GetCelsius();
    const double end = m_processLimits->m_soakEndTemperature.GetCelsius();
    double a = 0;
    double b = 0;
    double unused = 0;
    if (!target->GetCrossings(start, &a, &unused) || !target->GetCrossings(end, &b, &unused))
        return FALSE;
    const int first = FindZoneAtTime(speed, a);
    const int last = FindZoneAtTime(speed, b);
    if (first < 0 || last < 0)
        return FALSE;
    for (int i = first; i <= last; ++i)
        SetBothSetTemperatures(recipe, i, end, end);
    return TRUE;
}

// Adds the step to both set temperatures. With a bound, FALSE means that the zone is finished,
// which covers two cases: it was already at the bound and is unchanged, or this step was written
// and reached it. With bound 300 and step 5, 290 becomes 295 and TRUE, and 295 becomes 300 and
// FALSE. The written value is not cut off at the bound. Without a bound, FALSE means only that the
// recipe or zone is missing.
BOOL CPredictor::ChangeZoneTemperature(CRecipe* recipe, int zone, double delta, const double* bound) const
{
    CDegreesC a;
    CDegreesC b;
    if (!recipe || !recipe->GetOvenSettings().GetZoneTemperatures(zone, a, b))
        return FALSE;
    double first = a.GetCelsius();
    double second = b.GetCelsius();
    if (bound)
    {
        if (delta > 0 && (first >= *bound || second >= *bound))
            return FALSE;
        if (delta < 0 && (first <= *bound || second <= *bound))
            return FALSE;
    }
    first += delta;
    second += delta;
    SetBothSetTemperatures(recipe, zone, first, second);
    if (!bound)
        return TRUE;
    return delta > 0 ? (first < *bound && second < *bound) : (first > *bound && second > *bound);
}

void CPredictor::FillSteps(int n, double steps[], double bounds[], double step, double bound)
{
    for (int i = 0; i < n; ++i)
    {
        steps[i] = step;
        bounds[i] = bound;
    }
}

// Fills one step and one bound per zone for GreedySearch, where the sign of the step must point
// towards its bound.
void CPredictor::MakeSteps(int kind, int n, bool up, double steps[], double bounds[]) const
{
    const double r = GetAdjustmentStep();
    if (kind == 1)
    {
        // For the soak the first zone goes against the others. With up set, a step of 5 and three
        // zones, the steps are 5, -5, -5 and the bounds 300, 120, 120.
        FillSteps(n, steps, bounds, up ? -r : r, up ? kLowerBound : kRaiseBound);
        if (n > 0)
        {
            steps[0] = up ? r : -r;
            bounds[0] = up ? kRaiseBound : kLowerBound;
        }
        return;
    }
    FillSteps(n, steps, bounds, up ? r : -r, up ? kRaiseBound : kLowerBound);
}

// Pass -1 to start and then the last result to go on. Every bit of the mask must be set, empty
// entries are skipped, and -1 ends the walk.
int CPredictor::FindNextFlaggedRecipe(const std::vector<CRecipe*>& list, int after, int last, int bits)
{
    const int end = std::min(last, static_cast<int>(list.size()) - 1);
    for (int i = after + 1; i <= end; ++i)
        if (list[static_cast<std::size_t>(i)] &&
            (list[static_cast<std::size_t>(i)]->GetPredictionZoneFlags() & bits) == bits)
            return i;
    return -1;
}

// Changes the zones in turn by one step each and scores the recipe after each change. The entries
// of zones, steps and bounds belong together by index. Finished zones are overwritten with -1 in
// the caller's list, so that list cannot be reused. The accepted states go to AddCandidate as
// clones, while the given recipe stays as it is.
void CPredictor::GreedySearch(const CRecipe* recipe, std::vector<int>& zones, const std::vector<double>& steps,
                              const std::vector<double>& bounds, double speed, bool keepOnlyImprovements,
                              bool checkZoneDifferences)
{
    if (!recipe || zones.empty())
        return;
    std::unique_ptr<CRecipe> working(recipe->Clone());
    // Starting at 0 means that, when only improvements are kept, a negative first score is undone
    // as well.
    double best = 0;
    const int n = static_cast<int>(zones.size());
    for (int pos = 0;;)
    {
        // Moves pos to the next zone still in play, so that steps and bounds are read at the right
        // index. The search ends once none is left.
        const int zone = FindNextNonNegative(zones.data(), n, &pos);
        if (zone < 0)
            return;
        // A step that reaches the bound is not scored by itself, but it stays in the working
        // recipe and counts in the candidates that follow.
        if (!ChangeZoneTemperature(working.get(), zone, steps[static_cast<std::size_t>(pos)],
                                   &bounds[static_cast<std::size_t>(pos)]))
            zones[static_cast<std::size_t>(pos)] = -1;
        else
        {
            std::unique_ptr<CVekfile> run(PredictCandidate(working.get()));
            if (!run)
                return;
            run->SetLineSpeed(speed, 0);
            int violations = 0;
            const double score = ScoreRecipe(run.get(), working.get(), &violations, checkZoneDifferences ? 1 : 0);
            // An equal score is kept, so the search can cross a level stretch. A worse one is
            // undone and takes the zone out of play.
            if (keepOnlyImprovements && score < best)
            {
                // Undone without a bound, because a bound test could refuse the way back.
                ChangeZoneTemperature(working.get(), zone, -steps[static_cast<std::size_t>(pos)], nullptr);
                zones[static_cast<std::size_t>(pos)] = -1;
            }
            else
            {
                // When worse scores are allowed too, this is simply the latest score and decides
                // nothing.
                best = score;
                // A recipe with too large a step between zones is not collected but remains the
                // working state, since later changes may bring the neighbours closer again.
                if (!checkZoneDifferences || !HasLargeZoneStep(working.get()))
                {
                    CRecipe* clone = working->Clone();
                    clone->SetPredictionRating(score);
                    AddCandidate(clone);
                }
            }
        }
        // Going on to the next zone after each change lets the zones move together instead of
        // driving one to its bound first.
        pos = (pos + 1) % n;
    }
}

// Compares neighbouring heated zones, the first and second values separately. A difference exactly
// at the maximum is still allowed, and without a known heated range nothing counts as too large.
bool CPredictor::HasLargeZoneStep(const CRecipe* recipe) const
{
    int first = -1;
    int last = -1;
    if (!recipe || !GetHeatedZoneRange(&first, &last))
        return false;
    for (int i = first; i < last; ++i)
        for (bool second : {false, true})
            if (std::fabs(ZoneSetTemperature(recipe, i + 1, second) - ZoneSetTemperature(recipe, i, second)) >
                m_maximumZoneSettingDifference)
                return true;
    return false;
}

// Picks the probe whose maximum lies closest to the mean of the maxima, so that neither the
// hottest nor the coldest probe steers the search. Maxima of 238, 242 and 251 have a mean of
// 243.7, so the second is chosen. On a tie the lower probe number wins. Returns -1 if no probe
// qualifies, which the callers turn into probe 0.
int CPredictor::GetReferenceProbe() const
{
    if (!m_sourceRun)
        return -1;
    std::vector<std::pair<int, double>> maxima;
    double sum = 0;
    for (int p = 0; p < m_sourceRun->GetProbeCount(); ++p)
    {
        const CProbeResult* probe = m_sourceRun->GetProbeResult(p);
        double value = 0;
        if (probe && probe->IsEnabled() && probe->GetMeasurementType() == 0 && ProbeMaximum(m_sourceRun, p, &value))
        {
            maxima.emplace_back(p, value);
            sum += value;
        }
    }
    if (maxima.empty())
        return -1;
    const double mean = sum / static_cast<double>(maxima.size());
    int best = maxima.front().first;
    double distance = DBL_MAX;
    for (const auto& m : maxima)
        if (std::fabs(m.second - mean) < distance)
        {
            distance = std::fabs(m.second - mean);
            best = m.first;
        }
    return best;
}

void CPredictor::ClampToZoneLimits(CRecipe* recipe) const
{
    const COven* oven = SourceOven(m_sourceRun);
    if (!recipe || !oven)
        return;
    const int n = recipe->GetOvenSettings().GetZoneCount();
    // The first and the last zone are left as they are.
    for (int i = 1; i < n - 1; ++i)
    {
        const CZone* zone = oven->GetZone(i);
        if (!zone)
            continue;
        double low = zone->GetMinimumTemperature().GetCelsius();
        double high = zone->GetMaximumTemperature().GetCelsius();
        // Two zeros are taken as a zone without limits of its own, and the general limits apply
        // instead.
        if (low == 0 && high == 0)
        {
            low = m_minimumSetTemperature;
            high = m_maximumSetTemperature;
        }
        // std::clamp requires that the lower limit is not above the upper one.
        if (low > high)
            std::swap(low, high);
        SetBothSetTemperatures(recipe, i, std::clamp(ZoneSetTemperature(recipe, i, false), low, high),
                               std::clamp(ZoneSetTemperature(recipe, i, true), low, high));
    }
}

// Rounds to whole degrees of the display unit while the recipe keeps storing Celsius. In
// Fahrenheit, 182.3 C is 360.14 F, which becomes 360 F and is stored as 182.22 C.
void CPredictor::RoundSetTemperatures(std::vector<CRecipe*>& list) const
{
    for (CRecipe* recipe : list)
        for (int i = 0; recipe && i < recipe->GetOvenSettings().GetZoneCount(); ++i)
        {
            double a = ZoneSetTemperature(recipe, i, false);
            double b = ZoneSetTemperature(recipe, i, true);
            if (m_celsiusUnits)
            {
                a = std::round(a);
                b = std::round(b);
            }
            else
            {
                a = (std::round(a * 9 / 5 + 32) - 32) * 5 / 9;
                b = (std::round(b * 9 / 5 + 32) - 32) * 5 / 9;
            }
            SetBothSetTemperatures(recipe, i, a, b);
        }
}

// Expects the best recipe in front, as its rating is the measure. The first three stay whatever
// their rating. After them, anything below half the best is deleted: with a best of 80, that means
// below 40.
void CPredictor::DropWeakRecipes(std::vector<CRecipe*>& list)
{
    if (list.size() <= 3 || !list.front())
        return;
    const double half = list.front()->GetPredictionRating() / 2;
    // Goes from the end down to index 3, so that erasing does not disturb the entries still to be
    // tested.
    for (std::size_t i = list.size(); i-- > 3;)
        if (!list[i] || list[i]->GetPredictionRating() < half)
        {
            delete list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

namespace
{
// Reads back the style that BuildTargetProfiles stores in flag bits 8 to 12. Recipes without such
// a bit share the value 5 and so count as one style of their own.
int RecipeStyle(const CRecipe* recipe)
{
    const int flags = recipe ? recipe->GetPredictionZoneFlags() : 0;
    for (int bit = 8; bit <= 12; ++bit)
        if (flags & (1 << bit))
            return bit - 8;
    return 5;
}
}  // namespace

// Thins the list for variety instead of rating alone. Each pointer goes either to the kept or to
// the dropped list, and the dropped recipes are deleted here.
void CPredictor::FilterFinalRecipes(std::vector<CRecipe*>& list) const
{
    std::vector<CRecipe*> kept;
    std::vector<CRecipe*> dropped;
    if (m_processLimits && m_processLimits->m_useConveyorSpeedRange)
    {
        // The test below looks only at the direct neighbour, so recipes of the same speed have to
        // stand next to each other after this sort.
        SortRecipes(&list, 4, true, 0, 0, 0);
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            CRecipe* r = list[i];
            const bool firstOfSpeed = i == 0 || std::fabs(r->GetLineSpeed().GetSpeed(0) -
                                                          list[i - 1]->GetLineSpeed().GetSpeed(0)) > 1e-12;
            bool otherStyle = false;
            if (!firstOfSpeed)
            {
                // The first following recipe of another style than the
                // speed's first.
                std::size_t head = i;
                while (head > 0 &&
                       std::fabs(list[head - 1]->GetLineSpeed().GetSpeed(0) - r->GetLineSpeed().GetSpeed(0)) <= 1e-12)
                    --head;
                otherStyle = RecipeStyle(r) != RecipeStyle(list[head]);
                // Looks for an earlier recipe of this speed that already brought in another style.
                // With styles 0, 0, 2, 2, 3 at one speed, the first 0 and the first 2 are kept.
                // Two recipes for each of five speeds make up the 10 at most.
                for (std::size_t k = head + 1; k < i && otherStyle; ++k)
                    if (RecipeStyle(list[k]) != RecipeStyle(list[head]))
                        otherStyle = false;
            }
            ((firstOfSpeed || otherStyle) && kept.size() < 10 ? kept : dropped).push_back(r);
        }
    }
    else
    {
        SortRecipes(&list, 5, true, 0, 0, 0);
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            // Counts the recipes of the same style further up, including dropped ones, so the two
            // best placed of each style remain, up to 12 in total.
            int same = 0;
            for (std::size_t k = 0; k < i; ++k)
                same += RecipeStyle(list[k]) == RecipeStyle(list[i]);
            (same < 2 && kept.size() < 12 ? kept : dropped).push_back(list[i]);
        }
    }
    for (CRecipe* r : dropped)
        delete r;
    list = kept;
}

// Stores the rating and copies the eight violation bits into the recipe's flags, where later steps
// look for recipes worth repairing. Bits are set but not cleared, so flags from an earlier scoring
// stay. An extraFlag of -1 adds none.
void CPredictor::ScoreAndFlag(CVekfile* run, CRecipe* recipe, int extraFlag)
{
    int violations = 0;
    recipe->SetPredictionRating(ScoreRecipe(run, recipe, &violations, 0));
    for (int bit = 0; bit < 8; ++bit)
        if (violations & (1 << bit))
            recipe->SetPredictionZoneFlag(bit, 1);
    if (extraFlag >= 0)
        recipe->SetPredictionZoneFlag(extraFlag, 1);
}

// For each speed and style, corrects the zones until the predicted probe follows the target
// profile, and puts the result and its variants into m_scoredRecipes. Returns false when a
// prediction gives no run, and then the whole search stops.
bool CPredictor::BuildTargetProfiles(const CRecipe* base)
{
    int first = -1;
    int last = -1;
    const int n = base->GetOvenSettings().GetZoneCount();
    if (!GetHeatedZoneRange(&first, &last))
    {
        // Without a known heated range the zones from index 2 to the last but one are used, held
        // inside the recipe's zones.
        first = std::min(2, n - 1);
        last = std::max(0, n - 2);
    }
    const int probe = std::max(0, GetReferenceProbe());
    Trace("ErrorAdjustment");
    for (int b = 0; b < GetCandidateLineSpeedCount(); ++b)
    {
        const double speed = GetCandidateLineSpeed(b);
        int style = 0;
        do
        {
            std::unique_ptr<CTargetProfile> target(BuildTargetProfile(probe, speed, style));
            // Has to come before the loop, which reads the band through GetTargetZoneLimits. The
            // band keeps its values when the target is adjusted later.
            SetZoneLimitsFromTarget(target.get(), speed);
            std::vector<double> zoneTargets = GetZoneTargetTemperatures(target.get(), speed, true);
            std::unique_ptr<CRecipe> w(base->Clone());
            SetLineSpeedOf(w.get(), speed);
            bool corrected = false;
            // Runs once, and a second time with an adjusted target if the first result violates a
            // limit.
            for (;;)
            {
                bool converged = false;
                int violations = 0;
                std::unique_ptr<CVekfile> run;
                for (int iterations = 0; !converged;)
                {
                    run.reset(PredictCandidate(w.get()));
                    if (!run)
                        return false;
                    converged = true;
                    for (int i = first; i <= last && run->GetProbeResult(probe); ++i)
                    {
                        double value = 0;
                        if (i >= static_cast<int>(zoneTargets.size()) ||
                            !run->GetProbeValueAtZoneMiddle(probe, i, value) || value >= DBL_MAX)
                            continue;
                        // The whole error becomes the step: with a target of 180 and a predicted
                        // 172, the zone is raised by 8. Up to one degree of error counts as
                        // reached.
                        const double d = zoneTargets[static_cast<std::size_t>(i)] - value;
                        if (std::fabs(d) <= 1)
                            continue;
                        converged = false;
                        double upper = 0;
                        double lower = 0;
                        GetTargetZoneLimits(i, &upper, &lower);
                        const double bound = d < 0 ? lower : upper;
                        if (!ChangeZoneTemperature(w.get(), i, d, &bound))
                            converged = true;
                    }
                    // Heat from one zone also affects its neighbours, so the corrections may keep
                    // chasing each other. The loop ends after 51 predictions at the latest.
                    if (++iterations > 50)
                        converged = true;
                }
                // Bits 8 to 12 record the style, which RecipeStyle needs in the final filtering.
                ScoreAndFlag(run.get(), w.get(), 8 + style);
                violations = w->GetPredictionZoneFlags() & 0xFF;
                CRecipe* found = w->Clone();
                AddScoredRecipe(found, 0, TRUE);
                // The variants are not predicted at this point. They borrow the rating of the
                // recipe they were made from.
                auto addVariant = [&](CRecipe* variant) {
                    variant->SetPredictionRating(found->GetPredictionRating());
                    AddScoredRecipe(variant, 0, TRUE);
                };
                CRecipe* balanced = w->Clone();
                BalanceZonesBeforePeak(balanced);
                addVariant(balanced);
                CRecipe* adjacent = w->Clone();
                CheckAdjacentZones(adjacent, TRUE);
                addVariant(adjacent);
                if (m_processLimits->m_checkSoak)
                {
                    std::unique_ptr<CRecipe> soak(w->Clone());
                    // The copy goes to the list only if soak zones were found. Otherwise the
                    // unique_ptr frees it.
                    if (BalanceSoakZones(target.get(), speed, soak.get()))
                        addVariant(soak.release());
                }
                if (corrected || violations == 0)
                    break;
                corrected = true;
                AdjustTargetForViolations(target.get(), violations);
                zoneTargets = GetZoneTargetTemperatures(target.get(), speed, true);
            }
        } while (GetNextStyle(style));
    }
    return true;
}

// Translates a range of sample numbers into the zones the product was in, widened by the given
// count on both sides. Returns false with an empty list if no zones can be given.
bool CPredictor::FindZonesOfSamples(const CVekfile* run, int probe, int firstSample, int lastSample, double speed,
                                    int widen, std::vector<int>* zones) const
{
    zones->clear();
    const CProbeResult* trace = run ? run->GetProbeResult(probe) : nullptr;
    const COven* oven = SourceOven(m_sourceRun);
    if (!trace || !oven || firstSample < 0 || lastSample < firstSample)
        return false;
    const double dt = trace->GetSegmentInterval(0).GetMillisecondsAsDouble();
    const double start = trace->GetStartTime().GetMillisecondsAsDouble();
    // Sample times are counted from the start of the trace and shifted by its start time. At 500
    // ms and a start time of 2000 ms, sample 124 lies at 60000 ms. The interval of the first
    // segment is used for the whole trace, so the trace should have one uniform interval.
    int a = FindZoneAtTime(speed, firstSample * dt - start);
    int b = FindZoneAtTime(speed, lastSample * dt - start);
    if (a < 0 || b < 0)
        return false;
    // The first and the last zone of the oven are left out, even after widening.
    a = std::max(1, a - widen);
    b = std::min(oven->GetZoneCount() - 2, b + widen);
    for (int z = a; z <= b; ++z)
        zones->push_back(z);
    return !zones->empty();
}

// The pointer is taken out of the candidate list after the move, because the list's remaining
// recipes are deleted at the end.
void CPredictor::MoveBestCandidates(int keep)
{
    SortRecipes(&m_candidateRecipes, 0, false, 0, 0, 0);
    for (int i = 0; i < keep && !m_candidateRecipes.empty(); ++i)
    {
        AddScoredRecipe(m_candidateRecipes.front(), 0, TRUE);
        m_candidateRecipes.erase(m_candidateRecipes.begin());
    }
    DeleteRecipeList(m_candidateRecipes);
}

// Raises the zones around the peak step by step at each speed and keeps the three best recipes per
// speed. Returns false when a stop ended the work, after freeing the local list.
bool CPredictor::PeakAndTalStep(const CRecipe* r, int referenceProbe)
{
    Trace("Peak and TAL");
    const CRecipePredictionProcessLimits& l = *m_processLimits;
    double level = l.m_liquidusTemperature.GetCelsius();
    const double peakTarget =
        l.m_useTargetPeakTemperature ? l.m_targetPeakTemperature.GetCelsius() : l.GetPeakMidPoint().GetCelsius();
    int first = -1;
    int last = -1;
    const bool range = GetHeatedZoneRange(&first, &last) != FALSE;
    const int zoneCount = r->GetOvenSettings().GetZoneCount();
    for (int b = 0; b < GetCandidateLineSpeedCount(); ++b)
    {
        const double speed = GetCandidateLineSpeed(b);
        std::vector<CRecipe*> local;
        for (int pass = 0; pass < 2; ++pass)
        {
            std::unique_ptr<CRecipe> w(r->Clone());
            SetLineSpeedOf(w.get(), speed);
            // Bit 13 lies outside the bits that RecipeStyle reads, so it marks the recipe without
            // giving it a style.
            w->SetPredictionZoneFlag(13, 1);
            if (pass == 0)
            {
                std::unique_ptr<CVekfile> run(PredictCandidate(w.get()));
                if (!run)
                {
                    DeleteRecipeList(local);
                    return false;
                }
                double m = 0;
                // Pass 0 starts from a cooler recipe: with a peak of 262 and a target of 245, each
                // heated zone is lowered by 17, but not below 50. Pass 1 starts from the unlowered
                // recipe and takes in one more zone on each side.
                if (ProbeMaximum(run.get(), referenceProbe, &m) && m > peakTarget && range)
                    for (int z = first; z <= std::min(last, zoneCount - 1); ++z)
                        SetBothSetTemperatures(w.get(), z,
                                               std::max(50.0, ZoneSetTemperature(w.get(), z, false) - (m - peakTarget)),
                                               std::max(50.0, ZoneSetTemperature(w.get(), z, true) - (m - peakTarget)));
            }
            std::unique_ptr<CVekfile> run(PredictCandidate(w.get()));
            if (!run)
            {
                DeleteRecipeList(local);
                return false;
            }
            run->SetLineSpeed(speed, 0);
            double m = 0;
            // If the probe stays below liquidus there would be no samples above the level to find
            // zones from, so the level drops to 40 below the maximum: 190 gives 150.
            if (ProbeMaximum(run.get(), referenceProbe, &m) && m < level)
                level = m - 40;
            double seconds = 0;
            int a = -1;
            int z = -1;
            std::vector<int> zones;
            if (GetTimeAbove(run->GetProbeResult(referenceProbe), level, &seconds, &a, &z) && a >= 0 &&
                FindZonesOfSamples(run.get(), referenceProbe, a, z, speed, pass, &zones))
            {
                const std::vector<double> steps(zones.size(), GetAdjustmentStep());
                const std::vector<double> bounds(zones.size(), kRaiseBound);
                // Worse scores do not end this run. The zones are driven up to 300 and the sorting
                // below picks the best states on the way.
                GreedySearch(w.get(), zones, steps, bounds, speed, false, false);
            }
            // The clones are saved before the candidates are deleted, so that the next pass starts
            // with an empty candidate list.
            AppendClones(local, m_candidateRecipes);
            DeleteRecipeList(m_candidateRecipes);
            if (IsStopRequested())
            {
                DeleteRecipeList(local);
                return false;
            }
        }
        ScoreRecipes(local);
        SortRecipes(&local, 0, false, 0, 0, 0);
        for (std::size_t i = 0; i < local.size(); ++i)
            if (i < 3)
                AddScoredRecipe(local[i], 0, TRUE);
            else
                delete local[i];
        // The pointers now belong to m_scoredRecipes or are deleted, so the local list must forget
        // them.
        local.clear();
        if (IsStopRequested())
            return false;

        // With a fixed time above liquidus, the front recipe is also varied by heating the zones
        // above liquidus and cooling those above the maximum peak, which widens the peak without
        // raising it as much.
        if (l.m_useTargetTimeAboveLiquidus && !m_scoredRecipes.empty() && m_scoredRecipes.front())
        {
            std::unique_ptr<CRecipe> c(m_scoredRecipes.front()->Clone());
            int a = -1;
            int bz = -1;
            int pa = -1;
            int pb = -1;
            if (c->FindZonesAbove(l.m_liquidusTemperature.GetCelsius(), a, bz) &&
                c->FindZonesAbove(l.m_maximumPeakTemperature.GetCelsius(), pa, pb))
            {
                std::vector<int> zones;
                std::vector<double> steps;
                std::vector<double> bounds;
                // Starts one zone before the first one above liquidus, but not below zone 0.
                for (int z = std::max(0, a - 1); z <= bz; ++z)
                {
                    // The peak zones are cooled only if both lie within the range being changed.
                    // They go down in steps of 5 to 200, while the others go up towards 300.
                    const bool peakZone = (z == pa || z == pb) && a - 1 <= pa && pa <= bz && a - 1 <= pb && pb <= bz;
                    zones.push_back(z);
                    steps.push_back(peakZone ? -5.0 : GetAdjustmentStep());
                    bounds.push_back(peakZone ? 200.0 : kRaiseBound);
                }
                GreedySearch(c.get(), zones, steps, bounds, speed, false, false);
                if (IsStopRequested())
                    return false;
                MoveBestCandidates(1);
            }
        }
    }
    return true;
}

// Tries to repair the ramp (kind 0) or the soak (kind 1) of one recipe and leaves the results
// among the candidates. It returns true when there is nothing to do, and false when no run is
// predicted or a stop is requested.
bool CPredictor::OptionalStep(const CRecipe* r, int kind, int referenceProbe)
{
    Trace("Optional");
    const CRecipePredictionProcessLimits& l = *m_processLimits;
    std::unique_ptr<CRecipe> c(r->Clone());
    SetLineSpeedOf(c.get(), l.m_conveyorSpeed);
    std::unique_ptr<CVekfile> run(PredictCandidate(c.get()));
    if (!run)
        return false;
    double low = 0;
    double high = 0;
    if (kind == 0)
    {
        low = l.m_rampStartTemperature.GetCelsius();
        high = l.m_rampEndTemperature.GetCelsius();
    }
    else if (kind == 1)
    {
        low = l.m_soakStartTemperature.GetCelsius();
        high = l.m_soakEndTemperature.GetCelsius();
    }
    else
    {
        low = l.m_spikeStartTemperature.GetCelsius();
        high = 2000;
    }
    const CProbeResult* probe = run->GetProbeResult(referenceProbe);
    double seconds = 0;
    int lowFirst = -1;
    int lowLast = -1;
    int highFirst = -1;
    int highLast = -1;
    // The time between the two levels can be measured only if the probe reaches both, the upper
    // one later than the lower.
    if (!probe || !GetTimeAbove(probe, low, &seconds, &lowFirst, &lowLast) || lowFirst < 0 ||
        !GetTimeAbove(probe, high, &seconds, &highFirst, &highLast) || highFirst <= lowFirst)
        return true;
    const double dt = probe->GetSegmentInterval(0).GetMillisecondsAsDouble();
    const double duration = (highFirst - lowFirst) * dt;
    if (duration <= 0)
        return true;
    bool marked = false;
    if (kind == 0 || kind == 2)
    {
        const double rate = (high - low) / duration;
        const double target = kind == 0 ? l.m_targetRampRate : l.m_targetSpikeRate;
        if (std::fabs(rate - target) <= 1e-9)
            return true;
        // A rate below the target marks the recipe for more heat. Going from 40 to 150 in 55000 ms
        // is 0.002 degrees per millisecond.
        marked = rate < target;
    }
    else
    {
        const double soak = l.m_maximumSoakTime.GetMillisecondsAsDouble();
        if (duration == soak)
            return true;
        // A soak shorter than the maximum raises the first zone and lowers the others, which lets
        // the product reach the soak start sooner and the soak end later.
        marked = duration < soak;
    }
    // When a speed range is searched, the speed alone is varied here, and the zones stay as they
    // are.
    if (l.m_useConveyorSpeedRange)
    {
        for (int b = 0; b < 5; ++b)
        {
            CRecipe* copy = c->Clone();
            SetLineSpeedOf(copy, GetCandidateLineSpeed(b));
            AddCandidate(copy);
        }
        return true;
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        // Both passes start from the untouched recipe. The second takes in two more zones on each
        // side.
        std::unique_ptr<CRecipe> fresh(r->Clone());
        SetLineSpeedOf(fresh.get(), l.m_conveyorSpeed);
        std::vector<int> zones;
        if (!FindZonesOfSamples(run.get(), referenceProbe, lowFirst, highFirst, l.m_conveyorSpeed, 2 * pass, &zones))
            continue;
        std::vector<double> steps(zones.size());
        std::vector<double> bounds(zones.size());
        MakeSteps(kind, static_cast<int>(zones.size()), marked, steps.data(), bounds.data());
        GreedySearch(fresh.get(), zones, steps, bounds, l.m_conveyorSpeed, true, false);
        if (IsStopRequested())
            return false;
    }
    return true;
}

// Lowers the heated zones of good recipes as long as the score does not fall. With limit set, it
// does the same under the maximum difference between zones. The results are collected as
// candidates, and the list itself is only read.
bool CPredictor::DescendStep(std::vector<CRecipe*>& list, bool limit)
{
    Trace(limit ? "Limit" : "Cool");
    int first = -1;
    int last = -1;
    if (!GetHeatedZoneRange(&first, &last))
        return true;
    const int count = limit ? std::min<int>(10, static_cast<int>(list.size())) : static_cast<int>(list.size());
    for (int i = 0; i < count; ++i)
    {
        const CRecipe* recipe = list[static_cast<std::size_t>(i)];
        if (!recipe)
            continue;
        // Cooling is tried for ratings above 50. Under the zone step limit, 20 is enough, and with
        // more than 10 recipes the first 10 are taken whatever their rating.
        const double threshold = limit ? (list.size() > 10 ? -DBL_MAX : 20.0) : 50.0;
        if (recipe->GetPredictionRating() <= threshold)
            continue;
        std::unique_ptr<CRecipe> start(recipe->Clone());
        // The start is brought within the allowed differences first, because GreedySearch collects
        // only recipes that keep to them.
        if (limit)
            LimitZoneSteps(start.get());
        std::vector<int> zones;
        for (int z = first; z <= last; ++z)
            zones.push_back(z);
        const std::vector<double> steps(zones.size(), -static_cast<double>(GetAdjustmentStep()));
        const std::vector<double> bounds(zones.size(), kLowerBound);
        GreedySearch(start.get(), zones, steps, bounds, start->GetLineSpeed().GetSpeed(0), true, limit);
        if (IsStopRequested())
            return false;
    }
    return true;
}

// Keeps the hottest zone and pulls the others towards it, so that the peak setting survives.
void CPredictor::LimitZoneSteps(CRecipe* recipe) const
{
    int first = -1;
    int last = -1;
    int hottest = 0;
    int unused = 0;
    if (!recipe || !GetHeatedZoneRange(&first, &last) || !recipe->FindHottestZones(hottest, unused))
        return;
    hottest = std::clamp(hottest, first, last);
    const double limit = m_maximumZoneSettingDifference;
    auto clampTo = [&](int zone, int towards) {
        for (bool second : {false, true})
        {
            const double reference = ZoneSetTemperature(recipe, towards, second);
            const double value = ZoneSetTemperature(recipe, zone, second);
            const double clamped = std::clamp(value, reference - limit, reference + limit);
            // Both values have to be written together, so the one that is not being changed is
            // read again and passed through.
            if (clamped != value)
                SetBothSetTemperatures(recipe, zone, second ? ZoneSetTemperature(recipe, zone, false) : clamped,
                                       second ? clamped : ZoneSetTemperature(recipe, zone, true));
        }
    };
    // Works outwards from the hottest zone, because each zone is measured against a neighbour that
    // is already final. With a limit of 40 and a hottest zone of 250, neighbours at 180 and 100
    // become 210 and 170.
    for (int z = hottest - 1; z >= first; --z)
        clampTo(z, z + 1);
    for (int z = hottest + 1; z <= last; ++z)
        clampTo(z, z - 1);
}

// If the best recipe still violates a peak limit, a copy with its hottest zone changed by 5
// degrees is added beside it. The list has to be sorted before the call, so that entry 0 is the
// best, and again when it returns true.
bool CPredictor::TryPeakZoneNudges()
{
    CRecipe* best = GetRecipe(0);
    int hottest = 0;
    int unused = 0;
    if (!best || !(best->GetPredictionZoneFlags() & (16 | 32)) || !best->FindHottestZones(hottest, unused))
        return false;
    CRecipe* copy = best->Clone();
    const double delta = (best->GetPredictionZoneFlags() & 16) ? 5 : -5;
    ChangeZoneTemperature(copy, hottest, delta, nullptr);
    std::unique_ptr<CVekfile> run(PredictCandidate(copy));
    if (!run)
    {
        delete copy;
        return false;
    }
    ScoreAndFlag(run.get(), copy, -1);
    AddRecipe(copy, FALSE);
    return true;
}

// Gives a smoothed starting recipe for the peak step when no soak is checked, otherwise null, and
// the caller then uses the base recipe. The caller owns the result.
CRecipe* CPredictor::ShapeSoakZones(const CRecipe* r) const
{
    if (!r || (m_processLimits && m_processLimits->m_checkSoak))
        return nullptr;
    CRecipe* copy = r->Clone();
    BalanceZonesBeforePeak(copy);
    int first = -1;
    int last = -1;
    // Cuts the set temperatures down to full tens, 187 to 180, but leaves the last heated zone
    // alone.
    if (GetHeatedZoneRange(&first, &last))
        for (int z = first; z < last; ++z)
            SetBothSetTemperatures(copy, z, std::trunc(ZoneSetTemperature(copy, z, false) / 10) * 10,
                                   std::trunc(ZoneSetTemperature(copy, z, true) / 10) * 10);
    return copy;
}

// Runs the steps in a fixed order: target profiles, peak and time above liquidus, ramp and soak,
// cooling, zone step limit, rounding and final selection. The first three collect in
// m_scoredRecipes, the later ones in m_recipes. With an unusable source run or no limits the steps
// are skipped, yet completion is still reported and TRUE returned.
BOOL CPredictor::SearchEasyRecipes()
{
    m_searchMode = 3;
    DeleteRecipeList(m_candidateRecipes);
    DeleteRecipeList(m_scoredRecipes);
    DeleteRecipeList(m_recipes);
    // Frees the candidates only. Recipes already in the other two lists stay there until the next
    // search.
    auto stopped = [&]() {
        DeleteRecipeList(m_candidateRecipes);
        return FALSE;
    };
    if (IsSourceRunUsable() && m_processLimits)
    {
        CRecipePredictionProcessLimits& l = *m_processLimits;
        l.m_useLimitMidPoint = m_useLimitMidPoint;
        // Runs sampled more slowly than every 500 ms are resampled to it.
        const CProbeResult* first = m_sourceRun->GetProbeResult(0);
        // Decided by the first probe but applied to every probe, and it changes the source run
        // itself. One uniform segment is also what FindZonesOfSamples relies on.
        if (first && first->GetSegmentInterval(0).GetMilliseconds() > 500)
            for (int p = 0; p < m_sourceRun->GetProbeCount(); ++p)
                ResampleProbeToOneSegment(m_sourceRun->GetProbeResult(p), CMilliseconds(500));
        std::unique_ptr<CRecipe> base(m_sourceRun->GetRecipe()->Clone());
        base->ClearTexts();
        // Used only as a test: if even the unchanged recipe cannot be predicted, the search ends
        // before any step.
        std::unique_ptr<CVekfile> initial(PredictCandidate(base.get()));
        if (!initial)
            return stopped();
        ClampToZoneLimits(base.get());
        const int reference = std::max(0, GetReferenceProbe());
        NotifyStatus(1);
        // A set bit in the mask skips a step: 1 the target profiles, 2 the peak step, 4 the
        // cooling.
        if (!(m_searchMask & 1) && !BuildTargetProfiles(base.get()))
            return stopped();
        NotifyStatus(2);
        if (!(m_searchMask & 2))
        {
            std::unique_ptr<CRecipe> soak(ShapeSoakZones(base.get()));
            if (!PeakAndTalStep(soak ? soak.get() : base.get(), reference))
                return stopped();
        }
        NotifyStatus(3);
        if (m_sourceRun->GetProbeResult(reference))
            for (const auto& [check, kind, bit] : {std::tuple<int, int, int>{l.m_checkRamp, 0, 2},
                                                   std::tuple<int, int, int>{l.m_checkSoak, 1, 4}})
            {
                if (!check)
                    continue;
                // The end is fixed before the loop, so recipes that the loop adds behind it are
                // not taken up again.
                const int end = static_cast<int>(m_scoredRecipes.size()) - 1;
                for (int i = FindNextFlaggedRecipe(m_scoredRecipes, -1, end, bit); i >= 0;
                     i = FindNextFlaggedRecipe(m_scoredRecipes, i, end, bit))
                {
                    // Works on a clone, because the list is changed before the next round.
                    std::unique_ptr<CRecipe> r(m_scoredRecipes[static_cast<std::size_t>(i)]->Clone());
                    if (!OptionalStep(r.get(), kind, reference))
                        return stopped();
                    SortRecipes(&m_candidateRecipes, 0, false, 0, 0, 0);
                    // Each flagged recipe contributes at most its best candidate, and the rest are
                    // deleted.
                    MoveFirstRecipe(&m_candidateRecipes, &m_scoredRecipes);
                    DeleteRecipeList(m_candidateRecipes);
                }
            }
        NotifyStatus(4);
        AddRecipes(m_scoredRecipes);
        // The recipes now belong to m_recipes, so the list is emptied without deleting them.
        m_scoredRecipes.clear();
        SortAndRemoveSimilar(&m_recipes);
        if (!(m_searchMask & 4))
        {
            if (!DescendStep(m_recipes, false))
                return stopped();
            SortRecipes(&m_candidateRecipes, 0, false, 0, 0, 0);
            AddRecipes(m_candidateRecipes);
            m_candidateRecipes.clear();
        }
        NotifyStatus(5);
        int status = 5;
        if (IsZoneStepLimitOn())
        {
            if (!DescendStep(m_recipes, true))
                return stopped();
            SortRecipes(&m_candidateRecipes, 0, false, 0, 0, 0);
            AddRecipes(m_candidateRecipes);
            m_candidateRecipes.clear();
            // The zone step limit is an extra stage, so the status numbers after it move up by
            // one: 6 and 7 instead of 5 and 6.
            status = 6;
        }
        NotifyStatus(status);
        RoundSetTemperatures(m_recipes);
        // Rounding can make two recipes alike, so duplicates are removed again. The scoring
        // follows because the rounded temperatures are no longer the ones that were rated.
        SortAndRemoveSimilar(&m_recipes);
        NotifyStatus(status + 1);
        ScoreRecipes(m_recipes);
        if (IsStopRequested())
            return stopped();
    }
    const bool byLineSpeed = m_processLimits ? m_processLimits->m_useConveyorSpeedRange != 0 : true;
    int first = -1;
    int last = -1;
    GetHeatedZoneRange(&first, &last);
    // The same order is needed several times, as each step that adds or filters recipes disturbs
    // it.
    auto sort = [&]() { SortRecipes(&m_recipes, 0, !byLineSpeed, 2, first, last); };
    sort();
    if (TryPeakZoneNudges())
    {
        SortAndRemoveSimilar(&m_recipes);
        sort();
    }
    if (IsStopRequested())
        return stopped();
    if (m_filterRecipes)
    {
        FilterFinalRecipes(m_recipes);
        // FilterFinalRecipes leaves its own order behind, while the cut to 50 and the weak-recipe
        // test both count from the front.
        sort();
    }
    KeepFirst(&m_recipes, kMaximumResults);
    DropWeakRecipes(m_recipes);
    Trace("Final Recipes:");
    NotifyComplete();
    return TRUE;
}

// Requires an oven, a recipe, at least one probe and oven type code 0. More than two zones are
// needed because the first and last are left out of several steps. A recipe with no set
// temperature above 0 gives nothing to start from.
bool CPredictor::IsSourceRunUsable() const
{
    const CProcessFile* file = m_sourceRun ? m_sourceRun->GetProcessFile() : nullptr;
    const COven* oven = file ? file->GetOven() : nullptr;
    const CRecipe* recipe = file ? file->GetRecipe() : nullptr;
    if (!oven || !recipe || m_sourceRun->GetProbeCount() == 0 || oven->GetOvenTypeCode() != 0 ||
        oven->GetZoneCount() <= 2)
        return false;
    for (int z = 0; z < recipe->GetOvenSettings().GetZoneCount(); ++z)
        if (ZoneSetTemperature(recipe, z, false) > 0 || ZoneSetTemperature(recipe, z, true) > 0)
            return true;
    return false;
}
