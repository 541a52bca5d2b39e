/*
 * Drives two wizard pages that decide which pass/fail settings go on to the later steps. On the
 * set-up page the settings are changed in a dialog supplied from outside through
 * SetSetupDialogRunner; on the file page they are loaded from a chosen run file, or the tests are
 * switched off. OnActivatePage is the hinge of both: settings flow in and out there, and only on
 * forward moves, so stepping back neither refreshes a page nor stores what was chosen on it.
 * OnInitDialog has to run before the first activation, because it captures the label format on one
 * page and sets the list and buttons on the other.
 */
#include "kalvix/wizard/ui/wizard_brisko_pages.h"

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_BRISKO_SETUP_TITLE = 1646;
constexpr UINT IDS_BRISKO_FILE_PATTERN = 1699;
constexpr UINT IDS_BRISKO_FILE_TITLE = 1700;

// Holds the one runner shared by every set-up page. As a function-local static it is built on
// first use, so SetSetupDialogRunner can be called at any point of start-up.
CWizardBriskoSetupDlg::SetupDialogRunner& BriskoSetupRunner()
{
    static CWizardBriskoSetupDlg::SetupDialogRunner runner;
    return runner;
}

// One set flag is enough to count as checking. The file page turns checking off by clearing these
// same three flags, so a further test would have to be added in both places.
bool IsCheckingSet(const COvenPassFailParameters& parameters)
{
    return parameters.m_bValueTest || parameters.m_bLevelTest || parameters.m_bPeakTest;
}

} // namespace

// --- Set-up page ---

CWizardBriskoSetupDlg::CWizardBriskoSetupDlg(CWizard* wizard, ICommsLink* comms)
    : CWizardDlgBase(IDD_WIZARD_BRISKO_SETUP, wizard), m_pComms(comms),
      m_pOwn(std::make_unique<COvenPassFailParameters>())
{
    // Replaces the template id (5183) that the base constructor stored as help id; ShowPageHelp
    // and HasHelpTopic then use 3362.
    m_nHelpId = 3362;
    auto* layout = new QVBoxLayout(this);
    auto* loggerPicture = new CStaticBitmap(this);
    auto* loggerText = new QLabel(QStringLiteral("%s"), this);
    auto* statusPicture = new CStaticBitmap(this);
    auto* statusText = new QLabel(this);
    auto* setUp = new QPushButton(QStringLiteral("Set up pass/fail..."), this);
    AddControl(loggerPicture, IDC_BRISKO_LOGGER_PICTURE);
    AddControl(loggerText, IDC_BRISKO_LOGGER_TEXT);
    AddControl(statusPicture, IDC_BRISKO_STATUS_PICTURE);
    AddControl(statusText, IDC_BRISKO_STATUS_TEXT);
    AddControl(setUp, IDC_BRISKO_SET_UP);
    for (QWidget* w : {static_cast<QWidget*>(loggerPicture), static_cast<QWidget*>(loggerText),
                       static_cast<QWidget*>(statusPicture), static_cast<QWidget*>(statusText),
                       static_cast<QWidget*>(setUp)})
        layout->addWidget(w);
    layout->addStretch();
    connect(setUp, &QPushButton::clicked, this, [this] { OnSetUpPassFail(); });
}

// Defined here because the header only forward-declares COvenPassFailParameters, and the
// unique_ptr needs the complete type to delete it.
CWizardBriskoSetupDlg::~CWizardBriskoSetupDlg() = default;

void CWizardBriskoSetupDlg::SetSetupDialogRunner(SetupDialogRunner runner)
{
    BriskoSetupRunner() = std::move(runner);
}

CString CWizardBriskoSetupDlg::GetPageTitle()
{
    return LoadWizardString(IDS_BRISKO_SETUP_TITLE);
}

BOOL CWizardBriskoSetupDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // Keeps the label's text while it still contains "%s". Each forward entry fills a fresh copy
    // of it; filling the label's current text instead would find no placeholder the second time.
    m_strLoggerFormat = GetDlgItemText(IDC_BRISKO_LOGGER_TEXT);
    return TRUE;
}

// Entering forward refreshes the logger display and the copy; leaving forward stores the copy in
// the wizard's parameters. Leaving backward stores nothing, and the next forward entry overwrites
// the edits with the wizard's values.
void CWizardBriskoSetupDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    COvenPassFailParameters* wizardParameters = WizardParameters();
    if (!wizardParameters || !forward)
        return;
    if (!activate) {
        wizardParameters->CopyFrom(m_pOwn.get());
        return;
    }
    // With no link or no logger the type becomes 0, which still gets a name lookup and the general
    // picture; only type 24 has a picture of its own.
    ILoggerLink* logger = m_pComms ? m_pComms->GetLogger() : nullptr;
    m_nLoggerType = logger ? logger->GetLoggerType() : 0;
    CString text = m_strLoggerFormat;
    text.Replace("%s", GetLoggerTypeName(m_nLoggerType).c_str());
    SetDlgItemText(IDC_BRISKO_LOGGER_TEXT, text);
    GetDlgItemAs<CStaticBitmap>(IDC_BRISKO_LOGGER_PICTURE)
        ->SetBitmap(m_nLoggerType == 24 ? IDB_BRISKO_LOGGER_24 : IDB_BRISKO_LOGGER);
    // The copy has to be taken before the status is updated, since UpdatePassFailStatus reads
    // m_pOwn and not the wizard's parameters.
    m_pOwn->CopyFrom(wizardParameters);
    UpdatePassFailStatus();
}

