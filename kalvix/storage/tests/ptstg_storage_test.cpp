#include "kalvix/storage/ptstg_storage.h"
#include "platform/afx/archive.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <string>

namespace ptstg_storage_test {

namespace {

// Runs f and returns the storage exception it raised (status, message), or
// fails the test when it raised none.
template <typename F>
std::pair<LONG, std::string> Raised(F f)
{
    try {
        f();
    } catch (CPTStgException* e) {
        std::pair<LONG, std::string> out{e->m_sc, static_cast<const char*>(e->m_strMessage)};
        e->Delete();
        return out;
    }
    ADD_FAILURE() << "no CPTStgException";
    return {};
}

std::string ReadAll(CPTStgStream* s)
{
    std::string out;
    char buf[256];
    s->SeekToBegin();
    for (UINT n; (n = s->Read(buf, sizeof buf)) > 0;)
        out.append(buf, n);
    return out;
}

} // namespace

TEST(PTStgStorage, NamesUpTo31CharactersWorkAndLongerOnesRaise)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("names.vek").c_str());
    const std::string n31(31, 'x'), n32(32, 'y');
    std::unique_ptr<CPTStgStorage>(root.CreateStorage(n31.c_str(), TRUE));
    std::unique_ptr<CPTStgStorage>(root.OpenStorage(n31.c_str(), FALSE));
    root.RenameElement(n31.c_str(), std::string(31, 'z').c_str());
    root.DestroyElement(std::string(31, 'Z').c_str());

    const std::string expected = "STG: Name greater than 31 characters - '" + n32 + "'";
    const std::pair<LONG, std::string> want{0, expected};
    EXPECT_EQ(Raised([&] { delete root.CreateStorage(n32.c_str(), TRUE); }), want);
    EXPECT_EQ(Raised([&] { delete root.CreateStream(n32.c_str(), TRUE); }), want);
    // In a path, each component is checked as the walk reaches it.
    EXPECT_EQ(Raised([&] { delete root.OpenStream((n32 + "\\A").c_str(), TRUE); }), want);
    EXPECT_EQ(Raised([&] { root.RenameElement("a", n32.c_str()); }), want);
    // Nothing reached the file.
    SStgEnumState state;
    EXPECT_FALSE(root.EnumStart(1, state));
    root.EnumEnd(state);
}

TEST(PTStgStorage, InvalidCreateModeRaises)
{
    StorageDir dir;
    EXPECT_EQ(Raised([&] { CPTStgStorage s(5, dir.File("x.vek").c_str()); }),
              (std::pair<LONG, std::string>{0, "CPTStgStorage: Invalid create mode"}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.vek")));
}

TEST(PTStgStorage, PathWalkCreatesOnlyTheLastElement)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("paths.vek").c_str());
    // No A: the walk fails at A, naming it.
    EXPECT_EQ(Raised([&] { delete root.OpenStorage("A\\B", PTSTG_CREATE_MISSING | PTSTG_READWRITE); }),
              (std::pair<LONG, std::string>{static_cast<LONG>(0x80030002), "STG: 'A could not be found.'"}));
    // Read-mode open of a missing storage fails, also without the path walk.
    EXPECT_EQ(Raised([&] { delete root.OpenStorage("A", TRUE); }).first, static_cast<LONG>(0x80030002));
    // With A there, B is created below it.
    delete root.CreateStorage("A", FALSE);
    std::unique_ptr<CPTStgStorage> b(root.OpenStorage("a\\B", PTSTG_CREATE_MISSING | PTSTG_READWRITE));
    EXPECT_EQ(b->GetInfo(TRUE)->GetName(), CString("B"));
    std::unique_ptr<CPTStgStorage> again(root.OpenStorage("A\\b", FALSE));
    EXPECT_EQ(again->GetInternal(), b->GetInternal());
    // Empty components fail at the system call.
    for (const char* bad : {"\\A", "A\\", "A\\\\B"})
        EXPECT_EQ(Raised([&] { delete root.OpenStorage(bad, FALSE); }).first, static_cast<LONG>(0x800300FC)) << bad;
}

