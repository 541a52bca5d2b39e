/*
 * Keeps an ordered list of lethality sets together with a selected index and an alarm setting, and
 * copies, compares, edits and stores them. The record owns its sets through raw pointers: a set
 * handed in is deleted when it is removed, and copying the record duplicates the sets. The
 * accessors for single values share one bounds-checked lookup, so a bad index reads as a default
 * value and a write to it is ignored. Default values and alarm rules depend on the type code.
 * Storing writes the first set inside the record and each set again in a stream of its own;
 * loading accepts schemas 1 to 4.
 */
#include "kalvix/model/parameters/f0_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <memory>

IMPLEMENT_SERIAL(CLethalityParameters, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CF0AnalysisParameters, CAnalysisParameters, 4 | VERSIONABLE_SCHEMA)

namespace {

// Upper limit for loading; it has to agree with the schema number in the IMPLEMENT_SERIAL line of
// the record, so a new schema changes both and needs its own branch in Serialize.
constexpr UINT kF0Schema = 4;
constexpr const char* kSetStorage = "LethalityParams";

// Index 0 gives "LethalityParam0". The names are part of the stored format, since loading finds a
// set by the same index. The buffer has room for any int: 14 letters, at most 11 characters of
// number and the terminator make 26.
void SetStreamName(char (&name)[32], int index)
{
    std::snprintf(name, sizeof name, "LethalityParam%d", index);
}

}  // namespace

// ---------------------------------------------------------------------------
// CLethalityParameters

CLethalityParameters::CLethalityParameters(const CDegreesC& reference, const CDegreesC& z, const CMilliseconds& d,
                                           const CString& name)
    : m_referenceTemperature(reference), m_zValue(z), m_dValue(d), m_strName(name)
{
}

CLethalityParameters::CLethalityParameters(const CLethalityParameters& other) : CObject()
{
    *this = other;
}

CLethalityParameters& CLethalityParameters::operator=(const CLethalityParameters& other)
{
    if (this != &other) {
        m_referenceTemperature = other.m_referenceTemperature;
        m_zValue = other.m_zValue;
        m_dValue = other.m_dValue;
        m_strName = other.m_strName;
    }
    return *this;
}

bool CLethalityParameters::operator==(const CLethalityParameters& other) const
{
    return m_referenceTemperature == other.m_referenceTemperature && m_zValue == other.m_zValue &&
           m_dValue == other.m_dValue && m_strName == other.m_strName;
}

void CLethalityParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CLethalityParameters));
        ar << m_referenceTemperature << m_zValue << m_dValue << m_strName;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CLethalityParameters), &schema);
    // A set has a single format, so a new field needs a higher schema here and in IMPLEMENT_SERIAL
    // as well as a branch for the old one.
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_referenceTemperature >> m_zValue >> m_dValue >> m_strName;
}

// ---------------------------------------------------------------------------
// CF0AnalysisParameters

CF0AnalysisParameters::CF0AnalysisParameters()
{
    // The type code has to be in place before ClearAlarmParameters runs, because that method reads
    // it to decide whether the reductions rules are added.
    m_nType = kTypeCode;
    m_sets.push_back(new CLethalityParameters);
    ClearAlarmParameters();
}

CF0AnalysisParameters::CF0AnalysisParameters(const CF0AnalysisParameters& other) : CAnalysisParameters(other)
{
    CopyOwnFields(other);
}

CF0AnalysisParameters& CF0AnalysisParameters::operator=(const CF0AnalysisParameters& other)
{
    if (this != &other) {
        CopyBaseFrom(other);
        CopyOwnFields(other);
    }
    return *this;
}

CF0AnalysisParameters::~CF0AnalysisParameters()
{
    RemoveAllLethalityParameters();
}

// Shared by the copy constructor, assignment, CopyTo and CopyFrom, and limited to the fields of
// this class; the callers deal with the base part first.
void CF0AnalysisParameters::CopyOwnFields(const CF0AnalysisParameters& source)
{
    source.CopyLethalityParametersTo(this);
    m_nSelected = source.m_nSelected;
    m_bAlarmsPerSet = source.m_bAlarmsPerSet;
    m_nType = source.m_nType;
}

