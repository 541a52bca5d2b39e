// Helpers the process-model records share while they serialize: the
// sub-storages and picture streams that lie beside a record, counts read from
// files, and the one password form of every document.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "platform/afx/afxstring.h"

#include <memory>

class CArchive;
class CObject;
class CStructuredStorage;

class CModelStorage
{
public:
    // The storage the archive serializes into, null outside a storage.
    static CStructuredStorage* StorageOf(const CArchive& ar);

    // A sub-storage of parent: created when missing while storing; null when
    // it is missing (or cannot be opened) while loading.
    static std::unique_ptr<CStructuredStorage> OpenSub(CStructuredStorage* parent, const char* name);

    // Writes the picture as stream "BMPImage" of sub-storage storageName: a
    // bitmap file at 24 bits per pixel, 2953 pixels per metre. False when
    // there is no picture, it cannot be encoded or the write fails.
    static bool WritePicture(CStructuredStorage* parent, const char* storageName, HDIB picture);
    // Reads "BMPImage" of sub-storage storageName; null when either is
    // missing or the data does not decode.
    static HDIB ReadPicture(CStructuredStorage* parent, const char* storageName);

    // Serializes one record as stream streamName of parent (loading: false
    // when the stream is missing or the record does not read).
    static bool SerializeStream(CStructuredStorage* parent, const char* streamName, CObject* record);
    // The same as the stream "ClassData" of sub-storage childName.
    static bool SerializeChild(CStructuredStorage* parent, const char* childName, CObject* record);

    // A count of elements read from a file: refuses (archive exception)
    // negative counts and counts above the limit.
    static int CheckCount(int count, int limit = kMaxElements);
    static constexpr int kMaxElements = 100000;

    // A copy of a picture (null for none).
    static HDIB CopyPicture(HDIB picture);
};

// The password of an oven, product or process file. The member holds the
// stored form: empty (no password), a salted one-way hash, or - read from an
// older file - the password as it was typed, which is checked exactly and
// replaced by its hash at the next store.
class CDocumentPassword
{
public:
    static CString MakeStored(const CString& typed);
    static bool Check(const CString& typed, const CString& stored);
    static bool IsHash(const CString& stored);
    // The form to write: a plain value becomes its hash.
    static CString ForStoring(const CString& stored);
};
