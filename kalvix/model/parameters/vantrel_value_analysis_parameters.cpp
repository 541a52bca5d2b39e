/*
 * Holds the list of cure schedules with a selected index and a per-schedule alarm switch, on top
 * of the alarm rules kept by the base class. Every copy path handles the base part first and then
 * the own fields. Serialize also runs the base first, then stores or loads the schedules and
 * switches, turning the two limits of schema 1 records into alarm rules.
 */
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CVantrelValueAnalysisParameters, CAnalysisParameters, 2 | VERSIONABLE_SCHEMA)

namespace {
// Newest schema a load accepts. It has to rise together with the number in IMPLEMENT_SERIAL, or
// records written by this class would be refused as badSchema.
constexpr UINT kVantrelValueSchema = 2;
}

CVantrelValueAnalysisParameters::CVantrelValueAnalysisParameters()
{
    m_nType = kTypeCode;
    m_schedules.reserve(5);
    // Fills the list rather than leaving it empty: a new object starts with the four default
    // rules.
    ClearAlarmParameters();
}

CVantrelValueAnalysisParameters::CVantrelValueAnalysisParameters(const CVantrelValueAnalysisParameters& other)
    : CAnalysisParameters(other)
{
    CopyOwnFields(other);
}

CVantrelValueAnalysisParameters& CVantrelValueAnalysisParameters::operator=(
    const CVantrelValueAnalysisParameters& other)
{
    if (this != &other) {
        CopyBaseFrom(other);
        CopyOwnFields(other);
    }
    return *this;
}

// Copies only what this class adds, so callers copy the base part first. The type code comes along
// because a new object starts with 7; a clone of a simplified set thus stays 22.
void CVantrelValueAnalysisParameters::CopyOwnFields(const CVantrelValueAnalysisParameters& source)
{
    m_schedules = source.m_schedules;
    m_nSelected = source.m_nSelected;
    m_bAlarmsPerSchedule = source.m_bAlarmsPerSchedule;
    m_nType = source.m_nType;
}

CAnalysisParameters* CVantrelValueAnalysisParameters::Clone() const
{
    auto* copy = new CVantrelValueAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CVantrelValueAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    // A target of another type still receives the base part; the own fields go only to a set of
    // this class.
    CAnalysisParameters::CopyTo(target);
    if (auto* own = DYNAMIC_DOWNCAST(CVantrelValueAnalysisParameters, target))
        own->CopyOwnFields(*this);
}

void CVantrelValueAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* own = DYNAMIC_DOWNCAST(CVantrelValueAnalysisParameters, source))
        CopyOwnFields(*own);
}

BOOL CVantrelValueAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* own = DYNAMIC_DOWNCAST(CVantrelValueAnalysisParameters, other);
    if (!own || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    // The sizes must be compared before the loop, which indexes both lists up to this object's
    // count.
    if (m_nSelected != own->m_nSelected || m_bAlarmsPerSchedule != own->m_bAlarmsPerSchedule ||
        m_nType != own->m_nType || m_schedules.size() != own->m_schedules.size())
        return FALSE;
    for (std::size_t i = 0; i < m_schedules.size(); ++i)
        if (!(m_schedules[i] == own->m_schedules[i]))
            return FALSE;
    return TRUE;
}

void CVantrelValueAnalysisParameters::ClearAlarmParameters()
{
    CAnalysisParameters::ClearAlarmParameters();
    for (int id : {alarmValueAbove, alarmValueAboveWarning, alarmValueBelow, alarmPeakAboveUpperLimit})
        AddAlarmParameters(new CAlarmParametersDouble(id));
}

void CVantrelValueAnalysisParameters::AddCureSchedule(const CCureSchedule& schedule)
{
    m_schedules.push_back(schedule);
}

// The pointer goes into the vector, so adding, removing or truncating schedules can leave it
// dangling. Fetch it again after such a change.
CCureSchedule* CVantrelValueAnalysisParameters::GetCureSchedule(int index)
{
    return index >= 0 && index < GetCureScheduleCount() ? &m_schedules[static_cast<std::size_t>(index)] : nullptr;
}

const CCureSchedule* CVantrelValueAnalysisParameters::GetCureSchedule(int index) const
{
    return index >= 0 && index < GetCureScheduleCount() ? &m_schedules[static_cast<std::size_t>(index)] : nullptr;
}

void CVantrelValueAnalysisParameters::SetCureSchedule(int index, const CCureSchedule& schedule)
{
    if (CCureSchedule* present = GetCureSchedule(index))
        *present = schedule;
}

void CVantrelValueAnalysisParameters::RemoveCureSchedule(int index)
{
    if (index >= 0 && index < GetCureScheduleCount())
        m_schedules.erase(m_schedules.begin() + index);
}

// With five schedules and selection 3, a count of 3 keeps indices 0 to 2 and sets the selection to
// 0. A count above the present size adds nothing.
void CVantrelValueAnalysisParameters::TruncateCureSchedules(int count)
{
    if (count < GetCureScheduleCount())
        m_schedules.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (m_nSelected >= count)
        m_nSelected = 0;
}

// With the per-schedule switch on, the rules are rebuilt as 1, 8, 2, 4 and lose their settings
// before 4 and 8 are removed. With it off, existing rules 1 and 2 stay as they were.
void CVantrelValueAnalysisParameters::ReduceAlarms()
{
    if (m_bAlarmsPerSchedule) {
        m_bAlarmsPerSchedule = 0;
        ClearAlarmParameters();
    }
    DeleteAlarmParametersById(alarmPeakAboveUpperLimit);
    DeleteAlarmParametersById(alarmValueAboveWarning);
}

void CVantrelValueAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CVantrelValueAnalysisParameters));
        ar << GetCureScheduleCount();
        for (CCureSchedule& schedule : m_schedules)
            schedule.Serialize(ar);
        // The places of the limits of older records, now in the alarm rules.
        ar << 0.0 << 0.0 << m_nSelected << m_bAlarmsPerSchedule;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CVantrelValueAnalysisParameters), &schema);
    if (schema < 1 || schema > kVantrelValueSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int count = 0;
    ar >> count;
    CModelStorage::CheckCount(count);
    m_schedules.clear();
    for (int i = 0; i < count; ++i) {
        CCureSchedule schedule(1);
        schedule.Serialize(ar);
        m_schedules.push_back(schedule);
    }
    double upperLimit = 0.0;
    double lowerLimit = 0.0;
    // Both limits are read for every schema to keep the stream in step, but only schema 1 uses
    // them.
    ar >> upperLimit >> lowerLimit >> m_nSelected;
    if (schema > 1)
        ar >> m_bAlarmsPerSchedule;
    // This must follow the base load, whose rules it replaces. The defaults are added first so
    // that the limits have rules to go into.
    if (schema == 1) {
        // The limits of a record from before the alarm rules.
        DeleteAlarmParameters();
        ClearAlarmParameters();
        SetDoubleAlarmLimit(alarmValueAbove, upperLimit);
        SetDoubleAlarmLimit(alarmValueBelow, lowerLimit);
        SetDoubleAlarmLimit(alarmPeakAboveUpperLimit, 0.0);
    }
}
