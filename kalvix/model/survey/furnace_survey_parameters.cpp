/*
 * Holds the settings of a furnace survey, copies and compares them, and moves them to and from an
 * archive. Set points are held by value, while class specifications and the per-run probe lists
 * are heap objects owned through raw pointers, so copying, loading and destruction go through the
 * methods that clear them. The probe lists treat a missing entry as selected, which lets empty
 * lists stand for whole runs. Removing or replacing set points can leave the selected index
 * outside the list until FixSelectedSetPoint has run. A setting added here has to be carried
 * through CopyOwnFieldsFrom, IsEqual and both halves of Serialize.
 */
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include "kalvix/model/model_units_internal.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <memory>

// VERSIONABLE_SCHEMA makes the archive hand an older schema number to Serialize instead of
// rejecting it there. The 11 has to rise together with the constant below whenever a field is
// added to the stored form.
IMPLEMENT_SERIAL(CFurnaceSurveyAnalysisParameters, CAnalysisParameters, 11 | VERSIONABLE_SCHEMA)

namespace {

// Highest schema that Serialize accepts on loading; it must equal the number given to
// IMPLEMENT_SERIAL, or objects just written would be refused or unknown ones let in.
constexpr int kFurnaceSurveyParametersSchema = 11;

}  // namespace

CFurnaceSurveyAnalysisParameters::CFurnaceSurveyAnalysisParameters()
{
    m_nType = kTypeCode;
}

CFurnaceSurveyAnalysisParameters::CFurnaceSurveyAnalysisParameters(const CFurnaceSurveyAnalysisParameters& other)
    : CAnalysisParameters(other)
{
    CopyOwnFieldsFrom(other);
}

CFurnaceSurveyAnalysisParameters& CFurnaceSurveyAnalysisParameters::operator=(
    const CFurnaceSurveyAnalysisParameters& other)
{
    // Without this check a self-assignment would clear the owned lists in CopyOwnFieldsFrom before
    // reading them.
    if (this == &other)
        return *this;
    CopyBaseFrom(other);
    CopyOwnFieldsFrom(other);
    return *this;
}

// The vectors hold raw pointers, so their own destructors would free just the pointers and not the
// objects behind them.
CFurnaceSurveyAnalysisParameters::~CFurnaceSurveyAnalysisParameters()
{
    ClearClassSpecifications();
    ClearProbeSelection();
}

// Copies what this class adds to its base; the base part is copied separately by the callers. The
// owned lists are cleared and rebuilt as deep copies, so the two objects never share a
// specification or a probe list. The argument must not be this object.
void CFurnaceSurveyAnalysisParameters::CopyOwnFieldsFrom(const CFurnaceSurveyAnalysisParameters& other)
{
    m_setPoints = other.m_setPoints;
    m_nCheckFlags = other.m_nCheckFlags;
    m_minimumSurveyTime = other.m_minimumSurveyTime;
    m_nSelectedSetPoint = other.m_nSelectedSetPoint;
    m_nStabiliseByTime = other.m_nStabiliseByTime;
    m_stabiliseByTimeTime = other.m_stabiliseByTimeTime;
    m_nStabiliseByTempProbeCount = other.m_nStabiliseByTempProbeCount;
    m_stabiliseByTempBand = other.m_stabiliseByTempBand;
    m_stabiliseByTempTime = other.m_stabiliseByTempTime;
    ClearClassSpecifications();
    for (const CFurnaceClassSpecification* specification : other.m_classSpecifications)
        AddClassSpecification(specification);
    m_nApproachBandMode = other.m_nApproachBandMode;
    m_approachBand = other.m_approachBand;
    m_nOvershootCheck = other.m_nOvershootCheck;
    m_nShowApproachStart = other.m_nShowApproachStart;
    ClearProbeSelection();
    // A null list becomes an empty one, which IsProbeSelected answers in the same way: selected.
    for (const ByteList* list : other.m_probeSelection)
        m_probeSelection.push_back(new ByteList(list ? *list : ByteList()));
    m_nReportFlags = other.m_nReportFlags;
    m_nAdvancedStabilisation = other.m_nAdvancedStabilisation;
    m_nIncludeToleranceInFurnaceClass = other.m_nIncludeToleranceInFurnaceClass;
}

