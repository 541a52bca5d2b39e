#include "kalvix/workflows/ui/uniformity_survey_pages.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace uniformity_survey_pages {
namespace {
constexpr UINT kAlertTitle = 2436;
constexpr UINT kPositionTitle = 2437;
constexpr UINT kListenTitle = 2761;
constexpr UINT kTelemetryTitle = 2438;
constexpr UINT kAlertText1 = 41770;
constexpr UINT kAlertText2 = 41771;
constexpr UINT kAlertText3 = 41772;
constexpr UINT kAlertText4 = 41773;
constexpr UINT kPositionText = 41774;
constexpr UINT kResetText = 41775;
constexpr UINT kListenLiveText = 41776;
constexpr UINT kListenRadioText = 41777;
constexpr UINT kDownloadMethodTitle = 41778;
constexpr UINT kDownloadByCableText = 41779;
constexpr UINT kDownloadByRadioText = 41780;

int ShowSurveyPageHelp(UINT topic)
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(topic) : 0;
}

QString SurveyPageText(UINT id, const char* fallback)
{
    return OperatorModeText(id, fallback).GetString();
}
} // namespace
} // namespace uniformity_survey_pages

// --- alerts ---

CTempUniformitySurveyAlarmAlertDlg::CTempUniformitySurveyAlarmAlertDlg(CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_SURVEY_ALARM_ALERT, wizard), m_pOwner(wizard)
{
    using namespace uniformity_survey_pages;
    auto* layout = new QVBoxLayout(this);
    const struct {
        int box, label;   // label 0: a label without an id of its own
        UINT text;
        const char* fallback;
    } rows[] = {
        {IDC_ALERT_1, 0, kAlertText1, "Alert when the survey finds a probe out of tolerance"},
        {IDC_ALERT_4, IDC_ALERT_4_LABEL, kAlertText4, "Alert when the furnace has stabilised at a set point"},
        {IDC_ALERT_2, IDC_ALERT_2_LABEL, kAlertText2, "Alert when a set point's survey time is complete"},
        {IDC_ALERT_3, IDC_ALERT_3_LABEL, kAlertText3, "Alert when a probe fails during the survey"},
    };
    // Each box with its label beside it, all four alike, so that the boxes
    // and their sentences stand in two columns.
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        auto* box = new QCheckBox;
        auto* label = new QLabel(SurveyPageText(row.text, row.fallback));
        line->addWidget(AddControl(box, row.box));
        line->addWidget(row.label != 0 ? AddControl(label, row.label) : label, 1);
        layout->addLayout(line);
    }
    layout->addStretch();
}

BOOL CTempUniformitySurveyAlarmAlertDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    if (QWidget* first = GetDlgItem(IDC_ALERT_1))
        first->setFocus();
    return FALSE;
}

CString CTempUniformitySurveyAlarmAlertDlg::GetPageTitle()
{
    return OperatorModeText(uniformity_survey_pages::kAlertTitle, "Survey Alerts");
}

int CTempUniformitySurveyAlarmAlertDlg::OnHelp()
{
    return uniformity_survey_pages::ShowSurveyPageHelp(IDD_SURVEY_ALARM_ALERT);
}

void CTempUniformitySurveyAlarmAlertDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    if (!activate || !forward)
        return;
    CheckDlgButton(IDC_ALERT_1, 1);
    // Existing data raises no live alerts.
    const bool live = m_pOwner == nullptr || m_pOwner->GetSurveySource() == 0;
    for (int id : {IDC_ALERT_4, IDC_ALERT_2, IDC_ALERT_3}) {
        CheckDlgButton(id, live ? 1 : 0);
        EnableDlgItem(id, live ? TRUE : FALSE);
    }
    for (int id : {IDC_ALERT_4_LABEL, IDC_ALERT_2_LABEL, IDC_ALERT_3_LABEL})
        EnableDlgItem(id, live ? TRUE : FALSE);
}

int CTempUniformitySurveyAlarmAlertDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    if (m_pOwner != nullptr) {
        m_pOwner->SetAlertOption1(IsDlgButtonChecked(IDC_ALERT_1) == 1 ? 1 : 0);
        m_pOwner->SetAlertOption2(IsDlgButtonChecked(IDC_ALERT_2) == 1 ? 1 : 0);
        m_pOwner->SetAlertOption3(IsDlgButtonChecked(IDC_ALERT_3) == 1 ? 1 : 0);
        m_pOwner->m_nAlertOption4 = IsDlgButtonChecked(IDC_ALERT_4) == 1 ? 1 : 0;
    }
    return 1;
}

int CTempUniformitySurveyAlarmAlertDlg::GetNextChoice()
{
    return m_pOwner != nullptr && m_pOwner->GetSurveySource() != 0 ? 1 : 0;
}

// --- placing the thermocouples ---

CTempUniformitySurveyPositionThermocouplesDlg::CTempUniformitySurveyPositionThermocouplesDlg(
    CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_SURVEY_POSITION_THERMOCOUPLES, wizard)
{
    using namespace uniformity_survey_pages;
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(SurveyPageText(
        kPositionText, "Place the thermocouples in the furnace's work zone and wire them to the logger."));
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch();
}

CString CTempUniformitySurveyPositionThermocouplesDlg::GetPageTitle()
{
    return OperatorModeText(uniformity_survey_pages::kPositionTitle, "Position the Thermocouples");
}

