/*
 * Runs the wizard page where the user edits a survey's temperature set points and tolerances and
 * ticks the furnace classes the survey is judged by. Edits go to a private working list,
 * m_pWorking: DoDataExchange fills it from the wizard's survey parameters on load, and on save
 * reads the grid back into it and copies it to the survey. The grid is rebuilt from that list
 * after an add, delete or file load, so ReadSetPointGrid has to run before an add or delete, or
 * typed values are lost. The list holds Celsius; the grid shows the unit found when the dialog was
 * initialised. The class grid mirrors m_classes, row n being entry n - 1, except while it shows
 * its placeholder row.
 */
#include "kalvix/workflows/ui/survey_set_points_page.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace survey_set_points_page {
namespace {
// These ids go to OperatorModeText together with an English text for the same label. The two list
// ids supply column widths and the header height, with the pixel constants below as fallback
// widths.
constexpr UINT kSetPointsTitle = 2429;
constexpr UINT kSetPointHeader = 2430;
constexpr UINT kToleranceHeader = 2431;
constexpr UINT kSetPointColumnWidths = 2432;
constexpr UINT kSetPointHeaderHeights = 2433;
constexpr int kSetPointColumnWidth = 110;
constexpr int kToleranceColumnWidth = 90;

// Entry index of the language's list, or the fallback where it has none.
int SetPointListEntry(UINT list, int index, int fallback)
{
    return GetResourceListWidth(index, list, fallback);
}
// Fahrenheit degrees per Celsius degree, 1.8. A temperature also needs the offset of 32, a
// tolerance does not.
constexpr double kSurveyFahrenheitStep = 9.0 / 5.0;
// The grid notification switched off around the page's own writes, so that they are not handled as
// edits by the user.
constexpr DWORD kSetPointCellStored = 1024;
constexpr UINT kNoClassesText = 1060;
constexpr COLORREF kPlaceholderBackground = 0xE1E1E1;
constexpr UINT kClassFilterId = 966;
constexpr const char* kClassFilePattern = "*.fcs";
constexpr UINT kSetPointFilterId = 5497;
constexpr UINT kReplaceFileQuestion = 1791;
constexpr const char* kSetPointFileExtension = ".fsp";
// The kinds and extensions the file dialogs name.
constexpr UINT kSetPointFileKind = 1595;
constexpr UINT kSetPointFileExtensionId = 1597;
constexpr UINT kClassFileKind = 964;
constexpr UINT kClassFileExtensionId = 968;
constexpr UINT kCorrectionPicture = 1579;

// A prompt in the run-file folder, kept to it and its sub-folders as the
// options say.
SFilePromptRequest SurveyFileRequest(CDialog* parent, CString* path, UINT filter, UINT kind, UINT extension)
{
    // Without services or options the prompt starts with an empty path and both folder
    // restrictions at 0.
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    *path = options != nullptr ? options->GetVekfileDir() : CString();
    SFilePromptRequest request;
    request.filterId = filter;
    request.kindNameId = kind;
    request.defaultExtensionId = extension;
    // The request keeps the caller's pointer: the string has to outlive the prompt, and the
    // callers read the chosen file from it afterwards.
    request.path = path;
    request.fixedFolder = options != nullptr ? options->GetFixVekfileDir() : 0;
    request.searchSubFolders = options != nullptr ? options->GetSearchSubVekfileDir() : 0;
    request.parent = parent;
    return request;
}
} // namespace
} // namespace survey_set_points_page

