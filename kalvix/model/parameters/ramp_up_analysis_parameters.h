#pragma once
// Parameters of the ramp-up analysis of cure processes (type code 26): the
// temperature whose first crossing starts the ramp periods, the lengths of
// the consecutive periods over which the ramp rate is measured, and the
// nominal cure temperature whose first crossing gives the nominal cure time.
//
// The rising-temperature parameters (type code 29) hold only alarm rules:
// the run checks watch probes rising (id 1) or falling (id 2) through the
// level of a number rule. No analysis of their own.

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

#include <vector>

class CRampUpAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CRampUpAnalysisParameters)
public:
    static constexpr short kTypeCode = 26;
    // Alarm ids: ramp rate of the period given by the rule's level index
    // above the limit; nominal cure time below the limit.
    enum AlarmId { alarmRampRate = 1, alarmNominalCureTime = 2 };
    static constexpr long long kDefaultCureTimeLimitMs = 480000;

    explicit CRampUpAnalysisParameters(int mode = 0);
    CRampUpAnalysisParameters(const CRampUpAnalysisParameters& other);
    CRampUpAnalysisParameters& operator=(const CRampUpAnalysisParameters& other);
    ~CRampUpAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // One inactive time rule, id 2, 8 minutes; the mode is not used.
    void ResetAlarmParameters(int mode) override;

    void Serialize(CArchive& ar) override;

    CDegreesC GetRampStartTemperature() const { return m_rampStart; }
    void SetRampStartTemperature(const CDegreesC& t) { m_rampStart = t; }
    CDegreesC GetNominalCureTemperature() const { return m_nominalCure; }
    void SetNominalCureTemperature(const CDegreesC& t) { m_nominalCure = t; }

    // Periods: past the end a zero time, or ignored; a negative index raises
    // the invalid-argument exception.
    void AddTimePeriod(const CMilliseconds& period) { m_periods.push_back(period); }
    int GetTimePeriodCount() const { return static_cast<int>(m_periods.size()); }
    CMilliseconds GetTimePeriod(int index) const;
    void SetTimePeriod(int index, const CMilliseconds& period);
    void ClearTimePeriods() { m_periods.clear(); }

private:
    void CopyOwnFields(const CRampUpAnalysisParameters& source);

    CDegreesC m_rampStart = CDegreesC(50.0, kUnitCelsius);
    std::vector<CMilliseconds> m_periods;
    CDegreesC m_nominalCure = CDegreesC(100.0, kUnitCelsius);
};

class CRisingTempAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CRisingTempAnalysisParameters)
public:
    static constexpr short kTypeCode = 29;
    enum AlarmId { alarmRising = 1, alarmFalling = 2 };

    CRisingTempAnalysisParameters();
    CRisingTempAnalysisParameters(const CRisingTempAnalysisParameters& other);
    CRisingTempAnalysisParameters& operator=(const CRisingTempAnalysisParameters& other);
    ~CRisingTempAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;

    // The base record and this class's record header; nothing more.
    void Serialize(CArchive& ar) override;
};
