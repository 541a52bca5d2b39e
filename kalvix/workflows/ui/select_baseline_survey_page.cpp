/*
 * Lets the user pick the baseline survey that a run is to be measured against, from a scanned
 * folder or by browsing. Both ways end in one shared path, m_strPath, and nothing reaches the
 * wizard until IsPageComplete reopens that file, checks it and hands over a stripped copy as the
 * reference run. The wizard kind decides the columns, the sorting and whether a survey is
 * accepted. OnInitDialog has to run before the list is of use, since it sets the headers and fills
 * m_items, which the rows refer to by index.
 */
#include "kalvix/workflows/ui/select_baseline_survey_page.h"

#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_wizard_pages.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace select_baseline_survey_page {
namespace {

constexpr UINT kSurveyPageTitle = 801;
constexpr UINT kSurveyRefused = 752;
constexpr UINT kSurveyNone = 2078;
constexpr UINT kSurveyBrowseText = 2744;
constexpr UINT kSurveyCannotJudge = 42684;
// A wizard kind, also assumed when the page has no wizard or the wizard's kind is 0. The equal
// number of kSurveyBrowseKind belongs to the file dialog, so the two are not interchangeable.
constexpr int kSurveyOperatorKind = 12;
constexpr int kSurveyReflowKind = 9;
// The run-file dialog of baseline surveys.
constexpr int kSurveyBrowseKind = 12;

// One list column: the string id of its title, the text to go with that id, and its share of the
// list's width as a fraction of 1.
struct SSurveyColumn
{
    UINT title;
    const char* fallback;
    double share;
};

// The order here is repeated by hand in FillList and in the column numbers of OnColumnClick; a
// column moved or added must be changed in all three.
std::vector<SSurveyColumn> SurveyColumns(int kind)
{
    if (kind == kSurveyReflowKind)
        return {{2723, "Baseline Survey Run", 0.45}, {917, "Oven", 0.25}, {921, "Recipe", 0.25}};
    return {{2335, "Oven", 0.35}, {2723, "Baseline Survey Run", 0.55}};
}

// The survey of the file, when it is one; null otherwise.
std::unique_ptr<CVekfile> OpenSurveyRun(const CString& path)
{
    std::unique_ptr<CVekfile> run(OpenVekfile(path, 0));
    if (run && !IsBaselineSurveyRunType(run->GetRunType()))
        run.reset();
    return run;
}

} // namespace
} // namespace select_baseline_survey_page

COperatorWizardSelectBaseLineSurvey::COperatorWizardSelectBaseLineSurvey(CCommsWizard* wizard, CGlobalOptions* options)
    : CWizardDlgBase(IDD_SELECT_BASELINE_SURVEY, wizard), m_pOwner(wizard), m_pOptions(options)
{
    // Without options from the caller the application's are used; they can still be null, which
    // OnInitDialog checks before reading the folder.
    if (m_pOptions == nullptr) {
        IAppServices* services = GetAppServices();
        m_pOptions = services != nullptr ? services->GetGlobalOptions() : nullptr;
    }
    auto* layout = new QVBoxLayout(this);
    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    AddControl(m_pList, IDC_SURVEY_LIST);
    layout->addWidget(m_pList);
    m_pPath = new QLabel(this);
    AddControl(m_pPath, IDC_SURVEY_PATH);
    layout->addWidget(m_pPath);
    m_pBrowse = new QPushButton(
        kalvix::ui::ToQString(OperatorModeText(select_baseline_survey_page::kSurveyBrowseText, "Browse...")), this);
    AddControl(m_pBrowse, IDC_SURVEY_BROWSE);
    layout->addWidget(m_pBrowse);
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateSelection(); });
    connect(m_pList->header(), &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
    m_pList->viewport()->installEventFilter(this);
}

bool COperatorWizardSelectBaseLineSurvey::eventFilter(QObject* watched, QEvent* event)
{
    // A tree widget starts with a single column, so a resize before OnInitDialog has set the
    // headers is passed over.
    if (watched == m_pList->viewport() && event->type() == QEvent::Resize && m_pList->columnCount() > 1)
        SizeColumns();
    return CWizardDlgBase::eventFilter(watched, event);
}

int COperatorWizardSelectBaseLineSurvey::WizardKind() const
{
    return m_pOwner != nullptr && m_pOwner->m_nWizardKind != 0 ? m_pOwner->m_nWizardKind
                                                               : select_baseline_survey_page::kSurveyOperatorKind;
}

CString COperatorWizardSelectBaseLineSurvey::GetPageTitle()
{
    return OperatorModeText(select_baseline_survey_page::kSurveyPageTitle, "Select the Baseline Survey");
}

