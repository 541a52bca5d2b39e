/*
 * Runs the options page for alarms: five check boxes and a grid with one temperature limit and
 * kind per row. OnInitDialog copies the global options into m_switches and m_checks, the page
 * works on these copies, and OnOK writes them back. Limits stay in the stored unit and are
 * converted only on their way to and from the grid, so a new display unit needs just a refill.
 * FillGrid builds the rows from m_checks, ReadRow takes a row back, and m_bFilling keeps the first
 * from triggering the second.
 */
#include "kalvix/options/ui/alarms_options_page.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace alarms_options_page {

constexpr UINT IDS_ALARMS_UNIT_NOTE = 1113;
constexpr UINT IDS_ALARMS_NO_CHECKS = 1511;
constexpr UINT IDS_ALARMS_COLUMN_WIDTHS = 1513;
constexpr UINT IDS_ALARMS_KIND_HEADER = 1518;
constexpr UINT IDS_ALARMS_KINDS = 1520;
constexpr UINT IDS_ALARMS_HEADER_HEIGHT = 1524;
constexpr UINT IDS_ALARMS_LIMIT_HEADER = 1527;
// Limits pass through a unit conversion and back, so they cannot be compared exactly. With this
// tolerance 50 and 50.00000005 are equal, while 50 and 50.1 are not.
constexpr double kAlarmLimitTolerance = 1e-7;
constexpr int kAlarmsShownRows = 5;

// Fetched anew on each call and may be null. The helpers below then pass temperatures through
// unchanged and give an empty unit text, so the page also works without a formatter.
CUnitsFormatter* AlarmsFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

double AlarmsToDisplay(double celsius)
{
    CUnitsFormatter* formatter = AlarmsFormatter();
    return formatter != nullptr ? formatter->ConvertTemperatureForDisplay(celsius) : celsius;
}

// The reverse of AlarmsToDisplay. Both must fall back in the same way, or a limit would change
// just by being shown and read back.
double AlarmsFromDisplay(double value)
{
    CUnitsFormatter* formatter = AlarmsFormatter();
    return formatter != nullptr ? formatter->ConvertTemperatureFromDisplay(value) : value;
}

CString AlarmsUnitText()
{
    CUnitsFormatter* formatter = AlarmsFormatter();
    return formatter != nullptr ? CString(formatter->GetTemperatureUnitText().c_str()) : CString();
}

} // namespace alarms_options_page

using namespace alarms_options_page;

