// Compound files (structured storage) held in memory.
//
// A compound file is read whole into a tree of storages and streams when it is
// opened; every operation works on that tree, so all handles on one file see
// each other's writes at once. When the last handle of a writable file goes
// (or the root is committed), the whole tree is written to an unnamed file in
// the same folder, flushed to disk, given a name and renamed over the
// original, so a failed or killed save never damages the file that was there
// and leaves nothing behind. A new file appears only when it is first saved,
// with its whole content. Where the file system has no unnamed files, a named
// temporary file is used, and temporaries that killed saves left behind are
// removed by later saves of the same file.
//
// A file is open at most once: an in-process registry plus an advisory lock
// keep other stores (also in other processes) away while it is open.
//
// Names are narrow strings in Windows-1252, compared without regard to case,
// at most 31 characters. Handles are reference counted; Release() deletes the
// handle when the count reaches zero.
#pragma once

#include "platform/storage/stg_status.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// Storage modes (the system's flag values).
constexpr std::uint32_t STGM_READ = 0x00000000;
constexpr std::uint32_t STGM_WRITE = 0x00000001;
constexpr std::uint32_t STGM_READWRITE = 0x00000002;
constexpr std::uint32_t STGM_SHARE_DENY_NONE = 0x00000040;
constexpr std::uint32_t STGM_SHARE_DENY_READ = 0x00000030;
constexpr std::uint32_t STGM_SHARE_DENY_WRITE = 0x00000020;
constexpr std::uint32_t STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr std::uint32_t STGM_CREATE = 0x00001000;
constexpr std::uint32_t STGM_TRANSACTED = 0x00010000;
constexpr std::uint32_t STGM_DELETEONRELEASE = 0x04000000;

// Element kinds.
constexpr std::uint32_t STGTY_STORAGE = 1;
constexpr std::uint32_t STGTY_STREAM = 2;

// Commit kinds.
constexpr std::uint32_t STGC_DEFAULT = 0;
constexpr std::uint32_t STGC_OVERWRITE = 1;
constexpr std::uint32_t STGC_ONLYIFCURRENT = 2;
constexpr std::uint32_t STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;

// Seek origins.
constexpr std::uint32_t STREAM_SEEK_SET = 0;
constexpr std::uint32_t STREAM_SEEK_CUR = 1;
constexpr std::uint32_t STREAM_SEEK_END = 2;

// Longest element name, in characters.
constexpr std::size_t STG_MAX_NAME = 31;

// Statistics of one element. Times are file times (100 ns units since
// 1601-01-01 UTC); 0 when not known.
struct StgStat
{
    std::string name;
    std::uint32_t type = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    std::uint64_t created = 0;
    std::uint64_t accessed = 0;
    std::uint32_t mode = 0;
    std::uint32_t locksSupported = 0;
    std::uint8_t clsid[16] = {};
    std::uint32_t stateBits = 0;
};

