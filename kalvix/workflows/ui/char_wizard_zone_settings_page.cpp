/*
 * Lets the user set the lowest and highest temperature of the oven's inner zones in a grid, and
 * switch a zone between heated and unheated by clicking its marker. FillGrid copies the process
 * file's oven into the grid, while OnCellChanged and OnMarkerClicked write edits straight back to
 * that oven, so there is no separate save step. The oven holds Celsius and the cells hold the
 * user's unit, with the conversion made between the two. Style-change notifications are off while
 * these methods write to the grid, otherwise the page would take its own writes for edits. On the
 * way forward GetNextChoice copies the oven's description into the wizard's characterised oven and
 * puts that in the process file.
 */
#include "kalvix/workflows/ui/char_wizard_zone_settings_page.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "kalvix/wizard/ui/oven_setup_marker_grid.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <vector>

namespace char_wizard_zone_settings_page {
namespace {

constexpr UINT kCharZoneTitle = 1066;
constexpr UINT kCharZoneHeader = 354;
constexpr UINT kCharZoneNameHeader = 355;
constexpr UINT kCharZoneLowestHeader = 1068;
constexpr UINT kCharZoneHighestHeader = 1069;
constexpr UINT kCharZoneWidths = 1070;
constexpr UINT kCharZoneHeaderHeight = 1071;
constexpr UINT kCharZoneLockedText = 41692;
constexpr UINT kCharZoneHeatedLegend = 41910;
constexpr UINT kCharZoneUnheatedLegend = 41911;
constexpr UINT kCharZoneClickLegend = 41912;

// Null without application services. FillGrid then leaves the grid as it is and OnCellChanged
// stores nothing, so both check the result before they use a unit.
const CUnitsFormatter* CharZoneFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// A unit other than 0 counts as Fahrenheit; without a formatter the answer is Celsius. The unit is
// asked for again on every fill and edit, so the cells must have been filled in the unit that is
// current when one of them is edited.
int CharZoneFahrenheit()
{
    const CUnitsFormatter* formatter = CharZoneFormatter();
    return formatter != nullptr && formatter->GetTemperatureUnit() != 0 ? 1 : 0;
}

// The limits pass through here too: 20 degrees Celsius is shown as 68 and 600 as 1112 in
// Fahrenheit.
double CharZoneToDisplay(double celsius, int fahrenheit)
{
    return fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
}

// The inverse of CharZoneToDisplay: 212 typed in Fahrenheit gives (212 - 32) * 5 / 9 = 100 degrees
// Celsius.
double CharZoneToCelsius(double shown, int fahrenheit)
{
    return fahrenheit ? (shown - 32.0) * 5.0 / 9.0 : shown;
}

}  // namespace
}  // namespace char_wizard_zone_settings_page

// Creates and connects the controls; rows and values come later, from OnInitDialog and FillGrid.
// The process file is kept rather than its oven, because GetNextChoice replaces that oven: the
// other methods must ask for it each time.
CCharWizardZoneSettingsDlg::CCharWizardZoneSettingsDlg(CWizard* wizard, CProcessFile* processFile)
    : CWizardDlgBase(IDD_CHAR_ZONE_SETTINGS, wizard), m_pProcessFile(processFile)
{
    m_nHelpId = IDD_CHAR_ZONE_SETTINGS;
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_CHAR_ZONE_GRID);
    layout->addWidget(m_pGrid, 1);
    m_pLocked = new QLabel(LoadWizardText(char_wizard_zone_settings_page::kCharZoneLockedText), this);
    m_pLocked->setWordWrap(true);
    AddControl(m_pLocked, IDC_CHAR_ZONE_LOCKED);
    layout->addWidget(m_pLocked);
    // Hidden until OnActivatePage finds an oven that may not be edited.
    m_pLocked->hide();
    CreateLegend(layout);
    // Stored cells reach OnCellChanged through this signal, and its answer goes back to the grid
    // when the grid supplies a place for it.
    connect(m_pGrid, &CGXGrid::styleChangeNotification, this,
            [this](UINT msg, WPARAM, GX_STYLECHANGE* record, LRESULT* result) {
                if (msg == GXN_STYLECHANGED && record != nullptr) {
                    const int answer = OnCellChanged(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
                    if (result != nullptr)
                        *result = answer;
                }
            });
    connect(m_pGrid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr)
            OnMarkerClicked(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
    });
}

