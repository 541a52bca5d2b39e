// How far a run reaches: the extents over its probes and the recipe, the
// process zoom (the part of the run inside the process), and the windows the
// analyses of a run and its overlays calculate over.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/plateau_measures.h"

#include <cmath>
#include <memory>

namespace {

// Folds a missing process file into the same null as an absent recipe, so callers need only one
// test before they use the result.
const CRecipe* RecipeOf(const CProcessFile* file)
{
    return file ? file->GetRecipe() : nullptr;
}

// Empty bounds become 0, equal ones move apart by 1.
void CompleteValueRange(CZoom& zoom)
{
    if (IsInvalidValue(zoom.GetLowValue()))
        zoom.SetLowValue(0.0);
    if (IsInvalidValue(zoom.GetHighValue()))
        zoom.SetHighValue(0.0);
    // The tolerance catches bounds that differ only by rounding. Bounds of 25 and 25 become 24 and
    // 26, and a range that was wholly empty has just become 0 and 0, so it ends as -1 to 1.
    if (std::abs(zoom.GetHighValue() - zoom.GetLowValue()) < 1e-9) {
        zoom.SetLowValue(zoom.GetLowValue() - 1.0);
        zoom.SetHighValue(zoom.GetHighValue() + 1.0);
    }
}

// A process zoom whose value range spans this much or less is taken as flat.
constexpr double kFlatProcessRange = 2.0;
// Wave solder: a probe that has been above the first level ends its part of
// the process at the first later sample below the second.
constexpr double kWaveHotLevel = 60.0;
// The gap between the two levels keeps a reading that wavers around one of them from ending the
// process. After a probe has passed 60, readings of 55 or 50 change nothing, and only one under 50
// counts as cooled.
constexpr double kWaveCoolLevel = 50.0;

}  // namespace

// ---------------------------------------------------------------------------
// Extents

void CVekfile::WidenToRecipeSetTemperatures(double& low, double& high) const
{
    // The bounds only move outward: a set temperature inside the measured range leaves it alone.
    // Without a recipe, or with one that has no set temperatures, both arguments come back
    // unchanged.
    const CRecipe* recipe = RecipeOf(m_pProcessFile);
    if (!recipe || !recipe->HasSetTemperatures())
        return;
    double highest = 0.0, lowest = 0.0;
    if (recipe->GetMaximumInnerTemperature(highest, 1, 1) && highest > high)
        high = highest;
    if (recipe->GetMinimumInnerTemperature(lowest, 1, 1) && lowest < low)
        low = lowest;
}

void CVekfile::ExtendZoomForToleranceCurves(CZoom& zoom) const
{
    const CRecipe* recipe = RecipeOf(m_pProcessFile);
    if (!recipe)
        return;
    // Only curves that exist and are selected in the recipe count, and they can widen the zoom but
    // never narrow it.
    for (int i = 0; i < CRecipe::kMaxCurves; ++i) {
        const CToleranceCurve* curve = recipe->GetToleranceCurve(i);
        if (!curve || !recipe->IsToleranceCurveSelected(i))
            continue;
        const CZoom& full = curve->GetFullZoom();
        // The top of a curve gets a twentieth as headroom, so a curve reaching 240 asks for 252.
        // The low side is taken as it is.
        const double high = full.GetHighValue() + full.GetHighValue() / 20.0;
        if (high > zoom.GetHighValue())
            zoom.SetHighValue(high);
        if (full.GetLowValue() < zoom.GetLowValue())
            zoom.SetLowValue(full.GetLowValue());
    }
}

