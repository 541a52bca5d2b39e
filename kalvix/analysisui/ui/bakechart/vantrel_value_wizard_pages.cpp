/*
 * Implements the pages of the product value wizard, from the cure points to the saved file. The
 * pages work on one schedule owned by the wizard: the point pages write a point each, the limits
 * page sorts and checks them, and the graph page edits a private copy that it writes back when
 * left forwards. The alarm grid stores into the same parameters, which the save page finally
 * writes to disk. Data moves in the DoDataExchange methods, where UpdateData(FALSE) fills the
 * controls and a save pass reads, checks and then stores.
 */
#include "kalvix/analysisui/ui/bakechart/vantrel_value_wizard_pages.h"

#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_graph_editing.h"
#include "kalvix/analysisui/ui/bakechart/vantrel_value_wizard.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantrel_value_pages_local {
constexpr UINT kTextVnvPoint3Title = 1607;
constexpr UINT kTextVnvPoint2Title = 1608;
constexpr UINT kTextVnvPoint1Title = 1609;
constexpr UINT kTextVnvPointEntered = 1610;
constexpr UINT kTextVnvPointsEntered = 1611;
constexpr UINT kTextVnvLimitsTitle = 1606;
constexpr UINT kTextVnvGraphTitle = 1612;
constexpr UINT kTextVnvAlarmsTitle = 163;
constexpr UINT kTextVnvSaveTitle = 589;
constexpr UINT kTextVnvBlankName = 1618;
constexpr UINT kTextVnvReplaceFile = 1619;
constexpr UINT kTextVnvInvalidName = 1182;
constexpr UINT kTextVnvFilter = 1616;
constexpr UINT kTextVnvExtension = 1617;
constexpr UINT kTextVnvDefaultExtension = 1620;
constexpr UINT kTextVnvKind = 1621;
constexpr int kVnvAlarmRows = 6;
constexpr int kVnvSaveHideFinish = 0;

// The error line, the edit at fault focused, the exchange ended.
[[noreturn]] void FailWith(CDataExchange* pDX, CDialog* page, UINT message, int focusId)
{
    page->SetDlgItemText(CVantrelValueWizardMinMaxTempDlg::IDC_ERROR, LoadWizardString(message));
    // A focus id of 0 leaves the focus alone; the grid checks pass 0 because they have already
    // moved the current cell to the entry at fault.
    if (focusId != 0)
        if (QWidget* edit = page->GetDlgItem(focusId))
            edit->setFocus();
    // Fail has to leave by an exception, as this function is declared never to return. Callers
    // rely on that: the statements after a FailWith call, such as storing the limits, do not run.
    pDX->Fail();
}
} // namespace vantrel_value_pages_local

// --- common ---------------------------------------------------------------------------

CVantrelValueWizardPage::CVantrelValueWizardPage(UINT templateId, CVantrelValueWizardDlg* wizard, UINT titleId)
    : CTitledWizardPage(templateId, wizard, titleId), m_pVnvWizard(wizard)
{
}

// Returns the wizard's own schedule and not a copy, so a write through it is at once visible to
// the other pages. The result is null when the page has no wizard, which the callers test for.
CCureSchedule* CVantrelValueWizardPage::Schedule() const
{
    return m_pVnvWizard != nullptr ? m_pVnvWizard->GetSchedule() : nullptr;
}

// Both intro pages share one title id and differ in template id and text. The text is read as
// Latin-1, so characters outside that set would not show correctly.
CVantrelValueWizardIntroDlg::CVantrelValueWizardIntroDlg(UINT templateId, CVantrelValueWizardDlg* wizard,
                                                         const char* text)
    : CVantrelValueWizardPage(templateId, wizard, 2617)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(text), this));
    layout->addStretch();
}

// --- cure points ------------------------------------------------------------------------

CVantrelValueWizardTimeAtTempDlg::CVantrelValueWizardTimeAtTempDlg(CVantrelValueWizardDlg* wizard, int pointIndex)
    : CVantrelValueWizardPage(IDD, wizard,
                              pointIndex == 0   ? vantrel_value_pages_local::kTextVnvPoint3Title
                              : pointIndex == 1 ? vantrel_value_pages_local::kTextVnvPoint2Title
                                                : vantrel_value_pages_local::kTextVnvPoint1Title),
      m_nPoint(pointIndex)
{
}

