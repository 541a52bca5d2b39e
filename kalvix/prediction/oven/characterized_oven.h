#pragma once
// CCharacterizedOven: an oven description extended with what the prediction
// learned of that oven from artefact runs: the runs themselves (as used and
// as recorded), the sensor disc, the meta zones between adjacent inner zones,
// the per-sample coefficient series of the air and radiant models, the
// convection coefficients, panel emissivities and compensation, the test
// profiles and the limits a recipe for this oven must keep.
//
// Every series lies on one sample axis: sample 0 is the first sample of
// probe 0 of working artefact run 0, sample n lies n sample intervals later.
// Zone 0 is the entry pseudo-zone, zones 1..N the inner zones, N+1 the exit.
//
// Stored form: the oven's own record, the class record (schema 3), the
// characterised flag, the artefact runs (count; children "ArtefactRun%d" of
// "ArtefactRuns"), the sensor (flag; stream "Sensor"), the meta zones
// (count; children "MetaZone%d" of "MetaZones"), the coefficients f..k and
// the convection coefficients (flag each; children "Coefficient%s" and
// "ConvectionCoefficients" of "Coefficients"), four temperatures, two line
// speeds, the set-point resolution, the test profiles (count; children
// "TestProfile%d" of "TestProfiles"), the description, then the compensation
// (schema 2) and the panel emissivities (schema 3), each a flag and a stream.
//
// Error codes (facility 0x751): 1 zone count, 2 unreadable set temperature or
// no line speed, 3 set temperature out of range, 4 line speed, 5 missing run,
// probe or recipe, 7 too few valid values, 8 too few probes, 9 run count, 10
// meta zones, 11 preparation, 12 no sensor, 13 equation system, 14 sample
// outside the meta zones, 15 solver.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/error_code.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/prediction/oven/sensor.h"

#include <memory>
#include <utility>
#include <vector>

class CDoubleArray;
class CProbeResult;
class CProduct;
class CRecipe;
class CResetParameters;
class CVekfile;

class CCharacterizedOven : public COven
{
    DECLARE_SERIAL(CCharacterizedOven)
public:
    static constexpr DWORD kFacility = 0x751;
    static constexpr int kMaxArtefactRuns = 3;
    // The letters of the air and radiant coefficient series in stored order.
    enum Series
    {
        seriesF,
        seriesG,
        seriesH,
        seriesI,
        seriesJ,
        seriesK,
        seriesConvection,
        seriesCompensation,
        seriesPanelEmissivity,
        seriesCount
    };

    CCharacterizedOven();
    CCharacterizedOven(const CCharacterizedOven&) = delete;
    CCharacterizedOven& operator=(const CCharacterizedOven&) = delete;
    ~CCharacterizedOven() override;

    // Recipe limits and set-up (characterized_oven_limits.cpp).
    virtual BOOL ValidateRecipe(CRecipe* recipe, BOOL margin);
    virtual void ApplyLimits(CRecipe* recipe, BOOL margin) const;
    virtual CRecipe* CreateDefaultRecipe() const;
    virtual BOOL CreateSensor();
    virtual CProduct* CreateArtefactProduct() const;
    // A new, empty artefact run whose process file holds a copy of this
    // oven's description, the artefact product and a copy of the recipe
    // (none without one). The caller owns it.
    CVekfile* CreateArtefactRun(const CRecipe* recipe) const;
    // The first sensor trace (the air probe) of working artefact run i;
    // null when there is none.
    CProbeResult* GetRunSensorTrace(int i) const;
    // The three recipes of a characterisation: the recipe, then every other
    // heated inner zone raised by the margin, then every one raised. None
    // without inner zones or when a zone cannot be read.
    std::vector<std::unique_ptr<CRecipe>> CreateCharacterisationRecipes(const CRecipe* recipe) const;
    // Programs a logger for an artefact run: probes enabled (only the first
    // three with firstThreeOnly), the artefact sample interval (one list per
    // probe with onePerProbe) and a clock trigger one minute from now.
    BOOL PrepareResetParameters(CResetParameters* parameters, BOOL onePerProbe, BOOL firstThreeOnly) const;

