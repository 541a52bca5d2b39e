/*
 * Holds the settings of a bake chart: the calculation range and set points, cure windows with
 * their grouping, memos, probe switches and values, iso-cure levels and tolerance curves. The
 * lists share a few index helpers, while tolerance curves are owned raw pointers that are cloned,
 * compared and created through one process-wide function table. CopyOwnFields and IsOwnEqual do
 * the work behind copying and comparing. Serialize needs a document storage: StoreOwn and LoadOwn
 * put plain values into the archive stream and each memo or curve into a named member of a
 * sub-storage. LoadOwn stops early for older schemas, and CheckWindowGroups then brings the groups
 * in line.
 */
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/model_units_internal.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <memory>

IMPLEMENT_SERIAL(CBakeChartCalculationParameters, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBakeChartAnalysisParameters, CAnalysisParameters, 5 | VERSIONABLE_SCHEMA)

namespace {

// Highest record version LoadOwn accepts. It has to move together with the number in
// IMPLEMENT_SERIAL above, which WriteClass stamps on new records; raising only that one would make
// freshly stored records fail with badSchema.
constexpr UINT kBakeChartSchema = 5;
// Both names belong to the stored form. Under a changed name the memos and curves of existing
// records would no longer be found.
constexpr const char* kMemoStorage = "Memos";
constexpr const char* kCurveStorage = "ToleranceCurves";

// One table for all objects. While a function is missing, the code falls back: no clone gives
// empty entries in the copy, no isSame treats two present curves as equal, and no create looks the
// class up by name.
CBakeChartAnalysisParameters::ToleranceCurveOps g_curveOps;

// The list operations of the record: an index past the end answers 0.
template <class T, class V>
int InsertAt(std::vector<T>& list, int index, const V& value)
{
    // Only the upper bound is tested below; a negative index is left to CheckIndex, and has to be
    // stopped there because begin() + index would point before the list.
    CheckIndex(index);
    // An index equal to the size is refused as well, so this cannot add at the end: with 3
    // entries, index 2 inserts before the last one and index 3 returns 0. An empty list can only
    // grow through Append.
    if (index >= static_cast<int>(list.size()))
        return 0;
    list.insert(list.begin() + index, value);
    return 1;
}

template <class T, class V>
int SetAt(std::vector<T>& list, int index, const V& value)
{
    CheckIndex(index);
    if (index >= static_cast<int>(list.size()))
        return 0;
    list[static_cast<std::size_t>(index)] = value;
    return 1;
}

template <class T>
int RemoveAt(std::vector<T>& list, int index)
{
    CheckIndex(index);
    if (index >= static_cast<int>(list.size()))
        return 0;
    list.erase(list.begin() + index);
    return 1;
}

template <class T, class V>
int Append(std::vector<T>& list, const V& value)
{
    list.push_back(value);
    // The index of the new entry, so the first one added returns 0.
    return static_cast<int>(list.size()) - 1;
}

// A count read for one of the record's lists. A negative or huge count is
// damage: an archive error, which the document's storage reports as a
// failed read (an invalid-argument error would pass through it).
void MemberName(char (&name)[48], const char* prefix, const char* pattern, int index)
{
    // Two steps, so that the pattern takes only the number: "TargetPoint", "Memo%d" and 3 give
    // "TargetPointMemo3". The longest name in use is "BakeChartToleranceCurve" with ten digits, 33
    // characters, which fits; snprintf would cut a longer one rather than overrun the buffer.
    char member[32];
    std::snprintf(member, sizeof member, pattern, index);
    std::snprintf(name, sizeof name, "%s%s", prefix, member);
}

}  // namespace

// ---------------------------------------------------------------------------
// CBakeChartCalculationParameters

CBakeChartCalculationParameters::CBakeChartCalculationParameters()
{
    SetDefaults(1);
}

CBakeChartCalculationParameters::CBakeChartCalculationParameters(const CBakeChartCalculationParameters& other)
    : CObject()
{
    *this = other;
}

CBakeChartCalculationParameters& CBakeChartCalculationParameters::operator=(
    const CBakeChartCalculationParameters& other)
{
    if (this != &other) {
        m_nCalculationType = other.m_nCalculationType;
        m_minimum = other.m_minimum;
        m_maximum = other.m_maximum;
        m_step = other.m_step;
        m_setPoints = other.m_setPoints;
    }
    return *this;
}

