/*
 * Builds the two recipe wizard pages on which temperature ranges and the alarms measured over them
 * are edited. Both work on the base page's working set: the load step fills the range grid from
 * it, and the store step writes ranges, alarm mode and chosen range back. The range grid is the
 * source of the range count, which in turn fills the range box or the alarm grid's choices and
 * decides which buttons are enabled. The chill page reuses all of this and differs through its
 * constructor arguments, IsChillPage and FindStored.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_rise_fall_page.h"

#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

#include <algorithm>

namespace recipe_calculate_rise_fall_page {
constexpr UINT IDS_RISE_FALL_TITLE = 425;
constexpr UINT IDS_ADD_RANGE = 40567;
constexpr UINT IDS_DELETE_RANGE = 40568;
constexpr UINT IDS_CHILL_TITLE = 148;
constexpr int kChillInstance = 3;
constexpr UINT kChillAlarmKind = 64;
// The kinds are bits of the alarm grid's type mask: 4095 sets the low twelve bits, 255 the low
// eight, and 64 is a single bit that lies within both.
constexpr UINT kEveryRiseFallAlarmKind = 4095;
// Without the reflow, solar and furnace families the rate alarms of the
// falling ranges and the second time alarms are not offered.
constexpr UINT kCommonRiseFallAlarmKind = 255;

// Without app services or options the family falls back to reflow, so the full mask is offered
// rather than the short one.
UINT OfferedRiseFallAlarmKinds()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    const int family = options != nullptr ? options->GetProductFamily() : kFamilyReflow;
    return family == kFamilyReflow || family == kFamilySolar || family == kFamilyFurnace ? kEveryRiseFallAlarmKind
                                                                                         : kCommonRiseFallAlarmKind;
}

// The cast is unchecked. It holds because the constructor below creates the working set as a
// CRiseFallAnalysisParameters, so a page handing the base another type must not use it.
CRiseFallAnalysisParameters* RiseFallOf(CAnalysisParameters* parameters)
{
    return static_cast<CRiseFallAnalysisParameters*>(parameters);
}
} // namespace recipe_calculate_rise_fall_page

CRecipeSetupWizardCalculateRiseFallDlg::CRecipeSetupWizardCalculateRiseFallDlg(CWizard* wizard, CRecipe* recipe,
                                                                               int probeCount,
                                                                               int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateRiseFallDlg(wizard, recipe, probeCount, returnedFromCalculation, IDD,
                                             recipe_calculate_rise_fall_page::IDS_RISE_FALL_TITLE, 0)
{
}

// Both pages are built here, the public constructor passing the plain page's template, title and
// instance 0. The buttons are connected only after AddControl has registered them, because
// GetDlgItemAs looks them up by id.
CRecipeSetupWizardCalculateRiseFallDlg::CRecipeSetupWizardCalculateRiseFallDlg(CWizard* wizard, CRecipe* recipe,
                                                                               int probeCount,
                                                                               int* returnedFromCalculation,
                                                                               UINT templateId, UINT titleId,
                                                                               int instance)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {templateId, titleId, 4, instance, IDC_GRID, 1, 3},
                                     std::make_unique<CRiseFallAnalysisParameters>(0), new CRiseFallAlarmGrid),
      m_ranges(new CRangeGrid)
{
    QGridLayout* layout = OwnLayout();
    m_ranges->setMinimumSize(300, 100);
    layout->addWidget(AddControl(m_ranges, IDC_RANGES), 0, 0, 1, 3);
    layout->addWidget(AddControl(new QPushButton, IDC_ADD_RANGE), 1, 0);
    layout->addWidget(AddControl(new QPushButton, IDC_DELETE_RANGE), 1, 1);
    layout->addWidget(AddControl(new QComboBox, IDC_ALARM_RANGE), 1, 2);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_RANGE), &QPushButton::clicked, this, [this] { OnAddRange(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_RANGE), &QPushButton::clicked, this, [this] { OnDeleteRange(); });
}

BOOL CRecipeSetupWizardCalculateRiseFallDlg::OnInitDialog()
{
    using namespace recipe_calculate_rise_fall_page;
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    SetDlgItemText(IDC_ADD_RANGE, LoadWizardString(IDS_ADD_RANGE));
    SetDlgItemText(IDC_DELETE_RANGE, LoadWizardString(IDS_DELETE_RANGE));
    // The change handler is connected last, so style changes made while the grid is initialised
    // and given its font do not reach OnCellStored.
    m_ranges->Initialize();
    ApplyOptionsGridFont(m_ranges, IDS_GRID_FACE_NAME, TRUE);
    // A stored temperature keeps its range ordered.
    connect(m_ranges, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        // Row 0 is the grid's header and holds no range, so its changes are passed over, as is a
        // notification without a change record.
        if (change != nullptr && change->nRow != 0)
            m_ranges->OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
    return FALSE;
}

// Gives the address of the alarm grid's own flag, so a write through it changes the grid directly
// and no second copy of the mode has to be kept in step.
int* CRecipeSetupWizardCalculateRiseFallDlg::PerRowFlag() const
{
    return &static_cast<CRiseFallAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

// Mode, chill flag and kind mask must all be set before the alarm grid is filled. The chill page
// gets the mask 64, other pages 4095 or 255 by product family.
void CRecipeSetupWizardCalculateRiseFallDlg::BeforeGridFill()
{
    // The grid lays its rows out by the stored mode.
    *PerRowFlag() = recipe_calculate_rise_fall_page::RiseFallOf(m_working.get())->GetPerRangeAlarms();
    auto* grid = static_cast<CRiseFallAlarmGrid*>(m_grid);
    grid->m_bChill = IsChillPage() ? 1 : 0;
    grid->m_nAlarmTypeMask = IsChillPage() ? recipe_calculate_rise_fall_page::kChillAlarmKind
                                           : recipe_calculate_rise_fall_page::OfferedRiseFallAlarmKinds();
}

void CRecipeSetupWizardCalculateRiseFallDlg::ResetDefaultAlarms()
{
    m_working->ResetAlarmParameters(0);
}

// The placeholder takes up the grid while there are no ranges, so the raw row count must not be
// used then. The add limit, the range box and the enabling of buttons all rely on this count.
int CRecipeSetupWizardCalculateRiseFallDlg::GetRangeRowCount() const
{
    return m_ranges->m_bPlaceholderShown ? 0 : static_cast<int>(m_ranges->GetRowCount());
}

// Call this after every change to the number of ranges. The index is read before clear(), which
// would reset it to -1.
void CRecipeSetupWizardCalculateRiseFallDlg::FillRangeBox()
{
    auto* box = GetDlgItemAs<QComboBox>(IDC_ALARM_RANGE);
    const int previous = box->currentIndex();
    box->clear();
    const int count = GetRangeRowCount();
    // In per-row mode the box stays empty, as each alarm row names its own range; the alarm grid
    // gets the new count instead.
    if (IsPerRowMode()) {
        static_cast<CRiseFallAlarmGrid*>(m_grid)->SetRangeCount(count);
        return;
    }
    for (int i = 1; i <= count; ++i)
        box->addItem(QString::number(i));
    // Keeps the choice where it can: with index 4 chosen and four ranges left, min(4, 3) picks
    // index 3, shown as "4".
    if (count > 0)
        box->setCurrentIndex(previous < 0 ? 0 : std::min(previous, count - 1));
}

// The grid needs its formatter, parameters and flags before FillGrid, and the range box needs the
// filled grid, since its entries are counted from there.
void CRecipeSetupWizardCalculateRiseFallDlg::LoadOwnControls(CDataExchange* /*pDX*/)
{
    CRiseFallAnalysisParameters* riseFall = recipe_calculate_rise_fall_page::RiseFallOf(m_working.get());
    const IAppServices* app = GetAppServices();
    m_ranges->m_pUnitsFormatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    m_ranges->m_pRiseFallParameters = riseFall;
    m_ranges->m_bEditable = m_bEditable ? 1 : 0;
    m_ranges->m_bUpperFirst = IsChillPage() ? 1 : 0;
    m_ranges->FillGrid();
    FillRangeBox();
    auto* box = GetDlgItemAs<QComboBox>(IDC_ALARM_RANGE);
    const int selected = riseFall->GetAlarmRange();
    // The stored choice replaces the one FillRangeBox made. An index outside the list, such as the
    // -1 stored in per-row mode, becomes the first range.
    if (box->count() > 0)
        box->setCurrentIndex(selected < 0 || selected >= box->count() ? 0 : selected);
}

