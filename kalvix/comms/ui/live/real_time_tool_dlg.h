#pragma once
// The live window of one logger's telemetry: one LED display per probe with
// the latest reading, bars for the battery, the memory use and the internal
// temperature, the latest sequence number, the missed-packet statistics and
// a list of the last ten packets. The document's telemetry handlers push
// every packet into it; it never talks to a logger itself.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFont;
class CGXGrid;
class CLoggerDataPacket;
class CRealTimeControlBank;
class CRealTimeLedBarControl;
class CRealTimeLedControl;
class CTelemetryStatus;
class CUnitsFormatter;
class CVekfile;
class QCheckBox;
class QLabel;

// One logger of real-time mode.
struct SRealTimeToolInfo
{
    std::uint16_t loggerId = 0;
    int intervalPending = 0;
    long long intervalMs = 0;
    int probeCount = 0;
    std::vector<int> probeNumbers;
    int correction = 0;
};

class CRealTimeToolDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 1587, IDC_SEQUENCE = 3511, IDC_STATISTICS = 3510, IDC_MEMORY = 2219, IDC_TEMPERATURE = 2217,
           IDC_BATTERY = 2218, IDC_PACKET_LIST = 2176, IDC_BEEP = 1813, IDC_BANK = 9999 };
    static constexpr int kMaxProbes = 20;
    static constexpr int kPacketRows = 10;

    CRealTimeToolDlg(const CUnitsFormatter* units, QWidget* parent = nullptr);
    ~CRealTimeToolDlg() override;

    BOOL OnInitDialog() override;

    // Operations of real-time mode.
    void Reset();
    void SetSingleLogger(int probeCount, long long intervalMs);
    void SetMaxInternalTemperature(double celsius) { m_dTemperatureLimit = celsius; }
    void SetProbeCount(const CVekfile* run, int count);
    bool HasProbeCount(const CVekfile* run) const;
    void SetSampleInterval(const CVekfile* run, long long intervalMs, bool force);
    int UpdateTelemetryStatus(const CVekfile* run, CTelemetryStatus* status);
    int AddReadings(const CVekfile* run, const CLoggerDataPacket* packet);
    void TogglePause();
    void RequestStatisticsReset() { m_bResetRequested = 1; }

    CRealTimeControlBank* GetBank() const { return m_pBank; }
    CRealTimeLedBarControl* GetBatteryBar() const { return m_pBattery; }
    CRealTimeLedBarControl* GetMemoryBar() const { return m_pMemory; }
    CRealTimeLedBarControl* GetTemperatureBar() const { return m_pTemperature; }
    CRealTimeLedControl* GetSequenceDisplay() const { return m_pSequence; }
    CGXGrid* GetPacketList() const { return m_pPacketList; }
    int GetPacketRows() const { return m_nPacketRows; }
    CString GetStatisticsText() const;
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
    bool IsSelected(const CVekfile* run) const;
    void RebuildProbeLeds(int count);
    void ResetPacketList();
    void AddPacketRow(long sequence, double celsius, unsigned statusWord, int run, long readings, int state);
    void ShowProbeReading(double value, int type, int position, double reference1, double reference2);

    const CUnitsFormatter* m_pUnits;
    CRealTimeLedControl* m_pSequence = nullptr;
    QLabel* m_pStatistics = nullptr;
    CRealTimeLedBarControl* m_pMemory = nullptr;
    CRealTimeLedBarControl* m_pTemperature = nullptr;
    CRealTimeLedBarControl* m_pBattery = nullptr;
    CRealTimeControlBank* m_pBank = nullptr;
    CGXGrid* m_pPacketList = nullptr;
    QCheckBox* m_pBeep = nullptr;
    std::unique_ptr<CFont> m_pBoldFont;
    std::unique_ptr<CFont> m_pNormalFont;
    int m_nPacketRows = 0;
    int m_bListPaused = 0;
    int m_nBeepCounter = 1;
    double m_dTemperatureLimit = 0.0;
    int m_bResetRequested = 0;
    int m_bStatusInvalid = 0;
    std::uint16_t m_nSelectedLogger = 0;
    std::vector<SRealTimeToolInfo> m_loggers;
};