bool CBakeChartCalculationParameters::operator==(const CBakeChartCalculationParameters& other) const
{
    // Every field counts whatever the calculation type, so two kRange calculations that differ
    // only in their set points are unequal.
    return m_nCalculationType == other.m_nCalculationType && m_minimum == other.m_minimum &&
           m_maximum == other.m_maximum && m_step == other.m_step && m_setPoints == other.m_setPoints;
}

CDegreesC CBakeChartCalculationParameters::GetSetPoint(int index) const
{
    CheckIndex(index);
    // Past the end the caller gets a default-built CDegreesC, which looks like any other value;
    // compare with GetSetPointCount first where the difference matters.
    return index < GetSetPointCount() ? m_setPoints[static_cast<std::size_t>(index)] : CDegreesC();
}

int CBakeChartCalculationParameters::AddSetPoint(const CDegreesC& t)
{
    return Append(m_setPoints, t);
}

int CBakeChartCalculationParameters::InsertSetPoint(int index, const CDegreesC& t)
{
    return InsertAt(m_setPoints, index, t);
}

int CBakeChartCalculationParameters::SetSetPoint(int index, const CDegreesC& t)
{
    return SetAt(m_setPoints, index, t);
}

int CBakeChartCalculationParameters::RemoveSetPoint(int index)
{
    return RemoveAt(m_setPoints, index);
}

void CBakeChartCalculationParameters::SortSetPoints()
{
    // Repeatedly the smallest remaining value (the first of equal ones).
    std::vector<CDegreesC> remaining = m_setPoints;
    // The list is rebuilt from the copy, so it has to be emptied only after the copy is made.
    m_setPoints.clear();
    while (!remaining.empty()) {
        std::size_t smallest = 0;
        for (std::size_t i = 1; i < remaining.size(); ++i)
            if (remaining[i].GetCelsius() < remaining[smallest].GetCelsius())
                smallest = i;
        m_setPoints.push_back(remaining[smallest]);
        // Taking the chosen value out guarantees that the loop ends. {80, 40, 60} gives 40 and
        // leaves {80, 60}, then 60, then 80. The work grows with the square of the count.
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(smallest));
    }
}

void CBakeChartCalculationParameters::SetDefaults(int celsius)
{
    m_nCalculationType = kRange;
    m_setPoints.clear();
    // Both branches store degrees C; the flag only chooses which unit the defaults are round
    // numbers in.
    if (celsius) {
        m_minimum = Celsius(40);
        m_maximum = Celsius(140);
        m_step = Celsius(5);
        for (double c : {40.0, 60.0, 80.0, 100.0})
            m_setPoints.push_back(Celsius(c));
    } else {
        // 100, 300 and 5 degrees F; set points 100, 140, 180 and 220 F.
        m_minimum = Celsius(37.8);
        m_maximum = Celsius(148.87);
        // A step is a difference, so only the factor applies and not the offset of 32: 5 / 1.8 =
        // 2.78, kept as 2.8. The limits need both, as in (100 - 32) / 1.8 = 37.78, kept as 37.8.
        m_step = Celsius(2.8);
        for (double c : {37.8, 60.0, 82.2, 104.45})
            m_setPoints.push_back(Celsius(c));
    }
}

void CBakeChartCalculationParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CBakeChartCalculationParameters));
        // The count goes before the points, because the load sizes its list from it.
        ar << m_nCalculationType << m_minimum << m_maximum << m_step << GetSetPointCount();
        for (const CDegreesC& t : m_setPoints)
            ar << t;
        return;
    }
    UINT schema = 0;
    // This class record has its own schema, independent of that of the bake chart record around
    // it.
    ar.ReadClass(RUNTIME_CLASS(CBakeChartCalculationParameters), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nCalculationType >> m_minimum >> m_maximum >> m_step;
    const int count = ReadCount(ar);
    // The cast needs a count that is not negative. The list is replaced as a whole, so points from
    // before the load do not survive.
    m_setPoints.assign(static_cast<std::size_t>(count), CDegreesC());
    for (CDegreesC& t : m_setPoints)
        ar >> t;
}

// ---------------------------------------------------------------------------
// CBakeChartAnalysisParameters

void CBakeChartAnalysisParameters::SetToleranceCurveOps(const ToleranceCurveOps& ops)
{
    // Replaces the whole table for every object at once. It has to be set before curves are
    // copied, compared or loaded: entries that a copy left empty for want of a clone function are
    // not filled in later.
    g_curveOps = ops;
}

