/*
 * Lets the user choose the probes, the part of the oven and the alarms for comparing peaks. The
 * included probes live as flags in the working copy: SetButtonStates shows them on the buttons,
 * OnProbeList replaces them from the list dialog, and OnOK reads the buttons back into them. The
 * two views must therefore be kept in step whenever flags change. OnOK stores the sort order in
 * any case and commits the working copy only when the page is editable.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_peak_difference.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/peak_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace analysis_property_page_peak_difference {

constexpr short kPeakDifferencePageType = 6;
constexpr int kPeakProbeListLimit = 408;

} // namespace analysis_property_page_peak_difference

using namespace analysis_property_page_peak_difference;

CAnalysisPropertyPagePeakDifference::CAnalysisPropertyPagePeakDifference(CAnalysis* analysis)
    : CLimitSettingsPage(IDD_PEAK_DIFFERENCE_PAGE, analysis,
                         {IDC_SORT_BY_PROBE, IDC_SORT_BY_RUN, IDC_WHOLE_RUN, IDC_EACH_ZONE, IDC_ZONE_RANGES,
                          IDC_ZONE_RANGE_EDIT, IDC_ALARM_GRID})
{
    SetCaption("Peak Difference");
    auto* layout = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    middle->addWidget(MakeSortGroup());
    QGroupBox* zones = MakeZoneGroup();
    auto* option = new QCheckBox(QStringLiteral("Only while every probe is in the oven"));
    // Relies on MakeZoneGroup using a QGridLayout, as the cast is not checked. The box goes in row
    // 4 across two columns, so the group's own rows must end above it.
    static_cast<QGridLayout*>(zones->layout())->addWidget(AddControl(option, IDC_WHOLE_RUN_OPTION), 4, 0, 1, 2);
    middle->addWidget(zones);
    layout->addLayout(middle);
    // QRadioButton::clicked reports user clicks and not changes made by setChecked, which is why
    // OnInitDialog also calls UpdateOptionBox itself.
    for (auto* radio : zones->findChildren<QRadioButton*>())
        connect(radio, &QRadioButton::clicked, this, [this] { UpdateOptionBox(); });

    auto* probes = new QGroupBox(QStringLiteral("Probes compared"));
    probes->setLayout(kalvix::settings::MakeProbeBankRow(this, IDC_PROBE_PLACE, IDC_PROBE_LIST, "More probes...", 35,
                                                         [this] { OnProbeList(); }));
    layout->addWidget(probes);
    layout->addWidget(MakeAlarmGroup(), 1);
    layout->addWidget(MakeReadOnlyNote());
}

// Defined where the parameter class is complete, as the unique_ptr member requires.
CAnalysisPropertyPagePeakDifference::~CAnalysisPropertyPagePeakDifference() = default;

// Valid because OnInitDialog supplies a CPeakDifferenceAlarmGrid; before that the result may be
// null.
CPeakDifferenceAlarmGrid* CAnalysisPropertyPagePeakDifference::Grid() const
{
    return static_cast<CPeakDifferenceAlarmGrid*>(m_pAlarmGrid.get());
}

int CAnalysisPropertyPagePeakDifference::IsCustomList() const
{
    return Grid() != nullptr ? Grid()->m_bCustomAlarms : 0;
}

void CAnalysisPropertyPagePeakDifference::SetCustomList(int custom)
{
    if (Grid() != nullptr)
        Grid()->m_bCustomAlarms = custom;
}

// The grid must exist here, and likewise in SetGridZoneChoices and GetGridColumns, which use it
// without a test.
void CAnalysisPropertyPagePeakDifference::SetGridZoneColumn(BOOL on)
{
    Grid()->SetZoneColumnEnabled(on);
}

void CAnalysisPropertyPagePeakDifference::SetGridZoneChoices(const CString& list, int count, BOOL keepChoices,
                                                             BOOL force)
{
    Grid()->UpdateZoneChoices(list, count, keepChoices, force);
}

void CAnalysisPropertyPagePeakDifference::ResetFixedAlarms()
{
    m_pWorkingCopy->ResetAlarmParameters(0);
}

void CAnalysisPropertyPagePeakDifference::GetGridColumns(int& check, int& type, int& probe) const
{
    check = Grid()->m_nCheckCol;
    type = Grid()->m_nTypeCol;
    probe = -1;   // the probes are chosen with the buttons, not per alarm
}

// Changes the enabled state and not the tick, so a tick survives a switch to another zone mode and
// back. Call it after the zone controls and m_bEditable are set.
void CAnalysisPropertyPagePeakDifference::UpdateOptionBox()
{
    EnableItem(IDC_WHOLE_RUN_OPTION, m_bEditable && ZoneMode() == 1);
}

// Copies from parameters to buttons; OnOK goes the other way. Needs both the working copy and the
// button bank, so OnInitDialog calls it after creating them.
void CAnalysisPropertyPagePeakDifference::SetButtonStates()
{
    const CPeakDifferenceAnalysisParameters* copy = m_pWorkingCopy.get();
    kalvix::settings::SetProbeButtonStates(m_pBank, m_pRun, [copy](int i) { return copy->IsProbeIncluded(i) != 0; },
                                           m_bEditable != 0);
}

// Without matching parameters neither the copy nor the button bank is made, and OnProbeList and
// OnOK return at their first test.
BOOL CAnalysisPropertyPagePeakDifference::OnInitDialog()
{
    m_pRecipeParameters = dynamic_cast<CPeakDifferenceAnalysisParameters*>(FindContext(kPeakDifferencePageType));
    if (m_pRecipeParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        return TRUE;
    }
    m_pWorkingCopy = std::make_unique<CPeakDifferenceAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    CPropertyPage::OnInitDialog();

    auto grid = std::make_unique<CPeakDifferenceAlarmGrid>();
    grid->m_bCustomAlarms = m_pWorkingCopy->m_bAlarmsPerZone;
    SetUpLimitControls(m_pRecipeParameters, std::move(grid), m_pWorkingCopy.get(), 3);
    SetChecked(IDC_WHOLE_RUN_OPTION, m_pRecipeParameters->GetZoneCalculation().GetLiveRunOption() != 0);
    UpdateOptionBox();

    // The probe count is kept for OnProbeList, which sizes the flags by it. The bank is limited to
    // kMaxProbeButtons: with 24 probes the list button stays hidden, with 30 it appears so that
    // the other six can be reached.
    m_nProbeCount = m_pRun->GetProbeCount(false, true, true);
    m_pBank = kalvix::settings::MakeProbeButtonBank(this, IDC_PROBE_BANK, IDC_PROBE_PLACE, m_pRun,
                                                    m_pSheet->GetProbeColours(), IDC_FIRST_PROBE_BUTTON, m_nProbeCount,
                                                    kMaxProbeButtons);
    SetButtonStates();
    ShowItem(IDC_PROBE_LIST, m_nProbeCount > kMaxProbeButtons);
    if (QWidget* first = GetDlgItem(IDC_SORT_BY_PROBE))
        first->setFocus();
    UpdateData(FALSE);
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

void CAnalysisPropertyPagePeakDifference::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pViewOptions == nullptr || m_pWorkingCopy == nullptr)
        return;
    ExchangeZoneRanges(pDX);
}

// Nothing changes unless ChooseProbesInList returns true. The selection is then read by probe
// index and must hold m_nProbeCount entries.
void CAnalysisPropertyPagePeakDifference::OnProbeList()
{
    if (!m_pWorkingCopy || m_pRun == nullptr)
        return;
    std::vector<int> selection;
    const CPeakDifferenceAnalysisParameters* copy = m_pWorkingCopy.get();
    if (!kalvix::settings::ChooseProbesInList(m_pBank, m_pRun, m_pSheet->GetProbeColours(), m_pSheet->GetHelpUtility(),
                                              m_nProbeCount, kPeakProbeListLimit, m_bEditable,
                                              [copy](int i) { return copy->IsProbeIncluded(i); }, selection))
        return;
    // Sets the number of flags before the loop writes them by index, one for each probe, including
    // those that have no button.
    m_pWorkingCopy->SetProbeFlagCount(m_nProbeCount, 0);
    for (int i = 0; i < m_nProbeCount; ++i)
        m_pWorkingCopy->SetProbeIncluded(i, selection[static_cast<size_t>(i)]);
    // Needed for more than appearance: OnOK overwrites the flags from the buttons, so a button
    // left in its old state would undo the choice made in the list.
    SetButtonStates();
}

void CAnalysisPropertyPagePeakDifference::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pSheet == nullptr || m_pRecipeParameters == nullptr
        || !m_pWorkingCopy || m_pDisplayOptions == nullptr)
        return;
    StoreSortOrder();
    // A process file locked by a password keeps its parameters, the zone
    // calculation included.
    if (!m_bEditable)
        return;
    // The grid is stored into the working copy before the commit; on a locked page this point is
    // not reached and grid edits are dropped.
    if (m_pAlarmGrid)
        m_pAlarmGrid->StoreGrid();
    // A probe without a flag counts as included: every button gets one.
    while (m_pWorkingCopy->GetProbeFlagCount() < m_pBank->GetButtonCount())
        m_pWorkingCopy->AddProbeFlag(1);
    // Covers just the probes that have a button. With 30 probes and 24 buttons, flags 0 to 23 come
    // from the buttons and 24 to 29 keep what the list gave them.
    for (int i = 0; i < m_pBank->GetButtonCount(); ++i)
        m_pWorkingCopy->SetProbeIncluded(i, kalvix::settings::IsProbeButtonUp(m_pBank, i) ? 1 : 0);
    m_pWorkingCopy->m_bAlarmsPerZone = IsCustomList();
    // The tick is stored whatever zone mode is selected, even when UpdateOptionBox has disabled
    // the box.
    m_pWorkingCopy->GetZoneCalculation().SetLiveRunOption(IsChecked(IDC_WHOLE_RUN_OPTION) ? 1 : 0);
    StoreZoneCalculation(m_pWorkingCopy.get());
    CommitWorkingCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {});
}