    // Accessors.
    int IsCharacterised() const { return m_characterised; }
    int GetArtefactRunCount() const { return static_cast<int>(m_workingRuns.size()); }
    CVekfile* GetArtefactRun(int i) const;
    CVekfile* GetRecordedArtefactRun(int i) const;
    // The runs as recorded, which may be more than the working runs.
    int GetRecordedArtefactRunCount() const { return static_cast<int>(m_recordedRuns.size()); }
    CRecipe* GetArtefactRecipe(int i) const;
    BOOL GetLineSpeed(double* speed) const;
    CSensor* GetSensor() const { return m_sensor.get(); }
    int GetMetaZoneCount() const { return static_cast<int>(m_metaZones.size()); }
    BOOL GetMetaZone(int i, CMetaZone* zone) const;
    const CMetaZone* GetMetaZonePointer(int i) const;
    int GetTestProfileCount() const { return static_cast<int>(m_testProfiles.size()); }
    CProbeResult* GetConvectionCoefficients() const { return SeriesOf(seriesConvection); }
    CProbeResult* GetCompensationCoefficients() const { return SeriesOf(seriesCompensation); }
    CProbeResult* GetCoefficientSeries(int series) const { return SeriesOf(series); }
    BOOL HasPanelEmissivities() const { return SeriesOf(seriesPanelEmissivity) != nullptr; }
    BOOL HasCoefficients() const;
    double GetCoefficientF(int i) const { return SeriesValue(seriesF, i); }
    double GetCoefficientG(int i) const { return SeriesValue(seriesG, i); }
    double GetCoefficientH(int i) const { return SeriesValue(seriesH, i); }
    double GetCoefficientI(int i) const { return SeriesValue(seriesI, i); }
    double GetCoefficientJ(int i) const { return SeriesValue(seriesJ, i); }
    double GetCoefficientK(int i) const { return SeriesValue(seriesK, i); }
    double GetConvectionCoefficient(int i) const { return SeriesValue(seriesConvection, i); }
    double GetPanelEmissivityRaw(int i) const { return SeriesValue(seriesPanelEmissivity, i); }
    BOOL GetAirCoefficients(int i, double* f, double* g, double* h) const;
    BOOL GetRadiantCoefficients(int i, double* ci, double* cj, double* ck) const;
    int GetCoefficientSampleCount() const;
    BOOL GetCoefficientSampleInterval(CMilliseconds* interval) const;
    const CDegreesC& GetSetPointResolution() const { return m_setPointResolution; }
    void SetSetPointResolution(const CDegreesC& value) { m_setPointResolution = value; }
    void SetSampleInterval(int milliseconds) { m_artefactSampleInterval = milliseconds; }
    int GetSampleInterval() const { return m_artefactSampleInterval; }
    void SetMaxConvectionCoefficient(int value)
    {
        m_convectionLimit = value;
        m_convectionLimitMode = 3;
    }
    void SetConvectionLimitMode(int mode) { m_convectionLimitMode = mode; }
    void SetArtefactPictureId(int id) { m_artefactPictureId = id; }
    void SetLoadHeaderOnly(int value) { m_loadHeaderOnly = value; }
    CString GetDescription() const { return m_description; }
    void SetDescription(const CString& text) { m_description = text; }
    // Whether the recipe's zone temperatures fit this oven: one setting per
    // zone of the oven, entry and exit included. A recipe that does not fit
    // sets error 1 (zone count); the argument is kept for callers that pass
    // the check mode.
    int CheckRecipe(const CRecipe& recipe, int argument);
    LONG GetErrorCode() const { return m_error.GetCode(); }
    // The detail of the error code (0 = none).
    int GetErrorDetail() const { return static_cast<int>(m_error.GetCode() & 0xFFFF); }
    int GetWindowHalfWidth() const { return m_windowHalfWidth; }
    void SetWindowHalfWidth(int w) { m_windowHalfWidth = w; }
    const CDegreesC& GetMinimumSetTemperature() const { return m_minimumSetTemperature; }
    const CDegreesC& GetMaximumSetTemperature() const { return m_maximumSetTemperature; }
    void SetSetTemperatureRange(const CDegreesC& low, const CDegreesC& high)
    {
        m_minimumSetTemperature = low;
        m_maximumSetTemperature = high;
    }
    double GetMaximumLineSpeed() const { return m_maximumLineSpeed; }
    double GetDefaultLineSpeed() const { return m_defaultLineSpeed; }
    const CDegreesC& GetTemperatureMargin() const { return m_temperatureMargin; }
    int IsAligned() const { return m_aligned; }