TEST(PTStgStorage, SecondOpenSharesTheStorageAndEitherHandleMayGoFirst)
{
    StorageDir dir;
    const std::string path = dir.File("share.vek");
    {
        CPTStgStorage root(0, path.c_str());
        delete root.CreateStorage("Zones", FALSE);
        std::unique_ptr<CPTStgStorage> first(root.OpenStorage("Zones", FALSE));
        std::unique_ptr<CPTStgStorage> second(root.OpenStorage("ZONES", FALSE));
        ASSERT_EQ(first->GetInternal(), second->GetInternal());
        first.reset();
        std::unique_ptr<CPTStgStream> s(second->CreateStream("Zone0", TRUE));
        s->Write("abc", 3);
        std::unique_ptr<CPTStgStorage> third(root.OpenStorage("Zones", TRUE));
        std::unique_ptr<CPTStgStream> r(third->OpenStream("Zone0", TRUE));
        EXPECT_EQ(ReadAll(r.get()), "abc");
    }
    CPTStgStorage reopened(4, path.c_str(), PTSTG_READ);
    std::unique_ptr<CPTStgStream> r(reopened.OpenStream("Zones\\Zone0", TRUE));
    EXPECT_EQ(ReadAll(r.get()), "abc");
}

TEST(PTStgStorage, StreamOutlivesItsRootAndTheFileIsWrittenWhenItGoes)
{
    StorageDir dir;
    const std::string path = dir.File("outlive.vek");
    auto* root = new CPTStgStorage(0, path.c_str());
    delete root->CreateStorage("Vekfiles", TRUE);
    // The create branch does not walk paths: "Vekfiles\Data" is no valid name.
    EXPECT_EQ(Raised([&] { delete root->OpenOrCreateStream("Vekfiles\\Data", PTSTG_CREATE_MISSING); }).first,
              static_cast<LONG>(0x800300FC));
    std::unique_ptr<CPTStgStorage> files(root->OpenStorage("Vekfiles", FALSE));
    CPTStgStream* stream = files->OpenOrCreateStream("Data", PTSTG_CREATE_MISSING);
    files.reset();
    delete root;
    stream->Write("late", 4);
    EXPECT_EQ(Raised([&] { CPTStgStorage other(4, path.c_str(), PTSTG_READ); }).first,
              static_cast<LONG>(0x80030020));
    delete stream;

    CPTStgStorage reopened(4, path.c_str(), PTSTG_READ);
    std::unique_ptr<CPTStgStream> r(reopened.OpenStream("Vekfiles\\Data", TRUE));
    EXPECT_EQ(ReadAll(r.get()), "late");
}

TEST(PTStgStorage, MissingStreamRaisesFileNotFoundNamingIt)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("missing.vek").c_str());
    EXPECT_EQ(Raised([&] { delete root.OpenStream("ClassData", TRUE); }),
              (std::pair<LONG, std::string>{static_cast<LONG>(0x80030002), "STG: 'ClassData could not be found.'"}));
    // Without the create bit, OpenOrCreateStream passes the failure on.
    EXPECT_EQ(Raised([&] { delete root.OpenOrCreateStream("ClassData", 0); }).first, static_cast<LONG>(0x80030002));
    // A missing file names the file.
    const std::string none = dir.File("none.vek");
    EXPECT_EQ(Raised([&] { CPTStgStorage s(4, none.c_str(), PTSTG_READ); }),
              (std::pair<LONG, std::string>{static_cast<LONG>(0x80030002), "STG: '" + none + " could not be found.'"}));
}

TEST(PTStgStorage, WalkAndFindElements)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("walk.vek").c_str());
    SStgEnumState state;
    EXPECT_FALSE(root.EnumStart(1, state));
    // The empty walk is already ended; ending it again is harmless.
    EXPECT_EQ(state.pInfo, nullptr);
    EXPECT_EQ(state.pEnum, nullptr);
    root.EnumEnd(state);

    delete root.CreateStream("ClassData", TRUE);
    delete root.CreateStorage("Zones", TRUE);
    std::vector<std::string> all, storagesOnly;
    for (BOOL more = root.EnumStart(1, state); more; more = root.EnumNext(state))
        all.push_back(std::to_string(state.pInfo->GetType()) + static_cast<const char*>(state.pInfo->GetName()));
    root.EnumEnd(state);
    for (BOOL more = root.EnumStart(0, state); more; more = root.EnumNext(state))
        storagesOnly.push_back(static_cast<const char*>(state.pInfo->GetName()));
    root.EnumEnd(state);
    EXPECT_EQ(all, (std::vector<std::string>{"1Zones", "2ClassData"}));
    EXPECT_EQ(storagesOnly, (std::vector<std::string>{"Zones"}));

    ASSERT_TRUE(root.FindElement(1, "classdata", state));
    EXPECT_EQ(state.pInfo->GetName(), CString("ClassData"));
    root.EnumEnd(state);
    EXPECT_FALSE(root.FindElement(1, "Nothing", state));
    EXPECT_EQ(state.pEnum, nullptr);
}

