#include "kalvix/comms/ui/live/real_time_tool_dlg.h"

#include "grid/grid.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/real_time_control_bank.h"
#include "kalvix/controls/ui/real_time_led_control.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace real_time_tool {

constexpr unsigned kTextBatteryVariant15 = 39308;
constexpr unsigned kTextBatteryLow = 2455;
constexpr unsigned kTextBatteryCharging = 2454;
constexpr unsigned kTextStatistics = 2456;
constexpr unsigned kTextStateOk = 2457;
constexpr unsigned kTextStateChecksum = 2458;
constexpr unsigned kTextStateSequence = 1566;
constexpr unsigned kColumnTitles[] = {2400, 39309, 2450, 2451, 2452, 2453};
constexpr double kNotSet = std::numeric_limits<double>::max();

CString Text(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

CString Percent(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d %%", value);
    return CString(text);
}

}  // namespace real_time_tool

CRealTimeToolDlg::CRealTimeToolDlg(const CUnitsFormatter* units, QWidget* parent)
    : CDialog(IDD, parent), m_pUnits(units)
{
    auto* layout = new QVBoxLayout(this);
    m_pBank = new CRealTimeControlBank(this);
    m_pBank->setMinimumHeight(50);
    AddControl(m_pBank, IDC_BANK);
    layout->addWidget(m_pBank);
    auto* bars = new QHBoxLayout;
    m_pBattery = new CRealTimeLedBarControl(this);
    m_pMemory = new CRealTimeLedBarControl(this);
    m_pTemperature = new CRealTimeLedBarControl(this);
    AddControl(m_pBattery, IDC_BATTERY);
    AddControl(m_pMemory, IDC_MEMORY);
    AddControl(m_pTemperature, IDC_TEMPERATURE);
    for (CRealTimeLedBarControl* bar : {m_pTemperature, m_pBattery, m_pMemory}) {
        bar->setMinimumSize(100, 160);
        bars->addWidget(bar);
    }
    layout->addLayout(bars);
    m_pSequence = new CRealTimeLedControl(this);
    m_pSequence->setMinimumSize(120, 30);
    AddControl(m_pSequence, IDC_SEQUENCE);
    layout->addWidget(m_pSequence);
    m_pStatistics = new QLabel(this);
    AddControl(m_pStatistics, IDC_STATISTICS);
    layout->addWidget(m_pStatistics);
    m_pBeep = new QCheckBox(QStringLiteral("Beep"), this);
    AddControl(m_pBeep, IDC_BEEP);
    layout->addWidget(m_pBeep);
    m_pPacketList = new CGXGrid(this);
    m_pPacketList->setMinimumHeight(200);
    AddControl(m_pPacketList, IDC_PACKET_LIST);
    layout->addWidget(m_pPacketList);
}

CRealTimeToolDlg::~CRealTimeToolDlg()
{
    if (m_pBank)
        m_pBank->RemoveAllControls();
}

BOOL CRealTimeToolDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_pUnits)
        return FALSE;
    m_pBoldFont = std::make_unique<CFont>();
    m_pNormalFont = std::make_unique<CFont>();
    m_pBoldFont->CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, GetUICharSet(), 0, 0, 0, FF_SWISS, "Arial");
    m_pNormalFont->CreateFont(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, GetUICharSet(), 0, 0, 0, FF_SWISS, "Arial");
    m_pPacketList->Initialize();
    m_pPacketList->SetRowCount(kPacketRows);
    m_pPacketList->SetColCount(6);
    ResetPacketList();
    m_pSequence->SetFrameStyle(m_pSequence->GetFrameStyle() & ~CRealTimeLedControl::kFrameDoubleLine);
    m_pSequence->SetVerticalAlignment(1);
    const CString unit(m_pUnits->GetTemperatureUnitText().c_str());
    m_pTemperature->SetFrameStyle(1);
    m_pTemperature->SetFontMode(1);
    m_pTemperature->SetFont(m_pNormalFont.get());
    m_pTemperature->SetMinimum(-20);
    m_pTemperature->SetMaximum(110);
    m_pTemperature->m_bAcceptOutOfRange = 1;
    m_pTemperature->SetHorizontalAlignment(1);
    m_pTemperature->SetValue("0 " + unit, 0);
    m_pBattery->SetFrameStyle(1);
    m_pBattery->SetFontMode(1);
    m_pBattery->SetFont(m_pNormalFont.get());
    m_pBattery->SetHorizontalAlignment(1);
    m_pBattery->SetLowColour(RGB(255, 0, 0));
    m_pBattery->SetMiddleColour(RGB(255, 255, 0));
    m_pBattery->SetHighColour(RGB(0, 200, 0));
    m_pBattery->SetSingleColour(1);
    m_pBattery->SetAlarmLevel(27);
    m_pBattery->SetWarningLevel(16);
    m_pBattery->SetValue("0 %", 0);
    m_pMemory->SetFrameStyle(1);
    m_pMemory->SetFontMode(1);
    m_pMemory->SetFont(m_pNormalFont.get());
    m_pMemory->SetHorizontalAlignment(1);
    m_pMemory->SetValue("0 %", 0);
    RebuildProbeLeds(0);
    return TRUE;
}

