/*
 * Keeps one working copy, a time-at-level parameter object that carries the value alarms as well,
 * for as long as the page is open. OnInitDialog looks up the three recipe objects, fills the copy
 * and points the level grid at it; if one object is missing it stops early and creates no copy,
 * which DoDataExchange and OnOK test for. OnOK first stores the display choices and the paired
 * probe, then, on an editable process file, lets both grids write into the copy and calls
 * WriteBack. That tells or rebuilds the live run's checks, while StoreInRecipe sorts the alarms
 * back into their two objects by class.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_humidity.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace analysis_property_page_humidity {

using Page = CAnalysisPropertyPageHumidityMaxMin;

constexpr short kHumidityPageType = 19;
// Slot of the view options' limit table from which MaxSetCount takes the highest number of levels.
constexpr int kThresholdLimitIndex = 1;
constexpr int kShownLevelRows = 3;
constexpr UINT IDS_NO_PROBE_CHOICE = 33543;
constexpr UINT IDS_LAST_HUMIDITY_RESULT = 33598;
constexpr int kHumidityPageTemperature = 0;
constexpr int kHumidityPageMeasurement = 3;
constexpr int kHumidityPageMergedSource = 4;
// The bulb lists in the order of the humidity parameters' probes.
constexpr int kBulbLists[] = {Page::IDC_DRY_BULB_1, Page::IDC_WET_BULB_1, Page::IDC_DRY_BULB_2, Page::IDC_WET_BULB_2};

// Every humidity analysis offers the three columns.
constexpr unsigned kAlwaysOffered = ~0u;
constexpr CLimitSettingsPage::SResultBox kHumidityBoxes[] = {
    {Page::IDC_SHOW_MAXIMUM, "Maximum", kAlwaysOffered, CHumidityAnalysisDisplayOptions::kShowMaximumMeasurement},
    {Page::IDC_SHOW_MINIMUM, "Minimum", kAlwaysOffered, CHumidityAnalysisDisplayOptions::kShowMinimumMeasurement},
    {Page::IDC_SHOW_MEAN, "Mean", kAlwaysOffered, CHumidityAnalysisDisplayOptions::kShowMeanMeasurement},
};

// The run's temperature probes (probe type 7 left out) into a list:
// "#n" with the given item data.
template <class Data>
void FillTemperatureProbes(QComboBox* list, const CVekfile* run, Data data)
{
    // The callback receives the probe's index in the run, while the text shows the probe's number.
    // A probe at index 2 with number 5 reads "#5" in both uses, but the bulb lists store 2 for it
    // and the paired-probe list stores 5.
    list->clear();
    for (int i = 0; i < run->GetProbeCount(); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        // The null test has to stand first, because the probe type is asked through the pointer.
        if (probe == nullptr || probe->IsProbeTypeCode7() || run->GetProbeMeasurementType(i) != kHumidityPageTemperature)
            continue;
        list->addItem(QStringLiteral("#%1").arg(run->GetProbeNumber(i)), data(i));
    }
}

// Data that is not in the list falls back to the first item, and an empty list gets no selection
// (-1). The selection can therefore differ from what was asked for, which SetUpProbes checks
// afterwards for the bulb lists.
void SelectData(QComboBox* list, int data)
{
    const int item = list->findData(data);
    list->setCurrentIndex(item >= 0 ? item : (list->count() > 0 ? 0 : -1));
}

// A missing list or one without a selection gives the caller's own value for "none": 0 for the
// paired probe, which goes by number, and -1 for a bulb probe, which goes by index, where 0 is a
// real probe.
int SelectedData(const QComboBox* list, int none)
{
    return list != nullptr && list->currentIndex() >= 0 ? list->currentData().toInt() : none;
}

} // namespace analysis_property_page_humidity

using namespace analysis_property_page_humidity;

// Builds the fixed controls only. The two grids do not exist until OnInitDialog creates them, so
// the accessors return null up to then.
CAnalysisPropertyPageHumidityMaxMin::CAnalysisPropertyPageHumidityMaxMin(CAnalysis* analysis)
    : CSetListSettingsPage(IDD_HUMIDITY_PAGE, analysis,
                           {IDC_ADD_LEVEL, IDC_DELETE_LEVEL, IDC_LEVEL_LIST, IDC_LEVEL_GRID, IDC_HUMIDITY_ALARM_GRID})
{
    SetCaption("Humidity");
    auto* layout = new QVBoxLayout(this);
    AddSortAndZoneRow(layout, {MakeResultGroup(kHumidityBoxes, 0)});

    auto* probes = new QGroupBox(QStringLiteral("Probes"));
    auto* probeLayout = new QGridLayout(probes);
    auto* pair = new QCheckBox(QStringLiteral("Temperature from probe"));
    probeLayout->addWidget(AddControl(pair, IDC_PAIR_PROBE), 0, 0);
    probeLayout->addWidget(AddControl(new QComboBox, IDC_PAIRED_PROBE), 0, 1);
    const char* const bulbs[] = {"Dry bulb", "Wet bulb", "Dry bulb", "Wet bulb"};
    for (int i = 0; i < 4; ++i) {
        // A label's id is its list's id plus 100 (33988 gives 34088), which lets SetUpProbes show
        // or hide both from the one table. Two bulbs share a row below the pairing row: i = 3
        // lands in row 2, with its label in column 2 and its list in column 3.
        probeLayout->addWidget(AddControl(new QLabel(QString::fromLatin1(bulbs[i])), kBulbLists[i] + 100), 1 + i / 2,
                               2 * (i % 2));
        probeLayout->addWidget(AddControl(new QComboBox, kBulbLists[i]), 1 + i / 2, 2 * (i % 2) + 1);
    }
    // Qt emits clicked for the user's clicks and not for a change made by code, so SetUpProbes has
    // to set the list's enabled state itself after it ticks the box.
    connect(pair, &QCheckBox::clicked, this,
            [this](bool on) { EnableItem(IDC_PAIRED_PROBE, on); });
    layout->addWidget(probes);
    AddSetListGroups(layout, "Humidity levels", "Level of the alarms", false);
}

// Defined here because the header only forward declares the parameter class, and unique_ptr needs
// the complete type to delete the working copy.
CAnalysisPropertyPageHumidityMaxMin::~CAnalysisPropertyPageHumidityMaxMin() = default;

// The base class holds the grid under a more general type. The unchecked cast relies on
// OnInitDialog handing over a CHumidityAlarmGrid and nothing else; before that the result is null.
CHumidityAlarmGrid* CAnalysisPropertyPageHumidityMaxMin::Grid() const
{
    return static_cast<CHumidityAlarmGrid*>(m_pAlarmGrid.get());
}

// Relies in the same way on the set grid handed to SetUpSetControls being a CThresholdGrid.
CThresholdGrid* CAnalysisPropertyPageHumidityMaxMin::GetLevelGrid() const
{
    return static_cast<CThresholdGrid*>(m_pSetGrid.get());
}

// A null analysis or one of another class also gives false, so the page then shows the paired
// probe instead of the four bulb lists.
bool CAnalysisPropertyPageHumidityMaxMin::IsWetAndDryBulb() const
{
    const auto* humidity = dynamic_cast<const CHumidityAnalysis*>(m_pAnalysis);
    return humidity != nullptr && humidity->GetWetAndDryBulb() != 0;
}

// The flag lives in the alarm grid and not on the page. OnInitDialog seeds it from the working
// copy, and StoreInRecipe writes it back as the alarms-per-level setting.
int CAnalysisPropertyPageHumidityMaxMin::IsCustomList() const
{
    return Grid() != nullptr ? Grid()->m_bCustomAlarms : 0;
}

void CAnalysisPropertyPageHumidityMaxMin::SetCustomList(int custom)
{
    if (Grid() != nullptr)
        Grid()->m_bCustomAlarms = custom;
}

void CAnalysisPropertyPageHumidityMaxMin::ResetFixedAlarms()
{
    // The default alarms of both kinds: the value alarms first.
    CMaximumMinimumAnalysisParameters values;
    // Fresh parameter objects come with default alarms, so nothing of the recipe is read here. The
    // two copy calls keep the order and flags used in OnInitDialog, which lays out a reset list
    // like a newly opened one.
    values.SetInstance(kHumidityInstance);
    CTimeAtMeasurementAnalysisParameters times;
    times.SetInstance(kHumidityInstance);
    values.CopyAlarmParametersTo(m_pWorkingCopy.get(), TRUE);
    times.CopyAlarmParametersTo(m_pWorkingCopy.get(), FALSE);
}

void CAnalysisPropertyPageHumidityMaxMin::GetGridColumns(int& check, int& type, int& probe) const
{
    check = Grid()->CheckCol();
    type = Grid()->TypeCol();
    probe = Grid()->ProbeCol();
}

void CAnalysisPropertyPageHumidityMaxMin::OnGridTypeChanged()
{
    // While the placeholder row is shown there is no level that an alarm type could refer to.
    if (!IsSetPlaceholderShown())
        Grid()->OnTypeChoiceChanged(SetRowCount());
}

void CAnalysisPropertyPageHumidityMaxMin::OnResultBoxClicked(int id)
{
    if (KeepOneResultBoxChecked(id))
        AfxMessageBox(IDS_LAST_HUMIDITY_RESULT, MB_ICONEXCLAMATION);
}

CAnalysisParameters* CAnalysisPropertyPageHumidityMaxMin::WorkingCopy() const
{
    return m_pWorkingCopy.get();
}

// Counts levels, not grid rows: header rows are taken off, and the placeholder row that stands for
// an empty list counts as 0.
int CAnalysisPropertyPageHumidityMaxMin::SetRowCount() const
{
    const CThresholdGrid* grid = GetLevelGrid();
    return grid != nullptr && !grid->IsPlaceholderShown()
               ? std::max(0, static_cast<int>(grid->GetRowCount()) - grid->m_nHeaderRows)
               : 0;
}

// A grid not yet created counts as showing the placeholder, so callers need no null test of their
// own before they work with rows.
bool CAnalysisPropertyPageHumidityMaxMin::IsSetPlaceholderShown() const
{
    return GetLevelGrid() == nullptr || GetLevelGrid()->IsPlaceholderShown();
}

int CAnalysisPropertyPageHumidityMaxMin::MaxSetCount() const
{
    // Without view options the limit is 200 levels.
    return m_pViewOptions != nullptr ? m_pViewOptions->m_limits[kThresholdLimitIndex] : 200;
}

void CAnalysisPropertyPageHumidityMaxMin::AddSetRow()
{
    GetLevelGrid()->AddLevelRow();
}

int CAnalysisPropertyPageHumidityMaxMin::DeleteSetRow()
{
    return GetLevelGrid()->DeleteCurrentLevel();
}

void CAnalysisPropertyPageHumidityMaxMin::SetAlarmSetChoices(int count)
{
    Grid()->SetLevelCount(count);
}

void CAnalysisPropertyPageHumidityMaxMin::EnableAlarmCells(bool on)
{
    Grid()->EnableGrid(on ? TRUE : FALSE);
}

void CAnalysisPropertyPageHumidityMaxMin::EnableSetGrid(bool on)
{
    GetLevelGrid()->m_bEditable = on ? 1 : 0;
    GetLevelGrid()->ApplyEnabledState(on ? TRUE : FALSE);
}

BOOL CAnalysisPropertyPageHumidityMaxMin::OnInitDialog()
{
    // The cast turns an object of another class into null, which ends below just like a missing
    // one.
    m_pHumidityParameters =
        dynamic_cast<CHumidityAnalysisParameters*>(FindContext(kHumidityPageType, kHumidityInstance));
    const CRecipe* recipe = m_pRun != nullptr && m_pRun->GetProcessFile() != nullptr
                                ? m_pRun->GetProcessFile()->GetRecipe()
                                : nullptr;
    if (recipe != nullptr) {
        m_pMaxMinParameters = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
            recipe->FindAnalysisParameters(CMaximumMinimumAnalysisParameters::kTypeCode, kHumidityInstance));
        m_pTimeAtParameters = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            recipe->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, kHumidityInstance));
    }
    // All three objects are needed, since the page reads and writes each of them. Leaving here
    // creates neither working copy nor grids.
    if (m_pHumidityParameters == nullptr || m_pMaxMinParameters == nullptr || m_pTimeAtParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        return FALSE;
    }
    // One list: the value alarms, then the time alarms.
    m_pWorkingCopy = std::make_unique<CTimeAtMeasurementAnalysisParameters>();
    // The copy starts as the time-at-level object and gets its merged alarms afterwards; copying
    // the whole object later would overwrite them. With two value alarms and three time alarms the
    // list has five entries, the first two being the value alarms.
    m_pWorkingCopy->CopyFrom(m_pTimeAtParameters);
    m_pMaxMinParameters->CopyAlarmParametersTo(m_pWorkingCopy.get(), TRUE);
    m_pTimeAtParameters->CopyAlarmParametersTo(m_pWorkingCopy.get(), FALSE);
    // The alarm grid is still missing here, so a data exchange started from this call ends at the
    // first test in DoDataExchange. The UpdateData call further down loads the zone once the grids
    // exist.
    CPropertyPage::OnInitDialog();
    LoadResultBoxes();

    auto levels = std::make_unique<CThresholdGrid>();
    kalvix::settings::CreateGridInPlace(this, levels.get(), "setGridPlace", IDC_LEVEL_GRID, m_pView);
    levels->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
    // The grid works directly on the page's working copy and does not own it. All these members
    // are set before FillLevels, so that the rows are built with them.
    levels->m_pLevels = m_pWorkingCopy.get();
    levels->m_pHumidityOptions = dynamic_cast<CHumidityAnalysisDisplayOptions*>(m_pDisplayOptions);
    levels->m_nMaxLevelRows = kShownLevelRows;
    levels->m_bEditable = m_pSheet->IsProcessFileEditable() ? 1 : 0;
    levels->m_bShowFlagColumns = 1;
    levels->m_bHumidityMode = 1;
    levels->FillLevels();

    auto grid = std::make_unique<CHumidityAlarmGrid>();
    grid->m_bCustomAlarms = m_pWorkingCopy->GetAlarmsPerLevel();
    // Both grids pass to the base class here, and the local pointers are empty afterwards; later
    // code reaches them through GetLevelGrid and Grid.
    SetUpSetControls(m_pHumidityParameters, std::move(levels), std::move(grid), m_pWorkingCopy.get(),
                     m_pTimeAtParameters->GetSelectedLevel());
    // The probe order matters only over runs that have a humidity probe.
    const bool overlays = m_pRun->CountRunsWithProbesOfType(kHumidityPageMeasurement, true) >= 2;
    EnableItem(IDC_SORT_BY_PROBE, overlays);
    EnableItem(IDC_SORT_BY_RUN, overlays);
    SetUpProbes();
    UpdateData(FALSE);
    if (QWidget* first = GetDlgItem(IDC_SORT_BY_PROBE))
        first->setFocus();
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

void CAnalysisPropertyPageHumidityMaxMin::SetUpProbes()
{
    const bool wetAndDry = IsWetAndDryBulb();
    for (int id : {int(IDC_PAIR_PROBE), int(IDC_PAIRED_PROBE)})
        ShowItem(id, !wetAndDry);
    for (int id : kBulbLists) {
        ShowItem(id, wetAndDry);
        ShowItem(id + 100, wetAndDry);
    }
    if (wetAndDry) {
        // OnOK tests the same flags value before it stores bulb probes, so lists that are closed
        // for this reason are not written either.
        const bool choosable = m_pAnalysis->GetFlags() == static_cast<unsigned>(-1) && m_pRun->GetProbeCount() >= 2;
        for (int i = 0; i < 4; ++i) {
            auto* list = GetDlgItemAs<QComboBox>(kBulbLists[i]);
            FillTemperatureProbes(list, m_pRun, [](int index) { return index; });
            list->addItem(QString::fromLatin1(kalvix::ui::LoadKitString(IDS_NO_PROBE_CHOICE).GetString()), -1);
            // SelectData picks the first probe when the stored index is not in the list, so the
            // result is compared and, if it differs, moved to the "no probe" item, which must
            // therefore be added last. With probes 0, 1 and 2 listed and 6 stored, item 0 is
            // picked first and item 3, with data -1, in the end.
            SelectData(list, m_pHumidityParameters->GetBulbProbe(i));
            if (list->currentData().toInt() != m_pHumidityParameters->GetBulbProbe(i))
                list->setCurrentIndex(list->count() - 1);
            list->setEnabled(choosable && m_bEditable);
        }
        return;
    }
    auto* paired = GetDlgItemAs<QComboBox>(IDC_PAIRED_PROBE);
    const CVekfile* run = m_pRun;
    FillTemperatureProbes(paired, run, [run](int index) { return run->GetProbeNumber(index); });
    SelectData(paired, m_pRun->GetHumidityCompanionProbe());
    // Pairing needs exactly one humidity probe in the run, and a run of the merged source type is
    // left out.
    const bool pairable = m_pRun->CountProbesOfType(kHumidityPageMeasurement) == 1
                          && m_pRun->GetSourceType() != kHumidityPageMergedSource;
    // Companion number 0 means that no probe is paired. The list's state is read from the box
    // afterwards, so the box must be set first.
    SetChecked(IDC_PAIR_PROBE, pairable && m_pRun->GetHumidityCompanionProbe() != 0);
    EnableItem(IDC_PAIR_PROBE, pairable);
    EnableItem(IDC_PAIRED_PROBE, IsChecked(IDC_PAIR_PROBE));
}

void CAnalysisPropertyPageHumidityMaxMin::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || !m_pWorkingCopy || !m_pAlarmGrid)
        return;
    ExchangeZoneNumber(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The grids are only validated here, and only on saving; OnOK moves their cells into the
    // working copy.
    DDV_Grid(pDX, m_pAlarmGrid.get());
    DDV_Grid(pDX, GetLevelGrid());
}

void CAnalysisPropertyPageHumidityMaxMin::SplitAlarmsBack()
{
    // Both lists are emptied before the split. That drops alarms deleted in the grid, and also
    // whatever StoreInRecipe's CopyFrom has just put into the time object.
    m_pMaxMinParameters->DeleteAlarmParameters();
    m_pTimeAtParameters->DeleteAlarmParameters();
    for (int i = 0; i < m_pWorkingCopy->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = m_pWorkingCopy->GetAlarmParameters(i);
        if (alarm == nullptr)
            continue;
        CAnalysisParameters* home = alarm->IsKindOf(RUNTIME_CLASS(CAlarmParametersTime))
                                        ? static_cast<CAnalysisParameters*>(m_pTimeAtParameters)
                                        : m_pMaxMinParameters;
        // A clone is added so that the recipe and the working copy never share one alarm object.
        home->AddAlarmParameters(alarm->Clone());
    }
}

void CAnalysisPropertyPageHumidityMaxMin::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pOven == nullptr || m_pHumidityParameters == nullptr
        || !m_pWorkingCopy || m_pDisplayOptions == nullptr)
        return;
    // Display choices are stored before the test for a locked process file, so they can be changed
    // on a locked one too.
    StoreResultBoxes();
    StoreSortOrder();
    // The paired probe is the run's own (the box stays open on a locked
    // process file): written here, not on every page switch, so that Cancel
    // keeps it.
    if (!IsWetAndDryBulb())
        m_pRun->SetHumidityCompanionProbe(
            IsChecked(IDC_PAIR_PROBE) ? SelectedData(GetDlgItemAs<QComboBox>(IDC_PAIRED_PROBE), 0) : 0);
    // A process file locked by a password keeps its parameters, the bulb
    // probes and the zone calculation included.
    if (!m_bEditable)
        return;
    // Both grids must store first, because WriteBack takes levels and alarms from the working copy
    // and not from the cells.
    GetLevelGrid()->StoreLevels();
    m_pAlarmGrid->StoreGrid();
    const int custom = IsCustomList();
    bool bulbProbesChanged = false;
    if (IsWetAndDryBulb() && m_pAnalysis->GetFlags() == static_cast<unsigned>(-1))
        for (int i = 0; i < 4; ++i) {
            const int probe = SelectedData(GetDlgItemAs<QComboBox>(kBulbLists[i]), -1);
            // The comparison has to come before SetBulbProbe, after which old and new would be
            // equal. One differing list is enough to set the flag for good.
            bulbProbesChanged = bulbProbesChanged || probe != m_pHumidityParameters->GetBulbProbe(i);
            m_pHumidityParameters->SetBulbProbe(i, probe);
        }
    WriteBack(bulbProbesChanged, custom);
}

void CAnalysisPropertyPageHumidityMaxMin::WriteBack(bool bulbProbesChanged, int custom)
{
    // A live run's check compares each kind of alarm with its own object;
    // with other bulb probes it builds its humidity checks afresh instead,
    // once the recipe holds the new alarms.
    if (bulbProbesChanged && m_pRun->IsRealTime()) {
        // This path tells no single alarm changes, so the recipe can be written straight away.
        StoreInRecipe(custom);
        kalvix::settings::RebuildLiveChecks(m_pView, m_pRun,
                                            {CRunCheck::typeHumidityMaximum, CRunCheck::typeHumidityTimeAt});
        return;
    }
    CMaximumMinimumAnalysisParameters values;
    CTimeAtMeasurementAnalysisParameters times;
    // New parameter objects already hold default alarms, which would otherwise be passed on as if
    // the user had set them.
    values.DeleteAlarmParameters();
    times.DeleteAlarmParameters();
    for (int i = 0; i < m_pWorkingCopy->GetAlarmParametersCount(); ++i)
        if (const CAlarmParameters* alarm = m_pWorkingCopy->GetAlarmParameters(i))
            (alarm->IsKindOf(RUNTIME_CLASS(CAlarmParametersTime)) ? static_cast<CAnalysisParameters&>(times)
                                                                   : values)
                .AddAlarmParameters(alarm->Clone());
    // Both calls receive the recipe's object and the new alarms side by side, so StoreInRecipe may
    // only run after them; earlier, old and new would be the same.
    kalvix::settings::TellLiveAlarmChecks(m_pView, m_pRun, m_pMaxMinParameters, &values, {{1, 12}});
    kalvix::settings::TellLiveAlarmChecks(m_pView, m_pRun, m_pTimeAtParameters, &times, {{1, 13}});
    StoreInRecipe(custom);
}

void CAnalysisPropertyPageHumidityMaxMin::StoreInRecipe(int custom)
{
    // Replaces the whole time object, so the selected level, the per-level flag and the split of
    // the alarms have to follow it.
    m_pTimeAtParameters->CopyFrom(m_pWorkingCopy.get());
    // With alarms per level no single level is selected and -1 is stored; otherwise the level
    // chosen in the list is.
    m_pTimeAtParameters->SetSelectedLevel(custom ? -1 : SelectedSet());
    m_pTimeAtParameters->SetAlarmsPerLevel(custom);
    SplitAlarmsBack();
    StoreZoneChoice(m_pHumidityParameters);
    // The humidity object takes the zone choice first and the other two copy it, so that all three
    // cover the same part of the run.
    m_pMaxMinParameters->SetZoneCalculation(m_pHumidityParameters->GetZoneCalculation());
    m_pTimeAtParameters->SetZoneCalculation(m_pHumidityParameters->GetZoneCalculation());
}
