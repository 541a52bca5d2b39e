/*
 * Exercises the compound document code on real files in a temporary folder: writing, reading,
 * sharing, locking, failed saves and damaged input. Files come either from the writer itself or
 * are laid out byte by byte, and are then opened from disk or from memory and compared with known
 * patterns or with what an independent Python reader lists. Handles on one document share one
 * tree, and changes reach the disk at a commit or when the last handle goes, so tests close their
 * handles before they look at the file. The tests of failing saves replace a write function that
 * all documents share and must put it back.
 */
#include "platform/storage/compound_file.h"
#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <list>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace compound_file_test {

namespace {

// The tree written for the round-trip and the independent reader: path ->
// content (storages have no entry of their own but appear in paths).
std::map<std::string, std::vector<std::uint8_t>> SampleTree()
{
    // The sizes sit around the 4096-byte cut-off: 4095 is the largest stream kept in the mini
    // stream, 4096 the smallest with sectors of its own. Two empty streams and one of many sectors
    // cover the ends of the range.
    return {
        {"Empty", {}},
        {"Small", Pattern(100, 1)},
        {"Vekfiles/Vekfile0/ClassData", Pattern(4095, 2)},
        {"Vekfiles/Vekfile0/Zones/Zone0", Pattern(4096, 3)},
        {"Vekfiles/Vekfile0/Zones/Zone1", Pattern(100000, 4)},
        {"Vekfiles/Vekfile0/Zones/Zone2", {}},
        {"VtlVersion", {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x14, 0x40}},
    };
}

void WriteSampleTree(const std::string& path)
{
    // The assertions here leave only this helper. A test that calls it runs on after a failure,
    // though it is still counted as failed.
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
    // The storages are made by hand because SampleTree names them only within its paths; a new
    // path there needs its storage here.
    StorageRef files, file0, zones;
    ASSERT_EQ(root->CreateStorage("Vekfiles", kCreate, &files.p), STG_S_OK);
    ASSERT_EQ(files->CreateStorage("Vekfile0", kCreate, &file0.p), STG_S_OK);
    ASSERT_EQ(file0->CreateStorage("Zones", kCreate, &zones.p), STG_S_OK);
    for (const auto& [name, bytes] : SampleTree()) {
        // "Vekfiles/Vekfile0/ClassData" gives the leaf "ClassData"; a path without a slash is its
        // own leaf.
        const auto slash = name.find_last_of('/');
        const std::string leaf = name.substr(slash == std::string::npos ? 0 : slash + 1);
        // The longest prefix is tested first, since the path of a zone also begins with
        // "Vekfiles/Vekfile0/". rfind with position 0 matches only at the start of the name.
        CCompoundStorage* where = name.rfind("Vekfiles/Vekfile0/Zones/", 0) == 0 ? zones.p
                                  : name.rfind("Vekfiles/Vekfile0/", 0) == 0   ? file0.p
                                                                                : root.p;
        PutStream(where, leaf.c_str(), bytes);
    }
    // With the inner storages closed first, the root is the last handle, so its Close() writes the
    // file and its status is that of the save.
    zones.Close();
    file0.Close();
    files.Close();
    ASSERT_EQ(root.Close(), STG_S_OK);
}

} // namespace

TEST(CompoundFile, WrittenTreeReadsBackWithEveryStreamSize)
{
    TempDir dir;
    const std::string path = dir.File("run.vek");
    WriteSampleTree(path);

    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    // Directory order puts shorter names first: 5, 5, 8 and 10 characters, and "Empty" before
    // "Small" by letters.
    EXPECT_EQ((List(root.p)), (std::vector<std::string>{"f,Empty", "f,Small", "d,Vekfiles", "f,VtlVersion"}));
    StorageRef files, file0, zones;
    ASSERT_EQ(root->OpenStorage("Vekfiles", kRead, &files.p), STG_S_OK);
    ASSERT_EQ(files->OpenStorage("Vekfile0", kRead, &file0.p), STG_S_OK);
    ASSERT_EQ(file0->OpenStorage("Zones", kRead, &zones.p), STG_S_OK);
    const auto tree = SampleTree();
    EXPECT_EQ(GetStream(root.p, "Empty"), tree.at("Empty"));
    EXPECT_EQ(GetStream(root.p, "Small"), tree.at("Small"));
    EXPECT_EQ(GetStream(root.p, "VtlVersion"), tree.at("VtlVersion"));
    EXPECT_EQ(GetStream(file0.p, "ClassData"), tree.at("Vekfiles/Vekfile0/ClassData"));
    EXPECT_EQ(GetStream(zones.p, "Zone0"), tree.at("Vekfiles/Vekfile0/Zones/Zone0"));
    EXPECT_EQ(GetStream(zones.p, "Zone1"), tree.at("Vekfiles/Vekfile0/Zones/Zone1"));
    EXPECT_EQ(GetStream(zones.p, "Zone2"), tree.at("Vekfiles/Vekfile0/Zones/Zone2"));
}

// A file on disk is read straight into the tree; the same bytes held in
// memory must give the same streams, whatever their size.
TEST(CompoundFile, FileAndMemoryReadTheSameStreams)
{
    TempDir dir;
    const std::string path = dir.File("run.vek");
    WriteSampleTree(path);
    const std::vector<std::uint8_t> bytes = ReadBytes(path);

    StorageRef fromFile, fromMemory;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &fromFile.p), STG_S_OK);
    ASSERT_EQ(CCompoundStorage::OpenMemory(bytes.data(), bytes.size(), &fromMemory.p), STG_S_OK);
    for (const auto& [name, expected] : SampleTree()) {
        SCOPED_TRACE(name);
        // A list leaves its elements where they are as it grows, so no handle is copied or moved
        // while the walk still uses it. The handles stay open until both streams have been
        // compared.
        std::list<StorageRef> held;
        // Slot 0 walks the file and slot 1 the memory copy; both go down one storage per path
        // part.
        CCompoundStorage* at[2] = {fromFile.p, fromMemory.p};
        std::string rest = name;
        // Takes one part off the front each round: "Vekfiles/Vekfile0/ClassData" opens two
        // storages and leaves "ClassData". A name at the root skips the loop.
        for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
            const std::string part = rest.substr(0, slash);
            // A reference to the slot, so that the assignment below moves the walk itself down and
            // not a copy of the pointer.
            for (CCompoundStorage*& storage : at) {
                held.emplace_back();
                ASSERT_EQ(storage->OpenStorage(part.c_str(), kRead, &held.back().p), STG_S_OK);
                storage = held.back().p;
            }
        }
        EXPECT_EQ(GetStream(at[0], rest.c_str()), expected);
        EXPECT_EQ(GetStream(at[1], rest.c_str()), expected);
    }
}

// Lists a compound file with an independent reader (Debian's python3-olefile):
// "d path" per storage, "f path hex" per stream, sorted by path.
bool ListWithOlefile(const TempDir& dir, const std::string& path, std::string* output)
{
    const std::string script = dir.File("list.py");
    {
        // The braces close the script before Python is started; without them part of the text
        // could still be in the buffer.
        std::ofstream out(script);
        out << "import sys, olefile\n"
               "ole = olefile.OleFileIO(sys.argv[1])\n"
               "for entry in sorted(ole.listdir(streams=True, storages=True)):\n"
               "    name = '/'.join(entry)\n"
               "    if ole.get_type(entry) == olefile.STGTY_STORAGE:\n"
               "        print('d', name)\n"
               "    else:\n"
               "        print('f', name, ole.openstream(entry).read().hex())\n";
    }
    // Error output goes into the same string, so on failure the caller can show why Python
    // stopped.
    int status = 0;
    *output = RunCommand("/usr/bin/python3 " + script + " " + path + " 2>&1", &status);
    return status == 0;
}

