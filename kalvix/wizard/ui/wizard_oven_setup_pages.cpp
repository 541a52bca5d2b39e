/*
 * Shows the line speed and zone temperatures of the recipe so that the user can set the oven,
 * followed by a second page with a fixed text. The constructors make the controls; OnInitDialog
 * settles whether zone markers are used, from the product family. Each activation fills the grid
 * again and then calls UpdateData(FALSE), which writes the speed texts through DoDataExchange. The
 * recipe gives the temperatures and the oven gives the zone names and heating, so without both of
 * them grid and speed stay unfilled. Nothing is read back from the user.
 */
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"

#include "kalvix/wizard/ui/oven_setup_marker_grid.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/wizard/ui/wizard_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/dc.h"
#include "platform/ui/data_exchange.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr UINT IDS_OVEN_SETUP_TITLE = 825;
constexpr UINT IDS_OVEN_STABILISE_TITLE = 826;
constexpr UINT IDS_OVEN_STABILISE_TEXT = 41992;
constexpr UINT IDS_ZONE_HEATED = 1133;
constexpr UINT IDS_ZONE_UNHEATED = 1134;
constexpr UINT IDS_ZONE_COLUMN_WIDTHS = 1207;
constexpr UINT IDS_ZONE_HEADER = 354;
constexpr UINT IDS_ZONE_NAME_HEADER = 355;
constexpr UINT IDS_SECOND_TEMPERATURE_HEADER = 381;
constexpr UINT IDS_FIRST_TEMPERATURE_HEADER = 382;
constexpr UINT IDS_LINE_SPEED_UNIT = 383;
constexpr UINT IDB_OVEN_SETUP_PICTURE1 = 3367;
constexpr UINT IDB_OVEN_SETUP_PICTURE2 = 3368;

// A text with its one "%s" replaced.
CString FormatWizardString1(UINT id, const std::string& insert)
{
    // Replaces the marker as plain text, so a string without "%s" comes back unchanged.
    CString text = LoadWizardString(id);
    text.Replace("%s", insert.c_str());
    return text;
}


} // namespace

// --- Oven set-up prompt ---

CWizardPromptOvenSetupDlg::CWizardPromptOvenSetupDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_WIZARD_OVEN_SETUP, wizard)
{
    m_nHelpId = IDD_WIZARD_OVEN_SETUP;
    auto* layout = new QVBoxLayout(this);
    auto* speedRow = new QHBoxLayout;
    for (int id : {IDC_OVEN_SETUP_SPEED_UNIT, IDC_OVEN_SETUP_SPEED}) {
        auto* text = new QLabel(this);
        AddControl(text, id);
        speedRow->addWidget(text);
    }
    layout->addLayout(speedRow);
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_OVEN_SETUP_GRID);
    layout->addWidget(m_pGrid, 1);
    auto* markerRow = new QHBoxLayout;
    for (int id : kOvenSetupMarkerIds) {
        // The two pictures must be CStaticBitmap because OnInitDialog fetches them as that type.
        // The casts give both arms of the choice one common type.
        QWidget* control = id == IDC_OVEN_SETUP_PICTURE1 || id == IDC_OVEN_SETUP_PICTURE2
                               ? static_cast<QWidget*>(new CStaticBitmap(this))
                               : static_cast<QWidget*>(new QLabel(this));
        AddControl(control, id);
        // Stays hidden unless OnInitDialog finds the reflow family.
        control->hide();
        markerRow->addWidget(control);
    }
    layout->addLayout(markerRow);
}

CWizardPromptOvenSetupDlg::~CWizardPromptOvenSetupDlg() = default;

const CUnitsFormatter& CWizardPromptOvenSetupDlg::Formatter() const
{
    return GetWizardFormatter(m_pFormatter);
}

CString CWizardPromptOvenSetupDlg::GetPageTitle()
{
    return LoadWizardString(static_cast<UINT>(GetIndustryResourceId(IDS_OVEN_SETUP_TITLE, kIndustryResourceText)));
}

