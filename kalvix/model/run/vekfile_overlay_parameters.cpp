/*
 * Holds deep copies of probe traces beside an alignment mode and a line speed, and moves them
 * between memory and structured storage. The small numbers go into the archive record, while the
 * line speed and the traces go into named streams next to it. Writing and reading share the stream
 * names and the field order, so a change to one side of Serialize needs the same change on the
 * other. The copies-present flag decides whether traces are written and, when it is 1, whether
 * they are read back.
 */
#include "kalvix/model/run/vekfile_overlay_parameters.h"

#include "kalvix/foundation/xstring_array.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <set>
#include <string>

IMPLEMENT_SERIAL(CVekfileOverlayParameters, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr const char* kLineSpeedStream = "LineSpeed";
constexpr const char* kProbeStorage = "ProbeResults";

// Taking the array by reference keeps sizeof at 32, which is ample for the prefix and any int.
void ProbeStreamName(char (&name)[32], int index)
{
    std::snprintf(name, sizeof name, "ProbeResult%d", index);
}

// Folds ASCII letters only, independent of locale; a null text gives an empty string.
std::string Lower(const char* text)
{
    std::string s(text ? text : "");
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The stream names of a storage, lower case.
std::set<std::string> StreamNames(CStructuredStorage& storage)
{
    std::set<std::string> names;
    try {
        std::unique_ptr<CXStringArray> list(storage.ListElements());
        for (int i = 0; list && i < list->GetSize(); ++i) {
            const std::string entry = list->GetAt(i).GetString();
            // An entry counts as a stream when it begins with 'f'; its first two characters are
            // dropped to leave the bare name.
            if (entry.size() > 2 && entry[0] == 'f')
                names.insert(Lower(entry.c_str() + 2));
        }
    } catch (CException* e) {
        // A listing that fails yields the names gathered so far, so the caller treats the rest as
        // not yet stored.
        e->Delete();
    }
    return names;
}

}  // namespace

CVekfileOverlayParameters::CVekfileOverlayParameters() = default;

CVekfileOverlayParameters::CVekfileOverlayParameters(const CVekfileOverlayParameters& other) : CObject()
{
    *this = other;
}

CVekfileOverlayParameters& CVekfileOverlayParameters::operator=(const CVekfileOverlayParameters& other)
{
    if (this == &other)
        return *this;
    m_nProbeAlignmentMode = other.m_nProbeAlignmentMode;
    m_lineSpeed = other.m_lineSpeed;
    m_nProbeCopiesPresent = other.m_nProbeCopiesPresent;
    // The new copies are built in a local list first, so an exception while copying a trace leaves
    // the old traces in place.
    std::vector<std::unique_ptr<CProbeResult>> probes;
    probes.reserve(other.m_probes.size());
    for (const auto& probe : other.m_probes)
        probes.push_back(std::make_unique<CProbeResult>(*probe));
    m_probes = std::move(probes);
    return *this;
}

CVekfileOverlayParameters::~CVekfileOverlayParameters() = default;

int CVekfileOverlayParameters::AddProbeResult(const CProbeResult& probe)
{
    m_probes.push_back(std::make_unique<CProbeResult>(probe));
    return GetProbeResultCount() - 1;
}

// An index past the end appends: with three copies, index 7 puts the new one at position 3. A
// negative index returns false here instead of throwing.
bool CVekfileOverlayParameters::InsertProbeResult(int index, const CProbeResult& probe)
{
    if (index < 0)
        return false;
    auto copy = std::make_unique<CProbeResult>(probe);
    if (index < GetProbeResultCount())
        m_probes.insert(m_probes.begin() + index, std::move(copy));
    else
        m_probes.push_back(std::move(copy));
    return true;
}

// Assigns into the existing object, so pointers handed out by GetProbeResult stay valid.
bool CVekfileOverlayParameters::SetProbeResult(int index, const CProbeResult& probe)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetProbeResultCount())
        return false;
    *m_probes[static_cast<std::size_t>(index)] = probe;
    return true;
}

