/*
 * Edits the logger part of the global options: download defaults, logger settings and a register
 * of known loggers shown as a grid. OnInitDialog copies the stored values into members, the page
 * works on those copies, and OnOK writes them back. The grid and m_register mirror each other:
 * FillGrid rebuilds the cells from the register, and ReadRow copies one row back. Rows must
 * therefore be read before each rebuild that could drop typed text, and m_bFilling holds off the
 * grid's notifications while cells are being written. Register index i is grid row i + 1.
 */
#include "kalvix/options/ui/logger_options_page.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include "grid/date_time_edit_control.h"
#include "grid/grid.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/ui/options_sheet.h"
#include "platform/afx/datetime.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace logger_options_page {

constexpr ROWCOL kRegisterColumns = 5;
constexpr ROWCOL kNameColumn = 1;
constexpr ROWCOL kTextColumn = 2;
constexpr ROWCOL kDateColumn = 3;
constexpr ROWCOL kProbeTypeColumn = 4;
constexpr ROWCOL kCorrectionColumn = 5;
// Headings in column order: entry c belongs to grid column c + 1, since column 0 holds the running
// number.
constexpr UINT kRegisterHeaders[] = {1448, 1450, 1452, 1454, 1455};
constexpr UINT IDS_EDIT_CORRECTION = 1456;
constexpr UINT IDS_REGISTER_WIDTHS = 1444;
constexpr WORD kRegisterDateMode = 1;

QString LoggerPageText(UINT id) { return kalvix::ui::ToQString(kalvix::ui::LoadKitString(id)); }

// The page's labels, one text a line, in the order of ELoggerPageLabel.
constexpr UINT IDS_LOGGER_PAGE_LABELS = 39167;
// The order must match the lines of the label string, because each value is used as a line index.
enum ELoggerPageLabel { kProbesLabel, kLastLoggerLabel, kSettingsLabel, kExpiryLabel, kDaysLabel, kAutoApplyLabel,
                        kPromptLabel };
// Splits the shared string at its line breaks and picks one line: kDaysLabel is 4 and gives the
// fifth. A string with too few lines gives an empty label, because QList::value returns a default
// for an index out of range.
QString LoggerPageLabel(ELoggerPageLabel which)
{
    return LoggerPageText(IDS_LOGGER_PAGE_LABELS).split(QLatin1Char('\n')).value(which);
}

} // namespace logger_options_page

using namespace logger_options_page;

CGlobalOptionsLoggerDlg::CGlobalOptionsLoggerDlg() : COptionsPage(IDD, 39107)
{
    auto* layout = new QGridLayout(this);
    // Calls that use row without ++ share a line with the next control. The grid starts at row 3
    // and spans two rows, so Add lands beside it in row 3, Delete in row 4, and the expiry box
    // follows in row 5.
    int row = 0;
    layout->addWidget(new QLabel(LoggerPageLabel(kProbesLabel)), row, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_DEFAULT_PROBES), row++, 1);
    layout->addWidget(new QLabel(LoggerPageLabel(kLastLoggerLabel)), row, 0);
    layout->addWidget(AddControl(new QLabel, IDC_LAST_TYPE), row, 1);
    layout->addWidget(AddControl(new QLabel, IDC_LAST_ID), row++, 2);
    layout->addWidget(AddControl(new QPushButton(LoggerPageLabel(kSettingsLabel)), IDC_LOGGER_SETTINGS), row++, 0);
    m_pGrid = new CGXGrid(this);
    layout->addWidget(AddControl(m_pGrid, IDC_GRID), row, 0, 2, 3);
    layout->addWidget(AddControl(new QPushButton(LoggerPageText(39161)), IDC_ADD), row++, 3);
    layout->addWidget(AddControl(new QPushButton(LoggerPageText(39162)), IDC_DELETE), row++, 3);
    layout->addWidget(AddControl(new QCheckBox(LoggerPageLabel(kExpiryLabel)), IDC_SHOW_EXPIRY), row++, 0, 1, 3);
    layout->addWidget(AddControl(new QLabel(LoggerPageLabel(kDaysLabel)), IDC_DAYS_LABEL), row, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_DAYS), row++, 1);
    layout->addWidget(AddControl(new QCheckBox(LoggerPageLabel(kAutoApplyLabel)), IDC_AUTO_APPLY), row++, 0, 1, 3);
    layout->addWidget(AddControl(new QCheckBox(LoggerPageLabel(kPromptLabel)), IDC_PROMPT_FACTORS), row++, 0, 1, 3);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(GetDlgItemAs<QPushButton>(IDC_LOGGER_SETTINGS), &QPushButton::clicked, this, [this] { OnLoggerSettings(); });
    connect(GetDlgItemAs<QCheckBox>(IDC_SHOW_EXPIRY), &QCheckBox::clicked, this, [this] { UpdateDays(); });
    // Reacts to the buttons of the correction column; other cells with buttons are ignored here.
    connect(m_pGrid, &CGXGrid::buttonNotification, this, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT*) {
        if (button != nullptr && button->nCol == kCorrectionColumn && !m_bFilling)
            OnEditCorrection(static_cast<int>(button->nRow));
    });
    // The m_bFilling test protects the register. If a change made by FillGrid got through, ReadRow
    // would copy the whole row back while its later cells were still unfilled, and overwrite the
    // entry's text and probe type.
    connect(m_pGrid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr && !m_bFilling)
            OnCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

