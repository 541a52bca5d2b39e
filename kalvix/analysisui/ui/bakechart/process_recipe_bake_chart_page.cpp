/*
 * Runs the process sheet's page for a recipe's bake chart: the name, file buttons, overlay grid
 * and two child pages, chart and calculation, picked from a bitmap list. OnSetActive is the hub:
 * it finds the parameters, takes the restore copies, works out m_bEditable and rebuilds the
 * children, and loading or restoring a chart runs it again. The children share the page's
 * parameters object, so edits held in the shown child are stored before a save, and the chart is
 * refreshed after a change. m_targets is kept in step with the overlays' target points.
 */
#include "kalvix/analysisui/ui/bakechart/process_recipe_bake_chart_page.h"

#include "kalvix/analysisui/bake_chart_overlays.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard_pages.h"
#include "kalvix/analysisui/ui/bakechart/cure_window_points_dlg.h"
#include "kalvix/analysisui/ui/bc_overlay_grid.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/analysisui/ui/bakechart/process_analysis_bake_chart_page.h"
#include "kalvix/analysisui/ui/bakechart/process_cure_window_page.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/registered_message.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace process_recipe_bake_chart_page {

constexpr short kRecipeBakeChartType = 11;
constexpr UINT kRecipeBakeChartCaption = 605;
constexpr UINT kCureWindowPageLabel = 33942;
constexpr UINT kCalculationPageLabel = 33944;
constexpr UINT kCureWindowPageBitmap = 24106;
constexpr UINT kCalculationPageBitmap = 24105;
constexpr UINT kRecipeBakeChartTabCaption = 605;
constexpr int kRecipeBakeChartPathLength = 50;
constexpr int kOverlayVisibleRows = 4;
constexpr UINT kRecipeBakeChartLockedText = 38701;

CString RecipeBakeChartText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

QPushButton* RecipeBakeChartButton(CPropertyPage* page, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text));
    // Otherwise Enter in a field of the surrounding dialog could press one of these buttons.
    button->setAutoDefault(false);
    page->AddControl(button, id);
    return button;
}

} // namespace process_recipe_bake_chart_page

// m_restore and m_restoreTargets hold the state that the Restore button returns to and are filled
// by OnSetActive; m_targets is the live record that each overlay change updates.
CPPageProcessRecipeBakeChartDlg::CPPageProcessRecipeBakeChartDlg(CPSheetProcess* sheet, BOOL recipeLock)
    : CPropertyPage(IDD, process_recipe_bake_chart_page::kRecipeBakeChartTabCaption), m_pSheet(sheet),
      m_bRecipeLock(recipeLock), m_restore(std::make_unique<CBakeChartAnalysisParameters>()),
      m_targets(std::make_unique<CBakeChartOverlayTargets>()),
      m_restoreTargets(std::make_unique<CBakeChartOverlayTargets>())
{
    using namespace process_recipe_bake_chart_page;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    auto* name = new QLineEdit;
    name->setMaxLength(kNameLength);
    // Room for a cure window's name beside the file buttons: the box takes
    // what the row has to spare and never less than about twenty letters.
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 20);
    top->addWidget(AddControl(name, IDC_NAME), 0, 1);
    top->setColumnStretch(1, 1);
    auto* files = new QHBoxLayout;
    for (auto [id, text] : {std::pair{IDC_LOAD, "Load..."}, std::pair{IDC_SAVE, "Save"},
                            std::pair{IDC_SAVE_AS, "Save As..."}, std::pair{IDC_POINTS, "Cure Window Points..."}})
        files->addWidget(RecipeBakeChartButton(this, id, text));
    top->addLayout(files, 0, 2);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    m_pChildList = new CBitmapListControl;
    m_pChildList->setMinimumWidth(90);
    middle->addWidget(AddControl(m_pChildList, IDC_CHILD_LIST));
    auto* place = new QWidget;
    // The same minimum as the cure window page sets for itself, so the layout leaves room for that
    // child.
    place->setMinimumSize(360, 220);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(AddControl(place, IDC_CHILD_PLACE), 1);
    layout->addLayout(middle, 1);
    auto* overlays = new QGridLayout;
    m_overlays = std::make_unique<CBCOverlayGrid>();
    m_overlays->setMinimumHeight(80);
    overlays->addWidget(AddControl(m_overlays.get(), IDC_OVERLAY_GRID), 0, 0, 3, 1);
    overlays->addWidget(RecipeBakeChartButton(this, IDC_ADD_OVERLAY, "Add Overlay..."), 0, 1);
    overlays->addWidget(RecipeBakeChartButton(this, IDC_REMOVE_OVERLAY, "Remove Overlay"), 1, 1);
    overlays->addWidget(RecipeBakeChartButton(this, IDC_RESTORE, "Restore"), 2, 1);
    layout->addLayout(overlays);
    auto* locked = new QLabel;
    layout->addWidget(AddControl(locked, IDC_LOCKED));
    // Stays hidden until OnSetActive has found out whether the chart is locked.
    locked->hide();
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE_AS), &QPushButton::clicked, this, [this] { OnSaveAs(); });
    connect(GetDlgItemAs<QPushButton>(IDC_POINTS), &QPushButton::clicked, this, [this] { OnCureWindowPoints(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_OVERLAY), &QPushButton::clicked, this, [this] { OnAddOverlay(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE_OVERLAY), &QPushButton::clicked, this,
            [this] { OnRemoveOverlay(); });
    connect(GetDlgItemAs<QPushButton>(IDC_RESTORE), &QPushButton::clicked, this, [this] { OnRestoreCureWindows(); });
    // The list reports a click as a registered window message and not as a Qt signal.
    // OnChildPageSelected reads the new index from the list, so the message's own data is not
    // needed.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kBitmapListClickedMessage), [this](CWindowMessageEvent&) {
        OnChildPageSelected();
        return LRESULT(0);
    });
}

