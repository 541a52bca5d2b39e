/*
 * Holds the alarm rules of an analysis together with its name, zone calculation and password, and
 * loads and stores them as a versioned archive record. The object owns the rules in m_alarms, so
 * copying builds new rules and clearing deletes them. Values that a rule's own record leaves out
 * (zone, second value, conditional parameters) go to side streams in the structured storage behind
 * the archive. Those streams are matched to the rules by list position alone, which is why loading
 * rebuilds the rule list first and applies the side streams afterwards.
 */
#include "kalvix/model/parameters/analysis_parameters.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/run/probe_calculation.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <memory>

// Schema 2 added the list of condition counts. VERSIONABLE_SCHEMA makes ReadClass hand back an
// older number instead of rejecting it, and Serialize then decides what to read.
IMPLEMENT_SERIAL(CAlarmParametersExtra, CObject, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CAnalysisParameters, CObject, 8 | VERSIONABLE_SCHEMA)

// The stream "Password" beside a parameter record: the stored form of its
// password. Written only for a record that has one.
class CAnalysisParametersPasswordRecord : public CObject
{
    DECLARE_SERIAL(CAnalysisParametersPasswordRecord)
public:
    // On loading, this text becomes m_strPassword as it stands, with no further conversion.
    CString m_strStored;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteClass(RUNTIME_CLASS(CAnalysisParametersPasswordRecord));
            ar << m_strStored;
            return;
        }
        UINT schema = 0;
        ar.ReadClass(RUNTIME_CLASS(CAnalysisParametersPasswordRecord), &schema);
        if (schema != 1)
            AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> m_strStored;
    }
};
IMPLEMENT_SERIAL(CAnalysisParametersPasswordRecord, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// The highest schema the reader accepts. The number written comes from IMPLEMENT_SERIAL above, so
// both must be raised together, or the class would reject its own records.
constexpr int kAnalysisParametersSchema = 8;

// Gives the value for a missing entry, so a list shorter than the rule list still answers for
// every rule.
int ListEntry(const std::vector<int>& list, int index, int outside)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : outside;
}

// The list is emptied first and filled only after all values have been read, so an exception
// midway leaves it empty rather than half filled. The count passes through CheckCount before it
// sizes the vector.
void ClearAndReadList(CArchive& ar, std::vector<int>& list)
{
    list.clear();
    int count = 0;
    ar >> count;
    std::vector<int> values(static_cast<std::size_t>(CModelStorage::CheckCount(count)));
    for (int& v : values)
        ar >> v;
    list = std::move(values);
}

// A rule recreated as the class its kind names.
CAlarmParameters* MakeAlarmOfKind(int kind)
{
    // Only 0 gives a number rule; every other value, including one that is not in the enum, gives
    // a time rule.
    if (kind == CAlarmParameters::kindDouble)
        return new CAlarmParametersDouble;
    return new CAlarmParametersTime;
}

// The kind a rule is stored with: the class decides.
int StoredKindOf(const CAlarmParameters& alarm)
{
    // The class is asked rather than m_nValueKind because the reader picks the class from this
    // number and then calls that class's Serialize. A number that disagreed with the class would
    // make it read the wrong layout.
    return alarm.IsKindOf(RUNTIME_CLASS(CAlarmParametersTime)) ? CAlarmParameters::kindTime
                                                                 : CAlarmParameters::kindDouble;
}

// The longest result fits: 16 characters of text, up to 11 for an int and the terminator make 28
// of the 32 bytes.
void ConditionalName(char (&name)[32], int index)
{
    std::snprintf(name, sizeof name, "ConditionalParam%d", index);
}

}  // namespace

// ---------------------------------------------------------------------------
// CAlarmParametersExtra

int CAlarmParametersExtra::GetZone(int index) const
{
    // The fallback -1 is also the zone a new rule starts with, so a missing entry leaves the rule
    // at its default.
    return ListEntry(m_zones, index, -1);
}

int CAlarmParametersExtra::GetConditional(int index) const
{
    return ListEntry(m_conditionals, index, 0);
}

int CAlarmParametersExtra::GetConditionCount(int index) const
{
    return ListEntry(m_conditionCounts, index, 0);
}

