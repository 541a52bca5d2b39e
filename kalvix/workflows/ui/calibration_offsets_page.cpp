/*
 * Builds and drives the wizard page on which one probe set is entered or edited, with the grid's
 * cell text as the working copy between fill and store. DoDataExchange fills the page from the
 * current set and, when saving, checks the page and writes it back; adding, deleting and typing
 * touch only the grid until then. The model side works in degrees Celsius, and two cell accessors
 * convert to and from the user's unit. Grid change notifications keep readings and offsets in
 * step, so code that writes cells itself mutes them first. In the sequential flow a successful
 * store adds the next probe's set and deliberately fails the exchange, which keeps the wizard here
 * until the last probe is stored.
 */
#include "kalvix/workflows/ui/calibration_offsets_page.h"

#include "grid/grid.h"
#include "kalvix/comms/ui/offset/offset_wizard_pages.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/workflows/calibration_offsets.h"
#include "kalvix/workflows/ui/calibration_offset_wizard.h"
#include "platform/ui/command.h"
#include "platform/ui/dc.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace calibration_offsets_page {

constexpr UINT kOffsetsPageTitle = 1194;
constexpr UINT kOffsetsPageHeading = 2494;
constexpr UINT kOffsetsColumnWidths = 2599;
constexpr UINT kReferenceHeader = 1189;
constexpr UINT kReadingsHeader = 1193;
constexpr UINT kOffsetsHeader = 1190;
constexpr UINT kFirstValueHeader = 1191;
constexpr UINT kSecondValueHeader = 1192;
constexpr UINT kSequentialIdentifierLabel = 2011;
constexpr UINT kThermocoupleIdentifierLabel = 2877;
constexpr UINT kLabelEnd = 1547;
constexpr UINT kReadingOutOfTolerance = 1645;
constexpr UINT kDuplicateReference = 2468;
constexpr UINT kIdentifierNeeded = 2012;
constexpr UINT kOffsetsHelpTopic = 5407;
constexpr UINT kCalibrationNameLabel = 39178;
constexpr UINT kCalibrationTypeLabel = 41974;
constexpr UINT kCalibrationSpoolLabel = 41975;
constexpr UINT kCalibrationOffsetsNote = 41976;
constexpr UINT kCalibrationDateLabel = 41980;
constexpr UINT kCalibrationNoteLabel = 41981;
constexpr UINT kCalibrationPrintText = 41982;
constexpr UINT kCalibrationAddSetPointText = 41207;
constexpr UINT kCalibrationDeleteSetPointText = 41208;
constexpr int kPrintOffsetsReport = CPrintOptions::ReportTypeMeasurementOffsets;
// Number-edit options: range check and fixed decimals for temperatures,
// fixed decimals only for offsets; both hold doubles.
constexpr WORD kTemperatureEditOptions = 3;
constexpr WORD kOffsetEditOptions = 2;
constexpr int kDoubleNumberType = 3;
const CUnitsFormatter* OffsetsUnits()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// Without application services or a units formatter this is false, so the page falls back to
// Celsius limits and defaults.
bool OffsetsFahrenheit()
{
    const CUnitsFormatter* units = OffsetsUnits();
    return units != nullptr && units->GetTemperatureUnit() == 1;
}

int OffsetsColumnWidth(int item)
{
    return GetResourceListWidth(item, kOffsetsColumnWidths, 0);
}

CString UnitText()
{
    const CUnitsFormatter* units = OffsetsUnits();
    return units != nullptr ? CString(units->GetTemperatureUnitText().c_str()) : CString();
}

