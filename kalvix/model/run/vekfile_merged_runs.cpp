// Runs made from other runs: recordings of one logger set joined end to end,
// the average of several aligned runs, and a copy cut to the user's zoom.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile_merge_internal.h"

#include <algorithm>
#include <memory>

namespace {

// What a run in a list to be merged gives up first: its membership of a
// multi-logger set and its overlays.
void PrepareRunForMerge(CVekfile& run)
{
    run.m_bMultiLogger = 0;
    run.m_bShowBaseRun = 1;
    run.DeleteOverlays();
}

}  // namespace

int CVekfile::MergeRun(CVekfile* other)
{
    return other ? MergeRunInto(this, other, true) : 0;
}

// Pairs probes by number and appends the source's data to the destination's probe, so the
// destination grows in time and gains no probes. A source probe whose number the destination lacks
// is left behind. The answer is that of the last append, or 0 when no probe found a partner.
int CVekfile::MergeRunInto(CVekfile* destination, CVekfile* source, bool recordFiles)
{
    if (!destination || !source || source->GetProbeCount() == 0)
        return 0;
    CVekfile& d = *destination;
    CVekfile& s = *source;

    // Segments of D's probe 0 before the join: the next one came from S.
    const CProbeResult* firstProbe = d.GetProbeResult(0);
    // Taken before the loop because the appends change the count: 2 segments now mean that index 2
    // is the first joined one later.
    const int firstJoinedSegment = firstProbe ? firstProbe->GetSampleIntervalCount() : 0;
    int joined = 0;
    for (CProbeResult* probe : d.m_aProbeResults) {
        if (!probe)
            continue;
        if (probe->GetMeasurementType() == 3)
            probe->SetCalculated(0);
        const int partnerIndex = s.FindProbeIndex(probe->GetProbeNumber());
        CProbeResult* partner = partnerIndex >= 0 ? s.GetProbeResult(partnerIndex) : nullptr;
        if (!partner)
            continue;
        if (partner->GetMeasurementType() == 3)
            partner->SetCalculated(0);
        joined = probe->AppendProbeData(partner, 1);
        if (joined == 0)
            break;
    }

    // Kinds and logger texts are noted here because SetSourceType(3) below overwrites the kind,
    // while ClearJoinedRunDetails decides by what both runs were before the join.
    const int sourceKindD = d.m_nSourceType;
    const int sourceKindS = s.m_nSourceType;
    const CString loggerD = d.m_strLogger;
    const CString loggerS = s.m_strLogger;
    d.SetEditKind(0);
    d.SetSourceType(3);
    d.DropEditedCopies();
    d.SetMeasurementCorrection(nullptr, false);
    d.SetLoggerMeasurementCorrection(nullptr, false);
    d.UpdateFullZoom(0, 0, true, true);
    d.m_nZoomMode = 0;
    // The memos are held aside and put back, so the clearing in between cannot cost the
    // destination its own.
    const std::vector<CMemo> memos = d.m_aMemos;
    ClearJoinedRunDetails(d, s, recordFiles, sourceKindD, sourceKindS, loggerD, loggerS);
    d.m_aMemos = memos;

    // S's memos move to where S's data now lie in D.
    CMilliseconds joinedStart;
    if (const CProbeResult* probe = d.GetProbeResult(0))
        if (const CSampleInterval* segment = probe->GetSampleIntervalSegment(firstJoinedSegment))
            joinedStart = segment->GetStartTime();
    // With joined data starting at 600000 ms, a destination starting at 0 and a source starting at
    // 5000, the shift is 605000, and a source memo at 10000 lands at 615000.
    const CMilliseconds shift = joinedStart - d.GetFirstStartTime() + s.GetFirstStartTime();
    // Both the position and the end point take the same shift and keep their values, so a memo
    // keeps its shape.
    for (const CMemo& memo : s.m_aMemos) {
        CMemo moved(memo);
        CMilliseconds time;
        double value = 0.0;
        moved.GetPosition(time, value);
        moved.SetPosition(time + shift, value);
        moved.GetEndPoint(time, value);
        moved.SetEndPoint(time + shift, value);
        d.m_aMemos.push_back(moved);
    }

    d.PadProbes(false, 0, nullptr);
    SettleJoinedRunType(d);
    d.ClearCalCertInfo();
    return joined;
}