// The three lists run parallel: entry i of each belongs to rule i. Their order in the stream is
// fixed by the reader below.
void CAlarmParametersExtra::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAlarmParametersExtra));
        WriteList(ar, m_zones);
        WriteList(ar, m_conditionals);
        WriteList(ar, m_conditionCounts);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CAlarmParametersExtra), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ClearAndReadList(ar, m_zones);
    ClearAndReadList(ar, m_conditionals);
    // Cleared for schema 1 too, so that an object used before does not keep old counts.
    // GetConditionCount then answers 0 for each rule.
    m_conditionCounts.clear();
    if (schema >= 2)
        ClearAndReadList(ar, m_conditionCounts);
}

// ---------------------------------------------------------------------------
// CAnalysisParameters

CAnalysisParameters::CAnalysisParameters() = default;

// m_bUnlocked is passed on only here. CopyBaseFrom does not touch it, so CopyTo and CopyFrom leave
// the target's own state in place.
CAnalysisParameters::CAnalysisParameters(const CAnalysisParameters& other)
    : CObject(), m_strPassword(other.m_strPassword), m_bUnlocked(other.m_bUnlocked)
{
    CopyBaseFrom(other);
}

CAnalysisParameters::~CAnalysisParameters()
{
    DeleteAlarmParameters();
}

// The base cannot be cloned and returns null, so code that calls this through a base pointer has
// to expect null.
CAnalysisParameters* CAnalysisParameters::Clone() const
{
    return nullptr;
}

void CAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (target && target != this)
        target->CopyBaseFrom(*this);
}

void CAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (source && source != this)
        CopyBaseFrom(*source);
}

BOOL CAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    return other && IsBaseEqual(*other);
}

BOOL CAnalysisParameters::IsDifferent(const CAnalysisParameters* other) const
{
    return !IsEqual(other);
}

void CAnalysisParameters::ClearAlarmParameters()
{
    DeleteAlarmParameters();
}

// The base has no defaults to add. ResetAlarmParameters below does not call this method; it only
// empties the list.
void CAnalysisParameters::AddDefaultAlarmParameters(int) {}

void CAnalysisParameters::ResetAlarmParameters(int)
{
    ClearAlarmParameters();
}

void CAnalysisParameters::CopyBaseFrom(const CAnalysisParameters& source)
{
    if (&source == this)
        return;
    m_nInstance = source.m_nInstance;
    m_nType = source.m_nType;
    m_nLegacyLimitMask = source.m_nLegacyLimitMask;
    m_nLegacySecondMask = source.m_nLegacySecondMask;
    m_strName = source.m_strName;
    m_strDescription = source.m_strDescription;
    m_nNameFlag = source.m_nNameFlag;
    m_zoneCalculation = source.m_zoneCalculation;
    m_bSecondValueAlarms = source.m_bSecondValueAlarms;
    m_strPassword = source.m_strPassword;
    m_strFilePath = source.m_strFilePath;
    // TRUE deletes the present rules before the copies are added, so pointers obtained earlier
    // from GetAlarmParameters or the Find methods are no longer valid afterwards.
    source.CopyAlarmParametersTo(this, TRUE);
}

// The legacy masks, the file path and m_bUnlocked are not compared, although the first two are
// copied. Rules are compared position by position, so the same rules in another order count as
// different.
BOOL CAnalysisParameters::IsBaseEqual(const CAnalysisParameters& other) const
{
    if (&other == this)
        return TRUE;
    if (m_nInstance != other.m_nInstance || m_nType != other.m_nType || m_strName != other.m_strName ||
        m_strDescription != other.m_strDescription || m_nNameFlag != other.m_nNameFlag ||
        m_strPassword != other.m_strPassword)
        return FALSE;
    if (m_alarms.size() != other.m_alarms.size())
        return FALSE;
    for (std::size_t i = 0; i < m_alarms.size(); ++i) {
        const CAlarmParameters* a = m_alarms[i];
        const CAlarmParameters* b = other.m_alarms[i];
        // A null entry makes the records differ even when both sides have null at that position.
        if (!a || !b)
            return FALSE;
        if (a->GetValueKind() != b->GetValueKind() || !a->IsEqual(b))
            return FALSE;
    }
    return m_zoneCalculation == other.m_zoneCalculation && m_bSecondValueAlarms == other.m_bSecondValueAlarms;
}

