// Replays the fuzz target's kept inputs: each must be refused cleanly or
// walked whole, and what is read must survive being written again.
#include "platform/storage/fuzz/compound_walk.h"
#include "storage_test_util.h"

#include "platform/storage/compound_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace fuzz_corpus_test {

TEST(CompoundFuzzCorpus, EveryKeptInputIsHandled)
{
    const std::filesystem::path corpus = std::filesystem::path(KALVIX_SOURCE_DIR) / "platform/storage/fuzz/corpus";
    int files = 0, accepted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto bytes = ReadBytes(entry.path().string());
        ++files;
        if (compound_walk::Run(bytes.data(), bytes.size()))
            ++accepted;
    }
    EXPECT_GT(files, 0);
    // The hand-made and the written sample at least are sound files.
    EXPECT_GE(accepted, 2);
}

TEST(CompoundFuzzCorpus, DuplicateNamesInOneStorageAreRefused)
{
    const auto bytes = ReadBytes(std::string(KALVIX_SOURCE_DIR) + "/platform/storage/fuzz/corpus/duplicate-names.cfb");
    CCompoundStorage* root = nullptr;
    EXPECT_EQ(CCompoundStorage::OpenMemory(bytes.data(), bytes.size(), &root), STG_E_DOCFILECORRUPT);
}

// Everything a reader sees of a storage: names, kinds, sizes, storage
// times and every stream's bytes, in directory order.
void DescribeTree(CCompoundStorage* storage, const std::string& at, std::string* out)
{
    CCompoundEnum* elements = nullptr;
    ASSERT_EQ(storage->EnumElements(&elements), STG_S_OK);
    StgStat stat;
    while (elements->Next(&stat) == STG_S_OK) {
        const std::string path = at + "/" + stat.name;
        *out += path + " type=" + std::to_string(stat.type) + " size=" + std::to_string(stat.size) +
                " modified=" + std::to_string(stat.modified) + "\n";
        if (stat.type == STGTY_STORAGE) {
            CCompoundStorage* sub = nullptr;
            ASSERT_EQ(storage->OpenStorage(stat.name.c_str(), kRead, &sub), STG_S_OK) << path;
            DescribeTree(sub, path, out);
            sub->Release();
        } else {
            CCompoundStream* stream = nullptr;
            ASSERT_EQ(storage->OpenStream(stat.name.c_str(), kRead, &stream), STG_S_OK) << path;
            std::string bytes(static_cast<std::size_t>(stat.size), '\0');
            std::uint32_t read = 0;
            const StgStatus status = stream->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &read);
            *out += "  read=" + std::to_string(status) + "/" + std::to_string(read) + " " + bytes + "\n";
            stream->Release();
        }
    }
    elements->Release();
}

// The bytes opened from memory (libgsf alone) and, written to path, opened
// read-only from the file: both refuse them or both read the same tree.
// Whether both opened.
bool ExpectFileOpenAgreesWithMemory(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    CCompoundStorage* fromMemory = nullptr;
    const StgStatus memoryStatus = CCompoundStorage::OpenMemory(bytes.data(), bytes.size(), &fromMemory);
    WriteBytes(path, bytes);
    CCompoundStorage* fromFile = nullptr;
    const StgStatus fileStatus = CCompoundStorage::OpenDocfile(path.c_str(), kRead, &fromFile);
    EXPECT_EQ(StgFailed(fileStatus), StgFailed(memoryStatus)) << fileStatus << " " << memoryStatus;
    const bool opened = !StgFailed(fileStatus) && !StgFailed(memoryStatus);
    if (opened) {
        std::string memoryTree, fileTree;
        DescribeTree(fromMemory, "", &memoryTree);
        DescribeTree(fromFile, "", &fileTree);
        EXPECT_EQ(fileTree, memoryTree);
    }
    if (fromMemory)
        fromMemory->Release();
    if (fromFile)
        fromFile->Release();
    return opened;
}

// Opening from a file read-only (tables read through kept blocks, large
// streams left in the file) refuses what opening the same bytes from memory
// refuses and reads the same tree otherwise.
TEST(CompoundFuzzCorpus, FileAndMemoryOpensAgree)
{
    TempDir dir;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs;
    const std::filesystem::path corpus = std::filesystem::path(KALVIX_SOURCE_DIR) / "platform/storage/fuzz/corpus";
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        inputs.emplace_back(entry.path().filename().string(), ReadBytes(entry.path().string()));
    {
        // Large streams written a piece at a time in turn, so that their
        // sectors interleave, beside small ones and a storage of mixed names.
        const std::string path = dir.File("interleaved.cfb");
        CCompoundStorage* root = nullptr;
        ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root), STG_S_OK);
        CCompoundStorage* sub = nullptr;
        ASSERT_EQ(root->CreateStorage("Probes", kCreate, &sub), STG_S_OK);
        std::vector<CCompoundStream*> streams(3);
        for (std::size_t i = 0; i < streams.size(); ++i)
            ASSERT_EQ(sub->CreateStream(("Probe" + std::to_string(i)).c_str(), kCreate, &streams[i]), STG_S_OK);
        for (unsigned piece = 0; piece < 6; ++piece)
            for (std::size_t i = 0; i < streams.size(); ++i) {
                const auto bytes = Pattern(3000 + 700 * i, piece * 10 + static_cast<unsigned>(i));
                std::uint32_t written = 0;
                ASSERT_EQ(streams[i]->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written), STG_S_OK);
            }
        for (CCompoundStream* stream : streams)
            stream->Release();
        CCompoundStream* small = nullptr;
        ASSERT_EQ(root->CreateStream("Small", kCreate, &small), STG_S_OK);
        const auto bytes = Pattern(100, 7);
        std::uint32_t written = 0;
        ASSERT_EQ(small->Write(bytes.data(), 100, &written), STG_S_OK);
        small->Release();
        sub->Release();
        ASSERT_EQ(root->ReleaseChecked(), STG_S_OK);
        inputs.emplace_back("interleaved", ReadBytes(path));
    }
    int opened = 0;
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        if (ExpectFileOpenAgreesWithMemory(dir.File("copy-" + name), bytes))
            ++opened;
    }
    EXPECT_GE(opened, 3);
}

