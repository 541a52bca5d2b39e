/*
 * Extends the reset wizard so that the same run also downloads the logger and sets up the run
 * created. It adds twenty-four pages, reusing the base class's helpers up to programming, and
 * ResetAndDownloadSequence refers to them by position, so both must change together. Kind 15, the
 * document's wizard, gets an introduction and instructions and handles a single logger; other
 * kinds may reset several. Process file and offsets can be chosen before the download, as paths in
 * shared strings, and again after it for the run itself. The download page reports a created run
 * through m_bRunFileCreated, on which the cancel question depends.
 */
#include "kalvix/wizard/ui/reset_and_download_wizard.h"

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/telemetry_mode_page.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_instructions_dlg.h"
#include "kalvix/wizard/ui/wizard_probe_labels_page.h"
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"
#include "platform/ui/message_box.h"

namespace reset_and_download_wizard {
constexpr int kDocumentKind = 15;
// Has to match the number of pages CreatePages adds, fillers included.
constexpr int kResetAndDownloadPages = 24;
// How the download page knows this wizard (its Next or Finish, its choice).
constexpr int kDownloadPageHost = 15;
constexpr UINT kIntroductionTitle = 2617;
constexpr UINT kIntroductionPicture = 3403;
constexpr UINT kInstructionsTitle = 1716;
constexpr UINT kInstructionsIntroduction = 1719;
constexpr UINT kFirstInstruction = 1720;
// The ids from the first to this one are loaded as an unbroken range, 1720 to 1723, giving four
// lines.
constexpr UINT kLastInstruction = 1723;
constexpr UINT kInstructionsPicture = 3077;
constexpr UINT kInstructionsPictureCaption = 1724;
constexpr UINT kCancelAfterDownload = 343;
} // namespace reset_and_download_wizard

// Gives the successors of each page from the state alone. For kind 15 with nothing offered the
// path is 23, 1, 2, 3 and so on to 9, 12, 16, 17, 18; for another kind with two devices and the
// multiple option it begins 15, 24, 1.
std::vector<std::pair<int, std::vector<int>>> ResetAndDownloadSequence(const SResetAndDownloadSequenceState& state)
{
    const bool document = state.wizardKind == reset_and_download_wizard::kDocumentKind;
    // The document's wizard never resets several loggers.
    const bool multiple = state.multipleLoggersOption && !document;
    // Page 24 is the start just for a multiple-logger run with two or more devices; a
    // single-logger wizard begins at the connect page even if several devices are known.
    const int start = multiple && state.bluetoothDevices > 1 ? 24 : 1;
    std::vector<std::pair<int, std::vector<int>>> next;
    if (document)
        next.push_back({23, {1}});
    if (multiple) {
        next.push_back({15, {start}});
        if (start == 24)
            next.push_back({24, {1}});
    }
    next.push_back({1, {2}});
    next.push_back({2, {3}});
    next.push_back({3, {4, 5, 6, 13}});
    next.push_back({4, {5, 6}});
    next.push_back({5, {7}});
    next.push_back({6, {7}});
    next.push_back({7, {8, 9}});
    next.push_back({8, {9}});
    next.push_back({13, {5, 14}});
    next.push_back({14, {5}});
    // After programming: the instructions come first on the document's
    // wizard only.
    const int instructions = document ? 16 : 17;
    // Pages 19 and 20 come between programming and the summary, 10 and 11 after the summary. The
    // summary's list keeps the same meaning by place in each branch: next logger, further set-up,
    // on to the download.
    if (state.offerProcessFile && state.correctionFactors) {
        next.push_back({9, {12, 19}});
        next.push_back({19, {20}});
        next.push_back({20, {12}});
        next.push_back({12, {start, 10, instructions}});
        next.push_back({10, {11}});
        next.push_back({11, {instructions}});
    } else if (state.offerProcessFile) {
        next.push_back({9, {12, 19}});
        next.push_back({19, {12}});
        next.push_back({12, {start, 10, instructions}});
        next.push_back({10, {instructions}});
    } else if (state.correctionFactors) {
        next.push_back({9, {12, 20}});
        next.push_back({20, {12}});
        next.push_back({12, {start, 11, instructions}});
        next.push_back({11, {instructions}});
    } else {
        next.push_back({9, {12, 12}});
        // With no set-up to offer, the middle entry repeats the instructions target so that the
        // list still has three entries.
        next.push_back({12, {start, instructions, instructions}});
    }
    if (document)
        next.push_back({16, {17}});
    next.push_back({17, {18}});
    if (state.offerProcessFile) {
        // After a download the run goes back to 17 for a further logger or on to the set-up of the
        // run, 21 and 22, as far as those are offered.
        next.push_back({18, {17, 21}});
        if (state.correctionFactors) {
            next.push_back({21, {22}});
            next.push_back({22, {}});
        } else {
            next.push_back({21, {}});
        }
    } else if (state.correctionFactors) {
        next.push_back({18, {17, 22}});
        next.push_back({22, {}});
    } else {
        // Just the way back for a further logger remains; CreatePages sets m_bFinishControl to 1
        // in this same case.
        next.push_back({18, {17}});
    }
    return next;
}

