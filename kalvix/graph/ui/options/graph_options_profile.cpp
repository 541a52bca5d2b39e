/*
 * Fills an options page from the graph options and writes the controls back on OK. The constructor
 * lays out the widgets; OnInitDialog binds the page to the options, loads the check boxes and
 * builds the probe grid, so before it has run there is nothing to store. Colours are picked in a
 * modeless palette window that reports through a registered window message. The page remembers
 * whether a grid cell or the background button opened it, and OnColorSelected puts the choice
 * there. ClosePicker resets that record, so code that still needs the target reads it first.
 */
#include "kalvix/graph/ui/options/graph_options_profile.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/controls/ui/probe_symbol_pictures.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/options/overlay_outline_colors_dlg.h"
#include "kalvix/options/global_options.h"
#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace graph_options_profile {

constexpr UINT IDS_GOP_PROBE_HEADING = 399;
constexpr UINT IDS_GOP_PROBE_PREFIX = 433;
constexpr UINT IDS_GOP_COLOUR_HEADING = 891;
constexpr UINT IDS_GOP_STYLE_HEADING = 587;
constexpr UINT IDS_GOP_THICKNESS_HEADING = 588;
constexpr UINT IDS_GOP_STYLE_CHOICES = 590;
constexpr UINT IDS_GOP_SYMBOL_HEADING = 33988;
constexpr UINT IDS_GOP_COLUMN_WIDTHS = 397;
constexpr UINT IDS_GOP_SYMBOL_WIDTHS = 33989;
constexpr UINT IDS_GOP_OVEN_BAR = 2233;
constexpr UINT IDS_GOP_OVEN_ZONES = 2236;
constexpr int kGopGridFontFace = 510;
// Line styles run from 0 to 4. A value outside that range is replaced: on loading by the style of
// the row above, on OK by 0.
constexpr int kGopLineStyles = 5;
constexpr int kGopMaxThickness = 5;
constexpr int kGopVisibleRows = 16;
constexpr int kGopFallbackWidths[] = {60, 60, 80, 60, 60};

// Each check box and the graph option it edits.
struct SGopSwitch
{
    int id;
    // A pointer to member, so OnInitDialog and OnOK can load and store the options in a loop
    // without naming the fields.
    int CGraphOptions::*field;
    const char* text;
};
// The order matters to the layout: boxes join their column in this order, and the oven zones frame
// is placed by counting on from the threshold box.
constexpr SGopSwitch kGopSwitches[] = {
    {IDC_GOP_REFLOW_ZONE, &CGraphOptions::ReflowZoneVisible, "Reflow zone"},
    {IDC_GOP_PROFILE_ZONES, &CGraphOptions::ProfileZonesVisible, "Profile zones"},
    {IDC_GOP_COLOURED_BORDERS, &CGraphOptions::DrawColoredBorderForOverlayTraces, "Coloured outlines for overlays"},
    {IDC_GOP_GRID_LINES, &CGraphOptions::GridVisible, "Grid lines"},
    {IDC_GOP_OVEN_BAR, &CGraphOptions::OvenBarVisible, "Oven bar"},
    {IDC_GOP_THRESHOLDS, &CGraphOptions::ThresholdLinesVisible, "Threshold lines"},
    {IDC_GOP_LIQUIDUS, &CGraphOptions::LiquidusLineVisible, "Liquidus line"},
    {IDC_GOP_OVEN_ZONES, &CGraphOptions::OvenZonesVisible, "Oven zones"},
    {IDC_GOP_ZONE_LIMITS, &CGraphOptions::ZoneLimitsVisible, "Zone limits"},
    {IDC_GOP_NUMERICAL_LIMITS, &CGraphOptions::NumericalZoneLimitsVisible, "Zone limit values"},
    {IDC_GOP_VERTICAL_LABELS, &CGraphOptions::ZoneLabelsVertical, "Vertical zone labels"},
    {IDC_GOP_MEMOS, &CGraphOptions::MemosVisible, "Memos"},
    {IDC_GOP_MIMIC_BAR, &CGraphOptions::MimicBarVisible, "Mimic bar"},
    {IDC_GOP_QI_BAND, &CGraphOptions::QIBandVisible, "Quality band"},
    {IDC_GOP_CARRIER_PROBES, &CGraphOptions::ShowWaveSolderCarrierProbes, "Wave solder carrier probes"},
    {IDC_GOP_PROBE_KEY, &CGraphOptions::ShowProbeKey, "Probe key"},
    {IDC_GOP_OVEN_FULL_ZOOM, &CGraphOptions::UseOvenSettingsForFullZoom, "Full zoom from the oven settings"},
    {IDC_GOP_EXCLUDE_DISABLED, &CGraphOptions::ExcludeDisabledProbesFromZoomCalculation,
     "Leave disabled probes out of the zoom"},
};