// Builds the controls and their connections only; the grids are set up in OnInitDialog and filled
// by the data exchange. m_pWorking starts as an empty parameter object owned by the page.
CSpecifyTemperatureSetPointsDlg::CSpecifyTemperatureSetPointsDlg(CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_SURVEY_SET_POINTS, wizard),
      m_pOwner(wizard),
      m_pWorking(std::make_unique<CFurnaceSurveyAnalysisParameters>())
{
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_SET_POINT_GRID);
    layout->addWidget(m_pGrid, 1);
    m_pClassGrid = new CGXGrid(this);
    AddControl(m_pClassGrid, IDC_CLASS_GRID);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(OperatorModeLabel(41783, "Add"));
    auto* remove = new QPushButton(OperatorModeLabel(41784, "Delete"));
    buttons->addWidget(AddControl(add, IDC_ADD_SET_POINT));
    buttons->addWidget(AddControl(remove, IDC_DELETE_SET_POINT));
    auto* load = new QPushButton(OperatorModeLabel(41785, "Load..."));
    auto* save = new QPushButton(OperatorModeLabel(41786, "Save..."));
    buttons->addWidget(AddControl(load, IDC_LOAD_SET_POINTS));
    buttons->addWidget(AddControl(save, IDC_SAVE_SET_POINTS));
    connect(load, &QPushButton::clicked, this, [this] { OnLoadSetPoints(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveSetPoints(); });
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(m_pClassGrid, 1);
    auto* import = new QPushButton(OperatorModeLabel(41787, "Add a class file..."));
    layout->addWidget(AddControl(import, IDC_IMPORT_CLASS));
    connect(import, &QPushButton::clicked, this, [this] { OnImportFurnaceClass(); });
    layout->addWidget(AddControl(new QCheckBox(OperatorModeLabel(41788, "Include the tolerance in the furnace class")),
                                 IDC_INCLUDE_TOLERANCE));
    auto* correction = new QCheckBox(
        OperatorModeLabel(41789, "Set-point mode: round the corrected readings of the survey run to whole degrees"));
    layout->addWidget(AddControl(correction, IDC_RUN_CORRECTION));
    layout->addWidget(AddControl(new QLabel, IDC_CORRECTION_PICTURE));
    layout->addWidget(AddControl(new QLabel, IDC_CORRECTION_TEXT));
    connect(add, &QPushButton::clicked, this, [this] { OnAddSetPoint(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteSetPoint(); });
    // Connected to toggled rather than clicked, so a change of the box made by code also updates
    // the picture and the text.
    connect(correction, &QCheckBox::toggled, this, [this] { OnCorrectionFlagClicked(); });
    connect(m_pClassGrid, &CGXGrid::buttonNotification, this,
            [this](UINT, WPARAM, GX_BUTTON*, LRESULT*) { OnFurnaceClassClicked(); });
    // Reports style changes for the whole grid, header included; OnSetPointCellChanged picks out
    // the cells that matter.
    connect(m_pGrid, &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* record, LRESULT*) {
                if (record != nullptr)
                    OnSetPointCellChanged(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
            });
}

CSpecifyTemperatureSetPointsDlg::~CSpecifyTemperatureSetPointsDlg() = default;

BOOL CSpecifyTemperatureSetPointsDlg::OnInitDialog()
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    // Unit and decimals are taken once here, and the conversions, cell ranges and number formats
    // of the page then rely on them. Without a formatter the page works in Celsius with one
    // decimal.
    m_bFahrenheit = formatter != nullptr && formatter->GetTemperatureUnit() == 1 /* Fahrenheit */;
    m_nDecimals = formatter != nullptr ? formatter->GetTemperatureDecimals() : 1;
    // Both grids are prepared before the base class's OnInitDialog, so that a data exchange
    // started from there finds them ready to be filled.
    m_pGrid->Initialize();
    ApplyOptionsGridFont(m_pGrid, 0, FALSE);
    m_pGrid->EnableHeaders(FALSE, TRUE);
    m_pGrid->SetRowCount(1);
    m_pGrid->SetColCount(3);
    m_pClassGrid->Initialize();
    ApplyOptionsGridFont(m_pClassGrid, 0, FALSE);
    m_pClassGrid->EnableHeaders(FALSE, FALSE);
    m_pClassGrid->SetRowCount(1);
    m_pClassGrid->SetColCount(1);
    // Ticking a class reaches OnFurnaceClassClicked through this notification, which keeps the
    // tolerance option in step.
    m_pClassGrid->EnableNotification(GXNB_BUTTONCLICKED, TRUE);
    m_pClassGrid->EnableGridTooltips(TRUE);
    CWizardDlgBase::OnInitDialog();
    m_pCorrectionPicture =
        SetDlgItemBitmap(this, IDC_CORRECTION_PICTURE, survey_set_points_page::kCorrectionPicture, TRUE);
    return FALSE;
}

CString CSpecifyTemperatureSetPointsDlg::GetPageTitle()
{
    return OperatorModeText(survey_set_points_page::kSetPointsTitle, "Temperature Set Points");
}

int CSpecifyTemperatureSetPointsDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_SURVEY_SET_POINTS) : 0;
}

// Gives the number as shown in the cell, still in the display unit; the caller converts it. The
// grid's error value is not passed on.
double CSpecifyTemperatureSetPointsDlg::ReadNumber(int row, int column) const
{
    int error = 0;
    return m_pGrid->GetCellDoubleValue(static_cast<DWORD>(row), static_cast<DWORD>(column), error);
}

