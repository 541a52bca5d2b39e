/*
 * Shows the wizard's probe readings in a grid under a warning, and asks before the run goes on
 * while that warning is up. Forward activation fills the grid and raises the warning; the
 * check-again button has the wizard check the sensors, refills the grid and takes the warning down
 * on a pass. The warning label's visibility is the page's only record of the outcome:
 * ShowSensorState sets it, and IsPageComplete reads it through IsWarningShown. Readings are not
 * stored here but fetched from the wizard at each fill.
 */
#include "kalvix/prediction/ui/reflow_check_sensors_page.h"

#include "grid/grid.h"
#include "grid/probe_button.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/reflow_operator_wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace reflow_check_sensors_page {
namespace {

constexpr UINT kCheckSensorsTitle = 1292;
constexpr UINT kSensorsPassedText = 1294;
constexpr UINT kSensorsFailedText = 1295;
// Serves twice: as the id of the question's text and as the help id of its message box.
constexpr UINT kSensorsGoOnQuestion = 1471;
constexpr UINT kSensorsProbeHeader = 1564;
// A list of numbers, not a text: entry 0 is the probe column's width, entry 1 the temperature
// column's.
constexpr UINT kSensorsColumnWidths = 1565;
constexpr UINT kSensorsTemperatureHeader = 150;
constexpr UINT kSensorsProbeLabel = 433;

CString SensorPageText(UINT id, const char* fallback)
{
    const CString text = LoadWizardString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace
} // namespace reflow_check_sensors_page

// The wizard is kept as a plain pointer and not owned. The widgets are children of the page, so Qt
// deletes them with it and the destructor has nothing to do.
CReflowMarquonOperatorModeWizardCheckSensorsDlg::CReflowMarquonOperatorModeWizardCheckSensorsDlg(
    CReflowMarquonOperatorModeWizard* wizard)
    : CWizardDlgBase(IDD_REFLOW_CHECK_SENSORS, wizard), m_pOwner(wizard)
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pWarning = new QLabel(QStringLiteral("!"), this);
    m_pWarning->setStyleSheet(QStringLiteral("color: #e00000; font-size: 28px; font-weight: bold"));
    AddControl(m_pWarning, IDC_CHECK_SENSORS_WARNING);
    row->addWidget(m_pWarning);
    m_pStatus = new QLabel(this);
    m_pStatus->setWordWrap(true);
    AddControl(m_pStatus, IDC_CHECK_SENSORS_STATUS);
    row->addWidget(m_pStatus, 1);
    layout->addLayout(row);
    auto* gridRow = new QHBoxLayout;
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_CHECK_SENSORS_GRID);
    gridRow->addWidget(m_pGrid, 1);
    m_pAgain = new QPushButton(QStringLiteral("Check Again"), this);
    AddControl(m_pAgain, IDC_CHECK_SENSORS_AGAIN);
    gridRow->addWidget(m_pAgain, 0, Qt::AlignTop);
    layout->addLayout(gridRow, 1);
    connect(m_pAgain, &QPushButton::clicked, this, [this] { OnCheckAgain(); });
    m_pGrid->Initialize();
}

CReflowMarquonOperatorModeWizardCheckSensorsDlg::~CReflowMarquonOperatorModeWizardCheckSensorsDlg() = default;

CString CReflowMarquonOperatorModeWizardCheckSensorsDlg::GetPageTitle()
{
    return reflow_check_sensors_page::SensorPageText(reflow_check_sensors_page::kCheckSensorsTitle, "Check Sensors");
}

// Coming back to the page from a later one changes nothing: grid and warning stay as the last
// check left them.
void CReflowMarquonOperatorModeWizardCheckSensorsDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward)
        return;
    FillGrid();
    // Only a failed check leads here.
    ShowSensorState(true);
}

