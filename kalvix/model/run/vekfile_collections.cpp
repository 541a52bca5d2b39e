// The run's owned records and collections: what the record says of each, how
// each is written to and read from the sub-storages beside the record, and how
// each is released and copied.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/calibration_details.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile_calculation.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// Turns a failed open into an archive exception, so callers use the result without a null check.
// The caller owns the returned sub-storage, which is released when the pointer leaves scope.
std::unique_ptr<CStructuredStorage> OpenCollection(CStructuredStorage* parent, const char* name)
{
    auto sub = CModelStorage::OpenSub(parent, name);
    if (!sub)
        AfxThrowArchiveException(CArchiveException::genericException);
    return sub;
}

// The pattern holds one %d for the index: "Alarm%d" with 3 gives "Alarm3". A result longer than 95
// characters is cut, so patterns have to stay short enough for the number at the end to survive.
std::string MemberName(const char* pattern, int index)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, index);
    return buffer;
}

// The list must own its entries and hold none of them twice. Null entries are allowed, and the
// list ends empty so that no deleted pointer remains in it.
template <class T> void DeleteList(std::vector<T*>& list)
{
    for (T* item : list)
        delete item;
    list.clear();
}

// Members held by the list as owned objects, one child object each.
template <class T>
void StoreChildren(CStructuredStorage* storage, const char* collection, const char* pattern,
                   const std::vector<T*>& list)
{
    // An empty list creates no sub-storage at all.
    if (!storage || list.empty())
        return;
    auto sub = OpenCollection(storage, collection);
    // A null entry writes nothing but uses up its number: with entries 0 and 2 set, "Alarm0" and
    // "Alarm2" are written, and both return to their old places on loading.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i])
            CModelStorage::SerializeChild(sub.get(), MemberName(pattern, static_cast<int>(i)).c_str(), list[i]);
}

// Sizes the list to count fresh members and, when asked, reads each one; a
// member that does not read keeps the defaults of a fresh object.
template <class T>
void LoadChildren(CStructuredStorage* storage, const char* collection, const char* pattern, std::vector<T*>& list,
                  int count)
{
    DeleteList(list);
    // The sign of the count says whether to read. With -3 the list gets three fresh members and
    // the storage is not opened; with 3 it gets three and then tries members 0 to 2.
    const int n = count < 0 ? -count : count;
    for (int i = 0; i < n; ++i)
        list.push_back(new T);
    if (count <= 0 || !storage)
        return;
    auto sub = OpenCollection(storage, collection);
    for (int i = 0; i < count; ++i) {
        // Each member is read into a separate object and swapped in only on success, so a read
        // that breaks off halfway cannot leave a half-filled member in the list.
        std::unique_ptr<T> fresh(new T);
        if (CModelStorage::SerializeChild(sub.get(), MemberName(pattern, i).c_str(), fresh.get())) {
            delete list[static_cast<std::size_t>(i)];
            list[static_cast<std::size_t>(i)] = fresh.release();
        }
    }
}

// Writes the object directly into the given storage, with no collection in between. An absent
// object writes nothing.
template <class T> void StoreSingleChild(CStructuredStorage* storage, const char* name, T* object)
{
    if (storage && object)
        CModelStorage::SerializeChild(storage, name, object);
}

// Like StoreSingleChild, but for records kept as a stream instead of a child object. LoadRecord
// must read a record in the same form in which StoreRecord wrote it.
template <class T> void StoreSingleStream(CStructuredStorage* storage, const char* name, T* object)
{
    if (storage && object)
        CModelStorage::SerializeStream(storage, name, object);
}

// The class of a derived-probe definition by its stream's prefix (0 mean,
// 1 first derivative, 2 the base class: the maximum peak difference and the
// kinds stored like it, whose kind word says which).
CVirtualProbeCalculationParameters* NewDefinitionOfKind(int kind)
{
    switch (kind) {
    case CVirtualProbeCalculationParameters::kindMean:
        return new CVirtualProbeCalculationMeanParameters;
    case CVirtualProbeCalculationParameters::kindFirstDerivative:
        return new CVirtualProbeCalculationFDParameters;
    case CVirtualProbeCalculationParameters::kindMaximumPeakDifference:
        return new CVirtualProbeCalculationParameters;
    // LoadDefinitions checks for this null before it reads a stream.
    default:
        return nullptr;
    }
}

// Indexed by kind, 0 to 2. The order must match the kinds NewDefinitionOfKind switches on, because
// LoadDefinitions uses the same number for the prefix and for the class.
const char* const kDefinitionPrefixes[] = {"Mean", "FirstD", "MaxDiff"};

