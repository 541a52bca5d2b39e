/*
 * Implements the operator wizard's pages for choosing a name, checking a password, showing the
 * verdict and its alarms, viewing, saving, printing and running again. The pages work together
 * through the wizard that owns them, which holds the operator name, the downloaded run and the
 * flags for saved and run again. The name page must store its name before the password page checks
 * it, and the verdict page finishes the run before counting its alarms. Controls are created in
 * the constructors, adjusted to the settings in OnInitDialog, and in several pages refreshed on
 * forward entry. Shared helpers supply texts with a built-in fallback, PDF names and printing.
 */
#include "kalvix/workflows/ui/operator_mode_pages.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/runfile/alarms_alerts_dlg.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

namespace operator_mode_pages {
namespace {

constexpr UINT kOperatorNameTitle = 799;
constexpr UINT kOperatorPasswordTitle = 846;
constexpr UINT kOperatorEmptyPassword = 771;
constexpr UINT kOperatorWrongPassword = 772;
constexpr UINT kOperatorVerdictTitle = 805;
constexpr UINT kOperatorResultsTitle = 41220;
constexpr UINT kOperatorPrintTitle = 809;
constexpr UINT kOperatorRunAgainTitle = 811;
constexpr UINT kOperatorSaveTitle = 2534;
constexpr UINT kOperatorBlankName = 2533;
constexpr UINT kOperatorBadName = 1182;
constexpr UINT kOperatorReplaceFile = 2532;
constexpr UINT kOperatorRunExtension = 761;
constexpr UINT kOperatorPdfSuffix = 1647;
constexpr UINT kOperatorPassText = 41221;
constexpr UINT kOperatorFailText = 41222;
constexpr UINT kOperatorViewAlarmsText = 41223;
// Headings for grid columns 1 to 3, in this order.
constexpr UINT kOperatorAlarmHeaders[3] = {33713, 33661, 33711};
// A resource holding a list of numbers, read by column index from 0 to 3.
constexpr UINT kOperatorAlarmWidths = 33712;
constexpr UINT kOperatorF0Label = 33512;
constexpr UINT kOperatorPuLabel = 33907;
constexpr int kOperatorAlarmWiden = 40;
// Applied twice: as the limit of the edit control, and again to the text taken from it.
constexpr int kOperatorMaxNameLength = 254;

// The layout may be one that is not yet attached to the page, as with the name row of the save
// page. The button is a child of the page from the start, and the id makes it reachable through
// GetDlgItem.
QPushButton* AddOperatorButton(CDialog* page, QLayout* layout, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), page);
    page->AddControl(button, id);
    button->setMinimumHeight(40);
    layout->addWidget(button);
    return button;
}

QLabel* AddOperatorLabel(CDialog* page, QLayout* layout, int id, const CString& text)
{
    auto* label = new QLabel(ToQString(text), page);
    label->setWordWrap(true);
    page->AddControl(label, id);
    layout->addWidget(label);
    return label;
}

// A page's picture, above its buttons.
void AddOperatorPicture(CDialog* page, QBoxLayout* layout, int id)
{
    // Left empty here; the page's OnInitDialog puts the bitmap in by control id.
    auto* picture = new QLabel(page);
    picture->setAlignment(Qt::AlignCenter);
    page->AddControl(picture, id);
    layout->addWidget(picture);
}

// An id without a control is ignored.
void ShowOperatorControl(CDialog* page, int id, bool shown)
{
    if (QWidget* control = page->GetDlgItem(id))
        control->setVisible(shown);
}

// Used both to strip a typed extension and to build the path, so a name typed with the extension
// does not get it twice.
CString OperatorRunExtension()
{
    return OperatorModeText(operator_mode_pages::kOperatorRunExtension, ".vek");
}

} // namespace
} // namespace operator_mode_pages