// ---- the introduction

CResetAndDownloadWizardIntroductionDlg::CResetAndDownloadWizardIntroductionDlg(CWizard* wizard, UINT pictureId)
    : CWizardDlgBase(IDD_RESET_AND_DOWNLOAD_INTRODUCTION, wizard), m_nPictureId(pictureId)
{
    m_nHelpId = IDD_RESET_AND_DOWNLOAD_INTRODUCTION;
}

CString CResetAndDownloadWizardIntroductionDlg::GetPageTitle()
{
    return LoadWizardString(reset_and_download_wizard::kIntroductionTitle);
}

// ---- the wizard

CResetAndDownloadWizard::CResetAndDownloadWizard(QWidget* parent, ICommsLink* comms, CGlobalOptions* options,
                                                 bool processSetupFeature, bool calibrationOffsetFeature)
    : CProfileWizard(parent, comms, options, processSetupFeature, calibrationOffsetFeature,
                     reset_and_download_wizard::kResetAndDownloadPages)
{
}

SResetAndDownloadSequenceState CResetAndDownloadWizard::GetResetAndDownloadState() const
{
    SResetAndDownloadSequenceState state;
    state.wizardKind = m_iWizardKind;
    state.multipleLoggersOption = m_bMultipleLoggersOption != 0;
    state.bluetoothDevices = static_cast<int>(m_bluetoothDevices.size());
    state.offerProcessFile = m_bOfferProcessFile != 0;
    state.correctionFactors = m_bCorrectionFactors != 0;
    return state;
}

