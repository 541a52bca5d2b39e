/*
 * Holds a picture with a text and a list of probe entries, and saves and loads single pictures or
 * whole lists of them. Text, picture flag and entry count go into the archive stream, while the
 * image and the entries go into the storage that belongs to the archive. Each object owns its
 * picture handle, and the list functions treat the raw pointers in a list as owned too.
 */
#include "kalvix/model/process/probe_bitmap.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>

IMPLEMENT_SERIAL(CProbeBitmap, CObject, 1 | VERSIONABLE_SCHEMA)

CProbeBitmap::CProbeBitmap(const CProbeBitmap& other) : CObject()
{
    *this = other;
}

CProbeBitmap& CProbeBitmap::operator=(const CProbeBitmap& other)
{
    if (this == &other)
        return *this;
    // The image is duplicated because both destructors free their handle; a shared one would be
    // freed twice.
    SetPicture(CModelStorage::CopyPicture(other.m_pPicture));
    m_strText = other.m_strText;
    m_entries = other.m_entries;
    return *this;
}

CProbeBitmap::~CProbeBitmap()
{
    DibFree(m_pPicture);
}

void CProbeBitmap::SetPicture(HDIB picture)
{
    // Setting the handle already held must do nothing, or it would be freed and then kept.
    if (picture == m_pPicture)
        return;
    DibFree(m_pPicture);
    m_pPicture = picture;
}

bool CProbeBitmap::IsEqual(const CProbeBitmap& other) const
{
    if (this == &other)
        return true;
    // Only the text and the entries decide equality; the image is not compared.
    if (m_strText != other.m_strText || m_entries.size() != other.m_entries.size())
        return false;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].IsEqual(other.m_entries[i]))
            return false;
    return true;
}

CProbeMapEntry* CProbeBitmap::GetEntry(int i)
{
    // The pointer leads into the vector, so adding or removing entries can make it invalid. An
    // index out of range gives null.
    return i >= 0 && i < GetEntryCount() ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

void CProbeBitmap::RemoveEntry(int i)
{
    if (i >= 0 && i < GetEntryCount())
        m_entries.erase(m_entries.begin() + i);
}

void CProbeBitmap::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProbeBitmap));
        ar << m_strText;
        // The flag is 1 only when the image was really written, so the load branch looks for it
        // only then.
        const int flag = m_pPicture && CModelStorage::WritePicture(storage, "ProductImage", m_pPicture) ? 1 : 0;
        const int n = GetEntryCount();
        ar << flag << n;
        if (n > 0 && storage && !StoreProbeMapEntries(n, storage, m_entries))
            AfxThrowArchiveException(CArchiveException::genericException);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProbeBitmap), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strText;
    // Drops the image of an earlier load, which would otherwise stay when the flag is 0.
    SetPicture(nullptr);
    int flag = 0;
    ar >> flag;
    if (flag != 0)
        SetPicture(CModelStorage::ReadPicture(storage, "ProductImage"));
    int n = 0;
    ar >> n;
    // Must come before the cast below, where a negative count would turn into a huge size.
    CModelStorage::CheckCount(n);
    // LoadProbeMapEntries fills existing elements and adds none, so the vector gets its n elements
    // first.
    m_entries.assign(static_cast<std::size_t>(n), CProbeMapEntry());
    if (n > 0)
        LoadProbeMapEntries(n, storage, m_entries);
}

bool StoreProbeBitmaps(int n, CStructuredStorage* storage, CProbeBitmapList& pictures, const char* name)
{
    auto list = CModelStorage::OpenSub(storage, name);
    if (!list)
        return false;
    char member[32];
    for (int i = 0; i < n && i < static_cast<int>(pictures.size()); ++i) {
        CProbeBitmap* picture = pictures[static_cast<std::size_t>(i)];
        if (!picture)
            continue;
        // The name uses the slot index, so with slot 1 empty the next picture is still
        // ProbeBitmap2 and returns to slot 2.
        std::snprintf(member, sizeof member, "ProbeBitmap%d", i);
        if (!CModelStorage::SerializeChild(list.get(), member, picture))
            return false;
    }
    return true;
}

void LoadProbeBitmaps(int n, CStructuredStorage* storage, CProbeBitmapList& pictures, const char* name)
{
    auto list = CModelStorage::OpenSub(storage, name);
    char member[32];
    for (int i = 0; i < n && i < static_cast<int>(pictures.size()); ++i) {
        auto* picture = new CProbeBitmap;
        std::snprintf(member, sizeof member, "ProbeBitmap%d", i);
        if (list && !CModelStorage::SerializeChild(list.get(), member, picture)) {
            // A failed read may have filled some members, so the object is replaced by a fresh
            // one.
            delete picture;
            picture = new CProbeBitmap;
        }
        // The slot owns its old picture, which has to go before the pointer is overwritten.
        delete pictures[static_cast<std::size_t>(i)];
        pictures[static_cast<std::size_t>(i)] = picture;
    }
}

void DeleteProbeBitmaps(CProbeBitmapList& pictures)
{
    for (CProbeBitmap* picture : pictures)
        delete picture;
    pictures.clear();
}