CGlobalOptionsLoggerDlg::~CGlobalOptionsLoggerDlg() = default;

BOOL CGlobalOptionsLoggerDlg::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr)
        return FALSE;
    m_nDefaultProbes = options->GetDefaultNumberOfProbes();
    m_settings = ReadLoggerSettings(*options);
    // The page edits m_register, and the options get it back in OnOK, so leaving the sheet without
    // OK keeps the stored register.
    m_register = options->GetLoggerInformation();
    m_nDays = m_register.GetDaysBeforeExpiryWarning();
    m_bShowExpiry = m_register.GetShowExpiryWarning() ? 1 : 0;
    m_bAutoApply = options->GetAutoApplyLoggerCorrectionWhenDownloading();
    m_bPromptFactors = options->GetPromptForCorrectionFactorsWhenDownloading();
    CGXGrid* grid = m_pGrid;
    grid->Initialize();
    grid->SetRowCount(1);
    grid->SetColCount(kRegisterColumns);
    ApplyOptionsGridFont(grid, IDS_GRID_FACE_NAME, FALSE);
    for (ROWCOL c = 0; c < kRegisterColumns; ++c)
        grid->SetValueRange(CGXRange(0, c + 1), kalvix::ui::LoadKitString(kRegisterHeaders[c]));
    SetGridColumnWidthsFromResource(grid, IDS_REGISTER_WIDTHS);
    // The stored widths were measured for another font.
    GrowGridColumnsToHeadings(grid, 1, kRegisterColumns);
    grid->EnableCellSelection(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableColSizing(FALSE);
    // Loading the controls also fills the grid, through DoDataExchange, so the columns and the
    // register have to be ready by now.
    UpdateData(FALSE);
    kalvix::ui::SetControlText(GetDlgItem(IDC_LAST_TYPE), CString(GetLoggerTypeName(options->GetLastLoggerType()).c_str()));
    kalvix::ui::SetControlText(GetDlgItem(IDC_LAST_ID), options->GetLastLoggerID());
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    // The box is hidden but still takes part in the data exchange, so OnOK writes the stored
    // setting back unchanged.
    if (sheet != nullptr && !sheet->IsFeatureShown(kFeatureAutoApply))
        GetDlgItem(IDC_AUTO_APPLY)->hide();
    grid->EnableAllNotifications(TRUE);
    return TRUE;
}