// The prefix of a definition's stream: the highest, the lowest and the
// difference are stored in the base class, under the maximum peak
// difference's prefix; a kind the program does not know has none.
const char* DefinitionPrefix(int kind)
{
    if (kind < 0 || kind > CVirtualProbeCalculationParameters::kindDifference)
        return "";
    // The clamp keeps the index inside the three prefixes: kindDifference is brought down to the
    // maximum peak difference and gives "MaxDiff".
    return kDefinitionPrefixes[std::min(kind, static_cast<int>(CVirtualProbeCalculationParameters::kindMaximumPeakDifference))];
}

void StoreDefinitions(CStructuredStorage* storage, const char* collection, const char* pattern,
                      const std::vector<CVirtualProbeCalculationParameters*>& list)
{
    if (!storage || list.empty())
        return;
    auto sub = OpenCollection(storage, collection);
    for (std::size_t i = 0; i < list.size(); ++i) {
        CVirtualProbeCalculationParameters* item = list[i];
        if (!item)
            continue;
        std::string name = MemberName(pattern, static_cast<int>(i));
        // The prefix goes in front of the numbered name, so a first derivative at index 3 is
        // stored as "FirstDDerivedProbeParameters3". The reader needs it there because it has to
        // choose the class before it can read the stream.
        name = DefinitionPrefix(item->m_nKind) + name;
        CModelStorage::SerializeStream(sub.get(), name.c_str(), item);
    }
}

// The listing gives "kind,name" texts; a name tells the kind by its prefix and
// the place by the number after the stem.
void LoadDefinitions(CStructuredStorage* storage, const char* collection, const char* pattern,
                     std::vector<CVirtualProbeCalculationParameters*>& list, int count)
{
    DeleteList(list);
    // The places start out null, and one whose stream is missing or does not read stays null.
    // LoadChildren differs here, as it fills such places with fresh objects.
    list.assign(static_cast<std::size_t>(count), nullptr);
    if (!storage || count <= 0)
        return;
    auto sub = OpenCollection(storage, collection);
    std::unique_ptr<CXStringArray> names(sub->ListElements());
    if (!names)
        return;
    std::string stem(pattern);
    // Cuts the two characters of "%d" off the pattern, which therefore has to end in them:
    // "DerivedProbeParameters%d" leaves "DerivedProbeParameters".
    stem.resize(stem.size() >= 2 ? stem.size() - 2 : 0);
    for (int i = 0; i < count && i < names->GetSize(); ++i) {
        const std::string listed = static_cast<const char*>(names->GetAt(i));
        for (int kind = 0; kind <= 2; ++kind) {
            const std::string full = std::string(kDefinitionPrefixes[kind]) + stem;
            // The match may start anywhere in the text, since the listing puts the kind and a
            // comma before the name.
            const std::size_t at = listed.find(full);
            if (at == std::string::npos)
                continue;
            // The digits follow the prefix and the stem directly: a text ending in
            // "FirstDDerivedProbeParameters3" matches at kind 1 and gives 3.
            const int target = std::atoi(listed.c_str() + at + full.size());
            // The number comes from the file, so it is checked against the list before it serves
            // as an index.
            if (target >= 0 && target < count) {
                std::unique_ptr<CVirtualProbeCalculationParameters> item(NewDefinitionOfKind(kind));
                // The stream is opened by its bare name, which is the listed text from the match
                // onwards.
                const std::string streamName = listed.substr(at);
                if (item && CModelStorage::SerializeStream(sub.get(), streamName.c_str(), item.get())) {
                    // Two streams can carry the same number under different prefixes. The later
                    // one that reads then replaces the earlier, which has to be freed.
                    delete list[static_cast<std::size_t>(target)];
                    list[static_cast<std::size_t>(target)] = item.release();
                }
            }
            // Once a prefix has matched, the remaining kinds are not tried, even if the stream did
            // not read.
            break;
        }
    }
}

// The copy has the length and order of the source, gaps included, so an index means the same probe
// in both. The caller owns the new probes. Without keepDerived, a derived probe is copied into a
// plain CProbeResult.
std::vector<CProbeResult*> CopyProbeList(const std::vector<CProbeResult*>& source, unsigned copyOptions,
                                         bool keepDerived)
{
    std::vector<CProbeResult*> copy;
    copy.reserve(source.size());
    for (const CProbeResult* item : source) {
        if (!item) {
            copy.push_back(nullptr);
            continue;
        }
        // Just the low byte of the options reaches the probes: 0x1FF arrives as 0xFF.
        const auto option = static_cast<unsigned char>(copyOptions & 0xFF);
        if (keepDerived && item->IsDerived()) {
            auto* made = new CDerivedProbeResult(0);
            // The option is set on the receiving probe before CopyFrom and put back to 0
            // afterwards, so it covers this one copy and does not stay on the probe.
            made->SetCopyOption(option);
            made->CopyFrom(item);
            made->SetCopyOption(0);
            copy.push_back(made);
        } else {
            auto* made = new CProbeResult(0);
            made->SetCopyOption(option);
            made->CopyFrom(item);
            made->SetCopyOption(0);
            copy.push_back(made);
        }
    }
    return copy;
}

