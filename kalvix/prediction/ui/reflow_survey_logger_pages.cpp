/*
 * Runs the wizard pages that carry a reflow survey from oven set-up through programming the logger
 * to the download. The pages pass results on through the shared wizard object: the probe page
 * stores the number asked for, the programming page turns it into the probes used, sample interval
 * and recording duration, and the note page shows the duration and, for the operator, the probes.
 * That chain needs the pages to be entered in this order. Most of the work happens on a forward
 * move, so stepping back leaves stored values alone. The operator wizard kind switches texts, the
 * source of the recipe and the way the run is finished.
 */
#include "kalvix/prediction/ui/reflow_survey_logger_pages.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard_formatter.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/reflow_survey_rules.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>

#include <algorithm>

namespace reflow_survey_logger_pages {
namespace {

constexpr UINT kSurveyProbesTitle = 2613;
// The oven set-up and stabilise pages of a survey share the set-up title.
constexpr UINT kSurveyOvenSetupTitle = 825;
constexpr UINT kSurveyProbesPrompt = 41654;
constexpr UINT kSurveyInformResetTitle = 831;
constexpr UINT kSurveyInformResetNoteBitmap = 2458;
constexpr UINT kSurveyOperatorProbesLine = 1449;
constexpr UINT kSurveyOperatorFinishQuestion = 1820;
constexpr UINT kSurveyCoolNote = 1429;
constexpr UINT kSurveyNoReadings = 1433;
constexpr UINT kSurveyOvenSetupNote = 41666;
constexpr UINT kSurveyOperatorOvenSetupNote = 1443;
constexpr UINT kSurveyOvenStabiliseNote = 41667;
// Compared with the wizard's m_nWizardKind; the set-up, programming and note pages branch on it.
constexpr int kSurveyOperatorWizardKind = 9;
constexpr int kSurveyPicturePlace = IDC_REFLOW_SURVEY_NOTE_PICTURE;
constexpr int kSurveyCoolNoteText = 3521;
constexpr int kSurveyNoReadingsControl = 1377;
// The texts of the run's steps, in the order of kReflowSurveyStepTexts.
constexpr UINT kSurveyStepTextIds[] = {41655, 41656, 41657, 41658, 41659};
// Pitch of the step rows in pixels: a text of at least 30 plus a gap of 4. OnActivatePage uses the
// same two numbers, so an unwrapped step keeps this pitch there.
constexpr int kSurveyStepRowHeight = 34;
constexpr int kSurveyLoggerTypes[] = {16, 17, 20, 14, 15, 8, 12, 21, 22, 19, 23, 26, 25};

// Falls back to 1 when the link, logger, capabilities or attributes are absent, so the probe page
// still has a usable range of 1 to 1.
int LoggerProbeCount(ICommsLink* link)
{
    CLogger* logger = link != nullptr ? link->GetLoggerObject() : nullptr;
    if (logger == nullptr || logger->GetCapabilities() == nullptr || logger->GetCapabilities()->GetAttributes() == nullptr)
        return 1;
    return logger->GetCapabilities()->GetAttributes()->GetProbeCount();
}

QLabel* SurveyLabel(QWidget* parent, const CString& text, const QRect& place)
{
    auto* label = new QLabel(kalvix::ui::ToQString(text), parent);
    label->setWordWrap(true);
    label->setGeometry(place);
    return label;
}

// The page's note, in red below what the page shows.
void AddSurveyOvenNote(CDialog* page, UINT text)
{
    auto* note = new QLabel(kalvix::ui::ToQString(LoadWizardString(text)), page);
    note->setWordWrap(true);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    note->setPalette(palette);
    // Registered under an id so that the set-up page can later replace the text in OnInitDialog.
    page->AddControl(note, IDC_REFLOW_SURVEY_OVEN_NOTE);
    // Only a page with a box layout gets the note appended at its end; on another page the label
    // stays a child without a managed place.
    if (auto* layout = qobject_cast<QBoxLayout*>(page->layout()))
        layout->addWidget(note);
}

} // namespace
} // namespace reflow_survey_logger_pages

