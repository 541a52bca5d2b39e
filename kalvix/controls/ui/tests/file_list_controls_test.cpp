// The file lists: display names from the run-file folder index (kind label,
// blank, file name), the special first item, dates, compacted paths, the
// report list that owns its file objects, its coloured header, and the
// builders of the statistics wizard's available runs.
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/file_string_list_ctrl.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/model_classes.h"
#include "kalvix/model/legacy/tests/v4_vek_writer.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/file_object.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace file_list_controls_test {

using kalvix::controls::test::Mouse;
using v4_vek_writer::V4Writer;

// Each test gets its own scratch folder, a small string table and the legacy run index switched
// on. Tests write files into the folder and then ask a list control to show them, so kind labels
// come from real files and not from prepared texts.
class FileLists : public kalvix::controls::test::CQtFixture
{
protected:
    FileLists()
        : m_texts({{33233, "(No file)"}, {33412, "Run"}, {33413, "Ideal"}, {33414, "Process"},
                   {33415, "Tolerance"}})
    {
        // Process id plus test name keeps the folder apart from those of other tests and of test
        // processes running at the same time.
        m_dir = std::filesystem::temp_directory_path()
            / ("kalvix_filelists_" + std::to_string(::getpid()) + "_"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        // The index switch is set through a free function and is not part of the fixture, so the
        // destructor has to turn it off again or it would stay on for later tests.
        SetV4IndexEnabled(1);
        RegisterModelClasses();
    }
    ~FileLists() override
    {
        SetV4IndexEnabled(0);
        std::filesystem::remove_all(m_dir);
    }

    // A legacy run (stamp B991730, so its start is 1 January 1999 07:30).
    std::string WriteRun(const char* name, const char* title)
    {
        // End closes the record chain before Bytes is read. The title goes into the text record,
        // while the labels checked below are built from the file name, such as "Run B9917302".
        V4Writer w;
        w.Global0(0, 3, 47).Global0(1, 3, 47).Global1(1, 1, 10, 0, 100, {1}).Global2(1).Probe(1, 1, {2500, 2600});
        w.TextRecord(1, 1, 0, 0, title).End();
        const std::string path = (m_dir / name).string();
        // Binary mode keeps the record bytes unchanged. The stream closes when the function
        // returns, so a caller can list the file at once.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Bytes().size()));
        return path;
    }
    // Only joins the names and never touches the disk, which lets tests ask for a file in another
    // letter case or for one that does not exist.
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    // Declared ahead of the folder path and so destroyed after it; the texts stay available while
    // the destructor body runs.
    CScopedStringTable m_texts;
    std::filesystem::path m_dir;
};

std::vector<std::string> Texts(const QListWidget& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text().toStdString());
    return texts;
}

TEST_F(FileLists, FileListBoxShowsKindLabelsAndTheSpecialFirstItem)
{
    WriteRun("B9917302.VEK", "Line 3");
    WriteRun("IDL1.VEK", "Ideal one");
    CFileListBox list;
    // Has to be set before Fill, which then puts the extra row in front: two run files give three
    // rows.
    list.SetSpecialFirstItem(1);
    list.Fill(m_dir.string().c_str(), "*.vek", 0, true, "");
    ASSERT_EQ(list.count(), 3);
    // The special first item shows string 33233 and is selected.
    EXPECT_EQ(list.item(0)->text().toStdString(), "(No file)");
    EXPECT_STREQ(list.GetSelectedFileName().GetString(), "(No file)");
    std::vector<std::string> texts = Texts(list);
    // Only row 0 has a fixed place here. The rest are sorted so that the check does not depend on
    // the order in which the folder is read.
    std::sort(texts.begin() + 1, texts.end());
    EXPECT_EQ(texts, (std::vector<std::string> {"(No file)", "Ideal IDL1", "Run B9917302"}));

    // The search ignores case, while GetFileName gives back the path as it is spelled on disk. Row
    // 0 holds the special item, so a real file is found at 1 or later.
    const int ideal = list.FindFile(Path("idl1.vek").c_str());
    ASSERT_GE(ideal, 1);
    EXPECT_EQ(list.GetFileName(ideal).GetString(), Path("IDL1.VEK"));
    EXPECT_TRUE(list.GetFileName(9).IsEmpty());
    EXPECT_TRUE(list.GetFileName(-1).IsEmpty());

    // A file not in the index shows its name; a file already listed is
    // selected rather than added twice.
    const std::string other = Path("other.pro");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // AddFile looks at it.
    std::ofstream(other) << "x";
    list.AddFile(other.c_str(), true);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(3)->text().toStdString(), "other");
    EXPECT_EQ(list.currentRow(), 3);
    list.AddFile(Path("IDL1.VEK").c_str(), true);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentRow(), ideal);

    // Dates follow the name.
    CFileListBox dated;
    dated.SetShowDates(1);
    // With false as the last argument the extension stays in the text, unlike in the first list.
    // The pattern "B*.vek" leaves IDL1.VEK out.
    dated.Fill(m_dir.string().c_str(), "B*.vek", 0, false);
    ASSERT_EQ(dated.count(), 1);
    const std::string text = dated.item(0)->text().toStdString();
    // A result of 0 from rfind with start 0 means the text begins with this prefix. The date
    // itself is checked only by its length of ten characters, so the test does not depend on the
    // day it shows.
    EXPECT_EQ(text.rfind("Run B9917302.VEK - ", 0), 0u) << text;
    EXPECT_EQ(text.size(), std::string("Run B9917302.VEK - 2026-01-01").size()) << text;

    list.ResetContent();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.GetSearch().GetCount(), 0);
}

