// Inner parts of the in-memory compound file: the element tree and the open
// document. Only the storage sources include this.
#pragma once

#include "platform/storage/compound_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A file a read-only document was opened from, on a descriptor of its own,
// for the streams whose bytes are read from it only when they are read.
struct StgFileSource
{
    int fd = -1;
    explicit StgFileSource(int descriptor) : fd(descriptor) {}
    ~StgFileSource();
    StgFileSource(const StgFileSource&) = delete;
    StgFileSource& operator=(const StgFileSource&) = delete;
};

// A run of a stream's bytes that lie one after the other in the file.
struct StgExtent
{
    std::uint64_t position = 0; // in the stream
    std::uint64_t offset = 0;   // in the file
    std::uint64_t length = 0;
};

struct StgNode
{
    std::string name; // UTF-8
    std::uint32_t type = STGTY_STORAGE;
    StgBytes data;                                  // streams
    // The stream's bytes were let go after they were read (DropContent):
    // data is empty, droppedSize is the stream's size, and its bytes can no
    // longer be read or copied.
    bool dropped = false;
    std::uint64_t droppedSize = 0;
    // The stream's bytes are still in the file (a large stream of a document
    // opened read-only): data is empty, pendingSize is the stream's size and
    // the extents locate its bytes in source, in stream order. Reads go from
    // the file straight to the reader; anything that needs the bytes in
    // memory loads them first (LoadPending).
    std::shared_ptr<StgFileSource> source;
    std::vector<StgExtent> extents;
    std::uint64_t pendingSize = 0;
    std::vector<std::shared_ptr<StgNode>> children; // storages, in no particular order
    StgNode* parent = nullptr;
    bool removed = false; // destroyed while handles were still open on it
    std::uint8_t clsid[16] = {};
    std::uint32_t stateBits = 0;
    std::uint64_t created = 0;
    std::uint64_t modified = 0;
    std::uint64_t accessed = 0;

    std::shared_ptr<StgNode> Find(const std::string& utf8Name) const;
    void MarkRemoved();
    std::shared_ptr<StgNode> DeepCopy() const;
    // Whether this element or one below it lost its bytes to DropContent.
    bool HoldsDropped() const;
    std::uint64_t StreamSize() const { return dropped ? droppedSize : source ? pendingSize : data.size(); }
    bool Pending() const { return source != nullptr; }
    // Reads count bytes of a pending stream from position on (they must lie
    // inside the stream); STG_E_READFAULT when the file no longer holds them.
    StgStatus ReadPending(std::uint64_t position, void* out, std::size_t count) const;
    // The same for count bytes into out and the afterCount bytes that
    // follow them into after, in one read of the system where they lie in
    // one piece of the file.
    StgStatus ReadPendingSplit(std::uint64_t position, void* out, std::size_t count, void* after,
                               std::size_t afterCount) const;
    // Brings a pending stream's bytes into data.
    StgStatus LoadPending();
    // Children sorted in directory order.
    std::vector<std::shared_ptr<StgNode>> Sorted() const;
};

struct StgDocument
{
    std::string path;     // as given
    std::string key;      // canonical path, the registry key
    bool writable = false;
    bool temporary = false; // in memory only
    bool dirty = false;
    bool onDisk = false;          // the file exists under its name
    bool replaceExisting = false; // a new file may replace one that appeared meanwhile
    int lockFd = -1;
    std::uint32_t handles = 0;
    std::shared_ptr<StgNode> root;

    ~StgDocument();
    // Writes the tree to disk (unnamed file, flush, name, rename) when it
    // changed.
    StgStatus Save();
    // Called when the last handle goes: save, unlock, unregister.
    StgStatus Close();
    // Lets go of the file without writing it.
    void Discard();
};

// Name helpers shared by the sources.
std::string StgAnsiToUtf8(const char* ansi);
std::string StgUtf8ToAnsi(const std::string& utf8);
// Length in UTF-16 code units.
std::size_t StgUtf16Length(const std::string& utf8);
bool StgNamesEqual(const std::string& a, const std::string& b);
// The same for any two names whose keys are equal.
std::u32string StgNameKey(const std::string& utf8);
std::uint64_t StgNowFileTime();

// Directory order of names in UTF-16.
bool StgNameLess16(const std::u16string& a, const std::u16string& b);
std::u16string StgUtf8ToUtf16(const std::string& utf8);

// Loading and saving the tree in the compound-file format (libgsf). The
// written file's directory holds each storage's elements as a red-black tree
// in directory order.
StgStatus StgParseTree(const std::uint8_t* data, std::size_t size, std::shared_ptr<StgNode>* root);
// The same from an open file, read from its start: the streams' bytes go
// straight from the file into the tree.
// With lazy set, large streams whose sectors the file's own tables locate
// are left in the file (StgNode::Pending) instead of being read.
StgStatus StgParseFile(int fd, const char* name, std::shared_ptr<StgNode>* root, bool lazy = false);
StgStatus StgSerializeTree(const StgNode& root, std::vector<std::uint8_t>* out);
bool StgHasSignature(const std::uint8_t* data, std::size_t size);
// Reads count bytes at offset, whatever pieces the system hands out; false
// when the file ends first or the read fails.
bool StgPreadAll(int fd, void* out, std::size_t count, std::uint64_t offset);

// One entry of a compound file's directory, as stored.
constexpr std::uint32_t kStgNoEntry = 0xFFFFFFFF;
struct StgDirEntry
{
    std::size_t offset = 0; // of the entry in the file
    std::u16string name;
    std::uint8_t type = 0;   // 0 unused, 1 storage, 2 stream, 5 root
    std::uint8_t colour = 0; // 0 red, 1 black
    std::uint32_t left = kStgNoEntry;
    std::uint32_t right = kStgNoEntry;
    std::uint32_t child = kStgNoEntry;
    std::uint32_t start = 0; // first sector of a stream
    std::uint64_t size = 0;  // of a stream
};
// The directory entries of a compound file held in memory, in index order.
StgStatus StgReadDirectory(const std::uint8_t* image, std::size_t size, std::vector<StgDirEntry>* entries);
// Relinks the elements of every storage as a red-black tree in directory
// order, whatever shape they had; only the links and colours change.
StgStatus StgBalanceDirectory(std::uint8_t* image, std::size_t size);