// An independent reader must see the same tree and the same bytes as we wrote.
TEST(CompoundFile, IndependentReaderSeesSameTreeAndBytes)
{
    // A missing reader is a failure and not a skip, so the check cannot drop out unnoticed.
    if (access("/usr/bin/python3", X_OK) != 0)
        FAIL() << "/usr/bin/python3 is missing (scripts/deps.sh installs python3 and python3-olefile)";
    TempDir dir;
    const std::string path = dir.File("interop.vek");
    WriteSampleTree(path);
    std::string output;
    ASSERT_TRUE(ListWithOlefile(dir, path, &output)) << output;

    std::ostringstream expected;
    // The map sorts by path, as the script does, and puts a storage ahead of its contents because
    // its path is a prefix of theirs.
    std::map<std::string, std::string> lines;
    // An empty stream gives "f Empty " with the blank at the end, just as Python's print does for
    // an empty last argument.
    for (const auto& [name, bytes] : SampleTree())
        lines[name] = "f " + name + " " + Hex(bytes);
    for (const char* storage : {"Vekfiles", "Vekfiles/Vekfile0", "Vekfiles/Vekfile0/Zones"})
        lines[storage] = std::string("d ") + storage;
    for (const auto& [name, line] : lines)
        expected << line << "\n";
    EXPECT_EQ(output, expected.str());
}

// The hand-made fixture is checked against the same reader, so that the
// fixture itself is known to follow the format.
TEST(CompoundFile, IndependentReaderAgreesWithHandMadeFixture)
{
    if (access("/usr/bin/python3", X_OK) != 0)
        FAIL() << "/usr/bin/python3 is missing (scripts/deps.sh installs python3 and python3-olefile)";
    TempDir dir;
    const std::string path = dir.File("hand.vek");
    WriteBytes(path, HandMadeCompoundFile());
    std::string output;
    ASSERT_TRUE(ListWithOlefile(dir, path, &output)) << output;
    // The two streams lie on either side of the cut-off: 4096 bytes have sectors of their own, 10
    // bytes belong in the mini stream.
    EXPECT_EQ(output, "f ClassData " + Hex(Pattern(4096, 8)) + "\nd Zones\nf Zones/Zone0 " + Hex(Pattern(10, 7)) + "\n");
}

TEST(CompoundFile, HandMadeFileReadsCorrectly)
{
    TempDir dir;
    const std::string path = dir.File("hand.vek");
    WriteBytes(path, HandMadeCompoundFile());
    EXPECT_EQ(CCompoundStorage::IsStorageFile(path.c_str()), STG_S_OK);

    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    EXPECT_EQ(List(root.p), (std::vector<std::string>{"d,Zones", "f,ClassData"}));
    EXPECT_EQ(GetStream(root.p, "ClassData"), Pattern(4096, 8));
    StorageRef zones;
    // The lower-case and upper-case spellings here find "Zones" and "Zone0": names in a file from
    // elsewhere are also compared without case.
    ASSERT_EQ(root->OpenStorage("zones", kRead, &zones.p), STG_S_OK);
    EXPECT_EQ(GetStream(zones.p, "ZONE0"), Pattern(10, 7));
}

TEST(CompoundFile, NamesAreLimitedCheckedAndComparedWithoutCase)
{
    TempDir dir;
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(dir.File("names.vek").c_str(), kCreate, &root.p), STG_S_OK);
    // An entry has room for 32 UTF-16 units including the closing zero, so 31 characters is the
    // longest name and 32 is one too many.
    const std::string n31(31, 'a'), n32(32, 'b');
    struct Case
    {
        std::string name;
        StgStatus expected;
    } cases[] = {
        {n31, STG_S_OK},        {n32, STG_E_INVALIDNAME}, {"", STG_E_INVALIDNAME},
        {"a\\b", STG_E_INVALIDNAME}, {"a/b", STG_E_INVALIDNAME}, {"a:b", STG_E_INVALIDNAME},
        {"a!b", STG_E_INVALIDNAME},
    };
    // Each name is tried as a storage and then as a stream, so both ways of creating must refuse
    // the same names.
    for (const auto& c : cases) {
        StorageRef sub;
        EXPECT_EQ(root->CreateStorage(c.name.c_str(), kCreate, &sub.p), c.expected) << c.name;
        StreamRef stream;
        EXPECT_EQ(root->CreateStream((c.name + "").c_str(), kCreate, &stream.p),
                  c.expected == STG_S_OK ? STG_S_OK : c.expected)
            << c.name;
    }
    // The 31-character stream replaced the storage of the same name.
    EXPECT_EQ(List(root.p), (std::vector<std::string>{"f," + n31}));
    StreamRef same;
    // The upper-case spelling opens the stream created in lower case, and the handle stays open
    // during the rename and the removal that follow.
    EXPECT_EQ(root->OpenStream(std::string(31, 'A').c_str(), kRW, &same.p), STG_S_OK);
    EXPECT_EQ(root->RenameElement(n31.c_str(), "Renamed"), STG_S_OK);
    EXPECT_EQ(root->DestroyElement("RENAMED"), STG_S_OK);
    EXPECT_TRUE(List(root.p).empty());

    // Without STGM_CREATE an existing name is refused whatever its case.
    StreamRef s1, s2;
    // kRW lacks STGM_CREATE, so unlike the kCreate calls above it does not replace an existing
    // element.
    ASSERT_EQ(root->CreateStream("ClassData", kRW, &s1.p), STG_S_OK);
    EXPECT_EQ(root->CreateStream("CLASSDATA", kRW, &s2.p), STG_E_FILEALREADYEXISTS);
}

TEST(CompoundFile, EnumerationFollowsDirectoryOrder)
{
    TempDir dir;
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(dir.File("order.vek").c_str(), kCreate, &root.p), STG_S_OK);
    // Created out of order on purpose. "A" and "b" show that case is ignored, "aa" and "zz9" that
    // length counts before letters.
    for (const char* name : {"ClassData", "b", "Zones", "aa", "A", "zz9"}) {
        StreamRef s;
        ASSERT_EQ(root->CreateStream(name, kCreate, &s.p), STG_S_OK);
    }
    StorageRef zones;
    // Replaces the stream "Zones" made in the loop, so the listing shows the name once, as a
    // storage.
    ASSERT_EQ(root->CreateStorage("Zones", kCreate, &zones.p), STG_S_OK);
    EXPECT_EQ(List(root.p), (std::vector<std::string>{"f,A", "f,b", "f,aa", "f,zz9", "d,Zones", "f,ClassData"}));
}

TEST(CompoundFile, MissingElementsAndWrongKindsFail)
{
    TempDir dir;
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(dir.File("missing.vek").c_str(), kCreate, &root.p), STG_S_OK);
    PutStream(root.p, "Data", {1, 2, 3});
    StorageRef sub;
    StreamRef stream;
    EXPECT_EQ(root->OpenStream("Nothing", kRead, &stream.p), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->OpenStorage("Nothing", kRead, &sub.p), STG_E_FILENOTFOUND);
    // "Data" exists but is a stream; asking for it as a storage answers as if nothing had that
    // name.
    EXPECT_EQ(root->OpenStorage("Data", kRead, &sub.p), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->DestroyElement("Nothing"), STG_E_FILENOTFOUND);
    // A missing file in an existing folder and a missing folder are told apart by their status.
    EXPECT_EQ(CCompoundStorage::OpenDocfile(dir.File("none.vek").c_str(), kRead, &sub.p), STG_E_FILENOTFOUND);
    EXPECT_EQ(CCompoundStorage::OpenDocfile(dir.File("no/such/dir.vek").c_str(), kRead, &sub.p),
              STG_E_PATHNOTFOUND);

    // The look-up of an element's kind answers as the opens do, opening
    // nothing.
    StorageRef made;
    ASSERT_EQ(root->CreateStorage("Parts", kCreate, &made.p), STG_S_OK);
    struct Case
    {
        const char* name;
        StgStatus status;
        std::uint32_t type;
    };
    // "dATA" is found without regard to case, while "Da" shows that part of a name does not match.
    // Names that could never be created give the invalid name status and not "not found".
    const Case cases[] = {
        {"Data", STG_S_OK, STGTY_STREAM},    {"dATA", STG_S_OK, STGTY_STREAM},
        {"Parts", STG_S_OK, STGTY_STORAGE},  {"Nothing", STG_E_FILENOTFOUND, 0},
        {"Da", STG_E_FILENOTFOUND, 0},       {"A\\B", STG_E_INVALIDNAME, 0},
        {"", STG_E_INVALIDNAME, 0},          {"NameOfMoreThanThirtyOneCharacters", STG_E_INVALIDNAME, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t type = 0;
        EXPECT_EQ(root->ElementType(c.name, &type), c.status);
        EXPECT_EQ(type, c.type);
    }
    // A null result pointer is refused even though the element exists.
    EXPECT_EQ(root->ElementType("Data", nullptr), STG_E_INVALIDPOINTER);
}

