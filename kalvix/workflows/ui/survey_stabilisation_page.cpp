/*
 * Lets the user settle when a survey set point counts as stabilised and how long the survey has to
 * run at least. The page works directly on the survey parameters it is given: activation fills the
 * controls from them, UpdateControls enables the edits of the chosen mode, and the saving exchange
 * writes the edits back. IsPageComplete then copies the stored parameters, not the edits, into the
 * global options, so the saving exchange has to come first. The per-set-point dialog shares the
 * same parameters and writes into their set points on OK, without going through the page's
 * exchange.
 */
#include "kalvix/workflows/ui/survey_stabilisation_page.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace survey_stabilisation_page {
namespace {
constexpr UINT kStabilisationTitle = 41781;
// The wizard's ApplyOptionDefaults passes the same check as a plain 16 when it reads the options
// back, so the two places have to change together.
constexpr int kMinimumSurveyCheckBit = 16;
constexpr UINT kStabilisationBandUnit = 949;
constexpr UINT kStabilisationMinutes = 1995;
constexpr UINT kTemperatureRule = 41802;
// 64-bit on purpose: minutes multiplied by it are computed as long long, so the longest time
// allowed, 180 minutes, becomes 10800000 ms without an int in between.
constexpr long long kMinuteMs = 60000;
// The criteria grid grows to this many rows, then scrolls.
constexpr int kShownCriteriaRows = 14;

// Gives the live options object, not a copy, so what IsPageComplete writes through it is stored at
// once. Null without application services, which the caller has to check.
CGlobalOptions* StabilisationOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}
} // namespace
} // namespace survey_stabilisation_page

// Keeps the pointer to the parameters without taking ownership; the wizard passes the ones it
// holds, and they have to stay alive while the page is in use. No control is filled here, that
// waits for OnActivatePage.
CTemperatureUniformitySurveyStabilizationDlg::CTemperatureUniformitySurveyStabilizationDlg(
    CTempUniformitySurveyWizardDlg* wizard, CFurnaceSurveyAnalysisParameters* parameters)
    : CWizardDlgBase(IDD_SURVEY_STABILISATION, wizard), m_pParameters(parameters)
{
    auto* layout = new QVBoxLayout(this);
    // Both radio buttons end up as children of the page, which makes Qt treat them as one
    // exclusive group: checking one clears the other.
    auto* byTime = new QRadioButton(OperatorModeLabel(41790, "Stabilised after a fixed time"));
    auto* byTemperature = new QRadioButton(OperatorModeLabel(41791, "Stabilised by temperature"));
    layout->addWidget(AddControl(byTime, IDC_BY_TIME));
    // An edit with the static after it that names its unit.
    auto withUnit = [this](int editId, int unitId) {
        auto* row = new QHBoxLayout;
        row->addWidget(AddControl(new QLineEdit, editId), 1);
        row->addWidget(AddControl(new QLabel, unitId));
        return row;
    };
    auto* form = new QFormLayout;
    form->addRow(OperatorModeLabel(41792, "Time"), withUnit(IDC_TIME_MINUTES, IDC_TIME_MINUTES_UNIT));
    layout->addLayout(form);
    layout->addWidget(AddControl(byTemperature, IDC_BY_TEMPERATURE));
    auto* criteria = new QFormLayout;
    criteria->addRow(OperatorModeLabel(41793, "Thermocouples (N)"), AddControl(new QLineEdit, IDC_THERMOCOUPLES));
    criteria->addRow(OperatorModeLabel(41794, "Changing by at most \u00b1 (M)"), withUnit(IDC_BAND, IDC_BAND_UNIT));
    criteria->addRow(OperatorModeLabel(41795, "For (T)"), withUnit(IDC_BAND_MINUTES, IDC_BAND_MINUTES_UNIT));
    layout->addLayout(criteria);
    // The rule the survey applies to the readings, said in words: a rate of
    // change, not a band about the set point.
    auto* rule = new QLabel(OperatorModeLabel(survey_stabilisation_page::kTemperatureRule,
                                              "A set point is stable once N thermocouples, each inside the tolerance, "
                                              "change by no more than \u00b1M over T: their rate of change has "
                                              "settled to at most 2M per T."));
    rule->setWordWrap(true);
    layout->addWidget(AddControl(rule, IDC_TEMPERATURE_RULE));
    auto* perSetPoint = new QCheckBox(OperatorModeLabel(41796, "Criteria per set point"));
    layout->addWidget(AddControl(perSetPoint, IDC_PER_SET_POINT));
    layout->addWidget(AddControl(new QPushButton(OperatorModeLabel(41797, "Advanced...")), IDC_ADVANCED));
    auto* survey = new QFormLayout;
    survey->addRow(OperatorModeLabel(41798, "Minimum survey time"), withUnit(IDC_MINIMUM_SURVEY_TIME, IDC_MINIMUM_TIME_UNIT));
    layout->addLayout(survey);
    layout->addWidget(AddControl(new QCheckBox(OperatorModeLabel(41799, "Check the survey time against the standard's minimum")),
                                 IDC_CHECK_MINIMUM));
    layout->addStretch();
    // Switching the mode toggles both buttons, so UpdateControls runs twice. That does no harm, as
    // it works out each state afresh from what is checked.
    for (QRadioButton* radio : {byTime, byTemperature})
        connect(radio, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(perSetPoint, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADVANCED), &QPushButton::clicked, this, [this] { OnAdvanced(); });
}