// The base part goes through CopyTo and the rest through CopyOwnFieldsFrom. The new object belongs
// to the caller.
CAnalysisParameters* CFurnaceSurveyAnalysisParameters::Clone() const
{
    auto* copy = new CFurnaceSurveyAnalysisParameters;
    CAnalysisParameters::CopyTo(copy);
    copy->CopyOwnFieldsFrom(*this);
    return copy;
}

// Compares settings by value, with sizes checked before elements so that the loops can index both
// lists. The selected set point counts too, so two surveys that differ just in the selection are
// unequal.
BOOL CFurnaceSurveyAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    // The cast gives null for a null argument as well as for parameters of another kind, so both
    // are unequal here and different in IsDifferent.
    const auto* o = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(other);
    if (!o || !IsBaseEqual(*o))
        return FALSE;
    if (m_nCheckFlags != o->m_nCheckFlags || m_setPoints.size() != o->m_setPoints.size())
        return FALSE;
    for (std::size_t i = 0; i < m_setPoints.size(); ++i)
        if (!m_setPoints[i].IsEqual(o->m_setPoints[i]))
            return FALSE;
    if (m_minimumSurveyTime != o->m_minimumSurveyTime || m_nSelectedSetPoint != o->m_nSelectedSetPoint)
        return FALSE;
    if (m_nStabiliseByTime != o->m_nStabiliseByTime || m_stabiliseByTimeTime != o->m_stabiliseByTimeTime ||
        m_nStabiliseByTempProbeCount != o->m_nStabiliseByTempProbeCount ||
        m_stabiliseByTempBand != o->m_stabiliseByTempBand || m_stabiliseByTempTime != o->m_stabiliseByTempTime)
        return FALSE;
    if (m_classSpecifications.size() != o->m_classSpecifications.size())
        return FALSE;
    for (std::size_t i = 0; i < m_classSpecifications.size(); ++i) {
        const CFurnaceClassSpecification* a = m_classSpecifications[i];
        const CFurnaceClassSpecification* b = o->m_classSpecifications[i];
        // Owned objects are compared by content, since a copy has other addresses. A null entry
        // makes the two unequal, even against another null.
        if (!a || !b || !a->IsEqual(b))
            return FALSE;
    }
    if (m_nApproachBandMode != o->m_nApproachBandMode || m_approachBand != o->m_approachBand ||
        m_nOvershootCheck != o->m_nOvershootCheck || m_nShowApproachStart != o->m_nShowApproachStart)
        return FALSE;
    if (m_probeSelection.size() != o->m_probeSelection.size())
        return FALSE;
    for (std::size_t i = 0; i < m_probeSelection.size(); ++i) {
        const ByteList* a = m_probeSelection[i];
        const ByteList* b = o->m_probeSelection[i];
        if (!a || !b || *a != *b)
            return FALSE;
    }
    return m_nReportFlags == o->m_nReportFlags && m_nAdvancedStabilisation == o->m_nAdvancedStabilisation &&
           m_nIncludeToleranceInFurnaceClass == o->m_nIncludeToleranceInFurnaceClass;
}

BOOL CFurnaceSurveyAnalysisParameters::IsDifferent(const CAnalysisParameters* other) const
{
    return !IsEqual(other);
}

// ---------------------------------------------------------------------------
// Set points

CFurnaceSurveyAnalysisSetPoint* CFurnaceSurveyAnalysisParameters::GetSetPoint(int index)
{
    if (index < 0 || index >= GetSetPointCount())
        return nullptr;
    // The pointer leads into the vector's storage, so adding, removing or replacing set points can
    // invalidate it; fetch it again after such a change.
    return &m_setPoints[static_cast<std::size_t>(index)];
}

