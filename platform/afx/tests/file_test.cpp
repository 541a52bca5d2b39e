/*
 * Runs the file classes against real files in the temporary folder and against blocks of memory.
 * Content on disk is prepared and checked through standard streams, so a mistake in the classes
 * can't hide itself by being made in both directions. Failures arrive as exceptions thrown by
 * pointer, which the catching code must release with Delete. Most blocks open a file in an inner
 * scope, because its destructor has to close it before the next step looks at the same path.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace file_test {

namespace {

// The process id keeps test programs running side by side apart; within one process each test has
// to pick its own name.
std::string TempPath(const char* name)
{
    return ::testing::TempDir() + "afx_file_" + std::to_string(::getpid()) + "_" + name;
}

// A missing file also gives an empty string, so an empty result alone doesn't prove that the file
// exists.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Cause and path of the CFileException a step throws; cause -1 if none.
std::pair<int, std::string> FileError(const std::function<void()>& step)
{
    try {
        step();
    } catch (CFileException* e) {
        // Cause and path are copied out first, because Delete ends the life of the exception
        // object. Other exception types pass through to the caller.
        std::pair<int, std::string> r{e->m_cause, e->m_strFileName.str()};
        e->Delete();
        return r;
    }
    return {-1, ""};
}

}  // namespace

TEST(CFileTest, WriteReadSeekAndLength)
{
    const std::string path = TempPath("rw.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.Seek(6, CFile::begin), 6u);
        char buf[16] = {};
        // Asking for 16 bytes with 5 left returns 5 and is no error; at the end of the file the
        // next read returns 0. The zeroed buffer supplies the terminator for the string
        // comparison.
        EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
        EXPECT_STREQ(buf, "world");
        EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
        EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
        f.SetLength(5);
        EXPECT_EQ(f.GetLength(), 5u);
        EXPECT_EQ(f.GetFileName(), CString(path.substr(path.rfind('/') + 1).c_str()));
        EXPECT_EQ(f.GetFilePath(), CString(path.c_str()));
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
    EXPECT_EQ(ReadAll(path), "hello");

    // modeNoTruncate keeps the content; plain modeCreate empties the file.
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        // Without this the file would be written from its start, and the result would be "!ello".
        f.SeekToEnd();
        f.Write("!", 1);
    }
    EXPECT_EQ(ReadAll(path), "hello!");
    {
        // Nothing is written: opening alone empties the file, and the destructor closes it.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ(ReadAll(path), "");

    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), st));
    EXPECT_EQ(st.m_size, 0u);
    const std::string renamed = path + ".renamed";
    CFile::Rename(path.c_str(), renamed.c_str());
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), st));
    CFile::Remove(renamed.c_str());
    EXPECT_FALSE(CFile::GetStatus(renamed.c_str(), st));
}

TEST(CFileTest, FailuresCarryCauseAndPath)
{
    // The parent folder is missing too, so even modeCreate can't make this file and reports
    // fileNotFound.
    const std::string missing = TempPath("no_such_dir") + "/file.bin";
    struct Case
    {
        const char* what;
        std::function<void()> step;
        int cause;
        std::string path;
    };
    const std::string dir = ::testing::TempDir();
    // The lambdas hold references to missing and dir, which therefore have to be declared before
    // this table and outlive it.
    const Case cases[] = {
        {"open a missing file", [&] { CFile f(missing.c_str(), CFile::modeRead); }, CFileException::fileNotFound,
         missing},
        {"create in a missing folder", [&] { CFile f(missing.c_str(), CFile::modeCreate | CFile::modeWrite); },
         CFileException::fileNotFound, missing},
        {"open a folder", [&] { CFile f(dir.c_str(), CFile::modeRead); }, CFileException::accessDenied, dir},
        {"remove a missing file", [&] { CFile::Remove(missing.c_str()); }, CFileException::fileNotFound, missing},
        {"rename a missing file", [&] { CFile::Rename(missing.c_str(), "x"); }, CFileException::fileNotFound, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [cause, path] = FileError(c.step);
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(path, c.path);
    }

    CFile f;
    CFileException e;
    // Given an exception object, Open reports failure through its return value and fills that
    // object instead of throwing. It lives on the stack, so there is no Delete.
    EXPECT_FALSE(f.Open(missing.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_NE(e.m_lOsError, 0);
    EXPECT_NE(e.GetErrorMessage().Find(missing.c_str()), -1);
}

// Both opens come from the same process, so sharing has to be enforced between file objects and
// not just between processes.
TEST(CFileTest, ShareModesRefuseConflictingOpensWithoutEmptyingTheFile)
{
    const std::string path = TempPath("share.bin");
    WriteAll(path, "precious");
    {
        CFile owner(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
        // modeCreate would empty the file, so the sharing check must refuse the open before
        // anything is cut off. The content check after this block proves that order.
        const auto [cause, name] = FileError([&] { CFile other(path.c_str(), CFile::modeCreate | CFile::modeWrite); });
        EXPECT_EQ(cause, CFileException::sharingViolation);
        EXPECT_EQ(name, path);
        EXPECT_EQ(FileError([&] { CFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyWrite); }).first,
                  CFileException::sharingViolation);
    }
    EXPECT_EQ(ReadAll(path), "precious");
    {
        // Readers that deny writing share with each other, but keep writers out.
        CFile r1(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        CFile r2(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        EXPECT_EQ(FileError([&] { CFile w(path.c_str(), CFile::modeWrite | CFile::shareExclusive); }).first,
                  CFileException::sharingViolation);
    }
    // This same open was refused while r1 and r2 existed; it succeeds now because their
    // destructors gave up the share locks.
    CFile w(path.c_str(), CFile::modeWrite | CFile::shareExclusive);
    EXPECT_TRUE(w.IsOpen());
    w.Close();
    CFile::Remove(path.c_str());
}

TEST(CMemFileTest, GrowsInStepsAndReadsBack)
{
    // Opens up protected members so the test can watch the block itself grow.
    struct CPeek : CMemFile
    {
        using CMemFile::CMemFile;
        SIZE_T BlockSize() const { return m_nBufferSize; }
        const BYTE* Block() const { return m_lpBuffer; }
    };
    // The block grows in multiples of 16 and isn't allocated before the first write: 10 bytes need
    // 16, 20 bytes need 32.
    CPeek f(16);
    EXPECT_EQ(f.Block(), nullptr);
    f.Write("0123456789", 10);
    EXPECT_EQ(f.BlockSize(), 16u);
    f.Write("0123456789", 10);
    EXPECT_EQ(f.BlockSize(), 32u);
    EXPECT_EQ(f.GetLength(), 20u);
    EXPECT_EQ(std::memcmp(f.Block() + 10, "0123456789", 10), 0);

    f.Seek(25, CFile::begin);  // past the end: the gap reads as zeros
    f.Write("x", 1);
    EXPECT_EQ(f.GetLength(), 26u);
    f.SeekToBegin();
    char buf[40] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 26u);
    EXPECT_EQ(buf[22], '\0');
    EXPECT_EQ(buf[25], 'x');

    // The position was 26 after the read, so shortening the file has to pull it back to the new
    // end.
    f.SetLength(4);
    EXPECT_EQ(f.GetPosition(), 4u);
    EXPECT_EQ(f.Read(buf, 4), 0u);

    bool badSeek = false;
    try {
        // From position 4 this would lead to -6, before the start of the file.
        f.Seek(-10, CFile::current);
    } catch (CFileException* e) {
        badSeek = e->m_cause == CFileException::badSeek;
        e->Delete();
    }
    EXPECT_TRUE(badSeek);

    // Detach hands the block to the caller, who must free it, and leaves the file empty.
    BYTE* block = f.Detach();
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(f.GetLength(), 0u);
    std::free(block);
}

TEST(CMemFileTest, AttachedBuffersKeepTheirOwnerAndFixedOnesDoNotGrow)
{
    BYTE fixed[4] = {'a', 'b', 'c', 'd'};
    {
        // Without a growth step the array is the whole file: its 4 bytes count as content and no
        // write may go past them.
        CMemFile f(fixed, sizeof fixed);
        EXPECT_EQ(f.GetLength(), 4u);
        char c;
        f.Seek(2, CFile::begin);
        EXPECT_EQ(f.Read(&c, 1), 1u);
        EXPECT_EQ(c, 'c');
        f.SeekToBegin();
        f.Write("AB", 2);
        bool full = false;
        try {
            // The position is 2, so three more bytes would need 5 and the block has 4.
            f.Write("xyz", 3);
        } catch (CMemoryException* e) {
            full = true;
            e->Delete();
        }
        EXPECT_TRUE(full);
    }
    EXPECT_EQ(fixed[0], 'A');  // written in place and not freed

    // The block must come from malloc because the file has to enlarge it and the caller frees it
    // at the end.
    BYTE* growable = static_cast<BYTE*>(std::malloc(2));
    CMemFile g;
    // With a growth step the block is room to write into, not content, so the length starts at 0.
    g.Attach(growable, 2, 8);
    EXPECT_EQ(g.GetLength(), 0u);
    g.Write("12345", 5);
    // Growing from 2 bytes may have moved the block, so from here on back is the pointer to use
    // and free, not growable.
    BYTE* back = g.Detach();
    EXPECT_EQ(std::memcmp(back, "12345", 5), 0);
    std::free(back);
}

TEST(CStdioFileTest, TextLinesUseCrLfOnDiskAndComeBackWithout)
{
    const std::string path = TempPath("lines.txt");
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.WriteString("first\n");
        f.WriteString("second\nthird");
    }
    EXPECT_EQ(ReadAll(path), "first\r\nsecond\r\nthird");

    // Mixed line ends, a blank line and a last line without an end: the reader has to accept both
    // forms and still return "last".
    WriteAll(path, "a\r\nb\n\nlast");
    CStdioFile f(path.c_str(), CFile::modeRead);
    std::vector<std::string> lines;
    CString line;
    while (f.ReadString(line))
        lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "last"}));
    EXPECT_FALSE(f.ReadString(line));

    f.SeekToBegin();
    char buf[8];
    // The overload for a character buffer keeps the newline and drops just the carriage return,
    // while the CString overload removes both.
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "a\n");
    f.Close();

    {
        CStdioFile bin(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        bin.WriteString("x\ny\n");
    }
    EXPECT_EQ(ReadAll(path), "x\ny\n");
    CFile::Remove(path.c_str());
}

}  // namespace file_test