void AcceptReflowSurveyLoggerTypes(CResetLoggerProgressDlg* page, const CGlobalOptions* options)
{
    for (int type : reflow_survey_logger_pages::kSurveyLoggerTypes)
        page->AddSupportedLoggerType(type);
    // Null options count as no access, so the two extra types are then left out.
    if (options != nullptr && options->GetAmbrelAccess() > 0) {
        page->AddSupportedLoggerType(18);
        page->AddSupportedLoggerType(24);
    }
}

// ---------------------------------------------------------------------------
// Oven set-up

CReflowMarquonBaseLineSurveyOvenSetup::CReflowMarquonBaseLineSurveyOvenSetup(CCommsWizard* wizard,
                                                                             CProcessFile* processFile)
    : CWizardPromptOvenSetupDlg(wizard), m_pOwner(wizard), m_pProcessFile(processFile)
{
    reflow_survey_logger_pages::AddSurveyOvenNote(this, reflow_survey_logger_pages::kSurveyOvenSetupNote);
}

BOOL CReflowMarquonBaseLineSurveyOvenSetup::OnInitDialog()
{
    using namespace reflow_survey_logger_pages;
    // The base initialises first. The constructor has already put the survey's note in place, and
    // for the operator wizard its text is swapped afterwards.
    const BOOL result = CWizardPromptOvenSetupDlg::OnInitDialog();
    // The operator sets the oven up as the survey was run.
    if (m_pOwner != nullptr && m_pOwner->m_nWizardKind == kSurveyOperatorWizardKind)
        SetDlgItemText(IDC_REFLOW_SURVEY_OVEN_NOTE, LoadWizardString(kSurveyOperatorOvenSetupNote));
    return result;
}

void CReflowMarquonBaseLineSurveyOvenSetup::OnActivatePage(BOOL activate, BOOL forward)
{
    // Recipe and oven are picked afresh on each forward entry, since both may have changed on
    // earlier pages; going back keeps the ones already shown.
    if (activate && forward && m_pOwner != nullptr) {
        const CProcessFile* shown = m_pProcessFile;
        // The operator wizard takes the process file of its reference run in place of the one
        // given to the constructor. If that run has no process file, the recipe and oven members
        // stay as they were.
        if (m_pOwner->m_nWizardKind == reflow_survey_logger_pages::kSurveyOperatorWizardKind &&
            m_pOwner->GetReferenceRun() != nullptr)
            shown = m_pOwner->GetReferenceRun()->GetProcessFile();
        if (shown != nullptr) {
            m_pRecipe = shown->GetRecipe();
            m_pOven = shown->GetOven();
        }
    }
    // Called last so that the base page activates with the recipe and oven chosen above.
    CWizardPromptOvenSetupDlg::OnActivatePage(activate, forward);
}

// ---------------------------------------------------------------------------
// Probe count

CReflowMarquonBaseLineSurveyOvenStabilize::CReflowMarquonBaseLineSurveyOvenStabilize(CWizard* wizard)
    : CWizardPromptOvenStabilizeDlg(wizard)
{
    m_nHelpId = 3260;
    reflow_survey_logger_pages::AddSurveyOvenNote(this, reflow_survey_logger_pages::kSurveyOvenStabiliseNote);
}

// The title id goes through the industry lookup before loading, so an industry can have its own
// wording.
CString CReflowMarquonBaseLineSurveyOvenStabilize::GetPageTitle()
{
    return LoadWizardString(static_cast<UINT>(
        GetIndustryResourceId(reflow_survey_logger_pages::kSurveyOvenSetupTitle, kIndustryResourceText)));
}

CReflowMarquonBaseLineSurveySelectProbes::CReflowMarquonBaseLineSurveySelectProbes(CCommsWizard* wizard,
                                                                                   ICommsLink* comms)
    : CWizardDlgBase(IDD_REFLOW_SURVEY_PROBES, wizard), m_pOwner(wizard), m_pLink(comms)
{
    using namespace reflow_survey_logger_pages;
    resize(kWizardPageWidth, 120);
    AddControl(SurveyLabel(this, LoadWizardString(kSurveyProbesPrompt), {10, 10, 300, 34}), 5163);
    auto* count = new QLineEdit(this);
    count->setGeometry(10, 50, 60, 22);
    AddControl(count, IDC_REFLOW_SURVEY_PROBE_COUNT);
}

