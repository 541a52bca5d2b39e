// One document file as a whole: creating and opening it, its format version,
// and the records kept at fixed storage paths inside it.
//
// A document is a compound file whose root stream "VtlVersion" holds the
// format version as an 8-byte little-endian double (5.1 for new files; files
// below 5.0 are refused). Each record lives in a storage at a backslash path
// below the root, serialized into its stream "ClassData". Files that are not
// compound files are offered to the legacy reader, which serves them
// read-only as version 4.0.
//
// Saving never damages the file that was there: a created file replaces the
// old one only when the store closes after every write succeeded; after a
// failed write the store gives up its changes and the old file stays.
#pragma once

#include "kalvix/foundation/error_code.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

class CException;
class CStructuredStorage;
struct CRuntimeClass;

// The reader of legacy run files that the store hands files to that are not
// compound files. The legacy import registers its factory at start-up.
class CVekStoreLegacy
{
public:
    virtual ~CVekStoreLegacy() = default;
    // Reads the whole file; nonzero on success (the store's open flag).
    virtual int Open(const char* path) = 0;
    // Fills a record of a kind the reader knows; nonzero on success.
    virtual int Convert(CObject* pRecord) = 0;
    // 1 recorded run, 2 process set-up, 3 ideal curve, 4 tolerance curve;
    // anything else for an unknown kind.
    virtual int GetFileKind() const = 0;
};
using VekStoreLegacyFactory = CVekStoreLegacy* (*)();
// Null leaves legacy files unreadable (they then fail to open with code 3).
void SetVekStoreLegacyFactory(VekStoreLegacyFactory factory);

class CVekStoreInfo : public CObject
{
    DECLARE_DYNAMIC(CVekStoreInfo)
public:
    CVekStoreInfo() = default;
    ~CVekStoreInfo() override = default;

    int m_nOpen = 0;
    int m_nWritable = 0;
    CString m_strPath;
    double m_dVersion = 0.0;

    // From the file system; 0 when the path is empty or cannot be examined.
    ULONGLONG GetFileSize() const;
    CTime GetCreationTime() const;
    CTime GetLastAccessTime() const;
};

// Reads only the leading class record of a stream: the class found, or null.
class CGetClassInfoObject : public CObject
{
    DECLARE_SERIAL(CGetClassInfoObject)
public:
    CGetClassInfoObject() = default;
    ~CGetClassInfoObject() override = default;
    void Serialize(CArchive& ar) override;

    CRuntimeClass* m_pClass = nullptr;
    // The name in the class record, also when the program has no such class.
    CString m_strClassName;
};

class CVekStore : public CObject
{
    DECLARE_DYNAMIC(CVekStore)
public:
    // The store's own error codes (stored with facility 0x702).
    enum Code : LONG
    {
        codeAlreadyOpen = 1,
        codeNoFile = 2,
        codeNotDocument = 3,
        codeCannotReplace = 5,
        codeVersionWrite = 6,
        codeVersionCheck = 7,
        codeNotOpen = 8,
        codeClassInfo = 9,
        codeStoragePath = 10,
        codeRead = 11,
        codeLegacyRead = 12,
        codeWrite = 14,
        codeLegacyWrite = 15,
        codeCreate = 16,
    };
    static constexpr double kCurrentVersion = 5.1;
    static constexpr double kMinimumVersion = 5.0;
    static constexpr double kLegacyVersion = 4.0;

    CVekStore();
    explicit CVekStore(const char* path);
    ~CVekStore() override;
    CVekStore(const CVekStore&) = delete;
    CVekStore& operator=(const CVekStore&) = delete;

    int Create(const char* path = nullptr);
    int Open(int bWritable, const char* path = nullptr);
    // 0 with code 8 when not open; 0 with code 14 when writing the file back
    // failed (the file on disk is then the one that was there before).
    int Close();

    int ReadObject(CObject* pRecord, const char* streamName = nullptr, const char* storagePath = nullptr);
    int WriteObject(CObject* pRecord, const char* streamName = nullptr, const char* storagePath = nullptr);
    int ReadClassInfo(CRuntimeClass* pClassOut, const char* streamName = nullptr, const char* storagePath = nullptr);
    int ReadVersion();
    int WriteVersion(double version);

    LONG GetLastError() const;
    LONG GetExceptionError() const { return m_lExceptionError; }
    // The store's own code alone (facility included).
    LONG GetStoreError() const { return m_lastError.GetCode(); }

    CString GetPath() const { return m_info.m_strPath; }
    void SetPath(const char* path);
    double GetVersion() const { return m_info.m_dVersion; }
    BOOL IsOpen() const { return m_info.m_nOpen != 0; }
    BOOL IsWritable() const { return m_info.m_nWritable != 0; }
    const CVekStoreInfo& GetInfo() const { return m_info; }
    CStructuredStorage* GetRootStorage() const { return m_pRoot; }
    CVekStoreLegacy* GetLegacyConverter() const { return m_pLegacy; }

private:
    void ClearErrors();
    void SetCode(LONG code);
    void SetCodeIfNone(LONG code);
    void StoreException(CException* e);
    // Drops the root storage without writing it; a file this store created
    // that did not exist before is removed again.
    void AbandonRoot();
    // The child storage of a record's path (null path: the root itself);
    // sets code 10 and returns null on failure. bWrite creates missing levels.
    CStructuredStorage* OpenRecordStorage(const char* storagePath, bool bWrite);
    // Serializes pObject through the stream (null: the default one) of a
    // storage from OpenRecordStorage, then lets that storage go. An exception
    // is kept and reported as 0.
    int SerializeRecord(CStructuredStorage* storage, const char* streamName, CObject* pObject);

    CVekStoreInfo m_info;
    CStructuredStorage* m_pRoot = nullptr;
    CVekStoreLegacy* m_pLegacy = nullptr;
    CErrorCode m_lastError;
    // Kept as the exception gave it (a storage status, a file or archive cause).
    LONG m_lExceptionError = 0;
    // The file did not exist before Create made it.
    bool m_bCreatedNew = false;
    // A write failed since the store opened: its changes are not saved.
    bool m_bWriteFailed = false;
};