const CFurnaceSurveyAnalysisSetPoint* CFurnaceSurveyAnalysisParameters::GetSetPoint(int index) const
{
    return const_cast<CFurnaceSurveyAnalysisParameters*>(this)->GetSetPoint(index);
}

// Stores a copy and answers a pointer to it, good until the list changes again.
CFurnaceSurveyAnalysisSetPoint* CFurnaceSurveyAnalysisParameters::AddSetPoint(
    const CFurnaceSurveyAnalysisSetPoint& setPoint)
{
    m_setPoints.push_back(setPoint);
    return &m_setPoints.back();
}

// Set points after the index move down by one, and the selection is left alone. Callers that rely
// on the selection call FixSelectedSetPoint afterwards. An index out of range changes nothing.
void CFurnaceSurveyAnalysisParameters::RemoveSetPoint(int index)
{
    if (index < 0 || index >= GetSetPointCount())
        return;
    m_setPoints.erase(m_setPoints.begin() + index);
}

void CFurnaceSurveyAnalysisParameters::RemoveMarkedSetPoints()
{
    // Runs from the end because erasing shifts the later elements down. With 1 and 2 marked out of
    // four, 2 goes first and 1 keeps its index; a forward loop would erase 1 and then step over
    // the old 2.
    for (int i = GetSetPointCount() - 1; i >= 0; --i)
        if (m_setPoints[static_cast<std::size_t>(i)].m_nRemovable != 0)
            m_setPoints.erase(m_setPoints.begin() + i);
    FixSelectedSetPoint();
}

// With three set points a selection of 5 becomes 2 and -1 becomes 0; with an empty list it becomes
// -1, whatever it was.
void CFurnaceSurveyAnalysisParameters::FixSelectedSetPoint()
{
    const int count = GetSetPointCount();
    if (count == 0)
        m_nSelectedSetPoint = -1;
    else if (m_nSelectedSetPoint < 0)
        m_nSelectedSetPoint = 0;
    else if (m_nSelectedSetPoint >= count)
        m_nSelectedSetPoint = count - 1;
}

int CFurnaceSurveyAnalysisParameters::AreSetPointsInOrder(int ascending) const
{
    // The starting value lies at the far end of the range so that the first set point passes:
    // absolute zero when ascending, 5000 °C when descending. A descending list starting above 5000
    // °C would therefore count as out of order.
    double previous = ascending ? -273.15 : 5000.0;
    for (const CFurnaceSurveyAnalysisSetPoint& setPoint : m_setPoints) {
        const double t = setPoint.GetSetPointTemperature().GetCelsius();
        // Equal neighbours are accepted: 500, 500, 600 is in ascending order. An empty list is in
        // order both ways.
        if (ascending ? t < previous : t > previous)
            return 0;
        previous = t;
    }
    return 1;
}

// Answers 0 for an empty list and leaves both outputs untouched, so the caller must check the
// result before using them.
int CFurnaceSurveyAnalysisParameters::GetSetPointTemperatureRange(CDegreesC& lowest, CDegreesC& highest) const
{
    if (m_setPoints.empty())
        return 0;
    lowest = highest = m_setPoints.front().GetSetPointTemperature();
    for (const CFurnaceSurveyAnalysisSetPoint& setPoint : m_setPoints) {
        const CDegreesC t = setPoint.GetSetPointTemperature();
        if (t < lowest)
            lowest = t;
        if (t > highest)
            highest = t;
    }
    return 1;
}

int CFurnaceSurveyAnalysisParameters::GetLimitRange(CDegreesC& lowest, CDegreesC& highest) const
{
    if (m_setPoints.empty())
        return 0;
    // Seeds both outputs from the first set point, so no artificial start value can end up in the
    // result.
    m_setPoints.front().GetLimits(lowest, highest);
    for (const CFurnaceSurveyAnalysisSetPoint& setPoint : m_setPoints) {
        CDegreesC lower;
        CDegreesC upper;
        setPoint.GetLimits(lower, upper);
        // Lowest and highest are tracked apart and may come from different set points: limits of
        // 490 to 510 and 595 to 605 give 490 to 605.
        if (lower < lowest)
            lowest = lower;
        if (upper > highest)
            highest = upper;
    }
    return 1;
}

