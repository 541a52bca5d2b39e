/*
 * Implements a recipe kind that adds a list of profile zones, a reflow level and several limits to
 * the base recipe. Copying, comparing, resetting and storing each run the base class's part first
 * and then handle the added members. Two queries turn the settings into times: one from oven
 * geometry and line speed, the other from a measured run. The zone list is shared by the
 * index-based edit methods, the time query and the stored form, and its order is significant
 * throughout.
 */
#include "kalvix/model/recipes/reflow_recipe.h"

#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/records/plateau_measures.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// VERSIONABLE_SCHEMA lets ReadClass accept a record with a different schema number and hand that
// number back. Serialize depends on this to read shorter, older records.
IMPLEMENT_SERIAL(CReflowRecipe, CRecipe, CReflowRecipe::kSchema | VERSIONABLE_SCHEMA)

namespace {

// Absolute tolerance, used for degrees Celsius in Near and for millimetres in IsEqual.
constexpr double kTolerance = 1e-7;

bool Near(const CDegreesC& a, const CDegreesC& b)
{
    return std::fabs(a.GetCelsius() - b.GetCelsius()) <= kTolerance;
}

CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

}  // namespace

CReflowRecipe::CReflowRecipe()
{
    SetReflowDefaults();
}

CReflowRecipe::CReflowRecipe(const CReflowRecipe& other) : CRecipe(other)
{
    // While the base constructor runs, virtual calls cannot reach this class, so the added members
    // have to be copied here.
    CopyReflowMembers(other);
}

CReflowRecipe& CReflowRecipe::operator=(const CReflowRecipe& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Shared by the constructor and ResetSettings. It does not touch the profile zones, so a caller
// that wants an empty list must clear it separately.
void CReflowRecipe::SetReflowDefaults()
{
    m_nReflowValue = 100;
    m_reflowTemperature = C(183.0);
    m_reflowLength = CMillimeters(300.0, kLengthMillimeters);
    m_bLimitTemperature1Used = 0;
    m_limitTemperature1 = C(0.0);
    m_limitTemperature2 = C(120.0);
    m_limitTemperature3 = C(160.0);
    m_limitTemperature4 = C(50.0);
    m_limitTemperature5 = C(5.0);
}

// A new member has to be added here as well as in IsEqual, SetReflowDefaults and both halves of
// Serialize, or it is lost in one of those paths.
void CReflowRecipe::CopyReflowMembers(const CReflowRecipe& source)
{
    m_aProfileZones = source.m_aProfileZones;
    m_nReflowValue = source.m_nReflowValue;
    m_reflowTemperature = source.m_reflowTemperature;
    m_reflowLength = source.m_reflowLength;
    m_bLimitTemperature1Used = source.m_bLimitTemperature1Used;
    m_limitTemperature1 = source.m_limitTemperature1;
    m_limitTemperature2 = source.m_limitTemperature2;
    m_limitTemperature3 = source.m_limitTemperature3;
    m_limitTemperature4 = source.m_limitTemperature4;
    m_limitTemperature5 = source.m_limitTemperature5;
}

// Accepts any recipe kind. From a source that is not a reflow recipe only the base part is taken,
// and this object's zones, level and limits stay as they were.
void CReflowRecipe::CopyFrom(const CRecipe& source, int withAnalyses)
{
    if (this == &source)
        return;
    CRecipe::CopyFrom(source, withAnalyses);
    if (const auto* reflow = dynamic_cast<const CReflowRecipe*>(&source))
        CopyReflowMembers(*reflow);
}

// Both sides must be reflow recipes with equal base parts. Zones are compared pairwise by index,
// so the same zones in another order count as different.
bool CReflowRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    const auto* o = dynamic_cast<const CReflowRecipe*>(&other);
    if (!o || !CRecipe::IsEqual(other))
        return false;
    if (m_aProfileZones.size() != o->m_aProfileZones.size())
        return false;
    for (std::size_t i = 0; i < m_aProfileZones.size(); ++i)
        if (!m_aProfileZones[i].IsEqual(o->m_aProfileZones[i]))
            return false;
    return m_nReflowValue == o->m_nReflowValue && Near(m_reflowTemperature, o->m_reflowTemperature) &&
           Near(m_limitTemperature2, o->m_limitTemperature2) && Near(m_limitTemperature3, o->m_limitTemperature3) &&
           Near(m_limitTemperature4, o->m_limitTemperature4) &&
           std::fabs(m_reflowLength.GetMillimeters() - o->m_reflowLength.GetMillimeters()) <= kTolerance &&
           m_bLimitTemperature1Used == o->m_bLimitTemperature1Used &&
           Near(m_limitTemperature1, o->m_limitTemperature1) && Near(m_limitTemperature5, o->m_limitTemperature5);
}