// Listing a folder gives run files that a crash left as ".bad" their names
// back, so the next look at the folder shows them as runs; other ".bad"
// files stay as they are.
TEST_F(FileLists, FileListBoxGivesBadRunFilesTheirNamesBack)
{
    // RUN1.bad is saved as a real stored run, while old.bad holds plain text. The content decides
    // which of the two is renamed, since both have the same extension.
    CVekfile run(0);
    ASSERT_TRUE(SaveStoredObject(&run, Path("RUN1.bad").c_str(), ".bad", "Vekfiles\\Vekfile0"));
    std::ofstream(Path("old.bad")) << "not a document store";
    WriteRun("B9917302.VEK", "Line 3");
    CFileListBox list;
    list.Fill(m_dir.string().c_str(), "*.vek", 0, true);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "RUN1.vek"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "RUN1.bad"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "old.bad"));
    // The second Fill is the one that must list the run under its new name; the first is checked
    // only for what it did on disk.
    list.Fill(m_dir.string().c_str(), "*.vek", 0, true);
    EXPECT_GE(list.FindFile(Path("RUN1.vek").c_str()), 0);

    // With the legacy run index off, nothing is renamed.
    SetV4IndexEnabled(0);
    // A new name is used because RUN1.vek already exists from the first half of the test.
    ASSERT_TRUE(SaveStoredObject(&run, Path("RUN2.bad").c_str(), ".bad", "Vekfiles\\Vekfile0"));
    list.Fill(m_dir.string().c_str(), "*.vek", 0, true);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "RUN2.bad"));
}