TEST(CompoundFile, HandlesShareOneTreeAndLastHandleWritesTheFile)
{
    TempDir dir;
    const std::string path = dir.File("shared.vek");
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
    StreamRef writer, reader;
    ASSERT_EQ(root->CreateStream("Data", kCreate, &writer.p), STG_S_OK);
    // Both handles are on one stream but keep their own positions: the writer moves to 5, while
    // the reader still starts at 0 and gets the whole word.
    ASSERT_EQ(root->OpenStream("data", kRW, &reader.p), STG_S_OK);
    ASSERT_EQ(writer->Write("hello", 5, nullptr), STG_S_OK);
    char buffer[8] = {};
    // Eight bytes are asked for and five exist, so the count and not the buffer size says how much
    // of the buffer is valid.
    std::uint32_t read = 0;
    ASSERT_EQ(reader->Read(buffer, sizeof buffer, &read), STG_S_OK);
    EXPECT_EQ(std::string(buffer, read), "hello");

    // The stream outlives the root; the file is written when it goes.
    EXPECT_EQ(root.Close(), STG_S_OK);
    writer.Close();
    ASSERT_EQ(writer.p, nullptr);
    // Cuts "hello" to "he". The "!" written at the new end makes the content "he!", which must
    // reach the file through this last handle.
    ASSERT_EQ(reader->SetSize(2), STG_S_OK);
    ASSERT_EQ(reader->Seek(0, STREAM_SEEK_END, nullptr), STG_S_OK);
    ASSERT_EQ(reader->Write("!", 1, nullptr), STG_S_OK);
    StorageRef again;
    // The root is closed, yet the open stream still holds the document and with it the file.
    EXPECT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &again.p), STG_E_SHAREVIOLATION);
    // The last release writes the file, so this status is the one that tells whether the save
    // worked.
    EXPECT_EQ(reader.Close(), STG_S_OK);

    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &again.p), STG_S_OK);
    const auto bytes = GetStream(again.p, "Data");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "he!");
}

TEST(CompoundFile, DestroyedElementInvalidatesOpenHandles)
{
    TempDir dir;
    StorageRef root, sub;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(dir.File("gone.vek").c_str(), kCreate, &root.p), STG_S_OK);
    ASSERT_EQ(root->CreateStorage("Zones", kCreate, &sub.p), STG_S_OK);
    StreamRef inner;
    ASSERT_EQ(sub->CreateStream("Zone0", kCreate, &inner.p), STG_S_OK);
    // Removing the storage also removes the stream inside it. Both handles can still be called and
    // closed, but report that their element is gone.
    ASSERT_EQ(root->DestroyElement("Zones"), STG_S_OK);
    EXPECT_EQ(inner->Write("x", 1, nullptr), STG_E_REVERTED);
    StreamRef other;
    EXPECT_EQ(sub->CreateStream("Zone1", kCreate, &other.p), STG_E_REVERTED);
}

TEST(CompoundFile, StreamSeekAndSizeRules)
{
    TempDir dir;
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(dir.File("seek.vek").c_str(), kCreate, &root.p), STG_S_OK);
    StreamRef s;
    ASSERT_EQ(root->CreateStream("S", kCreate, &s.p), STG_S_OK);
    std::uint64_t pos = 99;
    // A position before the start and an unknown origin are both refused.
    EXPECT_EQ(s->Seek(-1, STREAM_SEEK_SET, &pos), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->Seek(0, 7, &pos), STG_E_INVALIDFUNCTION);
    // Writing past the end fills the gap with zeros.
    ASSERT_EQ(s->Seek(4, STREAM_SEEK_SET, &pos), STG_S_OK);
    // The position is 4 in an empty stream, so two bytes written there make the size 6 with four
    // zeros in front.
    ASSERT_EQ(s->Write("ab", 2, nullptr), STG_S_OK);
    StgStat stat;
    ASSERT_EQ(s->Stat(&stat), STG_S_OK);
    EXPECT_EQ(stat.size, 6u);
    // Two back from the end of six bytes is position 4.
    ASSERT_EQ(s->Seek(-2, STREAM_SEEK_END, &pos), STG_S_OK);
    EXPECT_EQ(pos, 4u);
    ASSERT_EQ(s->Seek(0, STREAM_SEEK_SET, nullptr), STG_S_OK);
    char buf[6];
    std::uint32_t read = 0;
    ASSERT_EQ(s->Read(buf, 6, &read), STG_S_OK);
    EXPECT_EQ(std::string(buf, 6), std::string("\0\0\0\0ab", 6));
    // Reading at the end gives nothing; a clone keeps its own position.
    ASSERT_EQ(s->Read(buf, 6, &read), STG_S_OK);
    EXPECT_EQ(read, 0u);
    StreamRef clone;
    ASSERT_EQ(s->Clone(&clone.p), STG_S_OK);
    ASSERT_EQ(clone->Seek(0, STREAM_SEEK_SET, nullptr), STG_S_OK);
    // The clone reads from 0 while the first handle stays at the end and still gets nothing.
    ASSERT_EQ(clone->Read(buf, 1, &read), STG_S_OK);
    EXPECT_EQ(read, 1u);
    ASSERT_EQ(s->Read(buf, 1, &read), STG_S_OK);
    EXPECT_EQ(read, 0u);
    // Growing the size adds zeros too, also over a buffer that held bytes.
    ASSERT_EQ(s->SetSize(2), STG_S_OK);
    ASSERT_EQ(s->SetSize(9), STG_S_OK);
    ASSERT_EQ(s->Seek(0, STREAM_SEEK_SET, nullptr), STG_S_OK);
    char grown[9];
    ASSERT_EQ(s->Read(grown, 9, &read), STG_S_OK);
    EXPECT_EQ(std::string(grown, read), std::string(9, '\0'));
}

TEST(CompoundFile, DroppedStreamKeepsItsSizeButNeverReadsOrCopiesAsEmpty)
{
    TempDir dir;
    const std::string path = dir.File("drop.vek");
    WriteSampleTree(path);
    const auto tree = SampleTree();
    StorageRef root, files, file0, zones, target;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    ASSERT_EQ(root->OpenStorage("Vekfiles", kRead, &files.p), STG_S_OK);
    ASSERT_EQ(files->OpenStorage("Vekfile0", kRead, &file0.p), STG_S_OK);
    ASSERT_EQ(file0->OpenStorage("Zones", kRead, &zones.p), STG_S_OK);
    StreamRef dropped, other;
    // The document is open for reading only, so its file still holds the bytes and the content in
    // memory may be let go. A writable document answers such a call with STG_S_FALSE and keeps
    // them.
    ASSERT_EQ(zones->OpenStream("Zone1", kRead, &dropped.p), STG_S_OK);
    ASSERT_EQ(dropped->DropContent(), STG_S_OK);
    ASSERT_EQ(dropped->DropContent(), STG_S_OK);   // twice is the same

    StgStat stat;
    ASSERT_EQ(dropped->Stat(&stat), STG_S_OK);
    // Size and end position still describe the stream as it is in the file; only access to its
    // bytes fails.
    EXPECT_EQ(stat.size, 100000u);
    std::uint64_t end = 0;
    ASSERT_EQ(dropped->Seek(0, STREAM_SEEK_END, &end), STG_S_OK);
    EXPECT_EQ(end, 100000u);
    ASSERT_EQ(dropped->Seek(0, STREAM_SEEK_SET, nullptr), STG_S_OK);
    std::uint8_t buffer[16];
    // Starts at 99 so that the check for 0 shows that the failing read set the count itself.
    std::uint32_t read = 99;
    EXPECT_EQ(dropped->Read(buffer, sizeof buffer, &read), STG_E_REVERTED);
    EXPECT_EQ(read, 0u);
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    EXPECT_EQ(dropped->View(&data, &size), STG_E_REVERTED);
    // A new handle on it and a clone fail the same way.
    ASSERT_EQ(zones->OpenStream("Zone1", kRead, &other.p), STG_S_OK);
    EXPECT_EQ(other->Read(buffer, sizeof buffer, &read), STG_E_REVERTED);
    StreamRef clone;
    ASSERT_EQ(dropped->Clone(&clone.p), STG_S_OK);
    EXPECT_EQ(clone->Read(buffer, sizeof buffer, &read), STG_E_REVERTED);
    // Copies of it, or of a storage above it, are refused; so is writing a
    // tree that holds it. The other streams read as before.
    ASSERT_EQ(CCompoundStorage::CreateDocfile(dir.File("copy.vek").c_str(), kCreate, &target.p), STG_S_OK);
    // The last argument false asks for a copy, which needs the bytes that were dropped.
    EXPECT_EQ(zones->MoveElementTo("Zone1", target.p, "Zone1", false), STG_E_REVERTED);
    EXPECT_EQ(root->CopyTo(target.p), STG_E_REVERTED);
    EXPECT_EQ(files->MoveElementTo("Vekfile0", target.p, "Vekfile0", false), STG_E_REVERTED);
    // The refused copies leave nothing half done: not even the streams that could have been read
    // appear in the target.
    EXPECT_TRUE(List(target.p).empty());
    ASSERT_EQ(zones->MoveElementTo("Zone0", target.p, "Zone0", false), STG_S_OK);
    EXPECT_EQ(GetStream(target.p, "Zone0"), tree.at("Vekfiles/Vekfile0/Zones/Zone0"));
    EXPECT_EQ(GetStream(file0.p, "ClassData"), tree.at("Vekfiles/Vekfile0/ClassData"));
    // An open file is held exclusively, so every handle must go before the same path can be opened
    // again below.
    target.Close();
    zones.Close();
    file0.Close();
    files.Close();
    clone.Close();
    other.Close();
    dropped.Close();
    // The file on disk is untouched and reads whole when opened again.
    ASSERT_EQ(root.Close(), STG_S_OK);
    StorageRef again, again1, again2, again3;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &again.p), STG_S_OK);
    ASSERT_EQ(again->OpenStorage("Vekfiles", kRead, &again1.p), STG_S_OK);
    ASSERT_EQ(again1->OpenStorage("Vekfile0", kRead, &again2.p), STG_S_OK);
    ASSERT_EQ(again2->OpenStorage("Zones", kRead, &again3.p), STG_S_OK);
    EXPECT_EQ(GetStream(again3.p, "Zone1"), tree.at("Vekfiles/Vekfile0/Zones/Zone1"));
}

