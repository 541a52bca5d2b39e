/*
 * Holds the recipe's data, copies and compares it, fits it to an oven and reads or writes its
 * stored form. The object owns its analysis parameters, tolerance curves, ideal curves and target
 * profile through raw pointers, so the copy, load, remove and destroy paths all have to free or
 * clone them. Selection flags lie in vectors parallel to the curve lists and must change with
 * them. SerializeBase writes scalars to the archive stream and larger parts to named sub-records;
 * a load mask picks which of those parts a load fills, and ApplyLoadFixups ends each load.
 */
#include "kalvix/model/recipes/recipe.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/model_units_internal.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/recipes/process_optimisation.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/documents/typed_child_loading.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

// VERSIONABLE_SCHEMA lets a record with an older schema number through ReadClass, so that
// SerializeBase can check the number itself and branch on it.
IMPLEMENT_SERIAL(CRecipe, CObject, CRecipe::kSchema | VERSIONABLE_SCHEMA)

namespace {

// In millimetres: GetLineSpeedSegment treats two speed positions no further apart than this as one
// place.
constexpr double kPositionTolerance = 1e-7;

// Callers compare this count plus 2 with the recipe's zone entries, which also hold one entry
// before and one after the inner zones.
int ZonesInside(const COven& oven)
{
    return oven.GetZoneCount(0, 1);
}

// A zone the oven does not have counts as not timed, so callers may pass an index without checking
// it.
int TimedFlagOfZone(const COven& oven, int i)
{
    const CZone* zone = oven.GetZone(i);
    return zone ? zone->IsTimedZone() : 0;
}

}  // namespace

// The table is indexed by oven type minus 1, so oven type 3 reads recipeTypes[2] and gives 7. An
// oven type outside 1 to 10 gives 0, which IsCompatibleWithOven and AdaptToOven treat as having no
// recipe type of its own.
int RecipeTypeForOvenType(int ovenType)
{
    static const int recipeTypes[] = {9, 8, 7, 10, 11, 12, 13, 14, 15, 16};
    if (ovenType >= 1 && ovenType <= 10)
        return recipeTypes[ovenType - 1];
    return 0;
}

// Through the table above these are the recipe types of oven types 1, 2, 6, 8 and 10; type 7, for
// example, gives 0.
int IsTimedRecipeType(int type)
{
    return (type == 8 || type == 9 || type == 12 || type == 14 || type == 16) ? 1 : 0;
}

int IsSolarBatchRecipeType(int type)
{
    return (type == 14 || type == 15) ? 1 : 0;
}

// Both owned records are created here and are dereferenced elsewhere without a null check, so they
// must exist for the whole life of the object.
CRecipe::CRecipe()
    : m_pCustomUnits(std::make_unique<CCustomUnits>()),
      m_indexTime(kDefaultIndexTimeMs),
      m_pProcessOptimisation(std::make_unique<CProcessOptimisation>())
{
}

// Delegates to the default constructor first because CopyRecipeFrom writes through m_pCustomUnits
// and m_pProcessOptimisation, which must already point to objects.
CRecipe::CRecipe(const CRecipe& other) : CRecipe()
{
    CopyRecipeFrom(other, 1);
}

CRecipe& CRecipe::operator=(const CRecipe& other)
{
    if (this != &other)
        CopyFrom(other, 1);
    return *this;
}

// The three lists and the target profile are raw owning pointers and are freed by hand; the custom
// units and the process optimisation free themselves through their smart pointers.
CRecipe::~CRecipe()
{
    RemoveAllAnalysisParameters();
    RemoveAllToleranceCurves();
    RemoveAllIdealCurves();
    delete m_pTargetProfile;
}

// Creates the object from its runtime class, so a derived recipe clones as its own class and not
// as a plain CRecipe. The caller owns the result, which is null when the class cannot create an
// object.
CRecipe* CRecipe::Clone() const
{
    auto* clone = static_cast<CRecipe*>(GetRuntimeClass()->CreateObject());
    if (!clone)
        return nullptr;
    CopyTo(clone);
    return clone;
}

void CRecipe::CopyTo(CRecipe* target) const
{
    if (!target || target == this)
        return;
    target->RemoveAllAnalysisParameters();
    target->CopyFrom(*this, 1);
}

void CRecipe::CopyFrom(const CRecipe& source, int withAnalyses)
{
    CopyRecipeFrom(source, withAnalyses);
}

// Deep copy: analyses and curves are cloned, so the two recipes share none of them afterwards.
// With withAnalyses other than 1 the receiver keeps its own analysis list, while all else here is
// still replaced.
void CRecipe::CopyRecipeFrom(const CRecipe& source, int withAnalyses)
{
    // Without this test a self-copy would delete its own analyses and curves before cloning from
    // them.
    if (this == &source)
        return;
    if (withAnalyses == 1) {
        // The old entries are freed before the list is refilled. A null entry is copied as null,
        // so each index means the same in both recipes.
        RemoveAllAnalysisParameters();
        m_aAnalysisParameters.reserve(source.m_aAnalysisParameters.size());
        for (const CAnalysisParameters* p : source.m_aAnalysisParameters)
            m_aAnalysisParameters.push_back(p ? p->Clone() : nullptr);
    }
    *m_pCustomUnits = *source.m_pCustomUnits;
    // Copies into the object already held instead of replacing it, so a reference handed out by
    // GetProcessOptimisation stays valid.
    source.m_pProcessOptimisation->CopyTo(m_pProcessOptimisation.get());
    CopyCurvesFrom(source);
    m_nRecipeType = source.m_nRecipeType;
    m_strName = source.m_strName;
    m_strFamily = source.m_strFamily;
    m_strComments = source.m_strComments;
    m_aMemos = source.m_aMemos;
    m_lineSpeed = source.m_lineSpeed;
    m_zoneTemperatures = source.m_zoneTemperatures;
    m_ovenStart = source.m_ovenStart;
    m_legacyTime = source.m_legacyTime;
    m_indexTime = source.m_indexTime;
    m_bShowTargetProfile = source.m_bShowTargetProfile;
    m_bToleranceAlarm = source.m_bToleranceAlarm;
    m_nToleranceAlarmCurve = source.m_nToleranceAlarmCurve;
    m_nReserved1 = source.m_nReserved1;
    m_nReserved2 = source.m_nReserved2;
    m_dReserved1 = source.m_dReserved1;
    m_dReserved2 = source.m_dReserved2;
    m_nLegacyValue = source.m_nLegacyValue;
    m_bKindConverted = source.m_bKindConverted;
    m_strOvenFile = source.m_strOvenFile;
    m_strPassword = source.m_strPassword;
    m_strFilePath = source.m_strFilePath;
    m_nPredictionChoice = source.m_nPredictionChoice;
    m_bUnlocked = source.m_bUnlocked;
    m_bSlopeTimeDefaulted = source.m_bSlopeTimeDefaulted;
    m_dPredictionRating = source.m_dPredictionRating;
    m_nPredictionSelection = source.m_nPredictionSelection;
    m_nPredictionZoneFlags = source.m_nPredictionZoneFlags;
    m_bFixedValueRange = source.m_bFixedValueRange;
    m_dValueRangeLow = source.m_dValueRangeLow;
    m_dValueRangeHigh = source.m_dValueRangeHigh;
    m_nReserved3 = source.m_nReserved3;
    m_dReserved3 = source.m_dReserved3;
    m_dReserved4 = source.m_dReserved4;
    // The load mask belongs to the object, not to its contents.
}

