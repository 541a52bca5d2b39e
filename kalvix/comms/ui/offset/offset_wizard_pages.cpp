/*
 * Implements the pages on which the user picks the source of the readings, reads a logger, enters
 * its identity and chooses the next group of probes to edit. The pages share their state through
 * CLoggerMeasurementOffsetWizard, which holds the corrections, the groupings and the source. On
 * the source page and the logger reading page IsPageComplete stores the result in the wizard and
 * GetNextChoice derives the number of the next branch from it, so it has to be called afterwards.
 * Certificates travel as raw pointers, and lists that own them are released through
 * FreeCertificates.
 */
#include "kalvix/comms/ui/offset/offset_wizard_pages.h"

#include "grid/grid.h"
#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"
#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace offset_wizard_pages {

constexpr UINT kSourceTitle = 1692;
constexpr UINT kSourceNote = 1919;
constexpr UINT kRunFilter = 1063;
constexpr UINT kRunKindName = 2583;
constexpr UINT kRunWithoutCertificates = 1654;
constexpr UINT kNoRunChosen = 2427;
constexpr UINT kLoggerInfoTitle = 1625;
constexpr UINT kLoggerInfoHelp = 3209;
constexpr UINT kNoLoggerName = 41205;
constexpr UINT kEditOrSkipTitle = 2481;
constexpr UINT kEditOrSkipWidths = 2806;
constexpr UINT kProbeTypeHeader = 2488;
constexpr UINT kProbesHeader = 2475;
constexpr UINT kConnectTitle = 308;

CGlobalOptions* PageOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// Asks for certificates by index until the run returns null; a null run gives an empty list. The
// callers here pass the list to CopyCertificates while the run still exists and never to
// FreeCertificates, so these pointers are borrowed.
std::vector<CCalCertInfo*> RunCertificates(const CVekfile* run)
{
    std::vector<CCalCertInfo*> list;
    if (run != nullptr)
        for (int i = 0; CCalCertInfo* certificate = run->GetCalCertInfo(i); ++i)
            list.push_back(certificate);
    return list;
}

// For lists that own their certificates. The list is emptied too, so no deleted pointer stays
// behind and a second call does nothing.
void FreeCertificates(std::vector<CCalCertInfo*>& list)
{
    for (CCalCertInfo* certificate : list)
        delete certificate;
    list.clear();
}

QRadioButton* AddRadio(CWizardDlgBase* page, QVBoxLayout* layout, int id, const char* text)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text), page);
    page->AddControl(radio, id);
    layout->addWidget(radio);
    return radio;
}

QLineEdit* AddEdit(CWizardDlgBase* page, QFormLayout* layout, int id, const char* label)
{
    auto* edit = new QLineEdit(page);
    page->AddControl(edit, id);
    layout->addRow(QString::fromLatin1(label), edit);
    return edit;
}

bool IsChecked(const CWizardDlgBase* page, int id)
{
    const auto* radio = page->GetDlgItemAs<QRadioButton>(id);
    return radio != nullptr && radio->isChecked();
}

}  // namespace offset_wizard_pages

int ShowOffsetWizardHelp(UINT id)
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(id) : 0;
}

// Exchanges a date that may be left blank, with the value 0.0 standing for no date in both
// directions. It is shown as a blank field, and a blank field is read back as 0.0, so an untouched
// field survives the round trip.
void ExchangeOptionalDate(CDataExchange* pDX, int id, COleDateTime& date)
{
    if (!pDX->m_bSaveAndValidate) {
        if (date.GetStatus() == COleDateTime::valid && date.m_dt == 0.0) {
            CString empty;
            DDX_Text(pDX, id, empty);
        } else {
            CUnitsExchange::DDX_Date(pDX, id, date);
        }
        return;
    }
    CString text;
    // Read as plain text first, because a blank field has to be caught before DDX_Date gets to
    // parse it. The trimmed copy is used for this test alone; DDX_Date reads the control again.
    DDX_Text(pDX, id, text);
    text.Trim();
    if (text.IsEmpty()) {
        date = COleDateTime(0.0);
        return;
    }
    CUnitsExchange::DDX_Date(pDX, id, date);
}