CBakeChartAnalysisParameters::CBakeChartAnalysisParameters()
{
    m_nType = kTypeCode;
    // Also creates the alarm rules, since SetDefaults calls ClearAlarmParameters. Within the
    // constructor that call reaches this class's version and not one of a derived class.
    SetDefaults(1);
}

CBakeChartAnalysisParameters::CBakeChartAnalysisParameters(const CBakeChartAnalysisParameters& other)
    : CAnalysisParameters(other)
{
    CopyOwnFields(other);
}

CBakeChartAnalysisParameters& CBakeChartAnalysisParameters::operator=(const CBakeChartAnalysisParameters& other)
{
    // Assigning an object to itself has to stop here, because CopyOwnFields deletes the target's
    // curves before it reads the source's.
    if (this != &other) {
        CopyBaseFrom(other);
        CopyOwnFields(other);
    }
    return *this;
}

CBakeChartAnalysisParameters::~CBakeChartAnalysisParameters()
{
    // The list holds raw pointers, so clearing the vector alone would leak the curves. The alarm
    // rules belong to the base class.
    DeleteAllToleranceCurves();
}

CCureWindow CBakeChartAnalysisParameters::MakeDefaultCureWindow(int celsius)
{
    // Both value columns are degrees C. Column f holds temperatures that are round in Fahrenheit:
    // 182.2 C is 360 F, 198.9 C is 390 F and 221.1 C is 430 F.
    struct Vertex { long long ms; double c; double f; };
    // The points run round the outline: out along the lower edge at 5, 25 and 45 minutes, then
    // back along the upper edge. At 25 minutes the window reaches from 160 to 220 degrees.
    // Reordering the points would change the shape.
    const Vertex vertices[] = {
        {300000, 180, 182.2}, {1500000, 160, 160}, {2700000, 160, 160},
        {2700000, 200, 198.9}, {1500000, 220, 221.1}, {300000, 220, 221.1},
    };
    CCureWindow window;
    for (const Vertex& v : vertices)
        window.AddPoint(CTimeMeasurementPair(CMilliseconds(v.ms), celsius ? v.c : v.f));
    return window;
}

// Resets the settings to the defaults of the chosen unit. Tolerance curves and the source
// description are not touched.
void CBakeChartAnalysisParameters::SetDefaults(int celsius)
{
    m_nReserved = 0;
    m_calculation.SetDefaults(celsius);
    m_windows.assign(1, MakeDefaultCureWindow(celsius));
    // One group of one window, matching the single window just set; the group sizes have to add up
    // to the window count.
    m_groups.assign(1, 1);
    m_targetPoints.clear();
    m_targetNotes.clear();
    // The number of selections stays and each is switched on, whereas the probe values below are
    // dropped altogether.
    for (int& selection : m_probeSelections)
        selection = 1;
    m_probeValues.clear();
    ClearAlarmParameters();
    m_bShowIsoCureLines = 0;
    m_isoCureLevels.clear();
    m_cureSchedule = CCureSchedule(celsius);
}

void CBakeChartAnalysisParameters::ClearAlarmParameters()
{
    // This drops every existing rule with its limits, so SetDefaults loses them too. It has to run
    // before the additions, whose ownership passes to the list.
    CAnalysisParameters::ClearAlarmParameters();
    AddAlarmParameters(new CAlarmParametersDouble(alarmFirst));
    AddAlarmParameters(new CAlarmParametersDouble(alarmSecond));
    AddAlarmParameters(new CAlarmParametersTime(alarmTime));
}

void CBakeChartAnalysisParameters::CopyOwnFields(const CBakeChartAnalysisParameters& source)
{
    m_nReserved = source.m_nReserved;
    m_calculation = source.m_calculation;
    m_windows = source.m_windows;
    m_targetPoints = source.m_targetPoints;
    m_targetNotes = source.m_targetNotes;
    // The source must not be this object: its curves would be gone before the loop could clone
    // them. The callers test for that.
    DeleteAllToleranceCurves();
    // Each curve is cloned, because two objects holding the same pointer would both delete it.
    // Empty entries are copied as empty, so that the curves after them keep their index.
    for (const CObject* curve : source.m_curves)
        m_curves.push_back(curve && g_curveOps.clone ? g_curveOps.clone(curve) : nullptr);
    m_probeSelections = source.m_probeSelections;
    m_probeValues = source.m_probeValues;
    m_strSourceDescription = source.m_strSourceDescription;
    m_bShowIsoCureLines = source.m_bShowIsoCureLines;
    m_isoCureLevels = source.m_isoCureLevels;
    m_cureSchedule = source.m_cureSchedule;
    m_groups = source.m_groups;
}