// For absolute temperatures: 500 °C is shown as 500 * 1.8 + 32 = 932 °F. Tolerances go through
// DisplayDifference instead.
double CSpecifyTemperatureSetPointsDlg::DisplayTemperature(double celsius) const
{
    return m_bFahrenheit ? celsius * survey_set_points_page::kSurveyFahrenheitStep + 32.0 : celsius;
}

// For tolerances, which are differences and take no offset: 5 °C is shown as 9 °F. With the offset
// it would come out as 41.
double CSpecifyTemperatureSetPointsDlg::DisplayDifference(double celsius) const
{
    return m_bFahrenheit ? celsius * survey_set_points_page::kSurveyFahrenheitStep : celsius;
}

// Inverse of DisplayTemperature: 932 °F gives (932 - 32) / 1.8 = 500 °C.
double CSpecifyTemperatureSetPointsDlg::StoredTemperature(double shown) const
{
    return m_bFahrenheit ? (shown - 32.0) / survey_set_points_page::kSurveyFahrenheitStep : shown;
}

// Inverse of DisplayDifference: 9 °F gives 9 / 1.8 = 5 °C.
double CSpecifyTemperatureSetPointsDlg::StoredDifference(double shown) const
{
    return m_bFahrenheit ? shown / survey_set_points_page::kSurveyFahrenheitStep : shown;
}

