// The survey run list: the texts, dates and pictures of its rows, the runs
// it owns and finds, and the folder indexes it reads.
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/file_object.h"
#include "kalvix/spc/ui/spc_file_list_grid.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace spc_file_list_grid_test {

namespace fs = std::filesystem;

SFileObject* MakeRun(const std::string& path, const COleDateTime& date, int bands = 1, int alarm = 2)
{
    auto* run = new SFileObject;
    run->m_strPath = path.c_str();
    run->m_date = date;
    run->m_nToleranceBandKind = bands;
    run->m_nAlarmState = alarm;
    return run;
}

TEST(SpcFileListGrid, TheStatusPictureFollowsTheBandsAndTheAlarm)
{
    struct SPictureCase
    {
        int bands, alarm, picture;
    } cases[] = {{1, 2, 0}, {1, 1, 1}, {1, 0, 1}, {2, 2, 2}, {2, 1, 3}, {2, 0, 4}, {3, 2, 0}};
    for (const SPictureCase& c : cases) {
        std::unique_ptr<SFileObject> run(MakeRun("/r.vek", COleDateTime(), c.bands, c.alarm));
        EXPECT_EQ(CSPCFileListGrid::GetStatusPicture(run.get()), c.picture) << c.bands << " " << c.alarm;
    }
    EXPECT_EQ(CSPCFileListGrid::GetStatusPicture(nullptr), 0);
}

class SpcFileListGridRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        m_dir = fs::temp_directory_path() / ("kalvix-spc-list-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "a");
        fs::create_directories(m_dir / "b");
        m_grid = std::make_unique<CSPCFileListGrid>();
        m_grid->resize(400, 300);
        m_grid->SetUpGrid();
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const char* folder, const char* name) const { return (m_dir / folder / name).string(); }

    fs::path m_dir;
    CUnitsFormatter m_units;
    std::unique_ptr<CSPCFileListGrid> m_grid;
};