// Makes one label per id of the heated-zone controls. Three ids get a text; a picture label stays
// empty until OnInitDialog looks it up by its id, so the id list has to contain both picture ids.
void CCharWizardZoneSettingsDlg::CreateLegend(QVBoxLayout* layout)
{
    using namespace char_wizard_zone_settings_page;
    auto* row = new QHBoxLayout;
    for (const int id : kHeatedZoneControls) {
        auto* control = new QLabel(this);
        if (id == 5303)
            control->setText(LoadWizardText(kCharZoneHeatedLegend));
        else if (id == 5306)
            control->setText(LoadWizardText(kCharZoneUnheatedLegend));
        else if (id == 2985)
            control->setText(LoadWizardText(kCharZoneClickLegend));
        AddControl(control, id);
        // Hidden until OnInitDialog shows the whole legend.
        control->hide();
        // The click hint alone has a stretch factor, so it takes the spare width and the markers
        // stay next to their texts.
        row->addWidget(control, id == 2985 ? 1 : 0);
    }
    layout->addLayout(row);
}

CString CCharWizardZoneSettingsDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_zone_settings_page::kCharZoneTitle);
}

int CCharWizardZoneSettingsDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_CHAR_ZONE_SETTINGS) : 0;
}

BOOL CCharWizardZoneSettingsDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // Off while the grid is given its shape, so that no set-up step arrives in OnCellChanged.
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    m_pGrid->Initialize();
    m_pGrid->SetRowCount(0);
    m_pGrid->SetColCount(5);
    ApplyOptionsGridFont(m_pGrid, IDS_GRID_FACE_NAME, FALSE);
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    m_pGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    // Until this is set FillGrid returns at once, and the checks for leaving the page do not touch
    // the grid.
    m_bGridReady = true;
    ShowHeatedZoneControls(this, TRUE);
    {
        using namespace char_wizard_zone_settings_page;
        GetDlgItemAs<QLabel>(IDC_CHAR_ZONE_HEATED_PICTURE)
            ->setPixmap(HeatedZoneLegendPicture(IDB_CHAR_ZONE_HEATED, TRUE));
        GetDlgItemAs<QLabel>(IDC_CHAR_ZONE_UNHEATED_PICTURE)
            ->setPixmap(HeatedZoneLegendPicture(IDB_CHAR_ZONE_UNHEATED, FALSE));
    }
    m_pGrid->setFocus();
    return TRUE;
}

// Refills the grid on every activation, so that it follows whatever oven the process file holds at
// that moment.
void CCharWizardZoneSettingsDlg::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate || m_pProcessFile == nullptr)
        return;
    const COven* oven = m_pProcessFile->GetOven();
    // Editing is refused just for an oven that is password protected and not unlocked. This has to
    // be settled before FillGrid, which enables cells and marker clicks by it.
    m_bEditable = oven == nullptr || !oven->IsPasswordProtected() || oven->IsUnlocked() ? 1 : 0;
    // Has to come before FillGrid, which does nothing while the grid is not ready.
    if (!m_bGridReady)
        EnsureInitialised();
    FillGrid();
    m_pLocked->setVisible(!m_bEditable);
}

// A grid that was never set up has no typed value to check, so it does not hold the user back.
// Otherwise the cell being edited decides.
int CCharWizardZoneSettingsDlg::CanGoBack()
{
    return !m_bGridReady || m_pGrid->ValidateCurrentCell() ? 1 : 0;
}

int CCharWizardZoneSettingsDlg::OnLeavePage(BOOL forward)
{
    // Next checks the setting still being typed in the page's exchange;
    // Back has had it checked (CanGoBack).
    if (m_bGridReady && !forward)
        m_pGrid->TransferCurrentCell();
    return 0;
}

void CCharWizardZoneSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // A setting still being typed counts once its cell's range takes it; one
    // out of range is told and keeps the page.
    if (m_bGridReady)
        DDV_Grid(pDX, m_pGrid);
}

// Draws the marker in column 1 with the plain row number as its text. Both callers run
// RenumberHeatedZones afterwards, which sets the numbers for all rows together.
void CCharWizardZoneSettingsDlg::ShowMarker(int row, int heated)
{
    COvenSetupMarkerGrid markers(m_pGrid);
    SMarkerCellStyle style;
    InitGridCellStyle(style, 4, 1);
    CString label;
    label.Format("%d", row);
    SetGridCellMarker(style, &markers, label, heated ? TRUE : FALSE, row, 1);
    m_pGrid->SetMarkerColor(static_cast<DWORD>(row), 1, ZoneMarkerColour(heated ? TRUE : FALSE));
}

// Takes the heated state from the oven and not from the grid, so a changed state must be stored in
// the oven before this is called. Entry 0 of the list belongs to row 1.
void CCharWizardZoneSettingsDlg::RenumberHeatedZones()
{
    const COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    if (oven == nullptr)
        return;
    std::vector<bool> heated;
    for (int row = 1; row <= static_cast<int>(m_pGrid->GetRowCount()); ++row)
        heated.push_back(oven->IsZoneHeated(row) != 0);
    COvenSetupMarkerGrid markers(m_pGrid);
    FillHeatedZoneNumbers(&markers, heated, 1);
}