CPPageProcessRecipeBakeChartDlg::~CPPageProcessRecipeBakeChartDlg()
{
    DestroyChildPages();
}

// Looks up the recipe and its bake chart parameters afresh and stores both pointers. Handlers call
// it first, so they work on what the sheet's process file holds now and not on a pointer from an
// earlier activation. A missing sheet, file, recipe or parameters object gives false and a null
// m_pParameters.
bool CPPageProcessRecipeBakeChartDlg::FindParameters()
{
    using namespace process_recipe_bake_chart_page;
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    m_pRecipe = file ? file->GetRecipe() : nullptr;
    m_pParameters = m_pRecipe ? dynamic_cast<CBakeChartAnalysisParameters*>(
                                    m_pRecipe->FindAnalysisParameters(kRecipeBakeChartType, 0))
                              : nullptr;
    return m_pParameters != nullptr;
}

BOOL CPPageProcessRecipeBakeChartDlg::OnInitDialog()
{
    using namespace process_recipe_bake_chart_page;
    CPropertyPage::OnInitDialog();
    SetDlgItemString(this, IDC_LOCKED, RecipeBakeChartText(kRecipeBakeChartLockedText));
    m_overlays->Initialize();
    ApplyOptionsGridFont(m_overlays.get(), IDS_GRID_FACE_NAME, TRUE);
    m_overlays->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(m_overlays.get(), &CGXGrid::mouseNotification, this,
            [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
                if (msg != GXN_LBUTTONCLICKED || mouse == nullptr)
                    return;
                // Result 1 is set only for a click that OnOverlayButton has dealt with as a
                // button; for other clicks the result is left alone.
                if (OnOverlayButton(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol)) && result)
                    *result = 1;
            });
    if (m_pSheet != nullptr && m_pSheet->GetEditMode() == CPSheetProcess::kModeBakeChart) {
        // The sheet's Close button, as for every file edited on its own.
        m_pSheet->PresentStandalone();
        if (FindParameters()) {
            // The baseline is a copy, so later edits to m_pParameters do not reach it. OnLoad and
            // SaveTo replace it whenever the chart and its file agree again.
            m_pSheet->SetBaselineBakeChartParameters(new CBakeChartAnalysisParameters(*m_pParameters));
            m_pSheet->SetModified(0);
        }
    }
    return FALSE;
}