// Writes one set point into its grid row. Rows count from 1 because row 0 is the header, so row 1
// shows set point 0; a row with no set point behind it is left alone.
void CSpecifyTemperatureSetPointsDlg::FillSetPointRow(int row)
{
    const CFurnaceSurveyAnalysisSetPoint* point = m_pWorking->GetSetPoint(row - 1);
    if (point == nullptr)
        return;
    // The limits are asked for in the display unit, since the grid checks what the user types and
    // not the stored Celsius value.
    const uniformity_survey::SSetPointLimits limits = uniformity_survey::SetPointLimits(m_bFahrenheit);
    const auto r = static_cast<DWORD>(row);
    const auto decimals = static_cast<WORD>(m_nDecimals);
    // The cells become number edits before their ranges and values are set, because range checking
    // and decimal places belong to that cell type.
    for (DWORD column = 1; column <= 3; ++column)
        m_pGrid->MakeCellANumberEdit(r, column, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
    m_pGrid->SetNumberEditRange(r, 1, limits.lowestSetPoint, limits.highestSetPoint);
    m_pGrid->SetNumberEditRange(r, 2, limits.lowestTolerance, limits.highestTolerance);
    m_pGrid->SetNumberEditRange(r, 3, -limits.highestTolerance, limits.lowestTolerance);
    // Column 1 is a temperature and columns 2 and 3 are differences, hence the two different
    // conversions.
    m_pGrid->SetCellValue(r, 1, DisplayTemperature(point->GetSetPointTemperature().GetCelsius()), decimals, 0.0, 0.0);
    m_pGrid->SetCellValue(r, 2, DisplayDifference(point->GetUpperTolerance().GetCelsius()), decimals, 0.0, 0.0);
    m_pGrid->SetCellValue(
        r, 3, DisplayDifference(uniformity_survey::NonPositiveTolerance(point->GetLowerTolerance().GetCelsius())),
        decimals, 0.0, 0.0);
}

// Rebuilds the whole grid from m_pWorking. Whatever was typed but not yet read by ReadSetPointGrid
// is replaced.
void CSpecifyTemperatureSetPointsDlg::FillSetPointGrid()
{
    using namespace survey_set_points_page;
    // Filling column 2 would otherwise count as an edit and run OnSetPointCellChanged, which
    // writes the lower tolerance from the upper one. A set point with unequal tolerances has to
    // keep both.
    m_pGrid->EnableNotification(kSetPointCellStored, FALSE);
    // Dropping all rows first means each row is set up anew, with no cell left over from the
    // previous list.
    m_pGrid->SetRowCount(0);
    m_pGrid->SetColCount(3);
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    const CString unit = formatter != nullptr ? CString(formatter->GetTemperatureUnitText().c_str()) : CString();
    m_pGrid->SetValueRange(CGXRange(0, 1), FillWizardFormat(OperatorModeText(kSetPointHeader, "Set point (%s)"), {unit}));
    m_pGrid->SetValueRange(CGXRange(0, 2), FillWizardFormat(OperatorModeText(kToleranceHeader, "Tolerance (%s)"), {unit}));
    // One tolerance header over the upper and lower columns.
    m_pGrid->SetCoveredCellsRowCol(0, 2, 0, 3);
    m_pGrid->SetColWidth(1, 1, SetPointListEntry(kSetPointColumnWidths, 0, kSetPointColumnWidth));
    m_pGrid->SetColWidth(2, 3, SetPointListEntry(kSetPointColumnWidths, 1, kToleranceColumnWidth));
    m_pGrid->SetRowHeight(0, 0, SetPointListEntry(kSetPointHeaderHeights, 0, m_pGrid->GetRowHeight(0)));
    m_pGrid->SetRowCount(static_cast<ROWCOL>(m_pWorking->GetSetPointCount()));
    for (int row = 1; row <= m_pWorking->GetSetPointCount(); ++row)
        FillSetPointRow(row);
    // The header row takes no input; the set-point rows below it stay editable.
    m_pGrid->EnableCells(DWORD{0}, DWORD{1}, DWORD{0}, DWORD{3}, FALSE);
    m_pGrid->EnableColSizing(FALSE);
    m_pGrid->EnableRowSizing(FALSE);
    m_pGrid->EnableCellSelection(FALSE);
    // The last row becomes current, which after an add is the new set point. OnDeleteSetPoint
    // moves the current cell again afterwards.
    if (m_pWorking->GetSetPointCount() > 0)
        m_pGrid->SetCurrentCell(static_cast<ROWCOL>(m_pWorking->GetSetPointCount()), 1);
    m_pGrid->EnableNotification(kSetPointCellStored, TRUE);
}

bool CSpecifyTemperatureSetPointsDlg::ReadSetPointGrid()
{
    // The value still being typed counts once its cell's range takes it: a
    // set point added next to it is proposed from it; one out of range is
    // told and the button does nothing.
    if (!m_pGrid->ValidateCurrentCell())
        return false;
    // Moves the text of the open editor into its cell; ReadNumber reads cells and would otherwise
    // still see the old value.
    m_pGrid->TransferCurrentCell();
    // Relies on row n still belonging to set point n - 1, which holds because adds, deletes and
    // loads all rebuild the grid.
    for (int row = 1; row <= m_pGrid->GetRowCount(); ++row) {
        CFurnaceSurveyAnalysisSetPoint* old = m_pWorking->GetSetPoint(row - 1);
        if (old == nullptr)
            continue;
        const double temperature = ReadNumber(row, 1);
        const double upper = ReadNumber(row, 2);
        const double lower = uniformity_survey::NonPositiveTolerance(ReadNumber(row, 3));
        // A fresh set point keeps only its own stabilisation criteria: its
        // windows and everything else return to their defaults.
        CFurnaceSurveyAnalysisSetPoint fresh;
        fresh.m_nStabilisationProbeCount = old->m_nStabilisationProbeCount;
        fresh.SetAdvancedStabilizeByTempTemp(old->GetStabilisationBand());
        fresh.SetAdvancedStabilizeByTempTime(old->GetStabilisationTime());
        // Cells hold the display unit and the list holds Celsius, so each value is converted back:
        // the temperature with the offset, both tolerances without it.
        fresh.SetSetPointTemperature(CDegreesC(StoredTemperature(temperature), kUnitCelsius));
        fresh.SetUpperTolerance(CDegreesC(StoredDifference(upper), kUnitCelsius));
        fresh.SetLowerTolerance(CDegreesC(StoredDifference(lower), kUnitCelsius));
        *old = fresh;
    }
    return true;
}

// Moves data between the survey and the page: furnace classes first, then set points, then the
// tolerance option. Without a wizard or its survey parameters only the base class's exchange takes
// place.
void CSpecifyTemperatureSetPointsDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CFurnaceSurveyAnalysisParameters* survey = m_pOwner != nullptr ? m_pOwner->GetSurveyParameters() : nullptr;
    if (survey == nullptr)
        return;
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const bool showInclude = options != nullptr && options->GetShowIncludeToleranceInFurnaceClass() != 0;
    ExchangeFurnaceClasses(pDX->m_bSaveAndValidate != 0);
    if (!pDX->m_bSaveAndValidate) {
        // Replaces the working list, so edits that were not saved to the survey disappear when the
        // page is loaded again.
        CopySetPoints(survey, m_pWorking.get());
        FillSetPointGrid();
        if (QWidget* include = GetDlgItem(IDC_INCLUDE_TOLERANCE))
            include->setVisible(showInclude);
        CheckDlgButton(IDC_INCLUDE_TOLERANCE, showInclude && survey->m_nIncludeToleranceInFurnaceClass ? 1 : 0);
        // Needed here as well, because ExchangeFurnaceClasses returns early once the classes are
        // listed and then does not refresh the option's enabled state.
        OnFurnaceClassClicked();
        return;
    }
    DDV_Grid(pDX, m_pGrid);
    ReadSetPointGrid();
    // Has to follow the grid read: copied earlier, the survey would receive the set points as they
    // were before the latest typing.
    CopySetPoints(m_pWorking.get(), survey);
    // When the options hide the check box, 0 is stored, even if the survey came in with the flag
    // set.
    survey->m_nIncludeToleranceInFurnaceClass = showInclude && IsDlgButtonChecked(IDC_INCLUDE_TOLERANCE) == 1 ? 1 : 0;
}

void CSpecifyTemperatureSetPointsDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    if (m_pOwner == nullptr)
        return;
    if (activate) {
        // Reloads the page from the survey on entry from either direction; the correction flag
        // below is set only on the way forward, so coming back leaves the box as it was.
        UpdateData(FALSE);
        // Deleting needs at least two rows, as one set point has to remain; OnDeleteSetPoint
        // checks the same condition.
        EnableDlgItem(IDC_DELETE_SET_POINT, m_pGrid->GetRowCount() >= 2 ? TRUE : FALSE);
        if (forward) {
            // The run open in the program brings its own flag (the one its
            // correction commands set and clear), or the one its last
            // survey was set up with.
            const CVekfile* current = m_pOwner->GetCurrentRunFile();
            int flag = m_pOwner->m_bRunCorrection;
            // With source 1 and a run open, the run's own state replaces the wizard's flag: either
            // its rounding is on or its survey asked for corrections. Otherwise the wizard's value
            // stands.
            if (m_pOwner->GetSurveySource() == 1 && current != nullptr)
                flag = current->GetRoundValues() != 0 || uniformity_survey::SurveyAskedForCorrections(current) ? 1 : 0;
            CheckDlgButton(IDC_RUN_CORRECTION, flag ? 1 : 0);
            // Called explicitly because toggled stays silent when the box already has the wanted
            // state. With an unticked box and a flag of 0, the picture and text would otherwise
            // not be hidden.
            OnCorrectionFlagClicked();
        }
        return;
    }
    // Only moving forward hands the correction flag to the wizard and sets the calibration range
    // check; going back leaves both as they are.
    if (forward) {
        m_pOwner->SetCalibrationRangeCheck(1);
        m_pOwner->m_bRunCorrection = IsDlgButtonChecked(IDC_RUN_CORRECTION) == 1 ? 1 : 0;
    }
}

void CSpecifyTemperatureSetPointsDlg::OnAddSetPoint()
{
    // Takes the typed values into the list first, since the new set point is proposed from the
    // last one and the grid is rebuilt afterwards. An invalid open cell stops the add.
    if (!ReadSetPointGrid())
        return;
    const int count = m_pWorking->GetSetPointCount();
    uniformity_survey::SSetPointDefaults previous;
    // The proposal starts from the last set point in the list, whichever row is current. With an
    // empty list AddedSetPoint gets a null pointer instead.
    if (count > 0) {
        const CFurnaceSurveyAnalysisSetPoint* last = m_pWorking->GetSetPoint(count - 1);
        previous = {last->GetSetPointTemperature().GetCelsius(), last->GetUpperTolerance().GetCelsius(),
                    last->GetLowerTolerance().GetCelsius()};
    }
    const uniformity_survey::SSetPointDefaults added =
        uniformity_survey::AddedSetPoint(count > 0 ? &previous : nullptr, m_bFahrenheit);
    CFurnaceSurveyAnalysisSetPoint point;
    // The proposal is stored as Celsius without conversion; the display unit is only passed to
    // AddedSetPoint as a flag.
    point.SetSetPointTemperature(CDegreesC(added.temperature, kUnitCelsius));
    point.SetUpperTolerance(CDegreesC(added.tolerance, kUnitCelsius));
    point.SetLowerTolerance(CDegreesC(added.lowerTolerance, kUnitCelsius));
    m_pWorking->AddSetPoint(point);
    FillSetPointGrid();
    EnableDlgItem(IDC_DELETE_SET_POINT, m_pGrid->GetRowCount() >= 2 ? TRUE : FALSE);
}

