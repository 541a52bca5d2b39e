/*
 * Lets a wizard user keep, drop or replace the tolerance curve of a recipe. The first page settles
 * which way to go and changes the recipe itself just for the choice of no curve. The second page
 * holds a working curve of its own, taken from the recipe, the file list or the file prompt, shows
 * it in a preview, and puts a copy into the recipe when the page's data is saved. Both pages read
 * the recipe afresh when they are shown, and while a protected recipe is not unlocked they disable
 * their controls and write nothing to it.
 */
#include "kalvix/setup/ui/recipe/recipe_tolerance_curve_pages.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/family_choices.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace recipe_tolerance_curve_pages {
constexpr UINT IDS_TOLERANCE_CHOICE_TITLE = 654;
constexpr UINT IDS_TOLERANCE_SELECT_TITLE = 656;
constexpr UINT IDS_TOLERANCE_NO_CURVE = 509;
constexpr UINT IDS_TOLERANCE_SELECT_NOTE = 556;
constexpr UINT IDS_TOLERANCE_FILTER = 935;
constexpr UINT IDS_TOLERANCE_EXTENSION = 933;
constexpr UINT IDS_TOLERANCE_WRONG_KIND = 936;
constexpr UINT IDS_TOLERANCE_KIND_NAME = 2585;
constexpr UINT IDS_TOLERANCE_NONE_CHOSEN = 24407;
constexpr UINT IDS_TOLERANCE_PATTERN = 33402;
constexpr UINT IDS_TOLERANCE_LOCKED = 40100;
constexpr COLORREF kToleranceLockedBack = 0x808080;

CString ToleranceIndustryText(UINT id)
{
    return oven_setup_wizard_pages::IndustryText(id);
}

// A missing recipe counts as not editable, so a caller that gets true may use the pointer without
// a test of its own. A recipe without a password can be edited at once, one with a password only
// after it has been unlocked.
bool ToleranceRecipeEditable(const CRecipe* recipe)
{
    return recipe != nullptr && (!recipe->IsPasswordProtected() || recipe->IsUnlocked());
}

const CGraphOptions* ToleranceGraphOptions()
{
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    return options ? &options->GetGraphOptions() : nullptr;
}
} // namespace recipe_tolerance_curve_pages

// ---------------------------------------------------------------------------
// CRecipeSetupWizardToleranceCurveDlg

CRecipeSetupWizardToleranceCurveDlg::CRecipeSetupWizardToleranceCurveDlg(CWizard* wizard, CRecipe* recipe)
    : CWizardDlgBase(IDD, wizard), m_pRecipe(recipe)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Keep the recipe's tolerance curve")),
                                 IDC_KEEP_CURVE), 0, 0);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("No tolerance curve")), IDC_NO_CURVE), 1, 0);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Choose another tolerance curve")),
                                 IDC_OTHER_CURVE), 2, 0);
    auto* note = new QLabel;
    note->setWordWrap(true);
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), 3, 0);
    layout->setRowStretch(4, 1);
}

CString CRecipeSetupWizardToleranceCurveDlg::GetPageTitle()
{
    return recipe_tolerance_curve_pages::ToleranceIndustryText(recipe_tolerance_curve_pages::IDS_TOLERANCE_CHOICE_TITLE);
}

int CRecipeSetupWizardToleranceCurveDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

bool CRecipeSetupWizardToleranceCurveDlg::IsEditable() const
{
    return recipe_tolerance_curve_pages::ToleranceRecipeEditable(m_pRecipe);
}

int CRecipeSetupWizardToleranceCurveDlg::GetNextChoice()
{
    if (GetDlgItemAs<QRadioButton>(IDC_KEEP_CURVE)->isChecked())
        return 0;
    return GetDlgItemAs<QRadioButton>(IDC_NO_CURVE)->isChecked() ? 1 : 2;
}