// One labelled edit of the form, its label and edit both known by id.
QLineEdit* AddField(CWizardDlgBase* page, QGridLayout* form, int row, int labelId, int editId, const QString& label)
{
    auto* text = new QLabel(label, page);
    auto* edit = new QLineEdit(page);
    // A label id of 0 leaves the label unregistered. That suits labels whose text and visibility
    // stay fixed; the type and identifier labels need ids because LayOutTextFields changes them.
    if (labelId != 0)
        page->AddControl(text, labelId);
    page->AddControl(edit, editId);
    form->addWidget(text, row, 0);
    form->addWidget(edit, row, 1);
    return edit;
}

}  // namespace calibration_offsets_page

CCalibrationWizardSelectOffsets::CCalibrationWizardSelectOffsets(CCalibrationOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    using namespace calibration_offsets_page;
    m_nHelpId = kOffsetsHelpTopic;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    AddField(this, form, 0, 0, IDC_NAME, LoadWizardText(kCalibrationNameLabel));
    AddField(this, form, 1, IDC_TYPE_LABEL, IDC_TYPE, LoadWizardText(kCalibrationTypeLabel));
    AddField(this, form, 2, IDC_IDENTIFIER_LABEL, IDC_IDENTIFIER, LoadWizardText(kCalibrationSpoolLabel));
    AddField(this, form, 3, IDC_DATE_LABEL, IDC_DATE, LoadWizardText(kCalibrationDateLabel));
    AddField(this, form, 4, 0, IDC_NOTE, LoadWizardText(kCalibrationNoteLabel));
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_SET_POINTS);
    row->addWidget(m_grid, 1);
    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(LoadWizardText(kCalibrationAddSetPointText), this);
    auto* remove = new QPushButton(LoadWizardText(kCalibrationDeleteSetPointText), this);
    auto* print = new QPushButton(LoadWizardText(kCalibrationPrintText), this);
    AddControl(add, IDC_ADD_ROW);
    AddControl(remove, IDC_DELETE_ROW);
    AddControl(print, IDC_PRINT);
    for (QPushButton* button : {add, remove, print})
        buttons->addWidget(button);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    auto* frame = new QLabel(LoadWizardText(kCalibrationOffsetsNote), this);
    AddControl(frame, IDC_NOTE_FRAME);
    layout->addWidget(frame);
    connect(add, &QPushButton::clicked, this, [this] { OnAddRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteRow(); });
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
    // Runs for a value the user types, and would also run for values the page writes. Every
    // routine that writes cells therefore switches GXNB_STYLECHANGED off around its writes.
    connect(m_grid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr)
            OnCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

CCalibrationOffsetWizard* CCalibrationWizardSelectOffsets::Wizard() const
{
    return static_cast<CCalibrationOffsetWizard*>(GetWizard());
}

BOOL CCalibrationWizardSelectOffsets::OnInitDialog()
{
    using namespace calibration_offsets_page;
    // Keep the spool wording before LayOutTextFields first replaces it. The same label serves all
    // three modes, and this copy is what puts the wording back.
    m_identifierLabelText = GetDlgItemText(IDC_IDENTIFIER_LABEL);
    m_grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    m_grid->Initialize();
    m_grid->EnableHeaders(FALSE, TRUE);
    m_grid->SetRowCount(1);
    m_grid->SetColCount(5);
    ApplyOptionsGridFont(m_grid, 0, FALSE);
    m_grid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    CWizardDlgBase::OnInitDialog();
    CCalibrationOffsetWizard* wizard = Wizard();
    // Printing is offered in edit mode only. OnPrint stores the page first, and in the sequential
    // flow for a new file that store would move on to the next probe.
    if (wizard == nullptr || !wizard->IsEditMode())
        GetDlgItem(IDC_PRINT)->hide();
    m_decimalPlaces = 2;
    return TRUE;
}

CString CCalibrationWizardSelectOffsets::GetPageTitle()
{
    return LoadWizardString(calibration_offsets_page::kOffsetsPageTitle);
}

int CCalibrationWizardSelectOffsets::OnHelp()
{
    return CCalibrationOffsetWizard::ShowCalibrationHelp(m_nHelpId);
}

