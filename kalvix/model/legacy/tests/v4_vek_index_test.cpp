/*
 * Writes small run files into a temporary folder, lets CV4VekIndex refresh itself from that
 * folder, and compares its entries with the VEKFILES.IND it leaves on disk. The fixture switches
 * indexing on before a test and off after it. Tests that refresh twice use a new index object each
 * time, so that the second result has to come from the folder and not from memory. The last test
 * needs no folder: it parses single index lines through CV4IndexEntry.
 */
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/model/legacy/tests/v4_vek_writer.h"

#include "kalvix/foundation/string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace v4_vek_index_test {

using v4_vek_writer::V4Writer;

class V4VekIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        m_dir = std::filesystem::temp_directory_path()
            / ("kalvix_v4index_" + std::to_string(::getpid()) + "_"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        SetV4IndexEnabled(1);
    }
    void TearDown() override
    {
        // The switch is not part of the fixture object, so without this it would stay on for
        // whatever test runs next in the process.
        SetV4IndexEnabled(0);
        std::filesystem::remove_all(m_dir);
    }

    // The title in text record 1/0 becomes the entry's description, and record 6/2 carries the
    // product. The stream closes on return, so the whole file is on disk before a test calls
    // Refresh.
    void WriteRun(const char* name, const char* title, const char* product = "Board")
    {
        V4Writer w;
        w.Global0(0, 3, 47).Global0(1, 3, 47).Global1(1, 1, 10, 0, 100, {1}).Global2(1).Probe(1, 1, {2500});
        w.TextRecord(1, 1, 0, 0, title).TextRecord(6, 1, 0, 1, "Reflow").TextRecord(6, 1, 0, 2, product).End();
        std::ofstream out(m_dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Bytes().size()));
    }
    std::vector<std::string> IndexLines() const
    {
        std::ifstream in(m_dir / "VEKFILES.IND", std::ios::binary);
        std::vector<std::string> lines;
        // Splits at the line feed only, so a carriage return stays as the last character and the
        // line-ending check can see it. A missing index file gives an empty list.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string Folder() const { return m_dir.string(); }

    std::filesystem::path m_dir;
};

TEST_F(V4VekIndexTest, SwitchedOffTouchesNothing)
{
    WriteRun("B9917302.VEK", "Line 3");
    SetV4IndexEnabled(0);
    CV4VekIndex index;
    EXPECT_EQ(index.Refresh(Folder().c_str()), 0);
    EXPECT_EQ(index.GetEntryCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "VEKFILES.IND"));
}

TEST_F(V4VekIndexTest, BuildsReadsAndRebuildsTheIndexFile)
{
    WriteRun("B9917302.VEK", "Line 1");
    WriteRun("B9917303.VEK", "Line 2");
    WriteRun("B9917304.VEK", "Line 3");
    CV4VekIndex index;
    ASSERT_EQ(index.Refresh(Folder().c_str()), 1);
    EXPECT_EQ(index.GetEntryCount(), 3);
    const std::vector<std::string> lines = IndexLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].back(), '\r');
    EXPECT_FALSE(std::filesystem::exists(m_dir / "VEKFILES.IND.new"));

    // A second refresh reads the index without opening the run files: a
    // run file that no longer reads is still listed.
    std::ofstream(m_dir / "B9917302.VEK", std::ios::binary | std::ios::trunc) << "junk";
    CV4VekIndex again;
    ASSERT_EQ(again.Refresh(Folder().c_str()), 1);
    EXPECT_EQ(again.GetEntryCount(), 3);
    // Makes the run readable again before the folder changes, because a rebuild that opens the run
    // files could not list the junk.
    WriteRun("B9917302.VEK", "Line 1");

    // The index on disk now names a run that is gone; the next refresh has to notice this and
    // write a file of two lines.
    std::filesystem::remove(m_dir / "B9917303.VEK");
    CV4VekIndex rebuilt;
    ASSERT_EQ(rebuilt.Refresh(Folder().c_str()), 1);
    EXPECT_EQ(rebuilt.GetEntryCount(), 2);
    EXPECT_EQ(IndexLines().size(), 2u);

    CString description;
    // The lookup ignores letter case. The result is a position that GetKind takes, or -1, so it is
    // asserted before use.
    const int found = rebuilt.FindByFileName("b9917304.vek", description);
    ASSERT_GE(found, 0);
    EXPECT_STREQ(description.GetString(), "Line 3");
    EXPECT_EQ(rebuilt.GetKind(found), 1);
    EXPECT_EQ(rebuilt.FindByFileName("B9917303.VEK", description), -1);

    // No run file left: the index file goes.
    std::filesystem::remove(m_dir / "B9917302.VEK");
    std::filesystem::remove(m_dir / "B9917304.VEK");
    CV4VekIndex empty;
    EXPECT_EQ(empty.Refresh(Folder().c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "VEKFILES.IND"));
}

