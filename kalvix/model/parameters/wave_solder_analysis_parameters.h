#pragma once
// Parameters of the wave solder analysis: five parameter sets of other kinds
// (two maximum/minimum sets, a slope set, a rise set and a level set) with a
// few wave-specific settings, and the flat list of wave solder alarm ids
// under which the editors show every limit of those sets.

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/foundation/milliseconds.h"

#include <cstdint>
#include <vector>

// What the editors do with a wave solder alarm id.
bool IsWaveSolderContactAlarm(std::uint32_t id);
bool IsWaveSolderSpeedAlarm(std::uint32_t id);
bool IsWaveSolderTemperatureAlarm(std::uint32_t id);
bool IsWaveSolderTemperatureDifferenceAlarm(std::uint32_t id);
bool IsWaveSolderTimeAlarm(std::uint32_t id);

// The contact alarms watch the wave sensors (the probes from the fourth on)
// rather than the first three probes of a pallet.
inline bool IsWaveSensorAlarmType(std::uint32_t type) { return IsWaveSolderContactAlarm(type); }

class CWaveSolderAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CWaveSolderAnalysisParameters)
public:
    static constexpr short kTypeCode = 23;
    // Oven type codes of the two wave soldering machine kinds.
    static constexpr int kOvenContactSensors = 3;
    static constexpr int kOvenLevel = 5;

    explicit CWaveSolderAnalysisParameters(const CAnalysisParameters* source = nullptr);
    CWaveSolderAnalysisParameters(const CWaveSolderAnalysisParameters& other);
    CWaveSolderAnalysisParameters& operator=(const CWaveSolderAnalysisParameters& other);
    ~CWaveSolderAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    BOOL IsDifferent(const CAnalysisParameters* other) const override;

    using CAnalysisParameters::ResetAlarmParameters;
    // The default rules of every set for the oven type code; with a source
    // only the oven type code is taken over.
    virtual void ResetAlarmParameters(const CAnalysisParameters* source, int ovenTypeCode, int probeCount);

    // The flat list of the editors: its rules carry wave solder alarm ids.
    void DistributeAlarmParameters(const CAnalysisParameters* flatList);
    void GatherAlarmParameters(CWaveSolderAnalysisParameters* target) const;

    int GetAlarmIdCount() const { return static_cast<int>(m_alarmIds.size()); }
    std::uint32_t GetAlarmId(int index) const;
    void AddAlarmId(std::uint32_t id) { m_alarmIds.push_back(id); }
    void ClearAlarmIds() { m_alarmIds.clear(); }

    // The ids the editors offer for the oven type code.
    int GetAvailableAlarmIdCount() const;
    std::uint32_t GetAvailableAlarmId(int index) const;
    int FindAvailableAlarmId(std::uint32_t id) const;

    int IsProbeIncluded(int index) const;
    int SetProbeIncluded(int index, int value);
    int AddProbeInclusion(int value);
    int ResetProbeInclusion(int count, int value);
    int GetProbeInclusionCount() const { return static_cast<int>(m_probeInclusion.size()); }
    void ClearProbeInclusion() { m_probeInclusion.clear(); }

    CMilliseconds GetReferenceTime() const { return m_referenceTime; }

    void Serialize(CArchive& ar) override;

    // The nested sets.
    CMaximumMinimumAnalysisParameters m_firstMaximumMinimum;
    CMaximumMinimumAnalysisParameters m_secondMaximumMinimum;
    CSlopeAnalysisParameters m_slope;
    CRiseFallAnalysisParameters m_rise;
    CTimeAtMeasurementAnalysisParameters m_level;

    int m_nRiseTimeSwitch = 1;
    int m_nContactOption = 1;
    int m_nLevelSwitch = 0;
    int m_nOvenTypeCode = kOvenContactSensors;
    CMilliseconds m_referenceTime;   // filled in by the first calculation
    int m_nAlarmEditorSwitch = 0;
    // Whether the slope is worked out only inside the zoom shown; set from
    // the settings whenever the recipe is brought up to date, not stored.
    int m_nLimitSlopeCalculationZoom = 1;

private:
    enum Holder { holderOwn, holderFirstMaxMin, holderSecondMaxMin, holderSlope, holderRise, holderLevel };

    CAnalysisParameters* HolderSet(int holder);
    const CAnalysisParameters* HolderSet(int holder) const;
    void CopyOwnFields(const CWaveSolderAnalysisParameters& other);
    void NormaliseAlarmIds();

    std::vector<int> m_probeInclusion;
    std::vector<std::uint32_t> m_alarmIds;
};

