/*
 * Keeps the reference values, spread settings and per-zone switch of the maximum/minimum analysis,
 * and builds its default alarm rules. ResetAlarmParameters clears the rules and adds a set chosen
 * by the mode, one AddDefaultAlarmParameters call per id. The copy constructor, CopyTo and
 * CopyFrom share CopyOwnFields. Serialize keeps the places of limits that now live in the alarm
 * rules, and turns the limits of old records into rules after reading.
 */
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CMaximumMinimumAnalysisParameters, CAnalysisParameters, 5 | VERSIONABLE_SCHEMA)

namespace {
constexpr UINT kMaximumMinimumSchema = 5;
// This count is part of the stored layout: another value would shift everything after the nominal
// value in existing archives.
constexpr int kLegacyValues = 8;
}  // namespace

CMaximumMinimumAnalysisParameters::CMaximumMinimumAnalysisParameters(int mode)
{
    m_nType = kTypeCode;
    ResetAlarmParameters(mode);
}

CMaximumMinimumAnalysisParameters::CMaximumMinimumAnalysisParameters(const CMaximumMinimumAnalysisParameters& other)
    : CAnalysisParameters(other)
{
    CopyOwnFields(other);
}

CMaximumMinimumAnalysisParameters& CMaximumMinimumAnalysisParameters::operator=(
    const CMaximumMinimumAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

// A new field has to be added here, in IsEqual and in Serialize; the last also needs a higher
// schema number, so that older records are not read for it.
void CMaximumMinimumAnalysisParameters::CopyOwnFields(const CMaximumMinimumAnalysisParameters& source)
{
    m_dNominal = source.m_dNominal;
    m_dSecondReference = source.m_dSecondReference;
    m_nSpreadMode = source.m_nSpreadMode;
    m_dThreshold = source.m_dThreshold;
    m_bAlarmsPerZone = source.m_bAlarmsPerZone;
}

CAnalysisParameters* CMaximumMinimumAnalysisParameters::Clone() const
{
    auto* copy = new CMaximumMinimumAnalysisParameters(0);
    CopyTo(copy);
    return copy;
}

void CMaximumMinimumAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    if (auto* other = DYNAMIC_DOWNCAST(CMaximumMinimumAnalysisParameters, target))
        other->CopyOwnFields(*this);
}

void CMaximumMinimumAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CMaximumMinimumAnalysisParameters, source))
        CopyOwnFields(*other);
}

BOOL CMaximumMinimumAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CMaximumMinimumAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    // The doubles compare exactly, without a tolerance.
    return m_dNominal == o->m_dNominal && m_dSecondReference == o->m_dSecondReference &&
           m_nSpreadMode == o->m_nSpreadMode && m_dThreshold == o->m_dThreshold &&
           m_bAlarmsPerZone == o->m_bAlarmsPerZone && m_nType == o->m_nType;
}

void CMaximumMinimumAnalysisParameters::AddDefaultAlarmParameters(int alarmId)
{
    switch (alarmId) {
    case alarmMaximumAbove:
    case alarmMinimumBelow:
    case alarmDeviation:
    case alarmStandardDeviation:
    case alarmMaximumBelow:
    case alarmWindowSpread:
        AddAlarmParameters(new CAlarmParametersDouble(alarmId, 0.0, 0, -1, 0));
        break;
    // Ids without a default rule, such as 8 or 2048, are ignored without an error. Nothing here
    // checks for an id that is already in the list.
    default:
        break;
    }
}

void CMaximumMinimumAnalysisParameters::ResetAlarmParameters(int mode)
{
    ClearAlarmParameters();
    AddDefaultAlarmParameters(alarmMaximumAbove);
    AddDefaultAlarmParameters(alarmMinimumBelow);
    // Mode 3 stops at ids 1 and 2; any other mode gives 1, 2, 256, 4 and 128, in that order. The
    // window spread rule (512) is in neither set and has to be added by its own call.
    if (mode != 3) {
        AddDefaultAlarmParameters(alarmMaximumBelow);
        AddDefaultAlarmParameters(alarmDeviation);
        AddDefaultAlarmParameters(alarmStandardDeviation);
    }
}

void CMaximumMinimumAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CMaximumMinimumAnalysisParameters));
        ar << m_dNominal;
        // The limits moved into the alarm rules; their places stay, as zeros.
        for (int i = 0; i < kLegacyValues; ++i)
            ar << 0.0;
        // The 0.0 fills the place that the reader takes into legacySpread from schema 3 on. The
        // order must match the reads below.
        ar << m_dSecondReference << 0.0 << m_bAlarmsPerZone << m_nSpreadMode << m_dThreshold;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CMaximumMinimumAnalysisParameters), &schema);
    if (schema < 1 || schema > kMaximumMinimumSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    double legacy[kLegacyValues] = {};
    double legacySpread = 0.0;
    ar >> m_dNominal;
    for (double& value : legacy)
        ar >> value;
    // Each step reads what its schema added, in stored order. A schema 2 record holds ten doubles:
    // the nominal value, the eight old places and the second reference. Fields that a record lacks
    // keep the value the object had.
    if (schema >= 2)
        ar >> m_dSecondReference;
    if (schema >= 3)
        ar >> legacySpread;
    if (schema >= 4)
        ar >> m_bAlarmsPerZone;
    if (schema >= 5)
        ar >> m_nSpreadMode >> m_dThreshold;

    // Records up to schema 3 may still carry limits in the old places. With a mask of 0 the rules
    // stay as they are. Otherwise mode 0 rebuilds the full set first, so that the deviation rules
    // are there to take their limits even in an object built with mode 3. Old places 3 to 6 are
    // read only to move past them.
    if (schema <= 3 && GetLegacyLimitMask() != 0) {
        ResetAlarmParameters(0);
        SetDoubleAlarmLimit(alarmMaximumAbove, legacy[0]);
        SetDoubleAlarmLimit(alarmMinimumBelow, legacy[1]);
        SetDoubleAlarmLimit(alarmDeviation, legacy[2]);
        SetDoubleAlarmLimit(alarmStandardDeviation, legacy[7]);
        if (schema >= 3)
            SetDoubleAlarmLimit(alarmMaximumBelow, legacySpread);
    }
}