namespace {

// Writes the value low byte first, as the format stores its numbers: 0xFFFFFFFD becomes FD FF FF
// FF. The buffer must already reach four bytes past the position.
void PutLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A version-3 file of 512-byte sectors whose one stream "Big" (the given
// bytes, at least 4096 of them) lies in the sectors 3, 4, ... in the order
// the chain gives: chain[i] is the sector index (from 0) of the stream's
// i-th sector. Sectors 0 and 1 hold the allocation table, 2 the directory.
std::vector<std::uint8_t> ChainedStreamFile(const std::vector<std::uint8_t>& bytes,
                                            const std::vector<std::uint32_t>& chain)
{
    // Values in the allocation table that are no sector numbers: an unused sector, the end of a
    // chain and a sector of the table itself.
    constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD;
    // Rounds up: 70000 bytes need 137 sectors, the last one only partly filled.
    const std::size_t sectors = (bytes.size() + 511) / 512;
    // Two table sectors of 128 entries describe 256 sectors, and three of those are taken by the
    // table and the directory.
    EXPECT_LE(3 + sectors, 256u);
    // The header fills the first 512 bytes, so sector n begins at 512 + 512 * n. Bytes not set
    // below stay zero.
    std::vector<std::uint8_t> b(512 + 512 * (3 + sectors), 0);
    const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(b.data(), signature, 8);
    b[24] = 0x3E;
    b[26] = 3;
    b[28] = 0xFE;
    b[29] = 0xFF;
    // Sector sizes are given as powers of two: 9 for 512 bytes here, and 6 for mini sectors of 64
    // bytes below.
    b[30] = 9;
    b[32] = 6;
    PutLe32(b, 44, 2);      // allocation table sectors
    PutLe32(b, 48, 2);      // directory
    PutLe32(b, 56, 4096);   // mini stream cut-off
    PutLe32(b, 60, kEnd);   // no mini table
    PutLe32(b, 68, kEnd);   // no extension sectors
    // The header lists where the table's own sectors are, from offset 76 in 109 places. The first
    // two name sectors 0 and 1; the others are marked unused.
    PutLe32(b, 76, 0);
    PutLe32(b, 80, 1);
    for (std::size_t i = 2; i < 109; ++i)
        PutLe32(b, 76 + 4 * i, kFree);
    // The table starts in sector 0, right after the header, and has one four-byte entry per sector
    // that names the next sector of the chain.
    auto fat = [&](std::uint32_t sector, std::uint32_t next) { PutLe32(b, 512 + 4 * sector, next); };
    for (std::uint32_t i = 0; i < 256; ++i)
        fat(i, kFree);
    fat(0, kFat);
    fat(1, kFat);
    fat(2, kEnd);
    // The chain 0, 1, 2 makes entry 3 lead to 4, 4 to 5, and 5 to the end mark. The offset of 3
    // skips the table and the directory.
    for (std::size_t i = 0; i < chain.size(); ++i)
        fat(3 + chain[i], i + 1 < chain.size() ? 3 + chain[i + 1] : kEnd);
    // Fills one 128-byte directory entry in sector 2. Both sibling links are set to none, so a
    // storage built this way can have only one child.
    auto entry = [&](std::uint32_t id, const char* name, std::uint8_t type, std::uint32_t child,
                     std::uint32_t start, std::uint32_t size) {
        const std::size_t at = 512 + 512 * 2 + 128 * id;
        const std::size_t length = std::strlen(name);
        // Names are UTF-16, low byte first; for ASCII the high byte is the zero already there.
        for (std::size_t i = 0; i < length; ++i)
            b[at + 2 * i] = static_cast<std::uint8_t>(name[i]);
        // The length counts bytes and includes the closing zero: "Big" gives 8.
        b[at + 64] = static_cast<std::uint8_t>(2 * (length + 1));
        b[at + 66] = type;
        b[at + 67] = 1;
        PutLe32(b, at + 68, kFree);
        PutLe32(b, at + 72, kFree);
        PutLe32(b, at + 76, child);
        PutLe32(b, at + 116, start);
        PutLe32(b, at + 120, size);
    };
    // The root's child is entry 1. It has no mini stream, hence the end mark as its start and a
    // size of 0.
    entry(0, "Root Entry", 5, 1, kEnd, 0);
    entry(1, "Big", 2, kFree, chain.empty() ? kEnd : 3 + chain[0], static_cast<std::uint32_t>(bytes.size()));
    // Piece i goes to the sector that chain[i] names, so the stream reads in order only if the
    // chain is followed. For 70000 bytes the last piece has 368 bytes, and the rest of its sector
    // stays zero.
    for (std::size_t i = 0; i < chain.size() && i < sectors; ++i) {
        const std::size_t length = std::min<std::size_t>(512, bytes.size() - 512 * i);
        std::memcpy(b.data() + 512 + 512 * (3 + chain[i]), bytes.data() + 512 * i, length);
    }
    return b;
}

// A file holding the streams at its root.
void WriteRootStreams(const std::string& path, const std::map<std::string, std::vector<std::uint8_t>>& streams)
{
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
    for (const auto& [name, bytes] : streams)
        PutStream(root.p, name.c_str(), bytes);
    // The file must be complete on disk when this returns, as callers open it again at once.
    ASSERT_EQ(root.Close(), STG_S_OK);
}

// Every stream read back through one handle in pieces of awkward sizes,
// from a position in the middle, through a clone, and in place.
void ExpectReadsAsWritten(CCompoundStorage* storage, const char* name, const std::vector<std::uint8_t>& bytes)
{
    SCOPED_TRACE(name);
    StreamRef s;
    ASSERT_EQ(storage->OpenStream(name, kRead, &s.p), STG_S_OK);
    StgStat stat;
    ASSERT_EQ(s->Stat(&stat), STG_S_OK);
    EXPECT_EQ(stat.size, bytes.size());
    std::vector<std::uint8_t> got;
    // The sizes go from single bytes to either side of a 512-byte sector and on to one larger than
    // the 70000-byte stream, so reads start and end at uneven places.
    const std::uint32_t pieces[] = {1, 7, 511, 513, 4096, 70001};
    // The bound lies one past the size so that another read takes place after the last byte and
    // must give nothing. A stream that gave more would end the loop with too many bytes and fail
    // the comparison.
    for (std::size_t i = 0; got.size() < bytes.size() + 1; ++i) {
        std::vector<std::uint8_t> piece(pieces[i % 6]);
        std::uint32_t read = 0;
        ASSERT_EQ(s->Read(piece.data(), static_cast<std::uint32_t>(piece.size()), &read), STG_S_OK);
        if (read == 0)
            break;
        got.insert(got.end(), piece.begin(), piece.begin() + read);
    }
    // Compared outside the macro, so a failure does not print thousands of bytes.
    EXPECT_TRUE(got == bytes);
    // The window of 1500 bytes must fit behind this position, so streams passed in need at least
    // 2800 bytes. For 70000 bytes it starts at 34900.
    const std::uint64_t middle = bytes.size() / 2 - 100;
    StreamRef clone;
    ASSERT_EQ(s->Clone(&clone.p), STG_S_OK);
    ASSERT_EQ(clone->Seek(static_cast<std::int64_t>(middle), STREAM_SEEK_SET, nullptr), STG_S_OK);
    std::uint8_t window[1500];
    std::uint32_t read = 0;
    ASSERT_EQ(clone->Read(window, sizeof window, &read), STG_S_OK);
    ASSERT_EQ(read, sizeof window);
    EXPECT_EQ(0, std::memcmp(window, bytes.data() + middle, sizeof window));
    // The view must offer the whole content as one block, however the sectors are spread in the
    // file.
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    ASSERT_EQ(s->View(&data, &size), STG_S_OK);
    ASSERT_EQ(size, bytes.size());
    EXPECT_EQ(0, std::memcmp(data, bytes.data(), bytes.size()));
}

} // namespace

// A document opened only to be read leaves its large streams in the file
// until they are read; whatever their sectors' order, they read as written,
// copy into other documents and save whole from there.
TEST(CompoundFile, LargeStreamsOfAReadOnlyDocumentReadFromTheFile)
{
    TempDir dir;
    const auto big = Pattern(70000, 5);
    const std::size_t sectors = (big.size() + 511) / 512;
    std::vector<std::uint32_t> inOrder(sectors), backwards(sectors), scattered(sectors);
    for (std::uint32_t i = 0; i < sectors; ++i) {
        inOrder[i] = i;
        backwards[i] = static_cast<std::uint32_t>(sectors - 1 - i);
        // 7 and 137 have no common factor, so each sector is met exactly once: 0, 7, 14 up to 133,
        // then 3, 10 and so on.
        scattered[i] = (i * 7) % static_cast<std::uint32_t>(sectors); // 137 sectors: 7 walks them all
    }
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> chain;
    };
    const Case cases[] = {{"sectors in order", inOrder}, {"sectors backwards", backwards}, {"sectors scattered", scattered}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round writes to the same two paths again, so the handles of one round must be gone
        // before the next begins.
        const std::string path = dir.File("chained.vek");
        const std::string copyPath = dir.File("copied.vek");
        WriteBytes(path, ChainedStreamFile(big, c.chain));
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
        ExpectReadsAsWritten(root.p, "Big", big);
        {
            // The target is closed inside these braces, which writes the copy; the source is still
            // open then and can supply the bytes.
            StorageRef target;
            ASSERT_EQ(CCompoundStorage::CreateDocfile(copyPath.c_str(), kCreate, &target.p), STG_S_OK);
            ASSERT_EQ(root->CopyTo(target.p), STG_S_OK);
            ASSERT_EQ(target.Close(), STG_S_OK);
        }
        ASSERT_EQ(root.Close(), STG_S_OK);
        StorageRef copy;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(copyPath.c_str(), kRead, &copy.p), STG_S_OK);
        // Read from the second file after the first was closed, so the copy must hold the bytes
        // itself.
        EXPECT_EQ(GetStream(copy.p, "Big"), big);
    }

    // The files we write, every stream size among them.
    const std::string path = dir.File("run.vek");
    WriteSampleTree(path);
    StorageRef root, files, file0, zones;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    ASSERT_EQ(root->OpenStorage("Vekfiles", kRead, &files.p), STG_S_OK);
    ASSERT_EQ(files->OpenStorage("Vekfile0", kRead, &file0.p), STG_S_OK);
    ASSERT_EQ(file0->OpenStorage("Zones", kRead, &zones.p), STG_S_OK);
    ExpectReadsAsWritten(zones.p, "Zone1", SampleTree().at("Vekfiles/Vekfile0/Zones/Zone1"));
}