CAnalysisParameters* CBakeChartAnalysisParameters::Clone() const
{
    // The new object starts with the Celsius defaults, and CopyTo then overwrites its own fields.
    // The caller owns the result.
    auto* copy = new CBakeChartAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CBakeChartAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    // When the target is of another kind, the copy ends with the base part.
    if (auto* own = DYNAMIC_DOWNCAST(CBakeChartAnalysisParameters, target))
        own->CopyOwnFields(*this);
}

void CBakeChartAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    if (!source || source == this)
        return;
    CAnalysisParameters::CopyFrom(source);
    // The same rule as in CopyTo, seen from the other side: a source of another kind supplies base
    // fields only.
    if (const auto* own = DYNAMIC_DOWNCAST(CBakeChartAnalysisParameters, source))
        CopyOwnFields(*own);
}

bool CBakeChartAnalysisParameters::IsOwnEqual(const CBakeChartAnalysisParameters& o) const
{
    if (m_nReserved != o.m_nReserved || m_calculation != o.m_calculation || m_windows != o.m_windows ||
        m_groups != o.m_groups || m_targetPoints != o.m_targetPoints || m_targetNotes != o.m_targetNotes ||
        m_probeSelections != o.m_probeSelections || m_probeValues != o.m_probeValues ||
        m_strSourceDescription != o.m_strSourceDescription || m_bShowIsoCureLines != o.m_bShowIsoCureLines ||
        m_isoCureLevels != o.m_isoCureLevels || !(m_cureSchedule == o.m_cureSchedule))
        return false;
    // Curves are compared apart from the other fields, since comparing the vectors would compare
    // addresses and make every cloned curve look different.
    if (m_curves.size() != o.m_curves.size())
        return false;
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        const CObject* a = m_curves[i];
        const CObject* b = o.m_curves[i];
        // Two empty entries match; an empty one against a curve does not.
        if (!a && !b)
            continue;
        if (!a || !b)
            return false;
        // Without an isSame function two present curves count as equal, whatever they contain.
        if (g_curveOps.isSame && !g_curveOps.isSame(a, b))
            return false;
    }
    return true;
}

BOOL CBakeChartAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* own = DYNAMIC_DOWNCAST(CBakeChartAnalysisParameters, other);
    // The cast also yields none for a null argument, so comparing with nothing gives FALSE.
    if (!own || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    return IsOwnEqual(*own) ? TRUE : FALSE;
}

// --- cure windows and groups ---------------------------------------------------

CCureWindow* CBakeChartAnalysisParameters::GetCureWindow(int index)
{
    CheckIndex(index);
    // The pointer leads into the vector. Adding, inserting or removing windows, setting defaults
    // or loading can invalidate it, so do not keep it across such calls.
    return index < GetCureWindowCount() ? &m_windows[static_cast<std::size_t>(index)] : nullptr;
}

const CCureWindow* CBakeChartAnalysisParameters::GetCureWindow(int index) const
{
    CheckIndex(index);
    return index < GetCureWindowCount() ? &m_windows[static_cast<std::size_t>(index)] : nullptr;
}

int CBakeChartAnalysisParameters::AddCureWindow(const CCureWindow& window)
{
    // Windows and groups are edited separately. Adding, inserting or removing a window leaves
    // m_groups alone, so the sizes add up again only after a matching group change or a call of
    // CheckWindowGroups.
    return Append(m_windows, window);
}

int CBakeChartAnalysisParameters::InsertCureWindow(int index, const CCureWindow& window)
{
    return InsertAt(m_windows, index, window);
}

int CBakeChartAnalysisParameters::SetCureWindow(int index, const CCureWindow& window)
{
    return SetAt(m_windows, index, window);
}

int CBakeChartAnalysisParameters::RemoveCureWindow(int index)
{
    return RemoveAt(m_windows, index);
}

void CBakeChartAnalysisParameters::AppendCureWindows(const CBakeChartAnalysisParameters& other)
{
    const std::vector<CCureWindow> windows = other.m_windows;   // other may be this object
    // A vector must not be given a range of itself to insert, hence the copy. Appending an object
    // with 2 windows to itself leaves 4.
    m_windows.insert(m_windows.end(), windows.begin(), windows.end());
}