// Without a formatter nothing is added; the runs are then taken over and
// shown with their file names (the folders hold no index) and dates.
TEST_F(SpcFileListGridRows, RowsShowTheRunsAndTheGridOwnsThem)
{
    std::unique_ptr<SFileObject> spare(MakeRun(Path("a", "x.vek"), COleDateTime(2026, 3, 1, 10, 0, 0)));
    m_grid->AddFiles({spare.get()}, false, false);
    EXPECT_EQ(m_grid->GetFileCount(), 0) << "no formatter, no rows";

    m_grid->SetUnitsFormatter(&m_units);
    const COleDateTime march(2026, 3, 1, 10, 0, 0);
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    m_grid->AddFiles({MakeRun(Path("a", "one.vek"), march), nullptr, MakeRun(Path("a", "two.vek"), invalid),
                     MakeRun(Path("b", "three.vek"), COleDateTime(1977, 1, 1, 0, 0, 0), 2, 0),
                     MakeRun(Path("a", "four.vek"), march)},
                    true, false);
    ASSERT_EQ(m_grid->GetFileCount(), 4) << "the null entry is skipped";
    EXPECT_EQ(m_grid->GetCellText(1, 1), CString("one"));
    EXPECT_EQ(m_grid->GetCellText(3, 1), CString("three"));
    const std::string shownDate = m_units.FormatDate(march) + " " + m_units.FormatClockTime(march, false);
    EXPECT_EQ(std::string(m_grid->GetCellText(1, 2).GetString()), shownDate);
    EXPECT_TRUE(m_grid->GetCellText(2, 2).IsEmpty()) << "an invalid date";
    EXPECT_TRUE(m_grid->GetCellText(3, 2).IsEmpty()) << "not past 1 January 1977";
    // Folders a, b, a: an index is read at every change of folder.
    EXPECT_EQ(m_grid->GetIndexLoadCount(), 3);

    // Without hiding, the extension is shown; one folder reads one index.
    m_grid->AddFiles({MakeRun(Path("b", "five.vek"), march), MakeRun(Path("b", "six.vek"), march)}, false, false);
    EXPECT_EQ(m_grid->GetCellText(5, 1), CString("five.vek"));
    EXPECT_EQ(m_grid->GetIndexLoadCount(), 4);
    // A text the run already has stays, unless rebuilt.
    for (bool rebuild : {false, true}) {
        SFileObject* named = MakeRun(Path("a", "seven.vek"), march);
        named->m_strDisplayText = "Line 3 check";
        m_grid->AddFiles({named}, false, rebuild);
        EXPECT_EQ(m_grid->GetCellText(m_grid->GetFileCount(), 1), CString(rebuild ? "seven.vek" : "Line 3 check"));
    }
    for (int i = 0; i < 2; ++i)
        m_grid->RemoveFile(m_grid->GetFileCount() - 1, false);

    EXPECT_EQ(m_grid->FindFile(0, Path("A", "x").c_str()), -1);
    EXPECT_EQ(m_grid->FindFile(0, Path("b", "FIVE.VEK").c_str()), 4);
    EXPECT_EQ(m_grid->FindFile(5, Path("b", "five.vek").c_str()), -1);
    EXPECT_EQ(m_grid->FindFile(99, Path("b", "five.vek").c_str()), -1);

    m_grid->RemoveFile(0, true);
    ASSERT_EQ(m_grid->GetFileCount(), 5);
    EXPECT_EQ(m_grid->GetCellText(1, 1), CString("two"));
    EXPECT_EQ(m_grid->GetFileObject(0)->m_strDisplayText, CString("two"));
    m_grid->RemoveFile(5, true);
    m_grid->RemoveFile(-1, true);
    EXPECT_EQ(m_grid->GetFileCount(), 5) << "an index outside the runs removes nothing";
    EXPECT_EQ(m_grid->GetFileObject(5), nullptr);
    EXPECT_GE(m_grid->GetRowCount(), 5);

    m_grid->ClearFiles();
    EXPECT_EQ(m_grid->GetFileCount(), 0);
    EXPECT_GT(m_grid->GetRowCount(), 0) << "the visible rows stay";
    const int emptyRows = m_grid->GetRowCount();

    // A long list, cleared, leaves no surplus of rows to the next short
    // one: a list that starts empty takes as many rows as it needs (the
    // visible ones at least), and none of the old cells' texts.
    std::vector<SFileObject*> many;
    for (int i = 0; i < emptyRows + 20; ++i)
        many.push_back(MakeRun(Path("a", ("r" + std::to_string(i) + ".vek").c_str()), march));
    m_grid->AddFiles(many, false, false);
    ASSERT_EQ(m_grid->GetRowCount(), emptyRows + 20);
    m_grid->ClearFiles();
    m_grid->AddFiles({MakeRun(Path("a", "one.vek"), march)}, false, false);
    EXPECT_EQ(m_grid->GetFileCount(), 1);
    EXPECT_LT(m_grid->GetRowCount(), emptyRows + 20);
    EXPECT_GE(m_grid->GetRowCount(), 1);
    EXPECT_EQ(m_grid->GetFileObject(0)->m_strDisplayText, CString("one.vek"));
    for (int row = 2; row <= m_grid->GetRowCount(); ++row)
        EXPECT_TRUE(m_grid->GetCellText(static_cast<DWORD>(row), 1).IsEmpty()) << row;
}

// The first runs added to an empty list decide the row height: two lines
// a row when the first run's text is wider than its column, else one; runs
// added later never change it, and every row has the same height.
TEST_F(SpcFileListGridRows, TheFirstRunsTextDecidesTheRowHeight)
{
    m_grid->SetUnitsFormatter(&m_units);
    const int single = m_grid->GetSingleRowHeight();
    const COleDateTime march(2026, 3, 1, 10, 0, 0);
    const std::string wide(120, 'w');
    auto heights = [this] {
        std::vector<int> all;
        for (int row = 1; row <= static_cast<int>(m_grid->GetRowCount()); ++row)
            all.push_back(m_grid->GetRowHeight(row));
        return all;
    };
    m_grid->AddFiles({MakeRun(Path("a", (wide + ".vek").c_str()), march)}, true, false);
    EXPECT_EQ(m_grid->GetCurrentRowHeight(), 2 * single);
    m_grid->AddFiles({MakeRun(Path("a", "short.vek"), march)}, true, false);
    EXPECT_EQ(m_grid->GetCurrentRowHeight(), 2 * single) << "a later run keeps the height";
    for (int height : heights())
        EXPECT_EQ(height, 2 * single);

    m_grid->ClearFiles();
    m_grid->AddFiles({MakeRun(Path("a", "short.vek"), march), MakeRun(Path("a", (wide + "2.vek").c_str()), march)},
                     true, false);
    EXPECT_EQ(m_grid->GetCurrentRowHeight(), single) << "only the first run's text counts";
    m_grid->RemoveFile(0, true);
    EXPECT_EQ(m_grid->GetCurrentRowHeight(), single);
    for (int height : heights())
        EXPECT_EQ(height, single);
}

