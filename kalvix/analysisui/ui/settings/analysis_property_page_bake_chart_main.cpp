/*
 * Builds the page on which a bake chart's name, cure windows, targets and overlays are edited,
 * with every edit going to a working copy that belongs to the sheet. OnInitDialog fetches that
 * copy, OnSetActive rebuilds the child pages and the overlay grid from it, and OnOK copies it into
 * the recipe's parameters. Loading, adding, replacing and restoring change the copy first and then
 * refresh whatever shows it. A snapshot, with its own record of which targets came from overlays,
 * is what Restore goes back to. Two child pages share one place, and the list beside it picks the
 * one to show.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_bake_chart_main.h"

#include "kalvix/analysisui/bake_chart_overlays.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/bake_chart_child_dialogs.h"
#include "kalvix/analysisui/ui/bc_overlay_grid.h"
#include "kalvix/analysisui/ui/cure_window_points_dlg.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/registered_message.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis_property_page_bake_chart_main {

using MainPage = CAnalysisPropertyPageBakeChartMainDlg;

// Together with the analysis's instance number, this selects the parameter set in the recipe that
// the page edits.
constexpr short kBakeChartPageType = 11;
// Limits both the edit box and the check in DoDataExchange, so the two must stay equal.
constexpr int kWindowNameLength = 60;
constexpr UINT IDS_CURE_WINDOWS_ENTRY = 33942;
constexpr UINT IDS_BAKE_CHART_ENTRY = 33944;
constexpr UINT IDB_CURE_WINDOWS_ENTRY = 24106;
constexpr UINT IDB_BAKE_CHART_ENTRY = 24105;

// Registers the button with the page under its id, which is how the constructor finds it again to
// connect its click. The caller still has to put it into a layout.
QPushButton* BakeButton(CPropertyPage* page, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text));
    page->AddControl(button, id);
    return button;
}

} // namespace analysis_property_page_bake_chart_main

using namespace analysis_property_page_bake_chart_main;

// Finds the recipe's parameters, takes the snapshot and builds the controls. The working copy is
// not available yet: OnInitDialog gets it from the sheet, so nothing here may rely on it.
CAnalysisPropertyPageBakeChartMainDlg::CAnalysisPropertyPageBakeChartMainDlg(CAnalysis* analysis,
                                                                             CBakeChartAnalysisDisplayOptions* options,
                                                                             CHelpUtility* help)
    : CPropertyPage(IDD_BAKE_CHART_MAIN_PAGE), m_pAnalysis(analysis),
      m_pTargets(std::make_unique<CBakeChartOverlayTargets>()),
      m_pSnapshotTargets(std::make_unique<CBakeChartOverlayTargets>()), m_pDisplayOptions(options),
      m_pHelpUtility(help)
{
    SetCaption("Bake chart");
    // Each step passes a null on to the next, so a missing analysis, run, process file or recipe
    // ends with a null target. The page can still be built then, and OnOK writes nothing.
    const CVekfile* run = analysis != nullptr ? analysis->GetVekfile() : nullptr;
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    // The analysis is dereferenced without a test of its own because a recipe can only have been
    // reached through it. Parameters of another type also give null, through the dynamic_cast.
    m_pTarget = recipe != nullptr ? dynamic_cast<CBakeChartAnalysisParameters*>(
                                        recipe->FindAnalysisParameters(kBakeChartPageType, analysis->GetInstance()))
                                  : nullptr;
    // There is a snapshot even without a target, since the two Align calls below and OnRestore
    // dereference it.
    m_pSnapshot = m_pTarget != nullptr ? std::make_unique<CBakeChartAnalysisParameters>(*m_pTarget)
                                       : std::make_unique<CBakeChartAnalysisParameters>();
    // Both records start from the same chart. From here on the first follows the overlays added,
    // replaced and deleted, while the second keeps the state that OnRestore hands to RestoreTo.
    m_pTargets->Align(*m_pSnapshot);
    m_pSnapshotTargets->Align(*m_pSnapshot);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Name")), 0, 0);
    auto* name = new QLineEdit;
    name->setMaxLength(kWindowNameLength);
    // Room for a cure window's name beside the file buttons: the box takes
    // what the row has to spare and never less than about twenty letters.
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 20);
    top->addWidget(AddControl(name, IDC_WINDOW_NAME), 0, 1);
    top->setColumnStretch(1, 1);
    auto* files = new QHBoxLayout;
    files->addWidget(BakeButton(this, IDC_LOAD_CHART, "Load..."));
    files->addWidget(BakeButton(this, IDC_SAVE_CHART, "Save"));
    files->addWidget(BakeButton(this, IDC_SAVE_CHART_AS, "Save as..."));
    files->addWidget(BakeButton(this, IDC_WINDOW_POINTS, "Points..."));
    top->addLayout(files, 0, 2);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    m_pChildList = new CBitmapListControl;
    m_pChildList->setMinimumWidth(90);
    middle->addWidget(AddControl(m_pChildList, IDC_CHILD_LIST));
    // The place gets a layout of its own because RebuildChildren adds the child pages to that
    // layout and skips the step if there is none.
    auto* place = new QWidget;
    place->setMinimumSize(300, 160);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(AddControl(place, IDC_CHILD_PLACE), 1);
    layout->addLayout(middle, 1);
    auto* overlays = new QGroupBox(QStringLiteral("Overlays"));
    auto* overlayLayout = new QGridLayout(overlays);
    overlayLayout->addWidget(kalvix::settings::MakeGridPlace("bakeOverlayPlace", 90), 0, 0, 3, 1);
    overlayLayout->addWidget(BakeButton(this, IDC_ADD_OVERLAY, "Add..."), 0, 1);
    overlayLayout->addWidget(BakeButton(this, IDC_DELETE_OVERLAY, "Delete"), 1, 1);
    overlayLayout->addWidget(BakeButton(this, IDC_RESTORE, "Restore"), 2, 1);
    layout->addWidget(overlays);
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    layout->addWidget(AddControl(note, IDC_READ_ONLY));
    note->hide();

    // The buttons are looked up by id, so these connections have to come after the controls were
    // registered above.
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD_CHART), &QPushButton::clicked, this, [this] { OnLoad(); });
    // TRUE asks for saving straight to the chart's own file, FALSE for the "Save as" way. Both run
    // through the same method.
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE_CHART), &QPushButton::clicked, this, [this] { OnSave(TRUE); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE_CHART_AS), &QPushButton::clicked, this, [this] { OnSave(FALSE); });
    connect(GetDlgItemAs<QPushButton>(IDC_WINDOW_POINTS), &QPushButton::clicked, this, [this] { OnWindowPoints(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_OVERLAY), &QPushButton::clicked, this, [this] { OnAddOverlay(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_OVERLAY), &QPushButton::clicked, this, [this] { OnDeleteOverlay(); });
    connect(GetDlgItemAs<QPushButton>(IDC_RESTORE), &QPushButton::clicked, this, [this] { OnRestore(); });
}

CAnalysisPropertyPageBakeChartMainDlg::~CAnalysisPropertyPageBakeChartMainDlg() = default;

// Without a working copy it stops early and the overlay grid is never created, which is why other
// methods test the grid or the working copy before they use them.
BOOL CAnalysisPropertyPageBakeChartMainDlg::OnInitDialog()
{
    m_pSheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    m_pWorkingCopy = m_pSheet != nullptr ? m_pSheet->GetBakeChartWorkingCopy() : nullptr;
    // The condition groups as (no sheet or editable) ? 1 : 0, so a page without a sheet counts as
    // editable.
    m_bEditable = m_pSheet == nullptr || m_pSheet->IsProcessFileEditable() ? 1 : 0;
    if (m_pWorkingCopy == nullptr)
        return FALSE;
    // The sheet needs no further test: a working copy can only have come from it.
    m_pView = m_pSheet->GetAnalysisView();
    m_pFormatter = m_pView != nullptr ? m_pView->GetUnitsFormatter() : nullptr;
    CPropertyPage::OnInitDialog();
    m_pOverlayGrid = std::make_unique<CBCOverlayGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pOverlayGrid.get(), "bakeOverlayPlace", IDC_OVERLAY_GRID, m_pView);
    m_pOverlayGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    // The result is set to 1 only for a click that OnOverlayGridClicked handled itself, that is,
    // one that opened the file dialog.
    connect(m_pOverlayGrid.get(), &CGXGrid::mouseNotification, this,
            [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
                if (msg != GXN_LBUTTONCLICKED || mouse == nullptr)
                    return;
                if (OnOverlayGridClicked(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol)) && result)
                    *result = 1;
            });
    return FALSE;
}

// Also called directly by OnLoad and OnRestore, as the way to rebuild the page after the working
// copy was replaced underneath it.
BOOL CAnalysisPropertyPageBakeChartMainDlg::OnSetActive()
{
    // The base builds the page on its first activation.
    if (!CPropertyPage::OnSetActive() || m_pWorkingCopy == nullptr)
        return FALSE;
    kalvix::settings::ShowItem(this, IDC_READ_ONLY, !m_bEditable);
    kalvix::settings::EnableItem(this, IDC_WINDOW_NAME, m_bEditable && m_pWorkingCopy->GetCureWindowCount() > 0);
    kalvix::settings::EnableItem(this, IDC_LOAD_CHART, m_bEditable);
    kalvix::settings::EnableItem(this, IDC_RESTORE, m_bEditable);
    RebuildChildren();
    if (m_pOverlayGrid) {
        m_pOverlayGrid->m_bEditable = m_bEditable;
        m_pOverlayGrid->m_pParameters = m_pWorkingCopy;
        m_pOverlayGrid->m_nMaxVisibleRows = 4;
        m_pOverlayGrid->FillGrid();
    }
    UpdateOverlayButtons();
    // Reads the remembered entry before it is reset below. With two entries, a remembered 1 opens
    // the second again, while -1 or 2 falls back to 0.
    const int entry = m_nSelectedEntry >= 0 && m_nSelectedEntry < m_pChildList->GetItemCount() ? m_nSelectedEntry : 0;
    // With the old index left in place, OnChildListClicked would see no change and show nothing.
    // The shown child must be cleared too, since RebuildChildren has deleted it and its values
    // would otherwise be stored through a dead pointer.
    m_nSelectedEntry = -1;
    m_pShownChild = nullptr;
    m_pChildList->SetSelectedIndex(entry);
    OnChildListClicked();
    return TRUE;
}

// Replaces both child pages with new ones on the current working copy. Afterwards m_pShownChild
// may still point to a deleted page, so a caller has to clear it before OnChildListClicked runs,
// as OnSetActive does.
void CAnalysisPropertyPageBakeChartMainDlg::RebuildChildren()
{
    // The list goes first because its items carry pointers to the pages deleted next.
    m_pChildList->RemoveAllItems();
    delete m_pCureWindowChild;
    delete m_pBakeChartChild;
    QWidget* place = GetDlgItem(IDC_CHILD_PLACE);
    m_pCureWindowChild = new CAnalysisPropertyPageCureWindowDlg(place, m_pWorkingCopy);
    m_pCureWindowChild->m_pUnitsFormatter = m_pFormatter;
    m_pCureWindowChild->m_pAnalysisView = m_pView;
    m_pCureWindowChild->m_pDisplayOptions = m_pDisplayOptions;
    m_pBakeChartChild = new CAnalysisBakeChartDlg(place, m_pWorkingCopy, m_pFormatter, m_pView);
    for (CAnalysisPropertyPageChildDlg* child :
         {static_cast<CAnalysisPropertyPageChildDlg*>(m_pCureWindowChild),
          static_cast<CAnalysisPropertyPageChildDlg*>(m_pBakeChartChild)}) {
        if (place != nullptr && place->layout() != nullptr)
            place->layout()->addWidget(child);
        child->hide();
        child->SetEditable(m_bEditable);
    }
    // The order of these two calls fixes the index kept in m_nSelectedEntry: 0 is the cure
    // windows, 1 the bake chart.
    m_pChildList->AddItem(IDB_CURE_WINDOWS_ENTRY, kalvix::ui::LoadKitString(IDS_CURE_WINDOWS_ENTRY), m_pCureWindowChild,
                          nullptr);
    m_pChildList->AddItem(IDB_BAKE_CHART_ENTRY, kalvix::ui::LoadKitString(IDS_BAKE_CHART_ENTRY), m_pBakeChartChild,
                          nullptr);
}

// Switches to the child page chosen in the list. The page being left must first store its values;
// if it refuses, it stays visible and the list goes back to its entry.
void CAnalysisPropertyPageBakeChartMainDlg::OnChildListClicked()
{
    const int selection = m_pChildList->GetSelectedIndex();
    if (selection == m_nSelectedEntry)
        return;
    // A click that selects no entry puts the previous selection back, so list and shown page keep
    // agreeing.
    if (selection < 0 || selection >= m_pChildList->GetItemCount()) {
        m_pChildList->SetSelectedIndex(m_nSelectedEntry);
        return;
    }
    if (auto* shown = dynamic_cast<CAnalysisPropertyPageChildDlg*>(m_pShownChild)) {
        m_bChildValid = shown->UpdateData(TRUE) ? 1 : 0;
        if (m_bChildValid)
            shown->hide();
    }
    auto* next = static_cast<CAnalysisPropertyPageChildDlg*>(m_pChildList->GetItemData(selection));
    if (!m_bChildValid || next == nullptr) {
        m_pChildList->SetSelectedIndex(m_nSelectedEntry);
        return;
    }
    // Loads the page from the working copy just before it appears, so changes made while it was
    // hidden need no refresh of their own.
    next->UpdateData(FALSE);
    next->show();
    m_pShownChild = next;
    m_nSelectedEntry = selection;
    m_pChildList->update();
}

// The list reports a click as a registered window message, whose number is known only at run time.
// It is therefore registered once and compared here rather than used as a case label.
bool CAnalysisPropertyPageBakeChartMainDlg::event(QEvent* e)
{
    static const UINT clicked = RegisterWindowMessage(kBitmapListClickedMessage);
    if (e->type() == CWindowMessageEvent::EventType()) {
        auto* message = static_cast<CWindowMessageEvent*>(e);
        if (message->m_message == clicked) {
            OnChildListClicked();
            message->m_handled = true;
            return true;
        }
    }
    return CPropertyPage::event(e);
}

// Delete needs a real overlay row. Add is allowed while the placeholder is shown, whatever the
// number of cure windows, and otherwise only below kMaxCureWindows.
void CAnalysisPropertyPageBakeChartMainDlg::UpdateOverlayButtons()
{
    if (!m_pOverlayGrid)
        return;
    kalvix::settings::EnableItem(this, IDC_DELETE_OVERLAY, m_bEditable && !m_pOverlayGrid->IsPlaceholderShown());
    kalvix::settings::EnableItem(this, IDC_ADD_OVERLAY,
                                 m_bEditable && (m_pOverlayGrid->IsPlaceholderShown()
                                                 || m_pWorkingCopy->GetCureWindowCount() < kMaxCureWindows));
}

// Reloads the cure window page only while it is the one shown; a hidden one is reloaded by
// OnChildListClicked before it appears.
void CAnalysisPropertyPageBakeChartMainDlg::RefreshCureWindowChild()
{
    if (m_pShownChild != nullptr && m_pShownChild == m_pCureWindowChild)
        m_pCureWindowChild->UpdateData(FALSE);
}

void CAnalysisPropertyPageBakeChartMainDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pWorkingCopy == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Remembered before the test for a locked file, so a page that cannot be edited also
        // returns to the same entry on its next activation.
        m_nSelectedEntry = m_pChildList->GetSelectedIndex();
        if (!m_bEditable)
            return;
        // A child page that refuses its values fails the exchange of the whole page, so UpdateData
        // reports it to callers such as OnSave.
        if (auto* shown = dynamic_cast<CAnalysisPropertyPageChildDlg*>(m_pShownChild))
            if (!shown->UpdateData(TRUE))
                pDX->Fail();
    }
    // The name box edits the name of the first cure window. With no window it shows an empty text
    // and nothing is stored.
    CCureWindow* first = m_pWorkingCopy->GetCureWindow(0);
    CString name = first != nullptr ? first->GetName() : CString();
    DDX_Text(pDX, IDC_WINDOW_NAME, name);
    if (pDX->m_bSaveAndValidate) {
        DDV_MaxChars(pDX, name, kWindowNameLength);
        if (first != nullptr)
            first->SetName(name);
    }
}

// Copies the working copy as it stands and reads no control itself, so the edits must have been
// stored by an earlier UpdateData.
void CAnalysisPropertyPageBakeChartMainDlg::OnOK()
{
    if (m_bEditable && m_pWorkingCopy != nullptr && m_pTarget != nullptr)
        m_pTarget->CopyFrom(m_pWorkingCopy);
}

// Mode 1 loads into the given parameters, mode 0 saves them. Zero is returned for both a cancel
// and a time-out; timedOut tells them apart and is cleared first, so it is valid on the early
// return too.
int CAnalysisPropertyPageBakeChartMainDlg::AskBakeChartFile(int mode, CBakeChartAnalysisParameters* parameters,
                                                            BOOL saveDirectly, int& timedOut)
{
    timedOut = 0;
    if (m_pView == nullptr)
        return 0;
    // The sheet is used below without a test because m_pView is only ever taken from a sheet.
    const CMilliseconds span(static_cast<long long>(kAnalysisSheetAutoCancelMs));
    return m_pView->LoadOrSaveBakeChart(mode, parameters, saveDirectly, m_pSheet->IsAutoCancel(), &span, timedOut);
}

// Callers pass a fresh object, so a cancelled dialog leaves the working copy as it was.
bool CAnalysisPropertyPageBakeChartMainDlg::LoadChartFile(CBakeChartAnalysisParameters& loaded)
{
    int timedOut = 0;
    if (AskBakeChartFile(1, &loaded, FALSE, timedOut))
        return true;
    EndSheetAfterTimeOut(timedOut);
    return false;
}

// Does nothing after an ordinary cancel. After a time-out the whole sheet is cancelled, not just
// the file dialog.
void CAnalysisPropertyPageBakeChartMainDlg::EndSheetAfterTimeOut(int timedOut)
{
    if (timedOut && m_pSheet != nullptr)
        m_pSheet->EndDialog(IDCANCEL);
}

// Replaces the entire working copy with a chart from a file. The recipe's parameters stay
// unchanged until OnOK.
int CAnalysisPropertyPageBakeChartMainDlg::OnLoad()
{
    if (m_pWorkingCopy == nullptr || m_pView == nullptr)
        return 0;
    CBakeChartAnalysisParameters loaded;
    if (!LoadChartFile(loaded))
        return 0;
    const CVekfile* run = m_pAnalysis != nullptr ? m_pAnalysis->GetVekfile() : nullptr;
    if (run == nullptr)
        return 0;
    // The probe selection keeps the run's length: a file made for another
    // run selects the probes the run has switched on.
    const int probes = m_pWorkingCopy->GetProbeSelectionCount();
    // The count had to be read before this copy overwrites it. For a run with 8 probes and a file
    // with 12 selections, the 12 are dropped and 8 are added from the run; a file that also has 8
    // keeps its own selection.
    m_pWorkingCopy->CopyFrom(&loaded);
    if (m_pWorkingCopy->GetProbeSelectionCount() != probes) {
        m_pWorkingCopy->RemoveAllProbeSelections();
        for (int i = 0; i < probes; ++i)
            m_pWorkingCopy->AddProbeSelection(run->IsProbeEnabled(i) ? 1 : 0);
    }
    // From now on Restore returns to the loaded chart, not to the one the sheet was opened with.
    m_pSnapshot->CopyFrom(m_pWorkingCopy);
    // A chart of its own: none of its overlays came from this page.
    *m_pTargets = CBakeChartOverlayTargets();
    m_pTargets->Align(*m_pWorkingCopy);
    *m_pSnapshotTargets = *m_pTargets;
    OnSetActive();
    UpdateData(FALSE);
    return 1;
}

// Stores the controls first, so the file receives what is on the screen; a refused value stops the
// save.
int CAnalysisPropertyPageBakeChartMainDlg::OnSave(BOOL toOwnFile)
{
    if (!UpdateData(TRUE) || m_pWorkingCopy == nullptr || m_pView == nullptr)
        return 0;
    int timedOut = 0;
    if (!AskBakeChartFile(0, m_pWorkingCopy, toOwnFile, timedOut)) {
        EndSheetAfterTimeOut(timedOut);
        return 0;
    }
    // The path goes to the recipe's parameters at once, so it stays there even if the sheet is
    // cancelled later. The other settings wait for OnOK.
    if (m_pTarget != nullptr)
        m_pTarget->SetFilePath(m_pWorkingCopy->GetFilePath());
    return 1;
}

int CAnalysisPropertyPageBakeChartMainDlg::OnAddOverlay()
{
    if (m_pWorkingCopy == nullptr || m_pView == nullptr)
        return 0;
    CBakeChartAnalysisParameters loaded;
    if (!LoadChartFile(loaded))
        return 0;
    const bool targetsShown = m_pShownChild != nullptr && m_pShownChild == m_pBakeChartChild;
    // Points typed into the visible target page are stored before the overlay changes the working
    // copy, and the page is reloaded afterwards. Without the first step the reload would discard
    // them.
    if (targetsShown)
        m_pBakeChartChild->StoreTargetPoints();
    // The overlay's targets come with it and are recorded to leave with it.
    m_pTargets->Align(*m_pWorkingCopy);
    AddBakeChartOverlay(*m_pWorkingCopy, loaded);
    // Recorded after the overlay was added, whereas deleting and replacing update the record
    // before the chart itself.
    m_pTargets->AddOverlay(*m_pWorkingCopy, loaded);
    if (targetsShown)
        m_pBakeChartChild->ReloadTargetPoints();
    m_pOverlayGrid->AddOverlayRow(BakeChartFileTitle(loaded.GetFilePath()));
    UpdateOverlayButtons();
    RefreshCureWindowChild();
    return 1;
}

void CAnalysisPropertyPageBakeChartMainDlg::OnDeleteOverlay()
{
    if (m_pWorkingCopy == nullptr || !m_pOverlayGrid)
        return;
    // The grid removes its own row and returns the overlay's number, counted from 1; zero or less
    // means nothing was deleted. After a positive number the working copy has to follow, or grid
    // and chart would disagree.
    const int overlay = m_pOverlayGrid->DeleteCurrentOverlay();
    if (overlay <= 0)
        return;
    const bool targetsShown = m_pShownChild != nullptr && m_pShownChild == m_pBakeChartChild;
    if (targetsShown)
        m_pBakeChartChild->StoreTargetPoints();
    m_pTargets->Align(*m_pWorkingCopy);
    m_pTargets->RemoveOverlay(*m_pWorkingCopy, overlay);
    RemoveBakeChartOverlay(*m_pWorkingCopy, overlay);
    if (targetsShown)
        m_pBakeChartChild->ReloadTargetPoints();
    UpdateOverlayButtons();
    RefreshCureWindowChild();
}

// Lets the user pick another file for an overlay by clicking its cell. The grid row serves as the
// overlay's number, so a click on row 3, column 2 replaces overlay 3.
int CAnalysisPropertyPageBakeChartMainDlg::OnOverlayGridClicked(int row, int column)
{
    if (m_pWorkingCopy == nullptr || !m_pOverlayGrid || m_pOverlayGrid->IsPlaceholderShown() || !m_bEditable)
        return 0;
    // Clicks on the header row or left of column 2 only move the current cell, and returning 0
    // leaves the click to the grid.
    if (row == 0 || column < 2) {
        m_pOverlayGrid->SetCurrentCell(static_cast<ROWCOL>(row), 2);
        m_pOverlayGrid->setFocus();
        return 0;
    }
    // Click notifications stay off while the file dialog is open, so another click cannot start a
    // second replacement. They are turned on again below whether or not a file was chosen.
    m_pOverlayGrid->EnableNotification(GXNB_LBUTTONCLICKED, FALSE);
    CBakeChartAnalysisParameters loaded;
    if (LoadChartFile(loaded)) {
        const bool targetsShown = m_pShownChild != nullptr && m_pShownChild == m_pBakeChartChild;
        if (targetsShown)
            m_pBakeChartChild->StoreTargetPoints();
        m_pTargets->Align(*m_pWorkingCopy);
        m_pTargets->ReplaceOverlay(*m_pWorkingCopy, row, loaded);
        ReplaceBakeChartOverlay(*m_pWorkingCopy, row, loaded);
        if (targetsShown)
            m_pBakeChartChild->ReloadTargetPoints();
        m_pOverlayGrid->SetCellValue(static_cast<DWORD>(row), 1, BakeChartFileTitle(loaded.GetFilePath()).GetString());
        UpdateOverlayButtons();
        RefreshCureWindowChild();
    }
    m_pOverlayGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    return 1;
}

// Goes back to the snapshot taken at construction or at the last load. Values typed into the shown
// child page are not stored first; they go when OnSetActive rebuilds the children.
void CAnalysisPropertyPageBakeChartMainDlg::OnRestore()
{
    if (m_pWorkingCopy == nullptr || !m_pSnapshot)
        return;
    RestoreBakeChartCureWindows(*m_pWorkingCopy, *m_pSnapshot);
    // The targets the overlays brought since go with them.
    m_pTargets->RestoreTo(*m_pWorkingCopy, *m_pSnapshotTargets);
    OnSetActive();
    UpdateData(FALSE);
}

// Also opens for a locked process file, with the editable flag passed on to the dialog. It works
// on the sheet's working copy, so after OK a visible cure window page has to be reloaded.
void CAnalysisPropertyPageBakeChartMainDlg::OnWindowPoints()
{
    if (m_pWorkingCopy == nullptr)
        return;
    CAnalysisViewCureWindowPointsDlg dialog(this, m_pFormatter, m_bEditable, m_pView,
                                           m_pSheet != nullptr ? m_pSheet->IsAutoCancel() : 0);
    dialog.m_pSource = m_pWorkingCopy;
    dialog.m_pDisplayOptions = m_pDisplayOptions;
    if (dialog.DoModal() == IDOK)
        RefreshCureWindowChild();
    else if (dialog.WasClosedByTimeOut())
        EndSheetAfterTimeOut(1);
}
