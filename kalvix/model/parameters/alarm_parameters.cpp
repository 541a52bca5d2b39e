#include "kalvix/model/parameters/alarm_parameters.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <new>

IMPLEMENT_SERIAL(CAlarmProbes, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CAlarmParameters, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CAlarmParametersDouble, CAlarmParameters, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CAlarmParametersTime, CAlarmParameters, 1 | VERSIONABLE_SCHEMA)

// ---------------------------------------------------------------------------
// CAlarmProbes

CAlarmProbes::CAlarmProbes() : m_probes{-1} {}

CAlarmProbes::CAlarmProbes(const CAlarmProbes& other) : CObject(), m_probes(other.m_probes) {}

CAlarmProbes& CAlarmProbes::operator=(const CAlarmProbes& other)
{
    if (this != &other)
        m_probes = other.m_probes;
    return *this;
}

CAlarmProbes::~CAlarmProbes() = default;

BOOL CAlarmProbes::IsEqual(const CAlarmProbes& other) const
{
    return this == &other || m_probes == other.m_probes;
}

BOOL CAlarmProbes::IsAllProbes() const
{
    return !m_probes.empty() && m_probes.front() == -1;
}

int CAlarmProbes::AddProbe(int probe)
{
    if (IsAllProbes())
        m_probes.erase(m_probes.begin());
    m_probes.push_back(probe);
    return GetCount() - 1;
}

int CAlarmProbes::GetProbe(int index) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
    return index < GetCount() ? m_probes[static_cast<std::size_t>(index)] : -1;
}

int CAlarmProbes::FindProbe(int probe) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_probes[static_cast<std::size_t>(i)] == probe)
            return i;
    return -1;
}

BOOL CAlarmProbes::IncludesProbe(int probe) const
{
    for (int p : m_probes)
        if (p == -1 || p == probe)
            return TRUE;
    return FALSE;
}

BOOL CAlarmProbes::SetProbe(int index, int probe)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetCount())
        return FALSE;
    m_probes[static_cast<std::size_t>(index)] = probe;
    return TRUE;
}

BOOL CAlarmProbes::RemoveAt(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetCount())
        return FALSE;
    m_probes.erase(m_probes.begin() + index);
    return TRUE;
}

BOOL CAlarmProbes::SelectAll()
{
    const BOOL wasSet = !m_probes.empty();
    m_probes.assign(1, -1);
    return wasSet;
}

void CAlarmProbes::SelectFirst(int count)
{
    m_probes.clear();
    for (int i = 0; i < count; ++i)
        m_probes.push_back(i);
}

void CAlarmProbes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAlarmProbes));
        ar << GetCount();
        for (int p : m_probes)
            ar << p;
        return;
    }
    ReadHeader(ar, RUNTIME_CLASS(CAlarmProbes));
    int count = 0;
    ar >> count;
    std::vector<int> probes(static_cast<std::size_t>(CModelStorage::CheckCount(count)));
    for (int& p : probes)
        ar >> p;
    m_probes = std::move(probes);
}

// ---------------------------------------------------------------------------
// CAlarmParameters

// A new rule applies to every probe until probes are chosen, as its probe
// selection does on its own; an empty selection would leave an enabled
// default rule watching nothing.
CAlarmParameters::CAlarmParameters() : m_pProbes(new CAlarmProbes) {}

CAlarmParameters::CAlarmParameters(const CAlarmParameters& other) : CAlarmParameters()
{
    CopyBaseFrom(other);
}

CAlarmParameters::~CAlarmParameters()
{
    delete m_pProbes;
    delete m_pConditional;
}

