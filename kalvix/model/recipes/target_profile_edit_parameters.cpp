/*
 * Keeps an ordered list of owned regions that together describe a target temperature profile, and
 * answers questions about times, slopes and liquidus crossings on it. No region stores its start
 * time: every time query walks the list from the front and adds up durations, passing over null
 * entries and the reflow region, which only supplies the liquidus level. In storage the texts, the
 * count and the creation method go into the archive, while each region gets its own stream in a
 * "Regions" sub-storage. Loading therefore first peeks into a stream to learn which class to
 * create, then reads the stream again into the new object.
 */
#include "kalvix/model/recipes/target_profile_edit_parameters.h"

#include "kalvix/model/probes/buffer_access_mem_file.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/region.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cfloat>
#include <cmath>
#include <memory>

// The schema number is also the upper limit that Serialize accepts on loading, so the two must be
// raised together.
IMPLEMENT_SERIAL(CTargetProfileEditParameters, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

// All time sums use this one test, so that start times, total duration and crossings stay on the
// same time axis.
bool TakesTime(const CRegion* region)
{
    return region && region->GetKind() != CRegion::kindReflow;
}

const CSlopeRegion* AsSlope(const CRegion* region)
{
    return region && region->IsKindOf(RUNTIME_CLASS(CSlopeRegion)) ? static_cast<const CSlopeRegion*>(region)
                                                                    : nullptr;
}

// The time at which the straight line from (start, from) to (start +
// duration, to) reaches level; false when it cannot be solved.
bool CrossingTime(long long start, long long duration, double from, double to, double level, long long& time)
{
    // A flat line would divide by zero below.
    if (to == from)
        return false;
    // For example, with start 60000, duration 40000 and a line from 150 to 250, level 217 gives 67
    // * 40000 / 100 = 26800, so time is 86800. The result is not limited to the line's own
    // stretch; callers check that with Encloses first.
    const double offset = (level - from) * static_cast<double>(duration) / (to - from);
    // Nearly equal ends can overflow the quotient, and converting an infinite value to an integer
    // is undefined.
    if (!std::isfinite(offset))
        return false;
    time = start + static_cast<long long>(std::trunc(offset));
    return true;
}

// Works for rising and falling lines alike, and both ends count as inside.
bool Encloses(double a, double b, double level)
{
    return std::fmin(a, b) <= level && level <= std::fmax(a, b);
}

// The index is the region's position in the list. Storing and loading both build the name here, so
// changing the format makes stored regions unfindable.
CString RegionStreamName(int index)
{
    CString name;
    name.Format("Region%d", index);
    return name;
}

}  // namespace

CTargetProfileEditParameters::CTargetProfileEditParameters()
{
    // A new object starts with a reflow region, so GetReflowRegion has something to return;
    // Serialize has to clear it before loading.
    m_regions.push_back(new CReflowRegion);
}

CTargetProfileEditParameters::CTargetProfileEditParameters(const CTargetProfileEditParameters& other) : CObject()
{
    *this = other;
}

CTargetProfileEditParameters& CTargetProfileEditParameters::operator=(const CTargetProfileEditParameters& other)
{
    // Without this check, self-assignment would delete the very regions it is about to clone.
    if (this == &other)
        return *this;
    m_strText1 = other.m_strText1;
    m_strText2 = other.m_strText2;
    m_strText3 = other.m_strText3;
    RemoveAllRegions();
    // Regions are cloned because each object deletes its own. Null entries and failed clones are
    // left out, so the copy can be shorter and later indices can shift.
    for (const CRegion* region : other.m_regions)
        if (region)
            if (CRegion* copy = region->Clone())
                m_regions.push_back(copy);
    m_nCreationMethod = other.m_nCreationMethod;
    return *this;
}

CTargetProfileEditParameters::~CTargetProfileEditParameters()
{
    RemoveAllRegions();
}