CZoom* CFurnaceSurveyAnalysisParameters::CreateSetPointZoom(int index) const
{
    const CFurnaceSurveyAnalysisSetPoint* setPoint = GetSetPoint(index);
    if (!setPoint)
        return nullptr;
    return new CZoom(setPoint->GetStartTime(), setPoint->GetEndTime(), 0.0, 0.0);
}

void CopySetPoints(const CFurnaceSurveyAnalysisParameters* source, CFurnaceSurveyAnalysisParameters* target)
{
    // Source and target being the same must be caught here, since clearing the target would empty
    // the source before the loop.
    if (!source || !target || source == target)
        return;
    target->ClearSetPoints();
    for (int i = 0; i < source->GetSetPointCount(); ++i)
        target->AddSetPoint(*source->GetSetPoint(i));
    target->FixSelectedSetPoint();
}

// ---------------------------------------------------------------------------
// Checks and settings

int CFurnaceSurveyAnalysisParameters::HasActiveChecks() const
{
    // Alarm parameters kept by the base class also count, so the answer can be 1 with all check
    // flags off.
    if (m_nCheckFlags != 0)
        return 1;
    return HasActiveAlarmParameters() ? 1 : 0;
}

void CFurnaceSurveyAnalysisParameters::GetStabilisationCriteria(int& count, CDegreesC& band, CMilliseconds& time,
                                                                int setPointIndex) const
{
    // The index matters just while advanced stabilisation is on. With it off, or with an index
    // such as -1 that names no set point, the pointer is null and the survey-wide values are used.
    const CFurnaceSurveyAnalysisSetPoint* setPoint = m_nAdvancedStabilisation ? GetSetPoint(setPointIndex) : nullptr;
    if (setPoint) {
        count = setPoint->m_nStabilisationProbeCount;
        band = setPoint->GetStabilisationBand();
        time = setPoint->GetStabilisationTime();
        return;
    }
    count = m_nStabiliseByTempProbeCount;
    band = m_stabiliseByTempBand;
    time = m_stabiliseByTempTime;
}

void CFurnaceSurveyAnalysisParameters::SetStabilisationCriteria(int count, const CDegreesC& band,
                                                                const CMilliseconds& time, int setPointIndex)
{
    // Chooses the destination by the same rule as GetStabilisationCriteria, so a read with the
    // same index returns what was written. An index out of range therefore writes the survey-wide
    // values instead of being ignored.
    CFurnaceSurveyAnalysisSetPoint* setPoint = m_nAdvancedStabilisation ? GetSetPoint(setPointIndex) : nullptr;
    if (setPoint) {
        setPoint->m_nStabilisationProbeCount = count;
        setPoint->SetAdvancedStabilizeByTempTemp(band);
        setPoint->SetAdvancedStabilizeByTempTime(time);
        return;
    }
    m_nStabiliseByTempProbeCount = count;
    m_stabiliseByTempBand = band;
    m_stabiliseByTempTime = time;
}

// The same 5 °C for either display, equal to the member's initial value.
CDegreesC CFurnaceSurveyAnalysisParameters::GetDefaultStabilisationBand(int /*celsiusDisplay*/)
{
    return Celsius(5.0);
}

// The value depends on the display: 55.0 °C for a non-zero argument, 55.6 °C for zero. A new
// object starts at 55.0 °C regardless, so the other default has to be set by the caller.
CDegreesC CFurnaceSurveyAnalysisParameters::GetDefaultApproachBand(int celsiusDisplay)
{
    return Celsius(celsiusDisplay ? 55.0 : 55.6);
}

