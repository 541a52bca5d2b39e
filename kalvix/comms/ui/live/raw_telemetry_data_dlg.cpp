/*
 * Shows raw telemetry chunks as hexadecimal and as characters, marks the frame found in each and
 * describes it in a status list and, if wanted, a log file. FeedRawTelemetryWindow copies a chunk
 * into the single window and passes the frame's positions packed in a WPARAM; OnInsertRawData
 * unpacks them and ShowRawData does the rest. Decoded packet status arrives separately through
 * ShowTelemetryStatus. ShowRawTelemetryWindow creates the window on first use and afterwards only
 * shows or hides it, so its contents outlast a close. While paused, chunks and status are dropped,
 * not queued.
 */
#include "kalvix/comms/ui/live/raw_telemetry_data_dlg.h"

#include "grid/hex_dump_grid.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "platform/afx/system_path.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <ctime>

namespace raw_telemetry_window {

constexpr unsigned kTextFrameFound = 893;
constexpr unsigned kTextStartOnly = 895;
constexpr unsigned kTextEndOnly = 896;
constexpr unsigned kTextNoFrame = 898;
constexpr int kTextGridFace = 510;
constexpr unsigned kTextPause = 899;
constexpr unsigned kTextResume = 904;
constexpr unsigned kTextShowGrids = 334;
constexpr unsigned kTextHideGrids = 335;
constexpr unsigned kTextStateOk = 2457;
constexpr unsigned kTextStateChecksum = 39301;
constexpr unsigned kTextStateSequence = 1566;
constexpr unsigned kTextStateRejected = 39302;
constexpr unsigned kTextColumnWidths = 39305;
// The headings of info columns 1 to 10, in the order in which ShowTelemetryStatus fills them.
// Texts 39301 and 39302 also serve as state texts in column 10, so rewording one changes both
// places.
constexpr unsigned kInfoHeaders[] = {2400, 2450, 2452, 2396, 39300, 39301, 39302, 39303, 39304, 2453};
// COLORREF values (0x00BBGGRR).
constexpr COLORREF kFrameStartColour = 0xFFFF00;
// Yellow: the low byte is red and the middle one green. Read as red-green-blue the same number
// would be cyan, which is in fact the start colour.
constexpr COLORREF kFrameEndColour = 0x00FFFF;
constexpr COLORREF kFrameBodyColour = 0xFF0000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kTelemetryHeaderLength = 44;

const UINT kInsertMessage = RegisterWindowMessage(kRawTelemetryInsertMessage);

CString Text(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// One cell back from (row, col): a column left, from column 1 to the last
// column of the row before.
void StepBack(int& row, int& col, int steps)
{
    // The row may fall to 0 or below when the steps lead past the first cell; the caller must
    // check for that.
    for (int i = 0; i < steps; ++i) {
        if (--col < 1) {
            col = CRawTelemetryDataDlg::kBytesPerRow;
            --row;
        }
    }
}

std::string LocalTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace raw_telemetry_window

CRawTelemetryDataDlg::CRawTelemetryDataDlg(QWidget* parent) : CDialog(IDD, parent)
{
    using namespace raw_telemetry_window;
    m_pHexGrid = new CHexDumpGrid(this);
    m_pCharGrid = new CHexDumpGrid(this);
    m_pFrameGrid = new CHexDumpGrid(this);
    m_pInfoGrid = new CGXGrid(this);
    m_pStatusList = new QListWidget(this);
    m_pLogCheck = new QCheckBox(QStringLiteral("Log"), this);
    m_pPauseButton = new QPushButton(kalvix::ui::ToQString(Text(kTextPause)), this);
    m_pToggleButton = new QPushButton(kalvix::ui::ToQString(Text(kTextHideGrids)), this);
    m_pCloseButton = new QPushButton(QStringLiteral("Close"), this);
    AddControl(m_pHexGrid, IDC_HEX_GRID);
    AddControl(m_pCharGrid, IDC_CHAR_GRID);
    AddControl(m_pFrameGrid, IDC_FRAME_GRID);
    AddControl(m_pInfoGrid, IDC_INFO_GRID);
    AddControl(m_pStatusList, IDC_STATUS_LIST);
    AddControl(m_pLogCheck, IDC_LOG_CHECK);
    AddControl(m_pPauseButton, IDC_PAUSE);
    AddControl(m_pToggleButton, IDC_TOGGLE_GRIDS);
    connect(m_pPauseButton, &QPushButton::clicked, this, [this] { TogglePause(); });
    connect(m_pToggleButton, &QPushButton::clicked, this, [this] { ToggleGrids(); });
    connect(m_pCloseButton, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The handler lets a posted or sent message take the same path as the direct call in
    // FeedRawTelemetryWindow. It captures this window, so the destructor has to remove it.
    kalvix::ui::OnWindowMessage(this, kInsertMessage,
                                [this](CWindowMessageEvent& event) { return OnInsertRawData(event.m_wParam); });
}

CRawTelemetryDataDlg::~CRawTelemetryDataDlg()
{
    kalvix::ui::RemoveWindowMessageHandler(this, raw_telemetry_window::kInsertMessage);
}

BOOL CRawTelemetryDataDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitGrids();
    // The check keeps a repeated initialisation from adding a second button. The button must exist
    // before LayoutControls, which leaves out a null one.
    if (!m_pClearButton) {
        m_pClearButton = new QPushButton(QStringLiteral("Clear"), this);
        m_pClearButton->resize(70, 20);
        AddControl(m_pClearButton, IDC_CLEAR);
        connect(m_pClearButton, &QPushButton::clicked, this, [this] { ClearAll(); });
        m_pClearButton->show();
    }
    LayoutControls();
    if (IAppServices* services = GetAppServices()) {
        std::string folder = services->GetDataFolder().str();
        // GetLogFilePath joins folder and name without a separator, so the folder must end in one.
        // With no services the folder stays empty and the log goes to the current directory.
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        m_strLogFolder = CString(folder.c_str());
    }
    return FALSE;
}

void CRawTelemetryDataDlg::InitGrids()
{
    using namespace raw_telemetry_window;
    m_pInfoGrid->Initialize();
    ApplyOptionsGridFont(m_pInfoGrid, kTextGridFace, FALSE);
    m_pInfoGrid->SetRowCount(1);
    m_pInfoGrid->SetColCount(10);
    for (int c = 0; c < 10; ++c)
        m_pInfoGrid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(c + 1)), Text(kInfoHeaders[c]));
    // The widths come as a comma-separated list, one entry per column. An empty, zero or
    // unreadable entry leaves its column's width alone: "40,,60" sets column 1 to 40 and column 3
    // to 60. Entries after the tenth are ignored.
    const std::string widths = LoadStringText(kTextColumnWidths);
    int column = 1;
    for (std::size_t at = 0; at < widths.size() && column <= 10; ++column) {
        const std::size_t comma = widths.find(',', at);
        const int width = std::atoi(widths.substr(at, comma - at).c_str());
        if (width > 0)
            m_pInfoGrid->SetColWidth(column, width);
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    // A row to read, not to edit or resize.
    m_pInfoGrid->EnableColSizing(FALSE);
    m_pInfoGrid->EnableRowSizing(FALSE);
    m_pInfoGrid->EnableCellSelection(FALSE);
    m_pInfoGrid->EnableCells(0, 1, 1, 10, FALSE);
    struct SDump { CHexDumpGrid* grid; int rows, cols, type; };
    // The row and column counts here are repeated in ClearAll, and those of the frame grid in
    // ShowRawData as well; they must be changed together.
    const SDump dumps[] = {
        {m_pHexGrid, 10, kBytesPerRow, CHexDumpGrid::HEXADECIMAL},
        {m_pCharGrid, 10, kBytesPerRow, CHexDumpGrid::CHARACTERS},
        {m_pFrameGrid, 3, 29, CHexDumpGrid::HEXADECIMAL},
    };
    for (const SDump& dump : dumps) {
        dump.grid->Initialize();
        ApplyOptionsGridFont(dump.grid, kTextGridFace, FALSE);
        dump.grid->SetRowCount(static_cast<ROWCOL>(dump.rows));
        dump.grid->SetColCount(static_cast<ROWCOL>(dump.cols));
        dump.grid->SetDisplayType(dump.type);
    }
}

// Places everything from top to bottom, with y as the running position, and ends by fitting the
// window to the result. Hidden grids take no space: the window is 507 high with them and 213
// without, while its width stays at 1060.
void CRawTelemetryDataDlg::LayoutControls()
{
    const int hexWidth = 20 * 24 + 30, gridHeight = 10 * 18 + 20;
    int y = 10;
    m_pHexGrid->setVisible(m_bGridsShown);
    m_pCharGrid->setVisible(m_bGridsShown);
    m_pFrameGrid->setVisible(m_bGridsShown);
    const int right = 10 + hexWidth + 5 + hexWidth;
    if (m_bGridsShown) {
        m_pHexGrid->setGeometry(10, y, hexWidth, gridHeight);
        m_pCharGrid->setGeometry(10 + hexWidth + 5, y, hexWidth, gridHeight);
        y += gridHeight + 10;
    }
    m_pStatusList->setGeometry(10, y, right - 10, 6 * 16 + 4);
    y += 6 * 16 + 4 + 10;
    if (m_bGridsShown) {
        m_pFrameGrid->setGeometry(10, y, 29 * 24 + 30, 3 * 18 + 20);
        y += 3 * 18 + 20 + 10;
    }
    m_pInfoGrid->setGeometry(10, y, right - 10, 2 * 20 + 4);
    y += 2 * 20 + 4 + 10;
    m_pLogCheck->setGeometry(10, y, 120, 24);
    // The buttons are laid from the right edge inwards. Starting at 1035, Close lies at 945, Pause
    // at 845, Clear at 765 and the grid toggle at 665.
    int x = right;
    for (QPushButton* button : {m_pCloseButton, m_pPauseButton, m_pClearButton, m_pToggleButton}) {
        if (!button)
            continue;
        const int w = button == m_pClearButton ? 70 : 90;
        x -= w;
        button->setGeometry(x, y, w, 24);
        x -= 10;
    }
    resize(right + 25, y + 24 + 15);
}

void CRawTelemetryDataDlg::OnCancel()
{
    // The close handler set by ShowRawTelemetryWindow hides the window and resets the log's name;
    // without a handler the window is only hidden. In neither case is it destroyed.
    if (m_onClose)
        m_onClose();
    else
        hide();
}

void CRawTelemetryDataDlg::SetRawData(const unsigned char* bytes, int length)
{
    // The chunk is copied, so the caller's buffer need not outlive the call. A null pointer or a
    // length of zero or less leaves an empty chunk, which ShowRawData ignores.
    m_chunk.assign(bytes, bytes + (bytes && length > 0 ? length : 0));
}

LRESULT CRawTelemetryDataDlg::OnInsertRawData(WPARAM wParam)
{
    // The low half holds the frame's start and the high half its end, with 0xFFFF for a position
    // not found. 0x00280005 means bytes 5 to 40.
    const int low = static_cast<int>(wParam & 0xFFFF);
    const int high = static_cast<int>((wParam >> 16) & 0xFFFF);
    ShowRawData(m_chunk.data(), static_cast<int>(m_chunk.size()), low == 0xFFFF ? -1 : low,
                high == 0xFFFF ? -1 : high);
    return 0;
}

std::string CRawTelemetryDataDlg::HexDumpText(const unsigned char* bytes, int length, int bytesPerLine)
{
    std::string text;
    char pair[8];
    for (int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%2.2X ", bytes[i]);
        text += pair;
        // With two bytes per line, five bytes give lines of 2, 2 and 1. The final line break is
        // added regardless, so a length that fills its last line ends with a blank line.
        if (i > 0 && (i + 1) % bytesPerLine == 0)
            text += "\r\n";
    }
    return text + "\r\n";
}

CString CRawTelemetryDataDlg::FrameStatusText(const unsigned char* bytes, int start, int end)
{
    using namespace raw_telemetry_window;
    std::string line = LoadStringText(kTextFrameFound);
    const std::size_t placeholder = line.find("%1");
    if (placeholder != std::string::npos)
        line.replace(placeholder, 2, std::to_string(end - start));
    // Both ends belong to the frame, hence the + 1. The output buffer is as long as the raw frame,
    // so the conversion must never yield more bytes than it is given.
    std::vector<unsigned char> frame(static_cast<std::size_t>(end - start + 1));
    const long length = Vek21EscapeBytes(bytes + start, frame.data(), end - start + 1, 0);
    // A frame too short for the header, or one the packet class finds no telemetry data in, still
    // gets its status line, just without the decoded fields.
    if (length < kTelemetryHeaderLength)
        return CString(line.c_str());
    CVekRax21TelemetryPacket packet(frame.data(), length, 1);
    const unsigned char* h = packet.GetTelemetryFrameData();
    if (!h)
        return CString(line.c_str());
    char text[200];
    // The two-byte fields differ in byte order. TX has its high byte first: 0x01, 0x2C gives 300.
    // RX has its low byte first: the same two bytes give 11265.
    std::snprintf(text, sizeof text,
                  "PFC=0x%02X TX=%d RX=%03d RSSI=%d AFC=0x%02X FSize=%d TAG=0x%02X RPC=%d[0x%02X] RFC=%d[0x%02X] DLC=%d",
                  h[4], h[5] << 8 | h[6], h[0] | h[1] << 8, h[2], h[3], h[7], h[8], h[9], h[9], h[10], h[10], h[11]);
    line += text;
    if (h[4] < 16) {
        unsigned char data[25];
        const long n = Vek21EscapeBytes(h + 12, data, 25, 0);
        if (n > 3) {
            std::snprintf(text, sizeof text, " Seq=%d", data[3] | data[4] << 8 | data[5] << 16);
            line += text;
        }
    }
    return CString(line.c_str());
}

// Either position may be -1 for not found, and both are indexes into this chunk. An empty chunk,
// one of kMaxChunk bytes or more, or one that comes during a pause leaves no trace in the grids,
// the list or the log.
void CRawTelemetryDataDlg::ShowRawData(const unsigned char* bytes, int length, int start, int end)
{
    using namespace raw_telemetry_window;
    if (length <= 0 || !bytes || length >= kMaxChunk || m_bPaused)
        return;
    // Indexes the chunk cannot hold name no frame: reading the frame's bytes
    // would run outside the chunk.
    if (start >= length)
        start = -1;
    if (end >= length)
        end = -1;
    if (start >= 0 && end >= 0 && start > end)
        start = end = -1;
    // The bytes must be added before the cells are worked out, since the frame is located by
    // counting back from where the hex grid's current cell stands afterwards.
    m_pHexGrid->AddBytes(bytes, length);
    m_pCharGrid->AddBytes(bytes, length);

    bool found = false;
    if (start >= 0 && end >= 0) {
        int row = static_cast<int>(m_pHexGrid->GetCurrentRow());
        // The cell before the current one holds the chunk's last byte; from column 1 that is the
        // end of the row above.
        int col = static_cast<int>(m_pHexGrid->GetCurrentColumn()) - 1;
        if (col < 1) {
            --row;
            col = kBytesPerRow;
        }
        int startRow = row, startCol = col, endRow = row, endCol = col;
        // The last byte has index length - 1, so byte i lies length - i - 1 cells back. For 12
        // bytes ending at row 3, column 6, a frame from 2 to 9 ends two cells back at column 4 and
        // starts nine cells back, in row 2 at column kBytesPerRow - 3.
        StepBack(startRow, startCol, length - start - 1);
        StepBack(endRow, endCol, length - end - 1);
        // A frame whose first or last cell would lie before row 1 is neither marked nor decoded,
        // and it does not replace the one in the frame grid.
        if (startRow >= 1 && startCol >= 1 && endRow >= 1 && endCol >= 1) {
            MarkFrameBytes(startRow, startCol, endRow, endCol);
            found = true;
        }
    }
    CString line;
    if (found)
        line = FrameStatusText(bytes, start, end);
    else if (start >= 0 && end == -1)
        line = Text(kTextStartOnly);
    else if (start == -1 && end >= 0)
        line = Text(kTextEndOnly);
    else if (start == -1 && end == -1)
        line = Text(kTextNoFrame);
    const bool logging = m_pLogCheck->isChecked();
    // Every chunk shown is logged while the box is ticked, with or without a frame. The dump goes
    // first and the status line follows below, so one entry is written in two steps; the tick is
    // read once so that both are written or neither.
    if (logging)
        AppendToLogFile(LocalTime("--------------- %y-%m-%d %H:%M:%S --------------\r\n") +
                        HexDumpText(bytes, length, kBytesPerRow));
    if (found) {
        // Clearing first removes the tail of a longer frame shown before. When no frame is found
        // the grid keeps the last one.
        m_pFrameGrid->ClearCellsData(1, 1, 3, 29);
        m_pFrameGrid->SetBytes(1, 1, bytes + start, end - start + 1);
    }
    AddStatusLine(line);
    if (logging)
        AppendToLogFile(line.str() + "\r\n\r\n");
}

// Colours the same cells in both grids, which relies on the two having received the same bytes and
// having equal columns. The first and last cells get a background and those between them a text
// colour.
void CRawTelemetryDataDlg::MarkFrameBytes(int startRow, int startCol, int endRow, int endCol)
{
    using namespace raw_telemetry_window;
    for (CHexDumpGrid* grid : {m_pHexGrid, m_pCharGrid}) {
        grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(startRow), static_cast<ROWCOL>(startCol)),
                            CGXStyle().SetInterior(kFrameStartColour));
        grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(endRow), static_cast<ROWCOL>(endCol)),
                            CGXStyle().SetInterior(kFrameEndColour));
        // The walk moves on before it tests, so the start cell is not restyled and the end cell
        // stops it. A frame of one byte stops at the first test and keeps the end colour, which
        // was set last.
        int row = startRow, col = startCol;
        while (true) {
            if (++col > kBytesPerRow) {
                col = 1;
                ++row;
            }
            if (row > endRow || (row == endRow && col >= endCol))
                break;
            grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)),
                                CGXStyle().SetTextColor(kFrameBodyColour));
        }
    }
}