// By-value lists held as owned objects: a fresh copy of every element.
template <class T> void CopyValueList(std::vector<T*>& target, const std::vector<T*>& source)
{
    // The target is emptied before the source is read, so the two must be different lists.
    DeleteList(target);
    // A null entry becomes a default object, so the target has the source's length but no gaps.
    for (const T* item : source)
        target.push_back(item ? new T(*item) : new T);
}

} // namespace

// ---------------------------------------------------------------------------
// Probe lists

void CVekfile::SerializeProbeList(CStructuredStorage* storage, const char* collection, const char* pattern,
                                  const char* derivedPrefix, std::vector<CProbeResult*>& list, bool storing,
                                  bool dropRead)
{
    // Serves both directions. For loading, the list must already have the announced size, as
    // LoadRecord gives it, because that size is the limit for the numbers taken from the stream
    // names.
    if (!storage)
        return;
    auto sub = OpenCollection(storage, collection);
    if (storing) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            CProbeResult* probe = list[i];
            if (!probe)
                continue;   // a gap: the reader leaves the entry empty too
            std::string name = MemberName(pattern, static_cast<int>(i));
            // The prefix tells the reader which class to make: at index 2 a derived probe is
            // stored as "DerivedProbeResult2" and a plain one as "ProbeResult2".
            if (probe->IsDerived())
                name = derivedPrefix + name;
            CModelStorage::SerializeStream(sub.get(), name.c_str(), probe);
        }
        return;
    }
    // Each probe's stream is read once, into the probe's values: its bytes
    // need not stay in memory beside them, where the loader allows it.
    sub->SetDropStreamsAfterRead(dropRead ? TRUE : FALSE);
    // Taken from the list's size and not from the listing, so missing streams can be noticed at
    // the end.
    const int count = static_cast<int>(list.size());
    std::unique_ptr<CXStringArray> names(sub->ListElements());
    if (!names)
        return;
    std::string stem(pattern);
    // As in LoadDefinitions, the pattern has to end in "%d", which is cut off here.
    stem.resize(stem.size() >= 2 ? stem.size() - 2 : 0);
    const std::string derivedStem = std::string(derivedPrefix) + stem;
    struct SMember
    {
        int target = 0;
        bool derived = false;
        std::string streamName;
    };
    std::vector<SMember> members;
    for (int i = 0; i < names->GetSize(); ++i) {
        const std::string listed = static_cast<const char*>(names->GetAt(i));
        if (listed.empty())
            continue;
        const bool derived = listed.find(derivedPrefix) != std::string::npos;
        // The stem has to include the prefix for a derived probe, so that the number is read right
        // behind it: "DerivedProbeResult12" gives 12.
        const std::string& wanted = derived ? derivedStem : stem;
        const std::size_t at = listed.find(wanted);
        if (at == std::string::npos)
            continue;
        const int target = std::atoi(listed.c_str() + at + wanted.size());
        // A probe stored past the count the record gives (the count itself
        // damaged) is not taken, and is not dropped in silence.
        if (target >= count)
            sub->NoteUnread(listed.substr(at).c_str());
        if (target < 0 || target >= count)
            continue;
        // Only the name and the place are gathered here. Reading waits until the whole listing has
        // been gone through, because all streams are handed over in one call.
        members.push_back({target, derived, listed.substr(at)});
    }
    // The probes' streams are read side by side on the calculation threads,
    // each inflated straight into its probe's readings.
    std::vector<std::unique_ptr<CProbeResult>> probes;
    // The names, the records and the probes run in step with the members: entry m of each belongs
    // to the same probe.
    std::vector<std::string> streamNames;
    std::vector<CObject*> records;
    for (const SMember& member : members) {
        probes.emplace_back(member.derived ? new CDerivedProbeResult(0) : new CProbeResult(0));
        streamNames.push_back(member.streamName);
        // A borrowed pointer: the probe stays owned by the list of unique pointers while it is
        // read, so an exception does not leak it.
        records.push_back(probes.back().get());
    }
    // The result has one flag for each stream, in the order of the names, and tells whether that
    // stream was read.
    const std::vector<char> read = sub->ReadStreamsSideBySide(streamNames, records);
    for (std::size_t m = 0; m < members.size(); ++m) {
        // A plain and a derived stream may name the same place. The later one in the listing then
        // decides it, and the delete frees the earlier probe.
        CProbeResult*& slot = list[static_cast<std::size_t>(members[m].target)];
        delete slot;
        // A probe that did not read is not released, so its unique pointer frees it and the place
        // becomes null, to be noted below.
        slot = read[m] ? probes[m].release() : nullptr;
    }
    // The record announced every probe: one that is not there (its entry
    // lost from a damaged directory) or did not read is a lost part.
    for (int i = 0; i < count; ++i)
        if (list[static_cast<std::size_t>(i)] == nullptr)
            sub->NoteUnread(MemberName(pattern, i).c_str());
}

