/*
 * Lets the user edit how a wave-solder run is evaluated: result columns, probe order, slope time,
 * rise window, alarms, and either pallet data or a contact level with a probe choice. HasPallet()
 * decides between those last two, from the constructor through to OnOK. OnInitDialog loads the
 * alarms and probe flags into a working copy and the single values into page members;
 * DoDataExchange moves the members to and from the edits and validates them. OnOK writes the copy
 * and the members to the recipe parameters, while the probe distance and probe layout go to the
 * run itself. Display options are stored even when the rest is locked.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_wave_solder.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis_property_page_wave_solder {

using WavePage = CAnalysisPropertyPageWaveSolder;
using WaveOptions = CWaveSolderAnalysisDisplayOptions;

constexpr short kWaveSolderPageType = 23;
// Limits of the slope time in milliseconds: 50 ms up to 604800000 ms, which is seven days.
constexpr long long kWaveShortestSlopeMs = 50;
constexpr long long kWaveLongestSlopeMs = 604800000;
// Limits in millimetres for the probe distance, which is asked for with a pallet.
constexpr double kShortestProbeDistanceMm = 100.0;
constexpr double kLongestProbeDistanceMm = 2000.0;
// Largest number of flags that OnProbeList takes over from the probe list.
constexpr int kWaveProbeListLimit = 408;
constexpr UINT IDS_WAVE_WINDOW_ORDER = 33875;
constexpr UINT IDS_PALLET_PROBES_SMALL = 33652;
constexpr UINT IDS_PALLET_PROBES_LARGE = 33697;
// Pallets of more than six temperature probes take the second orientation.
constexpr int kPalletSixProbes = 6;

// The result columns; the last, the wave temperature difference, only
// without a pallet.
constexpr CLimitSettingsPage::SResultBox kWaveBoxes[] = {
    {WavePage::IDC_SHOW_PRE_HEAT, "Pre-heat", ~0u, WaveOptions::kShowPreHeat},
    {WavePage::IDC_SHOW_MAX_SLOPE, "Maximum slope", ~0u, WaveOptions::kShowMaxSlope},
    {WavePage::IDC_SHOW_MEAN_SLOPE, "Mean slope", ~0u, WaveOptions::kShowMeanSlope},
    {WavePage::IDC_SHOW_PEAK, "Peak temperature", ~0u, WaveOptions::kShowPeakTemp},
    {WavePage::IDC_SHOW_DELTA_T, "Temperature difference", ~0u, WaveOptions::kShowDeltaT},
    {WavePage::IDC_SHOW_RISE_TIME, "Rise time", ~0u, WaveOptions::kShowRiseTime},
    {WavePage::IDC_SHOW_PCB_PEAK, "Board peak", ~0u, WaveOptions::kShowPCBPeak},
    {WavePage::IDC_SHOW_MAIN_WAVE, "Main wave", ~0u, WaveOptions::kShowMainWave},
    {WavePage::IDC_SHOW_CHIP_WAVE, "Chip wave", ~0u, WaveOptions::kShowChipWave},
    {WavePage::IDC_SHOW_CONTACT_TIME, "Contact time", ~0u, WaveOptions::kShowContactTime},
    {WavePage::IDC_SHOW_CONTACT_LENGTH, "Contact length", ~0u, WaveOptions::kShowContactLength},
    {WavePage::IDC_SHOW_PARALLELISM, "Parallelism", ~0u, WaveOptions::kShowParallelism},
    {WavePage::IDC_SHOW_TOTAL_CONTACT, "Total contact time", ~0u, WaveOptions::kShowTotalContactTime},
    {WavePage::IDC_SHOW_LINE_SPEED, "Line speed", ~0u, WaveOptions::kShowLineSpeed},
    {WavePage::IDC_SHOW_WAVE_DELTA_T, "Wave temperature difference", ~0u, WaveOptions::kShowWaveDeltaT},
};

// An edit with its unit text, on one row of a form.
QHBoxLayout* WaveEditRow(CPropertyPage* page, int editId, int unitId)
{
    // The row has no parent yet; the caller hands it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addWidget(page->AddControl(new QLineEdit, editId));
    row->addWidget(page->AddControl(new QLabel, unitId));
    return row;
}

} // namespace analysis_property_page_wave_solder

using namespace analysis_property_page_wave_solder;

// Only builds the controls. Recipe and run are looked up in OnInitDialog, so values and enabled
// states are set there.
CAnalysisPropertyPageWaveSolder::CAnalysisPropertyPageWaveSolder(CAnalysis* analysis, UINT templateId, int layout,
                                                                 const CProbeColors* colours)
    : CLimitSettingsPage(templateId, analysis, {IDC_SORT_BY_PROBE, IDC_SORT_BY_RUN, 0, 0, 0, 0, IDC_ALARM_GRID}),
      m_nLayout(layout), m_pColours(colours)
{
    SetCaption("Wave solder");
    auto* layoutBox = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QGridLayout* resultLayout = nullptr;
    int allRow = 0;
    const std::span<const SResultBox> boxes(kWaveBoxes);
    // Dropping the last of the 15 boxes leaves 14 with a pallet, so the wave temperature
    // difference must stay at the end of kWaveBoxes.
    top->addWidget(MakeResultGroup(HasPallet() ? boxes.first(boxes.size() - 1) : boxes, 0, &resultLayout, &allRow));
    auto* all = new QPushButton(QStringLiteral("Show all"));
    // MakeResultGroup hands back its grid and the row for this button through the two pointers.
    resultLayout->addWidget(AddControl(all, IDC_CHECK_ALL), allRow, 0);
    connect(all, &QPushButton::clicked, this, [this] { OnCheckAll(); });

    auto* right = new QVBoxLayout;
    right->addWidget(MakeSortGroup());
    auto* values = new QGroupBox(QStringLiteral("Calculation"));
    auto* form = new QGridLayout(values);
    form->addWidget(new QLabel(QStringLiteral("Slope time")), 0, 0);
    form->addLayout(WaveEditRow(this, IDC_SLOPE_TIME, IDC_TIME_UNIT), 0, 1);
    auto* window = new QCheckBox(QStringLiteral("Rise between"));
    form->addWidget(AddControl(window, IDC_WINDOW), 1, 0);
    form->addLayout(WaveEditRow(this, IDC_WINDOW_LOW, IDC_LOW_UNIT), 1, 1);
    form->addWidget(new QLabel(QStringLiteral("and")), 2, 0);
    form->addLayout(WaveEditRow(this, IDC_WINDOW_HIGH, IDC_HIGH_UNIT), 2, 1);
    // clicked comes from the user and not from setting the box in code, which is why OnInitDialog
    // sets the enabled state of both edits itself.
    connect(window, &QCheckBox::clicked, this, [this] {
        EnableItem(IDC_WINDOW_LOW, IsChecked(IDC_WINDOW));
        EnableItem(IDC_WINDOW_HIGH, IsChecked(IDC_WINDOW));
    });
    if (HasPallet()) {
        form->addWidget(new QLabel(QStringLiteral("Probe distance")), 3, 0);
        form->addLayout(WaveEditRow(this, IDC_PROBE_DISTANCE, IDC_LENGTH_UNIT), 3, 1);
        form->addWidget(AddControl(new QCheckBox(QStringLiteral("Pallet")), IDC_PALLET), 4, 0, 1, 2);
        auto* first = new QRadioButton(QStringLiteral("Speed probes at the front"));
        auto* second = new QRadioButton(QStringLiteral("Speed probes at the back"));
        form->addWidget(AddControl(first, IDC_ORIENTATION_0), 5, 0, 1, 2);
        form->addWidget(AddControl(second, IDC_ORIENTATION_1), 6, 0, 1, 2);
        // This text is also the template: OnInitDialog reads it back, and ShowPalletProbeText
        // fills %1 with the speed probe and %2 with the sentence on the other two probes.
        auto* text = new QLabel(QStringLiteral("%2 Probe %1 measures the conveyor speed."));
        text->setWordWrap(true);
        form->addWidget(AddControl(text, IDC_PALLET_PROBES), 7, 0, 1, 2);
        for (QRadioButton* radio : {first, second})
            connect(radio, &QRadioButton::clicked, this, [this] { ShowPalletProbeText(); });
    } else {
        auto* level = new QCheckBox(QStringLiteral("Contact above"));
        form->addWidget(AddControl(level, IDC_CONTACT_LEVEL_ON), 3, 0);
        form->addLayout(WaveEditRow(this, IDC_CONTACT_LEVEL, IDC_CONTACT_UNIT), 3, 1);
        connect(level, &QCheckBox::clicked, this,
                [this] { EnableItem(IDC_CONTACT_LEVEL, IsChecked(IDC_CONTACT_LEVEL_ON)); });
    }
    right->addWidget(values);
    top->addLayout(right);
    layoutBox->addLayout(top);
    // The probe buttons exist only without a pallet; OnOK reads m_pBank under the same condition.
    if (!HasPallet()) {
        layoutBox->addLayout(kalvix::settings::MakeProbeBankRow(this, IDC_PROBE_PLACE, IDC_PROBE_LIST, "Probes...", 24,
                                                                [this] { OnProbeList(); }));
    }
    layoutBox->addWidget(MakeAlarmGroup(), 1);
    layoutBox->addWidget(MakeReadOnlyNote());
}

CAnalysisPropertyPageWaveSolder::~CAnalysisPropertyPageWaveSolder() = default;

CWaveSolderAlarmGrid* CAnalysisPropertyPageWaveSolder::Grid() const
{
    // The cast holds because OnInitDialog hands SetUpLimitControls a CWaveSolderAlarmGrid. Before
    // that the result is null.
    return static_cast<CWaveSolderAlarmGrid*>(m_pAlarmGrid.get());
}

int CAnalysisPropertyPageWaveSolder::IsCustomList() const
{
    // Answers 0 until the grid exists. The switch lives in the grid while the page is open and
    // reaches the recipe in OnOK.
    return m_pAlarmGrid ? Grid()->m_bCustomAlarms : 0;
}

void CAnalysisPropertyPageWaveSolder::SetCustomList(int custom)
{
    // Needs the grid, unlike IsCustomList, which also answers without one.
    Grid()->m_bCustomAlarms = custom;
}

void CAnalysisPropertyPageWaveSolder::GetGridColumns(int& check, int& type, int& probe) const
{
    check = 1;
    type = 2;
    // The probe column is asked of the grid, while the other two are fixed.
    probe = Grid()->ProbeCol();
}

void CAnalysisPropertyPageWaveSolder::ResetFixedAlarms()
{
    // The free list gives way to the default alarms of the alarm set.
    CWaveSolderAnalysisParameters defaults;
    // The defaults depend on the oven type and the probe count, so the copy's type code and the
    // grid's count are passed in. They are built in a temporary object and gathered into the
    // working copy; the recipe stays as it is until OnOK.
    defaults.ResetAlarmParameters(nullptr, m_pWorkingCopy->m_nOvenTypeCode, m_pAlarmGrid->m_nProbeCount);
    defaults.GatherAlarmParameters(m_pWorkingCopy.get());
}

// Gives zero-based indices: c is the probe that measures the speed, a and b are the two named in
// the other sentence. Orientation 1 counts a and c from the end: with n = 8, a = 6, b = 3 and c =
// 7, shown as probes 7, 4 and 8.
void CAnalysisPropertyPageWaveSolder::GetPalletProbeIndices(int orientation, int n, int& a, int& b, int& c)
{
    if (orientation == 1) {
        a = n - 2;
        b = 3;
        c = n - 1;
        return;
    }
    // Orientation 0 has places for six probes alone: a = 5, b = 3, c = 4. For another count all
    // three are 0, so the text would name probe 1 throughout.
    const bool six = n == kPalletSixProbes;
    a = six ? 5 : 0;
    b = six ? 3 : 0;
    c = six ? 4 : 0;
}

BOOL CAnalysisPropertyPageWaveSolder::OnInitDialog()
{
    // Null when the context found is not a wave-solder one; the page then shows the display
    // options and disables the rest.
    m_pRecipeParameters = dynamic_cast<CWaveSolderAnalysisParameters*>(FindContext(kWaveSolderPageType));
    CPropertyPage::OnInitDialog();
    if (m_pView == nullptr || m_pFormatter == nullptr || m_pViewOptions == nullptr || m_pColours == nullptr
        || m_pRun == nullptr || m_pDisplayOptions == nullptr)
        return FALSE;
    // The result columns and the probe order are the analysis's own: shown
    // (and written back on OK) whether or not the recipe holds wave-solder
    // parameters.
    for (const SResultBox& box : m_resultBoxes)
        SetChecked(box.id, m_pDisplayOptions->GetSwitch(box.option) != 0);
    // These two derive enabled states from the check marks, so they must follow the loop that sets
    // them.
    UpdatePreHeatBoxes();
    UpdateWaveBoxes();
    LoadSortOrder();
    // Tells OnOK that the boxes and the sort order show the analysis's real options. Storing them
    // without this would overwrite the options with whatever the controls happened to hold.
    m_bDisplayOptionsShown = 1;
    if (m_pRecipeParameters == nullptr) {
        // Nothing of the recipe to edit.
        for (int id : {int(IDC_SLOPE_TIME), int(IDC_WINDOW), int(IDC_WINDOW_LOW), int(IDC_WINDOW_HIGH),
                       int(IDC_CONTACT_LEVEL_ON), int(IDC_CONTACT_LEVEL), int(IDC_PROBE_LIST), int(IDC_PROBE_DISTANCE),
                       int(IDC_PALLET), int(IDC_ORIENTATION_0), int(IDC_ORIENTATION_1), IDC_LIMIT_ADVANCED_ALARMS,
                       IDC_LIMIT_ADD_ALARM, IDC_LIMIT_DELETE_ALARM})
            EnableItem(id, false);
        return FALSE;
    }

    // The counts over the run's own probes, its traces shown for the moment.
    m_bBaseRunWasShown = m_pRun->m_bShowBaseRun;
    // The flag belongs to the run and is put back near the end of this method. A return added in
    // between would leave the run changed for its other users.
    m_pRun->m_bShowBaseRun = 1;
    m_nProbeCount = m_pRun->GetProbeCount(false, false, true);
    m_nTemperatureProbes = m_pRun->CountProbesOfType(0, false, false, true);

    m_pWorkingCopy = std::make_unique<CWaveSolderAnalysisParameters>();
    // The type code is needed in the copy by ResetFixedAlarms, and the switch sets the grid's
    // starting mode below.
    m_pWorkingCopy->m_nAlarmEditorSwitch = m_pRecipeParameters->m_nAlarmEditorSwitch;
    m_pWorkingCopy->m_nOvenTypeCode = m_pRecipeParameters->m_nOvenTypeCode;
    m_pRecipeParameters->GatherAlarmParameters(m_pWorkingCopy.get());
    // Slope time, window and contact level are kept in page members, not in the working copy.
    // UpdateData(FALSE) at the end puts them into the edits.
    m_slopeTimeMs = m_pRecipeParameters->m_slope.GetSlopePeriod().GetMilliseconds();
    // With no range stored, the window members keep their initial values.
    if (const CRiseFallRange* range = m_pRecipeParameters->m_rise.GetRange(0)) {
        m_windowLow = CDegreesC(range->GetLow(), kUnitCelsius);
        m_windowHigh = CDegreesC(range->GetHigh(), kUnitCelsius);
    }
    if (m_pRecipeParameters->m_level.GetLevelCount() > 0)
        m_contactLevel = CDegreesC(m_pRecipeParameters->m_level.GetLevel(0), kUnitCelsius);
    // Check boxes take no part in DoDataExchange's loading pass, so they are set directly here.
    SetChecked(IDC_WINDOW, m_pRecipeParameters->m_nRiseTimeSwitch != 0);

    if (HasPallet()) {
        // The distance is a property of the run, not of the recipe, and OnOK writes it back there.
        m_probeDistanceMm = m_pRun->m_nSpeedProbeDistance;
        SetChecked(IDC_PALLET, m_pRecipeParameters->m_nContactOption != 0);
        // More than six temperature probes force the second orientation whatever the run has
        // stored: a run with 8 probes and layout 0 still opens with the second button checked.
        const bool second = m_pRun->m_nWaveProbeLayout == 1 || m_nTemperatureProbes > kPalletSixProbes;
        SetChecked(IDC_ORIENTATION_0, !second);
        SetChecked(IDC_ORIENTATION_1, second);
        // Must be read before ShowPalletProbeText replaces the label: once numbers are inserted,
        // the placeholders are gone and a later change of orientation could not be shown.
        m_strProbeTextTemplate = kalvix::ui::GetControlText(GetDlgItem(IDC_PALLET_PROBES));
    } else {
        // The flags are appended in probe order, so index i means the same probe in both objects.
        for (int i = 0; i < m_pRecipeParameters->GetProbeInclusionCount(); ++i)
            m_pWorkingCopy->AddProbeInclusion(m_pRecipeParameters->IsProbeIncluded(i));
        SetChecked(IDC_CONTACT_LEVEL_ON, m_pRecipeParameters->m_nLevelSwitch != 0);
    }

    auto grid = std::make_unique<CWaveSolderAlarmGrid>();
    // Mode and kind are set before the grid is handed over. The move leaves the local pointer
    // empty, so later code goes through Grid().
    grid->m_bCustomAlarms = m_pWorkingCopy->m_nAlarmEditorSwitch;
    grid->m_nRecipeKind = m_nLayout;
    SetUpLimitControls(m_pRecipeParameters, std::move(grid), m_pWorkingCopy.get(), 13);
    Grid()->EnableGrid(m_bEditable);

    EnableItem(IDC_SLOPE_TIME, m_bEditable);
    EnableItem(IDC_WINDOW, m_bEditable);
    // The two window edits follow their check box as well as the lock, matching what the click
    // handler does later.
    EnableItem(IDC_WINDOW_LOW, m_bEditable && IsChecked(IDC_WINDOW));
    EnableItem(IDC_WINDOW_HIGH, m_bEditable && IsChecked(IDC_WINDOW));
    if (HasPallet()) {
        for (int id : {int(IDC_PROBE_DISTANCE), int(IDC_PALLET), int(IDC_ORIENTATION_1)})
            EnableItem(id, m_bEditable);
        // Disabled above six temperature probes; OnOK relies on this state and skips a disabled
        // button.
        EnableItem(IDC_ORIENTATION_0, m_bEditable && m_nTemperatureProbes <= kPalletSixProbes);
        ShowPalletProbeText();
    } else {
        EnableItem(IDC_CONTACT_LEVEL_ON, m_bEditable);
        EnableItem(IDC_CONTACT_LEVEL, m_bEditable && IsChecked(IDC_CONTACT_LEVEL_ON));
        MakeProbeButtons();
    }
    // Restored after MakeProbeButtons, which builds its buttons while the run's own traces are
    // still shown.
    m_pRun->m_bShowBaseRun = m_bBaseRunWasShown;
    // The working copy exists by now, so this pass gets beyond the early return in DoDataExchange
    // and fills the units and edits.
    UpdateData(FALSE);
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return FALSE;
}

void CAnalysisPropertyPageWaveSolder::MakeProbeButtons()
{
    // The run's own probes: those of overlaid runs take no part.
    m_pBank = kalvix::settings::MakeProbeButtonBank(this, IDC_PROBE_BANK, IDC_PROBE_PLACE, m_pRun, m_pColours,
                                                    IDC_FIRST_PROBE_BUTTON, m_nProbeCount, kMaxProbeButtons);
    // A plain pointer is captured, so the lambda reads the copy's flags without touching its
    // ownership.
    const CWaveSolderAnalysisParameters* copy = m_pWorkingCopy.get();
    kalvix::settings::SetProbeButtonStates(m_pBank, m_pRun, [copy](int i) { return copy->IsProbeIncluded(i) != 0; },
                                           m_bEditable != 0);
    // The list is offered when the run has more probes than the bank can show as buttons.
    ShowItem(IDC_PROBE_LIST, m_nProbeCount > kMaxProbeButtons);
    // m_pRun->m_bShowBaseRun is forced to 1 at this point, so the saved value is the one to test.
    EnableItem(IDC_PROBE_LIST, m_bEditable && m_bBaseRunWasShown);
}

void CAnalysisPropertyPageWaveSolder::OnProbeList()
{
    if (!m_pWorkingCopy || m_pBank == nullptr || m_pSheet == nullptr)
        return;
    std::vector<int> selection;
    const CWaveSolderAnalysisParameters* copy = m_pWorkingCopy.get();
    if (!kalvix::settings::ChooseProbesInList(m_pBank, m_pRun, m_pColours, m_pSheet->GetHelpUtility(), m_nProbeCount,
                                              kWaveProbeListLimit, m_bEditable,
                                              [copy](int i) { return copy->IsProbeIncluded(i); }, selection))
        return;
    // The old flags are reset first and the selection is appended in probe order. Entries past
    // kWaveProbeListLimit are dropped.
    m_pWorkingCopy->ResetProbeInclusion(0, 1);
    for (size_t i = 0; i < selection.size() && i < static_cast<size_t>(kWaveProbeListLimit); ++i)
        m_pWorkingCopy->AddProbeInclusion(selection[i] != 0 ? 1 : 0);
    // The buttons must follow the new flags, because OnOK reads the buttons back and would
    // otherwise undo the list's choice for each probe that has one.
    kalvix::settings::SetProbeButtonStates(m_pBank, m_pRun, [copy](int i) { return copy->IsProbeIncluded(i) != 0; },
                                           true);
}

// Only enables or disables the dependent columns. Their check marks stay, so switching pre-heat
// off and on again brings back the earlier selection.
void CAnalysisPropertyPageWaveSolder::UpdatePreHeatBoxes()
{
    const bool on = IsChecked(IDC_SHOW_PRE_HEAT);
    for (int id : {int(IDC_SHOW_MAX_SLOPE), int(IDC_SHOW_MEAN_SLOPE), int(IDC_SHOW_PEAK), int(IDC_SHOW_DELTA_T),
                   int(IDC_SHOW_RISE_TIME)})
        EnableItem(id, on);
}

void CAnalysisPropertyPageWaveSolder::UpdateWaveBoxes()
{
    // Either wave is enough for the contact columns, whereas the total contact time needs both.
    const bool on = IsChecked(IDC_SHOW_MAIN_WAVE) || IsChecked(IDC_SHOW_CHIP_WAVE);
    for (int id : {int(IDC_SHOW_CONTACT_TIME), int(IDC_SHOW_CONTACT_LENGTH), int(IDC_SHOW_PARALLELISM),
                   int(IDC_SHOW_WAVE_DELTA_T)})
        EnableItem(id, on);
    // Comes last because it reads the enabled state of the contact-time box set in the loop above.
    UpdateTotalContactBox();
}

void CAnalysisPropertyPageWaveSolder::UpdateTotalContactBox()
{
    // A disabled contact-time box counts as checked.
    const QWidget* contact = GetDlgItem(IDC_SHOW_CONTACT_TIME);
    const bool contactOn = IsChecked(IDC_SHOW_CONTACT_TIME) || (contact != nullptr && !contact->isEnabled());
    // Main wave, chip wave and contact time all checked enables the total; clearing the main wave
    // alone disables it, even though the contact-time box stays enabled for the chip wave.
    EnableItem(IDC_SHOW_TOTAL_CONTACT, IsChecked(IDC_SHOW_MAIN_WAVE) && IsChecked(IDC_SHOW_CHIP_WAVE) && contactOn);
}

void CAnalysisPropertyPageWaveSolder::OnResultBoxClicked(int id)
{
    switch (id) {
    case IDC_SHOW_PRE_HEAT:
        UpdatePreHeatBoxes();
        return;
    case IDC_SHOW_MAIN_WAVE:
    case IDC_SHOW_CHIP_WAVE:
        UpdateWaveBoxes();
        return;
    case IDC_SHOW_CONTACT_TIME:
    case IDC_SHOW_CONTACT_LENGTH:
    case IDC_SHOW_PARALLELISM:
    case IDC_SHOW_WAVE_DELTA_T: {
        // One contact column stays: with a pallet one of time, length and
        // parallelism, without one of time and the wave difference.
        const std::initializer_list<int> pallet = {IDC_SHOW_CONTACT_TIME, IDC_SHOW_CONTACT_LENGTH,
                                                   IDC_SHOW_PARALLELISM};
        const std::initializer_list<int> noPallet = {IDC_SHOW_CONTACT_TIME, IDC_SHOW_WAVE_DELTA_T};
        const std::initializer_list<int>& kept = HasPallet() ? pallet : noPallet;
        // The clicked box already has its new state here. If that leaves its group empty, the box
        // is checked again: with a pallet and only the contact time on, clearing it has no effect.
        // A box outside the group, such as the contact length without a pallet, can be cleared
        // freely.
        if (std::find(kept.begin(), kept.end(), id) != kept.end()
            && std::none_of(kept.begin(), kept.end(), [this](int box) { return IsChecked(box); }))
            SetChecked(id, true);
        // Runs after the possible re-check so that the total contact box sees the final state.
        if (id == IDC_SHOW_CONTACT_TIME)
            UpdateTotalContactBox();
        return;
    }
    default:
        return;
    }
}

void CAnalysisPropertyPageWaveSolder::OnCheckAll()
{
    // m_resultBoxes holds the boxes of this page's variant, so the difference column left out with
    // a pallet is not touched.
    for (const SResultBox& box : m_resultBoxes)
        SetChecked(box.id, true);
    // Boxes disabled while their parent column was off become usable again now that the parents
    // are checked.
    UpdatePreHeatBoxes();
    UpdateWaveBoxes();
}

void CAnalysisPropertyPageWaveSolder::ShowPalletProbeText()
{
    const int orientation = IsChecked(IDC_ORIENTATION_1) ? 1 : 0;
    int a = 0;
    int b = 0;
    int c = 0;
    // With 8 temperature probes and the second button checked, the indices are 6, 3 and 7; the
    // text then names probes 4 and 7 and gives probe 8 as the speed probe.
    GetPalletProbeIndices(orientation, m_nTemperatureProbes, a, b, c);
    CString first;
    CString second;
    CString third;
    // Probes are numbered from 1 on screen and from 0 in the indices.
    first.Format("%d", a + 1);
    second.Format("%d", b + 1);
    third.Format("%d", c + 1);
    CString edges;
    // b goes in before a, so that for six or more probes the lower number is named first, for
    // example 4 and then 6.
    AfxFormatString2(edges, m_nTemperatureProbes <= kPalletSixProbes ? IDS_PALLET_PROBES_SMALL : IDS_PALLET_PROBES_LARGE,
                     second.GetString(), first.GetString());
    // The array order fixes the placeholders: the speed probe is %1 and the finished sentence is
    // %2.
    const CString inserts[] = {third, edges};
    kalvix::ui::SetControlText(GetDlgItem(IDC_PALLET_PROBES), FormatInserts(m_strProbeTextTemplate, inserts, 2));
}

void CAnalysisPropertyPageWaveSolder::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Without a working copy there is nothing of the recipe to show or check; this is also the
    // state of a page whose recipe holds no wave-solder parameters.
    if (m_pFormatter == nullptr || !m_pWorkingCopy)
        return;
    CExchangeFormatterScope scope(m_pFormatter);
    if (!pDX->m_bSaveAndValidate) {
        // Units are written with the values in the loading pass, so label and number come from the
        // same formatter.
        const CString timeUnit = TimeUnitLabel(*m_pFormatter).c_str();
        const CString temperatureUnit = m_pFormatter->GetTemperatureUnitText().c_str();
        kalvix::ui::SetControlText(GetDlgItem(IDC_TIME_UNIT), timeUnit);
        for (int id : {int(IDC_LOW_UNIT), int(IDC_HIGH_UNIT), int(IDC_CONTACT_UNIT)})
            kalvix::ui::SetControlText(GetDlgItem(id), temperatureUnit);
        kalvix::ui::SetControlText(GetDlgItem(IDC_LENGTH_UNIT), m_pFormatter->GetLengthUnitText().c_str());
        CUnitsExchange::DDX_Time(pDX, IDC_SLOPE_TIME, m_slopeTimeMs);
        CUnitsExchange::DDX_Temperature(pDX, IDC_WINDOW_LOW, m_windowLow);
        CUnitsExchange::DDX_Temperature(pDX, IDC_WINDOW_HIGH, m_windowHigh);
        if (HasPallet())
            CUnitsExchange::DDX_Length(pDX, IDC_PROBE_DISTANCE, m_probeDistanceMm, false, 0, false, 0, true);
        else
            CUnitsExchange::DDX_Temperature(pDX, IDC_CONTACT_LEVEL, m_contactLevel);
        return;
    }
    // A locked page is not validated, so a stored value outside the limits cannot keep the sheet
    // from closing.
    if (!m_bEditable)
        return;
    CUnitsExchange::DDX_Time(pDX, IDC_SLOPE_TIME, m_slopeTimeMs);
    // A range check belongs right after the exchange of its own field, so that a failure points to
    // that edit.
    CUnitsExchange::DDV_Time(pDX, m_slopeTimeMs, CMilliseconds(kWaveShortestSlopeMs), CMilliseconds(kWaveLongestSlopeMs));
    // With the box cleared the two edits are not read, so what they hold cannot block OK.
    if (IsChecked(IDC_WINDOW)) {
        // Both limits are read into locals, and the members change together below, after the order
        // has been checked.
        CDegreesC low = m_windowLow;
        CDegreesC high = m_windowHigh;
        CUnitsExchange::DDX_Temperature(pDX, IDC_WINDOW_LOW, low);
        kalvix::settings::ValidateProductTemperature(pDX, m_pFormatter, low.GetCelsius());
        CUnitsExchange::DDX_Temperature(pDX, IDC_WINDOW_HIGH, high);
        kalvix::settings::ValidateProductTemperature(pDX, m_pFormatter, high.GetCelsius());
        // Equal limits are refused too: 150 to 150 fails, 150 to 151 passes.
        if (high.GetCelsius() <= low.GetCelsius()) {
            AfxMessageBox(IDS_WAVE_WINDOW_ORDER, MB_ICONEXCLAMATION);
            // Names the edit that gets the focus back when the exchange fails.
            pDX->PrepareEditCtrl(IDC_WINDOW_HIGH);
            pDX->Fail();
            return;
        }
        m_windowLow = low;
        m_windowHigh = high;
    }
    // As with the window, the level is read and checked only while its box is on.
    if (!HasPallet() && IsChecked(IDC_CONTACT_LEVEL_ON)) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_CONTACT_LEVEL, m_contactLevel);
        kalvix::settings::ValidateProductTemperature(pDX, m_pFormatter, m_contactLevel.GetCelsius());
    }
    if (HasPallet()) {
        CUnitsExchange::DDX_Length(pDX, IDC_PROBE_DISTANCE, m_probeDistanceMm, false, 0, false, 0, true);
        CUnitsExchange::DDV_Length(pDX, m_probeDistanceMm, CMillimeters(kShortestProbeDistanceMm, kLengthMillimeters),
                                   CMillimeters(kLongestProbeDistanceMm, kLengthMillimeters), false, 0, false, 0, true);
    }
    // The grid is checked after the single fields, so an error in one of those is reported first.
    if (m_pAlarmGrid)
        DDV_Grid(pDX, m_pAlarmGrid.get());
}

void CAnalysisPropertyPageWaveSolder::OnOK()
{
    // Without the options having been loaded, the controls say nothing about the analysis and must
    // not be stored.
    if (m_pRun == nullptr || m_pDisplayOptions == nullptr || !m_bDisplayOptionsShown)
        return;
    const bool editable = m_bEditable && m_pAlarmGrid && m_pWorkingCopy && m_pRecipeParameters != nullptr;
    if (editable) {
        // Takes pending grid edits into the working copy, which DistributeAlarmParameters hands on
        // to the recipe further down; the order of the two matters.
        m_pAlarmGrid->StoreGrid();
        if (!HasPallet()) {
            for (int i = 0; i < m_pBank->GetButtonCount(); ++i) {
                // SetProbeIncluded needs an existing entry, so missing ones are added as included.
                // With two flags and four buttons, one is added at i = 2 and another at i = 3.
                // Flags beyond the last button keep what the probe list set.
                while (m_pWorkingCopy->GetProbeInclusionCount() <= i)
                    m_pWorkingCopy->AddProbeInclusion(1);
                m_pWorkingCopy->SetProbeIncluded(i, kalvix::settings::IsProbeButtonUp(m_pBank, i) ? 1 : 0);
            }
            // The recipe's flags are emptied first, as the loop appends and would otherwise
            // lengthen the list on each OK.
            m_pRecipeParameters->ClearProbeInclusion();
            for (int i = 0; i < m_pWorkingCopy->GetProbeInclusionCount(); ++i)
                m_pRecipeParameters->AddProbeInclusion(m_pWorkingCopy->IsProbeIncluded(i));
        }
    }
    // The display options, also from a locked process file.
    StoreSortOrder();
    StoreResultBoxes();
    if (!editable)
        return;
    m_pRecipeParameters->m_nAlarmEditorSwitch = Grid()->m_bCustomAlarms;
    // The counterpart of GatherAlarmParameters in OnInitDialog: the alarms go from the copy back
    // to the parameter parts of the recipe.
    m_pRecipeParameters->DistributeAlarmParameters(m_pWorkingCopy.get());
    m_pRecipeParameters->m_slope.SetSlopePeriod(CMilliseconds(m_slopeTimeMs));
    m_pRecipeParameters->m_nRiseTimeSwitch = IsChecked(IDC_WINDOW) ? 1 : 0;
    // With the window off only the switch changes, and a stored range keeps its limits for the
    // next time it is turned on.
    if (IsChecked(IDC_WINDOW)) {
        CRiseFallRange range;
        // Starting from the stored range keeps whatever else it holds besides the two limits.
        if (const CRiseFallRange* first = m_pRecipeParameters->m_rise.GetRange(0))
            range = *first;
        range.SetLow(m_windowLow.GetCelsius());
        range.SetHigh(m_windowHigh.GetCelsius());
        // SetRange replaces an existing entry, so an empty list needs AddRange instead.
        if (m_pRecipeParameters->m_rise.GetRangeCount() > 0)
            m_pRecipeParameters->m_rise.SetRange(0, range);
        else
            m_pRecipeParameters->m_rise.AddRange(range);
    }
    if (!HasPallet()) {
        m_pRecipeParameters->m_nLevelSwitch = IsChecked(IDC_CONTACT_LEVEL_ON) ? 1 : 0;
        if (IsChecked(IDC_CONTACT_LEVEL_ON)) {
            // All stored levels give way to the one on the page. With the box off they are left
            // alone.
            m_pRecipeParameters->m_level.ClearLevels();
            m_pRecipeParameters->m_level.AddLevel(m_contactLevel.GetCelsius(), 1, -1);
            // The contact time is measured at that one level: its alarms
            // are the level's, not kept per level.
            m_pRecipeParameters->m_level.SetAlarmsPerLevel(0);
        }
        return;
    }
    // The run keeps whole millimetres, and the cast cuts the fraction off: 250.7 becomes 250.
    m_pRun->m_nSpeedProbeDistance = static_cast<int>(m_probeDistanceMm);
    m_pRecipeParameters->m_nContactOption = IsChecked(IDC_PALLET) ? 1 : 0;
    // A button counts only if it is both enabled and checked. With eight temperature probes the
    // first is disabled, so layout 1 is set if the second is checked, and otherwise the run's
    // layout stays as it is.
    const QWidget* first = GetDlgItem(IDC_ORIENTATION_0);
    const QWidget* second = GetDlgItem(IDC_ORIENTATION_1);
    // Orientation 0 places the probes only on a six-probe pallet (the run
    // keeps its roles for another count).
    if (first != nullptr && first->isEnabled() && IsChecked(IDC_ORIENTATION_0)) {
        m_pRun->SetWaveSolderProbeLayout(0, m_nTemperatureProbes);
    } else if (second != nullptr && second->isEnabled() && IsChecked(IDC_ORIENTATION_1)) {
        m_pRun->SetWaveSolderProbeLayout(1, m_nTemperatureProbes);
    }
}