// The range grid is validated before its ranges are written to the working set.
void CRecipeSetupWizardCalculateRiseFallDlg::StoreOwnControls(CDataExchange* pDX)
{
    CRiseFallAnalysisParameters* riseFall = recipe_calculate_rise_fall_page::RiseFallOf(m_working.get());
    DDV_Grid(pDX, m_ranges);
    m_ranges->StoreRanges();
    const bool perRow = IsPerRowMode();
    riseFall->SetPerRangeAlarms(perRow ? 1 : 0);
    // -1 stands for no common range. It is stored in per-row mode, and also when the box is empty,
    // since currentIndex() is -1 then.
    riseFall->SetAlarmRange(perRow ? -1 : GetDlgItemAs<QComboBox>(IDC_ALARM_RANGE)->currentIndex());
}

void CRecipeSetupWizardCalculateRiseFallDlg::RefreshControls()
{
    // The base sets the general state first; the lines below then narrow it for the ranges, so the
    // order matters.
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    const bool editable = m_bEditable && m_bLoaded;
    const int count = GetRangeRowCount();
    // With 199 ranges one more may be added, with 200 the button goes grey; the chill page skips
    // this limit.
    EnableDlgItem(IDC_ADD_RANGE, editable && (IsChillPage() || count < kMostRanges) ? TRUE : FALSE);
    EnableDlgItem(IDC_DELETE_RANGE, editable && count > 0 ? TRUE : FALSE);
    EnableDlgItem(IDC_ALARM_RANGE, editable && count > 0 && !IsPerRowMode() ? TRUE : FALSE);
    if (count == 0) {
        EnableDlgItem(IDC_ADD_ALARM, FALSE);
        EnableDlgItem(IDC_DELETE_ALARM, FALSE);
        // Per-row alarms each name a range: without one they wait.
        if (IsPerRowMode())
            static_cast<CRiseFallAlarmGrid*>(m_grid)->EnableGrid(FALSE);
    }
}

