// The directory of the files we write: each storage's elements form a
// red-black tree in the format's name order; reading takes any shape.
#include "platform/storage/compound_tree.h"
#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace compound_directory_test {

namespace {

// WriteWideFile counts up to and including this number, so its file holds 41 storages of 0 to 40
// elements. With every size tried, each possible fill of a tree's lowest level up to 31 elements
// occurs, and part of the next level.
constexpr std::size_t kMostChildren = 40;

// Names of mixed length and case: "b", "Ab", "aC", "CC9" ... distinct
// without regard to case.
std::vector<std::string> ChildNames(std::size_t count, unsigned seed)
{
    // The names depend on the count and the seed alone, so a failing run can be repeated. A larger
    // count with the same seed begins with the same names.
    std::vector<std::string> names;
    std::set<std::string> upper;
    std::uint32_t x = seed * 2654435761u + 7;
    while (names.size() < count) {
        x = x * 1103515245u + 12345u;
        std::string name;
        // Lengths run from 1 to 5, so both halves of the name order are used: comparing by length
        // and, among equal lengths, by character.
        const std::size_t length = 1 + (x >> 8) % 5;
        for (std::size_t i = 0; i < length; ++i) {
            x = x * 1103515245u + 12345u;
            // The index runs from 0 to 8 over nine characters, so the terminating zero is never
            // picked. Bit 28 then decides on upper case: 'b' may become 'B', while 'X', '_' and
            // '9' stay as they are.
            const char c = "abcXYZ_09"[(x >> 16) % 9];
            name += (x >> 28) & 1 ? static_cast<char>(std::toupper(c)) : c;
        }
        // A storage takes "ab" and "AB" for one name, so the second would replace the first and
        // the expected list would be one too long. A repeated key is dropped and the loop draws
        // again until the count is reached.
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(), [](char c) { return std::toupper(c); });
        if (upper.insert(key).second)
            names.push_back(name);
    }
    return names;
}

// The format's order, written out plainly for the ASCII names above:
// shorter first, then by upper-cased characters.
bool FormatOrder(const std::u16string& a, const std::u16string& b)
{
    // Length decides before any character does: "Z" comes before "aa".
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        // "Ab" against "aC": A equals A, then B is less than C, so the result is true.
        // std::toupper is defined only for values an unsigned char can hold, so names must stay
        // within that range.
        const auto x = std::toupper(a[i]), y = std::toupper(b[i]);
        if (x != y)
            return x < y;
    }
    // Equal names give false both ways round, the strict ordering that std::sort and
    // std::is_sorted require.
    return false;
}