// Reads of a stream still in the file keep what they read ahead for the
// reads that follow (a record's head, the tail after its readings): every
// mix of small and large reads, seeks back and forth and a clone reading
// in between gives exactly the stream's bytes.
TEST(CompoundFile, ReadsAheadOfAStreamInTheFileGiveItsBytes)
{
    TempDir dir;
    const std::string path = dir.File("ahead.vek");
    const auto bytes = Pattern(30000, 12);
    // 30000 bytes are well above the cut-off, so the stream has sectors of its own and can be left
    // in the file on opening.
    WriteRootStreams(path, {{"Readings", bytes}});
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    StreamRef s, clone;
    ASSERT_EQ(root->OpenStream("Readings", kRead, &s.p), STG_S_OK);
    struct Step
    {
        std::int64_t seek; // -1: read on from where the last read ended
        std::uint32_t count;
        bool throughClone;
    };
    // Each step continues from what the earlier ones left behind, so their order is part of the
    // test. The first handle stands at 24196 after four steps; the 8000 bytes asked for later then
    // give only the 5804 that remain.
    const Step steps[] = {
        {0, 8, false},      // a look at the head
        {0, 4096, false},   // the archive's first fill, from what was read ahead
        {-1, 20000, false}, // the readings straight into place, the tail ahead
        {-1, 100, false},   // the tail
        {5000, 300, true},  // another handle in between
        {-1, 8000, false},  // the rest and past the end
        {8100, 200, false}, // across the end of what was read ahead
        {7000, 3000, false},
        {100, 16000, true},
        {29990, 64, false}, // the last bytes
        {30000, 10, false}, // nothing after the end
    };
    ASSERT_EQ(s->Clone(&clone.p), STG_S_OK);
    // Keeps the position each handle should have, apart from the handles themselves, so a read
    // through one that moved the other would show up.
    std::uint64_t positions[2] = {0, 0};
    for (const Step& step : steps) {
        CCompoundStream* stream = step.throughClone ? clone.p : s.p;
        std::uint64_t& at = positions[step.throughClone ? 1 : 0];
        SCOPED_TRACE(std::to_string(step.seek) + "+" + std::to_string(step.count));
        if (step.seek >= 0) {
            ASSERT_EQ(stream->Seek(step.seek, STREAM_SEEK_SET, nullptr), STG_S_OK);
            at = static_cast<std::uint64_t>(step.seek);
        }
        std::vector<std::uint8_t> got(step.count);
        std::uint32_t read = 0;
        ASSERT_EQ(stream->Read(got.data(), step.count, &read), STG_S_OK);
        // A read gives what is left if that is less than asked: 64 bytes from 29990 give 10, and a
        // read from 30000 gives 0. The position never passes the size, so the subtraction cannot
        // wrap.
        const std::size_t expected = static_cast<std::size_t>(std::min<std::uint64_t>(step.count, bytes.size() - at));
        ASSERT_EQ(read, expected);
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + read, bytes.begin() + static_cast<std::ptrdiff_t>(at)));
        at += read;
    }
}