BOOL CWizardPromptOvenSetupDlg::OnInitDialog()
{
    const CGlobalOptions* options = GetProgramOptions();
    // Without options the page has no markers. FillZoneGrid reads this flag to choose the form of
    // the zone labels, so it must be set before the first activation.
    m_bMarkers = options && options->GetProductFamily() == kFamilyReflow;
    CWizardDlgBase::OnInitDialog();
    if (!m_bMarkers)
        return FALSE;
    for (int id : kOvenSetupMarkerIds)
        GetDlgItem(id)->show();
    GetDlgItemAs<CStaticBitmap>(IDC_OVEN_SETUP_PICTURE1)->SetBitmap(IDB_OVEN_SETUP_PICTURE1);
    GetDlgItemAs<CStaticBitmap>(IDC_OVEN_SETUP_PICTURE2)->SetBitmap(IDB_OVEN_SETUP_PICTURE2);
    return FALSE;
}

void CWizardPromptOvenSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // The page only displays, so the save pass has nothing to do. The oven is not used for the
    // speed, but testing it here keeps the speed texts and the grid under the same condition.
    if (pDX->m_bSaveAndValidate || !m_pRecipe || !m_pOven)
        return;
    const CUnitsFormatter& formatter = Formatter();
    SetDlgItemText(IDC_OVEN_SETUP_SPEED_UNIT, FormatWizardString1(IDS_LINE_SPEED_UNIT, formatter.GetSpeedUnitText()));
    SetDlgItemText(IDC_OVEN_SETUP_SPEED, CString(formatter.FormatSpeed(m_pRecipe->GetLineSpeed().GetSpeed(0))));
}

void CWizardPromptOvenSetupDlg::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    // The grid is set up once, while its contents are filled on each activation to follow changes
    // in the recipe or the units.
    if (!m_bGridCreated)
        CreateZoneGrid();
    FillZoneGrid();
    UpdateData(FALSE);
}

void CWizardPromptOvenSetupDlg::CreateZoneGrid()
{
    m_bGridCreated = true;
    m_pGrid->Initialize();
    ApplyOptionsGridFont(m_pGrid, IDS_GRID_FACE_NAME, FALSE);
    m_pGrid->SetRowCount(0);
    m_pGrid->SetColCount(4);
}