CAnalysisParameters* CF0AnalysisParameters::Clone() const
{
    // The default set made by the constructor does not survive: CopyTo empties the target's list
    // before filling it.
    auto* copy = new CF0AnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CF0AnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    // A target of another parameter class receives the base part and nothing more.
    if (auto* own = DYNAMIC_DOWNCAST(CF0AnalysisParameters, target))
        own->CopyOwnFields(*this);
}

void CF0AnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* own = DYNAMIC_DOWNCAST(CF0AnalysisParameters, source))
        CopyOwnFields(*own);
}

BOOL CF0AnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    // The downcast yields null for a null pointer or another class, so both compare as unequal.
    // Sets are then compared position by position: the same sets in a different order are not
    // equal.
    const auto* own = DYNAMIC_DOWNCAST(CF0AnalysisParameters, other);
    if (!own || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    if (m_sets.size() != own->m_sets.size())
        return FALSE;
    for (std::size_t i = 0; i < m_sets.size(); ++i)
        if (!(*m_sets[i] == *own->m_sets[i]))
            return FALSE;
    return m_nSelected == own->m_nSelected && m_bAlarmsPerSet == own->m_bAlarmsPerSet && m_nType == own->m_nType;
}

// Rebuilds the default rules for the type code held at the time of the call: two time rules for
// every type, plus two reductions rules for kTypeCode.
void CF0AnalysisParameters::ClearAlarmParameters()
{
    CAnalysisParameters::ClearAlarmParameters();
    AddAlarmParameters(new CAlarmParametersTime(alarmValueAbove));
    AddAlarmParameters(new CAlarmParametersTime(alarmValueBelow));
    if (m_nType == kTypeCode) {
        AddAlarmParameters(new CAlarmParametersDouble(alarmReductionsAbove));
        AddAlarmParameters(new CAlarmParametersDouble(alarmReductionsBelow));
    }
}

// Takes ownership of the set, which must therefore come from new and not be deleted by the caller.
// Null is ignored.
void CF0AnalysisParameters::AddLethalityParameters(CLethalityParameters* set)
{
    if (set)
        m_sets.push_back(set);
}

// The returned pointer still belongs to the record and is valid until that set is removed or the
// list is rebuilt, for example by a copy into this record or by loading.
CLethalityParameters* CF0AnalysisParameters::GetLethalityParameters(int index) const
{
    return index >= 0 && index < GetLethalityParametersCount() ? m_sets[static_cast<std::size_t>(index)] : nullptr;
}

void CF0AnalysisParameters::SetLethalityParameters(int index, CLethalityParameters* set)
{
    if (set && index >= 0 && index < GetLethalityParametersCount())
        m_sets[static_cast<std::size_t>(index)] = set;
}

// Later sets move down by one index, and pointers to the removed set become invalid.
void CF0AnalysisParameters::RemoveLethalityParameters(int index)
{
    if (index < 0 || index >= GetLethalityParametersCount())
        return;
    delete m_sets[static_cast<std::size_t>(index)];
    m_sets.erase(m_sets.begin() + index);
}

void CF0AnalysisParameters::RemoveAllLethalityParameters()
{
    for (CLethalityParameters* set : m_sets)
        delete set;
    m_sets.clear();
}

void CF0AnalysisParameters::TruncateLethalityParameters(int count)
{
    // Removes at a fixed index while the later sets move down: with 5 sets and a count of 3, index
    // 3 is removed twice. A negative count removes from index 0, and the second condition ends the
    // loop once the list is empty.
    while (GetLethalityParametersCount() > count && GetLethalityParametersCount() > 0)
        RemoveLethalityParameters(count > 0 ? count : 0);
    // Keeps the selection inside the shortened list: with a count of 3, a selected index of 4
    // becomes 2.
    if (m_nSelected >= count)
        m_nSelected = count - 1;
}