TEST_F(V4VekIndexTest, EqualNamesAreNumberedAndCommasKeepTheFields)
{
    WriteRun("B9917302.VEK", "Line 3");
    WriteRun("B9917303.VEK", "Line 3");
    // Commas separate the fields of an index line. The one in this title has to be stored as a
    // semicolon, or the rest of the title would be read back as the date.
    WriteRun("TOL1.VEK", "Band, upper", "Board/A:1");
    CV4VekIndex index;
    ASSERT_EQ(index.Refresh(Folder().c_str()), 1);
    CString a, b, tol;
    ASSERT_GE(index.FindByFileName("B9917302.VEK", a), 0);
    ASSERT_GE(index.FindByFileName("B9917303.VEK", b), 0);
    // A set, because which of the two runs gets number 1 is left open.
    std::set<std::string> names {a.GetString(), b.GetString()};
    EXPECT_EQ(names, (std::set<std::string> {"Line 3 ( 1 )", "Line 3 ( 2 )"}));

    // Read back from the file, the tolerance file keeps its kind and product.
    CV4VekIndex reread;
    ASSERT_EQ(reread.Refresh(Folder().c_str()), 1);
    const int t = reread.FindByFileName("tol1.vek", tol);
    ASSERT_GE(t, 0);
    EXPECT_STREQ(tol.GetString(), "Band; upper");
    EXPECT_EQ(reread.GetKind(t), 4);
}