// Shows the oven, but can also change it: a setting that RepairZoneSetting replaces and a heated
// last inner zone are corrected in the oven itself. Does nothing without an oven, a ready grid or
// a formatter.
void CCharWizardZoneSettingsDlg::FillGrid()
{
    using namespace char_wizard_zone_settings_page;
    COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    CCharWizardDlg* wizard = CharWizardOf(this);
    const CUnitsFormatter* formatter = CharZoneFormatter();
    if (oven == nullptr || !m_bGridReady || formatter == nullptr)
        return;
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    m_pGrid->SetColCount(4);
    const CString unit(formatter->GetTemperatureUnitText().c_str());
    m_pGrid->SetValueRange(CGXRange(0, 1), LoadWizardString(kCharZoneHeader));
    m_pGrid->SetValueRange(CGXRange(0, 2), LoadWizardString(kCharZoneNameHeader));
    m_pGrid->SetValueRange(CGXRange(0, 3), FillWizardFormat(LoadWizardString(kCharZoneLowestHeader), {unit}));
    m_pGrid->SetValueRange(CGXRange(0, 4), FillWizardFormat(LoadWizardString(kCharZoneHighestHeader), {unit}));
    // The name column takes two entries of the width list.
    const auto listed = [](int item, UINT list) { return GetResourceListWidth(item, list, 0); };
    // Column 2 is as wide as entries 1 and 2 together, which is why columns 3 and 4 use entries 3
    // and 4. A width of 0 or less leaves the column as it is.
    const int widths[4] = {listed(0, kCharZoneWidths), listed(1, kCharZoneWidths) + listed(2, kCharZoneWidths),
                           listed(3, kCharZoneWidths), listed(4, kCharZoneWidths)};
    for (int column = 1; column <= 4; ++column)
        if (widths[column - 1] > 0)
            m_pGrid->SetColWidth(column, widths[column - 1]);
    if (const int header = listed(0, kCharZoneHeaderHeight); header > 0)
        m_pGrid->SetRowHeight(0, header);
    // The count includes two zones that get no row. A count of 10 gives rows 1 to 8, and 2 or less
    // gives none. The row number doubles as the zone's index in the oven.
    const int n = oven->GetZoneCount(1, 1);
    const int rows = n > 2 ? n - 2 : 0;
    m_pGrid->SetRowCount(static_cast<ROWCOL>(rows));
    const int fahrenheit = CharZoneFahrenheit();
    const WORD decimals = static_cast<WORD>(formatter->GetTemperatureDecimals());
    for (int i = 1; i <= rows; ++i) {
        CZone* zone = oven->GetZone(i);
        if (zone == nullptr)
            continue;
        int heated = zone->IsHeated();
        // The last inner zone of a longer oven cools: it is never heated.
        if (n > 3 && i == n - 2 && heated) {
            zone->SetHeated(0);
            heated = 0;
        }
        ShowMarker(i, heated);
        m_pGrid->SetValueRange(CGXRange(static_cast<ROWCOL>(i), 2), zone->GetName());
        for (int column = 3; column <= 4; ++column) {
            const bool highest = column == 4;
            const double stored = highest ? zone->GetSecondTemperature().GetCelsius()
                                          : zone->GetFirstTemperature().GetCelsius();
            double shown = 0;
            double celsius = 0;
            // The value in shown goes into the cell whether or not a repair was made; celsius is
            // stored back only after one.
            if (RepairZoneSetting(stored, highest ? 1 : 0, fahrenheit, &shown, &celsius)) {
                if (highest)
                    zone->SetSecondTemperature(CDegreesC(celsius, 1));
                else
                    zone->SetFirstTemperature(CDegreesC(celsius, 1));
                // A repair counts as a change of the settings, just as an edit by the user does.
                if (wizard != nullptr)
                    wizard->SetZoneSettingsChanged(1);
            }
            // A setting typed is held to the allowed range (20 to 600 degrees
            // Celsius, in the display's unit), as the cell is left and on Next.
            m_pGrid->MakeCellANumberEdit(static_cast<DWORD>(i), static_cast<DWORD>(column),
                                         GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            m_pGrid->SetNumberEditRange(static_cast<DWORD>(i), static_cast<DWORD>(column),
                                        CharZoneToDisplay(kCharZoneSettingLowest, fahrenheit),
                                        CharZoneToDisplay(kCharZoneSettingHighest, fahrenheit));
            m_pGrid->SetCellValue(static_cast<DWORD>(i), static_cast<DWORD>(column), shown, decimals, 0.0, 0.0);
        }
        // An unheated zone keeps its two temperatures on show, but they cannot be edited.
        m_pGrid->EnableCells(i, 3, i, 4, heated ? TRUE : FALSE);
    }
    RenumberHeatedZones();
    m_pGrid->EnableCellSelection(FALSE);
    // For an editable oven just the headings, markers and names are closed, so the temperature
    // cells keep what was set row by row. A locked oven closes the temperatures as well, so this
    // must follow the loop that enables them.
    if (rows > 0) {
        if (m_bEditable) {
            m_pGrid->EnableCells(0, 0, 0, 4, FALSE);
            m_pGrid->EnableCells(1, 1, rows, 2, FALSE);
        } else {
            m_pGrid->EnableCells(0, 1, rows, 4, FALSE);
        }
    }
    m_pGrid->EnableNotification(GXNB_LBUTTONCLICKED, m_bEditable);
    m_pGrid->EnableColSizing(FALSE);
    m_pGrid->EnableRowSizing(FALSE);
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, TRUE);
}