int CTempUniformitySurveyPositionThermocouplesDlg::OnHelp()
{
    return uniformity_survey_pages::ShowSurveyPageHelp(IDD_SURVEY_POSITION_THERMOCOUPLES);
}

// --- reset or listen ---

CTempUniformitySurveyResetOrLoggerListenModeDlg::CTempUniformitySurveyResetOrLoggerListenModeDlg(
    CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_SURVEY_RESET_OR_LISTEN, wizard), m_pOwner(wizard)
{
    using namespace uniformity_survey_pages;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QRadioButton(SurveyPageText(kResetText, "Program the logger for this survey")),
                                 IDC_RESET_LOGGER));
    layout->addWidget(AddControl(
        new QRadioButton(SurveyPageText(kListenLiveText, "Listen to a logger that is recording, by live telemetry")),
        IDC_LISTEN_LIVE));
    layout->addWidget(AddControl(
        new QRadioButton(SurveyPageText(kListenRadioText, "Listen to a logger that is recording, by radio telemetry")),
        IDC_LISTEN_RADIO));
    layout->addStretch();
}

BOOL CTempUniformitySurveyResetOrLoggerListenModeDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CheckDlgButton(IDC_RESET_LOGGER, 1);
    return TRUE;
}

CString CTempUniformitySurveyResetOrLoggerListenModeDlg::GetPageTitle()
{
    return OperatorModeText(uniformity_survey_pages::kListenTitle, "Program or Listen");
}

int CTempUniformitySurveyResetOrLoggerListenModeDlg::OnHelp()
{
    return uniformity_survey_pages::ShowSurveyPageHelp(IDD_SURVEY_POSITION_THERMOCOUPLES);
}

int CTempUniformitySurveyResetOrLoggerListenModeDlg::GetNextChoice()
{
    return IsDlgButtonChecked(IDC_RESET_LOGGER) == 1 ? 0 : 1;
}

void CTempUniformitySurveyResetOrLoggerListenModeDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    if (activate || !forward || m_pOwner == nullptr)
        return;
    if (IsDlgButtonChecked(IDC_RESET_LOGGER) == 1) {
        m_pOwner->SetResetLogger(1);
        m_pOwner->SetTelemetryMode(0);
    } else {
        m_pOwner->SetResetLogger(0);
        m_pOwner->SetTelemetryMode(IsDlgButtonChecked(IDC_LISTEN_LIVE) == 1 ? 1 : 2);
    }
}

// --- telemetry ---

CTempUniformitySurveySelectTelemetryDlg::CTempUniformitySurveySelectTelemetryDlg(CTempUniformitySurveyWizardDlg* wizard,
                                                                                 ICommsLink* comms)
    : CWizardSelectTelemetryDlg(wizard, 16, comms), m_pOwner(wizard)
{
    m_nPageId = IDD_SURVEY_SELECT_TELEMETRY;
    if (wizard != nullptr) {
        m_pModeOut = &wizard->m_nChosenSamplingMode;
        m_ppRadioModule = &wizard->m_pRadioModule;
    }
}

CString CTempUniformitySurveySelectTelemetryDlg::GetPageTitle()
{
    return OperatorModeText(uniformity_survey_pages::kTelemetryTitle, CWizardSelectTelemetryDlg::GetPageTitle().GetString());
}

void CTempUniformitySurveySelectTelemetryDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardSelectTelemetryDlg::OnActivatePage(activate, forward);
    if (activate || !forward || m_pOwner == nullptr)
        return;
    if (IsDlgButtonChecked(IDC_TELEMETRY_NONE) == 1)
        m_pOwner->SetTelemetryMode(0);
    else if (IsDlgButtonChecked(IDC_TELEMETRY_LIVE) == 1)
        m_pOwner->SetTelemetryMode(1);
    else if (IsDlgButtonChecked(IDC_TELEMETRY_RADIO) == 1)
        m_pOwner->SetTelemetryMode(2);
}

// --- download method ---

CSelectRadioTelemetryDownloadMethodDlg::CSelectRadioTelemetryDownloadMethodDlg(CWizard* wizard, int* method)
    : CWizardDlgBase(IDD_SURVEY_DOWNLOAD_METHOD, wizard), m_pMethod(method)
{
    using namespace uniformity_survey_pages;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(
        new QRadioButton(SurveyPageText(kDownloadByCableText, "Download each logger through its cable or cradle")),
        IDC_DOWNLOAD_BY_CABLE));
    layout->addWidget(AddControl(
        new QRadioButton(SurveyPageText(kDownloadByRadioText, "Download each logger through the radio receiver")),
        IDC_DOWNLOAD_BY_RADIO));
    layout->addStretch();
}

BOOL CSelectRadioTelemetryDownloadMethodDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CheckDlgButton(m_pMethod != nullptr && *m_pMethod == 1 ? IDC_DOWNLOAD_BY_RADIO : IDC_DOWNLOAD_BY_CABLE, 1);
    return TRUE;
}

CString CSelectRadioTelemetryDownloadMethodDlg::GetPageTitle()
{
    return OperatorModeText(uniformity_survey_pages::kDownloadMethodTitle, "Download the Survey Loggers");
}

int CSelectRadioTelemetryDownloadMethodDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    if (m_pMethod != nullptr)
        *m_pMethod = IsDlgButtonChecked(IDC_DOWNLOAD_BY_RADIO) == 1 ? 1 : 0;
    return 1;
}