// Compares contents, cheaper fields first. m_nLegacyValue, m_bUnlocked, m_bSlopeTimeDefaulted and
// the load mask take no part, so recipes that differ just in those are equal.
bool CRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    if (m_nRecipeType != other.m_nRecipeType || m_strName != other.m_strName || m_strFamily != other.m_strFamily ||
        m_strComments != other.m_strComments)
        return false;
    if (m_aMemos.size() != other.m_aMemos.size())
        return false;
    for (std::size_t i = 0; i < m_aMemos.size(); ++i)
        if (!(m_aMemos[i] == other.m_aMemos[i]))
            return false;
    if (!m_pCustomUnits->IsEqual(*other.m_pCustomUnits) || m_lineSpeed != other.m_lineSpeed ||
        m_zoneTemperatures != other.m_zoneTemperatures || !m_ovenStart.IsEqual(other.m_ovenStart))
        return false;
    if (!(m_legacyTime == other.m_legacyTime) || !(m_indexTime == other.m_indexTime))
        return false;
    if (m_aAnalysisParameters.size() != other.m_aAnalysisParameters.size())
        return false;
    // Order matters: entry i is compared with entry i, so the same analyses in another order make
    // the recipes unequal. Two null entries match; a null and a non-null one do not.
    for (std::size_t i = 0; i < m_aAnalysisParameters.size(); ++i) {
        const CAnalysisParameters* a = m_aAnalysisParameters[i];
        const CAnalysisParameters* b = other.m_aAnalysisParameters[i];
        if ((a == nullptr) != (b == nullptr) || (a && !a->IsEqual(b)))
            return false;
    }
    // Curves are compared by file name and not by their points, so two curves with different
    // points and the same name count as the same. List length and order must agree as well.
    auto sameFiles = [](const auto& a, const auto& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] == nullptr) != (b[i] == nullptr) || (a[i] && a[i]->GetFilename() != b[i]->GetFilename()))
                return false;
        return true;
    };
    if (!sameFiles(m_aToleranceCurves, other.m_aToleranceCurves) ||
        m_anToleranceCurveSelected != other.m_anToleranceCurveSelected ||
        !sameFiles(m_aIdealCurves, other.m_aIdealCurves) || m_anIdealCurveSelected != other.m_anIdealCurveSelected)
        return false;
    if ((m_pTargetProfile == nullptr) != (other.m_pTargetProfile == nullptr) ||
        (m_pTargetProfile && m_pTargetProfile->GetFilename() != other.m_pTargetProfile->GetFilename()))
        return false;
    return m_bShowTargetProfile == other.m_bShowTargetProfile && m_bToleranceAlarm == other.m_bToleranceAlarm &&
           m_nToleranceAlarmCurve == other.m_nToleranceAlarmCurve && m_nReserved1 == other.m_nReserved1 &&
           m_nReserved2 == other.m_nReserved2 && m_dReserved1 == other.m_dReserved1 &&
           m_dReserved2 == other.m_dReserved2 && m_bKindConverted == other.m_bKindConverted &&
           m_strOvenFile == other.m_strOvenFile && m_strPassword == other.m_strPassword &&
           m_strFilePath == other.m_strFilePath && m_nPredictionChoice == other.m_nPredictionChoice &&
           m_dPredictionRating == other.m_dPredictionRating && m_nPredictionSelection == other.m_nPredictionSelection &&
           m_nPredictionZoneFlags == other.m_nPredictionZoneFlags && m_bFixedValueRange == other.m_bFixedValueRange &&
           m_dValueRangeLow == other.m_dValueRangeLow && m_dValueRangeHigh == other.m_dValueRangeHigh &&
           m_nReserved3 == other.m_nReserved3 && m_dReserved3 == other.m_dReserved3 &&
           m_dReserved4 == other.m_dReserved4 &&
           m_pProcessOptimisation->IsEqual(other.m_pProcessOptimisation.get());
}

// Narrower than IsEqual: it looks at the recipe type, the line speeds and the zone temperatures,
// and ignores names, curves and analyses. A null recipe is never equal.
bool CRecipe::IsSettingsEqual(const CRecipe* other) const
{
    if (other == this)
        return true;
    return other && m_nRecipeType == other->m_nRecipeType && m_lineSpeed == other->m_lineSpeed &&
           m_zoneTemperatures == other->m_zoneTemperatures;
}

// Clears the texts and the file path, puts the first line speed back to its default and zeroes the
// oven start. Zone temperatures, further line speeds, curves and analyses stay as they are.
void CRecipe::ResetSettings()
{
    m_strName.Empty();
    m_strFamily.Empty();
    m_strComments.Empty();
    m_strFilePath.Empty();
    m_lineSpeed.SetSpeed(0, CLineSpeed::kDefaultSpeed);
    // The start mode and type are kept and the matching value alone is zeroed, so a start by
    // distance stays a start by distance, now at 0 mm.
    if (m_ovenStart.GetStartMode() == COvenStart::modeTemperature) {
        m_ovenStart.SetTemperature(Celsius(0.0));
    } else if (m_ovenStart.GetStartMode() == COvenStart::modeValue) {
        if (m_ovenStart.GetStartType() == COvenStart::typeDistance)
            m_ovenStart.SetDistance(CMillimeters(0.0, kLengthMillimeters));
        else if (m_ovenStart.GetStartType() == COvenStart::typeTime)
            m_ovenStart.SetTime(CMilliseconds(0));
    }
}

void CRecipe::ClearTexts()
{
    m_strName.Empty();
    m_strFamily.Empty();
    m_strComments.Empty();
}

// m_strPassword holds what MakeStored returns, the form that CheckPassword hands to
// CDocumentPassword::Check along with the typed text.
void CRecipe::SetPassword(const CString& typed)
{
    m_strPassword = CDocumentPassword::MakeStored(typed);
}

int CRecipe::CheckPassword(const CString& typed) const
{
    return CDocumentPassword::Check(typed, m_strPassword) ? 1 : 0;
}

// Returns the index of the new memo. Growing the vector can move its elements, so a pointer
// obtained earlier from GetMemo must not be used after this call.
int CRecipe::AddMemo(const CMemo& memo)
{
    m_aMemos.push_back(memo);
    return GetMemoCount() - 1;
}

// The pointer leads into the vector and is not the caller's to delete; an index out of range gives
// null.
const CMemo* CRecipe::GetMemo(int i) const
{
    return (i >= 0 && i < GetMemoCount()) ? &m_aMemos[static_cast<std::size_t>(i)] : nullptr;
}

CMemo* CRecipe::GetMemo(int i)
{
    return (i >= 0 && i < GetMemoCount()) ? &m_aMemos[static_cast<std::size_t>(i)] : nullptr;
}

// Maps the rating to levels 0 to 5 in steps of 20, each lower bound belonging to the higher level:
// 0 gives 0, 19.9 gives 1, 20 gives 2, and 80 or more gives 5.
int CRecipe::GetPredictionRatingLevel() const
{
    const double r = m_dPredictionRating;
    if (r <= 0.0)
        return 0;
    if (r < 20.0)
        return 1;
    if (r < 40.0)
        return 2;
    if (r < 60.0)
        return 3;
    if (r < 80.0)
        return 4;
    return 5;
}

// Sets or clears one bit and leaves the others: from flags 5, bit 1 on gives 7, and bit 0 off then
// gives 6. A bit outside 0 to 31 is ignored, since such a shift would be undefined.
void CRecipe::SetPredictionZoneFlag(int bit, int on)
{
    if (bit < 0 || bit >= 32)
        return;
    // The work is done on unsigned values so that bit 31 does not shift into the sign of an int.
    const unsigned mask = 1u << static_cast<unsigned>(bit);
    unsigned flags = static_cast<unsigned>(m_nPredictionZoneFlags);
    flags = on ? (flags | mask) : (flags & ~mask);
    m_nPredictionZoneFlags = static_cast<int>(flags);
}

// ---------------------------------------------------------------------------
// Oven compatibility and adaptation