bool CVekfile::CalculateExtentsToRecipeMaximum(CZoom& extents, CZoom& adjusted, int measurementType,
                                               bool withOverlays) const
{
    const CRecipe* recipe = RecipeOf(m_pProcessFile);
    // The extents are calculated before the recipe is tested, so they are filled in even when
    // there is no recipe. GetAnalysisZoom relies on this: when the result is false it takes the
    // plain extents instead of the adjusted ones.
    if (!CalculateExtents(extents, measurementType, false, withOverlays) || !recipe)
        return false;
    adjusted = extents;
    double highest = 0.0;
    // True is returned only when the recipe's maximum lies above the measured high value. With
    // readings up to 230 and a maximum of 260 the adjusted top becomes 260; with a maximum of 220
    // the method returns false.
    if (!recipe->GetMaximumInnerTemperature(highest, 1, 1) || !(highest > adjusted.GetHighValue()))
        return false;
    adjusted.SetHighValue(highest);
    CompleteValueRange(adjusted);
    return true;
}

bool CVekfile::GetProbeExtents(CZoom& zoom, int probeIndex) const
{
    if (probeIndex < 0 || probeIndex >= static_cast<int>(m_aProbeResults.size()))
        return false;
    const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(probeIndex)];
    if (!probe)
        return false;
    // Times and values are filled in independently from here on. A probe that lacks either still
    // gives true, with the missing part left at its empty state and the value range then
    // completed. Only a bad index or a null entry gives false, and then the zoom is not touched.
    zoom = CZoom::Empty();
    CMilliseconds first, last;
    if (probe->GetTimeRange(first, last, 1, GetAlignmentMode())) {
        zoom.SetStartTime(first);
        zoom.SetEndTime(last);
    }
    double highest = 0.0, lowest = 0.0;
    if (probe->GetRunsValueRange(highest, lowest)) {
        zoom.SetLowValue(lowest);
        zoom.SetHighValue(highest);
    }
    CompleteValueRange(zoom);
    return true;
}

// ---------------------------------------------------------------------------
// Process zoom