TEST_F(FileLists, FileStringListBoxKeepsPathsBehindCompactedNames)
{
    const std::filesystem::path deep = m_dir / "a folder with a long name" / "and another long folder name";
    std::filesystem::create_directories(deep);
    const std::string run = (deep / "B9917302.VEK").string();
    {
        // The inner block closes the stream before AddPath is called, so the list reads a complete
        // file when it works out the label.
        V4Writer w;
        w.Global0(0, 3, 47).Global0(1, 3, 47).Global1(1, 1, 10, 0, 100, {1}).Global2(1).Probe(1, 1, {2500});
        w.TextRecord(1, 1, 0, 0, "Line 3").End();
        std::ofstream out(run, std::ios::binary);
        out.write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Bytes().size()));
    }
    CFileStringListBox list;
    list.AddPath(run.c_str(), false);
    // Index 0 inserts in front, so the run added first moves to row 1. The file plain.txt is never
    // created, and its path is listed all the same.
    list.AddPath(Path("plain.txt").c_str(), true, 0);
    ASSERT_EQ(list.count(), 2);
    const std::string shown = list.item(1)->text().toStdString();
    // The shown text is limited to 55 characters. The folder part gives way, since the label and
    // file name must still be found whole.
    EXPECT_LE(shown.size(), 55u) << shown;
    EXPECT_NE(shown.find("Run B9917302"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(".VEK"), std::string::npos) << shown;
    const std::string plain = list.item(0)->text().toStdString();
    EXPECT_LE(plain.size(), 55u);
    // The last six characters are "/plain": the extension is dropped and the name still follows a
    // separator.
    EXPECT_EQ(plain.substr(plain.size() - 6), "/plain");
    EXPECT_EQ(list.currentRow(), 0);

    EXPECT_EQ(list.FindPath(Path("PLAIN.TXT").c_str()), 0);
    EXPECT_EQ(list.GetPath(1).GetString(), run);
    EXPECT_STREQ(list.GetSelectedPath().GetString(), Path("plain.txt").c_str());
    EXPECT_TRUE(list.GetPath(5).IsEmpty());
    // The shown text and the path are given separately here, and FindPath matches the path, again
    // without regard to case.
    list.InsertItem(1, "shown", "/x/y.vek", false);
    EXPECT_EQ(list.FindPath("/X/Y.VEK"), 1);
    list.DeleteItem(1);
    // Row 7 does not exist and the call changes nothing, so the count falls only from 3 to 2.
    list.DeleteItem(7);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.FindPath("/x/y.vek"), -1);
}

// The caller hands the new object to a list, which then owns it, so the tests never delete one.
// The display text is left unset for the list to fill in, and the default date leads to an empty
// date cell.
SFileObject* NewFile(const std::string& path, const COleDateTime& date = COleDateTime())
{
    auto* file = new SFileObject;
    file->m_strPath = path.c_str();
    file->m_date = date;
    return file;
}

// The names of the runs listed show whole beside their folders: the name
// column is as wide as the longest name ("Sample Reto..." was cut).
TEST_F(FileLists, FileStringListCtrlShowsTheNamesWhole)
{
    CFileStringListCtrl list;
    list.SetShowFolder(1);
    list.resize(460, 200);
    list.show();
    list.AddFiles({NewFile("/samples/Sample Retort Run.vek"), NewFile("/samples/Sample Furnace Survey.vek")}, true,
                  false);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    const QFontMetrics metrics(list.font());
    // The width must be greater than the text's advance, not equal to it, because the cell also
    // needs room around the text.
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(list.columnWidth(0), metrics.horizontalAdvance(list.topLevelItem(i)->text(0)))
            << list.topLevelItem(i)->text(0).toStdString();
}

TEST_F(FileLists, TheFolderColumnTakesTheRestOfTheListsWidth)
{
    // With the plain header and with the coloured one the run wizard uses.
    for (const bool colourHeader : {false, true}) {
        CFileStringListCtrl list;
        list.SetColourHeader(colourHeader ? 1 : 0);
        list.SetShowFolder(1);
        list.setHeaderLabels({"Name", "Folder"});
        list.resize(560, 200);
        list.show();
        list.AddFiles({NewFile("/home/engineer/Profiles/Line 3/Week 52/Run 1.vek")}, true, false);
        const QFontMetrics metrics(list.font());
        const QString folder = list.topLevelItem(0)->text(1);
        ASSERT_FALSE(folder.isEmpty());
        // The left edge of the folder column plus its width must meet the viewport's right edge.
        // In a viewport 556 wide, a column starting at 150 would have to be 406 wide: less leaves
        // a gap, more needs scrolling.
        EXPECT_EQ(list.columnViewportPosition(1) + list.columnWidth(1), list.viewport()->width())
            << "coloured header: " << colourHeader;
        EXPECT_GT(list.columnWidth(1), metrics.horizontalAdvance(folder)) << "coloured header: " << colourHeader;
    }
}