// What the list-only page hides, and what the furnace family hides.
constexpr int kGopListOnlyHidden[] = {IDC_GOP_ELEMENTS_LABEL, IDC_GOP_BACKGROUND, IDC_GOP_COLOURED_BORDERS,
                                      IDC_GOP_OUTLINE_COLOURS, IDC_GOP_GRID_LABEL, IDC_GOP_OVERLAY_LABEL,
                                      IDC_GOP_GRID_LINES, IDC_GOP_OVEN_BAR, IDC_GOP_THRESHOLDS, IDC_GOP_LIQUIDUS,
                                      IDC_GOP_OVEN_ZONES, IDC_GOP_ZONE_LIMITS, IDC_GOP_NUMERICAL_LIMITS,
                                      IDC_GOP_VERTICAL_LABELS, IDC_GOP_MEMOS, IDC_GOP_MIMIC_BAR, IDC_GOP_QI_BAND,
                                      IDC_GOP_CARRIER_PROBES, IDC_GOP_PROBE_KEY, IDC_GOP_ZONES_FRAME,
                                      IDC_GOP_ZOOM_FRAME, IDC_GOP_OVEN_FULL_ZOOM, IDC_GOP_EXCLUDE_DISABLED};
constexpr int kGopFurnaceHidden[] = {IDC_GOP_OVEN_BAR, IDC_GOP_THRESHOLDS, IDC_GOP_LIQUIDUS, IDC_GOP_OVEN_ZONES,
                                     IDC_GOP_ZONE_LIMITS, IDC_GOP_NUMERICAL_LIMITS, IDC_GOP_VERTICAL_LABELS,
                                     IDC_GOP_MIMIC_BAR, IDC_GOP_QI_BAND, IDC_GOP_CARRIER_PROBES, IDC_GOP_PROBE_KEY,
                                     IDC_GOP_ZONES_FRAME, IDC_GOP_ZOOM_FRAME, IDC_GOP_OVEN_FULL_ZOOM,
                                     IDC_GOP_EXCLUDE_DISABLED};

// Column 0 holds the probe labels and row 0 the headings.
enum EGopColumn
{
    kGopColourColumn = 1,
    kGopStyleColumn = 2,
    kGopThicknessColumn = 3,
    kGopSymbolColumn = 4,
};

// Gives null both for a missing control and for one that is not a check box. The cast is
// unchecked, so the caller must pass a property page.
QCheckBox* GopCheck(const QWidget* page, int id)
{
    return qobject_cast<QCheckBox*>(static_cast<const CPropertyPage*>(page)->GetDlgItem(id));
}

bool GopChecked(const QWidget* page, int id)
{
    const QCheckBox* box = GopCheck(page, id);
    return box != nullptr && box->isChecked();
}

// Does nothing when the page has no such control, so callers can loop over ids without testing
// them first.
void GopEnable(const QWidget* page, int id, bool on)
{
    if (QWidget* control = static_cast<const CPropertyPage*>(page)->GetDlgItem(id))
        control->setEnabled(on);
}

void GopShow(const QWidget* page, int id, bool on)
{
    if (QWidget* control = static_cast<const CPropertyPage*>(page)->GetDlgItem(id))
        control->setVisible(on);
}

CString GopText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

} // namespace graph_options_profile

using namespace graph_options_profile;

CGraphOptionsProfile::CGraphOptionsProfile(int listOnly, int withSymbols, UINT templateId, CGlobalOptions* options)
    : CPropertyPage(templateId), m_bListOnly(listOnly), m_bWithSymbols(withSymbols), m_pOptions(options),
      m_outlineCopy(std::make_unique<CProbeColors>())
{
    SetCaption("Profile");
    // Options handed in win over the application's own. With neither, the pointer stays null and
    // OnInitDialog gives up.
    if (m_pOptions == nullptr)
        if (IAppServices* services = GetAppServices())
            m_pOptions = services->GetGlobalOptions();
    BuildControls();
    // The picker is modeless, so its answer arrives later as a message to the page. One handler
    // serves pickers opened from the grid and from the button.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kSelectColorDlgSelectedMessage), [this](CWindowMessageEvent&) {
        OnColorSelected();
        return LRESULT(0);
    });
}

