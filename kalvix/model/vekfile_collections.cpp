// The run's owned records and collections: what the record says of each, how
// each is written to and read from the sub-storages beside the record, and how
// each is released and copied.
#include "kalvix/model/vekfile.h"

#include "kalvix/analysis/custom_units.h"
#include "kalvix/analysis/furnace_survey_vekfile_details.h"
#include "kalvix/analysis/virtual_probe_calculation_parameters.h"
#include "kalvix/model/model_storage.h"
#include "kalvix/model/probe_result.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Keeps the run's owned lists and single objects as named children beside its record. RecordCount
// gives the number for each kind, StoreRecord writes nothing when it is zero, and LoadRecord takes
// a count, makes the places and fills them. Members are named by their list index, so each finds
// its place again even when others are missing. The lists hold raw owning pointers, so old entries
// must be released before a list is filled or copied over. A collection that cannot be opened ends
// the work with an archive exception.
std::unique_ptr<CStructuredStorage> OpenCollection(CStructuredStorage* parent, const char* name)
{
    auto sub = CModelStorage::OpenSub(parent, name);
    if (!sub)
        AfxThrowArchiveException(CArchiveException::genericException);
    return sub;
}

// The pattern takes one integer: ProbeResult%d with index 3 gives ProbeResult3. The buffer holds
// 95 characters and the closing zero; snprintf cuts a longer name instead of writing past it.
std::string MemberName(const char* pattern, int index)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, index);
    return buffer;
}

// Null entries need no test, since deleting a null pointer does nothing. The list is cleared as
// well, so no deleted pointer stays in it.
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
    if (!storage || list.empty())
        return;
    auto sub = OpenCollection(storage, collection);
    // The number is the list index, not a running count: a list of unit, null, unit writes
    // AxisCustomUnit0 and AxisCustomUnit2.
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
    // A negative count asks for default members only: -3 gives three fresh ones and returns before
    // the storage is touched.
    const int n = count < 0 ? -count : count;
    for (int i = 0; i < n; ++i)
        list.push_back(new T);
    if (count <= 0 || !storage)
        return;
    auto sub = OpenCollection(storage, collection);
    for (int i = 0; i < count; ++i) {
        // Read into a separate object, so that a read that fails halfway spoils nothing: the
        // half-filled object is dropped and the default member already in the list stays.
        std::unique_ptr<T> fresh(new T);
        if (CModelStorage::SerializeChild(sub.get(), MemberName(pattern, i).c_str(), fresh.get())) {
            delete list[static_cast<std::size_t>(i)];
            list[static_cast<std::size_t>(i)] = fresh.release();
        }
    }
}

template <class T> void StoreSingleChild(CStructuredStorage* storage, const char* name, T* object)
{
    if (storage && object)
        CModelStorage::SerializeChild(storage, name, object);
}

template <class T> void StoreSingleStream(CStructuredStorage* storage, const char* name, T* object)
{
    if (storage && object)
        CModelStorage::SerializeStream(storage, name, object);
}

// The class of a derived-probe definition by its kind; none for other kinds.
CVirtualProbeCalculationParameters* NewDefinitionOfKind(int kind)
{
    switch (kind) {
    case CVirtualProbeCalculationParameters::kindMean:
        return new CVirtualProbeCalculationMeanParameters;
    case CVirtualProbeCalculationParameters::kindFirstDerivative:
        return new CVirtualProbeCalculationFDParameters;
    case CVirtualProbeCalculationParameters::kindMaximumPeakDifference:
        return new CVirtualProbeCalculationParameters;
    default:
        return nullptr;
    }
}

// Indexed by kind both when a name is written and when it is read, so the order is part of the
// stored format. Swapping two prefixes would make stored definitions load as the wrong class.
const char* const kDefinitionPrefixes[] = {"Mean", "FirstD", "MaxDiff"};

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
        // The test keeps the index inside the three prefixes. Kind 0 at place 4 is written as
        // MeanDerivedProbeParameters4.
        if (item->m_nKind >= 0 && item->m_nKind <= 2)
            name = kDefinitionPrefixes[item->m_nKind] + name;
        CModelStorage::SerializeStream(sub.get(), name.c_str(), item);
    }
}