// Damaged sector chains of a large stream: the file is refused or the
// stream fails to read; it never reads as other bytes.
TEST(CompoundFile, DamagedChainOfALargeStreamNeverReadsAsOtherBytes)
{
    TempDir dir;
    const auto big = Pattern(70000, 6);
    const std::size_t sectors = (big.size() + 511) / 512;
    // The short chain has 136 sectors, 69632 bytes, for a stream that claims 70000. The chain for
    // the cut file is in order and complete; there the damage lies in the missing sectors.
    std::vector<std::uint32_t> loop(sectors), shortChain(sectors - 1), outside(sectors);
    for (std::uint32_t i = 0; i < sectors; ++i) {
        loop[i] = i < sectors / 2 ? i : i - static_cast<std::uint32_t>(sectors / 2);
        outside[i] = i;
        if (i + 1 < sectors)
            shortChain[i] = i;
    }
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> chain;
        std::size_t cut; // bytes cut off the file's end
    };
    const Case cases[] = {
        {"chain comes back on itself", loop, 0},
        {"chain ends early", shortChain, 0},
        {"last sectors cut off the file", outside, 3 * 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("damaged.vek");
        auto file = ChainedStreamFile(big, c.chain);
        // The cut is made after the file is built, so table and directory still describe the three
        // sectors that are gone.
        file.resize(file.size() - c.cut);
        WriteBytes(path, file);
        StorageRef root;
        // The damage may be noticed at any of three points: on opening the file, on opening the
        // stream or on reading it. A refusal at either of the first two ends the case as passed.
        if (CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p) != STG_S_OK)
            continue;
        StreamRef s;
        if (root->OpenStream("Big", kRead, &s.p) != STG_S_OK)
            continue;
        std::vector<std::uint8_t> got(big.size());
        std::uint32_t read = 0;
        const StgStatus status = s->Read(got.data(), static_cast<std::uint32_t>(got.size()), &read);
        // A read that reports success must give all 70000 bytes unchanged; a success with fewer
        // bytes counts as a failure too.
        EXPECT_TRUE(StgFailed(status) || (read == big.size() && got == big)) << std::hex << status;
    }
}

// A read-only document whose file is cut short after it was opened: the
// streams still in the file fail to read with a read fault.
TEST(CompoundFile, FileCutShortAfterOpeningFailsTheReadsOfItsStreams)
{
    TempDir dir;
    const std::string path = dir.File("cut.vek");
    const auto big = Pattern(300000, 7);
    WriteRootStreams(path, {{"Readings", big}, {"Small", Pattern(100, 8)}});
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    // Cuts the file behind the open document's back. The directory was read on opening, so the
    // stream can still be opened below and only reading its bytes fails.
    ASSERT_EQ(truncate(path.c_str(), 4096), 0);
    StreamRef s;
    ASSERT_EQ(root->OpenStream("Readings", kRead, &s.p), STG_S_OK);
    std::vector<std::uint8_t> got(big.size());
    std::uint32_t read = 0;
    EXPECT_EQ(s->Read(got.data(), static_cast<std::uint32_t>(got.size()), &read), STG_E_READFAULT);
    // No partial count is reported, although part of the file is still there.
    EXPECT_EQ(read, 0u);
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    EXPECT_EQ(s->View(&data, &size), STG_E_READFAULT);
    // Small streams were read when the file was opened.
    EXPECT_EQ(GetStream(root.p, "Small"), Pattern(100, 8));
}

// Closing a read-only document lets its file go at once, even while a copy
// of its streams elsewhere still reads them from it; a later save that
// replaces the file leaves the copy's bytes as they were.
TEST(CompoundFile, ClosedReadOnlyDocumentLetsItsFileGoWhileCopiesReadOn)
{
    TempDir dir;
    const std::string path = dir.File("shared.vek");
    const auto big = Pattern(200000, 9);
    WriteRootStreams(path, {{"Readings", big}});
    StorageRef memory;
    // Without a path the document lives in memory only, so closing the source below leaves no file
    // of its own for the copy to read from.
    ASSERT_EQ(CCompoundStorage::CreateDocfile(nullptr, kCreate, &memory.p), STG_S_OK);
    {
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
        ASSERT_EQ(root->CopyTo(memory.p), STG_S_OK);
        // If the source still held its file after this, opening the same path for writing below
        // would fail as a sharing violation.
        ASSERT_EQ(root.Close(), STG_S_OK);
    }
    {
        StorageRef writer;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRW, &writer.p), STG_S_OK);
        // The same length with other bytes: if the copy read from the path now, its size would
        // look right and only the content would differ.
        PutStream(writer.p, "Readings", Pattern(200000, 10));
        ASSERT_EQ(writer.Close(), STG_S_OK);
    }
    EXPECT_EQ(GetStream(memory.p, "Readings"), big);
    StorageRef again;
    // The replaced file must hold the new bytes while the copy in memory still gives the old ones.
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &again.p), STG_S_OK);
    EXPECT_EQ(GetStream(again.p, "Readings"), Pattern(200000, 10));
}

TEST(CompoundFile, WritableDocumentKeepsTheBytesItIsAskedToDrop)
{
    TempDir dir;
    const std::string path = dir.File("keep.vek");
    const auto bytes = Pattern(70000, 9);
    WriteRootStreams(path, {{"Readings", bytes}});
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRW, &root.p), STG_S_OK);
    {
        StreamRef s;
        ASSERT_EQ(root->OpenStream("Readings", kRead, &s.p), STG_S_OK);
        // STG_S_FALSE is a success status, not an error: the call is accepted, but the bytes stay
        // because a later save needs them.
        EXPECT_EQ(s->DropContent(), STG_S_FALSE);
    }
    EXPECT_EQ(GetStream(root.p, "Readings"), bytes);
    // A save of the document writes the stream whole.
    PutStream(root.p, "Other", {1, 2, 3});
    // The added stream makes the document changed, so this writes all of it, including the stream
    // that was asked to drop its bytes.
    ASSERT_EQ(root->Commit(STGC_DEFAULT), STG_S_OK);
    ASSERT_EQ(root.Close(), STG_S_OK);
    StorageRef again;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &again.p), STG_S_OK);
    EXPECT_EQ(GetStream(again.p, "Readings"), bytes);
    EXPECT_EQ(GetStream(again.p, "Other"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(CompoundFile, ReadOnlyOpenRefusesWritesAndLeavesFileAlone)
{
    TempDir dir;
    const std::string path = dir.File("ro.vek");
    WriteSampleTree(path);
    const auto before = ReadBytes(path);
    {
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
        StreamRef s;
        ASSERT_EQ(root->OpenStream("Small", kRead, &s.p), STG_S_OK);
        EXPECT_EQ(s->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
        EXPECT_EQ(s->SetSize(0), STG_E_ACCESSDENIED);
        StreamRef w;
        // Asking for a writable handle is refused at once, not first when something is written.
        EXPECT_EQ(root->OpenStream("Small", kRW, &w.p), STG_E_ACCESSDENIED);
        EXPECT_EQ(root->CreateStream("New", kCreate, &w.p), STG_E_ACCESSDENIED);
        EXPECT_EQ(root->DestroyElement("Small"), STG_E_ACCESSDENIED);
        EXPECT_EQ(root.Close(), STG_S_OK);
    }
    // Compared after the block has closed the document, as closing is the moment when a changed
    // document would be written.
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(CompoundFile, OpenFileIsHeldExclusively)
{
    TempDir dir;
    const std::string path = dir.File("held.vek");
    WriteSampleTree(path);
    const auto before = ReadBytes(path);
    {
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
        StorageRef other;
        // Opening for reading alone also holds the file, so even a second reader is turned away.
        EXPECT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &other.p), STG_E_SHAREVIOLATION);
        EXPECT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &other.p), STG_E_SHAREVIOLATION);
        EXPECT_EQ(CCompoundStorage::CheckReplaceable(path.c_str()), STG_E_SHAREVIOLATION);
        EXPECT_EQ(CCompoundStorage::DeleteFile(path.c_str()), STG_E_SHAREVIOLATION);
        // The same file reached through another spelling of its path.
        const std::string other_spelling = dir.Path() + "/./held.vek";
        // The lock must go by the file and not by the text of its path, so the additional "/./"
        // makes no difference.
        EXPECT_EQ(CCompoundStorage::OpenDocfile(other_spelling.c_str(), kRead, &other.p), STG_E_SHAREVIOLATION);
    }
    EXPECT_EQ(ReadBytes(path), before);
    // Once the block has released the last handle, the file can be replaced again.
    EXPECT_EQ(CCompoundStorage::CheckReplaceable(path.c_str()), STG_S_OK);

    // A lock held by someone else (another process) keeps the file as well.
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the opened descriptor and not to the process, so this separate open
    // acts as another program would.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    StorageRef root;
    EXPECT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRW, &root.p), STG_E_SHAREVIOLATION);
    EXPECT_EQ(CCompoundStorage::DeleteFile(path.c_str()), STG_E_SHAREVIOLATION);
    ::close(fd);
    // Closing the descriptor gave up the lock, so the same call that was refused before now
    // succeeds.
    EXPECT_EQ(CCompoundStorage::DeleteFile(path.c_str()), STG_S_OK);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CompoundFile, ReadOnlyFileCannotBeReplacedOrOpenedForWriting)
{
    TempDir dir;
    const std::string path = dir.File("locked.vek");
    WriteSampleTree(path);
    // Takes away the right to write but not to read, so of the calls below only the read-only open
    // may succeed.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    StorageRef root;
    EXPECT_EQ(CCompoundStorage::CheckReplaceable(path.c_str()), STG_E_ACCESSDENIED);
    EXPECT_EQ(CCompoundStorage::DeleteFile(path.c_str()), STG_E_ACCESSDENIED);
    EXPECT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_E_ACCESSDENIED);
    EXPECT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRW, &root.p), STG_E_ACCESSDENIED);
    EXPECT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    // The refused delete and create must have left the file in place.
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(CompoundFile, CreateOverExistingKeepsOldFileUntilNewOneIsWritten)
{
    TempDir dir;
    const std::string path = dir.File("replace.vek");
    WriteSampleTree(path);
    const auto before = ReadBytes(path);
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
    PutStream(root.p, "Only", {9});
    // Neither creating the document nor adding a stream has touched the old file; both exist only
    // in the new tree until the root is closed.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(root.Close(), STG_S_OK);
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    // The new file replaces the old one as a whole; nothing of the sample tree is carried over.
    EXPECT_EQ(List(root.p), (std::vector<std::string>{"f,Only"}));
    // Without STGM_CREATE an existing file is refused.
    root.Close();
    EXPECT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kRW, &root.p), STG_E_FILEALREADYEXISTS);
    // The save must leave no helper file behind in the folder.
    EXPECT_EQ((dir.Entries()), (std::vector<std::string>{"replace.vek"}));
}

