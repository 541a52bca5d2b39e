/*
 * Bundles a start and end time, two temperatures and three nested parameter sets for maximum and
 * minimum, time at a level and slope. The default alarm rules sit in the nested sets, while
 * ClearAlarmParameters leaves the outer list empty. Copying, comparing and storing handle the base
 * part and the plain fields, then pass on to the nested sets. GetCalculationWindow turns the
 * stored times, or the span of the probes' samples when both are zero, into the window to
 * evaluate, and narrows it to the user's zoom in zoom mode 3.
 */
#include "kalvix/model/parameters/solar_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_SERIAL(CSolarAnalysisParameters, CAnalysisParameters, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr const char* kSubRecordStorage = "AnalysisParameters";

// Rules of the sub-records: new, inactive, level index -1, second switch 0.
void AddDoubleRules(CAnalysisParameters& set, std::initializer_list<int> ids)
{
    for (int id : ids)
        set.AddAlarmParameters(new CAlarmParametersDouble(id, 0.0, 0, -1, 0));
}

void AddTimeRules(CAnalysisParameters& set, std::initializer_list<int> ids)
{
    for (int id : ids)
        set.AddAlarmParameters(new CAlarmParametersTime(id, CMilliseconds(), 0, -1, 0));
}

}  // namespace

CSolarAnalysisParameters::CSolarAnalysisParameters() : MaximumMinimumParameters(0), TimeAtParameters(0)
{
    m_nType = kTypeCode;
    ClearAlarmParameters();
    // The level is added here and not in ClearAlarmParameters, so a later reset of the rules does
    // not add a second one.
    TimeAtParameters.AddLevel(0.0, 1, -1);
}

CSolarAnalysisParameters::CSolarAnalysisParameters(const CSolarAnalysisParameters& other)
    : CAnalysisParameters(other),
      StartTime(other.StartTime),
      EndTime(other.EndTime),
      LowTemperature(other.LowTemperature),
      HighTemperature(other.HighTemperature),
      MaximumMinimumParameters(other.MaximumMinimumParameters),
      TimeAtParameters(other.TimeAtParameters),
      SlopeParameters(other.SlopeParameters)
{
}

CSolarAnalysisParameters& CSolarAnalysisParameters::operator=(const CSolarAnalysisParameters& other)
{
    if (this == &other)
        return *this;
    CopyBaseFrom(other);
    // Assigned separately because CopyOwnFields leaves the type code out.
    m_nType = other.m_nType;
    CopyOwnFields(other);
    return *this;
}

void CSolarAnalysisParameters::CopyOwnFields(const CSolarAnalysisParameters& other)
{
    StartTime = other.StartTime;
    EndTime = other.EndTime;
    LowTemperature = other.LowTemperature;
    HighTemperature = other.HighTemperature;
    MaximumMinimumParameters.CopyFrom(&other.MaximumMinimumParameters);
    TimeAtParameters.CopyFrom(&other.TimeAtParameters);
    SlopeParameters.CopyFrom(&other.SlopeParameters);
}

CAnalysisParameters* CSolarAnalysisParameters::Clone() const
{
    auto* copy = new CSolarAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CSolarAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    // A target of another class receives the base part alone.
    CAnalysisParameters::CopyTo(target);
    if (auto* solar = dynamic_cast<CSolarAnalysisParameters*>(target))
        solar->CopyOwnFields(*this);
}

void CSolarAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* solar = dynamic_cast<const CSolarAnalysisParameters*>(source))
        CopyOwnFields(*solar);
}

BOOL CSolarAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    // A null argument casts to null and so compares as unequal.
    const auto* o = dynamic_cast<const CSolarAnalysisParameters*>(other);
    if (!o || !IsBaseEqual(*o))
        return FALSE;
    return StartTime == o->StartTime && EndTime == o->EndTime && LowTemperature == o->LowTemperature &&
           HighTemperature == o->HighTemperature && m_nType == o->m_nType &&
           MaximumMinimumParameters.IsEqual(&o->MaximumMinimumParameters) &&
           TimeAtParameters.IsEqual(&o->TimeAtParameters) && SlopeParameters.IsEqual(&o->SlopeParameters);
}

BOOL CSolarAnalysisParameters::IsDifferent(const CAnalysisParameters* other) const
{
    // Null therefore counts as different.
    return !IsEqual(other);
}

void CSolarAnalysisParameters::ClearAlarmParameters()
{
    DeleteAlarmParameters();
    MaximumMinimumParameters.DeleteAlarmParameters();
    AddDoubleRules(MaximumMinimumParameters, {2048, 4096, 1, 512});
    TimeAtParameters.DeleteAlarmParameters();
    AddTimeRules(TimeAtParameters, {1, 2});
    // The slope set's own constructor has already filled in six rules. Deleting them first keeps
    // ids 1 and 2 from appearing twice and drops the four time rules, ids 4 to 32.
    SlopeParameters.DeleteAlarmParameters();
    AddDoubleRules(SlopeParameters, {1, 2});
}

void CSolarAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);

    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(CSolarAnalysisParameters));
        ar << StartTime << EndTime << LowTemperature << HighTemperature;
    } else {
        UINT schema = 0;
        ar.ReadClass(RUNTIME_CLASS(CSolarAnalysisParameters), &schema);
        // There is one layout so far; a new field needs a higher schema in IMPLEMENT_SERIAL and a
        // wider check here.
        if (schema != 1)
            AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> StartTime >> EndTime >> LowTemperature >> HighTemperature;
    }

    // The sub-records, numbered in order among those whose storage opens.
    CAnalysisParameters* subRecords[] = {&MaximumMinimumParameters, &TimeAtParameters, &SlopeParameters};
    // One loop serves both directions, and the array order decides the names: 0 for maximum and
    // minimum, 1 for time at, 2 for slope when each storage opens. Reordering the array would load
    // stored records into the wrong sets.
    int number = 0;
    for (CAnalysisParameters* record : subRecords) {
        auto storage = CModelStorage::OpenSub(CModelStorage::StorageOf(ar), kSubRecordStorage);
        // Skipping before the number is used leaves no gap in the names. On a load, the skipped
        // set stays as it was.
        if (!storage)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "AnalysisParameter%d", number++);
        CModelStorage::SerializeChild(storage.get(), name, record);
    }
}

namespace {

// The earliest first sample and the latest last sample over the run's
// probes, read with the product's alignment; false when no probe has a
// sample or the span is empty.
bool GetProbesTimeSpan(const CVekfile& run, CMilliseconds& start, CMilliseconds& end)
{
    // Marks that no probe has contributed yet; a real first sample is expected to lie below it,
    // since the minimum is taken against it.
    constexpr long long kNoStart = 315360000000LL;
    const CProcessFile* file = run.GetProcessFile();
    const CProduct* product = file != nullptr ? file->GetProduct() : nullptr;
    // Without a process file or a product the samples are read unaligned.
    const int align = product != nullptr && product->GetProbeAlignmentMode() != 0 ? 1 : 0;
    long long first = kNoStart;
    long long last = 0;
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        CMilliseconds probeStart, probeEnd;
        if (probe == nullptr || !probe->GetTimeSpan(probeStart, probeEnd, 0, align))
            continue;
        // Probes running from 200 to 5000 ms and from 100 to 4000 ms give 100 to 5000 ms.
        first = std::min(first, probeStart.GetMilliseconds());
        last = std::max(last, probeEnd.GetMilliseconds());
    }
    // A lone sample at 300 ms gives first and last 300, an empty span, and so false.
    if (first == kNoStart || first >= last)
        return false;
    start = CMilliseconds(first);
    end = CMilliseconds(last);
    return true;
}

} // namespace

int CSolarAnalysisParameters::GetCalculationWindow(const CVekfile* run, CZoom& window) const
{
    CMilliseconds start = StartTime;
    CMilliseconds end = EndTime;
    CMilliseconds windowStart = start;
    CMilliseconds windowEnd = end;
    // A run with a base run is replaced by it, so the probes, the zoom mode and the user zoom
    // below are the base run's.
    if (run != nullptr && run->GetBaseRun() != nullptr)
        run = run->GetBaseRun();
    if (run != nullptr) {
        // Only two zeros mean that no window is set: a start of 0 with an end of 4000 ms is used
        // as it stands. If the probes give no span, both times stay 0.
        if (start.GetMilliseconds() == 0 && end.GetMilliseconds() == 0) {
            CMilliseconds spanStart, spanEnd;
            if (GetProbesTimeSpan(*run, spanStart, spanEnd)) {
                start = windowStart = spanStart;
                end = windowEnd = spanEnd;
            }
        }
        if (run->GetZoomMode() == 3) {
            const CZoom& user = run->GetUserZoom();
            // Captures start and end by reference, so the limits are the probe span when that has
            // replaced the stored times. With limits of 100 and 5000 ms, a zoom from 0 to 2000 ms
            // becomes 100 to 2000 ms, and one from 6000 to 7000 ms shrinks to the single point
            // 5000.
            auto clamp = [&](const CMilliseconds& t) {
                if (t < start)
                    return start;
                if (t > end)
                    return end;
                return t;
            };
            windowStart = clamp(user.GetStartTime());
            windowEnd = clamp(user.GetEndTime());
        }
    }
    window.SetStartTime(windowStart);
    window.SetEndTime(windowEnd);
    // The result is 1 on every path, also for a null run, where the stored times are handed out
    // unchanged.
    return 1;
}
