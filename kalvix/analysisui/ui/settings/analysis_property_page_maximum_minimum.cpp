/*
 * Lets the user edit what a maximum/minimum evaluation shows and checks, without touching the
 * recipe until OK. OnInitDialog copies the recipe's parameters, prepares an alarm grid and gives
 * both to the base class, and the small overrides let the base class work with that grid type.
 * UpdateData moves the reference temperature and zone ranges between controls and members through
 * DoDataExchange. OnOK stores the display options first and commits the working copy last. A
 * recipe without matching parameters leaves the working copy null, and DoDataExchange and OnOK
 * then return early.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace analysis_property_page_maximum_minimum {

using Page = CAnalysisPropertyPageMaximumMinimum;

// The result boxes, the analysis flag that enables each and the display
// switch each edits.
using SResultBox = CLimitSettingsPage::SResultBox;
// The value and the time of an extreme share one flag: 0x01 governs both the maximum and the
// moment it was reached, 0x02 does the same for the minimum.
constexpr SResultBox kResultBoxes[] = {
    {Page::IDC_SHOW_MAXIMUM, "Maximum", 0x01, CMaximumMinimumAnalysisDisplayOptions::kShowMaximumMeasurement},
    {Page::IDC_SHOW_TIME_MAXIMUM, "Time maximum reached", 0x01,
     CMaximumMinimumAnalysisDisplayOptions::kShowTimeReachedMaximum},
    {Page::IDC_SHOW_MINIMUM, "Minimum", 0x02, CMaximumMinimumAnalysisDisplayOptions::kShowMinimumMeasurement},
    {Page::IDC_SHOW_TIME_MINIMUM, "Time minimum reached", 0x02,
     CMaximumMinimumAnalysisDisplayOptions::kShowTimeReachedMinimum},
    {Page::IDC_SHOW_DEVIATION, "Deviation", 0x04, CMaximumMinimumAnalysisDisplayOptions::kShowDeviation},
    {Page::IDC_SHOW_STANDARD_DEVIATION, "Standard deviation", 0x08,
     CMaximumMinimumAnalysisDisplayOptions::kShowStandardDeviation},
    {Page::IDC_SHOW_MEAN, "Mean", 0x10, CMaximumMinimumAnalysisDisplayOptions::kShowMeanMeasurement},
    {Page::IDC_SHOW_DELTA_T, "Delta T", 0x40, CMaximumMinimumAnalysisDisplayOptions::kShowDeltaT},
};
// Must equal the flag in the Delta T row above, since the box, its label, the alarm type and the
// default alarm are all decided by it.
constexpr unsigned kDeltaTFlag = 0x40;
// A single bit (1 << 9), so OR-ing it into the grid's type mask adds one type and leaves the
// others alone.
constexpr UINT kWindowSpreadType = 512;

} // namespace analysis_property_page_maximum_minimum

using namespace analysis_property_page_maximum_minimum;

// The ids in braces are positional: the base class receives the sort, zone and grid controls of
// this page in that order. Other pages use other numbers for the same roles, so a new id must go
// in its proper place.
CAnalysisPropertyPageMaximumMinimum::CAnalysisPropertyPageMaximumMinimum(CAnalysis* analysis)
    : CLimitSettingsPage(IDD_MAXIMUM_MINIMUM_PAGE, analysis,
                         {IDC_SORT_BY_PROBE, IDC_SORT_BY_RUN, IDC_WHOLE_RUN, IDC_EACH_ZONE, IDC_ZONE_RANGES,
                          IDC_ZONE_RANGE_EDIT, IDC_ALARM_GRID})
{
    SetCaption("Maximum/Minimum");
    auto* layout = new QVBoxLayout(this);

    // MakeResultGroup returns its inner grid and a row number through these two, which lets the
    // Delta T label be placed in column 1 of that row.
    QGridLayout* resultGrid = nullptr;
    int buttonRow = 0;
    QGroupBox* results = MakeResultGroup(kResultBoxes, IDC_CHECK_ALL, &resultGrid, &buttonRow);
    resultGrid->addWidget(AddControl(new QLabel(QStringLiteral("Delta T over the zone")), IDC_DELTA_T_LABEL),
                          buttonRow, 1);
    AddControl(new QLabel, IDC_DELTA_T_NOTE)->hide();
    layout->addWidget(results);

    auto* middle = new QHBoxLayout;
    middle->addWidget(MakeSortGroup());
    middle->addWidget(MakeZoneGroup());
    auto* reference = new QGroupBox(QStringLiteral("Deviation from"));
    auto* referenceLayout = new QHBoxLayout(reference);
    referenceLayout->addWidget(AddControl(new QLineEdit, IDC_TEMPERATURE));
    referenceLayout->addWidget(AddControl(new QLabel, IDC_TEMPERATURE_UNIT));
    middle->addWidget(reference);
    layout->addLayout(middle);
    // The stretch of 1 gives spare height to the alarm group; the rows above keep their natural
    // size.
    layout->addWidget(MakeAlarmGroup(), 1);
    layout->addWidget(MakeReadOnlyNote());
}

// Defined here because the header merely declares the parameter class, and unique_ptr needs the
// complete type to delete it.
CAnalysisPropertyPageMaximumMinimum::~CAnalysisPropertyPageMaximumMinimum() = default;

// The cast is unchecked. It holds because OnInitDialog hands the base class a CMaxMinAlarmGrid; a
// null pointer stays null.
CMaxMinAlarmGrid* CAnalysisPropertyPageMaximumMinimum::Grid() const
{
    return static_cast<CMaxMinAlarmGrid*>(m_pAlarmGrid.get());
}

int CAnalysisPropertyPageMaximumMinimum::IsCustomList() const
{
    return Grid() != nullptr ? Grid()->m_bCustomAlarms : 0;
}

void CAnalysisPropertyPageMaximumMinimum::SetCustomList(int custom)
{
    if (Grid() != nullptr)
        Grid()->m_bCustomAlarms = custom;
}

// Needs an existing grid, unlike the two methods above, which cope with null.
void CAnalysisPropertyPageMaximumMinimum::SetGridZoneColumn(BOOL on)
{
    Grid()->SetZoneColumnEnabled(on);
}

void CAnalysisPropertyPageMaximumMinimum::SetGridZoneChoices(const CString& list, int count, BOOL keepChoices,
                                                             BOOL force)
{
    Grid()->UpdateZoneChoices(list, count, keepChoices, force);
}

// The window spread default depends on the same flag that makes OnInitDialog offer that type in
// the grid, so an analysis without Delta T gets no such alarm.
void CAnalysisPropertyPageMaximumMinimum::ResetFixedAlarms()
{
    m_pWorkingCopy->ResetAlarmParameters(0);
    if (AnalysisOffers(m_pAnalysis->GetFlags(), kDeltaTFlag))
        m_pWorkingCopy->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmWindowSpread);
}

void CAnalysisPropertyPageMaximumMinimum::GetGridColumns(int& check, int& type, int& probe) const
{
    check = Grid()->m_nCheckCol;
    type = Grid()->m_nTypeCol;
    probe = Grid()->m_nProbeCol;
}

// The working copy and the temperature are ready before the base OnInitDialog runs, because
// DoDataExchange skips its work while there is no copy.
BOOL CAnalysisPropertyPageMaximumMinimum::OnInitDialog()
{
    m_pRecipeParameters = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
        FindContext(CMaximumMinimumAnalysisParameters::kTypeCode));
    if (m_pRecipeParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        return TRUE;
    }
    m_dTemperature = m_pRecipeParameters->m_dNominal;
    m_pWorkingCopy = std::make_unique<CMaximumMinimumAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    CPropertyPage::OnInitDialog();

    const unsigned flags = m_pAnalysis->GetFlags();
    LoadResultBoxes();
    ShowItem(IDC_SHOW_DELTA_T, AnalysisOffers(flags, kDeltaTFlag));
    // The extra label and note need both the view option and the analysis flag, whereas the Delta
    // T box needs the flag alone.
    const bool deltaTExtras = m_pViewOptions->m_bDeltaTExtras && AnalysisOffers(flags, kDeltaTFlag);
    ShowItem(IDC_DELTA_T_LABEL, deltaTExtras);
    ShowItem(IDC_DELTA_T_NOTE, deltaTExtras);

    // The grid's type mask and custom flag are set before std::move passes it on; afterwards the
    // local pointer is empty and Grid() is the way to reach it.
    auto grid = std::make_unique<CMaxMinAlarmGrid>();
    if (AnalysisOffers(flags, kDeltaTFlag))
        grid->m_nOfferedTypeMask |= kWindowSpreadType;
    grid->m_bCustomAlarms = m_pWorkingCopy->m_bAlarmsPerZone;
    SetUpLimitControls(m_pRecipeParameters, std::move(grid), m_pWorkingCopy.get(), 0);
    EnableItem(IDC_TEMPERATURE, m_bEditable);

    kalvix::ui::SetControlText(GetDlgItem(IDC_TEMPERATURE_UNIT), m_pFormatter->GetTemperatureUnitText().c_str());
    if (QWidget* first = GetDlgItem(IDC_SHOW_MAXIMUM))
        first->setFocus();
    UpdateData(FALSE);
    ShowItem(IDC_READ_ONLY, !m_bEditable);
    return TRUE;
}

void CAnalysisPropertyPageMaximumMinimum::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pViewOptions == nullptr || m_pWorkingCopy == nullptr)
        return;
    // Lives to the end of the function, so the temperature exchange below runs while this page's
    // formatter is in force.
    CExchangeFormatterScope scope(m_pFormatter);
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, m_dTemperature);
    kalvix::settings::ValidateProductTemperature(pDX, m_pFormatter, m_dTemperature);
    ExchangeZoneRanges(pDX);
}

void CAnalysisPropertyPageMaximumMinimum::OnCheckAll()
{
    CheckAllResultBoxes();
}

// Column choice and sort order are stored even for a locked process file; the parameters are not.
// The custom flag starts from the working copy and is replaced by the grid's own flag when the
// grid has been stored.
void CAnalysisPropertyPageMaximumMinimum::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pRecipeParameters == nullptr || !m_pWorkingCopy
        || m_pDisplayOptions == nullptr)
        return;
    int custom = m_pWorkingCopy->m_bAlarmsPerZone;
    if (m_bEditable && m_pAlarmGrid) {
        m_pAlarmGrid->StoreGrid();
        custom = IsCustomList();
    }
    StoreResultBoxes();
    StoreSortOrder();
    // A process file locked by a password keeps its parameters, the zone
    // calculation included.
    if (!m_bEditable)
        return;
    m_pWorkingCopy->m_dNominal = m_dTemperature;
    m_pWorkingCopy->m_bAlarmsPerZone = custom;
    StoreZoneCalculation(m_pWorkingCopy.get());
    // Comes last, when the temperature, custom flag and zone calculation are already in the copy;
    // a value set after this would not be part of the commit.
    CommitWorkingCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {{1, 6}});
}