TEST(PTStgStorage, ReplacedStorageIsNotFoundThroughItsOldHandle)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("replace.vek").c_str());
    std::unique_ptr<CPTStgStorage> old(root.CreateStorage("Zones", TRUE));
    delete old->CreateStream("Zone0", TRUE);
    std::unique_ptr<CPTStgStorage> fresh(root.CreateStorage("Zones", TRUE));
    std::unique_ptr<CPTStgStorage> opened(root.OpenStorage("Zones", FALSE));
    EXPECT_EQ(opened->GetInternal(), fresh->GetInternal());
    EXPECT_EQ(Raised([&] { delete opened->OpenStream("Zone0", TRUE); }).first, static_cast<LONG>(0x80030002));
}

TEST(PTStgStorage, StreamCloneHasItsOwnPositionAndInfo)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("clone.vek").c_str());
    std::unique_ptr<CPTStgStream> s(root.CreateStream("S", TRUE));
    s->Write("12345", 5);
    std::unique_ptr<CPTStgStream> c(s->Clone());
    EXPECT_EQ(c->GetPosition(), 5u);
    c->SeekToBegin();
    char b[2] = {};
    EXPECT_EQ(c->Read(b, 2), 2u);
    EXPECT_EQ(s->GetPosition(), 5u);
    EXPECT_EQ(c->GetInfo(TRUE)->GetSize(), 5u);
    EXPECT_EQ(c->GetInfo()->GetType(), 2);
    s.reset();
    EXPECT_EQ(ReadAll(c.get()), "12345");
}

TEST(PTStgStorage, ElementTimesAreKeptAsLocalTimes)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("times.vek").c_str());
    delete root.CreateStorage("Zones", TRUE);
    const COleDateTime when(2024, 3, 5, 14, 30, 15);
    root.SetElementTimes("Zones", nullptr, nullptr, &when);
    std::unique_ptr<CPTStgStorage> zones(root.OpenStorage("Zones", TRUE));
    const COleDateTime back = zones->GetInfo(TRUE)->GetModifiedTime();
    EXPECT_EQ(back.GetYear(), 2024);
    EXPECT_EQ(back.GetHour(), 14);
    EXPECT_EQ(back.GetSecond(), 15);
}

TEST(PTStgStorage, FormatStrPosFillsPositionalInserts)
{
    struct Case
    {
        const char* format;
        std::initializer_list<const char*> args;
        const char* expected;
    } cases[] = {
        {"%1 could not be found.", {"Zones"}, "Zones could not be found."},
        {"%2 then %1", {"a", "b"}, "b then a"},
        {"", {"a"}, "Exception"},
        {"100%% sure", {}, "100% sure"},
        {"no inserts", {"a"}, "no inserts"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(FormatStrPos(c.format, c.args)), c.expected) << c.format;
    const auto raised = Raised([] { FormatStrPos("%1 and %2", {"only"}); });
    EXPECT_EQ(raised.first, 0);
    EXPECT_EQ(raised.second.rfind("FormatStrPos: FormatMessage failed.  ", 0), 0u);
    EXPECT_NE(raised.second.find("\n'%1 and %2'"), std::string::npos);
}

TEST(PTStgStorage, PoppingAnEmptyStackRaises)
{
    CStack stack;
    CPTStgInfo a;
    stack.Push(&a);
    EXPECT_EQ(stack.Pop(), &a);
    bool raised = false;
    try {
        stack.Pop();
    } catch (CInvalidArgException* e) {
        e->Delete();
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST(PTStgStorage, IsStorageFileTellsCompoundFilesApart)
{
    StorageDir dir;
    {
        CPTStgStorage root(0, dir.File("yes.vek").c_str());
    }
    std::ofstream(dir.File("no.txt")) << "plain text file";
    EXPECT_TRUE(CPTStgStorage::IsStorageFile(dir.File("yes.vek").c_str()));
    EXPECT_FALSE(CPTStgStorage::IsStorageFile(dir.File("no.txt").c_str()));
    EXPECT_FALSE(CPTStgStorage::IsStorageFile(dir.File("absent.vek").c_str()));
}

TEST(PTStgStorage, FileHeldByAStoreCannotBeReplaced)
{
    StorageDir dir;
    const std::string path = dir.File("held.vek");
    EXPECT_EQ(CPTStgStorage::CanReplaceFile(path.c_str()), 0); // no file yet
    {
        CPTStgStorage root(0, path.c_str());
        EXPECT_EQ(CPTStgStorage::CanReplaceFile(path.c_str()), static_cast<LONG>(0x80030020));
        EXPECT_EQ(Raised([&] { CPTStgStorage again(0, path.c_str()); }).first, static_cast<LONG>(0x80030020));
        EXPECT_EQ(Raised([&] { CPTStgStorage again(1, path.c_str()); }).first, static_cast<LONG>(0x80030020));
    }
    EXPECT_EQ(CPTStgStorage::CanReplaceFile(path.c_str()), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(CPTStgStorage::CanReplaceFile(path.c_str()), static_cast<LONG>(0x80030005));
}

TEST(PTStgStorage, ArchivesReadAndWriteStorageStreams)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("archive.vek").c_str());
    {
        std::unique_ptr<CPTStgStream> s(root.CreateStream("ClassData", TRUE));
        CArchive ar(s.get(), CArchive::store);
        ar << static_cast<int>(-7) << 2.5 << CString("Oven 1");
        ar.Close();
        EXPECT_EQ(s->GetLength(), 4u + 8u + 1u + 6u);
    }
    std::unique_ptr<CPTStgStream> s(root.OpenStream("ClassData", TRUE));
    CArchive ar(s.get(), CArchive::load);
    int i = 0;
    double d = 0;
    CString text;
    ar >> i >> d >> text;
    EXPECT_EQ(i, -7);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(text, CString("Oven 1"));
    // Reading past the end is the archive's end-of-file exception.
    bool endOfFile = false;
    try {
        ar >> i;
    } catch (CArchiveException* e) {
        endOfFile = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
    }
    EXPECT_TRUE(endOfFile);
}

TEST(PTStgStorage, StreamFailuresCarryTheStorageStatus)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("revert.vek").c_str());
    std::unique_ptr<CPTStgStream> s(root.CreateStream("Data", TRUE));
    root.DestroyElement("Data");
    LONG code = 0;
    try {
        s->Write("x", 1);
    } catch (CFileException* e) {
        code = GetExceptionCode(e);
        e->Delete();
    }
    EXPECT_EQ(code, static_cast<LONG>(0x80030102));
    // A read-only stream refuses writes.
    delete root.CreateStream("Other", TRUE);
    std::unique_ptr<CPTStgStream> ro(root.OpenStream("Other", TRUE));
    code = 0;
    try {
        ro->Write("x", 1);
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        code = GetExceptionCode(e);
        e->Delete();
    }
    EXPECT_EQ(code, static_cast<LONG>(0x80030005));
}

