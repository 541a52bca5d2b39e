/*
 * Builds four recipe pages that edit analysis settings and their alarms: quality index, ramp-up,
 * rising temperature and the temperature difference of two probes. Each constructor creates the
 * controls, OnInitDialog prepares the grids, OnShowPage loads the parameters, and DoDataExchange
 * checks the input when saving and stores it if the page is editable. Members hold temperatures in
 * Celsius, and the user's unit comes in through the formatter of the application services. The
 * ramp-up page differs in that its two grids work on separate copies of the parameters, which are
 * merged on saving.
 */
#include "kalvix/setup/ui/recipe/process_analysis_alarm_pages.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/nominal_cure_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/qi_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/ramp_rate_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rising_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/temperature_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace process_analysis_alarm_pages {

constexpr UINT kQIReferenceFormat = 33832;
// The units formatter's temperature unit for Fahrenheit.
constexpr int kAlarmPagesFahrenheit = 1;

// Null when there are no application services. Callers test for this, or rely on an earlier step
// that has already failed without a formatter.
const CUnitsFormatter* AlarmPagesFormatter()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetUnitsFormatter() : nullptr;
}

CString AlarmPagesUnitText()
{
    const CUnitsFormatter* formatter = AlarmPagesFormatter();
    return formatter ? CString(formatter->GetTemperatureUnitText().c_str()) : CString();
}

// An absolute temperature within the product limits.
void ExchangeProductTemperature(CDataExchange* pDX, int id, double& celsius)
{
    // The exchange runs in both directions, the limit check when saving alone. Without a formatter
    // or product limits there is nothing to check against, and the value passes as typed.
    CUnitsExchange::DDX_Temperature(pDX, id, celsius);
    const CUnitsFormatter* formatter = AlarmPagesFormatter();
    if (pDX->m_bSaveAndValidate && formatter != nullptr)
        if (const CProductLimits* limits = formatter->GetProductLimits())
            CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
}

} // namespace process_analysis_alarm_pages

// ---------------------------------------------------------------------------
// Quality index

CPPageProcessAnalysisQIDlg::CPPageProcessAnalysisQIDlg(QWidget* parent, CQIAnalysisParameters* parameters,
                                                       CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(AddControl(new QLabel, IDC_REFERENCE), 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Above:")), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_UPPER), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_UPPER_UNIT), 1, 2);
    layout->addWidget(AddControl(new QLabel, IDC_BAND_HIGH), 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Below:")), 2, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_LOWER), 2, 1);
    layout->addWidget(AddControl(new QLabel, IDC_LOWER_UNIT), 2, 2);
    layout->addWidget(AddControl(new QLabel, IDC_BAND_LOW), 2, 3);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Relative slopes")), IDC_RELATIVE), 3, 0, 1, 4);
    m_grid = new CQIAlarmGrid;
    m_grid->setMinimumSize(360, 120);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 4, 0, 1, 4);
    layout->setRowStretch(4, 1);
    // textChanged also fires when the program sets the text, not just on typing. The handlers
    // therefore see the writes made by OnShowPage and by each other, which is what m_bFilling is
    // there to filter.
    connect(GetDlgItemAs<QLineEdit>(IDC_UPPER), &QLineEdit::textChanged, this, [this] { OnUpperChanged(); });
    connect(GetDlgItemAs<QLineEdit>(IDC_LOWER), &QLineEdit::textChanged, this, [this] { OnLowerChanged(); });
}

CPPageProcessAnalysisQIDlg::~CPPageProcessAnalysisQIDlg() = default;

BOOL CPPageProcessAnalysisQIDlg::OnInitDialog()
{
    using namespace process_analysis_alarm_pages;
    CDialog::OnInitDialog();
    if (const CUnitsFormatter* formatter = AlarmPagesFormatter()) {
        const CString unit = AlarmPagesUnitText();
        SetDlgItemText(IDC_UPPER_UNIT, unit);
        SetDlgItemText(IDC_LOWER_UNIT, unit);
        SetDlgItemText(IDC_REFERENCE, AlarmGridFormat2(kQIReferenceFormat,
                                                       CString(formatter->FormatDegreesC(kInversionCelsius).c_str()),
                                                       unit));
    }
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [] { return kalvix::settings::SAlarmGridColumns{1, 0, 3}; }, [] { return false; });
    // The focus is set by hand, and the FALSE returned afterwards tells the dialog not to move it
    // to its first control.
    GetDlgItem(IDC_UPPER)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CPPageProcessAnalysisQIDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    for (int id : {IDC_LOWER, IDC_UPPER, IDC_RELATIVE})
        EnableDlgItem(id, editable);
    // The flag is set even while the grid has no rows, so the state is known before the first
    // fill. Switching cells is left for a grid that has some.
    m_grid->m_bEditable = editable ? 1 : 0;
    if (m_grid->GetRowCount() > 0)
        m_grid->EnableAllCells(editable);
}