// Takes over the calculation type and range 0 only. If this object already has ranges, the first
// is overwritten and the others stay.
void CAnalysisParameters::SetZoneCalculation(const CZoneCalculation* zoneCalculation)
{
    if (!zoneCalculation || zoneCalculation == &m_zoneCalculation)
        return;
    m_zoneCalculation.SetCalculationType(zoneCalculation->GetCalculationType());
    int first = 0, last = 0;
    zoneCalculation->GetRange(first, last, 0);
    if (m_zoneCalculation.GetRangeCount() == 0)
        m_zoneCalculation.AddRange(first, last);
    else
        m_zoneCalculation.SetRange(first, last, 0);
}

// --- rule list --------------------------------------------------------------

int CAnalysisParameters::AddAlarmParameters(CAlarmParameters* parameters)
{
    // The list takes ownership: the rule is later freed by one of the delete methods or by the
    // destructor, so the caller must not delete it. Null is stored as given, which is why the
    // loops over the list test each entry.
    m_alarms.push_back(parameters);
    return GetAlarmParametersCount() - 1;
}

CAlarmParameters* CAnalysisParameters::GetAlarmParameters(int index) const
{
    // A negative index throws, while one past the end is an ordinary miss that returns null.
    if (index < 0)
        AfxThrowInvalidArgException();
    return index < GetAlarmParametersCount() ? m_alarms[static_cast<std::size_t>(index)] : nullptr;
}

CAlarmParameters* CAnalysisParameters::FindAlarmParameters(int alarmId) const
{
    const int index = FindAlarmParametersIndex(alarmId);
    return index >= 0 ? m_alarms[static_cast<std::size_t>(index)] : nullptr;
}

// The first rule with the id wins, whether enabled or not. Null entries are skipped but still
// count towards the index.
int CAnalysisParameters::FindAlarmParametersIndex(int alarmId) const
{
    for (int i = 0; i < GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = m_alarms[static_cast<std::size_t>(i)];
        if (alarm && alarm->GetAlarmType() == alarmId)
            return i;
    }
    return -1;
}

// Item index -1 makes a rule apply to every level. The first match in list order is returned, so
// with rules for levels -1 and 2 in that order, a request for level 2 yields the -1 rule.
CAlarmParameters* CAnalysisParameters::FindAlarmParametersForLevel(int alarmId, int levelIndex) const
{
    for (CAlarmParameters* alarm : m_alarms) {
        if (alarm && alarm->GetAlarmType() == alarmId &&
            (alarm->GetItemIndex() == -1 || alarm->GetItemIndex() == levelIndex))
            return alarm;
    }
    return nullptr;
}

BOOL CAnalysisParameters::DeleteAlarmParametersAt(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetAlarmParametersCount())
        return FALSE;
    delete m_alarms[static_cast<std::size_t>(index)];
    // Rules behind the removed one move down by one, so indices held by callers shift.
    m_alarms.erase(m_alarms.begin() + index);
    return TRUE;
}

void CAnalysisParameters::DeleteAlarmParametersById(int alarmId)
{
    // Runs from the end because each deletion shifts the later rules down. Going forward with
    // matches at 0 and 1, deleting 0 would move the second match to 0 while i went on to 1, and it
    // would be missed.
    for (int i = GetAlarmParametersCount() - 1; i >= 0; --i) {
        CAlarmParameters* alarm = m_alarms[static_cast<std::size_t>(i)];
        if (alarm && alarm->GetAlarmType() == alarmId)
            DeleteAlarmParametersAt(i);
    }
}

void CAnalysisParameters::DeleteAlarmParameters()
{
    for (CAlarmParameters* alarm : m_alarms)
        delete alarm;
    m_alarms.clear();
}

BOOL CAnalysisParameters::HasActiveAlarmParameters() const
{
    for (const CAlarmParameters* alarm : m_alarms)
        if (alarm && alarm->IsEnabled())
            return TRUE;
    return FALSE;
}

