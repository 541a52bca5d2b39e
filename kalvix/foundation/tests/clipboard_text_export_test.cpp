#include "kalvix/foundation/clipboard_text_export.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/worker_pool.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <iterator>
#include <string>
#include <vector>
#include <fstream>
#include <sstream>

namespace clipboard_text_export_test {

namespace {

class FakeClipboard : public IClipboardService
{
public:
    bool SetText(const std::string& formatName, const std::string& text) override
    {
        ++calls;
        if (busy)
            return false;
        format = formatName;
        content = text;
        return true;
    }
    bool busy = false;
    int calls = 0;
    std::string format;
    std::string content = "earlier";
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetClipboardService(&clipboard);
        dir = std::filesystem::temp_directory_path() /
              ("kalvix_export_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        SetClipboardService(nullptr);
        std::filesystem::remove_all(dir);
    }
    FakeClipboard clipboard;
    std::filesystem::path dir;
};

void WriteRow(CClipboardTextExport& e)
{
    e.AddField("a");
    e.AddField("b");
    e.EndLine();
}

} // namespace

TEST_F(ExportTest, TextAndCsvGoToTheClipboard)
{
    CClipboardTextExport text(nullptr, nullptr, 0);
    WriteRow(text);
    EXPECT_TRUE(text.Finish());
    EXPECT_EQ(clipboard.content, "a\tb\r\n");
    EXPECT_EQ(clipboard.format, "");

    CClipboardTextExport csv(nullptr, nullptr, 1);
    WriteRow(csv);
    EXPECT_TRUE(csv.Finish());
    EXPECT_EQ(clipboard.content, "a,b\r\n");
    EXPECT_EQ(clipboard.format, "CSV");

    // Fields after Finish are dropped; a second Finish has nothing to give.
    csv.AddField("late");
    EXPECT_FALSE(csv.Finish());
    EXPECT_EQ(clipboard.content, "a,b\r\n");
}

// CSV as RFC 4180 has it: no separator after a line's last cell (an empty
// last cell stays one), cells that hold the separator, a quote, a line break
// or the comment mark quoted with their quotes doubled; comment lines whole.
TEST_F(ExportTest, CsvCellsAreQuotedWhereTheyMustBeAndLinesEndWithTheirLastCell)
{
    struct Case
    {
        std::vector<std::string> cells;
        const char* line;
    };
    const Case cases[] = {
        {{"1", "2.5"}, "1,2.5\r\n"},
        {{"a", ""}, "a,\r\n"},
        {{"", "b"}, ",b\r\n"},
        {{"note, with comma"}, "\"note, with comma\"\r\n"},
        {{"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x\r\n"},
        {{"two\nlines"}, "\"two\nlines\"\r\n"},
        {{"Oven (#1)", "#2"}, "\"Oven (#1)\",\"#2\"\r\n"},
    };
    for (const Case& c : cases) {
        CClipboardTextExport csv(nullptr, nullptr, 1);
        for (const std::string& cell : c.cells)
            csv.AddField(cell);
        csv.EndLine();
        EXPECT_TRUE(csv.Finish());
        EXPECT_EQ(clipboard.content, c.line);
    }
    CClipboardTextExport csv(nullptr, nullptr, 1);
    csv.AddTitleLine("#note = a, b");
    csv.AddTitleLine("Probe data");
    csv.AddField("t");
    csv.EndLine();
    EXPECT_TRUE(csv.Finish());
    EXPECT_EQ(clipboard.content, "#note = a, b\r\n# Probe data\r\nt\r\n");
}

TEST_F(ExportTest, NothingWrittenOrBusyClipboardFails)
{
    CClipboardTextExport empty(nullptr, nullptr, 0);
    EXPECT_FALSE(empty.Finish());
    EXPECT_EQ(clipboard.calls, 0);
    EXPECT_EQ(clipboard.content, "earlier");

    clipboard.busy = true;
    CClipboardTextExport e(nullptr, nullptr, 0);
    WriteRow(e);
    EXPECT_FALSE(e.Finish());
    EXPECT_EQ(clipboard.content, "earlier");
}

TEST_F(ExportTest, FileExportNeverTouchesTheClipboard)
{
    clipboard.busy = true;   // another program holds the clipboard
    CClipboardTextExport text(nullptr, nullptr, 0);
    text.m_bFile = 1;
    text.SetFileName((dir / "result").string());
    WriteRow(text);
    EXPECT_TRUE(text.Finish());
    EXPECT_EQ(ReadFile(dir / "result.txt"), "a\tb\r\n");

    CClipboardTextExport csv(nullptr, nullptr, 1);
    csv.m_bFile = 1;
    csv.SetFileName((dir / "result").string());
    WriteRow(csv);
    EXPECT_TRUE(csv.Finish());
    EXPECT_EQ(ReadFile(dir / "result.csv"), "a,b\r\n");
    EXPECT_EQ(clipboard.calls, 0);
    EXPECT_EQ(clipboard.content, "earlier");

    // An existing file is replaced whole.
    CClipboardTextExport again(nullptr, nullptr, 0);
    again.m_bFile = 1;
    again.SetFileName((dir / "result").string());
    again.AddField("x");
    EXPECT_TRUE(again.Finish());
    EXPECT_EQ(ReadFile(dir / "result.txt"), "x\t");
}

TEST_F(ExportTest, FileFlagWithoutNameUsesTheClipboard)
{
    CClipboardTextExport e(nullptr, nullptr, 0);
    e.m_bFile = 1;
    WriteRow(e);
    EXPECT_TRUE(e.Finish());
    EXPECT_EQ(clipboard.content, "a\tb\r\n");
}

TEST_F(ExportTest, UnwritableFileRaisesAndKeepsNothingHalfWritten)
{
    CClipboardTextExport e(nullptr, nullptr, 0);
    e.m_bFile = 1;
    e.SetFileName((dir / "missing" / "result").string());
    WriteRow(e);
    try {
        e.Finish();
        ADD_FAILURE() << "no exception";
    } catch (CFileException* ex) {
        ex->Delete();
    } catch (CFileException& ex) {
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// A text for a file longer than a block goes to the disk block by block: the
// file becomes the whole text only when the export finishes; an export
// dropped before that, or one whose folder does not exist, leaves the file
// that was there as it was and nothing beside it.
TEST_F(ExportTest, ALongTextIsWrittenBlockByBlockAndOnlyFinishingReplacesTheFile)
{
    // About 5 MB of rows, each a cell to quote and one not to.
    std::vector<std::string> cells;
    std::string expected;
    for (int row = 0; row < 100000; ++row) {
        cells.push_back("reading " + std::to_string(row) + " \260C of the probe at the end");
        expected += cells.back() + ",\"#" + std::to_string(row % 7) + "\"\r\n";
    }
    const std::string marks[] = {"#0", "#1", "#2", "#3", "#4", "#5", "#6"};
    auto writeLong = [&](CClipboardTextExport& e) {
        for (std::size_t row = 0; row < cells.size(); ++row) {
            e.AddField(cells[row]);
            e.AddField(marks[row % 7]);
            e.EndLine();
        }
    };
    const auto target = dir / "long.csv";
    {
        std::ofstream old(target, std::ios::binary);
        old << "the file that was there";
    }
    {
        CClipboardTextExport dropped(nullptr, nullptr, 1);
        dropped.m_bFile = 1;
        dropped.SetFileName((dir / "long").string());
        writeLong(dropped);
        EXPECT_EQ(ReadFile(target), "the file that was there") << "nothing replaced before the end";
    }
    EXPECT_EQ(ReadFile(target), "the file that was there");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";

    CClipboardTextExport whole(nullptr, nullptr, 1);
    whole.m_bFile = 1;
    whole.SetFileName((dir / "long").string());
    writeLong(whole);
    ASSERT_GT(expected.size(), std::size_t(4) << 20) << "longer than a block";
    EXPECT_TRUE(whole.Finish());
    std::string utf8;
    for (std::size_t at = 0, sign; at < expected.size(); at = sign + 1) {
        sign = std::min(expected.find('\xb0', at), expected.size());
        utf8.append(expected, at, sign - at);
        if (sign < expected.size())
            utf8 += "\xc2\xb0";
    }
    EXPECT_TRUE(ReadFile(target) == utf8) << "the file is the whole text, in UTF-8";
    EXPECT_EQ(clipboard.calls, 0);

    CClipboardTextExport missing(nullptr, nullptr, 1);
    missing.m_bFile = 1;
    missing.SetFileName((dir / "missing" / "long").string());
    writeLong(missing);
    bool raised = false;
    try {
        missing.Finish();
    } catch (CFileException* ex) {
        raised = true;
        ex->Delete();
    }
    EXPECT_TRUE(raised) << "a failed write is said";
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Rows written in blocks side by side come out in row order whatever the
// threads and however long each block takes (here the earlier blocks take
// longer, so later ones are ready first), to the clipboard and, longer than
// a block of the disk, to a file after the lines written before them; a
// block that throws fails the whole text.
TEST_F(ExportTest, RowBlocksComeOutInRowOrderOnAnyNumberOfThreads)
{
    const auto row = [](long long r) { return "row " + std::to_string(r) + ",\"#" + std::to_string(r % 5) + "\"\r\n"; };
    struct SCase
    {
        long long rows, perBlock;
        int threads;
        bool file;
    };
    const SCase cases[] = {{1, 16, 4, false},   {47, 16, 1, false},    {48, 16, 3, false},
                           {500, 7, 8, false},  {300000, 4096, 1, true}, {300000, 4096, 4, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows on " + std::to_string(c.threads) + " threads");
        CWorkerPool::SetThreadLimit(c.threads);
        CClipboardTextExport e(nullptr, nullptr, 1);
        if (c.file) {
            e.m_bFile = 1;
            e.SetFileName((dir / "blocks").string());
        }
        std::string expected = "head,er\r\n";
        e.AddField("head");
        e.AddField("er");
        e.EndLine();
        for (long long r = 0; r < c.rows; ++r)
            expected += row(r);
        const long long blocks = (c.rows + c.perBlock - 1) / c.perBlock;
        e.WriteRowBlocks(c.rows, c.perBlock, [&](long long first, long long end, STextBlock& block) {
            if (!c.file)
                std::this_thread::sleep_for(std::chrono::microseconds(50 * (blocks - first / c.perBlock) % 400));
            for (long long r = first; r < end; ++r)
                block.Append(row(r));
        });
        ASSERT_TRUE(e.Finish());
        const std::string text = c.file ? ReadFile(dir / "blocks.csv") : clipboard.content;
        EXPECT_TRUE(text == expected) << text.substr(0, 200);
    }

    CWorkerPool::SetThreadLimit(4);
    const auto target = dir / "failed.csv";
    {
        std::ofstream old(target, std::ios::binary);
        old << "the file that was there";
    }
    {
        CClipboardTextExport failed(nullptr, nullptr, 1);
        failed.m_bFile = 1;
        failed.SetFileName((dir / "failed").string());
        EXPECT_THROW(failed.WriteRowBlocks(300000, 4096,
                                           [&](long long first, long long end, STextBlock& block) {
                                               if (first >= 200000)
                                                   throw std::runtime_error("no room");
                                               for (long long r = first; r < end; ++r)
                                                   block.Append(row(r));
                                           }),
                     std::runtime_error);
    }
    CWorkerPool::SetThreadLimit(0);
    EXPECT_EQ(ReadFile(target), "the file that was there");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2)
        << "the earlier file and the one written whole, no temporary file";
}

TEST_F(ExportTest, ItemExportersWriteIntoTheParentsText)
{
    CClipboardTextExport parent(nullptr, nullptr, 0);
    parent.AddField("head");
    CClipboardTextExport item(nullptr, nullptr, 0, true);
    item.AddField("ignored");   // no text until attached
    EXPECT_FALSE(item.IsWritable());
    item.AttachSharedFile(parent.GetSharedFile());
    item.AddField("item");
    item.EndLine();
    EXPECT_TRUE(parent.Finish());
    EXPECT_EQ(clipboard.content, "head\titem\r\n");
}

// A file that begins with '#' header lines says first how pandas reads it
// (the separator given where it is not pandas' own comma, the decimal sign
// where it is not a point); a file of a plain table and the clipboard's text
// get no such line.
TEST_F(ExportTest, AFileWithHeaderLinesSaysFirstHowAScriptReadsIt)
{
    CUnitsFormatter comma;
    comma.SetDecimalSeparator(',');
    const struct
    {
        const char* what;
        int format;
        char separator;
        const CUnitsFormatter* formatter;
        const char* line;
    } cases[] = {
        {"CSV", 1, ',', nullptr, "#Read with pandas.read_csv(path, comment='#')\r\n"},
        {"text", 0, '\t', nullptr, "#Read with pandas.read_csv(path, comment='#', sep='\\t')\r\n"},
        {"semicolons, decimal comma", 1, ';', &comma,
         "#Read with pandas.read_csv(path, comment='#', sep=';', decimal=',')\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CClipboardTextExport e(nullptr, c.formatter, c.format);
        e.SetSeparator(c.separator);
        e.m_bFile = 1;
        e.SetFileName((dir / "header").string());
        e.AddKeyLine("#title", "Run 1");
        WriteRow(e);
        EXPECT_TRUE(e.Finish());
        const std::string written = ReadFile(dir / (c.format == 1 ? "header.csv" : "header.txt"));
        const std::string sep(1, c.separator);
        EXPECT_EQ(written, std::string(c.line) + "#title" + sep + "Run 1\r\na" + sep + "b\r\n");
    }
    CClipboardTextExport plain(nullptr, nullptr, 1);
    plain.m_bFile = 1;
    plain.SetFileName((dir / "plain").string());
    WriteRow(plain);
    EXPECT_TRUE(plain.Finish());
    EXPECT_EQ(ReadFile(dir / "plain.csv"), "a,b\r\n");
    // A title above a table is no header: the layout stays as it is.
    CClipboardTextExport titled(nullptr, nullptr, 1);
    titled.m_bFile = 1;
    titled.SetFileName((dir / "titled").string());
    titled.AddTitleLine("#1. F0");
    titled.AddTitleLine("# (121.10, z 10.00)");
    WriteRow(titled);
    EXPECT_TRUE(titled.Finish());
    EXPECT_EQ(ReadFile(dir / "titled.csv"), "#1. F0\r\n# (121.10, z 10.00)\r\na,b\r\n");
    CClipboardTextExport copied(nullptr, nullptr, 1);
    copied.AddKeyLine("#title", "Run 1");
    EXPECT_TRUE(copied.Finish());
    EXPECT_EQ(clipboard.content, "#title,Run 1\r\n");
}

}  // namespace clipboard_text_export_test