void CReflowRecipe::ResetSettings()
{
    CRecipe::ResetSettings();
    // SetReflowDefaults leaves the list alone, so it is emptied here.
    m_aProfileZones.clear();
    SetReflowDefaults();
}

// Stores a copy and returns its index, or -1 for null. Adding, inserting or removing a zone can
// invalidate pointers obtained earlier from GetProfileZone.
int CReflowRecipe::AddProfileZone(const CProfileZone* zone)
{
    if (!zone)
        return -1;
    m_aProfileZones.push_back(*zone);
    return GetProfileZoneCount() - 1;
}

const CProfileZone* CReflowRecipe::GetProfileZone(int i) const
{
    return (i >= 0 && i < GetProfileZoneCount()) ? &m_aProfileZones[static_cast<std::size_t>(i)] : nullptr;
}

CProfileZone* CReflowRecipe::GetProfileZone(int i)
{
    return (i >= 0 && i < GetProfileZoneCount()) ? &m_aProfileZones[static_cast<std::size_t>(i)] : nullptr;
}

int CReflowRecipe::SetProfileZone(int i, const CProfileZone* zone)
{
    if (!zone || i < 0 || i >= GetProfileZoneCount())
        return 0;
    m_aProfileZones[static_cast<std::size_t>(i)] = *zone;
    return 1;
}

// The index must name an existing zone, so an empty list cannot be started this way;
// AddProfileZone does that. With zones A, B and i = 0 the result is A, new, B.
int CReflowRecipe::InsertProfileZoneAfter(int i, const CProfileZone* zone)
{
    if (!zone || i < 0 || i >= GetProfileZoneCount())
        return 0;
    m_aProfileZones.insert(m_aProfileZones.begin() + i + 1, *zone);
    return 1;
}

// The new zone takes index i and the later ones move up by one. An index equal to the count is
// refused, so appending needs AddProfileZone.
int CReflowRecipe::InsertProfileZoneAt(int i, const CProfileZone* zone)
{
    if (!zone || i < 0 || i >= GetProfileZoneCount())
        return 0;
    m_aProfileZones.insert(m_aProfileZones.begin() + i, *zone);
    return 1;
}

int CReflowRecipe::RemoveProfileZone(int i)
{
    if (i < 0 || i >= GetProfileZoneCount())
        return 0;
    m_aProfileZones.erase(m_aProfileZones.begin() + i);
    return 1;
}

// Converts a profile zone's span of oven zones into the time a product enters the first and leaves
// the last. On a 0 return, start and end are left unchanged.
int CReflowRecipe::GetProfileZoneTimeWindow(const COven* oven, int index, CMilliseconds& start,
                                            CMilliseconds& end) const
{
    const CProfileZone* zone = GetProfileZone(index);
    if (!oven || !zone)
        return 0;
    const int b = zone->GetFirstZone();
    const int c = zone->GetLastZone();
    const int d = oven->GetZoneCount();
    // Zone numbers are zero-based and inclusive. With 8 oven zones, 2 to 4 passes, while 6 to 8
    // and 4 to 2 are refused.
    if (b < 0 || b >= d || c >= d || c < b)
        return 0;
    const CZone* first = oven->GetZone(b);
    const CZone* last = oven->GetZone(c);
    // A stopped or missing line speed gives no time through the oven.
    const double v = m_lineSpeed.GetSpeedCount() > 0 ? m_lineSpeed.GetSpeed(0) : 0.0;
    // Written as a negated comparison so that a NaN speed is refused along with zero and negative
    // ones, before the divisions below.
    if (!first || !last || !(v > 0.0))
        return 0;
    // Only the first speed is used, and it acts as millimetres per millisecond. At 0.5, a first
    // zone starting at 1000 mm gives 2000 ms; a last zone starting at 1400 mm with length 100 mm
    // gives 3000 ms. Fractions are cut off.
    start = CMilliseconds(static_cast<long long>(first->GetStartPosition().GetMillimeters() / v));
    end = CMilliseconds(static_cast<long long>(
        (last->GetStartPosition().GetMillimeters() + last->GetLength().GetMillimeters()) / v));
    return 1;
}

