/*
 * Runs two settings pages for reflow results on a shared base: a full one with a grid of twelve
 * calculations and a simplified one with seven check boxes. FindContext collects the formatter,
 * display options, run and recipe and loads the recipe's temperatures, DoDataExchange moves them
 * between members and edits, and OnOK writes them out. The display switches are stored in either
 * case, the recipe's values only while the process file is not locked. Analyses in the results set
 * have parameters of their own, so OnOK updates some of those besides the recipe.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_reflow.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/calculations_grid.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace analysis_property_page_reflow {

using Options = CReflowAnalysisDisplayOptions;

// Analysis type numbers, used with instance 0 to look up analyses in the results set, parameters
// in the recipe, or both.
constexpr int kReflowRiseFallType = 4;
constexpr int kReflowTimeAtType = 3;
constexpr int kReflowMaxMinType = 2;
constexpr int kReflowSlopeType = 5;
// Upper end in degrees Celsius for a second rise range made from scratch, so high that in effect
// only the lower end bounds it.
constexpr double kOpenRangeTop = 5000.0;
// One bit among the flags of the time-at-level analysis. OnOK sets or clears this bit alone and
// keeps the others.
constexpr unsigned kPeakMinusOffsetFlag = 0x10;
// Bounds of the slope time in milliseconds: 50 is 0.05 s, and 604800000 is 7 x 24 x 3600 x 1000,
// seven days.
constexpr long long kShortestSlopeTimeMs = 50;
constexpr long long kLongestSlopeTimeMs = 604800000;

// The twelve calculations in the order of the full page's rows.
struct SCalculation
{
    const char* text;
    int option;
};
// Position matters. Entry i fills grid row i + 1, the full page's OnOK reads the check back by the
// same rule, and kSimpleBoxes refers to entries by index. Moving or inserting an entry means
// adjusting kPeakMinusOffsetRow and those indices; a new entry also needs kCalculationCount to
// grow, or OnOK would not store the last switch.
constexpr SCalculation kCalculations[] = {
    {"Maximum positive slope", Options::kShowMaxPositiveSlope},
    {"Time of the maximum positive slope", Options::kShowMaxPositiveSlopeTime},
    {"Positive slope above the threshold", Options::kShowPositiveSlopeAboveThreshold},
    {"Rise time", Options::kShowRiseTime},
    {"Rise time to the peak", Options::kShowRiseTimeToPeak},
    {"Mean slope to the peak", Options::kShowMeanSlopeToPeak},
    {"Mean slope from the threshold to the peak", Options::kShowMeanSlopeThresholdToPeak},
    {"Time above liquidus", Options::kShowTimeAboveLiquidus},
    {"Peak difference", Options::kShowPeakDifference},
    {"Time above the peak minus the offset", Options::kShowTimeAbovePeakMinusOffset},
    {"Delta T", Options::kShowDeltaT},
    {"Maximum negative slope", Options::kShowMaxNegativeSlope},
};
// Grid row of the time above the peak minus the offset: it is entry 9 of kCalculations, so row 9 +
// 1 = 10.
constexpr int kPeakMinusOffsetRow = 10;
constexpr UINT IDS_POSITIVE_SLOPE_ABOVE_THRESHOLD = 24214;

// The seven boxes of the simplified page.
using Simple = CAnalysisPropertyPageDuvozuZidi;
struct SSimpleBox
{
    int id;
    int calculation;   // index into kCalculations
};
// Entries 2, 4, 5, 6 and 9 of kCalculations have no box here, so the simplified page neither shows
// nor changes their switches.
constexpr SSimpleBox kSimpleBoxes[] = {
    {Simple::IDC_SHOW_MAX_POSITIVE_SLOPE, 0}, {Simple::IDC_SHOW_MAX_POSITIVE_SLOPE_TIME, 1},
    {Simple::IDC_SHOW_RISE_TIME, 3},           {Simple::IDC_SHOW_TIME_ABOVE_LIQUIDUS, 7},
    {Simple::IDC_SHOW_PEAK_DIFFERENCE, 8},     {Simple::IDC_SHOW_DELTA_T, 10},
    {Simple::IDC_SHOW_MAX_NEGATIVE_SLOPE, 11},
};

// Both controls are registered with the page under their ids, by which the exchange and GetDlgItem
// reach them later. The row has no parent yet; the caller passes it to a form layout, which takes
// it over.
QHBoxLayout* TemperatureRow(CPropertyPage* page, int editId, int unitId)
{
    auto* row = new QHBoxLayout;
    row->addWidget(page->AddControl(new QLineEdit, editId));
    row->addWidget(page->AddControl(new QLabel, unitId));
    return row;
}

// Finds the parameters held by the set's own analysis of this type, as opposed to those in the
// recipe. A null set, a missing analysis and parameters of another class all give null, so callers
// need to test only the result.
template <class T>
T* OwnParameters(const CResultsSet* set, int type)
{
    CAnalysis* analysis = set != nullptr ? set->FindAnalysis(type, 0) : nullptr;
    return analysis != nullptr ? dynamic_cast<T*>(analysis->GetParameters()) : nullptr;
}

} // namespace analysis_property_page_reflow

using namespace analysis_property_page_reflow;

// --- shared

CReflowSettingsPage::CReflowSettingsPage(UINT templateId, CResultsSet* set)
    : CPropertyPage(templateId), m_pResultsSet(set)
{
}

// Success needs only the formatter and the display options. The run and the recipe can still be
// null afterwards, which is why the pages test them separately. Success also implies a sheet and a
// results set, since the two required pointers are reached through them.
bool CReflowSettingsPage::FindContext()
{
    m_pSheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CAnalysisView* view = m_pSheet != nullptr ? m_pSheet->GetAnalysisView() : nullptr;
    m_pFormatter = view != nullptr ? view->GetUnitsFormatter() : nullptr;
    m_pDisplayOptions =
        m_pResultsSet != nullptr ? dynamic_cast<CReflowAnalysisDisplayOptions*>(m_pResultsSet->GetDisplayOptions(-1))
                                 : nullptr;
    m_pRun = m_pResultsSet != nullptr ? m_pResultsSet->GetVekfile() : nullptr;
    const CProcessFile* file = m_pRun != nullptr ? m_pRun->GetProcessFile() : nullptr;
    m_pRecipe = file != nullptr ? dynamic_cast<CReflowRecipe*>(file->GetRecipe()) : nullptr;
    // Without a sheet nothing can report a lock, so the page then counts as editable.
    m_bEditable = m_pSheet == nullptr || m_pSheet->IsProcessFileEditable() ? 1 : 0;
    // Both pages edit these three. The peak offset, slope threshold and slope time are loaded by
    // the page that shows them.
    if (m_pRecipe != nullptr) {
        m_limit2 = m_pRecipe->GetLimitTemperature2();
        m_limit3 = m_pRecipe->GetLimitTemperature3();
        m_reflow = m_pRecipe->GetReflowTemperature();
    }
    return m_pFormatter != nullptr && m_pDisplayOptions != nullptr;
}

// Exchanges one temperature and then checks its range. Pass absolute as false for a difference
// such as the peak offset: its lower bound is then 0 instead of the product's minimum temperature.
// The caller must have tested m_pFormatter, which is used here without a check, and set up the
// formatter scope.
void CReflowSettingsPage::ExchangeTemperature(CDataExchange* pDX, int id, CDegreesC& value, bool absolute)
{
    CUnitsExchange::DDX_Temperature(pDX, id, value, absolute);
    const CProductLimits* limits = m_pFormatter->GetProductLimits();
    // With no product limits there is no range to check against, and the value stands as
    // exchanged.
    if (limits == nullptr)
        return;
    CUnitsExchange::DDV_Temperature(pDX, value.GetCelsius(),
                                    CDegreesC(absolute ? limits->GetMinimumTemperature() : 0.0, kUnitCelsius),
                                    CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius), absolute);
}

// Call this after both limits have been exchanged, because it compares the members. The upper
// limit must be strictly greater: 150 and 200 pass, 150 and 150 fail. While the page is only being
// filled it does nothing, so a recipe whose limits are out of order can still be opened and
// corrected.
void CReflowSettingsPage::ValidateLimitOrder(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate || m_limit3.GetCelsius() > m_limit2.GetCelsius())
        return;
    AfxMessageBox(IDS_REFLOW_LIMITS_ORDER, MB_ICONEXCLAMATION);
    // The upper limit's edit is named before the exchange is failed, so that the failure is tied
    // to that field.
    pDX->PrepareEditCtrl(IDC_LIMIT_3);
    pDX->Fail();
}

// Brings the set's own rise and fall analysis into line with the page's temperatures; the recipe
// is not touched here. With limits of 150 and 200 and a liquidus of 217, range 0 becomes 150 to
// 200 and, when reflowRange is true, range 1 starts at 217. Range 0 is set or added first, so that
// an added liquidus range comes after it.
void CReflowSettingsPage::PushRiseFallRanges(bool reflowRange) const
{
    auto* riseFall = OwnParameters<CRiseFallAnalysisParameters>(m_pResultsSet, kReflowRiseFallType);
    if (riseFall == nullptr)
        return;
    // Starting from the existing range keeps whatever else it holds; only its two ends are
    // replaced.
    CRiseFallRange first;
    if (const CRiseFallRange* existing = riseFall->GetRange(0))
        first = *existing;
    first.SetLow(m_limit2.GetCelsius());
    first.SetHigh(m_limit3.GetCelsius());
    if (riseFall->GetRangeCount() > 0)
        riseFall->SetRange(0, first);
    else
        riseFall->AddRange(first);
    if (!reflowRange)
        return;
    // An existing second range gets a new start and keeps its upper end. A new one runs up to
    // kOpenRangeTop.
    CRiseFallRange second;
    if (const CRiseFallRange* existing = riseFall->GetRange(1)) {
        second = *existing;
        second.SetLow(m_reflow.GetCelsius());
        riseFall->SetRange(1, second);
    } else {
        second.SetLow(m_reflow.GetCelsius());
        second.SetHigh(kOpenRangeTop);
        riseFall->AddRange(second);
    }
}

// --- the full page

CAnalysisPropertyPageReflowResultsSet::CAnalysisPropertyPageReflowResultsSet(CResultsSet* set)
    : CReflowSettingsPage(IDD_REFLOW_RESULTS_SET_PAGE, set)
{
    SetCaption("Reflow");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(kalvix::settings::MakeGridPlace("calculationsPlace", 260), 1);
    auto* all = new QPushButton(QStringLiteral("Show all"));
    left->addWidget(AddControl(all, IDC_CHECK_ALL));
    // The grid is made in OnInitDialog, and not at all when FindContext fails, so the button tests
    // for it.
    connect(all, &QPushButton::clicked, this, [this] {
        if (m_pGrid)
            m_pGrid->CheckAll();
    });
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* sort = new QGroupBox(QStringLiteral("Order of the probes of overlaid runs"));
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("By probe number")), IDC_SORT_BY_PROBE));
    sortLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("By run")), IDC_SORT_BY_RUN));
    right->addWidget(sort);
    auto* temperatures = new QGroupBox(QStringLiteral("Reflow temperatures"));
    auto* form = new QFormLayout(temperatures);
    // The unit label ids must be among those that OnInitDialog fills with the unit text. The
    // simplified page pairs 33851 to 33853 with its rows in another order, which makes no
    // difference because all of them get the same text.
    form->addRow(QStringLiteral("Rise from"), TemperatureRow(this, IDC_LIMIT_2, 33852));
    form->addRow(QStringLiteral("Rise to"), TemperatureRow(this, IDC_LIMIT_3, 33853));
    form->addRow(QStringLiteral("Liquidus"), TemperatureRow(this, IDC_REFLOW, 33851));
    form->addRow(QStringLiteral("Peak offset"), TemperatureRow(this, IDC_LIMIT_5, 33615));
    form->addRow(QStringLiteral("Slope threshold"), TemperatureRow(this, IDC_SLOPE_THRESHOLD, 33618));
    right->addWidget(temperatures);
    auto* mode = new QGroupBox(QStringLiteral("Delta T"));
    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("Spread of the probe maxima")), IDC_MODE_0));
    modeLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("At the first threshold crossing")), IDC_MODE_1));
    right->addWidget(mode);
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    right->addWidget(AddControl(note, IDC_READ_ONLY));
    note->hide();
    right->addStretch(1);
    layout->addLayout(right);
}

CAnalysisPropertyPageReflowResultsSet::~CAnalysisPropertyPageReflowResultsSet() = default;

// Fills the page from two sources: the probe order and the shown calculations come from the
// display options, while the temperatures and the delta T mode come from the recipe. When
// FindContext fails no grid is made, and OnOK then stores nothing.
BOOL CAnalysisPropertyPageReflowResultsSet::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!FindContext())
        return TRUE;
    const int sortBy = m_pDisplayOptions->GetSortBy();
    kalvix::settings::SetItemChecked(this, IDC_SORT_BY_PROBE, sortBy == 0);
    kalvix::settings::SetItemChecked(this, IDC_SORT_BY_RUN, sortBy == 1);
    const bool overlays = m_pRun != nullptr && m_pRun->GetRunCount(true) >= 2;
    kalvix::settings::EnableItem(this, IDC_SORT_BY_PROBE, overlays);
    kalvix::settings::EnableItem(this, IDC_SORT_BY_RUN, overlays);
    int mode = 0;
    if (m_pRecipe != nullptr) {
        m_limit5 = m_pRecipe->GetLimitTemperature5();
        if (const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(
                m_pRecipe->FindAnalysisParameters(kReflowSlopeType, 0))) {
            m_slopeThreshold = CDegreesC(slope->GetReferenceTemperature(), kUnitCelsius);
            // Marks the threshold as loaded. While this is not set, its edit stays disabled, the
            // exchange passes it by and OnOK does not write it.
            m_bHasSlopeThreshold = true;
        }
        // Any nonzero stored mode selects the second button. Without a recipe or such parameters
        // the first one is selected.
        if (const auto* values = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(
                m_pRecipe->FindAnalysisParameters(kReflowMaxMinType, 0)))
            mode = values->m_nSpreadMode != 0 ? 1 : 0;
    }
    kalvix::settings::SetItemChecked(this, IDC_MODE_0, mode == 0);
    kalvix::settings::SetItemChecked(this, IDC_MODE_1, mode == 1);
    const CString unit = m_pFormatter->GetTemperatureUnitText().c_str();
    for (int id : {33851, 33852, 33853, 33615, 33618})
        kalvix::ui::SetControlText(GetDlgItem(id), unit);
    for (int id : {int(IDC_LIMIT_2), int(IDC_LIMIT_3), int(IDC_REFLOW), int(IDC_LIMIT_5), int(IDC_SLOPE_THRESHOLD),
                   int(IDC_MODE_0), int(IDC_MODE_1)})
        kalvix::settings::EnableItem(this, id, m_bEditable && m_pRecipe != nullptr);
    // Overrides the loop above for this one edit, which needs slope parameters in the recipe and
    // not just a recipe.
    kalvix::settings::EnableItem(this, IDC_SLOPE_THRESHOLD, m_bEditable && m_bHasSlopeThreshold);
    kalvix::settings::ShowItem(this, IDC_READ_ONLY, !m_bEditable);

    m_pGrid = std::make_unique<CCalculationsGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pGrid.get(), "calculationsPlace", IDC_CALCULATIONS,
                                        m_pSheet->GetAnalysisView());
    std::vector<CString> texts;
    std::vector<int> states;
    for (const SCalculation& calculation : kCalculations) {
        // The slope above the threshold is named by the language pack's
        // text; the others by the page's own captions.
        const CString packed = calculation.option == Options::kShowPositiveSlopeAboveThreshold
                                   ? kalvix::ui::LoadKitString(IDS_POSITIVE_SLOPE_ABOVE_THRESHOLD)
                                   : CString();
        texts.emplace_back(packed.IsEmpty() ? CString(calculation.text) : packed);
        states.push_back(m_pDisplayOptions->GetSwitch(calculation.option));
    }
    // Texts and states run in step, one pair for each entry of kCalculations, so the rows keep the
    // order on which OnOK depends.
    m_pGrid->FillCalculations("Calculations", texts, states);
    m_pGrid->KeepOneCheckedOnClicks();
    // Comes after all temperatures have been loaded, because the exchange shows whatever the
    // members hold at this moment.
    UpdateData(FALSE);
    return TRUE;
}

// Without a recipe there are no temperatures to edit, so the exchange stops early. The order check
// stands directly after the two limits it compares. Only the peak offset is exchanged as a
// difference.
void CAnalysisPropertyPageReflowResultsSet::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pRecipe == nullptr)
        return;
    CExchangeFormatterScope scope(m_pFormatter);
    ExchangeTemperature(pDX, IDC_LIMIT_2, m_limit2, true);
    ExchangeTemperature(pDX, IDC_LIMIT_3, m_limit3, true);
    ValidateLimitOrder(pDX);
    ExchangeTemperature(pDX, IDC_REFLOW, m_reflow, true);
    ExchangeTemperature(pDX, IDC_LIMIT_5, m_limit5, false);
    if (m_bHasSlopeThreshold)
        ExchangeTemperature(pDX, IDC_SLOPE_THRESHOLD, m_slopeThreshold, true);
}

// Works in three stages: the display options, the set's time-at-level analysis, and then the
// recipe with the matching parameters of the set. The first two also take place for a locked
// process file. The results set needs no test, since display options can only have come from one.
void CAnalysisPropertyPageReflowResultsSet::OnOK()
{
    if (m_pDisplayOptions == nullptr || !m_pGrid)
        return;
    for (int i = 0; i < kCalculationCount; ++i)
        m_pDisplayOptions->SetSwitch(kCalculations[i].option, m_pGrid->IsRowChecked(i + 1) ? 1 : 0);
    m_pDisplayOptions->SetSortBy(kalvix::settings::IsItemChecked(this, IDC_SORT_BY_PROBE) ? 0 : 1);
    // The set's time-at-level analysis measures above the peak minus the
    // offset only while that calculation is shown.
    if (CAnalysis* timeAt = m_pResultsSet->FindAnalysis(kReflowTimeAtType, 0)) {
        // Null when the analysis holds parameters of another class; the flag is switched all the
        // same, and only the level is left alone.
        auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(timeAt->GetParameters());
        if (m_pGrid->IsRowChecked(kPeakMinusOffsetRow)) {
            // With one level present, the added one gets index 1, the same index that the other
            // branch removes. The count test keeps a repeated OK from piling up further levels.
            timeAt->SetFlags(timeAt->GetFlags() | kPeakMinusOffsetFlag);
            if (levels != nullptr && levels->GetLevelCount() < 2)
                levels->AddLevel(0.0, 1, -1);
        } else {
            timeAt->SetFlags(timeAt->GetFlags() & ~kPeakMinusOffsetFlag);
            if (levels != nullptr)
                levels->RemoveLevel(1);
        }
    }
    // A process file locked by a password keeps its recipe.
    if (m_pRecipe == nullptr || !m_bEditable)
        return;
    m_pRecipe->SetLimitTemperature2(m_limit2);
    m_pRecipe->SetLimitTemperature3(m_limit3);
    m_pRecipe->SetReflowTemperature(m_reflow);
    m_pRecipe->SetLimitTemperature5(m_limit5);
    // Uses the same members that were just written to the recipe, so the set's rise ranges and the
    // recipe agree.
    PushRiseFallRanges(true);
    const int mode = kalvix::settings::IsItemChecked(this, IDC_MODE_0) ? 0 : 1;
    // The mode is kept both in the set's own parameters and in the recipe's, and the two are
    // updated together so that they do not drift apart. Either pointer can be null; dynamic_cast
    // of null gives null, so that one is simply skipped.
    for (CAnalysisParameters* parameters : {OwnParameters<CAnalysisParameters>(m_pResultsSet, kReflowMaxMinType),
                                            m_pRecipe->FindAnalysisParameters(kReflowMaxMinType, 0)})
        if (auto* values = dynamic_cast<CMaximumMinimumAnalysisParameters*>(parameters))
            values->m_nSpreadMode = mode;
    // Without slope parameters in the recipe the threshold was never loaded, and writing it would
    // put an unrelated value into the set's slope analysis.
    if (!m_bHasSlopeThreshold)
        return;
    for (CAnalysisParameters* parameters : {OwnParameters<CAnalysisParameters>(m_pResultsSet, kReflowSlopeType),
                                            m_pRecipe->FindAnalysisParameters(kReflowSlopeType, 0)})
        if (auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(parameters))
            slope->SetReferenceTemperature(m_slopeThreshold.GetCelsius());
}

// --- the simplified page

CAnalysisPropertyPageDuvozuZidi::CAnalysisPropertyPageDuvozuZidi(CResultsSet* set)
    : CReflowSettingsPage(IDD_SIMPLE_REFLOW_PAGE, set)
{
    SetCaption("Reflow");
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGroupBox(QStringLiteral("Calculations"));
    auto* boxLayout = new QVBoxLayout(boxes);
    for (const SSimpleBox& box : kSimpleBoxes) {
        // The captions come from kCalculations through the index, so these calculations read the
        // same on both pages.
        auto* check = new QCheckBox(QString::fromLatin1(kCalculations[box.calculation].text));
        boxLayout->addWidget(AddControl(check, box.id));
        const int id = box.id;
        connect(check, &QCheckBox::clicked, this, [this, id] { OnBoxClicked(id); });
    }
    auto* all = new QPushButton(QStringLiteral("Show all"));
    boxLayout->addWidget(AddControl(all, IDC_CHECK_ALL));
    connect(all, &QPushButton::clicked, this, [this] { OnShowAll(); });
    layout->addWidget(boxes);
    auto* temperatures = new QGroupBox(QStringLiteral("Reflow temperatures"));
    auto* form = new QFormLayout(temperatures);
    form->addRow(QStringLiteral("Rise from"), TemperatureRow(this, IDC_LIMIT_2, 33851));
    form->addRow(QStringLiteral("Rise to"), TemperatureRow(this, IDC_LIMIT_3, 33852));
    form->addRow(QStringLiteral("Liquidus"), TemperatureRow(this, IDC_REFLOW, 33853));
    form->addRow(QStringLiteral("Slope time"), TemperatureRow(this, IDC_SLOPE_TIME, IDC_SLOPE_TIME_UNIT));
    layout->addWidget(temperatures);
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    layout->addWidget(AddControl(note, IDC_READ_ONLY));
    note->hide();
    layout->addStretch(1);
}

CAnalysisPropertyPageDuvozuZidi::~CAnalysisPropertyPageDuvozuZidi() = default;

// The switches come from the display options, the slope time from the recipe's slope parameters
// and the other temperatures from FindContext, all before the final UpdateData shows them. Without
// a recipe the edits stay disabled, but the boxes still work.
BOOL CAnalysisPropertyPageDuvozuZidi::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!FindContext())
        return TRUE;
    for (const SSimpleBox& box : kSimpleBoxes)
        kalvix::settings::SetItemChecked(this, box.id,
                                         m_pDisplayOptions->GetSwitch(kCalculations[box.calculation].option) != 0);
    if (m_pRecipe != nullptr)
        if (const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(
                m_pRecipe->FindAnalysisParameters(kReflowSlopeType, 0)))
            m_slopeTimeMs = slope->GetSlopePeriod().GetMilliseconds();
    const CString unit = m_pFormatter->GetTemperatureUnitText().c_str();
    for (int id : {33851, 33852, 33853})
        kalvix::ui::SetControlText(GetDlgItem(id), unit);
    // The slope time row has a label id of its own because it shows the formatter's time unit,
    // unlike the three temperature labels above.
    kalvix::ui::SetControlText(GetDlgItem(IDC_SLOPE_TIME_UNIT), TimeUnitLabel(*m_pFormatter).c_str());
    for (int id : {int(IDC_LIMIT_2), int(IDC_LIMIT_3), int(IDC_REFLOW), int(IDC_SLOPE_TIME)})
        kalvix::settings::EnableItem(this, id, m_bEditable && m_pRecipe != nullptr);
    kalvix::settings::ShowItem(this, IDC_READ_ONLY, !m_bEditable);
    UpdateData(FALSE);
    return TRUE;
}

// Changes only the boxes; the display switches follow in OnOK.
void CAnalysisPropertyPageDuvozuZidi::OnShowAll()
{
    for (const SSimpleBox& box : kSimpleBoxes)
        kalvix::settings::SetItemChecked(this, box.id, true);
}

// Runs after the click has taken effect. If another box is still checked nothing happens; if the
// user just cleared the last one, it is checked again, so a click cannot leave all seven off.
void CAnalysisPropertyPageDuvozuZidi::OnBoxClicked(int id)
{
    for (const SSimpleBox& box : kSimpleBoxes)
        if (kalvix::settings::IsItemChecked(this, box.id))
            return;
    kalvix::settings::SetItemChecked(this, id, true);
}

void CAnalysisPropertyPageDuvozuZidi::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pRecipe == nullptr)
        return;
    CExchangeFormatterScope scope(m_pFormatter);
    ExchangeTemperature(pDX, IDC_LIMIT_2, m_limit2, true);
    ExchangeTemperature(pDX, IDC_LIMIT_3, m_limit3, true);
    ValidateLimitOrder(pDX);
    ExchangeTemperature(pDX, IDC_REFLOW, m_reflow, true);
    // The member stays in milliseconds whatever unit the label shows, and the range check uses
    // milliseconds as well. It follows the exchange, so that on saving it tests the typed time.
    CUnitsExchange::DDX_Time(pDX, IDC_SLOPE_TIME, m_slopeTimeMs);
    CUnitsExchange::DDV_Time(pDX, m_slopeTimeMs, CMilliseconds(kShortestSlopeTimeMs),
                             CMilliseconds(kLongestSlopeTimeMs));
}

// As on the full page, the switches are stored before the lock is considered, so a locked file
// still lets the user choose which calculations are shown.
void CAnalysisPropertyPageDuvozuZidi::OnOK()
{
    if (m_pDisplayOptions == nullptr)
        return;
    for (const SSimpleBox& box : kSimpleBoxes)
        m_pDisplayOptions->SetSwitch(kCalculations[box.calculation].option,
                                     kalvix::settings::IsItemChecked(this, box.id) ? 1 : 0);
    if (m_pRecipe == nullptr || !m_bEditable)
        return;
    m_pRecipe->SetLimitTemperature2(m_limit2);
    m_pRecipe->SetLimitTemperature3(m_limit3);
    m_pRecipe->SetReflowTemperature(m_reflow);
    if (auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(m_pRecipe->FindAnalysisParameters(kReflowSlopeType, 0)))
        slope->SetSlopePeriod(CMilliseconds(m_slopeTimeMs));
    // Passing false updates only range 0 from the two limits and leaves a second range as it is.
    PushRiseFallRanges(false);
    // Level 0 of the set's time-at-level analysis follows the liquidus. With a liquidus of 217, an
    // existing level 0 is set to 217 and further levels are not touched; if there are no levels
    // yet, one at 217 is added.
    if (CAnalysis* timeAt = m_pResultsSet->FindAnalysis(kReflowTimeAtType, 0))
        if (auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(timeAt->GetParameters())) {
            if (levels->GetLevelCount() > 0)
                levels->SetLevel(0, m_reflow.GetCelsius());
            else
                levels->AddLevel(m_reflow.GetCelsius(), 1, -1);
        }
}