CAlarmParameters* CAlarmParameters::Clone() const
{
    CObject* object = nullptr;
    try {
        object = GetRuntimeClass()->CreateObject();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    auto* copy = static_cast<CAlarmParameters*>(object);
    if (copy)
        CopyTo(copy);
    return copy;
}

void CAlarmParameters::CopyTo(CAlarmParameters* target) const
{
    if (target && target != this)
        target->CopyBaseFrom(*this);
}

void CAlarmParameters::CopyFrom(const CAlarmParameters* source)
{
    if (source && source != this)
        CopyBaseFrom(*source);
}

void CAlarmParameters::CopyLimitFrom(const CAlarmParameters*) {}

BOOL CAlarmParameters::IsEqual(const CAlarmParameters* other) const
{
    if (other == this)
        return TRUE;
    return other && IsBaseEqual(*other);
}

BOOL CAlarmParameters::IsDifferent(const CAlarmParameters* other) const
{
    return !IsEqual(other);
}

void CAlarmParameters::CopyBaseFrom(const CAlarmParameters& source)
{
    if (&source == this)
        return;
    m_nValueKind = source.m_nValueKind;
    m_nAlarmType = source.m_nAlarmType;
    m_bEnabled = source.m_bEnabled;
    if (!m_pProbes)
        m_pProbes = new CAlarmProbes;
    if (source.m_pProbes)
        *m_pProbes = *source.m_pProbes;
    else
        m_pProbes->RemoveAll();
    m_nItemIndex = source.m_nItemIndex;
    m_bRealTime = source.m_bRealTime;
    m_nZone = source.m_nZone;
    m_bConditional = source.m_bConditional;
    CTimeAtConditionalParameters* conditional = nullptr;
    if (source.m_pConditional)
        conditional = static_cast<CTimeAtConditionalParameters*>(source.m_pConditional->Clone());
    SetConditionalParameters(conditional);
}

BOOL CAlarmParameters::IsBaseEqual(const CAlarmParameters& other) const
{
    if (&other == this)
        return TRUE;
    if (m_nValueKind != other.m_nValueKind || m_nAlarmType != other.m_nAlarmType || m_bEnabled != other.m_bEnabled ||
        m_nItemIndex != other.m_nItemIndex || m_bRealTime != other.m_bRealTime || m_nZone != other.m_nZone ||
        m_bConditional != other.m_bConditional)
        return FALSE;
    if (!m_pProbes || !other.m_pProbes || !m_pProbes->IsEqual(*other.m_pProbes))
        return FALSE;
    if (!m_pConditional || !other.m_pConditional)
        return !m_pConditional && !other.m_pConditional;
    return m_pConditional->IsEqual(other.m_pConditional) && other.m_pConditional->IsEqual(m_pConditional);
}

void CAlarmParameters::SetConditionalParameters(CTimeAtConditionalParameters* parameters)
{
    if (parameters == m_pConditional)
        return;
    delete m_pConditional;
    m_pConditional = parameters;
}

BOOL CAlarmParameters::IsProbeIncluded(int probe) const
{
    return m_pProbes && m_pProbes->IncludesProbe(probe);
}

void CAlarmParameters::SetProbesFromMask(std::uint64_t mask, int count)
{
    if (!m_pProbes)
        m_pProbes = new CAlarmProbes;
    m_pProbes->RemoveAll();
    const int bits = count > 64 ? 64 : count;
    const std::uint64_t first = bits >= 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << (bits > 0 ? bits : 0)) - 1);
    // A mask cannot say that probes from 64 on are selected, so a larger
    // count is never "all probes".
    if (count <= 0 || (count <= 64 && (mask & first) == first)) {
        m_pProbes->SelectAll();
        return;
    }
    for (int n = 0; n < bits; ++n)
        if (mask & (std::uint64_t(1) << n))
            m_pProbes->AddProbe(n);
}

void CAlarmParameters::GetProbeMask(std::uint64_t& mask, int count) const
{
    if (!m_pProbes)
        return;
    mask = 0;
    if (m_pProbes->IsAllProbes()) {
        const int bits = count > 64 ? 64 : count;
        for (int n = 0; n < bits; ++n)
            mask |= std::uint64_t(1) << n;
        return;
    }
    for (int p : m_pProbes->GetProbes())
        if (p >= 0 && p < 64)
            mask |= std::uint64_t(1) << p;
}

CMilliseconds CAlarmParameters::GetTimeValue() const
{
    const auto* time = DYNAMIC_DOWNCAST(CAlarmParametersTime, this);
    return time ? time->GetValue() : CMilliseconds();
}

void CAlarmParameters::SetTimeValue(const CMilliseconds& value)
{
    if (auto* time = DYNAMIC_DOWNCAST(CAlarmParametersTime, this))
        time->SetValue(value);
}

double CAlarmParameters::GetDoubleValue() const
{
    const auto* number = DYNAMIC_DOWNCAST(CAlarmParametersDouble, this);
    return number ? number->GetValue() : 0.0;
}

void CAlarmParameters::SetDoubleValue(double value)
{
    if (auto* number = DYNAMIC_DOWNCAST(CAlarmParametersDouble, this))
        number->SetValue(value);
}

void CAlarmParameters::Serialize(CArchive& ar)
{
    if (!m_pProbes)
        m_pProbes = new CAlarmProbes;
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAlarmParameters));
        ar << m_nAlarmType << m_bEnabled;
        m_pProbes->Serialize(ar);
        ar << m_nItemIndex << m_bRealTime;
        return;
    }
    ReadHeader(ar, RUNTIME_CLASS(CAlarmParameters));
    ar >> m_nAlarmType >> m_bEnabled;
    m_pProbes->Serialize(ar);
    ar >> m_nItemIndex >> m_bRealTime;
}

// ---------------------------------------------------------------------------
// CAlarmParametersDouble

CAlarmParametersDouble::CAlarmParametersDouble()
{
    m_nValueKind = kindDouble;
}

CAlarmParametersDouble::CAlarmParametersDouble(int alarmType, double limit, int enabled, int itemIndex, int realTime)
    : CAlarmParametersDouble()
{
    m_nAlarmType = alarmType;
    m_dValue = limit;
    m_bEnabled = enabled;
    m_nItemIndex = itemIndex;
    m_bRealTime = realTime;
}

