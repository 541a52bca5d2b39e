// The oven start of a run and what moves with it: the run's overlays and
// tolerance curves on their own sample grids, the time-stamped items, the
// logger's trigger as a start, padding and trimming of the probes' times.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/slope_marker.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

// Half up, the sign kept.
long long RoundStartToMultiple(long long value, long long step)
{
    // A step of 0 means the run has no common interval to round to, so the value passes through
    // unchanged.
    if (step <= 0)
        return value;
    // Rounding works on the magnitude so that negative starts mirror positive ones; integer
    // division of the signed value would pull them toward zero.
    const long long magnitude = value < 0 ? -value : value;
    // With step 500, 1250 gives (1250 + 250) / 500 = 3, hence 1500, while 1249 gives 2, hence
    // 1000; -1250 becomes -1500.
    const long long rounded = (magnitude + step / 2) / step * step;
    return value < 0 ? -rounded : rounded;
}

// Yields 0 when the run's samples share no single interval, which RoundStartToMultiple takes as
// "do not round".
long long CommonTemperatureStep(const CVekfile& run)
{
    CMilliseconds interval;
    return run.GetCommonSampleInterval(interval, 0) ? interval.GetMilliseconds() : 0;
}

// Null when either the process file or its recipe is absent, so callers must test the result.
CRecipe* RecipeOf(const CVekfile& run)
{
    const CProcessFile* file = run.GetProcessFile();
    return file ? file->GetRecipe() : nullptr;
}

// Moves a curve run by delta (with its overlays) and fits its full zoom.
void MoveCurveBy(CVekfile* curve, const CMilliseconds& delta)
{
    // Callers pass the result of a curve lookup directly, or null when there is no recipe.
    if (!curve)
        return;
    // The move is relative to the curve's own start, so its distance from the run that moved is
    // kept.
    curve->SetOvenStartOffset(curve->GetFirstStartTime() + delta, true, false, false);
    curve->UpdateFullZoom();
}

// The shift is new start minus old start and is subtracted: with the start moved from 5000 to
// 8000, a memo at 10000 goes to 7000 and still marks the same moment of the recording.
void ShiftMemo(CMemo& memo, const CMilliseconds& shift)
{
    memo.m_positionTime -= shift;
    memo.m_endTime -= shift;
}

// Bridges a gap of less than one interval (r) before the probe's first
// recorded sample, n padded samples of interval i lying in front of it.
void BridgeLeadingGap(CProbeResult& probe, long long n, long long i, long long r)
{
    // Raw and edited series each get the extra sample if they hold data, so that one index keeps
    // meaning the same sample in both.
    const double one = kUnsetGap;
    if (CMeasurements* raw = probe.GetRawMeasurements(); raw && raw->GetCount() > 0)
        raw->InsertAt(0, &one, 1);
    if (CMeasurements* edited = probe.GetEditedMeasurements(); edited && edited->GetCount() > 0)
        edited->InsertAt(0, &one, 1);
    // With n = 3, i = 1000 and r = 400, the padding lies at 0, 1000 and 2000, the bridge holds
    // sample 3 at 3000 with a step of 400, and the recorded samples resume from index 4 at 3400.
    const CSampleInterval bridge(CMilliseconds(r), static_cast<unsigned>(n), CMilliseconds(n * i));
    const CSampleInterval resume(CMilliseconds(i), static_cast<unsigned>(n + 1), CMilliseconds(n * i + r));
    // Segment 0 covers the padding. Inserting at 1 and then 2 pushes segments already there to 3
    // and beyond; a probe with one segment simply gets both appended.
    for (const auto& [index, segment] : {std::pair{1, &bridge}, std::pair{2, &resume}}) {
        if (index < probe.GetSampleIntervalCount())
            probe.InsertSegment(index, segment, 0);
        else
            probe.AddSampleInterval(segment);
    }
    // These segments existed before the bridge, so they start r later and one sample further on.
    for (int s = 3; s < probe.GetSampleIntervalCount(); ++s) {
        CSampleInterval* later = probe.GetSampleIntervalSegment(s);
        later->SetStartTime(later->GetStartTime() + CMilliseconds(r));
        later->SetFirstSampleIndex(later->GetFirstSampleIndex() + 1);
    }
    // PadProbeToRange has already added the n whole intervals to the start; this adds the
    // remainder, so the start grows by exactly the time put in front.
    probe.SetStartTime(probe.GetStartTime() + CMilliseconds(r));
    // Anything cached predates the new sample and segments, so it is dropped before the data range
    // is asked for.
    probe.InvalidateCache();
    int firstIndex = 0, length = 0;
    probe.GetDataRange(0, firstIndex, length);
}