// ---- where the readings come from

CLoggerMeasurementOffsetWizardCreateOrDownload::CLoggerMeasurementOffsetWizardCreateOrDownload(
    CLoggerMeasurementOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    using namespace offset_wizard_pages;
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    AddRadio(this, layout, IDC_BY_HAND, "Type the readings in for");
    auto* count = new QLineEdit(this);
    AddControl(count, IDC_PROBE_COUNT);
    layout->addWidget(count);
    AddRadio(this, layout, IDC_FROM_LOGGER, "Read the certificates stored in the logger");
    AddRadio(this, layout, IDC_FROM_RUN, "Take the certificates of a run file");
    auto* runs = new QVBoxLayout;
    auto* current = new QRadioButton(QStringLiteral("The current run"), this);
    auto* other = new QRadioButton(QStringLiteral("Another run file:"), this);
    AddControl(current, IDC_CURRENT_RUN);
    AddControl(other, IDC_OTHER_RUN);
    runs->addWidget(current);
    runs->addWidget(other);
    auto* name = new QLabel(this);
    AddControl(name, IDC_OTHER_NAME);
    runs->addWidget(name);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    AddControl(browse, IDC_BROWSE);
    runs->addWidget(browse, 0, Qt::AlignLeft);
    layout->addLayout(runs);
    auto* note = new QLabel(this);
    note->setWordWrap(true);
    AddControl(note, IDC_NOTE);
    layout->addWidget(note);
    layout->addStretch(1);
    // The run choice is a group of its own.
    auto* sources = new QButtonGroup(this);
    // Qt makes radio buttons with the same parent exclude one another. Without two separate
    // groups, checking a run would uncheck IDC_FROM_RUN, and the page would lose its source.
    for (int id : {IDC_BY_HAND, IDC_FROM_LOGGER, IDC_FROM_RUN})
        sources->addButton(GetDlgItemAs<QRadioButton>(id));
    auto* choice = new QButtonGroup(this);
    choice->addButton(current);
    choice->addButton(other);
    // The clicked signal comes from the user's clicks and not from setChecked, so OnInitDialog has
    // to call ApplyEnabling itself after it sets the buttons.
    for (int id : {IDC_BY_HAND, IDC_FROM_LOGGER, IDC_FROM_RUN})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { ApplyEnabling(); });
    connect(current, &QRadioButton::clicked, this, [this] { OnRunChoice(); });
    connect(other, &QRadioButton::clicked, this, [this] { OnRunChoice(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

// Both lists were filled through CopyCertificates and belong to the page, so they are released
// here and nothing else may delete their certificates.
CLoggerMeasurementOffsetWizardCreateOrDownload::~CLoggerMeasurementOffsetWizardCreateOrDownload()
{
    offset_wizard_pages::FreeCertificates(m_currentCertificates);
    offset_wizard_pages::FreeCertificates(m_otherCertificates);
}

CLoggerMeasurementOffsetWizard* CLoggerMeasurementOffsetWizardCreateOrDownload::Wizard() const
{
    return static_cast<CLoggerMeasurementOffsetWizard*>(GetWizard());
}

BOOL CLoggerMeasurementOffsetWizardCreateOrDownload::OnInitDialog()
{
    using namespace offset_wizard_pages;
    CWizardDlgBase::OnInitDialog();
    GetDlgItemAs<QRadioButton>(IDC_BY_HAND)->setChecked(true);
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    // Reading the logger stays switched off on this page if real-time mode is active when it
    // opens, as ApplyEnabling never touches this button.
    if (wizard != nullptr && wizard->IsRealTimeModeActive())
        GetDlgItem(IDC_FROM_LOGGER)->setEnabled(false);
    // With no current run neither run button is checked here. The other methods test
    // IDC_CURRENT_RUN alone, so this state counts as another run file, which must then be picked
    // with Browse.
    if (const CVekfile* run = wizard != nullptr ? wizard->GetCurrentRun() : nullptr) {
        const std::vector<CCalCertInfo*> certificates = RunCertificates(run);
        if (certificates.empty()) {
            GetDlgItem(IDC_CURRENT_RUN)->setEnabled(false);
            GetDlgItemAs<QRadioButton>(IDC_OTHER_RUN)->setChecked(true);
        } else {
            GetDlgItemAs<QRadioButton>(IDC_CURRENT_RUN)->setChecked(true);
            m_bCurrentRunHasCertificates = 1;
            CLoggerMeasurementOffsetWizard::CopyCertificates(&certificates, &m_currentCertificates);
        }
        m_nCurrentLoggerType = run->GetLoggerType();
    }
    ApplyEnabling();
    GetDlgItem(IDC_PROBE_COUNT)->setFocus();
    if (CLoggerMeasurementOffsetWizard::GetLastLoggerType() != CLoggerMeasurementOffsetWizard::kCertificateLoggerType)
        SetDlgItemText(IDC_NOTE, LoadWizardString(kSourceNote));
    return TRUE;
}

CString CLoggerMeasurementOffsetWizardCreateOrDownload::GetPageTitle()
{
    return LoadWizardString(offset_wizard_pages::kSourceTitle);
}

int CLoggerMeasurementOffsetWizardCreateOrDownload::OnHelp()
{
    return ShowOffsetWizardHelp(IDD);
}

// Works out the state of the controls from the checked buttons and the certificate flag, so
// OnInitDialog must set these first. With the run source and the current run checked, the other
// run's button is enabled and Browse is not; the probe count is open just for typing by hand.
void CLoggerMeasurementOffsetWizardCreateOrDownload::ApplyEnabling()
{
    using namespace offset_wizard_pages;
    GetDlgItem(IDC_PROBE_COUNT)->setEnabled(IsChecked(this, IDC_BY_HAND));
    const bool fromRun = IsChecked(this, IDC_FROM_RUN);
    GetDlgItem(IDC_CURRENT_RUN)->setEnabled(fromRun && m_bCurrentRunHasCertificates);
    GetDlgItem(IDC_OTHER_RUN)->setEnabled(fromRun);
    GetDlgItem(IDC_BROWSE)->setEnabled(fromRun && !IsChecked(this, IDC_CURRENT_RUN));
}

void CLoggerMeasurementOffsetWizardCreateOrDownload::OnRunChoice()
{
    GetDlgItem(IDC_BROWSE)->setEnabled(!offset_wizard_pages::IsChecked(this, IDC_CURRENT_RUN));
}

// Serves OnBrowse twice: with keep false as the prompt's validator, where it merely checks, and
// with keep true once the prompt has been confirmed. A file that does not load or has no
// certificates is refused after a message, and the run kept earlier stays.
bool CLoggerMeasurementOffsetWizardCreateOrDownload::TakeOtherRun(const CString& path, bool keep)
{
    using namespace offset_wizard_pages;
    // A file that does not open is refused with the reason.
    auto run = std::make_unique<CVekfile>(0);
    // The mask must be set before loading, as it selects the parts of the file that LoadVekfile
    // reads; here the certificate information.
    run->SetLoadMask(CVekfile::loadCalCertInfo);
    CString error;
    if (!LoadVekfile(run.get(), path, 0, &error)) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::vector<CCalCertInfo*> certificates = RunCertificates(run.get());
    if (certificates.empty()) {
        AfxMessageBox(LoadWizardString(kRunWithoutCertificates), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Stopping here leaves the members alone, so a prompt cancelled after a successful check does
    // not change the choice.
    if (!keep)
        return true;
    m_strOtherPath = path;
    m_strOtherName = BuildVekfileFileName(path, 0, "");
    SetDlgItemText(IDC_OTHER_NAME, m_strOtherName);
    GetDlgItem(IDC_OTHER_NAME)->setToolTip(kalvix::ui::ToQString(m_strOtherName));
    CLoggerMeasurementOffsetWizard::CopyCertificates(&certificates, &m_otherCertificates);
    m_nOtherLoggerType = run->GetLoggerType();
    return true;
}

void CLoggerMeasurementOffsetWizardCreateOrDownload::OnBrowse()
{
    using namespace offset_wizard_pages;
    CGlobalOptions* options = PageOptions();
    if (options == nullptr)
        return;
    CString path = options->GetVekfileDir();
    SFilePromptRequest request;
    request.filterId = kRunFilter;
    request.defaultExtensionText = ".vek";
    request.kindNameId = kRunKindName;
    request.path = &path;
    request.className = "CVekfile";
    request.rootPath = "Vekfiles\\Vekfile0";
    request.fixedFolder = options->GetFixVekfileDir();
    request.searchSubFolders = options->GetSearchSubVekfileDir();
    request.parent = this;
    request.options = options;
    request.validator = [this](const CString& chosen) { return TakeOtherRun(chosen, false); };
    if (PromptFileName(request) != IDOK)
        return;
    // Loads the file again, this time to keep it. The result needs no check: on failure the user
    // has seen the message and the earlier choice still stands.
    TakeOtherRun(path, true);
}

void CLoggerMeasurementOffsetWizardCreateOrDownload::DoDataExchange(CDataExchange* pDX)
{
    using namespace offset_wizard_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_PROBE_COUNT, m_nProbeCount);
        return;
    }
    // The count is read and checked just for typing by hand, so an odd number left in the disabled
    // field cannot block the other sources.
    if (IsChecked(this, IDC_BY_HAND)) {
        DDX_Text(pDX, IDC_PROBE_COUNT, m_nProbeCount);
        DDV_MinMaxInt(pDX, m_nProbeCount, 1, 100);
    }
    // Not having the current run checked means another file, and m_otherCertificates is filled by
    // a successful TakeOtherRun alone, so an empty list means that no file was picked.
    if (IsChecked(this, IDC_FROM_RUN) && !IsChecked(this, IDC_CURRENT_RUN) && m_otherCertificates.empty()) {
        AfxMessageBox(LoadWizardString(kNoRunChosen), MB_OK | MB_ICONEXCLAMATION);
        pDX->PrepareCtrl(IDC_BROWSE);
        pDX->Fail();
    }
}

void CLoggerMeasurementOffsetWizardCreateOrDownload::OnActivatePage(BOOL activate, BOOL forward)
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (activate && forward && wizard != nullptr && wizard->GetCurrentCorrection() != nullptr)
        SetDlgItemInt(IDC_PROBE_COUNT, wizard->m_nProbeCount);
}

int CLoggerMeasurementOffsetWizardCreateOrDownload::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace offset_wizard_pages;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    // UpdateData runs first because it brings the typed count into m_nProbeCount and applies the
    // checks of DoDataExchange. Until it has passed, nothing in the wizard is changed.
    if (!UpdateData(TRUE) || wizard == nullptr || wizard->GetCurrentCorrection() == nullptr)
        return 0;
    if (IsChecked(this, IDC_BY_HAND)) {
        wizard->m_nSource = CLoggerMeasurementOffsetWizard::kSourceByHand;
        wizard->m_nProbeCount = m_nProbeCount;
        wizard->DeleteCorrections();
        wizard->DeleteGroupings();
        wizard->AddCorrection(wizard->BuildDefaultCorrection());
        auto* grouping = new CMeasurementCorrection;
        // Puts all probes into a single group: a count of 4 gives probes 1, 2, 3 and 4. Probe
        // numbers start at 1, unlike the group and certificate indexes below.
        CMeasurementCorrectionProbes all;
        for (int p = 1; p <= m_nProbeCount; ++p)
            all.AddProbe(static_cast<unsigned>(p));
        all.m_strProbeType = GetThermocoupleTypeLetter(2);
        all.m_nStatus = 0;
        grouping->AddCorrectionProbes(&all);
        wizard->AddGrouping(grouping);
        // These fields may still hold values from an earlier pass through the wizard; the reset
        // makes it begin with group 0 and certificate 0 again.
        wizard->m_bAllProbesAssigned = 0;
        wizard->m_bGroupsListed = 0;
        wizard->m_bSingleType = 1;
        wizard->m_bReturningFromOffsets = 0;
        wizard->m_nChosenGroup = 0;
        wizard->m_nCurrentCertificate = 0;
    } else if (IsChecked(this, IDC_FROM_LOGGER)) {
        wizard->m_nSource = CLoggerMeasurementOffsetWizard::kSourceLogger;
    } else {
        wizard->m_nSource = CLoggerMeasurementOffsetWizard::kSourceRunFile;
        const bool current = IsChecked(this, IDC_CURRENT_RUN);
        wizard->BuildFromCertificates(current ? &m_currentCertificates : &m_otherCertificates);
        wizard->m_nLoggerType = current ? m_nCurrentLoggerType : m_nOtherLoggerType;
    }
    return 1;
}

// Gives the number of the branch to follow. Typing by hand leads to 2 or 0 by the last logger
// type, and reading the logger to 1. For a run file its own type counts: with the certificate
// type, one correction with three groups gives 0, one with a single group gives 2, and two
// corrections give 2 whatever their groups.
int CLoggerMeasurementOffsetWizardCreateOrDownload::GetNextChoice()
{
    using namespace offset_wizard_pages;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    const bool lastIs19 =
        CLoggerMeasurementOffsetWizard::GetLastLoggerType() == CLoggerMeasurementOffsetWizard::kCertificateLoggerType;
    if (IsChecked(this, IDC_BY_HAND))
        return lastIs19 ? 2 : 0;
    if (IsChecked(this, IDC_FROM_LOGGER))
        return 1;
    const bool runIs19 = wizard != nullptr && wizard->m_nLoggerType == CLoggerMeasurementOffsetWizard::kCertificateLoggerType;
    if (wizard != nullptr && wizard->GetCorrectionCount() >= 2 && runIs19)
        return 2;
    if (wizard != nullptr && wizard->GetGroupCount(0) >= 2)
        return 0;
    return runIs19 ? 2 : 0;
}

// ---- reading the logger

CLoggerMeasurementOffsetWizardConnectCommunicationsLead::CLoggerMeasurementOffsetWizardConnectCommunicationsLead(
    CLoggerMeasurementOffsetWizard* wizard, int pictureId)
    : CProfileWizardConnectCommunicationsLead(wizard, -1, pictureId, 0, IDD)
{
    m_nHelpId = IDD;
    auto* note = new QLabel(this);
    AddControl(note, IDC_TYPE19_NOTE);
}

CLoggerMeasurementOffsetWizard* CLoggerMeasurementOffsetWizardConnectCommunicationsLead::Wizard() const
{
    return static_cast<CLoggerMeasurementOffsetWizard*>(GetWizard());
}

BOOL CLoggerMeasurementOffsetWizardConnectCommunicationsLead::OnInitDialog()
{
    CProfileWizardConnectCommunicationsLead::OnInitDialog();
    GetDlgItem(IDC_TYPE19_NOTE)
        ->setVisible(CLoggerMeasurementOffsetWizard::GetLastLoggerType() ==
                         CLoggerMeasurementOffsetWizard::kCertificateLoggerType &&
                     !m_bBluetooth);
    return TRUE;
}

// Completing the page is what reads the logger. Without a reader, or when it returns 0, the page
// is not complete and no corrections are built.
int CLoggerMeasurementOffsetWizardConnectCommunicationsLead::IsPageComplete(BOOL /*isCurrent*/)
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (wizard == nullptr || !wizard->GetCertificateReader())
        return 0;
    std::vector<CCalCertInfo*> certificates;
    // Keeps the wizard's buttons off during the read. They are restored before the result is
    // looked at, so a failed read does not leave them disabled.
    wizard->DisableButtons();
    const int read = wizard->GetCertificateReader()(certificates);
    wizard->RestoreButtons();
    if (read)
        wizard->BuildFromCertificates(&certificates);
    // Runs after success and failure alike, so a partly filled list is released too.
    // BuildFromCertificates must therefore not hold on to these pointers.
    offset_wizard_pages::FreeCertificates(certificates);
    return read ? 1 : 0;
}