namespace {
// Number of writes that FailingWrite lets through before it fails. It is a global because a plain
// function pointer cannot carry state, so each test sets it before installing the function.
int g_writesBeforeFailure = 0;
ssize_t FailingWrite(int fd, const void* data, std::size_t count)
{
    // The count is lowered after the test: with 3, three writes pass and the fourth fails. It goes
    // on below zero, so later writes fail as well until it is set again.
    if (g_writesBeforeFailure-- <= 0) {
        // Reports failure as write() does, by -1 and errno; "no space left" is what the saver has
        // to turn into STG_E_MEDIUMFULL.
        errno = ENOSPC;
        return -1;
    }
    // Short writes: the saver must keep going.
    return ::write(fd, data, count > 700 ? 700 : count);
}
} // namespace

TEST(CompoundFile, FailedSaveReportsErrorAndKeepsPreviousFile)
{
    struct Case
    {
        const char* what;
        int writesBeforeFailure; // -1: make the folder read-only instead
        StgStatus expected;
    } cases[] = {
        {"disk full at once", 0, STG_E_MEDIUMFULL},
        {"disk full midway", 3, STG_E_MEDIUMFULL},
        {"folder made read-only", -1, STG_E_ACCESSDENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that the listing at the end shows only what this case
        // left behind.
        TempDir dir;
        const std::string path = dir.File("precious.vek");
        WriteSampleTree(path);
        const auto before = ReadBytes(path);

        StorageRef root;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRW, &root.p), STG_S_OK);
        PutStream(root.p, "Big", Pattern(50000, 9));
        if (c.writesBeforeFailure < 0) {
            // The file itself stays writable, but its folder takes no new or renamed entries, and
            // that alone must make the save fail.
            ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
        } else {
            // The counter is set first so that the function never runs with a value left from an
            // earlier case.
            g_writesBeforeFailure = c.writesBeforeFailure;
            StgSetWriteFunction(FailingWrite);
        }
        // The checked flush point, then the last release: both report it.
        EXPECT_EQ(root->Commit(STGC_DEFAULT), c.expected);
        // The failed commit leaves the document changed, so closing tries the save again. The
        // counter is used up by then, so the second attempt fails too and must say so.
        EXPECT_EQ(root.Close(), c.expected);
        // Null restores normal writing. Without it the next round could not write its sample file,
        // and later tests would fail with it.
        StgSetWriteFunction(nullptr);
        // The folder must be writable again before its contents can be removed.
        chmod(dir.Path().c_str(), 0755);

        EXPECT_EQ(ReadBytes(path), before);
        // A save that stops midway must also clear away whatever it had begun to write.
        EXPECT_EQ((dir.Entries()), (std::vector<std::string>{"precious.vek"}));
        // The file is free again afterwards.
        EXPECT_EQ(CCompoundStorage::CheckReplaceable(path.c_str()), STG_S_OK);
    }
}

TEST(CompoundFile, SuccessfulSaveKeepsPermissionsAndShortWritesAreCompleted)
{
    TempDir dir;
    const std::string path = dir.File("perm.vek");
    WriteSampleTree(path);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRW, &root.p), STG_S_OK);
    PutStream(root.p, "Big", Pattern(50000, 9));
    // High enough never to run out here, so only the limit of 700 bytes per call acts. The
    // 50000-byte stream alone then takes at least 72 writes.
    g_writesBeforeFailure = 1000000;
    StgSetWriteFunction(FailingWrite);
    EXPECT_EQ(root.Close(), STG_S_OK);
    StgSetWriteFunction(nullptr);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask leaves out the file type and compares only the permission bits set above.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    EXPECT_EQ(GetStream(root.p, "Big"), Pattern(50000, 9));
}

TEST(CompoundFile, DamagedInputIsRefusedAndReleased)
{
    std::vector<std::uint8_t> good = HandMadeCompoundFile();
    // Puts the format's eight signature bytes in front, so the input passes a first look and is
    // judged by what follows.
    auto withSignature = [](std::vector<std::uint8_t> tail) {
        std::vector<std::uint8_t> b = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    auto truncated = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    auto brokenFat = good;
    // The table starts at 512 with four bytes per entry, so this overwrites entries 4 to 11, the
    // eight sectors that 4096 bytes need.
    for (std::size_t i = 512 + 16; i < 512 + 48; ++i)
        brokenFat.at(i) = 0xEE; // the ClassData chain points outside the file
    auto loopedChain = good;
    // Entry 6 lies at 512 + 24. Its low byte becomes 5 and the other three become 0, so following
    // the chain would go round between 5 and 6 for ever.
    loopedChain[512 + 4 * 6] = 5; // sector 6 leads back to 5
    loopedChain[512 + 4 * 6 + 1] = loopedChain[512 + 4 * 6 + 2] = loopedChain[512 + 4 * 6 + 3] = 0;
    auto hugeStream = good;
    // The directory is in sector 1, and ClassData is its second entry with the size at offset 120.
    // Setting only the top byte to 0x7F gives a size far beyond the file's real length.
    hugeStream[512 + 512 + 128 + 120 + 3] = 0x7F; // ClassData claims about 2 GB

    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"signature only", withSignature({})},
        {"signature and garbage", withSignature(Pattern(3000, 5))},
        {"header only", truncated(512)},
        {"cut in the directory", truncated(1100)},
        {"cut in a stream", truncated(3000)},
        {"broken FAT", brokenFat},
        {"looped chain", loopedChain},
        {"huge stream", hugeStream},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("bad.vek");
        WriteBytes(path, c.bytes);
        StorageRef root;
        const StgStatus status = CCompoundStorage::OpenDocfile(path.c_str(), kRW, &root.p);
        // Either result is allowed, but a successful open must give a root whose elements can be
        // listed, and a refusal must use one of the three statuses below.
        if (status == STG_S_OK) {
            // Whatever libgsf salvages must at least be readable in full.
            CCompoundEnum* walker = nullptr;
            ASSERT_EQ(root->EnumElements(&walker), STG_S_OK);
            walker->Release();
            root.Close();
        } else {
            EXPECT_TRUE(status == STG_E_INVALIDHEADER || status == STG_E_DOCFILECORRUPT || status == STG_E_READFAULT)
                << std::hex << status;
            // A failed open hands out no object, so the caller has nothing to release.
            EXPECT_EQ(root.p, nullptr);
        }
        // Opened for writing but never changed: closing must not write a repaired version over the
        // damaged file.
        EXPECT_EQ(ReadBytes(path), c.bytes);
        // A refused open must have let go of the file as well.
        EXPECT_EQ(CCompoundStorage::CheckReplaceable(path.c_str()), STG_S_OK);
        // The answer rests on the signature alone: eight bytes are enough to be called a storage
        // file, even where nothing follows them.
        EXPECT_EQ(CCompoundStorage::IsStorageFile(path.c_str()),
                  c.bytes.size() >= 8 && c.bytes[0] == 0xD0 ? STG_S_OK : STG_S_FALSE);
    }
}