CGraphOptionsProfile::~CGraphOptionsProfile()
{
    ClosePicker();
}

void CGraphOptionsProfile::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* probes = new QLabel(QStringLiteral("Probe traces"));
    AddControl(probes, IDC_GOP_GRID_LABEL);
    left->addWidget(probes);
    // An empty holder for the grid, which FillProbeGrid creates later. It finds this widget by its
    // object name; if the two names differed, the grid would end up outside the layout.
    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("graphOptionsProbeGrid"));
    place->setMinimumSize(320, 240);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    left->addWidget(place, 1);
    auto* background = new QHBoxLayout;
    auto* backgroundLabel = new QLabel(QStringLiteral("Background"));
    AddControl(backgroundLabel, IDC_GOP_ELEMENTS_LABEL);
    background->addWidget(backgroundLabel);
    m_pBackground = new CColorButton;
    m_pBackground->setMinimumSize(60, 22);
    background->addWidget(AddControl(m_pBackground, IDC_GOP_BACKGROUND));
    background->addStretch(1);
    left->addLayout(background);
    auto* overlayLabel = new QLabel(QStringLiteral("Overlays"));
    AddControl(overlayLabel, IDC_GOP_OVERLAY_LABEL);
    left->addWidget(overlayLabel);
    // Made before the loop because the loop places it, directly under the check box that enables
    // it.
    auto* outline = new QPushButton(QStringLiteral("Outline colours..."));
    AddControl(outline, IDC_GOP_OUTLINE_COLOURS);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* zones = new QGroupBox(QStringLiteral("Oven zones"));
    AddControl(zones, IDC_GOP_ZONES_FRAME);
    auto* zonesLayout = new QVBoxLayout(zones);
    auto* zoom = new QGroupBox(QStringLiteral("Zoom"));
    AddControl(zoom, IDC_GOP_ZOOM_FRAME);
    auto* zoomLayout = new QVBoxLayout(zoom);
    for (const SGopSwitch& s : kGopSwitches) {
        auto* box = new QCheckBox(QString::fromUtf8(s.text));
        AddControl(box, s.id);
        switch (s.id) {
        case IDC_GOP_COLOURED_BORDERS:
            left->addWidget(box);
            left->addWidget(outline);
            break;
        case IDC_GOP_OVEN_ZONES:
        case IDC_GOP_ZONE_LIMITS:
        case IDC_GOP_NUMERICAL_LIMITS:
        case IDC_GOP_VERTICAL_LABELS:
            zonesLayout->addWidget(box);
            break;
        case IDC_GOP_OVEN_FULL_ZOOM:
        case IDC_GOP_EXCLUDE_DISABLED:
            zoomLayout->addWidget(box);
            break;
        default:
            right->addWidget(box);
            break;
        }
    }
    right->insertWidget(right->indexOf(GetDlgItem(IDC_GOP_THRESHOLDS)) + 2, zones);
    right->addWidget(zoom);
    right->addStretch(1);
    layout->addLayout(right);

    // Qt emits clicked for the user's clicks but not for setChecked, so loading the values does
    // not run these handlers and OnInitDialog has to call them itself.
    connect(GopCheck(this, IDC_GOP_OVEN_ZONES), &QCheckBox::clicked, this, [this] { OnOvenZonesClicked(); });
    connect(GopCheck(this, IDC_GOP_ZONE_LIMITS), &QCheckBox::clicked, this, [this] { OnZoneLimitsClicked(); });
    connect(GopCheck(this, IDC_GOP_COLOURED_BORDERS), &QCheckBox::clicked, this,
            [this] { OnColouredBordersClicked(); });
    connect(m_pBackground, &CColorButton::Clicked, this, [this](CColorButton*) { OnBackgroundColourButton(); });
    connect(outline, &QPushButton::clicked, this, [this] { OnOverlayOutlineColours(); });
}