// Two or more corrections give 1 regardless of the logger type. A single correction gives 1 if it
// has at most one group and the last logger was of the certificate type; one correction with two
// groups gives 0. The numbers are this page's own and do not match those of the source page.
int CLoggerMeasurementOffsetWizardConnectCommunicationsLead::GetNextChoice()
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (wizard == nullptr)
        return 0;
    if (wizard->GetCorrectionCount() >= 2)
        return 1;
    if (wizard->GetGroupCount(0) <= 1)
        return CLoggerMeasurementOffsetWizard::GetLastLoggerType() == CLoggerMeasurementOffsetWizard::kCertificateLoggerType
                   ? 1
                   : 0;
    return 0;
}

// ---- the logger's identity

CLoggerMeasurementOffsetWizardLoggerInfo::CLoggerMeasurementOffsetWizardLoggerInfo(
    CLoggerMeasurementOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    using namespace offset_wizard_pages;
    m_nHelpId = kLoggerInfoHelp;
    auto* layout = new QFormLayout(this);
    AddEdit(this, layout, IDC_LOGGER_NAME, "Logger serial number:");
    AddEdit(this, layout, IDC_LOGGER_TEXT, "Certificate:");
    AddEdit(this, layout, IDC_EXPIRY, "Calibration expires:");
    AddEdit(this, layout, IDC_COMMENT, "Comment:");
}