// Rebuilds the whole grid, so it can be called again after each check. Whatever is missing has a
// stand-by: without a wizard only the headers appear, without a formatter the numbers are written
// unconverted under the unit C, and without options the probe colour is 0, which is black.
void CReflowMarquonOperatorModeWizardCheckSensorsDlg::FillGrid()
{
    using namespace reflow_check_sensors_page;
    const std::vector<double> readings = m_pOwner != nullptr ? m_pOwner->GetReadings() : std::vector<double>();
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const CProbeColors* colours = options != nullptr ? options->GetProbeColors() : nullptr;
    CGXGrid* grid = m_pGrid;
    // Holds back drawing until the matching call with FALSE below; a return added in between would
    // leave the grid locked.
    grid->LockUpdate(TRUE);
    ApplyOptionsGridFont(grid, 510, TRUE);
    grid->SetRowCount(0);
    grid->SetColCount(1);
    // The column count of 1 leaves out header column 0, so two columns need a width. A width that
    // is not found stays 0 and the grid keeps its own.
    for (int column = 0; column < 2; ++column) {
        int width = 0;
        GetResourceListInt(column, kSensorsColumnWidths, &width);
        if (width > 0)
            grid->SetColWidth(column, width);
    }
    grid->SetValueRange(CGXRange(0, 0), SensorPageText(kSensorsProbeHeader, "Probe"));
    CString header = SensorPageText(kSensorsTemperatureHeader, "Temperature (%s)");
    const std::string unit = units != nullptr ? units->GetTemperatureUnitText() : std::string("C");
    // A plain text replacement, not printf formatting: "Temperature (%s)" with unit C becomes
    // "Temperature (C)", and a header without the placeholder stays as it is.
    header.Replace("%s", unit.c_str());
    grid->SetValueRange(CGXRange(0, 1), header);
    grid->SetRowCount(static_cast<ROWCOL>(readings.size()));
    const CString label = SensorPageText(kSensorsProbeLabel, "P");
    for (size_t i = 0; i < readings.size(); ++i) {
        // Row 0 holds the headers, so rows and probe names count from 1 while readings and colours
        // count from 0: readings[2] goes to row 3 as "P3" with the colour of index 2.
        const auto row = static_cast<ROWCOL>(i + 1);
        // The probe named on a button in its own colour, as on the graph.
        const CString probe = label + CString(std::to_string(i + 1).c_str());
        const COLORREF colour = colours != nullptr ? colours->GetProbeColour(static_cast<int>(i), -1) : 0;
        grid->MakeCellAProbeButton(row, 0, probe.GetString(), static_cast<int>(i + 1), GX_PROBE_ON, colour);
        const std::string value =
            units != nullptr ? units->FormatTemperature(readings[i]) : std::to_string(readings[i]);
        grid->SetStyleRange(CGXRange(row, 1),
                            CGXStyle().SetValue(CString(value.c_str())).SetHorizontalAlignment(GX_RIGHT));
    }
    grid->SetStyleRange(CGXRange().SetTable(), CGXStyle().SetReadOnly(TRUE));
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->LockUpdate(FALSE);
    grid->Redraw();
}

void CReflowMarquonOperatorModeWizardCheckSensorsDlg::ShowSensorState(bool failed)
{
    using namespace reflow_check_sensors_page;
    m_pWarning->setVisible(failed);
    m_pStatus->setText(kalvix::ui::ToQString(
        failed ? SensorPageText(kSensorsFailedText,
                                "The sensors are too warm or do not read like the baseline survey at its start.")
               : SensorPageText(kSensorsPassedText, "The sensors passed the check.")));
}

bool CReflowMarquonOperatorModeWizardCheckSensorsDlg::IsWarningShown() const
{
    // Asks whether the label is hidden within the page, not whether it is on screen. isVisible
    // would also be false while the page itself is hidden, and the failed state would be lost.
    return m_pWarning->isVisibleTo(const_cast<CReflowMarquonOperatorModeWizardCheckSensorsDlg*>(this));
}

void CReflowMarquonOperatorModeWizardCheckSensorsDlg::OnCheckAgain()
{
    if (m_pOwner == nullptr)
        return;
    // Nothing leaves the page while the logger is asked.
    m_pAgain->setEnabled(false);
    // The next and cancel buttons are given back below whatever the result, so a failed check does
    // not trap the user here.
    m_pOwner->EnableNext(FALSE);
    m_pOwner->EnableCancel(FALSE);
    const int passed = m_pOwner->CheckSensors();
    // Must follow CheckSensors, as the wizard's readings are fetched anew here; they are shown for
    // a failed check too.
    FillGrid();
    m_pAgain->setEnabled(true);
    m_pOwner->EnableNext(TRUE);
    m_pOwner->EnableCancel(TRUE);
    if (passed)
        ShowSensorState(false);
}

// Returns 1 to let the wizard leave the page and 0 to stay. On No the focus goes to the
// check-again button, the next sensible step.
int CReflowMarquonOperatorModeWizardCheckSensorsDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    if (!IsWarningShown())
        return 1;
    const CString question = reflow_check_sensors_page::SensorPageText(
        reflow_check_sensors_page::kSensorsGoOnQuestion,
        "The sensors did not pass the check. Do you want to go on with this run?");
    if (AfxMessageBox(question, MB_YESNO | MB_ICONSTOP, reflow_check_sensors_page::kSensorsGoOnQuestion) == IDYES)
        return 1;
    m_pAgain->setFocus();
    return 0;
}
