/*
 * Readies a logger for an operator-mode run and later creates the run its data is downloaded into.
 * On entry the programming page fits the wizard's set-up to the connected logger, stores the
 * result in the logger object and passes the recording duration and logger type to the wizard, and
 * then lets the base page carry on. The page after it reads the interval and trigger back through
 * the logger link and turns them into a short text and a list of steps. The download request page
 * creates a run as it is left forward and cancels the wizard if that fails.
 */
#include "kalvix/workflows/ui/operator_mode_logger_pages.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"
#include "platform/afx/datetime.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <initializer_list>

namespace operator_mode_logger_pages {
namespace {
constexpr UINT kOperatorInformResetTitle = 831;
constexpr UINT kResetSummaryStandardHeader = 347;
constexpr UINT kOperatorInformResetLead = 41650;
constexpr UINT kOperatorInformResetIntoOven = 1759;
constexpr UINT kOperatorInformResetAfterRun = 1760;
// Sizes both the bullet list made in CreateBulletList and the array of texts in OnPrepareLayout,
// which are matched by index.
constexpr int kOperatorInformResetSteps = 4;
constexpr int kOperatorInformResetMaxGap = 25;
constexpr int kOperatorType7Logger = 7;
} // namespace
} // namespace operator_mode_logger_pages

COperatorModeWizardResetLoggerProgressDlg::COperatorModeWizardResetLoggerProgressDlg(COperatorModeWizard* wizard,
                                                                                     ICommsLink* comms, int pictureId)
    : CResetLoggerProgressDlg(wizard, comms, {.pictureId = pictureId}), m_pOwner(wizard)
{
}

// Returns 0 without reaching the base page when entered backwards, while programming is running,
// or when the logger object or the set-up is missing. The steps build on one another: probe
// counts, enabled probes, interval, duration, and last the set-up written to the logger.
int COperatorModeWizardResetLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    if (!forward || IsRunning())
        return 0;
    CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr;
    COperatorModeWizardOptions* settings = m_pOwner != nullptr ? m_pOwner->GetOperatorOptions() : nullptr;
    CResetParameters* setup = settings != nullptr ? settings->GetResetParameters() : nullptr;
    if (logger == nullptr || setup == nullptr)
        return 0;
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    // Set for these five types before the attributes are passed to the duration calculation below.
    if (type == 15 || type == 16 || type == 21 || type == 23 || type == 26) {
        attributes->SetTriggerOptionA(1);
        attributes->SetTriggerOptionB(1);
    }
    // This is the interval the set-up asks for. The one used is settled further down, once the
    // number of enabled probes is known.
    const long long asked = OperatorSetupSampleInterval(*setup->GetSampleProfile());
    CResetParameters* own = logger->GetResetParameters();
    // The probe counts of the two profiles are fitted first, because the enabled probes are worked
    // out from both profiles just below.
    if (type == operator_mode_logger_pages::kOperatorType7Logger) {
        const bool transducer = m_pOwner->m_bTransducerPages != 0;
        FitType7ProbeCounts(*own->GetProbeProfile(), *setup->GetProbeProfile(), transducer);
        if (transducer)
            settings->m_extendedSetupDone = 1;
    }
    // Filled in by OperatorEnabledProbes and handed on as 0 or 1 when the interval is fitted.
    bool humidity = false;
    const std::vector<bool> enabled =
        OperatorEnabledProbes(*own->GetProbeProfile(), *setup->GetProbeProfile(), &humidity);
    // Counts the probes in use, not the size of the list: true, false, true, true gives 3.
    const int enabledCount = static_cast<int>(std::count(enabled.begin(), enabled.end(), true));
    // Within what this logger can sample at with these probes.
    m_sampleIntervalMs = CResetScreenDlg::FitSampleInterval(asked, type, enabledCount, humidity ? 1 : 0);
    // Worked out from the fitted interval rather than the one asked for, so it has to follow the
    // fitting.
    CMilliseconds longest;
    GetLoggerMaximumRecordingDuration(longest, own->GetProbeProfile(), *attributes, enabledCount,
                                      CMilliseconds(m_sampleIntervalMs), 1);
    // m_pOwner needs no test here: the set-up was obtained through it, and a null set-up has
    // already returned.
    m_pOwner->SetRecordingDuration(longest);
    m_pOwner->m_nLoggerType = type;
    // What the programming writes: the set-up fitted to this logger.
    ApplyOperatorSetup(*own, *setup, type, m_sampleIntervalMs, COleDateTime::GetCurrentTime());
    // The base comes last, when the logger's own reset parameters already hold the fitted set-up.
    return CResetLoggerProgressDlg::OnEnterPage(forward);
}