// Clears the list first, because its items carry plain pointers to the pages deleted below. The
// members are set to null so that a second call deletes nothing and no later code takes a deleted
// page for the shown one.
void CPPageProcessRecipeBakeChartDlg::DestroyChildPages()
{
    if (m_pChildList)
        m_pChildList->RemoveAllItems();
    delete m_pCureWindowPage;
    delete m_pCalculationPage;
    m_pCureWindowPage = nullptr;
    m_pCalculationPage = nullptr;
    m_pShown = nullptr;
}

void CPPageProcessRecipeBakeChartDlg::CreateChildPages()
{
    using namespace process_recipe_bake_chart_page;
    // The children keep the parameters pointer from their constructor, so they are built anew on
    // each activation instead of being pointed at another object.
    DestroyChildPages();
    QWidget* place = GetDlgItem(IDC_CHILD_PLACE);
    m_pCureWindowPage = new CPPageProcessCureWindowDlg(place, m_pParameters);
    // Must be set before EnsureInitialised below, since the cure window page reads its display
    // options while it initialises.
    m_pCureWindowPage->m_pDisplayOptions = m_pDisplayOptions;
    m_pCalculationPage = new CPPageProcessAnalysisBakeChartDlg(place, m_pParameters);
    for (CPPageProcessAnalysisDlg* child : {static_cast<CPPageProcessAnalysisDlg*>(m_pCureWindowPage),
                                            static_cast<CPPageProcessAnalysisDlg*>(m_pCalculationPage)}) {
        place->layout()->addWidget(child);
        child->EnsureInitialised();
        child->hide();
        child->SetEditable(m_bEditable);
    }
    // The order of these calls fixes the indexes that m_nSelected remembers: 0 is the cure window
    // page, 1 the calculation page.
    m_pChildList->AddItem(kCureWindowPageBitmap, RecipeBakeChartText(kCureWindowPageLabel), m_pCureWindowPage,
                          nullptr);
    m_pChildList->AddItem(kCalculationPageBitmap, RecipeBakeChartText(kCalculationPageLabel), m_pCalculationPage,
                          nullptr);
}

// Needs m_pParameters to be set. While the grid shows its placeholder there is nothing to remove,
// and adding is allowed whatever the cure window count; otherwise adding stops once the count
// reaches kMostCureWindows.
void CPPageProcessRecipeBakeChartDlg::UpdateOverlayButtons()
{
    const bool none = m_overlays->IsPlaceholderShown();
    EnableDlgItem(this, IDC_REMOVE_OVERLAY, m_bEditable && !none);
    EnableDlgItem(this, IDC_ADD_OVERLAY,
                  m_bEditable && (none || m_pParameters->GetCureWindowCount() < kMostCureWindows));
}

void CPPageProcessRecipeBakeChartDlg::ShowFileTitle()
{
    using namespace process_recipe_bake_chart_page;
    // Only a sheet opened for a bake chart file of its own carries that file in its title.
    if (m_pSheet == nullptr || m_pSheet->GetEditMode() != CPSheetProcess::kModeBakeChart)
        return;
    CString path = m_pParameters->GetFilePath();
    if (!path.IsEmpty() && CompactPath(path, kRecipeBakeChartPathLength))
        m_pSheet->SetFileTitle(RecipeBakeChartText(kRecipeBakeChartCaption), m_pParameters->GetFilePath());
}

