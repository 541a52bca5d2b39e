/*
 * Checks CFileList and CFileSearch from editing in memory down to the bytes on disk. Status and
 * WriteBytes supply entries and real files, and Names reduces a list to bare file names so that
 * one comparison covers content and order. For storage, CListOwner puts its list into a child
 * storage; CVekStore writes and reads the owner, and the raw streams are compared with bytes built
 * by Le32. The last test goes the other way: it builds streams by hand, in an older layout or
 * damaged, and lets the list read them.
 */
#include "kalvix/storage/file_list.h"

#include "document_fixture.h"
#include "kalvix/storage/ptstg_storage.h"
#include "kalvix/storage/vek_store.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace file_list_test {

// A record owning a file list in its child storage "Files", as the trend
// analysis keeps its runs.
class CListOwner : public CObject
{
public:
    // One path serves both saving and loading: the archive's storage is the parent, and the list's
    // stream lives in the child opened under it.
    void Serialize(CArchive& ar) override
    {
        CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
        CStructuredStorage files("Files", storage);
        // A failed stream has to become an exception here; otherwise the owner would look complete
        // although its list was not transferred.
        if (!files.SerializeStream("ClassData", &list))
            AfxThrowArchiveException(CArchiveException::genericException);
    }
    CFileList list;
};

namespace {

void WriteBytes(const std::string& path, std::size_t size)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so its full size is there for the caller.
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

CFileStatus Status(const char* path, ULONGLONG size, long long created = 100)
{
    CFileStatus s;
    std::strncpy(s.m_szFullName, path, sizeof s.m_szFullName - 1);
    s.m_size = size;
    s.m_ctime = CTime(created);
    s.m_mtime = CTime(created + 1);
    s.m_atime = CTime(created + 2);
    return s;
}

std::vector<std::string> Names(const CFileList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.emplace_back(std::filesystem::path(list.GetAt(i)->m_szFullName).filename().string());
    return out;
}

DocBytes Le32(std::uint32_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

} // namespace

TEST(FileList, AddingInsertingAndRemoving)
{
    CFileList list;
    const CFileStatus a = Status("/runs/a.vek", 10);
    // The second argument asks for uniqueness: the first call adds, the second finds the same
    // entry and returns 0 without changing the list.
    EXPECT_EQ(list.Add(a, 1), 1);
    EXPECT_EQ(list.Add(a, 1), 0);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Add(a, 0), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Add(Status("/runs/A.vek", 10), 1), 1); // exact comparison

    EXPECT_EQ(list.InsertFile(Status("/runs/b.vek", 1), 0), 1);
    // InsertFile takes no uniqueness argument and refuses a path that is already listed, even at a
    // valid position.
    EXPECT_EQ(list.InsertFile(Status("/runs/b.vek", 1), 2), 0);
    EXPECT_STREQ(list.GetAt(0)->m_szFullName, "/runs/b.vek");
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(list.GetCount()), nullptr);
    EXPECT_EQ(list.RemoveAt(list.GetCount()), 0);
    EXPECT_EQ(list.RemoveAt(-1), 0);
    // Two entries carry this path, yet one call takes out just one: the count goes from 4 to 3.
    EXPECT_EQ(list.Remove("/runs/a.vek"), 1);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Remove("/runs/none.vek"), 0);

    const CFileList copy(list);
    EXPECT_EQ(copy.GetCount(), 3);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Copy(copy.GetFiles()), 3);

    StorageDir dir;
    WriteBytes(dir.File("real.vek"), 5);
    EXPECT_EQ(list.AddFile(dir.File("real.vek").c_str(), 1), 1);
    EXPECT_EQ(list.GetAt(3)->m_size, 5u);
    EXPECT_EQ(list.AddFile(dir.File("missing.vek").c_str(), 1), 0);
    EXPECT_EQ(list.AddFile(dir.Path().c_str(), 1), 0); // a folder is not a file
    EXPECT_EQ(list.InsertFileAt(dir.File("real.vek").c_str(), 0), 0);
}

