// The object layer over compound files: storages and streams opened by
// backslash paths, shared open storages kept alive by reference counting, and
// one exception class for every failed storage call.
#pragma once

#include "platform/afx/collections.h"
#include "platform/afx/datetime.h"
#include "platform/afx/exceptions.h"
#include "platform/storage/ole_stream_file.h"

#include <initializer_list>
#include <memory>

class CCompoundStorage;
class CCompoundStream;
class CCompoundEnum;
struct StgStat;

// Storage modes used by the layer (the system's values), plus the layer's
// own create-when-missing bit, masked off before any system call.
constexpr DWORD PTSTG_READ = 0x10;             // exclusive, read only
constexpr DWORD PTSTG_READWRITE = 0x12;        // exclusive, read-write
constexpr DWORD PTSTG_CREATE = 0x1012;         // create or replace, exclusive, read-write
constexpr DWORD PTSTG_TEMPORARY = 0x04000012;  // exclusive, read-write, deleted on release
constexpr DWORD PTSTG_CREATE_MISSING = 0x10000000;
constexpr DWORD PTSTG_MODE_MASK = 0x0FFFFFFF;

class CPTStgException : public CException
{
    DECLARE_DYNAMIC(CPTStgException)
public:
    CPTStgException(LONG status, const CString& message) : m_sc(status), m_strMessage(message) {}
    ~CPTStgException() override = default;

    LONG m_sc; // the failing call's status; 0 when there was none
    CString m_strMessage;

protected:
    CString MessageText() const override { return m_strMessage; }
};

// Raise CPTStgException for a failed call on a named element ("STG: '<text
// with the name>'") or without a name ("STG: <text>").
[[noreturn]] void ThrowStgException(LONG status, const char* elementName);
[[noreturn]] void ThrowStgExceptionNoName(LONG status);
// Raises the name exception for a name of more than 31 characters;
// otherwise returns its length.
int CheckElementName(const char* name);
// Replaces the inserts %1, %2 ... of a format by the arguments in order; an
// empty format gives "Exception". An insert without an argument raises
// CPTStgException.
CString FormatStrPos(const char* format, std::initializer_list<const char*> args);
// The code of a caught exception: the status of a storage exception, the
// cause of a file or archive exception (the storage status for a file
// exception raised by a storage stream), 0 for others.
LONG GetExceptionCode(const CException* e);

class CPTStgInfo : public CObject
{
    DECLARE_DYNAMIC(CPTStgInfo)
public:
    CPTStgInfo() = default;
    ~CPTStgInfo() override = default;

    CString GetName() const { return m_strName; }
    // 0 nothing read yet, 1 storage, 2 stream, 3 another kind.
    int GetType() const { return m_nType; }
    DWORD GetSize() const { return static_cast<DWORD>(m_nSize); }
    ULONGLONG GetSize64() const { return m_nSize; }
    COleDateTime GetModifiedTime() const { return ToLocal(m_modified); }
    COleDateTime GetCreatedTime() const { return ToLocal(m_created); }
    COleDateTime GetAccessedTime() const { return ToLocal(m_accessed); }
    DWORD GetMode() const { return m_grfMode; }

    void Fill(const StgStat& stat);

    CString m_strName;
    int m_nType = 0;
    ULONGLONG m_nSize = 0;
    ULONGLONG m_modified = 0;
    ULONGLONG m_created = 0;
    ULONGLONG m_accessed = 0;
    DWORD m_grfMode = 0;
    DWORD m_grfLocksSupported = 0;
    BYTE m_clsid[16] = {};
    DWORD m_grfStateBits = 0;

private:
    static COleDateTime ToLocal(ULONGLONG fileTime);
};

class CPTStgStorage;

// One storage held open, shared by every handle on it.
class CInternalStorage : public CObject
{
    DECLARE_DYNAMIC(CInternalStorage)
public:
    // Takes over one reference of the system storage; registers with the
    // parent. The count starts at 1.
    CInternalStorage(CInternalStorage* pParent, CCompoundStorage* pStorage, const char* name);

    LONG AddRef() { return ++m_nRefs; }
    // Deletes the object when the count reaches 0.
    LONG Release();
    void AddChild(CInternalStorage* pChild);
    void RemoveChild(CInternalStorage* pChild);
    // The live child of that name (without regard to case), or null.
    CInternalStorage* FindChild(const char* name) const;
    // A new handle on this storage whose parent handle is given (owned by the
    // new handle); takes a reference.
    CPTStgStorage* CreateHandle(CPTStgStorage* pParentHandle);

    CCompoundStorage* GetStorage() const { return m_pStorage; }
    // Forget the name: the element was destroyed or replaced, so a later open
    // of that name must not find this storage.
    void Detach() { m_strName.Empty(); }
    void Rename(const char* name) { m_strName = name; }

private:
    ~CInternalStorage() override;

    CInternalStorage* m_pParent;
    CCompoundStorage* m_pStorage;
    CObArray* m_pChildren = nullptr;
    LONG m_nRefs = 1;
    CString m_strName;
};

struct SStgEnumState
{
    CPTStgInfo* pInfo = nullptr;
    DWORD flags = 0; // bit 0: deliver streams too
    CCompoundEnum* pEnum = nullptr;
};

