/*
 * Combines several stored run files into one new file through three pages that share the wizard
 * object. Leaving the first page forward hands over the paths in list order, leaving the second
 * sets the mode and alignment, and the last page reads both. Just paths travel between the pages:
 * the runs are loaded from disk again for the checks and for the combining. Combining and saving
 * happen inside the last page's IsPageComplete, so the earlier pages must have handed over by
 * then. RunMergeWizard passes the saved path on to its caller.
 */
#include "kalvix/dialogs/ui/runfile/merge_wizard_dlg.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/runfile/run_file_combination.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/runfile/new_run_file_name.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace merge_wizard_local {

constexpr UINT kMergeWizardTemplate = 309;
constexpr UINT kMergeTitlePrefix = 2530;
constexpr int kMergePicture = 1583;
constexpr UINT kSelectTitle = 2535;
constexpr UINT kModeTitle = 2858;
constexpr UINT kSaveTitle = 2534;
constexpr UINT kTooFewFiles = 2536;
constexpr UINT kByStartText = 1912;
// These pair by index with the control ids and the fallback texts in the save page's constructor,
// so the three arrays must keep the same length and order.
constexpr UINT kSaveWarningTexts[] = {40010, 40011, 40012};
constexpr int kMergePageCapacity = 20;
constexpr UINT kMergeRunFilePattern = 1062;
constexpr int kMergeNameBelowList = 5;

// Goes through RunFileNameText, so a label whose id has no text still shows its fallback instead
// of staying empty.
QString MergeText(UINT id, const char* fallback)
{
    return kalvix::ui::ToQString(RunFileNameText(id, fallback));
}

bool MergeHelp(UINT id)
{
    IAppServices* services = GetAppServices();
    return services != nullptr && services->ShowDialogHelp(id);
}

// Null while there are no application services. The wizard then starts with an empty folder, and
// the save page treats the run-file folder as not fixed.
CGlobalOptions* MergeOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// The run at the path (messages shown), or none.
std::unique_ptr<CVekfile> LoadMergeInput(const CString& path)
{
    return std::unique_ptr<CVekfile>(OpenVekfile(path, 1));
}

// The page is the button's parent and deletes it, so callers need to keep the pointer just for
// buttons they enable, hide or connect later.
QPushButton* MergeButton(CDialog* page, QLayout* layout, int id, UINT textId, const char* fallback)
{
    auto* button = new QPushButton(MergeText(textId, fallback), page);
    page->AddControl(button, id);
    layout->addWidget(button);
    return button;
}

}  // namespace merge_wizard_local

using namespace merge_wizard_local;

// ---------------------------------------------------------------------------
// The files

CMergeWizardSelectVekfilesDlg::CMergeWizardSelectVekfilesDlg(CMergeWizardDlg* wizard)
    : CWizardDlgBase(IDD, wizard), m_wizard(wizard)
{
    auto* layout = new QHBoxLayout(this);
    m_list = new CFileStringListBox(this);
    AddControl(m_list, IDC_FILES);
    layout->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    QPushButton* add = MergeButton(this, buttons, IDC_ADD, 40013, "Add...");
    m_remove = MergeButton(this, buttons, IDC_REMOVE, 40014, "Remove");
    m_up = MergeButton(this, buttons, IDC_UP, 40015, "Move up");
    m_down = MergeButton(this, buttons, IDC_DOWN, 40016, "Move down");
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    UpdateButtons();
}

CString CMergeWizardSelectVekfilesDlg::GetPageTitle()
{
    return CString(LoadStringText(kSelectTitle));
}

int CMergeWizardSelectVekfilesDlg::OnHelp()
{
    return MergeHelp(IDD) ? 1 : 0;
}

void CMergeWizardSelectVekfilesDlg::OnAdd()
{
    std::vector<CString> paths;
    if (!PromptFileNames(&paths, 1, 1, 0, 0, kFolderRunFiles, nullptr, nullptr, this, MergeOptions()))
        return;
    AddFiles(paths);
}

void CMergeWizardSelectVekfilesDlg::AddFiles(const std::vector<CString>& paths)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The paths are taken from the back, so A, B, C are tried as C, B, A. Each file is loaded to
    // see that it opens as a run, then the run is dropped at once and its path alone joins the
    // list.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        if (LoadMergeInput(*it))
            m_list->AddPath(*it, true);
    QApplication::restoreOverrideCursor();
    UpdateButtons();
}