// Replaces the target's list with new sets, so the two records share no pointers. The self test
// matters because the target is emptied first, which would destroy the source.
void CF0AnalysisParameters::CopyLethalityParametersTo(CF0AnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    target->RemoveAllLethalityParameters();
    for (const CLethalityParameters* set : m_sets)
        target->m_sets.push_back(new CLethalityParameters(*set));
}

CDegreesC CF0AnalysisParameters::GetReferenceTemperature(int index) const
{
    const CLethalityParameters* set = GetLethalityParameters(index);
    return set ? set->m_referenceTemperature : CDegreesC();
}

void CF0AnalysisParameters::SetReferenceTemperature(int index, const CDegreesC& value)
{
    if (CLethalityParameters* set = GetLethalityParameters(index))
        set->m_referenceTemperature = value;
}

CDegreesC CF0AnalysisParameters::GetZValue(int index) const
{
    const CLethalityParameters* set = GetLethalityParameters(index);
    return set ? set->m_zValue : CDegreesC();
}

void CF0AnalysisParameters::SetZValue(int index, const CDegreesC& value)
{
    if (CLethalityParameters* set = GetLethalityParameters(index))
        set->m_zValue = value;
}

CMilliseconds CF0AnalysisParameters::GetDValue(int index) const
{
    const CLethalityParameters* set = GetLethalityParameters(index);
    return set ? set->m_dValue : CMilliseconds();
}

void CF0AnalysisParameters::SetDValue(int index, const CMilliseconds& value)
{
    if (CLethalityParameters* set = GetLethalityParameters(index))
        set->m_dValue = value;
}

CString CF0AnalysisParameters::GetLethalityName(int index) const
{
    const CLethalityParameters* set = GetLethalityParameters(index);
    return set ? set->m_strName : CString();
}

void CF0AnalysisParameters::SetLethalityName(int index, const CString& name)
{
    if (CLethalityParameters* set = GetLethalityParameters(index))
        set->m_strName = name;
}

// Leaves exactly one set in the list. The selected index is not touched here.
void CF0AnalysisParameters::SetDefaultLethalityParameters(int celsius, short typeCode)
{
    RemoveAllLethalityParameters();
    m_sets.push_back(new CLethalityParameters(GetDefaultReferenceTemperature(celsius, typeCode),
                                              GetDefaultZValue(celsius, typeCode), GetDefaultDValue(),
                                              GetDefaultLethalityName(typeCode)));
}

void CF0AnalysisParameters::SetFoodInstallationLethalityParameters(int celsius)
{
    SetDefaultLethalityParameters(celsius, kTypeCode);
    // 250 degrees F and 18 degrees F of z on a Fahrenheit display.
    const CDegreesC reference = celsius ? CDegreesC(121.1, kUnitCelsius) : CDegreesC(250.0, kUnitFahrenheit);
    // A span of 18 degrees F is 10 degrees C; with the 32 degree offset it would come out as about
    // -7.8. The result is therefore passed on as Celsius in both cases.
    const CDegreesC z(celsius ? 10.0 : FahrenheitToCelsius(18.0, 0), kUnitCelsius);
    // Inserting at the front moves the default set to index 1 and makes this one the set that
    // Serialize also writes inside the record. 12600 ms are 12.6 seconds, or 0.21 minutes.
    m_sets.insert(m_sets.begin(), new CLethalityParameters(reference, z, CMilliseconds(12600), CString("F0")));
    m_nSelected = 0;
}

CDegreesC CF0AnalysisParameters::GetDefaultReferenceTemperature(int celsius, short typeCode)
{
    // 145 and 210 degrees F on a Fahrenheit display.
    if (typeCode == kTypeCode)
        return celsius ? CDegreesC(63.0, kUnitCelsius) : CDegreesC(145.0, kUnitFahrenheit);
    if (typeCode == kCookValueTypeCode)
        return celsius ? CDegreesC(100.0, kUnitCelsius) : CDegreesC(210.0, kUnitFahrenheit);
    return CDegreesC();
}