// Pads a probe with not-set samples to the run's time range; false (and
// nothing padded at that end) when it would take more than the limit.
bool PadProbeToRange(CProbeResult& probe, const CMilliseconds& runStart, const CMilliseconds& runEnd, bool fillGap,
                     int limit)
{
    // A probe without a time range has nothing to pad, which counts as success.
    CMilliseconds start, end;
    if (!probe.GetTimeRange(start, end, 1, 0))
        return true;
    // Whole intervals that fit in the span: 3400 at 1000 gives 3, leaving 400 for the bridge. A
    // negative span or a zero interval gives 0.
    auto count = [](long long span, long long interval) { return span > 0 && interval > 0 ? span / interval : 0; };
    const long long first = probe.GetSegmentInterval(0).GetMilliseconds();
    const long long gap = start.GetMilliseconds() - runStart.GetMilliseconds();
    const long long n = count(gap, first);
    // A limit of 0 or less means no limit. The test precedes any change, so a refusal here leaves
    // the probe as it was.
    if (limit > 0 && n > limit)
        return false;
    if (n > 0) {
        std::vector<double> unset(static_cast<std::size_t>(n), kUnsetGap);
        // Edited values are passed only when the probe has them, so padding does not supply an
        // edited series to a probe without one.
        probe.PrependValues(unset.data(), probe.HasEditedMeasurements() ? unset.data() : nullptr,
                            static_cast<int>(n), 1);
        probe.SetStartTime(probe.GetStartTime() + CMilliseconds(n * first));
        if (fillGap && gap - n * first > 0)
            BridgeLeadingGap(probe, n, first, gap - n * first);
    }
    // Appended samples continue the last segment, so its interval counts here, which may differ
    // from the first one's.
    const long long last = probe.GetSegmentInterval(probe.GetSampleIntervalCount() - 1).GetMilliseconds();
    // The range is read again because padding in front may have changed it since the first
    // reading.
    probe.GetTimeRange(start, end, 1, 0);
    const long long m = count(runEnd.GetMilliseconds() - end.GetMilliseconds(), last);
    // A refusal at this end keeps the padding already put in front.
    if (limit > 0 && m > limit)
        return false;
    for (long long k = 0; k < m; ++k)
        probe.AppendValue(kUnsetGap);
    return true;
}

} // namespace