// Gives an empty name without options. A missing run is passed on as an empty file name, and the
// reports folder is checked on disk only if one is set. The choice of folder and name is left to
// OperatorPdfFilePath.
CString OperatorWizardPdfFileName(const CVekfile* run, const CGlobalOptions* options)
{
    if (options == nullptr)
        return CString();
    const CString reports = options->GetReportsDir();
    return OperatorPdfFilePath(run != nullptr ? run->GetFilename() : CString(), reports,
                               !reports.IsEmpty() && kalvix::afx::IsFolderPath(reports.GetString()),
                               options->GetVekfileDir(), COleDateTime::GetCurrentTime(),
                               OperatorModeText(operator_mode_pages::kOperatorPdfSuffix, ".pdf"));
}

// Does nothing without a run or without an installed print service. The PDF path is worked out
// only when a PDF is wanted.
void PrintOperatorWizardRun(CVekfile* run, bool toPdf, const CGlobalOptions* options, QWidget* parent)
{
    IOperatorRunServices* services = GetOperatorRunServices();
    if (run != nullptr && services != nullptr)
        services->PrintOperatorRun(run, toPdf ? OperatorWizardPdfFileName(run, options) : CString(), parent);
}

// The id selects the text and is also passed as the help id. The result is the button pressed,
// which callers compare with values such as IDYES.
int OperatorModeMessage(UINT id, UINT type)
{
    return AfxMessageBox(LoadWizardString(id), type, id);
}

// The fallback is used when the resource text comes back empty, so a title or button is not left
// blank.
CString OperatorModeText(UINT id, const char* fallback)
{
    const CString text = LoadWizardString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

QString OperatorModeLabel(UINT id, const char* fallback)
{
    return kalvix::ui::ToQString(OperatorModeText(id, fallback));
}

// --- operator name ---

COperatorWizardSelectOperatorName::COperatorWizardSelectOperatorName(CCommsWizard* wizard,
                                                                     CUsersManager* users)
    : CWizardDlgBase(IDD_OPERATOR_SELECT_NAME, wizard), m_pOwner(wizard), m_pUsers(users)
{
    auto* layout = new QVBoxLayout(this);
    m_pList = new QListWidget(this);
    AddControl(m_pList, IDC_OPERATOR_NAMES);
    layout->addWidget(m_pList);
    // A double click on a name moves on without a separate press of Next.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { PostNext(); });
}

CString COperatorWizardSelectOperatorName::GetPageTitle()
{
    return OperatorModeText(operator_mode_pages::kOperatorNameTitle, "Select Operator");
}

BOOL COperatorWizardSelectOperatorName::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // Emptied first, so that initialising again does not list the names twice.
    m_pList->clear();
    std::vector<CString> names;
    if (m_pUsers != nullptr)
        m_pUsers->GetOperatorNames(names);
    for (const CString& name : names)
        m_pList->addItem(ToQString(name));
    // Without names there is nothing to select, so the function returns before the selection and
    // focus are set.
    if (names.empty())
        return FALSE;
    // Selecting the first name means IsPageComplete finds a current item even if the operator just
    // presses Next.
    m_pList->setCurrentRow(0);
    m_pList->setFocus();
    return TRUE;
}

void COperatorWizardSelectOperatorName::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (activate)
        m_pList->setFocus();
}

// Does not refuse: with no current item the name is simply empty. The name is kept here for
// GetNextChoice and copied to the wizard, where the password page looks it up.
int COperatorWizardSelectOperatorName::IsPageComplete(BOOL /*isCurrent*/)
{
    QListWidgetItem* item = m_pList->currentItem();
    m_strName = item != nullptr ? ToCString(item->text()) : CString();
    if (m_pOwner != nullptr)
        m_pOwner->m_strOperatorName = m_strName;
    return 1;
}

// Gives 1 for a known operator who has a password, and 0 for one without a password or a name that
// is not found. It reads m_strName, so IsPageComplete has to run first.
int COperatorWizardSelectOperatorName::GetNextChoice()
{
    const CUser* user = m_pUsers != nullptr ? m_pUsers->FindUser(m_strName) : nullptr;
    return user != nullptr && user->HasPassword() ? 1 : 0;
}

// --- password ---

