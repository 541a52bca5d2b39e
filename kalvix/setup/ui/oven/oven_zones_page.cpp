/*
 * Runs the wizard page on which an oven's zones are edited, working on a copy held in the page's
 * own process file instead of on the caller's oven. The constructor lays out the controls and
 * passes their ids to the shared zone table, which does the grid and chart editing; the handlers
 * here mostly forward to it. Activation copies the caller's oven in and prepares it, and the last
 * step of a saving data exchange copies it back. OnInitDialog has to find a units formatter first,
 * otherwise activation does nothing.
 */
#include "kalvix/setup/ui/oven/oven_zones_page.h"

#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/oven/oven_zone_table.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/oven_setup_marker_grid.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace oven_zones_page {

// Text resource ids. The title id is mapped to the installation's industry before it is loaded,
// while the kiln captions are loaded as they are.
constexpr UINT IDS_ZONES_TITLE = 482;
constexpr UINT IDS_NEW_ZONE_NAME = 364;
constexpr UINT IDS_ENTRY_ZONE = 1105;
constexpr UINT IDS_EXIT_ZONE = 1106;
constexpr UINT IDS_LAST_HEATED_ZONE = 1624;
constexpr UINT IDS_ALL_ZONES_TIMED = 251;
constexpr UINT IDS_ZONE_COUNT_CAPTION = 2164;
constexpr UINT IDS_KILN_SCALE_CAPTION = 42824;
constexpr UINT IDS_KILN_COUNT_CAPTION = 42825;
} // namespace oven_zones_page

// The pointer is kept, not the oven's contents, so the oven must outlive the page's use of it. A
// non-zero lastZoneUnheated makes a save after a forward activation switch off the heating of the
// last inside zone.
COvenSetupWizardZonesDlg::COvenSetupWizardZonesDlg(CWizard* wizard, COven* oven, int lastZoneUnheated)
    : CWizardDlgBase(IDD, wizard), m_pOven(oven), m_bLastZoneUnheated(lastZoneUnheated)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    m_pGrid = new CGXGrid(this);
    m_pGrid->setMinimumSize(360, 160);
    // The grid spans rows 0 to 3 beside the four buttons, which take the same rows in column 1. A
    // fifth button would land in row 4, where the chart begins.
    layout->addWidget(AddControl(m_pGrid, IDC_GRID), 0, 0, 4, 1);
    int row = 0;
    for (auto [id, text] : {std::pair{IDC_ADD, "Add"}, std::pair{IDC_INSERT, "Insert"}, std::pair{IDC_REMOVE, "Remove"},
                            std::pair{IDC_ENLARGE, "Enlarge"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        layout->addWidget(AddControl(button, id), row++, 1);
    }
    // The clicks go to the page's own handlers and not straight to the table, which does not exist
    // yet at this point.
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAddZone(); });
    connect(GetDlgItemAs<QPushButton>(IDC_INSERT), &QPushButton::clicked, this, [this] { OnInsertZone(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE), &QPushButton::clicked, this, [this] { OnRemoveZone(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ENLARGE), &QPushButton::clicked, this, [this] { OnEnlarge(); });
    auto* chartPlace = new QWidget;
    chartPlace->setMinimumSize(360, 140);
    layout->addWidget(AddControl(chartPlace, IDC_CHART), 4, 0, 1, 2);
    auto* totals = new QGridLayout;
    int column = 0;
    for (int id : {IDC_TOTAL_LABEL, IDC_TOTAL, IDC_COUNT_LABEL, IDC_COUNT})
        totals->addWidget(AddControl(new QLabel, id), 0, column++);
    column = 0;
    for (int id : {IDC_KILN_SCALE_LABEL, IDC_KILN_SCALE, IDC_KILN_COUNT_LABEL, IDC_KILN_COUNT}) {
        QWidget* control = id == IDC_KILN_SCALE || id == IDC_KILN_COUNT ? static_cast<QWidget*>(new QLineEdit)
                                                                        : static_cast<QWidget*>(new QLabel);
        totals->addWidget(AddControl(control, id), 1, column++);
        // Hidden until OnInitDialog finds the kiln family; there they are shown and the zone count
        // is hidden.
        control->hide();
    }
    // The labels and edits must already exist, so the buddies are set after the loop.
    GetDlgItemAs<QLabel>(IDC_KILN_SCALE_LABEL)->setBuddy(GetDlgItem(IDC_KILN_SCALE));
    GetDlgItemAs<QLabel>(IDC_KILN_COUNT_LABEL)->setBuddy(GetDlgItem(IDC_KILN_COUNT));
    layout->addLayout(totals, 5, 0, 1, 2);
    auto* note = new QLabel(kalvix::ui::ToQString(LoadWizardString(IDS_OVEN_LOCKED_NOTE)));
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), 6, 0, 1, 2);
    note->hide();
    // The legend of the reflow line's heated-zone markers.
    layout->addLayout(MakeHeatedZoneLegendRow(), 7, 0, 1, 2);

    // The process file is passed as a function because m_process stays null until the first
    // activation. The control ids are positional and must follow the member order of
    // SOvenZoneTableControls.
    m_table = std::make_unique<COvenZoneTable>(
        this, m_pGrid,
        SOvenZoneTableControls{IDC_CHART, IDC_ADD, IDC_INSERT, IDC_REMOVE, IDC_TOTAL_LABEL, IDC_TOTAL, IDC_COUNT_LABEL,
                               IDC_COUNT, oven_zones_page::IDS_ZONE_COUNT_CAPTION},
        [this] { return m_process.get(); });
    m_table->onLastHeatedZoneKept = [this] {
        ShowMessageBox(oven_zones_page::IDS_LAST_HEATED_ZONE, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    };
}