TEST_F(V4VekIndexTest, KindsHaveTheirLabelsAndDisplayTextsFindTheirFiles)
{
    // The text ids do not follow the kind numbers: kind 2 is shown with 33414 and kind 3 with
    // 33413.
    CScopedStringTable texts({{33412, "Run"}, {33413, "Ideal"}, {33414, "Process"}, {33415, "Tolerance"}});
    WriteRun("B9917302.VEK", "Line 3");
    WriteRun("TOL1.VEK", "Band");
    WriteRun("SETUP.VEK", "Oven A");
    CV4VekIndex index;
    ASSERT_EQ(index.Refresh(Folder().c_str()), 1);
    const struct
    {
        int kind;
        const char* label;
    } labels[] = {{1, "Run"}, {2, "Process"}, {3, "Ideal"}, {4, "Tolerance"}, {0, ""}, {9, ""}};
    for (const auto& l : labels)
        EXPECT_STREQ(CV4VekIndex::GetKindLabel(l.kind).GetString(), l.label) << l.kind;

    struct Case
    {
        const char* shown;
        const char* file;
    };
    const Case cases[] = {
        {"Run Line 3", "B9917302.VEK"},
        {"Tolerance Band", "TOL1.VEK"},
        {"Process Oven A", "SETUP.VEK"},
        {"Line 3", "B9917302.VEK"},
        {"Run line 3", nullptr},
        {"Run", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // A failed lookup must not touch the caller's string.
        CString file("unchanged");
        EXPECT_EQ(index.FindFileNameByDisplayText(c.shown, file), c.file != nullptr) << c.shown;
        EXPECT_STREQ(file.GetString(), c.file ? c.file : "unchanged") << c.shown;
    }
}

// The folder "Öfen" holds "Café.VEK" and "温度.VEK" as the system names them
// (UTF-8); the program names them in Windows-1252, and the second not at all.
TEST_F(V4VekIndexTest, ListsRunsUnderTheirNamesInAFolderWithAccents)
{
    // TearDown deletes whatever m_dir names, and this test points it at a subfolder. The
    // destructor puts the outer folder back before TearDown runs, even when an ASSERT leaves the
    // test early.
    struct Restore
    {
        std::filesystem::path& dir;
        std::filesystem::path old;
        ~Restore() { dir = old; }
    } restore{m_dir, m_dir};
    // The literal is split because a hex escape takes in all hex digits that follow, and the f and
    // e of "fen" are such digits.
    m_dir /= "\xC3\x96" "fen";
    std::filesystem::create_directories(m_dir);
    // The file name is in UTF-8 for the file system, but the title holds single Windows-1252
    // bytes, as a run file does.
    WriteRun("Caf\xC3\xA9.VEK", "Zo\xEB \x80 \xB5");
    WriteRun("\xE6\xB8\xA9\xE5\xBA\xA6.VEK", "Other");
    const std::string programFolder = m_dir.parent_path().string() + "/\xD6" "fen";
    CV4VekIndex index;
    ASSERT_EQ(index.Refresh(programFolder.c_str()), 1);
    ASSERT_EQ(index.GetEntryCount(), 1);
    EXPECT_EQ(index.GetFileName(0), CString("Caf\xE9.VEK"));
    EXPECT_EQ(index.GetDescription(0), CString("Zo\xEB \x80 \xB5"));
    // The index file is the one Windows writes: its names in Windows-1252.
    const std::vector<std::string> lines = IndexLines();
    ASSERT_EQ(lines.size(), 1u);
    // A match at position 0 makes this a prefix check; the date and the fields after it are left
    // open.
    EXPECT_EQ(lines[0].rfind("Caf\xE9.VEK=Zo\xEB \x80 \xB5,", 0), 0u) << lines[0];
    // Read again from the index, the entry still names the file that is there.
    CV4VekIndex again;
    ASSERT_EQ(again.Refresh(programFolder.c_str()), 1);
    ASSERT_EQ(again.GetEntryCount(), 1);
    EXPECT_EQ(again.GetFileName(0), CString("Caf\xE9.VEK"));
}

TEST(V4IndexEntry, ReadsLines)
{
    struct Case
    {
        const char* line;
        const char* file;
        const char* description;
        const char* date;
        const char* product;
        int kind;
    };
    // A line is file=description,date,process,product. Blanks around the description go, a colon
    // in it becomes a space, and slashes in the date become dashes. -TOL- or -IDL- in the date
    // field goes with kind 4 or 3. The last field keeps its commas: "a,-IDL-,p,q,r" has the
    // product "q,r". Without an equals sign all texts stay empty and the kind is 1.
    const Case cases[] = {
        {"B9917302.VEK= Line 3 ,01/01/99,Reflow,Board", "B9917302.VEK", "Line 3", "01-01-99", "Board", 1},
        {"TOL1.VEK=Band,-TOL-,,", "TOL1.VEK", "Band", "-TOL-", "", 4},
        {"SET1.VEK=Oven 12:00", "SET1.VEK", "Oven 12 00", "", "", 1},
        {"IDL.VEK=a,-IDL-,p,q,r", "IDL.VEK", "a", "-IDL-", "q,r", 3},
        {"no separator", "", "", "", "", 1},
    };
    for (const Case& c : cases) {
        const CV4IndexEntry entry(c.line);
        EXPECT_STREQ(entry.GetFileName().GetString(), c.file) << c.line;
        EXPECT_STREQ(entry.GetDescription().GetString(), c.description) << c.line;
        EXPECT_STREQ(entry.GetDateText().GetString(), c.date) << c.line;
        EXPECT_STREQ(entry.GetProductName().GetString(), c.product) << c.line;
        EXPECT_EQ(entry.GetKind(), c.kind) << c.line;
    }
}

}  // namespace v4_vek_index_test
