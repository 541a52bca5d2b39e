#pragma once

// The process half of a set-up: line speeds, zone temperatures, oven start and
// the descriptive texts of a recipe, with its checks against an oven.

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/oven_start.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CAnalysisParameters;
class CCustomUnits;
class CIdealCurve;
class CToleranceCurve;
class COven;
class CProcessOptimisation;
class CStructuredStorage;
class CZoneCalculation;

// Recipe type that belongs to an oven type (0 for types outside 1..10).
int RecipeTypeForOvenType(int ovenType);
// 1 for the recipe types of the timed oven types.
int IsTimedRecipeType(int type);
// 1 for the solar batch recipe types.
int IsSolarBatchRecipeType(int type);

class CRecipe : public CObject
{
    DECLARE_SERIAL(CRecipe)
public:
    static constexpr int kSchema = 14;
    static constexpr int kMaxCurves = 4;
    static constexpr long long kDefaultIndexTimeMs = 30000;
    static constexpr long long kMinimumIndexTimeMs = 1000;

    // Load-mask bits: which sub-records the next load reads.
    enum LoadMaskBits {
        loadCustomUnits = 0x1,
        loadLineSpeed = 0x2,
        loadZoneTemperatures = 0x4,
        loadOvenStart = 0x8,
        loadMemos = 0x10,
        loadAnalyses = 0x20,
        loadToleranceCurves = 0x40,
        loadIdealCurves = 0x80,
        loadTargetProfile = 0x100,
        loadProcessOptimisation = 0x200,
    };

    CRecipe();
    CRecipe(const CRecipe& other);
    CRecipe& operator=(const CRecipe& other);
    ~CRecipe() override;

    virtual bool IsEqual(const CRecipe& other) const;
    virtual bool IsDifferent(const CRecipe& other) const { return !IsEqual(other); }
    bool IsSettingsEqual(const CRecipe* other) const;
    // A new recipe of the same kind with the same contents.
    virtual CRecipe* Clone() const;
    // This recipe into another, analyses included.
    virtual void CopyTo(CRecipe* target) const;
    virtual void CopyFrom(const CRecipe& source, int withAnalyses = 1);
    virtual void SetRecipeType(int type) { m_nRecipeType = type; }
    // The standard analysis list of the kind; the base has none (0).
    virtual int CreateDefaultAnalyses() { return 0; }
    virtual int HasDefaultAnalyses() const { return 1; }
    virtual int RemoveAllAnalysisParameters();
    virtual int IsCompatibleWithOven(const COven* oven, int strictSpeeds) const;
    virtual void AdaptToOven(const COven& oven);
    virtual void ResetSettings();
    virtual void ApplyTypeDefaults(int /*celsius*/) {}
    // The kind's analysis list with its default settings for a Celsius (1)
    // or Fahrenheit (0) display.
    virtual int SetDefaultAnalysisParameters(int celsius)
    {
        const int made = CreateDefaultAnalyses();
        ApplyTypeDefaults(celsius);
        return made;
    }
    // A new analysis-parameters object for a type code, null for unknown codes.
    virtual CAnalysisParameters* CreateAnalysisParameters(int type) const;

    void Serialize(CArchive& ar) override;

    // The class name of the kind part stored after the base record in the
    // stream (empty for a plain recipe, a stream that cannot be read, or a
    // record that is not a recipe).
    static CString ReadStoredKindName(CStructuredStorage* storage, const char* streamName);

    // Analysis parameters (owned; an entry may be empty).
    int AddAnalysisParameters(CAnalysisParameters* parameters);
    CAnalysisParameters* GetAnalysisParameters(int i) const;
    CAnalysisParameters* FindAnalysisParameters(int type, int instance) const;
    int FindAnalysisParametersIndex(int type, int instance) const;
    int GetAnalysisParametersCount() const { return static_cast<int>(m_aAnalysisParameters.size()); }
    int SetAnalysisParameters(int i, CAnalysisParameters* parameters);