// Defined here, where the table and process file are complete types, as unique_ptr needs to delete
// them.
COvenSetupWizardZonesDlg::~COvenSetupWizardZonesDlg() = default;

// Null until the first activation has made the process file, so callers must test the result.
COven* COvenSetupWizardZonesDlg::GetWorkingOven() const
{
    return m_process ? m_process->GetOven() : nullptr;
}

// Gives 1 for the oven, kiln, furnace and food families unless the oven's type code is 2, and 0
// otherwise. A kiln of type code 4 gives 1, one of type code 2 gives 0.
int COvenSetupWizardZonesDlg::GetNextChoice()
{
    const COven* oven = GetWorkingOven();
    if (oven == nullptr)
        return 0;
    const bool mimics = m_nFamily == kFamilyOven || m_nFamily == kFamilyKiln || m_nFamily == kFamilyFurnace ||
                        m_nFamily == kFamilyFood;
    return mimics && oven->GetOvenTypeCode() != 2 ? 1 : 0;
}

CString COvenSetupWizardZonesDlg::GetPageTitle()
{
    return LoadWizardString(
        static_cast<UINT>(GetIndustryResourceId(oven_zones_page::IDS_ZONES_TITLE, kIndustryResourceText)));
}

int COvenSetupWizardZonesDlg::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app ? app->ShowDialogHelp(IDD) : 0;
}

BOOL COvenSetupWizardZonesDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    const IAppServices* app = GetAppServices();
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    // Without a formatter m_formatter stays null, OnActivatePage returns at once, no working oven
    // is made and the data exchange has nothing to write back.
    if (m_formatter == nullptr)
        return FALSE;
    m_nFamily = app->GetGlobalOptions() ? app->GetGlobalOptions()->GetProductFamily() : 0;
    m_bKiln = m_nFamily == kFamilyKiln;
    m_table->Setup(m_formatter, m_nFamily);
    if (m_nFamily == kFamilyReflow)
        ShowHeatedZoneLegend(this);
    if (m_bKiln) {
        SetDlgItemString(this, IDC_KILN_SCALE_LABEL, LoadWizardString(oven_zones_page::IDS_KILN_SCALE_CAPTION));
        SetDlgItemString(this, IDC_KILN_COUNT_LABEL, LoadWizardString(oven_zones_page::IDS_KILN_COUNT_CAPTION));
        for (int id : {IDC_KILN_SCALE_LABEL, IDC_KILN_SCALE, IDC_KILN_COUNT_LABEL, IDC_KILN_COUNT})
            GetDlgItem(id)->show();
        GetDlgItem(IDC_COUNT_LABEL)->hide();
        GetDlgItem(IDC_COUNT)->hide();
    }
    return FALSE;
}