void CMergeWizardSelectVekfilesDlg::OnRemove()
{
    const int row = m_list->currentRow();
    // The Remove button is enabled by the number of files, not by a selection, so a click can
    // arrive with no current row.
    if (row < 0)
        return;
    m_list->DeleteItem(row);
    // The row above the removed one becomes current: removing row 2 selects row 1, and removing
    // row 0 selects the new row 0. An emptied list has nothing to select.
    if (m_list->count() > 0)
        m_list->setCurrentRow(row > 0 ? row - 1 : 0);
    UpdateButtons();
}

void CMergeWizardSelectVekfilesDlg::OnMove(int by)
{
    const int row = m_list->currentRow();
    const int to = row + by;
    // Up and down stay enabled at both ends of the list, so a move past the first or last row is
    // stopped here.
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    // Path and text are copied first because deleting the item takes them away. The target index
    // is the final place in both directions: with A, B, C and row 1, moving up deletes B and
    // inserts it at 0 for B, A, C, and moving down inserts it at 2 for A, C, B.
    const CString path = m_list->GetPath(row);
    const std::string text = m_list->item(row)->text().toStdString();
    m_list->DeleteItem(row);
    m_list->InsertItem(to, text.c_str(), path, true);
    UpdateButtons();
}

void CMergeWizardSelectVekfilesDlg::UpdateButtons()
{
    m_remove->setEnabled(m_list->count() > 0);
    m_up->setEnabled(m_list->count() > 1);
    m_down->setEnabled(m_list->count() > 1);
}

// Two or more files pass on their number alone. A single file is loaded to see whether it is a
// multi-logger run, which is accepted by itself. With none, or one other file, the message appears
// and the page stays. A page that is not current passes without a check, so no message comes from
// it.
int CMergeWizardSelectVekfilesDlg::IsPageComplete(BOOL isCurrent)
{
    if (!isCurrent)
        return 1;
    bool complete = m_list->count() >= 2;
    if (m_list->count() == 1) {
        std::unique_ptr<CVekfile> single = LoadMergeInput(m_list->GetPath(0));
        complete = single != nullptr && single->IsMultiLoggerRun();
    }
    if (!complete)
        AfxMessageBox(RunFileNameText(kTooFewFiles, "Please choose at least two run files."),
                      MB_OK | MB_ICONEXCLAMATION);
    return complete ? 1 : 0;
}

// Hands the list over just when the page is left forward; entering it or going back leaves the
// wizard's files as they are.
void CMergeWizardSelectVekfilesDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate || !forward)
        return;
    // Emptied first, because the user can come back and go forward again, which would otherwise
    // enter the same files twice.
    m_wizard->ClearFiles();
    for (int i = 0; i < m_list->count(); ++i) {
        const CString path = m_list->GetPath(i);
        if (!path.IsEmpty())
            m_wizard->AddFile(path);
    }
}

// ---------------------------------------------------------------------------
// Merge, append or average

CMergeWizardMergeOrAppendDlg::CMergeWizardMergeOrAppendDlg(CMergeWizardDlg* wizard)
    : CWizardDlgBase(IDD, wizard), m_wizard(wizard)
{
    auto* layout = new QVBoxLayout(this);
    auto radio = [this, layout](int id, const QString& text, int indent) {
        auto* button = new QRadioButton(text, this);
        // All six radio buttons have the page as parent, so Qt's own exclusion would treat them as
        // one group and choosing an alignment would clear the merge choice. The two groups are
        // kept exclusive by the click handlers below instead.
        button->setAutoExclusive(false);
        AddControl(button, id);
        auto* row = new QHBoxLayout;
        row->addSpacing(indent);
        row->addWidget(button);
        layout->addLayout(row);
        return button;
    };
    m_merge = radio(IDC_MERGE, MergeText(40017, "Merge the runs side by side"), 0);
    m_alignments[0] = radio(IDC_BY_START, MergeText(kByStartText, "Align the runs by their oven starts"), 20);
    m_alignments[1] = radio(IDC_BY_CLOCK, MergeText(40018, "Align the runs by their clock times"), 20);
    m_alignments[2] = radio(IDC_BY_CLOCK_UNPADDED, MergeText(40019, "Align by clock times, without filling gaps"), 20);
    m_append = radio(IDC_APPEND, MergeText(40020, "Append the runs one after another"), 0);
    m_average = radio(IDC_AVERAGE, MergeText(40021, "Average the runs"), 0);
    layout->addStretch();
    // Sets the chosen button as well as clearing the others: without Qt's exclusion a click on a
    // checked button unchecks it, and this checks it again. One button of the group is therefore
    // on after each click. It does not call itself, since setChecked sends no clicked signal.
    auto exclusive = [](QRadioButton* chosen, std::initializer_list<QRadioButton*> group) {
        for (QRadioButton* button : group)
            button->setChecked(button == chosen);
    };
    for (QRadioButton* top : {m_merge, m_append, m_average})
        connect(top, &QRadioButton::clicked, this, [this, top, exclusive] {
            exclusive(top, {m_merge, m_append, m_average});
            UpdateEnabling();
        });
    for (QRadioButton* sub : m_alignments)
        connect(sub, &QRadioButton::clicked, this,
                [this, sub, exclusive] { exclusive(sub, {m_alignments[0], m_alignments[1], m_alignments[2]}); });
    m_merge->setChecked(true);
    m_alignments[0]->setChecked(true);
    UpdateEnabling();
}