CAlarmParametersDouble::CAlarmParametersDouble(const CAlarmParametersDouble& other) : CAlarmParametersDouble()
{
    CAlarmParametersDouble::CopyFrom(&other);
}

CAlarmParameters* CAlarmParametersDouble::Clone() const
{
    auto* copy = new (std::nothrow) CAlarmParametersDouble;
    if (copy)
        CopyTo(copy);
    return copy;
}

void CAlarmParametersDouble::CopyTo(CAlarmParameters* target) const
{
    if (!target || target == this)
        return;
    CAlarmParameters::CopyTo(target);
    if (auto* other = DYNAMIC_DOWNCAST(CAlarmParametersDouble, target))
        other->m_dValue = m_dValue;
}

void CAlarmParametersDouble::CopyFrom(const CAlarmParameters* source)
{
    if (!source || source == this)
        return;
    CAlarmParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CAlarmParametersDouble, source))
        m_dValue = other->m_dValue;
}

void CAlarmParametersDouble::CopyLimitFrom(const CAlarmParameters* source)
{
    if (!source || source == this || source->GetValueKind() != kindDouble)
        return;
    if (const auto* other = DYNAMIC_DOWNCAST(CAlarmParametersDouble, source)) {
        m_dValue = other->m_dValue;
        m_bEnabled = other->m_bEnabled;
    }
}

BOOL CAlarmParametersDouble::IsEqual(const CAlarmParameters* other) const
{
    if (other == this)
        return TRUE;
    if (!other || !IsBaseEqual(*other))
        return FALSE;
    const auto* number = DYNAMIC_DOWNCAST(CAlarmParametersDouble, other);
    return number && number->GetRuntimeClass() == GetRuntimeClass() && number->m_dValue == m_dValue;
}

BOOL CAlarmParametersDouble::IsDifferent(const CAlarmParameters* other) const
{
    return !IsEqual(other);
}

void CAlarmParametersDouble::Serialize(CArchive& ar)
{
    CAlarmParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAlarmParametersDouble));
        ar << m_dValue;
        return;
    }
    ReadHeader(ar, RUNTIME_CLASS(CAlarmParametersDouble));
    ar >> m_dValue;
}

// ---------------------------------------------------------------------------
// CAlarmParametersTime

CAlarmParametersTime::CAlarmParametersTime()
{
    m_nValueKind = kindTime;
}

CAlarmParametersTime::CAlarmParametersTime(int alarmType, const CMilliseconds& limit, int enabled, int itemIndex,
                                           int realTime)
    : CAlarmParametersTime()
{
    m_nAlarmType = alarmType;
    m_value = limit;
    m_bEnabled = enabled;
    m_nItemIndex = itemIndex;
    m_bRealTime = realTime;
}

CAlarmParametersTime::CAlarmParametersTime(const CAlarmParametersTime& other) : CAlarmParametersTime()
{
    CAlarmParametersTime::CopyFrom(&other);
}

CAlarmParameters* CAlarmParametersTime::Clone() const
{
    auto* copy = new (std::nothrow) CAlarmParametersTime;
    if (copy)
        CopyTo(copy);
    return copy;
}

void CAlarmParametersTime::CopyTo(CAlarmParameters* target) const
{
    if (!target || target == this)
        return;
    CAlarmParameters::CopyTo(target);
    if (auto* other = DYNAMIC_DOWNCAST(CAlarmParametersTime, target))
        other->m_value = m_value;
}

void CAlarmParametersTime::CopyFrom(const CAlarmParameters* source)
{
    if (!source || source == this)
        return;
    CAlarmParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CAlarmParametersTime, source))
        m_value = other->m_value;
}

void CAlarmParametersTime::CopyLimitFrom(const CAlarmParameters* source)
{
    if (!source || source == this || source->GetValueKind() != kindTime)
        return;
    if (const auto* other = DYNAMIC_DOWNCAST(CAlarmParametersTime, source)) {
        m_value = other->m_value;
        m_bEnabled = other->m_bEnabled;
    }
}

BOOL CAlarmParametersTime::IsEqual(const CAlarmParameters* other) const
{
    if (other == this)
        return TRUE;
    if (!other || !IsBaseEqual(*other))
        return FALSE;
    const auto* time = DYNAMIC_DOWNCAST(CAlarmParametersTime, other);
    return time && time->GetRuntimeClass() == GetRuntimeClass() &&
           time->m_value.GetMilliseconds() == m_value.GetMilliseconds();
}

BOOL CAlarmParametersTime::IsDifferent(const CAlarmParameters* other) const
{
    return !IsEqual(other);
}

void CAlarmParametersTime::Serialize(CArchive& ar)
{
    CAlarmParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAlarmParametersTime));
        ar << m_value;
        return;
    }
    ReadHeader(ar, RUNTIME_CLASS(CAlarmParametersTime));
    ar >> m_value;
}