// The list takes ownership and deletes the region later, so it must come from new. On -1 the
// region still belongs to the caller.
int CTargetProfileEditParameters::AddRegion(CRegion* region)
{
    if (!region)
        return -1;
    m_regions.push_back(region);
    return GetRegionCount() - 1;
}

// An index at or past the end appends. Ownership passes as in AddRegion, and a null region or
// negative index leaves the list unchanged.
int CTargetProfileEditParameters::InsertRegion(CRegion* region, int index)
{
    if (!region || index < 0)
        return -1;
    if (index >= GetRegionCount())
        m_regions.push_back(region);
    else
        m_regions.insert(m_regions.begin() + index, region);
    return index;
}

bool CTargetProfileEditParameters::RemoveRegion(int index)
{
    if (index < 0 || index >= GetRegionCount() || !m_regions[static_cast<std::size_t>(index)])
        return false;
    delete m_regions[static_cast<std::size_t>(index)];
    m_regions.erase(m_regions.begin() + index);
    return true;
}

void CTargetProfileEditParameters::RemoveAllRegions()
{
    for (CRegion* region : m_regions)
        delete region;
    m_regions.clear();
}

CRegion* CTargetProfileEditParameters::GetRegion(int index) const
{
    if (index < 0 || index >= GetRegionCount())
        return nullptr;
    return m_regions[static_cast<std::size_t>(index)];
}

// Returns the first match. The class is checked besides the kind because the static cast relies on
// it.
CReflowRegion* CTargetProfileEditParameters::GetReflowRegion() const
{
    for (CRegion* region : m_regions)
        if (region && region->GetKind() == CRegion::kindReflow && region->IsKindOf(RUNTIME_CLASS(CReflowRegion)))
            return static_cast<CReflowRegion*>(region);
    return nullptr;
}

CMilliseconds CTargetProfileEditParameters::GetTotalDuration() const
{
    long long total = 0;
    for (const CRegion* region : m_regions)
        if (TakesTime(region))
            total += region->GetRegionDuration().GetMilliseconds();
    return CMilliseconds(total);
}

// With durations 60000, a reflow region and 30000, indices 1 and 2 both start at 60000, since the
// reflow region takes no time. start is untouched when the index is out of range.
bool CTargetProfileEditParameters::GetRegionStartTime(int index, CMilliseconds& start) const
{
    if (index < 0 || index >= GetRegionCount())
        return false;
    long long total = 0;
    for (int i = 0; i < index; ++i)
        if (TakesTime(m_regions[static_cast<std::size_t>(i)]))
            total += m_regions[static_cast<std::size_t>(i)]->GetRegionDuration().GetMilliseconds();
    start = CMilliseconds(total);
    return true;
}

int CTargetProfileEditParameters::FindRegionAtTime(const CMilliseconds& time) const
{
    const long long t = time.GetMilliseconds();
    long long start = 0;
    for (int i = 0; i < GetRegionCount(); ++i) {
        const CRegion* region = m_regions[static_cast<std::size_t>(i)];
        if (!TakesTime(region))
            continue;
        const long long end = start + region->GetRegionDuration().GetMilliseconds();
        // Both ends are inclusive, so a time on a shared border belongs to the earlier region:
        // with two regions of 60000 each, 60000 finds the first. Negative times and times past the
        // end give -1.
        if (start <= t && t <= end)
            return i;
        start = end;
    }
    return -1;
}