void CBakeChartAnalysisParameters::CopyCalculationAndCureWindows(const CBakeChartAnalysisParameters& other)
{
    if (&other == this)
        return;
    // Only these two parts are taken over; the memos, curves, probe settings and group sizes of
    // this object remain.
    m_calculation = other.m_calculation;
    m_windows = other.m_windows;
}

int CBakeChartAnalysisParameters::GetCureWindowGroupSize(int index) const
{
    CheckIndex(index);
    return index < GetCureWindowGroupCount() ? m_groups[static_cast<std::size_t>(index)] : 0;
}

int CBakeChartAnalysisParameters::AddCureWindowGroup(int size)
{
    return Append(m_groups, size);
}

int CBakeChartAnalysisParameters::SetCureWindowGroupSize(int index, int size)
{
    return SetAt(m_groups, index, size);
}

int CBakeChartAnalysisParameters::RemoveCureWindowGroup(int index)
{
    return RemoveAt(m_groups, index);
}

void CBakeChartAnalysisParameters::CheckWindowGroups()
{
    // The wider type keeps the sum from overflowing when a loaded record holds very large sizes.
    long long total = 0;
    for (int size : m_groups)
        total += size;
    // With 5 windows the sizes {2, 3} stay as they are, while {2, 2} add up to 4 and are replaced
    // by {1, 1, 1, 1, 1}. The former grouping is then lost, not repaired.
    if (total != GetCureWindowCount())
        m_groups.assign(m_windows.size(), 1);
}

// --- memos -----------------------------------------------------------------------

CMemo* CBakeChartAnalysisParameters::GetTargetPointMemo(int index)
{
    // Unlike the cure window getters, this one answers a negative index with null and does not
    // call CheckIndex. The pointer is good only until the list changes.
    return index >= 0 && index < GetTargetPointMemoCount() ? &m_targetPoints[static_cast<std::size_t>(index)]
                                                           : nullptr;
}

const CMemo* CBakeChartAnalysisParameters::GetTargetPointMemo(int index) const
{
    // Casting const away is harmless here, because the other overload only looks the entry up.
    return const_cast<CBakeChartAnalysisParameters*>(this)->GetTargetPointMemo(index);
}

int CBakeChartAnalysisParameters::AddTargetPointMemo(const CMemo& memo)
{
    return Append(m_targetPoints, memo);
}

int CBakeChartAnalysisParameters::InsertTargetPointMemo(int index, const CMemo& memo)
{
    return InsertAt(m_targetPoints, index, memo);
}

int CBakeChartAnalysisParameters::SetTargetPointMemo(int index, const CMemo& memo)
{
    return SetAt(m_targetPoints, index, memo);
}

int CBakeChartAnalysisParameters::RemoveTargetPointMemo(int index)
{
    return RemoveAt(m_targetPoints, index);
}

CMemo* CBakeChartAnalysisParameters::GetTargetNoteMemo(int index)
{
    return index >= 0 && index < GetTargetNoteMemoCount() ? &m_targetNotes[static_cast<std::size_t>(index)]
                                                          : nullptr;
}

const CMemo* CBakeChartAnalysisParameters::GetTargetNoteMemo(int index) const
{
    return const_cast<CBakeChartAnalysisParameters*>(this)->GetTargetNoteMemo(index);
}

int CBakeChartAnalysisParameters::AddTargetNoteMemo(const CMemo& memo)
{
    return Append(m_targetNotes, memo);
}

int CBakeChartAnalysisParameters::SetTargetNoteMemo(int index, const CMemo& memo)
{
    return SetAt(m_targetNotes, index, memo);
}

int CBakeChartAnalysisParameters::RemoveTargetNoteMemo(int index)
{
    return RemoveAt(m_targetNotes, index);
}

// --- tolerance curves --------------------------------------------------------------

CObject* CBakeChartAnalysisParameters::GetToleranceCurve(int index) const
{
    // Null can mean an index out of range or an entry that is empty. The curve remains owned by
    // the list.
    return index >= 0 && index < GetToleranceCurveCount() ? m_curves[static_cast<std::size_t>(index)] : nullptr;
}

int CBakeChartAnalysisParameters::AddToleranceCurve(CObject* curve)
{
    // The list takes ownership, so the curve must come from new and must not be in any list
    // already, or it would be deleted twice. Null is accepted as an empty entry.
    return Append(m_curves, curve);
}