// Moves the dependants first, by run type, then the run's own start, then its timed items. For
// types 7 and 6 the curve moves whatever the two flags say; for other types the flags decide, and
// a run that is itself an overlay passes nothing on.
bool CVekfile::SetOvenStartOffset(const CMilliseconds& requestedStart, bool toOverlays, bool toToleranceCurves,
                                  bool withAnalyses)
{
    // Must be read before anything moves: the delta and the later shift of the timed items are
    // both measured from it.
    const CMilliseconds old = GetFirstStartTime();
    CMilliseconds newStart = requestedStart;
    CMilliseconds delta = newStart - old;
    CRecipe* recipe = RecipeOf(*this);
    if (m_nRunType == 7) {
        CVekfile* curveRun = GetOverlay(0);
        if (curveRun) {
            // The start snaps to the curve run's sample grid, and delta is then taken again from
            // the rounded start so that run and curves move by the same amount.
            newStart = CMilliseconds(RoundStartToMultiple(newStart.GetMilliseconds(), CommonTemperatureStep(*curveRun)));
            delta = newStart - old;
            // As type 0 the curve run takes the general branch and moves only itself and its
            // overlays; as type 6 it would also move its recipe's first tolerance curve. It leaves
            // here as type 6.
            curveRun->SetRunType(0);
            curveRun->SetOvenStartOffset(curveRun->GetFirstStartTime() + delta, true, false, false);
            curveRun->SetRunType(6);
            MoveCurveBy(recipe ? recipe->GetToleranceCurve(0) : nullptr, delta);
        }
    } else if (m_nRunType == 6) {
        // Here the requested start is used as it stands, without rounding to a grid.
        MoveCurveBy(recipe ? recipe->GetToleranceCurve(0) : nullptr, delta);
    } else if (!m_bIsOverlay) {
        if (toOverlays) {
            for (CVekfile* overlay : m_aOverlays) {
                if (!overlay)
                    continue;
                // Each overlay rounds to its own grid, so it can move by a slightly different
                // amount than the run: from 0 to 1250, an overlay sampled every 500 moves by 1500.
                const long long rounded =
                    RoundStartToMultiple(newStart.GetMilliseconds(), CommonTemperatureStep(*overlay));
                overlay->SetOvenStartOffset(overlay->GetFirstStartTime() + CMilliseconds(rounded) - old, false,
                                            false, false);
            }
        }
        if (toToleranceCurves && recipe) {
            const int curves = recipe->GetToleranceCurveCount();
            for (int i = 0; i < curves; ++i) {
                CVekfile* curve = recipe->GetToleranceCurve(i);
                if (!curve)
                    continue;
                // Tolerance curves take the exact delta without rounding, and their full zoom is
                // refitted because their times have changed.
                curve->SetOvenStartOffset(curve->GetFirstStartTime() + delta, false, false, false);
                curve->UpdateFullZoom();
            }
        }
    }
    // This has to come before the timed items are shifted, since that step reads the new start
    // back from the run.
    SetStartTimes(newStart);
    return ShiftTimedItemsToStart(old, withAnalyses);
}

bool CVekfile::ShiftTimedItemsToStart(const CMilliseconds& start, bool withAnalyses)
{
    // An overlay's own timed items stay where they are; this still reports success.
    if (m_bIsOverlay)
        return true;
    // The argument is the start before the change, so the difference is positive when the start
    // moved later.
    return ShiftTimedItems(GetFirstStartTime() - start, withAnalyses);
}