BOOL CPPageProcessRecipeBakeChartDlg::OnSetActive()
{
    EnsureBuilt();
    if (!FindParameters())
        return CPropertyPage::OnSetActive();
    // The restore point is taken on each activation, so Restore goes back to the chart as it was
    // when the page was last activated, loaded into or restored. The targets are aligned with the
    // parameters before they are copied, so that both copies describe the same chart.
    m_restore->CopyFrom(m_pParameters);
    m_targets->Align(*m_pParameters);
    *m_restoreTargets = *m_targets;
    CProcessFile* file = m_pSheet->GetProcessFile();
    // Editable unless a lock says otherwise. A protected file that is not unlocked makes the page
    // read-only. A protected, still locked recipe does so only when the page was created with
    // m_bRecipeLock: with an unprotected file and such a recipe, FALSE leaves the flag at 1 and
    // TRUE sets it to 0.
    m_bEditable = 1;
    if (file->IsPasswordProtected())
        m_bEditable = file->IsUnlocked() ? 1 : 0;
    if (m_bRecipeLock && m_pRecipe->IsPasswordProtected() && !m_pRecipe->IsUnlocked())
        m_bEditable = 0;
    GetDlgItem(IDC_LOCKED)->setVisible(m_bEditable != 1);
    // The name belongs to cure window 0, so without a cure window there is nothing to type it
    // into.
    EnableDlgItem(this, IDC_NAME, m_bEditable && m_pParameters->GetCureWindowCount() > 0);
    EnableDlgItem(this, IDC_LOAD, m_bEditable);
    EnableDlgItem(this, IDC_RESTORE, m_bEditable);
    CreateChildPages();
    // The grid gets its flag, parameters and row limit before FillGrid, which fills it for this
    // chart.
    m_overlays->m_bEditable = m_bEditable;
    m_overlays->m_pParameters = m_pParameters;
    m_overlays->m_nMaxVisibleRows = process_recipe_bake_chart_page::kOverlayVisibleRows;
    m_overlays->FillGrid();
    UpdateOverlayButtons();
    ShowFileTitle();
    // Returns to the child page used last. With two items a remembered 1 stays 1, while -1 or 2
    // falls back to 0.
    const int selected = m_nSelected >= 0 && m_nSelected < m_pChildList->GetItemCount() ? m_nSelected : 0;
    // Without this reset, OnChildPageSelected would find the selection equal to the shown index
    // and return early, leaving the newly built child hidden.
    m_nShownIndex = -1;
    m_pShown = nullptr;
    m_bChildValid = 1;
    m_pChildList->SetSelectedIndex(selected);
    OnChildPageSelected();
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

// Stores the shown child's fields and hides it, or leaves it visible and returns false when its
// input is refused. With no child shown there is nothing to store and leaving succeeds.
bool CPPageProcessRecipeBakeChartDlg::LeaveChildPage()
{
    if (m_pShown == nullptr)
        return true;
    m_bChildValid = m_pShown->UpdateData(TRUE) ? 1 : 0;
    if (m_bChildValid)
        m_pShown->hide();
    return m_bChildValid != 0;
}

void CPPageProcessRecipeBakeChartDlg::OnChildPageSelected()
{
    const int selection = m_pChildList->GetSelectedIndex();
    if (selection == m_nShownIndex)
        return;
    auto* next = selection >= 0 && selection < m_pChildList->GetItemCount()
                     ? static_cast<CPPageProcessAnalysisDlg*>(m_pChildList->GetItemData(selection))
                     : nullptr;
    // The target is tested first because a successful LeaveChildPage hides the current page, which
    // would leave the place empty if there were no next one. When the change is refused the list
    // goes back: with page 0 shown and 1 clicked, invalid input on page 0 selects 0 again.
    if (next == nullptr || !LeaveChildPage()) {
        m_pChildList->SetSelectedIndex(m_nShownIndex);
        m_pChildList->update();
        return;
    }
    next->OnShowPage();
    next->show();
    // Makes help follow the child on view instead of this page.
    setProperty(kHostedHelpTopicProperty, next->GetTemplateId());
    m_pShown = next;
    // m_nShownIndex describes the present children and is reset when they are rebuilt; m_nSelected
    // outlives them, so the same page can be shown again.
    m_nShownIndex = selection;
    m_nSelected = selection;
    m_pChildList->update();
}

void CPPageProcessRecipeBakeChartDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_recipe_bake_chart_page;
    CPropertyPage::DoDataExchange(pDX);
    if (!FindParameters())
        return;
    if (pDX->m_bSaveAndValidate) {
        const int mode = m_pSheet->GetEditMode();
        const CProcessFile* file = m_pSheet->GetProcessFile();
        // The lock is judged again at save time by the sheet's mode: run and process file modes
        // look at the file's password, recipe mode at the recipe's. Other modes rely on
        // m_bEditable alone.
        bool mayChange = m_bEditable != 0;
        if (mode == CPSheetProcess::kModeRun || mode == CPSheetProcess::kModeProcessFile)
            mayChange = mayChange && (!file->IsPasswordProtected() || file->IsUnlocked());
        else if (mode == CPSheetProcess::kModeRecipe)
            mayChange = mayChange && (!m_pRecipe->IsPasswordProtected() || m_pRecipe->IsUnlocked());
        // Recorded before the lock check, so a read-only page remembers its child page too.
        m_nSelected = m_pChildList->GetSelectedIndex();
        // A locked bake chart keeps what it had.
        if (!mayChange)
            return;
        // The shown child is saved with the page; input it refuses makes the whole exchange fail.
        if (m_pShown != nullptr && !m_pShown->UpdateData(TRUE))
            pDX->Fail();
    }
    // The name box stands for cure window 0. Without one it shows empty text, and a save checks
    // the text's length but writes it nowhere.
    CCureWindow* first = m_pParameters->GetCureWindow(0);
    CString name = first ? first->GetName() : CString();
    DDX_Text(pDX, IDC_NAME, name);
    if (pDX->m_bSaveAndValidate) {
        DDV_MaxChars(pDX, name, kNameLength);
        if (first)
            first->SetName(name);
    }
}

