/*
 * Leads the user through repeated surveys with timed alerts. Start waits the initial time and
 * OnTick shows the start alert; closing that alert calls OnAlertClosed, which begins the
 * stabilising period. The next two waits end in the stabilised and the survey complete alerts, and
 * closing the latter begins the next round. m_nStage tells which wait is running, and one timer,
 * set by Arm, serves them in turn. The stage changes leave memos in the current run.
 */
#include "kalvix/comms/ui/live/count_down_alerts_manager.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/message_box.h"

#include <algorithm>

namespace count_down_alerts {

constexpr unsigned kTextStartSurvey = 2437;
constexpr unsigned kTextStabilisingStarted = 1841;
constexpr unsigned kTextStabilised = 1842;
constexpr unsigned kTextSurveyComplete = 1843;
// COLORREF values (0x00BBGGRR).
constexpr unsigned kStabilisingColour = 0xFF0000;
// Blue and green full, red 0, which is cyan; read in RGB order the digits would suggest yellow.
constexpr unsigned kStabilisedColour = 0xFFFF00;
constexpr unsigned kSurveyCompleteColour = 0x00C800;
constexpr unsigned kAlertToneHz = 1000;
constexpr unsigned kAlertToneMs = 50;

CString CountDownText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

const CGlobalOptions* Options()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

}  // namespace count_down_alerts

CCountDownAlertsManager::CCountDownAlertsManager() = default;

CCountDownAlertsManager::~CCountDownAlertsManager()
{
    Stop();
}

// Widened before the multiplication so that a long period cannot overflow an int. Zero or negative
// seconds give one tick, so the wait still ends through OnTick.
int CCountDownAlertsManager::TicksForSeconds(int seconds)
{
    const long long ms = std::max<long long>(static_cast<long long>(seconds) * 1000, kTickMs);
    return static_cast<int>(ms / kTickMs);
}

bool CCountDownAlertsManager::IsTimerRunning() const
{
    return m_pTimer && m_pTimer->IsRunning();
}

// Restarts the wait from zero. The timer is made on first use and kept for later waits; its
// callback holds this object, which is why the destructor calls Stop.
void CCountDownAlertsManager::Arm(int seconds)
{
    m_nTicks = 0;
    m_nTicksToWait = TicksForSeconds(seconds);
    if (!m_pTimer) {
        m_pTimer = std::make_unique<CTimer>();
        m_pTimer->CreateTimerWindow(m_pTimerParent);
        m_pTimer->SetCallback([this](const STimerTick&) {
            OnTick();
            return 1;
        });
    }
    m_pTimer->SetInterval(kTickMs);
    m_pTimer->Start();
}

// Halts the ticks but keeps the timer and m_bActive, so that OnTick, which runs inside the timer's
// callback, can arm it again. Stop destroys the timer and ends the whole sequence.
void CCountDownAlertsManager::StopTimer()
{
    if (m_pTimer)
        m_pTimer->Stop();
}

void CCountDownAlertsManager::Stop()
{
    if (m_pTimer) {
        m_pTimer->Stop();
        m_pTimer->DestroyWindow();
        m_pTimer.reset();
    }
    m_bActive = false;
}

void CCountDownAlertsManager::Start()
{
    const CGlobalOptions* options = count_down_alerts::Options();
    if (options == nullptr)
        return;
    // Done before the option checks, so that a Start with alerts switched off still ends a
    // sequence under way.
    Stop();
    if (!options->GetAllowCountDownAlerts())
        return;
    if (options->GetAllowCountDownAlertsForTUSOnly() && !(m_host.isSurveyRunning && m_host.isSurveyRunning()))
        return;
    m_nStage = 0;
    Arm(options->GetCountDownInitialWaitTime());
    m_bActive = true;
}

void CCountDownAlertsManager::ShowAlert(const CString& text, bool dateTimePrefix, int countDownSeconds,
                                        bool showRemaining)
{
    if (m_host.showAlert)
        m_host.showAlert(text, dateTimePrefix, countDownSeconds, showRemaining);
    // The beep does not depend on the host's showAlert being set.
    const CGlobalOptions* options = count_down_alerts::Options();
    if (options != nullptr && options->GetBeepWhenCountDownAlertDisplays())
        Beep(count_down_alerts::kAlertToneHz, count_down_alerts::kAlertToneMs);
}

void CCountDownAlertsManager::OnTick()
{
    using namespace count_down_alerts;
    const CGlobalOptions* options = Options();
    if (!m_bActive || options == nullptr)
        return;
    // Counted before the comparison: a wait of 3 ticks ends on the third.
    if (++m_nTicks < m_nTicksToWait)
        return;
    StopTimer();
    switch (m_nStage) {
    case 0:
        // The stage stays 0 here; the sequence rests until OnAlertClosed moves it on.
        ShowAlert(CountDownText(kTextStartSurvey), false, options->GetAlertCountDownTime(), true);
        break;
    case 1:
        AddMemo(kTextStabilised, kStabilisedColour);
        ShowAlert(CountDownText(kTextStabilised), true, options->GetTUSStabilizedCountDownTime(), false);
        m_nStage = 2;
        Arm(options->GetTUSSurveyPeriod());
        break;
    default:
        AddMemo(kTextSurveyComplete, kSurveyCompleteColour);
        ShowAlert(CountDownText(kTextSurveyComplete) + " - " + CountDownText(kTextStartSurvey),
                  true, options->GetTUSSurveyCompleteCountDownTime(), true);
        // Back to 0 without a new wait, so closing this alert starts the next stabilising period
        // directly.
        m_nStage = 0;
        break;
    }
}

void CCountDownAlertsManager::OnAlertClosed()
{
    using namespace count_down_alerts;
    const CGlobalOptions* options = Options();
    // Closing the stabilised alert also comes here, but at stage 2 and is ignored, so the running
    // survey period is not disturbed.
    if (!m_bActive || m_nStage != 0 || options == nullptr)
        return;
    m_nStage = 1;
    AddMemo(kTextStabilisingStarted, kStabilisingColour);
    Arm(options->GetTUSStabilizingPeriod());
}

// Without a current run or a time range in it no memo is added, while the alerts carry on
// regardless.
void CCountDownAlertsManager::AddMemo(unsigned textId, unsigned colour)
{
    CVekfile* run = m_host.currentRun ? m_host.currentRun() : nullptr;
    if (run == nullptr)
        return;
    CMilliseconds start, end;
    if (!run->GetCombinedTimeRange(start, end, false))
        return;
    const CZoom& zoom = run->GetUserZoom();
    const double high = zoom.GetHighValue();
    const double low = zoom.GetLowValue();
    const double span = high - low;
    // Both points lie at the end time of the run: with a zoom from 0 to 100 one is at 90 and the
    // other at 50.
    CMemo memo(count_down_alerts::CountDownText(textId), end, high - 0.1 * span, end, low + span / 2, 1);
    memo.SetPointerStyle(1);
    memo.SetSymbol(nullptr);
    memo.m_bShowValue = 0;
    memo.SetColour(colour);
    run->AddMemo(memo);
    if (m_host.memosChanged)
        m_host.memosChanged();
}