// Cuts each UTF-16 unit down to one char, which keeps the text intact for ASCII names only.
std::string Narrow(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

// Checks the red-black rules below one node and collects the subtree's
// entries in order; its black height in *height.
void CheckSubtree(const std::vector<StgDirEntry>& dir, std::uint32_t at, bool parentRed, int* height,
                  std::vector<std::uint32_t>* inOrder)
{
    *height = 0;
    // A missing child has black height 0. A red leaf therefore also gives 0 and a black leaf gives
    // 1.
    if (at == kStgNoEntry)
        return;
    // Must stand before dir[at] is read. A fatal assertion leaves only this call; the calls above
    // it carry on with a height of 0 for this branch.
    ASSERT_LT(at, dir.size());
    ASSERT_LE(inOrder->size(), dir.size()) << "a loop in the tree";
    const StgDirEntry& e = dir[at];
    ASSERT_TRUE(e.colour == 0 || e.colour == 1) << Narrow(e.name);
    const bool red = e.colour == 0;
    // Does not stop the walk, so one run reports each place where a red node has a red parent.
    EXPECT_FALSE(red && parentRed) << "red node " << Narrow(e.name) << " under a red node";
    int left = 0, right = 0;
    // Left, then the node, then right: this order of the three steps is what makes inOrder the
    // sorted listing that CheckDirectory compares.
    CheckSubtree(dir, e.left, red, &left, inOrder);
    inOrder->push_back(at);
    CheckSubtree(dir, e.right, red, &right, inOrder);
    // A black node over two red leaves sees 0 and 0 and passes 1 up. When the sides differ, the
    // left height is the one passed on.
    EXPECT_EQ(left, right) << "black heights differ below " << Narrow(e.name);
    *height = left + (red ? 0 : 1);
}

using Tree = std::map<std::string, std::vector<std::string>>; // storage path ("" root) -> children

// Walks the file's storages from the root: every tree follows the rules and
// lists exactly the expected children, in the format's order.
void CheckDirectory(const std::vector<std::uint8_t>& file, const Tree& expected)
{
    std::vector<StgDirEntry> dir;
    ASSERT_EQ(StgReadDirectory(file.data(), file.size(), &dir), STG_S_OK);
    std::size_t storages = 0;
    // Held in a std::function because the lambda calls itself for each storage it finds. A fatal
    // assertion inside it leaves only the storage being checked.
    std::function<void(std::uint32_t, const std::string&)> check = [&](std::uint32_t at, const std::string& path) {
        SCOPED_TRACE("storage '" + path + "'");
        ++storages;
        const StgDirEntry& e = dir[at];
        // An empty storage has no tree at all, and the marker for that must not be used as an
        // index into dir.
        if (e.child != kStgNoEntry) {
            EXPECT_EQ(dir[e.child].colour, 1) << "the root of a tree is black";
        }
        int height = 0;
        std::vector<std::uint32_t> inOrder;
        CheckSubtree(dir, e.child, false, &height, &inOrder);
        std::vector<std::u16string> names;
        for (auto i : inOrder)
            names.push_back(dir[i].name);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), FormatOrder));
        std::vector<std::u16string> wanted;
        // Guards expected.at(path) below, which would throw for a storage nobody expected.
        ASSERT_TRUE(expected.count(path));
        for (const auto& n : expected.at(path))
            wanted.emplace_back(n.begin(), n.end());
        // The expected children are listed as they were created, so they are put in the format's
        // order first. The comparison then catches missing, additional and misplaced elements
        // alike.
        std::sort(wanted.begin(), wanted.end(), FormatOrder);
        EXPECT_EQ(names, wanted);
        // Type 1 is a storage, and only those have a tree of their own. The path grows as the keys
        // of Tree do: "" and "S3" give "/S3".
        for (auto i : inOrder)
            if (dir[i].type == 1)
                check(i, path + "/" + Narrow(dir[i].name));
    };
    check(0, "");
    // Each storage has its own key in expected, empty ones included, so an unvisited storage shows
    // up as a lower count.
    EXPECT_EQ(storages, expected.size());
}

// A file whose storage "S<k>" holds k elements, for k = 0 .. 40, streams and
// storages mixed (each storage element holding one stream); returns the
// expected children per storage path.
Tree WriteWideFile(const std::string& path)
{
    Tree expected;
    StorageRef root;
    EXPECT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
    for (std::size_t k = 0; k <= kMostChildren; ++k) {
        const std::string name = "S" + std::to_string(k);
        expected[""].push_back(name);
        StorageRef sub;
        EXPECT_EQ(root->CreateStorage(name.c_str(), kCreate, &sub.p), STG_S_OK);
        // Makes the key even for "S0", which stays empty. The reference remains valid while
        // further keys are added below, since std::map does not move its elements.
        auto& children = expected["/" + name];
        for (const auto& child : ChildNames(k, static_cast<unsigned>(k))) {
            children.push_back(child);
            // Tested after the name is added, so the third, sixth and so on become storages. "S7"
            // gets storages at places 3 and 6 and streams at the other five.
            if (children.size() % 3 == 0) {
                StorageRef inner;
                EXPECT_EQ(sub->CreateStorage(child.c_str(), kCreate, &inner.p), STG_S_OK);
                PutStream(inner.p, "Data", Pattern(5, 1));
                expected["/" + name + "/" + child] = {"Data"};
            } else {
                // Sizes grow by 300 with the place in the list: place 13 gives 3900 bytes and
                // place 14 gives 4200, so streams fall on both sides of the 4096-byte mini stream
                // cut-off.
                PutStream(sub.p, child.c_str(), Pattern(children.size() * 300, static_cast<unsigned>(k)));
            }
        }
    }
    // The file is written when its last handle goes, so callers may read it from disk only after
    // this.
    EXPECT_EQ(root.Close(), STG_S_OK);
    return expected;
}

