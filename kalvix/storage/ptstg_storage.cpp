#include "kalvix/storage/ptstg_storage.h"

#include "kalvix/storage/child_list.h"
#include "platform/storage/compound_file.h"

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CPTStgException, CException)
IMPLEMENT_DYNAMIC(CPTStgInfo, CObject)
IMPLEMENT_DYNAMIC(CInternalStorage, CObject)
IMPLEMENT_DYNAMIC(CPTStgStorage, CObject)
IMPLEMENT_DYNAMIC(CPTStgStream, COleStreamFile)
IMPLEMENT_DYNAMIC(CStack, CObArray)

namespace {

// Longest message text taken from the status table.
constexpr std::size_t kMaxMessage = 254;

bool SameName(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z')
            x -= 0x20;
        else if (x >= 0xE0 && x <= 0xFE && x != 0xF7)
            x -= 0x20;
        if (y >= 'a' && y <= 'z')
            y -= 0x20;
        else if (y >= 0xE0 && y <= 0xFE && y != 0xF7)
            y -= 0x20;
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

std::string StatusText(LONG status)
{
    std::string text = StgStatusText(status);
    if (text.size() > kMaxMessage)
        text.resize(kMaxMessage);
    return text;
}

std::uint64_t LocalToFileTime(const COleDateTime& time)
{
    SYSTEMTIME st{};
    if (!time.GetAsSystemTime(st))
        AfxThrowInvalidArgException();
    std::tm tm{};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const long long ticks = static_cast<long long>(t) * 10000000LL + st.wMilliseconds * 10000LL;
    return static_cast<std::uint64_t>(ticks + 116444736000000000LL);
}

} // namespace

// ---------------------------------------------------------------------------
// Exceptions and names

CString FormatStrPos(const char* format, std::initializer_list<const char*> args)
{
    if (!format || !*format)
        return CString("Exception");
    std::vector<const char*> list(args);
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char next = p[1];
        if (next >= '1' && next <= '9') {
            int index = next - '0';
            ++p;
            if (p[1] >= '0' && p[1] <= '9') { // %10 .. %99
                index = index * 10 + (p[1] - '0');
                ++p;
            }
            if (static_cast<std::size_t>(index) > list.size() || !list[static_cast<std::size_t>(index) - 1]) {
                CString message("FormatStrPos: FormatMessage failed.  ");
                message += "The parameter is incorrect.";
                message += "\n'";
                message += format;
                message += "'";
                throw new CPTStgException(0, message);
            }
            out += list[static_cast<std::size_t>(index) - 1];
        } else if (next == '%') {
            out += '%';
            ++p;
        } else if (next == '0') {
            break; // %0 ends the message
        } else if (next == 'n') {
            out += "\r\n";
            ++p;
        } else {
            out += '%';
        }
    }
    return CString(out.c_str());
}

void ThrowStgException(LONG status, const char* elementName)
{
    const std::string text = StatusText(status);
    const CString inner = text.empty() ? CString("Exception") : FormatStrPos(text.c_str(), {elementName ? elementName : ""});
    CString message;
    message.Format("STG: '%s'", static_cast<const char*>(inner));
    throw new CPTStgException(status, message);
}

void ThrowStgExceptionNoName(LONG status)
{
    CString message("STG: ");
    message += StatusText(status).c_str();
    throw new CPTStgException(status, message);
}

int CheckElementName(const char* name)
{
    const std::size_t length = name ? std::strlen(name) : 0;
    if (length > STG_MAX_NAME) {
        CString message;
        message.Format("STG: Name greater than 31 characters - '%s'", name);
        throw new CPTStgException(0, message);
    }
    return static_cast<int>(length);
}

LONG GetExceptionCode(const CException* e)
{
    if (!e)
        return 0;
    if (auto* stg = dynamic_cast<const CPTStgException*>(e))
        return stg->m_sc;
    if (auto* file = dynamic_cast<const CFileException*>(e)) {
        // A storage stream reports the storage status itself.
        if ((static_cast<DWORD>(file->m_lOsError) >> 16) == 0x8003u)
            return file->m_lOsError;
        return file->m_cause;
    }
    if (auto* archive = dynamic_cast<const CArchiveException*>(e))
        return archive->m_cause;
    return 0;
}

// ---------------------------------------------------------------------------
// Info

void CPTStgInfo::Fill(const StgStat& stat)
{
    m_strName = stat.name.c_str();
    m_nType = stat.type == STGTY_STORAGE ? 1 : stat.type == STGTY_STREAM ? 2 : 3;
    m_nSize = stat.size;
    m_modified = stat.modified;
    m_created = stat.created;
    m_accessed = stat.accessed;
    m_grfMode = stat.mode;
    m_grfLocksSupported = stat.locksSupported;
    std::memcpy(m_clsid, stat.clsid, 16);
    m_grfStateBits = stat.stateBits;
}