bool CVekfile::ShiftTimedItems(const CMilliseconds& shift, bool withAnalyses)
{
    // Nothing moved, so the zooms, memos and recipe are left untouched.
    if (shift.GetMilliseconds() == 0)
        return true;
    for (CZoom& zoom : m_aSavedZooms) {
        zoom.SetStartTime(zoom.GetStartTime() - shift);
        zoom.SetEndTime(zoom.GetEndTime() - shift);
    }
    // The user zoom is changed on a copy and handed back through its setter; in other zoom modes
    // it keeps its times.
    if (m_nZoomMode == 3) {
        CZoom user = m_zoomUser;
        user.SetStartTime(user.GetStartTime() - shift);
        user.SetEndTime(user.GetEndTime() - shift);
        SetUserZoom(user);
    }
    for (CMemo& memo : m_aMemos)
        ShiftMemo(memo, shift);
    for (CSlopeMarker* marker : m_aSlopeMarkers) {
        if (!marker)
            continue;
        marker->m_start.SetTime(marker->m_start.GetTime() - shift);
        marker->m_end.SetTime(marker->m_end.GetTime() - shift);
    }
    CRecipe* recipe = RecipeOf(*this);
    // The remaining items belong to the recipe; without one the shift is already complete.
    if (!recipe)
        return true;
    for (int i = 0; i < recipe->GetMemoCount(); ++i)
        if (CMemo* memo = recipe->GetMemo(i))
            ShiftMemo(*memo, shift);
    for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i) {
        CAnalysisParameters* parameters = recipe->GetAnalysisParameters(i);
        // The flag governs only the area and solar windows. Survey set points and the wave solder
        // reference further down move whenever the start does.
        auto* area = withAnalyses ? dynamic_cast<CAreaUnderCurveAnalysisParameters*>(parameters) : nullptr;
        if (area) {
            area->SetStartTime(area->GetStartTime() - shift);
            area->SetEndTime(area->GetEndTime() - shift);
        }
        // The solar window moves only when it is set (both 0: the whole run).
        auto* solar = withAnalyses ? dynamic_cast<CSolarAnalysisParameters*>(parameters) : nullptr;
        if (solar && solar->StartTime.GetMilliseconds() != 0 && solar->EndTime.GetMilliseconds() != 0) {
            solar->StartTime = solar->StartTime - shift;
            solar->EndTime = solar->EndTime - shift;
        }
        if (auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(parameters))
            for (int p = 0; p < survey->GetSetPointCount(); ++p)
                survey->GetSetPoint(p)->ShiftTimes(shift);
        auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(parameters);
        // A reference time of 0 stands for "not set", the value AdoptProcessFileAlignment writes,
        // and must stay 0 rather than become a real time.
        if (wave && wave->m_referenceTime.GetMilliseconds() != 0)
            wave->m_referenceTime = wave->m_referenceTime - shift;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The logger's trigger

bool CVekfile::HasSingleTriggerType() const
{
    // Without reset parameters the run counts as having a single type, whereas an empty profile
    // does not.
    if (!m_pResetParameters)
        return true;
    const CTriggerProfile* profile = m_pResetParameters->GetTriggerProfile();
    if (profile->GetCount() == 0)
        return false;
    // Types are gathered over all definitions, with type 8 left out. A profile holding nothing but
    // type 8 ends with an empty set and gives false.
    std::set<int> types;
    for (int d = 0; d < profile->GetCount(); ++d) {
        const CTriggerDefinitions* definitions = profile->GetTriggerDefinitions(d);
        for (int q = 0; definitions && q < definitions->GetCount(); ++q) {
            const CTriggerQuantity* quantity = definitions->GetTriggerQuantity(q);
            // Stopping at eight distinct types cannot change the answer, which only depends on
            // whether there is exactly one.
            if (quantity && quantity->GetTriggerType() != 8 && types.size() < 8)
                types.insert(quantity->GetTriggerType());
        }
    }
    return types.size() == 1;
}

// Moves the run's start date back by the time the temperature took to reach the trigger level.
// Each call subtracts again, so it must run once per recording.
void CVekfile::FindTemperatureTriggerTime()
{
    const CTriggerDefinitions* definitions =
        m_pResetParameters ? m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0) : nullptr;
    const CTriggerQuantity* quantity =
        definitions && definitions->GetCount() > 0 ? definitions->GetTriggerQuantity(0) : nullptr;
    const int type = quantity ? quantity->GetTriggerType() : 0;
    if (type != CTriggerQuantity::typeRising && type != CTriggerQuantity::typeFalling)
        return;
    const double level = quantity->GetTriggerLevel();
    const bool rising = type == CTriggerQuantity::typeRising;
    CMilliseconds crossing(0);
    // The result need not be tested, because the search sets the time to 0 when no probe crosses
    // the level. Times are taken without probe alignment.
    if (IsLoggerType7Or23To26(m_nLoggerType)) {
        GetEarliestTimeAtTemperature(level, crossing, rising, false);
    } else if (m_nLoggerType != 15 && !m_aProbeResults.empty() && m_aProbeResults.front()) {
        // Clearing the time on failure leaves the start date unchanged.
        if (!m_aProbeResults.front()->GetTimeAtValue(level, crossing, rising ? 1 : 0, 0))
            crossing = CMilliseconds(0);
    }
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    crossing.SplitHours(hours, minutes, seconds, milliseconds);
    // Only whole seconds are subtracted: a crossing at 95500 ms takes off 1 minute 35 seconds.
    m_dtStart -= COleDateTimeSpan(0, hours, minutes, seconds);
}