// Outside run mode, the shown child's edits are stored before the sheet asks about saving, so they
// are in the parameters by then. Refused input or a refusal from that question keeps the sheet
// open.
BOOL CPPageProcessRecipeBakeChartDlg::OnQueryCancel()
{
    if (m_pSheet != nullptr && !m_pSheet->IsRunMode()) {
        if (m_pShown != nullptr && !m_pShown->UpdateData(TRUE))
            return FALSE;
        if (!m_pSheet->QuerySaveChanges())
            return FALSE;
    }
    return CPropertyPage::OnQueryCancel();
}

// With open nonzero, the prompt gets a validator that accepts only loadable bake chart files; for
// saving the validator is empty. True means the prompt succeeded and path is not empty, so callers
// need not test the path.
bool CPPageProcessRecipeBakeChartDlg::PromptForPath(CString& path, int open, const CString& proposed)
{
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    path = proposed;
    const FilePromptValidator loadable = [](const CString& chosen) { return IsLoadableBakeChartFile(chosen) != FALSE; };
    return PromptBakeChartFile(&path, open, open ? loadable : FilePromptValidator(), 0, CMilliseconds(), nullptr,
                               this, options) != 0 &&
           !path.IsEmpty();
}

// Cancelling, or a file that fails to load, gives false. Callers pass a local object, so the
// page's own parameters are untouched until the load has succeeded. The path is set last, because
// the overlay titles and OnLoad read it from the loaded object.
bool CPPageProcessRecipeBakeChartDlg::LoadChosenFile(CBakeChartAnalysisParameters& loaded)
{
    CString path;
    if (!PromptForPath(path, 1, CString()) || !LoadBakeChartOrDefinition(loaded, path))
        return false;
    loaded.SetFilePath(path);
    return true;
}

bool CPPageProcessRecipeBakeChartDlg::SaveTo(const CString& path)
{
    // The save gives the file the bake chart extension and keeps its path.
    if (!SaveBakeChartAnalysisParameters(m_pParameters, path))
        return false;
    // In bake chart mode the saved state becomes the new baseline and the sheet counts as
    // unmodified. In the other modes the chart is part of a larger document, whose modified state
    // this save leaves alone.
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeBakeChart) {
        m_pSheet->SetBaselineBakeChartParameters(new CBakeChartAnalysisParameters(*m_pParameters));
        m_pSheet->SetModified(0);
    }
    return true;
}