COperatorModeWizardPassword::COperatorModeWizardPassword(CCommsWizard* wizard, CUsersManager* users,
                                                         const CGlobalOptions* options)
    : CWizardDlgBase(IDD_OPERATOR_MODE_PASSWORD, wizard), m_pOwner(wizard), m_pUsers(users), m_pOptions(options)
{
    auto* layout = new QVBoxLayout(this);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setEchoMode(QLineEdit::Password);
    AddControl(m_pEdit, IDC_OPERATOR_PASSWORD);
    layout->addWidget(m_pEdit);
    layout->addStretch();
}

CString COperatorModeWizardPassword::GetPageTitle()
{
    return OperatorModeText(operator_mode_pages::kOperatorPasswordTitle, "Enter Password");
}

void COperatorModeWizardPassword::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (activate)
        m_pEdit->setFocus();
}

// Returns 1 when either password matches, and otherwise shows a message and keeps the operator on
// the page. An empty entry is turned away before either check is made.
int COperatorModeWizardPassword::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace operator_mode_pages;
    const CString typed = ToCString(m_pEdit->text());
    if (typed.IsEmpty()) {
        OperatorModeMessage(kOperatorEmptyPassword, MB_ICONEXCLAMATION);
        m_pEdit->setFocus();
        return 0;
    }
    // Only the stored hashes are compared: the operator's own and the
    // installation's master password.
    const bool own = m_pUsers != nullptr && m_pOwner != nullptr
                     && m_pUsers->CheckPassword(m_pOwner->m_strOperatorName, typed) != 0;
    // Checked separately from the operator's own password, so it also works when there is no user
    // list or owner.
    const bool master = m_pOptions != nullptr && m_pOptions->CheckMasterPassword(typed);
    if (own || master)
        return 1;
    OperatorModeMessage(kOperatorWrongPassword, MB_ICONEXCLAMATION);
    // The rejected text is selected so that the next typing replaces it.
    m_pEdit->selectAll();
    m_pEdit->setFocus();
    return 0;
}

// --- traffic lights ---

COperatorModeWizardTrafficLights::COperatorModeWizardTrafficLights(COperatorModeWizard* wizard)
    : CWizardDlgBase(IDD_OPERATOR_MODE_TRAFFIC_LIGHTS, wizard), m_pOwner(wizard)
{
    using namespace operator_mode_pages;
    auto* layout = new QVBoxLayout(this);
    auto* green = AddOperatorLabel(this, layout, IDC_OPERATOR_GREEN_LIGHT, CString());
    green->setStyleSheet(QStringLiteral("background: #00c000; min-height: 60px; border-radius: 30px"));
    auto* red = AddOperatorLabel(this, layout, IDC_OPERATOR_RED_LIGHT, CString());
    red->setStyleSheet(QStringLiteral("background: #e00000; min-height: 60px; border-radius: 30px"));
    AddOperatorLabel(this, layout, IDC_OPERATOR_PASS_TEXT,
                     OperatorModeText(kOperatorPassText, "The run passed: all results are within their limits."));
    AddOperatorLabel(this, layout, IDC_OPERATOR_FAIL_TEXT,
                     OperatorModeText(kOperatorFailText, "The run failed: some results are outside their limits."));
    // Created without text because the helper takes a plain literal; the next line sets the text
    // from the resources.
    QPushButton* view = AddOperatorButton(this, layout, IDC_OPERATOR_VIEW_ALARMS, "");
    view->setText(ToQString(OperatorModeText(kOperatorViewAlarmsText, "View Alarms...")));
    connect(view, &QPushButton::clicked, this, [this] { OnViewAlarms(); });
    layout->addStretch();
    // Hidden until ShowVerdict runs, so that neither light shows before the run has been judged.
    for (int id : {IDC_OPERATOR_GREEN_LIGHT, IDC_OPERATOR_RED_LIGHT, IDC_OPERATOR_PASS_TEXT, IDC_OPERATOR_FAIL_TEXT,
                   IDC_OPERATOR_VIEW_ALARMS})
        ShowOperatorControl(this, id, false);
}

