/*
 * Holds the settings of a slope measurement together with six default alarm rules, and copies,
 * compares and stores them. The copying methods let the base class do its share first and then go
 * through CopyOwnFields, which is skipped when the other set is of a different class. Serialize
 * accepts schemas 1 to 8 and fills in or leaves alone what older records lack. The sample count
 * and the slope period are two ways to state one length; their setters do not adjust each other,
 * so a caller runs SyncSamplesAndPeriod for that.
 */
#include "kalvix/model/parameters/slope_analysis_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CSlopeAnalysisParameters, CAnalysisParameters, 8 | VERSIONABLE_SCHEMA)

namespace {
// Has to match the number in IMPLEMENT_SERIAL above: loading refuses a higher schema, so raising
// the macro alone would make newly written records unreadable.
constexpr UINT kSlopeSchema = 8;
}

CSlopeAnalysisParameters::CSlopeAnalysisParameters()
{
    m_nType = kTypeCode;
    // Called from a constructor, this virtual method runs in this class's version even when a
    // derived object is being built.
    ClearAlarmParameters();
}

CSlopeAnalysisParameters::CSlopeAnalysisParameters(const CSlopeAnalysisParameters& other)
    : CAnalysisParameters(other)
{
    CopyOwnFields(other);
}

CSlopeAnalysisParameters& CSlopeAnalysisParameters::operator=(const CSlopeAnalysisParameters& other)
{
    if (this != &other) {
        CopyBaseFrom(other);
        CopyOwnFields(other);
    }
    return *this;
}

void CSlopeAnalysisParameters::CopyOwnFields(const CSlopeAnalysisParameters& source)
{
    m_nSampleCount = source.m_nSampleCount;
    m_slopePeriod = source.m_slopePeriod;
    m_negativeSlopePeriod = source.m_negativeSlopePeriod;
    m_dStoredValue1 = source.m_dStoredValue1;
    m_dStoredValue2 = source.m_dStoredValue2;
    m_bSeparateNegativePeriod = source.m_bSeparateNegativePeriod;
    m_nCalculationSwitch = source.m_nCalculationSwitch;
    m_dThresholdTemperature = source.m_dThresholdTemperature;
    m_bPerZoneAlarms = source.m_bPerZoneAlarms;
    m_dReferenceTemperature = source.m_dReferenceTemperature;
    m_nType = source.m_nType;
}

CAnalysisParameters* CSlopeAnalysisParameters::Clone() const
{
    auto* copy = new CSlopeAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CSlopeAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    // The base part goes to a target of any parameter class; the slope fields follow when the
    // target is a slope set.
    CAnalysisParameters::CopyTo(target);
    if (auto* own = DYNAMIC_DOWNCAST(CSlopeAnalysisParameters, target))
        own->CopyOwnFields(*this);
}

void CSlopeAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    if (const auto* own = DYNAMIC_DOWNCAST(CSlopeAnalysisParameters, source))
        CopyOwnFields(*own);
}

BOOL CSlopeAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CSlopeAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    // The doubles are compared exactly, without a tolerance. The calculation switch counts as
    // well, although Serialize leaves it out.
    return m_nSampleCount == o->m_nSampleCount && m_slopePeriod == o->m_slopePeriod &&
           m_negativeSlopePeriod == o->m_negativeSlopePeriod && m_dStoredValue1 == o->m_dStoredValue1 &&
           m_dStoredValue2 == o->m_dStoredValue2 && m_bSeparateNegativePeriod == o->m_bSeparateNegativePeriod &&
           m_nCalculationSwitch == o->m_nCalculationSwitch && m_nType == o->m_nType &&
           m_dThresholdTemperature == o->m_dThresholdTemperature && m_bPerZoneAlarms == o->m_bPerZoneAlarms &&
           m_dReferenceTemperature == o->m_dReferenceTemperature;
}

void CSlopeAnalysisParameters::ClearAlarmParameters()
{
    // Has to come first, or the default rules would be added on top of those already in the list.
    CAnalysisParameters::ClearAlarmParameters();
    AddAlarmParameters(new CAlarmParametersDouble(alarmMaxPositiveSlope));
    AddAlarmParameters(new CAlarmParametersDouble(alarmMaxNegativeSlope));
    for (int id : {alarmPositiveSlopeAfter, alarmPositiveSlopeBefore, alarmNegativeSlopeAfter,
                   alarmNegativeSlopeBefore})
        AddAlarmParameters(new CAlarmParametersTime(id));
}

void CSlopeAnalysisParameters::SetDefaultPeriods()
{
    m_slopePeriod = CMilliseconds(kDefaultPeriodMs);
    m_negativeSlopePeriod = CMilliseconds(kDefaultPeriodMs);
}