COleDateTime CPTStgInfo::ToLocal(ULONGLONG fileTime)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(fileTime);
    ft.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
    return COleDateTime(ft);
}

// ---------------------------------------------------------------------------
// Internal storages

CInternalStorage::CInternalStorage(CInternalStorage* pParent, CCompoundStorage* pStorage, const char* name)
    : m_pParent(pParent), m_pStorage(pStorage), m_strName(name)
{
    if (m_pParent)
        m_pParent->AddChild(this);
}

CInternalStorage::~CInternalStorage()
{
    if (m_pParent)
        m_pParent->RemoveChild(this);
    // Children still registered lose their parent; they are deleted last first.
    while (auto* child = static_cast<CInternalStorage*>(child_list::PopNewest(m_pChildren))) {
        child->m_pParent = nullptr;
        delete child;
    }
    delete m_pChildren;
    if (m_pStorage)
        m_pStorage->Release();
}

LONG CInternalStorage::Release()
{
    const LONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return refs;
}

void CInternalStorage::AddChild(CInternalStorage* pChild) { child_list::Add(m_pChildren, pChild); }

void CInternalStorage::RemoveChild(CInternalStorage* pChild) { child_list::Remove(m_pChildren, pChild); }

CInternalStorage* CInternalStorage::FindChild(const char* name) const
{
    if (!m_pChildren || !name)
        return nullptr;
    for (INT_PTR i = 0; i < m_pChildren->GetSize(); ++i) {
        auto* child = static_cast<CInternalStorage*>(m_pChildren->GetAt(i));
        if (!child->m_strName.IsEmpty() && SameName(child->m_strName, name))
            return child;
    }
    return nullptr;
}

CPTStgStorage* CInternalStorage::CreateHandle(CPTStgStorage* pParentHandle)
{
    AddRef();
    return new CPTStgStorage(this, pParentHandle);
}

// ---------------------------------------------------------------------------
// Storage handles

CPTStgStorage::CPTStgStorage(int nCreateMode, const char* path, DWORD grfMode)
{
    CCompoundStorage* storage = nullptr;
    const char* file = path && *path ? path : nullptr;
    StgStatus status;
    switch (nCreateMode) {
    case 0:
        status = CCompoundStorage::CreateDocfile(file, PTSTG_CREATE, &storage);
        break;
    case 1:
        status = CCompoundStorage::OpenDocfile(file, PTSTG_READWRITE, &storage);
        break;
    case 2:
        status = CCompoundStorage::CreateDocfile(nullptr, PTSTG_TEMPORARY, &storage);
        break;
    case 3:
        status = CCompoundStorage::CreateDocfile(file, grfMode & PTSTG_MODE_MASK, &storage);
        break;
    case 4:
        status = CCompoundStorage::OpenDocfile(file, grfMode & PTSTG_MODE_MASK, &storage);
        break;
    default:
        throw new CPTStgException(0, CString("CPTStgStorage: Invalid create mode"));
    }
    if (StgFailed(status))
        ThrowStgException(status, file ? file : "");
    m_pInternal = new CInternalStorage(nullptr, storage, "");
}

struct CPTStgStorage::ChainLink
{
    CInternalStorage* internal; // one reference held
    Chain parents;
    ChainLink(CInternalStorage* storage, Chain above) : internal(storage), parents(std::move(above)) {}
    ~ChainLink() { internal->Release(); } // before the storages above it
    ChainLink(const ChainLink&) = delete;
    ChainLink& operator=(const ChainLink&) = delete;
};

CPTStgStorage::CPTStgStorage(CInternalStorage* pInternal, CPTStgStorage* pParent) : m_pInternal(pInternal)
{
    // Should this fail, the parent handle stays with the caller.
    if (pParent) {
        m_parents = pParent->AsParent();
        delete pParent;
    }
}

CPTStgStorage::CPTStgStorage(CInternalStorage* pInternal, Chain parents)
    : m_pInternal(pInternal), m_parents(std::move(parents))
{
}

CPTStgStorage::~CPTStgStorage()
{
    delete m_pInfo;
    if (m_pInternal)
        m_pInternal->Release();
    // The parents go after the storage below them.
    m_parents.reset();
}

CPTStgStorage::Chain CPTStgStorage::AsParent() const
{
    m_pInternal->AddRef();
    try {
        return std::make_shared<const ChainLink>(m_pInternal, m_parents);
    } catch (...) {
        m_pInternal->Release();
        throw;
    }
}