void CRawTelemetryDataDlg::AddStatusLine(const CString& line)
{
    // The oldest line goes before a new one is added, so the list never exceeds kStatusLines.
    // takeItem hands the item over to the caller, which therefore has to delete it.
    if (m_pStatusList->count() > kStatusLines - 1)
        delete m_pStatusList->takeItem(0);
    m_pStatusList->addItem(kalvix::ui::ToQString(line));
}

std::vector<CString> CRawTelemetryDataDlg::GetStatusLines() const
{
    std::vector<CString> lines;
    for (int i = 0; i < m_pStatusList->count(); ++i)
        lines.push_back(kalvix::ui::ToCString(m_pStatusList->item(i)->text()));
    return lines;
}

CString CRawTelemetryDataDlg::GetLogFilePath()
{
    // The name is made at the first write and then kept, so later chunks go to the same file even
    // when the minute changes. ShowRawTelemetryWindow resets it on hiding.
    if (m_strLogFileName.IsEmpty())
        m_strLogFileName = CString(("Packet_Info " + raw_telemetry_window::LocalTime("%Y-%m-%d %H-%M") + ".txt").c_str());
    return m_strLogFolder + m_strLogFileName;
}

void CRawTelemetryDataDlg::AppendToLogFile(const std::string& text)
{
    // The file is opened for appending and closed again for each piece of text, so it is not held
    // open between chunks. If it cannot be opened the text is dropped and the display carries on.
    std::FILE* file = kalvix::afx::OpenStream(GetLogFilePath().GetString(), "ab");
    if (!file)
        return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}