// When the options, the services or the units formatter are absent, this stops before setting
// m_pGraphOptions or making the grid, and OnOK then finds nothing to store.
BOOL CGraphOptionsProfile::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pOptions == nullptr || GetAppServices() == nullptr || GetAppServices()->GetUnitsFormatter() == nullptr)
        return FALSE;
    m_pGraphOptions = &m_pOptions->GetGraphOptions();
    // This pointer leads into the live options, while m_outlineCopy takes the colours by value, so
    // edits in the outline dialog do not reach the options before OK.
    m_pProbeColors = &m_pGraphOptions->GetProbeColors();
    *m_outlineCopy = *m_pProbeColors;

    const int industry = kIndustryResourceText;
    if (QCheckBox* bar = GopCheck(this, IDC_GOP_OVEN_BAR))
        bar->setText(kalvix::ui::ToQString(LoadStringText(GetIndustryResourceId(IDS_GOP_OVEN_BAR, industry))));
    if (QCheckBox* ovenZones = GopCheck(this, IDC_GOP_OVEN_ZONES))
        ovenZones->setText(kalvix::ui::ToQString(LoadStringText(GetIndustryResourceId(IDS_GOP_OVEN_ZONES, industry))));
    // Whatever is not 0 counts as on. OnOK writes 0 or 1, so a stored 5 shows as a tick and comes
    // back as 1.
    for (const SGopSwitch& s : kGopSwitches)
        if (QCheckBox* box = GopCheck(this, s.id))
            box->setChecked(m_pGraphOptions->*s.field != 0);
    m_pBackground->m_colour = m_pGraphOptions->GraphBgColour;
    m_pBackground->Redraw();
    // These work from the ticks, so they have to follow the loop that sets them.
    OnColouredBordersClicked();
    OnOvenZonesClicked();

    // The column widths set by the first call are read by the second.
    FillProbeGrid();
    PlaceProbeGrid();
    // These two are hidden in every case, yet still loaded above and stored by OnOK. A hidden box
    // keeps its tick, so the option survives a pass through the page.
    GopShow(this, IDC_GOP_REFLOW_ZONE, false);
    GopShow(this, IDC_GOP_PROFILE_ZONES, false);
    if (GetTemplateId() != IDD_GRAPH_OPTIONS_PROFILE)
        GopShow(this, IDC_GOP_EXCLUDE_DISABLED, false);
    // The family layout is left out for the list-only page because it shows controls as well as
    // hiding them: in the reflow family it would bring the liquidus box back beside the grid.
    if (m_bListOnly) {
        for (int id : kGopListOnlyHidden)
            GopShow(this, id, false);
    } else {
        ApplyFamilyLayout(m_pOptions->GetProductFamily());
    }
    // The box stays visible only on the full page with template 840, outside the furnace family
    // and with this option on.
    if (m_pOptions->GetShowExcludeDisabledProbesFromZoomCalcOption() == 0)
        GopShow(this, IDC_GOP_EXCLUDE_DISABLED, false);
    return TRUE;
}

// For kFamilyKiln the mimic bar and quality band appear while the liquidus and carrier probe boxes
// go; for kFamilyReflow it is the other way round. The furnace list comes last and only hides.
void CGraphOptionsProfile::ApplyFamilyLayout(int family)
{
    // The check boxes stand in a column, so a hidden one leaves no gap and
    // the ones below it move up into its place.
    const bool reflow = family == kFamilyReflow || family == kFamilyReflowLite;
    GopShow(this, IDC_GOP_LIQUIDUS, reflow);
    GopShow(this, IDC_GOP_CARRIER_PROBES, reflow);
    GopShow(this, IDC_GOP_MIMIC_BAR, family == kFamilyOven || family == kFamilyKiln || family == kFamilyFood);
    GopShow(this, IDC_GOP_QI_BAND, family == kFamilyKiln);
    if (family == kFamilyFurnace)
        for (int id : kGopFurnaceHidden)
            GopShow(this, id, false);
}

int CGraphOptionsProfile::LoadSymbolBitmaps(std::initializer_list<UINT> ids)
{
    return m_pGrid ? AddProbeSymbolPictures(*m_pGrid, ids) : 0;
}

