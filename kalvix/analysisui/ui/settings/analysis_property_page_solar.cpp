/*
 * Lets the user choose which solar results are displayed and edit the level, the two temperatures
 * and the alarms behind them. The constructor makes a control for whatever the page can show;
 * OnInitDialog then finds the recipe's parameters, has ChooseShownBoxes turn the analysis flags
 * and the oven type into the list of shown boxes, and fills the fields. That list and the two
 * section switches decide which boxes a click affects, which fields are validated and which values
 * are stored. OnOK stores the display choices first, then validates through DoDataExchange and
 * writes straight into the recipe's parameters.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_solar.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/solar_alarm_grid.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis_property_page_solar {

using SolarPage = CAnalysisPropertyPageSolar;
using SolarOptions = CSolarAnalysisDisplayOptions;

constexpr short kSolarPageType = 28;
constexpr UINT IDS_SOLAR_COLUMN_WIDTHS = 33497;
constexpr int kSolarFirstColumnWidth = 270;
constexpr int kSolarVisibleAlarmRows = 8;
// Contact firing lines list the slope between temperatures first.
constexpr int kContactFiringOven = 7;

// Ties a check box to its flag bits and its display option. The two rising-slope boxes share one
// bit, while the slope between the temperatures answers to either of two. ChooseShownBoxes spells
// out the same pairing by hand, so a new result needs a row here, an entry in both orders and a
// case there.
constexpr CLimitSettingsPage::SResultBox kSolarBoxes[] = {
    {SolarPage::IDC_SHOW_MAX_POSITIVE_SLOPE, "Maximum rising slope", kSolarMaxPositiveSlope,
     SolarOptions::kShowMaxPositiveSlope},
    {SolarPage::IDC_SHOW_MAX_POSITIVE_SLOPE_TIME, "Time of the maximum rising slope", kSolarMaxPositiveSlope,
     SolarOptions::kShowMaxPositiveSlopeTime},
    {SolarPage::IDC_SHOW_TIME_ABOVE, "Time above the level", kSolarTimeAbove, SolarOptions::kShowTimeAbove},
    {SolarPage::IDC_SHOW_PEAK, "Peak temperature", kSolarPeak, SolarOptions::kShowPeakTemp},
    {SolarPage::IDC_SHOW_SLOPE_BETWEEN, "Slope between the temperatures", kSolarSlopeRising | kSolarSlopeFalling,
     SolarOptions::kShowSlopeBetweenTemps},
    {SolarPage::IDC_SHOW_DELTA_T, "Temperature difference", kSolarDeltaT, SolarOptions::kShowDeltaT},
    {SolarPage::IDC_SHOW_MAX_NEGATIVE_SLOPE, "Maximum falling slope", kSolarMaxNegativeSlope,
     SolarOptions::kShowMaxNegativeSlope},
};

// A unitId of 0 leaves out the unit label, as in the low temperature's row, where the label beside
// the high temperature serves both. The row has no owner until the caller adds it to a layout.
QHBoxLayout* SolarEditRow(CPropertyPage* page, int editId, int unitId)
{
    auto* row = new QHBoxLayout;
    row->addWidget(page->AddControl(new QLineEdit, editId));
    if (unitId != 0)
        row->addWidget(page->AddControl(new QLabel, unitId));
    return row;
}

} // namespace analysis_property_page_solar

using namespace analysis_property_page_solar;

CAnalysisPropertyPageSolar::CAnalysisPropertyPageSolar(CAnalysis* analysis)
    : CFixedAlarmSettingsPage(IDD_SOLAR_PAGE, analysis)
{
    SetCaption("Solar");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* results = new QGroupBox(QStringLiteral("Results shown"));
    m_pBoxLayout = new QVBoxLayout(results);
    m_resultBoxes = kSolarBoxes;
    for (const SResultBox& box : kSolarBoxes) {
        auto* check = new QCheckBox(QString::fromLatin1(box.text));
        AddControl(check, box.id);
        m_pBoxLayout->addWidget(check);
        // The handler keeps its own copy of the id, because OnResultBoxClicked must know which box
        // to check again.
        const int id = box.id;
        connect(check, &QCheckBox::clicked, this, [this, id] { OnResultBoxClicked(id); });
    }
    auto* all = new QPushButton(QStringLiteral("Show all"));
    m_pBoxLayout->addWidget(AddControl(all, IDC_CHECK_ALL));
    connect(all, &QPushButton::clicked, this, [this] { OnCheckAll(); });
    top->addWidget(results);
    top->addWidget(MakeSortGroup());
    layout->addLayout(top);

    auto* parameters = new QGroupBox(QStringLiteral("Calculation"));
    AddControl(parameters, IDC_PARAMETERS_FRAME);
    auto* form = new QGridLayout(parameters);
    form->addWidget(AddControl(new QLabel(QStringLiteral("Levels")), IDC_PARAMETERS_LABEL), 0, 0, 1, 2);
    form->addWidget(AddControl(new QLabel(QStringLiteral("Time above")), IDC_TIME_ABOVE_LABEL), 1, 0);
    form->addLayout(SolarEditRow(this, IDC_LEVEL, IDC_LEVEL_UNIT), 1, 1);
    form->addWidget(AddControl(new QLabel(QStringLiteral("Slope from")), IDC_SLOPE_LABEL), 2, 0);
    form->addLayout(SolarEditRow(this, IDC_LOW_TEMPERATURE, 0), 2, 1);
    form->addWidget(AddControl(new QLabel(QStringLiteral("to")), IDC_HIGH_LABEL), 3, 0);
    form->addLayout(SolarEditRow(this, IDC_HIGH_TEMPERATURE, IDC_SLOPE_UNIT), 3, 1);
    layout->addWidget(parameters);
    layout->addWidget(MakeAlarmGroup(false), 1);
    layout->addWidget(MakeReadOnlyNote());
}

CAnalysisPropertyPageSolar::~CAnalysisPropertyPageSolar() = default;

// The cast relies on OnInitDialog handing SetUpLimitControls a CSolarAlarmGrid. The result is null
// while there is no grid, so OnOK tests m_pAlarmGrid before it calls this.
CSolarAlarmGrid* CAnalysisPropertyPageSolar::Grid() const
{
    return static_cast<CSolarAlarmGrid*>(m_pAlarmGrid.get());
}

// Walks the bits in display order and keeps those the flags contain. With flags 0xA4 (time above,
// maximum rising slope, falling slope) the usual order gives rising slope, its time, time above,
// slope between; oven type 7 puts the slope between ahead of the time above. Both section switches
// come out as 1.
void CAnalysisPropertyPageSolar::ChooseShownBoxes(unsigned flags, int ovenType)
{
    // The slope between temperatures comes second on contact firing lines.
    const std::vector<unsigned> order =
        ovenType == kContactFiringOven
            ? std::vector<unsigned>{kSolarMaxPositiveSlope, kSolarSlopeRising, kSolarTimeAbove, kSolarPeak,
                                    kSolarDeltaT, kSolarMaxNegativeSlope}
            : std::vector<unsigned>{kSolarMaxPositiveSlope, kSolarTimeAbove, kSolarPeak, kSolarSlopeRising,
                                    kSolarDeltaT, kSolarMaxNegativeSlope};
    m_shownBoxes.clear();
    m_bTimeAboveSection = 0;
    m_bSlopeSection = 0;
    for (unsigned bit : order) {
        switch (bit) {
        case kSolarMaxPositiveSlope:
            if (flags & bit) {
                m_shownBoxes.push_back(IDC_SHOW_MAX_POSITIVE_SLOPE);
                m_shownBoxes.push_back(IDC_SHOW_MAX_POSITIVE_SLOPE_TIME);
            }
            break;
        case kSolarTimeAbove:
            if (flags & bit) {
                m_shownBoxes.push_back(IDC_SHOW_TIME_ABOVE);
                m_bTimeAboveSection = 1;
            }
            break;
        case kSolarPeak:
            if (flags & bit)
                m_shownBoxes.push_back(IDC_SHOW_PEAK);
            break;
        case kSolarSlopeRising:
            // One box serves both directions, so the falling bit 0x80 alone brings it up although
            // the orders list only the rising bit 0x40. Testing just the listed bit, as the other
            // cases do, would hide the box and its two temperatures for a falling slope.
            if (flags & (kSolarSlopeRising | kSolarSlopeFalling)) {
                m_shownBoxes.push_back(IDC_SHOW_SLOPE_BETWEEN);
                m_bSlopeSection = 1;
            }
            break;
        case kSolarDeltaT:
            if (flags & bit)
                m_shownBoxes.push_back(IDC_SHOW_DELTA_T);
            break;
        // Of the bits in the two orders only kSolarMaxNegativeSlope gets here. A bit added to an
        // order without a case of its own would show the falling-slope box.
        default:
            if (flags & bit)
                m_shownBoxes.push_back(IDC_SHOW_MAX_NEGATIVE_SLOPE);
            break;
        }
    }
}

BOOL CAnalysisPropertyPageSolar::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_pTarget = dynamic_cast<CSolarAnalysisParameters*>(FindContext(kSolarPageType));
    // Without parameters m_pTarget stays null, which DoDataExchange and OnOK both take as the sign
    // to leave everything alone.
    if (m_pTarget == nullptr || m_pRun == nullptr || m_pRun->GetProcessFile() == nullptr)
        return FALSE;
    SetCaption(m_pAnalysis->GetName());
    // A recipe that holds no level yet shows 0 degrees Celsius. OnOK tests the level count again
    // and then adds a level instead of replacing the first.
    m_level = CDegreesC(m_pTarget->GetTimeAtParameters().GetLevelCount() > 0 ? m_pTarget->GetTimeAtParameters().GetLevel(0)
                                                                             : 0.0,
                        kUnitCelsius);
    m_low = m_pTarget->GetLowTemperature();
    m_high = m_pTarget->GetHighTemperature();

    const unsigned flags = m_pAnalysis->GetFlags();
    ChooseShownBoxes(flags, m_pOven->GetOvenTypeCode());
    // The boxes stacked in the order chosen, the hidden ones keeping their
    // options.
    for (const SResultBox& box : kSolarBoxes) {
        ShowItem(box.id, false);
        SetChecked(box.id, m_pDisplayOptions->GetSwitch(box.option) != 0);
    }
    // Taking a box out and inserting it at position i gathers the shown boxes at the top of the
    // layout; the hidden ones and the button below them are pushed down. The index has to run
    // upwards from 0, since each insertion builds on the ones already in place.
    for (size_t i = 0; i < m_shownBoxes.size(); ++i) {
        QWidget* box = GetDlgItem(m_shownBoxes[i]);
        m_pBoxLayout->removeWidget(box);
        m_pBoxLayout->insertWidget(static_cast<int>(i), box);
        box->show();
    }
    for (int id : {int(IDC_TIME_ABOVE_LABEL), int(IDC_LEVEL), int(IDC_LEVEL_UNIT)})
        ShowItem(id, m_bTimeAboveSection != 0);
    for (int id : {int(IDC_SLOPE_LABEL), int(IDC_LOW_TEMPERATURE), int(IDC_HIGH_LABEL), int(IDC_HIGH_TEMPERATURE),
                   int(IDC_SLOPE_UNIT)})
        ShowItem(id, m_bSlopeSection != 0);
    ShowItem(IDC_PARAMETERS_FRAME, m_bTimeAboveSection || m_bSlopeSection);

    const CRecipe* recipe = m_pRun->GetProcessFile()->GetRecipe();
    auto grid = std::make_unique<CSolarAlarmGrid>();
    grid->m_nFirstColWidth = GetResourceListWidth(1, IDS_SOLAR_COLUMN_WIDTHS, kSolarFirstColumnWidth);
    // The page keeps the alarm list in a member because the limit controls receive only a raw
    // pointer to it.
    m_pAlarmList = grid->BuildAlarmList(static_cast<unsigned>(CSolarRecipe::GetSolarResultMask(recipe->GetRecipeType())),
                                        m_pTarget, FALSE);
    SetUpLimitControls(m_pTarget, std::move(grid), m_pAlarmList.get(), kSolarVisibleAlarmRows);

    // Comes after the members and section switches are set, because the exchange copies m_level,
    // m_low and m_high into the fields.
    UpdateData(FALSE);
    const CString unit = m_pFormatter->GetTemperatureUnitText().c_str();
    kalvix::ui::SetControlText(GetDlgItem(IDC_LEVEL_UNIT), unit);
    kalvix::ui::SetControlText(GetDlgItem(IDC_SLOPE_UNIT), unit);
    for (int id : {int(IDC_LEVEL), int(IDC_LOW_TEMPERATURE), int(IDC_HIGH_TEMPERATURE)})
        EnableItem(id, m_bEditable);
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return FALSE;
}

// The clicked signal arrives after the box has changed, so the test sees the new state. Only shown
// boxes count: a hidden one still checked from its stored option does not stop the last visible
// box from being checked again.
void CAnalysisPropertyPageSolar::OnResultBoxClicked(int id)
{
    // The last shown box is checked again, without a message.
    if (std::none_of(m_shownBoxes.begin(), m_shownBoxes.end(), [this](int box) { return IsChecked(box); }))
        SetChecked(id, true);
}

// Hidden boxes are left as they are, so the options of results not offered here keep their stored
// values.
void CAnalysisPropertyPageSolar::OnCheckAll()
{
    for (int id : m_shownBoxes)
        SetChecked(id, true);
}

// Filling sets all three fields, even in a hidden section. Reading back covers only the sections
// shown, so a hidden field can neither hold up the page nor change its member, and a locked
// process file ends the reading before the first check.
void CAnalysisPropertyPageSolar::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pTarget == nullptr)
        return;
    // The CUnitsExchange calls below are given no formatter; this scope object covers them until
    // the method returns.
    CExchangeFormatterScope scope(m_pFormatter);
    if (!pDX->m_bSaveAndValidate) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_LEVEL, m_level);
        CUnitsExchange::DDX_Temperature(pDX, IDC_LOW_TEMPERATURE, m_low);
        CUnitsExchange::DDX_Temperature(pDX, IDC_HIGH_TEMPERATURE, m_high);
        return;
    }
    if (!m_bEditable)
        return;
    if (m_pAlarmGrid)
        DDV_Grid(pDX, m_pAlarmGrid.get());
    const CProductLimits* limits = m_pFormatter->GetProductLimits();
    // Without product limits the bounds of plus and minus 1e9 degrees in effect switch the range
    // check off.
    const CDegreesC lowest(limits != nullptr ? limits->GetMinimumTemperature() : -1e9, kUnitCelsius);
    const CDegreesC highest(limits != nullptr ? limits->GetMaximumTemperature() : 1e9, kUnitCelsius);
    if (m_bTimeAboveSection) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_LEVEL, m_level);
        CUnitsExchange::DDV_Temperature(pDX, m_level.GetCelsius(), lowest, highest);
    }
    if (m_bSlopeSection) {
        // The low temperature is read before the high one because its new value is a bound for the
        // other. With 500 typed here, a rising slope takes its end between 500 and the highest
        // temperature, a falling one between the lowest and 500. If both flags are set, the rising
        // rule applies.
        CUnitsExchange::DDX_Temperature(pDX, IDC_LOW_TEMPERATURE, m_low);
        CUnitsExchange::DDV_Temperature(pDX, m_low.GetCelsius(), lowest, highest);
        CUnitsExchange::DDX_Temperature(pDX, IDC_HIGH_TEMPERATURE, m_high);
        // A rising slope ends above the first temperature, a falling one below.
        if ((m_pAnalysis->GetFlags() & kSolarSlopeRising) != 0)
            CUnitsExchange::DDV_Temperature(pDX, m_high.GetCelsius(), m_low, highest);
        else
            CUnitsExchange::DDV_Temperature(pDX, m_high.GetCelsius(), lowest, m_low);
    }
}

void CAnalysisPropertyPageSolar::OnOK()
{
    // A page left unfilled (no solar settings in the recipe) shows none of the
    // options: storing its boxes would switch every result off.
    if (m_pDisplayOptions == nullptr || GetDlgItem(IDC_SHOW_PEAK) == nullptr || m_pTarget == nullptr)
        return;
    // Boxes and sort order are stored ahead of the editable test and the validation, so they are
    // kept even when the process file is locked or a typed value is refused.
    StoreResultBoxes();
    StoreSortOrder();
    // UpdateData(TRUE) brings the typed values into m_level, m_low and m_high. Nothing in the
    // recipe's parameters has been touched by this method yet, so a refused value leaves them as
    // they were.
    if (!m_bEditable || m_pTarget == nullptr || !m_pAlarmGrid || !UpdateData(TRUE))
        return;
    Grid()->StoreAlarms(m_pTarget);
    // A section that is not shown is not written, so the recipe keeps a level or temperatures that
    // the user could not see on the page.
    if (m_bTimeAboveSection) {
        CTimeAtMeasurementAnalysisParameters& levels = m_pTarget->GetTimeAtParameters();
        if (levels.GetLevelCount() > 0)
            levels.SetLevel(0, m_level.GetCelsius());
        else
            levels.AddLevel(m_level.GetCelsius(), 1, -1);
    }
    if (m_bSlopeSection) {
        m_pTarget->LowTemperature = m_low;
        m_pTarget->HighTemperature = m_high;
    }
}