// Outside edit mode the set is found by position, as the last one in the correction. Adding or
// removing a set at the end therefore changes which set the page works on at once, even though the
// grid still shows the old one until it is refilled.
CMeasurementCorrectionProbes* CCalibrationWizardSelectOffsets::GetCurrentSet() const
{
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCorrection() : nullptr;
    if (correction == nullptr)
        return nullptr;
    const int index = wizard->IsEditMode() ? wizard->GetEditIndex() : correction->GetCorrectionProbesCount() - 1;
    return correction->GetCorrectionProbes(index);
}

// Decides whether the second reading and second offset columns are hidden, and whether StorePage
// copies the first reading into the second.
bool CCalibrationWizardSelectOffsets::IsSingleReading() const
{
    CCalibrationOffsetWizard* wizard = Wizard();
    return wizard != nullptr && (wizard->IsSequentialMode() || wizard->IsThermocoupleMode());
}

// Pass difference as true for offset columns: a difference converts by scale alone, a temperature
// also by the 32 degree shift. In Fahrenheit a reading of 212.00 gives 100 °C, while an offset of
// 1.80 gives 1 °C. Text that neither parse accepts counts as 0 in the shown unit, which for a
// Fahrenheit temperature is about -17.78 °C.
double CCalibrationWizardSelectOffsets::GetCellCelsius(int row, int col, bool difference) const
{
    // The page writes its cells with a point; the user types them with the
    // decimal separator of the regional settings.
    double shown = 0.0;
    if (!kalvix::ui::ParseDoubleText(m_grid->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), shown)) {
        int error = FALSE;
        shown = m_grid->GetCellDoubleValue(static_cast<DWORD>(row), static_cast<DWORD>(col), error, TRUE);
        if (error)
            shown = 0.0;
    }
    return calibration_offsets_page::OffsetsFahrenheit() ? FahrenheitToCelsius(shown, difference ? 0 : 1) : shown;
}

// The value is rounded to the page's decimals in the shown unit, and that text is what gets read
// back later. With two decimals 20.01 °C is written as 68.02 °F and returns as about 20.011 °C.
// Writing raises a change notification unless the caller has muted it.
void CCalibrationWizardSelectOffsets::SetCellCelsius(int row, int col, double celsius, bool difference)
{
    const double shown =
        calibration_offsets_page::OffsetsFahrenheit() ? CelsiusToFahrenheit(celsius, difference ? 0 : 1) : celsius;
    CString text;
    text.Format("%.*f", m_decimalPlaces, shown);
    m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text);
}

void CCalibrationWizardSelectOffsets::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    // Entering the page reloads it from the current set, discarding whatever the grid held.
    // Leaving it stores nothing here; storing happens through UpdateData(TRUE).
    if (activate)
        UpdateData(FALSE);
}

void CCalibrationWizardSelectOffsets::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Both directions rely on the formatter and the set without testing them again, so this check
    // has to stay ahead of FillPage and StorePage.
    if (calibration_offsets_page::OffsetsUnits() == nullptr || GetCurrentSet() == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        // An offset or a reading still being typed counts as typed.
        DDV_Grid(pDX, m_grid);
        StorePage(pDX);
    } else {
        FillPage();
    }
}