// Rebuilds all rows from the register and sets the Delete button to match. An empty register gets
// a single row with a notice in place of entries.
void CGlobalOptionsLoggerDlg::FillGrid()
{
    m_bFilling = true;
    CGXGrid* grid = m_pGrid;
    const int count = m_register.GetCount();
    if (count == 0) {
        grid->SetRowCount(1);
        grid->SetStyleRange(CGXRange(1, 0, 1, kRegisterColumns), CGXStyle().SetControl(GX_IDS_CTRL_STATIC));
        // Merges the row across all columns for the notice. The other branch covers the first cell
        // with just itself, which undoes the merge once there are entries.
        grid->SetCoveredCellsRowCol(1, 0, 1, kRegisterColumns);
        grid->MakeCellStatic(1, 0, kalvix::ui::LoadKitString(IDS_EMPTY_REGISTER));
        GetDlgItem(IDC_DELETE)->setEnabled(false);
    } else {
        grid->SetCoveredCellsRowCol(1, 0, 1, 0);
        grid->SetRowCount(static_cast<ROWCOL>(count));
        for (int i = 0; i < count; ++i) {
            const CLoggerInformation* entry = m_register.GetAt(i);
            const auto r = static_cast<DWORD>(i + 1);
            CString number;
            number.Format("%d", i + 1);
            grid->MakeCellStatic(r, 0, number);
            // Also turns cells that the notice had made static back into editable ones.
            grid->SetStyleRange(CGXRange(r, kNameColumn, r, kProbeTypeColumn),
                                CGXStyle().SetControl(GX_IDS_CTRL_EDIT).SetReadOnly(FALSE));
            grid->SetCellValue(r, kNameColumn, entry->GetLoggerName().c_str());
            grid->SetCellValue(r, kTextColumn, entry->GetLoggerText().c_str());
            grid->SetCellValue(r, kProbeTypeColumn, entry->GetProbeType().c_str());
            grid->MakeCellADateTime(r, kDateColumn, kRegisterDateMode);
            // An entry without an expiry date gets no value written to its date cell. CGXDate
            // takes day, month, year, while the COleDateTime built in ReadRow takes year, month,
            // day.
            if (entry->HasExpiryDate()) {
                const COleDateTime date(entry->GetExpiryDate());
                const CGXDate cell(static_cast<WORD>(date.GetDay()), static_cast<WORD>(date.GetMonth()),
                                   static_cast<WORD>(date.GetYear()));
                grid->SetCellValue(r, kDateColumn, &cell);
            }
            grid->MakeCellAPushButton(r, kCorrectionColumn, kalvix::ui::LoadKitString(IDS_EDIT_CORRECTION));
        }
        GetDlgItem(IDC_DELETE)->setEnabled(CanEditOptions());
    }
    // Row numbers and headings can't be edited. The maximum with 1 counts the notice row of an
    // empty register.
    grid->SetStyleRange(CGXRange(0, 0, static_cast<ROWCOL>(std::max(count, 1)), 0), CGXStyle().SetReadOnly(TRUE));
    grid->ResizeToFit(static_cast<DWORD>(std::max(count, 1)), kRegisterColumns);
    m_bFilling = false;
}

// Copies one grid row, counted from 1, into its register entry. The range check drops the heading
// row and the notice row, which have no entry behind them.
void CGlobalOptionsLoggerDlg::ReadRow(int row)
{
    if (row < 1 || row > m_register.GetCount())
        return;
    CLoggerInformation* entry = m_register.GetAt(row - 1);
    const auto r = static_cast<DWORD>(row);
    entry->SetLoggerName(m_pGrid->GetCellCStringValue(r, kNameColumn).GetString());
    entry->SetLoggerText(m_pGrid->GetCellCStringValue(r, kTextColumn).GetString());
    entry->SetProbeType(m_pGrid->GetCellCStringValue(r, kProbeTypeColumn).GetString());
    CGXDate date;
    // An empty or impossible date, such as 31 February, leaves the entry's expiry date as it was.
    // A valid one is stored as midnight of that day.
    if (m_pGrid->GetCellDateValue(r, kDateColumn, date) && date.year != 0) {
        const COleDateTime value(date.year, date.month, date.day, 0, 0, 0);
        if (value.m_status == COleDateTime::valid)
            entry->SetExpiryDate(static_cast<double>(value));
    }
}

// Whichever cell changed, the whole row is read again, so the column isn't needed.
void CGlobalOptionsLoggerDlg::OnCellChanged(int row, int) { ReadRow(row); }

