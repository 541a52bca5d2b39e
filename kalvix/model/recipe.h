#pragma once

// The process half of a set-up: line speeds, zone temperatures, oven start and
// the descriptive texts of a recipe, with its checks against an oven.

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/line_speed.h"
#include "kalvix/model/memo.h"
#include "kalvix/model/oven_settings.h"
#include "kalvix/model/oven_start.h"
#include "platform/afx/afxstring.h"

#include <vector>

class COven;

// Recipe type that belongs to an oven type (0 for types outside 1..10).
int RecipeTypeForOvenType(int ovenType);
// 1 for the recipe types of the timed oven types.
int IsTimedRecipeType(int type);
// 1 for the solar batch recipe types.
int IsSolarBatchRecipeType(int type);

class CRecipe
{
public:
    static constexpr int kMaxCurves = 4;
    static constexpr long long kDefaultIndexTimeMs = 30000;
    static constexpr long long kMinimumIndexTimeMs = 1000;

    CRecipe();
    CRecipe(const CRecipe& other);
    CRecipe& operator=(const CRecipe& other);
    virtual ~CRecipe() = default;

    // A new recipe of the same kind with the same contents.
    virtual CRecipe* Clone() const { return new CRecipe(*this); }
    virtual bool IsEqual(const CRecipe& other) const;
    bool IsDifferent(const CRecipe& other) const { return !IsEqual(other); }
    bool IsSettingsEqual(const CRecipe* other) const;
    virtual void CopyFrom(const CRecipe& source);
    virtual void SetRecipeType(int type) { m_nRecipeType = type; }
    virtual int IsCompatibleWithOven(const COven* oven, int strictSpeeds) const;
    virtual void AdaptToOven(const COven& oven);
    virtual void ResetSettings();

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
    int GetPredictionZoneFlags() const { return m_nPredictionZoneFlags; }
    void SetPredictionZoneFlag(int bit, int on);
    int GetLegacyValue() const { return m_nLegacyValue; }
    void SetLegacyValue(int v) { m_nLegacyValue = v; }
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
    CLineSpeed m_lineSpeed;
    COvenSettings m_zoneTemperatures;
    COvenStart m_ovenStart;
    CMilliseconds m_legacyTime;
    CMilliseconds m_indexTime;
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

private:
    double ZoneSetpoint(int zone) const;
};