CMilliseconds GetMinimumSurveyTimeUpperBound()
{
    // 18000000 ms is five hours.
    return CMilliseconds(18000000);
}

CMilliseconds GetMinimumSurveyTimeLowerBound()
{
    // Five seconds.
    return CMilliseconds(5000);
}

CMilliseconds GetDefaultMinimumSurveyTime()
{
    // 1800000 ms is 30 minutes, the same as the initial value of m_minimumSurveyTime in the
    // header; change both together.
    return CMilliseconds(1800000);
}

// ---------------------------------------------------------------------------
// Class specifications

void CFurnaceSurveyAnalysisParameters::AddClassSpecification(const CFurnaceClassSpecification* specification)
{
    // Null is dropped, so this method never puts an empty entry in the list.
    if (!specification)
        return;
    // The smart pointer frees the new object if CopyFrom throws.
    auto copy = std::make_unique<CFurnaceClassSpecification>();
    copy->CopyFrom(*specification);
    m_classSpecifications.push_back(copy.release());
}

// The specification can be changed through the pointer but remains owned here: callers must not
// delete it, and it is gone after ClearClassSpecifications, an assignment or a load that replaces
// the list.
CFurnaceClassSpecification* CFurnaceSurveyAnalysisParameters::GetClassSpecification(int index) const
{
    if (index < 0 || index >= GetClassSpecificationCount())
        return nullptr;
    return m_classSpecifications[static_cast<std::size_t>(index)];
}

void CFurnaceSurveyAnalysisParameters::ClearClassSpecifications()
{
    for (CFurnaceClassSpecification* specification : m_classSpecifications)
        delete specification;
    m_classSpecifications.clear();
}

// ---------------------------------------------------------------------------
// Probe selection

const CFurnaceSurveyAnalysisParameters::ByteList* CFurnaceSurveyAnalysisParameters::RunList(int run) const
{
    if (run < 0 || run >= GetProbeSelectionRunCount())
        return nullptr;
    return m_probeSelection[static_cast<std::size_t>(run)];
}

int CFurnaceSurveyAnalysisParameters::IsProbeSelected(int run, int probe) const
{
    const ByteList* list = RunList(run);
    // No list, or a list too short for the probe, means selected. A run with an empty list thus
    // takes part with all its probes.
    if (!list || probe < 0 || probe >= static_cast<int>(list->size()))
        return 1;
    return (*list)[static_cast<std::size_t>(probe)];
}

// Changes existing entries only; a probe beyond the list is ignored and goes on counting as
// selected, so size the list first with ResetProbeSelection or FitRunProbeSelection. The value is
// kept in one byte, so it should lie within 0 to 255.
void CFurnaceSurveyAnalysisParameters::SetProbeSelected(int run, int probe, int value)
{
    ByteList* list = const_cast<ByteList*>(RunList(run));
    if (!list || probe < 0 || probe >= static_cast<int>(list->size()))
        return;
    (*list)[static_cast<std::size_t>(probe)] = static_cast<std::uint8_t>(value);
}

int CFurnaceSurveyAnalysisParameters::GetRunProbeCount(int run) const
{
    const ByteList* list = RunList(run);
    return list ? static_cast<int>(list->size()) : 0;
}

// Counts entries, whether selected or not: lists of 8, 0 and 4 probes give 12.
int CFurnaceSurveyAnalysisParameters::GetProbeSelectionTotal() const
{
    int total = 0;
    for (const ByteList* list : m_probeSelection)
        if (list)
            total += static_cast<int>(list->size());
    return total;
}

// Discards the previous selection and gives each run an empty list, so every probe counts as
// selected until lists are filled and entries cleared.
void CFurnaceSurveyAnalysisParameters::CreateProbeSelection(int runCount)
{
    ClearProbeSelection();
    for (int i = 0; i < runCount; ++i)
        m_probeSelection.push_back(new ByteList);
}

