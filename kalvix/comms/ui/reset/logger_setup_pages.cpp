#include "kalvix/comms/ui/reset/logger_setup_pages.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/comms/ui/method_list.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr UINT kLoggingModeTitle = 1873;
constexpr UINT kTransducerInterfaceTitle = 2632;
constexpr UINT kInterfaceBoardsTitle = 2633;
constexpr UINT kTransducerInterfaceHelp = 293;
constexpr UINT kStoredMethodTitle = 350;
constexpr UINT kNoStoredMethodMessage = 557;
constexpr UINT kCurrentParametersText = 40612;
constexpr UINT kStoredMethodText = 40613;
// The transducer interface's channels: thermocouples of its own probe type.
constexpr int kTransducerProbeType = 18;
constexpr int kTransducerProbeVariant = 3;

// The radios of the channel counts of one interface or board.
struct STransducerCountRadio
{
    int id;
    int count;
};
constexpr STransducerCountRadio kTransducerRadios[] = {
    {IDC_TRANSDUCER_4, 4}, {IDC_TRANSDUCER_6, 6}, {IDC_TRANSDUCER_8, 8}};
constexpr STransducerCountRadio kFirstBoardRadios[] = {
    {IDC_FIRST_BOARD_4, 4}, {IDC_FIRST_BOARD_6, 6}, {IDC_FIRST_BOARD_8, 8}};
constexpr STransducerCountRadio kSecondBoardRadios[] = {
    {IDC_SECOND_BOARD_4, 4}, {IDC_SECOND_BOARD_6, 6}, {IDC_SECOND_BOARD_8, 8}};

} // namespace

void SetTransducerProbeCount(CLogger& logger, int count)
{
    CResetParameters* parameters = logger.GetResetParameters();
    CProbeProfile profile = *parameters->GetProbeProfile();
    while (profile.GetProbeCount() > count)
        profile.RemoveProbe(profile.GetProbeCount() - 1);
    while (profile.GetProbeCount() < count) {
        CProbe probe;
        probe.SetMeasurementType(0);
        probe.SetVariant(kTransducerProbeVariant);
        probe.SetProbeType(kTransducerProbeType);
        probe.ResetMask();
        profile.AddProbe(probe);
    }
    parameters->SetProbeProfile(profile);
}

// --- shared ---

CLoggerSetupPage::CLoggerSetupPage(UINT templateId, CWizard* wizard, int pictureId, ICommsLink* comms)
    : CWizardDlgBase(templateId, wizard), m_nPictureId(pictureId), m_pComms(comms)
{
    new QVBoxLayout(this);
}

CLogger* CLoggerSetupPage::Logger() const
{
    return GetLinkedLogger(m_pComms);
}

QAbstractButton* CLoggerSetupPage::AddRadio(int id, const QString& text)
{
    auto* radio = new QRadioButton(text, this);
    AddControl(radio, id);
    layout()->addWidget(radio);
    return radio;
}

bool CLoggerSetupPage::IsChecked(int id) const
{
    const auto* button = GetDlgItemAs<QAbstractButton>(id);
    return button && button->isChecked();
}

void CLoggerSetupPage::Check(int id)
{
    if (auto* button = GetDlgItemAs<QAbstractButton>(id))
        button->setChecked(true);
}

// --- logging mode ---

CProfileWizardSelectLoggingMode::CProfileWizardSelectLoggingMode(CWizard* wizard, int pictureId, ICommsLink* comms,
                                                                 UINT titleId)
    : CLoggerSetupPage(IDD_SELECT_LOGGING_MODE, wizard, pictureId, comms)
{
    m_nHelpId = IDD_SELECT_LOGGING_MODE;
    m_strTitle = LoadWizardString(titleId != 0 ? titleId : kLoggingModeTitle);
    AddRadio(IDC_LOGGING_MODE_OPTION_ON, QStringLiteral("Record the run in the logger's memory"));
    AddRadio(IDC_LOGGING_MODE_OPTION_OFF, QStringLiteral("Record a run for each start"));
    m_strCountFormat = "The logger keeps up to %d runs.";
    auto* count = new QLabel(kalvix::ui::ToQString(m_strCountFormat), this);
    AddControl(count, IDC_LOGGING_MODE_COUNT_TEXT);
    layout()->addWidget(count);
    static_cast<QVBoxLayout*>(layout())->addStretch();
}

int CProfileWizardSelectLoggingMode::OnHelp()
{
    return ShowWizardPageHelp(IDD_SELECT_LOGGING_MODE);
}

int CProfileWizardSelectLoggingMode::GetNextChoice()
{
    CLogger* logger = Logger();
    return logger && logger->GetCapabilities()->GetAttributes()->GetLoggerType() == 24 ? 1 : 0;
}

