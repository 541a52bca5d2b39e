#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"

#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/ui/live/logger_info_mimic.h"
#include "kalvix/comms/ui/receiver_mimic.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rax21_tool {

constexpr unsigned kTextName = 877;
constexpr unsigned kTextBattery = 879;
constexpr unsigned kTextTemperature = 880;
constexpr unsigned kTextFrequency = 882;
constexpr unsigned kTextSequence = 884;
constexpr unsigned kTextNextPacket = 886;
constexpr unsigned kTextReceived = 39307;
constexpr unsigned kTextReceivedUnit = 1547;
constexpr unsigned kTextFooter = 890;
constexpr unsigned kTextBatteryVariant15 = 39308;
constexpr unsigned kTextBatteryError = 2454;
constexpr unsigned kPanelIds[] = {4987, 4990, 4991, 4992, 4993, 4994, 4995, 4996};
constexpr int kPanelWidth = 200;
constexpr int kPanelGap = 8;
constexpr int kNetworkHeight = 100;

CString Text(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// Whole seconds from a to b, rounded to the nearest second.
long long RoundedSeconds(const COleDateTime& from, const COleDateTime& to)
{
    return std::llround((static_cast<DATE>(to) - static_cast<DATE>(from)) * 86400.0);
}

}  // namespace rax21_tool

bool CRealTimeToolRax21Logger::IsNewReading(const COleDateTime& now) const
{
    if (static_cast<DATE>(m_previousReading) <= 0)
        return true;
    return !(m_intervalMs > 2500 && rax21_tool::RoundedSeconds(m_previousReading, now) < 2);
}

CRealTimeToolRax21Dlg::CRealTimeToolRax21Dlg(const CUnitsFormatter* units, CRadioReceiverNetwork* network,
                                             QWidget* parent)
    : CDialog(IDD, parent), m_pUnits(units), m_pNetwork(network)
{
    m_pNetworkMimic = new CReceiverNetworkMimic(this);
    AddControl(m_pNetworkMimic, IDC_NETWORK);
    auto* beep = new QCheckBox(QStringLiteral("Beep"), this);
    AddControl(beep, IDC_BEEP);
    for (unsigned id : rax21_tool::kPanelIds) {
        auto* panel = new CLoggerInfoMimic(this, static_cast<int>(id));
        AddControl(panel, static_cast<int>(id));
        m_panels.push_back(panel);
    }
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkRequestOrderMessage), [this](CWindowMessageEvent& e) {
        return static_cast<LRESULT>(OnRequestMimicOrder(static_cast<int>(e.m_wParam), static_cast<int>(e.m_lParam)));
    });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkOrderChangedMessage), [this](CWindowMessageEvent& e) {
        OnMimicOrderChanged(static_cast<int>(e.m_wParam), static_cast<int>(e.m_lParam));
        return static_cast<LRESULT>(0);
    });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kLoggerMimicDataButtonMessage),
                                [this](CWindowMessageEvent& e) {
                                    OnDataReceivedPressed(reinterpret_cast<CLoggerInfoMimic*>(e.m_wParam));
                                    return static_cast<LRESULT>(0);
                                });
    m_loggers.resize(1);
}

CRealTimeToolRax21Dlg::~CRealTimeToolRax21Dlg()
{
    if (m_pTimer)
        m_pTimer->Stop();
}

COleDateTime CRealTimeToolRax21Dlg::Now() const
{
    return m_nowSource ? m_nowSource() : COleDateTime::GetCurrentTime();
}