// Rebuilds the whole page, headers included, because one page object serves successive sets and
// modes. Notifications stay off until all rows are in, so OnCellChanged does not run on
// half-filled rows.
void CCalibrationWizardSelectOffsets::FillPage()
{
    using namespace calibration_offsets_page;
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrectionProbes* set = GetCurrentSet();
    const bool sequential = wizard->IsSequentialMode();
    const bool single = IsSingleReading();
    const bool celsius = !OffsetsFahrenheit();

    CString heading = LoadWizardString(kOffsetsPageHeading);
    const CString probes = set->GetProbeListText(false, true);
    if (!probes.IsEmpty())
        heading += " (" + probes + ")";
    SetHeaderText(heading, TRUE);
    GetDlgItem(IDC_NOTE_FRAME)->setVisible(!sequential);

    m_grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    m_grid->SetColCount(5);
    // Going through 0 drops the rows of the set shown before. Row 0 is not part of the count, so a
    // count of 1 leaves just the two header rows and AddRow appends the first set point at row 2.
    m_grid->SetRowCount(0);
    m_grid->SetRowCount(1);
    for (ROWCOL col = 0; col <= 5; ++col)
        m_grid->MakeCellAHeader(1, col, "");
    ApplyOptionsGridFont(m_grid, 0, FALSE);
    const int w0 = OffsetsColumnWidth(0);
    const int w1 = OffsetsColumnWidth(1);
    const int w2 = OffsetsColumnWidth(2);
    m_grid->SetColWidth(kColReference, kColReference, w0);
    // With one reading per point the second columns are hidden and each remaining value column
    // takes half a second column's width on top of its own. With widths of 60 and 40 it becomes
    // 80.
    for (const ROWCOL col : {ROWCOL(kColFirst), ROWCOL(kColFirstOffset)})
        m_grid->SetColWidth(col, col, single ? w1 + w2 / 2 : w1);
    if (!single)
        for (const ROWCOL col : {ROWCOL(kColSecond), ROWCOL(kColSecondOffset)})
            m_grid->SetColWidth(col, col, w2);
    CString reference;
    reference.Format(LoadWizardString(kReferenceHeader).GetString(), UnitText().GetString());
    m_grid->SetValueRange(CGXRange(0, kColReference), reference);
    // The reference header spans both header rows. In single mode the reading and offset headers
    // do the same; otherwise each spans its two columns, with the first and second captions
    // beneath in row 1.
    m_grid->SetCoveredCellsRowCol(0, kColReference, 1, kColReference);
    m_grid->SetValueRange(CGXRange(0, kColFirst), LoadWizardString(kReadingsHeader));
    m_grid->SetValueRange(CGXRange(0, kColFirstOffset), LoadWizardString(kOffsetsHeader));
    if (single) {
        m_grid->SetCoveredCellsRowCol(0, kColFirst, 1, kColFirst);
        m_grid->SetCoveredCellsRowCol(0, kColFirstOffset, 1, kColFirstOffset);
    } else {
        m_grid->SetCoveredCellsRowCol(0, kColFirst, 0, kColSecond);
        m_grid->SetCoveredCellsRowCol(0, kColFirstOffset, 0, kColSecondOffset);
        for (const ROWCOL col : {ROWCOL(kColFirst), ROWCOL(kColFirstOffset)})
            m_grid->SetValueRange(CGXRange(1, col), LoadWizardString(kFirstValueHeader));
        for (const ROWCOL col : {ROWCOL(kColSecond), ROWCOL(kColSecondOffset)})
            m_grid->SetValueRange(CGXRange(1, col), LoadWizardString(kSecondValueHeader));
        m_grid->SetStyleRange(CGXRange(1, 1, 1, 5), CGXStyle().SetHorizontalAlignment(DT_CENTER));
    }
    m_grid->HideCols(kColSecond, kColSecond, single ? TRUE : FALSE);
    m_grid->HideCols(kColSecondOffset, kColSecondOffset, single ? TRUE : FALSE);
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableRowSizing(FALSE);
    m_grid->EnableCellSelection(FALSE);
    // The header rows cannot be entered; AddRow enables the data rows one by one.
    m_grid->EnableCells(0, 0, 1, 5, FALSE);

    // An empty set gets one default point, so the grid has a row to edit. The point goes into the
    // set itself, so showing an empty set already changes it.
    if (set->GetSetPointCount() == 0) {
        const double zero = GetDefaultReading(celsius);
        set->AddSetPoint(CMeasurementCorrectionSetPoint(GetDefaultSetPoint(celsius), zero, zero));
    }
    for (int i = 0; i < set->GetSetPointCount(); ++i) {
        const CMeasurementCorrectionSetPoint* point = set->GetSetPoint(i);
        AddRow(point->m_dReference, point->m_dFirstReading, point->m_dSecondReading);
    }
    GetDlgItem(IDC_DELETE_ROW)->setEnabled(set->GetSetPointCount() > 1);
    m_grid->EnableNotification(GXNB_STYLECHANGED, TRUE);

    LayOutTextFields(sequential);
    SetDlgItemText(IDC_NAME, set->m_strGroupText);
    SetDlgItemText(IDC_TYPE, set->m_strProbeType);
    SetDlgItemText(IDC_IDENTIFIER, set->m_strProbeIdentifier);
    const CUnitsFormatter* units = OffsetsUnits();
    // A date value of exactly 0 stands for no date and is shown as an empty field.
    const bool undated = set->m_expiryDate.m_dt == 0.0;
    SetDlgItemText(IDC_DATE, undated ? CString() : CString(units->FormatDate(set->m_expiryDate).c_str()));
    SetDlgItemText(IDC_NOTE, set->m_strComment);
}

