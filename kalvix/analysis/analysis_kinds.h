// The analysis kinds: each sets its type code and default flag bits and
// clones itself. The constructor taking a run attaches the analysis (a new
// results object where the kind has one).
#pragma once

#include "kalvix/analysis/analysis.h"

class CMaximumMinimumAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 2;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CMaximumMinimumAnalysis();
    explicit CMaximumMinimumAnalysis(CVekfile* run);
    CMaximumMinimumAnalysis(const CMaximumMinimumAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CTimeAtMeasurementAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 3;
    static constexpr unsigned kDefaultFlags = 3u;

    CTimeAtMeasurementAnalysis();
    explicit CTimeAtMeasurementAnalysis(CVekfile* run);
    CTimeAtMeasurementAnalysis(const CTimeAtMeasurementAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CRiseFallAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 4;
    static constexpr unsigned kDefaultFlags = 15u;

    CRiseFallAnalysis();
    explicit CRiseFallAnalysis(CVekfile* run);
    CRiseFallAnalysis(const CRiseFallAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CSlopeAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 5;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CSlopeAnalysis();
    explicit CSlopeAnalysis(CVekfile* run);
    CSlopeAnalysis(const CSlopeAnalysis& other) = default;
    CAnalysis* Clone() const override;
    // Tells the results when the window in force is the analysis's own.
    int Calculate() override;
    void CreateResults() override;
};

class CPeakDifferenceAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 6;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CPeakDifferenceAnalysis();
    explicit CPeakDifferenceAnalysis(CVekfile* run);
    CPeakDifferenceAnalysis(const CPeakDifferenceAnalysis& other) = default;
    CAnalysis* Clone() const override;
    // Hands the display options to the results: their sort-by setting
    // chooses between comparing probes and comparing runs.
    int Calculate() override;
    void CreateResults() override;
};

class CVantrelValueAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 7;
    static constexpr unsigned kDefaultFlags = 0u;

    CVantrelValueAnalysis();
    explicit CVantrelValueAnalysis(CVekfile* run);
    CVantrelValueAnalysis(const CVantrelValueAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CHWIAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 8;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CHWIAnalysis();
    explicit CHWIAnalysis(CVekfile* run);
    CHWIAnalysis(const CHWIAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CQIAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 9;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CQIAnalysis();
    explicit CQIAnalysis(CVekfile* run);
    CQIAnalysis(const CQIAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CF0Analysis : public CAnalysis
{
public:
    static constexpr short kType = 10;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CF0Analysis();
    explicit CF0Analysis(CVekfile* run);
    CF0Analysis(const CF0Analysis& other) = default;
    CAnalysis* Clone() const override;
    // 0 for the type-24 variant with flags 0; else whether its parameters
    // (its own or the recipe's) have an active alarm.
    int HasActiveAlarms() override;
    void CreateResults() override;
};

class CBakeChartAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 11;
    static constexpr unsigned kDefaultFlags = 3u;

    CBakeChartAnalysis();
    explicit CBakeChartAnalysis(CVekfile* run);
    CBakeChartAnalysis(const CBakeChartAnalysis& other) = default;
    CAnalysis* Clone() const override;
    // The means across the run and its overlays; 0 for an overlay.
    int CanCalculate() override;
    // The means where they apply: a run shown alone, or without a mean
    // wanted, has none to form and is no failed calculation.
    int CalculateRunLevel() override;
    void CreateResults() override;
};

class CAreaUnderCurveAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 12;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CAreaUnderCurveAnalysis();
    explicit CAreaUnderCurveAnalysis(CVekfile* run);
    CAreaUnderCurveAnalysis(const CAreaUnderCurveAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CEntryExitAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 15;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CEntryExitAnalysis();
    explicit CEntryExitAnalysis(CVekfile* run);
    CEntryExitAnalysis(const CEntryExitAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CReflowMarquonAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 17;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CReflowMarquonAnalysis();
    explicit CReflowMarquonAnalysis(CVekfile* run);
    CReflowMarquonAnalysis(const CReflowMarquonAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CFurnaceSurveyAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 18;
    static constexpr unsigned kDefaultFlags = 127u;

    CFurnaceSurveyAnalysis();
    explicit CFurnaceSurveyAnalysis(CVekfile* run);
    CFurnaceSurveyAnalysis(const CFurnaceSurveyAnalysis& other) = default;
    CAnalysis* Clone() const override;
    // Over the set points' own windows with the recipe's survey parameters;
    // a live run only with the live calculation switch on. 1 whenever the
    // run and results are there.
    int Calculate() override;
    // Not for an overlay or a live run; else the results' applicability
    // (which combines a multi-logger run set).
    int CanCalculate() override;
    // The survey-time check and a multi-logger run's combined results where
    // they apply: a run of one logger has none to combine and is no failed
    // calculation.
    int CalculateRunLevel() override;
    void CreateResults() override;
};

class CHumidityAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 19;
    static constexpr unsigned kDefaultFlags = 3u;

    CHumidityAnalysis();
    explicit CHumidityAnalysis(CVekfile* run);
    CHumidityAnalysis(const CHumidityAnalysis& other) = default;
    CAnalysis* Clone() const override;
    // Its own parameters' answer; else the recipe's humidity parameters,
    // then its maximum/minimum, then its time-at-measurement parameters.
    int HasActiveAlarms() override;
    // Wet-and-dry-bulb results when the switch is on, else plain humidity.
    void CreateResults() override;
    // Wet-and-dry-bulb channels are probes of the run.
    int IsCalculatedAlone() const override { return m_nWetAndDryBulb; }

    // 1: humidity is derived from dry-bulb/wet-bulb probe pairs.
    int GetWetAndDryBulb() const { return m_nWetAndDryBulb; }
    void SetWetAndDryBulb(int on) { m_nWetAndDryBulb = on; }

private:
    int m_nWetAndDryBulb = 0;
};

class CWaveSolderAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 23;
    static constexpr unsigned kDefaultFlags = kAllFlags;

    CWaveSolderAnalysis();
    explicit CWaveSolderAnalysis(CVekfile* run);
    CWaveSolderAnalysis(const CWaveSolderAnalysis& other) = default;
    CAnalysis* Clone() const override;
    // Over the whole run with the analysis's own parameters or the recipe's;
    // the analysis's windows are not used.
    int Calculate() override;
    // An active alarm in the recipe's wave-solder parameters: their own list
    // or any of their nested sets.
    int HasActiveAlarms() override;
    void CreateResults() override;
    // It sets the run's line speed.
    int IsCalculatedAlone() const override { return 1; }
};

class CTemperatureDifferenceAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 25;
    static constexpr unsigned kDefaultFlags = 1u;

    CTemperatureDifferenceAnalysis();
    explicit CTemperatureDifferenceAnalysis(CVekfile* run);
    CTemperatureDifferenceAnalysis(const CTemperatureDifferenceAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
    // Its difference trace is looked for, and cleared, in the other
    // difference analyses of the run and its overlays.
    int IsCalculatedAlone() const override { return 1; }
    int ChangesOnlyItsKind() const override { return 1; }
};

class CRampUpAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 26;
    static constexpr unsigned kDefaultFlags = 0u;

    CRampUpAnalysis();
    explicit CRampUpAnalysis(CVekfile* run);
    CRampUpAnalysis(const CRampUpAnalysis& other) = default;
    CAnalysis* Clone() const override;
    void CreateResults() override;
};

class CSolarAnalysis : public CAnalysis
{
public:
    static constexpr short kType = 27;
    static constexpr unsigned kDefaultFlags = 0u;

    CSolarAnalysis();
    explicit CSolarAnalysis(CVekfile* run);
    CSolarAnalysis(const CSolarAnalysis& other) = default;
    CAnalysis* Clone() const override;
    // Type 27: an active maximum/minimum alarm 2048 or 4096; other solar
    // types: an active maximum/minimum alarm 1 or 512, or any active
    // time-at or slope alarm.
    int HasActiveAlarms() override;
    void CreateResults() override;
};