// Appends the runs to a copy of the first in list order, so the order of the list is the order in
// time. The caller owns the result, which is null when no join succeeded.
CVekfile* CVekfile::MergeRuns(const std::vector<CVekfile*>& runs)
{
    if (runs.empty() || !runs.front())
        return nullptr;
    // The preparation works on the caller's own run and comes before the copy, so the copy begins
    // without overlays.
    PrepareRunForMerge(*runs.front());
    std::unique_ptr<CVekfile> merged(new CVekfile(*runs.front()));
    const int sourceKind = merged->m_nSourceType;
    int counted = 0;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        if (!runs[i])
            continue;
        PrepareRunForMerge(*runs[i]);
        // Each join leaves the kind at 3. Without putting the first run's kind back, the second
        // join would no longer see two downloads and would empty the logger text; with it,
        // downloads A, B and C end as "A B C".
        merged->SetSourceType(sourceKind);
        if (MergeRunInto(merged.get(), runs[i], false) == 1)
            ++counted;
    }
    if (counted == 0)
        return nullptr;
    // The joins above record no names, since each would replace the list by just two; the whole
    // list is set once here.
    const std::vector<const CVekfile*> sources(runs.begin(), runs.end());
    merged->SetSourceFileNames(&sources);
    merged->AddAuditTrailEvent(10, GetUserName());
    return merged.release();
}

// Averages on a shared time grid: the runs are aligned to the first, the window they have in
// common is cut into steps of the smallest interval, and each probe number is averaged step by
// step. The alignment offsets are set on the caller's runs and stay there.
CVekfile* CVekfile::CreateAverageRun(const std::vector<CVekfile*>& runs, bool recordFiles)
{
    if (runs.empty() || !runs.front())
        return nullptr;
    CVekfile& first = *runs.front();
    first.m_bShowBaseRun = 1;
    const int reference = first.GetProbeWithMostValues();
    int largest = first.GetLargestProbeNumber(false);
    CMilliseconds step;
    first.GetSmallestSegmentInterval(step, 0);
    CMilliseconds c, d;
    first.GetCommonTimeWindow(c, d, false);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        CVekfile* run = runs[i];
        if (!run)
            continue;
        run->m_bShowBaseRun = 1;
        CMilliseconds interval;
        run->GetSmallestSegmentInterval(interval, 0);
        if (interval < step)
            step = interval;
        largest = std::max(largest, run->GetLargestProbeNumber(false));
        // The run must be aligned before its time window is read below, or the window would still
        // lie on the old time axis.
        const CMilliseconds offset =
            first.CalculateAlignmentOffset(run, true, reference, run->GetProbeWithMostValues());
        run->SetOvenStartOffset(offset, true, true, false);
        CMilliseconds start, end;
        run->GetCommonTimeWindow(start, end, false);
        // The common window runs from the latest start to the earliest end: 0 to 100 s and 20 to
        // 120 s leave 20 to 100 s.
        if (start > c)
            c = start;
        if (end < d)
            d = end;
    }
    // An unknown smallest interval or an empty common window averages nothing.
    const long long s = step.GetMilliseconds();
    if (s <= 0 || s == kNoInterval || largest < 1 || d < c)
        return nullptr;
    // Both ends count: a window of 10000 ms at 1000 ms steps gives 11000 / 1000 = 11 samples. At
    // 10500 ms it is still 11, the last one at 10000.
    const long long samples = ((d - c).GetMilliseconds() + s) / s;

    // One probe per temperature probe number some run records, in number
    // order (a number no run records gets none).
    std::vector<int> numbers;
    for (const CVekfile* run : runs)
        if (run)
            for (const CProbeResult* probe : run->m_aProbeResults)
                if (probe && probe->GetMeasurementType() == 0 && probe->GetProbeNumber() >= 1 &&
                    probe->GetProbeNumber() <= largest)
                    numbers.push_back(probe->GetProbeNumber());
    // Runs usually share numbers, so 1, 2, 3 and 2, 3, 5 become 1, 2, 3, 5; unique only drops
    // neighbours and needs the sort first.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    std::unique_ptr<CVekfile> average(new CVekfile(0));
    for (int n : numbers) {
        struct SSource {
            const CProbeResult* probe;
            CMilliseconds start;
        };
        std::vector<SSource> sources;
        for (const CVekfile* run : runs) {
            const CProbeResult* probe = run ? run->FindProbeByNumber(n) : nullptr;
            if (!probe || probe->GetMeasurementType() != 0)
                continue;
            CMilliseconds start;
            // Each probe's own offset is noted so that a grid time can be turned into that probe's
            // time in the lookup below.
            run->GetProbeTimeOffset(run->FindProbeIndex(n), start, true);
            sources.push_back({probe, start});
        }
        std::vector<double> values(static_cast<std::size_t>(samples), kUnsetGap);
        for (long long k = 0; k < samples; ++k) {
            const CMilliseconds t = c + CMilliseconds(k * s);
            double sum = 0.0;
            int found = 0;
            for (const SSource& source : sources) {
                double value = 0.0;
                int isSample = 0, index = 0;
                if (source.probe->LookupValueNearTime(t + source.start, value, isSample, index, 0, 0, 0) &&
                    IsValidMeasurement(value)) {
                    sum += value;
                    ++found;
                }
            }
            // The divisor is the number of runs with a valid value at this step, not the number of
            // runs: 100.0, 101.0 and a missing value give 100.5. A step where no run has one keeps
            // the gap value.
            if (found > 0)
                values[static_cast<std::size_t>(k)] = RoundToDecimals(sum / found, 1);
        }
        auto* probe = new CProbeResult(n);
        probe->SetEnabled(1);
        probe->SetData(values.data(), static_cast<int>(samples), step, 0);
        average->AddProbeResult(probe);
    }

    if (first.m_pProcessFile) {
        // A copy, because the recipe and oven are stripped below and the first run must keep its
        // own.
        auto* file = new CProcessFile(*first.m_pProcessFile);
        average->SetProcessFile(file);
        if (CRecipe* recipe = file->GetRecipe()) {
            recipe->RemoveAllMemos();
            recipe->RemoveAllIdealCurves();
            recipe->RemoveAllToleranceCurves();
        }
        if (c.GetMilliseconds() > 0) {
            if (COven* oven = file->GetOven()) {
                oven->RemoveAllMimics();
                oven->RemoveZones(1);
                oven->SetLength(CMillimeters(0.0, 0));
                // The recipe is adapted last, when the oven has already lost its zones and length.
                file->AdaptRecipeToOven(file->GetRecipe());
            }
        }
        if (CProduct* product = file->GetProduct())
            product->SetProbeCount(average->GetProbeCount(), 1);
        average->SyncProbeMap();
    }
    // A window starting at -3000 gives 3000, one starting at 5000 gives 0. The same value goes to
    // the data, the run's offset and the recipe's oven start, which have to agree.
    CMilliseconds u = c.GetMilliseconds() <= 0 ? -c : CMilliseconds(0);
    average->ClampTimeToData(u, u);
    average->SetOvenStartOffset(u, false, false, false);
    if (CRecipe* recipe = average->GetRecipe()) {
        recipe->GetOvenStart().SetTime(u);
        recipe->GetOvenStart().SetDistance(CMillimeters(average->DurationToDistance(u), 0));
    }
    average->m_nOrdinaryChannels = average->GetProbeCount();
    if (recordFiles) {
        const std::vector<const CVekfile*> sources(runs.begin(), runs.end());
        average->SetSourceFileNames(&sources);
    }
    average->AddAuditTrailEvent(10, GetUserName());
    average->m_bMultiLogger = 0;
    average->SetEditKind(3);
    average->SetSourceType(3);
    average->UpdateFullZoom();
    average->m_nZoomMode = 0;
    return average.release();
}