// Lets the sheet's hook edit a logger's correction. The hook gets a working copy, so unless it
// returns IDOK the correction in the register stays untouched.
void CGlobalOptionsLoggerDlg::OnEditCorrection(int row)
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    CGlobalOptions* options = GetGlobalOptions();
    if (sheet == nullptr || options == nullptr || !sheet->GetHooks().editLoggerCorrection || row < 1 ||
        row > m_register.GetCount())
        return;
    CLoggerInformation* entry = m_register.GetAt(row - 1);
    std::unique_ptr<CMeasurementCorrection> working;
    if (entry->GetCorrection() != nullptr) {
        working = std::make_unique<CMeasurementCorrection>(*entry->GetCorrection());
    } else {
        // A new correction is made for the default number of probes, so that field has to be read
        // and checked first. The same exchange checks the logger names, so an empty or repeated
        // name also stops here.
        if (!UpdateData(TRUE))
            return;
        working = MakeNewLoggerCorrection(m_nDefaultProbes, options->GetTemperatureUnit() == 1);
    }
    ReadRow(row);
    // The row's name, text, probe type and date are placed in the first probe set for the editor,
    // and come back from there after OK, so changes made in the editor reach the register.
    if (CMeasurementCorrectionProbes* first = working->GetCorrectionProbes(0)) {
        first->m_strLoggerName = entry->GetLoggerName().c_str();
        first->m_strLoggerText = entry->GetLoggerText().c_str();
        first->m_strProbeType = entry->GetProbeType().c_str();
        first->m_expiryDate = COleDateTime(entry->GetExpiryDate());
    }
    if (sheet->GetHooks().editLoggerCorrection(*working, this) != IDOK)
        return;
    // The version for the register is a separate copy without a file path. It is handed to the
    // entry below with release(), after which kept no longer owns it.
    auto kept = std::make_unique<CMeasurementCorrection>(*working);
    kept->SetFilePath(CString());
    if (const CMeasurementCorrectionProbes* first = kept->GetCorrectionProbes(0)) {
        entry->SetLoggerName(first->m_strLoggerName.GetString());
        entry->SetLoggerText(first->m_strLoggerText.GetString());
        entry->SetProbeType(first->m_strProbeType.GetString());
        entry->SetExpiryDate(static_cast<double>(first->m_expiryDate));
    }
    // The edited readings get their offset lines before the logger's
    // correction is used again.
    entry->SetMeasurementCorrection(kept.release());
    // The editor may have changed the name, text, type or date, so the cells are written again
    // from the entry.
    FillGrid();
}