void CFurnaceSurveyAnalysisParameters::ResetProbeSelection(int run, int probeCount)
{
    ByteList* list = const_cast<ByteList*>(RunList(run));
    if (!list)
        return;
    // Earlier choices for the run are lost, as all entries become 1; FitRunProbeSelection is the
    // one that keeps them. A negative count gives an empty list.
    list->assign(static_cast<std::size_t>(probeCount > 0 ? probeCount : 0), 1);
}

void CFurnaceSurveyAnalysisParameters::FitProbeSelection(int runCount)
{
    // Runs are dropped from the end, so the remaining ones keep their index. The clamp to 0 also
    // ends the loop: with a runCount of -1 and no clamp, an empty list would still be "too long"
    // and the removal of run -1 would do nothing, forever.
    while (GetProbeSelectionRunCount() > std::max(runCount, 0))
        RemoveProbeSelectionRun(GetProbeSelectionRunCount() - 1);
    while (GetProbeSelectionRunCount() < runCount)
        m_probeSelection.push_back(new ByteList);
}

void CFurnaceSurveyAnalysisParameters::FitRunProbeSelection(int run, int probeCount)
{
    // Entries 1, 0, 1 fitted to five probes become 1, 0, 1, 1, 1, and fitted to two become 1, 0.
    if (ByteList* list = const_cast<ByteList*>(RunList(run)))
        list->resize(static_cast<std::size_t>(std::max(probeCount, 0)), 1);
}

// Takes the probe's place out of the list, so later probes move down one index. This suits a probe
// that has itself gone; to merely deselect one, use SetProbeSelected with 0.
void CFurnaceSurveyAnalysisParameters::RemoveProbeSelectionEntry(int run, int probe)
{
    ByteList* list = const_cast<ByteList*>(RunList(run));
    if (!list || probe < 0 || probe >= static_cast<int>(list->size()))
        return;
    list->erase(list->begin() + probe);
}

void CFurnaceSurveyAnalysisParameters::RemoveProbeSelectionRun(int run)
{
    if (run < 0 || run >= GetProbeSelectionRunCount())
        return;
    // The list is deleted before its pointer is erased, as erasing alone would lose it. Later runs
    // move down one index.
    delete m_probeSelection[static_cast<std::size_t>(run)];
    m_probeSelection.erase(m_probeSelection.begin() + run);
}

void CFurnaceSurveyAnalysisParameters::ClearProbeSelection()
{
    for (ByteList* list : m_probeSelection)
        delete list;
    m_probeSelection.clear();
}

// ---------------------------------------------------------------------------
// Stored form