CString COperatorModeWizardTrafficLights::GetPageTitle()
{
    return OperatorModeText(operator_mode_pages::kOperatorVerdictTitle, "Download Result");
}

// Works on forward entry only; coming back to the page leaves the verdict as it was shown. A
// negative m_nVerdict means the run has not been judged yet.
void COperatorModeWizardTrafficLights::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward || m_pOwner == nullptr)
        return;
    if (m_nVerdict < 0) {
        // Once only: making the run ready again would add its analyses and
        // alarms a second time.
        m_pOwner->FinishDownloadedRun();
        const CVekfile* run = m_pOwner->GetDownloadedRun();
        // Counted after FinishDownloadedRun, which is what adds the alarms. No alarms gives 1, two
        // alarms give 0, and a missing run also gives 0 and so shows as failed.
        m_nVerdict = run != nullptr && run->GetAlarmCount() == 0 ? 1 : 0;
    }
    ShowVerdict();
}

// Just the value 1 counts as a pass. The alarm button goes with the red light, as a passed run has
// no alarms to list.
void COperatorModeWizardTrafficLights::ShowVerdict()
{
    using namespace operator_mode_pages;
    const bool pass = m_nVerdict == 1;
    ShowOperatorControl(this, IDC_OPERATOR_GREEN_LIGHT, pass);
    ShowOperatorControl(this, IDC_OPERATOR_PASS_TEXT, pass);
    ShowOperatorControl(this, IDC_OPERATOR_RED_LIGHT, !pass);
    ShowOperatorControl(this, IDC_OPERATOR_FAIL_TEXT, !pass);
    ShowOperatorControl(this, IDC_OPERATOR_VIEW_ALARMS, !pass);
}

// The run is fetched from the wizard at each click, and the dialog is modal, so it is gone before
// this returns.
void COperatorModeWizardTrafficLights::OnViewAlarms()
{
    CVekfile* run = m_pOwner != nullptr ? m_pOwner->GetDownloadedRun() : nullptr;
    if (run == nullptr)
        return;
    COperatorModeWizardViewAlarmsDlg dialog(run, this);
    dialog.DoModal();
}

// --- alarm list ---

COperatorModeWizardViewAlarmsDlg::COperatorModeWizardViewAlarmsDlg(CVekfile* run, QWidget* parent)
    : CDialog(IDD_OPERATOR_MODE_VIEW_ALARMS, parent), m_pRun(run)
{
    setWindowTitle(QStringLiteral("Alarms"));
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_OPERATOR_ALARM_GRID);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Under the id IDCANCEL the button can be found again in OnInitDialog, where it is placed.
    AddControl(close, IDCANCEL);
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

COperatorModeWizardViewAlarmsDlg::~COperatorModeWizardViewAlarmsDlg() = default;