void CProfileWizardSelectLoggingMode::OnActivatePage(BOOL activate, BOOL forward)
{
    CLogger* logger = Logger();
    if (!forward || !logger)
        return;
    if (!activate) {
        if (m_pTriggerOptionA)
            *m_pTriggerOptionA = IsChecked(IDC_LOGGING_MODE_OPTION_ON) ? 1 : 0;
        return;
    }
    m_nHeadingMode = 0;
    SetHeaderText(m_strTitle, TRUE);
    const int runs = logger->GetCapabilities()->GetAttributes()->GetLoggerType() == 24 ? 3 : 10;
    CString text = m_strCountFormat;
    text.Replace("%d", CString(std::to_string(runs).c_str()));
    if (auto* count = GetDlgItemAs<QLabel>(IDC_LOGGING_MODE_COUNT_TEXT))
        count->setText(kalvix::ui::ToQString(text));
    Check(!m_pTriggerOptionA || *m_pTriggerOptionA != 0 ? IDC_LOGGING_MODE_OPTION_ON : IDC_LOGGING_MODE_OPTION_OFF);
}

// --- transducer interface ---

CProfileWizardSelectTransducerInterface::CProfileWizardSelectTransducerInterface(CWizard* wizard, int pictureId,
                                                                                 ICommsLink* comms)
    : CLoggerSetupPage(IDD_SELECT_TRANSDUCER_INTERFACE, wizard, pictureId, comms)
{
    m_nHelpId = kTransducerInterfaceHelp;
    AddRadio(IDC_TRANSDUCER_4, QStringLiteral("One interface of 4 channels"));
    AddRadio(IDC_TRANSDUCER_6, QStringLiteral("One interface of 6 channels"));
    AddRadio(IDC_TRANSDUCER_8, QStringLiteral("One interface of 8 channels"));
    AddRadio(IDC_TRANSDUCER_BOARDS, QStringLiteral("Two interface boards"));
    static_cast<QVBoxLayout*>(layout())->addStretch();
}

CString CProfileWizardSelectTransducerInterface::GetPageTitle()
{
    return LoadWizardString(kTransducerInterfaceTitle);
}

int CProfileWizardSelectTransducerInterface::OnHelp()
{
    return ShowWizardPageHelp(kTransducerInterfaceHelp);
}

int CProfileWizardSelectTransducerInterface::GetNextChoice()
{
    return IsChecked(IDC_TRANSDUCER_BOARDS) ? 1 : 0;
}

void CProfileWizardSelectTransducerInterface::OnActivatePage(BOOL activate, BOOL forward)
{
    CLogger* logger = Logger();
    CGlobalOptions* options = GetProgramOptions();
    if (!forward || !logger || !options)
        return;
    if (activate) {
        int count = logger->GetResetParameters()->GetProbeProfile()->GetProbeCount();
        if (const int remembered = options->GetResetNumberOfProbes(); remembered != 0) {
            // Probes the logger lacks are added as plain enabled channels.
            CProbeProfile profile = *logger->GetResetParameters()->GetProbeProfile();
            if (profile.GetProbeCount() < remembered) {
                while (profile.GetProbeCount() < remembered) {
                    CProbe probe;
                    probe.SetMeasurementType(0);
                    probe.SetProbeType(0);
                    probe.SetVariant(0);
                    probe.SetLabel(CString());
                    probe.ResetMask();
                    profile.AddProbe(probe);
                }
                logger->GetResetParameters()->SetProbeProfile(profile);
            }
            count = remembered;
        }
        int chosen = IDC_TRANSDUCER_BOARDS;
        if (count == 4)
            chosen = IDC_TRANSDUCER_4;
        else if (count == 6)
            chosen = IDC_TRANSDUCER_6;
        else if (count == 8 && options->GetResetDibUsed() == 0)
            chosen = IDC_TRANSDUCER_8;
        Check(chosen);
        return;
    }
    if (IsChecked(IDC_TRANSDUCER_BOARDS))
        return;
    int count = 4;
    for (const STransducerCountRadio& radio : kTransducerRadios)
        if (IsChecked(radio.id))
            count = radio.count;
    SetTransducerProbeCount(*logger, count);
    options->SetResetDibUsed(0);
    options->SetResetNumberOfProbes(count);
}

// --- interface boards ---

CProfileWizardSelectDIB::CProfileWizardSelectDIB(CWizard* wizard, int pictureId, ICommsLink* comms)
    : CLoggerSetupPage(IDD_SELECT_INTERFACE_BOARDS, wizard, pictureId, comms)
{
    m_nHelpId = IDD_SELECT_INTERFACE_BOARDS;
    // Each board's radios choose among themselves.
    for (const auto* radios : {kFirstBoardRadios, kSecondBoardRadios}) {
        auto* group = new QWidget(this);
        auto* rows = new QVBoxLayout(group);
        for (int i = 0; i < 3; ++i) {
            auto* radio = new QRadioButton(QString::number(radios[i].count) + QStringLiteral(" channels"), group);
            AddControl(radio, radios[i].id);
            rows->addWidget(radio);
        }
        layout()->addWidget(group);
    }
    static_cast<QVBoxLayout*>(layout())->addStretch();
}

CString CProfileWizardSelectDIB::GetPageTitle()
{
    return LoadWizardString(kInterfaceBoardsTitle);
}