void CRealTimeToolDlg::ResetPacketList()
{
    m_pPacketList->SetValueRange(CGXRange(1, 1, kPacketRows, 6), CString());
    for (int c = 0; c < 6; ++c)
        m_pPacketList->SetValueRange(CGXRange(0, static_cast<ROWCOL>(c + 1)),
                                     real_time_tool::Text(real_time_tool::kColumnTitles[c]));
    m_nPacketRows = 0;
}

void CRealTimeToolDlg::Reset()
{
    m_loggers.clear();
    ResetPacketList();
    m_bResetRequested = 1;
    m_pStatistics->setText(kalvix::ui::ToQString(CString()));
    RebuildProbeLeds(0);
}

void CRealTimeToolDlg::SetSingleLogger(int probeCount, long long intervalMs)
{
    m_loggers.clear();
    SRealTimeToolInfo info;
    info.intervalMs = intervalMs;
    info.probeCount = std::min(probeCount, kMaxProbes);
    m_loggers.push_back(info);
    m_nSelectedLogger = 0;
    RebuildProbeLeds(info.probeCount);
}

SRealTimeToolInfo* CRealTimeToolDlg::FindRecord(const CVekfile* run)
{
    const std::uint16_t id = run ? run->GetLoggerNumber() : m_nSelectedLogger;
    for (SRealTimeToolInfo& info : m_loggers)
        if (info.loggerId == id)
            return &info;
    return nullptr;
}

bool CRealTimeToolDlg::IsSelected(const CVekfile* run) const
{
    return run == nullptr || run->GetLoggerNumber() == m_nSelectedLogger;
}

void CRealTimeToolDlg::SetProbeCount(const CVekfile* run, int count)
{
    SRealTimeToolInfo* info = FindRecord(run);
    if (!info)
        return;
    info->probeCount = std::min(count, kMaxProbes);
    if (run)
        for (int i = 0; i < run->GetProbeCount(); ++i)
            if (const CProbeResult* probe = run->GetProbeResult(i))
                info->probeNumbers.push_back(probe->GetProbeNumber());
    if (IsSelected(run))
        RebuildProbeLeds(info->probeCount);
}

bool CRealTimeToolDlg::HasProbeCount(const CVekfile* run) const
{
    return const_cast<CRealTimeToolDlg*>(this)->FindRecord(run) &&
           const_cast<CRealTimeToolDlg*>(this)->FindRecord(run)->probeCount > 0;
}

void CRealTimeToolDlg::SetSampleInterval(const CVekfile* run, long long intervalMs, bool)
{
    if (SRealTimeToolInfo* info = FindRecord(run))
        info->intervalMs = intervalMs;
}

void CRealTimeToolDlg::RebuildProbeLeds(int count)
{
    m_pBank->hide();
    m_pBank->RemoveAllControls();
    const SRealTimeToolInfo* info = m_loggers.empty() ? nullptr : &m_loggers.front();
    CProbeColors colours;
    for (int p = 0; p < count; ++p) {
        auto* led = new CRealTimeLedEnhancedControl(m_pBank);
        led->resize(m_pBank->GetItemWidth(), m_pBank->GetItemHeight());
        const int number = info && p < static_cast<int>(info->probeNumbers.size())
                               ? info->probeNumbers[static_cast<std::size_t>(p)]
                               : p + 1;
        char label[16];
        std::snprintf(label, sizeof label, "#%d", number);
        led->SetLabel(CString(label));
        led->SetLabelColour(colours.GetProbeColour(number - 1, 0));
        led->SetLabelFont(m_pBoldFont.get());
        led->hide();
        m_pBank->AddControl(led);
    }
    m_pBank->UpdateVisibleCount();
    m_pBank->show();
}

CString CRealTimeToolDlg::BatteryText(int level, int variant, double& value)
{
    using namespace real_time_tool;
    value = 100;
    if (variant == 15)
        return Text(kTextBatteryVariant15);
    if (level >= 0) {
        value = level;
        return Percent(level);
    }
    if (level == -5)
        return Text(kTextBatteryLow);
    if (level >= -4 && level <= -2)
        return Text(kTextBatteryCharging);
    return CString("100 %");
}