BOOL COperatorWizardSelectBaseLineSurvey::OnInitDialog()
{
    using namespace select_baseline_survey_page;
    CWizardDlgBase::OnInitDialog();
    // Without options there is no folder to scan, so the list stays empty and without its headers.
    if (m_pOptions == nullptr)
        return FALSE;
    const std::vector<SSurveyColumn> columns = SurveyColumns(WizardKind());
    QStringList titles;
    for (const SSurveyColumn& column : columns)
        titles << kalvix::ui::ToQString(OperatorModeText(column.title, column.fallback));
    m_pList->setHeaderLabels(titles);
    SizeColumns();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_items = ScanBaselineSurveys(m_pOptions->GetVekfileDir(), WizardKind(), OperatorModeText(kSurveyNone, "none"));
    QApplication::restoreOverrideCursor();
    FillList();
    if (!m_items.empty()) {
        m_pList->setCurrentItem(m_pList->topLevelItem(0));
        m_pList->setFocus();
        UpdateSelection();
    }
    // Fixed folders: in operator mode the operator wizards' own setting,
    // started from the main window the run-file folder's.
    const auto* host = dynamic_cast<const IOperatorWizardHost*>(m_pOwner);
    bool fixed = m_pOptions->GetFixVekfileDir() != 0;
    // In operator mode this replaces the run-file setting altogether: with no wizard settings the
    // folder counts as not fixed, even if the main window's is.
    if (host != nullptr && host->IsOperatorMode()) {
        const COperatorWizardSettings* settings = m_pOptions->GetOperatorWizardSettings();
        fixed = settings != nullptr && settings->GetFixDirectories() != 0;
    }
    m_pBrowse->setVisible(!fixed);
    return FALSE;
}

void COperatorWizardSelectBaseLineSurvey::FillList()
{
    const int kind = WizardKind();
    m_pList->clear();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const SBaselineSurveyItem& item = m_items[i];
        QStringList texts;
        if (kind == select_baseline_survey_page::kSurveyReflowKind)
            texts << kalvix::ui::ToQString(item.title) << kalvix::ui::ToQString(item.oven)
                  << kalvix::ui::ToQString(item.recipe);
        else
            texts << kalvix::ui::ToQString(item.oven) << kalvix::ui::ToQString(item.title);
        auto* row = new QTreeWidgetItem(texts);
        // The row remembers its place in m_items, so the rows must be rebuilt whenever m_items is
        // reordered.
        row->setData(0, Qt::UserRole, static_cast<int>(i));
        m_pList->addTopLevelItem(row);
    }
}

// Maps a column to its flag, so the same field uses the same flag in both layouts: the title is
// column 1 for the operator kind and column 0 for the reflow kind, and both use flag 1. Other
// wizard kinds do not sort.
void COperatorWizardSelectBaseLineSurvey::OnColumnClick(int column)
{
    const int kind = WizardKind();
    // The toggles: the oven's, the title's and the recipe's.
    int toggle = -1;
    if (kind == select_baseline_survey_page::kSurveyOperatorKind)
        toggle = column == 0 ? 0 : column == 1 ? 1 : -1;
    else if (kind == select_baseline_survey_page::kSurveyReflowKind)
        toggle = column == 0 ? 1 : column == 1 ? 0 : column == 2 ? 2 : -1;
    if (toggle < 0)
        return;
    // The flag flips only after a successful sort, so the next call for this field asks for the
    // opposite direction; otherwise rows and flag stay as they were.
    if (!SortBaselineSurveys(m_items, kind, column, m_toggles[toggle] == 0))
        return;
    m_toggles[toggle] = m_toggles[toggle] == 0 ? 1 : 0;
    FillList();
}

void COperatorWizardSelectBaseLineSurvey::UpdateSelection()
{
    const QTreeWidgetItem* row = m_pList->currentItem();
    // Clearing the selection also signals a change. Returning here keeps the path already chosen,
    // be it from a browsed file or from before FillList emptied the list.
    if (row == nullptr || !row->isSelected())
        return;
    const int index = row->data(0, Qt::UserRole).toInt();
    if (index >= 0 && index < static_cast<int>(m_items.size()))
        m_strPath = m_items[static_cast<size_t>(index)].path;
    ShowPath();
}

void COperatorWizardSelectBaseLineSurvey::ShowPath()
{
    // Shortened to fit, the whole path in the tip.
    m_pPath->setText(kalvix::ui::ToQString(FitPathToWindow(m_strPath, m_pPath)));
    m_pPath->setToolTip(kalvix::ui::ToQString(m_strPath));
}