TEST(CompoundFile, TemporaryFileLivesInMemoryOnly)
{
    TempDir dir;
    StorageRef root;
    // A null path gives a document without a file, so the final Close() has nothing to save and
    // still succeeds.
    ASSERT_EQ(CCompoundStorage::CreateDocfile(nullptr, kCreate | STGM_DELETEONRELEASE, &root.p), STG_S_OK);
    PutStream(root.p, "Scratch", Pattern(10, 1));
    EXPECT_EQ(GetStream(root.p, "Scratch"), Pattern(10, 1));
    EXPECT_EQ(root.Close(), STG_S_OK);
}

TEST(CompoundFile, CopyAndMoveElementsBetweenStorages)
{
    TempDir dir;
    StorageRef root, a, b;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(dir.File("copy.vek").c_str(), kCreate, &root.p), STG_S_OK);
    ASSERT_EQ(root->CreateStorage("A", kCreate, &a.p), STG_S_OK);
    ASSERT_EQ(root->CreateStorage("B", kCreate, &b.p), STG_S_OK);
    PutStream(a.p, "S", {1, 2});
    // False copies and true moves. The copy leaves "S" in place, which is why the next line can
    // still move it.
    ASSERT_EQ(a->MoveElementTo("S", b.p, "T", false), STG_S_OK);
    ASSERT_EQ(a->MoveElementTo("S", b.p, "U", true), STG_S_OK);
    EXPECT_TRUE(List(a.p).empty());
    EXPECT_EQ(List(b.p), (std::vector<std::string>{"f,T", "f,U"}));
    // A storage cannot be moved into itself.
    EXPECT_EQ(root->MoveElementTo("B", b.p, "B2", true), STG_E_ACCESSDENIED);
    ASSERT_EQ(b->CopyTo(a.p), STG_S_OK);
    EXPECT_EQ(GetStream(a.p, "T"), (std::vector<std::uint8_t>{1, 2}));
    // "A" lies inside the root, so copying the root into it would copy the target into itself.
    EXPECT_EQ(root->CopyTo(a.p), STG_E_ACCESSDENIED);
}

TEST(CompoundFile, SavingThroughASymbolicLinkReplacesItsTarget)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    const std::string target = dir.File("real/run.vek");
    const std::string link = dir.File("link.vek");
    WriteSampleTree(target);
    std::filesystem::create_symlink(target, link);
    {
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(link.c_str(), kRW, &root.p), STG_S_OK);
        StorageRef other;
        // The document was opened through the link, yet the lock is on the file behind it, so the
        // direct path is refused as well.
        EXPECT_EQ(CCompoundStorage::OpenDocfile(target.c_str(), kRead, &other.p), STG_E_SHAREVIOLATION);
        PutStream(root.p, "Added", {1, 2, 3});
        EXPECT_EQ(root.Close(), STG_S_OK);
    }
    // The save must follow the link. Replacing the file at the link's own path would turn it into
    // a plain file and leave the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(target.c_str(), kRead, &root.p), STG_S_OK);
    EXPECT_EQ(GetStream(root.p, "Added"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(CompoundFile, StorageTimesAndClassIdsAreWrittenAndReadBack)
{
    TempDir dir;
    const std::string path = dir.File("times.vek");
    // 2024-03-05 14:30:15.1234560 UTC as a file time.
    const std::uint64_t when = 133540326151234560ULL;
    // Sixteen different values, so a swapped or shifted byte would be noticed.
    const std::uint8_t clsid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    {
        StorageRef root, zones;
        ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
        ASSERT_EQ(root->CreateStorage("Zones", kCreate, &zones.p), STG_S_OK);
        ASSERT_EQ(zones->SetClass(clsid), STG_S_OK);
        // Only the modification time is given; a null pointer passes no value for the other two.
        // The time belongs to the element and is set through its parent.
        ASSERT_EQ(root->SetElementTimes("Zones", nullptr, nullptr, &when), STG_S_OK);
        zones.Close();
        ASSERT_EQ(root.Close(), STG_S_OK);
    }
    StorageRef root, zones;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    ASSERT_EQ(root->OpenStorage("Zones", kRead, &zones.p), STG_S_OK);
    StgStat stat;
    ASSERT_EQ(zones->Stat(&stat), STG_S_OK);
    // Must match to the last digit: the format counts in steps of 100 nanoseconds, so rounding to
    // whole seconds would fail here.
    EXPECT_EQ(stat.modified, when);
    EXPECT_EQ(std::memcmp(stat.clsid, clsid, 16), 0);
}

TEST(CompoundFile, NamesOutsideAsciiKeepTheirCharacters)
{
    TempDir dir;
    const std::string path = dir.File("accents.vek");
    const std::string name = "Zon\xE9 \x80"; // "Zoné €" in Windows-1252
    {
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
        PutStream(root.p, name.c_str(), {1});
        // Compared without regard to case also outside ASCII.
        StreamRef upper;
        // 0xC9 is the capital of 0xE9 in Windows-1252, so this opens the stream only if case is
        // folded beyond ASCII.
        EXPECT_EQ(root->OpenStream("ZON\xC9 \x80", kRead, &upper.p), STG_S_OK);
        ASSERT_EQ(root.Close(), STG_S_OK);
    }
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    // The name comes back in the same single-byte form and case as it was given.
    EXPECT_EQ(List(root.p), (std::vector<std::string>{"f," + name}));
    root.Close();

    if (access("/usr/bin/python3", X_OK) != 0)
        FAIL() << "/usr/bin/python3 is missing (scripts/deps.sh installs python3 and python3-olefile)";
    const std::string script = dir.File("names.py");
    // The script prints the name as hex digits of its UTF-8 form, so the encoding of Python's
    // output cannot affect the comparison.
    std::ofstream(script) << "import sys, olefile\n"
                             "for e in olefile.OleFileIO(sys.argv[1]).listdir():\n"
                             "    print('/'.join(e).encode('utf-8').hex())\n";
    int status = 0;
    const std::string output = RunCommand("/usr/bin/python3 " + script + " " + path + " 2>&1", &status);
    ASSERT_EQ(status, 0) << output;
    // The same name in UTF-8: 0xE9 becomes C3 A9, and 0x80, the euro sign U+20AC, becomes E2 82
    // AC. A reader that gets these has found true Unicode in the file and not the raw Windows
    // bytes.
    const std::string utf8 = "Zon\xC3\xA9 \xE2\x82\xAC";
    EXPECT_EQ(output, Hex(std::vector<std::uint8_t>(utf8.begin(), utf8.end())) + "\n");
}

TEST(CompoundFile, AbandonedRootWritesNothingAndLetsTheFileGo)
{
    TempDir dir;
    const std::string path = dir.File("abandon.vek");
    WriteSampleTree(path);
    const auto before = ReadBytes(path);
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
    PutStream(root.p, "Half", {1, 2});
    StorageRef sub;
    ASSERT_EQ(root->CreateStorage("Sub", kCreate, &sub.p), STG_S_OK);
    // The refused call must change nothing, as the root is abandoned successfully right after it.
    EXPECT_EQ(sub->Abandon(), STG_E_INVALIDFUNCTION); // only a root can
    EXPECT_EQ(root->Abandon(), STG_S_OK);
    // The file is free at once, although the root and the inner storage still have open handles.
    EXPECT_EQ(CCompoundStorage::CheckReplaceable(path.c_str()), STG_S_OK);
    StreamRef late;
    // After being abandoned the document takes no new elements, since they could never be saved.
    EXPECT_EQ(root->CreateStream("Late", kCreate, &late.p), STG_E_ACCESSDENIED);
    sub.Close();
    // Closing is still needed to release the handle; it succeeds and writes nothing, so the old
    // file remains as it was.
    EXPECT_EQ(root.Close(), STG_S_OK);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ((dir.Entries()), (std::vector<std::string>{"abandon.vek"}));
}

}  // namespace compound_file_test