int CBakeChartAnalysisParameters::SetToleranceCurve(int index, CObject* curve)
{
    // When this returns 0 the curve was not taken over and still belongs to the caller.
    if (index < 0 || index >= GetToleranceCurveCount())
        return 0;
    CObject*& entry = m_curves[static_cast<std::size_t>(index)];
    // Setting the pointer that is already there must not delete it, or the entry would point to a
    // destroyed object.
    if (entry != curve)
        delete entry;
    entry = curve;
    return 1;
}

int CBakeChartAnalysisParameters::DeleteToleranceCurve(int index)
{
    if (index < 0 || index >= GetToleranceCurveCount())
        return 0;
    // Deleting an empty entry does nothing. The curves after this one move down by one index.
    delete m_curves[static_cast<std::size_t>(index)];
    m_curves.erase(m_curves.begin() + index);
    return 1;
}

void CBakeChartAnalysisParameters::DeleteAllToleranceCurves()
{
    for (CObject* curve : m_curves)
        delete curve;
    m_curves.clear();
}

// --- probes ----------------------------------------------------------------------

int CBakeChartAnalysisParameters::GetProbeSelection(int index) const
{
    // A probe without an entry counts as switched on.
    return index >= 0 && index < GetProbeSelectionCount() ? m_probeSelections[static_cast<std::size_t>(index)] : 1;
}

int CBakeChartAnalysisParameters::AddProbeSelection(int value)
{
    return Append(m_probeSelections, value);
}

int CBakeChartAnalysisParameters::SetProbeSelection(int index, int value)
{
    if (index < 0 || index >= GetProbeSelectionCount())
        return 0;
    m_probeSelections[static_cast<std::size_t>(index)] = value;
    return 1;
}

int CBakeChartAnalysisParameters::SetAllProbeSelections(int count, int value)
{
    // A count of 0 or less empties the list. Without the test, -1 would turn into an enormous size
    // in the cast.
    m_probeSelections.assign(static_cast<std::size_t>(count > 0 ? count : 0), value);
    return count;
}

int CBakeChartAnalysisParameters::RemoveProbeSelection(int index)
{
    if (index < 0 || index >= GetProbeSelectionCount())
        return 0;
    m_probeSelections.erase(m_probeSelections.begin() + index);
    return 1;
}

std::uint32_t CBakeChartAnalysisParameters::GetProbeValue(int index) const
{
    CheckIndex(index);
    // Past the end the answer is 1, while entries made by ResetProbeValues hold 0.
    return index < GetProbeValueCount() ? m_probeValues[static_cast<std::size_t>(index)] : 1;
}

int CBakeChartAnalysisParameters::AddProbeValue(std::uint32_t value)
{
    return Append(m_probeValues, value);
}

int CBakeChartAnalysisParameters::SetProbeValue(int index, std::uint32_t value)
{
    return SetAt(m_probeValues, index, value);
}

int CBakeChartAnalysisParameters::ResetProbeValues(int count)
{
    m_probeValues.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0u);
    return count;
}

int CBakeChartAnalysisParameters::RemoveProbeValue(int index)
{
    return RemoveAt(m_probeValues, index);
}

// --- iso-cure lines ----------------------------------------------------------------

double CBakeChartAnalysisParameters::GetIsoCureLevel(int index) const
{
    CheckIndex(index);
    return index < GetIsoCureLevelCount() ? m_isoCureLevels[static_cast<std::size_t>(index)] : 0.0;
}

int CBakeChartAnalysisParameters::AddIsoCureLevel(double level)
{
    return Append(m_isoCureLevels, level);
}

int CBakeChartAnalysisParameters::SetIsoCureLevel(int index, double level)
{
    return SetAt(m_isoCureLevels, index, level);
}

void CBakeChartAnalysisParameters::SetIsoCureLevelCount(int count)
{
    // Existing levels are not kept: {50, 90} with a count of 3 becomes {0, 0, 0}.
    m_isoCureLevels.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0.0);
}

int CBakeChartAnalysisParameters::RemoveIsoCureLevel(int index)
{
    return RemoveAt(m_isoCureLevels, index);
}

// --- stored form ---------------------------------------------------------------------

void CBakeChartAnalysisParameters::Serialize(CArchive& ar)
{
    // Only inside a document: the memos and curves need its storage.
    if (!CModelStorage::StorageOf(ar))
        return;
    // Without a storage this point is not reached: nothing is written or read, the base record
    // included, and no exception is raised. The base record comes first in both directions, as the
    // class record of this kind is expected right after it.
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring())
        StoreOwn(ar);
    else
        LoadOwn(ar);
}

