// Line-speed optimisation: what the run would have looked like at another
// conveyor speed, worked out from the unchanged copy of the run held as its
// first overlay and the recipe's process-optimisation record.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/process_optimisation.h"
#include "kalvix/model/recipes/recipe.h"

#include <algorithm>
#include <cmath>

namespace {

// A timed oven stretches times by the factor and slows the line; any other
// oven the other way round. The factor 1 leaves everything as recorded.
struct SSpeedScale {
    // One plus the change in percent over 100: a change of 25 gives 1.25, a change of -20 gives
    // 0.8.
    double factor = 1.0;
    bool timed = false;
    // With factor 1.25, 1000 ms becomes 1250 ms in a timed oven and 800 ms in any other.
    double Time(double t) const { return timed ? t * factor : t / factor; }
    double Speed(double s) const { return timed ? s / factor : s * factor; }
    // A scaled duration in whole milliseconds, at least 1 ms.
    long long Duration(const CMilliseconds& t) const
    {
        // Rounded to the nearest millisecond. The lower limit matters for sample intervals: at 0
        // ms, the next segment would start at the same time as the one before it.
        const double scaled = RoundToDecimals(Time(static_cast<double>(t.GetMilliseconds())), 0);
        return std::max(1LL, static_cast<long long>(scaled));
    }
};

struct SSpeedChangeParts {
    CVekfile* original = nullptr;
    COven* oven = nullptr;
    CRecipe* recipe = nullptr;
};

// On false, some pointers may already be filled in, so the parts may be used only after true. Both
// callers check this before they change anything.
bool GetSpeedChangeParts(const CVekfile& run, SSpeedChangeParts& parts)
{
    CProcessFile* file = run.GetProcessFile();
    parts.original = run.GetOverlay(0);
    parts.oven = file ? file->GetOven() : nullptr;
    parts.recipe = file ? file->GetRecipe() : nullptr;
    return parts.original && parts.oven && parts.recipe;
}

// Zone i + 1 takes the record's duration i, when the record has one per zone.
void SetZoneDurations(COven& oven, const CProcessOptimisation& record, const SSpeedScale& scale)
{
    // On a mismatch, no zone is touched, so the oven never ends up with a mix of old and new
    // durations.
    const int zones = oven.GetZoneCount(0, 1);
    if (static_cast<int>(record.m_times.size()) != zones)
        return;
    for (int i = 0; i < zones; ++i)
        if (CZone* zone = oven.GetZone(i + 1))
            zone->SetDuration(CMilliseconds(scale.Duration(record.m_times[static_cast<std::size_t>(i)])));
    // Done once, after the last duration is in place.
    oven.RecalculateZonePositions();
}

// The record's start time, scaled, becomes the run's oven start and the
// recipe's start by time.
void SetStartFromRecord(CVekfile& run, CRecipe& recipe, const CProcessOptimisation& record, const SSpeedScale& scale)
{
    // The cast drops the fraction, unlike Duration, and there is no lower limit: 1001 ms at factor
    // 1.25 in an oven that is not timed gives 800.8, stored as 800, and a start of 0 stays 0.
    const CMilliseconds start(
        static_cast<long long>(scale.Time(static_cast<double>(record.m_firstTime.GetMilliseconds()))));
    run.SetOvenStartOffset(start);
    COvenStart& ovenStart = recipe.GetOvenStart();
    ovenStart.SetStartMode(5);
    ovenStart.SetStartType(1);
    ovenStart.SetTime(start);
    ovenStart.SetDistance(CMillimeters(run.DurationToDistance(start), kLengthMillimeters));
}

}  // namespace

