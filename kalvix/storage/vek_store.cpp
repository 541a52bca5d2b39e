#include "kalvix/storage/vek_store.h"

#include "kalvix/storage/ptstg_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/system_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(CVekStoreInfo, CObject)
IMPLEMENT_SERIAL(CGetClassInfoObject, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CVekStore, CObject)

namespace {

constexpr const char* kVersionStream = "VtlVersion";
constexpr const char* kDefaultStream = "ClassData";

VekStoreLegacyFactory g_legacyFactory = nullptr;

bool FileExists(const char* path)
{
    struct stat st;
    return path && *path && kalvix::afx::StatPath(path, st) == 0;
}

// Birth time where the file system keeps one, else the status change time.
bool FileTimes(const char* path, struct statx& sx)
{
    if (!path || !*path)
        return false;
    return ::statx(AT_FDCWD, kalvix::afx::ToSystemPath(path).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
}

} // namespace

void SetVekStoreLegacyFactory(VekStoreLegacyFactory factory)
{
    g_legacyFactory = factory;
}

// ---------------------------------------------------------------------------
// CVekStoreInfo

ULONGLONG CVekStoreInfo::GetFileSize() const
{
    struct statx sx;
    return FileTimes(m_strPath, sx) ? sx.stx_size : 0;
}

CTime CVekStoreInfo::GetCreationTime() const
{
    struct statx sx;
    if (!FileTimes(m_strPath, sx))
        return CTime(0LL);
    const long long seconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
    return CTime(seconds);
}

CTime CVekStoreInfo::GetLastAccessTime() const
{
    struct statx sx;
    return FileTimes(m_strPath, sx) ? CTime(static_cast<long long>(sx.stx_atime.tv_sec)) : CTime(0LL);
}

// ---------------------------------------------------------------------------
// CGetClassInfoObject

void CGetClassInfoObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    try {
        WORD wTag = 0;
        ar >> wTag;
        DWORD tag;
        if (wTag == 0x7FFF)
            ar >> tag;
        else
            tag = (static_cast<DWORD>(wTag & 0x8000) << 16) | (wTag & 0x7FFF);
        if (!(tag & 0x80000000u))
            return; // an object, not a class
        m_pClass = nullptr;
        m_strClassName.Empty();
        if (wTag != 0xFFFF)
            return;
        WORD schema = 0, length = 0;
        ar >> schema >> length;
        CString name;
        if (length > 0) {
            std::unique_ptr<char[]> buffer(new char[length + 1]);
            if (ar.Read(buffer.get(), length) != length)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            buffer[length] = '\0';
            name = CString(buffer.get());
        }
        m_strClassName = name;
        m_pClass = CRuntimeClass::FromName(name);
    } catch (CException* e) {
        e->Delete();
        m_pClass = nullptr;
    }
}

// ---------------------------------------------------------------------------
// CVekStore

CVekStore::CVekStore()
{
    m_lastError.SetFacility(kFacilityVekStore);
}

CVekStore::CVekStore(const char* path) : CVekStore()
{
    m_info.m_strPath = path ? path : "";
}

CVekStore::~CVekStore()
{
    if (IsOpen())
        Close();
    if (m_pRoot)
        AbandonRoot();
    delete m_pLegacy;
}

void CVekStore::ClearErrors()
{
    m_lastError.Clear();
    m_lExceptionError = 0;
}

void CVekStore::SetCode(LONG code)
{
    m_lastError.SetCode(code);
}

void CVekStore::SetCodeIfNone(LONG code)
{
    if (m_lastError.GetCode() == 0)
        m_lastError.SetCode(code);
}

void CVekStore::StoreException(CException* e)
{
    m_lExceptionError = GetExceptionCode(e);
    e->Delete();
}

LONG CVekStore::GetLastError() const
{
    return m_lExceptionError != 0 ? m_lExceptionError : m_lastError.GetCode();
}

void CVekStore::SetPath(const char* path)
{
    if (!IsOpen())
        m_info.m_strPath = path ? path : "";
}

void CVekStore::AbandonRoot()
{
    if (!m_pRoot)
        return;
    if (m_pRoot->GetMode() != CStructuredStorage::modeRead && m_pRoot->GetHandle()) {
        try {
            m_pRoot->GetHandle()->Abandon();
        } catch (CException* e) {
            e->Delete();
        }
    }
    delete m_pRoot;
    m_pRoot = nullptr;
    if (m_bCreatedNew && !m_info.m_strPath.IsEmpty())
        kalvix::afx::RemovePath(m_info.m_strPath);
    m_bCreatedNew = false;
}