void CRecipeSetupWizardCalculateRiseFallDlg::OnAddRange()
{
    // The same conditions as for the button are tested again, because this method is public and
    // can be called without a click.
    if (!m_bEditable || !m_bLoaded || (!IsChillPage() && GetRangeRowCount() >= kMostRanges))
        return;
    m_ranges->AddRangeRow();
    FillRangeBox();
    RefreshControls();
}

void CRecipeSetupWizardCalculateRiseFallDlg::OnDeleteRange()
{
    if (!m_bEditable || !m_bLoaded)
        return;
    // The box and buttons are rebuilt only when a range was really removed.
    if (m_ranges->DeleteCurrentRange()) {
        FillRangeBox();
        RefreshControls();
    }
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardCalculateRiseFallChillDlg

CRecipeSetupWizardCalculateRiseFallChillDlg::CRecipeSetupWizardCalculateRiseFallChillDlg(CWizard* wizard,
                                                                                         CRecipe* recipe,
                                                                                         int probeCount,
                                                                                         int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateRiseFallDlg(wizard, recipe, probeCount, returnedFromCalculation, IDD,
                                             recipe_calculate_rise_fall_page::IDS_CHILL_TITLE,
                                             recipe_calculate_rise_fall_page::kChillInstance)
{
}

// A recipe of another kind fails the cast and yields null, as does a null recipe.
CAnalysisParameters* CRecipeSetupWizardCalculateRiseFallChillDlg::FindStored() const
{
    // A food recipe keeps its chill set beside its analyses.
    const auto* food = dynamic_cast<const CFoodRecipe*>(m_pRecipe);
    return food != nullptr ? food->GetRiseFallParameters() : nullptr;
}