void CTemperatureUniformitySurveyStabilizationDlg::OnAdvanced()
{
    if (m_pParameters == nullptr)
        return;
    // The result of DoModal is not needed: on OK the dialog has already written into the set
    // points, on Cancel it has left them alone.
    CAdvancedStabilizationDlg dialog(this, m_pParameters);
    dialog.DoModal();
}

CString CTemperatureUniformitySurveyStabilizationDlg::GetPageTitle()
{
    return OperatorModeText(survey_stabilisation_page::kStabilisationTitle, "Stabilisation");
}

int CTemperatureUniformitySurveyStabilizationDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_SURVEY_STABILISATION) : 0;
}

// Time takes precedence over per set point, and per set point over the survey-wide criteria. By
// temperature with the box ticked, for example, leaves Advanced enabled and the N, M and T edits
// disabled. The tick itself survives a switch to fixed time, it only can't be changed there. The
// minimum survey time and its check apply in both modes and are not touched.
void CTemperatureUniformitySurveyStabilizationDlg::UpdateControls()
{
    const bool byTime = IsDlgButtonChecked(IDC_BY_TIME) == 1;
    const bool perSetPoint = IsDlgButtonChecked(IDC_PER_SET_POINT) == 1;
    EnableDlgItem(IDC_TIME_MINUTES, byTime ? TRUE : FALSE);
    EnableDlgItem(IDC_PER_SET_POINT, byTime ? FALSE : TRUE);
    EnableDlgItem(IDC_ADVANCED, !byTime && perSetPoint ? TRUE : FALSE);
    for (int id : {IDC_THERMOCOUPLES, IDC_BAND, IDC_BAND_MINUTES})
        EnableDlgItem(id, !byTime && !perSetPoint ? TRUE : FALSE);
}

