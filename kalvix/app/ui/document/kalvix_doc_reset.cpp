// The document and the logger's reset: the connected logger is reached,
// read, set up for its next run on the reset screen of its family and
// programmed, all on the user-interface thread inside its dialogs.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/comms/logger_calibration_records.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/comms_manager_link.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/reset_screen_nivo12.h"
#include "kalvix/comms/ui/reset/reset_screen_orbix2.h"
#include "kalvix/comms/ui/reset/reset_screen_quorlin.h"
#include "kalvix/comms/ui/reset/reset_screens.h"
#include "kalvix/comms/ui/reset/reset_screens_ambrel.h"
#include "kalvix/comms/ui/reset/reset_screens_polled.h"
#include "kalvix/comms/ui/reset/reset_screens_vek21.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/logger/ui/logger_reset_or_download_completed_dlg.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/options/global_options.h"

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
// The logger type that means "not known", and what stands in for it.
constexpr int kResetUnknownLoggerType = 27;
constexpr int kResetSimulatedFallbackType = 16;
constexpr int kResetSimulatedDefaultProbes = 6;
constexpr UINT kResetPassFailNotWrittenString = 1999;
// The logger object's transport code of a Bluetooth link.
constexpr int kResetBluetoothTransport = 1;

// The radio module settings of the logger being reset from the main
// window, read before its screen opens: every screen of the reset shows
// them behind its telemetry settings button, and the programming writes
// what the screen changed. Set only while ProgramConnectedLogger runs.
CRax21* g_resetRadioSettings = nullptr;
// The message reading that module gave (0 none), which its screen shows.
int g_resetRadioWarning = 0;
// What the radio receiver plugged in listens on (null: none): the first
// screen gives the module that channel and plan.
const CRax21* g_resetRadioPreset = nullptr;

struct SScopedResetRadioSettings
{
    SScopedResetRadioSettings(CRax21* settings, int warning, const CRax21* preset)
    {
        g_resetRadioSettings = settings;
        g_resetRadioWarning = warning;
        g_resetRadioPreset = preset;
    }
    ~SScopedResetRadioSettings()
    {
        g_resetRadioSettings = nullptr;
        g_resetRadioWarning = 0;
        g_resetRadioPreset = nullptr;
    }
    SScopedResetRadioSettings(const SScopedResetRadioSettings&) = delete;
    SScopedResetRadioSettings& operator=(const SScopedResetRadioSettings&) = delete;
};

// The screen is shown with the radio settings of the reset under way. What
// reading the logger's radio module found is told once: a screen shown again
// (another layout) does not repeat it. livePossible (-1 not given) says
// whether a live session may follow the reset over the logger's lead.
INT_PTR ShowResetScreenModal(CResetScreenDlg& screen, int livePossible, int modeFlag)
{
    screen.m_nModeFlag = modeFlag;
    if (livePossible >= 0)
        screen.m_bMode1Allowed = livePossible;
    // The receiver's channel is given to the module once: a screen shown
    // again keeps what the user chose on the one before.
    screen.PresetTelemetrySettings(g_resetRadioPreset);
    screen.AttachTelemetrySettings(g_resetRadioSettings);
    screen.m_nWarningStringId = g_resetRadioWarning;
    g_resetRadioWarning = 0;
    g_resetRadioPreset = nullptr;
    return screen.DoModal();
}

// The families whose screens may offer to follow the logger live over its
// lead afterwards; the CM and Ambrel screens decide that themselves.
bool ResetScreenTakesLivePossible(int loggerType)
{
    switch (loggerType) {
    case 2: case 3: case 7: case 11: case 18: return false;
    default: return true;
    }
}

CLogger* ResetScreenLogger(ICommsLink* link)
{
    CCommsManager* manager = link != nullptr ? link->GetCommsManager() : nullptr;
    return manager != nullptr ? manager->GetLogger() : nullptr;
}

// The first event of the parameters: its trigger quantity at the position
// (0 the first condition, 1 the second), or null.
const CTriggerQuantity* FirstEventCondition(const CResetParameters* parameters, int position)
{
    if (parameters == nullptr)
        return nullptr;
    const CTriggerDefinitions* first = parameters->GetTriggerProfile()->GetTriggerDefinitions(0);
    return first != nullptr ? first->GetTriggerQuantity(position) : nullptr;
}