TEST_F(FileLists, FileStringListCtrlOwnsItsFilesAndFormatsDates)
{
    WriteRun("B9917302.VEK", "Line 3");
    CUnitsFormatter formatter;
    CFileStringListCtrl list;
    list.SetShowDate(1);
    // The formatter is declared before the list and so outlives it.
    list.SetFormatter(&formatter);
    // The null entry is skipped, so four entries give three rows. The dates cover an ordinary one,
    // the limit of 1 January 1977 itself and a default one.
    list.AddFiles({NewFile(Path("B9917302.VEK"), COleDateTime(1999, 1, 1, 7, 30, 0)), nullptr,
                   NewFile(Path("a.pro"), COleDateTime(1977, 1, 1, 0, 0, 0)), NewFile(Path("b.pro"))},
                  true, false);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(0)->text(0).toStdString(), "Run B9917302");
    // Path("") yields the folder with a trailing separator, which is how the folder column shows
    // it.
    EXPECT_EQ(list.topLevelItem(0)->text(1).toStdString(), Path(""));
    EXPECT_FALSE(list.topLevelItem(0)->text(2).isEmpty());
    // 1 January 1977 and earlier show no date.
    EXPECT_TRUE(list.topLevelItem(1)->text(2).isEmpty());
    EXPECT_TRUE(list.topLevelItem(2)->text(2).isEmpty());
    // The text built for the row is also stored in the file object.
    EXPECT_STREQ(list.GetItemFile(0)->m_strDisplayText.GetString(), "Run B9917302");

    // Index -1 appends; a given display text stays unless refreshed.
    SFileObject* named = NewFile(Path("c.pro"));
    named->m_strDisplayText = "Given";
    list.AddFile(named, true, -1);
    ASSERT_EQ(list.topLevelItemCount(), 4);
    EXPECT_EQ(list.topLevelItem(3)->text(0).toStdString(), "Given");
    EXPECT_EQ(list.GetItemFile(3), named);
    // The first argument is the row where the search starts: from 0 it finds row 3, from 4 it is
    // already past the end.
    EXPECT_EQ(list.FindPath(0, Path("C.PRO").c_str()), 3);
    EXPECT_EQ(list.FindPath(4, Path("c.pro").c_str()), -1);
    EXPECT_EQ(list.GetItemFile(4), nullptr);
    EXPECT_TRUE(list.GetItemPath(-2).IsEmpty());

    // -1 deletes the selected item (the one just added and selected).
    list.DeleteItem(-1);
    EXPECT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.FindPath(0, Path("c.pro").c_str()), -1);
    list.DeleteItem(10);
    EXPECT_EQ(list.topLevelItemCount(), 3);

    std::vector<std::tuple<int, int, QPoint>> clicks;
    list.SetRightClickHandler([&](int code, int value, const QPoint& p) { clicks.emplace_back(code, value, p); });
    list.resize(300, 200);
    Mouse(list.viewport(), QEvent::MouseButtonPress, QPoint(10, 12), Qt::RightButton);
    Mouse(list.viewport(), QEvent::MouseButtonPress, QPoint(10, 12), Qt::LeftButton);
    // Two presses are sent but only the right one reaches the handler, with code 2.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(std::get<0>(clicks[0]), 2);
}

TEST_F(FileLists, ColouredHeaderAndRowHeight)
{
    CFileStringListCtrl list;
    list.setHeaderLabels({"Name", "Folder"});
    list.SetColourHeader(1);
    ASSERT_NE(list.GetColourHeader(), nullptr);
    EXPECT_EQ(list.header(), list.GetColourHeader());
    list.GetColourHeader()->SetBackgroundColour(RGB(0, 128, 255));
    list.resize(240, 120);
    list.show();
    // The image starts black, so the blue found below can only come from the header's own
    // painting.
    QImage image(list.header()->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    list.header()->viewport()->render(&image);
    // Samples the background near the right end of the first section, at half height.
    EXPECT_EQ(image.pixelColor(list.header()->sectionSize(0) - 3, image.height() / 2), QColor(0, 128, 255));

    list.AddFile(NewFile("/r/a.vek"), false);
    list.SetRowHeight(40);
    EXPECT_EQ(list.GetRowHeight(), 40);
    // The row was added before the height was set, so the new height must reach existing rows too.
    EXPECT_EQ(list.visualItemRect(list.topLevelItem(0)).height(), 40);
    // A height of 0 is ignored and the earlier 40 stays in force.
    list.SetRowHeight(0);
    EXPECT_EQ(list.GetRowHeight(), 40);
}

}  // namespace file_list_controls_test