void CRawTelemetryDataDlg::ShowTelemetryStatus(const CTelemetryStatus* status, const CString& runFileName)
{
    using namespace raw_telemetry_window;
    if (!status || m_bPaused)
        return;
    char text[64];
    auto put = [&](int column, const CString& value) {
        m_pInfoGrid->SetValueRange(CGXRange(1, static_cast<ROWCOL>(column)), value);
    };
    put(1, CString(std::to_string(status->GetSequenceId()).c_str()));
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(status->GetStatusWord()));
    put(2, CString(text));
    put(3, CString(std::to_string(status->Track().readingCount).c_str()));
    put(4, runFileName);
    const unsigned id = status->GetTransmitter();
    // The two low bytes of the transmitter's number are swapped for display: 0x1234 is shown as
    // 0x3412, that is 13330.
    put(5, CString(std::to_string(((id & 0xFF) << 8) | ((id >> 8) & 0xFF)).c_str()));
    put(6, CString(std::to_string(status->GetBadFrames()).c_str()));
    put(7, CString(std::to_string(status->GetBadRadioFrames()).c_str()));
    std::snprintf(text, sizeof text, "%ld/%ld", status->GetRadioCountFirst(), status->GetRadioCountSecond());
    put(8, CString(text));
    put(9, CString(std::to_string(status->GetLatePackets()).c_str()));
    const int state = status->GetPacketState();
    CString stateText;
    // A state outside 0 to 3 leaves the column empty and the row black; 1 to 3 turn the whole row
    // red.
    switch (state) {
    case 0: stateText = Text(kTextStateOk); break;
    case 1: stateText = Text(kTextStateChecksum); break;
    case 2: stateText = Text(kTextStateSequence); break;
    case 3: stateText = Text(kTextStateRejected); break;
    default: break;
    }
    put(10, stateText);
    const COLORREF colour = state >= 1 && state <= 3 ? RGB(255, 0, 0) : RGB(0, 0, 0);
    m_pInfoGrid->SetStyleRange(CGXRange(1, 1, 1, 10), CGXStyle().SetTextColor(colour));
}