BOOL CRecipeSetupWizardToleranceCurveDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(recipe_tolerance_curve_pages::IDS_TOLERANCE_LOCKED));
    // A starting state only: OnActivatePage picks the button from the recipe when the page is
    // shown. With no recipe that method returns early and this choice stands.
    GetDlgItemAs<QRadioButton>(IDC_NO_CURVE)->setChecked(true);
    GetDlgItem(IDC_NO_CURVE)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CRecipeSetupWizardToleranceCurveDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show || m_pRecipe == nullptr)
        return;
    // The choice is worked out anew from the recipe, not remembered. Once another curve has been
    // stored the recipe has one curve, so coming back here shows the keep button checked.
    const int checked = m_pRecipe->GetToleranceCurveCount() > 0 ? IDC_KEEP_CURVE : IDC_NO_CURVE;
    for (int id : {IDC_KEEP_CURVE, IDC_NO_CURVE, IDC_OTHER_CURVE})
        GetDlgItemAs<QRadioButton>(id)->setChecked(id == checked);
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {IDC_KEEP_CURVE, IDC_NO_CURVE, IDC_OTHER_CURVE})
        EnableDlgItem(id, editable);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);
    GetDlgItem(checked)->setFocus(Qt::OtherFocusReason);
}

void CRecipeSetupWizardToleranceCurveDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Only the choice of no curve is carried out here. Keeping the curve needs no change, and
    // another curve is stored by the selection page, so until then the recipe still has its old
    // one. IsEditable is also the test for a null recipe.
    if (!pDX->m_bSaveAndValidate || !IsEditable() || !GetDlgItemAs<QRadioButton>(IDC_NO_CURVE)->isChecked())
        return;
    m_pRecipe->RemoveAllToleranceCurves();
    m_pRecipe->SetToleranceAlarmEnabled(0);
    m_pRecipe->SetToleranceAlarmCurve(-1);
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardTolCurveSelectDlg

CRecipeSetupWizardTolCurveSelectDlg::CRecipeSetupWizardTolCurveSelectDlg(CWizard* wizard, CRecipe* recipe)
    : CWizardDlgBase(IDD, wizard), m_pRecipe(recipe)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    m_list = new CFileListBox;
    layout->addWidget(AddControl(m_list, IDC_FILE_LIST), 0, 0, 3, 1);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 0, 1);
    layout->addWidget(AddControl(new QLabel, IDC_PATH), 3, 0, 1, 2);
    // This label marks the preview's cell and shows a text while there is no curve. The preview is
    // made in OnInitDialog and put into the same cell, so the two take turns at being visible.
    auto* place = new QLabel;
    place->setMinimumSize(260, 140);
    place->setAlignment(Qt::AlignCenter);
    layout->addWidget(AddControl(place, IDC_PREVIEW), 4, 0, 1, 2);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Check runs against the tolerance curve")),
                                 IDC_CHECK), 5, 0, 1, 2);
    auto* note = new QLabel;
    note->setWordWrap(true);
    layout->addWidget(AddControl(note, IDC_NOTE), 6, 0, 1, 2);
    auto* locked = new QLabel;
    locked->setWordWrap(true);
    layout->addWidget(AddControl(locked, IDC_LOCKED_NOTE), 7, 0, 1, 2);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnListSelectionChanged(); });
}

// Defined here, where the curve and preview types are complete: the header only declares them, and
// unique_ptr needs the full type to delete its object. The preview is a child widget too, but
// members are destroyed before the QWidget base, so it has left the page before Qt deletes the
// remaining children.
CRecipeSetupWizardTolCurveSelectDlg::~CRecipeSetupWizardTolCurveSelectDlg() = default;

CString CRecipeSetupWizardTolCurveSelectDlg::GetPageTitle()
{
    return recipe_tolerance_curve_pages::ToleranceIndustryText(recipe_tolerance_curve_pages::IDS_TOLERANCE_SELECT_TITLE);
}

int CRecipeSetupWizardTolCurveSelectDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

bool CRecipeSetupWizardTolCurveSelectDlg::IsEditable() const
{
    return recipe_tolerance_curve_pages::ToleranceRecipeEditable(m_pRecipe);
}

BOOL CRecipeSetupWizardTolCurveSelectDlg::OnInitDialog()
{
    using namespace recipe_tolerance_curve_pages;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(IDS_TOLERANCE_LOCKED));
    QWidget* place = GetDlgItem(IDC_PREVIEW);
    m_preview = std::make_unique<CGTolerancePreview>();
    const QRect area = place->geometry();
    // QRect::right() and bottom() name the last pixel inside, whereas a CRect ends one past it. A
    // place at 0 with width 260 has right() 259, so 1 is added to get 260.
    m_preview->Create(this, CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1));
    // In the placeholder's place; the placeholder shows through while no curve is shown.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_preview.get(), 4, 0, 1, 2);
    if (const IAppServices* app = GetAppServices())
        m_preview->SetUnitsFormatter(app->GetUnitsFormatter());
    if (const CGraphOptions* graph = ToleranceGraphOptions())
        m_preview->SetBackColour(graph->GraphBgColour);
    m_preview->hide();
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    if (options != nullptr) {
        if (options->GetFixToleranceDir())
            GetDlgItem(IDC_BROWSE)->hide();
        // Filling must not start loading files: a row change would reach OnListSelectionChanged
        // before the page has been shown. OnActivatePage picks the first file to load.
        m_list->blockSignals(true);
        m_list->Fill(options->GetToleranceDir().GetString(), LoadWizardString(IDS_TOLERANCE_PATTERN).GetString(),
                     options->GetSearchSubToleranceDir() ? 1 : 0, true);
        m_list->blockSignals(false);
    }
    SetDlgItemText(IDC_NOTE, ToleranceIndustryText(IDS_TOLERANCE_SELECT_NOTE));
    return FALSE;
}