// Fills the grid first and sizes things afterwards: the grid is measured from its final row
// heights and column widths, and the dialog is then fitted around the grid and the Close button.
BOOL COperatorModeWizardViewAlarmsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int alarms = m_pRun != nullptr ? m_pRun->GetAlarmCount() : 0;
    CGXGrid* grid = m_pGrid;
    grid->Initialize();
    ApplyOptionsGridFont(grid, 510, FALSE);
    grid->SetColCount(3);
    // One row per alarm. The row count is fixed here, before the filler writes into the rows.
    grid->SetRowCount(static_cast<ROWCOL>(alarms));
    // Row 0 is the header row and column 0 the row headers, so heading 0 goes to column 1 and
    // heading 2 to column 3.
    for (int column = 0; column < 3; ++column)
        grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(column + 1)),
                            LoadWizardString(operator_mode_pages::kOperatorAlarmHeaders[column]));
    // Includes column 0. A width that is missing from the list or not positive leaves the grid's
    // own width in place.
    for (int column = 0; column <= 3; ++column) {
        int width = 0;
        if (GetResourceListInt(column, operator_mode_pages::kOperatorAlarmWidths, &width) && width > 0)
            grid->SetColWidth(column, width);
    }
    // The rows as the analysis view's alarm list writes them: the analysis,
    // the probes in their colours and the description (the application
    // installs that filler).
    IAppServices* services = GetAppServices();
    // Without the application's options there are no colours or label to pass on, so the rows stay
    // unfilled while the dialog still opens. Inside the block below, services is not null, since
    // the options came from it.
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (m_pRun != nullptr && options != nullptr) {
        SRunAlarmRowsRequest request;
        request.run = m_pRun;
        request.grid = grid;
        request.label = LoadWizardString(options->GetShowPuForFo() ? operator_mode_pages::kOperatorPuLabel
                                                                   : operator_mode_pages::kOperatorF0Label);
        request.formatter = services->GetUnitsFormatter();
        request.probeColours = options->GetProbeColors();
        request.loggerColours = options->GetLoggerColors();
        // Every alarm that failed the run is listed, from the analyses or not.
        request.eventAlarms = true;
        // A negative result means the filling failed, and the widths stay as they were. Otherwise
        // columns 1 and 3 are fitted to their contents plus 40, so a text 120 wide gives 160,
        // while column 2 keeps its width.
        if (CAlarmsAlertsDlg::FillRunAlarmRows(request) >= 0)
            for (const DWORD column : {1u, 3u})
                grid->SetColWidth(static_cast<int>(column),
                                  CalcGridColumnTextWidth(grid, column) + operator_mode_pages::kOperatorAlarmWiden);
    }
    // Set before the heights are added up, because the header row is part of the sum.
    grid->SetRowHeight(0, 0, 30);
    // The cells become read-only after they are filled, so the filling above is not held up by it.
    grid->SetStyleRange(CGXRange().SetTable(), CGXStyle().SetReadOnly(TRUE));
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    // Tall enough for 12 alarms; more scroll.
    int height = grid->GetRowHeight(0) + 4;
    // With a header of 30 and three alarms in rows of 20, the height is 30 + 4 + 60 = 94.
    for (int i = 1; i <= std::min(alarms, kVisibleAlarmRows); ++i)
        height += grid->GetRowHeight(i);
    int width = 4;
    for (int column = 0; column <= 3; ++column)
        width += grid->GetColWidth(column);
    grid->setGeometry(15, 15, width, height);
    if (QWidget* close = GetDlgItem(IDCANCEL)) {
        const QSize size = close->sizeHint();
        // Leaves 15 around the grid and the button. A grid 400 by 94 with a button 80 by 24 makes
        // the dialog 430 by 163, and the button starts at 335 so that its right edge meets the
        // grid's.
        resize(width + 30, 15 + height + 15 + size.height() + 15);
        close->setGeometry(15 + width - size.width(), 15 + height + 15, size.width(), size.height());
    }
    return TRUE;
}

// --- view or save ---

COperatorModeWizardPromptViewResults::COperatorModeWizardPromptViewResults(COperatorModeWizard* wizard)
    : CWizardDlgBase(IDD_OPERATOR_MODE_VIEW_OR_SAVE, wizard), m_pOwner(wizard)
{
    using namespace operator_mode_pages;
    auto* layout = new QVBoxLayout(this);
    AddOperatorPicture(this, layout, IDC_OPERATOR_VIEW_PICTURE);
    m_pFile = AddOperatorLabel(this, layout, IDC_OPERATOR_FILE_TEXT, CString());
    QPushButton* view = AddOperatorButton(this, layout, IDC_OPERATOR_YES, "View the results");
    QPushButton* skip = AddOperatorButton(this, layout, IDC_OPERATOR_NO, "Do not view the results");
    // Viewing is choice 0 and skipping is choice 1.
    connect(view, &QPushButton::clicked, this, [this] { Choose(0); });
    connect(skip, &QPushButton::clicked, this, [this] { Choose(1); });
    layout->addStretch();
}

COperatorModeWizardPromptViewResults::~COperatorModeWizardPromptViewResults() = default;

CString COperatorModeWizardPromptViewResults::GetPageTitle()
{
    return OperatorModeText(operator_mode_pages::kOperatorResultsTitle, "Results");
}