// Writes the parts in the order LoadOwn reads them. A new field belongs at the end, with a raised
// schema and its own schema test in LoadOwn; anywhere else it would shift everything read after
// it.
void CBakeChartAnalysisParameters::StoreOwn(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[48];
    ar.WriteClass(RUNTIME_CLASS(CBakeChartAnalysisParameters));
    ar << m_nReserved;
    m_calculation.Serialize(ar);
    ar << GetCureWindowCount();
    for (CCureWindow& window : m_windows)
        window.Serialize(ar);

    std::unique_ptr<CStructuredStorage> memos;
    // The sub-storage is opened at the first list that has memos and then shared by both lists, so
    // a chart without memos does not open one. The count goes into the archive even when it is 0,
    // because the load expects it.
    auto storeMemos = [&](std::vector<CMemo>& list, const char* prefix) {
        ar << static_cast<int>(list.size());
        if (list.empty())
            return;
        if (!memos)
            memos = CModelStorage::OpenSub(storage, kMemoStorage);
        // A memo that cannot be stored fails the whole store, whereas LoadOwn accepts a missing
        // one and leaves it blank.
        if (!memos)
            AfxThrowArchiveException(CArchiveException::genericException);
        for (std::size_t i = 0; i < list.size(); ++i) {
            MemberName(name, prefix, "Memo%d", static_cast<int>(i));
            if (!CModelStorage::SerializeChild(memos.get(), name, &list[i]))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
    };
    storeMemos(m_targetPoints, "TargetPoint");
    storeMemos(m_targetNotes, "TargetNote");
    // Closes the sub-storage before the rest is written.
    memos.reset();

    // The selections are written although LoadOwn discards their values; it still needs the count
    // and has to step over the entries.
    ar << GetProbeSelectionCount();
    for (int selection : m_probeSelections)
        ar << selection;
    ar << GetProbeValueCount();
    for (std::uint32_t value : m_probeValues)
        ar << value;
    ar << m_bShowIsoCureLines << GetIsoCureLevelCount();
    for (double level : m_isoCureLevels)
        ar << level;
    m_cureSchedule.Serialize(ar);

    // Empty entries are counted but not written.
    ar << GetToleranceCurveCount();
    if (!m_curves.empty()) {
        auto curves = CModelStorage::OpenSub(storage, kCurveStorage);
        if (!curves)
            AfxThrowArchiveException(CArchiveException::genericException);
        for (std::size_t i = 0; i < m_curves.size(); ++i) {
            // The index still advances, so a member's number is its place in the list: {A, empty,
            // B} writes "BakeChartToleranceCurve0" and "BakeChartToleranceCurve2", and B returns
            // to index 2.
            if (!m_curves[i])
                continue;
            MemberName(name, "BakeChart", "ToleranceCurve%d", static_cast<int>(i));
            if (!CModelStorage::SerializeChild(curves.get(), name, m_curves[i]))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
    }
    // The group sizes come last, where LoadOwn reads them for schema 5 only.
    ar << GetCureWindowGroupCount();
    for (int size : m_groups)
        ar << size;
}

// Reads what the record's schema covers: probe values from 2, iso-cure lines and the cure schedule
// from 3, tolerance curves from 4 and window groups from 5. At the first part that is not covered
// it returns, and the remaining fields keep what they held before the load.
void CBakeChartAnalysisParameters::LoadOwn(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[48];
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CBakeChartAnalysisParameters), &schema);
    if (schema < 1 || schema > kBakeChartSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);

    // However the load ends, the groups match the windows read.
    struct GroupCheck
    {
        CBakeChartAnalysisParameters* self;
        // The destructor runs on each early return and also when a read throws. A schema 4 record
        // with 3 windows, loaded into a new object whose groups are {1}, therefore ends with {1,
        // 1, 1}.
        ~GroupCheck() { self->CheckWindowGroups(); }
    } groupCheck{this};

    ar >> m_nReserved;
    m_calculation.Serialize(ar);

    const int windowCount = ReadCount(ar);
    // Windows are added one by one, so when a read fails the list holds just those read
    // completely.
    m_windows.clear();
    for (int i = 0; i < windowCount; ++i) {
        CCureWindow window;
        window.Serialize(ar);
        m_windows.push_back(window);
    }
    // A load that gets this far leaves at least one window: a stored count of 0 is replaced by one
    // spanning 0 to 60000 ms and 0 to 100 degrees. An object stored without windows thus does not
    // come back identical.
    if (windowCount == 0) {
        CCureWindow window;
        for (const auto& [ms, c] : {std::pair{0LL, 0.0}, {60000LL, 0.0}, {0LL, 100.0}, {60000LL, 100.0}})
            window.AddPoint(CTimeMeasurementPair(CMilliseconds(ms), c));
        m_windows.push_back(window);
    }

    std::unique_ptr<CStructuredStorage> memos;
    // Kept apart from the pointer, so that an open that failed for the first list is not tried
    // again for the second.
    bool memosOpened = false;
    auto loadMemos = [&](std::vector<CMemo>& list, const char* prefix) {
        const int count = ReadCount(ar);
        // The list gets its full length before any member is read. If the sub-storage cannot be
        // opened, the right number of blank memos remains and the load goes on.
        list.assign(static_cast<std::size_t>(count), CMemo());
        if (count > 0 && !memosOpened) {
            memos = CModelStorage::OpenSub(storage, kMemoStorage);
            memosOpened = true;
        }
        for (int i = 0; i < count && memos; ++i) {
            // A member that is missing leaves a blank memo in its place.
            CMemo memo;
            MemberName(name, prefix, "Memo%d", i);
            if (CModelStorage::SerializeChild(memos.get(), name, &memo))
                list[static_cast<std::size_t>(i)] = memo;
        }
    };
    loadMemos(m_targetPoints, "TargetPoint");
    loadMemos(m_targetNotes, "TargetNote");
    memos.reset();

    // Every probe is switched on after a load.
    const int selections = ReadCount(ar);
    // The stored values have to be read although they are not used, since otherwise the next count
    // would be taken from the middle of them. Stored {0, 1, 0} becomes {1, 1, 1}.
    for (int i = 0, ignored = 0; i < selections; ++i)
        ar >> ignored;
    m_probeSelections.assign(static_cast<std::size_t>(selections), 1);

    if (schema < 2)
        return;
    const int values = ReadCount(ar);
    m_probeValues.assign(static_cast<std::size_t>(values), 0u);
    for (std::uint32_t& value : m_probeValues)
        ar >> value;

    if (schema < 3)
        return;
    ar >> m_bShowIsoCureLines;
    const int levels = ReadCount(ar);
    m_isoCureLevels.assign(static_cast<std::size_t>(levels), 0.0);
    for (double& level : m_isoCureLevels)
        ar >> level;
    // Read into a separate object, so that a failed read leaves the present schedule unchanged.
    CCureSchedule schedule(1);
    schedule.Serialize(ar);
    m_cureSchedule = schedule;

    if (schema < 4)
        return;
    const int curveCount = ReadCount(ar);
    // The curves held so far must be deleted first, because assign would overwrite the pointers
    // and leak them.
    DeleteAllToleranceCurves();
    m_curves.assign(static_cast<std::size_t>(curveCount), nullptr);
    if (curveCount > 0) {
        auto curves = CModelStorage::OpenSub(storage, kCurveStorage);
        // The lookup by name is needed only without a create function. If it finds nothing either,
        // the loop does not run and all entries stay empty, without an error.
        CRuntimeClass* curveClass = g_curveOps.create ? nullptr : CRuntimeClass::FromName(kToleranceCurveClass);
        for (int i = 0; i < curveCount && curves && (g_curveOps.create || curveClass); ++i) {
            // An entry stored empty has no member and stays empty.
            std::unique_ptr<CObject> curve(g_curveOps.create ? g_curveOps.create() : curveClass->CreateObject());
            MemberName(name, "BakeChart", "ToleranceCurve%d", i);
            // The list takes the curve over only after it was read. Otherwise the unique_ptr
            // deletes it and the entry stays empty, so the count and the other indexes still hold.
            if (curve && CModelStorage::SerializeChild(curves.get(), name, curve.get()))
                m_curves[static_cast<std::size_t>(i)] = curve.release();
        }
    }

    if (schema < 5)
        return;
    const int groups = ReadCount(ar);
    // The sizes are taken as stored; when the function ends, groupCheck replaces them if they do
    // not add up to the window count.
    m_groups.assign(static_cast<std::size_t>(groups), 0);
    for (int& size : m_groups)
        ar >> size;
}