// Loading fills the edits of both modes, so a switch of mode shows the stored values. Saving reads
// just the edits of the chosen mode and leaves the other mode's stored values as they were. The
// two mode buttons are not set here but in OnActivatePage.
void CTemperatureUniformitySurveyStabilizationDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace survey_stabilisation_page;
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    CFurnaceSurveyAnalysisParameters& p = *m_pParameters;
    const int probeLimit = p.GetProbeSelectionTotal();
    if (!pDX->m_bSaveAndValidate) {
        // The edit holds whole minutes: 5400000 ms shows as 90, and a remainder below one minute
        // is cut off.
        int minutes = static_cast<int>(p.GetStabilizeByTimeTime().GetMilliseconds() / kMinuteMs);
        CUnitsExchange::DDX_Int(pDX, IDC_TIME_MINUTES, &minutes);
        int count = p.m_nStabiliseByTempProbeCount;
        CUnitsExchange::DDX_Int(pDX, IDC_THERMOCOUPLES, &count);
        CDegreesC band = p.GetStabilizeByTempTemp();
        CUnitsExchange::DDX_Temperature(pDX, IDC_BAND, band, false);
        int bandMinutes = static_cast<int>(p.GetStabilizeByTempTime().GetMilliseconds() / kMinuteMs);
        CUnitsExchange::DDX_Int(pDX, IDC_BAND_MINUTES, &bandMinutes);
        CheckDlgButton(IDC_PER_SET_POINT, p.m_nAdvancedStabilisation ? 1 : 0);
        CMilliseconds minimum = p.GetMinimumSurveyTime();
        // A stored zero stands for no minimum chosen yet, so the default is shown in its place.
        // Only the local value changes; the parameters get it when the page is saved.
        if (minimum.GetMilliseconds() == 0)
            minimum = GetDefaultMinimumSurveyTime();
        CUnitsExchange::DDX_Time(pDX, IDC_MINIMUM_SURVEY_TIME, minimum);
        CheckDlgButton(IDC_CHECK_MINIMUM, p.IsCheckEnabled(kMinimumSurveyCheckBit) ? 1 : 0);
        return;
    }
    if (IsDlgButtonChecked(IDC_BY_TIME) == 1) {
        int minutes = 0;
        CUnitsExchange::DDX_Int(pDX, IDC_TIME_MINUTES, &minutes);
        CUnitsExchange::DDV_Int(pDX, minutes, 0, kMostStabilisationMinutes);
        p.m_nStabiliseByTime = 1;
        p.SetStabilizeByTimeTime(CMilliseconds(minutes * kMinuteMs));
    } else {
        p.m_nStabiliseByTime = 0;
        // With criteria per set point these three edits are disabled and the values live in the
        // set points, so the survey-wide criteria are neither read nor overwritten.
        if (IsDlgButtonChecked(IDC_PER_SET_POINT) != 1) {
            int count = 0;
            CUnitsExchange::DDX_Int(pDX, IDC_THERMOCOUPLES, &count);
            // With no probes selected the range would be 1 to 0, which no count can meet, so the
            // check is left out then.
            if (probeLimit > 0)
                CUnitsExchange::DDV_Int(pDX, count, 1, probeLimit);
            double band = 0.0;
            CUnitsExchange::DDX_Temperature(pDX, IDC_BAND, band, false);
            CUnitsExchange::DDV_Temperature(pDX, band, CDegreesC(0.0, kUnitCelsius), CDegreesC(2000.0, kUnitCelsius),
                                            false);
            int bandMinutes = 0;
            CUnitsExchange::DDX_Int(pDX, IDC_BAND_MINUTES, &bandMinutes);
            CUnitsExchange::DDV_Int(pDX, bandMinutes, 0, kMostStabilisationMinutes);
            // The survey-wide criteria: no set point is named.
            p.SetStabilisationCriteria(count, CDegreesC(band, kUnitCelsius), CMilliseconds(bandMinutes * kMinuteMs),
                                       -1);
        }
        p.m_nAdvancedStabilisation = IsDlgButtonChecked(IDC_PER_SET_POINT) == 1 ? 1 : 0;
    }
    CMilliseconds minimum;
    CUnitsExchange::DDX_Time(pDX, IDC_MINIMUM_SURVEY_TIME, minimum);
    CUnitsExchange::DDV_Time(pDX, minimum.GetMilliseconds(), GetMinimumSurveyTimeLowerBound(),
                             GetMinimumSurveyTimeUpperBound());
    p.SetMinimumSurveyTime(minimum);
    p.SetCheckEnabled(kMinimumSurveyCheckBit, IsDlgButtonChecked(IDC_CHECK_MINIMUM) == 1 ? 1 : 0);
}

void CTemperatureUniformitySurveyStabilizationDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    if (!activate || m_pParameters == nullptr)
        return;
    // The units the edits are read in.
    if (IAppServices* services = GetAppServices())
        if (const CUnitsFormatter* units = services->GetUnitsFormatter()) {
            const std::string temperature = units->GetTemperatureUnitText();
            SetDlgItemText(IDC_BAND_UNIT, FillWizardFormat(OperatorModeText(survey_stabilisation_page::kStabilisationBandUnit, "%s%s"),
                                                           {CString(), CString(temperature.c_str())}));
            // The minimum survey time is read in the user's time format,
            // labelled with its unit as every survey time is shown.
            SetDlgItemText(IDC_MINIMUM_TIME_UNIT, CString(TimeUnitLabel(*units).c_str()));
        }
    for (int id : {IDC_TIME_MINUTES_UNIT, IDC_BAND_MINUTES_UNIT})
        SetDlgItemText(id, OperatorModeText(survey_stabilisation_page::kStabilisationMinutes, "minutes"));
    const bool byTime = m_pParameters->m_nStabiliseByTime != 0;
    // The mode has to be set before UpdateControls, which reads it. The exchange between them sets
    // the per-set-point tick, which UpdateControls reads as well, so it comes last.
    CheckDlgButton(IDC_BY_TIME, byTime ? 1 : 0);
    CheckDlgButton(IDC_BY_TEMPERATURE, byTime ? 0 : 1);
    UpdateData(FALSE);
    UpdateControls();
    if (QWidget* focus = GetDlgItem(byTime ? IDC_TIME_MINUTES : IDC_THERMOCOUPLES))
        focus->setFocus();
}