// Takes a file from outside the list. Both checks come before the path is set, so a refused file
// leaves the earlier choice standing.
bool COperatorWizardSelectBaseLineSurvey::ChooseFile(const CString& path)
{
    using namespace select_baseline_survey_page;
    const std::unique_ptr<CVekfile> survey = OpenSurveyRun(path);
    if (!survey) {
        OperatorModeMessage(kSurveyRefused, MB_ICONEXCLAMATION);
        return false;
    }
    if (!SurveyCanJudgeRuns(*survey, WizardKind())) {
        OperatorModeMessage(kSurveyCannotJudge, MB_ICONEXCLAMATION);
        return false;
    }
    m_strPath = path;
    ShowPath();
    // No row may look chosen while the path is that of a browsed file; UpdateSelection ignores the
    // empty selection, so the new path survives.
    m_pList->clearSelection();
    m_pList->setFocus();
    return true;
}

void COperatorWizardSelectBaseLineSurvey::OnBrowse()
{
    using namespace select_baseline_survey_page;
    // The program's run-file dialog for surveys; a file that is no survey
    // is refused there and the dialog stays.
    const int kind = WizardKind();
    CString path;
    if (!PromptFirstFileName(
            path, 1, 0, 0, kSurveyBrowseKind,
            [kind](const CString& candidate) {
                const std::unique_ptr<CVekfile> survey = OpenSurveyRun(candidate);
                if (!survey) {
                    OperatorModeMessage(kSurveyRefused, MB_ICONEXCLAMATION);
                    return false;
                }
                if (!SurveyCanJudgeRuns(*survey, kind)) {
                    OperatorModeMessage(kSurveyCannotJudge, MB_ICONEXCLAMATION);
                    return false;
                }
                return true;
            },
            "", this, m_pOptions))
        return;
    ChooseFile(path);
}

void COperatorWizardSelectBaseLineSurvey::SizeColumns()
{
    const std::vector<select_baseline_survey_page::SSurveyColumn> columns =
        select_baseline_survey_page::SurveyColumns(WizardKind());
    // For a reflow wizard and a viewport 400 wide, the shares ask for 180, 100 and 100. The lower
    // limit of 1 keeps the width positive before layout.
    const int width = std::max(1, m_pList->viewport()->width());
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        m_pList->setColumnWidth(c, static_cast<int>(columns[static_cast<size_t>(c)].share * width));
}

void COperatorWizardSelectBaseLineSurvey::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate && forward) {
        // The list has its size only once the page is laid out.
        SizeColumns();
        m_pList->setFocus();
    }
}

// Opens the file afresh, because picking a row only stores its path without loading the run.
// Returning 0 marks the page as not complete; a file that cannot be opened does so without a
// message from here.
int COperatorWizardSelectBaseLineSurvey::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace select_baseline_survey_page;
    if (m_strPath.IsEmpty()) {
        OperatorModeMessage(kSurveyRefused, MB_ICONEXCLAMATION);
        return 0;
    }
    std::unique_ptr<CVekfile> opened(OpenVekfile(m_strPath, 0));
    if (!opened)
        return 0;
    if (!IsBaselineSurveyRunType(opened->GetRunType())) {
        OperatorModeMessage(kSurveyRefused, MB_ICONEXCLAMATION);
        return 0;
    }
    // A survey that holds nothing to judge by would pass every run.
    if (!SurveyCanJudgeRuns(*opened, WizardKind())) {
        OperatorModeMessage(kSurveyCannotJudge, MB_ICONEXCLAMATION);
        return 0;
    }
    if (m_pOwner != nullptr) {
        // Overlays are dropped before the assignment so that the copy starts without them.
        opened->DeleteOverlays(0);
        // A separate object is needed, as the opened run is destroyed when this method returns.
        // The copy is not deleted here but passed on to SetReferenceRun.
        auto* survey = new CVekfile(0);
        *survey = *opened;
        if (CRecipe* recipe = survey->GetProcessFile() != nullptr ? survey->GetProcessFile()->GetRecipe() : nullptr) {
            // Only the operator kind loses the tolerance curves; for the reflow kind they stay in
            // the reference run. Ideal curves and the target profile go for both.
            if (WizardKind() == kSurveyOperatorKind)
                recipe->RemoveAllToleranceCurves();
            recipe->RemoveAllIdealCurves();
            recipe->SetTargetProfile(nullptr);
        }
        m_pOwner->SetReferenceRun(survey);
    }
    return 1;
}