void CCalibrationWizardSelectOffsets::LayOutTextFields(bool sequential)
{
    using namespace calibration_offsets_page;
    // The form's layout places the fields; the sequential flow has no
    // thermocouple type, and its identifier is the thermocouple's number.
    ShowDlgItem(this, IDC_TYPE_LABEL, sequential ? FALSE : TRUE, FALSE);
    ShowDlgItem(this, IDC_TYPE, sequential ? FALSE : TRUE, FALSE);
    CCalibrationOffsetWizard* wizard = Wizard();
    // Sequential mode is tested first, so its wording wins if both modes are on.
    if (sequential)
        SetDlgItemText(IDC_IDENTIFIER_LABEL, LoadWizardString(kSequentialIdentifierLabel) + LoadWizardString(kLabelEnd));
    else if (wizard->IsThermocoupleMode())
        SetDlgItemText(IDC_IDENTIFIER_LABEL,
                       LoadWizardString(kThermocoupleIdentifierLabel) + LoadWizardString(kLabelEnd));
    else
        SetDlgItemText(IDC_IDENTIFIER_LABEL, m_identifierLabelText);
}

// Appends a row to the grid without touching the set, which gets its points in StorePage. The
// previous notification state is put back at the end instead of simply being switched on, so calls
// from FillPage's loop stay muted.
void CCalibrationWizardSelectOffsets::AddRow(double reference, double first, double second)
{
    using namespace calibration_offsets_page;
    const bool celsius = !OffsetsFahrenheit();
    const DWORD notifications = m_grid->GetNotifications();
    m_grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    const ROWCOL row = m_grid->GetRowCount() + 1;
    m_grid->SetRowCount(row);
    // The limits apply to the typed text, so they are given in the shown unit. They are round
    // numbers for each unit and not exact conversions: 3600 °F is about 1982 °C.
    const double lowest = celsius ? -200.0 : -320.0;
    const double highest = celsius ? 2000.0 : 3600.0;
    for (ROWCOL col = kColReference; col <= kColSecondOffset; ++col) {
        // Columns up to the second reading are temperatures and get a range check. Offsets get
        // fixed decimals but no range.
        const bool temperature = col <= kColSecond;
        m_grid->MakeCellANumberEdit(row, col, temperature ? kTemperatureEditOptions : kOffsetEditOptions,
                                    kDoubleNumberType);
        if (temperature)
            m_grid->SetNumberEditRange(row, col, lowest, highest);
        m_grid->SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_decimalPlaces));
    }
    // A temporary point, used just to work out the two offsets. The second pair is written even
    // when its columns are hidden.
    const CMeasurementCorrectionSetPoint point(reference, first, second);
    SetCellCelsius(static_cast<int>(row), kColReference, reference, false);
    SetCellCelsius(static_cast<int>(row), kColFirst, first, false);
    SetCellCelsius(static_cast<int>(row), kColSecond, second, false);
    SetCellCelsius(static_cast<int>(row), kColFirstOffset, point.GetFirstOffset(), true);
    SetCellCelsius(static_cast<int>(row), kColSecondOffset, point.GetSecondOffset(), true);
    m_grid->SetStyleRange(CGXRange(row, 1, row, 5), CGXStyle().SetHorizontalAlignment(DT_RIGHT));
    m_grid->EnableCells(static_cast<int>(row), 1, static_cast<int>(row), 5, TRUE);
    FitGrid();
    m_grid->setFocus();
    m_grid->SetCurrentCell(row, kColReference);
    m_grid->SetNotifications(notifications);
}