// ---------------------------------------------------------------------------
// Record rows

int CVekfile::RecordCount(Rec rec) const
{
    // A single object counts as 1 when present and 0 when absent. A list gives its full size, null
    // entries included: three places with one gap count as 3, so a reader given this count makes
    // room for all three.
    auto flag = [](const void* p) { return p ? 1 : 0; };
    switch (rec) {
    case Rec::ProbeResults:
        return static_cast<int>(m_aProbeResults.size());
    case Rec::Alarms:
        return static_cast<int>(m_aAlarms.size());
    case Rec::ResetParameters:
        return flag(m_pResetParameters);
    case Rec::Calculations:
        return static_cast<int>(m_aCalculations.size());
    case Rec::CalibrationDetails:
        return flag(m_pCalibrationDetails);
    case Rec::OverlayParameters:
        return flag(m_pOverlayParameters);
    case Rec::ProbeCalibrationOffsets:
        return flag(m_pProbeCalibrationOffsets);
    case Rec::LoggerMeasurementOffsets:
        return flag(m_pLoggerMeasurementOffsets);
    case Rec::BackupProbeResults:
        return static_cast<int>(m_aBackupProbeResults.size());
    case Rec::FurnaceSurveyDetails:
        return flag(m_pFurnaceSurveyDetails);
    case Rec::DerivedProbeParameters:
        return static_cast<int>(m_aDerivedProbeParameters.size());
    case Rec::LoggerStatistics:
        return flag(m_pLoggerStatistics);
    case Rec::ExtraProbeResults:
        return static_cast<int>(m_aExtraProbeResults.size());
    case Rec::SlopeMarkers:
        return static_cast<int>(m_aSlopeMarkers.size());
    case Rec::LoggerPassFail:
        return flag(m_pLoggerPassFailParameters);
    case Rec::CalCertInfo:
        return static_cast<int>(m_aCalCertInfo.size());
    case Rec::Alerts:
        return static_cast<int>(m_aAlerts.size());
    case Rec::AxisCustomUnits:
        return static_cast<int>(m_aAxisCustomUnits.size());
    case Rec::TelemetryParameters:
        return flag(m_pTelemetryParameters);
    }
    // Reached by a value without a case above; 0 makes StoreRecord skip it.
    return 0;
}

void CVekfile::StoreRecord(CStructuredStorage* storage, Rec rec)
{
    // A record without content leaves no trace in the storage. The names and patterns below must
    // stay the same as those in LoadRecord, since a record written under one name is not found
    // under another.
    if (!storage || RecordCount(rec) == 0)
        return;
    switch (rec) {
    case Rec::ProbeResults:
        SerializeProbeList(storage, "ProbeResults", "ProbeResult%d", "Derived", m_aProbeResults, true);
        break;
    case Rec::BackupProbeResults:
        // Each of the three probe lists has a collection of its own, so the numbers in one do not
        // collide with those in another.
        SerializeProbeList(storage, "BackupProbeResults", "BackupProbeResult%d", "Derived", m_aBackupProbeResults,
                           true);
        break;
    case Rec::ExtraProbeResults:
        SerializeProbeList(storage, "ExtraProbeResults", "ExtraProbeResult%d", "Derived", m_aExtraProbeResults,
                           true);
        break;
    case Rec::FurnaceSurveyDetails:
        StoreSingleChild(storage, "FurnaceSurveyDetails", m_pFurnaceSurveyDetails);
        break;
    case Rec::Alarms:
        StoreChildren(storage, "Alarms", "Alarm%d", m_aAlarms);
        break;
    case Rec::Alerts:
        StoreChildren(storage, "Alerts", "Alert%d", m_aAlerts);
        break;
    case Rec::Calculations:
        StoreChildren(storage, "VekfileCalculations", "VekfileCalculation%d", m_aCalculations);
        break;
    case Rec::SlopeMarkers:
        StoreChildren(storage, "SlopeMarkers", "SlopeMarker%d", m_aSlopeMarkers);
        break;
    case Rec::CalibrationDetails:
        StoreSingleStream(storage, "CalibrationDetails", m_pCalibrationDetails);
        break;
    case Rec::OverlayParameters: {
        // Unlike the other single records, this one lies in a sub-storage that has the same name
        // as its stream. LoadRecord goes through the same two levels.
        auto sub = OpenCollection(storage, "VekfileOverlayParameters");
        CModelStorage::SerializeStream(sub.get(), "VekfileOverlayParameters", m_pOverlayParameters);
        break;
    }
    case Rec::LoggerStatistics:
        StoreSingleChild(storage, "LoggerStatistics", m_pLoggerStatistics);
        break;
    case Rec::LoggerPassFail:
        StoreSingleChild(storage, "LoggerPassFailParameters", m_pLoggerPassFailParameters);
        break;
    case Rec::TelemetryParameters:
        // The stored name is "Rax21", not the record's own name, and LoadRecord looks for it under
        // that name.
        StoreSingleChild(storage, "Rax21", m_pTelemetryParameters);
        break;
    case Rec::ResetParameters:
        StoreSingleChild(storage, "ResetParameters", m_pResetParameters);
        break;
    case Rec::ProbeCalibrationOffsets:
        StoreSingleStream(storage, "ProbeCalibrationOffsets", m_pProbeCalibrationOffsets);
        break;
    case Rec::LoggerMeasurementOffsets:
        StoreSingleStream(storage, "LoggerMeasurementOffsets", m_pLoggerMeasurementOffsets);
        break;
    case Rec::CalCertInfo:
        // Empty entries leave a gap in the numbering.
        StoreChildren(storage, "LoggerCalCertInfo", "LoggerCalCertInfo%d", m_aCalCertInfo);
        break;
    case Rec::DerivedProbeParameters:
        // These entries differ in class, so they need their own writer, which puts the kind into
        // the stream name. StoreChildren would lose it.
        StoreDefinitions(storage, "DerivedProbeParameters", "DerivedProbeParameters%d", m_aDerivedProbeParameters);
        break;
    case Rec::AxisCustomUnits:
        StoreChildren(storage, "AxisCustomUnits", "AxisCustomUnit%d", m_aAxisCustomUnits);
        break;
    default:
        break;
    }
}