void CSpecifyTemperatureSetPointsDlg::OnDeleteSetPoint()
{
    // The row count is tested first, so a single remaining set point is kept without its cell
    // being validated.
    if (m_pGrid->GetRowCount() < 2 || !ReadSetPointGrid())
        return;
    ROWCOL row = 0;
    ROWCOL column = 0;
    // With no current cell the last row is deleted. Row 0 is the header and has no set point, so
    // it ends the call.
    if (!m_pGrid->GetCurrentCell(row, column))
        row = static_cast<ROWCOL>(m_pGrid->GetRowCount());
    if (row == 0)
        return;
    m_pWorking->RemoveSetPoint(static_cast<int>(row) - 1);
    FillSetPointGrid();
    const int rows = m_pGrid->GetRowCount();
    // Rebuilding left the last row current; this returns to the deleted position. Deleting row 2
    // of 4 selects row 2, while deleting row 4 of 4 selects row 3, the new last one.
    m_pGrid->SetCurrentCell(std::min<ROWCOL>(row, static_cast<ROWCOL>(rows)), 1);
    EnableDlgItem(IDC_DELETE_SET_POINT, rows >= 2 ? TRUE : FALSE);
}

void CSpecifyTemperatureSetPointsDlg::OnCorrectionFlagClicked()
{
    const bool on = IsDlgButtonChecked(IDC_RUN_CORRECTION) == 1;
    for (int id : {IDC_CORRECTION_PICTURE, IDC_CORRECTION_TEXT})
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(on);
}

void CSpecifyTemperatureSetPointsDlg::OnSetPointCellChanged(int row, int column)
{
    // Only the upper tolerance of a set-point row is followed up. A lower tolerance typed
    // afterwards therefore stands until the upper one is changed again.
    if (column != 2 || row < 1)
        return;
    const double upper = ReadNumber(row, 2);
    m_pGrid->EnableNotification(survey_set_points_page::kSetPointCellStored, FALSE);
    // Both columns are in the display unit, so the value goes across without conversion.
    m_pGrid->SetCellValue(static_cast<DWORD>(row), 3, uniformity_survey::NonPositiveTolerance(upper),
                          static_cast<WORD>(m_nDecimals), 0.0, 0.0);
    m_pGrid->EnableNotification(survey_set_points_page::kSetPointCellStored, TRUE);
}

// --- furnace classes ---

void CSpecifyTemperatureSetPointsDlg::OnFurnaceClassClicked()
{
    // The tolerance option applies to furnace classes, so it can be used only while at least one
    // is ticked; the search stops at the first.
    bool any = false;
    for (int row = 1; row <= static_cast<int>(m_pClassGrid->GetRowCount()) && !any; ++row)
        any = IsClassChecked(row);
    EnableDlgItem(IDC_INCLUDE_TOLERANCE, any ? TRUE : FALSE);
}

// Answers false for the placeholder row and for rows outside the grid, so callers can pass an
// index without checking first.
bool CSpecifyTemperatureSetPointsDlg::IsClassChecked(int row) const
{
    return !m_bPlaceholder && row >= 1 && row <= m_pClassGrid->GetRowCount() &&
           m_pClassGrid->GetCellText(row, 1) == "1";
}

// Lists m_classes with every box unticked; the caller has to restore the ticks. An empty list gets
// a single placeholder row and sets m_bPlaceholder.
void CSpecifyTemperatureSetPointsDlg::FillClassGrid()
{
    using namespace survey_set_points_page;
    m_pClassGrid->SetRowCount(0);
    m_pClassGrid->SetColCount(1);
    // As wide as the three set-point columns together.
    m_pClassGrid->SetColWidth(1, 1, SetPointListEntry(kSetPointColumnWidths, 0, kSetPointColumnWidth) +
                                        2 * SetPointListEntry(kSetPointColumnWidths, 1, kToleranceColumnWidth));
    m_bPlaceholder = m_classes.empty();
    if (m_bPlaceholder) {
        using survey_set_points_page::kPlaceholderBackground;
        m_pClassGrid->SetRowCount(1);
        m_pClassGrid->SetValueRange(CGXRange(1, 1), OperatorModeText(survey_set_points_page::kNoClassesText,
                                                                      "No furnace class specifications"));
        // A grey row that is not a class and cannot be ticked.
        m_pClassGrid->SetStyleRange(
            CGXRange(1, 1), CGXStyle().SetReadOnly(TRUE).SetEnabled(FALSE).SetInterior(kPlaceholderBackground));
        return;
    }
    m_pClassGrid->SetRowCount(static_cast<ROWCOL>(m_classes.size()));
    for (std::size_t i = 0; i < m_classes.size(); ++i) {
        const auto row = static_cast<ROWCOL>(i + 1);
        // The file the class comes from, when the pointer rests on it.
        m_pClassGrid->SetStyleRange(CGXRange(row, 1),
                                    CGXStyle()
                                        .SetControl(GX_IDS_CTRL_CHECKBOX3D)
                                        .SetChoiceList(m_classes[i]->GetName())
                                        .SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, m_classes[i]->GetFilePath()));
        m_pClassGrid->SetValueRange(CGXRange(row, 1), CString("0"));
    }
}