// The listing gives "kind,name" texts; a name tells the kind by its prefix and
// the place by the number after the stem.
void LoadDefinitions(CStructuredStorage* storage, const char* collection, const char* pattern,
                     std::vector<CVirtualProbeCalculationParameters*>& list, int count)
{
    DeleteList(list);
    list.assign(static_cast<std::size_t>(count), nullptr);
    if (!storage || count <= 0)
        return;
    auto sub = OpenCollection(storage, collection);
    // The listing belongs to this method, and the unique_ptr releases it on each way out.
    std::unique_ptr<CXStringArray> names(sub->ListElements());
    if (!names)
        return;
    std::string stem(pattern);
    // Cuts the two characters of %d off the end, so a pattern must end in exactly that.
    stem.resize(stem.size() >= 2 ? stem.size() - 2 : 0);
    // Listing order does not matter, because the place comes from the number in the name and not
    // from i. A place that no name fills stays null, where LoadChildren would leave a default
    // member.
    for (int i = 0; i < count && i < names->GetSize(); ++i) {
        const std::string listed = static_cast<const char*>(names->GetAt(i));
        for (int kind = 0; kind <= 2; ++kind) {
            const std::string full = std::string(kDefinitionPrefixes[kind]) + stem;
            const std::size_t at = listed.find(full);
            if (at == std::string::npos)
                continue;
            // For a name ending in FirstDDerivedProbeParameters5, atoi starts right after the stem
            // and gives 5.
            const int target = std::atoi(listed.c_str() + at + full.size());
            if (target >= 0 && target < count) {
                std::unique_ptr<CVirtualProbeCalculationParameters> item(NewDefinitionOfKind(kind));
                // Drops the kind and the comma in front, because the stream is opened by its name
                // alone.
                const std::string streamName = listed.substr(at);
                if (item && CModelStorage::SerializeStream(sub.get(), streamName.c_str(), item.get())) {
                    // If two names lead to the same place, the one listed later wins and the
                    // earlier object is deleted here.
                    delete list[static_cast<std::size_t>(target)];
                    list[static_cast<std::size_t>(target)] = item.release();
                }
            }
            // Once a prefix has matched, the other kinds are not tried, even if the number was out
            // of range or the read failed.
            break;
        }
    }
}

// Asks the source's own runtime class for a new object, so that a copy has the same class before
// CopyFrom fills it. If that yields nothing, or an object that is no CProbeResult, a plain result
// is returned instead, so the caller need not test for null.
CProbeResult* NewProbeOfClass(const CProbeResult* like)
{
    // Derived results keep their class through the class registry.
    if (like && like->IsDerived()) {
        if (CObject* made = like->GetRuntimeClass()->CreateObject()) {
            if (auto* probe = dynamic_cast<CProbeResult*>(made))
                return probe;
            delete made;
        }
    }
    return new CProbeResult(0);
}