void CWizardBriskoSetupDlg::UpdatePassFailStatus()
{
    const bool checking = IsCheckingSet(*m_pOwn);
    GetDlgItemAs<CStaticBitmap>(IDC_BRISKO_STATUS_PICTURE)
        ->SetBitmap(checking ? IDB_BRISKO_CHECKING : IDB_BRISKO_NOT_CHECKING);
    SetDlgItemText(IDC_BRISKO_STATUS_TEXT, LoadWizardString(checking ? IDS_BRISKO_CHECKING : IDS_BRISKO_NOT_CHECKING));
}

// The dialog works directly on m_pOwn, so accepted changes reach the wizard only when the page is
// left forward. The runner is tested first because calling an empty std::function throws.
void CWizardBriskoSetupDlg::OnSetUpPassFail()
{
    if (BriskoSetupRunner() && BriskoSetupRunner()(*m_pOwn, m_nLoggerType, this) == IDOK)
        UpdatePassFailStatus();
}

// --- File page ---

CWizardSelectBriskoFile::CWizardSelectBriskoFile(CWizard* wizard)
    : CWizardDlgBase(IDD_WIZARD_BRISKO_FILE, wizard), m_pOwn(std::make_unique<COvenPassFailParameters>())
{
    auto* layout = new QVBoxLayout(this);
    m_pUseFile = new QRadioButton(QStringLiteral("Check with the settings of a run file"), this);
    m_pList = new CFileListBox(this);
    m_pNoChecking = new QRadioButton(QStringLiteral("No pass/fail checking"), this);
    AddControl(m_pUseFile, IDC_BRISKO_USE_FILE);
    AddControl(m_pList, IDC_BRISKO_FILE_LIST);
    AddControl(m_pNoChecking, IDC_BRISKO_NO_CHECKING);
    layout->addWidget(m_pUseFile);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pNoChecking);
    connect(m_pUseFile, &QRadioButton::clicked, this, [this] { UpdateListState(); });
    connect(m_pNoChecking, &QRadioButton::clicked, this, [this] { UpdateListState(); });
}

CWizardSelectBriskoFile::~CWizardSelectBriskoFile() = default;

CString CWizardSelectBriskoFile::GetPageTitle()
{
    return LoadWizardString(IDS_BRISKO_FILE_TITLE);
}

// Without program options this stops before the list is filled or a radio button is chosen, and
// OnActivatePage then finds neither button checked.
BOOL CWizardSelectBriskoFile::OnInitDialog()
{
    const CGlobalOptions* options = GetProgramOptions();
    if (!options)
        return FALSE;
    CWizardDlgBase::OnInitDialog();
    m_pList->Fill(options->GetVekfileDir(), LoadWizardString(IDS_BRISKO_FILE_PATTERN), options->GetSearchSubVekfileDir(),
                  true);
    // An empty list disables the file choice and preselects "No pass/fail checking", so the page
    // never starts on a choice that has no file to offer.
    const bool any = m_pList->count() > 0;
    m_pUseFile->setEnabled(any);
    (any ? m_pUseFile : m_pNoChecking)->setChecked(true);
    // Needed here because setChecked does not emit clicked, the signal that otherwise keeps the
    // list in step with the buttons.
    UpdateListState();
    return TRUE;
}

void CWizardSelectBriskoFile::UpdateListState()
{
    m_pList->setEnabled(m_pUseFile->isChecked());
}

void CWizardSelectBriskoFile::OnActivatePage(BOOL activate, BOOL forward)
{
    COvenPassFailParameters* wizardParameters = WizardParameters();
    if (!wizardParameters || !forward)
        return;
    if (activate) {
        m_pOwn->CopyFrom(wizardParameters);
        return;
    }
    // Clears only the test flags in the wizard's parameters; their other settings and m_pOwn stay
    // as they are.
    if (m_pNoChecking->isChecked()) {
        wizardParameters->m_bValueTest = 0;
        wizardParameters->m_bLevelTest = 0;
        wizardParameters->m_bPeakTest = 0;
        return;
    }
    if (!m_pUseFile->isChecked())
        return;
    // A file without stored parameters leaves the copy as it was entered.
    const CString path = m_pList->GetSelectedFileName();
    if (!path.IsEmpty()) {
        // Loading goes into a local object, so m_pOwn changes only after a successful load and
        // cannot be left partly filled.
        COvenPassFailParameters stored;
        if (LoadOvenPassFailParameters(&stored, path, 0))
            m_pOwn->CopyFrom(&stored);
    }
    wizardParameters->CopyFrom(m_pOwn.get());
}