// Defaulted here, where the grid's type is complete, because the unique_ptr member needs the full
// type to delete it.
CVantrelValueWizardTimeAtTempDlg::~CVantrelValueWizardTimeAtTempDlg() = default;

// Creates the controls in code before the base OnInitDialog runs, so they exist by the time the
// base class does its own set-up. The grid is made last, over the placeholder that reserves its
// room in the layout.
BOOL CVantrelValueWizardTimeAtTempDlg::OnInitDialog()
{
    using namespace vantrel_value_pages_local;
    const CUnitsFormatter* units = Wizard()->GetUnits();
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Temperature"), this), 0, 0);
    layout->addWidget(AddControl(new QLineEdit(this), IDC_TEMPERATURE), 0, 1);
    layout->addWidget(new QLabel(units ? kalvix::ui::ToQString(std::string_view(units->GetTemperatureUnitText())) : QString(), this), 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Time to cure"), this), 1, 0);
    layout->addWidget(AddControl(new QLineEdit(this), IDC_TIME), 1, 1);
    layout->addWidget(new QLabel(units ? kalvix::ui::ToQString(std::string_view(TimeUnitLabel(*units))) : QString(), this), 1, 2);
    // Above the points entered so far (none before point 3).
    if (m_nPoint > 0) {
        auto* entered = new QLabel(
            kalvix::ui::ToQString(LoadWizardString(m_nPoint == 1 ? kTextVnvPointEntered : kTextVnvPointsEntered)), this);
        layout->addWidget(AddControl(entered, IDC_ENTERED), 2, 0, 1, 3);
    }
    QWidget* place = MakeWizardPagePlace(this, 220, 90);
    layout->addWidget(place, 3, 0, 1, 3);
    CWizardDlgBase::OnInitDialog();
    SetHeaderText(GetPageTitle(), FALSE);
    // Index 0 is the first point page, with nothing entered before it, so it gets no grid. Without
    // a units formatter no point page gets one. m_grid then stays null, which is why OnEnterPage
    // tests it.
    if (units != nullptr && m_nPoint > 0) {
        m_grid = std::make_unique<CCureScheduleParametersGrid>(Wizard()->GetParameters(),
                                                               const_cast<CUnitsFormatter*>(units));
        // The placeholder becomes the Qt parent while the unique_ptr remains the owner. Members
        // are destroyed before the QWidget base deletes its children, and a destroyed widget
        // leaves its parent, so the grid is deleted once.
        m_grid->setParent(place);
        m_grid->Initialize();
        m_grid->resize(220, 90);
        ApplyOptionsGridFont(m_grid.get(), 33939, FALSE);
        m_grid->EnableAllCells(FALSE);
    }
    return TRUE;
}

int CVantrelValueWizardTimeAtTempDlg::OnEnterPage(BOOL forward)
{
    if (m_grid) {
        // Filled again on every entry, since the user may have gone back and changed an earlier
        // point. The index doubles as the number of points already entered: 1 on the second point
        // page, 2 on the third.
        m_grid->FillPoints(m_nPoint);
        // Repeated after the fill so that the rows just written are read-only as well.
        m_grid->EnableAllCells(FALSE);
    }
    UpdateData(FALSE);
    return CVantrelValueWizardPage::OnEnterPage(forward);
}

// Moves one cure point between the two edits and the schedule. The page index counts up while the
// point number counts down: index 0 is point 3, index 1 is point 2 and index 2 is point 1. The
// reads here and the writes at the end must keep the same mapping.
void CVantrelValueWizardTimeAtTempDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CCureSchedule* schedule = Schedule();
    if (schedule == nullptr)
        return;
    // The locals start with the stored values, because the DDX calls below show them when loading
    // and overwrite them when saving.
    CDegreesC temperature = m_nPoint == 0 ? schedule->GetTemperature3()
                            : m_nPoint == 1 ? schedule->GetTemperature2()
                                            : schedule->GetTemperature1();
    CMilliseconds time = m_nPoint == 0 ? schedule->GetTime3() : m_nPoint == 1 ? schedule->GetTime2() : schedule->GetTime1();
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, temperature);
    // The range check comes straight after the exchange of its own field, so that a failure is
    // tied to that edit. Without product limits the value is taken unchecked.
    if (pDX->m_bSaveAndValidate)
        if (const CProductLimits* limits = CUnitsExchange::Formatter().GetProductLimits())
            CUnitsExchange::DDV_Temperature(pDX, temperature.GetCelsius(),
                                            CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    CUnitsExchange::DDX_Time(pDX, IDC_TIME, time);
    if (pDX->m_bSaveAndValidate)
        if (const CProductLimits* limits = CUnitsExchange::Formatter().GetProductLimits())
            CUnitsExchange::DDV_Time(pDX, time.GetMilliseconds(), CMilliseconds(limits->GetMinimumTime()),
                                     CMilliseconds(limits->GetMaximumTime()));
    if (!pDX->m_bSaveAndValidate)
        return;
    // Reached after both fields have been read and checked, so a bad time does not leave a new
    // temperature behind in the schedule.
    if (m_nPoint == 0) {
        schedule->SetTemperature3(temperature);
        schedule->SetTime3(time);
    } else if (m_nPoint == 1) {
        schedule->SetTemperature2(temperature);
        schedule->SetTime2(time);
    } else {
        schedule->SetTemperature1(temperature);
        schedule->SetTime1(time);
    }
}