TEST(FileList, SearchFindsMatchingFilesOptionallyInSubFolders)
{
    StorageDir dir;
    std::filesystem::create_directories(dir.File("sub"));
    std::filesystem::create_directories(dir.File("folder.vek"));
    WriteBytes(dir.File("A.VEK"), 1);
    WriteBytes(dir.File("b.vek"), 2);
    WriteBytes(dir.File("c.txt"), 3);
    WriteBytes(dir.File("sub/C.VEK"), 4);

    CFileSearch search;
    // The last three arguments mean: go into sub-folders, clear the list first, keep the entries
    // unique.
    EXPECT_TRUE(search.Search(dir.Path().c_str(), "*.vek", 0, 1, 1));
    EXPECT_EQ(Names(search), (std::vector<std::string>{"A.VEK", "b.vek"}));
    EXPECT_TRUE(search.Search(dir.Path().c_str(), "*.vek", 1, 1, 1));
    EXPECT_EQ(Names(search), (std::vector<std::string>{"A.VEK", "b.vek", "C.VEK"}));
    // Without clearing, the unique flag keeps the list free of doubles.
    EXPECT_TRUE(search.Search(dir.Path().c_str(), "*.vek", 1, 0, 1));
    EXPECT_EQ(search.GetCount(), 3);

    // The excluded name is compared without regard to case, so it hides A.VEK.
    search.SetExcludedName("a.vek");
    EXPECT_TRUE(search.Search(dir.Path().c_str(), "*.vek", 0, 1, 1));
    EXPECT_EQ(Names(search), (std::vector<std::string>{"b.vek"}));
    search.SetExcludedName("");

    // A file chooser's filter text searches by its first pattern.
    EXPECT_TRUE(search.Search(dir.Path().c_str(), "Run Files (*.vek)|*.vek|All Files (*.*)|*.*||", 0, 1, 1));
    EXPECT_EQ(Names(search), (std::vector<std::string>{"A.VEK", "b.vek"}));
    EXPECT_TRUE(search.Search(dir.Path().c_str(), "Texts|*.txt", 0, 1, 1));
    EXPECT_EQ(Names(search), (std::vector<std::string>{"c.txt"}));

    EXPECT_FALSE(search.Search(dir.File("nowhere").c_str(), "*.*", 1, 1, 1));
    EXPECT_TRUE(search.Search(dir.Path().c_str(), "*.*", 0, 1, 1));
    EXPECT_EQ(search.GetCount(), 3);

    struct MatchCase
    {
        const char* name;
        const char* pattern;
        bool expected;
    };
    // The pattern must cover the whole name, so *.vek rejects run.vek.bak. A star may stand for
    // nothing, a question mark takes exactly one character, and *.* follows the Windows custom of
    // also matching names without a dot.
    for (const MatchCase& c : std::vector<MatchCase>{{"Run.VEK", "*.vek", true},
                                                     {"run.vek.bak", "*.vek", false},
                                                     {"run", "*.*", true},
                                                     {"r1.vek", "r?.vek", true},
                                                     {"r12.vek", "r?.vek", false},
                                                     {"abc", "a*b*c", true},
                                                     {"abxc", "a*b*d", false}})
        EXPECT_EQ(CFileSearch::MatchesPattern(c.name, c.pattern), c.expected) << c.name << " ~ " << c.pattern;

    CFileSearch filter;
    filter.SetExcludedName("A.vek");
    // The name is what follows the last slash or backslash, so one excluded name rejects both path
    // forms.
    EXPECT_EQ(filter.AcceptFile(Status("C:\\Runs\\a.VEK", 1)), 0);
    EXPECT_EQ(filter.AcceptFile(Status("/runs/a.vek", 1)), 0);
    EXPECT_EQ(filter.AcceptFile(Status("a.vek", 1)), 1); // no folder: accepted
    EXPECT_EQ(filter.AcceptFile(Status("/runs/b.vek", 1)), 1);
}