// Saving writes the ticked classes to the survey; loading searches the run-file folder for class
// files and ticks those the survey already has. Without options or survey parameters neither
// happens.
void CSpecifyTemperatureSetPointsDlg::ExchangeFurnaceClasses(bool save)
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CFurnaceSurveyAnalysisParameters* survey = m_pOwner != nullptr ? m_pOwner->GetSurveyParameters() : nullptr;
    if (options == nullptr || survey == nullptr)
        return;
    if (save) {
        // Every class checked, in row order, replaces the survey's classes.
        survey->ClearClassSpecifications();
        for (std::size_t i = 0; i < m_classes.size(); ++i)
            if (IsClassChecked(static_cast<int>(i) + 1))
                survey->AddClassSpecification(m_classes[i].get());
        return;
    }
    // Classes already listed stay as they are, so returning to the page keeps the ticks and the
    // imported files. If none were found, the next load searches again.
    if (!m_classes.empty())
        return;
    CFileSearch search;
    search.Search(options->GetVekfileDir().GetString(), survey_set_points_page::kClassFilePattern, 1, 1, 1);
    for (int i = 0; i < search.GetCount(); ++i) {
        auto specification = std::make_unique<CFurnaceClassSpecification>();
        const CString path(search.GetAt(i)->m_szFullName);
        // Files that fail to load or give a class without a name are passed over, leaving no blank
        // row.
        if (LoadFurnaceClassSpecification(specification.get(), path, 0) && !specification->GetName().IsEmpty())
            m_classes.push_back(std::move(specification));
    }
    FillClassGrid();
    // The survey's own classes (a run surveyed again) stay chosen: their
    // files' rows ticked, and a class whose file is not among them added
    // ticked as the run keeps it.
    for (int j = 0; j < survey->GetClassSpecificationCount(); ++j) {
        const CFurnaceClassSpecification* chosen = survey->GetClassSpecification(j);
        if (chosen == nullptr)
            continue;
        // Its file, or without one its name.
        auto same = [chosen](const std::unique_ptr<CFurnaceClassSpecification>& listed) {
            return chosen->GetFilePath().IsEmpty() ? listed->GetName() == chosen->GetName()
                                                   : listed->GetFilePath() == chosen->GetFilePath();
        };
        // The position found doubles as the grid row minus one; a position equal to the list size
        // means the class is not listed.
        const auto row = static_cast<std::size_t>(std::find_if(m_classes.begin(), m_classes.end(), same) -
                                                  m_classes.begin());
        if (row < m_classes.size())
            m_pClassGrid->SetValueRange(CGXRange(static_cast<ROWCOL>(row + 1), 1), CString("1"));
        else
            AppendClassRow(std::make_unique<CFurnaceClassSpecification>(*chosen), true);
    }
    OnFurnaceClassClicked();
}

// Takes ownership of the class and adds its row at the end, keeping m_classes and the grid in
// step. The caller refreshes the tolerance option afterwards.
void CSpecifyTemperatureSetPointsDlg::AppendClassRow(std::unique_ptr<CFurnaceClassSpecification> specification,
                                                     bool checked)
{
    // The placeholder row goes first; otherwise its grey, disabled cell would be reused as the row
    // of the first real class.
    if (m_bPlaceholder) {
        m_pClassGrid->SetRowCount(0);
        m_bPlaceholder = false;
    }
    m_classes.push_back(std::move(specification));
    const auto row = static_cast<ROWCOL>(m_classes.size());
    m_pClassGrid->SetRowCount(row);
    m_pClassGrid->SetStyleRange(CGXRange(row, 1), CGXStyle()
                                                      .SetControl(GX_IDS_CTRL_CHECKBOX3D)
                                                      .SetChoiceList(m_classes.back()->GetName()));
    m_pClassGrid->SetValueRange(CGXRange(row, 1), CString(checked ? "1" : "0"));
}