// --- limits ---------------------------------------------------------------------------

CVantrelValueWizardMinMaxTempDlg::CVantrelValueWizardMinMaxTempDlg(CVantrelValueWizardDlg* wizard)
    : CVantrelValueWizardPage(IDD, wizard, vantrel_value_pages_local::kTextVnvLimitsTitle)
{
}

CVantrelValueWizardMinMaxTempDlg::~CVantrelValueWizardMinMaxTempDlg() = default;

// Lays out the point grid above the two limit edits and a red error line. The grid here differs
// from the one on the point pages in that its times can be edited, so a wrong order can be put
// right without going back.
BOOL CVantrelValueWizardMinMaxTempDlg::OnInitDialog()
{
    using namespace vantrel_value_pages_local;
    const CUnitsFormatter* units = Wizard()->GetUnits();
    auto* layout = new QGridLayout(this);
    QWidget* place = MakeWizardPagePlace(this, 240, 110);
    layout->addWidget(place, 0, 0, 1, 3);
    const QString unit = units ? kalvix::ui::ToQString(std::string_view(units->GetTemperatureUnitText())) : QString();
    layout->addWidget(new QLabel(QStringLiteral("Lowest temperature that cures"), this), 1, 0);
    layout->addWidget(AddControl(new QLineEdit(this), IDC_LOWER), 1, 1);
    layout->addWidget(new QLabel(unit, this), 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Highest temperature allowed"), this), 2, 0);
    layout->addWidget(AddControl(new QLineEdit(this), IDC_UPPER), 2, 1);
    layout->addWidget(new QLabel(unit, this), 2, 2);
    auto* error = new QLabel(this);
    error->setStyleSheet(QStringLiteral("color: #FF0000"));
    layout->addWidget(AddControl(error, IDC_ERROR), 3, 0, 1, 3);
    CWizardDlgBase::OnInitDialog();
    SetHeaderText(GetPageTitle(), FALSE);
    if (units != nullptr) {
        m_grid = std::make_unique<CCureScheduleParametersGrid>(Wizard()->GetParameters(),
                                                               const_cast<CUnitsFormatter*>(units));
        m_grid->m_bTimesEditable = 1;
        m_grid->setParent(place);
        m_grid->Initialize();
        m_grid->resize(240, 110);
        ApplyOptionsGridFont(m_grid.get(), 33939, FALSE);
    }
    return TRUE;
}

// The label itself is the store for the message; FailWith writes it and a passed time check
// empties it.
CString CVantrelValueWizardMinMaxTempDlg::GetErrorText() const
{
    return GetDlgItemText(IDC_ERROR);
}

int CVantrelValueWizardMinMaxTempDlg::OnEnterPage(BOOL forward)
{
    // The points may have been typed in any order. Sorting comes before the grid is filled, so
    // that the rows show the sorted points, and before the checks in DoDataExchange, which take
    // point 3 as the coolest and slowest and point 1 as the hottest and quickest.
    if (CCureSchedule* schedule = Schedule())
        schedule->SortCurePoints();
    if (m_grid) {
        // All three points are known by now, so the full grid is shown.
        m_grid->FillPoints(3);
        // The temperatures stay as the point pages set them.
        m_grid->EnableCells(DWORD{1}, DWORD{1}, DWORD{3}, DWORD{1}, FALSE);
    }
    UpdateData(FALSE);
    return CVantrelValueWizardPage::OnEnterPage(forward);
}

// On saving, the times from the grid are checked first and the two limits after them, because the
// limits are compared with the points. On loading only the limits are exchanged; the grid has been
// filled by OnEnterPage.
void CVantrelValueWizardMinMaxTempDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace vantrel_value_pages_local;
    CWizardDlgBase::DoDataExchange(pDX);
    CCureSchedule* schedule = Schedule();
    if (schedule == nullptr)
        return;
    if (pDX->m_bSaveAndValidate && m_grid) {
        DDV_Grid(pDX, m_grid.get());
        long long times[3] = {0, 0, 0};   // rows 1..3: points 3, 2, 1
        for (int row = 1; row <= 3; ++row)
            m_grid->GetCellTimeValue(static_cast<DWORD>(row), 2, times[row - 1]);
        // The rows run from point 3 down to point 1, so times[0] belongs to point 3 and times[2]
        // to point 1.
        schedule->SetTime3(CMilliseconds(times[0]));
        schedule->SetTime2(CMilliseconds(times[1]));
        schedule->SetTime1(CMilliseconds(times[2]));
        const long long t1 = times[2], t2 = times[1], t3 = times[0];
        // The curve divides by point 1's time: it must lie above 0.
        if (t1 <= 0 || t1 >= t2 || t1 >= t3) {
            // Row 3, column 2 is the time of point 1. With 60000, 120000 and 300000 ms for points
            // 1, 2 and 3 the check passes; with 120000, 120000 and 300000 it stops here, since
            // equal times are refused too.
            m_grid->SetCurrentCell(3, 2);
            FailWith(pDX, this, kTextTimesOutOfOrder, 0);
        }
        // Point 1 is known to be the shortest at this stage, so only points 2 and 3 can still be
        // out of order. Times of 60000, 300000 and 300000 ms end here, with the cursor on point 2
        // in row 2.
        if (t2 >= t3) {
            m_grid->SetCurrentCell(2, 2);
            FailWith(pDX, this, kTextTimesOutOfOrder, 0);
        }
        // Clears a message left by an earlier failed attempt; the limit checks below may set a new
        // one.
        SetDlgItemText(IDC_ERROR, CString());
    }
    CDegreesC lower = schedule->GetLowerTemperatureLimit();
    CDegreesC upper = schedule->GetUpperTemperatureLimit();
    CUnitsExchange::DDX_Temperature(pDX, IDC_LOWER, lower);
    CUnitsExchange::DDX_Temperature(pDX, IDC_UPPER, upper);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (const CProductLimits* limits = CUnitsExchange::Formatter().GetProductLimits()) {
        const CDegreesC minimum(limits->GetMinimumTemperature(), kUnitCelsius);
        const CDegreesC maximum(limits->GetMaximumTemperature(), kUnitCelsius);
        CUnitsExchange::DDV_Temperature(pDX, lower.GetCelsius(), minimum, maximum);
        CUnitsExchange::DDV_Temperature(pDX, upper.GetCelsius(), minimum, maximum);
        // The upper limit just entered serves as the maximum for the lower one. With an upper
        // limit of 150 °C, a lower limit of 180 °C fails here even if both lie within the
        // product's range.
        CUnitsExchange::DDV_Temperature(pDX, lower.GetCelsius(), minimum, upper);
    }
    // The limits must enclose the cure points, and equality is accepted. For points at 120, 150
    // and 180 °C, limits of 110 and 200 pass, a lower limit of 130 fails against point 3 and an
    // upper limit of 170 fails against point 1. Comparing in Celsius keeps the result independent
    // of the unit displayed.
    if (lower.GetCelsius() > schedule->GetTemperature3().GetCelsius())
        FailWith(pDX, this, kTextLowerAbovePoint3, IDC_LOWER);
    if (upper.GetCelsius() < schedule->GetTemperature1().GetCelsius())
        FailWith(pDX, this, kTextUpperBelowPoint1, IDC_UPPER);
    // Both limits are stored together after the last check, so a refused entry leaves the old pair
    // in place.
    schedule->SetLowerTemperatureLimit(lower);
    schedule->SetUpperTemperatureLimit(upper);
}