CLoggerMeasurementOffsetWizard* CLoggerMeasurementOffsetWizardLoggerInfo::Wizard() const
{
    return static_cast<CLoggerMeasurementOffsetWizard*>(GetWizard());
}

CString CLoggerMeasurementOffsetWizardLoggerInfo::GetPageTitle()
{
    return LoadWizardString(offset_wizard_pages::kLoggerInfoTitle);
}

int CLoggerMeasurementOffsetWizardLoggerInfo::OnHelp()
{
    return ShowOffsetWizardHelp(m_nHelpId);
}

void CLoggerMeasurementOffsetWizardLoggerInfo::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward)
        return;
    // Fills the fields on entering forwards, since the correction may have changed on the pages
    // before. When the user steps back to this page, the text in the fields is kept.
    UpdateData(FALSE);
    GetDlgItem(IDC_LOGGER_NAME)->setFocus();
}

// Editing a correction and typing by hand both give 0 before the groups are counted. Otherwise two
// or more groups in correction 0 give 2, and fewer give 1.
int CLoggerMeasurementOffsetWizardLoggerInfo::GetNextChoice()
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (wizard == nullptr || wizard->m_bEditing || wizard->m_nSource == CLoggerMeasurementOffsetWizard::kSourceByHand)
        return 0;
    return wizard->GetGroupCount(0) >= 2 ? 2 : 1;
}

