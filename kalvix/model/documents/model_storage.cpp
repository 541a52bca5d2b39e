/*
 * Helpers that model records use to keep pictures, single streams and child records in a
 * structured storage, and to turn document passwords into their stored form. Pictures and children
 * that are read go through OpenSub, which gives null for a storage that is absent or cannot be
 * opened, so an optional part ends as false or null and not as an exception. Pictures are written
 * as a 24-bit BMP in a stream of their own sub-storage and read back from the same stream. The
 * password functions accept both hashed values and plain text from older files.
 */
#include "kalvix/model/documents/model_storage.h"

#include "kalvix/foundation/encryption.h"
#include "kalvix/storage/ptstg_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/storage/compound_file.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cstdlib>
#include <cstring>
#include <vector>

CStructuredStorage* CModelStorage::StorageOf(const CArchive& ar)
{
    return CStructuredStorage::FromArchive(ar);
}

namespace {

// Whether a document read only holds no storage of that name beside the
// record: told by a look-up, where opening it would throw and catch.
bool MissingWhileReading(CStructuredStorage* parent, const char* name)
{
    // The look-up answers only for a direct element of a storage opened for reading. In other
    // modes, and for a name that is a path with backslashes, false means "not known to be
    // missing", and OpenSub goes on to try the opening.
    if (parent->GetMode() != CStructuredStorage::modeRead || std::strchr(name, '\\'))
        return false;
    const CPTStgStorage* handle = parent->GetHandle();
    const CCompoundStorage* storage = handle && handle->GetInternal() ? handle->GetInternal()->GetStorage() : nullptr;
    std::uint32_t type = 0;
    if (!storage)
        return false;
    const StgStatus status = storage->ElementType(name, &type);
    // A stream that has the wanted name counts as a missing storage too. Any other failure status
    // gives false, so the opening itself decides.
    return status == STG_E_FILENOTFOUND || (status == STG_S_OK && type != STGTY_STORAGE);
}

} // namespace

// Null stands alike for bad arguments, an absent storage and a failed opening; callers cannot tell
// these apart.
std::unique_ptr<CStructuredStorage> CModelStorage::OpenSub(CStructuredStorage* parent, const char* name)
{
    if (!parent || !name || MissingWhileReading(parent, name))
        return nullptr;
    try {
        auto sub = std::make_unique<CStructuredStorage>(name, parent);
        if (!sub->GetHandle())
            return nullptr;
        return sub;
    } catch (CException* e) {
        // Exceptions of this kind are thrown as pointers, so the handler has to release the object
        // itself.
        e->Delete();
        return nullptr;
    }
}

// The picture is converted and turned into bytes before the sub-storage is opened, so a picture
// that cannot be converted leaves the parent untouched.
bool CModelStorage::WritePicture(CStructuredStorage* parent, const char* storageName, HDIB picture)
{
    if (!parent || !picture || !IsValidDib(picture))
        return false;
    DibPtr converted;
    HDIB source = picture;
    const int bits = DibBitCount(picture);
    // Both branches end with a block owned by this function: an 8-bit picture is converted to 24
    // bits, a 24-bit one is copied. The resolution set below therefore changes the copy and not
    // the caller's picture.
    if (bits != 24) {
        converted.reset(ConvertDibBitCount(bits, 24, picture));
        if (!converted)
            return false;
        source = converted.get();
    } else {
        converted.reset(CopyGlobalBlock(picture));
        if (!converted)
            return false;
        source = converted.get();
    }
    SetDibXPelsPerMeter(source, dib::kDefaultPelsPerMeter);
    SetDibYPelsPerMeter(source, dib::kDefaultPelsPerMeter);
    std::vector<uint8_t> bytes = BmpBytesFromDib(source);
    if (bytes.empty())
        return false;
    auto sub = OpenSub(parent, storageName);
    if (!sub)
        return false;
    try {
        CMemFile mem;
        mem.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Writing leaves the position at the end of the memory file; without the rewind, a read
        // from the current position would find no data.
        mem.SeekToBegin();
        return sub->WriteStreamFromFile("BMPImage", &mem) != 0;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Gives null when the storage or stream is absent, the stream is empty or a read throws.
HDIB CModelStorage::ReadPicture(CStructuredStorage* parent, const char* storageName)
{
    auto sub = OpenSub(parent, storageName);
    if (!sub)
        return nullptr;
    try {
        CMemFile mem;
        if (!sub->ReadStreamToFile("BMPImage", &mem))
            return nullptr;
        const ULONGLONG size = mem.GetLength();
        if (size == 0)
            return nullptr;
        // Detach passes the malloc-allocated buffer to this function and resets the file's length,
        // which is why the size is taken first and the buffer is released with free.
        std::unique_ptr<BYTE, void (*)(void*)> data(mem.Detach(), std::free);
        return ReadDibFromBmpBuffer(data.get(), static_cast<size_t>(size));
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

bool CModelStorage::SerializeStream(CStructuredStorage* parent, const char* streamName, CObject* record)
{
    if (!parent || !record)
        return false;
    return parent->SerializeStream(streamName, record) != 0;
}

bool CModelStorage::SerializeChild(CStructuredStorage* parent, const char* childName, CObject* record)
{
    if (!parent || !record)
        return false;
    // Reading opens the child here so that its absence gives false. An exception thrown while the
    // record itself is read is not caught and reaches the caller.
    if (parent->GetMode() == CStructuredStorage::modeRead) {
        // A missing member is not an error of the holder.
        auto sub = OpenSub(parent, childName);
        if (!sub)
            return false;
        return sub->SerializeStream("ClassData", record) != 0;
    }
    return parent->SerializeChildObject(childName, record) != 0;
}

int CModelStorage::CheckCount(int count, int limit)
{
    // The limit itself is allowed: with a limit of 100, counts 0 and 100 pass, while -1 and 101
    // throw. Checking a count read from a file here keeps a damaged value from driving a loop or
    // an allocation.
    if (count < 0 || count > limit)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

// The result is a separate block that the caller has to free, or null for a null picture.
HDIB CModelStorage::CopyPicture(HDIB picture)
{
    return picture ? CopyGlobalBlock(picture) : nullptr;
}

// ---------------------------------------------------------------------------

CString CDocumentPassword::MakeStored(const CString& typed)
{
    // An empty password stays empty, so "no password" remains recognisable in the stored value.
    if (typed.IsEmpty())
        return CString();
    return CString(CEncryption::MakeStoredPassword(typed.GetString()).c_str());
}

bool CDocumentPassword::IsHash(const CString& stored)
{
    return CEncryption::IsPasswordHash(stored.GetString());
}

bool CDocumentPassword::Check(const CString& typed, const CString& stored)
{
    // The form of the stored value picks the comparison. Plain text has to match byte for byte,
    // including case.
    if (IsHash(stored))
        return CEncryption::CheckPassword(typed.GetString(), stored.GetString());
    // A password from an older file stands as it was typed.
    return std::strcmp(typed.GetString(), stored.GetString()) == 0;
}

CString CDocumentPassword::ForStoring(const CString& stored)
{
    // A hash is returned as it is, since hashing it again on each save would make the typed
    // password stop matching. Plain text from an older file is converted, so it leaves here in the
    // new form.
    if (stored.IsEmpty() || IsHash(stored))
        return stored;
    return MakeStored(stored);
}