BOOL CRealTimeToolRax21Dlg::OnInitDialog()
{
    using namespace rax21_tool;
    CDialog::OnInitDialog();
    if (!m_pUnits)
        return FALSE;
    m_pBoldFont = std::make_unique<CFont>();
    m_pNormalFont = std::make_unique<CFont>();
    m_pBoldFont->CreateFont(10, 0, 0, 0, FW_BOLD, 0, 0, 0, GetUICharSet(), 0, 0, 0, FF_SWISS, "Arial");
    m_pNormalFont->CreateFont(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, GetUICharSet(), 0, 0, 0, FF_SWISS, "Arial");
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        CLoggerInfoMimic* panel = m_panels[i];
        panel->m_strHeaderLabel = Text(kTextName);
        panel->m_strRow1Label = Text(kTextBattery);
        panel->m_strRow2Label = Text(kTextTemperature);
        panel->m_strRow3Label = Text(kTextFrequency);
        panel->m_strRow4Label = Text(kTextSequence);
        panel->m_strRow5Label = Text(kTextNextPacket);
        panel->m_strRow6Label = Text(kTextReceived) + Text(kTextReceivedUnit);
        panel->m_strFooterLabel = Text(kTextFooter);
        panel->m_pFont = m_pNormalFont.get();
        panel->CreateStatusChart();
        panel->CreateDataButton();
        panel->setVisible(i == 0);
    }
    m_pTimer = std::make_unique<CTimer>();
    m_pTimer->CreateTimerWindow(this);
    m_pTimer->SetCallback([this](const STimerTick&) {
        if (isVisible())
            UpdateCountdowns();
        return 1;
    });
    m_pTimer->SetInterval(1000);
    m_pTimer->Start();
    RecalcLayout();
    return TRUE;
}

void CRealTimeToolRax21Dlg::ResetLoggers()
{
    m_pNetworkMimic->RemoveAllMimics();
    if (m_pNetwork && m_pNetwork->GetReceiverCount() > 0)
        RebuildReceiverMimics();
    m_loggers.assign(1, CRealTimeToolRax21Logger());
    for (CLoggerInfoMimic* panel : m_panels)
        panel->ClearValues();
    m_acknowledged.clear();
    RecalcLayout();
}

int CRealTimeToolRax21Dlg::FindLogger(std::uint16_t id) const
{
    for (std::size_t i = 0; i < m_loggers.size(); ++i)
        if (m_loggers[i].m_nLoggerId == id)
            return static_cast<int>(i);
    return -1;
}

void CRealTimeToolRax21Dlg::SetLoggerId(int index, std::uint16_t id)
{
    if (index >= 0 && index < GetLoggerCount())
        m_loggers[static_cast<std::size_t>(index)].m_nLoggerId = id;
}

int CRealTimeToolRax21Dlg::AddLogger(std::uint16_t id)
{
    const int found = FindLogger(id);
    if (found >= 0)
        return found;
    if (GetLoggerCount() >= kMaxLoggers)
        return -1;
    CRealTimeToolRax21Logger logger;
    logger.m_nLoggerId = id;
    m_loggers.push_back(logger);
    RecalcLayout();
    return GetLoggerCount() - 1;
}

void CRealTimeToolRax21Dlg::SetLoggerName(const CString& name, std::uint16_t id)
{
    const int index = FindLogger(id);
    if (index >= 0)
        m_loggers[static_cast<std::size_t>(index)].m_strName = name.str();
}

void CRealTimeToolRax21Dlg::SetLoggerInterval(long long intervalMs, std::uint16_t id)
{
    const int index = FindLogger(id);
    if (index < 0)
        return;
    CRealTimeToolRax21Logger& logger = m_loggers[static_cast<std::size_t>(index)];
    logger.m_intervalMs = logger.m_countdownMs = intervalMs;
    logger.m_bPacketReceived = 1;
    if (m_pTimer)
        m_pTimer->Start();
    UpdateCountdowns();
    m_largestIntervalMs = std::max(m_largestIntervalMs, intervalMs);
}

std::uint16_t CRealTimeToolRax21Dlg::GetLoggerId(int index) const
{
    return index >= 0 && index < GetLoggerCount() ? m_loggers[static_cast<std::size_t>(index)].m_nLoggerId : 0;
}

CString CRealTimeToolRax21Dlg::GetLoggerName(int index) const
{
    return index >= 0 && index < GetLoggerCount() ? CString(m_loggers[static_cast<std::size_t>(index)].m_strName.c_str())
                                                  : CString();
}

long long CRealTimeToolRax21Dlg::GetLoggerInterval(int index) const
{
    return index >= 0 && index < GetLoggerCount() ? m_loggers[static_cast<std::size_t>(index)].m_intervalMs : 0;
}