int CResetAndDownloadWizard::CreatePages()
{
    using namespace reset_and_download_wizard;
    if (!PrepareLogger())
        return 0;
    ReadOptionFlags();
    // Replaces the value ReadOptionFlags has just set from the reset wizard's own option, so this
    // must stay after that call. The document's kind gets 0 whatever the options say.
    m_bMultipleLoggersOption = m_iWizardKind != kDocumentKind &&
                                       m_pOptions->GetAllowMultipleLoggerResetInResetAndDownloadWizard()
                                   ? 1
                                   : 0;
    const int picture = GetCommsPageResourceId();
    SetDefaultPicture(picture);
    const int kind = m_iWizardKind;

    // 1-9: as the reset wizard, up to programming.
    AddConnectAndIdentifyPages(picture);
    AddBatteryPage(kind);
    // Takes 16 and not the wizard's kind, as does the program page below through its default
    // argument, which also leaves the live view out.
    AddTelemetryPage(16, IDD_SELECT_TELEMETRY);
    AddProbePages();
    AddTriggerPage(kind);
    AddPage(new CWizardProbeLabelsDlg(this, m_pComms), IDD_WIZARD_PROBE_LABELS);
    AddProgramPage(picture);
    // 10-12: the run's set-up before the summary.
    AddProcessPage({.kind = kind, .filter = true, .multipleLoggers = true, .showBack = true, .editFlag = false});
    auto* offsets = new CWizardSelectCalibrationOffsetFile(this, 0, &m_strCalibrationOffsetFile);
    offsets->m_nWizardKind = kind;
    AddPage(offsets, IDD_WIZARD_SELECT_CALIBRATION_OFFSET);
    AddSummaryPage(kind);
    // 13-15: interface boards and the multiple-logger choice.
    AddInterfacePages();
    AddProbeCountPage();
    // 16: instructions; 17-18: the download.
    auto* instructions = new CWizardInstructionsDlg(this, &m_nTelemetryMode);
    instructions->m_nWizardKind = kind;
    // The lines and the picture in every kind; the opener's own title,
    // header and introduction from the document.
    for (UINT id = kFirstInstruction; id <= kLastInstruction; ++id)
        instructions->AddInstruction(LoadWizardString(id));
    instructions->m_bPicture = 1;
    instructions->m_nPictureId = kInstructionsPicture;
    instructions->m_strPictureCaption = LoadWizardString(kInstructionsPictureCaption);
    if (kind == kDocumentKind) {
        instructions->m_strTitle = LoadWizardString(kInstructionsTitle);
        instructions->SetHeaderText(instructions->m_strTitle, FALSE);
        instructions->m_strIntroduction = LoadWizardString(kInstructionsIntroduction);
    }
    AddPage(instructions, IDD_WIZARD_INSTRUCTIONS);
    auto* inform = new CWizardInformDownloadLogger(this, m_pComms, picture);
    // The inform and download pages share this index, so both refer to the same logger of the run.
    inform->m_pCurrentLogger = &m_nCurrentLoggerIndex;
    inform->m_pProbesPerLogger = &m_loggerProbeCounts;
    inform->m_pMultipleLoggers = &m_bMultipleLoggers;
    inform->m_pLoggerNames = &m_loggerNames;
    AddPage(inform, IDD_WIZARD_INFORM_DOWNLOAD);
    auto* download = new CDownloadLoggerProgressDlg(this, m_pComms, 1, 1, &m_bRunFileCreated, 0, picture, nullptr);
    download->m_pMergeArgument = &m_bContinueProbeNumbers;
    download->m_pMultiLogger = &m_bMultipleLoggers;
    download->m_pLoggerNames = &m_loggerNames;
    download->m_pCurrentLogger = &m_nCurrentLoggerIndex;
    // The page's reset-and-download host, whichever kind opened the wizard.
    download->m_nHostKind = kDownloadPageHost;
    // Decided once, from the devices PrepareLogger found. The list itself is still empty now; the
    // program page has its address and can fill it before the download.
    if (!m_bluetoothDevices.empty())
        download->m_pDeviceAddresses = &m_programmedLoggers;
    download->m_bFinishControl = !m_bOfferProcessFile && !m_bCorrectionFactors ? 1 : 0;
    AddPage(download, IDD_DOWNLOAD_PROGRESS);
    // 19-22: the set-up after the download, applied to the run last.
    AddProcessPage({.kind = kind, .first = false, .filter = true, .multipleLoggers = true, .ovenProductMode = false});
    auto* offsetsAfter = new CWizardSelectCalibrationOffsetFile(this, 0, &m_strCalibrationOffsetFile);
    offsetsAfter->m_nWizardKind = kind;
    // When no process page comes before it, this page follows programming, so Back is hidden.
    offsetsAfter->m_bHideBack = m_bOfferProcessFile ? 0 : 1;
    AddPage(offsetsAfter, IDD_WIZARD_SELECT_CALIBRATION_OFFSET);
    // Page 21 works on the run and not on a path: with fileOutput false the chosen file goes
    // through m_applySetUp, or m_removeSetUp takes it away. Finish is offered just when page 22
    // does not follow.
    AddProcessPage({.kind = kind,
                    .first = false,
                    .fileOutput = false,
                    .showBack = true,
                    .offerFinish = m_bCorrectionFactors == 0,
                    .editFlag = true,
                    .processFileMode = false});
    // Unlike pages 11 and 20 this one gets no string to write to, since the run already exists
    // when it is shown.
    auto* offsetsLast = new CWizardSelectCalibrationOffsetFile(this, 1, nullptr);
    offsetsLast->m_nWizardKind = kind;
    offsetsLast->m_bLastPage = 1;
    AddPage(offsetsLast, IDD_WIZARD_SELECT_CALIBRATION_OFFSET);
    // 23-24.
    AddPage(new CResetAndDownloadWizardIntroductionDlg(this, kind == kDocumentKind ? kIntroductionPicture
                                                                                   : static_cast<UINT>(picture)),
            kind == kDocumentKind ? IDD_RESET_AND_DOWNLOAD_INTRODUCTION : 0);
    // The Bluetooth page has to be number 24. For kinds other than 15 the introduction before it
    // is never shown and just holds position 23.
    AddBluetoothPage();
    return 1;
}

int CResetAndDownloadWizard::DefineSequence()
{
    return DeclareSequence(ResetAndDownloadSequence(GetResetAndDownloadState())) ? 1 : 0;
}

// Called by OnCancelWizard after the page has agreed. Before a run file exists it returns true
// without a question; afterwards just a Yes lets the cancel go on.
bool CResetAndDownloadWizard::ConfirmCancel()
{
    return !m_bRunFileCreated ||
           AfxMessageBox(LoadWizardString(reset_and_download_wizard::kCancelAfterDownload),
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}