// Makes a new grid with one row per probe slot; m_pProbeColors must be set. OnOK reads the cells
// back by the same row and column numbers, so a change to the arrangement has to be made in both.
void CGraphOptionsProfile::FillProbeGrid()
{
    auto* place = findChild<QWidget*>(QStringLiteral("graphOptionsProbeGrid"));
    // The grid belongs both to this pointer and to its Qt parent. Members are destroyed before the
    // QWidget base deletes its children, and a destroyed child leaves its parent's list, so it is
    // freed once.
    m_pGrid = std::make_unique<CGXGrid>();
    m_pGrid->Create(0, CRect(0, 0, 320, 240), place != nullptr ? place : this, IDC_GOP_PROBE_GRID);
    if (place != nullptr)
        place->layout()->addWidget(m_pGrid.get());
    AddControl(m_pGrid.get(), IDC_GOP_PROBE_GRID);
    CGXGrid* grid = m_pGrid.get();
    grid->Initialize();
    grid->LockUpdate(TRUE);
    const int probes = m_pProbeColors->GetProbeSlotCount();
    grid->SetRowCount(0);
    grid->SetColCount(4);
    grid->SetRowCount(static_cast<ROWCOL>(probes));
    ApplyOptionsGridFont(grid, kGopGridFontFace, FALSE);
    for (int column = 0; column <= 4; ++column) {
        int width = 0;
        // Columns 0 to 3 take entries 0 to 3 of one list, the symbol column entry 1 of another.
        // Without a positive entry, column 2 gets 80 and the symbol column 60.
        const BOOL found = column < 4 ? GetResourceListInt(column, IDS_GOP_COLUMN_WIDTHS, &width)
                                      : GetResourceListInt(1, IDS_GOP_SYMBOL_WIDTHS, &width);
        grid->SetColWidth(column, found && width > 0 ? width : kGopFallbackWidths[column]);
    }
    if (m_bWithSymbols) {
        // The place of a picture in this drop-down is the symbol number that OnOK stores, so
        // changing the order of the ids changes what stored numbers show.
        grid->RemoveAllBitmapDropDownItems();
        LoadSymbolBitmaps({24113, 24108, 24116, 24115, 24109, 24110, 24114, 24112});
    } else {
        // Hidden, not removed: the column still exists, so its heading can be set like the others.
        grid->HideCols(kGopSymbolColumn, kGopSymbolColumn, TRUE);
    }
    grid->SetCellValue(0, 0, GopText(IDS_GOP_PROBE_HEADING).GetString());
    grid->SetCellValue(0, kGopColourColumn, GopText(IDS_GOP_COLOUR_HEADING).GetString());
    grid->SetCellValue(0, kGopStyleColumn, GopText(IDS_GOP_STYLE_HEADING).GetString());
    grid->SetCellValue(0, kGopThicknessColumn, GopText(IDS_GOP_THICKNESS_HEADING).GetString());
    grid->SetCellValue(0, kGopSymbolColumn, GopText(IDS_GOP_SYMBOL_HEADING).GetString());
    GrowGridColumnsToHeadings(grid, 0, 4);

    const CString styles = GopText(IDS_GOP_STYLE_CHOICES);
    const CString prefix = GopText(IDS_GOP_PROBE_PREFIX);
    const CProbeDisplayProperties& properties = m_pProbeColors->m_displayProperties;
    // Both carry over from row to row: a probe beyond the stored display properties shows the
    // style and thickness of the row above, and the first row starts from 0 and 1.
    int style = 0;
    int thickness = 1;
    for (int row = 1; row <= probes; ++row) {
        // Rows count from 1 and slots from 0: row 3 is labelled with 3 and edits slot 2.
        const int probe = row - 1;
        const auto r = static_cast<DWORD>(row);
        CString label;
        label.Format("%s%d", prefix.GetString(), row);
        grid->SetCellValue(r, 0, label.GetString());
        // A slot holds a palette index, the cell the colour itself; OnOK turns the colour back
        // into an index by nearest match.
        grid->MakeCellAColor(r, kGopColourColumn, m_pProbeColors->GetPaletteColour(m_pProbeColors->GetProbeSlot(probe)));
        // A stored style outside the choices shows the row above's.
        const bool known = probe < properties.GetCount();
        // With stored styles 2, 9 and 4 the rows show 2, 2 and 4, since 9 leaves the variable as
        // it was. Thickness is clamped instead: 0 becomes 1 and 8 becomes 5.
        if (known) {
            const int stored = properties.GetLineStyle(probe);
            if (stored >= 0 && stored < kGopLineStyles)
                style = stored;
            thickness = std::clamp(properties.GetLineThickness(probe), 1, kGopMaxThickness);
        }
        grid->MakeCellAnEnhancedDropDown(r, kGopStyleColumn, styles.GetString(), style);
        grid->MakeCellANumberEdit(r, kGopThicknessColumn, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES,
                                  GX_NUMBER_LONG);
        grid->SetNumberEditRange(r, kGopThicknessColumn, 1L, static_cast<long>(kGopMaxThickness));
        grid->SetNumberEditDecimalPlaces(r, kGopThicknessColumn, 0);
        grid->SetCellValue(r, kGopThicknessColumn, thickness);
        // A probe without stored properties starts with symbol 0.
        if (m_bWithSymbols)
            grid->MakeCellABitmapDropDown(r, kGopSymbolColumn, known ? properties.GetSymbol(probe) : 0, FALSE);
    }
    grid->EnableCells(0, 0, 0, 4, FALSE);
    grid->EnableCells(0, 0, grid->GetRowCount(), 0, FALSE);
    // One probe per row: no ranges to select, and the columns keep the
    // widths the page gives them.
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->LockUpdate(FALSE);
    // With no probes there is no row 1 to make current.
    if (probes > 0)
        grid->SetCurrentCell(1, kGopColourColumn);
    grid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(grid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr)
            OnGridClick(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
    });
}