// The bytes of a stream. Growing the vector leaves the new bytes unset
// instead of clearing them first: a stream's buffer is always filled right
// after it is sized (reading a file, deflating a record), and clearing tens
// of megabytes only to overwrite them took a good part of opening a run.
// Sizes that must read as zeros (a gap after a seek past the end, a larger
// size) pass the value explicitly.
template <class T> struct StgUnclearedAllocator : std::allocator<T>
{
    StgUnclearedAllocator() = default;
    template <class U> StgUnclearedAllocator(const StgUnclearedAllocator<U>&) noexcept {}
    template <class U> struct rebind
    {
        using other = StgUnclearedAllocator<U>;
    };
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using StgBytes = std::vector<std::uint8_t, StgUnclearedAllocator<std::uint8_t>>;

struct StgNode;
struct StgDocument;
class CCompoundStream;
class CCompoundEnum;

class CCompoundStorage
{
public:
    // Creates a compound file. With STGM_CREATE an existing file is replaced
    // (the old one stays on disk until the new one is saved); without it an
    // existing file fails with STG_E_FILEALREADYEXISTS. A new file appears on
    // disk only when it is first saved, whole; until then other stores of
    // this process find it held. A null or empty path makes a temporary file
    // that lives in memory only.
    static StgStatus CreateDocfile(const char* path, std::uint32_t mode, CCompoundStorage** out);
    // Opens an existing compound file.
    static StgStatus OpenDocfile(const char* path, std::uint32_t mode, CCompoundStorage** out);
    // Opens a compound file held in memory (never written anywhere).
    static StgStatus OpenMemory(const void* data, std::size_t size, CCompoundStorage** out);
    // STG_S_OK for a compound file, STG_S_FALSE for another file, a failure
    // when the file cannot be read.
    static StgStatus IsStorageFile(const char* path);
    // Whether an existing file could be replaced or deleted now: fails with
    // STG_E_SHAREVIOLATION while a store (of this or another process) holds it,
    // STG_E_ACCESSDENIED when it or its folder is read-only. STG_S_OK also when
    // there is no file.
    static StgStatus CheckReplaceable(const char* path);
    // Deletes a file after the check above.
    static StgStatus DeleteFile(const char* path);

    void AddRef();
    std::uint32_t Release();
    // Release that reports the result of writing the file back when this was
    // the file's last handle.
    StgStatus ReleaseChecked();

    StgStatus CreateStorage(const char* name, std::uint32_t mode, CCompoundStorage** out);
    StgStatus OpenStorage(const char* name, std::uint32_t mode, CCompoundStorage** out);
    StgStatus CreateStream(const char* name, std::uint32_t mode, CCompoundStream** out);
    StgStatus OpenStream(const char* name, std::uint32_t mode, CCompoundStream** out);
    StgStatus DestroyElement(const char* name);
    StgStatus RenameElement(const char* oldName, const char* newName);
    // Copies (or, with move set, moves) an element into another storage.
    StgStatus MoveElementTo(const char* name, CCompoundStorage* target, const char* newName, bool move);
    // Copies the whole content into another storage; elements of the same name
    // in the target are replaced.
    StgStatus CopyTo(CCompoundStorage* target);
    // On a file's root: writes the file now when anything changed. Elsewhere
    // nothing (changes are visible at once).
    StgStatus Commit(std::uint32_t flags);
    StgStatus Revert();
    // On a file's root: gives up every change not yet written, so that
    // releasing the last handle leaves the file on disk as it was (a new file
    // is not written at all), and lets the file go for other stores. The
    // handles stay valid but no longer write.
    StgStatus Abandon();
    // Null times are left unchanged.
    StgStatus SetElementTimes(const char* name, const std::uint64_t* created, const std::uint64_t* accessed,
                              const std::uint64_t* modified);
    StgStatus SetClass(const std::uint8_t clsid[16]);
    StgStatus SetStateBits(std::uint32_t bits, std::uint32_t mask);
    StgStatus Stat(StgStat* stat) const;
    // The kind (STGTY_STORAGE or STGTY_STREAM) of the element of that name,
    // STG_E_FILENOTFOUND when there is none: a look-up that opens nothing.
    StgStatus ElementType(const char* name, std::uint32_t* type) const;
    // Elements in directory order: shorter names first, then by upper-case
    // comparison.
    StgStatus EnumElements(CCompoundEnum** out);

    bool IsRoot() const;

private:
    CCompoundStorage(std::shared_ptr<StgDocument> doc, std::shared_ptr<StgNode> node, std::uint32_t mode);
    ~CCompoundStorage();
    CCompoundStorage(const CCompoundStorage&) = delete;
    CCompoundStorage& operator=(const CCompoundStorage&) = delete;

    StgStatus CheckLive() const;
    StgStatus CheckWritable() const;
    // A new element of the given type under this storage, replacing one of
    // the same name when the mode asks for it.
    StgStatus AddChild(const char* name, std::uint32_t mode, std::uint32_t type, std::shared_ptr<StgNode>* added);
    // The element of the given type that name and mode may open.
    StgStatus FindChild(const char* name, std::uint32_t mode, std::uint32_t type,
                        std::shared_ptr<StgNode>* found) const;
    // A handle of Element (a storage or a stream) on the child of that name
    // and type, added (create) or found; the document counts it once made.
    template <class Element>
    StgStatus ChildHandle(const char* name, std::uint32_t mode, std::uint32_t type, bool create, Element** out);

    std::shared_ptr<StgDocument> m_doc;
    std::shared_ptr<StgNode> m_node;
    std::uint32_t m_mode;
    std::uint32_t m_refs = 1;

    friend struct StgDocument;
    friend class CCompoundStream;
};

class CCompoundStream
{
public:
    void AddRef();
    std::uint32_t Release();
    StgStatus ReleaseChecked();

    StgStatus Read(void* buffer, std::uint32_t count, std::uint32_t* read);
    StgStatus Write(const void* buffer, std::uint32_t count, std::uint32_t* written);
    StgStatus Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition);
    StgStatus SetSize(std::uint64_t size);
    // Replaces the whole content by the bytes, taken over without a copy;
    // the position moves to the end.
    StgStatus Assign(StgBytes&& bytes);
    // The content read in place, without a copy; valid until the stream is
    // written, resized or destroyed.
    StgStatus View(const std::uint8_t** data, std::uint64_t* size) const;
    // Lets go of the bytes of a stream of a document opened read-only once
    // the caller has read what it needs from them, so that a document read
    // into objects does not stay in memory beside them. The stream keeps its
    // size; a later read, view or copy of it fails with STG_E_REVERTED
    // (never reads as empty). A document that can be written keeps its bytes
    // and the call answers STG_S_FALSE: its tree is what it writes back, and
    // the file on disk may be replaced by that save, so it is no copy to go
    // back to.
    StgStatus DropContent();
    StgStatus Stat(StgStat* stat) const;
    // A second stream object on the same stream with its own seek pointer.
    StgStatus Clone(CCompoundStream** out);

private:
    CCompoundStream(std::shared_ptr<StgDocument> doc, std::shared_ptr<StgNode> node, std::uint32_t mode);
    ~CCompoundStream();
    CCompoundStream(const CCompoundStream&) = delete;
    CCompoundStream& operator=(const CCompoundStream&) = delete;

    StgStatus CheckLive() const;

    std::shared_ptr<StgDocument> m_doc;
    std::shared_ptr<StgNode> m_node;
    std::uint32_t m_mode;
    std::uint64_t m_pos = 0;
    std::uint32_t m_refs = 1;
    // Bytes of a stream still in the file (whose content cannot change)
    // read ahead of small reads, from m_aheadAt on: a record's header, its
    // tail after a large read, each cost a read of the system otherwise.
    StgBytes m_ahead;
    std::uint64_t m_aheadAt = 0;

    friend class CCompoundStorage;
};

class CCompoundEnum
{
public:
    // STG_S_OK with the next element, STG_S_FALSE when there are no more.
    StgStatus Next(StgStat* stat);
    void Release();

private:
    CCompoundEnum();
    ~CCompoundEnum();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    friend class CCompoundStorage;
};

// Test seams. The function that writes bytes of a file being saved (null
// restores ::write); a hook called at points of a save: "written" when the
// new file is complete and flushed but has no name yet, "linked" when it has
// its temporary name just before it replaces the file; whether saves may use
// unnamed temporary files (as on file systems that support them).
using StgWriteFunction = ssize_t (*)(int fd, const void* data, std::size_t count);
void StgSetWriteFunction(StgWriteFunction fn);
using StgSaveHook = void (*)(const char* point);
void StgSetSaveHook(StgSaveHook hook);
void StgSetUnnamedTemporaries(bool allowed);