int CProfileWizardSelectDIB::OnHelp()
{
    return ShowWizardPageHelp(IDD_SELECT_INTERFACE_BOARDS);
}

void CProfileWizardSelectDIB::OnActivatePage(BOOL activate, BOOL forward)
{
    CLogger* logger = Logger();
    CGlobalOptions* options = GetProgramOptions();
    if (!forward || !logger || !options)
        return;
    if (activate) {
        // The larger board first.
        switch (logger->GetResetParameters()->GetProbeProfile()->GetProbeCount()) {
        case 10: m_nFirstBoard = 6; m_nSecondBoard = 4; break;
        case 12: m_nFirstBoard = 6; m_nSecondBoard = 6; break;
        case 14: m_nFirstBoard = 8; m_nSecondBoard = 6; break;
        case 16: m_nFirstBoard = 8; m_nSecondBoard = 8; break;
        default: m_nFirstBoard = 4; m_nSecondBoard = 4; break;
        }
        m_nTotal = m_nFirstBoard + m_nSecondBoard;
        for (const STransducerCountRadio& radio : kFirstBoardRadios)
            if (radio.count == m_nFirstBoard)
                Check(radio.id);
        for (const STransducerCountRadio& radio : kSecondBoardRadios)
            if (radio.count == m_nSecondBoard)
                Check(radio.id);
        return;
    }
    for (const STransducerCountRadio& radio : kFirstBoardRadios)
        if (IsChecked(radio.id))
            m_nFirstBoard = radio.count;
    for (const STransducerCountRadio& radio : kSecondBoardRadios)
        if (IsChecked(radio.id))
            m_nSecondBoard = radio.count;
    m_nTotal = m_nFirstBoard + m_nSecondBoard;
    SetTransducerProbeCount(*logger, m_nTotal);
    options->SetResetDibUsed(1);
    options->SetResetNumberOfProbes(m_nTotal);
}

// --- stored reset method ---

CProfileWizardSelectStoredResetMethod::CProfileWizardSelectStoredResetMethod(CWizard* wizard, ICommsLink* comms)
    : CLoggerSetupPage(IDD_SELECT_STORED_RESET_METHOD, wizard, 9999, comms)
{
    m_nHelpId = IDD_SELECT_STORED_RESET_METHOD;
}

CProfileWizardSelectStoredResetMethod::~CProfileWizardSelectStoredResetMethod() = default;

BOOL CProfileWizardSelectStoredResetMethod::OnInitDialog()
{
    CLoggerSetupPage::OnInitDialog();
    QAbstractButton* current = AddRadio(IDC_METHOD_CURRENT_PARAMETERS,
                                        kalvix::ui::ToQString(LoadWizardString(kCurrentParametersText)));
    QAbstractButton* stored =
        AddRadio(IDC_METHOD_STORED, kalvix::ui::ToQString(LoadWizardString(kStoredMethodText)));
    m_pList = new CMethodList(this);
    AddControl(m_pList, IDC_METHOD_LIST);
    layout()->addWidget(m_pList);
    if (const CGlobalOptions* options = GetProgramOptions())
        m_pList->SetFolder(options->GetResetMethodDir());
    m_pList->Load();
    current->setChecked(true);
    connect(current, &QAbstractButton::toggled, this, [this] { OnChoiceChanged(); });
    connect(stored, &QAbstractButton::toggled, this, [this] { OnChoiceChanged(); });
    OnChoiceChanged();
    return TRUE;
}

void CProfileWizardSelectStoredResetMethod::OnChoiceChanged()
{
    if (m_pList != nullptr)
        m_pList->setEnabled(!IsChecked(IDC_METHOD_CURRENT_PARAMETERS));
}

CString CProfileWizardSelectStoredResetMethod::GetPageTitle()
{
    return LoadWizardString(kStoredMethodTitle);
}

int CProfileWizardSelectStoredResetMethod::GetNextChoice()
{
    return IsChecked(IDC_METHOD_CURRENT_PARAMETERS) ? 0 : 1;
}

int CProfileWizardSelectStoredResetMethod::OnHelp()
{
    return ShowWizardPageHelp(IDD_SELECT_STORED_RESET_METHOD);
}

int CProfileWizardSelectStoredResetMethod::IsPageComplete(BOOL isCurrent)
{
    if (!isCurrent || m_pList == nullptr || IsChecked(IDC_METHOD_CURRENT_PARAMETERS))
        return 1;
    CResetParameters chosen;
    if (m_pList->CopySelectedTo(chosen))
        return 1;
    AfxMessageBox(LoadWizardString(kNoStoredMethodMessage), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

void CProfileWizardSelectStoredResetMethod::OnActivatePage(BOOL activate, BOOL)
{
    if (activate || m_pList == nullptr || IsChecked(IDC_METHOD_CURRENT_PARAMETERS))
        return;
    CLogger* logger = Logger();
    CResetParameters chosen;
    if (logger != nullptr && logger->GetResetParameters() != nullptr && m_pList->CopySelectedTo(chosen))
        logger->GetResetParameters()->CopyFrom(chosen);
}
