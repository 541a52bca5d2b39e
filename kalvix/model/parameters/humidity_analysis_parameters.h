// Parameters of the humidity analysis (type code 19): the humidity unit of
// the wet-and-dry-bulb results and the probes of the two dry/wet bulb pairs,
// with the pairs in force when the derived humidity probes were last built.
// Also the range bounds of humidity values per unit.
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"

#include <vector>

class CHumidityAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CHumidityAnalysisParameters)
public:
    static constexpr short kTypeCode = 19;

    CHumidityAnalysisParameters();
    CHumidityAnalysisParameters(const CHumidityAnalysisParameters& other);
    CHumidityAnalysisParameters& operator=(const CHumidityAnalysisParameters& other);
    ~CHumidityAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;

    void Serialize(CArchive& ar) override;

    int GetHumidityUnit() const { return m_nHumidityUnit; }
    void SetHumidityUnit(int unit) { m_nHumidityUnit = unit; }

    // Bulb probes in the order dry 1, wet 1, dry 2, wet 2; -1 outside the list.
    int GetBulbProbeCount() const { return static_cast<int>(m_bulbProbes.size()); }
    int GetBulbProbe(int index) const;
    // Keeps the probe it replaces in the previous list (at the same index).
    void SetBulbProbe(int index, int probe);
    int GetPreviousBulbProbeCount() const { return static_cast<int>(m_previousBulbProbes.size()); }
    int GetPreviousBulbProbe(int index) const;
    void SetPreviousBulbProbe(int index, int probe);

private:
    int m_nHumidityUnit = 0;   // not stored
    std::vector<int> m_bulbProbes{0, 1, 2, 3};
    std::vector<int> m_previousBulbProbes{-1, -1, -1, -1};
};

// Bounds of humidity values: the minimum is always 0; the maximum is 100 for
// units 0 and 2, 1000000 for units 1 and 3, 1000 for any other unit.
double GetHumidityRangeMinimum();
double GetHumidityRangeMaximum(int humidityUnit);