COperatorModeWizardInformLoggerReset::COperatorModeWizardInformLoggerReset(CWizard* wizard,
                                                                           ICommsLink* comms, int pictureId)
    : CWizardInformLoggerReset(wizard, comms, kInstalledFamily, pictureId), m_pLink(comms)
{
    m_nWizardKind = kOperatorModeWizardKind;
}

CString COperatorModeWizardInformLoggerReset::GetPageTitle()
{
    return OperatorModeText(operator_mode_logger_pages::kOperatorInformResetTitle, "Logger Ready");
}

BOOL COperatorModeWizardInformLoggerReset::OnInitDialog()
{
    CWizardInformLoggerReset::OnInitDialog();
    // The summary's place holds the instruction text; the summary's other
    // groups are not used here.
    if (auto* text = qobject_cast<QLabel*>(GetDlgItem(IDC_RESET_SUMMARY_PLACEHOLDER))) {
        text->setWordWrap(true);
        text->show();
    }
    for (int id : kResetSummaryMovableIds)
        if (QWidget* control = GetDlgItem(id))
            control->hide();
    return TRUE;
}

// The items start out empty. OnPrepareLayout fills them in by index each time it gets that far.
void COperatorModeWizardInformLoggerReset::CreateBulletList()
{
    m_pSteps = new CBulletPointList(this);
    AddControl(m_pSteps, IDC_RESET_SUMMARY_BULLETS);
    for (int i = 0; i < operator_mode_logger_pages::kOperatorInformResetSteps; ++i)
        m_pSteps->AddItem(new SBulletPointItem);
    m_pSteps->m_bSpread = 1;
    m_pSteps->m_nMaxRowGap = operator_mode_logger_pages::kOperatorInformResetMaxGap;
    m_pSteps->show();
}

CString COperatorModeWizardInformLoggerReset::GetInstructionText() const
{
    const QWidget* text = GetDlgItem(IDC_RESET_SUMMARY_PLACEHOLDER);
    // qobject_cast gives null for a null pointer as well, so one test covers both a missing
    // control and one that is not a label.
    const auto* label = qobject_cast<const QLabel*>(text);
    return label != nullptr ? kalvix::ui::ToCString(label->text()) : CString();
}