CString CMergeWizardMergeOrAppendDlg::GetPageTitle()
{
    return CString(LoadStringText(kModeTitle));
}

int CMergeWizardMergeOrAppendDlg::OnHelp()
{
    return MergeHelp(IDD) ? 1 : 0;
}

void CMergeWizardMergeOrAppendDlg::UpdateEnabling()
{
    // The alignments apply to merging alone. They keep their check marks while disabled, so
    // returning to merge brings the earlier choice back.
    for (QRadioButton* sub : m_alignments)
        sub->setEnabled(m_merge->isChecked());
}

void CMergeWizardMergeOrAppendDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate || !forward)
        return;
    if (m_merge->isChecked()) {
        m_wizard->m_mode = kRunFilesMerged;
        // The index of the checked button is the alignment: the third gives 2, the second 1, and
        // otherwise it is 0. Append and average leave m_alignment at its earlier value.
        m_wizard->m_alignment = m_alignments[2]->isChecked() ? 2 : (m_alignments[1]->isChecked() ? 1 : 0);
    } else {
        m_wizard->m_mode = m_append->isChecked() ? kRunFilesAppended : kRunFilesAveraged;
    }
}

// ---------------------------------------------------------------------------
// The new file

CMergeWizardSaveDlg::CMergeWizardSaveDlg(CMergeWizardDlg* wizard, const CString& folder)
    : CWizardDlgBase(IDD, wizard), m_wizard(wizard), m_folder(folder)
{
    auto* layout = new QVBoxLayout(this);
    auto* folderRow = new QHBoxLayout;
    m_folderText = new QLabel(this);
    AddControl(m_folderText, IDC_FOLDER);
    m_folderText->setMinimumWidth(320);
    folderRow->addWidget(m_folderText, 1);
    m_browse = MergeButton(this, folderRow, IDC_BROWSE, 3062, "Browse...");
    layout->addLayout(folderRow);
    // With the run-file folder fixed the new file is named among its files.
    m_list = new CFileListBox(this);
    AddControl(m_list, IDC_LIST);
    m_list->hide();
    layout->addWidget(m_list, 1);
    layout->addSpacing(kMergeNameBelowList);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(kMaxNameLength);
    AddControl(m_name, IDC_NAME);
    layout->addWidget(m_name);
    m_open = new QCheckBox(MergeText(3063, "Open the new run file"), this);
    AddControl(m_open, IDC_OPEN);
    layout->addWidget(m_open);
    const int warningIds[] = {IDC_WARNING_1, IDC_WARNING_2, IDC_WARNING_3};
    const char* fallbacks[] = {"Some of the runs carry a measurement correction and others do not.",
                               "The merged run keeps each probe's values as they were recorded.",
                               "Check the corrections of the merged run before you use its results."};
    for (int i = 0; i < 3; ++i) {
        m_warnings[i] = new QLabel(MergeText(kSaveWarningTexts[i], fallbacks[i]), this);
        m_warnings[i]->setWordWrap(true);
        m_warnings[i]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        AddControl(m_warnings[i], warningIds[i]);
        m_warnings[i]->hide();
        layout->addWidget(m_warnings[i]);
    }
    layout->addStretch();
    m_open->setChecked(true);
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // A current row without a path, such as no row at all, leaves the name and folder alone.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        const CString path = m_list->GetSelectedFileName();
        if (!path.IsEmpty())
            TakeChosenFile(path);
    });
}