// Treats the logger's identity as common to the whole correction: the fields show that of group 0,
// and saving writes them to all groups. A correction without groups leaves the controls untouched.
void CLoggerMeasurementOffsetWizardLoggerInfo::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCurrentCorrection() : nullptr;
    if (correction == nullptr || correction->GetCorrectionProbesCount() == 0)
        return;
    CMeasurementCorrectionProbes* first = correction->GetCorrectionProbes(0);
    // The exchange works on local values. If the name is empty or the date is refused, the
    // exchange stops before the loop at the end, and no group has been changed.
    CString name = first->m_strLoggerName;
    CString text = first->m_strLoggerText;
    COleDateTime expiry = first->m_expiryDate;
    CString comment = first->m_strComment;
    DDX_Text(pDX, IDC_LOGGER_NAME, name);
    if (pDX->m_bSaveAndValidate && name.IsEmpty()) {
        AfxMessageBox(LoadWizardString(offset_wizard_pages::kNoLoggerName), MB_OK | MB_ICONEXCLAMATION);
        pDX->PrepareCtrl(IDC_LOGGER_NAME);
        pDX->Fail();
    }
    DDX_Text(pDX, IDC_LOGGER_TEXT, text);
    ExchangeOptionalDate(pDX, IDC_EXPIRY, expiry);
    DDX_Text(pDX, IDC_COMMENT, comment);
    if (!pDX->m_bSaveAndValidate)
        return;
    for (int i = 0; i < correction->GetCorrectionProbesCount(); ++i) {
        CMeasurementCorrectionProbes* group = correction->GetCorrectionProbes(i);
        group->m_strLoggerName = name;
        group->m_strLoggerText = text;
        group->m_expiryDate = expiry;
        group->m_strComment = comment;
    }
}