    // Tolerance and ideal curves (owned, at most four each, each with a
    // selection flag) and the target profile (owned).
    int AddToleranceCurve(CToleranceCurve* curve);
    CToleranceCurve* GetToleranceCurve(int i) const;
    int GetToleranceCurveCount(int onlySelected = 0) const;
    int IsToleranceCurveSelected(int i) const;
    void SetToleranceCurveSelected(int i, int value);
    int RemoveToleranceCurve(int i);
    void RemoveAllToleranceCurves();
    int AddIdealCurve(CIdealCurve* curve);
    CIdealCurve* GetIdealCurve(int i) const;
    int GetIdealCurveCount() const { return static_cast<int>(m_aIdealCurves.size()); }
    int IsIdealCurveSelected(int i) const;
    void SetIdealCurveSelected(int i, int value);
    void RemoveAllIdealCurves();
    CToleranceCurve* GetTargetProfile() const { return m_pTargetProfile; }
    void SetTargetProfile(CToleranceCurve* curve);
    int GetShowTargetProfile() const { return m_bShowTargetProfile; }
    void SetShowTargetProfile(int show) { m_bShowTargetProfile = show; }

    // Bulk operations on the analysis list.
    // Every entry keeps only its first zone range; every alarm zone becomes -1.
    void ResetZoneCalculations();
    // Every entry takes the calculation's type and first zone range.
    void ApplyZoneCalculation(const CZoneCalculation& zoneCalculation);
    // Every alarm rule loses its attached conditional parameters.
    void ClearAlarmLinks();
    // With a defaulted slope time, the slope settings take the given periods.
    void ApplySlopeTimeDefault(const CMilliseconds& time);
    // Narrows every entry's zone ranges and alarm zones to the oven's heated zones.
    void ClampAnalysisZones(const COven& oven);

    // The custom units and the process-optimisation record.
    CCustomUnits& GetCustomUnits();
    const CCustomUnits& GetCustomUnits() const;
    void SetCustomUnits(const CCustomUnits& units);
    CProcessOptimisation& GetProcessOptimisation();
    const CProcessOptimisation& GetProcessOptimisation() const;

