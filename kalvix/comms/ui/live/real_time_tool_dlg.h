#pragma once
// The live window of one logger's telemetry: one LED display per probe with
// the latest reading, bars for the battery, the memory use and the internal
// temperature, the latest sequence number, the missed-packet statistics, a
// reception graph and a list of the last ten packets. With several loggers
// live a combo box picks the one shown. The document's telemetry handlers
// push every packet into it; it never talks to a logger itself.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFont;
class CGRealTimeBarGraph;
class CGXGrid;
class CMultipleLoggerComboBox;
class CLoggerDataPacket;
class CRealTimeControlBank;
class CRealTimeLedBarControl;
class CRealTimeLedControl;
class CTelemetryStatus;
class CUnitsFormatter;
class CVekfile;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// One logger of real-time mode.
struct SRealTimeToolInfo
{
    std::uint16_t loggerId = 0;
    int intervalPending = 0;
    long long intervalMs = 0;
    int probeCount = 0;
    std::vector<int> probeNumbers;
    int correction = 0;
    // Since when the logger is not heard; empty while it is.
    CString silence;
};

class CRealTimeToolDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 1587, IDC_SEQUENCE = 3511, IDC_STATISTICS = 3510, IDC_MEMORY = 2219, IDC_TEMPERATURE = 2217,
           IDC_BATTERY = 2218, IDC_PACKET_LIST = 2176, IDC_BEEP = 1813, IDC_BANK = 9999, IDC_CORRECTION1 = 3556,
           IDC_CORRECTION2 = 3557, IDC_TYPE1 = 3521, IDC_TYPE2 = 3520, IDC_RESET = 2808, IDC_PAUSE = 2865,
           IDC_GRAPH_FRAME = 3512, IDC_GRAPH = 3513, IDC_LAYOUT = 4751, IDC_HIDE = 3538, IDC_LOGGERS = 10000,
           IDC_STATISTICS_CAPTION = 3519, IDC_HELP = 1465 };
    static constexpr int kMaxProbes = 20;
    static constexpr int kPacketRows = 10;

    CRealTimeToolDlg(const CUnitsFormatter* units, QWidget* parent = nullptr);
    ~CRealTimeToolDlg() override;

    BOOL OnInitDialog() override;

    // Operations of real-time mode.
    void Reset();
    void SetSingleLogger(int probeCount, long long intervalMs);
    void SetMaxInternalTemperature(double celsius) { m_dTemperatureLimit = celsius; }
    void ShowTypeLabels(bool show);
    void SetProbeCount(const CVekfile* run, int count);
    bool HasProbeCount(const CVekfile* run) const;
    void SetSampleInterval(const CVekfile* run, long long intervalMs, bool force);
    bool HasSampleInterval(const CVekfile* run) const;
    void SetIntervalPending(const CVekfile* run, bool pending);
    bool IsIntervalPending(const CVekfile* run) const;
    // The correction marks show while the shown logger's run is corrected.
    void SetCorrectionFlag(const CVekfile* run, int flag);
    int GetCorrectionFlag(const CVekfile* run) const;
    int UpdateTelemetryStatus(const CVekfile* run, CTelemetryStatus* status);
    // The logger of the run is not heard (text: since when) or is heard
    // again: the window says so above its graph while that logger is shown.
    void SetLoggerSilent(const CVekfile* run, bool silent, const CString& text);
    bool IsLoggerSilent(const CVekfile* run) const;
    CString GetSilenceText() const;
    int AddReadings(const CVekfile* run, const CLoggerDataPacket* packet);
    void EndRealTimeMode();
    bool IsPauseButtonVisible() const;
    // The multi-logger table from a run and the members of its set.
    void RebuildLoggerList(const CVekfile* run);
    // The next paint rebuilds the table from the program's current run.
    void RequestLoggerListRebuild() { m_bRebuildPending = 1; update(); }
    bool IsLoggerListRebuildPending() const { return m_bRebuildPending != 0; }
    // The combo box's logger becomes the one shown.
    void OnLoggerSelected();
    // The buttons: pause or resume the list, reset the statistics at the
    // next status, switch between the compact and the full layout.
    void TogglePause();
    void RequestStatisticsReset();
    void ToggleLayout();
    bool IsCompactLayout() const { return m_bCompactLayout != 0; }
    // The graph's mode for a packet's origin, logger type and interval.
    static int GraphModeFor(bool newPacket, int type, long long intervalMs, int current);

    CRealTimeControlBank* GetBank() const { return m_pBank; }
    CRealTimeLedBarControl* GetBatteryBar() const { return m_pBattery; }
    CRealTimeLedBarControl* GetMemoryBar() const { return m_pMemory; }
    CRealTimeLedBarControl* GetTemperatureBar() const { return m_pTemperature; }
    CRealTimeLedControl* GetSequenceDisplay() const { return m_pSequence; }
    CGXGrid* GetPacketList() const { return m_pPacketList; }
    CGRealTimeBarGraph* GetGraph() const { return m_pGraph; }
    CMultipleLoggerComboBox* GetLoggerCombo() const { return m_pLoggers; }
    std::uint16_t GetSelectedLogger() const { return m_nSelectedLogger; }
    int GetLoggerCount() const { return static_cast<int>(m_loggers.size()); }
    // The points the graph was given and the modes it was set to (the
    // graph draws on its own thread; these are what it was told).
    long GetGraphPoints() const { return m_nGraphPoints; }
    int GetGraphMode() const { return m_nGraphMode; }
    int GetPacketRows() const { return m_nPacketRows; }
    int GetBeepCounter() const { return m_nBeepCounter; }

    // The temperature bar's scale and zones for a logger type and variant.
    void SetInternalTemperatureLimits(int type, int variant);
    // The battery bar's text and value for a level.
    static CString BatteryText(int level, int variant, double& value);
    // The share of expected packets missed, in percent.
    static int MissedPercent(long missed, long expected);
    // The LED positions of a probe mask: the set bits among the first 20.
    static std::vector<int> MaskPositions(std::uint64_t mask, int readings);