void CVekfile::UpdateProcessZoom(bool useProcessEnd)
{
    const CRecipe* recipe = RecipeOf(m_pProcessFile);
    if (!recipe)
        return;
    // The end is worked out on the recording's own clock, while the finished window counts from
    // the first start time. That is why s is added to the lengths below and subtracted again when
    // the window is built.
    const long long s = GetFirstStartTime().GetMilliseconds();
    long long e = 0;
    CMilliseconds lastStart;
    std::vector<CZoom> zones;
    // The sources for the end are tried in order: the last of several start times, the end of the
    // last zone, then the stored process end if the caller allows it. The start time is already on
    // the recording's clock and needs no s added. A value of -1 leaves the end to the readings.
    if (GetStartTimeCount() >= 2 && GetLastStartTime(lastStart)) {
        e = lastStart.GetMilliseconds();
    } else if (BuildZoneZooms(zones, false, 0) && !zones.empty()) {
        e = s + zones.back().GetEndTime().GetMilliseconds();
    } else if (useProcessEnd && m_tProcessEnd.GetMilliseconds() > 0) {
        e = s + m_tProcessEnd.GetMilliseconds();
    } else {
        e = -1;
    }
    // The window never runs past the readings: a recording that ends inside
    // the oven (a live session stopped early, a run cut short) is shown to
    // its last reading, not stretched to the oven's length with its traces
    // squeezed into spikes.
    CZoom extents;
    const bool read = CalculateExtents(extents, 0, false, true);
    // With a first start at 10000 ms, zones lasting 360000 ms and readings up to 300000 ms, e is
    // 370000 and last is 310000. The window then runs from 0 to 300000.
    const long long last = s + extents.GetEndTime().GetMilliseconds();
    if (e < 0 || (read && last < e))
        e = last;
    CZoom window(CMilliseconds(0), CMilliseconds(e - s), CZoom::kEmptyLow, CZoom::kEmptyHigh);

    // A fixed range settles the zoom at once: no samples are read, a wave run's end is not moved,
    // and neither set temperatures nor tolerance curves widen the values.
    if (recipe->m_bFixedValueRange) {
        window.SetLowValue(recipe->m_dValueRangeLow);
        window.SetHighValue(recipe->m_dValueRangeHigh);
        m_zoomThird = window;
        return;
    }

    const bool wave = m_nRunType == 2;
    double low = CZoom::kEmptyLow;
    double high = CZoom::kEmptyHigh;
    long long waveEnd = window.GetEndTime().GetMilliseconds();
    for (int k = 0; k < static_cast<int>(m_aProbeResults.size()); ++k) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(k)];
        // Only probes of measurement type 0 shape the value range, and disabled ones are left out
        // when the extents are limited to enabled probes.
        if (!probe || probe->GetMeasurementType() != 0 || (m_bExtentsEnabledOnly && !probe->IsEnabled()))
            continue;
        CMilliseconds offset;
        if (!GetProbeTimeOffset(k, offset, true))
            continue;
        bool hot = false;
        const int count = probe->GetSampleCount();
        for (int i = 0; i < count; ++i) {
            double value = 0.0;
            CMilliseconds time, interval;
            if (!probe->GetSample(i, value, time, interval))
                continue;
            // Each probe's own offset is taken off first, so t can be compared with the window.
            // Samples before the start are skipped.
            const long long t = (time - offset).GetMilliseconds();
            if (t < 0)
                continue;
            if (wave) {
                if (IsValidValue(value) && value > kWaveHotLevel)
                    hot = true;
                // A wave probe is followed beyond the window's end until it has cooled. If the
                // window ends at 100000 and a probe that was hot reads 55 at 104000 and 48 at
                // 106000, waveEnd becomes 106000. The break comes before the range update, so the
                // 48 is not counted.
                if (hot && t > window.GetEndTime().GetMilliseconds() && IsValidValue(value) &&
                    value < kWaveCoolLevel) {
                    waveEnd = std::max(waveEnd, t);
                    break;
                }
            } else if (t > window.GetEndTime().GetMilliseconds()) {
                // Stopping here instead of skipping relies on the samples being in time order.
                break;
            }
            if (!IsValidValue(value))
                continue;
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    // The end is moved only after the loop because every probe is compared with the original end.
    // Moving it earlier would make the result depend on the order of the probes.
    if (wave)
        window.SetEndTime(CMilliseconds(waveEnd));

    if (recipe->GetOvenSettings().GetZoneCount() > 2 && !wave)
        WidenToRecipeSetTemperatures(low, high);

    // A range that is empty or spans 2 or less, such as 24 to 26, would give a useless scale. The
    // full zoom is refreshed and lends its values if it spans more than 2; otherwise 0 to 300 is
    // used. The window's times are kept if it has any length.
    if (IsInvalidValue(low) || IsInvalidValue(high) || high - low <= kFlatProcessRange) {
        UpdateFullZoom(0, 0, true, true);
        const bool timed = window.GetDuration().GetMilliseconds() > 0;
        CZoom process(timed ? CMilliseconds(0) : m_zoomFull.GetStartTime(),
                      timed ? window.GetEndTime() : m_zoomFull.GetEndTime(), 0.0, 300.0);
        if (m_zoomFull.GetValueSpan() > 2.0) {
            process.SetLowValue(m_zoomFull.GetLowValue());
            process.SetHighValue(m_zoomFull.GetHighValue());
        }
        m_zoomThird = process;
        return;
    }
    window.SetLowValue(low);
    // The top gets two percent of headroom before the curves are compared with it. A high of 250
    // becomes 255, so a curve topping out at 240, which asks for 252, no longer changes it.
    window.SetHighValue(high + high * 2.0 / 100.0);
    ExtendZoomForToleranceCurves(window);
    m_zoomThird = window;
}

// ---------------------------------------------------------------------------
// Analysis windows

void CVekfile::ResetZoomAndRecalculate(bool reset, bool withOverlays)
{
    if (reset) {
        // The full zoom has to be updated first because the user zoom is copied from it. The
        // process zoom is rebuilt here without consulting the stored process end.
        UpdateFullZoom(0, 0, true, true);
        UpdateProcessZoom(false);
        SetUserZoom(m_zoomFull);
        SetZoomMode(0);
    }
    (void)withOverlays;
    if (!m_aResultsSets.empty())
        ResetResultsSets(false, false, 99);
    CalculateRun(true, false, 99);
}

