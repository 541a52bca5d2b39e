/*
 * Keeps count of how long and how often thermocouples have been used, in the measurement
 * correction files they belong to. A run is reduced to its start and duration, which are then
 * added to or taken off the usage fields of a whole file or of its single sets. Changed totals are
 * saved to the file at once, and where a run's corrections are also held in memory, two of the
 * public functions copy the new totals there. The last functions gather corrections, free
 * certificates and build a text of set initials.
 */
#include "kalvix/model/run/records/thermocouple_usage.h"

#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

// The duration and start of a run as its thermocouples' usage counts it.
struct SUsageRun {
    CMilliseconds duration;
    COleDateTime start;
};

SUsageRun UsageOfRun(const CVekfile& run)
{
    SUsageRun usage;
    usage.start = run.GetStartDateTime();
    // Probe 0 stands for the whole run, so the same duration is charged to each matching set of a
    // file.
    if (const CProbeResult* probe = run.GetProbeResult(0)) {
        CMilliseconds first, last;
        if (probe->GetTimeSpan(first, last, 0, 0))
            usage.duration = last - first;
    }
    return usage;
}

// A default COleDateTime converts to 0.0, so that value serves as "no date"; TakeRunOff assigns it
// to clear one.
bool IsDateSet(const COleDateTime& date)
{
    return static_cast<double>(date) > 0.0;
}

// Counts the run into a usage record (a whole file or one of its sets,
// which keep the same five fields).
template <class Record>
void CountRunInto(Record& record, const SUsageRun& run, int sameUseMinutes, const CMilliseconds* baseTotal,
                  const int* baseCount)
{
    // A given base total replaces the record's own total as the starting point and also switches
    // off the same-use test below.
    CMilliseconds before = baseTotal ? *baseTotal : record.m_usageTime;
    CMilliseconds total = before + run.duration;
    bool again = false;
    if (!baseTotal && IsDateSet(record.m_lastUseDate)) {
        const double minutes =
            std::round((static_cast<double>(run.start) - static_cast<double>(record.m_lastUseDate)) * 1440.0);
        // Dates convert to days, so the factor 1440 gives minutes. The distance counts in both
        // directions: a run that started shortly before the recorded one also belongs to the same
        // use.
        if (std::fabs(minutes) <= sameUseMinutes) {
            again = true;
            const CMilliseconds previous = record.m_previousUsageTime;
            if (previous.GetMilliseconds() >= 0) {
                // Runs of one use overlap, so the longest counts instead of their sum. With
                // 1000000 ms on record, a run of 600000 gives 1600000; a second of 900000 in the
                // same use gives 1000000 + 900000 = 1900000, not 2500000. A shorter second run
                // leaves the total at 1600000.
                total = previous + run.duration > before ? previous + run.duration : before;
                before = previous;
            }
        }
    }
    record.m_usageTime = total;
    record.m_nUseCount = (baseCount ? *baseCount : record.m_nUseCount) + (again ? 0 : 1);
    // The first use takes the clock time of this call, while the last use takes the run's start,
    // which the next same-use test compares with.
    if (!IsDateSet(record.m_firstUseDate))
        record.m_firstUseDate = COleDateTime::GetCurrentTime();
    record.m_lastUseDate = run.start;
    // For a repeated use this is still the total from before its first run, so a third run is
    // measured from the same point.
    record.m_previousUsageTime = before;
}

template <class Record>
void TakeRunOff(Record& record, const SUsageRun& run)
{
    // Time and count stop at zero, so taking off more than was recorded cannot make them negative.
    const CMilliseconds left = record.m_usageTime - run.duration;
    record.m_usageTime = left.GetMilliseconds() < 0 ? CMilliseconds(0) : left;
    record.m_nUseCount = record.m_nUseCount > 1 ? record.m_nUseCount - 1 : 0;
    if (record.m_nUseCount == 0)
        record.m_firstUseDate = COleDateTime();
    // With the last date cleared, the next run counted starts a new use, even if it began within
    // the same-use minutes of the one taken off.
    record.m_lastUseDate = COleDateTime();
    record.m_previousUsageTime = CMilliseconds(0);
}

template <class Record>
void CopyUsage(Record& to, const Record& from)
{
    to.m_usageTime = from.m_usageTime;
    to.m_nUseCount = from.m_nUseCount;
    to.m_firstUseDate = from.m_firstUseDate;
    to.m_lastUseDate = from.m_lastUseDate;
    to.m_previousUsageTime = from.m_previousUsageTime;
}

bool KeepsUsagePerSet(const CMeasurementCorrection& correction, const SThermocoupleUsageSettings& settings)
{
    return settings.reflowFamily && correction.m_nUsagePerGroup == 1;
}