// Stores only the chosen mode's criteria: after a survey stabilised by time, the N, M and T kept
// in the options stay what they were. The per-set-point flag, the set points and the minimum time
// are copied in either mode. The wizard's ApplyOptionDefaults reads the same values back for the
// next survey.
int CTemperatureUniformitySurveyStabilizationDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace survey_stabilisation_page;
    CGlobalOptions* options = StabilisationOptions();
    if (options == nullptr || m_pParameters == nullptr)
        return 0;
    CFurnaceSurveyAnalysisParameters& defaults = options->GetFurnaceSurveyParameters();
    const CFurnaceSurveyAnalysisParameters& p = *m_pParameters;
    defaults.m_nStabiliseByTime = p.m_nStabiliseByTime;
    if (p.m_nStabiliseByTime) {
        defaults.SetStabilizeByTimeTime(p.GetStabilizeByTimeTime());
    } else {
        defaults.m_nStabiliseByTempProbeCount = p.m_nStabiliseByTempProbeCount;
        defaults.SetStabilizeByTempTemp(p.GetStabilizeByTempTemp());
        defaults.SetStabilizeByTempTime(p.GetStabilizeByTempTime());
    }
    defaults.m_nAdvancedStabilisation = p.m_nAdvancedStabilisation;
    // The per-set-point criteria are members of the set points, so the flag above would mean
    // little in the options without them.
    CopySetPoints(&p, &defaults);
    defaults.SetMinimumSurveyTime(p.GetMinimumSurveyTime());
    defaults.SetCheckEnabled(kMinimumSurveyCheckBit, p.IsCheckEnabled(kMinimumSurveyCheckBit));
    // Not edited on this page, but ApplyOptionDefaults takes it from the options too, so it is
    // kept along with the rest.
    defaults.m_nIncludeToleranceInFurnaceClass = p.m_nIncludeToleranceInFurnaceClass;
    return 1;
}

// --- per set point ---

CAdvancedStabilizationDlg::CAdvancedStabilizationDlg(QWidget* parent, CFurnaceSurveyAnalysisParameters* parameters)
    : CDialog(IDD, parent), m_pParameters(parameters)
{
    // Only the empty grid and the buttons are made here; the rows, ranges and headings depend on
    // the set points and the temperature unit and follow in OnInitDialog.
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_CRITERIA_GRID);
    layout->addWidget(m_pGrid, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(OperatorModeLabel(41800, "Cancel"));
    auto* help = new QPushButton(QStringLiteral("Help"));
    layout->addWidget(AddControl(ok, IDOK));
    layout->addWidget(AddControl(cancel, IDCANCEL));
    layout->addWidget(AddControl(help, IDHELP));
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The Help button and F1 show the dialog's topic.
    ConnectDialogHelp(this, help, IDD);
}