// The expected children per storage path of a file, as our reader lists it.
Tree ListTree(const std::vector<std::uint8_t>& file)
{
    Tree tree;
    StorageRef root;
    EXPECT_EQ(CCompoundStorage::OpenMemory(file.data(), file.size(), &root.p), STG_S_OK);
    std::function<void(CCompoundStorage*, const std::string&)> walk = [&](CCompoundStorage* s,
                                                                          const std::string& path) {
        // Makes a key for a storage without elements too; otherwise the result could not equal the
        // expected tree, which has one for "S0".
        auto& list = tree[path];
        for (const auto& item : List(s)) {
            // List gives "f,Name" or "d,Name"; dropping two characters leaves the name.
            const std::string name = item.substr(2);
            list.push_back(name);
            if (item[0] == 'd') {
                StorageRef sub;
                EXPECT_EQ(s->OpenStorage(name.c_str(), kRead, &sub.p), STG_S_OK);
                walk(sub.p, path + "/" + name);
            }
        }
    };
    // If the open failed, the empty tree returned makes the caller's comparison fail as well.
    if (root.p)
        walk(root.p, "");
    return tree;
}

} // namespace

TEST(CompoundDirectory, EveryStorageIsARedBlackTreeInNameOrder)
{
    TempDir dir;
    const std::string path = dir.File("wide.vek");
    const Tree expected = WriteWideFile(path);
    CheckDirectory(ReadBytes(path), expected);
    // CheckDirectory looks at the raw links; this looks at what the reader makes of them. List
    // keeps directory order, so the expected children are sorted the same way before comparing.
    EXPECT_EQ(ListTree(ReadBytes(path)), [&] {
        Tree sorted = expected;
        for (auto& [storage, children] : sorted)
            std::sort(children.begin(), children.end(), [](const std::string& a, const std::string& b) {
                return FormatOrder(std::u16string(a.begin(), a.end()), std::u16string(b.begin(), b.end()));
            });
        return sorted;
    }());

}

// The independent reader walks the same trees: it finds every element, and
// its view of colours and links keeps the rules too.
TEST(CompoundDirectory, IndependentReaderFindsTheTreesValid)
{
    // Fails rather than skips, so a machine without the reader cannot pass this test unnoticed.
    if (access("/usr/bin/python3", X_OK) != 0)
        FAIL() << "/usr/bin/python3 is missing (scripts/deps.sh installs python3 and python3-olefile)";
    TempDir dir;
    const std::string path = dir.File("wide.vek");
    const Tree expected = WriteWideFile(path);
    const std::string script = dir.File("check.py");
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before it runs. The script prints a line for each broken rule and always ends with its
    // counts, so the exact match below also proves that no rule was reported broken.
    std::ofstream(script) << R"(import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
d = ole.direntries
NOSTREAM = 0xFFFFFFFF
def walk(sid, parent_red, names):
    if sid == NOSTREAM:
        return 0
    e = d[sid]
    red = e.color == 0
    if red and parent_red:
        print('red under red', e.name)
    left = walk(e.sid_left, red, names)
    names.append(e.name)
    right = walk(e.sid_right, red, names)
    if left != right:
        print('black heights differ below', e.name)
    return left + (0 if red else 1)
storages = 0
for e in d:
    if e is None or e.entry_type not in (1, 5):
        continue
    storages += 1
    if e.sid_child != NOSTREAM and d[e.sid_child].color != 1:
        print('red root under', e.name)
    names = []
    walk(e.sid_child, False, names)
    keys = [(len(n), n.upper()) for n in names]
    if keys != sorted(keys) or len(set(keys)) != len(keys):
        print('out of order under', e.name)
print('storages', storages, 'streams', len(ole.listdir(streams=True, storages=False)))
)";
    int status = 0;
    const std::string output = RunCommand("/usr/bin/python3 " + script + " " + path + " 2>&1", &status);
    ASSERT_EQ(status, 0) << output;
    std::size_t streams = 0;
    // A child with a key of its own is a storage, any other a stream. For the wide file that makes
    // 1 + 41 + 260 = 302 storages and 560 + 260 = 820 streams.
    for (const auto& [storage, children] : expected)
        for (const auto& child : children)
            streams += expected.count(storage + "/" + child) ? 0 : 1;
    EXPECT_EQ(output, "storages " + std::to_string(expected.size()) + " streams " + std::to_string(streams) + "\n");
}

