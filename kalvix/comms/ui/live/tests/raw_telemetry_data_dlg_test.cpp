// The raw telemetry window: which chunks it shows, how it marks the frame
// found in a chunk, the status lines and the log file.
#include "kalvix/comms/ui/live/raw_telemetry_data_dlg.h"

#include "grid/hex_dump_grid.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace raw_telemetry_data_dlg_test {

// The bytes run from 0x30 to 0x57 and start again after 40, so a byte's value follows from its
// index: byte 24 is 0x48 and byte 198 is 0x56.
std::vector<unsigned char> Chunk(int length)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < length; ++i)
        bytes.push_back(static_cast<unsigned char>(0x30 + i % 40));
    return bytes;
}

class RawTelemetryWindowTest : public ::testing::Test
{
protected:
    // The program folder is set before the dialog is initialised, so that the log file ends up in
    // the temporary folder.
    RawTelemetryWindowTest()
    {
        services.programFolder = CString(folder.path().toUtf8().constData());
        window.OnInitDialog();
    }
    COLORREF Interior(CGXGrid* grid, ROWCOL row, ROWCOL col) const
    {
        return grid->LookupStyleRowCol(row, col).GetInterior().GetColor();
    }
    COLORREF TextColour(CGXGrid* grid, ROWCOL row, ROWCOL col) const
    {
        return grid->LookupStyleRowCol(row, col).GetTextColor();
    }
    std::string LastStatus() const
    {
        const std::vector<CString> lines = window.GetStatusLines();
        return lines.empty() ? std::string("<none>") : lines.back().str();
    }

    QApplication& app = kalvix::ui::test::App();
    CScopedStringTable texts{{{893, "Frame of %1 bytes: "}, {895, "start only"}, {896, "end only"},
                              {898, "no frame"}, {899, "Pause"}, {904, "Resume"}}};
    // Declared before the window, so the folder is removed after the window that logs into it has
    // gone.
    QTemporaryDir folder;
    CFakeAppServices services;
    CRawTelemetryDataDlg window;
};

// With the options' grid font asked for, every grid of the window takes its
// height and the pack's grid face; without it the grids keep the window's.
TEST(RawTelemetryWindowFonts, TheGridsTakeTheOptionsGridFontWhenAsked)
{
    QApplication& app = kalvix::ui::test::App();
    static_cast<void>(app);
    CScopedStringTable texts{{{510, "DejaVu Sans Mono"}}};
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        // The source is in place before the window is created, because the grids take their font
        // while the dialog is being set up. The flag is captured by value, as the source outlasts
        // the loop pass that set it.
        SetGridFontSettingsSource([flag](int& f, int& h) {
            f = flag;
            h = -16;
            return true;
        });
        CRawTelemetryDataDlg window;
        window.OnInitDialog();
        for (CGXGrid* grid : std::initializer_list<CGXGrid*>{window.GetHexGrid(), window.GetCharGrid(),
                                                             window.GetFrameGrid(), window.GetInfoGrid()}) {
            CGXFont font;
            // A grid without a font of its own counts as not given, just like one with another
            // face.
            const bool given = grid->GetFont(font) && font.GetFaceName() == CString("DejaVu Sans Mono");
            EXPECT_EQ(given, flag == 1);
            if (given) {
                EXPECT_EQ(font.GetSize(), 12);  // 16 pixels in points
            }
        }
    }
    // The source is shared by the whole program, so it is cleared to keep it from reaching the
    // tests that follow.
    SetGridFontSettingsSource({});
}

TEST_F(RawTelemetryWindowTest, ChunksOf200BytesOrMoreAreNotShown)
{
    const std::vector<unsigned char> big = Chunk(200), fits = Chunk(199);
    window.ShowRawData(big.data(), 200, -1, -1);
    EXPECT_TRUE(window.GetStatusLines().empty());
    window.ShowRawData(fits.data(), 199, -1, -1);
    // Byte 198 is the last of the 199. At 20 bytes a row it falls in row 10, column 19, and its
    // value is 0x30 + 38 = 0x56. It would stand elsewhere if the refused chunk had taken up cells.
    EXPECT_EQ(window.GetHexGrid()->GetCellCStringValue(10, 19).str(), "56");
    EXPECT_EQ(LastStatus(), "no frame");
    window.TogglePause();
    window.ShowRawData(fits.data(), 10, -1, -1);
    EXPECT_EQ(window.GetStatusLines().size(), 1u) << "paused";
    window.TogglePause();
    // With the line already there, eight more make nine, of which the latest six must remain.
    for (int i = 0; i < 8; ++i)
        window.ShowRawData(fits.data(), 5, 0, -1);
    EXPECT_EQ(window.GetStatusLines().size(), 6u) << "the six latest lines";
    EXPECT_EQ(LastStatus(), "start only");
}