// --- graph ------------------------------------------------------------------------------

CVantrelValueWizardEditCureScheduleDlg::CVantrelValueWizardEditCureScheduleDlg(CVantrelValueWizardDlg* wizard)
    : CVantrelValueWizardPage(IDD, wizard, vantrel_value_pages_local::kTextVnvGraphTitle),
      m_working(std::make_unique<CCureSchedule>(1)), m_graph(std::make_unique<CCureScheduleGraphEditing>())
{
}

CVantrelValueWizardEditCureScheduleDlg::~CVantrelValueWizardEditCureScheduleDlg() = default;

// Prepares the graph over its placeholder and wires the two buttons. The graph is tied to the
// private copy m_working, not to the wizard's schedule, so drawing and dragging do not touch the
// shared data.
BOOL CVantrelValueWizardEditCureScheduleDlg::OnInitDialog()
{
    using namespace vantrel_value_pages_local;
    auto* layout = new QVBoxLayout(this);
    QWidget* place = MakeWizardPagePlace(this, 420, 230);
    AddControl(place, IDC_GRAPH);
    layout->addWidget(place, 1);
    auto* readOut = new QLabel(this);
    layout->addWidget(AddControl(readOut, IDC_READ_OUT));
    auto* buttons = new QHBoxLayout;
    auto* edit = new QPushButton(QStringLiteral("Edit on the Graph"), this);
    auto* reset = new QPushButton(QStringLiteral("Reset"), this);
    buttons->addWidget(AddControl(edit, IDC_EDIT_ON_GRAPH));
    buttons->addWidget(AddControl(reset, IDC_RESET));
    layout->addLayout(buttons);
    connect(edit, &QPushButton::clicked, this, [this] { OnEditOnGraph(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
    CWizardDlgBase::OnInitDialog();
    SetHeaderText(GetPageTitle(), FALSE);
    // White is the fallback when no application services or options are available.
    COLORREF background = 0xFFFFFF;
    IAppServices* app = GetAppServices();
    if (CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr)
        background = options->GetGraphOptions().GraphBgColour;
    // The graph keeps working on this object, so later code assigns new contents to *m_working and
    // does not replace the pointer. The schedule, units and read-out are handed over before the
    // graph is created.
    m_graph->SetSchedule(m_working.get());
    m_graph->SetUnits(Wizard()->GetUnits());
    m_graph->SetReadOut(readOut);
    if (Wizard()->GetUnits() != nullptr)
        m_graph->Create(place, background);
    return TRUE;
}

int CVantrelValueWizardEditCureScheduleDlg::OnEnterPage(BOOL forward)
{
    // A forward entry starts from the checked schedule with editing off. Coming back from the
    // alarm choice page skips this, so the curve and the editing mode stay as they were left.
    if (forward && Schedule() != nullptr) {
        *m_working = *Schedule();
        m_graph->SetEditing(false);
        EnableDlgItem(IDC_EDIT_ON_GRAPH, TRUE);
        m_graph->FullRefresh();
    }
    return CVantrelValueWizardPage::OnEnterPage(forward);
}

// Stores the reshaped curve when the user moves on. Going back drops it: the limits page then
// shows the unedited schedule, and the next forward entry overwrites the copy.
int CVantrelValueWizardEditCureScheduleDlg::OnLeavePage(BOOL forward)
{
    if (forward && Schedule() != nullptr)
        *Schedule() = *m_working;
    return CVantrelValueWizardPage::OnLeavePage(forward);
}

void CVantrelValueWizardEditCureScheduleDlg::OnEditOnGraph()
{
    // Editing has no off switch on the page itself. The button stays disabled until a forward
    // entry turns the mode off and enables it again.
    m_graph->SetEditing(true);
    EnableDlgItem(IDC_EDIT_ON_GRAPH, FALSE);
    m_graph->FullRefresh();
}

// Returns to the wizard's schedule, which holds the curve as last stored. The editing mode is left
// unchanged, so the user can go on dragging after a reset.
void CVantrelValueWizardEditCureScheduleDlg::OnReset()
{
    if (Schedule() != nullptr)
        *m_working = *Schedule();
    m_graph->FullRefresh();
}

// --- alarms -----------------------------------------------------------------------------

CVantrelValueWizardSelectAlarmsDlg::CVantrelValueWizardSelectAlarmsDlg(CVantrelValueWizardDlg* wizard)
    : CVantrelValueWizardPage(IDD, wizard, vantrel_value_pages_local::kTextVnvAlarmsTitle)
{
    // Built in the constructor and not in OnInitDialog, so m_none is valid for GetNextChoice from
    // the start. The two radio buttons share a parent, which makes Qt treat them as mutually
    // exclusive.
    auto* layout = new QVBoxLayout(this);
    auto* alarms = new QRadioButton(QStringLiteral("Set up alarms for the product value"), this);
    m_none = new QRadioButton(QStringLiteral("No alarms"), this);
    layout->addWidget(AddControl(alarms, IDC_ALARMS));
    layout->addWidget(AddControl(m_none, IDC_NO_ALARMS));
    layout->addStretch();
    alarms->setChecked(true);
}

// The value must agree with the order of the targets in the wizard's DefineSequence: 0 goes to the
// alarm grid and 1 straight to saving.
int CVantrelValueWizardSelectAlarmsDlg::GetNextChoice()
{
    return m_none->isChecked() ? 1 : 0;
}

CVantrelValueWizardSetupAlarmsDlg::CVantrelValueWizardSetupAlarmsDlg(CVantrelValueWizardDlg* wizard)
    : CVantrelValueWizardPage(IDD, wizard, vantrel_value_pages_local::kTextVnvAlarmsTitle)
{
}

CVantrelValueWizardSetupAlarmsDlg::~CVantrelValueWizardSetupAlarmsDlg() = default;

// Creates the alarm grid, gives it its data sources and connects its clicks. The grid is created
// even when units are lacking, so DoDataExchange tests the formatter as well as the grid pointer.
BOOL CVantrelValueWizardSetupAlarmsDlg::OnInitDialog()
{
    using namespace vantrel_value_pages_local;
    auto* layout = new QVBoxLayout(this);
    QWidget* place = MakeWizardPagePlace(this, 420, 200);
    layout->addWidget(place, 1);
    CWizardDlgBase::OnInitDialog();
    SetHeaderText(GetPageTitle(), FALSE);
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    m_grid = std::make_unique<CVantrelValueAlarmGrid>();
    m_grid->setParent(place);
    m_grid->Initialize();
    m_grid->resize(420, 200);
    ApplyOptionsGridFont(m_grid.get(), 33939, FALSE);
    m_grid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(Wizard()->GetUnits());
    // Without options the grid gets no probes and no colours, and the early fill below is then
    // skipped.
    m_grid->m_nProbeCount = options != nullptr ? options->GetDefaultNumberOfProbes() : 0;
    m_grid->m_pProbeColours = options != nullptr ? options->GetProbeColors() : nullptr;
    m_grid->SetVekfile(nullptr);
    m_grid->m_bEditable = 1;
    m_grid->m_nMaxVisibleRows = kVnvAlarmRows;
    m_grid->m_bExtendedMode = 0;
    // The grid gets the wizard's own parameters, so the alarms it stores are part of what the save
    // page writes.
    m_grid->m_pAnalysisParameters = Wizard()->GetParameters();
    CVantrelValueAlarmGrid* grid = m_grid.get();
    // The page's place holds the whole filled grid: the frame sizes itself
    // to its pages before the grid is filled on entry.
    if (m_grid->m_pUnitsFormatter != nullptr && m_grid->m_pAnalysisParameters != nullptr && m_grid->m_pProbeColours != nullptr) {
        m_grid->FillGrid();
        // expandedTo takes the larger value in each direction: a minimum of 420 by 200 and a grid
        // of 460 by 180 give 460 by 200.
        place->setMinimumSize(place->minimumSize().expandedTo(m_grid->size()));
    }
    // Column 1 holds the alarm check boxes. Capturing the raw grid pointer works because the grid
    // is also the sender, so the connection ends with it.
    connect(grid, &CGXGrid::buttonNotification, this, [grid](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
        if (button != nullptr && button->nCol == 1) {
            grid->OnAlarmCheckChanged(static_cast<int>(button->nRow), 1, 3);
            if (result != nullptr)
                *result = 1;
        }
    });
    connect(grid, &CGXGrid::mouseNotification, this, [grid](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
        // Only a left click in column 3 opens the probe selection; clicks elsewhere pass through
        // with the result untouched.
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr && mouse->nCol == 3) {
            grid->EditAlarmProbes(static_cast<int>(mouse->nRow), 1, 3);
            if (result != nullptr)
                *result = 1;
        }
    });
    return TRUE;
}

int CVantrelValueWizardSetupAlarmsDlg::OnEnterPage(BOOL forward)
{
    // Coming back from the save page must not refill the grid, so that it shows what the user left
    // there.
    if (forward)
        UpdateData(FALSE);
    return CVantrelValueWizardPage::OnEnterPage(forward);
}

void CVantrelValueWizardSetupAlarmsDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!m_grid || m_grid->m_pUnitsFormatter == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Validation goes first, so that StoreGrid runs only on a grid that has passed.
        DDV_Grid(pDX, m_grid.get());
        m_grid->StoreGrid();
    } else {
        m_grid->FillGrid();
    }
}

