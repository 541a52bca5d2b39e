/*
 * Lets the user choose the two probes of a temperature-difference analysis and edit its alarm.
 * OnInitDialog finds the analysis's parameters in the recipe, copies them and fills the probe
 * lists and the alarm grid from that copy. On saving, DoDataExchange moves the chosen probes into
 * the copy and validates the grid; OnOK then stores the grid and copies the result over the
 * recipe's object. The list items carry global probe indices while the parameters hold a probe and
 * a run index, so SelectProbe and ReadProbe convert between the two. If setup ends early there is
 * no working copy, and the later steps do nothing.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_temperature_difference.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysisui/ui/alarm_grids/temperature_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace analysis_property_page_temperature_difference {

constexpr short kTemperatureDifferenceType = 25;
constexpr int kRetiredDifferenceAlarm = 2;

} // namespace analysis_property_page_temperature_difference

using namespace analysis_property_page_temperature_difference;

// Without an analysis m_pRun stays null, and OnInitDialog then returns before it uses m_pAnalysis.
CAnalysisPropertyPageTemperatureDifference::CAnalysisPropertyPageTemperatureDifference(CAnalysis* analysis)
    : CPropertyPage(IDD_TEMPERATURE_DIFFERENCE_PAGE), m_pAnalysis(analysis),
      m_pRun(analysis != nullptr ? analysis->GetVekfile() : nullptr)
{
    SetCaption("Temperature Difference");
    auto* layout = new QVBoxLayout(this);
    auto* probes = new QFormLayout;
    m_pFirst = new CProbeColourComboBox(TRUE);
    m_pSecond = new CProbeColourComboBox(TRUE);
    probes->addRow(QStringLiteral("First probe"), AddControl(m_pFirst, IDC_FIRST_PROBE));
    probes->addRow(QStringLiteral("Second probe"), AddControl(m_pSecond, IDC_SECOND_PROBE));
    layout->addLayout(probes);
    layout->addWidget(kalvix::settings::MakeGridPlace("alarmGridPlace", 80), 1);
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    layout->addWidget(AddControl(note, IDC_READ_ONLY));
    note->hide();
}

CAnalysisPropertyPageTemperatureDifference::~CAnalysisPropertyPageTemperatureDifference() = default;

void CAnalysisPropertyPageTemperatureDifference::SelectProbe(CProbeColourComboBox* combo, int probe,
                                                             int runIndex) const
{
    const int global = m_pRun->GetGlobalIndexOfType(probe, runIndex, 0);
    // findData returns -1 for a probe that is not in the list; the combo then keeps the item it
    // already shows.
    const int item = combo->findData(global);
    if (item >= 0)
        combo->setCurrentIndex(item);
}

bool CAnalysisPropertyPageTemperatureDifference::ReadProbe(const CProbeColourComboBox* combo, int& probe,
                                                           int& runIndex) const
{
    // An empty list has index -1. The caller's probe and runIndex are then left untouched, as they
    // are when the item's data is no number.
    if (combo->currentIndex() < 0)
        return false;
    bool ok = false;
    const int global = combo->currentData().toInt(&ok);
    return ok && m_pRun->LocateProbe(probe, runIndex, global, false);
}

BOOL CAnalysisPropertyPageTemperatureDifference::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CAnalysisView* view = sheet != nullptr ? sheet->GetAnalysisView() : nullptr;
    // A null sheet also leaves view null, so passing this test is what allows the unguarded use of
    // sheet further down.
    if (view == nullptr || view->GetViewOptions() == nullptr || view->GetProbeColours() == nullptr
        || view->GetLoggerColours() == nullptr || view->GetUnitsFormatter() == nullptr || m_pRun == nullptr)
        return FALSE;
    for (CProbeColourComboBox* combo : {m_pFirst, m_pSecond}) {
        combo->SetProbeColors(view->GetProbeColours());
        FillProbeComboBox(combo, view->GetProbeColours(), view->GetLoggerColours(), m_pRun, 0, false, false, nullptr);
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    }
    m_pFirst->setFocus();
    const CProcessFile* file = m_pRun->GetProcessFile();
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    // The type and the instance number together pick this analysis's own entry in the recipe. The
    // cast gives null both for a missing entry and for an object of another class.
    m_pTarget = recipe != nullptr
                    ? dynamic_cast<CTemperatureDifferenceAnalysisParameters*>(
                          recipe->FindAnalysisParameters(kTemperatureDifferenceType, m_pAnalysis->GetInstance()))
                    : nullptr;
    if (m_pTarget == nullptr)
        return FALSE;
    m_pWorkingCopy = std::make_unique<CTemperatureDifferenceAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pTarget);
    // The alarm goes from the copy only, before the grid is given that copy; the recipe keeps it
    // until OnOK writes back.
    m_pWorkingCopy->DeleteAlarmParametersById(kRetiredDifferenceAlarm);
    SelectProbe(m_pFirst, m_pWorkingCopy->GetProbeA(), m_pWorkingCopy->GetRunA());
    SelectProbe(m_pSecond, m_pWorkingCopy->GetProbeB(), m_pWorkingCopy->GetRunB());

    m_bEditable = sheet->IsProcessFileEditable() ? 1 : 0;
    kalvix::settings::ShowItem(this, IDC_READ_ONLY, !m_bEditable);
    m_pFirst->setEnabled(m_bEditable);
    m_pSecond->setEnabled(m_bEditable);

    m_pGrid = std::make_unique<CTemperatureDifferenceAlarmGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pGrid.get(), "alarmGridPlace", IDC_ALARM_GRID, view);
    // The grid works on the page's copy through a plain pointer, so the copy must outlive it. The
    // member order sees to that: m_pGrid is declared after m_pWorkingCopy and is destroyed first.
    kalvix::settings::SetAlarmGridContext(m_pGrid.get(), view, sheet, m_pRun, m_pWorkingCopy.get(), m_bEditable, 1);
    m_pGrid->FillGrid();
    return FALSE;
}

void CAnalysisPropertyPageTemperatureDifference::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Loading needs no work here because OnInitDialog has already filled the controls.
    if (!pDX->m_bSaveAndValidate || m_pRun == nullptr || !m_pWorkingCopy)
        return;
    int probe = 0, runIndex = -1;
    // A list without a usable choice leaves the stored probe and run as they were; the two values
    // are replaced only together.
    if (ReadProbe(m_pFirst, probe, runIndex)) {
        m_pWorkingCopy->SetProbeA(probe);
        m_pWorkingCopy->SetRunA(runIndex);
    }
    if (ReadProbe(m_pSecond, probe, runIndex)) {
        m_pWorkingCopy->SetProbeB(probe);
        m_pWorkingCopy->SetRunB(runIndex);
    }
    if (m_pGrid)
        DDV_Grid(pDX, m_pGrid.get());
}

void CAnalysisPropertyPageTemperatureDifference::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || !m_pWorkingCopy || m_pTarget == nullptr || !m_bEditable)
        return;
    // The grid's alarms must reach the working copy before CopyFrom, or the recipe would receive
    // the old ones.
    if (m_pGrid)
        m_pGrid->StoreGrid();
    m_pTarget->CopyFrom(m_pWorkingCopy.get());
}