TEST_F(RawTelemetryWindowTest, AFrameIsMarkedFromItsStartToItsEnd)
{
    const std::vector<unsigned char> chunk = Chunk(25);
    window.ShowRawData(chunk.data(), 25, 0, 24);
    CHexDumpGrid* hex = window.GetHexGrid();
    // Byte 0 is in row 1, column 1 and byte 24 in row 2, column 5. A COLORREF has red in its
    // lowest byte, so the start is cyan, the end yellow and the text between them blue.
    EXPECT_EQ(Interior(hex, 1, 1), 0xFFFF00u);
    EXPECT_EQ(Interior(hex, 2, 5), 0x00FFFFu);
    EXPECT_EQ(TextColour(hex, 1, 2), 0xFF0000u);
    EXPECT_EQ(TextColour(hex, 2, 4), 0xFF0000u);
    EXPECT_EQ(TextColour(window.GetCharGrid(), 1, 20), 0xFF0000u);
    // The length in the status is end minus start, 24, although 25 bytes are marked; the frame
    // grid below holds all 25.
    EXPECT_EQ(LastStatus(), "Frame of 24 bytes: ");
    EXPECT_EQ(window.GetFrameGrid()->GetCellCStringValue(1, 25).str(),
              CHexDumpGrid::ByteText(chunk[24], CHexDumpGrid::HEXADECIMAL).str());

    // Adjacent start and end: two marked cells and nothing between.
    window.ClearAll();
    const std::vector<unsigned char> pair = Chunk(4);
    // The write position carries on across ClearAll. The first chunk ended at row 2, column 5, so
    // this one starts in column 6, and its bytes 1 and 2 stand in columns 7 and 8.
    window.ShowRawData(pair.data(), 4, 1, 2);
    EXPECT_EQ(Interior(hex, 2, 7), 0xFFFF00u);
    EXPECT_EQ(Interior(hex, 2, 8), 0x00FFFFu);
}

TEST_F(RawTelemetryWindowTest, IndexesOutsideTheChunkCountAsNotFound)
{
    const std::vector<unsigned char> chunk = Chunk(20);
    // Valid indexes are 0 to 19. Each index is judged by itself, so a bad one does not spoil the
    // other; an end before the start, though, discards both.
    const struct { int start, end; const char* status; } cases[] = {
        {5, 300, "start only"},   // an end past the chunk
        {300, 5, "end only"},     // a start past the chunk
        {20, 20, "no frame"},     // both one past the last byte
        {12, 3, "no frame"},      // the end before the start
        {-1, -1, "no frame"},
    };
    for (const auto& c : cases) {
        window.ClearAll();
        window.ShowRawData(chunk.data(), 20, c.start, c.end);
        EXPECT_EQ(LastStatus(), c.status) << c.start << "/" << c.end;
        EXPECT_EQ(window.GetFrameGrid()->GetCellCStringValue(1, 1).str(), "") << "no frame shown";
    }
    // Through the window message: 0xFFFF stands for not found.
    window.SetRawData(chunk.data(), 20);
    SendMessage(&window, RegisterWindowMessage(kRawTelemetryInsertMessage), 0xFFFF0003u);
    EXPECT_EQ(LastStatus(), "start only");
}