// Works from the overlay and the record, not from the run's present times, so repeated calls do
// not add up: a change of 10 followed by one of 20 gives factor 1.2, not 1.32. False means nothing
// was changed.
bool CVekfile::ApplySpeedChange()
{
    SSpeedChangeParts parts;
    if (!GetSpeedChangeParts(*this, parts))
        return false;
    CProcessOptimisation& record = parts.recipe->GetProcessOptimisation();
    // At -100 % or below the line would stand still or run backwards.
    if (record.m_nSpeedChange <= -100)
        return false;
    // The check above keeps the factor greater than zero, so neither division in the scale can
    // meet a zero.
    const SSpeedScale scale{record.m_nSpeedChange / 100.0 + 1.0, IsTimedOvenType(parts.oven->GetOvenTypeCode())};

    // Probes are paired by index; those beyond the shorter list keep their present values.
    const std::size_t probes = std::min(m_aProbeResults.size(), parts.original->m_aProbeResults.size());
    for (std::size_t i = 0; i < probes; ++i) {
        CProbeResult* probe = m_aProbeResults[i];
        const CProbeResult* source = parts.original->m_aProbeResults[i];
        if (!probe || !source || probe->GetSampleIntervalCount() != source->GetSampleIntervalCount())
            continue;
        for (int j = 0; j < source->GetSampleIntervalCount(); ++j) {
            const CSampleInterval* from = source->GetSampleIntervalSegment(j);
            CSampleInterval* to = probe->GetSampleIntervalSegment(j);
            if (!from || !to)
                continue;
            // Starting from a copy of the recorded segment carries over whatever is not rescaled
            // below.
            CSampleInterval rebuilt(*from);
            rebuilt.SetInterval(CMilliseconds(scale.Duration(from->GetInterval())));
            if (j == 0) {
                rebuilt.SetStartTime(CMilliseconds(static_cast<long long>(
                    RoundToDecimals(scale.Time(static_cast<double>(from->GetStartTime().GetMilliseconds())), 0))));
            } else {
                // Later segments are placed by counting samples, not by scaling their start, so
                // that rounded intervals leave no gap or overlap. With 50 ms intervals and a
                // segment starting 5000 ms after the previous one, 100 samples lie between; at
                // factor 1.1 the interval rounds to 45 ms and the segment starts 4500 ms later,
                // not 4545. This relies on segment j - 1 having been rewritten already, so the
                // loop must run upwards.
                const CSampleInterval* fromBefore = source->GetSampleIntervalSegment(j - 1);
                const CSampleInterval* toBefore = probe->GetSampleIntervalSegment(j - 1);
                const long long step = fromBefore->GetInterval().GetMilliseconds();
                const long long samples =
                    step > 0 ? (from->GetStartTime() - fromBefore->GetStartTime()).GetMilliseconds() / step : 0;
                rebuilt.SetStartTime(toBefore->GetStartTime() +
                                     CMilliseconds(samples * toBefore->GetInterval().GetMilliseconds()));
            }
            *to = rebuilt;
        }
        // RestoreFromOptimisation takes the offset back from the overlay.
        probe->SetAlignmentOffset(CMilliseconds(0));
        probe->InvalidateCache();
    }
    if (parts.recipe->GetOvenSettings().GetZoneCount() > 0)
        SetZoneDurations(*parts.oven, record, scale);
    CLineSpeed& speed = parts.recipe->GetLineSpeed();
    // A recorded speed of practically zero counts as none, and the recipe keeps its own.
    if (speed.GetSpeedCount() > 0 && std::fabs(record.m_dLineSpeed) > 1e-9)
        speed.SetFirstSpeed(scale.Speed(record.m_dLineSpeed));
    SetStartFromRecord(*this, *parts.recipe, record, scale);
    return true;
}

bool CVekfile::RestoreFromOptimisation()
{
    SSpeedChangeParts parts;
    if (!GetSpeedChangeParts(*this, parts))
        return false;
    CProcessOptimisation& record = parts.recipe->GetProcessOptimisation();
    const std::size_t probes = std::min(m_aProbeResults.size(), parts.original->m_aProbeResults.size());
    for (std::size_t i = 0; i < probes; ++i) {
        CProbeResult* probe = m_aProbeResults[i];
        const CProbeResult* source = parts.original->m_aProbeResults[i];
        if (!probe || !source)
            continue;
        // Times and temperatures are restored independently: a probe whose segment count differs
        // can still get its temperatures back.
        if (probe->GetSampleIntervalCount() == source->GetSampleIntervalCount()) {
            for (int j = 0; j < source->GetSampleIntervalCount(); ++j)
                if (const CSampleInterval* from = source->GetSampleIntervalSegment(j))
                    *probe->GetSampleIntervalSegment(j) = *from;
            probe->SetAlignmentOffset(source->GetAlignmentOffset());
        }
        // The recorded temperatures back, where both hold as many.
        CMeasurements* values = probe->GetRawMeasurements();
        const CMeasurements* recorded = source->GetRawMeasurements();
        if (probe->GetMeasurementType() == 0 && source->GetMeasurementType() == 0 && values && recorded &&
            values->GetCount() == recorded->GetCount()) {
            // Comes before the write pointer is fetched, so that the copy does not land in values
            // shared with another holder.
            values->Unshare();
            std::copy_n(recorded->GetValuePointer(0), recorded->GetCount(), values->GetValuePointer(0));
        }
        probe->InvalidateCache();
    }
    COvenSettings& settings = parts.recipe->GetOvenSettings();
    for (int zone = 0; zone < settings.GetZoneCount(); ++zone)
        settings.SetZoneTemperatures(zone, CDegreesC(0.0, kUnitCelsius), CDegreesC(0.0, kUnitCelsius));
    // Factor 1 returns times as recorded, though Duration still raises a recorded zone duration of
    // 0 to 1 ms.
    const SSpeedScale unchanged;
    SetZoneDurations(*parts.oven, record, unchanged);
    // A later ApplySpeedChange then works with factor 1 until a new change is entered. The
    // recorded times and speed stay in the record for reuse.
    record.m_nSpeedChange = 0;
    parts.recipe->GetLineSpeed().SetFirstSpeed(record.m_dLineSpeed);
    SetStartFromRecord(*this, *parts.recipe, record, unchanged);
    return true;
}