// m_bSecondValueAlarms is the master switch: while it is off, enabled rules with a second value do
// not count.
BOOL CAnalysisParameters::HasActiveSecondValueAlarms() const
{
    if (!m_bSecondValueAlarms)
        return FALSE;
    for (const CAlarmParameters* alarm : m_alarms)
        if (alarm && alarm->GetSecondValue() != 0 && alarm->IsEnabled())
            return TRUE;
    return FALSE;
}

// An argument whose type has no rule is left untouched, so the caller must set both beforehand.
// With several rules of one type the last decides, unlike FindAlarmParameters, which takes the
// first.
void CAnalysisParameters::GetAlarmEnables(int& type2Enabled, int& type1Enabled) const
{
    for (const CAlarmParameters* alarm : m_alarms) {
        if (!alarm)
            continue;
        if (alarm->GetAlarmType() == 2)
            type2Enabled = alarm->GetEnabled();
        else if (alarm->GetAlarmType() == 1)
            type1Enabled = alarm->GetEnabled();
    }
}

void CAnalysisParameters::ClearActive(int alarmId)
{
    for (CAlarmParameters* alarm : m_alarms)
        if (alarm && alarm->GetAlarmType() == alarmId)
            alarm->SetEnabled(0);
}

void CAnalysisParameters::ClearAllActive()
{
    for (CAlarmParameters* alarm : m_alarms)
        if (alarm)
            alarm->SetEnabled(0);
}

// The index is a position within each rule's own selection, not a probe number. A negative one is
// refused before the loop, so it throws even when there are no rules.
void CAnalysisParameters::RemoveAlarmProbeAt(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    for (CAlarmParameters* alarm : m_alarms)
        if (alarm && alarm->GetProbes())
            alarm->GetProbes()->RemoveAt(index);
}

void CAnalysisParameters::CopyAlarmParametersTo(CAnalysisParameters* target, BOOL clearFirst) const
{
    if (!target || target == this)
        return;
    if (clearFirst)
        target->DeleteAlarmParameters();
    // Null entries are not copied, so rules behind one get a lower index in the target. With
    // clearFirst false the copies are appended to the target's rules.
    for (const CAlarmParameters* alarm : m_alarms) {
        if (!alarm)
            continue;
        // The unique_ptr frees the new rule if CopyFrom throws; release hands it over to the
        // target's list.
        std::unique_ptr<CAlarmParameters> copy(MakeAlarmOfKind(alarm->GetValueKind()));
        copy->CopyFrom(alarm);
        target->AddAlarmParameters(copy.release());
    }
}

// The alarm id is used as a bit in the legacy mask. With a mask of 5, id 4 passes (5 & 4 = 4) and
// id 2 returns at once (5 & 2 = 0). Serialize writes both masks as 0, so after loading such a
// record the limit setters do nothing until a mask is set again.
void CAnalysisParameters::SetDoubleAlarmLimit(int alarmId, double value)
{
    if ((m_nLegacyLimitMask & static_cast<unsigned>(alarmId)) == 0)
        return;
    CAlarmParameters* alarm = FindAlarmParameters(alarmId);
    auto* number = alarm ? DYNAMIC_DOWNCAST(CAlarmParametersDouble, alarm) : nullptr;
    // A time rule under this id ends here unchanged, as does an id without a rule.
    if (!number || number->GetValueKind() != CAlarmParameters::kindDouble)
        return;
    number->SetValue(value);
    number->SetEnabled(1);
    if (m_nLegacySecondMask & static_cast<unsigned>(alarmId))
        number->SetRealTime(1);
}

// Follows the same mask rules as SetDoubleAlarmLimit, but for time rules.
void CAnalysisParameters::SetTimeAlarmLimit(int alarmId, const CMilliseconds& time, int levelIndex)
{
    if ((m_nLegacyLimitMask & static_cast<unsigned>(alarmId)) == 0)
        return;
    CAlarmParameters* alarm = FindAlarmParameters(alarmId);
    auto* timed = alarm ? DYNAMIC_DOWNCAST(CAlarmParametersTime, alarm) : nullptr;
    if (!timed || timed->GetValueKind() != CAlarmParameters::kindTime)
        return;
    timed->SetValue(time);
    timed->SetEnabled(1);
    if (m_nLegacySecondMask & static_cast<unsigned>(alarmId))
        timed->SetRealTime(1);
    // A negative level keeps the rule's present item index.
    if (levelIndex >= 0)
        timed->SetItemIndex(levelIndex);
}