TEST_F(RawTelemetryWindowTest, TheLogHoldsTheChunkInLinesOfTwentyBytesAndItsStatus)
{
    // Every byte is followed by a space, the last one in a line too, and the short second line is
    // closed in the same way as a full one.
    EXPECT_EQ(CRawTelemetryDataDlg::HexDumpText(Chunk(25).data(), 25, 20),
              "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 \r\n44 45 46 47 48 \r\n");
    // Logging is switched on before the chunk arrives, as the log is written while a chunk is
    // being shown.
    window.GetDlgItemAs<QCheckBox>(CRawTelemetryDataDlg::IDC_LOG_CHECK)->click();
    const std::vector<unsigned char> chunk = Chunk(25);
    window.ShowRawData(chunk.data(), 25, -1, -1);
    // The rest of the name varies, so the file is found by its beginning; exactly one must have
    // been made.
    const QStringList files = QDir(folder.path()).entryList({"Packet_Info *.txt"});
    ASSERT_EQ(files.size(), 1);
    // Read as binary, so that the line ends reach the comparison as they were written.
    std::ifstream in((folder.path() + "/" + files[0]).toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    EXPECT_EQ(log.rfind("--------------- ", 0), 0u);
    // An entry ends with the status and an empty line; the dashes checked above open it.
    EXPECT_NE(log.find("43 \r\n44 45 46 47 48 \r\nno frame\r\n\r\n"), std::string::npos) << log;
}

TEST_F(RawTelemetryWindowTest, ARadioFrameIsDecodedIntoTheStatusLine)
{
    // Two leading bytes, then the header from RX on and the data.
    std::vector<unsigned char> frame(46, 0);
    // The two-byte numbers differ in their order. RX is low byte first, 0x34 0x12 giving 0x1234 =
    // 4660, while TX is high byte first, 0x01 0x02 giving 0x0102 = 258. The single bytes are RSSI,
    // AFC and PFC between them, and FSize, TAG, RPC, RFC and DLC after TX.
    const unsigned char header[] = {0x34, 0x12, 77, 0x0A, 0x05, 0x01, 0x02, 45, 0x11, 9, 10, 11};
    std::copy(std::begin(header), std::end(header), frame.begin() + 2);
    // The data starts after the two leading bytes and the twelve of the header. Its bytes 3 and 4
    // hold the sequence number, low byte first: 0x10 0x27 is 0x2710 = 10000.
    frame[2 + 12 + 3] = 0x10;
    frame[2 + 12 + 4] = 0x27;
    window.ShowRawData(frame.data(), 46, 0, 45);
    EXPECT_EQ(LastStatus(), "Frame of 45 bytes: PFC=0x05 TX=258 RX=4660 RSSI=77 AFC=0x0A FSize=45 TAG=0x11 "
                            "RPC=9[0x09] RFC=10[0x0A] DLC=11 Seq=10000");
}

// The status row: the latest packet's numbers, the logger ID byte-swapped,
// the counters, and the packet state as text, the row red for a faulty
// packet. Paused, or without a status, the row stays as it was.
TEST_F(RawTelemetryWindowTest, TheStatusRowShowsTheLoggersTelemetryStatus)
{
    CScopedStringTable stateTexts{{{2457, "OK"}, {39301, "Checksum invalid"}, {1566, "Sequence invalid"},
                                   {39302, "Frame rejected"}}};
    CTelemetryStatus status;
    status.SetSequenceId(321);
    status.SetStatusWord(0x1A2B);
    status.Track().readingCount = 12;
    // Shown with its two bytes swapped: 0x0102 becomes 0x0201, which is the 513 expected in the
    // fifth column.
    status.SetTransmitter(0x0102);
    status.AddBadFrames(3);
    status.AddBadRadioFrames(2);
    status.SetRadioCounts(7, 9);
    status.AddLatePackets(4);
    CGXGrid* grid = window.GetInfoGrid();
    const struct {
        int state;
        const char* text;
        COLORREF colour;
    } cases[] = {
        {0, "OK", RGB(0, 0, 0)},
        {1, "Checksum invalid", RGB(255, 0, 0)},
        {2, "Sequence invalid", RGB(255, 0, 0)},
        {3, "Frame rejected", RGB(255, 0, 0)},
        {4, "", RGB(0, 0, 0)},
    };
    // The same status object is shown again with just its state changed, so a red row must also
    // turn black again at state 4, which has no text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        status.SetPacketState(c.state);
        window.ShowTelemetryStatus(&status, "Line 3.vek");
        const std::vector<std::string> row = [&] {
            std::vector<std::string> values;
            for (ROWCOL col = 1; col <= 10; ++col)
                values.push_back(grid->GetValueRowCol(1, col).str());
            return values;
        }();
        EXPECT_EQ(row, (std::vector<std::string>{"321", "0x1A2B", "12", "Line 3.vek", "513", "3", "2", "7/9", "4",
                                                 c.text}));
        // The first and the last column stand for the whole row, which is coloured as one.
        for (ROWCOL col : {ROWCOL{1}, ROWCOL{10}})
            EXPECT_EQ(TextColour(grid, 1, col), c.colour);
    }
    // Without a status even the file name passed along is ignored, so column 4 keeps the earlier
    // one.
    window.ShowTelemetryStatus(nullptr, "other.vek");
    EXPECT_EQ(grid->GetValueRowCol(1, 4).str(), "Line 3.vek");
    window.TogglePause();
    // The number changes before the call, so a row still showing 321 proves that the paused window
    // did not take it over.
    status.SetSequenceId(322);
    window.ShowTelemetryStatus(&status, "other.vek");
    EXPECT_EQ(grid->GetValueRowCol(1, 1).str(), "321") << "paused";
}

}  // namespace raw_telemetry_data_dlg_test
