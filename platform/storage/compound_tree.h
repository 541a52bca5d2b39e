// Inner parts of the in-memory compound file: the element tree and the open
// document. Only the storage sources include this.
#pragma once

#include "platform/storage/compound_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StgNode
{
    std::string name; // UTF-8
    std::uint32_t type = STGTY_STORAGE;
    std::vector<std::uint8_t> data;                 // streams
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
    int lockFd = -1;
    std::uint32_t handles = 0;
    std::shared_ptr<StgNode> root;

    ~StgDocument();
    // Writes the tree to disk (temporary file, flush, rename) when it changed.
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
// Directory order: shorter first, then by upper-case comparison.
bool StgNameLess(const std::string& a, const std::string& b);
std::uint64_t StgNowFileTime();

// Loading and saving the tree in the compound-file format (libgsf).
StgStatus StgParseTree(const std::uint8_t* data, std::size_t size, std::shared_ptr<StgNode>* root);
StgStatus StgSerializeTree(const StgNode& root, std::vector<std::uint8_t>* out);
bool StgHasSignature(const std::uint8_t* data, std::size_t size);