// The settings are read once here and kept as flags for the later calls. Without settings the run
// is named automatically and viewing is allowed.
BOOL COperatorModeWizardPromptViewResults::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const COperatorModeWizardOptions* settings = m_pOwner != nullptr ? m_pOwner->GetOperatorOptions() : nullptr;
    m_bAutomaticName = settings == nullptr || !settings->m_promptResultsFile ? 1 : 0;
    m_pPicture = SetDlgItemBitmap(this, IDC_OPERATOR_VIEW_PICTURE, IDB_OPERATOR_VIEW_PICTURE, TRUE);
    // With viewing switched off there is no question to answer, so both buttons go.
    if (settings != nullptr && settings->m_disableViewingOfResults) {
        operator_mode_pages::ShowOperatorControl(this, IDC_OPERATOR_YES, false);
        operator_mode_pages::ShowOperatorControl(this, IDC_OPERATOR_NO, false);
        m_bViewingDisabled = 1;
    }
    // When the operator is to name the file, there is no automatic path to show here, so the file
    // text and picture are hidden.
    if (!m_bAutomaticName) {
        operator_mode_pages::ShowOperatorControl(this, IDC_OPERATOR_FILE_TEXT, false);
        operator_mode_pages::ShowOperatorControl(this, IDC_OPERATOR_VIEW_PICTURE, false);
    }
    return TRUE;
}

// Acts on forward entry and only for a run that is named automatically; otherwise saving is left
// to the page that asks for a name.
void COperatorModeWizardPromptViewResults::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward || m_pOwner == nullptr)
        return;
    CVekfile* run = m_pOwner->GetDownloadedRun();
    if (run == nullptr || !m_bAutomaticName)
        return;
    // Saved once per page: when m_bSaved is set, the call is skipped. A failed save leaves the
    // flag clear, so the next forward entry tries again.
    if (!m_bSaved && m_pOwner->SaveAutomatically(this))
        m_bSaved = 1;
    // The path shortened to fit, whole in its tool tip.
    m_pFile->setText(ToQString(FitPathToWindow(run->GetFilename(), m_pFile)));
    m_pFile->setToolTip(ToQString(run->GetFilename()));
}

void COperatorModeWizardPromptViewResults::Choose(int choice)
{
    // Recorded before the move to the next page is posted, so the answer is in place when the
    // wizard acts on it.
    m_nChoice = choice;
    PostNext();
}

// --- save ---

COperatorModeWizardSaveVekfile::COperatorModeWizardSaveVekfile(COperatorModeWizard* wizard)
    : CWizardDlgBase(IDD_OPERATOR_MODE_SAVE, wizard), m_pOwner(wizard)
{
    using namespace operator_mode_pages;
    auto* layout = new QVBoxLayout(this);
    m_pFolderText = AddOperatorLabel(this, layout, IDC_OPERATOR_SAVE_FOLDER, CString());
    auto* row = new QHBoxLayout;
    m_pName = new QLineEdit(this);
    m_pName->setMaxLength(kOperatorMaxNameLength);
    AddControl(m_pName, IDC_OPERATOR_SAVE_NAME);
    row->addWidget(m_pName);
    m_pBrowse = AddOperatorButton(this, row, IDC_OPERATOR_SAVE_BROWSE, "Browse...");
    // The row joins the page's layout here, after its edit control and button have been added.
    layout->addLayout(row);
    layout->addStretch();
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CString COperatorModeWizardSaveVekfile::GetPageTitle()
{
    return OperatorModeText(operator_mode_pages::kOperatorSaveTitle, "Name the new run file");
}

BOOL COperatorModeWizardSaveVekfile::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const CGlobalOptions* options = m_pOwner != nullptr ? m_pOwner->GetOptions() : nullptr;
    // With a fixed run folder there is nothing to browse for, and the folder stays the one
    // OnActivatePage takes from the options.
    if (options != nullptr && options->GetFixVekfileDir())
        m_pBrowse->hide();
    return TRUE;
}