CPTStgStorage* CPTStgStorage::CopyChain() const
{
    m_pInternal->AddRef();
    try {
        return new CPTStgStorage(m_pInternal, m_parents);
    } catch (...) {
        m_pInternal->Release();
        throw;
    }
}

CPTStgStorage* CPTStgStorage::OpenOneLevel(CPTStgStorage* pParentHandle, const char* name, DWORD grfMode)
{
    CInternalStorage* parent = pParentHandle->m_pInternal;
    if (CInternalStorage* child = parent->FindChild(name))
        return child->CreateHandle(pParentHandle);
    CCompoundStorage* storage = nullptr;
    const StgStatus status = parent->GetStorage()->OpenStorage(name, grfMode & PTSTG_MODE_MASK, &storage);
    if (StgFailed(status))
        ThrowStgException(status, name);
    auto* internal = new CInternalStorage(parent, storage, name);
    return new CPTStgStorage(internal, pParentHandle);
}

CPTStgStorage* CPTStgStorage::WalkPath(const char* path, CString& lastName) const
{
    // A name of this storage's own needs no walk.
    if (path && !std::strchr(path, '\\')) {
        CheckElementName(path);
        CPTStgStorage* handle = CopyChain();
        lastName = path;
        return handle;
    }
    std::vector<std::string> parts;
    std::string current;
    for (const char* p = path ? path : ""; *p; ++p) {
        if (*p == '\\') {
            parts.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    parts.push_back(current);

    CPTStgStorage* handle = CopyChain();
    try {
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            CheckElementName(parts[i].c_str());
            const DWORD mode = handle->GetInfo(TRUE)->GetMode();
            handle = OpenOneLevel(handle, parts[i].c_str(), mode);
        }
        CheckElementName(parts.back().c_str());
    } catch (...) {
        delete handle;
        throw;
    }
    lastName = parts.back().c_str();
    return handle;
}

CPTStgStorage* CPTStgStorage::CreateStorage(const char* name, DWORD grfMode)
{
    CheckElementName(name);
    CCompoundStorage* storage = nullptr;
    const StgStatus status = m_pInternal->GetStorage()->CreateStorage(name, grfMode & PTSTG_MODE_MASK, &storage);
    if (StgFailed(status))
        ThrowStgException(status, name);
    // A storage of that name that was open before is gone now.
    if (CInternalStorage* stale = m_pInternal->FindChild(name))
        stale->Detach();
    CPTStgStorage* chain = nullptr;
    try {
        chain = CopyChain();
    } catch (...) {
        storage->Release();
        throw;
    }
    auto* internal = new CInternalStorage(m_pInternal, storage, name);
    return new CPTStgStorage(internal, chain);
}

CPTStgStorage* CPTStgStorage::CreateStorage(const char* name, BOOL bReplace)
{
    return CreateStorage(name, bReplace ? PTSTG_CREATE : PTSTG_READWRITE);
}

CPTStgStorage* CPTStgStorage::OpenStorage(const char* path, DWORD grfMode)
{
    CString last;
    CPTStgStorage* handle = WalkPath(path, last);
    try {
        return OpenOneLevel(handle, last, grfMode & PTSTG_MODE_MASK);
    } catch (CPTStgException* e) {
        if (!(grfMode & PTSTG_CREATE_MISSING)) {
            delete handle;
            throw;
        }
        e->Delete();
    } catch (...) {
        delete handle;
        throw;
    }
    try {
        CPTStgStorage* created = handle->CreateStorage(last, grfMode & PTSTG_MODE_MASK);
        delete handle;
        return created;
    } catch (...) {
        delete handle;
        throw;
    }
}

CPTStgStorage* CPTStgStorage::OpenStorage(const char* path, BOOL bReadOnly)
{
    return OpenStorage(path, bReadOnly ? PTSTG_READ : PTSTG_READWRITE);
}

CPTStgStream* CPTStgStorage::CreateStream(const char* name, BOOL bReplace)
{
    CheckElementName(name);
    CCompoundStream* stream = nullptr;
    const StgStatus status =
        m_pInternal->GetStorage()->CreateStream(name, bReplace ? PTSTG_CREATE : PTSTG_READWRITE, &stream);
    if (StgFailed(status))
        ThrowStgException(status, name);
    CPTStgStorage* chain = nullptr;
    try {
        chain = CopyChain();
    } catch (...) {
        stream->Release();
        throw;
    }
    return new CPTStgStream(stream, chain);
}

CPTStgStream* CPTStgStorage::OpenStream(const char* path, BOOL bReadOnly)
{
    CString last;
    CPTStgStorage* handle = WalkPath(path, last);
    CCompoundStream* stream = nullptr;
    const StgStatus status =
        handle->m_pInternal->GetStorage()->OpenStream(last, bReadOnly ? PTSTG_READ : PTSTG_READWRITE, &stream);
    if (StgFailed(status)) {
        delete handle;
        ThrowStgException(status, last);
    }
    return new CPTStgStream(stream, handle);
}

CPTStgStream* CPTStgStorage::OpenOrCreateStream(const char* name, DWORD flags)
{
    try {
        return OpenStream(name, FALSE);
    } catch (CException* e) {
        if (!(flags & PTSTG_CREATE_MISSING))
            throw;
        e->Delete();
    }
    return CreateStream(name, FALSE);
}

void CPTStgStorage::DestroyElement(const char* name)
{
    CheckElementName(name);
    const StgStatus status = m_pInternal->GetStorage()->DestroyElement(name);
    if (StgFailed(status))
        ThrowStgException(status, name);
    if (CInternalStorage* stale = m_pInternal->FindChild(name))
        stale->Detach();
}

void CPTStgStorage::RenameElement(const char* oldName, const char* newName)
{
    CheckElementName(oldName);
    CheckElementName(newName);
    const StgStatus status = m_pInternal->GetStorage()->RenameElement(oldName, newName);
    if (StgFailed(status))
        ThrowStgException(status, oldName);
    if (CInternalStorage* open = m_pInternal->FindChild(oldName))
        open->Rename(newName);
}

void CPTStgStorage::CopyElementTo(const char* name, CPTStgStorage* pTarget, const char* newName)
{
    CheckElementName(name);
    CheckElementName(newName);
    if (!pTarget)
        AfxThrowInvalidArgException();
    const StgStatus status =
        m_pInternal->GetStorage()->MoveElementTo(name, pTarget->m_pInternal->GetStorage(), newName, false);
    if (StgFailed(status))
        ThrowStgException(status, name);
    if (CInternalStorage* stale = pTarget->m_pInternal->FindChild(newName))
        stale->Detach();
}

void CPTStgStorage::MoveElementTo(const char* name, CPTStgStorage* pTarget, const char* newName)
{
    CheckElementName(name);
    CheckElementName(newName);
    if (!pTarget)
        AfxThrowInvalidArgException();
    const StgStatus status =
        m_pInternal->GetStorage()->MoveElementTo(name, pTarget->m_pInternal->GetStorage(), newName, true);
    if (StgFailed(status))
        ThrowStgException(status, name);
    if (CInternalStorage* stale = pTarget->m_pInternal->FindChild(newName))
        stale->Detach();
    if (CInternalStorage* moved = m_pInternal->FindChild(name))
        moved->Detach();
}

void CPTStgStorage::CopyTo(CPTStgStorage* pTarget)
{
    if (!pTarget)
        AfxThrowInvalidArgException();
    const StgStatus status = m_pInternal->GetStorage()->CopyTo(pTarget->m_pInternal->GetStorage());
    if (StgFailed(status))
        ThrowStgExceptionNoName(status);
}

void CPTStgStorage::Commit(int nKind)
{
    static const std::uint32_t kinds[] = {STGC_DEFAULT, STGC_OVERWRITE, STGC_ONLYIFCURRENT,
                                          STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE};
    const std::uint32_t flags = nKind >= 0 && nKind < 4 ? kinds[nKind] : STGC_DEFAULT;
    const StgStatus status = m_pInternal->GetStorage()->Commit(flags);
    if (StgFailed(status))
        ThrowStgExceptionNoName(status);
}

void CPTStgStorage::Revert()
{
    const StgStatus status = m_pInternal->GetStorage()->Revert();
    if (StgFailed(status))
        ThrowStgExceptionNoName(status);
}

void CPTStgStorage::Abandon()
{
    const StgStatus status = m_pInternal->GetStorage()->Abandon();
    if (StgFailed(status))
        ThrowStgExceptionNoName(status);
}

void CPTStgStorage::SetElementTimes(const char* name, const COleDateTime* pCreated, const COleDateTime* pAccessed,
                                    const COleDateTime* pModified)
{
    CheckElementName(name);
    std::uint64_t created = 0, accessed = 0, modified = 0;
    if (pCreated)
        created = LocalToFileTime(*pCreated);
    if (pAccessed)
        accessed = LocalToFileTime(*pAccessed);
    if (pModified)
        modified = LocalToFileTime(*pModified);
    const StgStatus status = m_pInternal->GetStorage()->SetElementTimes(
        name, pCreated ? &created : nullptr, pAccessed ? &accessed : nullptr, pModified ? &modified : nullptr);
    if (StgFailed(status))
        ThrowStgExceptionNoName(status);
}

BOOL CPTStgStorage::EnumStart(DWORD flags, SStgEnumState& state)
{
    CCompoundEnum* walker = nullptr;
    const StgStatus status = m_pInternal->GetStorage()->EnumElements(&walker);
    if (StgFailed(status))
        ThrowStgExceptionNoName(status);
    state.pEnum = walker;
    state.flags = flags;
    state.pInfo = new CPTStgInfo;
    if (EnumNext(state))
        return TRUE;
    // Nothing to deliver: callers do not end a walk that never started.
    EnumEnd(state);
    return FALSE;
}

BOOL CPTStgStorage::EnumNext(SStgEnumState& state)
{
    if (!state.pEnum || !state.pInfo)
        return FALSE;
    state.pInfo->m_strName.Empty();
    StgStat stat;
    while (state.pEnum->Next(&stat) == STG_S_OK) {
        if (stat.type == STGTY_STREAM && !(state.flags & 1))
            continue;
        if (stat.type != STGTY_STREAM && stat.type != STGTY_STORAGE)
            continue;
        state.pInfo->Fill(stat);
        return TRUE;
    }
    return FALSE;
}

void CPTStgStorage::EnumEnd(SStgEnumState& state)
{
    delete state.pInfo;
    state.pInfo = nullptr;
    if (state.pEnum)
        state.pEnum->Release();
    state.pEnum = nullptr;
}

BOOL CPTStgStorage::FindElement(DWORD flags, const char* name, SStgEnumState& state)
{
    if (!EnumStart(flags, state)) {
        EnumEnd(state);
        return FALSE;
    }
    do {
        if (SameName(state.pInfo->GetName(), name ? name : ""))
            return TRUE;
    } while (EnumNext(state));
    EnumEnd(state);
    return FALSE;
}

CPTStgInfo* CPTStgStorage::GetInfo(BOOL bRefresh)
{
    if (!m_pInfo)
        m_pInfo = new CPTStgInfo;
    if (bRefresh || m_pInfo->GetType() == 0) {
        StgStat stat;
        const StgStatus status = m_pInternal->GetStorage()->Stat(&stat);
        if (StgFailed(status))
            ThrowStgExceptionNoName(status);
        m_pInfo->Fill(stat);
    }
    return m_pInfo;
}

BOOL CPTStgStorage::IsStorageFile(const char* path)
{
    return CCompoundStorage::IsStorageFile(path) == STG_S_OK;
}

LONG CPTStgStorage::CanReplaceFile(const char* path)
{
    return CCompoundStorage::CheckReplaceable(path);
}

// ---------------------------------------------------------------------------
// Streams

CPTStgStream::CPTStgStream(CCompoundStream* pStream, CPTStgStorage* pOwner)
    : COleStreamFile(pStream), m_pOwner(pOwner)
{
}

CPTStgStream::~CPTStgStream()
{
    delete m_pInfo;
    Abort();
    delete m_pOwner;
}

CPTStgInfo* CPTStgStream::GetInfo(BOOL bRefresh)
{
    if (!m_pInfo)
        m_pInfo = new CPTStgInfo;
    if (bRefresh || m_pInfo->GetType() == 0) {
        if (!GetStream())
            ThrowStgExceptionNoName(STG_E_INVALIDHANDLE);
        StgStat stat;
        const StgStatus status = GetStream()->Stat(&stat);
        if (StgFailed(status))
            ThrowStgExceptionNoName(status);
        m_pInfo->Fill(stat);
    }
    return m_pInfo;
}

CPTStgStream* CPTStgStream::Clone()
{
    if (!GetStream())
        ThrowStgExceptionNoName(STG_E_INVALIDHANDLE);
    CCompoundStream* copy = nullptr;
    const StgStatus status = GetStream()->Clone(&copy);
    if (StgFailed(status))
        ThrowStgExceptionNoName(status);
    CPTStgStorage* chain = nullptr;
    try {
        chain = m_pOwner ? m_pOwner->CopyChain() : nullptr;
    } catch (...) {
        copy->Release();
        throw;
    }
    return new CPTStgStream(copy, chain);
}

// ---------------------------------------------------------------------------

CObject* CStack::Pop()
{
    if (GetSize() == 0)
        AfxThrowInvalidArgException();
    CObject* top = GetAt(GetSize() - 1);
    RemoveAt(GetSize() - 1);
    return top;
}