CGlobalOptionsAlarmsDlg::CGlobalOptionsAlarmsDlg() : COptionsPage(IDD, 39104)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (auto [id, text] : {std::pair{IDC_CHECK_INTERNAL, 39156u}, std::pair{IDC_CHECK_BATTERY, 39157u},
                            std::pair{IDC_CHECK_INVALID, 39158u}, std::pair{IDC_DISPLAY_WARNING, 39159u},
                            std::pair{IDC_ALARM_BEEP, 39160u}})
        layout->addWidget(AddControl(new QCheckBox(kalvix::ui::ToQString(kalvix::ui::LoadKitString(text))), id),
                          row++, 0, 1, 3);
    layout->addWidget(AddControl(new QLabel, IDC_UNIT_NOTE), row, 0);
    layout->addWidget(AddControl(new QLabel, IDC_UNIT_TEXT), row++, 1);
    m_pGrid = new CGXGrid(this);
    // The row is not advanced here: the boxes take rows 0 to 4 and the unit line row 5, so the
    // grid starts at row 6 and spans three rows, with the three buttons beside it in column 2.
    layout->addWidget(AddControl(m_pGrid, IDC_GRID), row, 0, 3, 2);
    for (auto [id, text] : {std::pair{IDC_ADD, 39161u}, std::pair{IDC_DELETE, 39162u}, std::pair{IDC_DELETE_ALL, 39163u}})
        layout->addWidget(AddControl(new QPushButton(kalvix::ui::ToQString(kalvix::ui::LoadKitString(text))), id),
                          row++, 2);
    // Qt sends clicked only for a user's action and not for setChecked, so code that fills the
    // boxes has to call UpdateWarningBox itself.
    connect(GetDlgItemAs<QCheckBox>(IDC_CHECK_INVALID), &QCheckBox::clicked, this, [this] { UpdateWarningBox(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_ALL), &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    connect(m_pGrid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        // Changes made by FillGrid are left out, or ReadRow could copy a half-built row over its
        // check.
        if (change != nullptr && !m_bFilling)
            OnCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

CGlobalOptionsAlarmsDlg::~CGlobalOptionsAlarmsDlg() = default;

BOOL CGlobalOptionsAlarmsDlg::OnInitDialog()
{
    CGXGrid* grid = m_pGrid;
    grid->Initialize();
    grid->SetRowCount(1);
    grid->SetColCount(2);
    ApplyOptionsGridFont(grid, IDS_GRID_FACE_NAME, FALSE);
    if (CUnitsFormatter* formatter = AlarmsFormatter())
        grid->SetInternational(formatter);
    grid->SetValueRange(CGXRange(0, 2), kalvix::ui::LoadKitString(IDS_ALARMS_KIND_HEADER));
    int headerHeight = 0;
    // The height is optional: a missing or zero entry leaves the grid's own header height.
    if (GetResourceListInt(0, IDS_ALARMS_HEADER_HEIGHT, &headerHeight) && headerHeight > 0)
        grid->SetRowHeight(0, 0, headerHeight);
    SetGridColumnWidthsFromResource(grid, IDS_ALARMS_COLUMN_WIDTHS);
    grid->EnableRowSizing(FALSE);
    grid->EnableColSizing(FALSE);
    grid->SetStyleRange(CGXRange(0, 0, 0, 2), CGXStyle().SetReadOnly(TRUE));
    grid->EnableCellSelection(FALSE);
    if (CGlobalOptions* options = GetGlobalOptions()) {
        m_switches[0] = options->GetCheckInternalTemp();
        m_switches[1] = options->GetCheckBatteryCharge();
        m_switches[2] = options->GetCheckInvalidResults();
        m_switches[3] = options->GetDisplayWarningMessage();
        m_switches[4] = options->GetAlarmBeep();
        // Emptied first, so that running this again does not list each check twice.
        m_checks.clear();
        for (int i = 0; i < options->GetInternalTempCheckCount(); ++i) {
            SCheck check{0, 0};
            options->GetInternalTempCheck(i, check.limit, check.kind);
            m_checks.push_back(check);
        }
    }
    // This reaches FillGrid through DoDataExchange, so m_switches and m_checks must be loaded by
    // now. UpdateWarningBox follows because it looks at the box that has just been set.
    UpdateData(FALSE);
    UpdateWarningBox();
    grid->EnableAllNotifications(TRUE);
    return TRUE;
}

// Row i + 1 shows m_checks[i], as row 0 is the header. Every cell is written again from m_checks,
// so a change to the list has to be made there before this is called.
void CGlobalOptionsAlarmsDlg::FillGrid()
{
    m_bFilling = true;
    CGXGrid* grid = m_pGrid;
    CString header = kalvix::ui::LoadKitString(IDS_ALARMS_LIMIT_HEADER);
    const CString unit = AlarmsUnitText();
    grid->SetValueRange(CGXRange(0, 1), FormatInserts(header, &unit, 1));
    CUnitsFormatter* formatter = AlarmsFormatter();
    const WORD decimals = static_cast<WORD>(formatter != nullptr ? formatter->GetTemperatureDecimals() : 1);
    // The bounds are converted like the limits, since the cell checks what the user types in the
    // display unit. In Fahrenheit, for example, a bound of 100 degrees Celsius has to be 212.
    const double low = AlarmsToDisplay(kMinimumLimit), high = AlarmsToDisplay(kMaximumLimit);
    if (!m_checks.empty()) {
        grid->SetRowCount(static_cast<ROWCOL>(m_checks.size()));
        // With an empty list, cell 1,1 covers both columns for the note. Covering only itself
        // gives column 2 back to the first row.
        grid->SetCoveredCellsRowCol(1, 1, 1, 1);
        const CString kinds = kalvix::ui::LoadKitString(IDS_ALARMS_KINDS);
        for (size_t i = 0; i < m_checks.size(); ++i) {
            const auto r = static_cast<DWORD>(i + 1);
            grid->SetStyleRange(CGXRange(r, 1, r, 2), CGXStyle().SetEnabled(TRUE).SetReadOnly(FALSE));
            grid->MakeCellANumberEdit(r, 1, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            grid->SetNumberEditRange(r, 1, low, high);
            grid->SetNumberEditDecimalPlaces(r, 1, decimals);
            grid->SetCellValue(r, 1, AlarmsToDisplay(m_checks[i].limit), decimals, low, high);
            // A kind other than 0 or 1 is shown as the first choice, just as ReadRow turns it into
            // 0.
            grid->MakeCellADropDownList(r, 2, kinds, m_checks[i].kind == 1 ? 1 : 0);
        }
    } else {
        grid->SetRowCount(1);
        // Row 1 may still have the number cell and the drop-down list of a deleted check, so both
        // are replaced before the note goes in.
        grid->SetStyleRange(CGXRange(1, 1, 1, 2), CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetChoiceList(""));
        grid->SetCoveredCellsRowCol(1, 1, 1, 2);
        grid->MakeCellStatic(1, 1, kalvix::ui::LoadKitString(IDS_ALARMS_NO_CHECKS));
        // The note on as many lines as the two columns need.
        grid->SetStyleRange(CGXRange(1, 1), CGXStyle().SetWrapText(TRUE));
        grid->GrowRowHeightToFitText(1);
    }
    // Sizes the grid for one to five rows: an empty list gives 1 for the note, 3 checks give 3 and
    // 12 give 5.
    grid->ResizeToFit(static_cast<DWORD>(std::clamp<size_t>(m_checks.size(), 1, kAlarmsShownRows)), 2);
    m_bFilling = false;
}

void CGlobalOptionsAlarmsDlg::ReadRow(int row)
{
    // Also covers the empty list, where row 1 holds the note and has no check behind it, and the
    // header in row 0.
    if (row < 1 || row > static_cast<int>(m_checks.size()))
        return;
    SCheck& check = m_checks[static_cast<size_t>(row - 1)];
    int error = 0;
    const double value = m_pGrid->GetCellDoubleValue(static_cast<DWORD>(row), 1, error, TRUE);
    // If the cell gives no valid number, the check keeps its last good limit; the kind is still
    // taken over below.
    if (!error)
        check.limit = AlarmsFromDisplay(value);
    const int kind = m_pGrid->GetControlChoice(static_cast<DWORD>(row), 2);
    check.kind = kind == 0 || kind == 1 ? kind : 0;
}

// The column does not matter, because the whole row is read again.
void CGlobalOptionsAlarmsDlg::OnCellChanged(int row, int) { ReadRow(row); }

void CGlobalOptionsAlarmsDlg::DoDataExchange(CDataExchange* pDX)
{
    const int ids[5] = {IDC_CHECK_INTERNAL, IDC_CHECK_BATTERY, IDC_CHECK_INVALID, IDC_DISPLAY_WARNING, IDC_ALARM_BEEP};
    // The same loop serves both directions; pDX decides whether the boxes or m_switches are
    // written.
    for (int i = 0; i < 5; ++i)
        DDX_Check(pDX, ids[i], m_switches[i]);
    if (!pDX->m_bSaveAndValidate) {
        FillGrid();
        return;
    }
    // A limit still being typed counts as typed, once its cell's range
    // check takes it (a value out of range refuses OK, as leaving the cell
    // would).
    DDV_Grid(pDX, m_pGrid);
    const auto rows = static_cast<size_t>(m_pGrid->GetRowCount());
    // An empty list still has one grid row for the note, hence the minimum of 1. If the counts
    // differ, rows and checks no longer match, and nothing is read.
    if (rows == std::max<size_t>(m_checks.size(), 1))
        for (size_t r = 1; r <= m_checks.size(); ++r)
            ReadRow(static_cast<int>(r));
    // Each pair is compared once; for three checks these are 0-1, 0-2 and 1-2. The kind is not
    // considered, so equal limits are refused even when their kinds differ.
    for (size_t i = 0; i < m_checks.size(); ++i)
        for (size_t j = i + 1; j < m_checks.size(); ++j)
            if (std::fabs(m_checks[i].limit - m_checks[j].limit) < kAlarmLimitTolerance) {
                // Names the control that the failure belongs to, so it has to come before Fail.
                pDX->PrepareCtrl(IDC_GRID);
                AfxMessageBox(IDS_EQUAL_LIMITS, MB_ICONEXCLAMATION);
                pDX->Fail();
            }
}

// The warning box depends on the box for invalid results and can be used only while that one is
// both enabled and ticked. Its own tick is left alone.
void CGlobalOptionsAlarmsDlg::UpdateWarningBox()
{
    auto* invalid = GetDlgItemAs<QCheckBox>(IDC_CHECK_INVALID);
    GetDlgItem(IDC_DISPLAY_WARNING)->setEnabled(invalid->isEnabled() && invalid->isChecked());
}

BOOL CGlobalOptionsAlarmsDlg::OnSetActive()
{
    const BOOL result = COptionsPage::OnSetActive();
    GetDlgItemAs<QLabel>(IDC_UNIT_TEXT)->setText(kalvix::ui::ToQString(AlarmsUnitText()));
    GetDlgItemAs<QLabel>(IDC_UNIT_NOTE)->setText(kalvix::ui::ToQString(kalvix::ui::LoadKitString(IDS_ALARMS_UNIT_NOTE)));
    // The unit may have changed on the units page since the grid was filled.
    if (IsBuilt())
        FillGrid();
    return result;
}

void CGlobalOptionsAlarmsDlg::EnableControls(bool editable)
{
    // The warning box is missing from this list on purpose. UpdateWarningBox sets it after the
    // loop, because it needs the new state of the box for invalid results: if the page is not
    // editable, both end up disabled.
    for (int id : {IDC_CHECK_INTERNAL, IDC_CHECK_BATTERY, IDC_CHECK_INVALID, IDC_ALARM_BEEP, IDC_GRID, IDC_ADD,
                   IDC_DELETE, IDC_DELETE_ALL})
        GetDlgItem(id)->setEnabled(editable);
    UpdateWarningBox();
}

// Every new check starts with the same limit, so adding two without changing one leaves equal
// limits, which DoDataExchange refuses.
void CGlobalOptionsAlarmsDlg::OnAdd()
{
    m_checks.push_back({kNewCheckLimit, 0});
    FillGrid();
    m_pGrid->setFocus();
    // The new check is the last one, so its row number equals the size of the list.
    m_pGrid->SetCurrentCell(static_cast<ROWCOL>(m_checks.size()), 1);
}

void CGlobalOptionsAlarmsDlg::OnDelete()
{
    ROWCOL row = 0, col = 0;
    // Nothing is deleted without a current cell, on the header or on the note of an empty list.
    // After this test row - 1 is a valid index.
    if (m_checks.empty() || !m_pGrid->GetCurrentCell(row, col) || row < 1 || row > m_checks.size())
        return;
    m_checks.erase(m_checks.begin() + static_cast<long>(row - 1));
    FillGrid();
    m_pGrid->setFocus();
    // Goes to the row above the deleted one: deleting row 3 selects row 2. Deleting row 1 stays on
    // row 1, which exists even for an empty list because of the note.
    const ROWCOL next = std::min<ROWCOL>(std::max<ROWCOL>(row - 1, 1), std::max<ROWCOL>(m_pGrid->GetRowCount(), 1));
    m_pGrid->SetCurrentCell(next, 1);
}

void CGlobalOptionsAlarmsDlg::OnDeleteAll()
{
    m_checks.clear();
    FillGrid();
}

void CGlobalOptionsAlarmsDlg::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    // A page that was never built has not loaded its copies, so writing them would replace the
    // user's options with values that were never read.
    if (options == nullptr || !IsBuilt())
        return;
    // Brings the boxes and rows into the members, so it has to come before the setters below,
    // which read only those.
    UpdateData(TRUE);
    options->SetCheckInternalTemp(m_switches[0]);
    options->SetCheckBatteryCharge(m_switches[1]);
    options->SetCheckInvalidResults(m_switches[2]);
    options->SetDisplayWarningMessage(m_switches[3]);
    options->SetAlarmBeep(m_switches[4]);
    // The count is set first, so each index that follows is already below it. It also drops
    // surplus entries when checks were deleted.
    options->SetInternalTempCheckCount(static_cast<int>(m_checks.size()));
    for (size_t i = 0; i < m_checks.size(); ++i)
        options->SetInternalTempCheck(static_cast<int>(i), m_checks[i].limit, m_checks[i].kind);
}