// Loads and saves the page's values. On loading it ends with the grid and the days field; on
// saving it goes on to check the register.
void CGlobalOptionsLoggerDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DEFAULT_PROBES, m_nDefaultProbes);
    DDV_MinMaxInt(pDX, m_nDefaultProbes, 1, 100);
    DDX_Check(pDX, IDC_SHOW_EXPIRY, m_bShowExpiry);
    DDX_Check(pDX, IDC_AUTO_APPLY, m_bAutoApply);
    DDX_Check(pDX, IDC_PROMPT_FACTORS, m_bPromptFactors);
    // Relies on m_bShowExpiry having been exchanged just above. When saving with the warning off,
    // the days are skipped: 500 typed there raises no message, and m_nDays keeps its earlier
    // value. With the warning on, 0 to 200 is accepted.
    if (!pDX->m_bSaveAndValidate || m_bShowExpiry) {
        DDX_Text(pDX, IDC_DAYS, m_nDays);
        DDV_MinMaxInt(pDX, m_nDays, 0, 200);
    }
    if (!pDX->m_bSaveAndValidate) {
        FillGrid();
        UpdateDays();
        return;
    }
    // A name, a text or a date still being typed counts as typed.
    DDV_Grid(pDX, m_pGrid);
    // The names are gathered after each row has been read, so the checks see what the grid shows
    // now.
    std::vector<std::string> names;
    for (int i = 0; i < m_register.GetCount(); ++i) {
        ReadRow(i + 1);
        names.push_back(m_register.GetAt(i)->GetLoggerName());
    }
    // An empty name is looked for first and so is the one reported if a repeated name exists too.
    // A result of 0 or more is a register index; a negative one means that nothing was found.
    for (auto [found, message] : {std::pair{FindEmptyLoggerName(names), IDS_EMPTY_LOGGER_NAME},
                                  std::pair{FindRepeatedLoggerName(names), IDS_REPEATED_LOGGER}})
        if (found >= 0) {
            // Has to come before Fail, which, as in MFC, puts the focus on the control prepared
            // last.
            pDX->PrepareCtrl(IDC_GRID);
            AfxMessageBox(message, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
}

void CGlobalOptionsLoggerDlg::UpdateDays()
{
    auto* show = GetDlgItemAs<QCheckBox>(IDC_SHOW_EXPIRY);
    // Testing isEnabled as well keeps the days field off on a locked page whose warning box is
    // checked.
    GetDlgItem(IDC_DAYS)->setEnabled(show->isEnabled() && show->isChecked());
}

void CGlobalOptionsLoggerDlg::EnableControls(bool editable)
{
    for (int id : {IDC_DEFAULT_PROBES, IDC_LOGGER_SETTINGS, IDC_ADD, IDC_GRID, IDC_SHOW_EXPIRY, IDC_DAYS_LABEL,
                   IDC_AUTO_APPLY})
        GetDlgItem(id)->setEnabled(editable);
    // Delete needs an entry to act on, so editing rights alone don't enable it.
    GetDlgItem(IDC_DELETE)->setEnabled(editable && m_register.GetCount() > 0);
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    // Prompting for factors is offered if either the correction or the automatic applying is
    // shown; without a sheet to ask, it counts as available.
    const bool prompt = sheet == nullptr || sheet->IsFeatureShown(kOptionsFeatureCorrection) ||
                        sheet->IsFeatureShown(kFeatureAutoApply);
    GetDlgItem(IDC_PROMPT_FACTORS)->setEnabled(editable && prompt);
    // Comes last because it reads the enabled state that the loop above has just given the warning
    // box.
    UpdateDays();
}

void CGlobalOptionsLoggerDlg::OnAdd()
{
    // FillGrid below rewrites the cells from the register, so the rows are saved there first.
    for (int i = 0; i < m_register.GetCount(); ++i)
        ReadRow(i + 1);
    m_register.Add(CLoggerInformation());
    FillGrid();
    m_pGrid->setFocus();
    // The new entry is the last one, so its row equals the count: adding to three loggers puts the
    // cursor in row 4, ready for the name.
    m_pGrid->SetCurrentCell(static_cast<ROWCOL>(m_register.GetCount()), kNameColumn);
    GetDlgItem(IDC_DELETE)->setEnabled(true);
}

// Removes the entry of the current row by copying all the others into a new array, which then
// replaces the register.
void CGlobalOptionsLoggerDlg::OnDelete()
{
    ROWCOL row = 0, col = 0;
    if (!m_pGrid->GetCurrentCell(row, col) || row < 1 || static_cast<int>(row) > m_register.GetCount())
        return;
    for (int i = 0; i < m_register.GetCount(); ++i)
        ReadRow(i + 1);
    CLoggerInformationArray kept;
    // The two warning settings are part of the array and not of its entries, so they have to be
    // carried over by hand.
    kept.SetDaysBeforeExpiryWarning(m_register.GetDaysBeforeExpiryWarning());
    kept.SetShowExpiryWarning(m_register.GetShowExpiryWarning());
    for (int i = 0; i < m_register.GetCount(); ++i)
        if (i != static_cast<int>(row) - 1)
            kept.Add(*m_register.GetAt(i));
    m_register = kept;
    FillGrid();
    m_pGrid->setFocus();
    const auto last = static_cast<ROWCOL>(std::max(m_register.GetCount(), 1));
    // Moves to the row above, kept within the grid. Deleting row 3 of 5 selects row 2, deleting
    // row 1 selects row 1, and after the last entry is gone the notice row is selected.
    m_pGrid->SetCurrentCell(std::min<ROWCOL>(std::max<ROWCOL>(row - 1, 1), last), kNameColumn);
}

void CGlobalOptionsLoggerDlg::OnLoggerSettings()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    if (sheet == nullptr || !sheet->GetHooks().editLoggerSettings)
        return;
    SLoggerSettingsValues edited = m_settings;
    // Cleared so that the flag shows whether this run of the editor changed the rejection
    // settings.
    edited.rejectionChanged = false;
    if (sheet->GetHooks().editLoggerSettings(edited, this) != IDOK)
        return;
    // Worked out before m_settings is overwritten, so a change made in an earlier run isn't lost
    // when a later run changes nothing.
    const bool changed = m_settings.rejectionChanged || edited.rejectionChanged;
    m_settings = edited;
    m_settings.rejectionChanged = changed;
}

// Writes the working copies into the options. A page that was not built is skipped, since its
// members were not loaded from them.
void CGlobalOptionsLoggerDlg::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr || !IsBuilt())
        return;
    UpdateData(TRUE);
    options->SetDefaultNumberOfProbes(m_nDefaultProbes);
    WriteLoggerSettings(*options, m_settings);
    options->SetAutoApplyLoggerCorrectionWhenDownloading(m_bAutoApply);
    options->SetPromptForCorrectionFactorsWhenDownloading(m_bPromptFactors);
    // Days outside the range with the warning off are neither checked nor kept.
    if (m_bShowExpiry)
        m_register.SetDaysBeforeExpiryWarning(m_nDays);
    // Both warning settings are stored inside the register, so they must be set before it is
    // assigned to the options in the last step.
    m_register.SetShowExpiryWarning(m_bShowExpiry);
    options->GetLoggerInformation() = m_register;
}