// Makes two passes with one running index and start time: the first finds where the profile
// reaches the liquidus, the second goes on from the next region to find where it comes down. The
// times are reset and may be written even when the result is false; the region indices are set
// only on success.
bool CTargetProfileEditParameters::GetLiquidusCrossings(CMilliseconds& riseTime, CMilliseconds& fallTime,
                                                        int& riseRegion, int& fallRegion) const
{
    const CReflowRegion* reflow = GetReflowRegion();
    if (!reflow || GetRegionCount() < 3)
        return false;
    riseTime = CMilliseconds(0);
    fallTime = CMilliseconds(0);
    const double level = reflow->m_liquidus.GetCelsius();

    long long start = 0;
    int rise = -1;
    int i = 0;
    for (; i < GetRegionCount() && rise < 0; ++i) {
        const CRegion* region = m_regions[static_cast<std::size_t>(i)];
        if (!TakesTime(region))
            continue;
        const long long duration = region->GetRegionDuration().GetMilliseconds();
        if (const CSlopeRegion* slope = AsSlope(region)) {
            const double from = slope->m_startTemperature.GetCelsius();
            const double to = slope->m_endTemperature.GetCelsius();
            // A slope that already starts at or above the level counts as risen from its first
            // moment, which also covers a profile that jumps over the level between two regions.
            if (from >= level) {
                riseTime = CMilliseconds(start);
                rise = i;
            } else if (Encloses(from, to, level)) {
                long long time = 0;
                if (CrossingTime(start, duration, from, to, level, time))
                    riseTime = CMilliseconds(time);
                rise = i;
            }
        }
        // Runs for the rise region too, so the second pass begins with the start time of the
        // region after it.
        start += duration;
    }
    if (rise < 0)
        return false;

    int fall = -1;
    for (; i < GetRegionCount() && fall < 0; ++i) {
        const CRegion* region = m_regions[static_cast<std::size_t>(i)];
        if (!TakesTime(region))
            continue;
        const long long duration = region->GetRegionDuration().GetMilliseconds();
        const CSlopeRegion* slope = AsSlope(region);
        if (slope) {
            const double from = slope->m_startTemperature.GetCelsius();
            const double to = slope->m_endTemperature.GetCelsius();
            // A region that goes on climbing from a rise that ended on the
            // liquidus is no fall; one that turns down from it is.
            const bool passOver = i == rise + 1 && std::fabs(from - level) <= 1e-9 && to >= level;
            // For example, at level 217 with slopes 150 to 217, 217 to 245 and 245 to 150, the
            // second slope touches 217 at its start and would end the search there; passing over
            // it lets the third supply the fall.
            if (!passOver && Encloses(from, to, level)) {
                long long time = 0;
                if (CrossingTime(start, duration, from, to, level, time))
                    fallTime = CMilliseconds(time);
                fall = i;
            }
        }
        start += duration;
    }
    if (fall < 0) {
        // A profile that never comes back down to the level is taken to fall at its very end,
        // provided its last entry is a region that takes time.
        const CRegion* last = m_regions.back();
        if (last && last->GetKind() != CRegion::kindReflow) {
            fallTime = GetTotalDuration();
            fall = GetRegionCount() - 1;
        }
    }
    if (fall < 0)
        return false;
    riseRegion = rise;
    fallRegion = fall;
    return true;
}

bool CTargetProfileEditParameters::GetLowestRegionSlope(double& slope) const
{
    // Any real slope is below this start value. It is also what the caller finds in slope when
    // there is no slope region and the result is false.
    slope = DBL_MAX;
    bool found = false;
    for (const CRegion* region : m_regions)
        if (const CSlopeRegion* s = AsSlope(region))
            if (s->m_slope.m_dSlope < slope) {
                slope = s->m_slope.m_dSlope;
                found = true;
            }
    return found;
}

bool CTargetProfileEditParameters::GetHighestRegionSlope(double& slope) const
{
    // The start value is -DBL_MAX because DBL_MIN is the smallest positive normal number and would
    // hide negative slopes.
    slope = -DBL_MAX;
    bool found = false;
    for (const CRegion* region : m_regions)
        if (const CSlopeRegion* s = AsSlope(region))
            if (s->m_slope.m_dSlope > slope) {
                slope = s->m_slope.m_dSlope;
                found = true;
            }
    return found;
}