// Calls back for every set j that belongs to the run's probe j.
template <class Visit>
void ForEachMatchingSet(const CVekfile& run, CMeasurementCorrection& correction, Visit visit)
{
    // Sets and probes are paired by index up to the shorter list, and the set's first probe number
    // must equal the run's probe number. Other sets are passed over, so their usage stays as it
    // was.
    const int count = std::min(run.GetProbeCount(), correction.GetCorrectionProbesCount());
    for (int j = 0; j < count; ++j) {
        CMeasurementCorrectionProbes* set = correction.GetCorrectionProbes(j);
        const CProbeResult* probe = run.GetProbeResult(j);
        if (set && probe && set->GetProbeCount() > 0 &&
            static_cast<int>(set->GetProbe(0)) == probe->GetProbeNumber())
            visit(j, *set);
    }
}

bool CorrectionFileExists(const CString& path)
{
    return !path.IsEmpty() && kalvix::afx::IsFilePath(ToLocalPath(path));
}

// A file of a usage record that is gone: reported unless the user said so.
void ReportMissingFile(const CString& path, SThermocoupleUsageSettings& settings)
{
    // A true answer from the callback silences later reports, which is why the settings are passed
    // by non-const reference.
    if (settings.showFileNotFound && settings.reportFileNotFound && settings.reportFileNotFound(path))
        settings.showFileNotFound = false;
}

// Outside the reflow family any run type counts; within it only types 6 and 7 do.
bool RunCounts(const CVekfile& run, const SThermocoupleUsageSettings& settings)
{
    return settings.keepTotals && (!settings.reflowFamily || run.GetRunType() == 6 || run.GetRunType() == 7);
}

}  // namespace

// A given correction has the run counted into it and saved; null takes the run off the file the
// run has at present. One call does one of the two, so counting into a new file leaves the totals
// of the present one alone.
void ChangeRunThermocoupleUsage(CVekfile* run, CMeasurementCorrection* correction,
                                SThermocoupleUsageSettings& settings)
{
    if (!run || !RunCounts(*run, settings))
        return;
    const SUsageRun usage = UsageOfRun(*run);
    CMeasurementCorrection* present = run->GetProbeCalibrationOffsets();
    if (correction) {
        // Assigning the file the run already has must not count the run a second time.
        if ((present && correction->HasSameFilePath(present)) || usage.duration.GetMilliseconds() <= 0)
            return;
        if (KeepsUsagePerSet(*correction, settings)) {
            ForEachMatchingSet(*run, *correction, [&](int, CMeasurementCorrectionProbes& set) {
                CountRunInto(set, usage, settings.sameUseMinutes, nullptr, nullptr);
            });
        } else {
            CountRunInto(*correction, usage, settings.sameUseMinutes, nullptr, nullptr);
        }
        correction->m_nUsed = 1;
        SaveMeasurementCorrection(correction, correction->GetFilePath());
        return;
    }
    // Only a correction marked as used has had a run counted, so without the mark there is nothing
    // to take off.
    if (!present || !present->m_nUsed || present->GetFilePath().IsEmpty())
        return;
    if (!CorrectionFileExists(present->GetFilePath())) {
        ReportMissingFile(present->GetFilePath(), settings);
        return;
    }
    // The totals are taken off a fresh copy of the file, since other runs may have changed it
    // after this run got its own correction.
    auto loaded = std::make_unique<CMeasurementCorrection>();
    if (!LoadMeasurementCorrection(loaded.get(), present->GetFilePath(), 0) || usage.duration.GetMilliseconds() <= 0)
        return;
    if (KeepsUsagePerSet(*loaded, settings))
        ForEachMatchingSet(*run, *loaded, [&](int, CMeasurementCorrectionProbes& set) { TakeRunOff(set, usage); });
    else
        TakeRunOff(*loaded, usage);
    SaveMeasurementCorrection(loaded.get(), present->GetFilePath());
}

int AddRunToThermocoupleUsage(CVekfile* run, SThermocoupleUsageSettings& settings)
{
    if (!run || !RunCounts(*run, settings))
        return 0;
    // A multi-logger run also counts its overlays, but only those that are multi-logger runs
    // themselves; other overlays are left out.
    std::vector<CVekfile*> runs{run};
    if (run->IsMultiLoggerRun())
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (CVekfile* member = run->GetOverlay(i); member && member->IsMultiLoggerRun())
                runs.push_back(member);
    for (CVekfile* counted : runs) {
        CMeasurementCorrection* own = counted->GetProbeCalibrationOffsets();
        if (!own || !CorrectionFileExists(own->GetFilePath()))
            continue;
        // Loading anew for each member lets a later one see what an earlier one saved. Two members
        // sharing a file and starting within the same-use minutes then count as one use.
        auto loaded = std::make_unique<CMeasurementCorrection>();
        const SUsageRun usage = UsageOfRun(*counted);
        if (!LoadMeasurementCorrection(loaded.get(), own->GetFilePath(), 0) || usage.duration.GetMilliseconds() <= 0)
            continue;
        if (KeepsUsagePerSet(*loaded, settings)) {
            ForEachMatchingSet(*counted, *loaded, [&](int j, CMeasurementCorrectionProbes& set) {
                CountRunInto(set, usage, settings.sameUseMinutes, nullptr, nullptr);
                // The run's own correction gets the new totals too, so it agrees with the file.
                if (CMeasurementCorrectionProbes* mine = own->GetCorrectionProbes(j))
                    CopyUsage(*mine, set);
            });
        } else {
            CountRunInto(*loaded, usage, settings.sameUseMinutes, nullptr, nullptr);
            CopyUsage(*own, *loaded);
        }
        loaded->m_nUsed = 1;
        own->m_nUsed = 1;
        SaveMeasurementCorrection(loaded.get(), own->GetFilePath());
    }
    return 0;
}