// ---- the group to edit next

CLoggerMeasurementOffsetWizardEditOrSkip::CLoggerMeasurementOffsetWizardEditOrSkip(
    CLoggerMeasurementOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_GROUPS);
    layout->addWidget(m_grid, 1);
    auto* edit = new QRadioButton(QStringLiteral("Edit the readings of the selected probes"), this);
    auto* goOn = new QRadioButton(QStringLiteral("Go on to saving"), this);
    AddControl(edit, IDC_EDIT_GROUP);
    AddControl(goOn, IDC_GO_ON);
    layout->addWidget(edit);
    layout->addWidget(goOn);
    connect(m_grid, &CGXGrid::notification, this, [this](UINT msg, WPARAM, void*, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED)
            OnGridClicked();
    });
}

CLoggerMeasurementOffsetWizard* CLoggerMeasurementOffsetWizardEditOrSkip::Wizard() const
{
    return static_cast<CLoggerMeasurementOffsetWizard*>(GetWizard());
}

BOOL CLoggerMeasurementOffsetWizardEditOrSkip::OnInitDialog()
{
    using namespace offset_wizard_pages;
    CWizardDlgBase::OnInitDialog();
    m_grid->Initialize();
    m_grid->SetRowCount(1);
    m_grid->SetColCount(3);
    // No row numbers: a row is a group, told by its probes.
    m_grid->HideCols(0, 0, TRUE);
    m_grid->SetColWidth(1, 1, 30);
    for (int i = 0; i < 2; ++i) {
        int width = GetResourceListWidth(i, kEditOrSkipWidths, 100);
        m_grid->SetColWidth(static_cast<ROWCOL>(i + 2), static_cast<ROWCOL>(i + 2), width);
    }
    m_grid->SetRowHeight(0, 0, 30);
    m_grid->SetValueRange(CGXRange(0, 2), LoadWizardString(kProbeTypeHeader));
    m_grid->SetValueRange(CGXRange(0, 3), LoadWizardString(kProbesHeader));
    // The groups into the grid just set up (an edited correction's groups
    // are not reloaded when the page is shown).
    UpdateData(FALSE);
    GetDlgItemAs<QRadioButton>(IDC_EDIT_GROUP)->setChecked(true);
    return TRUE;
}