std::vector<CProbeResult*> CopyProbeList(const std::vector<CProbeResult*>& source, unsigned copyOptions,
                                         bool keepDerived)
{
    std::vector<CProbeResult*> copy;
    copy.reserve(source.size());
    for (const CProbeResult* item : source) {
        // Gaps are copied as gaps, so an index means the same probe in both lists.
        if (!item) {
            copy.push_back(nullptr);
            continue;
        }
        CProbeResult* made = keepDerived ? NewProbeOfClass(item) : new CProbeResult(0);
        // CopyFrom runs with the option set on the target. Only the low eight bits get through, so
        // 0x103 arrives as 0x03. The option goes back to 0 afterwards, so it does not linger for a
        // later copy into the same probe.
        made->SetCopyOption(static_cast<unsigned char>(copyOptions & 0xFF));
        made->CopyFrom(item);
        made->SetCopyOption(0);
        copy.push_back(made);
    }
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------
// Probe lists

void CVekfile::SerializeProbeList(CStructuredStorage* storage, const char* collection, const char* pattern,
                                  const char* derivedPrefix, std::vector<CProbeResult*>& list, bool storing)
{
    if (!storage)
        return;
    auto sub = OpenCollection(storage, collection);
    if (storing) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            CProbeResult* probe = list[i];
            if (!probe)
                continue;   // a gap: the reader leaves the entry empty too
            std::string name = MemberName(pattern, static_cast<int>(i));
            // The prefix is what tells the reader below which class to create: a derived probe at
            // index 3 of the backup list becomes DerivedBackupProbeResult3.
            if (probe->IsDerived())
                name = derivedPrefix + name;
            CModelStorage::SerializeStream(sub.get(), name.c_str(), probe);
        }
        return;
    }
    // When loading, the list's size is the number of places, so the caller must have sized it
    // already; an empty list reads nothing.
    const int count = static_cast<int>(list.size());
    std::unique_ptr<CXStringArray> names(sub->ListElements());
    if (!names)
        return;
    std::string stem(pattern);
    stem.resize(stem.size() >= 2 ? stem.size() - 2 : 0);
    const std::string derivedStem = std::string(derivedPrefix) + stem;
    // Looked up by name at run time. If the class is not registered this is null, and derived
    // entries are read into plain results.
    CRuntimeClass* derivedClass = CRuntimeClass::FromName("CDerivedProbeResult");
    for (int i = 0; i < count && i < names->GetSize(); ++i) {
        const std::string listed = static_cast<const char*>(names->GetAt(i));
        if (listed.empty())
            continue;
        const bool derived = listed.find(derivedPrefix) != std::string::npos;
        // The plain stem is also found inside a derived name, but further along. Searching for the
        // full derived stem makes the position point at the prefix, which the stream name taken
        // below must include.
        const std::string& wanted = derived ? derivedStem : stem;
        const std::size_t at = listed.find(wanted);
        if (at == std::string::npos)
            continue;
        const int target = std::atoi(listed.c_str() + at + wanted.size());
        // A number outside the sized list is passed over, so an odd name in the storage cannot
        // index past its end.
        if (target < 0 || target >= count)
            continue;
        std::unique_ptr<CProbeResult> probe;
        if (derived && derivedClass) {
            CObject* made = derivedClass->CreateObject();
            // The cast gives null for an object of another class. The unique_ptr then holds
            // nothing, and the object has to be deleted by hand.
            probe.reset(dynamic_cast<CProbeResult*>(made));
            if (!probe)
                delete made;
        }
        if (!probe)
            probe.reset(new CProbeResult(0));
        const std::string streamName = listed.substr(at);
        CProbeResult*& slot = list[static_cast<std::size_t>(target)];
        delete slot;
        // Ownership passes to the list only after a good read. Otherwise the place becomes null
        // and the unique_ptr deletes the partly read probe.
        slot = CModelStorage::SerializeStream(sub.get(), streamName.c_str(), probe.get()) ? probe.release() : nullptr;
    }
}

// ---------------------------------------------------------------------------
// Record rows

int CVekfile::RecordCount(Rec rec) const
{
    // A single object counts as 1 or 0. A list counts its places, null ones included, so that a
    // loader can make room for the gaps too.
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
    return 0;
}

// The collection names, patterns and prefix must match those in LoadRecord letter for letter;
// nothing else ties a stored member to its list.
void CVekfile::StoreRecord(CStructuredStorage* storage, Rec rec)
{
    if (!storage || RecordCount(rec) == 0)
        return;
    switch (rec) {
    case Rec::ProbeResults:
        SerializeProbeList(storage, "ProbeResults", "ProbeResult%d", "Derived", m_aProbeResults, true);
        break;
    case Rec::BackupProbeResults:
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
    case Rec::DerivedProbeParameters:
        StoreDefinitions(storage, "DerivedProbeParameters", "DerivedProbeParameters%d", m_aDerivedProbeParameters);
        break;
    case Rec::AxisCustomUnits:
        StoreChildren(storage, "AxisCustomUnits", "AxisCustomUnit%d", m_aAxisCustomUnits);
        break;
    default:
        break;
    }
}

void CVekfile::ClearRecord(Rec rec)
{
    switch (rec) {
    case Rec::ProbeResults:
        DeleteList(m_aProbeResults);
        break;
    case Rec::BackupProbeResults:
        DeleteList(m_aBackupProbeResults);
        // The factors belong to the backup probes by index, so they must go when the probes go.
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
        DeleteList(m_aAxisCustomUnits);
        break;
    default:
        break;
    }
}