int CRecipe::IsCompatibleWithOven(const COven* oven, int strictSpeeds) const
{
    // The tests below mirror the steps of AdaptToOven, which changes a recipe to fit; a rule
    // changed in one place usually needs the same change in the other.
    if (!oven)
        return 0;
    const int n = ZonesInside(*oven);
    const int ovenType = oven->GetOvenTypeCode();
    // The recipe must hold the inner zones plus the two outer entries, so an oven with 5 inner
    // zones needs 7.
    if (m_zoneTemperatures.GetZoneCount() != n + 2)
        return 0;
    for (int i = 0; i < n; ++i)
        if (m_zoneTemperatures.m_timed[static_cast<std::size_t>(i)] != TimedFlagOfZone(*oven, i))
            return 0;
    const int speeds = m_lineSpeed.GetSpeedCount();
    if (speeds < 1)
        return 0;
    // With inner zones there must be one speed per zone, with two exceptions: oven type 4 takes
    // any number, and a recipe that is not multi-speed passes when strictSpeeds is 0. For 5 zones
    // and a single speed, strictSpeeds 0 passes and 1 fails because 1 is not 5.
    if (n > 0 && !(ovenType == 4 || (strictSpeeds == 0 && !m_lineSpeed.IsMultiSpeed()) || speeds == n))
        return 0;
    if (ovenType >= 1 && ovenType <= 10) {
        if (m_nRecipeType != RecipeTypeForOvenType(ovenType))
            return 0;
    } else if (m_nRecipeType >= 7 && m_nRecipeType <= 16) {
        // Types 7 to 16 are tied to oven types 1 to 10, so such a recipe does not fit an oven
        // outside that range.
        return 0;
    }
    // A timed oven cannot take a start given as a distance; AdaptToOven turns such a start into a
    // time.
    if (IsTimedOvenType(ovenType) && m_ovenStart.GetStartMode() == COvenStart::modeValue &&
        m_ovenStart.GetStartType() == COvenStart::typeDistance)
        return 0;
    return 1;
}

// Changes the recipe in place to suit the oven: zone entries first, then line speeds, recipe type,
// oven start and the zones the analyses refer to. Entries that are cut lose their values for good.
void CRecipe::AdaptToOven(const COven& oven)
{
    const int n = ZonesInside(oven);
    const int ovenType = oven.GetOvenTypeCode();

    // Zone temperatures: inner entries are added or cut before the exit entry.
    while (m_zoneTemperatures.GetZoneCount() < n + 2)
        m_zoneTemperatures.AddZone(Celsius(0.0), Celsius(0.0), 0);
    // Removes the last but one entry each time, so the exit entry survives. Going from 7 entries
    // to 5 removes index 5, then index 4, and the old entry 6 ends up at index 4.
    while (m_zoneTemperatures.GetZoneCount() > n + 2)
        m_zoneTemperatures.RemoveZone(m_zoneTemperatures.GetZoneCount() - 2);
    // Both bounds are needed, as the oven's own zone count and the number of recipe entries come
    // from different objects and may differ.
    for (int i = 0; i < oven.GetZoneCount() && i < m_zoneTemperatures.GetZoneCount(); ++i)
        m_zoneTemperatures.m_timed[static_cast<std::size_t>(i)] = TimedFlagOfZone(oven, i);

    // Line speeds: one per inner zone.
    if (n > 0 && ovenType != 4) {
        // Added speeds repeat the first speed, read before the list changes, so a recipe with one
        // speed keeps that speed in all zones.
        const double first = m_lineSpeed.GetSpeedCount() > 0 ? m_lineSpeed.GetSpeed(0) : CLineSpeed::kDefaultSpeed;
        while (m_lineSpeed.GetSpeedCount() < n)
            m_lineSpeed.AddSpeed(first);
        while (m_lineSpeed.GetSpeedCount() > n)
            m_lineSpeed.RemoveSpeed(m_lineSpeed.GetSpeedCount() - 1);
        // Tests the type the recipe had before this call, so it must come before the type is
        // changed below. Type 10 belongs to oven type 4, and its speeds are not carried over to
        // another oven but set to the default.
        if (m_nRecipeType == 10)
            for (int i = 0; i < m_lineSpeed.GetSpeedCount(); ++i)
                m_lineSpeed.SetSpeed(i, CLineSpeed::kDefaultSpeed);
    } else if (n == 0 && m_lineSpeed.GetSpeedCount() == 0) {
        m_lineSpeed.Initialise(0, 1);
    }

    if (ovenType >= 1 && ovenType <= 10) {
        // SetRecipeType is called just when the type really differs, so adapting to a matching
        // oven leaves it alone.
        if (m_nRecipeType != RecipeTypeForOvenType(ovenType))
            SetRecipeType(RecipeTypeForOvenType(ovenType));
    } else if (m_nRecipeType >= 7 && m_nRecipeType <= 16) {
        SetRecipeType(0);
    }

    if (IsTimedOvenType(ovenType) && m_ovenStart.GetStartMode() == COvenStart::modeValue &&
        m_ovenStart.GetStartType() == COvenStart::typeDistance)
        m_ovenStart.SetStartType(COvenStart::typeTime);
    // The zones the analyses and their alarms name may now lie beyond the oven, so they are pulled
    // back into range last.
    ClampAnalysisZones(oven);
}

// ---------------------------------------------------------------------------
// Zone-temperature queries

double CRecipe::ZoneSetpoint(int zone) const
{
    CDegreesC t;
    m_zoneTemperatures.GetZoneSetpoint(zone, t);
    return t.GetCelsius();
}

// Both temperatures of each entry count, the outer entries included, and one above 0 °C is enough;
// a recipe with all temperatures at 0 or below gives 0.
int CRecipe::HasSetTemperatures() const
{
    for (int i = 0; i < m_zoneTemperatures.GetZoneCount(); ++i)
        if (m_zoneTemperatures.m_first[static_cast<std::size_t>(i)].GetCelsius() > 0.0 ||
            m_zoneTemperatures.m_second[static_cast<std::size_t>(i)].GetCelsius() > 0.0)
            return 1;
    return 0;
}

// first is the lowest index with the highest setpoint, last the highest index within the tolerance
// of it. Setpoints 200, 250, 230, 250 give first 1 and last 3, so zones between them may be
// cooler. Without zones it returns 0 and leaves both arguments unset.
int CRecipe::FindHottestZones(int& first, int& last) const
{
    const int count = m_zoneTemperatures.GetZoneCount();
    if (count == 0)
        return 0;
    first = 0;
    double hottest = ZoneSetpoint(0);
    for (int i = 1; i < count; ++i) {
        const double t = ZoneSetpoint(i);
        if (t > hottest) {
            hottest = t;
            first = i;
        }
    }
    last = first;
    // Searching down from the end finds the last match at once; if none lies above first, last
    // stays equal to first.
    for (int i = count - 1; i > first; --i)
        if (std::fabs(ZoneSetpoint(i) - hottest) <= kTemperatureTolerance) {
            last = i;
            break;
        }
    return 1;
}

// Grows a window of zoneCount zones around the first hottest zone, each time adding the neighbour
// nearer to the peak temperature, and returns its lowest index. Setpoints 100, 200, 240, 220, 100
// with zoneCount 3 start at index 2, add 3 (20 below) and then 1 (40 below): the result is 1 with
// found 3. Without zones it returns -1 and sets neither found nor tie.
int CRecipe::FindPeakWindow(int zoneCount, int preferLower, int& found, int& tie) const
{
    int p = 0;
    int unused = 0;
    if (!FindHottestZones(p, unused))
        return -1;
    const double peak = ZoneSetpoint(p);
    found = 1;
    tie = 0;
    if (zoneCount <= 1)
        return p;
    const int count = m_zoneTemperatures.GetZoneCount();
    int low = p;
    int high = p;
    for (int step = 0; step < zoneCount - 1; ++step) {
        const bool hasLower = low - 1 >= 0;
        const bool hasUpper = high + 1 < count;
        if (hasLower && hasUpper) {
            const double dLower = peak - ZoneSetpoint(low - 1);
            const double dUpper = peak - ZoneSetpoint(high + 1);
            // Equally good neighbours: tie is reported for a window of two, where preferLower
            // decides the side. A wider window takes the lower one and can still pick up the other
            // in its next step.
            if (std::fabs(dLower - dUpper) <= kTemperatureTolerance) {
                if (zoneCount == 2)
                    tie = 1;
                if (preferLower == 1 || zoneCount != 2)
                    --low;
                else
                    ++high;
            } else if (dLower < dUpper) {
                --low;
            } else {
                ++high;
            }
        } else if (hasLower) {
            --low;
        } else if (hasUpper) {
            ++high;
        } else {
            // The window already covers all the zones, so found stays below zoneCount.
            break;
        }
        ++found;
    }
    return low;
}

