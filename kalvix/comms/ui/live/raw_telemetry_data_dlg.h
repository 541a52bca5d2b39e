#pragma once
// The raw telemetry window, a service aid for radio telemetry: every chunk of
// bytes the protocol read from the receiver while looking for a telemetry
// frame is shown as a hexadecimal and a character dump with the frame found
// in it highlighted, the frame shown on its own and decoded, a one-line
// status of each chunk kept in a short list, and the logger's telemetry
// status in a row. On request every chunk is appended to a log file in the
// program folder. The document owns the window and feeds it.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <string>
#include <vector>

class CGXGrid;
class CHexDumpGrid;
class CTelemetryStatus;
class QCheckBox;
class QListWidget;
class QPushButton;

// Sent by the document after SetRawData: wParam holds the frame's start
// index in its low 16 bits and its end index in its high 16 bits (0xFFFF:
// not found).
inline constexpr const char* kRawTelemetryInsertMessage = "RawTelemetryDataDlg: OnInsertRawTelemData";

class CRawTelemetryDataDlg : public CDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 3184,
        IDC_FRAME_GRID = 590,
        IDC_HEX_GRID = 591,
        IDC_LOG_CHECK = 1792,
        IDC_PAUSE = 4999,
        IDC_CHAR_GRID = 5000,
        IDC_INFO_GRID = 5002,
        IDC_STATUS_LIST = 5003,
        IDC_TOGGLE_GRIDS = 5064,
        IDC_CLEAR = 1000,
    };
    // Chunks of this size or more are not shown.
    static constexpr int kMaxChunk = 200;
    static constexpr int kBytesPerRow = 20;
    static constexpr int kStatusLines = 6;

    explicit CRawTelemetryDataDlg(QWidget* parent = nullptr);
    ~CRawTelemetryDataDlg() override;

    BOOL OnInitDialog() override;
    // Close and Escape: the owner hides the window (without one it hides
    // itself).
    void OnCancel() override;
    void SetCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }

    // Keeps a copy of the chunk for the next insert message.
    void SetRawData(const unsigned char* bytes, int length);
    // The insert message's work on the kept chunk.
    LRESULT OnInsertRawData(WPARAM wParam);
    // Shows a chunk with the indexes of the frame found in it (-1: none).
    void ShowRawData(const unsigned char* bytes, int length, int start, int end);
    void ShowTelemetryStatus(const CTelemetryStatus* status, const CString& runFileName);

    void TogglePause();
    bool IsPaused() const { return m_bPaused != 0; }
    void ToggleGrids();
    bool AreGridsShown() const { return m_bGridsShown != 0; }
    void ClearAll();
    // A new log file name is taken with the next write (the document calls
    // it each time it hides the window).
    void ResetLogFileName() { m_strLogFileName.Empty(); }
    CString GetLogFilePath();

    CHexDumpGrid* GetHexGrid() const { return m_pHexGrid; }
    CHexDumpGrid* GetCharGrid() const { return m_pCharGrid; }
    CHexDumpGrid* GetFrameGrid() const { return m_pFrameGrid; }
    CGXGrid* GetInfoGrid() const { return m_pInfoGrid; }
    std::vector<CString> GetStatusLines() const;

    // The status line of a chunk: what was found and, for a frame, what it
    // holds.
    static CString FrameStatusText(const unsigned char* bytes, int start, int end);
    // Each byte as "%2.2X ", a line end after every 20 bytes and after the
    // last.
    static std::string HexDumpText(const unsigned char* bytes, int length, int bytesPerLine);

private:
    void InitGrids();
    void LayoutControls();
    void AddStatusLine(const CString& line);
    void AppendToLogFile(const std::string& text);
    void MarkFrameBytes(int startRow, int startCol, int endRow, int endCol);

    int m_bPaused = 0;
    QCheckBox* m_pLogCheck = nullptr;
    QListWidget* m_pStatusList = nullptr;
    CHexDumpGrid* m_pHexGrid = nullptr;
    CHexDumpGrid* m_pCharGrid = nullptr;
    CHexDumpGrid* m_pFrameGrid = nullptr;
    CGXGrid* m_pInfoGrid = nullptr;
    std::vector<unsigned char> m_chunk;
    int m_bGridsShown = 1;
    CString m_strLogFolder;
    CString m_strLogFileName;
    QPushButton* m_pClearButton = nullptr;
    QPushButton* m_pPauseButton = nullptr;
    QPushButton* m_pToggleButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    std::function<void()> m_onClose;
};

// The one raw telemetry window of the program, made on first use as a
// modeless child of the parent and shown or hidden (a hidden window takes a
// new log file name when it is shown again). 1 when shown.
int ShowRawTelemetryWindow(QWidget* parent, bool show);
CRawTelemetryDataDlg* GetRawTelemetryWindow();
// A telemetry frame for the window, shown or hidden (it logs either way);
// 0 when there is no window yet.
int FeedRawTelemetryWindow(const unsigned char* bytes, int length, int start, int end);