void CVekfile::CreateAdjustedProfile(const CVekfile* source)
{
    // The source is read again after this run has been cut, so the two must be different objects.
    if (!source || source == this)
        return;
    *this = *source;
    m_nReferenceProbe = 0;
    // The base run is shown while the cut is made; the flag noted here is put back at the end.
    const int shown = m_bShowBaseRun;
    m_bShowBaseRun = 1;
    CZoom zoom = m_zoomUser;
    SnapZoomToSampleInterval(&zoom, 0);
    const int mode = GetAlignmentMode();

    // Walks backwards because RemoveLogger shortens the list. Only members of the multi-logger set
    // stay, to be cut to the same zoom as this run.
    for (int i = static_cast<int>(m_aOverlays.size()) - 1; i >= 0; --i) {
        const CVekfile* overlay = m_aOverlays[static_cast<std::size_t>(i)];
        if (!overlay || !overlay->m_bMultiLogger)
            RemoveLogger(this, i);
    }
    std::vector<CVekfile*> runs{this};
    for (CVekfile* overlay : m_aOverlays)
        if (overlay)
            runs.push_back(overlay);
    for (CVekfile* run : runs) {
        int previousFirst = 0, previousLast = 0;
        for (CProbeResult* probe : run->m_aProbeResults) {
            if (!probe)
                continue;
            if (probe->GetMeasurementType() == 3)
                probe->SetCalculated(0);
            int first = 0, last = 0;
            if (!run->GetSampleRangeInZoom(probe, zoom, mode, first, last))
                continue;
            // The range is that of the probe handled just before, so the result depends on the
            // order of the probes in the array.
            if (probe->GetMeasurementType() == 3) {
                first = previousFirst;   // a paired channel is cut like its temperature
                last = previousLast;
            }
            previousFirst = first;
            previousLast = last;
            if (first < last) {
                // Times are measured before CropToSamples, after which the indices first and 0 no
                // longer mean the same samples.
                const CMilliseconds origin = probe->GetStartTime() + probe->GetAlignmentOffset();
                CMilliseconds atFirst, atZero;
                probe->GetSampleTime(first, atFirst);
                probe->GetSampleTime(0, atZero);
                const CMilliseconds v = atFirst - origin;
                const CMilliseconds o = atZero - origin;
                probe->CropToSamples(first, last);
                // Samples cut off the front leave no offset. Otherwise sample 0 was kept, and data
                // starting after the zoom's start keeps that gap: 13000 against 10000 gives -3000.
                if (o < v)
                    probe->SetAlignmentOffset(CMilliseconds(0));
                else if (v >= zoom.GetStartTime())
                    probe->SetAlignmentOffset(-(v - zoom.GetStartTime()));
            } else {
                // The probe stays in the run without data, so the probe count does not change. A
                // range with first equal to last ends here too.
                probe->ClearData();
                probe->SetStartTime(CMilliseconds(0));
                probe->SetAlignmentOffset(CMilliseconds(0));
            }
        }
    }

    // The source is asked because this run's probes have already been cut and moved.
    const CMilliseconds m = source->GetFirstStartTime();
    CMilliseconds h, e;
    source->GetCombinedTimeRange(
        h, e,
        {.relative = true, .aligned = source->GetAlignmentMode() != 0, .withOverlays = true, .visibleOnly = true});
    const CMilliseconds start = zoom.GetStartTime();
    const CMilliseconds end = zoom.GetEndTime();
    const long long g = (m + start).GetMilliseconds();
    const bool moveDate = g != 0;
    // Whole seconds through the date arithmetic, so that a run dated before
    // 1900 (where a date's time of day counts the other way) moves forward too.
    const COleDateTime newDate = m_dtStart + COleDateTimeSpan(static_cast<double>(g / 1000) / 86400.0);
    // Both comparisons are strict, so a zoom starting exactly at the data's start counts as
    // outside and may move the date.
    const bool startInside = start < h && h < end;
    auto emptyOven = [this]() {
        if (COven* oven = GetOven()) {
            oven->RemoveZones(1);
            if (CRecipe* recipe = GetRecipe())
                recipe->AdaptToOven(*oven);
        }
    };
    const long long zero = 0;
    // The cases depend on where the zoom lies around time zero. One that spans it keeps the oven,
    // one wholly before or after empties it, and one with an edge exactly at zero takes no branch.
    if (start.GetMilliseconds() < zero && end.GetMilliseconds() > zero) {
        if (moveDate && !startInside)
            SetStartDateTime(newDate);
    } else if (start.GetMilliseconds() < zero && end.GetMilliseconds() < zero) {
        UpdateFullZoom(0, 0, true, true);
        if (moveDate && !startInside)
            SetStartDateTime(newDate);
        emptyOven();
    } else if (start.GetMilliseconds() > zero && end.GetMilliseconds() > zero) {
        if (moveDate)
            SetStartDateTime(newDate);
        emptyOven();
    }

    CMilliseconds offset(0);
    // A zoom from 5000 gives 0, from -4000 to 6000 gives 4000, and from -9000 to -2000 gives 7000,
    // the zoom's length.
    if (start.GetMilliseconds() > 0)
        offset = CMilliseconds(0);
    else if (end.GetMilliseconds() >= 0)
        offset = -start;
    else
        offset = end - start;
    ShiftTimedItems(m + start, true);
    for (CVekfile* run : runs)
        run->SetOvenStartOffset(offset, true, false, false);
    // The recipe's oven start gets the same offset as the runs just above, as a fixed time value.
    if (CRecipe* recipe = GetRecipe()) {
        COvenStart& ovenStart = recipe->GetOvenStart();
        ovenStart.SetStartMode(COvenStart::modeValue);
        ovenStart.SetStartType(COvenStart::typeTime);
        ovenStart.SetTime(offset);
        recipe->RemoveAllIdealCurves();
        recipe->RemoveAllToleranceCurves();
    }
    m_nSourceType = 4;
    if (m_nRunType >= 6 && m_nRunType <= 10)
        m_nRunType = 0;
    SetEditKind(1);
    m_astrSourceFiles.RemoveAll();
    m_astrSourceFiles.Add(source->m_strFilename);
    SetAuditTrail(nullptr);
    m_bShowBaseRun = shown;
}