// Keeps the full folder with a closing separator, so that IsPageComplete can build the path by
// plain joining. The label shows a version shortened to fit, and the tool tip shows it whole.
void COperatorModeWizardSaveVekfile::SetFolder(const CString& folder)
{
    m_strFolder = WithTrailingSeparator(folder);
    m_pFolderText->setText(ToQString(FitPathToWindow(m_strFolder, m_pFolderText)));
    m_pFolderText->setToolTip(ToQString(m_strFolder));
}

// Each forward entry starts again from the options' folder and the run's present name. Coming back
// keeps what was typed or browsed to.
void COperatorModeWizardSaveVekfile::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward || m_pOwner == nullptr)
        return;
    const CGlobalOptions* options = m_pOwner->GetOptions();
    SetFolder(options != nullptr ? options->GetVekfileDir() : CString());
    if (const CVekfile* run = m_pOwner->GetDownloadedRun())
        m_pName->setText(ToQString(PathTitle(run->GetFilename())));
    m_pName->setFocus();
}

void COperatorModeWizardSaveVekfile::DoDataExchange(CDataExchange* pDX)
{
    using namespace operator_mode_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    // Nothing is written to the controls in the other direction; OnActivatePage fills them.
    if (!pDX->m_bSaveAndValidate)
        return;
    CString name;
    // Fail ends the exchange by throwing, so the lines after it do not run and UpdateData returns
    // FALSE.
    if (!kalvix::ui::TakeTypedText(m_pName, name))
        pDX->Fail();
    name = name.Left(kOperatorMaxNameLength);
    const CString extension = OperatorRunExtension();
    // Removes one typed extension in either case: with .vek, Batch4.VEK has 10 characters and is
    // cut to the first 6, Batch4. A name that is nothing but the extension is not longer than it,
    // so it is kept and goes to the check below.
    if (name.GetLength() > extension.GetLength() && name.Right(extension.GetLength()).CompareNoCase(extension) == 0)
        name = name.Left(name.GetLength() - extension.GetLength());
    const ERunFileNameProblem problem = CheckRunFileName(name);
    if (problem != kRunFileNameOk) {
        OperatorModeMessage(problem == kRunFileNameBlank ? kOperatorBlankName : kOperatorBadName, MB_ICONEXCLAMATION);
        // Names the control before failing, so that the focus returns to the name.
        pDX->PrepareEditCtrl(IDC_OPERATOR_SAVE_NAME);
        pDX->Fail();
    }
    // Reached only by a name that passed the check, so a rejected one does not replace the stored
    // name.
    m_strName = name;
}

// Cancelling the dialog leaves the folder and name untouched. The chosen name goes into the edit
// control, not m_strName, and is checked like a typed one when the page is completed.
void COperatorModeWizardSaveVekfile::OnBrowse()
{
    // The program's run-file dialog, proposing the typed name.
    CString typed;
    if (!kalvix::ui::TakeTypedText(m_pName, typed))
        return;
    CString path;
    if (!PromptFirstFileName(path, 0, 0, 0, 0, {}, typed.GetString(), this,
                             m_pOwner != nullptr ? m_pOwner->GetOptions() : nullptr))
        return;
    const int separator = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    SetFolder(path.Left(separator + 1));
    m_pName->setText(ToQString(PathTitle(path)));
}

// Checks the name, then asks about an existing file, then saves; a failure at any of these keeps
// the operator on the page. Without a run there is nothing to save, and the page counts as
// complete.
int COperatorModeWizardSaveVekfile::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace operator_mode_pages;
    if (!UpdateData(TRUE))
        return 0;
    const CString path = m_strFolder + m_strName + OperatorRunExtension();
    // The question appears only if the file exists, and anything but Yes goes back to the page.
    if (kalvix::afx::PathExists(path.GetString()) && OperatorModeMessage(kOperatorReplaceFile, MB_YESNO) != IDYES)
        return 0;
    CVekfile* run = m_pOwner != nullptr ? m_pOwner->GetDownloadedRun() : nullptr;
    if (run == nullptr)
        return 1;
    // Qt stacks override cursors, so this one must be matched by the restore after the save,
    // whatever the save returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The new path has to be in the run before saving, because the save call is not given a path
    // of its own.
    run->SetFilename(path);
    run->SetHasFilename(0);
    const int saved = SaveVekfileVerified(run, 0, 1, run->GetRunType(), this, 1);
    QApplication::restoreOverrideCursor();
    // Set only after a successful save. The owner is not null here, since the run was obtained
    // through it.
    if (saved)
        m_pOwner->m_bRunSaved = 1;
    return saved ? 1 : 0;
}