// Counts the distinct types within one definition set, type 8 excluded, where HasSingleTriggerType
// looks across the whole profile. A negative index or an absent set gives 0.
int CVekfile::CountTriggerTypes(int definitionSet) const
{
    if (!m_pResetParameters || definitionSet < 0)
        return 0;
    const CTriggerDefinitions* definitions =
        m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(definitionSet);
    if (!definitions)
        return 0;
    std::set<int> types;
    for (int q = 0; q < definitions->GetCount(); ++q)
        if (const CTriggerQuantity* quantity = definitions->GetTriggerQuantity(q);
            quantity && quantity->GetTriggerType() != 8)
            types.insert(quantity->GetTriggerType());
    return static_cast<int>(types.size());
}

const CTriggerQuantity* CVekfile::GetTriggerQuantity(int definition, int quantity) const
{
    if (!m_pResetParameters)
        return nullptr;
    // With a single trigger type both indices are replaced, so even an out-of-range request
    // returns the first quantity of the first definition.
    if (HasSingleTriggerType()) {
        definition = 0;
        quantity = 0;
    }
    const CTriggerProfile* profile = m_pResetParameters->GetTriggerProfile();
    if (definition < 0 || definition >= profile->GetCount())
        return nullptr;
    const CTriggerDefinitions* definitions = profile->GetTriggerDefinitions(definition);
    if (!definitions || quantity < 0 || quantity >= definitions->GetCount())
        return nullptr;
    return definitions->GetTriggerQuantity(quantity);
}

bool CVekfile::IsSamplingModeOneOrTwo() const
{
    if (!m_pResetParameters)
        return false;
    const int mode = m_pResetParameters->GetSampleProfile()->GetSamplingMode();
    return mode == 1 || mode == 2;
}

bool CVekfile::GetEarliestTimeAtTemperature(double level, CMilliseconds& time, bool rising, bool aligned) const
{
    // Alignment needs both the caller's wish and a non-zero alignment mode.
    const bool useAlignment = aligned && GetAlignmentMode() != 0;
    bool found = false;
    time = CMilliseconds(0);
    for (const CProbeResult* probe : m_aProbeResults) {
        // Probes of types 7 and 17 take no part in the search.
        if (!probe || probe->GetProbeType() == 7 || probe->GetProbeType() == 17)
            continue;
        CMilliseconds crossing;
        if (!probe->GetTimeAtValue(level, crossing, rising ? 1 : 0, 0))
            continue;
        // Offsets come off before the comparison, so they can change the winner: crossings at 5000
        // and 6000 with offsets 0 and 2000 give 4000, from the second probe.
        if (useAlignment)
            crossing = crossing - probe->GetAlignmentOffset();
        // The time starts at 0, which would beat every positive crossing, so the first hit is
        // taken without comparing.
        if (!found || crossing < time)
            time = crossing;
        found = true;
    }
    return found;
}

bool CVekfile::ApplyTriggerAsOvenStart(int direction, const CResetParameters* given)
{
    // The run's own parameters win; the given ones serve only when it has none.
    const CResetParameters* parameters = m_pResetParameters ? m_pResetParameters : given;
    if (!parameters)
        return false;
    const CTriggerDefinitions* definitions = parameters->GetTriggerProfile()->GetCount() > 0
                                                 ? parameters->GetTriggerProfile()->GetTriggerDefinitions(0)
                                                 : nullptr;
    const CTriggerQuantity* quantity =
        definitions && definitions->GetCount() > 0 ? definitions->GetTriggerQuantity(0) : nullptr;
    // Direction 0 needs a trigger of type 2 and searches for a falling crossing; any other
    // direction needs type 1 and a rising one.
    if (!quantity || quantity->GetTriggerType() != (direction == 0 ? 2 : 1))
        return false;
    const double level = quantity->GetTriggerLevel();
    const bool rising = direction != 0;
    // A logger type that enters neither branch below keeps this 0, and the oven start is then set
    // to 0.
    CMilliseconds start(0);
    const int type = m_nLoggerType;
    if (IsLoggerType7Or16To26Except21(type)) {
        if (!GetEarliestTimeAtTemperature(level, start, rising, true))
            return false;
    } else if (type != 15 && type != 21) {
        // These loggers are judged by their first probe alone, so no crossing there means no
        // start, even if another probe crossed the level.
        const CProbeResult* probe = GetProbeResult(0);
        if (!probe || !probe->GetTimeAtValue(level, start, rising ? 1 : 0, 0))
            return false;
        if (GetAlignmentMode() != 0)
            start = start - probe->GetAlignmentOffset();
    }
    // Overlays follow the new start, but tolerance curves and the area and solar windows stay.
    return SetOvenStartOffset(start, true, false, false);
}