CString CReflowMarquonBaseLineSurveySelectProbes::GetPageTitle()
{
    return LoadWizardString(reflow_survey_logger_pages::kSurveyProbesTitle);
}

int CReflowMarquonBaseLineSurveySelectProbes::GetLoggerProbeCount() const
{
    return reflow_survey_logger_pages::LoggerProbeCount(m_pLink);
}

void CReflowMarquonBaseLineSurveySelectProbes::OnActivatePage(BOOL activate, BOOL forward)
{
    // Moving back neither refreshes the count nor hands it to the wizard.
    if (!forward)
        return;
    if (activate) {
        GetDlgItem(IDC_REFLOW_SURVEY_PROBE_COUNT)->setFocus();
        // Each forward entry starts again from the logger's full probe count, replacing a smaller
        // number typed earlier. UpdateData(FALSE) then writes it to the edit.
        m_nProbeCount = GetLoggerProbeCount();
        UpdateData(FALSE);
    } else if (m_pOwner != nullptr) {
        // Leaving forward hands over the number last exchanged with the edit; the programming page
        // reads it when it works out the probes used.
        m_pOwner->m_nProbesToUse = m_nProbeCount;
    }
}

void CReflowMarquonBaseLineSurveySelectProbes::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // The range check must follow the transfer, as it tests the member just read from the edit. It
    // runs only when saving: with a logger of 6 probes, 1 to 6 pass and 0 or 7 are refused.
    DDX_Text(pDX, IDC_REFLOW_SURVEY_PROBE_COUNT, m_nProbeCount);
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxInt(pDX, m_nProbeCount, 1, GetLoggerProbeCount());
}

// ---------------------------------------------------------------------------
// Programming the logger

CReflowMarquonBaseLineSurveyResetLoggerProgressDlg::CReflowMarquonBaseLineSurveyResetLoggerProgressDlg(
    CCommsWizard* wizard, ICommsLink* comms, int pictureId)
    : CResetLoggerProgressDlg(wizard, comms, {.checkLoggerType = true, .pictureId = pictureId}), m_pOwner(wizard)
{
    // Without program options the interval stays 0 and no trigger is set; OnEnterPage also returns
    // early in that case, so these defaults are not programmed.
    const CGlobalOptions* options = GetProgramOptions();
    if (options == nullptr)
        return;
    // The operator wizard settings supply the interval, clamped to the survey's range. It is a
    // starting value: OnEnterPage may replace it with the template run's and then fits it to the
    // logger.
    if (const COperatorWizardSettings* settings = options->GetOperatorWizardSettings())
        m_sampleIntervalMs = ClampSurveySampleInterval(settings->GetSampleInterval());
    m_bTrigger = options->GetReflowMarquonTemperatureTriggerGiven() ? 1 : 0;
    // The temperature is read only when a trigger is given; otherwise 0.0 is a filler and
    // m_bTrigger alone decides.
    m_triggerC = m_bTrigger ? options->GetReflowMarquonTemperatureTrigger() : 0.0;
}

int CReflowMarquonBaseLineSurveyResetLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    // The base OnEnterPage is reached only at the end of this method, so a backward move, a
    // programming run in progress, or an absent wizard, options or logger leaves the wizard's
    // values and the reset parameters untouched.
    if (!forward || IsRunning() || m_pOwner == nullptr || GetProgramOptions() == nullptr)
        return 0;
    CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr;
    if (logger == nullptr)
        return 0;
    const bool operatorWizard = m_pOwner->m_nWizardKind == reflow_survey_logger_pages::kSurveyOperatorWizardKind;
    const CVekfile* templateRun = operatorWizard ? m_pOwner->GetReferenceRun() : nullptr;
    // An operator run repeats its template, so the template's smallest probe interval wins over
    // the option. An interval of 0 or less is ignored and the earlier value stays.
    if (templateRun != nullptr) {
        CMilliseconds smallest;
        templateRun->GetSmallestProbeInterval(smallest);
        if (smallest.GetMilliseconds() > 0)
            m_sampleIntervalMs = smallest.GetMilliseconds();
    }
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    CResetParameters* own = logger->GetResetParameters();
    // Probes in the logger's current profile, 0 when it has no reset parameters or no profile; one
    // of the inputs to the choice below.
    const int listed = own != nullptr && own->GetProbeProfile() != nullptr ? own->GetProbeProfile()->GetProbeCount() : 0;
    // Has to be settled first: the interval fit, the recording duration and the set-up written
    // below all depend on the number of probes.
    m_nProbesUsed = SurveyProbesUsed(operatorWizard, templateRun != nullptr,
                                     templateRun != nullptr ? m_pOwner->CountReferenceProbes(0) : 0,
                                     m_pOwner->m_nProbesToUse, listed);
    // Fits the interval to this logger type and probe count. The fitted value, not the requested
    // one, goes into the duration, the wizard and the reset parameters, which keeps the three in
    // agreement.
    m_sampleIntervalMs = CResetScreenDlg::FitSampleInterval(m_sampleIntervalMs, type, m_nProbesUsed, 0);
    // For these types both trigger options are switched on whether or not a temperature trigger is
    // given, and before the duration is computed, because that call receives the same attributes.
    if (type == 15 || type == 16 || type == 21 || type == 23 || type == 26) {
        attributes->SetTriggerOptionA(1);
        attributes->SetTriggerOptionB(1);
    }
    CMilliseconds longest;
    GetLoggerMaximumRecordingDuration(longest, own != nullptr ? own->GetProbeProfile() : nullptr, *attributes,
                                      m_nProbesUsed, CMilliseconds(m_sampleIntervalMs), 1);
    // The note page shown after programming reads this duration and m_nProbesUsed from the wizard,
    // so they are stored before the base starts its work.
    m_pOwner->SetRecordingDuration(longest);
    m_pOwner->m_sampleInterval = CMilliseconds(m_sampleIntervalMs);
    m_pOwner->m_nLoggerType = type;
    m_pOwner->m_nProbesUsed = m_nProbesUsed;
    // What the programming writes: the survey's set-up on this logger.
    if (own != nullptr)
        ApplyReflowSurveySetup(*own, type, m_nProbesUsed, m_sampleIntervalMs, m_bTrigger != 0, m_triggerC);
    // The base comes last, once the reset parameters hold the survey's set-up.
    return CResetLoggerProgressDlg::OnEnterPage(forward);
}

// ---------------------------------------------------------------------------
// The logger is programmed

CReflowMarquonBaseLineSurveyInformLoggerReset::CReflowMarquonBaseLineSurveyInformLoggerReset(
    CCommsWizard* wizard, ICommsLink* comms, UINT textId, UINT helpId, UINT pageId)
    : CWizardDlgBase(pageId, wizard), m_pOwner(wizard), m_pLink(comms), m_nTextId(textId), m_nTemplatePage(pageId)
{
    using namespace reflow_survey_logger_pages;
    (void)helpId;
    // The places given here are only a start; OnActivatePage lays the rows out again once the
    // texts are known.
    resize(kWizardPageWidth, 300);
    AddControl(SurveyLabel(this, CString(), {10, 10, 300, 34}), IDC_REFLOW_SURVEY_RECORDING_TEXT);
    auto* picture = new CStaticBitmap(this);
    picture->setGeometry(10, 248, 40, 40);
    AddControl(picture, kSurveyPicturePlace);
    int top = 52;
    // The operator page has one more row ahead of the steps, which moves the first step from 52 to
    // 86.
    if (m_nTemplatePage == IDD_REFLOW_OPERATOR_INFORM_RESET) {
        auto* bullet = new CBulletPointStaticControl(this);
        bullet->setGeometry(10, top + 2, 13, 13);
        AddControl(bullet, IDC_REFLOW_OPERATOR_PROBES_BULLET);
        AddControl(SurveyLabel(this, CString(), {30, top, 280, kSurveyStepRowHeight - 4}),
                   IDC_REFLOW_OPERATOR_PROBES_TEXT);
        top += kSurveyStepRowHeight;
    }
    m_nStepTop = top;
    // Bullets, text controls and text ids are parallel arrays read with one index; a step added to
    // or moved in one must be changed the same way in the other two.
    for (std::size_t i = 0; i < std::size(kReflowSurveyStepBullets); ++i) {
        auto* bullet = new CBulletPointStaticControl(this);
        bullet->setGeometry(10, top + 2, 13, 13);
        AddControl(bullet, kReflowSurveyStepBullets[i]);
        AddControl(SurveyLabel(this, LoadWizardString(kSurveyStepTextIds[i]), {30, top, 280, kSurveyStepRowHeight - 4}),
                   kReflowSurveyStepTexts[i]);
        top += kSurveyStepRowHeight;
    }
}