// --- save -------------------------------------------------------------------------------

CVantrelValueWizardSaveDlg::CVantrelValueWizardSaveDlg(CVantrelValueWizardDlg* wizard, const CString& fileName,
                                                       const CString& folder)
    : CSetupSavePage(IDD, wizard,
                     {.folderId = IDC_FOLDER, .listId = IDC_FILE_LIST, .titleId = IDC_TITLE, .commentsLength = 0,
                      .blankTitleMessage = vantrel_value_pages_local::kTextVnvBlankName,
                      .invalidTitleMessage = vantrel_value_pages_local::kTextVnvInvalidName},
                     new CFileListBox, fileName, folder, vantrel_value_pages_local::kVnvSaveHideFinish),
      m_pVnvWizard(wizard)
{
}

CVantrelValueWizardSaveDlg::~CVantrelValueWizardSaveDlg() = default;

// The save page derives from CSetupSavePage and not from CTitledWizardPage, so it supplies its own
// title and help.
CString CVantrelValueWizardSaveDlg::GetPageTitle()
{
    return LoadWizardString(vantrel_value_pages_local::kTextVnvSaveTitle);
}

int CVantrelValueWizardSaveDlg::OnHelp()
{
    return ShowWizardPageHelp(IDD);
}

// Both pointers are tested, so a page without a wizard or parameters reports that it has nothing
// to save.
bool CVantrelValueWizardSaveDlg::HasDocument() const
{
    return m_pVnvWizard != nullptr && m_pVnvWizard->GetParameters() != nullptr;
}