class CPTStgStream;

class CPTStgStorage : public CObject
{
    DECLARE_DYNAMIC(CPTStgStorage)
public:
    // Create modes: 0 create (replace), 1 open read-write, 2 temporary,
    // 3 create with the given mode, 4 open with the given mode.
    CPTStgStorage(int nCreateMode, const char* path, DWORD grfMode = PTSTG_READWRITE);
    ~CPTStgStorage() override;
    CPTStgStorage(const CPTStgStorage&) = delete;
    CPTStgStorage& operator=(const CPTStgStorage&) = delete;

    CPTStgStorage* CreateStorage(const char* name, DWORD grfMode);
    CPTStgStorage* CreateStorage(const char* name, BOOL bReplace);
    CPTStgStorage* OpenStorage(const char* path, DWORD grfMode);
    CPTStgStorage* OpenStorage(const char* path, BOOL bReadOnly);
    CPTStgStream* CreateStream(const char* name, BOOL bReplace);
    CPTStgStream* OpenStream(const char* path, BOOL bReadOnly);
    CPTStgStream* OpenOrCreateStream(const char* name, DWORD flags);
    void DestroyElement(const char* name);
    void RenameElement(const char* oldName, const char* newName);
    void CopyElementTo(const char* name, CPTStgStorage* pTarget, const char* newName);
    void MoveElementTo(const char* name, CPTStgStorage* pTarget, const char* newName);
    void CopyTo(CPTStgStorage* pTarget);
    // kind 0 default, 1 overwrite, 2 only if current, 3 merely to the disk
    // cache. On a file's root this writes the file now: the checked point at
    // which a failed save is reported.
    void Commit(int nKind = 0);
    void Revert();
    // On a file's root: drops every change not written yet; the file on disk
    // stays as it was (see CCompoundStorage::Abandon).
    void Abandon();
    // Null times stay as they are; the times are local times.
    void SetElementTimes(const char* name, const COleDateTime* pCreated, const COleDateTime* pAccessed,
                         const COleDateTime* pModified);

    // Starts a walk and fetches its first element; FALSE (with the walk
    // already ended) when there is none. EnumEnd may be called again.
    BOOL EnumStart(DWORD flags, SStgEnumState& state);
    BOOL EnumNext(SStgEnumState& state);
    void EnumEnd(SStgEnumState& state);
    BOOL FindElement(DWORD flags, const char* name, SStgEnumState& state);

    CPTStgInfo* GetInfo(BOOL bRefresh = FALSE);
    static BOOL IsStorageFile(const char* path);
    // 0 when the file at the path (if any) may be replaced or deleted now;
    // otherwise the storage status: 0x80030020 while a store of this or
    // another process holds it, 0x80030005 when it or its folder is
    // read-only. Creating over an existing file (create mode 0 or 3) keeps
    // the old file until the new one has been written, so callers check this
    // instead of deleting the old file first.
    static LONG CanReplaceFile(const char* path);

    CInternalStorage* GetInternal() const { return m_pInternal; }

private:
    friend class CInternalStorage;
    friend class CPTStgStream;
    // The storages above a handle's own, each held by one reference; shared
    // by every handle opened below the same storages, since it never
    // changes.
    struct ChainLink;
    using Chain = std::shared_ptr<const ChainLink>;
    // A handle on an internal storage, adopting one reference it already
    // holds; the parent handle (owned) becomes its chain of parents.
    CPTStgStorage(CInternalStorage* pInternal, CPTStgStorage* pParent);
    // The same with a chain of parents shared with other handles.
    CPTStgStorage(CInternalStorage* pInternal, Chain parents);

    // A copy of this handle, taking a reference on its storage and sharing
    // its chain of parents.
    CPTStgStorage* CopyChain() const;
    // This handle's storage and parents as the chain of a handle below it.
    Chain AsParent() const;
    // Walks every component of a path but the last; returns the handle (a
    // new chain, owned by the caller) and the last component.
    CPTStgStorage* WalkPath(const char* path, CString& lastName) const;
    // Opens one storage level below the parent handle; on success the new
    // handle owns the parent handle.
    static CPTStgStorage* OpenOneLevel(CPTStgStorage* pParentHandle, const char* name, DWORD grfMode);

    CInternalStorage* m_pInternal = nullptr;
    Chain m_parents;
    CPTStgInfo* m_pInfo = nullptr;
};

class CPTStgStream : public COleStreamFile
{
    DECLARE_DYNAMIC(CPTStgStream)
public:
    // Takes over one reference of the system stream and the owner chain.
    CPTStgStream(CCompoundStream* pStream, CPTStgStorage* pOwner);
    ~CPTStgStream() override;

    CPTStgInfo* GetInfo(BOOL bRefresh = FALSE);
    CPTStgStream* Clone();
    CPTStgStorage* GetOwner() const { return m_pOwner; }

private:
    CPTStgStorage* m_pOwner;
    CPTStgInfo* m_pInfo = nullptr;
};

class CStack : public CObArray
{
    DECLARE_DYNAMIC(CStack)
public:
    void Push(CObject* p) { Add(p); }
    // Raises CInvalidArgException when the stack is empty.
    CObject* Pop();
};
