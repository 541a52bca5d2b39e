// The document and the logger's reset: the connected logger is reached,
// read, set up for its next run on the reset screen of its family and
// programmed, all on the user-interface thread inside its dialogs.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/comms_manager_link.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/reset_screen_nivo12.h"
#include "kalvix/comms/ui/reset/reset_screens.h"
#include "kalvix/comms/ui/reset/reset_screens_ambrel.h"
#include "kalvix/comms/ui/reset/reset_screens_vek21.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"

#include <memory>

namespace kalvix_doc_reset {
namespace {

// How a screen's sample interval becomes the live sample interval.
enum class EResetLiveInterval
{
    unchanged,   // the screen gives none: the interval before it stays
    zeroKept,    // taken as the screen gives it
    zeroIsTwoSeconds,  // a zero interval becomes 2000 ms
};

constexpr long long kResetDefaultLiveIntervalMs = 2000;
constexpr UINT kResetCableScreenTemplate = 267;
constexpr UINT kResetRadioScreenTemplate = 3070;
constexpr UINT kResetNivoScreenTemplate = 3305;
constexpr UINT kResetSeveralEventsTemplate = 3071;
constexpr int kResetTwoLayoutType = 15;

struct SResetScreenChoice
{
    std::unique_ptr<CResetScreenDlg> screen;
    // Accepted only by IDOK; otherwise everything but IDCANCEL accepts.
    bool acceptedByOkOnly = true;
    EResetLiveInterval interval = EResetLiveInterval::zeroKept;
    // The screen offers no live session afterwards.
    bool neverLive = false;
};

SResetScreenChoice ChooseResetScreen(int loggerType, ICommsLink* link)
{
    SResetScreenChoice choice;
    switch (loggerType) {
    case 4:
    case 8:
    case 12:
    case 14: choice.screen = std::make_unique<CResetScreenDlg9000>(nullptr, link, kResetCableScreenTemplate); break;
    case 9: choice.screen = std::make_unique<CResetScreenVantrel11Dlg>(nullptr, link); break;
    case 10:
        choice.screen = std::make_unique<CResetScreenMultiVek21Dlg>(nullptr, link);
        choice.acceptedByOkOnly = false;
        choice.interval = EResetLiveInterval::zeroIsTwoSeconds;
        break;
    case 11:
        choice.screen = std::make_unique<CResetScreenAmbrel>(nullptr, link);
        choice.neverLive = true;
        break;
    case 16:
    case 17:
    case 20:
        choice.screen = std::make_unique<CResetScreenVantrel21Dlg>(
            nullptr, link, loggerType == 16 ? kResetRadioScreenTemplate : kResetCableScreenTemplate);
        choice.acceptedByOkOnly = false;
        choice.interval = EResetLiveInterval::zeroIsTwoSeconds;
        break;
    case 18:
        choice.screen = std::make_unique<CResetScreenAmbrel2>(nullptr, link);
        choice.interval = EResetLiveInterval::zeroIsTwoSeconds;
        break;
    case 21:
        choice.screen = std::make_unique<CResetScreenTVek6Dlg>(nullptr, link);
        choice.acceptedByOkOnly = false;
        break;
    case 22:
        choice.screen = std::make_unique<CResetScreenNivo12Dlg>(nullptr, link, kResetNivoScreenTemplate);
        choice.acceptedByOkOnly = false;
        choice.interval = EResetLiveInterval::unchanged;
        break;
    default: break;
    }
    return choice;
}

} // namespace
} // namespace kalvix_doc_reset

CKalvixDoc::SResetScreenAnswer CKalvixDoc::ShowResetScreen(int loggerType, ICommsLink* link,
                                                           const CLoggerAttributes* attributes)
{
    using namespace kalvix_doc_reset;
    SResetScreenAnswer answer;
    SResetScreenChoice choice = ChooseResetScreen(loggerType, link);
    INT_PTR result = IDCANCEL;
    if (loggerType == kResetTwoLayoutType) {
        // Two layouts of one screen: the user switches between them until
        // the screen ends for good (its close flag set).
        UINT layout = attributes != nullptr && attributes->GetTriggerOptionB() > 1 ? kResetSeveralEventsTemplate
                                                                                   : kResetRadioScreenTemplate;
        for (;;) {
            auto screen = std::make_unique<CResetScreenTVek21Dlg>(nullptr, link, layout);
            result = screen->DoModal();
            if (screen->m_bCloseFlag != 0) {
                choice.screen = std::move(screen);
                break;
            }
            layout = layout == kResetRadioScreenTemplate ? kResetSeveralEventsTemplate : kResetRadioScreenTemplate;
        }
        choice.acceptedByOkOnly = false;
        choice.interval = EResetLiveInterval::zeroIsTwoSeconds;
    } else if (choice.screen) {
        result = choice.screen->DoModal();
    }
    if (!choice.screen)
        return answer;
    answer.shown = 1;
    answer.accepted = choice.acceptedByOkOnly ? result == IDOK : result != IDCANCEL;
    if (!answer.accepted)
        return answer;
    CResetScreenDlg& screen = *choice.screen;
    if (!choice.neverLive) {
        answer.liveNow = screen.m_bLiveAfterReset;
        answer.liveLater = screen.m_bRadioAfterReset;
    }
    answer.mainsAnswer = screen.m_bApplyMainsRejection;
    const long long interval = screen.GetSampleInterval();
    if (choice.interval == EResetLiveInterval::zeroIsTwoSeconds)
        m_liveSampleInterval = interval == 0 ? kResetDefaultLiveIntervalMs : interval;
    else if (choice.interval == EResetLiveInterval::zeroKept)
        m_liveSampleInterval = interval;
    return answer;
}

int CKalvixDoc::ProgramConnectedLogger(CCommsManager* manager, CLogger* logger)
{
    CCommsManagerLink link(manager);
    QWidget* window = m_frame != nullptr ? m_frame->GetWindow() : nullptr;
    {
        // The logger's state as it stands, read before the screen opens.
        CResetLoggerProgressDlg reading(nullptr, &link, {.pageMode = false, .identifyOnly = true}, window);
        if (reading.DoModal() == IDCANCEL)
            return IDCANCEL;
    }
    m_liveSampleInterval = 100;
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const SResetScreenAnswer answer = ShowResetScreen(attributes->GetLoggerType(), &link, attributes);
    if (!answer.shown || !answer.accepted)
        return IDCANCEL;
    CResetLoggerProgressDlg programming(nullptr, &link, {.pageMode = false}, window);
    return programming.DoModal() == IDCANCEL ? IDCANCEL : IDOK;
}

void CKalvixDoc::ResetLogger()
{
    CloseEditTools(TRUE, -1);
    CCommsManager* manager = m_pCommsManager;
    if (m_frame == nullptr || manager == nullptr || m_bBusy)
        return;
    m_bBusy = true;
    if (CLogger* logger = ReachLoggerForDownload(manager, true, true)) {
        if (m_programConnectedLogger)
            m_programConnectedLogger(manager, logger);
        else
            ProgramConnectedLogger(manager, logger);
    }
    // Cancelled or done, the logger is let go.
    manager->DisconnectLogger();
    m_bBusy = false;
}
