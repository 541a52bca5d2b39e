// The tolerance curves of each industry: each draws its own default shape
// when no source run is given, and the oven, kiln and food kinds carry the
// parameters of their industry's main analysis.
#pragma once

#include "kalvix/model/curves/tolerance_curve.h"

class CVantrelValueAnalysisParameters;
class CQIAnalysisParameters;
class CF0AnalysisParameters;

class COvenToleranceCurve : public CToleranceCurve
{
    DECLARE_SERIAL(COvenToleranceCurve)
public:
    static constexpr int kSchema = 2;
    COvenToleranceCurve();
    COvenToleranceCurve(const COvenToleranceCurve& other);
    COvenToleranceCurve(int pointCount, const CMilliseconds& interval);
    // Draws the plain curve's triangle: the base part is built first.
    COvenToleranceCurve(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                        const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                        const CDegreesC& outerLower);
    COvenToleranceCurve(const CProbeResult* ideal, int pointCount, const CProbeResult* innerUpper,
                        const CProbeResult* innerLower, const CProbeResult* outerUpper,
                        const CProbeResult* outerLower, CProcessFile* processFile);
    COvenToleranceCurve(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                        const CDegreesC& innerLower, const CDegreesC& outerUpper, const CDegreesC& outerLower,
                        CProcessFile* processFile);
    COvenToleranceCurve& operator=(const COvenToleranceCurve& other);
    ~COvenToleranceCurve() override;

    void Serialize(CArchive& ar) override;
    CIdealCurve* Clone() const override;
    int BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                              const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                              const CDegreesC& outerLower) override;

    CVantrelValueAnalysisParameters* GetValueParameters() const { return m_pValueParameters; }
    void SetValueParameters(const CVantrelValueAnalysisParameters* parameters);

    CVantrelValueAnalysisParameters* m_pValueParameters = nullptr;
};

class CKilnToleranceCurve : public CToleranceCurve
{
    DECLARE_SERIAL(CKilnToleranceCurve)
public:
    static constexpr int kSchema = 2;
    CKilnToleranceCurve();
    CKilnToleranceCurve(const CKilnToleranceCurve& other);
    CKilnToleranceCurve(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                        const CDegreesC& innerLower, const CDegreesC& outerUpper, const CDegreesC& outerLower,
                        CProcessFile* processFile);
    // The ideal from the zone set temperatures of the run's recipe.
    CKilnToleranceCurve(CVekfile* run, int pointCount, const CDegreesC& innerUpper, const CDegreesC& innerLower,
                        const CDegreesC& outerUpper, const CDegreesC& outerLower);
    CKilnToleranceCurve& operator=(const CKilnToleranceCurve& other);
    ~CKilnToleranceCurve() override;

    void Serialize(CArchive& ar) override;
    CIdealCurve* Clone() const override;
    int BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                              const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                              const CDegreesC& outerLower) override;

    CQIAnalysisParameters* GetQIParameters() const { return m_pQIParameters; }
    void SetQIParameters(const CQIAnalysisParameters* parameters);

    CQIAnalysisParameters* m_pQIParameters = nullptr;
};

class CMultiToleranceCurve : public CToleranceCurve
{
    DECLARE_SERIAL(CMultiToleranceCurve)
public:
    static constexpr int kSchema = 2;
    CMultiToleranceCurve();
    CMultiToleranceCurve(const CMultiToleranceCurve& other);
    CMultiToleranceCurve(const CProbeResult* ideal, int pointCount, const CProbeResult* innerUpper,
                         const CProbeResult* innerLower, const CProbeResult* outerUpper,
                         const CProbeResult* outerLower, CProcessFile* processFile);
    CMultiToleranceCurve(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                         const CDegreesC& innerLower, const CDegreesC& outerUpper, const CDegreesC& outerLower,
                         CProcessFile* processFile);
    CMultiToleranceCurve& operator=(const CMultiToleranceCurve& other);
    ~CMultiToleranceCurve() override;

    void Serialize(CArchive& ar) override;
    CIdealCurve* Clone() const override;
    // The food shape in degrees Celsius: start and peak are not used.
    int BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                              const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                              const CDegreesC& outerLower) override;

    CF0AnalysisParameters* GetF0Parameters() const { return m_pF0Parameters; }
    void SetF0Parameters(const CF0AnalysisParameters* parameters);

    CF0AnalysisParameters* m_pF0Parameters = nullptr;
};

// Furnace and reflow curves store the plain record and their class record,
// and clone as plain curves.
class CFurnaceToleranceCurve : public CToleranceCurve
{
    DECLARE_SERIAL(CFurnaceToleranceCurve)
public:
    static constexpr int kSchema = 1;
    CFurnaceToleranceCurve() = default;
    // The plain record, then the kind's class record so that a reader makes
    // the same kind again; a record without it reads as well.
    void Serialize(CArchive& ar) override;
    int BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                              const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                              const CDegreesC& outerLower) override;
};

class CReflowToleranceCurve : public CToleranceCurve
{
    DECLARE_SERIAL(CReflowToleranceCurve)
public:
    static constexpr int kSchema = 1;
    CReflowToleranceCurve() = default;
    // The plain record, then the kind's class record so that a reader makes
    // the same kind again; a record without it reads as well.
    void Serialize(CArchive& ar) override;
    int BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                              const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                              const CDegreesC& outerLower) override;
    // A short shape: a straight ramp to the peak (flag set) or ramp, soak
    // and spike.
    virtual int BuildBandFromRampTemplate(const CMilliseconds& duration, const CDegreesC& startTemp,
                                          const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                          const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                          const CDegreesC& outerLower, int straightRamp);
};