// Takes one sample per enabled probe, the first at or above the level counted from the front or
// from the back, and starts the oven at the earliest of those times. For samples 20, 80, 120, 90
// and level 85, forward picks index 2 and backward index 3.
bool CVekfile::SetOvenStartAtLevel(double level, bool forward, bool toOverlays, bool toToleranceCurves,
                                   bool withAnalyses)
{
    const bool useAlignment = GetAlignmentMode() != 0;
    bool found = false;
    CMilliseconds earliest;
    // A multi-logger run numbers its probes globally, so the count and the lookup must use the
    // same scheme.
    const int count = GetProbeCount(false, IsMultiLoggerRun());
    for (int g = 0; g < count; ++g) {
        const CProbeResult* probe = IsMultiLoggerRun() ? GetProbeResultGlobal(g, true) : GetProbeResult(g);
        if (!probe || !probe->IsEnabled())
            continue;
        const int samples = probe->GetSampleCount();
        for (int k = 0; k < samples; ++k) {
            const int i = forward ? k : samples - 1 - k;
            const double value = probe->GetValue(static_cast<unsigned>(i));
            // Unset samples are passed over before the level is compared, so padding never counts
            // as a hit.
            if (IsUnsetSample(value) || value < level)
                continue;
            CMilliseconds at;
            // When the hit has no time the whole probe is dropped; the search does not go on to
            // its next sample.
            if (!probe->GetSampleTime(i, at))
                break;
            if (useAlignment)
                at = at - probe->GetAlignmentOffset();
            if (!found || at < earliest)
                earliest = at;
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    SetOvenStartOffset(earliest, toOverlays, toToleranceCurves, withAnalyses);
    return true;
}

void CVekfile::ResampleAllProbes()
{
    CMilliseconds step;
    GetSmallestProbeInterval(step);
    // Without a usable interval, nothing is resampled.
    if (step.GetMilliseconds() <= 0 || step.GetMilliseconds() == kNoInterval)
        return;
    for (CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        const CMilliseconds start = probe->GetStartTime();
        // The start is taken out while the samples are rebuilt and restored afterwards, so
        // resampling leaves it as it was.
        probe->SetStartTime(CMilliseconds(0));
        probe->Resample(step, 1);
        probe->SetStartTime(start);
    }
}

// Changes the given file, not this run, and only when both sides have an oven and a product.
void CVekfile::AdoptProcessFileAlignment(CProcessFile* file) const
{
    const COven* ownOven = m_pProcessFile ? m_pProcessFile->GetOven() : nullptr;
    if (!ownOven || !m_pProcessFile->GetProduct() || !file || !file->GetOven() || !file->GetProduct())
        return;
    const int type = file->GetOven()->GetOvenTypeCode();
    if (type == 3 || type == 5) {
        file->GetProduct()->SetProbeAlignmentMode(1);
        // The parameter is 0 when both ovens have the same type and 1 when they differ, for
        // example type 3 in the file against type 5 here.
        file->GetProduct()->SetProbeAlignmentParameter(type != ownOven->GetOvenTypeCode() ? 1 : 0);
        return;
    }
    CRecipe* recipe = file->GetRecipe();
    // For other oven types the wave solder reference goes back to "not set", so later shifts leave
    // it alone.
    for (int i = 0; recipe && i < recipe->GetAnalysisParametersCount(); ++i)
        if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(recipe->GetAnalysisParameters(i)))
            wave->m_referenceTime = CMilliseconds(0);
}

// ---------------------------------------------------------------------------
// Shifting, padding and trimming

CMilliseconds CVekfile::DistanceToDuration(double distance) const
{
    double speed = 0.0;
    // An unknown speed and a speed of 0 both give 0, which also keeps the division below defined.
    if (!GetLineSpeed(speed, 0) || speed == 0.0)
        return CMilliseconds(0);
    // Speed is distance per millisecond, and the fraction is cut off: 1000 at 0.3 gives 3333 ms,
    // which DurationToDistance turns back into 999.9.
    return CMilliseconds(static_cast<long long>(distance / speed));
}

double CVekfile::DurationToDistance(const CMilliseconds& time) const
{
    double speed = 0.0;
    if (!GetLineSpeed(speed, 0))
        return 0.0;
    return static_cast<double>(time.GetMilliseconds()) * speed;
}

void CVekfile::ApplyTimeOffset(const CMilliseconds& offset)
{
    // A non-negative offset is the new start itself, not an addition to the current one, so
    // repeating the call changes nothing further.
    if (offset.GetMilliseconds() >= 0) {
        SetOvenStartOffset(offset, true, false, false);
        return;
    }
    // A negative offset leaves the oven start alone and adds to each probe's alignment: 500 with
    // -3000 becomes -2500. Repeated calls therefore add up.
    for (CProbeResult* probe : m_aProbeResults)
        if (probe)
            probe->SetAlignmentOffset(probe->GetAlignmentOffset() + offset);
    if (CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr)
        product->SetProbeAlignmentMode(1);
}

bool CVekfile::PadProbes(bool fillGap, int limit, int* result)
{
    CMilliseconds runStart, runEnd;
    bool stopped = false;
    // The range is taken once before any padding, so every probe is filled toward the same two
    // ends.
    if (!m_aProbeResults.empty() && GetCombinedTimeRange(runStart, runEnd, false)) {
        for (CProbeResult* probe : m_aProbeResults) {
            if (probe && !PadProbeToRange(*probe, runStart, runEnd, fillGap, limit)) {
                // The result is written only on a refusal; otherwise the caller's value stays.
                // Probes padded before the refused one keep their padding.
                if (result)
                    *result = 0;
                stopped = true;
                break;
            }
        }
    }
    // This step runs even after a refusal. The second probe's start becomes the oven start, with a
    // negative one raised to 0; a run without a second probe keeps its start.
    if (const CProbeResult* second = GetProbeResult(1)) {
        CMilliseconds start = second->GetStartTime();
        if (start.GetMilliseconds() < 0)
            start = CMilliseconds(0);
        SetOvenStartOffset(start, true, false, false);
        // The recipe records the same time, so that its oven start agrees with the run's.
        if (CRecipe* recipe = RecipeOf(*this)) {
            COvenStart& ovenStart = recipe->GetOvenStart();
            ovenStart.SetStartMode(5);
            ovenStart.SetStartType(1);
            ovenStart.SetTime(start);
        }
    }
    return !stopped;
}

void CVekfile::RemoveTrailingSegments(bool withOverlays)
{
    // The flag is held at 1 while the run's own probes are handled and restored before the
    // overlays are visited.
    const int saved = m_bShowBaseRun;
    m_bShowBaseRun = 1;
    for (CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        const int samples = probe->GetSampleCount();
        // Going backwards keeps the remaining indices valid during removal and lets the loop stop
        // at the first segment that still has samples. With 100 samples and segments starting at
        // 0, 60 and 100, only the last goes; a probe without samples loses them all.
        for (int s = probe->GetSampleIntervalCount() - 1; s >= 0; --s) {
            if (static_cast<int>(probe->GetSampleIntervalSegment(s)->GetFirstSampleIndex()) < samples)
                break;
            probe->RemoveSegment(s);
        }
    }
    m_bShowBaseRun = saved;
    // Passing false keeps this to one level: overlays of overlays are not visited.
    if (withOverlays)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay)
                overlay->RemoveTrailingSegments(false);
}