void CFurnaceSurveyAnalysisParameters::Serialize(CArchive& ar)
{
    // The base part comes first in both directions. From here on the write order and the read
    // order below must match field by field, as the values carry no names in the archive.
    CAnalysisParameters::Serialize(ar);

    if (ar.IsStoring()) {
        // Writes the class with its schema number, which the loading half reads back to learn
        // which fields follow.
        ar.SerializeClass(RUNTIME_CLASS(CFurnaceSurveyAnalysisParameters));
        ar << GetSetPointCount();
        for (CFurnaceSurveyAnalysisSetPoint& setPoint : m_setPoints)
            setPoint.Serialize(ar);
        ar << m_minimumSurveyTime << m_nCheckFlags;
        ar << m_nStabiliseByTime << m_stabiliseByTimeTime;
        ar << m_nStabiliseByTempProbeCount << m_stabiliseByTempBand << m_stabiliseByTempTime;
        ar << GetClassSpecificationCount();
        for (CFurnaceClassSpecification* specification : m_classSpecifications) {
            // Stands in for a null entry, so that as many specifications are written as the count
            // before them promised.
            CFurnaceClassSpecification empty;
            (specification ? specification : &empty)->Serialize(ar);
        }
        ar << m_nApproachBandMode << m_approachBand;
        ar << GetProbeSelectionRunCount();
        for (const ByteList* list : m_probeSelection) {
            const int count = list ? static_cast<int>(list->size()) : 0;
            // The count is written even when it is 0, so each run keeps its place and an empty
            // list loads as an empty list.
            ar << count;
            if (count > 0)
                ar.Write(list->data(), static_cast<UINT>(count));
        }
        ar << m_nReportFlags << m_nShowApproachStart << m_nAdvancedStabilisation;
        ar << m_nIncludeToleranceInFurnaceClass << m_nOvershootCheck;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFurnaceSurveyAnalysisParameters), &schema);
    // A schema above 11 may hold fields this code cannot place, and reading on would misinterpret
    // everything after them.
    if (schema < 1 || schema > static_cast<UINT>(kFurnaceSurveyParametersSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);

    int count = 0;
    ar >> count;
    // The count comes from the archive, so it goes through CheckCount before it sizes the list;
    // the other counts below do the same.
    count = CModelStorage::CheckCount(count);
    m_setPoints.assign(static_cast<std::size_t>(count), CFurnaceSurveyAnalysisSetPoint());
    for (CFurnaceSurveyAnalysisSetPoint& slot : m_setPoints) {
        // Each set point is read into a fresh object and copied to its slot once complete, so a
        // read that throws leaves that slot at its defaults.
        CFurnaceSurveyAnalysisSetPoint setPoint;
        setPoint.Serialize(ar);
        slot = setPoint;
    }
    ar >> m_minimumSurveyTime;
    // From here each block is read only if the stored schema already had it. Skipped fields keep
    // the value the object held, which for a newly constructed one is the default: a schema 4
    // archive leaves the approach band mode at 1.
    if (schema >= 2)
        ar >> m_nCheckFlags;
    if (schema >= 3) {
        ar >> m_nStabiliseByTime >> m_stabiliseByTimeTime;
        ar >> m_nStabiliseByTempProbeCount >> m_stabiliseByTempBand >> m_stabiliseByTempTime;
    }
    if (schema >= 4) {
        // Loading appends, so entries already held must be released first. An archive below schema
        // 4 skips this and leaves them in place.
        ClearClassSpecifications();
        ar >> count;
        count = CModelStorage::CheckCount(count);
        for (int i = 0; i < count; ++i) {
            // Owned by the smart pointer until it is fully read, so a Serialize that throws does
            // not leak it.
            auto specification = std::make_unique<CFurnaceClassSpecification>();
            specification->Serialize(ar);
            m_classSpecifications.push_back(specification.release());
        }
    }
    if (schema >= 5)
        ar >> m_nApproachBandMode >> m_approachBand;
    if (schema >= 6) {
        ClearProbeSelection();
        ar >> count;
        count = CModelStorage::CheckCount(count);
        for (int i = 0; i < count; ++i) {
            int bytes = 0;
            ar >> bytes;
            bytes = CModelStorage::CheckCount(bytes);
            auto list = std::make_unique<ByteList>(static_cast<std::size_t>(bytes));
            // Read reports a short count at the end of the data instead of throwing, so the
            // comparison turns a truncated list into an exception.
            if (bytes > 0 && ar.Read(list->data(), static_cast<UINT>(bytes)) != static_cast<UINT>(bytes))
                AfxThrowArchiveException(CArchiveException::endOfFile);
            m_probeSelection.push_back(list.release());
        }
    }
    if (schema >= 7)
        ar >> m_nReportFlags;
    if (schema >= 8)
        ar >> m_nShowApproachStart;
    // The approach start is only reported separately while the approach
    // band is off.
    if (m_nApproachBandMode != 0)
        m_nShowApproachStart = 0;
    if (schema >= 9)
        ar >> m_nAdvancedStabilisation;
    if (schema >= 10)
        ar >> m_nIncludeToleranceInFurnaceClass;
    // Last in the stored form because it arrived with the highest schema; a further field goes
    // after it, under its own schema test.
    if (schema >= 11)
        ar >> m_nOvershootCheck;
}