// Sizes the grid to its content. With 24 probes the list-only page makes room for 24 rows, the
// full page for 16.
void CGraphOptionsProfile::PlaceProbeGrid()
{
    const int probes = m_pProbeColors->GetProbeSlotCount();
    const int columns = m_bWithSymbols ? 4 : 3;
    if (m_bListOnly)
        m_pGrid->ResizeToFit(static_cast<DWORD>(probes), static_cast<DWORD>(columns));
    else
        m_pGrid->ResizeToFit(static_cast<DWORD>(std::min(probes, kGopVisibleRows)), static_cast<DWORD>(columns));
    // The page's layout gives the grid more width than its columns: the last
    // column takes the rest, leaving no empty strip beside it.
    const DWORD last = m_bWithSymbols ? kGopSymbolColumn : kGopThicknessColumn;
    // The qualified call reads the width kept by CGXGridCore even if CGXGrid overrides the
    // function.
    KeepGridColumnFillingWidth(m_pGrid.get(), last, m_pGrid->CGXGridCore::GetColWidth(last));
    m_pGrid->Redraw();
}

// Order matters: the loop treats the three dependent boxes alike, then OnZoneLimitsClicked narrows
// the result. With zones ticked and limits unticked, the limit values box is enabled by the first
// step and disabled by the second. Ticks are left alone, so OnOK still stores them for disabled
// boxes.
void CGraphOptionsProfile::OnOvenZonesClicked()
{
    const bool zones = GopChecked(this, IDC_GOP_OVEN_ZONES);
    for (int id : {IDC_GOP_ZONE_LIMITS, IDC_GOP_NUMERICAL_LIMITS, IDC_GOP_VERTICAL_LABELS})
        GopEnable(this, id, zones);
    OnZoneLimitsClicked();
}

// A limits box that is ticked but disabled counts as off, which carries an unticked oven zones box
// through to the limit values.
void CGraphOptionsProfile::OnZoneLimitsClicked()
{
    const QCheckBox* limits = GopCheck(this, IDC_GOP_ZONE_LIMITS);
    GopEnable(this, IDC_GOP_NUMERICAL_LIMITS, limits != nullptr && limits->isChecked() && limits->isEnabled());
}

void CGraphOptionsProfile::OnOverlayOutlineColours()
{
    ClosePicker();
    // Edited on the working copy, which OK keeps while coloured outlines
    // are on.
    CSelectOverlayOutlineColorsDlg dialog(this);
    // The page keeps ownership; whatever the dialog leaves in the copy is what OnOK reads.
    dialog.SetProbeColors(m_outlineCopy.get());
    dialog.DoModal();
}

// Unticking disables the button but keeps the working copy, so ticking again before OK brings the
// edited colours back into use.
void CGraphOptionsProfile::OnColouredBordersClicked()
{
    GopEnable(this, IDC_GOP_OUTLINE_COLOURS, GopChecked(this, IDC_GOP_COLOURED_BORDERS));
}