void CRecipeSetupWizardTolCurveSelectDlg::ShowPath()
{
    QWidget* label = GetDlgItem(IDC_PATH);
    SetDlgItemText(IDC_PATH, FitPathToWindow(m_strPath, label));
    label->setToolTip(kalvix::ui::ToQString(m_strPath));
}

// Brings the preview and the path label in line with m_curve. Does nothing without a curve or
// before OnInitDialog has made the preview, so callers handle the case of no curve themselves.
void CRecipeSetupWizardTolCurveSelectDlg::ShowWorkingCurve()
{
    if (!m_curve || !m_preview)
        return;
    m_preview->SetUpdatesEnabled(0);
    m_preview->SetToleranceCurve(m_curve.get());
    // Drawn as the run graph draws the first tolerance curve; grey behind it
    // while the recipe is locked.
    const CGraphOptions* graph = recipe_tolerance_curve_pages::ToleranceGraphOptions();
    if (!IsEditable())
        m_preview->SetBackColour(recipe_tolerance_curve_pages::kToleranceLockedBack);
    else if (graph != nullptr)
        m_preview->SetBackColour(graph->GraphBgColour);
    if (graph != nullptr)
        m_preview->ShowLooksOf(*graph, 0);
    m_preview->SetUpdatesEnabled(1);
    GetDlgItem(IDC_PREVIEW)->hide();
    m_preview->show();
    // The path is read back from the curve, so a working curve must have its file name before it
    // is shown; TakeCurveFile sets it for that reason.
    m_strPath = m_curve->GetFilename();
    ShowPath();
}

bool CRecipeSetupWizardTolCurveSelectDlg::TakeCurveFile(const CString& path)
{
    // The file is read into a new curve that replaces m_curve only afterwards, so a partly read
    // file never becomes the working curve. If reading fails the earlier working curve goes as
    // well, and DoDataExchange then refuses to save until a file loads.
    std::unique_ptr<CToleranceCurve> curve(CreateToleranceCurve());
    if (path.IsEmpty() || LoadToleranceCurve(curve.get(), path, 0) == 0) {
        m_curve.reset();
        if (m_preview)
            m_preview->SetToleranceCurve(nullptr);
        return false;
    }
    curve->SetFilename(path);
    m_curve = std::move(curve);
    m_strPath = path;
    ShowWorkingCurve();
    return true;
}

void CRecipeSetupWizardTolCurveSelectDlg::OnListSelectionChanged()
{
    // Qt stacks override cursors, so this one must be restored on every way out; that is why the
    // empty path is tested without an early return.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CString path = m_list->GetSelectedFileName();
    if (!path.IsEmpty())
        TakeCurveFile(path);
    QApplication::restoreOverrideCursor();
}