    // Texts and files.
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& s) { m_strName = s; }
    const CString& GetFamily() const { return m_strFamily; }
    void SetFamily(const CString& s) { m_strFamily = s; }
    const CString& GetComments() const { return m_strComments; }
    void SetComments(const CString& s) { m_strComments = s; }
    const CString& GetOvenFile() const { return m_strOvenFile; }
    void SetOvenFile(const CString& s) { m_strOvenFile = s; }
    const CString& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& s) { m_strFilePath = s; }
    void ClearTexts();

    // Password: the same stored form and check as the oven's.
    const CString& GetPassword() const { return m_strPassword; }
    void SetPassword(const CString& typed);
    bool IsPasswordProtected() const { return !m_strPassword.IsEmpty(); }
    int CheckPassword(const CString& typed) const;
    int IsUnlocked() const { return m_bUnlocked; }
    void SetUnlocked(int unlocked) { m_bUnlocked = unlocked; }

    // Memos.
    int AddMemo(const CMemo& memo);
    const CMemo* GetMemo(int i) const;
    CMemo* GetMemo(int i);
    int GetMemoCount() const { return static_cast<int>(m_aMemos.size()); }
    void RemoveAllMemos() { m_aMemos.clear(); }

    // Embedded settings.
    CLineSpeed& GetLineSpeed() { return m_lineSpeed; }
    const CLineSpeed& GetLineSpeed() const { return m_lineSpeed; }
    void SetLineSpeed(const CLineSpeed& s) { m_lineSpeed = s; }
    COvenSettings& GetOvenSettings() { return m_zoneTemperatures; }
    const COvenSettings& GetOvenSettings() const { return m_zoneTemperatures; }
    void SetOvenSettings(const COvenSettings& s) { m_zoneTemperatures = s; }
    COvenStart& GetOvenStart() { return m_ovenStart; }
    const COvenStart& GetOvenStart() const { return m_ovenStart; }
    void SetOvenStart(const COvenStart& s) { m_ovenStart = s; }
    void SetLegacyTime(const CMilliseconds& t) { m_legacyTime = t; }
    const CMilliseconds& GetLegacyTime() const { return m_legacyTime; }
    const CMilliseconds& GetIndexTime() const { return m_indexTime; }
    void SetIndexTime(const CMilliseconds& t) { m_indexTime = t; }
    int GetRecipeType() const { return m_nRecipeType; }

    int IsToleranceAlarmEnabled() const { return m_bToleranceAlarm; }
    void SetToleranceAlarmEnabled(int on) { m_bToleranceAlarm = on; }
    int GetToleranceAlarmCurve() const { return m_nToleranceAlarmCurve; }
    void SetToleranceAlarmCurve(int i) { m_nToleranceAlarmCurve = i; }

    int GetPredictionChoice() const { return m_nPredictionChoice; }
    void SetPredictionChoice(int v) { m_nPredictionChoice = v; }
    double GetPredictionRating() const { return m_dPredictionRating; }
    void SetPredictionRating(double v) { m_dPredictionRating = v; }
    int GetPredictionRatingLevel() const;
    int GetPredictionSelection() const { return m_nPredictionSelection; }
    void SetPredictionSelection(int v) { m_nPredictionSelection = v; }
    // A recipe the user added to a prediction's result list; cleared on the
    // recipe of a measured run the predictor takes over. Kept in the
    // prediction selection value.
    int IsUserRecipe() const { return m_nPredictionSelection; }
    void SetUserRecipe(int user) { m_nPredictionSelection = user; }
    // Every analysis-parameter object clears its rules back to its kind's
    // defaults.
    void ClearAnalysisSettings();
    int GetPredictionZoneFlags() const { return m_nPredictionZoneFlags; }
    void SetPredictionZoneFlag(int bit, int on);
    int GetLegacyValue() const { return m_nLegacyValue; }
    void SetLegacyValue(int v) { m_nLegacyValue = v; }
    // The lock flag of the document functions: a recipe taken over from an
    // earlier-generation file is never warned about a read-only file.
    int IsLocked() const { return m_nLegacyValue; }
    // Read from a record whose kind part named another class (or was missing).
    int IsOldFormat() const { return m_bKindConverted; }
    void SetOldFormat(int v) { m_bKindConverted = v; }
    int IsKindConverted() const { return m_bKindConverted; }
    void SetKindConverted(int v) { m_bKindConverted = v; }
    int GetLoadMask() const { return m_nLoadMask; }
    void SetLoadMask(int mask) { m_nLoadMask = mask; }

    // Zone-temperature and line-speed queries.
    int HasSetTemperatures() const;
    int FindHottestZones(int& first, int& last) const;
    int FindPeakWindow(int zoneCount, int preferLower, int& found, int& tie) const;
    int GetMaximumInnerTemperature(double& result, int useSecond, int useFirst) const;
    int GetMinimumInnerTemperature(double& result, int useSecond, int useFirst) const;
    int GetMeanZoneTemperature(double& result, int first, int last) const;
    int FindZonesAbove(double threshold, int& first, int& last) const;
    int GetLineSpeedSegment(int index, int& found, double& speed, double& start, int& hasNext, double& nextSpeed,
                            double& end, int& merged) const;

    int m_nRecipeType = 0;
    CString m_strName;
    CString m_strFamily;
    CString m_strComments;
    std::vector<CMemo> m_aMemos;
    std::unique_ptr<CCustomUnits> m_pCustomUnits;
    CLineSpeed m_lineSpeed;
    COvenSettings m_zoneTemperatures;
    COvenStart m_ovenStart;
    CMilliseconds m_legacyTime;
    CMilliseconds m_indexTime;
    std::vector<CAnalysisParameters*> m_aAnalysisParameters;
    std::vector<CToleranceCurve*> m_aToleranceCurves;
    std::vector<int> m_anToleranceCurveSelected;
    std::vector<CIdealCurve*> m_aIdealCurves;
    std::vector<int> m_anIdealCurveSelected;
    CToleranceCurve* m_pTargetProfile = nullptr;
    int m_bShowTargetProfile = 0;
    int m_bToleranceAlarm = 0;
    int m_nToleranceAlarmCurve = -1;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
    double m_dReserved1 = 0.0;
    double m_dReserved2 = 0.0;
    int m_nLegacyValue = 0;
    int m_bKindConverted = 0;
    CString m_strOvenFile;
    CString m_strPassword;
    CString m_strFilePath;
    int m_nPredictionChoice = 0;
    int m_bUnlocked = 0;
    int m_bSlopeTimeDefaulted = 0;
    double m_dPredictionRating = 0.0;
    int m_nPredictionSelection = 0;
    int m_nPredictionZoneFlags = 0;
    int m_bFixedValueRange = 0;
    double m_dValueRangeLow = 0.0;
    double m_dValueRangeHigh = 1000.0;
    int m_nReserved3 = 0;
    double m_dReserved3 = 10.0;
    double m_dReserved4 = 5.0;
    int m_nLoadMask = -1;
    std::unique_ptr<CProcessOptimisation> m_pProcessOptimisation;
    // Run-time: how many analysis entries the last base record written or
    // read held (the food recipe numbers its extra entry after them).
    int m_nStoredAnalysisCount = 0;
    // Run-time: the schema of the base record last read (kinds test their
    // fields of older forms against it).
    int m_nStoredSchema = kSchema;