namespace {

// Shared loop of the maximum and minimum queries. It leaves out the first and last entries and can
// look at the first temperatures, the second ones or both. It returns 1 when some temperature beat
// start; otherwise result is start itself, so the return value must be checked before result is
// used.
template <class Better>
int InnerExtreme(const COvenSettings& s, double& result, int useSecond, int useFirst, double start, Better better)
{
    double value = start;
    int beaten = 0;
    for (int i = 1; i < s.GetZoneCount() - 1; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (useFirst && better(s.m_first[k].GetCelsius(), value)) {
            value = s.m_first[k].GetCelsius();
            beaten = 1;
        }
        if (useSecond && better(s.m_second[k].GetCelsius(), value)) {
            value = s.m_second[k].GetCelsius();
            beaten = 1;
        }
    }
    result = value;
    return beaten;
}

}  // namespace

// Starts from -273.0, so with no inner zones, or with both use flags 0, the result is -273.0 and
// the return value 0.
int CRecipe::GetMaximumInnerTemperature(double& result, int useSecond, int useFirst) const
{
    return InnerExtreme(m_zoneTemperatures, result, useSecond, useFirst, -273.0,
                        [](double a, double b) { return a > b; });
}

// Starts from DBL_MAX, which is also what result holds when the return value is 0.
int CRecipe::GetMinimumInnerTemperature(double& result, int useSecond, int useFirst) const
{
    return InnerExtreme(m_zoneTemperatures, result, useSecond, useFirst, DBL_MAX,
                        [](double a, double b) { return a < b; });
}

// Averages both temperatures of each zone from first to last: (100, 120) and (200, 220) give 640 /
// 4 = 160. If either bound is negative, all entries are used. An empty range returns 0 and leaves
// result untouched.
int CRecipe::GetMeanZoneTemperature(double& result, int first, int last) const
{
    const int count = m_zoneTemperatures.GetZoneCount();
    if (first < 0 || last < 0) {
        first = 0;
        last = count - 1;
    }
    double sum = 0.0;
    int counted = 0;
    for (int i = std::max(first, 0); i <= last && i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        sum += m_zoneTemperatures.m_first[k].GetCelsius() + m_zoneTemperatures.m_second[k].GetCelsius();
        counted += 2;
    }
    if (counted == 0)
        return 0;
    result = sum / counted;
    return 1;
}

// The test is strict, so a setpoint equal to the threshold does not count. The bounds may enclose
// cooler zones: a threshold of 200 with setpoints 210, 190, 220 gives 0 and 2. With none above,
// both are -1.
int CRecipe::FindZonesAbove(double threshold, int& first, int& last) const
{
    first = -1;
    last = -1;
    for (int i = 0; i < m_zoneTemperatures.GetZoneCount(); ++i)
        if (ZoneSetpoint(i) > threshold) {
            if (first < 0)
                first = i;
            last = i;
        }
    return first >= 0 ? 1 : 0;
}