void CCalibrationWizardSelectOffsets::FitGrid()
{
    CCalibrationOffsetWizard::FitPageGrid(m_grid, m_grid->GetRowCount(), 5);
}

// Offset is reference minus reading. With a reference of 100.00, typing a reading of 99.50 gives
// an offset of 0.50, and typing an offset of 1.00 sets the reading to 99.00. Changing the
// reference keeps the readings and recalculates both offsets.
void CCalibrationWizardSelectOffsets::OnCellChanged(int row, int col)
{
    if (row < kFirstDataRow || row > static_cast<int>(m_grid->GetRowCount()))
        return;
    const DWORD notifications = m_grid->GetNotifications();
    // The writes below would otherwise raise the same notification and call this method again for
    // the neighbouring cell.
    m_grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    const double reference = GetCellCelsius(row, kColReference, false);
    if (col == kColReference || col == kColFirst)
        SetCellCelsius(row, kColFirstOffset, reference - GetCellCelsius(row, kColFirst, false), true);
    if (col == kColReference || col == kColSecond)
        SetCellCelsius(row, kColSecondOffset, reference - GetCellCelsius(row, kColSecond, false), true);
    if (col == kColFirstOffset)
        SetCellCelsius(row, kColFirst, reference - GetCellCelsius(row, kColFirstOffset, true), false);
    if (col == kColSecondOffset)
        SetCellCelsius(row, kColSecond, reference - GetCellCelsius(row, kColSecondOffset, true), false);
    m_grid->SetNotifications(notifications);
}

void CCalibrationWizardSelectOffsets::OnAddRow()
{
    using namespace calibration_offsets_page;
    if (OffsetsUnits() == nullptr)
        return;
    const bool celsius = !OffsetsFahrenheit();
    const int last = static_cast<int>(m_grid->GetRowCount());
    // The new reference follows from the bottom row, not from the current cell. With no data row
    // it starts from 0 °C.
    const double lastReference = last >= kFirstDataRow ? GetCellCelsius(last, kColReference, false) : 0.0;
    const double zero = GetDefaultReading(celsius);
    AddRow(NextCalibrationReference(lastReference, celsius), zero, zero);
    GetDlgItem(IDC_DELETE_ROW)->setEnabled(true);
}

// Removes the row from the grid only; the set keeps its point until the page is stored. Header
// rows are refused.
void CCalibrationWizardSelectOffsets::OnDeleteRow()
{
    ROWCOL row = 0, col = 0;
    if (!m_grid->GetCurrentCell(row, col) || row < static_cast<ROWCOL>(kFirstDataRow))
        return;
    const DWORD notifications = m_grid->GetNotifications();
    m_grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    m_grid->DeleteRows(row, row);
    // The count includes header row 1, so a count of 2 means one set point is left, and the button
    // is disabled to keep it. Deleting one of rows 2 and 3 reaches this case.
    if (static_cast<int>(m_grid->GetRowCount()) <= kFirstDataRow)
        GetDlgItem(IDC_DELETE_ROW)->setEnabled(false);
    FitGrid();
    // The cursor stays at the same position, now on the row that moved up, or goes to the new last
    // row if the bottom one was deleted.
    m_grid->SetCurrentCell(std::min<ROWCOL>(row, static_cast<ROWCOL>(m_grid->GetRowCount())), col);
    m_grid->setFocus();
    m_grid->SetNotifications(notifications);
}