int CRealTimeToolDlg::MissedPercent(long missed, long expected)
{
    if (missed <= 0)
        return 0;
    if (expected == 0)
        return 1;
    const long percent = static_cast<long>(static_cast<double>(missed) / static_cast<double>(expected) * 100.0);
    return static_cast<int>(std::min(100L, std::max(1L, percent)));
}

std::vector<int> CRealTimeToolDlg::MaskPositions(std::uint64_t mask, int readings)
{
    std::vector<int> positions;
    int p = -1;
    for (int i = 0; i < readings; ++i) {
        do
            ++p;
        while (p < kMaxProbes && !((mask >> p) & 1));
        if (p >= kMaxProbes)
            break;
        positions.push_back(p);
    }
    return positions;
}

void CRealTimeToolDlg::SetInternalTemperatureLimits(int type, int variant)
{
    double maximum = 70, alarm = 60, warning = 50;
    if (type == 10 || (type == 15 && variant != 15)) {
        maximum = 85;
        alarm = 75;
        warning = 65;
    } else if (type == 9 || (type == 15 && variant == 15)) {
        maximum = 115;
        alarm = 100;
        warning = 80;
    }
    if (m_dTemperatureLimit != 0)
        maximum = m_dTemperatureLimit;
    if (m_pTemperature->GetMaximum() != maximum)
        m_pTemperature->SetMaximum(maximum);
    if (m_pTemperature->GetAlarmLevel() != alarm)
        m_pTemperature->SetAlarmLevel(alarm);
    if (m_pTemperature->GetWarningLevel() != warning)
        m_pTemperature->SetWarningLevel(warning);
}

CString CRealTimeToolDlg::GetStatisticsText() const
{
    return kalvix::ui::ToCString(m_pStatistics->text());
}

int CRealTimeToolDlg::UpdateTelemetryStatus(const CVekfile* run, CTelemetryStatus* status)
{
    using namespace real_time_tool;
    const SRealTimeToolInfo* info = FindRecord(run);
    if (!info || !IsSelected(run))
        return 0;
    const long long interval = info->intervalMs;
    if (!isVisible()) {
        if (m_bResetRequested && status) {
            status->ResetPacketCounts();
            m_bResetRequested = 0;
        }
        return 0;
    }
    if (!status || !m_pUnits)
        return 1;
    const bool hasStatus = status->GetDisplayBit0() != 0;
    const bool hasReadings = status->GetDisplayBit1() != 0;
    const int state = status->GetPacketState();
    const int type = status->Track().loggerType;
    const int variant = 0;
    if (hasStatus && state == 0) {
        SetInternalTemperatureLimits(type, variant);
        double value = 0;
        const CString battery = BatteryText(status->GetBatteryLevel(), variant, value);
        m_pBattery->SetValue(battery, value);
        const int memory = std::max(status->GetMemoryUsed(), 0);
        m_pMemory->SetValue(Percent(memory), memory);
        const double celsius = status->GetInternalTemperature().GetCelsius();
        m_pTemperature->SetValue(CString((m_pUnits->FormatDegreesC(celsius) + " " +
                                          m_pUnits->GetTemperatureUnitText()).c_str()),
                                 celsius);
        m_pSequence->SetText(CString(std::to_string(status->GetSequenceId()).c_str()));
        m_bStatusInvalid = 0;
    } else {
        m_bStatusInvalid = 1;
    }
    if (state == 0 && hasReadings) {
        ++m_nBeepCounter;
        if (m_pBeep->isChecked()) {
            if (interval >= 2000) {
                Beep(1000, 50);
            } else if (interval > 0 && m_nBeepCounter >= 2000 / interval) {
                Beep(1000, 50);
                m_nBeepCounter = 0;
            }
        }
    }
    const long expected = std::max(0L, status->GetExpectedPackets() - 1);
    if (m_bResetRequested) {
        status->ResetPacketCounts();
        m_bResetRequested = 0;
    }
    const long missed = status->GetMissedPackets();
    char text[128];
    std::snprintf(text, sizeof text, LoadStringText(kTextStatistics).c_str(), static_cast<int>(missed),
                  static_cast<int>(expected), MissedPercent(missed, expected));
    m_pStatistics->setText(kalvix::ui::ToQString(CString(text)));
    if (hasReadings && !m_bListPaused)
        AddPacketRow(status->GetSequenceId(), status->GetInternalTemperature().GetCelsius(), status->GetStatusWord(),
                     status->GetRunIndex(), status->Track().readingCount, state);
    return 1;
}