// Reading takes whatever shape a writer chose: chains leaning either way
// and unbalanced trees read the same elements.
TEST(CompoundDirectory, ReadingAcceptsAnyTreeShape)
{
    TempDir dir;
    const std::string path = dir.File("shape.vek");
    {
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
        // Names have 1 to 5 characters, so the streams hold 100 to 500 bytes, and the expected
        // content can be worked out again from the name alone.
        for (const auto& name : ChildNames(9, 3))
            PutStream(root.p, name.c_str(), Pattern(name.size() * 100, 5));
        ASSERT_EQ(root.Close(), STG_S_OK);
    }
    const auto balanced = ReadBytes(path);
    std::vector<StgDirEntry> entries;
    ASSERT_EQ(StgReadDirectory(balanced.data(), balanced.size(), &entries), STG_S_OK);
    std::vector<std::uint32_t> sorted;
    // Entry 0 is the root. The type test also passes over directory slots that hold no element.
    for (std::uint32_t i = 1; i < entries.size(); ++i)
        if (entries[i].type == 2)
            sorted.push_back(i);
    std::sort(sorted.begin(), sorted.end(),
              [&](std::uint32_t a, std::uint32_t b) { return FormatOrder(entries[a].name, entries[b].name); });
    ASSERT_EQ(sorted.size(), 9u);

    // Gives a copy of the file with only the links and colours of the tree replaced. The shape
    // function gets entries with their left and right links cleared and sets the top and the new
    // links.
    auto relink = [&](const std::function<void(std::vector<StgDirEntry>&, std::uint32_t*)>& shape) {
        auto bytes = balanced;
        auto copy = entries;
        for (auto i : sorted)
            copy[i].left = copy[i].right = kStgNoEntry;
        shape(copy, &copy[0].child);
        for (auto i : sorted) {
            std::uint8_t* p = bytes.data() + copy[i].offset;
            // Colours every node black, so the chains below break the equal black heights; reading
            // must not depend on them.
            p[0x43] = 1;
            // Links are stored low byte first: left at 0x44, right at 0x48, and the root's child
            // at 0x4C.
            for (int b = 0; b < 4; ++b) {
                p[0x44 + b] = static_cast<std::uint8_t>(copy[i].left >> (8 * b));
                p[0x48 + b] = static_cast<std::uint8_t>(copy[i].right >> (8 * b));
            }
        }
        std::uint8_t* rootEntry = bytes.data() + copy[0].offset;
        for (int b = 0; b < 4; ++b)
            rootEntry[0x4C + b] = static_cast<std::uint8_t>(copy[0].child >> (8 * b));
        return bytes;
    };
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> shapes = {
        {"chain to the right",
         relink([&](auto& e, std::uint32_t* top) {
             *top = sorted.front();
             for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
                 e[sorted[i]].right = sorted[i + 1];
         })},
        {"chain to the left",
         relink([&](auto& e, std::uint32_t* top) {
             *top = sorted.back();
             for (std::size_t i = sorted.size() - 1; i > 0; --i)
                 e[sorted[i]].left = sorted[i - 1];
         })},
        {"zigzag",
         relink([&](auto& e, std::uint32_t* top) {
             // last, first, second last, second ... each below the one before
             std::vector<std::uint32_t> order;
             // Nine elements give the order 8, 0, 7, 1, 6, 2, 5, 3, 4. The second test keeps the
             // middle one from being added twice when the count is odd.
             for (std::size_t lo = 0, hi = sorted.size(); lo < hi;) {
                 order.push_back(sorted[--hi]);
                 if (lo < hi)
                     order.push_back(sorted[lo++]);
             }
             *top = order.front();
             // Steps go left and right in turn: 0 lies left of 8, 7 right of 0, 1 left of 7. Each
             // later element lies between the two before it, so the name order still holds.
             for (std::size_t i = 0; i + 1 < order.size(); ++i)
                 (i % 2 == 0 ? e[order[i]].left : e[order[i]].right) = order[i + 1];
         })},
    };
    const auto want = [&] {
        StorageRef root;
        EXPECT_EQ(CCompoundStorage::OpenMemory(balanced.data(), balanced.size(), &root.p), STG_S_OK);
        return List(root.p);
    }();
    EXPECT_EQ(want.size(), 9u);
    for (const auto& [what, bytes] : shapes) {
        SCOPED_TRACE(what);
        // Makes sure the relinking really changed the file; otherwise the balanced tree would just
        // be read once more.
        ASSERT_NE(bytes, balanced);
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::OpenMemory(bytes.data(), bytes.size(), &root.p), STG_S_OK);
        EXPECT_EQ(List(root.p), want);
        for (auto i : sorted) {
            const std::string name = Narrow(entries[i].name);
            EXPECT_EQ(GetStream(root.p, name.c_str()), Pattern(name.size() * 100, 5));
        }
    }
}