CString CLoggerMeasurementOffsetWizardEditOrSkip::GetPageTitle()
{
    return LoadWizardString(offset_wizard_pages::kEditOrSkipTitle);
}

int CLoggerMeasurementOffsetWizardEditOrSkip::OnHelp()
{
    return ShowOffsetWizardHelp(IDD);
}

int CLoggerMeasurementOffsetWizardEditOrSkip::GetNextChoice()
{
    return offset_wizard_pages::IsChecked(this, IDC_EDIT_GROUP) ? 0 : 1;
}

void CLoggerMeasurementOffsetWizardEditOrSkip::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate)
        return;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    const CMeasurementCorrection* grouping = wizard != nullptr ? wizard->GetCurrentGrouping() : nullptr;
    const int groups = grouping != nullptr ? grouping->GetCorrectionProbesCount() : 0;
    // Row i + 1 stands for group i. Refilling sets all check boxes to 0 and forgets the selected
    // row, which is why OnActivatePage must not refill when the user returns from editing a group.
    m_grid->SetRowCount(static_cast<ROWCOL>(groups));
    for (int i = 0; i < groups; ++i) {
        const ROWCOL row = static_cast<ROWCOL>(i + 1);
        m_grid->SetStyleRange(CGXRange(row, 1), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetValue("0"));
        m_grid->SetValueRange(CGXRange(row, 2), grouping->GetCorrectionProbes(i)->m_strProbeType);
        m_grid->SetValueRange(CGXRange(row, 3), CVekfile::GetCorrectionProbeListText(grouping, 0, nullptr, false,
                                                                                      true, i, -1, -1));
    }
    m_grid->EnableRowSizing(FALSE);
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableCells(DWORD(0), DWORD(0), DWORD(0), DWORD(3), FALSE);
    m_nSelectedRow = 0;
}