void CPPageProcessRecipeBakeChartDlg::OnLoad()
{
    if (!FindParameters() || !m_bEditable)
        return;
    // A load replaces the whole chart, so in bake chart mode the fields are stored and the user is
    // asked about unsaved changes before a file is chosen. In other modes the prompt comes at
    // once.
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeBakeChart &&
        (!UpdateData(TRUE) || !m_pSheet->QuerySaveChanges()))
        return;
    CBakeChartAnalysisParameters loaded;
    if (!LoadChosenFile(loaded))
        return;
    m_pParameters->CopyFrom(&loaded);
    // Set explicitly after the copy, so that a later Save goes to the file just loaded.
    m_pParameters->SetFilePath(loaded.GetFilePath());
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeBakeChart) {
        m_pSheet->SetBaselineBakeChartParameters(new CBakeChartAnalysisParameters(*m_pParameters));
        m_pSheet->SetModified(0);
    }
    // A chart of its own: none of its overlays came from this page.
    *m_targets = CBakeChartOverlayTargets();
    // Rebuilds the children and the grid for the new contents, and makes the loaded chart the one
    // that Restore returns to.
    OnSetActive();
}

void CPPageProcessRecipeBakeChartDlg::OnSave()
{
    // UpdateData comes first so that the name and the shown child's edits are in the parameters
    // before they are written; refused input stops the save.
    if (!FindParameters() || !UpdateData(TRUE))
        return;
    if (m_pParameters->GetFilePath().IsEmpty()) {
        OnSaveAs();
        return;
    }
    SaveTo(m_pParameters->GetFilePath());
}

void CPPageProcessRecipeBakeChartDlg::OnSaveAs()
{
    if (!FindParameters() || !UpdateData(TRUE))
        return;
    // Proposes the present path, else the name of cure window 0, else nothing.
    CString proposed = m_pParameters->GetFilePath();
    if (proposed.IsEmpty())
        if (const CCureWindow* first = m_pParameters->GetCureWindow(0))
            proposed = first->GetName();
    CString path;
    if (!PromptForPath(path, 0, proposed) || !SaveTo(path))
        return;
    ShowFileTitle();
}

// Only a chart on view needs redrawing; a hidden one is refreshed by its OnShowPage when it is
// next selected.
void CPPageProcessRecipeBakeChartDlg::RefreshCureWindowPage()
{
    if (m_pShown != nullptr && m_pShown == m_pCureWindowPage)
        m_pCureWindowPage->UpdateData(FALSE);
}

void CPPageProcessRecipeBakeChartDlg::OnCureWindowPoints()
{
    if (!FindParameters())
        return;
    const IAppServices* app = GetAppServices();
    CCureWindowPointsDlg dialog(nullptr);
    // The dialog also opens on a read-only page, with its own editing switched by this flag.
    dialog.m_bEditable = m_bEditable;
    dialog.m_pSource = m_pParameters;
    dialog.m_pUnitsFormatter = app ? app->GetUnitsFormatter() : nullptr;
    dialog.m_pDisplayOptions = dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(m_pDisplayOptions);
    if (dialog.DoModal() == IDOK)
        RefreshCureWindowPage();
}

void CPPageProcessRecipeBakeChartDlg::OnAddOverlay()
{
    if (!FindParameters() || !m_bEditable)
        return;
    CBakeChartAnalysisParameters loaded;
    if (!LoadChosenFile(loaded))
        return;
    // The calculation page's grid can hold target points not yet stored. They are stored before
    // the targets change and the grid is reloaded afterwards, so that edits are not lost and old
    // rows are not written back. When that page was shown earlier and then left, LeaveChildPage
    // has already stored its fields.
    const bool targetsShown = m_pShown != nullptr && m_pShown == m_pCalculationPage;
    if (targetsShown)
        m_pCalculationPage->StoreTargetPoints();
    // Align brings the record up to date with the parameters before the overlay goes in.
    // AddOverlay follows AddBakeChartOverlay, so it sees the parameters with the new overlay
    // already in them.
    m_targets->Align(*m_pParameters);
    AddBakeChartOverlay(*m_pParameters, loaded);
    m_targets->AddOverlay(*m_pParameters, loaded);
    if (targetsShown)
        m_pCalculationPage->ReloadTargetPoints();
    m_overlays->AddOverlayRow(BakeChartFileTitle(loaded.GetFilePath()));
    UpdateOverlayButtons();
    RefreshCureWindowPage();
}

