/*
 * Builds and runs the ramp-up settings page. The constructor only lays out controls; OnInitDialog
 * then finds the run, the recipe's parameters and the display options, makes the two working
 * copies and creates a grid over each. DoDataExchange moves the two temperatures between the edits
 * and members held in degrees Celsius, and checks the grids when saving. OnOK relies on that
 * exchange having run, since it writes the members and not the edit texts, and it stores both
 * grids into their copies before the recipe's parameters are changed.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_ramp_up.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/nominal_cure_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/ramp_rate_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace analysis_property_page_ramp_up {

using kalvix::settings::EnableItem;
using kalvix::settings::IsItemChecked;
using kalvix::settings::SetItemChecked;
using kalvix::settings::ShowItem;
using Page = CAnalysisPropertyPageRampUp;

// Type code of the ramp-up parameters in the recipe. The lookup takes it together with the
// analysis instance, so the type alone does not pick the parameters.
constexpr short kRampUpTypeCode = 26;
// Alarm ids that tell the two kinds of alarm in one parameter object apart. The rate grid's copy
// drops id 2 and the time grid's copy drops id 1, so neither grid starts with alarms of the
// other's kind.
constexpr int kRateAlarm = 1;
constexpr int kTimeAlarm = 2;

} // namespace analysis_property_page_ramp_up

using namespace analysis_property_page_ramp_up;

// The run is taken from the analysis, so a non-null m_pRun also proves a non-null m_pAnalysis, and
// OnInitDialog leans on that. Without an analysis the controls are still built, but OnInitDialog
// stops before it makes the copies and grids.
CAnalysisPropertyPageRampUp::CAnalysisPropertyPageRampUp(CAnalysis* analysis)
    : CPropertyPage(IDD_RAMP_UP_PAGE), m_pAnalysis(analysis),
      m_pRun(analysis != nullptr ? analysis->GetVekfile() : nullptr)
{
    SetCaption("Ramp Up");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* shown = new QGroupBox(QStringLiteral("Results shown"));
    auto* shownLayout = new QVBoxLayout(shown);
    for (auto [id, text] : {std::pair{IDC_SHOW_RAMP_RATE, "Ramp rates"}, std::pair{IDC_SHOW_NOMINAL_CURE, "Nominal cure"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(text));
        shownLayout->addWidget(AddControl(box, id));
        // A lambda cannot capture a structured binding before C++20, so the id goes into a plain
        // constant first.
        const int boxId = id;
        connect(box, &QCheckBox::clicked, this, [this, boxId] { OnShowBoxClicked(boxId); });
    }
    top->addWidget(shown);
    auto* sort = new QGroupBox(QStringLiteral("Order of the probes of overlaid runs"));
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("By probe number")), IDC_SORT_BY_PROBE));
    sortLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("By run")), IDC_SORT_BY_RUN));
    top->addWidget(sort);
    layout->addLayout(top);

    auto* levels = new QGridLayout;
    levels->addWidget(new QLabel(QStringLiteral("Start temperature")), 0, 0);
    levels->addWidget(AddControl(new QLineEdit, IDC_START_TEMPERATURE), 0, 1);
    levels->addWidget(AddControl(new QLabel, IDC_START_UNIT), 0, 2);
    levels->addWidget(new QLabel(QStringLiteral("Nominal cure temperature")), 1, 0);
    levels->addWidget(AddControl(new QLineEdit, IDC_NOMINAL_CURE), 1, 1);
    levels->addWidget(AddControl(new QLabel, IDC_NOMINAL_UNIT), 1, 2);
    layout->addLayout(levels);

    auto* timePlace = new QWidget;
    // OnInitDialog looks this widget up by its object name, and rateGridPlace below likewise. If a
    // name changes in one place only, the lookup gives null and the grid becomes a direct child of
    // the page, outside its layout.
    timePlace->setObjectName(QStringLiteral("timeGridPlace"));
    timePlace->setMinimumHeight(60);
    (new QVBoxLayout(timePlace))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(timePlace);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* add = new QPushButton(QStringLiteral("Add period"));
    auto* remove = new QPushButton(QStringLiteral("Delete period"));
    buttons->addWidget(AddControl(add, IDC_ADD_PERIOD));
    buttons->addWidget(AddControl(remove, IDC_DELETE_PERIOD));
    connect(add, &QPushButton::clicked, this, [this] { OnAddPeriod(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeletePeriod(); });
    layout->addLayout(buttons);
    auto* ratePlace = new QWidget;
    ratePlace->setObjectName(QStringLiteral("rateGridPlace"));
    ratePlace->setMinimumHeight(140);
    (new QVBoxLayout(ratePlace))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ratePlace, 1);
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    layout->addWidget(AddControl(note, IDC_READ_ONLY));
    // Stays hidden until OnInitDialog knows whether the process file is locked.
    note->hide();
}

// Defaulted here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs the complete types. Members are destroyed in reverse order of declaration,
// so the grids go before the working copies they point to. They also go before QWidget deletes its
// remaining children, so no grid is deleted twice.
CAnalysisPropertyPageRampUp::~CAnalysisPropertyPageRampUp() = default;

// Leaves early when the view, colours, formatter, display options, process file or matching recipe
// parameters are missing. The copies and grids then stay null and the other methods test for that:
// the exchange skips its work, the period buttons do nothing and OnOK writes nothing.
BOOL CAnalysisPropertyPageRampUp::OnInitDialog()
{
    auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CAnalysisView* view = sheet != nullptr ? sheet->GetAnalysisView() : nullptr;
    // Set before the base call. DoDataExchange also needs the rate copy, so an exchange that runs
    // before the copies exist leaves both temperatures alone.
    m_pFormatter = view != nullptr ? view->GetUnitsFormatter() : nullptr;
    CPropertyPage::OnInitDialog();
    const CProbeColors* colours = sheet != nullptr ? sheet->GetProbeColours() : nullptr;
    m_pDisplayOptions = m_pAnalysis != nullptr ? m_pAnalysis->GetDisplayOptions() : nullptr;
    const CProcessFile* file = m_pRun != nullptr ? m_pRun->GetProcessFile() : nullptr;
    if (view == nullptr || colours == nullptr || m_pFormatter == nullptr || m_pDisplayOptions == nullptr
        || file == nullptr)
        return FALSE;
    CRecipe* recipe = file->GetRecipe();
    m_pTarget = recipe != nullptr ? dynamic_cast<CRampUpAnalysisParameters*>(
                                        recipe->FindAnalysisParameters(kRampUpTypeCode, m_pAnalysis->GetInstance()))
                                  : nullptr;
    if (m_pTarget == nullptr)
        return FALSE;
    // Each copy is filled from the recipe's parameters and then loses the other grid's kind of
    // alarm. With rate alarms A and B and time alarm C, the rate copy keeps A and B and the time
    // copy keeps C. The time periods are written back from the rate copy alone.
    m_pRateCopy = std::make_unique<CRampUpAnalysisParameters>();
    m_pRateCopy->CopyFrom(m_pTarget);
    m_pRateCopy->DeleteAlarmParametersById(kTimeAlarm);
    m_pTimeCopy = std::make_unique<CRampUpAnalysisParameters>();
    m_pTimeCopy->CopyFrom(m_pTarget);
    m_pTimeCopy->DeleteAlarmParametersById(kRateAlarm);

    SetItemChecked(this, IDC_SHOW_RAMP_RATE, m_pDisplayOptions->GetSwitch(CRampUpAnalysisDisplayOptions::kShowRampRate));
    SetItemChecked(this, IDC_SHOW_NOMINAL_CURE,
                   m_pDisplayOptions->GetSwitch(CRampUpAnalysisDisplayOptions::kShowNominalCure));
    const int order = m_pDisplayOptions->GetSortBy();
    SetItemChecked(this, IDC_SORT_BY_PROBE, order == 0);
    SetItemChecked(this, IDC_SORT_BY_RUN, order == 1);
    // The order of the probes is a choice only when runs are overlaid, so the buttons need at
    // least two runs.
    const bool overlays = m_pRun->GetRunCount(true) >= 2;
    EnableItem(this, IDC_SORT_BY_PROBE, overlays);
    EnableItem(this, IDC_SORT_BY_RUN, overlays);
    m_dStartTemperature = m_pRateCopy->GetRampStartTemperature().GetCelsius();
    m_dNominalCureTemperature = m_pTimeCopy->GetNominalCureTemperature().GetCelsius();
    const CString unit = m_pFormatter->GetTemperatureUnitText().c_str();
    kalvix::ui::SetControlText(GetDlgItem(IDC_START_UNIT), unit);
    kalvix::ui::SetControlText(GetDlgItem(IDC_NOMINAL_UNIT), unit);
    // The sheet needs no test of its own here, because view is non-null only when the sheet was
    // found.
    m_bEditable = sheet->IsProcessFileEditable() ? 1 : 0;
    ShowItem(this, IDC_READ_ONLY, !m_bEditable);

    // Sets up one grid inside its place on the page. The parameters, run, colours, formatter and
    // editable flag are assigned before FillGrid, so that the first fill finds them in place.
    auto place = [this, view](CAlarmGrid& grid, const char* name, UINT id, CRampUpAnalysisParameters* copy,
                              const CProbeColors* palette, CAnalysisPropertySheet* owner, int rows) {
        auto* host = findChild<QWidget*>(QString::fromLatin1(name));
        grid.Create(0, CRect(0, 0, 400, 60), host != nullptr ? host : this, id);
        if (host != nullptr)
            host->layout()->addWidget(&grid);
        grid.Initialize();
        ApplyPageGridFont(&grid, view);
        // The grid's fields take non-const pointers while the page holds const ones, hence the
        // casts here and for the colours.
        grid.m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
        grid.m_nProbeCount = m_pRun->GetProbeCount();
        grid.m_pProbeColours = const_cast<CProbeColors*>(palette);
        grid.m_pAnalysisParameters = copy;
        grid.SetVekfile(m_pRun);
        grid.m_pHelpUtility = owner->GetHelpUtility();
        grid.m_bEditable = m_bEditable;
        grid.m_nMaxVisibleRows = rows;
        grid.FillGrid();
    };
    m_pTimeGrid = std::make_unique<CNominalCureTempAlarmGrid>();
    m_pRateGrid = std::make_unique<CRampRateAlarmGrid>();
    place(*m_pTimeGrid, "timeGridPlace", IDC_TIME_GRID, m_pTimeCopy.get(), colours, sheet, 1);
    place(*m_pRateGrid, "rateGridPlace", IDC_RATE_GRID, m_pRateCopy.get(), colours, sheet, 0);
    ConnectGrids();

    UpdateData(FALSE);
    for (int id : {IDC_START_TEMPERATURE, IDC_NOMINAL_CURE, IDC_DELETE_PERIOD, IDC_ADD_PERIOD})
        EnableItem(this, id, m_bEditable);
    // Has to follow the loop above, which sets the period buttons by the lock alone; this call
    // narrows them by the placeholder and the number of rows.
    UpdateRateButtons();
    return FALSE;
}

// Routes clicks in both grids to the alarm methods of CAlarmGrid, which are told the check and
// probe columns because the two grids place them differently. The lambdas hold a raw grid pointer,
// but that grid is also the sender, so no such signal outlives it.
void CAnalysisPropertyPageRampUp::ConnectGrids()
{
    // Cure-time grid: check column 1, probes 3; rate grid: check 2, probes 4.
    struct SGridColumns
    {
        CAlarmGrid* grid;
        int check;
        int probe;
    };
    for (const SGridColumns& g : {SGridColumns{m_pTimeGrid.get(), 1, 3}, SGridColumns{m_pRateGrid.get(), 2, 4}}) {
        CAlarmGrid* grid = g.grid;
        const int check = g.check;
        const int probe = g.probe;
        connect(grid, &CGXGrid::buttonNotification, this,
                [grid, check, probe](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
                    // Row 0 is the header and never an alarm, so a button there is ignored like
                    // one in another column, and *result is left as it was.
                    if (button == nullptr || button->nRow == 0 || static_cast<int>(button->nCol) != check)
                        return;
                    grid->OnAlarmCheckChanged(static_cast<int>(button->nRow), check, probe);
                    if (result != nullptr)
                        *result = 1;
                });
        connect(grid, &CGXGrid::mouseNotification, this,
                [grid, check, probe](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
                    // Only a left click on an enabled cell of the probe column opens the probe
                    // editor: column 3 in the time grid, column 4 in the rate grid.
                    if (msg != GXN_LBUTTONCLICKED || mouse == nullptr || mouse->nRow == 0
                        || static_cast<int>(mouse->nCol) != probe || !grid->IsCellEnabled(mouse->nRow, mouse->nCol))
                        return;
                    grid->EditAlarmProbes(static_cast<int>(mouse->nRow), check, probe);
                    if (result != nullptr)
                        *result = 1;
                });
    }
}

// The scope object carries the page's formatter to the CUnitsExchange calls, which are not given
// one, so it has to stand before them. Each temperature is exchanged before it is validated, so
// that on saving the check sees the typed value. The grids are checked only on saving, once they
// exist.
void CAnalysisPropertyPageRampUp::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || !m_pRateCopy)
        return;
    CExchangeFormatterScope scope(m_pFormatter);
    CUnitsExchange::DDX_Temperature(pDX, IDC_START_TEMPERATURE, m_dStartTemperature);
    kalvix::settings::ValidateProductTemperature(pDX, m_pFormatter, m_dStartTemperature);
    CUnitsExchange::DDX_Temperature(pDX, IDC_NOMINAL_CURE, m_dNominalCureTemperature);
    kalvix::settings::ValidateProductTemperature(pDX, m_pFormatter, m_dNominalCureTemperature);
    if (pDX->m_bSaveAndValidate) {
        if (m_pTimeGrid)
            DDV_Grid(pDX, m_pTimeGrid.get());
        if (m_pRateGrid)
            DDV_Grid(pDX, m_pRateGrid.get());
    }
}

// While the placeholder is shown there is no period to delete, so Delete goes off and Add keeps
// its state. Otherwise both follow the lock, and Add also needs room: with 199 rows it is on, with
// 200 it is off.
void CAnalysisPropertyPageRampUp::UpdateRateButtons()
{
    if (!m_pRateGrid)
        return;
    if (m_pRateGrid->m_bPlaceholderShown) {
        EnableItem(this, IDC_DELETE_PERIOD, false);
        return;
    }
    EnableItem(this, IDC_DELETE_PERIOD, m_bEditable);
    EnableItem(this, IDC_ADD_PERIOD, m_bEditable && m_pRateGrid->GetRowCount() < kMaxRateRows);
}

// The row cap is applied through the enabled state of the Add button, so UpdateRateButtons has to
// follow each insertion.
void CAnalysisPropertyPageRampUp::OnAddPeriod()
{
    if (!m_pRateGrid || !m_bEditable)
        return;
    m_pRateGrid->AddAlarm();
    UpdateRateButtons();
}

void CAnalysisPropertyPageRampUp::OnDeletePeriod()
{
    if (!m_pRateGrid || !m_bEditable)
        return;
    m_pRateGrid->DeleteCurrentAlarm(FALSE);
    UpdateRateButtons();
}

// QCheckBox sends clicked after its state has changed, so finding both boxes off means that the
// user just cleared the last one. That box is checked again, and a click can never hide both
// result groups.
void CAnalysisPropertyPageRampUp::OnShowBoxClicked(int id)
{
    if (!IsItemChecked(this, IDC_SHOW_RAMP_RATE) && !IsItemChecked(this, IDC_SHOW_NOMINAL_CURE))
        SetItemChecked(this, id, true);
}

// The display options are saved even when the process file is locked; the lock holds back only the
// recipe's parameters.
void CAnalysisPropertyPageRampUp::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || !m_pTimeCopy || !m_pRateCopy || m_pTarget == nullptr
        || !m_pTimeGrid || !m_pRateGrid || m_pDisplayOptions == nullptr)
        return;
    m_pDisplayOptions->SetSwitch(CRampUpAnalysisDisplayOptions::kShowRampRate,
                                 IsItemChecked(this, IDC_SHOW_RAMP_RATE) ? 1 : 0);
    m_pDisplayOptions->SetSwitch(CRampUpAnalysisDisplayOptions::kShowNominalCure,
                                 IsItemChecked(this, IDC_SHOW_NOMINAL_CURE) ? 1 : 0);
    m_pDisplayOptions->SetSortBy(IsItemChecked(this, IDC_SORT_BY_PROBE) ? 0 : 1);
    if (!m_bEditable)
        return;
    // StoreGrid puts the grid's contents into its working copy, so it comes before anything is
    // read from the copies. Otherwise the edits made in the grids would be missing from the
    // recipe.
    m_pTimeGrid->StoreGrid();
    m_pRateGrid->StoreGrid();
    m_pTarget->SetRampStartTemperature(CDegreesC(m_dStartTemperature, kUnitCelsius));
    m_pTarget->SetNominalCureTemperature(CDegreesC(m_dNominalCureTemperature, kUnitCelsius));
    // The old periods go first, so that the list ends up as the rate copy's: two old periods and
    // three in the copy give three, not five.
    m_pTarget->ClearTimePeriods();
    for (int i = 0; i < m_pRateCopy->GetTimePeriodCount(); ++i)
        m_pTarget->AddTimePeriod(m_pRateCopy->GetTimePeriod(i));
    // Removes the old alarms of both kinds, after which each copy delivers the one kind it kept.
    // Without one of the two calls below, that kind would be lost from the recipe.
    m_pTarget->DeleteAlarmParameters();
    m_pRateCopy->CopyAlarmParametersTo(m_pTarget, FALSE);
    m_pTimeCopy->CopyAlarmParametersTo(m_pTarget, FALSE);
}