// Checks the page and writes it to the current set. Fail ends the exchange by throwing, as in MFC,
// so code after it does not run and each refusal must first prepare the control that gets the
// focus.
void CCalibrationWizardSelectOffsets::StorePage(CDataExchange* pDX)
{
    using namespace calibration_offsets_page;
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrectionProbes* set = GetCurrentSet();
    const CUnitsFormatter* units = OffsetsUnits();
    const bool celsius = !OffsetsFahrenheit();
    const bool sequential = wizard->IsSequentialMode();

    COleDateTime date = set->m_expiryDate;
    ExchangeOptionalDate(pDX, IDC_DATE, date);
    // Typed texts are kept whole or refused with the characters named.
    CString identifier;
    CString group;
    CString probeType;
    CString comment;
    DDX_Text(pDX, IDC_IDENTIFIER, identifier);
    DDX_Text(pDX, IDC_NAME, group);
    DDX_Text(pDX, IDC_TYPE, probeType);
    DDX_Text(pDX, IDC_NOTE, comment);
    if (sequential && identifier.IsEmpty()) {
        AfxMessageBox(LoadWizardString(kIdentifierNeeded), MB_OK | MB_ICONEXCLAMATION);
        pDX->PrepareEditCtrl(IDC_IDENTIFIER);
        pDX->Fail();
    }
    set->m_strGroupText = group;
    set->m_strProbeType = probeType;
    set->m_strProbeIdentifier = identifier;
    set->m_expiryDate = date;
    set->m_strComment = comment;

    const bool single = IsSingleReading();
    const double tolerance = CalibrationReadingTolerance(celsius);
    // Points are gathered here before the set is touched, so answering No to a tolerance question
    // keeps the set's old points.
    std::vector<CMeasurementCorrectionSetPoint> points;
    for (int row = kFirstDataRow; row <= static_cast<int>(m_grid->GetRowCount()); ++row) {
        const double reference = GetCellCelsius(row, kColReference, false);
        const double first = GetCellCelsius(row, kColFirst, false);
        // The hidden second column is not read in single mode. Copying the first reading makes
        // both readings equal whatever that cell holds.
        const double second = single ? first : GetCellCelsius(row, kColSecond, false);
        // Zero means both readings are within tolerance. Any other result is used further down as
        // the grid column to put the cursor on.
        const int marked = FindCalibrationReadingOutOfTolerance(reference, first, second, celsius);
        if (marked != 0) {
            std::string toleranceText;
            units->FormatTemperatureDifferenceEx(toleranceText, tolerance, false, false, true, m_decimalPlaces);
            const std::string referenceText =
                units->FormatTemperature(reference, false, false, true, m_decimalPlaces);
            // The order of the two values matters: the tolerance fills the first place in the
            // message, the reference the second.
            const CString question = FillWizardFormat(
                LoadWizardString(kReadingOutOfTolerance),
                {CString(toleranceText.c_str()) + UnitText(), CString(referenceText.c_str()) + UnitText()});
            // Yes accepts the reading and the loop goes on, so several such rows ask one question
            // each. Nothing remembers the answer, and the next store asks again.
            if (AfxMessageBox(question, MB_YESNO) != IDYES) {
                m_grid->setFocus();
                m_grid->SetCurrentCell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(marked));
                pDX->PrepareCtrl(IDC_SET_POINTS);
                pDX->Fail();
            }
        }
        points.emplace_back(reference, first, second);
    }
    set->RemoveAllSetPoints();
    for (const CMeasurementCorrectionSetPoint& point : points)
        set->AddSetPoint(point);
    if (set->HasDuplicateSetPoints()) {
        AfxMessageBox(LoadWizardString(kDuplicateReference), MB_OK | MB_ICONEXCLAMATION);
        pDX->PrepareCtrl(IDC_SET_POINTS);
        pDX->Fail();
    }
    // Rows may be typed in any order; the next fill shows them in the set's sorted order.
    set->SortSetPoints();

    // With three probes, storing the first and second sets adds another set and stays on the page.
    // Storing the third finds index 2, and 2 + 1 >= 3 sets the flag that GetNextChoice reads.
    if (sequential && !wizard->IsEditMode()) {
        const int index = wizard->GetCorrection()->GetCorrectionProbesCount() - 1;
        if (index + 1 >= wizard->GetProbeCount()) {
            wizard->SetAllProbesAssigned(1);
            return;
        }
        wizard->SetAllProbesAssigned(0);
        wizard->AddNextProbeSet();
        // Must be queued before Fail, which does not return. The refill then runs from the event
        // loop, after the exchange has unwound. The failure here reports no error: the finished
        // set is already stored, and failing merely stops the wizard from leaving the page.
        PostShowOffsets();
        pDX->PrepareCtrl(IDC_SET_POINTS);
        pDX->Fail();
    }
}