// The window takes its visible rows and its columns: the rows it can show
// when set up, never more as runs come and go, all of them whole.
TEST_F(SpcFileListGridRows, TheWindowFitsTheVisibleRowsAndTheColumns)
{
    m_grid->SetUnitsFormatter(&m_units);
    m_grid->show();
    const int header = m_grid->GetRowHeight(0);
    const int inside = 300 - 2 * m_grid->frameWidth();
    const int columns = m_grid->GetColWidth(1) + m_grid->GetColWidth(2) + m_grid->GetColWidth(3);
    // Whole rows the viewport shows below the header, and what is left.
    auto shown = [this, header] {
        const int rows = m_grid->viewport()->height() - header;
        return std::make_pair(rows / m_grid->GetCurrentRowHeight(), rows % m_grid->GetCurrentRowHeight());
    };
    auto expectFitted = [&](int rows, const char* when) {
        EXPECT_EQ(m_grid->minimumSize(), m_grid->size()) << when;
        EXPECT_EQ(m_grid->maximumSize(), m_grid->size()) << when;
        EXPECT_EQ(shown().first, rows) << when;
        EXPECT_LE(shown().second, 1) << when << ": no part row";
        EXPECT_GE(m_grid->viewport()->width(), columns) << when;
        EXPECT_LE(m_grid->viewport()->width(), columns + 1) << when;
    };
    // Set up at 300 pixels high the empty list shows rows of two lines.
    const int doubleRows = (inside - header) / (2 * m_grid->GetSingleRowHeight());
    ASSERT_GT(doubleRows, 1);
    expectFitted(doubleRows, "set up");
    EXPECT_LE(m_grid->height(), 300 + 1);

    const COleDateTime march(2026, 3, 1, 10, 0, 0);
    std::vector<SFileObject*> runs;
    for (int i = 0; i < 3 * doubleRows; ++i)
        runs.push_back(MakeRun(Path("a", ("r" + std::to_string(i) + ".vek").c_str()), march));
    m_grid->AddFiles(runs, true, false);
    ASSERT_EQ(m_grid->GetCurrentRowHeight(), m_grid->GetSingleRowHeight());
    const int singleRows = (inside - header) / m_grid->GetSingleRowHeight();
    EXPECT_EQ(shown().first, singleRows) << "more runs than rows: the rows of one line that fit";
    EXPECT_TRUE(m_grid->verticalScrollBar()->isVisible());
    EXPECT_FALSE(m_grid->horizontalScrollBar()->isVisible()) << "every column shows beside the scroll bar";
    EXPECT_GE(m_grid->viewport()->width(), columns);
    EXPECT_LE(shown().second, 1);
    EXPECT_GT(m_grid->GetRowCount(), static_cast<ROWCOL>(singleRows));
    const QSize full = m_grid->size();
    m_grid->RemoveFile(0, true);
    EXPECT_EQ(m_grid->size(), full) << "a run fewer of many: the same rows";
    m_grid->ClearFiles();
    EXPECT_EQ(shown().first, singleRows) << "cleared, the rows of the first runs stay";
    EXPECT_EQ(m_grid->maximumSize(), m_grid->size());
}

// With the run-file index in use, listing a folder's run first gives the
// runs a save left as ".bad" their names back, once per folder.
TEST_F(SpcFileListGridRows, ListingAFoldersRunsRecoversItsHalfSavedRuns)
{
    CScopedStringTable texts({{761, ".vek"}});
    SetV4IndexEnabled(1);
    struct SIndexOff
    {
        ~SIndexOff() { SetV4IndexEnabled(0); }
    } indexOff;
    CVekfile run(0);
    ASSERT_TRUE(SaveStoredObject(&run, Path("a", "RUN1.bad").c_str(), ".bad", "Vekfiles\\Vekfile0"));
    ASSERT_TRUE(SaveStoredObject(&run, Path("b", "RUN2.bad").c_str(), ".bad", "Vekfiles\\Vekfile0"));
    m_grid->SetUnitsFormatter(&m_units);
    m_grid->AddFiles({MakeRun(Path("a", "one.vek"), COleDateTime(2026, 3, 1, 10, 0, 0))}, true, false);
    EXPECT_FALSE(fs::exists(Path("a", "RUN1.bad")));
    EXPECT_TRUE(fs::exists(Path("a", "RUN1.vek")));
    EXPECT_TRUE(fs::exists(Path("b", "RUN2.bad"))) << "a folder not listed stays as it is";
}

} // namespace spc_file_list_grid_test