// Reads just far enough into a stored region to name its class, following the order in which
// regions are written: the base part, then the derived class record. Null means the bytes cannot
// be used, and archive exceptions end here as null too.
const CRuntimeClass* CTargetProfileEditParameters::StoredRegionClass(const std::vector<unsigned char>& bytes)
{
    if (bytes.empty())
        return nullptr;
    try {
        CMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        // The base part: its own class record, kind, name and the duration record.
        if (ar.ReadClass(nullptr) != RUNTIME_CLASS(CRegion))
            return nullptr;
        int kind = 0;
        CString name;
        ar >> kind >> name;
        CDuration duration;
        duration.Serialize(ar);
        // The archive reads in blocks, so without this the file position could already be at the
        // end and a derived region would pass for a plain one.
        ar.Flush();   // gives the bytes read ahead back to the file
        if (file.GetPosition() >= file.GetLength())
            return RUNTIME_CLASS(CRegion);
        const CRuntimeClass* derived = ar.ReadClass(nullptr);
        if (!derived || derived == RUNTIME_CLASS(CRegion) || !derived->IsDerivedFrom(RUNTIME_CLASS(CRegion)))
            return nullptr;
        return derived;
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

void CTargetProfileEditParameters::StoreRegions(CStructuredStorage* storage)
{
    auto regions = CModelStorage::OpenSub(storage, "Regions");
    if (!regions)
        AfxThrowArchiveException(CArchiveException::genericException);
    // A null entry writes no stream but still counts, which leaves a gap in the numbering that
    // LoadRegions skips. A failed write throws, so storing does not finish with a region silently
    // lost.
    for (int i = 0; i < GetRegionCount(); ++i)
        if (CRegion* region = m_regions[static_cast<std::size_t>(i)])
            if (!CModelStorage::SerializeStream(regions.get(), RegionStreamName(i), region))
                AfxThrowArchiveException(CArchiveException::genericException);
}

// More lenient than storing: a region that is absent, unreadable or of an unknown class is skipped
// and the rest still load. Order is kept but indices close up, so Region0 and Region2 become
// entries 0 and 1.
void CTargetProfileEditParameters::LoadRegions(CStructuredStorage* storage, int count)
{
    auto regions = CModelStorage::OpenSub(storage, "Regions");
    if (!regions)
        return;
    for (int i = 0; i < count; ++i) {
        const CString name = RegionStreamName(i);
        std::vector<unsigned char> bytes;
        try {
            CBufferAccessMemFile mem;
            mem.SetFilePath(name);
            if (!regions->ReadStreamToFile(name, &mem))
                continue;
            bytes.assign(mem.GetBuffer(), mem.GetBuffer() + mem.GetBufferLength());
        } catch (CException* e) {
            e->Delete();
            continue;
        }
        const CRuntimeClass* cls = StoredRegionClass(bytes);
        if (!cls)
            continue;
        std::unique_ptr<CObject> object(cls->CreateObject());
        if (!object || !object->IsKindOf(RUNTIME_CLASS(CRegion)))
            continue;
        // The list takes over the object only after it has loaded; otherwise the unique_ptr
        // deletes it.
        if (CModelStorage::SerializeStream(regions.get(), name, object.get()))
            m_regions.push_back(static_cast<CRegion*>(object.release()));
    }
}

void CTargetProfileEditParameters::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTargetProfileEditParameters));
        // The count precedes the creation method, and loading reads them in this same order.
        ar << m_strText1 << m_strText2 << m_strText3 << GetRegionCount() << m_nCreationMethod;
        if (GetRegionCount() > 0)
            StoreRegions(storage);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CTargetProfileEditParameters), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Drops the constructor's reflow region and any earlier content, as LoadRegions only appends.
    RemoveAllRegions();
    int count = 0;
    ar >> m_strText1 >> m_strText2 >> m_strText3 >> count;
    count = CModelStorage::CheckCount(count);
    // A schema 1 record ends before this field, and reading it there would consume whatever
    // follows.
    if (schema >= 2)
        ar >> m_nCreationMethod;
    if (count > 0)
        LoadRegions(storage, count);
}
