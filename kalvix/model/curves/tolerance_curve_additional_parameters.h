// Records kept beside a tolerance curve: the wizard choices a curve was made
// from, so the wizard can be reopened on it, and the band offsets per segment
// set in the baseline-survey band editor.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "platform/afx/object.h"

#include <vector>

class CToleranceCurveAdditionalParameters : public CObject
{
    DECLARE_SERIAL(CToleranceCurveAdditionalParameters)
public:
    CToleranceCurveAdditionalParameters();
    CToleranceCurveAdditionalParameters(const CToleranceCurveAdditionalParameters& other);
    CToleranceCurveAdditionalParameters& operator=(const CToleranceCurveAdditionalParameters& other);
    ~CToleranceCurveAdditionalParameters() override = default;

    // Every field, the run-time offsets flag included.
    void CopyFrom(const CToleranceCurveAdditionalParameters& other);
    void Serialize(CArchive& ar) override;

    int m_nBandCount = 0;           // 1 or 2 as chosen in the wizard
    int m_bFromRun = 1;             // 1 made from a run, 0 from the default shape
    CDegreesC m_tempLiquidus;
    CDegreesC m_tempInnerUpper;
    CDegreesC m_tempInnerLower;
    CDegreesC m_tempOuterUpper;
    CDegreesC m_tempOuterLower;
    int m_bUseProbeStatistics = 0;  // 1 the band came from several probes
    int m_bHasOffsets = 0;          // run-time: the record held the offsets; never stored
};

class CToleranceCurveAdvancedBandInformation : public CObject
{
    DECLARE_SERIAL(CToleranceCurveAdvancedBandInformation)
public:
    CToleranceCurveAdvancedBandInformation() = default;
    CToleranceCurveAdvancedBandInformation(const CToleranceCurveAdvancedBandInformation& other);
    CToleranceCurveAdvancedBandInformation& operator=(const CToleranceCurveAdvancedBandInformation& other);
    ~CToleranceCurveAdvancedBandInformation() override = default;

    void CopyFrom(const CToleranceCurveAdvancedBandInformation& other);
    void Serialize(CArchive& ar) override;

    bool operator==(const CToleranceCurveAdvancedBandInformation& other) const;

    // Offsets in °C per band segment, in their stored order.
    std::vector<double> m_innerLower;
    std::vector<double> m_innerUpper;
    std::vector<double> m_outerLower;
    std::vector<double> m_outerUpper;
};