protected:
    // One entry of a kind's standard analysis list.
    struct DefaultAnalysis {
        int type;
        int instance;   // 0, or 3 for the extra entries of some kinds
        bool carried;   // takes the settings of the present entry of the type (instance 0)
    };
    // Builds the list from new objects in the given order: carried entries
    // copy the present ones; a new slope entry of a recipe without analyses
    // gets the slope periods of a new recipe. Types this program cannot make
    // are left out. Returns 1.
    int BuildDefaultAnalyses(const std::vector<DefaultAnalysis>& entries);
    // 1 when every (type, instance) is present; a group lists alternatives.
    int HasAnalyses(const std::vector<std::vector<int>>& typeGroups, int instance) const;

    // The base record alone (kinds add their part after it).
    void SerializeBase(CArchive& ar);
    // Reads a kind's class record; false when it is missing or names another
    // class (the recipe is then marked as converted from another kind).
    bool ReadKindClass(CArchive& ar, const CRuntimeClass* kind, UINT& schema);

private:
    double ZoneSetpoint(int zone) const;
    void CopyRecipeFrom(const CRecipe& source, int withAnalyses);
    void ReadAnalyses(CArchive& ar, int count);
    void WriteAnalyses(CArchive& ar);
    void ApplyLoadFixups();
    void CopyCurvesFrom(const CRecipe& source);
    // A curve read from child childName of parent, made as the stored kind.
    static CToleranceCurve* ReadStoredCurve(CStructuredStorage* parent, const char* childName);
    void WriteCurves(CArchive& ar);
    void ReadCurveLists(CArchive& ar, int toleranceCount, int idealCount);
};

// Reads the recipe stored as child object "Recipe" of the record being loaded
// into an existing recipe: a stored recipe of the receiver's kind (or of a
// kind derived from it) is read straight in, as is the earlier reflow class
// into a reflow recipe; any other is read as a plain recipe and copied over,
// so the receiver keeps its kind. Returns a TypedChildResult.
int LoadRecipeChild(CArchive& ar, CRecipe* recipe, const char* childName = "Recipe");
// True when a stored kind name may be read straight into the receiver.
bool CanReadRecipeKindDirectly(const CString& storedKind, const CRecipe& receiver);