// Returns a new zoom that the caller must delete, or null when the window lies outside the zoom
// being shown. Both callers take it straight into a unique_ptr.
CZoom* CVekfile::GetAnalysisZoom(bool useRecipeMaximum, bool withOverlays, bool keepFull)
{
    // This copy is taken before the full zoom can be refreshed, so that the shift below shows how
    // far its end has moved.
    const CZoom before = m_zoomFull;
    auto window = std::make_unique<CZoom>();
    if (useRecipeMaximum) {
        CZoom extents;
        if (!CalculateExtentsToRecipeMaximum(extents, *window, 0, withOverlays))
            *window = extents;
    } else {
        if (m_zoomFull.GetDuration().GetMilliseconds() == 0 || before.GetDuration().GetMilliseconds() == 0)
            UpdateFullZoom(0, 0, withOverlays, false);
        *window = m_zoomFull;
    }
    // With this flag set the whole window is returned, with no trimming, no test against the zoom
    // shown and no update of m_zoomFourth.
    if (m_bFullZoomWithOverlays)
        return window.release();
    const CZoom adjusted = *window;

    CMilliseconds smallest;
    GetSmallestSegmentInterval(smallest, 0, -1, window.get());
    const long long step = smallest.GetMilliseconds() < kNoInterval ? smallest.GetMilliseconds() : 0;
    const long long shift = m_zoomFull.GetEndTime().GetMilliseconds() - before.GetEndTime().GetMilliseconds();
    // An end that has not moved puts the start one interval past the end, and the callers' test
    // for a duration of at least 0 then turns the window away. If the end went from 0 to 90000
    // with an interval of 500, d is 89500 and the start is 500, one interval after the old end.
    if (shift == 0) {
        window->SetStartTime(CMilliseconds(window->GetEndTime().GetMilliseconds() + step));
    } else {
        const long long d = shift > 0 ? shift - step : shift;
        window->SetStartTime(CMilliseconds(window->GetEndTime().GetMilliseconds() - d));
    }
    m_zoomFourth = *window;

    const CZoom* reference = nullptr;
    // Mode 1 tests against the process zoom, which is built on demand if it has no length, and
    // mode 3 against the user zoom unless keepFull is set. In other modes there is no reference
    // and the window is kept.
    if (m_nZoomMode == 1) {
        if (m_zoomThird.GetDuration().GetMilliseconds() == 0)
            UpdateProcessZoom(false);
        reference = &m_zoomThird;
    } else if (m_nZoomMode == 3 && !keepFull) {
        reference = &m_zoomUser;
    }
    // Both ends must lie inside the reference, so a window that only partly overlaps it is dropped
    // as well.
    if (reference && !(reference->ContainsTime(window->GetStartTime()) && reference->ContainsTime(window->GetEndTime()))) {
        // A window outside the zoom shown is dropped; a window raised to the
        // recipe's maximum still leaves the raised extents as the last one.
        if (useRecipeMaximum)
            m_zoomFourth = adjusted;
        return nullptr;
    }
    return window.release();
}

namespace {

// The base run (this run's base when it is an overlay) and its visible
// overlays, in order.
std::vector<CVekfile*> BaseAndVisibleOverlays(CVekfile* run)
{
    // An overlay is traded for its base, so the same list results whichever run of the group is
    // asked. The base always comes first, and callers rely on that through front().
    CVekfile* base = run->IsOverlay() && run->GetBaseRun() ? run->GetBaseRun() : run;
    std::vector<CVekfile*> runs{base};
    for (int i = 0; i < base->GetOverlayCount(); ++i)
        if (CVekfile* overlay = base->GetOverlay(i); overlay && base->IsOverlayVisible(i))
            runs.push_back(overlay);
    return runs;
}

}  // namespace

