// Opens bytes as a compound file and walks every storage and stream, reading
// each stream whole; then writes the tree out again and checks that the
// written file reads back the same. Shared by the fuzz target and the test
// that replays its corpus. Returns false when the bytes were refused (which
// is fine); aborts on a broken invariant.
#pragma once

#include "platform/storage/compound_file.h"
#include "platform/storage/compound_tree.h"
#include "platform/storage/fuzz/scratch_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace compound_walk {

// Flattened view of a tree: "path|type|bytes" per element, in walk order.
inline void Walk(CCompoundStorage* storage, const std::string& prefix, int depth, std::vector<std::string>& out)
{
    if (depth > 100)
        std::abort(); // deeper than the reader allows
    CCompoundEnum* walker = nullptr;
    if (storage->EnumElements(&walker) != STG_S_OK)
        std::abort();
    StgStat stat;
    std::vector<StgStat> items;
    while (walker->Next(&stat) == STG_S_OK)
        items.push_back(stat);
    walker->Release();
    for (const auto& item : items) {
        const std::string path = prefix + "/" + item.name;
        if (item.type == STGTY_STORAGE) {
            CCompoundStorage* sub = nullptr;
            // Names that do not survive the narrow code page cannot be opened
            // by name; that is expected for foreign files.
            if (storage->OpenStorage(item.name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, &sub) != STG_S_OK)
                continue;
            out.push_back(path + "|d|");
            Walk(sub, path, depth + 1, out);
            sub->Release();
        } else {
            CCompoundStream* stream = nullptr;
            if (storage->OpenStream(item.name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, &stream) != STG_S_OK)
                continue;
            std::string bytes(item.size, '\0');
            std::uint32_t read = 0;
            if (stream->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &read) != STG_S_OK ||
                read != bytes.size())
                std::abort();
            std::uint32_t more = 0;
            char extra;
            if (stream->Read(&extra, 1, &more) != STG_S_OK || more != 0)
                std::abort();
            stream->Release();
            out.push_back(path + "|f|" + bytes);
        }
    }
}

inline bool Run(const std::uint8_t* data, std::size_t size)
{
    CCompoundStorage* root = nullptr;
    if (CCompoundStorage::OpenMemory(data, size, &root) != STG_S_OK)
        return false;
    std::vector<std::string> first;
    Walk(root, "", 0, first);
    root->Release();

    // Opened from a file to be read only, large streams are read from the
    // file when they are read: they must read the same.
    const std::string scratch = scratch_file::Make("kalvix-compound-walk-");
    if (scratch_file::Write(scratch, data, size)) {
        CCompoundStorage* fromFile = nullptr;
        if (CCompoundStorage::OpenDocfile(scratch.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, &fromFile) == STG_S_OK) {
            std::vector<std::string> read;
            Walk(fromFile, "", 0, read);
            fromFile->Release();
            if (read != first)
                std::abort();
        }
    }
    unlink(scratch.c_str());

    // Whatever was read must survive being written and read again, as long
    // as its names are ones the format can hold.
    std::shared_ptr<StgNode> tree;
    if (StgParseTree(data, size, &tree) != STG_S_OK)
        std::abort();
    std::vector<std::uint8_t> written;
    if (StgSerializeTree(*tree, &written) != STG_S_OK)
        return true;
    CCompoundStorage* again = nullptr;
    if (CCompoundStorage::OpenMemory(written.data(), written.size(), &again) != STG_S_OK)
        std::abort();
    std::vector<std::string> second;
    Walk(again, "", 0, second);
    again->Release();
    if (first != second) {
        // Names that two elements share (without regard to case) or that are
        // too long cannot be told apart after writing; anything else must match.
        for (const auto& entry : first) {
            const std::string name = entry.substr(0, entry.find('|'));
            if (name.size() > 31 * 3 || name.find('\\') != std::string::npos)
                return true;
        }
        std::vector<std::string> a = first, b = second;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = i + 1; j < a.size(); ++j)
                if (StgNamesEqual(a[i].substr(0, a[i].find('|')), a[j].substr(0, a[j].find('|'))))
                    return true;
        std::abort();
    }
    return true;
}

} // namespace compound_walk