void CRawTelemetryDataDlg::TogglePause()
{
    using namespace raw_telemetry_window;
    m_bPaused = !m_bPaused;
    // The button names what the next press will do, not the present state.
    m_pPauseButton->setText(kalvix::ui::ToQString(Text(m_bPaused ? kTextResume : kTextPause)));
}

void CRawTelemetryDataDlg::ToggleGrids()
{
    using namespace raw_telemetry_window;
    m_bGridsShown = !m_bGridsShown;
    m_pToggleButton->setText(kalvix::ui::ToQString(Text(m_bGridsShown ? kTextHideGrids : kTextShowGrids)));
    LayoutControls();
}

void CRawTelemetryDataDlg::ClearAll()
{
    using namespace raw_telemetry_window;
    struct SCleared { CGXGrid* grid; ROWCOL rows, cols; };
    const SCleared grids[] = {{m_pHexGrid, 10, kBytesPerRow}, {m_pCharGrid, 10, kBytesPerRow},
                              {m_pFrameGrid, 3, 29}, {m_pInfoGrid, 1, 10}};
    // Only the data cells are cleared, from row 1 on, so the info grid keeps its headings in row
    // 0. The log file is not touched.
    for (const SCleared& g : grids) {
        g.grid->SetValueRange(CGXRange(1, 1, g.rows, g.cols), CString());
        g.grid->SetStyleRange(CGXRange(1, 1, g.rows, g.cols), CGXStyle().SetInterior(kWhite));
    }
    m_pStatusList->clear();
}

