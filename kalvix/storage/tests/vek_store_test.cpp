/*
 * Exercises CVekStore on real files in a temporary folder: small serializable records are written,
 * the document is closed, and a second store or a raw stream read checks what reached the disk.
 * Most checks read a numeric code after a failed call, and the codes are built by StoreCode.
 * Saving takes effect at Close, so tests that compare files do so only after Close or after the
 * store's destructor. The legacy reader factory and the write function are settings shared by the
 * whole process, so a test that changes one puts it back before it ends.
 */
#include "kalvix/storage/vek_store.h"

#include "document_fixture.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/storage/compound_file.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vek_store_test {

// Records as the model writes them: each part begins with its class record.
class CStoreTestBase : public CObject
{
    // The schema number given to IMPLEMENT_SERIAL below, 3 here, is the number the tests expect in
    // the stored class record, as in ClassRecordBytes(3, "CStoreTestBase").
    DECLARE_SERIAL(CStoreTestBase)
public:
    void Serialize(CArchive& ar) override
    {
        // The class record must come before the value on both storing and loading. The byte
        // comparison and the class queries in the tests depend on it standing first.
        ar.SerializeClass(RUNTIME_CLASS(CStoreTestBase));
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int value = 0;
};
IMPLEMENT_SERIAL(CStoreTestBase, CObject, 3)

class CStoreTestDerived : public CStoreTestBase
{
    DECLARE_SERIAL(CStoreTestDerived)
public:
    void Serialize(CArchive& ar) override
    {
        ar.SerializeClass(RUNTIME_CLASS(CStoreTestDerived));
        // The base part goes between this class's own record and its text, and it brings its own
        // class record. The stream order is therefore derived record, base record, value, text,
        // and loading has to follow the same order.
        CStoreTestBase::Serialize(ar);
        if (ar.IsStoring())
            ar << text;
        else
            ar >> text;
    }
    CString text;
};
IMPLEMENT_SERIAL(CStoreTestDerived, CStoreTestBase, 2)

// An unrelated record whose text field holds another class's name.
class CStoreTestNote : public CObject
{
    DECLARE_SERIAL(CStoreTestNote)
public:
    void Serialize(CArchive& ar) override
    {
        ar.SerializeClass(RUNTIME_CLASS(CStoreTestNote));
        if (ar.IsStoring())
            ar << text;
        else
            ar >> text;
    }
    // Free text, so a test can put the name of another class into the data and check that it is
    // not mistaken for a class record.
    CString text;
};
IMPLEMENT_SERIAL(CStoreTestNote, CObject, 1)

namespace {

// Backslashes separate nested storages. Calls that pass a null stream name with this path end up
// in the stream "ClassData" inside it, as the round-trip test shows by reading that stream
// directly.
constexpr const char* kRunPath = "Vekfiles\\Vekfile0";

// Builds the full code from its small number. StoreCode(11) is 0x87020000 + 11 = 0x8702000B, the
// value ReadFailuresReportTheirCodes spells out. The sum is done unsigned and cast only at the
// end.
LONG StoreCode(LONG n)
{
    return static_cast<LONG>(0x87020000u + static_cast<DWORD>(n));
}

// A compound file with the given "VtlVersion" bytes (none: no stream).
void MakeVersionedFile(const std::string& path, const DocBytes* version)
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
    // Without version bytes the file still gets a stream, so it is a valid compound file that
    // lacks only "VtlVersion".
    if (version)
        PutPlainStream(root, "VtlVersion", *version);
    else
        PutPlainStream(root, "Other", DocBytes{1, 2, 3});
    ASSERT_EQ(root.Close(), 1);
}

// Gives the eight bytes of a double with the lowest byte first, whatever the byte order of the
// machine. For 5.1 the bits are 0x4014666666666666, so the result is six bytes 0x66, then 0x14,
// then 0x40, as the new-document test expects.
DocBytes VersionBytes(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    DocBytes out(8);
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
    return out;
}

// A document holding a derived record at the run's path.
void MakeRunDocument(const std::string& path, int value = 17, const char* text = "oven 3")
{
    // The file is complete only once Close has returned 1. A failed ASSERT in this helper leaves
    // the helper alone, and the calling test continues.
    CVekStore store(path.c_str());
    ASSERT_EQ(store.Create(), 1);
    CStoreTestDerived record;
    record.value = value;
    record.text = text;
    ASSERT_EQ(store.WriteObject(&record, nullptr, kRunPath), 1);
    ASSERT_EQ(store.Close(), 1);
}

// A legacy reader whose answers a test can predict. The store obtains its instance through the
// factory, out of the test's reach, so the settings are static and keep their values from one
// instance and one test to the next.
class FakeLegacy : public CVekStoreLegacy
{
public:
    static inline int kind = 1;
    static inline int converts = 0;
    int Open(const char* path) override
    {
        // A missing file or one shorter than four bytes leaves zero bytes in head, so it cannot
        // equal "V4RN" and is refused with 0.
        std::ifstream in(path, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        // The 7 is a recognisable nonzero result: the legacy test expects CVekStore::Open to
        // return exactly this number.
        return head == "V4RN" ? 7 : 0;
    }
    int Convert(CObject* pRecord) override
    {
        ++converts;
        // Classes derived from CStoreTestBase match as well. A record of another kind, such as
        // CStoreTestNote, or a null pointer gives a null cast and the result 0. The 44 marks a
        // value that came from here and not from the file.
        if (auto* base = dynamic_cast<CStoreTestBase*>(pRecord)) {
            base->value = 44;
            return 1;
        }
        return 0;
    }
    int GetFileKind() const override { return kind; }
};

CVekStoreLegacy* MakeFakeLegacy()
{
    return new FakeLegacy;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a store opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(VekStore, NewDocumentCarriesVersionFiveOneAndOpensAgain)
{
    StorageDir dir;
    const std::string file = dir.File("new.vek");
    {
        CVekStore store(file.c_str());
        ASSERT_EQ(store.Create(), 1);
        EXPECT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.IsWritable());
        EXPECT_DOUBLE_EQ(store.GetVersion(), 5.1);
        EXPECT_EQ(store.Close(), 1);
    }
    EXPECT_EQ(PlainStream(file, "VtlVersion"), (DocBytes{0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x14, 0x40}));

    // This time the path is set after construction, so both ways of naming the file are covered.
    // The first store went out of scope above, so the values below come from the disk.
    CVekStore store;
    store.SetPath(file.c_str());
    ASSERT_NE(store.Open(0), 0);
    EXPECT_DOUBLE_EQ(store.GetVersion(), 5.1);
    EXPECT_FALSE(store.IsWritable());
    EXPECT_EQ(store.GetInfo().GetFileSize(), std::filesystem::file_size(file));
    // Only a plausible time can be checked, since the system decides the exact value.
    EXPECT_GT(store.GetInfo().GetLastAccessTime().GetTime(), 0);
    // The path stays while the store is open.
    store.SetPath("elsewhere.vek");
    EXPECT_EQ(std::string(store.GetPath()), file);
}

TEST(VekStore, RefusesFilesThatAreNotDocumentsOfVersionFive)
{
    StorageDir dir;
    struct Case
    {
        const char* name;
        bool exists;
        // An empty list becomes a null pointer in the call to MakeVersionedFile. The case with
        // three bytes does have the stream, but it is too short for a double.
        std::vector<unsigned char> version; // empty: no "VtlVersion" stream
        LONG code;
    };
    const std::vector<Case> cases = {
        {"old.vek", true, VersionBytes(4.9), StoreCode(3)},
        {"noversion.vek", true, {}, StoreCode(3)},
        {"short.vek", true, {0x66, 0x66, 0x14}, StoreCode(3)},
        {"missing.vek", false, {}, StoreCode(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(c.name);
        if (c.exists)
            MakeVersionedFile(file, c.version.empty() ? nullptr : &c.version);
        CVekStore store(file.c_str());
        EXPECT_EQ(store.Open(1), 0);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(store.GetLastError(), c.code);
        // A refused file is let go: it opens again at once.
        if (c.exists) {
            // Opening for reading and writing would show whether the refused store still held the
            // file. The check is left out for the missing file, which has nothing to open.
            CStructuredStorage again(file.c_str(), CStructuredStorage::modeReadWrite);
            EXPECT_NE(again.GetHandle(), nullptr);
        }
    }

    // The lowest accepted version: 4.9 was refused above, while 5.0 itself must open.
    const std::string five = dir.File("five.vek");
    const DocBytes v50 = VersionBytes(5.0);
    MakeVersionedFile(five, &v50);
    CVekStore store(five.c_str());
    EXPECT_NE(store.Open(0), 0);
}

TEST(VekStore, OpenCloseAndNotOpenCodes)
{
    StorageDir dir;
    const std::string file = dir.File("run.vek");
    MakeRunDocument(file);
    CVekStore store(file.c_str());
    ASSERT_NE(store.Open(1), 0);
    // A second Open or a Create on an open store fails with code 1 and leaves the document open,
    // which is why the Close that follows still returns 1.
    EXPECT_EQ(store.Open(1), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(1));
    EXPECT_EQ(store.Create(), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(1));
    EXPECT_EQ(store.Close(), 1);
    EXPECT_EQ(store.Close(), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(8));

    CStoreTestDerived record;
    // Reading, writing and class queries on a closed store must give the same code 8 as the second
    // Close.
    CRuntimeClass cls{};
    EXPECT_EQ(store.ReadObject(&record, nullptr, kRunPath), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(8));
    EXPECT_EQ(store.WriteObject(&record, nullptr, kRunPath), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(8));
    EXPECT_EQ(store.ReadClassInfo(&cls, nullptr, kRunPath), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(8));

    // Open read-only: writing is refused as not open for writing.
    ASSERT_NE(store.Open(0), 0);
    EXPECT_EQ(store.WriteObject(&record, nullptr, kRunPath), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(8));
}

TEST(VekStore, RecordsRoundTripAndBeginWithTheirClassRecords)
{
    StorageDir dir;
    const std::string file = dir.File("run.vek");
    MakeRunDocument(file, 1234, "reflow");

    // Own class record, then the base's where its part begins.
    const DocBytes plain = PlainStream(file, "Vekfiles\\Vekfile0\\ClassData");
    // After the two class records come the value and the text: 1234 is 0x04D2, stored low byte
    // first as D2 04 00 00, and "reflow" is preceded by its length, 6.
    const DocBytes expected = Concat({ClassRecordBytes(2, "CStoreTestDerived"), ClassRecordBytes(3, "CStoreTestBase"),
                                      DocBytes{0xD2, 0x04, 0x00, 0x00, 6, 'r', 'e', 'f', 'l', 'o', 'w'}});
    EXPECT_EQ(plain, expected);

    CVekStore store(file.c_str());
    ASSERT_NE(store.Open(0), 0);
    CStoreTestDerived record;
    ASSERT_EQ(store.ReadObject(&record, nullptr, kRunPath), 1);
    EXPECT_EQ(record.value, 1234);
    EXPECT_EQ(std::string(record.text), "reflow");

    // The descriptor starts out zeroed and is filled from the stored record. The derivation check
    // needs more than the name, because it also has to reach the base class.
    CRuntimeClass cls{};
    ASSERT_EQ(store.ReadClassInfo(&cls, nullptr, kRunPath), 1);
    EXPECT_STREQ(cls.m_lpszClassName, "CStoreTestDerived");
    EXPECT_TRUE(cls.IsDerivedFrom(RUNTIME_CLASS(CStoreTestBase)));
}

TEST(VekStore, ReadFailuresReportTheirCodes)
{
    StorageDir dir;
    const std::string file = dir.File("run.vek");
    MakeRunDocument(file);
    CVekStore store(file.c_str());
    ASSERT_NE(store.Open(0), 0);
    CStoreTestDerived record;

    // A storage that does not exist: the storage status wins over code 10.
    EXPECT_EQ(store.ReadObject(&record, nullptr, "Vekfiles\\Vekfile9"), 0);
    // The store's own code and the storage status are kept apart. GetLastError returns the status
    // when there is one, yet code 10 can still be read here.
    EXPECT_EQ(store.GetStoreError(), StoreCode(10));
    EXPECT_EQ(store.GetExceptionError(), static_cast<LONG>(0x80030002));
    EXPECT_EQ(store.GetLastError(), static_cast<LONG>(0x80030002));

    // An existing storage without the stream: code 11 alone.
    EXPECT_EQ(store.ReadObject(&record, "NoSuchStream", kRunPath), 0);
    // The status of the previous failure must be gone by now, otherwise GetLastError would go on
    // returning it instead of the store's own code.
    EXPECT_EQ(store.GetExceptionError(), 0);
    EXPECT_EQ(store.GetLastError(), static_cast<LONG>(0x8702000B));

    // The next call starts with clear codes.
    EXPECT_EQ(store.ReadObject(&record, nullptr, kRunPath), 1);
    EXPECT_EQ(store.GetLastError(), 0);
}

TEST(VekStore, ClassInfoOfUnknownOrDamagedRecordsIsCodeNine)
{
    StorageDir dir;
    const std::string file = dir.File("odd.vek");
    {
        CVekStore store(file.c_str());
        ASSERT_EQ(store.Create(), 1);
        // WriteObject returns 1 for all four records, because it does not judge their content.
        // They are refused only when ReadClassInfo tries to find a class for them.
        CRawRecord unknown(Concat({ClassRecordBytes(1, "CNoSuchClassHere"), DocBytes{1, 2, 3, 4}}));
        ASSERT_EQ(store.WriteObject(&unknown, nullptr, "Unknown"), 1);
        CRawRecord objectTag(DocBytes{0x01, 0x00, 0x00, 0x00});
        ASSERT_EQ(store.WriteObject(&objectTag, nullptr, "ObjectTag"), 1);
        CRawRecord cut(DocBytes{0xFF, 0xFF, 0x01, 0x00, 0x20});
        ASSERT_EQ(store.WriteObject(&cut, nullptr, "Cut"), 1);
        // A record without bytes is written successfully too, so the refusal below concerns its
        // content and not a failed write.
        CRawRecord empty;
        ASSERT_EQ(store.WriteObject(&empty, nullptr, "Empty"), 1);
        ASSERT_EQ(store.Close(), 1);
    }
    CVekStore store(file.c_str());
    ASSERT_NE(store.Open(0), 0);
    for (const char* path : {"Unknown", "ObjectTag", "Cut", "Empty"}) {
        SCOPED_TRACE(path);
        // A new descriptor for each path, so nothing filled in by one call can influence the next.
        CRuntimeClass cls{};
        EXPECT_EQ(store.ReadClassInfo(&cls, nullptr, path), 0);
        EXPECT_EQ(store.GetLastError(), StoreCode(9));
    }
}

TEST(VekStore, StoredClassFollowsTheLeadingClassRecords)
{
    StorageDir dir;
    const std::string run = dir.File("run.vek");
    MakeRunDocument(run);
    const std::string note = dir.File("note.vek");
    {
        CVekStore store(note.c_str());
        ASSERT_EQ(store.Create(), 1);
        CStoreTestNote record;
        // The class name stands in the middle of the text, so a plain search through the stream's
        // bytes would find it. The table below expects 0 for it.
        record.text = "copied from a CStoreTestDerived file";
        ASSERT_EQ(store.WriteObject(&record, nullptr, kRunPath), 1);
        // A record of a class this program does not know, written with its
        // base's record right after its own.
        CRawRecord foreign(Concat({ClassRecordBytes(1, "CFutureRecord"), ClassRecordBytes(3, "CStoreTestBase"),
                                   DocBytes{0, 0, 0, 0}}));
        ASSERT_EQ(store.WriteObject(&foreign, nullptr, "Foreign"), 1);
        ASSERT_EQ(store.Close(), 1);
    }

    CVekStore runStore(run.c_str());
    ASSERT_NE(runStore.Open(0), 0);
    CVekStore noteStore(note.c_str());
    ASSERT_NE(noteStore.Open(0), 0);
    struct Case
    {
        CVekStore* store;
        const char* className;
        const char* root;
        int expected;
    };
    // The run document's class records name only CStoreTestDerived and CStoreTestBase, so the
    // match for CObject has to come from the known class's base chain. "Foreign" is the reverse:
    // the program does not know its first class, so CStoreTestBase has to be found through the
    // record that follows. Null arguments give 0.
    const std::vector<Case> cases = {
        {&runStore, "CStoreTestDerived", kRunPath, 1},
        {&runStore, "CStoreTestBase", kRunPath, 1},   // a base class matches its derived records
        {&runStore, "CObject", kRunPath, 1},
        {&runStore, "CStoreTestNote", kRunPath, 0},
        {&runStore, "CStoreTest", kRunPath, 0},       // no partial names
        {&runStore, "CStoreTestDerived", "Vekfiles", 0},
        {&noteStore, "CStoreTestDerived", kRunPath, 0}, // the name inside a text field does not count
        {&noteStore, "CStoreTestNote", kRunPath, 1},
        {&noteStore, "CStoreTestBase", "Foreign", 1},
        {&noteStore, "CFutureRecord", "Foreign", 1},
        {&noteStore, "CStoreTestDerived", "Foreign", 0},
        {nullptr, "CStoreTestBase", kRunPath, 0},
        {&runStore, nullptr, kRunPath, 0},
        {&runStore, "CStoreTestBase", nullptr, 0},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so the null cases get a readable
        // label instead.
        SCOPED_TRACE(std::string(c.className ? c.className : "(null)") + " at " + (c.root ? c.root : "(null)"));
        EXPECT_EQ(IsStoredClass(c.store, c.className, c.root), c.expected);
    }
    // The same question was answered with 1 while the store was open. Once it is closed the answer
    // is 0.
    runStore.Close();
    EXPECT_EQ(IsStoredClass(&runStore, "CStoreTestBase", kRunPath), 0);
}

TEST(VekStore, CreatingReplacesTheOldFileOnlyWhenEverythingWasWritten)
{
    StorageDir dir;
    const std::string file = dir.File("run.vek");
    MakeRunDocument(file, 99, "the user's run");
    // The whole file is kept, so the comparisons below notice a change in any byte and not only in
    // the record.
    const auto original = FileBytes(file);

    // A record that fails half-way: the old document stays as it was.
    {
        CVekStore store(file.c_str());
        ASSERT_EQ(store.Create(), 1);
        CBrokenRecord broken;
        // One failed write spoils the whole save: the Close that follows also returns 0 with code
        // 14, and the file on disk is not replaced.
        EXPECT_EQ(store.WriteObject(&broken, nullptr, kRunPath), 0);
        EXPECT_EQ(store.GetLastError(), StoreCode(14));
        EXPECT_EQ(store.Close(), 0);
        EXPECT_EQ(store.GetLastError(), StoreCode(14));
    }
    EXPECT_EQ(FileBytes(file), original);

    // The same without closing: the destructor gives the changes up as well.
    {
        CVekStore store(file.c_str());
        ASSERT_EQ(store.Create(), 1);
        CBrokenRecord broken;
        EXPECT_EQ(store.WriteObject(&broken, nullptr, kRunPath), 0);
    }
    EXPECT_EQ(FileBytes(file), original);

    // A file held by another store cannot be replaced.
    {
        // Opening for reading alone is enough to hold the file: Create on the second store fails
        // with code 5 and leaves that store closed.
        CVekStore holder(file.c_str());
        ASSERT_NE(holder.Open(0), 0);
        CVekStore store(file.c_str());
        EXPECT_EQ(store.Create(), 0);
        EXPECT_EQ(store.GetLastError(), StoreCode(5));
        EXPECT_FALSE(store.IsOpen());
    }
    EXPECT_EQ(FileBytes(file), original);

    // A successful save replaces it.
    MakeRunDocument(file, 5, "new");
    CVekStore store(file.c_str());
    ASSERT_NE(store.Open(0), 0);
    CStoreTestDerived record;
    ASSERT_EQ(store.ReadObject(&record, nullptr, kRunPath), 1);
    EXPECT_EQ(record.value, 5);
}

TEST(VekStore, AFailedSaveOfANewFileLeavesNoFile)
{
    StorageDir dir;
    const std::string file = dir.File("fresh.vek");
    {
        CVekStore store(file.c_str());
        ASSERT_EQ(store.Create(), 1);
        CBrokenRecord broken;
        EXPECT_EQ(store.WriteObject(&broken, nullptr, kRunPath), 0);
        EXPECT_EQ(store.Close(), 0);
    }
    // There was no earlier document to keep, so giving up the save must not leave an empty or
    // partial file under the name.
    EXPECT_FALSE(std::filesystem::exists(file));

    // A folder that does not exist: creating fails with code 16 and the
    // storage status.
    CVekStore store(dir.File("no/such/folder/x.vek").c_str());
    EXPECT_EQ(store.Create(), 0);
    EXPECT_EQ(store.GetStoreError(), StoreCode(16));
    EXPECT_NE(store.GetExceptionError(), 0);
}

namespace {
// Has the shape of the system's write call and fails as that does on a full disk: it returns -1
// with the reason in errno.
ssize_t DiskFull(int, const void*, std::size_t)
{
    errno = ENOSPC;
    return -1;
}
} // namespace

TEST(VekStore, AFileThatCannotBeWrittenBackIsReportedAndTheOldOneKept)
{
    StorageDir dir;
    const std::string file = dir.File("run.vek");
    MakeRunDocument(file, 1, "before");
    const auto original = FileBytes(file);
    const std::string fresh = dir.File("fresh.vek");
    // One path has an old document that must survive, the other has none and must stay without a
    // file.
    for (const std::string& path : {file, fresh}) {
        SCOPED_TRACE(path);
        CVekStore store(path.c_str());
        ASSERT_EQ(store.Create(), 1);
        CStoreTestDerived record;
        record.text = "after";
        ASSERT_EQ(store.WriteObject(&record, nullptr, kRunPath), 1);
        // Installed only after WriteObject has succeeded, so the failure falls into Close, where
        // the document goes to disk.
        StgSetWriteFunction(&DiskFull);
        EXPECT_EQ(store.Close(), 0);
        // The write function is shared by the whole process. Close is checked with EXPECT, which
        // carries on after a failure, so this reset is always reached; an ASSERT there could leave
        // later tests with a full disk.
        StgSetWriteFunction(nullptr);
        EXPECT_EQ(store.GetStoreError(), StoreCode(14));
        EXPECT_NE(store.GetExceptionError(), 0);
        EXPECT_FALSE(store.IsOpen());
    }
    EXPECT_EQ(FileBytes(file), original);
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST(VekStore, ReadOnlyFolderRefusesCreateAndKeepsTheFile)
{
    // Permission bits do not stop the super-user, so Create would succeed there and the test would
    // prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    StorageDir dir;
    const std::string file = dir.File("run.vek");
    MakeRunDocument(file);
    const auto original = FileBytes(file);
    // Read and execute still allow the files inside to be opened, but no entry can be added,
    // replaced or removed.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    CVekStore store(file.c_str());
    EXPECT_EQ(store.Create(), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(5));
    // Write permission is given back so that the folder's entries can be deleted again.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(FileBytes(file), original);
}

TEST(VekStore, WritingIntoAWritableDocumentKeepsItsOtherRecords)
{
    StorageDir dir;
    const std::string file = dir.File("run.vek");
    MakeRunDocument(file, 1, "first");
    {
        CVekStore store(file.c_str());
        // Open(1) continues the existing document, whereas Create would begin a new one and lose
        // the first record.
        ASSERT_NE(store.Open(1), 0);
        CStoreTestBase extra;
        extra.value = 8;
        // None of these nested storages exists in the document yet, so WriteObject has to create
        // them on the way. The stream is named here instead of being left to the default.
        ASSERT_EQ(store.WriteObject(&extra, "Extra", "Deep\\Er\\Path"), 1);
        ASSERT_EQ(store.Close(), 1);
    }
    CVekStore store(file.c_str());
    ASSERT_NE(store.Open(0), 0);
    CStoreTestDerived run;
    ASSERT_EQ(store.ReadObject(&run, nullptr, kRunPath), 1);
    EXPECT_EQ(std::string(run.text), "first");
    CStoreTestBase extra;
    ASSERT_EQ(store.ReadObject(&extra, "Extra", "Deep\\Er\\Path"), 1);
    EXPECT_EQ(extra.value, 8);
}

TEST(VekStore, LegacyFilesAreReadOnlyVersionFour)
{
    StorageDir dir;
    const std::string legacy = dir.File("old.vek");
    WriteFile(legacy, "V4RN legacy run data");
    const std::string garbage = dir.File("garbage.vek");
    WriteFile(garbage, "not a document at all");

    // Without a legacy reader nothing but compound files opens.
    {
        // With a null factory there is no second reader to ask, so a file that is not a compound
        // file is refused with code 3.
        SetVekStoreLegacyFactory(nullptr);
        CVekStore store(legacy.c_str());
        EXPECT_EQ(store.Open(0), 0);
        EXPECT_EQ(store.GetLastError(), StoreCode(3));
    }

    SetVekStoreLegacyFactory(&MakeFakeLegacy);
    {
        // The first four bytes are "not ", which FakeLegacy::Open turns down with 0. Having a
        // factory therefore does not make unknown files acceptable.
        CVekStore store(garbage.c_str());
        EXPECT_EQ(store.Open(0), 0);
        EXPECT_EQ(store.GetLastError(), StoreCode(3));
    }
    CVekStore store(legacy.c_str());
    // Writing is asked for, but a legacy document stays read-only whatever the argument, and its
    // version is reported as 4.0.
    EXPECT_EQ(store.Open(1), 7);
    EXPECT_DOUBLE_EQ(store.GetVersion(), 4.0);
    EXPECT_FALSE(store.IsWritable());

    CStoreTestBase record;
    // For a legacy file the record goes to FakeLegacy::Convert. The stream name and path have no
    // effect, and the value 44 set there proves the route.
    EXPECT_EQ(store.ReadObject(&record, "Ignored", "Any\\Path"), 1);
    EXPECT_EQ(record.value, 44);
    CStoreTestNote note;
    // Convert returns 0 for a record not derived from CStoreTestBase, and the store reports that
    // as code 12.
    EXPECT_EQ(store.ReadObject(&note), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(12));

    // Writing is refused; the file is untouched.
    ASSERT_EQ(store.Close(), 1);
    // Changed while the store is closed, so the new kind applies from the next Open onwards.
    FakeLegacy::kind = 9;
    ASSERT_EQ(store.Open(1), 7);
    EXPECT_EQ(store.WriteObject(&record), 0);
    EXPECT_EQ(store.GetLastError(), StoreCode(8));
    CRuntimeClass cls{};
    EXPECT_EQ(store.ReadClassInfo(&cls), 0);
    EXPECT_EQ(IsStoredClass(&store, "CStoreTestBase", "Anything"), 0);
    // The factory and the kind outlive this test, so both go back to their starting values for the
    // tests that run after it.
    SetVekStoreLegacyFactory(nullptr);
    FakeLegacy::kind = 1;
}

// Documents cut short or with damaged bytes fail with a code, never a crash,
// and leave the store closed.
TEST(VekStore, DamagedDocumentsFailCleanly)
{
    StorageDir dir;
    const std::string good = dir.File("good.vek");
    MakeRunDocument(good, 3, "a run that will be damaged in many ways");
    const auto bytes = FileBytes(good);
    // The cuts below go up to 1024 bytes, and an iterator past the end of the data would be
    // undefined. This check has to come first.
    ASSERT_GT(bytes.size(), 1536u);

    std::vector<std::vector<unsigned char>> variants;
    // The cuts run from an empty file to one that lacks only its last byte, with lengths on and
    // just beside 512 in between.
    for (std::size_t cut : {std::size_t{0}, std::size_t{8}, std::size_t{511}, std::size_t{512}, std::size_t{1024},
                            bytes.size() / 2, bytes.size() - 1})
        variants.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    // A step of 97 shares no factor with 512, so the damaged byte falls at a different place in
    // successive 512-byte stretches: index 0 in the first, 582 - 512 = 70 in the second.
    for (std::size_t at = 0; at < bytes.size(); at += 97) {
        auto damaged = bytes;
        // An exclusive or with a nonzero value changes every byte it meets, so no variant equals
        // the good file.
        damaged[at] ^= 0xA5;
        variants.push_back(damaged);
    }
    int index = 0;
    for (const auto& variant : variants) {
        // The trace takes the number before it is raised in the next statement, so a failure
        // message names the same number as the file.
        SCOPED_TRACE(index);
        const std::string file = dir.File("damaged" + std::to_string(index++) + ".vek");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(variant.data()),
                                                    static_cast<std::streamsize>(variant.size()));
        CVekStore store(file.c_str());
        // Damage may hit a part that Open does not look at, so both outcomes are accepted. What is
        // fixed is the code of a refusal and that the store is closed after it.
        if (!store.Open(0)) {
            EXPECT_EQ(store.GetStoreError(), StoreCode(3));
            EXPECT_FALSE(store.IsOpen());
            continue;
        }
        CStoreTestDerived record;
        // A successful read is not compared with the original, since the changed byte may lie in
        // the value or the text itself.
        if (!store.ReadObject(&record, nullptr, kRunPath)) {
            const LONG code = store.GetStoreError();
            EXPECT_TRUE(code == StoreCode(10) || code == StoreCode(11)) << std::hex << code;
        }
        CRuntimeClass cls{};
        // The results of these two calls are ignored on purpose: for damaged data it matters only
        // that they return.
        store.ReadClassInfo(&cls, nullptr, kRunPath);
        IsStoredClass(&store, "CStoreTestBase", kRunPath);
    }
}

// The inputs kept by the fuzzing of the store open as documents or are
// refused with code 3; whatever opens is read without harm.
TEST(VekStore, FuzzSeedsOpenOrAreRefusedCleanly)
{
    // The folder is found through the source path set by the build. If it is missing, the
    // directory iterator throws and the test fails instead of passing with no inputs.
    const std::filesystem::path corpus = std::filesystem::path(KALVIX_SOURCE_DIR) / "platform/storage/fuzz/corpus";
    StorageDir dir;
    int opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        // The store works on a copy, so the kept inputs themselves are never opened by it.
        const std::string copy = dir.File(entry.path().filename().string());
        std::filesystem::copy_file(entry.path(), copy);
        CVekStore store(copy.c_str());
        if (!store.Open(0)) {
            EXPECT_EQ(store.GetStoreError(), StoreCode(3));
            continue;
        }
        ++opened;
        // Many inputs lack some of these paths, so the results are not checked. The calls only
        // have to come back.
        for (const char* path : {"Oven\\Mimics\\Mimic0", "TrendAnalysis", kRunPath}) {
            CRuntimeClass cls{};
            store.ReadClassInfo(&cls, nullptr, path);
            CRawRecord raw;
            store.ReadObject(&raw, nullptr, path);
        }
    }
    // The document written by the store itself is among them.
    EXPECT_GE(opened, 1);
    // This copy was made in the loop above, so the test depends on the corpus containing a file of
    // exactly this name.
    const std::string document = dir.File("store-document.vek");
    CVekStore store(document.c_str());
    ASSERT_NE(store.Open(0), 0);
    EXPECT_EQ(IsStoredClass(&store, "CPngFile", "Oven\\Mimics\\Mimic0"), 1);
}

}  // namespace vek_store_test