// Reads an offset field into Celsius without any message, for use while the user is still typing.
// Text that doesn't parse, a negative number or one beyond the widest offset returns false and
// leaves the caller's value alone.
bool CPPageProcessAnalysisQIDlg::ReadOffset(int id, double& celsius) const
{
    using namespace process_analysis_alarm_pages;
    const CUnitsFormatter* formatter = AlarmPagesFormatter();
    double shown = 0.0;
    if (formatter == nullptr || !formatter->ParseDouble(GetDlgItemText(id).GetString(), shown))
        return false;
    const bool fahrenheit = formatter->GetTemperatureUnit() == kAlarmPagesFahrenheit;
    // The limit is converted into the shown unit before comparing: a limit of 100 Celsius degrees
    // would allow 180 in Fahrenheit.
    if (shown < 0.0 || shown > (fahrenheit ? kWidestOffsetCelsius * 9.0 / 5.0 : kWidestOffsetCelsius))
        return false;
    // An offset is a difference, so it is scaled without the 32 degree shift: 18 Fahrenheit
    // degrees are 10 Celsius degrees, not -7.8.
    celsius = fahrenheit ? shown * 5.0 / 9.0 : shown;
    return true;
}

void CPPageProcessAnalysisQIDlg::OnUpperChanged()
{
    double celsius = 0.0;
    if (m_bFilling || !ReadOffset(IDC_UPPER, celsius))
        return;
    // Typing the upper offset makes the band symmetric.
    m_dUpper = celsius;
    m_dLower = celsius;
    // Needs no null test, because ReadOffset has already returned false without a formatter.
    const CUnitsFormatter* formatter = process_analysis_alarm_pages::AlarmPagesFormatter();
    // Changing this text runs OnLowerChanged, which parses it again, so m_dLower ends up with the
    // value as displayed, rounded where the formatter rounds.
    SetDlgItemText(IDC_LOWER, CString(formatter->FormatTemperatureDifference(celsius).c_str()));
    ShowBand();
}

// Leaves the upper offset alone, so an uneven band is typed upper first: 10 above sets both sides
// to 10, and 5 below then gives 5 and 10. In the other order the upper field would overwrite the
// lower one.
void CPPageProcessAnalysisQIDlg::OnLowerChanged()
{
    double celsius = 0.0;
    if (m_bFilling || !ReadOffset(IDC_LOWER, celsius))
        return;
    m_dLower = celsius;
    ShowBand();
}

void CPPageProcessAnalysisQIDlg::ShowBand()
{
    const CUnitsFormatter* formatter = process_analysis_alarm_pages::AlarmPagesFormatter();
    if (formatter == nullptr)
        return;
    // The fields hold distances from the inversion temperature, while these labels show the
    // absolute ends of the band. The sum is done in Celsius and converted once by the formatter;
    // adding converted figures would apply the Fahrenheit shift twice.
    SetDlgItemText(IDC_BAND_LOW, CString(formatter->FormatDegreesC(kInversionCelsius - m_dLower).c_str()));
    SetDlgItemText(IDC_BAND_HIGH, CString(formatter->FormatDegreesC(kInversionCelsius + m_dUpper).c_str()));
}

void CPPageProcessAnalysisQIDlg::OnShowPage()
{
    if (m_pParameters == nullptr)
        return;
    // The exchange below writes these members into the fields, so they have to be loaded before
    // UpdateData.
    m_dLower = m_pParameters->GetLowTemperature().GetCelsius();
    m_dUpper = m_pParameters->GetHighTemperature().GetCelsius();
    if (ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount))
        m_grid->FillGrid();
    // Without this flag, filling the upper field would run OnUpperChanged and make the band
    // symmetric: stored offsets of 5 below and 8 above would turn into 8 and 8 before the lower
    // field was even written.
    m_bFilling = true;
    UpdateData(FALSE);
    m_bFilling = false;
    // The exchange reads this box when saving but does not set it, so it is set here. The band
    // labels need their own call too, since the handlers that refresh them were muted during the
    // fill.
    CheckDlgButton(IDC_RELATIVE, m_pParameters->GetRelativeSlopes() ? 1 : 0);
    ShowBand();
}

void CPPageProcessAnalysisQIDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    // The formatter is set for the exchange calls for as long as this object lives, which is until
    // the function returns.
    CExchangeFormatterScope scope(process_analysis_alarm_pages::AlarmPagesFormatter());
    const CDegreesC none(0.0, kUnitCelsius);
    const CDegreesC widest(kWidestOffsetCelsius, kUnitCelsius);
    // Both offsets are differences, so these calls pass false as the last argument, where
    // ExchangeProductTemperature keeps the default for its absolute temperatures. The allowed
    // range is 0 to the widest offset, the same as in ReadOffset; change the two together.
    CUnitsExchange::DDX_Temperature(pDX, IDC_UPPER, m_dUpper, false);
    CUnitsExchange::DDV_Temperature(pDX, m_dUpper, none, widest, false);
    CUnitsExchange::DDX_Temperature(pDX, IDC_LOWER, m_dLower, false);
    CUnitsExchange::DDV_Temperature(pDX, m_dLower, none, widest, false);
    if (!pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_grid);
    // A locked page still has its fields and grid checked, but neither the grid nor the parameters
    // are stored. All checks stand before the first store, so input is not saved halfway.
    if (!m_bEditable)
        return;
    m_grid->StoreGrid();
    m_pParameters->SetLowTemperature(CDegreesC(m_dLower, kUnitCelsius));
    m_pParameters->SetHighTemperature(CDegreesC(m_dUpper, kUnitCelsius));
    m_pParameters->SetRelativeSlopes(IsDlgButtonChecked(IDC_RELATIVE) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Ramp-up

CPPageProcessAnalysisRampUpDlg::CPPageProcessAnalysisRampUpDlg(QWidget* parent, CRampUpAnalysisParameters* parameters,
                                                               CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    layout->addLayout(CaptionedEdit("Ramp start temperature:", IDC_START, IDC_START_UNIT), 0, 0, 1, 3);
    layout->addLayout(CaptionedEdit("Nominal cure temperature:", IDC_CURE, IDC_CURE_UNIT), 1, 0, 1, 3);
    m_cureGrid = new CNominalCureTempAlarmGrid;
    m_cureGrid->setMinimumSize(360, 50);
    layout->addWidget(AddControl(m_cureGrid, IDC_CURE_GRID), 2, 0, 1, 3);
    m_rateGrid = new CRampRateAlarmGrid;
    m_rateGrid->setMinimumSize(360, 120);
    layout->addWidget(AddControl(m_rateGrid, IDC_RATE_GRID), 3, 0, 1, 3);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Add")), IDC_ADD_PERIOD), 4, 0);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Delete")), IDC_DELETE_PERIOD), 4, 1);
    layout->setRowStretch(3, 1);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_PERIOD), &QPushButton::clicked, this, [this] { OnAddPeriod(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_PERIOD), &QPushButton::clicked, this, [this] { OnDeletePeriod(); });
}

// Defined here, where the parameter class is fully known, because destroying the page also deletes
// the two copies it owns.
CPPageProcessAnalysisRampUpDlg::~CPPageProcessAnalysisRampUpDlg() = default;

BOOL CPPageProcessAnalysisRampUpDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An initializer list needs a single element type, hence the casts of the two different grids
    // to their common base.
    for (CAlarmGrid* grid : {static_cast<CAlarmGrid*>(m_cureGrid), static_cast<CAlarmGrid*>(m_rateGrid)}) {
        grid->Initialize();
        ApplyOptionsGridFont(grid, IDS_GRID_FACE_NAME, TRUE);
    }
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_cureGrid, [] { return kalvix::settings::SAlarmGridColumns{1, 0, 3}; }, [] { return false; });
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_rateGrid, [] { return kalvix::settings::SAlarmGridColumns{2, 0, 4}; }, [] { return false; });
    const CString unit = process_analysis_alarm_pages::AlarmPagesUnitText();
    SetDlgItemText(IDC_START_UNIT, unit);
    SetDlgItemText(IDC_CURE_UNIT, unit);
    return FALSE;
}

void CPPageProcessAnalysisRampUpDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    EnableDlgItem(IDC_START, editable);
    EnableDlgItem(IDC_CURE, editable);
    for (CAlarmGrid* grid : {static_cast<CAlarmGrid*>(m_cureGrid), static_cast<CAlarmGrid*>(m_rateGrid)}) {
        grid->m_bEditable = editable ? 1 : 0;
        if (grid->GetRowCount() > 0)
            grid->EnableAllCells(editable);
    }
    // Comes last because the button states depend on m_bEditable, which the base class call above
    // brings up to date.
    UpdateRampButtons();
}

// Has to run after anything that changes the number of periods or the editable state; adding,
// deleting, showing and SetEditable all end up here.
void CPPageProcessAnalysisRampUpDlg::UpdateRampButtons()
{
    const bool empty = m_rateGrid->IsPlaceholderShown() != 0;
    EnableDlgItem(IDC_DELETE_PERIOD, m_bEditable && !empty);
    // Emptiness is tested on its own, since the placeholder shown for an empty list is not a
    // period and should not count towards the limit.
    EnableDlgItem(IDC_ADD_PERIOD, m_bEditable && (empty || m_rateGrid->GetRowCount() < kMostPeriods));
}

void CPPageProcessAnalysisRampUpDlg::OnShowPage()
{
    if (m_pParameters == nullptr)
        return;
    // The cure-time grid shows the set without its ramp-rate alarms, the
    // ramp-rate grid the set without its cure-time alarms.
    m_cureCopy = std::make_unique<CRampUpAnalysisParameters>(*m_pParameters);
    // Each grid gets a copy of its own with the other grid's kind of alarm removed, so edits stay
    // out of the real parameters until saving. Showing the page again makes new copies from the
    // parameters, and grid edits not stored by then are gone.
    m_cureCopy->DeleteAlarmParametersById(CRampUpAnalysisParameters::alarmRampRate);
    m_rateCopy = std::make_unique<CRampUpAnalysisParameters>(*m_pParameters);
    m_rateCopy->DeleteAlarmParametersById(CRampUpAnalysisParameters::alarmNominalCureTime);
    // The grids are given plain pointers to the copies, so whenever the copies are replaced the
    // grids must be configured again, as happens here.
    if (ConfigureAlarmGrid(m_cureGrid, m_cureCopy.get(), m_pRun, m_pProduct, m_nProbeCount)) {
        m_cureGrid->m_nMaxVisibleRows = 1;
        m_cureGrid->FillGrid();
    }
    if (ConfigureAlarmGrid(m_rateGrid, m_rateCopy.get(), m_pRun, m_pProduct, m_nProbeCount)) {
        m_rateGrid->m_nMaxVisibleRows = 0;
        m_rateGrid->FillGrid();
    }
    m_dStart = m_pParameters->GetRampStartTemperature().GetCelsius();
    m_dCure = m_pParameters->GetNominalCureTemperature().GetCelsius();
    UpdateRampButtons();
    UpdateData(FALSE);
}

void CPPageProcessAnalysisRampUpDlg::OnAddPeriod()
{
    // The rate copy doesn't exist until the page has been shown once; before that the grid has no
    // parameters to add a period to.
    if (!m_bEditable || !m_rateCopy)
        return;
    m_rateGrid->AddAlarm();
    UpdateRampButtons();
}

void CPPageProcessAnalysisRampUpDlg::OnDeletePeriod()
{
    if (!m_bEditable || !m_rateCopy)
        return;
    m_rateGrid->DeleteCurrentAlarm(FALSE);
    UpdateRampButtons();
}

void CPPageProcessAnalysisRampUpDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    CExchangeFormatterScope scope(process_analysis_alarm_pages::AlarmPagesFormatter());
    process_analysis_alarm_pages::ExchangeProductTemperature(pDX, IDC_START, m_dStart);
    process_analysis_alarm_pages::ExchangeProductTemperature(pDX, IDC_CURE, m_dCure);
    // Without the copies the page has never been shown, so the grids hold nothing that could be
    // checked or stored.
    if (!pDX->m_bSaveAndValidate || !m_cureCopy || !m_rateCopy)
        return;
    // Both grids are checked before either one is stored, so a fault in the second doesn't leave
    // the first already saved.
    DDV_Grid(pDX, m_cureGrid);
    DDV_Grid(pDX, m_rateGrid);
    if (!m_bEditable)
        return;
    // StoreGrid writes into the copies. The steps below then carry the result over to the real
    // parameters, so they have to follow it.
    m_cureGrid->StoreGrid();
    m_rateGrid->StoreGrid();
    m_pParameters->SetRampStartTemperature(CDegreesC(m_dStart, kUnitCelsius));
    m_pParameters->SetNominalCureTemperature(CDegreesC(m_dCure, kUnitCelsius));
    // The periods are replaced as a whole, which also carries deletions over. With three stored
    // and one deleted in the grid, the list is emptied and two are added; without the clearing
    // there would be five.
    m_pParameters->ClearTimePeriods();
    for (int i = 0; i < m_rateCopy->GetTimePeriodCount(); ++i)
        m_pParameters->AddTimePeriod(m_rateCopy->GetTimePeriod(i));
    // Each copy lacks the alarms the other one edits, so it takes both to rebuild the full set.
    // The flags belong to this order, TRUE for the first copy and FALSE for the second; don't swap
    // one without the other.
    m_rateCopy->CopyAlarmParametersTo(m_pParameters, TRUE);
    m_cureCopy->CopyAlarmParametersTo(m_pParameters, FALSE);
}

// ---------------------------------------------------------------------------
// Rising temperature

CPPageProcessAnalysisRisingTempDlg::CPPageProcessAnalysisRisingTempDlg(QWidget* parent,
                                                                       CRisingTempAnalysisParameters* parameters,
                                                                       CVekfile* run, CProduct* product,
                                                                       int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    m_grid = new CRisingTempAlarmGrid;
    m_grid->setMinimumSize(360, 160);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 0, 0);
    AddAlarmButtons(layout, 1, false);
    layout->setRowStretch(0, 1);
}

CPPageProcessAnalysisRisingTempDlg::~CPPageProcessAnalysisRisingTempDlg() = default;

BOOL CPPageProcessAnalysisRisingTempDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [] { return kalvix::settings::SAlarmGridColumns{1, 0, 4}; }, [] { return false; });
    return FALSE;
}

// Deleting needs a real alarm, so the placeholder of an empty grid turns it off. Adding has no
// upper limit here, unlike the periods on the ramp-up page.
void CPPageProcessAnalysisRisingTempDlg::UpdateAlarmButtons()
{
    EnableDlgItem(IDC_ADD_ALARM_BUTTON, m_bEditable);
    EnableDlgItem(IDC_DELETE_ALARM_BUTTON, m_bEditable && !m_grid->IsPlaceholderShown());
}

void CPPageProcessAnalysisRisingTempDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    if (m_grid->GetRowCount() > 0)
        m_grid->EnableAllCells(editable);
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisRisingTempDlg::OnShowPage()
{
    // The grid works on the page's parameters themselves, without a copy in between. If it can't
    // be configured, its rows and the buttons stay as they were.
    if (m_pParameters == nullptr || !ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount))
        return;
    m_grid->m_nMaxVisibleRows = 0;
    m_grid->FillGrid();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisRisingTempDlg::OnAddAlarm()
{
    if (m_pParameters == nullptr || !m_bEditable)
        return;
    m_grid->AddAlarm();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisRisingTempDlg::OnDeleteAlarm()
{
    if (m_pParameters == nullptr || !m_bEditable)
        return;
    m_grid->DeleteCurrentAlarmRenumbered();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisRisingTempDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // There is nothing to load here, because OnShowPage has already filled the grid; the exchange
    // matters just for saving.
    if (m_pParameters == nullptr || !pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_grid);
    // The check above runs on a locked page as well, but storing is kept to an editable one.
    if (m_bEditable)
        m_grid->StoreGrid();
}

// ---------------------------------------------------------------------------
// Temperature difference

CPPageProcessAnalysisTempDiffDlg::CPPageProcessAnalysisTempDiffDlg(QWidget* parent,
                                                                   CTemperatureDifferenceAnalysisParameters* parameters,
                                                                   CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("First probe:")), 0, 0);
    m_first = new CProbeColourComboBox(TRUE);
    layout->addWidget(AddControl(m_first, IDC_FIRST_PROBE), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Second probe:")), 1, 0);
    m_second = new CProbeColourComboBox(TRUE);
    layout->addWidget(AddControl(m_second, IDC_SECOND_PROBE), 1, 1);
    m_grid = new CTemperatureDifferenceAlarmGrid;
    m_grid->setMinimumSize(360, 60);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 2, 0, 1, 2);
    // Row 3 is empty and takes up the spare height, so the grid in row 2 stays small and the
    // controls keep to the top.
    layout->setRowStretch(3, 1);
}