TEST(PTStgStorage, CopyAndMoveElementsKeepOpenHandlesApart)
{
    StorageDir dir;
    CPTStgStorage root(0, dir.File("move.vek").c_str());
    std::unique_ptr<CPTStgStorage> a(root.CreateStorage("A", TRUE));
    std::unique_ptr<CPTStgStorage> b(root.CreateStorage("B", TRUE));
    {
        std::unique_ptr<CPTStgStream> s(a->CreateStream("S", TRUE));
        s->Write("data", 4);
    }
    a->CopyElementTo("S", b.get(), "Copy");
    root.MoveElementTo("A", b.get(), "Moved");
    // "A" is gone from the root; a new open does not reach the moved storage.
    EXPECT_EQ(Raised([&] { delete root.OpenStorage("A", TRUE); }).first, static_cast<LONG>(0x80030002));
    std::unique_ptr<CPTStgStream> moved(root.OpenStream("B\\Moved\\S", TRUE));
    EXPECT_EQ(ReadAll(moved.get()), "data");
    std::unique_ptr<CPTStgStream> copy(b->OpenStream("Copy", TRUE));
    EXPECT_EQ(ReadAll(copy.get()), "data");
    // Copying a whole storage into another.
    std::unique_ptr<CPTStgStorage> c(root.CreateStorage("C", TRUE));
    b->CopyTo(c.get());
    std::unique_ptr<CPTStgStream> deep(c->OpenStream("Moved\\S", TRUE));
    EXPECT_EQ(ReadAll(deep.get()), "data");
    EXPECT_EQ(Raised([&] { root.CopyTo(c.get()); }).first, static_cast<LONG>(0x80030005));
}

TEST(PTStgStorage, ExceptionCodesFollowTheExceptionKind)
{
    struct Case
    {
        const char* what;
        CException* e;
        LONG expected;
    } cases[] = {
        {"storage", new CPTStgException(static_cast<LONG>(0x80030002), CString("x")), static_cast<LONG>(0x80030002)},
        {"storage stream", new CFileException(CFileException::accessDenied, static_cast<LONG>(0x80030005)),
         static_cast<LONG>(0x80030005)},
        {"file without system error", new CFileException(CFileException::endOfFile, -1), CFileException::endOfFile},
        {"file with errno", new CFileException(CFileException::diskFull, 28), CFileException::diskFull},
        {"archive", new CArchiveException(CArchiveException::badSchema), CArchiveException::badSchema},
        {"other", new CNotSupportedException, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetExceptionCode(c.e), c.expected) << c.what;
        c.e->Delete();
    }
}

}  // namespace ptstg_storage_test