// A count of zero returns before anything is released, so the run keeps what it holds for that
// kind; ClearRecord is the method that empties it.
void CVekfile::LoadRecord(CStructuredStorage* storage, Rec rec, int count)
{
    if (count == 0)
        return;
    switch (rec) {
    case Rec::ProbeResults:
        // The old probes are deleted first because assign would only drop their pointers. The null
        // entries it puts in are the places SerializeProbeList fills.
        DeleteList(m_aProbeResults);
        m_aProbeResults.assign(static_cast<std::size_t>(count), nullptr);
        SerializeProbeList(storage, "ProbeResults", "ProbeResult%d", "Derived", m_aProbeResults, false);
        break;
    case Rec::BackupProbeResults:
        DeleteList(m_aBackupProbeResults);
        m_aBackupProbeResults.assign(static_cast<std::size_t>(count), nullptr);
        SerializeProbeList(storage, "BackupProbeResults", "BackupProbeResult%d", "Derived", m_aBackupProbeResults,
                           false);
        break;
    case Rec::ExtraProbeResults:
        DeleteList(m_aExtraProbeResults);
        m_aExtraProbeResults.assign(static_cast<std::size_t>(count), nullptr);
        SerializeProbeList(storage, "ExtraProbeResults", "ExtraProbeResult%d", "Derived", m_aExtraProbeResults,
                           false);
        break;
    case Rec::FurnaceSurveyDetails: {
        // The old details are deleted only after the new object has been read, so an exception
        // during the read leaves the run as it was. With a negative count, or without a storage,
        // the run gets an object with default values.
        auto details = std::make_unique<CFurnaceSurveyVekfileDetails>();
        if (count > 0 && storage)
            CModelStorage::SerializeChild(storage, "FurnaceSurveyDetails", details.get());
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
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Release and copy

void CVekfile::ReleaseProbeLists(bool forAssignment)
{
    // Last to first: each entry leaves the list before it is deleted.
    while (!m_aProbeResults.empty()) {
        CProbeResult* probe = m_aProbeResults.back();
        m_aProbeResults.pop_back();
        delete probe;
    }
    // Only an assignment that finds no backup probes skips this, and so leaves the smoothing
    // factors alone; CopyProbeListsFrom sizes them anew in any case.
    if (!forAssignment || !m_aBackupProbeResults.empty()) {
        DeleteList(m_aBackupProbeResults);
        m_anSmoothingFactors.clear();
    }
    while (!m_aExtraProbeResults.empty()) {
        CProbeResult* probe = m_aExtraProbeResults.back();
        m_aExtraProbeResults.pop_back();
        delete probe;
    }
}

void CVekfile::ReleaseLoggerRecords(bool /*forAssignment*/)
{
}

void CVekfile::ReleaseAnalysisRecords()
{
    delete m_pFurnaceSurveyDetails;
    // Set to null so that a second release, or a test of the pointer by RecordCount, does not meet
    // a deleted object.
    m_pFurnaceSurveyDetails = nullptr;
    DeleteList(m_aDerivedProbeParameters);
    DeleteList(m_aAxisCustomUnits);
}

// The lists are overwritten without deleting their entries, so ReleaseProbeLists must have run
// first or the old probes leak. The copy options are those of this run, not of the source.
void CVekfile::CopyProbeListsFrom(const CVekfile& source)
{
    const unsigned options = m_nCopyOptions;
    m_aProbeResults = CopyProbeList(source.m_aProbeResults, options, true);
    m_aBackupProbeResults = CopyProbeList(source.m_aBackupProbeResults, options, true);
    // Gives each copied backup probe a factor, 0 unless the source has one. With three probes and
    // source factors 5 and 7 the result is 5, 7, 0; source factors beyond the last probe are
    // dropped.
    m_anSmoothingFactors.assign(m_aBackupProbeResults.size(), 0);
    for (std::size_t k = 0; k < m_anSmoothingFactors.size() && k < source.m_anSmoothingFactors.size(); ++k)
        m_anSmoothingFactors[k] = source.m_anSmoothingFactors[k];
    m_aExtraProbeResults = CopyProbeList(source.m_aExtraProbeResults, options, false);
}

// Each probe is tested once, in a single pass. Merging into a type already in use cannot be undone
// by the reverse call: types 2 and 3 become 3 and 3 after 2 to 3, and then 2 and 2 after 3 to 2.
void CVekfile::RenumberProbeType(int from, int to)
{
    const int count = GetProbeCount();
    for (int i = 0; i < count; ++i) {
        CProbeResult* probe = GetProbeResult(i);
        if (probe && probe->GetProbeType() == from)
            probe->SetProbeType(to);
    }
}

CProbeResult* CVekfile::OverlayParameterProbe(int /*index*/) const
{
    return nullptr;
}

void CVekfile::CopyLoggerRecordsFrom(const CVekfile& /*source*/)
{
}

void CVekfile::CopyAnalysisListsFrom(const CVekfile& /*source*/)
{
}