void CVekfile::CalculateWithAnalysisZooms(bool useRecipeMaximum, bool keepFull)
{
    const std::vector<CVekfile*> runs = BaseAndVisibleOverlays(this);
    CVekfile* base = runs.front();
    for (CVekfile* run : runs) {
        std::unique_ptr<CZoom> window(run->GetAnalysisZoom(useRecipeMaximum, false, keepFull));
        // The flag works once. It is cleared only after GetAnalysisZoom has read it, and the run
        // is then calculated without setting a window.
        if (run->m_bFullZoomWithOverlays) {
            run->m_bFullZoomWithOverlays = 0;
            run->CalculateRun(false, false, 99);
        } else if (window && window->GetDuration().GetMilliseconds() >= 0) {
            run->SetAnalysesZoom(window.get());
            run->CalculateRun(false, false, 99);
        }
    }
    // The results sets are calculated once, on the base, after each run has had its turn. The
    // windows are lifted only afterwards, so they do not limit later calculations.
    base->CalculateResultsSets(false, 99);
    for (CVekfile* run : runs)
        run->SetAnalysesZoom(nullptr);
}

void CVekfile::BuildAnalysisZooms(bool useRecipeMaximum)
{
    for (CVekfile* run : BaseAndVisibleOverlays(this)) {
        std::unique_ptr<CZoom> window(run->GetAnalysisZoom(useRecipeMaximum, false, false));
        const bool own = window && !run->m_bFullZoomWithOverlays && window->GetDuration().GetMilliseconds() >= 0;
        // A run without a usable window is given null, so a window from an earlier call does not
        // stay in force. Nothing is calculated here.
        run->SetAnalysesZoom(own ? window.get() : nullptr);
    }
}

// ---------------------------------------------------------------------------
// Plateau window

void CVekfile::FindPlateauWindow(CMilliseconds& start, CMilliseconds& end)
{
    if (!m_pProcessFile || !m_pProcessFile->GetProduct())
        return;
    const CPlateauMeasures* measures = GetPlateauMeasures();
    const int shown = m_bShowBaseRun;
    // The base run is forced to be shown while the measures are taken, and the previous setting is
    // put back straight afterwards. Any return added in between would have to restore it too.
    m_bShowBaseRun = 1;
    std::vector<CVekfile*> runs{this};
    for (CVekfile* overlay : m_aOverlays)
        if (overlay && overlay->m_bMultiLogger)
            runs.push_back(overlay);
    double first = 0.0, last = 0.0;
    if (measures) {
        const double peak = measures->MeanMaximum(runs);
        // The window is sought between the mean times at which the runs rise to and fall from the
        // plateau, using limits of 15 below the mean maximum and the maximum itself: 835 and 850
        // for a peak of 850.
        measures->MeanRiseAndFallTimes(runs, peak - 15.0, peak, first, last);
    }
    m_bShowBaseRun = shown;
    // Times in the wrong order are replaced by a window of one second, so 5000 and 4000 become
    // 5000 to 6000. Without measures both stay 0.
    if (last < first)
        last = first + 1000.0;
    CZoom window(CMilliseconds(static_cast<long long>(std::llround(first))),
                 CMilliseconds(static_cast<long long>(std::llround(last))), 0.0, 0.0);
    SnapZoomToSampleInterval(&window, 0);
    start = window.GetStartTime();
    end = window.GetEndTime();
}

void CVekfile::SetDefaultPlateauWindow(bool force)
{
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    if (!recipe || !IsSolarBatchRecipeType(recipe->GetRecipeType()))
        return;
    auto* solar = dynamic_cast<CSolarAnalysisParameters*>(
        recipe->FindAnalysisParameters(CSolarAnalysisParameters::kTypeCode, 0));
    if (!solar)
        return;
    // Two zero times mean that no window has been chosen. If either differs from 0 the window is
    // kept unless the caller forces a new one.
    if (!force && (solar->StartTime.GetMilliseconds() != 0 || solar->EndTime.GetMilliseconds() != 0))
        return;
    // The times are passed by reference, so the result goes straight into the recipe's parameters.
    // They keep their values if the process file has no product.
    FindPlateauWindow(solar->StartTime, solar->EndTime);
}