BOOL CMergeWizardSaveDlg::OnInitDialog()
{
    using namespace merge_wizard_local;
    CWizardDlgBase::OnInitDialog();
    m_name->setFocus(Qt::OtherFocusReason);
    m_open->setChecked(true);
    const CGlobalOptions* options = MergeOptions();
    // The folder is fixed only when options exist, so the block below may use them without another
    // test. A fixed folder shows the file list in place of Browse; otherwise Browse is shown and
    // the list is hidden.
    const bool fixed = options != nullptr && options->GetFixVekfileDir();
    m_browse->setVisible(!fixed);
    m_list->setVisible(fixed);
    if (fixed) {
        // Filling the list can move its current row, which would put an existing file's name into
        // the edit. Signals are held back until no row is current; after that, picking a row, the
        // first included, counts as a change and is taken.
        const QSignalBlocker quiet(m_list);
        m_list->Fill(options->GetVekfileDir(), LoadStringText(kMergeRunFilePattern).c_str(),
                     options->GetSearchSubVekfileDir(), true);
        m_list->setCurrentRow(-1);
    }
    return TRUE;
}

void CMergeWizardSaveDlg::TakeChosenFile(const CString& path)
{
    m_name->setText(kalvix::ui::ToQString(RemoveFileExtension(GetFileNameFromPath(path))));
    // The folder follows the chosen file, which matters when the list also holds files from
    // subfolders. The separator at its end is needed because the file name is later appended
    // directly.
    m_folder = FolderEndingInSeparator(GetDirectoryFromPath(path));
    ShowFolder();
}

CString CMergeWizardSaveDlg::GetPageTitle()
{
    return CString(LoadStringText(kSaveTitle));
}

int CMergeWizardSaveDlg::OnHelp()
{
    return MergeHelp(IDD) ? 1 : 0;
}

bool CMergeWizardSaveDlg::AreCorrectionWarningsShown() const
{
    // The three labels are shown and hidden together, so the first answers for all. isHidden tells
    // whether the label itself was hidden, even while the page is not on screen.
    return !m_warnings[0]->isHidden();
}

void CMergeWizardSaveDlg::ShowFolder()
{
    // Only the label gets the text fitted to its width; m_folder keeps the full path for saving,
    // and the tooltip shows it.
    m_folderText->setText(kalvix::ui::ToQString(FitPathToWindow(m_folder, m_folderText, TRUE)));
    m_folderText->setToolTip(kalvix::ui::ToQString(m_folder));
}

void CMergeWizardSaveDlg::OnBrowse()
{
    CString path;
    if (!PromptFirstFileName(path, 0, 0, 0, kFolderRunFiles, nullptr, nullptr, this, MergeOptions()))
        return;
    TakeChosenFile(path);
}

void CMergeWizardSaveDlg::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    // Worked out again on each entry, since the user may have gone back and changed the files or
    // the mode. Appending and averaging never warn here, and the runs are not loaded for them.
    bool warn = false;
    if (m_wizard->m_mode == kRunFilesMerged && m_wizard->GetFileCount() > 0) {
        std::vector<std::unique_ptr<CVekfile>> loaded;
        std::vector<CVekfile*> runs;
        for (int i = 0; i < m_wizard->GetFileCount(); ++i)
            if (std::unique_ptr<CVekfile> run = LoadMergeInput(m_wizard->GetFile(i))) {
                // The plain pointer is taken before the move, which leaves run empty. The runs
                // stay alive through loaded, and files that do not load are left out.
                runs.push_back(run.get());
                loaded.push_back(std::move(run));
            }
        warn = WarnOfMixedCorrections(m_wizard->m_mode, runs);
    }
    for (QLabel* warning : m_warnings)
        warning->setVisible(warn);
    m_name->setFocus(Qt::OtherFocusReason);
    ShowFolder();
}

int CMergeWizardSaveDlg::IsPageComplete(BOOL isCurrent)
{
    // Needed because the check below writes the new file: asked about this page while another is
    // current, it must do nothing.
    if (!isCurrent)
        return 1;
    // Stored before the name is checked, so the wizard has the current choice whatever the checks
    // decide. A refused name or a failed save returns 0 and keeps the page open.
    m_wizard->SetOpenAfterwards(m_open->isChecked());
    CString fileName;
    if (!AcceptNewRunFileName(m_name, m_folder, fileName))
        return 0;
    return Combine(m_folder + fileName) ? 1 : 0;
}