// Showing the page overwrites the working copy with the caller's oven, in either direction, so
// edits that were not saved are dropped. Only a forward step also makes the chart editor again and
// refills the controls.
void COvenSetupWizardZonesDlg::OnActivatePage(BOOL show, BOOL forward)
{
    if (!show || m_pOven == nullptr || m_formatter == nullptr)
        return;
    using namespace oven_zones_page;
    m_bForward = forward != FALSE;
    // Created once and reused; later activations assign into the same oven object.
    if (!m_process) {
        m_process = std::make_unique<CProcessFile>();
        m_process->CreateDefaultParts();
    }
    COven* working = m_process->GetOven();
    if (working == nullptr) {
        m_process->SetOven(new COven, 1);
        working = m_process->GetOven();
    }
    *working = *m_pOven;
    // An oven without zones first gets an entry and an exit zone, both marked as outside the oven.
    // They do not count as inside zones, so the next step still finds 0 of them and inserts one of
    // 1000 mm and 60000 ms.
    if (working->GetZoneCount() == 0) {
        for (UINT id : {IDS_ENTRY_ZONE, IDS_EXIT_ZONE}) {
            CZone zone;
            zone.SetInsideOven(0);
            zone.SetName(LoadWizardString(id));
            working->AddZone(zone);
        }
    }
    if (working->GetZoneCount(0, 1) > 0)
        working->RecalculateZonePositions();
    else
        working->InsertNewZone(-1, IDS_NEW_ZONE_NAME, COvenZoneTable::kDefaultZoneLengthMm,
                               COvenZoneTable::kDefaultZoneDurationMs);

    // A password-protected oven is read-only unless the caller's oven, not the copy, reports
    // itself unlocked.
    m_bEditable = !working->IsPasswordProtected() || m_pOven->IsUnlocked();
    m_table->SetEditable(m_bEditable);
    if (m_bForward)
        m_table->MakeEditor("OvenSetupWizardPhysicalOvenEditor");
    RebuildZoneGrid(TRUE);
    for (int id : {IDC_ADD, IDC_INSERT, IDC_ENLARGE})
        EnableDlgItem(id, m_bEditable);
    // One inside zone must remain: with two the button is enabled, with one it is not.
    EnableDlgItem(IDC_REMOVE, m_bEditable && working->GetZoneCount(0, 1) > 1);
    // Type code 4 is also the condition under which DoDataExchange reads and writes these two
    // edits.
    if (m_bKiln)
        for (int id : {IDC_KILN_SCALE, IDC_KILN_COUNT})
            EnableDlgItem(id, m_bEditable && working->GetOvenTypeCode() == 4);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!m_bEditable);
    // Skipped for a locked oven, so the disabled states set above stand.
    if (m_bEditable)
        UpdateZoneButtons();
    // Runs DoDataExchange in its loading direction, which fills the kiln edits and returns before
    // anything is written back.
    if (m_bForward)
        UpdateData(FALSE);
}

// Three product families are reported to the table as having fixed zones.
void COvenSetupWizardZonesDlg::UpdateZoneButtons()
{
    const bool fixedZones = m_nFamily == kFamilyAmbrel || m_nFamily == kFamilyLite || m_nFamily == kFamilyReflowLite;
    m_table->UpdateButtons(fixedZones);
}

void COvenSetupWizardZonesDlg::RebuildZoneGrid(BOOL headers) { m_table->Rebuild(headers); }
void COvenSetupWizardZonesDlg::OnCellChanged(int row, int column) { m_table->OnCellChanged(row, column); }
void COvenSetupWizardZonesDlg::OnTimedClicked(int row, BOOL checked) { m_table->OnTimedClicked(row, checked); }
void COvenSetupWizardZonesDlg::OnMarkerClicked(int row) { m_table->OnMarkerClicked(row); }
// The button states depend on the number of zones, so they are refreshed after the table has made
// its change; insert and remove do the same.
void COvenSetupWizardZonesDlg::OnAddZone()
{
    m_table->OnAddZone();
    UpdateZoneButtons();
}
void COvenSetupWizardZonesDlg::OnInsertZone()
{
    m_table->OnInsertZone();
    UpdateZoneButtons();
}
void COvenSetupWizardZonesDlg::OnRemoveZone()
{
    m_table->OnRemoveZone();
    UpdateZoneButtons();
}
void COvenSetupWizardZonesDlg::OnEnlarge() { m_table->OnEnlarge(); }
int COvenSetupWizardZonesDlg::OnBoundaryMoved(int zoneIndex, double boundary)
{
    return m_table->OnBoundaryMoved(zoneIndex, boundary);
}
CGOvenEditor* COvenSetupWizardZonesDlg::GetEditor() const { return m_table->GetEditor(); }
bool COvenSetupWizardZonesDlg::HasTimedColumn() const { return m_table->HasTimedColumn(); }

void COvenSetupWizardZonesDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    COven* oven = GetWorkingOven();
    if (oven == nullptr || m_pOven == nullptr)
        return;
    if (m_bKiln && oven->GetOvenTypeCode() == 4)
        COvenZoneTable::ExchangeKilnScaleAndCount(pDX, IDC_KILN_SCALE, IDC_KILN_COUNT, *oven);
    // Loading ends here; the steps below change the working oven and the caller's, so they belong
    // to saving only.
    if (!pDX->m_bSaveAndValidate)
        return;
    // What is still being typed into the table goes with the oven.
    m_table->CommitCurrentCell(pDX);
    oven->SetLength(oven->GetLength());
    const int inside = oven->GetZoneCount(0, 1);
    // With the entry zone at index 0, the inside zones start at 1, so for five of them index 5 is
    // the last. A single inside zone is left as it is.
    if (m_bForward && m_bLastZoneUnheated && inside >= 2)
        oven->SetZoneHeated(inside, 0);
    // At least one inside zone has to be untimed: three timed out of three is refused, two out of
    // three is accepted. The grid is named as the failing control before Fail is called.
    if (HasTimedColumn() && inside > 0 && oven->GetTimedZoneCount() >= inside) {
        ShowMessageBox(oven_zones_page::IDS_ALL_ZONES_TIMED, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_pGrid->setFocus(Qt::OtherFocusReason);
        pDX->PrepareCtrl(IDC_GRID);
        pDX->Fail();
    }
    *m_pOven = *oven;
}