    // Replaces one series by a copy of the values on the artefact axis (used
    // by tools and tests that set an oven's coefficients directly); FALSE
    // without an artefact run or when count differs from its sample count.
    BOOL SetCoefficientValues(int series, const double* values, int count);

    BOOL AddArtefactRun(CVekfile& run);
    BOOL AddTestProfile(const CVekfile& run, BOOL recalc);
    CVekfile* GetTestProfile(int i) const;
    BOOL RemoveTestProfile(int i);
    void ClearTestProfiles();
    void Reset(BOOL clearRuns);
    void CopyOvenDescription(const COven* oven);

    // Sample axis and meta zones (characterized_oven_axis.cpp).
    int GetEntrySampleCount(double speed) const;
    int GetOvenSampleCount() const;
    BOOL GetZoneSampleRange(int zone, int* first, int* last) const;
    BOOL BuildMetaZones();
    BOOL GetMetaZoneSampleRange(int k, int* first, int* last) const;
    BOOL FindMetaZone(int sample, int* index, BOOL fromEntry, double speed) const;
    BOOL GetMetaZoneAtSample(int sample, CMetaZone* zone) const;
    BOOL FindZoneAtSample(int sample, int* zone, double speed) const;
    BOOL IsBeyondOvenEnd(int sample) const;
    BOOL GetZoneMidTemperature(int run, int zone, double* value) const;
    BOOL GetZoneMidTemperatures(int run, std::vector<double>* values) const;
    BOOL FindNearestHeatedZone(int zone, int* out) const;
    BOOL GetZoneFirstSetTemperature(const CRecipe* recipe, int zone, CDegreesC* value) const;
    BOOL GetZoneSetTemperatureTriple(const CRecipe* recipe, int zone, CDegreesC* before, CDegreesC* at,
                                     CDegreesC* after) const;
    BOOL GetHeatedZoneTemperatureForward(const CRecipe* recipe, int zone, CDegreesC* value) const;
    BOOL GetHeatedZoneTemperatureBackward(const CRecipe* recipe, int zone, CDegreesC* value) const;
    BOOL GetMetaZoneSetTemperatures(const CRecipe* recipe, int k, CDegreesC* first, CDegreesC* second) const;
    // The same, but an unheated zone k + 1 followed by a heated one takes
    // that next heated zone.
    BOOL GetMetaZoneSetTemperaturesFrom(const CRecipe* recipe, int k, CDegreesC* first, CDegreesC* second) const;
    // Diagnostic texts: the heated ("A") and unheated ("P") inner zones; the
    // probes 0, 2 and 1 of artefact runs 0 to 2, a line per sample.
    CString DumpActiveZones() const;
    CString DumpArtefactRuns() const;
    BOOL GetArtefactZoneSetTemperatures(int zone, CDegreesC* t0, CDegreesC* t1, CDegreesC* t2) const;
    BOOL GetArtefactZoneTemperature(int run, int zone, CDegreesC* value) const;
    BOOL IsMetaZoneBeforeCooling(int k) const;
    BOOL IsMetaZoneNextToUnheated(int k) const;
    BOOL IsLastInnerZoneUnheated() const;

    // Heat balance (characterized_oven_balance.cpp).
    static double WindowMean(const CProbeResult* series, int first, int n);
    static double WindowSlope(const CProbeResult* series, int first, int n);
    static double ConvectiveHeatFlow(double ta, double t, double h, double area) { return (ta - t) * h * area; }
    double CalculateConvectionCoefficient(int j, int first, int last, const CVekfile* run, double previous) const;
    double CalculateRadiantTemperature(int first, int last, const CVekfile* run, double h) const;
    double CalculatePanelEmissivity(int first, int last, const double* hValues, const CVekfile* run) const;
    static double ClampEmissivity(double e);
    double GetZoneRadiantTemperature(int run, int zone) const;
    BOOL CalculateLineSpeed(const CVekfile* run, int first, int last, double* speed) const;
    BOOL GetMeanStartTemperature(int probe, CDegreesC* value) const;
    BOOL GetAmbientTemperature(CDegreesC* value) const { return GetMeanStartTemperature(0, value); }
    BOOL GetSensorStartTemperature(CDegreesC* value) const { return GetMeanStartTemperature(2, value); }
    static void ClampToRange(double low, double high, double* value);
    double GetPanelEmissivity(int sample) const;