// Returns 1 once the page is filled and laid out, and 0 if the base refuses or the list, link,
// logger or text label is missing.
int COperatorModeWizardInformLoggerReset::OnPrepareLayout(BOOL forward)
{
    using namespace operator_mode_logger_pages;
    // The base reads the logger's set-up and sets the header.
    if (!CWizardInformLoggerReset::OnPrepareLayout(forward) || m_pSteps == nullptr || m_pLink == nullptr)
        return 0;
    // The banner names the page as its title does; only a header of its
    // own (the sets a logger records) replaces it.
    if (GetHeaderText() == LoadWizardString(kResetSummaryStandardHeader))
        SetHeaderText(GetPageTitle(), FALSE);
    ILoggerLink* logger = m_pLink->GetLogger();
    auto* text = qobject_cast<QLabel*>(GetDlgItem(IDC_RESET_SUMMARY_PLACEHOLDER));
    if (logger == nullptr || text == nullptr)
        return 0;
    // Hidden again after the base has prepared its layout, so the result does not depend on what
    // the base did with these controls.
    for (int id : kResetSummaryMovableIds)
        if (QWidget* control = GetDlgItem(id))
            control->hide();
    // The height is fixed before the list is placed, because the list's own height is derived from
    // it.
    resize(width(), kResetSummaryTemplateHeight);

    CString lead = OperatorModeText(kOperatorInformResetLead, "The logger has been programmed for the run.");
    const CString interval = BuildIntervalText(logger->GetFirstSampleInterval());
    if (!interval.IsEmpty())
        lead += " " + interval;
    text->setText(kalvix::ui::ToQString(lead));
    const int left = text->geometry().left();
    const int textWidth = std::max(width() - left, 1);
    // Measures the wrapped text in a rectangle so tall that height is no limit. With 480 pixels of
    // room, a text measured at 300 by 32 gets a label of 302 by 34; one 479 wide is held to 480.
    const QRect wrapped = QFontMetrics(text->font()).boundingRect(QRect(0, 0, textWidth, 10000),
                                                                   Qt::TextWordWrap, text->text());
    text->setGeometry(left, text->geometry().top(), std::min(wrapped.width() + 2, textWidth), wrapped.height() + 2);
    text->show();

    // The condition is passed on only if the logger reported one; otherwise BuildTriggerText gets
    // null.
    SLoggerTriggerCondition condition;
    const bool hasTrigger = logger->GetFirstTriggerCondition(condition);
    const CString steps[kOperatorInformResetSteps] = {
        BuildStartText(m_pLink->GetTransportType() == 1), BuildTriggerText(hasTrigger ? &condition : nullptr),
        OperatorModeText(kOperatorInformResetIntoOven,
                         "Put the logger into its thermal barrier and send it through the oven with the product."),
        OperatorModeText(kOperatorInformResetAfterRun,
                         "When the run is over, take the logger out, let it cool and press Next to download it.")};
    for (int i = 0; i < kOperatorInformResetSteps; ++i)
        if (SBulletPointItem* item = m_pSteps->GetItem(i)) {
            item->text = steps[i];
            // A step without text is hidden rather than left as an empty bullet.
            item->visible = steps[i].IsEmpty() ? 0 : 1;
        }
    // QRect::bottom() is the last row inside the rectangle, hence the 1. With the text ending at
    // 44 on a page 400 high, the list starts at 64 and is 400 - 88 - 40 = 272 high, which leaves
    // 64 below it as well.
    const int textBottom = text->geometry().bottom() + 1;
    m_pSteps->setGeometry(left, textBottom + 20, std::max(width() - 2 * left, 1),
                          std::max(height() - 2 * textBottom - 40, 1));
    // Laid out last, after the texts, visibility and geometry are set.
    m_pSteps->Layout();
    return 1;
}

// Success means that a run exists. If the wizard's download page is absent or of another class,
// the run is not handed over here and the result is still 1.
int PrepareWizardDownloadRun(CCommsWizard* wizard)
{
    CVekfile* run = wizard != nullptr ? wizard->StartDownloadRun() : nullptr;
    if (run == nullptr)
        return 0;
    if (auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard->m_pDownloadPage))
        download->SetOutputRun(run);
    return 1;
}

COperatorModeWizardInformDownloadLogger::COperatorModeWizardInformDownloadLogger(CCommsWizard* wizard,
                                                                                 ICommsLink* comms, int pictureId)
    : CWizardInformDownloadLogger(wizard, comms, pictureId), m_pOwner(wizard)
{
}

void COperatorModeWizardInformDownloadLogger::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardInformDownloadLogger::OnActivatePage(activate, forward);
    // Acts when the page is being left, not entered, and only in the forward direction, so going
    // back creates no run.
    if (!activate && forward && m_pOwner != nullptr && !PrepareWizardDownloadRun(m_pOwner))
        PostCancel();
}