// Finds the span from the earliest rise to the latest fall around the reflow level over the
// measured entries. Entries of 61000 to 95000 and 58000 to 99000 ms give 58000 to 99000. The
// window and the mask are zeroed first, so every 0 return leaves a zero window.
int CReflowRecipe::GetReflowWindow(CVekfile* run, CZoom& window, unsigned& failedProbes) const
{
    window.SetStartTime(CMilliseconds(0));
    window.SetEndTime(CMilliseconds(0));
    failedProbes = 0;
    const CPlateauMeasures* measures = GetPlateauMeasures();
    // The run must carry a recipe, yet the level used below is this object's own
    // m_reflowTemperature.
    if (!run || !run->GetProcessFile() || !run->GetProcessFile()->GetRecipe() || !measures)
        return 0;
    std::vector<SLevelTimes> times;
    if (!measures->TimesAboveLevel(run, m_reflowTemperature.GetValue(kUnitCelsius), times))
        return 0;
    // Start values no probe time can keep: the largest and smallest 32-bit
    // milliseconds.
    long long earliest = 2147483647LL;
    long long latest = -2147483647LL - 1;
    bool failed = false;
    for (size_t k = 0; k < times.size(); ++k) {
        if (IsUnsetTime(times[k].first)) {
            // Bit k marks entry k, so failures at 0 and 2 give 5. Shifting a 32-bit value by 32 or
            // more is undefined, so later entries set no bit but still make the call fail.
            if (k < 32)
                failedProbes |= 1u << k;
            failed = true;
            // The loop goes on after a failure so that the mask reports the other failed entries
            // too.
            continue;
        }
        earliest = std::min(earliest, times[k].first);
        // An entry with a start but no end still counts for the earliest time and is not a
        // failure.
        if (!IsUnsetTime(times[k].last))
            latest = std::max(latest, times[k].last);
    }
    // The untouched start values also catch an empty result list and one in which no entry has an
    // end.
    if (failed || earliest == 2147483647LL || latest == -2147483647LL - 1)
        return 0;
    window.SetStartTime(CMilliseconds(earliest));
    window.SetEndTime(CMilliseconds(latest));
    return 1;
}

// ---------------------------------------------------------------------------
// Default analyses

int CReflowRecipe::HasDefaultAnalyses() const
{
    for (int type : {2, 3, 4, 5, 6, 12})
        if (!FindAnalysisParameters(type, 0))
            return 0;
    return 1;
}

// Rebuilds the list in table order. Carried types keep the settings of the present instance 0
// entry, while types 2 and 6 start fresh. Other entries are dropped.
int CReflowRecipe::CreateDefaultAnalyses()
{
    const bool hadAnalyses = GetAnalysisParametersCount() > 0;
    struct Entry {
        int type;
        bool carried;
    };
    static const Entry entries[] = {{2, false}, {3, true}, {4, true}, {5, true}, {6, false}, {12, true}};
    std::vector<CAnalysisParameters*> made;
    for (const Entry& entry : entries) {
        CAnalysisParameters* p = CreateAnalysisParameters(entry.type);
        if (!p)
            continue;
        const CAnalysisParameters* present = entry.carried ? FindAnalysisParameters(entry.type, 0) : nullptr;
        // The slope periods are set only when the recipe had no analyses at all. If others existed
        // but type 5 did not, the new slope entry keeps the settings it was created with.
        if (present)
            p->CopyFrom(present);
        else if (entry.type == 5 && !hadAnalyses)
            if (auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(p))
                slope->SetDefaultPeriods();
        made.push_back(p);
    }
    // The old entries are the source of the copies above, so they may only be removed once all new
    // objects are complete.
    if (hadAnalyses)
        RemoveAllAnalysisParameters();
    if (GetRecipeType() == 7 || GetRecipeType() == 11)
        AddAnalysisParameters(CreateAnalysisParameters(23));
    // The list owns its entries, so the raw pointers in made are handed over here and must not be
    // deleted.
    for (CAnalysisParameters* p : made)
        AddAnalysisParameters(p);
    return 1;
}