void CLoggerMeasurementOffsetWizardEditOrSkip::SelectRow(DWORD row)
{
    m_nSelectedRow = row;
    if (row >= 1 && row <= static_cast<DWORD>(m_grid->GetRowCount()))
        m_grid->SetCurrentCell(row, 2);
}

// Walks the user through the groups. With three groups, a return from editing row 1 ticks row 1
// and selects row 2; once rows 1 to 3 are ticked, the button for going on is checked instead. On
// leaving forwards to edit, the selected row becomes the wizard's chosen group.
void CLoggerMeasurementOffsetWizardEditOrSkip::OnActivatePage(BOOL activate, BOOL forward)
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (wizard == nullptr)
        return;
    wizard->EnableBack(FALSE);
    if (activate && forward) {
        if (!wizard->m_bEditing && !wizard->m_bReturningFromOffsets)
            UpdateData(FALSE);
        // Must come before the search below, which would otherwise find the group just edited
        // again.
        if (wizard->m_bReturningFromOffsets && m_nSelectedRow >= 1 && m_nSelectedRow <= static_cast<DWORD>(m_grid->GetRowCount()))
            m_grid->SetValueRange(CGXRange(m_nSelectedRow, 1), CString("1"));
        ROWCOL next = 0;
        for (ROWCOL row = 1; row <= static_cast<ROWCOL>(m_grid->GetRowCount()) && next == 0; ++row)
            if (!m_grid->IsChecked(row, 1))
                next = row;
        if (next != 0) {
            SelectRow(next);
        } else {
            GetDlgItemAs<QRadioButton>(IDC_GO_ON)->setChecked(true);
            GetDlgItem(IDC_GO_ON)->setFocus();
        }
    }
    wizard->m_bReturningFromOffsets = 0;
    // Rows count from 1 and groups from 0, so row 2 gives group 1. When going on to saving, the
    // earlier choice stays.
    if (!activate && forward && offset_wizard_pages::IsChecked(this, IDC_EDIT_GROUP) && m_nSelectedRow >= 1)
        wizard->m_nChosenGroup = static_cast<int>(m_nSelectedRow) - 1;
}

void CLoggerMeasurementOffsetWizardEditOrSkip::OnGridClicked()
{
    ROWCOL row = 0, col = 0;
    // Row 0 is the header and stands for no group, so it leaves the selection as it was; the edit
    // button is checked in either case.
    if (m_grid->GetCurrentCell(row, col) && row >= 1)
        m_nSelectedRow = row;
    GetDlgItemAs<QRadioButton>(IDC_EDIT_GROUP)->setChecked(true);
}
