#pragma once
// The live window of radio telemetry: up to eight loggers side by side, each
// in a logger information panel (name, battery, internal temperature,
// frequency, sequence number, the count-down to its next packet and the
// share received, with a chart of received and missed packets), and above
// them the receiver network with each receiver's signal, reordered by
// dragging. The document's telemetry handlers feed it through the
// operations below; a one-second timer runs the count-downs.

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dialog.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CLoggerInfoMimic;
class CRadioReceiver;
class CRadioReceiverNetwork;
class CReceiverNetworkMimic;
class CTelemetryStatus;
class CTimer;
class CUnitsFormatter;
class CFont;
class QLabel;
class QPushButton;

// One shown logger.
class CRealTimeToolRax21Logger
{
public:
    // Not new only when the interval is above 2500 ms and now is less than
    // two whole seconds after the previous reading.
    bool IsNewReading(const COleDateTime& now) const;

    long long m_countdownMs = 0;
    long long m_intervalMs = 0;
    std::uint16_t m_nLoggerId = 0;
    std::string m_strName;
    int m_bPacketReceived = 0;
    COleDateTime m_lastShownReading{0.0};
    COleDateTime m_previousReading{0.0};
    // When its last packet came; overdue once the interval and half a
    // second have passed without one, until the next comes.
    COleDateTime m_lastHeard{0.0};
    int m_bOverdue = 0;
    unsigned char m_nWindowSize = 1;
    int m_bSilent = 0;
};

class CRealTimeToolRax21Dlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 3182, IDC_NETWORK = 4986, IDC_BEEP = 1813, IDC_NETWORK_CAPTION = 4998, IDC_NETWORK_LINE = 4984,
           IDC_LOGGERS_CAPTION = 1336, IDC_LOGGERS_LINE = 4985, IDC_SEPARATOR = 4752, IDC_HELP = 1465,
           IDC_CLOSE = 1, IDC_TOGGLE_NETWORK = 4997, IDC_CLOCK_PICTURE = 4988, IDC_CLOCK = 4989,
           ID_REMOVE_RECEIVER = 9999 };
    static constexpr int kMaxLoggers = 8;

    CRealTimeToolRax21Dlg(const CUnitsFormatter* units, CRadioReceiverNetwork* network, QWidget* parent = nullptr);
    ~CRealTimeToolRax21Dlg() override;

    BOOL OnInitDialog() override;

    // The operations of real-time mode.
    void ResetLoggers();
    void SetLoggerId(int index, std::uint16_t id);
    // The logger's index; a new one is appended while fewer than eight are
    // shown, else -1.
    int AddLogger(std::uint16_t id);
    void SetLoggerName(const CString& name, std::uint16_t id);
    void SetLoggerInterval(long long intervalMs, std::uint16_t id);
    // The logger fell silent (its panel marked, `text` in its footer) or is
    // heard again (the mark goes). Kept while the tool is hidden.
    void SetLoggerSilent(std::uint16_t id, bool silent, const CString& text);
    bool IsLoggerSilent(int index) const;
    int GetLoggerCount() const { return static_cast<int>(m_loggers.size()); }
    std::uint16_t GetLoggerId(int index) const;
    CString GetLoggerName(int index) const;
    long long GetLoggerInterval(int index) const;
    void UpdateLoggerStatus(CTelemetryStatus* status, bool redraw);
    // A receiver relayed a packet: its picture, and receivers silent for
    // longer than the time-out lose their signal.
    void UpdateReceiver(CRadioReceiver* receiver, int index, bool redraw);
    void AddReceiverMimic(const CRadioReceiver& receiver);
    void RebuildReceiverMimics();
    void RecalcLayout();
    // One tick of the one-second timer.
    void UpdateCountdowns();
    void MarkOverdue(CRealTimeToolRax21Logger& logger, CLoggerInfoMimic* panel);
    void ShowNextPacket(const CRealTimeToolRax21Logger& logger, CLoggerInfoMimic* panel);
    // The clock shows the time of day; it changes with the minute.
    void UpdateClock();
    // Opens or closes the receiver network area.
    void OnToggleNetwork();
    // Removes a receiver from the pictures and the network; the only one
    // stays.
    void RemoveReceiverAt(int index);
    // The dialog's close buttons hide it.
    void OnClose();
    // Called when the dialog hides itself (the document clears its
    // toolbar check) and for the service gesture that opens the raw
    // telemetry window.
    std::function<void()> m_onClosed;
    std::function<void()> m_showRawTelemetry;
    int m_bDiagnostics = 0;
    // The receiver time-out in seconds: twice the largest interval, at
    // least one second.
    int GetReceiverTimeoutSeconds() const;

    // The receiver pictures ask before a drag moves a receiver: a move that
    // would take an online master from its place is refused.
    int OnRequestMimicOrder(int from, int to) const;
    void OnMimicOrderChanged(int from, int to);
    // A panel's data-received button.
    void OnDataReceivedPressed(CLoggerInfoMimic* panel);

    CLoggerInfoMimic* GetPanel(int index) const;
    CReceiverNetworkMimic* GetNetworkMimic() const { return m_pNetworkMimic; }
    int GetFrequencyDecimals() const { return m_nFrequencyDecimals; }
    // The panels' texts: the battery level and the received share.
    static CString BatteryText(int level, int variant);
    static int ReceivedPercent(long received, long missed);

    int m_bNetworkMode = 1;
    int m_bNetworkExpanded = 1;
    // The clock and the receivers' silence: replaceable for tests.
    COleDateTime (*m_nowSource)() = nullptr;

private:
    COleDateTime Now() const;
    int FindLogger(std::uint16_t id) const;
    void ShowReceiverState(CRadioReceiver* receiver, int index, bool redraw);
    void SetNetworkMimicMode(int count);
    void OnReceiverRightClick(const QPoint& screen, int index);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Restored from the minimised state: laid out again.
    void changeEvent(QEvent* event) override;
    void reject() override;

    const CUnitsFormatter* m_pUnits;
    CRadioReceiverNetwork* m_pNetwork;
    CReceiverNetworkMimic* m_pNetworkMimic = nullptr;
    std::vector<CLoggerInfoMimic*> m_panels;
    std::vector<CRealTimeToolRax21Logger> m_loggers;
    std::unique_ptr<CFont> m_pBoldFont;
    std::unique_ptr<CFont> m_pNormalFont;
    std::unique_ptr<CTimer> m_pTimer;
    double m_dReceiverFrequency = 0.0;
    long long m_largestIntervalMs = 0;
    std::vector<std::uint16_t> m_acknowledged;
    int m_nFrequencyDecimals = 3;
    // When each receiver (by id) last relayed a packet.
    std::map<int, COleDateTime> m_receiverHeard;
    COleDateTime m_clockTime{0.0};
    int m_nReceiverToRemove = -1;
    QLabel* m_pClock = nullptr;
    QLabel* m_pClockPicture = nullptr;
    QPushButton* m_pToggleNetwork = nullptr;
};