BOOL CAdvancedStabilizationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    // Fixed for the life of the dialog: OnOK converts back with the same flag, so the cells are
    // read in the unit they were filled in.
    m_bFahrenheit = formatter != nullptr && formatter->GetTemperatureUnit() == 1 /* Fahrenheit */;
    const auto decimals = static_cast<WORD>(formatter != nullptr ? formatter->GetTemperatureDecimals() : 1);
    m_pGrid->Initialize();
    ApplyOptionsGridFont(m_pGrid, 0, FALSE);
    if (m_pParameters == nullptr)
        return TRUE;
    const int count = m_pParameters->GetSetPointCount();
    // At least 1, so that the range for N set below is never empty.
    const int probes = std::max(m_pParameters->GetProbeSelectionTotal(), 1);
    // The size of one Celsius degree in the unit shown. A temperature also needs the offset of 32,
    // a band is a difference and does not: a set point of 100 °C shows as 212 °F, a band of 5 °C
    // as 9 °F.
    const double step = m_bFahrenheit ? 9.0 / 5.0 : 1.0;
    m_pGrid->SetRowCount(static_cast<ROWCOL>(count));
    m_pGrid->SetColCount(4);
    const CString unit = formatter != nullptr ? CString(formatter->GetTemperatureUnitText().c_str()) : CString();
    m_pGrid->SetValueRange(CGXRange(0, 1), FillWizardFormat(OperatorModeText(2430, "Set point (%s)"), {unit}));
    m_pGrid->SetValueRange(CGXRange(0, 2), CString("N"));
    // The band and the time name their units below the letter.
    m_pGrid->SetValueRange(CGXRange(0, 3), CString("M\r\n(") + unit + ")");
    m_pGrid->SetValueRange(CGXRange(0, 4),
                           CString("T\r\n(") +
                               OperatorModeText(survey_stabilisation_page::kStabilisationMinutes, "minutes") + ")");
    for (int i = 0; i < count; ++i) {
        const CFurnaceSurveyAnalysisSetPoint* point = m_pParameters->GetSetPoint(i);
        const auto row = static_cast<DWORD>(i + 1);
        // N, M and T are held to their ranges, as they are typed and on OK.
        for (DWORD column = 1; column <= 4; ++column)
            m_pGrid->MakeCellANumberEdit(row, column,
                                         column == 1 ? GX_NUMBER_DECIMAL_PLACES
                                                     : GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES,
                                         GX_NUMBER_DOUBLE);
        m_pGrid->SetNumberEditRange(row, 2, 1.0, static_cast<double>(probes));
        // The same limit as on the page, 2000 °C, which is 3600 in Fahrenheit degrees. The 180
        // minutes below likewise match kMostStabilisationMinutes.
        m_pGrid->SetNumberEditRange(row, 3, 0.0, 2000.0 * step);
        m_pGrid->SetNumberEditRange(row, 4, 0.0, 180.0);
        const double temperature = point->GetSetPointTemperature().GetCelsius();
        m_pGrid->SetCellValue(row, 1, m_bFahrenheit ? temperature * step + 32.0 : temperature, decimals, 0.0, 0.0);
        m_pGrid->SetCellValue(row, 2, static_cast<double>(point->m_nStabilisationProbeCount), 0, 0.0, 0.0);
        m_pGrid->SetCellValue(row, 3, point->GetStabilisationBand().GetCelsius() * step, decimals, 0.0, 0.0);
        m_pGrid->SetCellValue(row, 4, static_cast<double>(point->GetStabilisationTime().GetMilliseconds() / 60000), 0,
                              0.0, 0.0);
    }
    // The temperature is there to identify the row; OnOK does not read it back. Without set points
    // the range would run from row 1 to row 0, hence the test.
    if (count > 0)
        m_pGrid->SetStyleRange(CGXRange(1, 1, static_cast<ROWCOL>(count), 1), CGXStyle().SetReadOnly(TRUE));
    m_pGrid->EnableColSizing(FALSE);
    m_pGrid->EnableRowSizing(FALSE);
    m_pGrid->EnableCellSelection(FALSE);
    // Every set point shows, up to fourteen; more rows scroll.
    m_pGrid->ResizeToFit(static_cast<DWORD>(std::min(count, survey_stabilisation_page::kShownCriteriaRows)), 4);
    // Holds the height just fitted, since the layout would otherwise stretch the grid.
    m_pGrid->setFixedHeight(m_pGrid->height());
    return TRUE;
}

// The cell being edited is validated and transferred first, because the loop reads the grid's
// stored values. The base class closes the dialog last, when the set points are written.
void CAdvancedStabilizationDlg::OnOK()
{
    if (m_pParameters != nullptr && m_pGrid != nullptr) {
        // A criterion still being typed counts as typed, once its cell's
        // range takes it (one out of range is told and keeps the dialog open).
        if (!m_pGrid->ValidateCurrentCell())
            return;
        m_pGrid->TransferCurrentCell();
        const double step = m_bFahrenheit ? 9.0 / 5.0 : 1.0;
        for (int i = 0; i < m_pParameters->GetSetPointCount() && i < m_pGrid->GetRowCount(); ++i) {
            CFurnaceSurveyAnalysisSetPoint* point = m_pParameters->GetSetPoint(i);
            const auto row = static_cast<DWORD>(i + 1);
            int error = 0;
            point->m_nStabilisationProbeCount = static_cast<short>(m_pGrid->GetCellDoubleValue(row, 2, error));
            // Undoes the scaling of OnInitDialog: 9 typed in Fahrenheit degrees is stored as 5 °C.
            point->SetAdvancedStabilizeByTempTemp(CDegreesC(m_pGrid->GetCellDoubleValue(row, 3, error) / step, kUnitCelsius));
            point->SetAdvancedStabilizeByTempTime(
                CMilliseconds(static_cast<long long>(m_pGrid->GetCellDoubleValue(row, 4, error)) * 60000));
        }
    }
    CDialog::OnOK();
}