CLoggerInfoMimic* CRealTimeToolRax21Dlg::GetPanel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panels.size()) ? m_panels[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

CString CRealTimeToolRax21Dlg::BatteryText(int level, int variant)
{
    if (variant == 15)
        return rax21_tool::Text(rax21_tool::kTextBatteryVariant15);
    if (level >= 0 && level <= 100) {
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", level);
        return CString(text);
    }
    if (level >= -5 && level <= -2)
        return rax21_tool::Text(rax21_tool::kTextBatteryError);
    return CString();
}

int CRealTimeToolRax21Dlg::ReceivedPercent(long received, long missed)
{
    const long r = std::max(0L, received - 1);
    if (r == 0)
        return 0;
    double percent = r * 100.0 / static_cast<double>(missed + r);
    if (percent < 99)
        percent += 0.5;
    return static_cast<int>(std::min(percent, 100.0));
}

void CRealTimeToolRax21Dlg::UpdateLoggerStatus(CTelemetryStatus* status, bool redraw)
{
    if (!isVisible() || !m_pUnits || !status)
        return;
    const int index = FindLogger(status->GetTransmitter());
    CLoggerInfoMimic* panel = GetPanel(index);
    if (index < 0 || !panel)
        return;
    CRealTimeToolRax21Logger& logger = m_loggers[static_cast<std::size_t>(index)];
    const auto acknowledged = std::remove(m_acknowledged.begin(), m_acknowledged.end(), logger.m_nLoggerId);
    if (acknowledged != m_acknowledged.end()) {
        m_acknowledged.erase(acknowledged, m_acknowledged.end());
        status->ResetPacketCounts();
    }
    const int state = status->GetPacketState();
    const bool hasStatus = status->GetDisplayBit0() != 0;
    const bool hasReadings = status->GetDisplayBit1() != 0;
    if (m_bNetworkMode && state == 0 && hasReadings)
        if (auto* beep = GetDlgItemAs<QCheckBox>(IDC_BEEP); beep && beep->isChecked())
            Beep(1000, 50);
    logger.m_bPacketReceived = 1;
    const bool statusShown = hasStatus && state == 0;
    if (statusShown) {
        panel->SetNameValue(CString(logger.m_strName.c_str()));
        const int battery = status->GetBatteryLevel();
        panel->m_bRow1Warning = battery >= 0 && battery <= 26 ? 1 : 0;
        panel->SetBatteryValue(BatteryText(battery, status->Track().loggerType == 15 ? 15 : 0));
        int known = 0;
        const CDegreesC limit = status->GetTemperatureLimit(&known);
        const CDegreesC& temperature = status->GetInternalTemperature();
        panel->m_bRow2Warning = known && temperature.GetCelsius() > limit.GetCelsius() ? 1 : 0;
        panel->SetTemperatureValue(CString((m_pUnits->FormatDegreesC(temperature.GetCelsius()) +
                                            m_pUnits->GetTemperatureUnitText()).c_str()));
        logger.m_nWindowSize = status->GetWindowSize();
    }
    panel->SetFrequencyValue(m_dReceiverFrequency > 0
                                 ? CString(m_pUnits->FormatDouble(m_dReceiverFrequency, kNumPrecision,
                                                                  m_nFrequencyDecimals, 0).c_str())
                                 : CString());
    if (statusShown) {
        if (status->IsSequenceInWindow(status->GetSequenceId()))
            panel->SetSequenceValue(CString(std::to_string(status->GetSequenceId()).c_str()));
        if (!panel->m_bHeaderHighlighted) {
            for (CLoggerInfoMimic* other : m_panels)
                if (other->m_bHeaderHighlighted) {
                    other->m_bHeaderHighlighted = 0;
                    other->repaint();
                }
            panel->m_bHeaderHighlighted = GetLoggerCount() > 1 ? 1 : 0;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d%%",
                      ReceivedPercent(status->GetReceivedPackets(), status->GetMissedPackets()));
        panel->SetProgressValue(CString(text));
    }
    if (hasReadings) {
        const COleDateTime now = Now();
        const bool valid = state == 0;
        if (logger.IsNewReading(now)) {
            logger.m_lastShownReading = now;
            panel->ShowStatusMessage(CString(m_pUnits->FormatClockTime(now, false).c_str()), valid);
            logger.m_countdownMs = logger.m_intervalMs;
            panel->SetTimeValue(CString(m_pUnits->FormatTime(logger.m_countdownMs).c_str()), !redraw);
        } else {
            panel->ShowStatusMessage(CString(), valid);
        }
        logger.m_previousReading = now;
    }
    if (redraw)
        panel->repaint();
}

void CRealTimeToolRax21Dlg::UpdateCountdowns()
{
    if (GetLoggerCount() > static_cast<int>(m_panels.size()) || !m_pUnits)
        return;
    bool missed = false;
    const COleDateTime now = Now();
    for (int i = 0; i < GetLoggerCount(); ++i) {
        CRealTimeToolRax21Logger& logger = m_loggers[static_cast<std::size_t>(i)];
        CLoggerInfoMimic* panel = m_panels[static_cast<std::size_t>(i)];
        panel->SetTimeValue(CString(m_pUnits->FormatTime(logger.m_countdownMs).c_str()), true);
        if (logger.m_countdownMs <= 0)
            continue;
        if (static_cast<DATE>(logger.m_lastShownReading) > 0) {
            const long long elapsed = rax21_tool::RoundedSeconds(logger.m_lastShownReading, now) * 1000;
            if (logger.m_countdownMs == logger.m_intervalMs && elapsed > logger.m_intervalMs + 500 &&
                !logger.m_bPacketReceived) {
                panel->AddEmptyBars(logger.m_nWindowSize);
                missed = true;
            }
        }
        logger.m_countdownMs -= 1000;
        if (logger.m_countdownMs <= 0)
            logger.m_countdownMs = logger.m_intervalMs;
        logger.m_bPacketReceived = 0;
    }
    if (missed)
        for (int i = 0; i < m_pNetworkMimic->GetMimicCount(); ++i)
            if (CReceiverMimic* mimic = m_pNetworkMimic->GetMimic(i))
                mimic->SetStatusLevel(0);
}

int CRealTimeToolRax21Dlg::GetReceiverTimeoutSeconds() const
{
    const int seconds = static_cast<int>(2.0 * static_cast<double>(m_largestIntervalMs) / 1000.0 + 0.5);
    return std::max(seconds, 1);
}

void CRealTimeToolRax21Dlg::ShowReceiverState(CRadioReceiver* receiver, int index, bool redraw)
{
    CReceiverMimic* mimic = receiver ? m_pNetworkMimic->GetMimic(index) : nullptr;
    if (!mimic)
        return;
    mimic->m_bOffline = receiver->m_bOnline ? 0 : 1;
    mimic->SetStatusLevel(receiver->GetSignalPercent());
    if (redraw)
        mimic->repaint();
}

void CRealTimeToolRax21Dlg::UpdateReceiver(CRadioReceiver* receiver, int index, bool redraw)
{
    if (!receiver)
        return;
    const COleDateTime now = Now();
    m_receiverHeard[receiver->m_nReceiverId] = now;
    ShowReceiverState(receiver, index, redraw);
    if (m_largestIntervalMs <= 0 || !m_pNetwork)
        return;
    const int timeout = GetReceiverTimeoutSeconds();
    for (int i = 0; i < m_pNetwork->GetReceiverCount(); ++i) {
        CRadioReceiver* other = m_pNetwork->GetReceiver(i);
        if (!other || other == receiver || other->m_byRssi == 0)
            continue;
        const auto heard = m_receiverHeard.find(other->m_nReceiverId);
        if (heard == m_receiverHeard.end() || rax21_tool::RoundedSeconds(heard->second, now) <= timeout)
            continue;
        other->m_byRssi = 0;
        ShowReceiverState(other, i, redraw);
    }
}

void CRealTimeToolRax21Dlg::SetNetworkMimicMode(int count)
{
    m_pNetworkMimic->SetGap(0);
    m_pNetworkMimic->m_nFlags = count > 1 ? 0x07 : 0x04;
}

void CRealTimeToolRax21Dlg::AddReceiverMimic(const CRadioReceiver& receiver)
{
    const int count = m_pNetworkMimic->GetMimicCount();
    if (count == 1) {
        m_pNetworkMimic->GetMimic(0)->m_bChainLines = 1;
        m_pNetworkMimic->GetMimic(0)->m_bSelectable = 1;
    }
    auto* mimic = new CReceiverMimic(receiver.m_bMaster ? 0x1E : 0x1B, m_pNetworkMimic);
    mimic->m_nPosition = static_cast<BYTE>(count + 1);
    mimic->m_nReceiverId = static_cast<WORD>(receiver.m_nReceiverId);
    mimic->m_pDigitFont = m_pBoldFont.get();
    mimic->m_pTextFont = m_pNormalFont.get();
    mimic->m_bDraggable = 1;
    mimic->m_nXOffset = 6;
    mimic->m_bOffline = receiver.m_bOnline ? 0 : 1;
    if (count == 0) {
        mimic->m_bChainLines = 0;
        mimic->m_bSelectable = 0;
    }
    mimic->setGeometry(0, 0, 73, 95);
    m_pNetworkMimic->AddMimic(mimic);
    mimic->SetStatusLevel(receiver.GetSignalPercent());
    double frequency = 0;
    if (receiver.GetFrequency(&frequency))
        m_dReceiverFrequency = frequency;
    SetNetworkMimicMode(count + 1);
    m_pNetworkMimic->UpdateVisibleCount();
    RecalcLayout();
}

void CRealTimeToolRax21Dlg::RebuildReceiverMimics()
{
    m_pNetworkMimic->RemoveAllMimics();
    m_pNetworkMimic->SetGap(0);
    if (!m_pNetwork)
        return;
    for (int i = 0; i < m_pNetwork->GetReceiverCount(); ++i)
        if (CRadioReceiver* receiver = m_pNetwork->GetReceiver(i)) {
            receiver->m_byRssi = 0;
            AddReceiverMimic(*receiver);
        }
}

int CRealTimeToolRax21Dlg::OnRequestMimicOrder(int from, int to) const
{
    // As the receivers dialog: the online master keeps its place.
    return m_pNetwork != nullptr && m_pNetwork->CanMoveReceiver(from) && m_pNetwork->CanMoveReceiver(to) ? 1 : 0;
}

void CRealTimeToolRax21Dlg::OnMimicOrderChanged(int from, int to)
{
    if (m_pNetwork != nullptr)
        m_pNetwork->MoveReceiver(from, to, true);
}

void CRealTimeToolRax21Dlg::OnDataReceivedPressed(CLoggerInfoMimic* panel)
{
    if (!panel || GetLoggerCount() > static_cast<int>(m_panels.size()))
        return;
    for (int i = 0; i < GetLoggerCount(); ++i) {
        if (m_panels[static_cast<std::size_t>(i)] != panel)
            continue;
        const std::uint16_t id = m_loggers[static_cast<std::size_t>(i)].m_nLoggerId;
        if (std::find(m_acknowledged.begin(), m_acknowledged.end(), id) == m_acknowledged.end())
            m_acknowledged.push_back(id);
        panel->SetProgressValue("100%");
        panel->repaint();
        return;
    }
}

void CRealTimeToolRax21Dlg::RecalcLayout()
{
    using namespace rax21_tool;
    const int count = GetLoggerCount();
    const bool networkOpen = m_bNetworkMode && m_bNetworkExpanded;
    if (!m_bNetworkMode)
        m_bNetworkExpanded = 0;
    const int area = std::max(count * (kPanelWidth + kPanelGap) - kPanelGap, kPanelWidth);
    int top = 10;
    m_pNetworkMimic->setVisible(networkOpen);
    if (networkOpen) {
        m_pNetworkMimic->setGeometry(10, top, area, kNetworkHeight);
        top += kNetworkHeight + 10;
    }
    int height = 0;
    for (int i = 0; i < static_cast<int>(m_panels.size()); ++i) {
        CLoggerInfoMimic* panel = m_panels[static_cast<std::size_t>(i)];
        panel->m_bFullForm = !m_bNetworkMode || networkOpen ? 1 : 0;
        panel->m_bRow3Enabled = m_bNetworkMode ? 1 : 0;
        if (i == 0)
            height = panel->GetPreferredHeight();
        panel->setGeometry(10 + i * (kPanelWidth + kPanelGap), top, kPanelWidth, height);
        panel->setVisible(i < count);
    }
    if (QWidget* beep = GetDlgItem(IDC_BEEP)) {
        beep->setVisible(networkOpen);
        beep->setGeometry(10, top + height + 10, 120, 20);
    }
    resize(area + 20, top + height + 50);
}