struct SResetScreenChoice
{
    std::unique_ptr<CResetScreenDlg> screen;
    // Accepted only by IDOK; otherwise everything but IDCANCEL accepts.
    bool acceptedByOkOnly = true;
    EResetLiveInterval interval = EResetLiveInterval::zeroKept;
    // The screen offers no live session afterwards.
    bool neverLive = false;
    // The document itself copies what the screen edited into the logger
    // object, taken again after the port is set up once more.
    bool copiedIn = false;
};

// immediateStart: the options' "Vek21NoTrigger", which offers the start at
// once on the two-way family screens.
SResetScreenChoice ChooseResetScreen(int loggerType, ICommsLink* link, int immediateStart)
{
    SResetScreenChoice choice;
    switch (loggerType) {
    case 2:
    case 3:
    case 7:
        if (loggerType == 7)
            choice.screen = std::make_unique<CResetScreenMemvekXL>(nullptr, link);
        else
            choice.screen = std::make_unique<CResetScreenTVEK>(nullptr, link);
        choice.neverLive = true;
        choice.copiedIn = true;
        break;
    case 4:
    case 8:
    case 12:
    case 14: choice.screen = std::make_unique<CResetScreenDlg9000>(nullptr, link, kResetCableScreenTemplate); break;
    case 9: choice.screen = std::make_unique<CResetScreenVantrel11Dlg>(nullptr, link); break;
    case 10:
    {
        auto screen = std::make_unique<CResetScreenMultiVek21Dlg>(nullptr, link);
        screen->m_bImmediateStart = immediateStart;
        choice.screen = std::move(screen);
        choice.acceptedByOkOnly = false;
        choice.interval = EResetLiveInterval::zeroIsTwoSeconds;
        break;
    }
    case 11:
        choice.screen = std::make_unique<CResetScreenAmbrel>(nullptr, link);
        choice.neverLive = true;
        choice.copiedIn = true;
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
    case 19:
    case 24:
        // Built by the caller around the logger's oven pass/fail
        // parameters.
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
    // Outlives the screen that edits it.
    std::unique_ptr<COvenPassFailParameters> passFail;
    const int immediateStart = m_options != nullptr ? m_options->GetVek21NoTrigger() : 0;
    SResetScreenChoice choice = ChooseResetScreen(loggerType, link, immediateStart);
    // Beside a receiver session the reset talks through a manager of its
    // own and starts no live session, so the screen offers none.
    const int livePossible =
        ResetScreenTakesLivePossible(loggerType) ? (m_bResetBesideReceiverSession ? 0 : 1) : -1;
    INT_PTR result = IDCANCEL;
    if (loggerType == kResetTwoLayoutType) {
        // Two layouts of one screen: the user switches between them until
        // the screen ends for good (its close flag set).
        UINT layout = attributes != nullptr && attributes->GetTriggerOptionB() > 1 ? kResetSeveralEventsTemplate
                                                                                   : kResetRadioScreenTemplate;
        for (;;) {
            auto screen = std::make_unique<CResetScreenTVek21Dlg>(nullptr, link, layout);
            if (layout == kResetRadioScreenTemplate)
                screen->m_bImmediateStart = immediateStart;
            result = ShowResetScreenModal(*screen, livePossible, m_nResetScreenModeFlag);
            if (screen->m_bCloseFlag != 0) {
                choice.screen = std::move(screen);
                break;
            }
            layout = layout == kResetRadioScreenTemplate ? kResetSeveralEventsTemplate : kResetRadioScreenTemplate;
        }
        choice.acceptedByOkOnly = false;
        choice.interval = EResetLiveInterval::zeroIsTwoSeconds;
    } else if (IsLoggerType23Or25Or26(loggerType)) {
        // One screen, two layouts: the extended one first when the logger
        // holds several runs or events, or its first event has a second
        // condition; the screen ends without its close flag to switch.
        const CResetParameters* current = nullptr;
        if (CLogger* logger = ResetScreenLogger(link))
            current = logger->GetResetParameters();
        const CTriggerQuantity* second = FirstEventCondition(current, 1);
        int extended =
            attributes != nullptr && (attributes->GetTriggerOptionB() > 1 || attributes->GetTriggerOptionA() == 0);
        if (second != nullptr && second->GetDefinedFlag() != 0)
            extended = 1;
        // The simulated logger's screen follows only the events it holds.
        if (m_nResetScreenModeFlag == 1)
            extended = current != nullptr && current->GetTriggerProfile()->GetCount() > 1 ? 1 : 0;
        // A logger reached over Bluetooth may be followed live over that
        // link (logging mode 3) when a live session may follow at all.
        const CLogger* reached = ResetScreenLogger(link);
        const int liveOverBluetooth =
            livePossible == 1 && reached != nullptr && reached->GetTransportType() == kResetBluetoothTransport ? 1 : 0;
        for (;;) {
            auto screen = std::make_unique<CResetScreenQuorlinDlg>(nullptr, link);
            screen->m_bMultiEvent = extended;
            screen->m_bMode3Allowed = liveOverBluetooth;
            result = ShowResetScreenModal(*screen, livePossible, m_nResetScreenModeFlag);
            if (result != IDOK || screen->m_bCloseFlag != 0) {
                choice.screen = std::move(screen);
                break;
            }
            extended = extended ? 0 : 1;
        }
        choice.acceptedByOkOnly = true;
        choice.interval = EResetLiveInterval::zeroIsTwoSeconds;
    } else if (loggerType == 19 || loggerType == 24) {
        // The logger's oven pass/fail parameters travel through the screen:
        // read (defaults when they cannot be), edited, written back.
        CCommsManager* manager = link != nullptr ? link->GetCommsManager() : nullptr;
        // The defaults, in degrees Celsius, stand where the logger holds
        // none.
        COvenRecipe defaults;
        defaults.CreateDefaultAnalyses();
        defaults.ApplyTypeDefaults(1);
        passFail = std::make_unique<COvenPassFailParameters>(&defaults);
        ReadLoggerPassFailParameters(manager, passFail.get(), m_options);
        if (loggerType == 19)
            choice.screen = std::make_unique<CResetScreenMemvekOrbix2Dlg>(nullptr, link, passFail.get());
        else
            choice.screen = std::make_unique<CResetScreenAmbrel3>(nullptr, link, passFail.get());
        result = ShowResetScreenModal(*choice.screen, livePossible, m_nResetScreenModeFlag);
        if (result != IDCANCEL) {
            if (loggerType == 19) {
                int units = 0;
                CLogger* logger = ResetScreenLogger(link);
                // The simulated logger cannot be asked: it has one.
                if (m_nResetScreenModeFlag == 1)
                    units = 1;
                else if (logger == nullptr || !logger->GetNumberOfTIs(&units))
                    units = 0;
                answer.completion = units > 0 ? 1 : 0;
            }
            if (!WriteLoggerPassFailParameters(manager, passFail.get(), 1, m_options))
                ShowMessageBox(kResetPassFailNotWrittenString, MB_OK | MB_ICONEXCLAMATION);
        }
    } else if (choice.screen) {
        result = ShowResetScreenModal(*choice.screen, livePossible, m_nResetScreenModeFlag);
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
    if (choice.copiedIn && screen.GetResetParameters() != nullptr) {
        const CResetParameters edited = *screen.GetResetParameters();
        if (CCommsManager* manager = link != nullptr ? link->GetCommsManager() : nullptr) {
            manager->ConfigurePort();
            if (CLogger* logger = manager->GetLogger())
                logger->GetResetParameters()->CopyFrom(edited);
        }
    }
    const long long interval = screen.GetSampleInterval();
    if (choice.interval == EResetLiveInterval::zeroIsTwoSeconds)
        m_liveSampleInterval = interval == 0 ? kResetDefaultLiveIntervalMs : interval;
    else if (choice.interval == EResetLiveInterval::zeroKept)
        m_liveSampleInterval = interval;
    return answer;
}

int CKalvixDoc::ShowWizardResetScreen(ICommsLink* link)
{
    CLogger* logger = link != nullptr ? link->GetLoggerObject() : nullptr;
    if (logger == nullptr)
        return IDCANCEL;
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const SResetScreenAnswer answer = ShowResetScreen(attributes->GetLoggerType(), link, attributes);
    return answer.shown != 0 && answer.accepted != 0 ? IDOK : IDCANCEL;
}

int CKalvixDoc::ProgramConnectedLogger(CCommsManager* manager, CLogger* logger)
{
    CCommsManagerLink link(manager);
    QWidget* window = m_frame != nullptr ? m_frame->GetWindow() : nullptr;
    // The logger's radio module, when it has one that could be read.
    CRax21* readModule = nullptr;
    std::unique_ptr<CRax21> radioModule;
    int radioWarning = 0;
    // The settings of a radio receiver plugged in (or of the session's).
    std::unique_ptr<CRax21> receiver;
    {
        // The logger's state as it stands, read before the screen opens,
        // its radio module with the channel of a radio receiver plugged in.
        if (!m_bResetBesideReceiverSession)
            receiver.reset(ReadRadioReceiverSettings());
        else if (m_sessionReceiverSettings)
            receiver = std::make_unique<CRax21>(*m_sessionReceiverSettings);
        CResetLoggerProgressDlg reading(nullptr, &link, {.pageMode = false, .identifyOnly = true}, window);
        reading.m_ppRadioModule = &readModule;
        reading.m_bReadRadioModule = 1;
        reading.m_pRadioSettings = receiver.get();
        const INT_PTR read = reading.DoModal();
        radioModule.reset(readModule);
        if (read == IDCANCEL)
            return IDCANCEL;
        // What the reading found (the module unreadable, or on another
        // frequency plan than the receiver) is told on the screen.
        radioWarning = reading.m_iRadioModuleResult;
    }
    m_liveSampleInterval = 100;
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    // Back after downloading its runs first, the same logger is set up as
    // the user had chosen before the question.
    if (m_resetChoicesBeforeDownload) {
        if (attributes->GetIdentityString(0) == m_resetChoicesLogger)
            logger->GetResetParameters()->CopyFrom(*m_resetChoicesBeforeDownload);
        m_resetChoicesBeforeDownload.reset();
    }
    SResetScreenAnswer answer;
    {
        const kalvix_doc_reset::SScopedResetRadioSettings settings(radioModule.get(), radioWarning, receiver.get());
        answer = ShowResetScreen(attributes->GetLoggerType(), &link, attributes);
    }
    if (!answer.shown || !answer.accepted)
        return IDCANCEL;
    // The settings remember what the logger speaks: a live run laid out
    // from them later knows whether the logger tells its own intervals.
    logger->GetResetParameters()->SetProtocolType(logger->GetProtocolType());
    CResetLoggerProgressDlg programming(nullptr, &link, {.pageMode = false}, window);
    CRax21* written = radioModule.get();
    programming.m_ppRadioModule = &written;
    // Declined on the screen, the logger keeps its own mains rejection.
    programming.m_pChargeChoice = &answer.mainsAnswer;
    if (programming.DoModal() == IDCANCEL) {
        m_bDownloadBeforeReset = programming.m_bDownloadFirst != 0;
        if (m_bDownloadBeforeReset) {
            m_resetChoicesBeforeDownload = std::make_shared<CResetParameters>(*logger->GetResetParameters());
            m_resetChoicesLogger = attributes->GetIdentityString(0);
        }
        return IDCANCEL;
    }
    // The logger is asked to be unplugged only when it will send by radio
    // and still hangs on the USB lead.
    const int type = attributes->GetLoggerType();
    const int unplug = IsTelemetryLoggerType(type) &&
                       logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode() == 2 &&
                       logger->GetTransportType() == 0;
    // The dialog tells of the radio when the logger's own radio settings
    // were read.
    CLoggerResetOrDownloadCompletedDlg completed(nullptr, manager, 1, unplug, answer.completion,
                                                 radioModule ? 1 : 0);
    // The reset command follows a logger programmed to send live (beside a
    // receiver session it leaves that to the session): the dialog says so.
    const int sampling = logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode();
    if (!m_bResetBesideReceiverSession && (sampling == 1 || sampling == 3))
        completed.m_nLiveView = CLoggerResetOrDownloadCompletedDlg::kLiveOverItsLead;
    else if (!m_bResetBesideReceiverSession && sampling == 2)
        completed.m_nLiveView = CLoggerResetOrDownloadCompletedDlg::kLiveByRadio;
    completed.DoModal();
    return IDOK;
}

void CKalvixDoc::RunProfileWizard()
{
    CloseEditTools(TRUE, -1);
    std::unique_ptr<CProcessFile> file;
    if (m_options != nullptr && m_options->GetSpecifyOvenProductAndRecipeWhenDownloading())
        file = std::make_unique<CProcessFile>();
    SProfileWizardRequest request;
    request.processFile = file.get();
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    // A set-up without its oven is none.
    if (file && file->GetOven() == nullptr)
        file.reset();
    // The loggers are followed live as they were programmed, with the
    // set-up and calibration offsets the wizard chose.
    if (m_startLiveSessionAfterReset)
        m_startLiveSessionAfterReset(request.multipleLoggers, file.release(), request.setupName,
                                     request.correctionFile);
}

int CKalvixDoc::ResetSimulatedLogger(CCommsManager* manager)
{
    using namespace kalvix_doc_reset;
    manager->CreateLogger();
    manager->ConfigurePort();
    CLogger* logger = manager->GetLogger();
    if (logger == nullptr)
        return IDCANCEL;
    // The last-used type stands in for the logger that did not answer.
    int lastType = m_options != nullptr ? m_options->GetLastLoggerType() : kResetSimulatedFallbackType;
    if (lastType == kResetUnknownLoggerType)
        lastType = kResetSimulatedFallbackType;
    logger->SetOfflineLoggerType(1, lastType);
    logger->ReadLoggerDetails(CString());
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    int type = attributes->GetLoggerType();
    if (type == kResetUnknownLoggerType || type == 0)
        type = lastType;
    attributes->SetLoggerType(type);
    CResetParameters* parameters = logger->GetResetParameters();
    if (parameters->GetProbeProfile()->GetProbeCount() == 0) {
        int probes = m_options != nullptr ? m_options->GetDefaultNumberOfProbes() : 0;
        if (probes <= 0)
            probes = kResetSimulatedDefaultProbes;
        parameters->GetProbeProfile()->BuildDefaultProbes(probes, probes);
    }
    // The Quorlin screen opens on several events when the parameters hold
    // more than one, and the logger counts them.
    if (IsLoggerType23Or25Or26(type) && parameters->GetTriggerProfile()->GetCount() > 1)
        attributes->SetTriggerOptionB(parameters->GetTriggerProfile()->GetCount());
    CCommsManagerLink link(manager);
    SResetScreenAnswer answer;
    m_nResetScreenModeFlag = 1;
    answer = ShowResetScreen(type, &link, attributes);
    m_nResetScreenModeFlag = 0;
    if (!answer.shown || !answer.accepted) {
        logger->SetOfflineLoggerType(0, lastType);
        return IDCANCEL;
    }
    QWidget* window = m_frame != nullptr ? m_frame->GetWindow() : nullptr;
    CResetLoggerProgressDlg programming(nullptr, &link, {.pageMode = false}, window);
    programming.m_pChargeChoice = &answer.mainsAnswer;
    const INT_PTR result = programming.DoModal();
    // Programmed to be followed live now: the live run is set up as after
    // any reset, on the simulated logger.
    if (result == IDOK && answer.liveNow == 1) {
        m_bBusy = false;
        const int entriesBefore = GetEntryCount();
        StartRealTimeAfterReset(nullptr, CString(), false, CString(), true);
        RecordSessionThermocoupleUsage(entriesBefore);
    }
    logger->SetOfflineLoggerType(0, lastType);
    return result == IDOK ? IDOK : IDCANCEL;
}

bool CKalvixDoc::IsReceiverSessionActive() const
{
    const CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
    return IsRealTimeModeActive() && (logger == nullptr || logger->GetOperatingMode() == 1);
}

void CKalvixDoc::ResetLogger()
{
    // Asked to download the runs first, the logger is downloaded and the
    // reset starts again (once: asked again, the runs are downloaded and
    // the logger is left as it is).
    m_resetChoicesBeforeDownload.reset();
    for (int pass = 0; pass < 2; ++pass) {
        m_bDownloadBeforeReset = false;
        ResetLoggerOnce();
        if (!m_bDownloadBeforeReset)
            break;
        m_bDownloadBeforeReset = false;
        DownloadLogger();
    }
    m_resetChoicesBeforeDownload.reset();
}

void CKalvixDoc::ResetLoggerOnce()
{
    CloseEditTools(TRUE, -1);
    CCommsManager* manager = m_pCommsManager;
    if (m_frame == nullptr || manager == nullptr || m_bBusy)
        return;
    m_bBusy = true;
    // A receiver session goes on while another logger is reset: the reset
    // talks to it through a manager of its own and leaves the session's
    // logger object, its connection and its live runs alone; the receiver's
    // radio settings come from the receiver network, as the session keeps
    // the receiver itself.
    std::unique_ptr<CCommsManager> own;
    if (IsReceiverSessionActive()) {
        own = std::make_unique<CCommsManager>(0, manager->GetHost());
        manager = own.get();
        m_sessionReceiverSettings.reset();
        if (const CRadioReceiverNetwork* network = GetLiveReceiverNetwork();
            network != nullptr && network->GetReceiverCount() > 0) {
            const CRadioReceiver* first = network->GetReceiver(0);
            auto settings = std::make_shared<CRax21>();
            settings->m_nChannel = first->GetBand();
            settings->m_dBaseFrequency = first->GetBaseFrequency();
            settings->m_dChannelSpacing = first->GetFrequencyOffset();
            settings->m_nWordSetting = first->GetModule().m_nWordSetting;
            settings->m_nByteSetting = first->GetModuleSettingsByte();
            settings->m_nMode = 0;
            m_sessionReceiverSettings = std::move(settings);
        }
        m_bResetBesideReceiverSession = true;
        m_bBusy = false;
    }
    int programmed = IDCANCEL;
    m_bSimulatedResetRequested = false;
    if (CLogger* logger = ReachLoggerForDownload(manager, true, true))
        programmed = m_programConnectedLogger ? m_programConnectedLogger(manager, logger) : IDCANCEL;
    else if (m_bSimulatedResetRequested && !own) {
        // No logger answered and the user asked for a simulated one.
        m_bSimulatedResetRequested = false;
        ResetSimulatedLogger(manager);
        manager->DisconnectLogger();
        m_bBusy = false;
        return;
    }
    if (own) {
        m_bResetBesideReceiverSession = false;
        m_sessionReceiverSettings.reset();
        own->DisconnectLogger();
        // The session's connection is not the reset logger's: the runs are
        // downloaded once the session is over.
        m_bDownloadBeforeReset = false;
        return;
    }
    // A logger programmed to send over this connection while it records
    // (sampling modes 1 and 3) is followed live at once.
    CLogger* logger = manager->GetLogger();
    const int mode =
        logger != nullptr ? logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode() : 0;
    // The live run asks for its set-up as a downloaded run does; its
    // thermocouples count their use once the session is over.
    const int entriesBefore = GetEntryCount();
    if (programmed == IDOK && (mode == 1 || mode == 3)) {
        m_bBusy = false;
        StartRealTimeAfterReset(nullptr, CString(), false, CString(), true);
        RecordSessionThermocoupleUsage(entriesBefore);
    } else if (programmed == IDOK && mode == 2) {
        // Radio telemetry: heard through the receiver once unplugged.
        m_bBusy = false;
        StartLiveSessionWhenUnplugged(nullptr, CString(), CString(), true);
        RecordSessionThermocoupleUsage(entriesBefore);
    }
    // Cancelled or done, the logger is let go.
    manager->DisconnectLogger();
    m_bBusy = false;
}