int CVekStore::Create(const char* path)
{
    ClearErrors();
    if (IsOpen()) {
        SetCode(codeAlreadyOpen);
        return 0;
    }
    if (path)
        m_info.m_strPath = path;
    const char* target = m_info.m_strPath;

    // The old file is kept until the new one has been written whole; here
    // only check that it could be replaced.
    const bool existed = FileExists(target);
    if (existed && CPTStgStorage::CanReplaceFile(target) != 0) {
        SetCode(codeCannotReplace);
        return 0;
    }

    m_bWriteFailed = false;
    try {
        m_pRoot = new CStructuredStorage(target, CStructuredStorage::modeCreate);
        m_bCreatedNew = !existed;
        if (!WriteVersion(kCurrentVersion)) {
            SetCode(codeVersionWrite);
        } else {
            const int read = ReadVersion();
            // The read's own code does not stand: the failure is of the check.
            if (!read || !(m_info.m_dVersion >= kMinimumVersion))
                SetCode(codeVersionCheck);
        }
    } catch (CException* e) {
        StoreException(e);
        SetCodeIfNone(codeCreate);
    }
    if (m_lastError.GetCode() != 0) {
        AbandonRoot();
        return 0;
    }
    m_info.m_nOpen = 1;
    m_info.m_nWritable = 1;
    return 1;
}

int CVekStore::Open(int bWritable, const char* path)
{
    ClearErrors();
    if (IsOpen()) {
        SetCode(codeAlreadyOpen);
        return 0;
    }
    if (path)
        m_info.m_strPath = path;
    const char* target = m_info.m_strPath;
    if (!FileExists(target)) {
        SetCode(codeNoFile);
        return 0;
    }
    m_bWriteFailed = false;
    m_bCreatedNew = false;

    if (CPTStgStorage::IsStorageFile(target)) {
        try {
            m_pRoot = new CStructuredStorage(target, bWritable ? CStructuredStorage::modeReadWrite
                                                               : CStructuredStorage::modeRead);
            if (ReadVersion() && m_info.m_dVersion >= kMinimumVersion) {
                ClearErrors();
                m_info.m_nWritable = bWritable ? 1 : 0;
                m_info.m_nOpen = 1;
                return 1;
            }
        } catch (CException* e) {
            StoreException(e);
        }
        // Nothing was written: let the file go as it is.
        AbandonRoot();
        m_lastError.Clear();
        SetCode(codeNotDocument);
        return 0;
    }

    // Not a compound file: perhaps a legacy run file.
    if (g_legacyFactory) {
        std::unique_ptr<CVekStoreLegacy> legacy(g_legacyFactory());
        const int opened = legacy ? legacy->Open(target) : 0;
        if (opened) {
            delete m_pLegacy;
            m_pLegacy = legacy.release();
            m_info.m_nOpen = opened;
            m_info.m_nWritable = 0;
            m_info.m_dVersion = kLegacyVersion;
            return opened;
        }
    }
    SetCode(codeNotDocument);
    return 0;
}

int CVekStore::Close()
{
    ClearErrors();
    if (!IsOpen()) {
        SetCode(codeNotOpen);
        return 0;
    }
    int result = 1;
    if (m_pRoot) {
        if (m_bWriteFailed) {
            // A half-written document is never saved over the file.
            AbandonRoot();
            SetCode(codeWrite);
            result = 0;
        } else {
            if (!m_pRoot->Close()) {
                m_lExceptionError = m_pRoot->GetLastError();
                SetCode(codeWrite);
                result = 0;
            }
            delete m_pRoot;
            m_pRoot = nullptr;
            // A new file that could not be written is not left as an empty shell.
            if (!result && m_bCreatedNew)
                kalvix::afx::RemovePath(m_info.m_strPath);
            m_bCreatedNew = false;
        }
    }
    m_info.m_nOpen = 0;
    m_info.m_nWritable = 0;
    return result;
}

CStructuredStorage* CVekStore::OpenRecordStorage(const char* storagePath, bool bWrite)
{
    if (!storagePath || !*storagePath)
        return m_pRoot;
    try {
        if (bWrite && !m_pRoot->CreatePath(storagePath)) {
            m_lExceptionError = m_pRoot->GetLastError();
            SetCodeIfNone(codeStoragePath);
            return nullptr;
        }
        auto* child = new CStructuredStorage(storagePath, m_pRoot);
        if (!child->GetHandle()) {
            delete child;
            SetCodeIfNone(codeStoragePath);
            return nullptr;
        }
        return child;
    } catch (CException* e) {
        StoreException(e);
        SetCodeIfNone(codeStoragePath);
        return nullptr;
    }
}

int CVekStore::SerializeRecord(CStructuredStorage* storage, const char* streamName, CObject* pObject)
{
    int result = 0;
    try {
        result = storage->SerializeStream(streamName ? streamName : kDefaultStream, pObject);
    } catch (CException* e) {
        StoreException(e);
        result = 0;
    }
    if (storage != m_pRoot)
        delete storage;
    return result;
}