// ---------------------------------------------------------------------------
// Stored form: the base record, then this kind's class record and fields.

void CReflowRecipe::Serialize(CArchive& ar)
{
    // Has to come first in both directions: the base record precedes this part in the stream, and
    // loading it supplies m_nStoredSchema for the fallback below.
    SerializeBase(ar);
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[48];
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CReflowRecipe));
        const int count = GetProfileZoneCount();
        ar << count;
        if (count > 0 && storage) {
            auto zones = CModelStorage::OpenSub(storage, "ProfileZones");
            if (!zones)
                AfxThrowArchiveException(CArchiveException::genericException);
            for (int i = 0; i < count; ++i) {
                std::snprintf(name, sizeof name, "ProfileZoneNumber%d", i);
                if (!CModelStorage::SerializeStream(zones.get(), name, &m_aProfileZones[static_cast<std::size_t>(i)]))
                    AfxThrowArchiveException(CArchiveException::genericException);
            }
        }
        // The load code reads in this same order, with limits 2 and 3 ahead of limit 1, because
        // fields follow the schema number that introduced them.
        ar << m_nReflowValue << m_reflowTemperature << m_reflowLength << m_limitTemperature2 << m_limitTemperature3
           << m_bLimitTemperature1Used << m_limitTemperature1 << m_limitTemperature4 << m_limitTemperature5;
        return;
    }

    UINT schema = 0;
    const char* zonesStorage = "ProfileZones";
    const char* zonePattern = "ProfileZoneNumber%d";
    try {
        ar.ReadClass(RUNTIME_CLASS(CReflowRecipe), &schema);
    } catch (CArchiveException* e) {
        if (e->m_cause == CArchiveException::badClass) {
            // The part of the earlier reflow recipe class (or another kind):
            // its zones lie under the older names, its fields follow the
            // base record's schema.
            SetKindConverted(1);
            zonesStorage = "LogicalZones";
            zonePattern = "LogicalZoneNumber%d";
            schema = static_cast<UINT>(m_nStoredSchema);
        }
        e->Delete();
    }
    const int count = CModelStorage::CheckCount([&] {
        int n = 0;
        ar >> n;
        return n;
    }());
    // Sized in advance with default zones, so a zone that cannot be read leaves a default at its
    // index and the others keep their positions.
    m_aProfileZones.assign(static_cast<std::size_t>(count), CProfileZone());
    if (count > 0) {
        auto zones = CModelStorage::OpenSub(storage, zonesStorage);
        for (int i = 0; zones && i < count; ++i) {
            CProfileZone zone;
            std::snprintf(name, sizeof name, zonePattern, i);
            if (CModelStorage::SerializeStream(zones.get(), name, &zone))
                m_aProfileZones[static_cast<std::size_t>(i)] = zone;
        }
    }
    ar >> m_nReflowValue >> m_reflowTemperature;
    // Each step reads only what a record of that schema holds. Schema 3 supplies the length and
    // limits 2 and 3, limit 1 is switched off, and limits 4 and 5 keep the values the object
    // already had. Reading a field the record lacks would shift everything after it.
    if (schema >= 2)
        ar >> m_reflowLength;
    if (schema >= 3)
        ar >> m_limitTemperature2 >> m_limitTemperature3;
    if (schema >= 4) {
        ar >> m_bLimitTemperature1Used >> m_limitTemperature1;
    } else {
        m_bLimitTemperature1Used = 0;
        m_limitTemperature1 = C(0.0);
    }
    if (schema >= 5)
        ar >> m_limitTemperature4;
    if (schema >= 6)
        ar >> m_limitTemperature5;
}