// A file written before (each storage a chain) and saved again changes only
// in the links and colours of its directory entries: the streams, their
// places and every table stay byte for byte.
TEST(CompoundDirectory, SavingAgainChangesOnlyTheDirectoryLinks)
{
    for (const char* fixture : {"written.cfb", "store-document.vek"}) {
        SCOPED_TRACE(fixture);
        TempDir dir;
        const std::string path = dir.File(fixture);
        const auto before = ReadBytes(std::string(KALVIX_SOURCE_DIR) + "/platform/storage/fuzz/corpus/" + fixture);
        ASSERT_FALSE(before.empty());
        // Works on a copy in the temporary folder, so the stored fixture is never changed.
        WriteBytes(path, before);
        {
            StorageRef root;
            ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRW, &root.p), STG_S_OK);
            ASSERT_EQ(root->SetStateBits(0, 0), STG_S_OK); // marks it changed without changing it
            ASSERT_EQ(root.Close(), STG_S_OK);
        }
        const auto after = ReadBytes(path);
        // The sizes must match before the loop below indexes both buffers with one counter.
        ASSERT_EQ(after.size(), before.size());
        std::vector<StgDirEntry> entries;
        ASSERT_EQ(StgReadDirectory(after.data(), after.size(), &entries), STG_S_OK);
        std::vector<bool> linkByte(after.size(), false);
        for (const auto& e : entries)
            for (std::size_t k = 0x43; k < 0x50; ++k)
                linkByte[e.offset + k] = true;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before[i]) {
                ++changed;
                EXPECT_TRUE(linkByte[i]) << "byte " << i << " outside the directory links changed";
            }
        }
        EXPECT_GT(changed, 0u); // the chains became trees
        // The old bytes say what the storages must contain, the new bytes how the trees must look.
        // The order ListTree gives does not matter, as CheckDirectory sorts it.
        CheckDirectory(after, ListTree(before));
    }
}

}  // namespace compound_directory_test