bool CMergeWizardSaveDlg::Combine(const CString& path)
{
    if (m_wizard->GetFileCount() == 0)
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::unique_ptr<CVekfile>> loaded;
    std::vector<CVekfile*> runs;
    for (int i = 0; i < m_wizard->GetFileCount(); ++i)
        if (std::unique_ptr<CVekfile> run = LoadMergeInput(m_wizard->GetFile(i))) {
            run->SyncOverlays();
            runs.push_back(run.get());
            loaded.push_back(std::move(run));
        }
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    // Without a units formatter Celsius is assumed; with one, temperature unit 0 means Celsius.
    const bool celsius = units == nullptr || units->GetTemperatureUnit() == 0;
    unsigned failure = 0;
    std::unique_ptr<CVekfile> result =
        CombineRunFiles(runs, m_wizard->m_mode, m_wizard->m_alignment, celsius, failure);
    // The inputs are freed before the result is saved. The pointers in runs dangle from here on
    // and must not be used again.
    loaded.clear();
    // Restored ahead of the message box, so that it does not appear under the wait cursor. Each
    // override needs its own restore, as Qt stacks them.
    QApplication::restoreOverrideCursor();
    if (!result) {
        AfxMessageBox(RunFileNameText(failure, "The runs could not be combined."), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    result->SetFilename(path);
    result->SetKeepFilenameOnLoad(0);
    result->SetHasFilename(0);
    if (result->HasFullZoom()) {
        // The combined run starts out showing its full zoom, which replaces the user zoom it came
        // with.
        result->SetUserZoom(result->GetFullZoom());
        result->SetZoomMode(0);
        result->UpdateFullZoom(0, 0, true, true);
    }
    m_wizard->SetOutputPath(path);
    // A save that fails says why and keeps the page: the caller must not
    // open a file that was never written.
    return SaveVekfileVerified(result.get(), 0, 1, 12, this, 1) != 0;
}

// ---------------------------------------------------------------------------
// The wizard

CMergeWizardDlg::CMergeWizardDlg(QWidget* parent)
    : CWizard(kMergeWizardTemplate, parent, kMergePageCapacity, GetIndustryResourceId(kMergePicture, 1))
{
    SetTitlePrefix(CString(LoadStringText(kMergeTitlePrefix)));
    SetShowSequenceNumber(0);
    const CGlobalOptions* options = MergeOptions();
    // Handed to the save page in CreatePages, which keeps its own copy; a folder chosen there does
    // not come back into this member.
    m_folder = FolderEndingInSeparator(options != nullptr ? options->GetVekfileDir() : CString());
}

CMergeWizardDlg::~CMergeWizardDlg() = default;

CString CMergeWizardDlg::GetFile(int index) const
{
    // An index outside the list gives an empty path instead of reading past the vector.
    return index >= 0 && index < GetFileCount() ? m_files[static_cast<size_t>(index)] : CString();
}

int CMergeWizardDlg::CreatePages()
{
    m_selectPage = new CMergeWizardSelectVekfilesDlg(this);
    m_modePage = new CMergeWizardMergeOrAppendDlg(this);
    m_savePage = new CMergeWizardSaveDlg(this, m_folder);
    AddPage(m_selectPage, CMergeWizardSelectVekfilesDlg::IDD);
    AddPage(m_modePage, CMergeWizardMergeOrAppendDlg::IDD);
    AddPage(m_savePage, CMergeWizardSaveDlg::IDD);
    return 1;
}

int CMergeWizardDlg::DefineSequence()
{
    // A straight line from page 1 to 2 to 3, with -1 after the last. Adding or reordering pages in
    // CreatePages means changing these links too.
    SetNextPage(1, 2);
    SetNextPage(2, 3);
    SetNextPage(3, -1);
    return 1;
}

int RunMergeWizard(CString& mergedPath, QWidget* parent)
{
    CMergeWizardDlg wizard(parent);
    const int result = static_cast<int>(wizard.DoModal());
    // The result is tested first because the output path is set before the save: after a failed
    // save and then Cancel the wizard still holds a path. Any path the caller passed in is
    // overwritten in each case.
    mergedPath = result == IDOK && wizard.GetOpenAfterwards() ? wizard.GetOutputPath() : CString();
    return result;
}