int CVekStore::ReadObject(CObject* pRecord, const char* streamName, const char* storagePath)
{
    ClearErrors();
    if (!IsOpen()) {
        SetCode(codeNotOpen);
        return 0;
    }
    if (m_info.m_dVersion >= kMinimumVersion) {
        if (!m_pRoot || !pRecord) {
            SetCode(codeRead);
            return 0;
        }
        CStructuredStorage* storage = OpenRecordStorage(storagePath, false);
        if (!storage)
            return 0;
        const int result = SerializeRecord(storage, streamName, pRecord);
        if (!result)
            SetCodeIfNone(codeRead);
        return result;
    }
    if (m_info.m_dVersion == kLegacyVersion && m_pLegacy) {
        const int result = pRecord ? m_pLegacy->Convert(pRecord) : 0;
        if (!result)
            SetCodeIfNone(codeLegacyRead);
        return result;
    }
    SetCodeIfNone(codeLegacyRead);
    return 0;
}

int CVekStore::WriteObject(CObject* pRecord, const char* streamName, const char* storagePath)
{
    ClearErrors();
    if (!IsOpen() || !IsWritable()) {
        SetCode(codeNotOpen);
        return 0;
    }
    if (!(m_info.m_dVersion >= kMinimumVersion)) {
        SetCode(codeLegacyWrite);
        return 0;
    }
    if (!m_pRoot || !pRecord) {
        SetCode(codeWrite);
        return 0;
    }
    CStructuredStorage* storage = OpenRecordStorage(storagePath, true);
    if (!storage) {
        m_bWriteFailed = true;
        return 0;
    }
    const int result = SerializeRecord(storage, streamName, pRecord);
    if (!result) {
        SetCodeIfNone(codeWrite);
        m_bWriteFailed = true;
    }
    return result;
}

int CVekStore::ReadClassInfo(CRuntimeClass* pClassOut, const char* streamName, const char* storagePath)
{
    ClearErrors();
    if (!IsOpen()) {
        SetCode(codeNotOpen);
        return 0;
    }
    if (m_info.m_dVersion >= kMinimumVersion) {
        if (!m_pRoot) {
            SetCode(codeClassInfo);
            return 0;
        }
        CStructuredStorage* storage = OpenRecordStorage(storagePath, false);
        if (!storage)
            return 0;
        CGetClassInfoObject info;
        const int result = SerializeRecord(storage, streamName, &info);
        if (result && info.m_pClass) {
            if (pClassOut)
                *pClassOut = *info.m_pClass;
            return 1;
        }
        SetCodeIfNone(codeClassInfo);
        return 0;
    }
    // A legacy file reports one class for the whole file.
    if (!m_pLegacy)
        return 0;
    static const char* const kKindClasses[] = {nullptr, "CVekfile", "CProcessFile", "CIdealCurve",
                                               "CToleranceCurve"};
    const int kind = m_pLegacy->GetFileKind();
    if (kind < 1 || kind > 4)
        return 0;
    CRuntimeClass* found = CRuntimeClass::FromName(kKindClasses[kind]);
    if (!found)
        return 0;
    if (pClassOut)
        *pClassOut = *found;
    return 1;
}

int CVekStore::ReadVersion()
{
    if (!m_pRoot)
        return 0;
    CMemFile file;
    int ok = 0;
    try {
        if (m_pRoot->ReadStreamToFile(kVersionStream, &file, 8)) {
            BYTE bytes[8];
            file.SeekToBegin();
            if (file.Read(bytes, 8) == 8) {
                std::uint64_t bits = 0;
                for (int i = 7; i >= 0; --i)
                    bits = (bits << 8) | bytes[i];
                m_info.m_dVersion = std::bit_cast<double>(bits);
                ok = 1;
            }
        } else {
            // The storage keeps the status of the failed open to itself.
        }
    } catch (CException* e) {
        StoreException(e);
    }
    if (!ok)
        SetCodeIfNone(codeRead);
    return ok;
}

int CVekStore::WriteVersion(double version)
{
    if (!m_pRoot)
        return 0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(version);
    BYTE bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<BYTE>(bits >> (8 * i));
    int ok = 0;
    try {
        CMemFile file;
        file.Write(bytes, 8);
        file.SeekToBegin();
        ok = m_pRoot->WriteStreamFromFile(kVersionStream, &file, 8);
    } catch (CException* e) {
        StoreException(e);
    }
    if (!ok) {
        SetCodeIfNone(codeWrite);
        m_bWriteFailed = true;
    }
    return ok;
}