// Releases one record and leaves its pointer null or its list empty, so calling it twice does no
// harm. Reset parameters that the run does not own are the exception and stay in place.
void CVekfile::ClearRecord(Rec rec)
{
    switch (rec) {
    case Rec::ProbeResults:
        DeleteList(m_aProbeResults);
        break;
    case Rec::BackupProbeResults:
        DeleteList(m_aBackupProbeResults);
        // The factors belong to the backups by index, so they must not outlive them.
        m_anSmoothingFactors.clear();
        break;
    case Rec::ExtraProbeResults:
        DeleteList(m_aExtraProbeResults);
        break;
    case Rec::FurnaceSurveyDetails:
        delete m_pFurnaceSurveyDetails;
        m_pFurnaceSurveyDetails = nullptr;
        break;
    case Rec::DerivedProbeParameters:
        DeleteList(m_aDerivedProbeParameters);
        break;
    case Rec::AxisCustomUnits:
        ClearAxisCustomUnits();
        break;
    case Rec::Alarms:
        DeleteList(m_aAlarms);
        break;
    case Rec::Alerts:
        DeleteList(m_aAlerts);
        break;
    case Rec::Calculations:
        DeleteList(m_aCalculations);
        break;
    case Rec::SlopeMarkers:
        DeleteList(m_aSlopeMarkers);
        break;
    case Rec::CalibrationDetails:
        delete m_pCalibrationDetails;
        m_pCalibrationDetails = nullptr;
        break;
    case Rec::OverlayParameters:
        delete m_pOverlayParameters;
        m_pOverlayParameters = nullptr;
        break;
    case Rec::LoggerStatistics:
        delete m_pLoggerStatistics;
        m_pLoggerStatistics = nullptr;
        break;
    case Rec::LoggerPassFail:
        delete m_pLoggerPassFailParameters;
        m_pLoggerPassFailParameters = nullptr;
        break;
    case Rec::TelemetryParameters:
        delete m_pTelemetryParameters;
        m_pTelemetryParameters = nullptr;
        break;
    case Rec::CalCertInfo:
        DeleteList(m_aCalCertInfo);
        break;
    case Rec::ResetParameters:
        // Parameters the run only received from the logger object stay theirs.
        if (m_bOwnsResetParameters) {
            delete m_pResetParameters;
            m_pResetParameters = nullptr;
        }
        break;
    case Rec::ProbeCalibrationOffsets:
        delete m_pProbeCalibrationOffsets;
        m_pProbeCalibrationOffsets = nullptr;
        break;
    case Rec::LoggerMeasurementOffsets:
        delete m_pLoggerMeasurementOffsets;
        m_pLoggerMeasurementOffsets = nullptr;
        break;
    default:
        break;
    }
}