void CCalibrationWizardSelectOffsets::PostShowOffsets()
{
    // Passing the page as context makes Qt drop the call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { ShowOffsets(); });
}

void CCalibrationWizardSelectOffsets::ShowOffsets()
{
    hide();
    // The current set has already changed by now, so this loads the new set's values over those of
    // the previous probe.
    UpdateData(FALSE);
    update();
    show();
}

// In edit mode this does more than answer: it raises the returning flag, which this page never
// clears. For a new file the result is 1 once all probes are assigned, or when they share a spool,
// and 0 otherwise.
int CCalibrationWizardSelectOffsets::GetNextChoice()
{
    CCalibrationOffsetWizard* wizard = Wizard();
    if (wizard == nullptr)
        return 0;
    if (wizard->IsEditMode()) {
        wizard->SetReturningFromEdit(1);
        return 0;
    }
    return wizard->GetSameSpool() || wizard->GetAllProbesAssigned() ? 1 : 0;
}

// Not a plain query in the sequential flow for a new file: each call removes the newest set along
// with its stored data. With three sets, Back drops the third, shows the second again and returns
// 0 to stay. With one set left, that set is removed and the result 1 lets the wizard go back. In
// the other modes nothing is removed.
int CCalibrationWizardSelectOffsets::CanGoBack()
{
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCorrection() : nullptr;
    if (correction == nullptr || wizard->IsEditMode() || !wizard->IsSequentialMode())
        return 1;
    correction->RemoveCorrectionProbes(correction->GetCorrectionProbesCount() - 1);
    if (correction->GetCorrectionProbesCount() > 0) {
        PostShowOffsets();
        return 0;
    }
    return 1;
}

void CCalibrationWizardSelectOffsets::OnPrint()
{
    using namespace calibration_offsets_page;
    // Stores the page first so the report has the typed values. A refused entry, or No to a
    // tolerance question, cancels the print.
    if (!UpdateData(TRUE))
        return;
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CCalibrationOffsetWizard* wizard = Wizard();
    if (options == nullptr || wizard == nullptr || wizard->GetCorrection() == nullptr)
        return;
    // The job gets its own copy, so later edits in the wizard do not change what is printed.
    options->GetPrintOptions().SetMeasurementCorrection(new CMeasurementCorrection(*wizard->GetCorrection()));
    // This one print only: the user's report type stays as it was.
    options->GetPrintOptions().JobReportType = kPrintOffsetsReport;
    // The command runs after this click handler has returned. It captures nothing from the page
    // and so does not depend on the page still existing.
    QTimer::singleShot(0, [] { CCommandRouter::Instance().Execute(ID_PRINT_FROM_TOOLBAR); });
}