void CSlopeAnalysisParameters::CopyPeriodsTo(CSlopeAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    // The sample count is not passed on; the target keeps its own.
    target->m_slopePeriod = m_slopePeriod;
    target->m_bSeparateNegativePeriod = m_bSeparateNegativePeriod;
    target->m_negativeSlopePeriod = m_negativeSlopePeriod;
}

void CSlopeAnalysisParameters::SyncSamplesAndPeriod(const CMilliseconds& sampleInterval, int force)
{
    const long long period = m_slopePeriod.GetMilliseconds();
    // A force value other than 1 does not force. Without force, nothing changes when count and
    // period are both set or both zero.
    if (force == 1 || (m_nSampleCount > 0 && period == 0)) {
        // Eleven samples at 100 ms span ten intervals, giving 1000 ms. One sample gives 0, and a
        // forced count of 0 gives -100; both are raised to 50 ms.
        long long ms = static_cast<long long>(m_nSampleCount - 1) * sampleInterval.GetMilliseconds();
        if (ms < kShortestPeriodMs)
            ms = kShortestPeriodMs;
        m_slopePeriod = CMilliseconds(ms);
    } else if (period > 0 && m_nSampleCount == 0) {
        if (sampleInterval.GetMilliseconds() > 0) {
            // The fraction is dropped: 1050 ms at an interval of 100 ms is 10.5 and gives 10
            // samples.
            const double count = m_slopePeriod.GetMillisecondsAsDouble() / sampleInterval.GetMillisecondsAsDouble();
            // A count beyond what the field holds would not convert.
            m_nSampleCount = count < 2147483647.0 ? static_cast<int>(count) : 2147483647;
        } else
            m_nSampleCount = 10;
    }
}

void CSlopeAnalysisParameters::Serialize(CArchive& ar)
{
    // The base part precedes this class's tag in both directions; stored records depend on that
    // order.
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSlopeAnalysisParameters));
        ar << m_nSampleCount;
        // The limits of older records live in the alarm rules now; their
        // places stay, as zeros.
        ar << 0.0 << 0.0;
        for (int i = 0; i < 4; ++i)
            ar << CMilliseconds(0);
        ar << m_slopePeriod << m_dStoredValue1 << m_dStoredValue2 << m_negativeSlopePeriod
           << m_bSeparateNegativePeriod << m_dThresholdTemperature << m_bPerZoneAlarms << m_dReferenceTemperature;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CSlopeAnalysisParameters), &schema);
    if (schema < 1 || schema > kSlopeSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    double slopeLimits[2] = {};
    CMilliseconds timeLimits[4];
    // These six limits stand in records of every schema and are read even when nothing uses them,
    // because the fields after them would otherwise be read from the wrong position.
    ar >> m_nSampleCount >> slopeLimits[0] >> slopeLimits[1];
    for (CMilliseconds& limit : timeLimits)
        ar >> limit;
    if (schema >= 2)
        ar >> m_slopePeriod;
    else
        m_slopePeriod = CMilliseconds(kDefaultPeriodMs);
    // A stored zero gets the default too, so the slope period is not zero after a load.
    if (m_slopePeriod.GetMilliseconds() == 0)
        m_slopePeriod = CMilliseconds(kDefaultPeriodMs);
    if (schema >= 3)
        ar >> m_dStoredValue1 >> m_dStoredValue2;
    if (schema <= 2 && GetLegacyLimitMask() != 0) {
        // A record from before the alarm rules: its limits become rules.
        ClearAlarmParameters();
        SetDoubleAlarmLimit(alarmMaxPositiveSlope, slopeLimits[0]);
        SetDoubleAlarmLimit(alarmMaxNegativeSlope, slopeLimits[1]);
        // In the order of the limits in the record: the first goes to id 4, the last to id 32.
        const int timeIds[4] = {alarmPositiveSlopeAfter, alarmPositiveSlopeBefore, alarmNegativeSlopeAfter,
                                alarmNegativeSlopeBefore};
        for (int i = 0; i < 4; ++i)
            SetTimeAlarmLimit(timeIds[i], timeLimits[i], -1);
    }
    if (schema >= 4) {
        ar >> m_negativeSlopePeriod;
    } else {
        // Relies on the slope period being settled above: a schema 1 record ends up with 10000 ms
        // for both.
        m_negativeSlopePeriod = m_slopePeriod;
        if (m_negativeSlopePeriod.GetMilliseconds() == 0)
            m_negativeSlopePeriod = CMilliseconds(kDefaultPeriodMs);
    }
    if (schema >= 5)
        ar >> m_bSeparateNegativePeriod;
    else
        m_bSeparateNegativePeriod = 0;
    // From here on an absent field has no fallback and keeps the object's value: 0.0, 0 and 183.0
    // in a new set.
    if (schema >= 6)
        ar >> m_dThresholdTemperature;
    if (schema >= 7)
        ar >> m_bPerZoneAlarms;
    if (schema >= 8)
        ar >> m_dReferenceTemperature;
}