CDegreesC CF0AnalysisParameters::GetDefaultZValue(int celsius, short typeCode)
{
    // z is a temperature difference: 10 and 60 degrees F without the offset.
    if (typeCode == kTypeCode)
        return CDegreesC(celsius ? 5.5 : FahrenheitToCelsius(10.0, 0), kUnitCelsius);
    if (typeCode == kCookValueTypeCode)
        return CDegreesC(celsius ? 33.0 : FahrenheitToCelsius(60.0, 0), kUnitCelsius);
    return CDegreesC();
}

CString CF0AnalysisParameters::GetDefaultLethalityName(short typeCode)
{
    // Any code other than kTypeCode gets the cook value name, whereas the temperature defaults
    // above fall back to an empty value for unknown codes.
    return CString(LoadStringText(typeCode == kTypeCode ? kF0NameId : kCookValueNameId).c_str());
}

void CF0AnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[32];
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CF0AnalysisParameters));
        // The first set in the places older readers take it from.
        const CLethalityParameters first = m_sets.empty() ? CLethalityParameters() : *m_sets.front();
        ar << first.m_referenceTemperature << first.m_zValue << first.m_dValue;
        // Four places that loading reads as doubles and discards. They must stay doubles, because
        // the archive has no field markers and another width would shift everything after them.
        ar << 0.0 << 0.0 << 0.0 << 0.0;
        ar << first.m_strName;
        ar << GetLethalityParametersCount();
        if (!m_sets.empty() && storage) {
            auto sub = CModelStorage::OpenSub(storage, kSetStorage);
            if (!sub)
                AfxThrowArchiveException(CArchiveException::genericException);
            for (int i = 0; i < GetLethalityParametersCount(); ++i) {
                SetStreamName(name, i);
                if (!CModelStorage::SerializeStream(sub.get(), name, m_sets[static_cast<std::size_t>(i)]))
                    AfxThrowArchiveException(CArchiveException::genericException);
            }
        }
        ar << m_nSelected << m_bAlarmsPerSet;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CF0AnalysisParameters), &schema);
    if (schema < 1 || schema > kF0Schema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    CLethalityParameters first;
    ar >> first.m_referenceTemperature >> first.m_zValue >> first.m_dValue;
    double reserved = 0.0;
    for (int i = 0; i < 4; ++i)
        ar >> reserved;
    // Schema 1 has no name at this point, so the set keeps the one from its default constructor.
    if (schema > 1)
        ar >> first.m_strName;
    // Drops the sets the object already holds, including the one from the constructor; otherwise
    // the loaded sets would be appended behind them.
    RemoveAllLethalityParameters();
    // Schemas 1 and 2 know a single set and store no count.
    if (schema < 3) {
        m_sets.push_back(new CLethalityParameters(first));
    } else {
        int count = 0;
        ar >> count;
        CModelStorage::CheckCount(count);
        std::unique_ptr<CStructuredStorage> sub;
        if (count > 0)
            sub = CModelStorage::OpenSub(storage, kSetStorage);
        for (int i = 0; i < count; ++i) {
            // A set whose stream is missing keeps the defaults; the first one
            // the values the record carries for it.
            auto set = std::make_unique<CLethalityParameters>();
            if (i == 0)
                *set = first;
            SetStreamName(name, i);
            // Read into a separate object, so that a failed read cannot leave a half-filled set in
            // the list.
            CLethalityParameters stored;
            if (sub && CModelStorage::SerializeStream(sub.get(), name, &stored))
                *set = stored;
            m_sets.push_back(set.release());
        }
    }
    // Schemas 1 to 3 do not store these two fields. Resetting them first keeps an object that is
    // loaded again from retaining its earlier selection.
    m_nSelected = 0;
    m_bAlarmsPerSet = 0;
    if (schema > 3)
        ar >> m_nSelected >> m_bAlarmsPerSet;
}