    // Characterisation fit (characterized_oven_fit.cpp).
    BOOL Characterise();
    BOOL PrepareArtefactRuns();
    BOOL CreateCoefficientSeries(BOOL withExtras);

    // Predictions (characterized_oven_prediction.cpp).
    CProbeResult* PredictAirTemperatures(const CRecipe* recipe) const;
    CProbeResult* PredictRadiantTemperatures(const CRecipe* recipe, const CProbeResult* fallback) const;
    BOOL IsRecipeCompatible(const CRecipe* recipe) const;
    BOOL ScaleRunToLineSpeed(CVekfile* run, double speed, BOOL useCoefficientLength) const;
    void FitCurveToOvenLength(CVekfile* curve) const;
    BOOL ResampleCoefficients(int count, const CMilliseconds& interval);
    BOOL BuildSetPointProfiles(const CRecipe* recipe);
    const std::vector<double>& GetSetPointProfile(int which) const { return which == 0 ? m_setPoints1 : m_setPoints2; }
    // A run without readings whose set-up, its own, is this oven, the
    // artefact board and a copy of the recipe: what a test profile is
    // measured into.
    std::unique_ptr<CVekfile> CreateTestProfileTemplate(const CRecipe* recipe) const;
    CVekfile* PredictTestProfileRun(const CVekfile* testProfile) const;
    CVekfile* PredictTestProfile(int index, BOOL raw) const;
    BOOL CalculateCompensation();

    // Artefact-run validation and alignment (characterized_oven_alignment.cpp).
    BOOL ValidateArtefactRun(const CVekfile* run);
    BOOL CheckArtefactRunConsistency(const CVekfile* candidate) const;
    BOOL GetPeakPositionPercent(const CVekfile* run, double* percent) const;
    BOOL AreTemperaturesConsistent(double a, double b, double c) const;
    BOOL HasSameZoneTemperatures(const CVekfile* run, const CRecipe* recipe) const;
    static void GetDefaultProbeRoles(int* air, int* convection, int* radiation)
    {
        *air = 0;
        *convection = 1;
        *radiation = 2;
    }
    BOOL AlignArtefactRuns();
    BOOL SetArtefactRunStartTime(int index, const CMilliseconds& time);
    BOOL RemoveStep(CProbeResult* series, int first, double a, int last, double b) const;
    void RemoveZoneBoundarySteps(CProbeResult* series) const;

    // The oven entry found from the air trace's zone transitions
    // (characterized_oven_entry.cpp). Peaks are the steepest rises of probe 0
    // (zone entries), troughs its steepest falls; rates the rise per sample.
    BOOL FindPeaksAndTroughs(CVekfile* run, std::vector<int>* peaks, std::vector<int>* troughs,
                             std::vector<double>* rates, BOOL* steep) const;
    BOOL FindEntryByZoneTransitions(const CVekfile* run, const std::vector<int>& peaks, const std::vector<int>& troughs,
                                    const std::vector<double>& rates, BOOL steep, int* entry, int* zone,
                                    double* speed) const;
    BOOL FindEntryByBestZoneMatch(const CVekfile* run, const std::vector<int>& peaks, int* entry, int* zone,
                                  double* speed) const;
    BOOL FindExitZone(const CVekfile* run, const std::vector<int>& peaks, int entryZone, int* sample, int* zone,
                      double* speed) const;
    // Every (peak, zone) pair that, the peak taken as the zone's start, puts
    // the oven entrance where the main peak and the hottest block allow.
    BOOL FindZoneTransitionCandidates(const CVekfile* run, const std::vector<int>& peaks,
                                      std::vector<std::pair<int, int>>* candidates) const;
    BOOL CheckZoneEntry(const CVekfile* run, int firstHottest, int lastHottest, int mainPeak, int sample,
                        int zone) const;
    // Samples from the oven entrance to the first and the last sample of the
    // recipe's hottest zone block at speed v (mm/ms) and interval dt (ms).
    BOOL GetPeakZoneSampleRange(const CRecipe* recipe, double v, double dt, int* first, int* last) const;
    // The last index i < from (and >= 0) with values[i] < limit; -1 if none.
    static int FindLastBelow(const std::vector<double>& values, int from, int lowest, double limit);
    int GetProbeOffsetSamples(const CVekfile* run, int probe, double speed) const;
    BOOL IsZoneMatchPlausible(const CVekfile* run, int probe) const;
    BOOL TrimToMarkedSpan(CProbeResult* series, int* first, int* last) const;
    BOOL AlignRunToArtefact(CVekfile* run) const;