// Later copies move down by one index, and a pointer to the removed copy dangles.
bool CVekfileOverlayParameters::RemoveProbeResult(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetProbeResultCount())
        return false;
    m_probes.erase(m_probes.begin() + index);
    return true;
}

// The pointer remains owned by this object; an index past the end gives null.
CProbeResult* CVekfileOverlayParameters::GetProbeResult(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    return index < GetProbeResultCount() ? m_probes[static_cast<std::size_t>(index)].get() : nullptr;
}

const CProbeResult* CVekfileOverlayParameters::GetProbeResult(int index) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
    return index < GetProbeResultCount() ? m_probes[static_cast<std::size_t>(index)].get() : nullptr;
}

void CVekfileOverlayParameters::RemoveAllProbeResults()
{
    m_probes.clear();
}

void CVekfileOverlayParameters::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    // The line speed and the copies lie in streams beside the record.
    if (!storage)
        AfxThrowArchiveException(CArchiveException::genericException);
    char name[32];
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CVekfileOverlayParameters));
        ar << m_nProbeAlignmentMode;
        if (!CModelStorage::SerializeStream(storage, kLineSpeedStream, &m_lineSpeed))
            AfxThrowArchiveException(CArchiveException::genericException);
        ar << m_nProbeCopiesPresent;
        if (m_nProbeCopiesPresent == 0) {
            // A zero count is written even if copies are held, so the reader finds the same fields
            // in either case.
            ar << 0;
            return;
        }
        const int count = GetProbeResultCount();
        ar << count;
        if (count <= 0)
            return;
        auto probes = CModelStorage::OpenSub(storage, kProbeStorage);
        if (!probes)
            AfxThrowArchiveException(CArchiveException::genericException);
        // A file rewritten in place keeps the copies it already holds; only
        // copies that have no stream yet are written, so the count never
        // promises streams that are not there.
        const bool creating = storage->GetMode() == CStructuredStorage::modeCreate;
        const std::set<std::string> present = creating ? std::set<std::string>() : StreamNames(*probes);
        for (int j = 0; j < count; ++j) {
            ProbeStreamName(name, j);
            // Both names are lower case, so a stored name that differs only in case still counts
            // as present.
            if (!creating && present.count(Lower(name)))
                continue;
            if (!CModelStorage::SerializeStream(probes.get(), name, m_probes[static_cast<std::size_t>(j)].get()))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
        return;
    }

    ar.ReadClass(RUNTIME_CLASS(CVekfileOverlayParameters));
    ar >> m_nProbeAlignmentMode;
    // Read into a local first, so a failed stream leaves the present line speed unchanged.
    CLineSpeed speed;
    if (!CModelStorage::SerializeStream(storage, kLineSpeedStream, &speed))
        AfxThrowArchiveException(CArchiveException::genericException);
    m_lineSpeed = speed;
    int flag = 0;
    int count = 0;
    ar >> flag >> count;
    // The count comes from the file, so it is checked before it sets how many objects are created.
    count = CModelStorage::CheckCount(count);
    m_nProbeCopiesPresent = flag;
    RemoveAllProbeResults();
    // Creates one placeholder per stored copy, so the count matches the record even when the
    // traces are not loaded because the flag is not 1 or the sub-storage does not open.
    for (int j = 0; j < count; ++j)
        m_probes.push_back(std::make_unique<CProbeResult>(0));
    if (flag != 1 || count == 0)
        return;
    auto probes = CModelStorage::OpenSub(storage, kProbeStorage);
    if (!probes)
        return;
    for (int j = 0; j < count; ++j) {
        ProbeStreamName(name, j);
        // Each trace replaces its placeholder after its stream has been read in full; a failure
        // throws and leaves the remaining placeholders as they are.
        CProbeResult probe(0);
        if (!CModelStorage::SerializeStream(probes.get(), name, &probe))
            AfxThrowArchiveException(CArchiveException::genericException);
        *m_probes[static_cast<std::size_t>(j)] = probe;
    }
}