// Adds the class file ticked, or ticks its existing row when the same path is already listed, so
// importing a file twice gives one row. False means it could not be loaded or has no name.
bool CSpecifyTemperatureSetPointsDlg::ImportFurnaceClass(const CString& path)
{
    auto specification = std::make_unique<CFurnaceClassSpecification>();
    if (!LoadFurnaceClassSpecification(specification.get(), path, 1) || specification->GetName().IsEmpty())
        return false;
    for (std::size_t i = 0; i < m_classes.size(); ++i) {
        if (m_classes[i]->GetFilePath() == specification->GetFilePath()) {
            m_pClassGrid->SetValueRange(CGXRange(static_cast<ROWCOL>(i + 1), 1), CString("1"));
            OnFurnaceClassClicked();
            return true;
        }
    }
    AppendClassRow(std::move(specification), true);
    OnFurnaceClassClicked();
    return true;
}

void CSpecifyTemperatureSetPointsDlg::OnImportFurnaceClass()
{
    using namespace survey_set_points_page;
    CString path;
    SFilePromptRequest request = SurveyFileRequest(this, &path, kClassFilterId, kClassFileKind, kClassFileExtensionId);
    request.className = "CFurnaceClassSpecification";
    request.rootPath = "FurnaceClassSpecification";
    // A result of 0 from the prompt ends the import with the list unchanged.
    if (PromptFileName(request) != 0)
        ImportFurnaceClass(path);
}

// --- set point files ---

bool CSpecifyTemperatureSetPointsDlg::LoadSetPoints(const CString& path)
{
    // Loads into a separate object, so a file that fails or contains no set points leaves the
    // working list and grid untouched.
    CFurnaceSurveyAnalysisParameters loaded;
    if (!LoadFurnaceSurveyAnalysisParameters(&loaded, path) || loaded.GetSetPointCount() == 0)
        return false;
    CopySetPoints(&loaded, m_pWorking.get());
    FillSetPointGrid();
    EnableDlgItem(IDC_DELETE_SET_POINT, m_pGrid->GetRowCount() >= 2 ? TRUE : FALSE);
    return true;
}

// Reads the grid first, so the file holds the values on screen and not those of the last exchange.
// Returns false for an invalid open cell as well as for a failed write.
bool CSpecifyTemperatureSetPointsDlg::SaveSetPoints(const CString& path)
{
    if (!ReadSetPointGrid())
        return false;
    CFurnaceSurveyAnalysisParameters written;
    CopySetPoints(m_pWorking.get(), &written);
    return SaveFurnaceSurveyAnalysisParameters(&written, path) != 0;
}

// Tests the name with the set-point extension in place of any other: for "oven.txt" it looks for
// "oven.fsp". A name not yet in use is accepted without a question.
bool CSpecifyTemperatureSetPointsDlg::ConfirmOverwrite(const CString& path)
{
    const CString target = RemoveFileExtension(path.GetString()) + survey_set_points_page::kSetPointFileExtension;
    if (!QFileInfo::exists(kalvix::ui::ToQString(target)))
        return true;
    return OperatorModeMessage(survey_set_points_page::kReplaceFileQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CSpecifyTemperatureSetPointsDlg::OnLoadSetPoints()
{
    using namespace survey_set_points_page;
    CString path;
    SFilePromptRequest request =
        SurveyFileRequest(this, &path, kSetPointFilterId, kSetPointFileKind, kSetPointFileExtensionId);
    request.className = "CFurnaceSurveyAnalysisParameters";
    request.rootPath = "FurnaceSurveyAnalysisParameters";
    if (PromptFileName(request) != 0)
        LoadSetPoints(path);
}

void CSpecifyTemperatureSetPointsDlg::OnSaveSetPoints()
{
    using namespace survey_set_points_page;
    // A value out of its cell's range is told before a file is asked for.
    if (!ReadSetPointGrid())
        return;
    CString path;
    SFilePromptRequest request =
        SurveyFileRequest(this, &path, kSetPointFilterId, kSetPointFileKind, kSetPointFileExtensionId);
    // The request is turned into one for saving, and its validator asks before an existing file is
    // replaced.
    request.open = 0;
    request.preview = 0;
    request.validator = [](const CString& chosen) { return ConfirmOverwrite(chosen); };
    // SaveSetPoints reads the grid once more, so it also works when called without this prompt.
    if (PromptFileName(request) != 0)
        SaveSetPoints(path);
}