CPPageProcessAnalysisTempDiffDlg::~CPPageProcessAnalysisTempDiffDlg() = default;

BOOL CPPageProcessAnalysisTempDiffDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // Leaving early keeps both probe boxes empty. That does no harm to the stored choice:
    // SelectProbe then finds no entry, and ReadProbe returns false, so saving keeps the stored
    // probes.
    if (options == nullptr || options->GetLoggerColors() == nullptr || options->GetProbeColors() == nullptr)
        return FALSE;
    // A probe count of 0 means that none was given, and the default from the options takes its
    // place.
    int probes = m_nProbeCount != 0 ? m_nProbeCount : options->GetDefaultNumberOfProbes();
    for (CProbeColourComboBox* combo : {m_first, m_second}) {
        combo->SetProbeColors(options->GetProbeColors());
        FillProbeComboBox(combo, options->GetProbeColors(), options->GetLoggerColors(), m_pRun, probes, false, false,
                          m_pProduct);
        // Gives each box a selection to start from; OnShowPage moves it to the stored probe if the
        // list has it.
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    }
    return FALSE;
}

void CPPageProcessAnalysisTempDiffDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    if (m_grid->GetRowCount() > 0)
        m_grid->EnableAllCells(editable);
    EnableDlgItem(IDC_FIRST_PROBE, editable);
    EnableDlgItem(IDC_SECOND_PROBE, editable);
}

// The counterpart of ReadProbe, and both must read the entries' data alike: with a run it is a
// global index made from probe and run index, without one it is the probe number itself. A probe
// that isn't listed leaves the selection as it is.
void CPPageProcessAnalysisTempDiffDlg::SelectProbe(CProbeColourComboBox* combo, int probe, int runIndex) const
{
    const int item = combo->findData(m_pRun ? m_pRun->GetGlobalIndexOfType(probe, runIndex, 0) : probe);
    if (item >= 0)
        combo->setCurrentIndex(item);
}

bool CPPageProcessAnalysisTempDiffDlg::ReadProbe(const CProbeColourComboBox* combo, int& probe, int& runIndex) const
{
    // Stays false when nothing is selected or the entry's data is no number, so that a 0 standing
    // for "no choice" isn't taken for a probe.
    bool ok = false;
    const int data = combo->currentIndex() >= 0 ? combo->currentData().toInt(&ok) : 0;
    if (!ok)
        return false;
    // Splits the global index back into probe and run index; its result tells the caller whether
    // the two may be used.
    if (m_pRun)
        return m_pRun->LocateProbe(probe, runIndex, data, false);
    probe = data;
    // Without a run there is no run index to give, and -1 marks that.
    runIndex = -1;
    return true;
}

void CPPageProcessAnalysisTempDiffDlg::OnShowPage()
{
    if (m_pParameters == nullptr)
        return;
    SelectProbe(m_first, m_pParameters->GetProbeA(), m_pParameters->GetRunA());
    SelectProbe(m_second, m_pParameters->GetProbeB(), m_pParameters->GetRunB());
    // This grid is configured without run or product and with a count of 0, since the probes are
    // picked in the two boxes above it. A local variable is handed over, which keeps the page's
    // own probe count out of the call.
    int noProbes = 0;
    if (ConfigureAlarmGrid(m_grid, m_pParameters, nullptr, nullptr, noProbes)) {
        m_grid->m_nProbeCount = 0;
        // Set before FillGrid, so that the limit of one visible row is in place when the rows are
        // made.
        m_grid->m_nMaxVisibleRows = 1;
        m_grid->FillGrid();
    }
    UpdateData(FALSE);
}

void CPPageProcessAnalysisTempDiffDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr || !pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_grid);
    if (!m_bEditable)
        return;
    int probe = 0;
    int runIndex = -1;
    // Probe and run index are stored as a pair or not at all, so a box without a usable choice
    // keeps the previous pair. The second read can reuse the same variables because they count
    // only when it succeeds.
    if (ReadProbe(m_first, probe, runIndex)) {
        m_pParameters->SetProbeA(probe);
        m_pParameters->SetRunA(runIndex);
    }
    if (ReadProbe(m_second, probe, runIndex)) {
        m_pParameters->SetProbeB(probe);
        m_pParameters->SetRunB(runIndex);
    }
    m_grid->StoreGrid();
}