CString CReflowMarquonBaseLineSurveyInformLoggerReset::GetPageTitle()
{
    return LoadWizardString(reflow_survey_logger_pages::kSurveyInformResetTitle);
}

// Finish is hidden in the survey wizard, which goes on to the download, and shown to the operator.
// Without a wizard it is not hidden.
int CReflowMarquonBaseLineSurveyInformLoggerReset::HideFinish()
{
    if (m_pOwner == nullptr)
        return 0;
    return m_pOwner->m_nWizardKind == reflow_survey_logger_pages::kSurveyOperatorWizardKind ? 0 : 1;
}

int CReflowMarquonBaseLineSurveyInformLoggerReset::CanFinish()
{
    using namespace reflow_survey_logger_pages;
    if (m_pOwner == nullptr)
        return 0;
    if (m_pOwner->m_nWizardKind != kSurveyOperatorWizardKind)
        return 1;
    // Cancel keeps the wizard open; any other answer lets it finish.
    return AfxMessageBox(LoadWizardString(kSurveyOperatorFinishQuestion), MB_OKCANCEL) == IDCANCEL ? 0 : 1;
}

CString CReflowMarquonBaseLineSurveyInformLoggerReset::GetRecordingText() const
{
    return GetDlgItemText(IDC_REFLOW_SURVEY_RECORDING_TEXT);
}

void CReflowMarquonBaseLineSurveyInformLoggerReset::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace reflow_survey_logger_pages;
    if (!activate || !forward || m_pOwner == nullptr || m_pLink == nullptr)
        return;
    if (auto* picture = GetDlgItemAs<CStaticBitmap>(kSurveyPicturePlace))
        picture->SetBitmap(kSurveyInformResetNoteBitmap);
    const bool bluetooth = m_pLink->GetTransportType() == 1;
    const bool operatorPage = m_nTemplatePage == IDD_REFLOW_OPERATOR_INFORM_RESET;
    if (operatorPage) {
        const CString line = LoadWizardString(kSurveyOperatorProbesLine);
        CString probes;
        probes.Format("%d", m_pOwner->m_nProbesUsed);
        CString text = line;
        // The number replaces the marker as plain text, so the loaded string is never used as a
        // format: with 6 probes, "%d" becomes "6".
        text.Replace("%d", probes.GetString());
        SetDlgItemText(IDC_REFLOW_OPERATOR_PROBES_TEXT, text);
    }
    IAppServices* app = GetAppServices();
    const CUnitsFormatter& formatter = GetWizardFormatter(app != nullptr ? app->GetUnitsFormatter() : nullptr);
    const CMilliseconds duration = m_pOwner->GetRecordingDuration();
    // Below an hour in the user's time format, from an hour on as hours,
    // minutes and seconds.
    CString inserts[2];
    if (duration.GetHours() == 0) {
        inserts[0] = formatter.FormatTime(duration.GetMilliseconds()).c_str();
        inserts[1] = TimeUnitLabel(formatter).c_str();
    } else {
        inserts[0] = formatter.FormatTime(duration.GetMilliseconds(), false, true, 3).c_str();
        inserts[1] = formatter.GetTimeUnitText(false, true, 3).c_str();
    }
    // The text named by the constructor receives the value as its first insert and the unit as its
    // second.
    SetDlgItemText(IDC_REFLOW_SURVEY_RECORDING_TEXT, FormatInserts(LoadWizardString(m_nTextId), inserts, 2));

    // Each text as tall as its wrapped lines need, the rows below moved
    // down with it. Over Bluetooth there is no lead to unplug: the first
    // step goes and the others close up.
    const auto fit = [](QWidget* control, int top, int least) {
        auto* label = qobject_cast<QLabel*>(control);
        // The height is measured at the label's current width, which stays unchanged, and never
        // falls below the given least. A control that is not a label simply gets the least height.
        const int height = label != nullptr ? std::max(least, label->heightForWidth(label->width())) : least;
        control->setGeometry(control->x(), top, control->width(), height);
        return height;
    };
    // With an unwrapped text this gives 10 + 34 + 8 = 52, the constructor's first row; a text 50
    // high pushes the rows to 68.
    int top = 10 + fit(GetDlgItem(IDC_REFLOW_SURVEY_RECORDING_TEXT), 10, 34) + 8;
    const auto row = [&](int bulletId, int textId, bool shown) {
        QWidget* bullet = GetDlgItem(bulletId);
        QWidget* text = GetDlgItem(textId);
        bullet->setVisible(shown);
        text->setVisible(shown);
        bullet->move(bullet->x(), top + 2);
        // A hidden row is placed too but does not advance top, so the next row takes its position.
        // A shown text 45 high moves the next row down by 49.
        const int height = fit(text, top, kSurveyStepRowHeight - 4);
        if (shown)
            top += height + 4;
    };
    // Rows stack in call order, so the operator's probe line has to be placed before the steps.
    if (operatorPage)
        row(IDC_REFLOW_OPERATOR_PROBES_BULLET, IDC_REFLOW_OPERATOR_PROBES_TEXT, true);
    // Only index 0 depends on the link. Visibility is set on each forward entry, so the first step
    // comes back if the link is no longer Bluetooth.
    for (std::size_t i = 0; i < std::size(kReflowSurveyStepBullets); ++i)
        row(kReflowSurveyStepBullets[i], kReflowSurveyStepTexts[i], i != 0 || !bluetooth);
    // The picture follows the steps: at its fixed place wrapped steps ran
    // under it and it hid the last one.
    if (QWidget* picture = GetDlgItem(kSurveyPicturePlace))
        picture->move(picture->x(), top);
}