void CVekfile::LoadRecord(CStructuredStorage* storage, Rec rec, int count)
{
    // Zero returns without touching the member. It does not clear what the run already holds; that
    // is the work of ClearRecord.
    if (count == 0)
        return;
    switch (rec) {
    case Rec::ProbeResults:
        DeleteList(m_aProbeResults);
        // Sized before the call, because SerializeProbeList takes the number of probes from the
        // list itself. The null entries are the places it fills.
        m_aProbeResults.assign(static_cast<std::size_t>(count), nullptr);
        SerializeProbeList(storage, "ProbeResults", "ProbeResult%d", "Derived", m_aProbeResults, false,
                           m_bDropProbeStreamsOnLoad);
        break;
    case Rec::BackupProbeResults:
        DeleteList(m_aBackupProbeResults);
        m_aBackupProbeResults.assign(static_cast<std::size_t>(count), nullptr);
        SerializeProbeList(storage, "BackupProbeResults", "BackupProbeResult%d", "Derived", m_aBackupProbeResults,
                           false, m_bDropProbeStreamsOnLoad);
        break;
    case Rec::ExtraProbeResults:
        DeleteList(m_aExtraProbeResults);
        m_aExtraProbeResults.assign(static_cast<std::size_t>(count), nullptr);
        SerializeProbeList(storage, "ExtraProbeResults", "ExtraProbeResult%d", "Derived", m_aExtraProbeResults,
                           false, m_bDropProbeStreamsOnLoad);
        break;
    case Rec::FurnaceSurveyDetails: {
        // Any count other than 0 makes the object, but it is read just for a positive one: -1
        // gives details with default values. A failed read also keeps the new object.
        auto details = std::make_unique<CFurnaceSurveyVekfileDetails>();
        if (count > 0 && storage)
            CModelStorage::SerializeChild(storage, "FurnaceSurveyDetails", details.get());
        // The old object goes only after the read has returned, so an exception during the read
        // leaves the member pointing at a live object.
        delete m_pFurnaceSurveyDetails;
        m_pFurnaceSurveyDetails = details.release();
        break;
    }
    case Rec::DerivedProbeParameters:
        LoadDefinitions(storage, "DerivedProbeParameters", "DerivedProbeParameters%d", m_aDerivedProbeParameters,
                        count);
        break;
    case Rec::AxisCustomUnits:
        LoadChildren(storage, "AxisCustomUnits", "AxisCustomUnit%d", m_aAxisCustomUnits, count);
        break;
    case Rec::Alarms:
        LoadChildren(storage, "Alarms", "Alarm%d", m_aAlarms, count);
        break;
    case Rec::Alerts:
        LoadChildren(storage, "Alerts", "Alert%d", m_aAlerts, count);
        break;
    case Rec::Calculations:
        // A loaded calculation has its index and zoom back. Its parameters stay null and its value
        // 0, because CVekfileCalculation::Serialize does not store them.
        LoadChildren(storage, "VekfileCalculations", "VekfileCalculation%d", m_aCalculations, count);
        break;
    case Rec::SlopeMarkers:
        LoadChildren(storage, "SlopeMarkers", "SlopeMarker%d", m_aSlopeMarkers, count);
        break;
    case Rec::CalibrationDetails: {
        // The sign of the count plays no part here: -1 reads the stream just as 1 does. The new
        // object is kept even if the stream does not read, so the member is not null afterwards.
        auto details = std::make_unique<CCalibrationDetails>();
        if (storage)
            CModelStorage::SerializeStream(storage, "CalibrationDetails", details.get());
        delete m_pCalibrationDetails;
        m_pCalibrationDetails = details.release();
        break;
    }
    case Rec::OverlayParameters: {
        // A flagged object is always made; it is read only under the mask.
        auto parameters = std::make_unique<CVekfileOverlayParameters>();
        if (count > 0 && storage) {
            auto sub = OpenCollection(storage, "VekfileOverlayParameters");
            CModelStorage::SerializeStream(sub.get(), "VekfileOverlayParameters", parameters.get());
        }
        delete m_pOverlayParameters;
        m_pOverlayParameters = parameters.release();
        break;
    }
    case Rec::LoggerStatistics: {
        // Taken over only if the child was read. Otherwise the earlier object, or null, remains,
        // so the member can be null after loading although the count was not 0.
        auto statistics = std::make_unique<CLoggerStatistics>();
        if (storage && CModelStorage::SerializeChild(storage, "LoggerStatistics", statistics.get())) {
            delete m_pLoggerStatistics;
            m_pLoggerStatistics = statistics.release();
        }
        break;
    }
    case Rec::LoggerPassFail: {
        // Kept whether or not the child was read, as with the calibration details and unlike the
        // statistics.
        auto parameters = std::make_unique<COvenPassFailParameters>();
        if (storage)
            CModelStorage::SerializeChild(storage, "LoggerPassFailParameters", parameters.get());
        delete m_pLoggerPassFailParameters;
        m_pLoggerPassFailParameters = parameters.release();
        break;
    }
    case Rec::TelemetryParameters: {
        // Follows the rule of the statistics: the held object is replaced only after a successful
        // read.
        auto telemetry = std::make_unique<CRax21>();
        if (storage && CModelStorage::SerializeChild(storage, "Rax21", telemetry.get())) {
            delete m_pTelemetryParameters;
            m_pTelemetryParameters = telemetry.release();
        }
        break;
    }
    case Rec::ResetParameters:
        // The values are read in place, into the object the run already holds, even if it does not
        // own it. The ownership flag is set only when the run makes the object here.
        if (!m_pResetParameters) {
            m_pResetParameters = new CResetParameters;
            m_bOwnsResetParameters = 1;
        }
        if (storage)
            CModelStorage::SerializeChild(storage, "ResetParameters", m_pResetParameters);
        break;
    case Rec::ProbeCalibrationOffsets:
    case Rec::LoggerMeasurementOffsets: {
        // Both corrections have the same class and the same rule, and differ in stream name and
        // member alone. The held one is replaced only after a successful read.
        const bool probes = rec == Rec::ProbeCalibrationOffsets;
        auto correction = std::make_unique<CMeasurementCorrection>();
        if (storage && CModelStorage::SerializeStream(storage, probes ? "ProbeCalibrationOffsets" : "LoggerMeasurementOffsets",
                                                      correction.get())) {
            // A reference to the member pointer, so the delete and the assignment act on the
            // member and not on a local copy.
            CMeasurementCorrection*& member = probes ? m_pProbeCalibrationOffsets : m_pLoggerMeasurementOffsets;
            delete member;
            member = correction.release();
        }
        break;
    }
    case Rec::CalCertInfo: {
        DeleteList(m_aCalCertInfo);
        // A negative count sizes the list without reading, but the places stay null: -2 gives two
        // nulls, where LoadChildren would give two fresh objects.
        const int n = count < 0 ? -count : count;
        m_aCalCertInfo.assign(static_cast<std::size_t>(n), nullptr);
        if (count <= 0 || !storage)
            break;
        auto sub = OpenCollection(storage, "LoggerCalCertInfo");
        for (int i = 0; i < count; ++i) {
            auto* info = new CCalCertInfo;
            // Put into the list before it is read, so the list already owns it if the read throws.
            // It also stays there when its child is missing, with whatever values it then has.
            m_aCalCertInfo[static_cast<std::size_t>(i)] = info;
            CModelStorage::SerializeChild(sub.get(), MemberName("LoggerCalCertInfo%d", i).c_str(), info);
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Release and copy

void CVekfile::ReleaseProbeLists(bool /*forAssignment*/)
{
    // Last to first: each entry leaves the list before it is deleted.
    while (!m_aProbeResults.empty()) {
        CProbeResult* probe = m_aProbeResults.back();
        m_aProbeResults.pop_back();
        delete probe;
    }
    // Every backup goes, also behind an empty first entry: the copy that
    // follows an assignment replaces the whole list.
    DeleteList(m_aBackupProbeResults);
    m_anSmoothingFactors.clear();
    while (!m_aExtraProbeResults.empty()) {
        CProbeResult* probe = m_aExtraProbeResults.back();
        m_aExtraProbeResults.pop_back();
        delete probe;
    }
}

void CVekfile::ReleaseLoggerRecords(bool /*forAssignment*/)
{
    // Reset parameters that the run does not own survive this call. The logger pass/fail
    // parameters are not released here but in ReleaseAnalysisRecords, although
    // CopyLoggerRecordsFrom is what copies them.
    ClearRecord(Rec::ResetParameters);
    ClearRecord(Rec::CalibrationDetails);
    ClearRecord(Rec::OverlayParameters);
    ClearRecord(Rec::LoggerStatistics);
    ClearRecord(Rec::TelemetryParameters);
    ClearRecord(Rec::CalCertInfo);
    ClearRecord(Rec::ProbeCalibrationOffsets);
    ClearRecord(Rec::LoggerMeasurementOffsets);
}

// Together with ReleaseProbeLists and ReleaseLoggerRecords this covers all the records RecordCount
// knows. A new kind of record has to be added to one of the three, or it is not released with the
// others.
void CVekfile::ReleaseAnalysisRecords()
{
    DeleteList(m_aAlarms);
    DeleteList(m_aAlerts);
    DeleteList(m_aCalculations);
    DeleteList(m_aSlopeMarkers);
    ClearRecord(Rec::LoggerPassFail);
    delete m_pFurnaceSurveyDetails;
    m_pFurnaceSurveyDetails = nullptr;
    DeleteList(m_aDerivedProbeParameters);
    ClearAxisCustomUnits();
}

void CVekfile::CopyProbeListsFrom(const CVekfile& source)
{
    // The options are those of the receiving run, not of the source, so they have to be set here
    // before the copy starts.
    const unsigned options = m_nCopyOptions;
    std::optional<CMeasurements::CSharingCopies> sharing;
    // The object works by its lifetime: it has to exist before the first list is copied, and it
    // lasts until the end of this method, so it spans all three lists.
    if (s_bCopySharesReadings)
        sharing.emplace();
    // The assignment drops the old pointers without deleting the probes. ReleaseProbeLists must
    // therefore have emptied the lists before this method is called.
    m_aProbeResults = CopyProbeList(source.m_aProbeResults, options, true);
    m_aBackupProbeResults = CopyProbeList(source.m_aBackupProbeResults, options, true);
    // Gives one factor to each backup, whatever the source holds: three backups with two source
    // factors end with 0 for the third, and surplus factors are left out.
    m_anSmoothingFactors.assign(m_aBackupProbeResults.size(), 0);
    for (std::size_t k = 0; k < m_anSmoothingFactors.size() && k < source.m_anSmoothingFactors.size(); ++k)
        m_anSmoothingFactors[k] = source.m_anSmoothingFactors[k];
    // Derived probes in this list become plain CProbeResult objects in the copy, unlike in the two
    // lists above.
    m_aExtraProbeResults = CopyProbeList(source.m_aExtraProbeResults, options, false);
}

// Works in a single pass and merges the two groups if some probes already have the new type.
// Exchanging types 1 and 2 therefore takes three calls with a spare value: 1 to 9, 2 to 1, 9 to 2.
void CVekfile::RenumberProbeType(int from, int to)
{
    const int count = GetProbeCount();
    for (int i = 0; i < count; ++i) {
        CProbeResult* probe = GetProbeResult(i);
        if (probe && probe->GetProbeType() == from)
            probe->SetProbeType(to);
    }
}

// Gives null both without overlay parameters and for an index outside their probes, so callers
// have to check the result.
CProbeResult* CVekfile::OverlayParameterProbe(int index) const
{
    if (!m_pOverlayParameters || index < 0 || index >= m_pOverlayParameters->GetProbeResultCount())
        return nullptr;
    return m_pOverlayParameters->GetProbeResult(index);
}

void CVekfile::CopyLoggerRecordsFrom(const CVekfile& source)
{
    // The source must be another run, since the old records are dropped before the source's are
    // read. Reset parameters that this run does not own are let go without a delete.
    if (m_bOwnsResetParameters)
        delete m_pResetParameters;
    m_pResetParameters = nullptr;
    if (source.m_pResetParameters) {
        m_pResetParameters = new CResetParameters;
        *m_pResetParameters = *source.m_pResetParameters;
        // The run now holds a copy of its own and must delete it, even if the source had only
        // borrowed its object.
        m_bOwnsResetParameters = 1;
    } else {
        m_bOwnsResetParameters = source.m_bOwnsResetParameters;
    }
    // From here on each old record is deleted just before its copy is made, so this method also
    // works on a run that was not released first.
    delete m_pCalibrationDetails;
    m_pCalibrationDetails = CopyOrNull(source.m_pCalibrationDetails);
    delete m_pOverlayParameters;
    m_pOverlayParameters = CopyOrNull(source.m_pOverlayParameters);
    delete m_pLoggerStatistics;
    m_pLoggerStatistics = CopyOrNull(source.m_pLoggerStatistics);
    delete m_pTelemetryParameters;
    m_pTelemetryParameters = nullptr;
    if (source.m_pTelemetryParameters) {
        m_pTelemetryParameters = new CRax21;
        *m_pTelemetryParameters = *source.m_pTelemetryParameters;
    }
    delete m_pProbeCalibrationOffsets;
    m_pProbeCalibrationOffsets = CopyOrNull(source.m_pProbeCalibrationOffsets);
    delete m_pLoggerMeasurementOffsets;
    m_pLoggerMeasurementOffsets = CopyOrNull(source.m_pLoggerMeasurementOffsets);
    DeleteList(m_aCalCertInfo);
    // A null entry stays null, which keeps the numbering of the stored names. CopyValueList would
    // put a default object there.
    for (const CCalCertInfo* info : source.m_aCalCertInfo)
        m_aCalCertInfo.push_back(info ? new CCalCertInfo(*info) : nullptr);
    delete m_pLoggerPassFailParameters;
    m_pLoggerPassFailParameters = nullptr;
    if (source.m_pLoggerPassFailParameters) {
        CPassFailParameters* clone = source.m_pLoggerPassFailParameters->Clone();
        // Clone returns the base class, so the cast checks the type. If it does not fit, the
        // member stays null and the clone is deleted, as nothing else would own it.
        m_pLoggerPassFailParameters = dynamic_cast<COvenPassFailParameters*>(clone);
        if (!m_pLoggerPassFailParameters)
            delete clone;
    }
}

void CVekfile::CopyAnalysisListsFrom(const CVekfile& source)
{
    // Copies four lists only. The survey details, the derived-probe parameters and the axis units,
    // which ReleaseAnalysisRecords also frees, are not copied here.
    CopyValueList(m_aSlopeMarkers, source.m_aSlopeMarkers);
    CopyValueList(m_aAlarms, source.m_aAlarms);
    CopyValueList(m_aAlerts, source.m_aAlerts);
    // The copy constructor clones the parameters and takes the value along, so a copied
    // calculation keeps more than one that was stored and loaded.
    CopyValueList(m_aCalculations, source.m_aCalculations);
}