CString CVantrelValueWizardSaveDlg::FileExtension() const
{
    const CString extension = LoadWizardString(vantrel_value_pages_local::kTextVnvExtension);
    // The fallback carries the dot, because ListedFolder puts a bare asterisk in front and needs a
    // pattern such as *.vnv.
    return extension.IsEmpty() ? CString(".vnv") : extension;
}

CSetupSavePage::SSaveListedFolder CVantrelValueWizardSaveDlg::ListedFolder(const CGlobalOptions& options) const
{
    return {.fixed = options.GetFixRecipeDir(), .folder = options.GetRecipeDir(), .pattern = "*" + FileExtension(),
            .searchSubFolders = options.GetSearchSubRecipeDir() ? 1 : 0};
}

CSetupSavePage::SSavePrompt CVantrelValueWizardSaveDlg::Prompt(const IAppServices* /*app*/) const
{
    using namespace vantrel_value_pages_local;
    return {.filterId = kTextVnvFilter, .extensionId = kTextVnvDefaultExtension, .kindNameId = kTextVnvKind,
            .folderKind = kFolderRecipes, .startFolder = m_strFolder};
}

bool CVantrelValueWizardSaveDlg::MayReplace(const CString& /*path*/)
{
    // Only an explicit Yes allows the file to be replaced; every other answer counts as a refusal.
    return ShowMessageBox(vantrel_value_pages_local::kTextVnvReplaceFile, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0,
                          this) == IDYES;
}

void CVantrelValueWizardSaveDlg::SetPassword(const CString& password)
{
    // The password goes into the same parameters object that WriteDocument hands on, so it has to
    // be set before the write.
    if (CVantrelValueAnalysisParameters* parameters = m_pVnvWizard->GetParameters())
        parameters->SetPassword(password);
}

int CVantrelValueWizardSaveDlg::WriteDocument(const CString& path, const CString& /*fileName*/)
{
    // Writes the wizard's parameters with the schedule, limits and alarms collected by the earlier
    // pages. The path already names the file, so the separate file name is not used, and the
    // result of the save is passed on unchanged.
    return SaveValueAnalysisParameters(m_pVnvWizard->GetParameters(), path);
}