// --- print ---

COperatorModeWizardPrintResults::COperatorModeWizardPrintResults(COperatorModeWizard* wizard)
    : CWizardDlgBase(IDD_OPERATOR_MODE_PRINT, wizard), m_pOwner(wizard)
{
    using namespace operator_mode_pages;
    auto* layout = new QVBoxLayout(this);
    AddOperatorPicture(this, layout, IDC_OPERATOR_PRINT_PICTURE);
    QPushButton* print = AddOperatorButton(this, layout, IDC_OPERATOR_YES, "Print the results");
    QPushButton* skip = AddOperatorButton(this, layout, IDC_OPERATOR_NO, "Do not print");
    connect(print, &QPushButton::clicked, this, [this] { Choose(true); });
    connect(skip, &QPushButton::clicked, this, [this] { Choose(false); });
    layout->addStretch();
}

COperatorModeWizardPrintResults::~COperatorModeWizardPrintResults() = default;

BOOL COperatorModeWizardPrintResults::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_pPicture = SetDlgItemBitmap(this, IDC_OPERATOR_PRINT_PICTURE, IDB_OPERATOR_PRINT_PICTURE, TRUE);
    return TRUE;
}

CString COperatorModeWizardPrintResults::GetPageTitle()
{
    return OperatorModeText(operator_mode_pages::kOperatorPrintTitle, "Print Results");
}

// Both answers lead to the next page; printing is requested before the move is posted.
void COperatorModeWizardPrintResults::Choose(bool print)
{
    if (print && m_pOwner != nullptr)
        m_pOwner->PrintResults();
    PostNext();
}

// --- run again ---

COperatorModeWizardRunAgain::COperatorModeWizardRunAgain(COperatorModeWizard* wizard)
    : CWizardDlgBase(IDD_OPERATOR_MODE_RUN_AGAIN, wizard), m_pOwner(wizard)
{
    using namespace operator_mode_pages;
    auto* layout = new QVBoxLayout(this);
    AddOperatorPicture(this, layout, IDC_OPERATOR_RUN_AGAIN_PICTURE);
    QPushButton* again = AddOperatorButton(this, layout, IDC_OPERATOR_YES, "Start another run");
    QPushButton* done = AddOperatorButton(this, layout, IDC_OPERATOR_NO, "Finish");
    connect(again, &QPushButton::clicked, this, [this] { Choose(true); });
    connect(done, &QPushButton::clicked, this, [this] { Choose(false); });
    layout->addStretch();
}

COperatorModeWizardRunAgain::~COperatorModeWizardRunAgain() = default;

BOOL COperatorModeWizardRunAgain::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_pPicture = SetDlgItemBitmap(this, IDC_OPERATOR_RUN_AGAIN_PICTURE, IDB_OPERATOR_RUN_AGAIN_PICTURE, TRUE);
    return TRUE;
}

CString COperatorModeWizardRunAgain::GetPageTitle()
{
    return OperatorModeText(operator_mode_pages::kOperatorRunAgainTitle, "Run Again");
}

// Records the answer and ends the wizard whichever button was pressed. With automatic printing on,
// the results are printed here for both answers, before the close is posted.
void COperatorModeWizardRunAgain::Choose(bool again)
{
    if (m_pOwner != nullptr) {
        m_pOwner->m_bRunAgain = again ? 1 : 0;
        if (m_pOwner->IsAutoPrint())
            m_pOwner->PrintResults();
    }
    PostClose(1);
}