// ---------------------------------------------------------------------------
// Connecting for the download

CReflowMarquonBaseLineSurveyInformDownloadLogger::CReflowMarquonBaseLineSurveyInformDownloadLogger(
    CCommsWizard* wizard, ICommsLink* comms, int pictureId)
    : COperatorModeWizardInformDownloadLogger(wizard, comms, pictureId)
{
}

BOOL CReflowMarquonBaseLineSurveyInformDownloadLogger::OnInitDialog()
{
    COperatorModeWizardInformDownloadLogger::OnInitDialog();
    // Set after the base has initialised, so that this cooling note is the text that remains.
    SetDlgItemText(reflow_survey_logger_pages::kSurveyCoolNoteText,
                   LoadWizardString(reflow_survey_logger_pages::kSurveyCoolNote));
    return TRUE;
}

// ---------------------------------------------------------------------------
// The download

CReflowMarquonDownloadLoggerProgressDlg::CReflowMarquonDownloadLoggerProgressDlg(CCommsWizard* wizard,
                                                                                 ICommsLink* comms, int pictureId)
    : CDownloadLoggerProgressDlg(wizard, comms, 1, 0, nullptr, 0, pictureId, nullptr), m_pOwner(wizard)
{
}

void CReflowMarquonDownloadLoggerProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    // The base exchange goes first; the downloaded run is then taken from the wizard and checked.
    CDownloadLoggerProgressDlg::DoDataExchange(pDX);
    const CVekfile* run = m_pOwner != nullptr ? m_pOwner->GetDownloadedRun() : nullptr;
    // Only saving is checked, not filling the page. With no run in the wizard this check raises no
    // objection; it refuses only a run that is there but has no probe data.
    if (!pDX->m_bSaveAndValidate || run == nullptr || run->HasProbeData(false, false, true))
        return;
    AfxMessageBox(LoadWizardString(reflow_survey_logger_pages::kSurveyNoReadings), MB_ICONEXCLAMATION);
    // The control is named before Fail, which ends the exchange as unsuccessful and so keeps the
    // user on the page.
    pDX->PrepareCtrl(reflow_survey_logger_pages::kSurveyNoReadingsControl);
    pDX->Fail();
}