    void Serialize(CArchive& ar) override;

private:
    friend class CCharacterizedOvenFit;
    CProbeResult* SeriesOf(int series) const;
    double SeriesValue(int series, int i) const;
    CProbeResult* NewCoefficientSeries() const;
    void DeleteSeries();
    const CProbeResult* ArtefactProbe(int run, int probe) const;
    // Artefact speed v (mm/ms) and interval dt (ms) of working run 0.
    bool GetAxis(double* v, double* dt) const;
    double ZoneStart(int zone) const;
    double ZoneLength(int zone) const;
    int InnerZoneCount() const { return GetZoneCount() >= 2 ? GetZoneCount() - 2 : 0; }
    BOOL GetMetaZoneSetTemperaturesOf(const CRecipe* recipe, int k, CDegreesC* first, CDegreesC* second,
                                      bool fromNext) const;
    BOOL IsHeatedInnerZone(int zone) const;
    // Cuts a sensor probe to first..last moved by its alignment offset beyond
    // the reference's (padded with its last value), resampled to count.
    static void CutProbeToSpan(CProbeResult* p, const CMilliseconds& referenceOffset, int first, int last, int count,
                               const CMilliseconds& dt);
    void SetError(int code) { m_error.SetCode(code); }
    bool FitOneRun(int n, int entry, double ambient, const std::vector<double>& hc0);
    int FitThreeRuns(int n, int entry, double ambient, const std::vector<double>& hc0);
    int BuildSolveSystem(int k, double m[3][4], int map[3]) const;
    int BuildTwoRunSystem(int zone, double m[3][4], int map[3]) const;
    int BuildThreeRunSystem(int zoneA, int zoneB, double m[3][4], int map[3]) const;
    CProbeResult* PredictSeries(const CRecipe* recipe, int first, const CProbeResult* fallback) const;
    void SerializeRuns(CArchive& ar, std::vector<std::unique_ptr<CVekfile>>& runs, const char* collection,
                       const char* pattern, int count, bool testProfiles);

    int m_characterised = 0;
    std::vector<std::unique_ptr<CVekfile>> m_workingRuns;
    std::vector<std::unique_ptr<CVekfile>> m_recordedRuns;
    std::unique_ptr<CSensor> m_sensor;
    std::vector<CMetaZone> m_metaZones;
    CDegreesC m_minimumSetTemperature{20.0, 1};
    CDegreesC m_maximumSetTemperature{500.0, 1};
    CDegreesC m_defaultFirstZoneTemperature{100.0, 1};
    CDegreesC m_defaultLastZoneTemperature{240.0, 1};
    double m_maximumLineSpeed = 0.166;
    double m_defaultLineSpeed = 0.010833;
    CDegreesC m_setPointResolution{1.0, 1};
    int m_artefactSampleInterval = 500;
    std::vector<std::unique_ptr<CVekfile>> m_testProfiles;
    CDegreesC m_temperatureMargin{20.0, 1};
    CErrorCode m_error;
    CString m_description;
    int m_windowHalfWidth = 2;
    std::unique_ptr<CProbeResult> m_series[seriesCount];
    std::unique_ptr<CProbeResult> m_resampled[7];
    std::vector<double> m_setPoints1;
    std::vector<double> m_setPoints2;
    int m_loadHeaderOnly = 0;
    int m_artefactPictureId = 0;
    int m_convectionLimitMode = 1;
    int m_convectionLimit = 200;
    int m_aligned = 0;
};