private:
    SRealTimeToolInfo* FindRecord(const CVekfile* run);
    const SRealTimeToolInfo* FindRecord(const CVekfile* run) const;
    const SRealTimeToolInfo* SelectedRecord() const;
    bool IsSelected(const CVekfile* run) const;
    void RebuildProbeLeds(int count);
    void ResetDisplays();
    void ResetPacketList();
    void ClearLoggerCombo();
    void ApplyLayout();
    void SetGraphMode(bool newPacket, int type, long long intervalMs);
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void RebuildPendingLoggerList();
    void hideEvent(QHideEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void AddPacketRow(long sequence, double celsius, unsigned statusWord, int run, long readings, int state);
    void ShowProbeReading(double value, int type, int position, double reference1, double reference2);
    void ShowSilence();

    const CUnitsFormatter* m_pUnits;
    CRealTimeLedControl* m_pSequence = nullptr;
    QLabel* m_pStatistics = nullptr;
    QLabel* m_pSilence = nullptr;
    CRealTimeLedBarControl* m_pMemory = nullptr;
    CRealTimeLedBarControl* m_pTemperature = nullptr;
    CRealTimeLedBarControl* m_pBattery = nullptr;
    CRealTimeControlBank* m_pBank = nullptr;
    CGXGrid* m_pPacketList = nullptr;
    QCheckBox* m_pBeep = nullptr;
    QLabel* m_pCorrectionMarks[2] = {nullptr, nullptr};
    QLabel* m_pTypeLabels[2] = {nullptr, nullptr};
    QLabel* m_pStatisticsCaption = nullptr;
    // The bars' captions of the full layout (above) and of the compact one
    // (beside the digits).
    QLabel* m_pFullCaptions[3] = {nullptr, nullptr, nullptr};
    QLabel* m_pCompactCaptions[3] = {nullptr, nullptr, nullptr};
    QWidget* m_pGraphFrame = nullptr;
    CGRealTimeBarGraph* m_pGraph = nullptr;
    CMultipleLoggerComboBox* m_pLoggers = nullptr;
    QPushButton* m_pPause = nullptr;
    QPushButton* m_pReset = nullptr;
    QPushButton* m_pLayout = nullptr;
    std::unique_ptr<CFont> m_pBoldFont;
    std::unique_ptr<CFont> m_pNormalFont;
    std::unique_ptr<CFont> m_pComboFont;
    int m_nPacketRows = 0;
    int m_bListPaused = 0;
    int m_nBeepCounter = 1;
    double m_dTemperatureLimit = 0.0;
    int m_bResetRequested = 0;
    int m_bStatusInvalid = 0;
    int m_bCompactLayout = 0;
    int m_bRebuildPending = 0;
    long m_nGraphPoints = 0;
    int m_nGraphMode = 1;
    std::uint16_t m_nSelectedLogger = 0;
    std::vector<SRealTimeToolInfo> m_loggers;
};