void ReassignThermocoupleUsage(CVekfile* run, const std::vector<CString>& oldPaths,
                               const std::vector<CString>& newPaths, std::vector<CMeasurementCorrection*>* corrections,
                               const CMilliseconds* baseTotal, const int* baseCount,
                               SThermocoupleUsageSettings& settings)
{
    // Paths are compared slot by slot, so both lists need the same length.
    if (!run || settings.reflowFamily || oldPaths.size() != newPaths.size())
        return;
    std::vector<CString> added, removed;
    // A file that appears in several changed slots is noted once, whatever the case of its
    // letters, so the run is counted or taken off once per file.
    auto note = [](std::vector<CString>& list, const CString& path) {
        for (const CString& known : list)
            if (known.CompareNoCase(path) == 0)
                return;
        list.push_back(path);
    };
    // Old paths {A, B} and new paths {A, C} give C as added and B as removed; the unchanged slot
    // is ignored.
    for (std::size_t i = 0; i < oldPaths.size(); ++i) {
        if (oldPaths[i].CompareNoCase(newPaths[i]) == 0)
            continue;
        if (!newPaths[i].IsEmpty())
            note(added, newPaths[i]);
        if (!oldPaths[i].IsEmpty())
            note(removed, oldPaths[i]);
    }
    const SUsageRun usage = UsageOfRun(*run);
    // Brings each held correction with this path in line with the file just saved; the list may
    // contain null entries.
    auto follow = [corrections](const CString& path, const CMeasurementCorrection& file) {
        if (!corrections)
            return;
        for (CMeasurementCorrection* held : *corrections)
            if (held && held->GetFilePath().CompareNoCase(path) == 0) {
                CopyUsage(*held, file);
                held->m_nUsed = 1;
            }
    };
    for (const CString& path : added) {
        if (!CorrectionFileExists(path))
            continue;
        CMeasurementCorrection file;
        if (!LoadMeasurementCorrection(&file, path, 0))
            continue;
        // With a base given, each added file starts from that same base and not from its own
        // totals.
        CountRunInto(file, usage, settings.sameUseMinutes, baseTotal, baseCount);
        file.m_nUsed = 1;
        SaveMeasurementCorrection(&file, path);
        follow(path, file);
    }
    for (const CString& path : removed) {
        if (!CorrectionFileExists(path)) {
            ReportMissingFile(path, settings);
            continue;
        }
        CMeasurementCorrection file;
        if (!LoadMeasurementCorrection(&file, path, 0))
            continue;
        TakeRunOff(file, usage);
        SaveMeasurementCorrection(&file, path);
        follow(path, file);
    }
}

void CollectRunMeasurementCorrections(const CVekfile* run, std::vector<CMeasurementCorrection*>& corrections)
{
    if (!run)
        return;
    // Entries are appended without clearing the list, and a run without a correction adds a null,
    // so users of the list must test each entry.
    corrections.push_back(run->GetProbeCalibrationOffsets());
    if (!run->IsMultiLoggerRun())
        return;
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (const CVekfile* member = run->GetOverlay(i); member && member->IsMultiLoggerRun())
            corrections.push_back(member->GetProbeCalibrationOffsets());
}

// The list owns its certificates, so each pointer may appear only once. Deleting needs the full
// class from cal_cert_info.h, and clearing leaves no dangling pointers behind.
void DeleteCalCertInfos(std::vector<CCalCertInfo*>& certificates)
{
    for (CCalCertInfo* certificate : certificates)
        delete certificate;
    certificates.clear();
}

CString GetCorrectionSetInitials(const CMeasurementCorrection* correction)
{
    CString initials;
    if (!correction)
        return initials;
    char last = '\0';
    for (int i = 0; i < correction->GetCorrectionProbesCount(); ++i) {
        const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(i);
        if (!set)
            continue;
        CString text = set->m_strLoggerText;
        text.Trim();
        // Only neighbouring repeats are dropped: sets starting with A, A, B, A give "A, B, A".
        // Blank texts are skipped and do not end a row of repeats.
        if (text.IsEmpty() || text[0] == last)
            continue;
        last = text[0];
        if (!initials.IsEmpty())
            initials += ", ";
        initials += CString(last, 1);
    }
    return initials;
}