// A file we write with small streams in the mini stream, then damaged in
// the mini stream's tables in ways a reader must notice: opening it from the
// file (small streams read through the file's own tables where they add up)
// refuses or reads exactly what opening it from memory (libgsf alone) does.
TEST(CompoundFuzzCorpus, DamagedMiniStreamsReadAsFromMemory)
{
    TempDir dir;
    const std::string sound = dir.File("mini.cfb");
    {
        CCompoundStorage* root = nullptr;
        ASSERT_EQ(CCompoundStorage::CreateDocfile(sound.c_str(), kCreate, &root), STG_S_OK);
        const std::pair<const char*, std::size_t> streams[] = {{"One", 10}, {"Two", 100}, {"Three", 300}, {"Four", 64}};
        for (const auto& [name, size] : streams) {
            CCompoundStream* stream = nullptr;
            ASSERT_EQ(root->CreateStream(name, kCreate, &stream), STG_S_OK);
            const auto bytes = Pattern(size, static_cast<unsigned>(size));
            std::uint32_t written = 0;
            ASSERT_EQ(stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written), STG_S_OK);
            stream->Release();
        }
        ASSERT_EQ(root->ReleaseChecked(), STG_S_OK);
    }
    const auto bytes = ReadBytes(sound);
    std::vector<StgDirEntry> entries;
    ASSERT_EQ(StgReadDirectory(bytes.data(), bytes.size(), &entries), STG_S_OK);
    auto le32 = [](const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    };
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto entryOf = [&](const char* name) -> const StgDirEntry& {
        for (const auto& e : entries)
            if (e.name == std::u16string(name, name + std::strlen(name)))
                return e;
        ADD_FAILURE() << name;
        return entries.front();
    };
    // The mini table's first sector holds the next mini sector of each.
    const std::size_t miniTable = (static_cast<std::size_t>(le32(bytes.data() + 0x3C)) + 1) * 512;
    const std::uint32_t two = entryOf("Two").start, three = entryOf("Three").start;
    ASSERT_GE(entryOf("Two").size, 65u);
    const std::uint32_t twoNext = le32(bytes.data() + miniTable + 4 * two);
    constexpr std::uint32_t kEnd = 0xFFFFFFFE;
    struct Case
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"sound", [](std::vector<std::uint8_t>&) {}},
        {"stream starts past the mini stream",
         [&](std::vector<std::uint8_t>& b) { put32(b, entryOf("One").offset + 0x74, 5000); }},
        {"chain comes back on itself", [&](std::vector<std::uint8_t>& b) { put32(b, miniTable + 4 * two, two); }},
        {"chain ends early", [&](std::vector<std::uint8_t>& b) { put32(b, miniTable + 4 * two, kEnd); }},
        {"chain runs on into another stream",
         [&](std::vector<std::uint8_t>& b) { put32(b, miniTable + 4 * twoNext, three); }},
        {"two streams share their sectors",
         [&](std::vector<std::uint8_t>& b) { put32(b, entryOf("Four").offset + 0x74, entryOf("One").start); }},
        {"mini stream shorter than its sectors",
         [&](std::vector<std::uint8_t>& b) { put32(b, entries.front().offset + 0x78, 64); }},
        {"mini stream longer than the file",
         [&](std::vector<std::uint8_t>& b) { put32(b, entries.front().offset + 0x78, 0x7FFFFFF0); }},
        {"no mini table", [&](std::vector<std::uint8_t>& b) { put32(b, 0x40, 0); }},
        {"mini table outside the file", [&](std::vector<std::uint8_t>& b) { put32(b, 0x3C, 0x00FFFFFF); }},
        {"other mini sector size", [&](std::vector<std::uint8_t>& b) { b[0x20] = 7; }},
        {"cut-off below the small streams", [&](std::vector<std::uint8_t>& b) { put32(b, 0x38, 50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto damaged = bytes;
        c.damage(damaged);
        ExpectFileOpenAgreesWithMemory(dir.File("damaged.cfb"), damaged);
    }
}

}  // namespace fuzz_corpus_test
