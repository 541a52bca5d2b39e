/*
 * Copies lists of analysis parameters and stores two of them with a path in an archive. A list is
 * split when stored: its count and type codes go into the archive stream, and each object goes
 * into a numbered child of a named sub-storage. Reading takes the codes first, asks
 * CreateAnalysisParameters for an object per code, and fills it from the child with the same
 * number. The lists own their objects through raw pointers.
 */
#include "kalvix/model/analysis_parameters_file.h"

#include "kalvix/analysis/analysis_parameters.h"
#include "kalvix/model/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <memory>

// VERSIONABLE_SCHEMA leaves the judgement of older schemas to Serialize, which accepts 1 up to
// kSchema.
IMPLEMENT_SERIAL(CAnalysisParametersFile, CObject, CAnalysisParametersFile::kSchema | VERSIONABLE_SCHEMA)

CAnalysisParameters* CreateAnalysisParameters(int type)
{
    switch (type) {
    default:
        return nullptr;
    }
}

bool DefaultZeroSlopeTime(CAnalysisParameters* slope)
{
    (void)slope;
    return false;
}

namespace {

// Null entries are allowed, since deleting null does nothing. Clearing the list afterwards keeps a
// second call from deleting the objects again.
void DeleteAll(std::vector<CAnalysisParameters*>& list)
{
    for (CAnalysisParameters* p : list)
        delete p;
    list.clear();
}

void ThrowWriteFailure()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

// Analysis settings carry no password of their own in this program, so no
// entry is ever locked against an update.
bool IsEntryLocked(const CAnalysisParameters*)
{
    return false;
}

}  // namespace

// With update 1 only entries already in the target change; with any other value the target is
// replaced by clones. The two lists must be distinct, because the target is emptied before the
// source is read. Returns 0 for a missing list or a skipped locked entry.
int ApplyAnalysisParameters(const std::vector<CAnalysisParameters*>* source, std::vector<CAnalysisParameters*>* target,
                            int update, int respectLocks)
{
    if (!source || !target)
        return 0;
    if (update != 1) {
        DeleteAll(*target);
        target->reserve(source->size());
        for (const CAnalysisParameters* p : *source)
            target->push_back(p ? p->Clone() : nullptr);
        return 1;
    }
    int result = 1;
    for (CAnalysisParameters* t : *target) {
        if (!t)
            continue;
        const CAnalysisParameters* partner = nullptr;
        // The first source entry with the same type and instance wins. Source entries without a
        // counterpart are not added, and target entries without one stay as they are.
        for (const CAnalysisParameters* s : *source)
            if (s && s->GetType() == t->GetType() && s->GetInstance() == t->GetInstance()) {
                partner = s;
                break;
            }
        if (!partner)
            continue;
        if (respectLocks == 1 && IsEntryLocked(t)) {
            result = 0;
            continue;
        }
        t->CopyFrom(partner);
    }
    return result;
}

int WriteAnalysisParametersList(CArchive& ar, const std::vector<CAnalysisParameters*>& list, const char* storageName)
{
    // Null entries are dropped before counting, so that count, codes and child numbers agree. A
    // list of p, null, q is stored as 2 entries, with q as AnalysisParameter1.
    std::vector<CAnalysisParameters*> written;
    for (CAnalysisParameters* p : list)
        if (p)
            written.push_back(p);
    const int n = static_cast<int>(written.size());
    ar << n;
    for (CAnalysisParameters* p : written)
        ar << static_cast<int>(static_cast<unsigned short>(p->GetType()));
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    // An archive without a storage gets the count and codes only, which is not treated as a
    // failure.
    if (n == 0 || !storage)
        return n;
    auto sub = CModelStorage::OpenSub(storage, storageName);
    if (!sub)
        ThrowWriteFailure();
    char name[40];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "AnalysisParameter%d", i);
        if (!CModelStorage::SerializeChild(sub.get(), name, written[static_cast<std::size_t>(i)]))
            ThrowWriteFailure();
    }
    return n;
}

void ReadAnalysisParametersList(CArchive& ar, int count, std::vector<CAnalysisParameters*>& list,
                                const char* storageName, int read)
{
    DeleteAll(list);
    // The count must not be negative; Serialize passes it through CheckCount first. The codes are
    // read even when the objects are not wanted, because the next field follows them in the
    // stream.
    std::vector<int> types(static_cast<std::size_t>(count));
    for (int& type : types)
        ar >> type;
    if (!read)
        return;
    auto sub = CModelStorage::OpenSub(CModelStorage::StorageOf(ar), storageName);
    list.assign(static_cast<std::size_t>(count), nullptr);
    char name[40];
    for (int i = 0; i < count; ++i) {
        // Held by a unique_ptr until it is in the list, so an exception while it is being filled
        // does not leak it.
        std::unique_ptr<CAnalysisParameters> p(CreateAnalysisParameters(types[static_cast<std::size_t>(i)]));
        if (!p)
            continue;   // a kind this program does not know: the entry stays empty
        std::snprintf(name, sizeof name, "AnalysisParameter%d", i);
        if (sub)
            CModelStorage::SerializeChild(sub.get(), name, p.get());
        list[static_cast<std::size_t>(i)] = p.release();
    }
}

CAnalysisParametersFile::~CAnalysisParametersFile()
{
    RemoveAll();
}

void CAnalysisParametersFile::RemoveAll()
{
    DeleteAll(m_aParameters);
    DeleteAll(m_aSecondaryParameters);
}

void CAnalysisParametersFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAnalysisParametersFile));
        WriteAnalysisParametersList(ar, m_aParameters, "AnalysisParameters");
        ar << m_strPath;
        WriteAnalysisParametersList(ar, m_aSecondaryParameters, "SecondaryAnalysisParameters");
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CAnalysisParametersFile), &schema);
    if (schema < 1 || schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    int count = 0;
    ar >> count;
    ReadAnalysisParametersList(ar, CModelStorage::CheckCount(count), m_aParameters, "AnalysisParameters");
    ar >> m_strPath;
    // Schema 1 data ends after the path, so the second list is read only from schema 2 on.
    if (schema >= 2) {
        ar >> count;
        ReadAnalysisParametersList(ar, CModelStorage::CheckCount(count), m_aSecondaryParameters,
                                   "SecondaryAnalysisParameters");
    }
}