void CGraphOptionsProfile::OnGridClick(int row, int column)
{
    if (m_pPicker != nullptr) {
        // Worked out before ClosePicker, which sets row and column to -1. A picker opened by the
        // button matches no cell.
        const bool same = !m_bPickerForButton && row == m_nPickerRow && column == m_nPickerColumn;
        ClosePicker();
        if (same)
            return;
    }
    // Clicks on headings or other columns end here, after closing a picker that was open.
    if (row <= 0 || column != kGopColourColumn || !m_pGrid || m_pProbeColors == nullptr)
        return;
    m_pPicker = OpenGridCellColourPicker(this, *m_pGrid, row, column, *m_pProbeColors);
    m_bPickerForButton = false;
    m_nPickerRow = row;
    m_nPickerColumn = column;
}

// Shared with the tolerance page. The palette is held by pointer, so it must outlive the picker.
// The function returns as soon as the window is shown; the choice comes later as a message, for
// which the owner needs a handler.
CSelectColorDlg* OpenGridCellColourPicker(QWidget* owner, CGXGrid& grid, int row, int column, CProbeColors& palette)
{
    auto* picker = new CSelectColorDlg(owner);
    picker->m_pPalette = &palette;
    const CRect cell = grid.CalcRectFromRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column));
    const QPoint corner = grid.mapToGlobal(QPoint(cell.left, cell.bottom));
    picker->m_nPopupX = corner.x();
    picker->m_nPopupY = corner.y();
    // Black is what gets matched if the call below leaves the variable untouched.
    COLORREF colour = 0;
    grid.GetColorCellColor(static_cast<DWORD>(row), static_cast<DWORD>(column), colour);
    picker->m_nSelectedIndex = palette.FindNearestPaletteIndex(colour);
    picker->EnsureInitialised();
    picker->show();
    return picker;
}

// Works as a toggle: a second press closes the button's own picker, while one open for a grid cell
// is closed and replaced.
void CGraphOptionsProfile::OnBackgroundColourButton()
{
    if (m_pProbeColors == nullptr)
        return;
    if (m_pPicker != nullptr && m_bPickerForButton) {
        m_pBackground->setFocus();
        ClosePicker();
        return;
    }
    ClosePicker();
    m_pPicker = new CSelectColorDlg(this);
    m_pPicker->m_pPalette = m_pProbeColors;
    const QPoint corner = m_pBackground->mapToGlobal(QPoint(0, m_pBackground->height()));
    m_pPicker->m_nPopupX = corner.x();
    m_pPicker->m_nPopupY = corner.y();
    m_pPicker->m_nSelectedIndex = m_pProbeColors->FindNearestPaletteIndex(m_pBackground->m_colour);
    m_pPicker->EnsureInitialised();
    m_pPicker->show();
    // Set after ClosePicker, which clears it. Row and column stay at -1, as no cell is involved.
    m_bPickerForButton = true;
}

// Puts the chosen palette colour into the control the picker was opened for; the graph options are
// not touched until OnOK. A message that comes with no picker open is ignored.
void CGraphOptionsProfile::OnColorSelected()
{
    if (m_pPicker == nullptr || m_pProbeColors == nullptr)
        return;
    const COLORREF colour = m_pProbeColors->GetPaletteColour(m_pPicker->m_nSelectedIndex);
    if (m_bPickerForButton) {
        m_pBackground->m_colour = colour;
        m_pBackground->m_bFocused = 1;
        m_pBackground->setFocus();
        m_pBackground->Redraw();
    } else if (m_pGrid) {
        m_pGrid->SetColorCellColor(static_cast<DWORD>(m_nPickerRow), static_cast<DWORD>(m_nPickerColumn), colour);
    }
    // Last, because it releases the picker read above and resets the target cell.
    ClosePicker();
}

// Does nothing without an open picker, so the event handlers and the destructor call it without
// asking. The value -1 matches no grid cell.
void CGraphOptionsProfile::ClosePicker()
{
    if (m_pPicker == nullptr)
        return;
    ReleaseSelectColorDlg(m_pPicker);
    m_bPickerForButton = false;
    m_nPickerRow = -1;
    m_nPickerColumn = -1;
}