namespace raw_telemetry_window {
QPointer<CRawTelemetryDataDlg>& TheWindow()
{
    // The one window shared by the functions below. QPointer turns null when the window is
    // deleted, for instance along with its parent, and the next show then creates a new one
    // instead of using a dead pointer.
    static QPointer<CRawTelemetryDataDlg> window;
    return window;
}
}  // namespace raw_telemetry_window

CRawTelemetryDataDlg* GetRawTelemetryWindow()
{
    return raw_telemetry_window::TheWindow().data();
}

int FeedRawTelemetryWindow(const unsigned char* bytes, int length, int start, int end)
{
    CRawTelemetryDataDlg* window = raw_telemetry_window::TheWindow();
    // Only a missing window refuses data. A hidden one still takes it, so its grids, list and log
    // go on while it is closed.
    if (window == nullptr)
        return 0;
    window->SetRawData(bytes, length);
    // A position has 16 bits and 0xFFFF is taken for "none", so a real one must be below 65535 to
    // arrive unchanged. The call is direct, and the chunk has been shown by the time this returns.
    const WPARAM low = start >= 0 ? static_cast<WPARAM>(start & 0xFFFF) : 0xFFFF;
    const WPARAM high = end >= 0 ? static_cast<WPARAM>(end & 0xFFFF) : 0xFFFF;
    window->OnInsertRawData(low | (high << 16));
    return 1;
}

int ShowRawTelemetryWindow(QWidget* parent, bool show)
{
    QPointer<CRawTelemetryDataDlg>& window = raw_telemetry_window::TheWindow();
    if (!show) {
        if (window) {
            window->hide();
            window->ResetLogFileName();
        }
        return 0;
    }
    if (!window) {
        window = new CRawTelemetryDataDlg(parent);
        window->setModal(false);
        window->EnsureInitialised();
        // Closing from inside the window takes the same route as hiding it from outside, so the
        // log's name is reset in both cases. The parent counts only when the window is created;
        // later calls ignore it.
        window->SetCloseHandler([] { ShowRawTelemetryWindow(nullptr, false); });
    }
    window->show();
    window->raise();
    return 1;
}