void CWizardPromptOvenSetupDlg::FillZoneGrid()
{
    // This method is public and can be called before the page is activated; it then does nothing.
    if (!m_pRecipe || !m_pOven || !m_bGridCreated)
        return;
    CGXGrid* grid = m_pGrid;
    const CUnitsFormatter& formatter = Formatter();
    grid->SetColCount(4);
    const std::string unit = formatter.GetTemperatureUnitText();
    // Row 0 holds the column headers. Both temperature headers carry the formatter's unit, the
    // same one the cells below are converted to.
    grid->SetValueRange(CGXRange(0, 1), LoadWizardString(IDS_ZONE_HEADER));
    grid->SetValueRange(CGXRange(0, 2), LoadWizardString(IDS_ZONE_NAME_HEADER));
    grid->SetValueRange(CGXRange(0, 3), FormatWizardString1(IDS_FIRST_TEMPERATURE_HEADER, unit));
    grid->SetValueRange(CGXRange(0, 4), FormatWizardString1(IDS_SECOND_TEMPERATURE_HEADER, unit));
    SetGridColumnWidthsFromResource(grid, IDS_ZONE_COLUMN_WIDTHS);
    // Column 0 is the grid's own row header; the zone labels stand in column 1 instead.
    grid->HideCols(0, 0, TRUE);

    // The first and last entries (entrance and exit) are not zones to set.
    const COvenSettings& settings = m_pRecipe->GetOvenSettings();
    const int zones = settings.GetZoneCount();
    // Eight entries give 6 rows, for entries 1 to 6. Counts of 0 and 1 are caught apart, as the
    // subtraction would give a negative row count.
    const int rows = zones > 1 ? zones - 2 : 0;
    grid->SetRowCount(static_cast<ROWCOL>(rows));
    // One marker grid and one style serve all rows, so they are made before the loop.
    COvenSetupMarkerGrid markers(grid);
    SMarkerCellStyle markerStyle;
    InitGridCellStyle(markerStyle, 4, 1);
    int heatedNumber = 0;
    for (int j = 1; j <= rows; ++j) {
        const ROWCOL row = static_cast<ROWCOL>(j);
        // Entry 0 is the entrance, so row j, zone j of the oven and entry j of the settings all
        // share one index.
        const CZone* zone = m_pOven->GetZone(j);
        // A zone the oven does not have counts as heated and gets an empty name below.
        const bool heated = !zone || zone->IsHeated();
        if (m_bMarkers) {
            CString label;
            // Only heated zones are numbered here: heated, unheated, heated gives "1", an empty
            // label and "2". The labels of the other branch count every zone, so there the third
            // one is number 3.
            if (heated)
                label.Format("%d", ++heatedNumber);
            SetGridCellMarker(markerStyle, &markers, label, heated ? TRUE : FALSE, j, 1);
        } else {
            CString label;
            label.Format("%d (%s)", j, LoadWizardString(heated ? IDS_ZONE_HEATED : IDS_ZONE_UNHEATED).GetString());
            grid->SetStyleRange(CGXRange(row, 1), CGXStyle()
                                                      .SetControl(GX_IDS_CTRL_HEADER)
                                                      .SetValue(label)
                                                      .SetHorizontalAlignment(GX_CENTER));
        }
        grid->SetValueRange(CGXRange(row, 2), zone ? zone->GetName() : CString());
        // The set temperatures are number cells in the display unit; a zone
        // without them keeps its cells empty.
        CDegreesC first, second;
        const bool hasTemperatures = settings.GetZoneTemperatures(j, first, second);
        const WORD decimals = static_cast<WORD>(formatter.GetTemperatureDecimals());
        // Column 3 takes the first temperature and column 4 the second, in the order of their
        // headers. The pairs hold pointers to the two locals, which are read only if the settings
        // had values for this zone.
        for (const auto& [column, value] : {std::pair<ROWCOL, const CDegreesC*>{3, &first}, {4, &second}}) {
            // The cell becomes a number cell even when it is left empty, so the whole column has
            // one kind of cell.
            grid->MakeCellANumberEdit(row, column, GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            if (hasTemperatures)
                grid->SetCellValue(row, column, formatter.ConvertTemperatureForDisplay(*value), decimals, 0.0, 0.0);
            else
                grid->SetValueRange(CGXRange(row, column), CString());
        }
    }
    // With no rows the range would run backwards, from row 1 to row 0.
    if (rows > 0)
        grid->SetStyleRange(CGXRange(1, 1, static_cast<ROWCOL>(rows), 4), CGXStyle().SetReadOnly(TRUE));
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
}

// --- Stabilise prompt ---

CWizardPromptOvenStabilizeDlg::CWizardPromptOvenStabilizeDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_WIZARD_OVEN_STABILISE, wizard)
{
    m_nHelpId = IDD_WIZARD_OVEN_STABILISE;
    auto* layout = new QVBoxLayout(this);
    // The text is set once here, so this page needs no activation code.
    auto* text = new QLabel(LoadWizardText(IDS_OVEN_STABILISE_TEXT), this);
    text->setWordWrap(true);
    AddControl(text, IDC_OVEN_STABILISE_TEXT);
    layout->addWidget(text);
    layout->addStretch();
}

CString CWizardPromptOvenStabilizeDlg::GetPageTitle()
{
    return LoadWizardString(static_cast<UINT>(GetIndustryResourceId(IDS_OVEN_STABILISE_TITLE, kIndustryResourceText)));
}