// The grid pointer is tested because an exchange can run before FillProbeGrid has made the grid.
void CGraphOptionsProfile::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // A thickness still being typed as OK is pressed or the page is left is
    // held to its cell's range first: one out of range is told and keeps
    // the page.
    if (m_pGrid)
        DDV_Grid(pDX, m_pGrid.get());
}

// If OnInitDialog gave up, nothing was loaded, so this returns without storing and without calling
// the base class.
void CGraphOptionsProfile::OnOK()
{
    ClosePicker();
    if (m_pGraphOptions == nullptr || !m_pGrid)
        return;
    // Text still in the active editor goes into its cell first, since the loop below reads cells.
    m_pGrid->TransferCurrentCell();
    const bool furnaceTemplate = GetTemplateId() != IDD_GRAPH_OPTIONS_PROFILE;
    for (const SGopSwitch& s : kGopSwitches) {
        // The furnace template does not offer this option, so its stored value is left untouched.
        if (s.id == IDC_GOP_EXCLUDE_DISABLED && furnaceTemplate)
            continue;
        if (const QCheckBox* box = GopCheck(this, s.id))
            m_pGraphOptions->*s.field = box->isChecked() ? 1 : 0;
    }
    m_pGraphOptions->GraphBgColour = m_pBackground->m_colour;
    // The probe colours keep their own copy of the switch, taken after the loop so that it gets
    // the new value.
    m_pProbeColors->m_colouredOverlayBorders = m_pGraphOptions->DrawColoredBorderForOverlayTraces;
    // With the switch off the working copy is not carried over and the stored outline colours stay
    // as they were.
    if (m_pGraphOptions->DrawColoredBorderForOverlayTraces != 0)
        for (int i = 0; i < m_outlineCopy->GetOverlayOutlineCount(); ++i)
            m_pProbeColors->SetOverlayOutlineSlot(i, m_outlineCopy->GetOverlayOutlineSlot(i));
    CProbeDisplayProperties& properties = m_pProbeColors->m_displayProperties;
    const int probes = m_pProbeColors->GetProbeSlotCount();
    // Bounded by both counts, so a slot count that has changed since the grid was filled leads to
    // no read past the last row.
    for (int row = 1; row <= probes && row <= static_cast<int>(m_pGrid->GetRowCount()); ++row) {
        const int probe = row - 1;
        const auto r = static_cast<DWORD>(row);
        COLORREF colour = 0;
        m_pGrid->GetColorCellColor(r, kGopColourColumn, colour);
        m_pProbeColors->SetProbeSlot(probe, m_pProbeColors->FindNearestPaletteIndex(colour));
        // The colour is stored for each row visited, the rest just for probes that have display
        // properties.
        if (probe >= properties.GetCount())
            continue;
        const int style = m_pGrid->GetDropDownCurSel(r, kGopStyleColumn);
        properties.SetLineStyle(probe, style >= 0 && style < kGopLineStyles ? style : 0);
        // An empty cell gives 1. Text that atoi cannot read gives 0 and is raised to 1, and 12 is
        // cut to 5.
        const CString thickness = m_pGrid->GetCellCStringValue(r, kGopThicknessColumn);
        properties.SetLineThickness(probe, thickness.IsEmpty() ? 1 : std::clamp(atoi(thickness.GetString()), 1,
                                                                                    kGopMaxThickness));
        // Without the symbol column the stored symbols are left as they are.
        if (m_bWithSymbols)
            properties.SetSymbol(probe, m_pGrid->GetBitmapDropDownCurSel(r, kGopSymbolColumn));
    }
    CPropertyPage::OnOK();
}

// Nothing has to be undone, since edits so far live in the controls and the outline copy.
void CGraphOptionsProfile::OnCancel()
{
    ClosePicker();
    CPropertyPage::OnCancel();
}

// Switching to another page hides this one, and a picker left open would then answer for controls
// out of sight.
void CGraphOptionsProfile::hideEvent(QHideEvent* e)
{
    ClosePicker();
    CPropertyPage::hideEvent(e);
}

// Receives presses that no child control has taken, so a press on the bare page closes the picker.
void CGraphOptionsProfile::mousePressEvent(QMouseEvent* e)
{
    ClosePicker();
    CPropertyPage::mousePressEvent(e);
}