void CPPageProcessRecipeBakeChartDlg::OnRemoveOverlay()
{
    if (!FindParameters() || !m_bEditable)
        return;
    // The grid removes its row and returns the overlay's number; zero or less means that nothing
    // was removed, so the parameters stay as they are.
    const int overlay = m_overlays->DeleteCurrentOverlay();
    if (overlay <= 0)
        return;
    const bool targetsShown = m_pShown != nullptr && m_pShown == m_pCalculationPage;
    if (targetsShown)
        m_pCalculationPage->StoreTargetPoints();
    m_targets->Align(*m_pParameters);
    // The reverse of the order in OnAddOverlay: the targets are dealt with while the overlay is
    // still in the parameters and its number still fits. RemoveBakeChartOverlay then takes it out.
    m_targets->RemoveOverlay(*m_pParameters, overlay);
    RemoveBakeChartOverlay(*m_pParameters, overlay);
    if (targetsShown)
        m_pCalculationPage->ReloadTargetPoints();
    UpdateOverlayButtons();
    RefreshCureWindowPage();
}

// Decides whether a click in the overlay grid asks for another file. Row 2, column 2 prompts for
// one, replaces overlay 2 and writes the new title to column 1 of that row. Row 2, column 1 only
// moves the current cell to column 2 and returns 0. The result is 1 even when the prompt is
// cancelled, as the click has been used.
int CPPageProcessRecipeBakeChartDlg::OnOverlayButton(int row, int column)
{
    if (m_pParameters == nullptr || m_overlays->IsPlaceholderShown() || !m_bEditable)
        return 0;
    if (row == 0 || column < 2) {
        m_overlays->SetCurrentCell(static_cast<ROWCOL>(row), 2);
        m_overlays->setFocus();
        return 0;
    }
    // Click notifications are off while the file prompt is open, so a further click cannot start a
    // second replacement inside this one. They must be switched on again on every way out, or the
    // grid's buttons would stop responding.
    m_overlays->EnableNotification(GXNB_LBUTTONCLICKED, FALSE);
    CBakeChartAnalysisParameters loaded;
    if (LoadChosenFile(loaded)) {
        const bool targetsShown = m_pShown != nullptr && m_pShown == m_pCalculationPage;
        if (targetsShown)
            m_pCalculationPage->StoreTargetPoints();
        m_targets->Align(*m_pParameters);
        // As with removal, the targets are handled before the parameters, while the old overlay is
        // still in place.
        m_targets->ReplaceOverlay(*m_pParameters, row, loaded);
        ReplaceBakeChartOverlay(*m_pParameters, row, loaded);
        if (targetsShown)
            m_pCalculationPage->ReloadTargetPoints();
        m_overlays->SetCellValue(static_cast<DWORD>(row), 1, BakeChartFileTitle(loaded.GetFilePath()).GetString());
        UpdateOverlayButtons();
        RefreshCureWindowPage();
    }
    m_overlays->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    return 1;
}

void CPPageProcessRecipeBakeChartDlg::OnRestoreCureWindows()
{
    if (!FindParameters() || !m_bEditable)
        return;
    // The cure windows go back first, then the targets are restored into the same parameters.
    RestoreBakeChartCureWindows(*m_pParameters, *m_restore);
    // The targets the overlays brought since go with them.
    m_targets->RestoreTo(*m_pParameters, *m_restoreTargets);
    // Builds the children and the overlay grid again from the restored chart; the restore point it
    // takes is that same state, so Restore can be used again.
    OnSetActive();
}