// Describes the stretch that begins at one speed entry and ends where the next begins. Entries at
// the same position are merged: with positions 0, 500, 500, 800, index 0 gives end 500, merged 2
// and the speed of entry 2 as nextSpeed, and index + merged is the entry to ask for next. speed
// and start are set when found is 1, nextSpeed and end when hasNext is 1.
int CRecipe::GetLineSpeedSegment(int index, int& found, double& speed, double& start, int& hasNext,
                                 double& nextSpeed, double& end, int& merged) const
{
    found = 0;
    hasNext = 0;
    merged = 0;
    if (index < 0 || index >= m_lineSpeed.GetSpeedCount())
        return 0;
    // A recipe that is not multi-speed has one segment, so an index above 0 finds nothing even if
    // more speeds are stored.
    if (index != 0 && !m_lineSpeed.IsMultiSpeed())
        return 0;
    found = 1;
    speed = m_lineSpeed.GetSpeed(index);
    start = m_lineSpeed.GetPosition(index).GetMillimeters();
    if (m_lineSpeed.IsMultiSpeed() && index + 1 < m_lineSpeed.GetSpeedCount()) {
        hasNext = 1;
        merged = 1;
        nextSpeed = m_lineSpeed.GetSpeed(index + 1);
        end = m_lineSpeed.GetPosition(index + 1).GetMillimeters();
        for (int j = index + 2; j < m_lineSpeed.GetSpeedCount(); ++j) {
            // Each position is compared with the first end and not with its predecessor, so a
            // chain of tiny steps cannot drift on without limit.
            if (std::fabs(m_lineSpeed.GetPosition(j).GetMillimeters() - end) > kPositionTolerance)
                break;
            ++merged;
            nextSpeed = m_lineSpeed.GetSpeed(j);
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Analysis parameters and embedded records

CAnalysisParameters* CRecipe::CreateAnalysisParameters(int type) const
{
    return ::CreateAnalysisParameters(type);
}

// The recipe owns the entries, so pointers from GetAnalysisParameters and FindAnalysisParameters
// are invalid afterwards. Null entries are harmless to delete.
int CRecipe::RemoveAllAnalysisParameters()
{
    for (CAnalysisParameters* p : m_aAnalysisParameters)
        delete p;
    m_aAnalysisParameters.clear();
    return 1;
}

// On success the recipe takes ownership. A null pointer is refused with -1 and adds nothing, which
// lets ApplyLoadFixups pass on a failed creation.
int CRecipe::AddAnalysisParameters(CAnalysisParameters* parameters)
{
    if (!parameters)
        return -1;
    m_aAnalysisParameters.push_back(parameters);
    return GetAnalysisParametersCount() - 1;
}

CAnalysisParameters* CRecipe::GetAnalysisParameters(int i) const
{
    return (i >= 0 && i < GetAnalysisParametersCount()) ? m_aAnalysisParameters[static_cast<std::size_t>(i)]
                                                        : nullptr;
}

// Types are compared by their low 16 bits, so 65541 (0x10005) matches type 5. The first match
// wins, null entries are skipped, and -1 means none.
int CRecipe::FindAnalysisParametersIndex(int type, int instance) const
{
    for (int i = 0; i < GetAnalysisParametersCount(); ++i) {
        const CAnalysisParameters* p = m_aAnalysisParameters[static_cast<std::size_t>(i)];
        if (p && static_cast<unsigned short>(p->GetType()) == static_cast<unsigned short>(type) &&
            p->GetInstance() == instance)
            return i;
    }
    return -1;
}

// A search that fails passes -1 on, which GetAnalysisParameters turns into null.
CAnalysisParameters* CRecipe::FindAnalysisParameters(int type, int instance) const
{
    return GetAnalysisParameters(FindAnalysisParametersIndex(type, instance));
}

// Replaces and frees the old entry and takes ownership of the new one. A null is accepted and
// leaves an empty slot, which is why loops over the list test for null. When it returns 0 the
// object still belongs to the caller.
int CRecipe::SetAnalysisParameters(int i, CAnalysisParameters* parameters)
{
    if (i < 0 || i >= GetAnalysisParametersCount())
        return 0;
    CAnalysisParameters*& slot = m_aAnalysisParameters[static_cast<std::size_t>(i)];
    // Setting the same object again must not delete it, or the slot would point to freed memory.
    if (slot != parameters)
        delete slot;
    slot = parameters;
    return 1;
}

CCustomUnits& CRecipe::GetCustomUnits()
{
    return *m_pCustomUnits;
}

const CCustomUnits& CRecipe::GetCustomUnits() const
{
    return *m_pCustomUnits;
}

void CRecipe::SetCustomUnits(const CCustomUnits& units)
{
    *m_pCustomUnits = units;
}

CProcessOptimisation& CRecipe::GetProcessOptimisation()
{
    return *m_pProcessOptimisation;
}

const CProcessOptimisation& CRecipe::GetProcessOptimisation() const
{
    return *m_pProcessOptimisation;
}

// ---------------------------------------------------------------------------
// Stored form

namespace {

// Limit passed to ReadCount for curve lists and their flags, so a damaged count cannot make the
// loader create a huge number of curves.
constexpr int kMaxStoredCurves = 64;

// Reads an int32 count and refuses one that is negative or absurd.
// A slope time of 0 from an older file becomes 10 s; true when it did.
bool ApplySlopeTimeFixup(CAnalysisParameters* slope)
{
    return DefaultZeroSlopeTime(slope);
}

}  // namespace

void CRecipe::Serialize(CArchive& ar)
{
    SerializeBase(ar);
}

namespace {

// A new curve of the class a stored curve names in its record; a plain curve
// when it names none the program knows as a curve. (The curve classes are
// registered under the root class, so the kind is checked on the object.)
CToleranceCurve* NewCurveOfStoredKind(CStructuredStorage* parent, const char* childName)
{
    const CString name = CToleranceCurve::ReadStoredKindName(parent, childName);
    const CRuntimeClass* kind = name.IsEmpty() ? nullptr : CRuntimeClass::FromName(name.GetString());
    // The smart pointer frees an object of a registered class that turns out not to be a curve; a
    // real curve is released to the caller below.
    std::unique_ptr<CObject> made(kind && kind->m_pfnCreateObject ? kind->CreateObject() : nullptr);
    if (auto* curve = dynamic_cast<CToleranceCurve*>(made.get())) {
        made.release();
        return curve;
    }
    return new CToleranceCurve;
}

// A curve that never owns a process file of its own.
template <class Curve>
Curve* WithoutProcessFile(Curve* curve)
{
    if (curve) {
        curve->SetProcessFileOwned(false);   // let go without deleting
        curve->SetProcessFile(nullptr);
        // Ownership is switched back on once the pointer is null, so the flag ends in its usual
        // state with nothing to delete.
        curve->SetProcessFileOwned(true);
    }
    return curve;
}

}  // namespace

// Gives back a curve even when the parent is missing or the child does not read, so the list gets
// as many entries as the record counts and the selection flags keep their places. The caller owns
// the curve.
CToleranceCurve* CRecipe::ReadStoredCurve(CStructuredStorage* parent, const char* childName)
{
    CToleranceCurve* curve = NewCurveOfStoredKind(parent, childName);
    if (parent)
        CModelStorage::SerializeChild(parent, childName, curve);
    return WithoutProcessFile(curve);
}

// Counts and flags go to the archive stream, the curves themselves to named children in
// sub-storages. The stream order must match the order in SerializeBase and ReadCurveLists. Without
// a storage the stream part is still written.
void CRecipe::WriteCurves(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    const int tolerance = static_cast<int>(m_aToleranceCurves.size());
    const int ideal = static_cast<int>(m_aIdealCurves.size());
    ar << tolerance << ideal;
    char name[40];
    if (storage && tolerance > 0) {
        auto sub = CModelStorage::OpenSub(storage, "ToleranceCurves");
        for (int i = 0; sub && i < tolerance; ++i) {
            std::snprintf(name, sizeof name, "ToleranceCurve%d", i);
            if (!CModelStorage::SerializeChild(sub.get(), name, m_aToleranceCurves[static_cast<std::size_t>(i)]))
                ThrowWriteFailure();
        }
        // The loop above does not run without a sub-storage, so the failure to open it is raised
        // here.
        if (!sub)
            ThrowWriteFailure();
    }
    if (storage && ideal > 0) {
        auto sub = CModelStorage::OpenSub(storage, "IdealCurves");
        for (int i = 0; sub && i < ideal; ++i) {
            std::snprintf(name, sizeof name, "IdealCurve%d", i);
            if (!CModelStorage::SerializeChild(sub.get(), name, m_aIdealCurves[static_cast<std::size_t>(i)]))
                ThrowWriteFailure();
        }
        if (!sub)
            ThrowWriteFailure();
    }
    // The show flag follows just when a target exists, and the reader depends on the same
    // condition.
    ar << (m_pTargetProfile ? 1 : 0);
    if (m_pTargetProfile) {
        ar << m_bShowTargetProfile;
        if (storage) {
            auto sub = CModelStorage::OpenSub(storage, "TargetProfile");
            if (!sub || !CModelStorage::SerializeChild(sub.get(), "TargetProfile0", m_pTargetProfile))
                ThrowWriteFailure();
        }
    }
}

// The counts have already been read from the stream, so a list the load mask leaves out can stay
// empty without disturbing what follows. The old curves and their selection flags are dropped in
// either case.
void CRecipe::ReadCurveLists(CArchive& ar, int toleranceCount, int idealCount)
{
    RemoveAllToleranceCurves();
    RemoveAllIdealCurves();
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[40];
    if (toleranceCount > 0 && (m_nLoadMask & loadToleranceCurves)) {
        auto sub = CModelStorage::OpenSub(storage, "ToleranceCurves");
        for (int i = 0; i < toleranceCount; ++i) {
            std::snprintf(name, sizeof name, "ToleranceCurve%d", i);
            m_aToleranceCurves.push_back(ReadStoredCurve(sub.get(), name));
        }
    }
    if (idealCount > 0 && (m_nLoadMask & loadIdealCurves)) {
        auto sub = CModelStorage::OpenSub(storage, "IdealCurves");
        for (int i = 0; i < idealCount; ++i) {
            // Ideal curves have one class, so unlike tolerance curves they need no look at the
            // stored kind.
            auto* curve = new CIdealCurve;
            std::snprintf(name, sizeof name, "IdealCurve%d", i);
            if (sub)
                CModelStorage::SerializeChild(sub.get(), name, curve);
            m_aIdealCurves.push_back(WithoutProcessFile(curve));
        }
    }
}

void CRecipe::WriteAnalyses(CArchive& ar)
{
    m_nStoredAnalysisCount = WriteAnalysisParametersList(ar, m_aAnalysisParameters, "AnalysisParameters");
}

// The stored count is remembered even when the mask leaves the analyses out, so it can differ from
// the length of the list.
void CRecipe::ReadAnalyses(CArchive& ar, int count)
{
    m_nStoredAnalysisCount = count;
    ReadAnalysisParametersList(ar, count, m_aAnalysisParameters, "AnalysisParameters",
                               (m_nLoadMask & loadAnalyses) ? 1 : 0);
}

void CRecipe::SerializeBase(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring()) {
        // Names CRecipe even when the object is of a derived class, so all recipe records start
        // the same way and ReadStoredKindName can read past this part of any of them.
        ar.WriteClass(RUNTIME_CLASS(CRecipe));
        ar << m_strComments << m_strName << m_strFamily << m_legacyTime << m_bToleranceAlarm << m_nReserved1
           << m_nReserved2 << m_dReserved1 << m_dReserved2;
        if (storage) {
            if (!CModelStorage::SerializeStream(storage, "CustomUnits", m_pCustomUnits.get()) ||
                !CModelStorage::SerializeStream(storage, "LineSpeed", &m_lineSpeed) ||
                !CModelStorage::SerializeChild(storage, "ZoneTemperatures", &m_zoneTemperatures) ||
                !CModelStorage::SerializeStream(storage, "OvenStart", &m_ovenStart))
                ThrowWriteFailure();
        }
        // The count goes into the stream even when it is 0, as the reader expects it there.
        const int memos = GetMemoCount();
        ar << memos;
        if (memos > 0 && storage) {
            auto sub = CModelStorage::OpenSub(storage, "Memos");
            if (!sub)
                ThrowWriteFailure();
            char name[32];
            for (int i = 0; i < memos; ++i) {
                std::snprintf(name, sizeof name, "Memo%d", i);
                if (!CModelStorage::SerializeStream(sub.get(), name, &m_aMemos[static_cast<std::size_t>(i)]))
                    ThrowWriteFailure();
            }
        }
        WriteAnalyses(ar);
        WriteCurves(ar);
        ar << m_nLegacyValue << m_strOvenFile;
        // Each flag list is preceded by its own length, so a reader can step over it without
        // relying on the curve counts.
        ar << static_cast<int>(m_anToleranceCurveSelected.size());
        for (int flag : m_anToleranceCurveSelected)
            ar << flag;
        ar << static_cast<int>(m_anIdealCurveSelected.size());
        for (int flag : m_anIdealCurveSelected)
            ar << flag;
        // The member itself takes on the form for storing, so a save can change m_strPassword in
        // memory as well.
        m_strPassword = CDocumentPassword::ForStoring(m_strPassword);
        ar << m_strPassword << m_strFilePath << m_nPredictionChoice << m_dPredictionRating << m_nPredictionSelection
           << m_nToleranceAlarmCurve << m_nRecipeType << m_indexTime << m_nPredictionZoneFlags;
        ar << m_bFixedValueRange << m_dValueRangeLow << m_dValueRangeHigh << m_nReserved3 << m_dReserved3
           << m_dReserved4;
        if (storage && !CModelStorage::SerializeChild(storage, "ProcessOpt", m_pProcessOptimisation.get()))
            ThrowWriteFailure();
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CRecipe), &schema);
    // Numbers above kSchema come from a newer layout whose fields this code could not place, so
    // the load stops before any field is read.
    if (schema < 1 || schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_nStoredSchema = static_cast<int>(schema);
    // These fields are read whatever the mask says, because stream fields have to be consumed in
    // order.
    ar >> m_strComments >> m_strName >> m_strFamily >> m_legacyTime >> m_bToleranceAlarm >> m_nReserved1 >>
        m_nReserved2 >> m_dReserved1 >> m_dReserved2;
    // The masked parts lie in named sub-records outside this stream, so skipping one does not
    // shift the fields after it.
    if (m_nLoadMask & loadCustomUnits)
        CModelStorage::SerializeStream(storage, "CustomUnits", m_pCustomUnits.get());
    if (m_nLoadMask & loadLineSpeed)
        CModelStorage::SerializeStream(storage, "LineSpeed", &m_lineSpeed);
    if (m_nLoadMask & loadZoneTemperatures)
        CModelStorage::SerializeChild(storage, "ZoneTemperatures", &m_zoneTemperatures);
    if (m_nLoadMask & loadOvenStart)
        CModelStorage::SerializeStream(storage, "OvenStart", &m_ovenStart);

    // The memo count must be consumed even when the mask leaves the memos out; the list is then
    // simply empty.
    const int memos = ReadCount(ar);
    m_aMemos.clear();
    if (m_nLoadMask & loadMemos) {
        // A memo whose stream is missing or does not read stays a new memo.
        m_aMemos.assign(static_cast<std::size_t>(memos), CMemo());
        auto sub = CModelStorage::OpenSub(storage, "Memos");
        char name[32];
        for (int i = 0; sub && i < memos; ++i) {
            CMemo memo;
            std::snprintf(name, sizeof name, "Memo%d", i);
            if (CModelStorage::SerializeStream(sub.get(), name, &memo))
                m_aMemos[static_cast<std::size_t>(i)] = memo;
        }
    }

    ReadAnalyses(ar, ReadCount(ar));

    const int toleranceCount = ReadCount(ar, kMaxStoredCurves);
    const int idealCount = ReadCount(ar, kMaxStoredCurves);
    ReadCurveLists(ar, toleranceCount, idealCount);
    // The old target goes first, as a record before schema 7 has none and the recipe must not keep
    // one from before the load.
    delete m_pTargetProfile;
    m_pTargetProfile = nullptr;
    if (schema >= 7) {
        int hasTarget = 0;
        ar >> hasTarget;
        if (hasTarget == 1) {
            ar >> m_bShowTargetProfile;
            if (m_nLoadMask & loadTargetProfile) {
                // Schemas 7 to 12 read the target from ToleranceCurve0 in the tolerance curves;
                // from schema 13 it has a sub-storage of its own.
                const bool own = schema >= 13;
                auto sub = CModelStorage::OpenSub(storage, own ? "TargetProfile" : "ToleranceCurves");
                m_pTargetProfile = ReadStoredCurve(sub.get(), own ? "TargetProfile0" : "ToleranceCurve0");
            }
        }
    }
    ar >> m_nLegacyValue >> m_strOvenFile;
    // Selection flags run parallel to the curve lists; a schema 1 record has
    // none, so none of its curves is selected.
    m_anToleranceCurveSelected.assign(m_aToleranceCurves.size(), 0);
    m_anIdealCurveSelected.assign(m_aIdealCurves.size(), 0);
    if (schema >= 2) {
        for (std::vector<int>* flags : {&m_anToleranceCurveSelected, &m_anIdealCurveSelected}) {
            // Flags past the end of the curve list are read and dropped. If the mask left out
            // three stored curves, the list is empty but the three flags must still be consumed,
            // or the password would be read from the wrong place.
            const int k = ReadCount(ar, kMaxStoredCurves);
            for (int i = 0; i < k; ++i) {
                int flag = 0;
                ar >> flag;
                if (i < static_cast<int>(flags->size()))
                    (*flags)[static_cast<std::size_t>(i)] = flag;
            }
        }
        // From here each block needs a minimum schema, in the order the fields are written. A new
        // field must go at the end behind a higher schema number, or older records would be
        // misread.
        if (schema >= 3)
            ar >> m_strPassword;
        if (schema >= 4)
            ar >> m_strFilePath;
        if (schema >= 5)
            ar >> m_nPredictionChoice;
        if (schema >= 6)
            ar >> m_dPredictionRating >> m_nPredictionSelection;
        if (schema >= 8)
            ar >> m_nToleranceAlarmCurve;
        if (schema >= 9) {
            ar >> m_nRecipeType;
            // Types of 17 and above are unknown here and become 0, the type without an oven kind.
            if (m_nRecipeType >= 17)
                m_nRecipeType = 0;
        } else {
            m_nRecipeType = 0;
        }
        if (schema >= 10) {
            ar >> m_indexTime;
            // The index time is raised to the minimum if it is lower, so a stored 0 cannot come
            // through.
            if (m_indexTime.GetMilliseconds() <= kMinimumIndexTimeMs)
                m_indexTime = CMilliseconds(kMinimumIndexTimeMs);
        } else {
            m_indexTime = CMilliseconds(kDefaultIndexTimeMs);
        }
        if (schema >= 11)
            ar >> m_nPredictionZoneFlags;
        if (schema >= 12)
            ar >> m_bFixedValueRange >> m_dValueRangeLow >> m_dValueRangeHigh >> m_nReserved3 >> m_dReserved3 >>
                m_dReserved4;
        if (schema >= 14 && (m_nLoadMask & loadProcessOptimisation))
            CModelStorage::SerializeChild(storage, "ProcessOpt", m_pProcessOptimisation.get());
    }
    ApplyLoadFixups();
}

// Reads the class record a derived kind puts after the base record, and returns false instead of
// throwing when it does not fit. A wrong class or the end of the data marks the recipe as
// converted from another kind; other causes, such as a bad schema, return false without the mark.
bool CRecipe::ReadKindClass(CArchive& ar, const CRuntimeClass* kind, UINT& schema)
{
    try {
        ar.ReadClass(kind, &schema);
        return true;
    } catch (CArchiveException* e) {
        if (e->m_cause == CArchiveException::badClass || e->m_cause == CArchiveException::endOfFile)
            SetKindConverted(1);
        // A framework exception caught by pointer has to be freed with Delete when it is not
        // thrown on.
        e->Delete();
        return false;
    }
}

// Runs at the end of a load. A zero slope time is replaced and remembered in
// m_bSlopeTimeDefaulted, which later lets ApplySlopeTimeDefault act. An analysis of type 12 is
// added when the list has none, so code after the load can look for it.
void CRecipe::ApplyLoadFixups()
{
    if (CAnalysisParameters* slope = FindAnalysisParameters(5, 0)) {
        if (ApplySlopeTimeFixup(slope))
            m_bSlopeTimeDefaulted = 1;
    }
    if (!FindAnalysisParameters(12, 0))
        AddAnalysisParameters(CreateAnalysisParameters(12));
}

// ---------------------------------------------------------------------------
// Which kind a stored recipe is

CString CRecipe::ReadStoredKindName(CStructuredStorage* storage, const char* streamName)
{
    // Reads the base record with no sub-records, then the class record that
    // follows it.
    class CKindProbe : public CObject
    {
    public:
        // The base recipe is a throwaway whose job is to move the archive past the base record;
        // with mask 0 it leaves the optional sub-records unread. What follows is a class record as
        // MFC writes it: the tag 0xFFFF, the schema, the name length and the name.
        void Serialize(CArchive& ar) override
        {
            CRecipe base;
            base.SetLoadMask(0);
            base.SerializeBase(ar);
            WORD tag = 0;
            ar >> tag;
            // Any tag other than that of a new class leaves the name empty.
            if (tag != 0xFFFF)
                return;
            WORD schema = 0;
            WORD length = 0;
            ar >> schema >> length;
            std::string text(length, '\0');
            // A name cut short is not used, so m_name is either complete or empty.
            if (length && ar.Read(text.data(), length) != length)
                return;
            m_name = CString(text.c_str());
        }
        CString m_name;
    };
    if (!storage || !streamName)
        return CString();
    CKindProbe probe;
    try {
        storage->SerializeStream(streamName, &probe);
    } catch (CException* e) {
        // A plain recipe has nothing after its base record, so reading the tag runs into the end
        // of the stream and throws. The name is assigned last and is therefore still empty here,
        // which callers take to mean a plain recipe.
        e->Delete();
    }
    return probe.m_name;
}

// Tells whether the receiver's own Serialize suits the stored record. An empty name stands for a
// plain CRecipe, which no derived receiver reads directly.
bool CanReadRecipeKindDirectly(const CString& storedKind, const CRecipe& receiver)
{
    const CRuntimeClass* own = receiver.GetRuntimeClass();
    if (storedKind.IsEmpty())
        return own == RUNTIME_CLASS(CRecipe);
    if (storedKind == own->m_lpszClassName)
        return true;
    // The earlier reflow recipe class reads as a reflow recipe.
    if (storedKind == "CMarquonRecipe")
        return receiver.IsKindOf(RUNTIME_CLASS(CReflowRecipe)) != 0;
    // A stored kind derived from the receiver's class is accepted. The other way round fails: a
    // derived receiver would look for fields a base record does not have.
    const CRuntimeClass* stored = CRuntimeClass::FromName(storedKind);
    return stored && stored->IsDerivedFrom(own);
}

// Hands LoadTypedChild three ways to work: make a plain recipe to read into, copy such a recipe
// into the receiver, or read the receiver directly when the stored kind fits. A null recipe
// returns typedChildMissing without touching the archive.
int LoadRecipeChild(CArchive& ar, CRecipe* recipe, const char* childName)
{
    if (!recipe)
        return typedChildMissing;
    return LoadTypedChild(
        ar, childName, recipe,
        [recipe] {
            auto base = std::make_unique<CRecipe>();
            base->SetLoadMask(recipe->GetLoadMask());
            return std::unique_ptr<CObject>(base.release());
        },
        [recipe](const CObject& base) { recipe->CopyFrom(static_cast<const CRecipe&>(base), 1); },
        [&ar, recipe, childName](const std::vector<CString>&) {
            // Every recipe starts with the base class record: the kind lies
            // after the base record.
            CStructuredStorage* storage = CModelStorage::StorageOf(ar);
            CString kind;
            if (auto child = CModelStorage::OpenSub(storage, childName))
                kind = CRecipe::ReadStoredKindName(child.get(), "ClassData");
            // The kind is checked before the receiver is touched, so a refusal here leaves it as
            // it was.
            if (!CanReadRecipeKindDirectly(kind, *recipe))
                return false;
            CModelStorage::SerializeChild(storage, childName, recipe);
            return true;
        });
}

// ---------------------------------------------------------------------------
// Standard analysis lists of the kinds

int CRecipe::BuildDefaultAnalyses(const std::vector<DefaultAnalysis>& entries)
{
    // Noted before the list changes, because it decides below about both the slope defaults and
    // the removal of the old list.
    const bool hadAnalyses = GetAnalysisParametersCount() > 0;
    // New entries are gathered apart from the old list, since CopyFrom below still reads from the
    // old ones. An old entry whose type is not in the table is lost when the list is replaced.
    std::vector<CAnalysisParameters*> made;
    for (const DefaultAnalysis& entry : entries) {
        CAnalysisParameters* p = CreateAnalysisParameters(entry.type);
        if (!p)
            continue;
        // Settings are carried over just for entries marked carried with instance 0, and from the
        // existing entry of the same type and instance 0.
        const CAnalysisParameters* present =
            entry.carried && entry.instance == 0 ? FindAnalysisParameters(entry.type, 0) : nullptr;
        if (present) {
            p->CopyFrom(present);
        } else if (entry.type == 5 && !hadAnalyses) {
            // Standard periods are given to a slope analysis when the recipe had no analyses at
            // all. In a recipe that had some, a slope entry with nothing to carry keeps the values
            // it was created with.
            if (auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(p))
                slope->SetDefaultPeriods();
        }
        // Set after CopyFrom, so the instance of the table entry holds whatever the copy brought
        // along.
        p->SetInstance(entry.instance);
        made.push_back(p);
    }
    if (hadAnalyses)
        RemoveAllAnalysisParameters();
    for (CAnalysisParameters* p : made)
        AddAnalysisParameters(p);
    return 1;
}

// Each group needs at least one of its types present: {{5}, {7, 8}} is met by 5 and 8 but not by 7
// and 8. No groups at all gives 1, while an empty group gives 0.
int CRecipe::HasAnalyses(const std::vector<std::vector<int>>& typeGroups, int instance) const
{
    for (const std::vector<int>& group : typeGroups) {
        bool found = false;
        for (int type : group)
            found = found || FindAnalysisParameters(type, instance) != nullptr;
        if (!found)
            return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Bulk operations on the analysis list

void CRecipe::ResetZoneCalculations()
{
    for (CAnalysisParameters* p : m_aAnalysisParameters) {
        if (!p)
            continue;
        CZoneCalculation& calculation = p->GetZoneCalculation();
        // The first range is kept and the later ones are dropped; a calculation without ranges
        // stays without.
        while (calculation.GetRangeCount() > 1)
            calculation.m_ranges.pop_back();
        // Zone -1 means no particular zone, and ClampAnalysisZones leaves a negative alarm zone
        // alone.
        for (int k = 0; k < p->GetAlarmParametersCount(); ++k)
            if (CAlarmParameters* alarm = p->GetAlarmParameters(k))
                alarm->SetZone(-1);
    }
}

void CRecipe::ApplyZoneCalculation(const CZoneCalculation& zoneCalculation)
{
    for (CAnalysisParameters* p : m_aAnalysisParameters)
        if (p)
            p->SetZoneCalculation(zoneCalculation);
}

void CRecipe::ClearAlarmLinks()
{
    for (CAnalysisParameters* p : m_aAnalysisParameters) {
        if (!p)
            continue;
        for (int k = 0; k < p->GetAlarmParametersCount(); ++k)
            if (CAlarmParameters* alarm = p->GetAlarmParameters(k))
                alarm->SetConditionalParameters(nullptr);
    }
}

// Acts just on a recipe whose slope time was filled in by ApplyLoadFixups, so a slope time the
// record really held is not overwritten. The flag is not cleared, so a later call with another
// interval acts again.
void CRecipe::ApplySlopeTimeDefault(const CMilliseconds& time)
{
    if (!m_bSlopeTimeDefaulted)
        return;
    // The slope then spans its sample count at the logger's interval.
    if (auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(FindAnalysisParameters(5, 0)))
        slope->SyncSamplesAndPeriod(time, 1);
}

// Pulls the zone numbers of all analyses and their alarms into the oven's heated zones, as the
// last step of AdaptToOven.
void CRecipe::ClampAnalysisZones(const COven& oven)
{
    const int heated = oven.GetHeatedZoneCount();
    // Zones count from 0. With 5 heated zones, 7 becomes min(8, 5) - 1 = 4, -2 becomes 0, and 3
    // stays 3.
    auto clamp = [heated](int x) { return x < 0 ? 0 : std::min(x + 1, heated) - 1; };
    for (CAnalysisParameters* p : m_aAnalysisParameters) {
        if (!p)
            continue;
        CZoneCalculation& calculation = p->GetZoneCalculation();
        if (heated <= 0)
            calculation.SetCalculationType(1);
        // The ranges are copied out first because ClearRanges empties the list they come from.
        std::vector<std::pair<int, int>> ranges;
        for (int k = 0; k < calculation.GetRangeCount(); ++k) {
            int first = 0;
            int last = 0;
            calculation.GetRange(first, last, k);
            ranges.emplace_back(clamp(first), clamp(last));
        }
        calculation.ClearRanges();
        // Different ranges can become equal after clamping: with 5 heated zones, 3 to 7 and 3 to 9
        // both turn into 3 to 4, and one is enough.
        for (const auto& range : ranges)
            if (!calculation.ContainsRange(range.first, range.second))
                calculation.AddRange(range.first, range.second);
        // Each calculation is left with at least one range, even if it had none before.
        if (calculation.GetRangeCount() == 0)
            calculation.AddRange(0, 0);
        const int type = calculation.GetCalculationType();
        for (int k = 0; k < p->GetAlarmParametersCount(); ++k) {
            CAlarmParameters* alarm = p->GetAlarmParameters(k);
            // Alarm zones are clamped for calculation types 0 and 1 and kept as they are for the
            // others; a negative zone is left alone.
            if (alarm && alarm->GetZone() >= 0 && (type == 0 || type == 1))
                alarm->SetZone(clamp(alarm->GetZone()));
        }
    }
}

// ---------------------------------------------------------------------------
// Curves

namespace {

// A copy of the curve of the same kind: kinds whose own copy gives a plain
// curve (furnace, reflow) are made by their class and filled from it.
CToleranceCurve* CloneCurveAsItsKind(const CToleranceCurve* curve)
{
    if (!curve)
        return nullptr;
    auto* clone = dynamic_cast<CToleranceCurve*>(curve->Clone());
    // The classes must match exactly: a Clone that gives a base-class curve would lose the kind,
    // so it is thrown away and the curve is made from its runtime class instead.
    if (clone && clone->GetRuntimeClass() == curve->GetRuntimeClass())
        return clone;
    delete clone;
    auto* made = dynamic_cast<CToleranceCurve*>(curve->GetRuntimeClass()->CreateObject());
    if (!made)
        return nullptr;
    made->CopyFrom(*curve);
    return made;
}

}  // namespace

// Replaces all curves and the target profile with clones. The source must be another recipe, as
// its lists would otherwise be emptied before the loops; CopyRecipeFrom checks that.
void CRecipe::CopyCurvesFrom(const CRecipe& source)
{
    // Every curve is cloned as its own kind; ideal curves are cloned too.
    RemoveAllToleranceCurves();
    for (const CToleranceCurve* curve : source.m_aToleranceCurves)
        m_aToleranceCurves.push_back(WithoutProcessFile(CloneCurveAsItsKind(curve)));
    // Assigned after RemoveAllToleranceCurves, which clears the flags together with the curves.
    m_anToleranceCurveSelected = source.m_anToleranceCurveSelected;
    RemoveAllIdealCurves();
    for (const CIdealCurve* curve : source.m_aIdealCurves)
        m_aIdealCurves.push_back(curve ? WithoutProcessFile(curve->Clone()) : nullptr);
    m_anIdealCurveSelected = source.m_anIdealCurveSelected;
    SetTargetProfile(WithoutProcessFile(CloneCurveAsItsKind(source.m_pTargetProfile)));
}

// The recipe takes ownership and the new curve starts out selected. On -1, for a null curve or a
// full list, the curve still belongs to the caller.
int CRecipe::AddToleranceCurve(CToleranceCurve* curve)
{
    if (!curve || static_cast<int>(m_aToleranceCurves.size()) >= kMaxCurves)
        return -1;
    curve->UpdateFullZoom();
    m_aToleranceCurves.push_back(curve);
    // The flag is added along with the curve to keep the two vectors in step.
    m_anToleranceCurveSelected.push_back(1);
    return static_cast<int>(m_aToleranceCurves.size()) - 1;
}

CToleranceCurve* CRecipe::GetToleranceCurve(int i) const
{
    return (i >= 0 && i < static_cast<int>(m_aToleranceCurves.size())) ? m_aToleranceCurves[static_cast<std::size_t>(i)]
                                                                       : nullptr;
}

// With onlySelected it counts curves whose flag is not zero; a curve without a flag counts as not
// selected.
int CRecipe::GetToleranceCurveCount(int onlySelected) const
{
    if (!onlySelected)
        return static_cast<int>(m_aToleranceCurves.size());
    int count = 0;
    for (std::size_t i = 0; i < m_aToleranceCurves.size(); ++i)
        if (i < m_anToleranceCurveSelected.size() && m_anToleranceCurveSelected[i])
            ++count;
    return count;
}

// Returns the stored flag value as it is, and 0 for an index out of range.
int CRecipe::IsToleranceCurveSelected(int i) const
{
    return (i >= 0 && i < static_cast<int>(m_anToleranceCurveSelected.size()))
               ? m_anToleranceCurveSelected[static_cast<std::size_t>(i)]
               : 0;
}

void CRecipe::SetToleranceCurveSelected(int i, int value)
{
    if (i >= 0 && i < static_cast<int>(m_anToleranceCurveSelected.size()))
        m_anToleranceCurveSelected[static_cast<std::size_t>(i)] = value;
}

// Frees the curve and returns 1, or 0 for a bad index. Later curves move down one place, so
// indices kept elsewhere no longer match.
int CRecipe::RemoveToleranceCurve(int i)
{
    if (i < 0 || i >= static_cast<int>(m_aToleranceCurves.size()))
        return 0;
    delete m_aToleranceCurves[static_cast<std::size_t>(i)];
    m_aToleranceCurves.erase(m_aToleranceCurves.begin() + i);
    // The flag is erased at the same index; otherwise each later curve would take on the selection
    // of the one before it.
    if (i < static_cast<int>(m_anToleranceCurveSelected.size()))
        m_anToleranceCurveSelected.erase(m_anToleranceCurveSelected.begin() + i);
    return 1;
}

void CRecipe::RemoveAllToleranceCurves()
{
    for (CToleranceCurve* curve : m_aToleranceCurves)
        delete curve;
    m_aToleranceCurves.clear();
    m_anToleranceCurveSelected.clear();
}

// Same rules as AddToleranceCurve: the recipe owns the curve on success, and the caller keeps it
// when the result is -1.
int CRecipe::AddIdealCurve(CIdealCurve* curve)
{
    if (!curve || static_cast<int>(m_aIdealCurves.size()) >= kMaxCurves)
        return -1;
    curve->UpdateFullZoom();
    m_aIdealCurves.push_back(curve);
    m_anIdealCurveSelected.push_back(1);
    return static_cast<int>(m_aIdealCurves.size()) - 1;
}

CIdealCurve* CRecipe::GetIdealCurve(int i) const
{
    return (i >= 0 && i < static_cast<int>(m_aIdealCurves.size())) ? m_aIdealCurves[static_cast<std::size_t>(i)]
                                                                   : nullptr;
}

int CRecipe::IsIdealCurveSelected(int i) const
{
    return (i >= 0 && i < static_cast<int>(m_anIdealCurveSelected.size()))
               ? m_anIdealCurveSelected[static_cast<std::size_t>(i)]
               : 0;
}

void CRecipe::SetIdealCurveSelected(int i, int value)
{
    if (i >= 0 && i < static_cast<int>(m_anIdealCurveSelected.size()))
        m_anIdealCurveSelected[static_cast<std::size_t>(i)] = value;
}

// Flags are cleared with the curves, so a caller that wants to keep a selection must copy it first
// or assign it afterwards.
void CRecipe::RemoveAllIdealCurves()
{
    for (CIdealCurve* curve : m_aIdealCurves)
        delete curve;
    m_aIdealCurves.clear();
    m_anIdealCurveSelected.clear();
}

// Takes ownership and frees the former profile. Null removes the profile; passing the current one
// again must not delete it.
void CRecipe::SetTargetProfile(CToleranceCurve* curve)
{
    if (curve != m_pTargetProfile)
        delete m_pTargetProfile;
    m_pTargetProfile = curve;
}

// Clears the alarm parameters of each analysis but keeps the analyses themselves in the list.
void CRecipe::ClearAnalysisSettings()
{
    for (int i = 0; i < GetAnalysisParametersCount(); ++i)
        if (CAnalysisParameters* parameters = GetAnalysisParameters(i))
            parameters->ClearAlarmParameters();
}