bool CRecipeSetupWizardTolCurveSelectDlg::AcceptBrowsedFile(const CString& path)
{
    // The test uses a separate curve, so refusing a file leaves the working curve and the preview
    // as they were. A file that does not load is refused with no message from this method; one of
    // another kind, such as 1, brings a message with its path.
    CToleranceCurve probe;
    if (LoadToleranceCurve(&probe, path, 0) == 0)
        return false;
    if (probe.GetCurveKind() == 0 || probe.GetCurveKind() == 2)
        return true;
    CString text = LoadWizardString(recipe_tolerance_curve_pages::IDS_TOLERANCE_WRONG_KIND);
    text.Replace("%1", path.GetString());
    ShowMessageBoxText(text, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    return false;
}

void CRecipeSetupWizardTolCurveSelectDlg::OnBrowse()
{
    using namespace recipe_tolerance_curve_pages;
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    CString path = options ? options->GetToleranceDir() : CString();
    const bool kiln = options && options->GetProductFamily() == kFamilyKiln;
    SFilePromptRequest prompt{
        .filterId = static_cast<UINT>(GetIndustryResourceId(IDS_TOLERANCE_FILTER, kIndustryResourceText)),
        .defaultExtensionId = IDS_TOLERANCE_EXTENSION, .path = &path, .open = 1,
        .className = kiln ? CString() : CString("CToleranceCurve"),
        .rootPath = "ToleranceCurves\\ToleranceCurve0",
        .validator = [this](const CString& chosen) { return AcceptBrowsedFile(chosen); },
        .kindNameId = IDS_TOLERANCE_KIND_NAME, .folderKind = kFolderToleranceCurves, .parent = this,
        .options = options};
    if (!PromptFileName(prompt) || path.IsEmpty())
        return;
    // Only a file that loaded joins the list, so a failed browse adds no dead entry.
    if (TakeCurveFile(path))
        m_list->AddFile(path.GetString(), true);
}

void CRecipeSetupWizardTolCurveSelectDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    using namespace recipe_tolerance_curve_pages;
    if (!show || m_pRecipe == nullptr)
        return;
    if (m_pRecipe->GetToleranceCurveCount() > 0) {
        // The page works on a copy, so trying out other files does not touch the recipe's curve
        // until DoDataExchange.
        m_curve.reset(CreateToleranceCurveCopy(*m_pRecipe->GetToleranceCurve(0)));
        ShowWorkingCurve();
    } else {
        SetDlgItemText(IDC_PREVIEW, ToleranceIndustryText(IDS_TOLERANCE_NO_CURVE));
        if (m_preview)
            m_preview->hide();
        GetDlgItem(IDC_PREVIEW)->show();
        m_strPath.Empty();
        // Without a curve there is nothing to check runs against, so the alarm is turned off, and
        // this has to happen before the check box reads the alarm state below. A locked recipe is
        // left as it is.
        if (IsEditable())
            m_pRecipe->SetToleranceAlarmEnabled(0);
    }
    if (m_list->count() == 0) {
        m_strPath.Empty();
    } else {
        // With no path the first row is taken. Otherwise the row of the recipe's curve is looked
        // up; a negative index leaves no row current, and the copy from the recipe stays the
        // working curve.
        const int index = m_strPath.IsEmpty() ? 0 : m_list->FindFile(m_strPath.GetString());
        // The signal is blocked and the handler called directly, because Qt sends
        // currentRowChanged only when the row really changes: on a second visit with row 0 already
        // current nothing would be loaded. Without the block a real change would load the file
        // twice.
        m_list->blockSignals(true);
        m_list->setCurrentRow(index);
        m_list->blockSignals(false);
        if (index >= 0)
            OnListSelectionChanged();
    }
    GetDlgItemAs<QCheckBox>(IDC_CHECK)->setChecked(m_pRecipe->IsToleranceAlarmEnabled() != 0);
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {IDC_FILE_LIST, IDC_BROWSE, IDC_PREVIEW, IDC_CHECK})
        EnableDlgItem(id, editable);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);
    ShowPath();
    m_list->setFocus(Qt::OtherFocusReason);
}

void CRecipeSetupWizardTolCurveSelectDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pRecipe == nullptr || !IsEditable())
        return;
    // No working curve means that no file was chosen or the last one failed to load. The recipe
    // keeps its old curve, because this test comes before the removal.
    if (!m_curve) {
        oven_setup_wizard_pages::IndustryMessage(recipe_tolerance_curve_pages::IDS_TOLERANCE_NONE_CHOSEN,
                                                 MB_ICONEXCLAMATION, this);
        pDX->PrepareCtrl(IDC_BROWSE);
        pDX->Fail();
    }
    // The recipe carries exactly the chosen curve, checked against as curve 0.
    m_pRecipe->RemoveAllToleranceCurves();
    // A further copy is stored, so the page keeps m_curve for its preview and does not share it
    // with the recipe.
    const int added = m_pRecipe->AddToleranceCurve(CreateToleranceCurveCopy(*m_curve));
    if (added >= 0)
        m_pRecipe->SetToleranceCurveSelected(added, 1);
    m_pRecipe->SetToleranceAlarmEnabled(GetDlgItemAs<QCheckBox>(IDC_CHECK)->isChecked() ? 1 : 0);
    m_pRecipe->SetToleranceAlarmCurve(0);
}