void CRealTimeToolDlg::AddPacketRow(long sequence, double celsius, unsigned statusWord, int run, long readings,
                                    int state)
{
    using namespace real_time_tool;
    if (!m_pPacketList->isVisible())
        return;
    if (++m_nPacketRows > kPacketRows) {
        m_pPacketList->RemoveRows(1, 1);
        m_pPacketList->InsertRows(kPacketRows, 1);
        m_nPacketRows = kPacketRows;
    }
    const ROWCOL row = static_cast<ROWCOL>(m_nPacketRows);
    char word[16];
    std::snprintf(word, sizeof word, "0x%04x", statusWord);
    const CString values[] = {
        CString(std::to_string(sequence).c_str()),
        CString(m_pUnits ? m_pUnits->FormatDegreesC(celsius).c_str() : std::to_string(celsius).c_str()),
        CString(word),
        CString(std::to_string(run).c_str()),
        CString(std::to_string(readings).c_str()),
        Text(state == 0 ? kTextStateOk : state == 2 ? kTextStateSequence : kTextStateChecksum),
    };
    for (int c = 0; c < 6; ++c)
        m_pPacketList->SetValueRange(CGXRange(row, static_cast<ROWCOL>(c + 1)), values[c]);
    m_pPacketList->SetStyleRange(CGXRange(row, 1, row, 6),
                                 CGXStyle().SetTextColor(state != 0 ? RGB(255, 0, 0) : RGB(0, 0, 0)));
}

void CRealTimeToolDlg::TogglePause()
{
    m_bListPaused = !m_bListPaused;
}

int CRealTimeToolDlg::AddReadings(const CVekfile* run, const CLoggerDataPacket* packet)
{
    if (!IsSelected(run) || !isVisible() || !packet || !m_pUnits || m_bStatusInvalid ||
        packet->m_Readings.GetReadingCount() == 0)
        return 0;
    const int count = packet->m_Readings.GetReadingCount();
    const bool masked = packet->m_Header.GetReadingLayout() == CPacketHeader::kLayoutParallel;
    std::uint64_t mask = 0;
    if (masked && !packet->m_Header.m_ParallelData.empty()) {
        const _SParallelDataMask& entry = packet->m_Header.m_ParallelData.front();
        mask = static_cast<std::uint64_t>(entry.m_dwMaskHigh) << 32 | entry.m_dwMaskLow;
    }
    std::vector<int> positions;
    if (masked)
        positions = MaskPositions(mask, count);
    else
        for (int i = 0; i < count; ++i)
            positions.push_back(i);
    // The humidity probe (the run's last) is computed from the probe before
    // it and the run's reference probe, read from the same packet.
    int reference1Number = -1, reference2Number = -1;
    if (run && run->GetProbeCount() >= 2) {
        const CProbeResult* last = run->GetProbeResult(run->GetProbeCount() - 1);
        if (last && last->GetMeasurementType() == 3) {
            reference1Number = run->GetProbeResult(run->GetProbeCount() - 2)->GetProbeNumber();
            reference2Number = run->GetHumidityCompanionProbe();
        }
    }
    double reference1 = real_time_tool::kNotSet, reference2 = real_time_tool::kNotSet;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        double value = 0;
        packet->m_Readings.GetReading(static_cast<int>(i), &value);
        const int p = positions[i];
        const int number = p + 1;
        int type = 0;
        if (run) {
            const int index = run->FindProbeIndex(number);
            type = index >= 0 ? run->GetProbeMeasurementType(index) : 0;
        }
        if (number == reference1Number)
            reference1 = value;
        if (number == reference2Number)
            reference2 = value;
        ShowProbeReading(value, type, p, reference1, reference2);
    }
    return 1;
}

void CRealTimeToolDlg::ShowProbeReading(double value, int type, int position, double reference1, double reference2)
{
    CRealTimeLedEnhancedControl* led = m_pBank->GetControl(position);
    if (!led)
        return;
    std::string text;
    if (m_pUnits->GetSpecialValueText(value, text)) {
        led->SetText(CString(text.c_str()));
        return;
    }
    double shown = value;
    switch (type) {
    case 0: text = m_pUnits->FormatTemperature(value); break;
    case 3:
        text = m_pUnits->FormatHumidity(value, reference1, false, 0, reference2, false, 0);
        if (!m_pUnits->ParseDouble(text, shown))
            shown = value;
        break;
    case 5: text = m_pUnits->FormatVoltage(value); break;
    case 6: text = m_pUnits->FormatCurrent(value); break;
    default: return;
    }
    led->SetValue(CString(text.c_str()), shown);
}