// --- stored form --------------------------------------------------------------

void CAnalysisParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAnalysisParameters));
        // The legacy masks and the legacy probe-calculation count are always 0.
        ar << 0 << m_nInstance << 0 << 0;
        ar << GetAlarmParametersCount();
        for (CAlarmParameters* alarm : m_alarms) {
            // A null entry is written as kind 0 followed by a default number rule. The count
            // written above stays true, and positions still agree with the side lists, which also
            // get an entry for null.
            const int kind = alarm ? StoredKindOf(*alarm) : CAlarmParameters::kindDouble;
            ar << kind;
            // A rule of neither kind goes out as a number rule so the record
            // always reads back.
            if (alarm && (alarm->IsKindOf(RUNTIME_CLASS(CAlarmParametersTime)) ||
                          alarm->IsKindOf(RUNTIME_CLASS(CAlarmParametersDouble)))) {
                // Serialize is called directly, not through the archive's object mechanism, so the
                // kind written just before is what tells the reader which class to create.
                alarm->Serialize(ar);
            } else {
                CAlarmParametersDouble stand;
                if (alarm)
                    stand.CopyFrom(alarm);
                stand.Serialize(ar);
            }
        }
        ar << m_strName << m_strDescription;
        StoreSideRecords(ar);
        ar << m_bSecondValueAlarms;
        return;
    }

    // Each schema added fields behind those of the one before, so the steps below must keep their
    // order. Apart from the two masks, which are reset, a field that an older schema lacks keeps
    // the value the object already had.
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CAnalysisParameters), &schema);
    if (schema < 1 || schema > static_cast<UINT>(kAnalysisParametersSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_nLegacyLimitMask = 0;
    m_nLegacySecondMask = 0;
    ar >> m_nLegacyLimitMask >> m_nInstance;
    if (schema >= 2) {
        int count = 0;
        ar >> count;
        CModelStorage::CheckCount(count);
        for (int i = 0; i < count; ++i) {
            // The stored probe calculations are no longer kept, but each must be read to bring the
            // archive to the next field.
            CProbeCalculation skipped;
            skipped.Serialize(ar);
        }
    }
    if (schema >= 3)
        ar >> m_nLegacySecondMask;
    if (schema >= 4) {
        int count = 0;
        ar >> count;
        CModelStorage::CheckCount(count);
        // Without this, loading into an object in use would append to its rules and shift them
        // against the side lists.
        DeleteAlarmParameters();
        for (int i = 0; i < count; ++i) {
            int kind = 0;
            ar >> kind;
            // The unique_ptr frees the rule if its Serialize throws on a damaged record.
            std::unique_ptr<CAlarmParameters> alarm(MakeAlarmOfKind(kind));
            alarm->Serialize(ar);
            AddAlarmParameters(alarm.release());
        }
    }
    if (schema >= 5)
        ar >> m_strName >> m_strDescription;
    if (schema >= 6) {
        CStructuredStorage* storage = CModelStorage::StorageOf(ar);
        // Read into a local object first, so a missing or failed stream leaves m_zoneCalculation
        // unchanged.
        CZoneCalculation zones;
        if (storage && CModelStorage::SerializeStream(storage, "ZoneCalculation", &zones))
            m_zoneCalculation = zones;
    }
    // Has to come after the rule loop, because it sets values on the rules by their index.
    if (schema >= 7)
        LoadSideRecords(ar);
    if (schema >= 8)
        ar >> m_bSecondValueAlarms;
}

// The member keeps the result of MakeStored, not the typed text. An empty entry removes the
// password, and StoreSideRecords then writes no stream for it.
void CAnalysisParameters::SetPassword(const CString& typed)
{
    m_strPassword = typed.IsEmpty() ? CString() : CDocumentPassword::MakeStored(typed);
}

bool CAnalysisParameters::CheckPassword(const CString& typed) const
{
    return CDocumentPassword::Check(typed, m_strPassword);
}

void CAnalysisParameters::StoreSideRecords(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    // Without a storage behind the archive only the main record is written; zones, second values,
    // password and conditional parameters are then not stored.
    if (!storage)
        return;
    if (!CModelStorage::SerializeStream(storage, "ZoneCalculation", &m_zoneCalculation))
        AfxThrowArchiveException(CArchiveException::genericException);

    // Each rule adds exactly one entry to each list, null rules included, because the reader looks
    // the entries up by rule index.
    CAlarmParametersExtra extra;
    int conditionalCount = 0;
    for (const CAlarmParameters* alarm : m_alarms) {
        const CTimeAtConditionalParameters* conditional = alarm ? alarm->GetConditionalParameters() : nullptr;
        const int kind = conditional ? conditional->GetKind() : 0;
        extra.AppendZone(alarm ? alarm->GetZone() : -1);
        extra.AppendConditional(alarm ? alarm->GetSecondValue() : 0);
        extra.AppendConditionCount(kind);
        if (kind == CConditionalParameters::kindTimeAt)
            ++conditionalCount;
    }
    if (!CModelStorage::SerializeStream(storage, "AlarmParamsExtra", &extra))
        AfxThrowArchiveException(CArchiveException::genericException);
    if (!m_strPassword.IsEmpty()) {
        CAnalysisParametersPasswordRecord password;
        password.m_strStored = CDocumentPassword::ForStoring(m_strPassword);
        if (!CModelStorage::SerializeStream(storage, "Password", &password))
            AfxThrowArchiveException(CArchiveException::genericException);
    }

    // The sub-storage is opened only when at least one rule needs it.
    if (conditionalCount == 0)
        return;
    auto sub = CModelStorage::OpenSub(storage, "ConditionalParams");
    if (!sub)
        AfxThrowArchiveException(CArchiveException::genericException);
    char name[32];
    // Counts the conditional records, not the rules. If rules 0 and 2 of three have them, they are
    // named ConditionalParam0 and ConditionalParam1. LoadSideRecords counts the same way, so both
    // loops must skip the same rules.
    int next = 0;
    for (CAlarmParameters* alarm : m_alarms) {
        CTimeAtConditionalParameters* conditional = alarm ? alarm->GetConditionalParameters() : nullptr;
        if (!conditional || conditional->GetKind() != CConditionalParameters::kindTimeAt)
            continue;
        ConditionalName(name, next++);
        if (!CModelStorage::SerializeChild(sub.get(), name, conditional))
            AfxThrowArchiveException(CArchiveException::genericException);
    }
}

void CAnalysisParameters::LoadSideRecords(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    CAlarmParametersExtra extra;
    // A failed read may have filled some of the lists, so they are replaced by empty ones. Each
    // rule then gets zone -1 and second value 0.
    if (!storage || !CModelStorage::SerializeStream(storage, "AlarmParamsExtra", &extra))
        extra = CAlarmParametersExtra();
    // Older files and records without a password have no such stream.
    CAnalysisParametersPasswordRecord password;
    // A missing stream clears the password, so one held before loading does not survive.
    m_strPassword = storage != nullptr && CModelStorage::SerializeStream(storage, "Password", &password)
                        ? password.m_strStored
                        : CString();
    std::unique_ptr<CStructuredStorage> sub;
    // Kept apart from sub so that a failed open is tried once, not again for each rule.
    bool subOpened = false;
    char name[32];
    int next = 0;
    for (int i = 0; i < GetAlarmParametersCount(); ++i) {
        CAlarmParameters* alarm = m_alarms[static_cast<std::size_t>(i)];
        alarm->SetZone(extra.GetZone(i));
        alarm->SetSecondValue(extra.GetConditional(i));
        if (extra.GetConditionCount(i) != CConditionalParameters::kindTimeAt)
            continue;
        if (!subOpened) {
            sub = CModelStorage::OpenSub(storage, "ConditionalParams");
            subOpened = true;
        }
        // The number advances even if the read below fails, so later rules still find the record
        // that was written for them.
        ConditionalName(name, next++);
        auto conditional = std::make_unique<CTimeAtConditionalParameters>();
        // The rule takes ownership only after a successful read; otherwise the unique_ptr frees
        // the partly read object and the rule is left as it was.
        if (sub && CModelStorage::SerializeChild(sub.get(), name, conditional.get()))
            alarm->SetConditionalParameters(conditional.release());
    }
}