TEST(FileList, SortingByEachKey)
{
    CFileList list;
    list.Add(Status("/p/B/x.vek", 30, 300), 0);
    list.Add(Status("/p/a/y.pro", 0, 0), 0);
    list.Add(Status("/p/b/z.ovn", 10, 100), 0);
    list.Add(Status("/p/A/w.vek", 20, 200), 0);
    list.Add(Status("/p/c/v.vek", 0, 400), 0);

    struct Case
    {
        int key;
        int order;
        std::vector<std::string> names;
    };
    // Key 4 sorts by size, 0 by whole path, 3 by creation time and 2 by extension. Order 1 is
    // ascending, while 0 and 2 both give descending. A creation time of 0 goes last in either
    // direction, as a size of 0 does, which is why key 3 puts y.pro at the end both times. For key
    // 2 the three .vek files were added as x, w, v and come out as v, w, x.
    const std::vector<Case> cases = {
        // Zero sizes last in both orders (reverse of their order before).
        {4, 1, {"z.ovn", "w.vek", "x.vek", "v.vek", "y.pro"}},
        {4, 0, {"x.vek", "w.vek", "z.ovn", "v.vek", "y.pro"}},
        // Paths compare upper-cased: folder A before B whatever the case;
        // equal keys come out in reverse of their previous order.
        {0, 1, {"w.vek", "y.pro", "x.vek", "z.ovn", "v.vek"}},
        {3, 1, {"z.ovn", "w.vek", "x.vek", "v.vek", "y.pro"}},
        {3, 2, {"v.vek", "x.vek", "w.vek", "z.ovn", "y.pro"}},
        {2, 1, {"z.ovn", "y.pro", "v.vek", "w.vek", "x.vek"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " order " + std::to_string(c.order));
        // Each case starts from the same unsorted list, because ties depend on the order before
        // the sort.
        CFileList copy(list);
        EXPECT_EQ(copy.Sort(c.key, c.order), 1);
        EXPECT_EQ(Names(copy), c.names);
    }

    CFileList copy(list);
    EXPECT_EQ(copy.Sort(5, 1), 0);
    EXPECT_EQ(Names(copy), Names(list));
    // By title the files must open; these do not exist.
    EXPECT_EQ(copy.Sort(1, 1), 0);
    // A sort that fails leaves the list exactly as it was, not half sorted.
    EXPECT_EQ(Names(copy), Names(list));

    StorageDir dir;
    WriteBytes(dir.File("b.vek"), 1);
    WriteBytes(dir.File("A.vek"), 1);
    CFileList real;
    real.AddFile(dir.File("b.vek").c_str(), 1);
    real.AddFile(dir.File("A.vek").c_str(), 1);
    EXPECT_EQ(real.Sort(1, 1), 1);
    EXPECT_EQ(Names(real), (std::vector<std::string>{"A.vek", "b.vek"}));
}

TEST(FileList, StoredFormOneStreamPerEntry)
{
    StorageDir dir;
    const std::string file = dir.File("trend.vek");
    CListOwner owner;
    // Size and times have distinct bytes, so the comparison below notices a wrong byte order or
    // swapped fields.
    CFileStatus first = Status("/runs/one.vek", 0x1234, 0x01020304);
    first.m_attribute = 0x20;
    owner.list.Add(first, 1);
    owner.list.Add(Status("/runs/two.vek", 2), 1);
    owner.list.Add(Status("/runs/three.vek", 3, -5), 1);
    {
        CVekStore store(file.c_str());
        ASSERT_EQ(store.Create(), 1);
        ASSERT_EQ(store.WriteObject(&owner, nullptr, "TrendAnalysis"), 1);
        ASSERT_EQ(store.Close(), 1);
    }

    // ClassData carries only the class record and the number of entries; each entry has a numbered
    // stream of its own.
    EXPECT_EQ(PlainStream(file, "TrendAnalysis\\Files\\ClassData"),
              Concat({ClassRecordBytes(2, "CFileList"), Le32(3)}));
    const std::string stored = "Z:\\runs\\one.vek";
    // The order is creation, change and access time, then size and attribute, 4 bytes each, one
    // byte of 0, and the path in drive-letter form with its length in front: 20 + 1 + 1 + 15 = 37
    // bytes.
    EXPECT_EQ(PlainStream(file, "TrendAnalysis\\Files\\File0"),
              Concat({Le32(0x01020304), Le32(0x01020305), Le32(0x01020306), Le32(0x1234), Le32(0x20), DocBytes{0},
                      DocBytes{static_cast<unsigned char>(stored.size())}, DocBytes(stored.begin(), stored.end())}));

    CListOwner back;
    {
        CVekStore store(file.c_str());
        ASSERT_NE(store.Open(0), 0);
        ASSERT_EQ(store.ReadObject(&back, nullptr, "TrendAnalysis"), 1);
    }
    ASSERT_EQ(back.list.GetCount(), 3);
    EXPECT_STREQ(back.list.GetAt(0)->m_szFullName, "/runs/one.vek");
    EXPECT_EQ(back.list.GetAt(0)->m_size, 0x1234u);
    EXPECT_EQ(back.list.GetAt(0)->m_attribute, 0x20);
    EXPECT_EQ(back.list.GetAt(0)->m_ctime.GetTime(), 0x01020304);
    EXPECT_EQ(back.list.GetAt(2)->m_ctime.GetTime(), -5); // 32-bit times are sign-extended

    // Without "File1" the middle entry comes back empty; the others stay.
    {
        CStructuredStorage root(file.c_str(), CStructuredStorage::modeReadWrite);
        std::unique_ptr<CPTStgStorage> files(root.GetHandle()->OpenStorage("TrendAnalysis\\Files", FALSE));
        files->DestroyElement("File1");
        // The child is let go before the root closes, since Close is expected to succeed next.
        files.reset();
        ASSERT_EQ(root.Close(), 1);
    }
    CListOwner gap;
    {
        CVekStore store(file.c_str());
        ASSERT_NE(store.Open(0), 0);
        ASSERT_EQ(store.ReadObject(&gap, nullptr, "TrendAnalysis"), 1);
    }
    // The number of entries comes from ClassData, which still says 3. Each entry is tied to its
    // stream by position, so the loss of File1 does not move the third one down.
    ASSERT_EQ(gap.list.GetCount(), 3);
    EXPECT_STREQ(gap.list.GetAt(0)->m_szFullName, "/runs/one.vek");
    EXPECT_STREQ(gap.list.GetAt(1)->m_szFullName, "");
    EXPECT_EQ(gap.list.GetAt(1)->m_size, 0u);
    EXPECT_STREQ(gap.list.GetAt(2)->m_szFullName, "/runs/three.vek");
}

TEST(FileList, ReadsOlderAndDamagedStoredLists)
{
    StorageDir dir;
    const std::string file = dir.File("old.vek");
    const std::string longPath = "C:\\" + std::string(300, 'p');
    // Builds one entry stream. The attribute is 1 byte wide under class record number 1 and 4
    // bytes wide under number 2, and the size of 0xFFFFFFFF is there to show how 32 bits are
    // widened.
    auto entry = [](unsigned attributeWidth, const std::string& path) {
        DocBytes bytes = Concat({Le32(1), Le32(2), Le32(3), Le32(0xFFFFFFFF)});
        if (attributeWidth == 1)
            bytes.push_back(0x01);
        else
            bytes = Concat({bytes, Le32(0x01)});
        bytes.push_back(0);
        // A length of 255 already takes the long form, because 0xFF in the length byte marks it:
        // 303 is 0x012F and is written as FF 2F 01.
        if (path.size() < 255) {
            bytes.push_back(static_cast<unsigned char>(path.size()));
        } else {
            bytes = Concat({bytes, DocBytes{0xFF, static_cast<unsigned char>(path.size()),
                                            static_cast<unsigned char>(path.size() >> 8)}});
        }
        bytes.insert(bytes.end(), path.begin(), path.end());
        return bytes;
    };
    {
        CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
        auto put = [&root](const char* folder, const char* stream, const DocBytes& bytes) {
            CStructuredStorage files(folder, &root);
            PutPlainStream(files, stream, bytes);
        };
        ASSERT_EQ(root.CreatePath("Schema1\\Files"), 1);
        ASSERT_EQ(root.CreatePath("Huge\\Files"), 1);
        ASSERT_EQ(root.CreatePath("Cut\\Files"), 1);
        put("Schema1\\Files", "ClassData", Concat({ClassRecordBytes(1, "CFileList"), Le32(2)}));
        put("Schema1\\Files", "File0", entry(1, "C:\\Runs\\old.vek"));
        put("Schema1\\Files", "File1", entry(1, longPath));
        put("Huge\\Files", "ClassData", Concat({ClassRecordBytes(2, "CFileList"), Le32(0x7FFFFFFF)}));
        put("Cut\\Files", "ClassData", Concat({ClassRecordBytes(2, "CFileList"), Le32(1)}));
        put("Cut\\Files", "File0", DocBytes{1, 2, 3});
        ASSERT_EQ(root.Close(), 1);
    }
    CStructuredStorage root(file.c_str(), CStructuredStorage::modeRead);
    CListOwner owner;
    {
        CStructuredStorage record("Schema1", &root);
        ASSERT_EQ(record.SerializeChildObject("Files", &owner.list), 1);
    }
    ASSERT_EQ(owner.list.GetCount(), 2);
    EXPECT_STREQ(owner.list.GetAt(0)->m_szFullName, "/Runs/old.vek");
    EXPECT_EQ(owner.list.GetAt(0)->m_attribute, 1);
    EXPECT_EQ(owner.list.GetAt(0)->m_size, 0xFFFFFFFFFFFFFFFFull); // sign-extended as stored
    // The long path is cut to 259 characters plus the terminator, so it stays within m_szFullName.
    EXPECT_EQ(std::strlen(owner.list.GetAt(1)->m_szFullName), 259u);

    CFileList huge;
    {
        CStructuredStorage record("Huge", &root);
        // A count of 0x7FFFFFFF without a single entry stream makes the whole read fail.
        EXPECT_EQ(record.SerializeChildObject("Files", &huge), 0);
    }
    CFileList cut;
    {
        CStructuredStorage record("Cut", &root);
        // A damaged entry is treated more mildly than an impossible count: the read succeeds and
        // the entry keeps its place in the list.
        ASSERT_EQ(record.SerializeChildObject("Files", &cut), 1);
    }
    ASSERT_EQ(cut.GetCount(), 1);
    EXPECT_STREQ(cut.GetAt(0)->m_szFullName, "");
}

}  // namespace file_list_test