// Stores both temperatures of the row, not just the edited one, since putting them in order may
// move the other. Returns -1 for a row or column outside the zones or without an oven.
int CCharWizardZoneSettingsDlg::OnCellChanged(int row, int column)
{
    using namespace char_wizard_zone_settings_page;
    COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    if (row <= 0 || column <= 0 || oven == nullptr || row > oven->GetZoneCount(1, 1))
        return -1;
    if (CharZoneFormatter() == nullptr)
        return 0;
    if (CCharWizardDlg* wizard = CharWizardOf(this))
        wizard->SetZoneSettingsChanged(1);
    const int fahrenheit = CharZoneFahrenheit();
    const double lo = CharZoneToDisplay(kCharZoneSettingLowest, fahrenheit);
    const double hi = CharZoneToDisplay(kCharZoneSettingHighest, fahrenheit);
    CZone* zone = oven->GetZone(row);
    if (zone == nullptr || (column != 3 && column != 4))
        return 0;
    // The corrected values written below would otherwise call this method again.
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    int error = 0;
    double low = m_pGrid->GetCellDoubleValue(static_cast<DWORD>(row), 3, error);
    double high = m_pGrid->GetCellDoubleValue(static_cast<DWORD>(row), 4, error);
    // Equal settings are corrected too: 200 and 200 leave no range. The edited column is passed
    // along with the limits in the display's unit, the unit of both values.
    if (low >= high) {
        OrderZoneSettings(column, lo, hi, &low, &high);
        const CUnitsFormatter* formatter = CharZoneFormatter();
        const WORD decimals = static_cast<WORD>(formatter->GetTemperatureDecimals());
        m_pGrid->SetCellValue(static_cast<DWORD>(row), 3, low, decimals, 0.0, 0.0);
        m_pGrid->SetCellValue(static_cast<DWORD>(row), 4, high, decimals, 0.0, 0.0);
    }
    zone->SetFirstTemperature(CDegreesC(CharZoneToCelsius(low, fahrenheit), 1));
    zone->SetSecondTemperature(CDegreesC(CharZoneToCelsius(high, fahrenheit), 1));
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    return 0;
}

// Returns 0 for a click outside the zone rows or without an oven. A click that changes nothing, on
// another column, a locked oven or a zone the oven will not switch, still returns 1.
int CCharWizardZoneSettingsDlg::OnMarkerClicked(int row, int column)
{
    COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    if (row <= 0 || column <= 0 || oven == nullptr)
        return 0;
    if (column != 1 || !m_bEditable)
        return 1;
    if (!oven->CanToggleZoneHeated(row))
        return 1;
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    const int heated = oven->IsZoneHeated(row) ? 0 : 1;
    // The oven is changed first, because RenumberHeatedZones below reads the new state from it.
    oven->SetZoneHeated(row, heated);
    ShowMarker(row, heated);
    m_pGrid->EnableCells(row, 3, row, 4, heated ? TRUE : FALSE);
    RenumberHeatedZones();
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    return 1;
}

// Does more than answer: it hands the oven over to the characterisation.
int CCharWizardZoneSettingsDlg::GetNextChoice()
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    CCharacterizedOven* charOven = wizard != nullptr ? wizard->GetCharacterizedOven() : nullptr;
    // The two are the same oven once the handover has been made, so passing this page again copies
    // nothing onto itself.
    if (oven == nullptr || charOven == nullptr || oven == charOven)
        return 0;
    charOven->SetFilePath(oven->GetFilePath());
    // The copy must precede the swap, after which GetOven returns the characterised oven.
    charOven->CopyOvenDescription(oven);
    // The wizard keeps its own oven; the process file shows the
    // characterised one from here on.
    m_pProcessFile->SetOven(charOven, 0);
    // The characterised oven belongs to the wizard, so the process file must not count it as its
    // own.
    m_pProcessFile->SetOwnsOven(0);
    return 0;
}
