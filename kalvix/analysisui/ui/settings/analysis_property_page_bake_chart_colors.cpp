/*
 * Edits the colours, patterns, symbols and drawing switches of a bake chart on one page of the
 * analysis property sheet. The constructor lays out controls and named places; OnInitDialog puts
 * the grids into those places and fills everything from the options, the view and the analysis.
 * DoDataExchange gathers the colour grids and two switches into m_pOptions, and OnOK carries these
 * on to the analysis's own display options, the chart flags of the run and its overlays, the pass
 * colour and the symbols. The pass button and the colour cells share one picker, and ClosePicker
 * resets the state that tells which of them it serves.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_bake_chart_colors.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/bc_colors_grid.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/probe_symbols_grid.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace analysis_property_page_bake_chart_colors {

using ColoursPage = CAnalysisPropertyPageBakeChartColors;
using BakeOptions = CBakeChartAnalysisDisplayOptions;

constexpr int kColoursPageChartType = 11;
constexpr int kWindowColourRows = 5;
constexpr int kOverlapColourRows = 4;
constexpr int kSymbolVisibleRows = 12;
// The analysis flags with the mean drawn and without it.
constexpr unsigned kBakeMeanShown = 3;
// Bit 1 is in both values and bit 2 alone stands for the mean, so the mean counts as shown only if
// both bits are set: 3 & 3 is 3 and ticks the box, 1 & 3 is 1 and does not.
constexpr unsigned kBakeMeanHidden = 1;

} // namespace analysis_property_page_bake_chart_colors

using namespace analysis_property_page_bake_chart_colors;

// The place names given here, such as "bakeWindowColours", are the keys with which OnInitDialog
// finds where each grid goes, so both spellings must stay the same.
CAnalysisPropertyPageBakeChartColors::CAnalysisPropertyPageBakeChartColors(CAnalysis* analysis,
                                                                           CBakeChartAnalysisDisplayOptions* options)
    : CPropertyPage(IDD_BAKE_CHART_COLOURS_PAGE), m_pAnalysis(analysis), m_pOptions(options)
{
    SetCaption("Bake chart colours");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* windows = new QGroupBox(QStringLiteral("Cure windows"));
    (new QVBoxLayout(windows))->addWidget(kalvix::settings::MakeGridPlace("bakeWindowColours", 100));
    left->addWidget(windows);
    auto* overlaps = new QGroupBox(QStringLiteral("Overlaps"));
    (new QVBoxLayout(overlaps))->addWidget(kalvix::settings::MakeGridPlace("bakeOverlapColours", 90));
    left->addWidget(overlaps);
    auto* drawing = new QGroupBox(QStringLiteral("Drawing"));
    auto* drawingLayout = new QGridLayout(drawing);
    drawingLayout->addWidget(new QLabel(QStringLiteral("Pass colour")), 0, 0);
    m_pPassButton = new CColorButton;
    m_pPassButton->setMinimumSize(40, 20);
    drawingLayout->addWidget(AddControl(m_pPassButton, IDC_PASS_COLOUR_BUTTON), 0, 1);
    connect(m_pPassButton, &CColorButton::Clicked, this, [this](CColorButton*) { OnPassColourClicked(); });
    drawingLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_LINES_JOINED, "Join the points"), 1, 0, 1, 2);
    drawingLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_DISPLAY_OVERLAPS, "Show the overlaps"), 2, 0, 1, 2);
    QCheckBox* mean = kalvix::settings::MakeCheckBox(this, IDC_DISPLAY_MEAN, "Show the mean");
    drawingLayout->addWidget(mean, 3, 0, 1, 2);
    drawingLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_MEAN_ONLY, "The mean only"), 4, 0, 1, 2);
    // Qt emits clicked for a user's click but not for setChecked, so OnInitDialog has to enable or
    // disable the dependent box itself when it loads the state.
    connect(mean, &QCheckBox::clicked, this, [this] {
        kalvix::settings::EnableItem(this, IDC_MEAN_ONLY, kalvix::settings::IsItemChecked(this, IDC_DISPLAY_MEAN));
    });
    left->addWidget(drawing);
    layout->addLayout(left, 1);
    auto* symbols = new QGroupBox(QStringLiteral("Probe symbols"));
    (new QVBoxLayout(symbols))->addWidget(kalvix::settings::MakeGridPlace("bakeProbeSymbols", 200));
    layout->addWidget(symbols);
    // The picker reports a choice by a registered message, not by a return value, since it is
    // shown with show() and the page goes on running meanwhile.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kSelectColorDlgSelectedMessage), [this](CWindowMessageEvent&) {
        OnColourSelected();
        return LRESULT(0);
    });
}

CAnalysisPropertyPageBakeChartColors::~CAnalysisPropertyPageBakeChartColors()
{
    ClosePicker();
}

void CAnalysisPropertyPageBakeChartColors::FillColourGrid(CBCColorsGrid* grid, bool windows)
{
    // The palette, editability, row limit and bands are all set before BuildGrid lays out the
    // cells from them. Without options the band count is left as the grid has it.
    grid->m_pPalette = m_pProbeColours;
    grid->m_bEditable = m_bColoursEditable;
    grid->m_bExtendedPatterns = windows ? 1 : 0;
    grid->m_nVisibleRows = windows ? kWindowColourRows : kOverlapColourRows;
    if (m_pOptions != nullptr) {
        const int count = windows ? m_pOptions->GetColourCount() : m_pOptions->GetOverlappedColourCount();
        grid->SetBandCount(count);
        for (int i = 0; i < count; ++i) {
            grid->SetColourIndex(i, windows ? m_pOptions->GetColour(i) : m_pOptions->GetOverlappedColour(i));
            grid->SetPatternIndex(i, windows ? m_pOptions->GetPattern(i) : m_pOptions->GetOverlappedPattern(i));
        }
    }
    grid->BuildGrid();
    grid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(grid, &CGXGrid::mouseNotification, this, [this, grid](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
        // Other notifications pass through untouched. The result becomes 1 only when a picker was
        // opened; a click that merely closes one leaves it as it was.
        if (msg != GXN_LBUTTONCLICKED || mouse == nullptr)
            return;
        if (OnColourCellClicked(grid, static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol)) && result)
            *result = 1;
    });
}

BOOL CAnalysisPropertyPageBakeChartColors::OnInitDialog()
{
    // The view is reached only through the sheet, so these pointers are fetched here and not in
    // the constructor. If the view options or probe colours are missing, no grid is made, and
    // DoDataExchange and OnOK test for that before they use one.
    const auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CAnalysisView* view = sheet != nullptr ? sheet->GetAnalysisView() : nullptr;
    m_pViewOptions = view != nullptr ? view->GetViewOptions() : nullptr;
    m_pProbeColours = view != nullptr ? view->GetProbeColours() : nullptr;
    CPropertyPage::OnInitDialog();
    if (m_pViewOptions == nullptr || m_pProbeColours == nullptr)
        return TRUE;
    m_passColour = m_pViewOptions->GetPassColour();
    m_bColoursEditable = m_pViewOptions->m_bColoursEditable;

    // Each grid is first created in its place, then configured, and filled last. The three are
    // made together, so a window grid implies the other two.
    m_pSymbolsGrid = std::make_unique<CProbeSymbolsGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pSymbolsGrid.get(), "bakeProbeSymbols", IDC_PROBE_SYMBOLS, view);
    m_pSymbolsGrid->m_pProbeColours = m_pProbeColours;
    m_pSymbolsGrid->m_bEditable = m_bColoursEditable;
    m_pSymbolsGrid->m_nMaxVisibleRows = kSymbolVisibleRows;
    m_pSymbolsGrid->SetProbeRowCount(kSymbolRows);
    m_pSymbolsGrid->FillGrid();
    m_pWindowGrid = std::make_unique<CBCColorsGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pWindowGrid.get(), "bakeWindowColours", IDC_WINDOW_COLOURS, view);
    FillColourGrid(m_pWindowGrid.get(), true);
    m_pOverlapGrid = std::make_unique<CBCColorsGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pOverlapGrid.get(), "bakeOverlapColours", IDC_OVERLAP_COLOURS, view);
    FillColourGrid(m_pOverlapGrid.get(), false);

    m_pPassButton->m_colour = m_passColour;
    m_pPassButton->EnableWindow(m_bColoursEditable);
    m_pPassButton->Redraw();
    kalvix::settings::SetItemChecked(this, IDC_LINES_JOINED,
                                     m_pOptions != nullptr && m_pOptions->GetSwitch(BakeOptions::kLinesJoined) != 0);
    kalvix::settings::SetItemChecked(this, IDC_MEAN_ONLY,
                                     m_pOptions != nullptr && m_pOptions->GetSwitch(BakeOptions::kDisplayMeanOnly) != 0);
    kalvix::settings::SetItemChecked(this, IDC_DISPLAY_OVERLAPS,
                                     m_pOptions != nullptr && m_pOptions->GetSwitch(BakeOptions::kDisplayOverlaps) != 0);
    // Unlike the other switches, the mean is read from the flags of the analysis, and the
    // mean-only box can be used only while it is ticked.
    const bool mean = m_pAnalysis != nullptr && (m_pAnalysis->GetFlags() & kBakeMeanShown) == kBakeMeanShown;
    kalvix::settings::SetItemChecked(this, IDC_DISPLAY_MEAN, mean);
    kalvix::settings::EnableItem(this, IDC_MEAN_ONLY, mean);
    return TRUE;
}

void CAnalysisPropertyPageBakeChartColors::StoreColourGrid(CBCColorsGrid* grid, bool windows)
{
    // Takes over the cell being edited first, so an edit still open is part of what the loop
    // reads.
    grid->TransferCurrentCell();
    const int count = windows ? m_pOptions->GetColourCount() : m_pOptions->GetOverlappedColourCount();
    // Band i stands in row i + 1, below the header row 0. The loop keeps to the smaller count:
    // with 5 colours and 4 bands, colours 0 to 3 are stored and the fifth keeps its value.
    for (int i = 0; i < count && i < grid->GetBandCount(); ++i) {
        if (windows) {
            m_pOptions->SetColour(i, grid->GetRowColourIndex(i + 1));
            m_pOptions->SetPattern(i, grid->GetRowPatternIndex(i + 1));
        } else {
            m_pOptions->SetOverlappedColour(i, grid->GetRowColourIndex(i + 1));
            m_pOptions->SetOverlappedPattern(i, grid->GetRowPatternIndex(i + 1));
        }
    }
}

void CAnalysisPropertyPageBakeChartColors::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Works only in the saving direction, as OnInitDialog does the loading. The test for the
    // window grid covers a page whose set-up ended early.
    if (!pDX->m_bSaveAndValidate || m_pOptions == nullptr || !m_pWindowGrid)
        return;
    StoreColourGrid(m_pWindowGrid.get(), true);
    StoreColourGrid(m_pOverlapGrid.get(), false);
    DDV_Grid(pDX, m_pSymbolsGrid.get());
    m_pOptions->SetSwitch(BakeOptions::kLinesJoined, kalvix::settings::IsItemChecked(this, IDC_LINES_JOINED) ? 1 : 0);
    m_pOptions->SetSwitch(BakeOptions::kDisplayOverlaps,
                          kalvix::settings::IsItemChecked(this, IDC_DISPLAY_OVERLAPS) ? 1 : 0);
}

void CAnalysisPropertyPageBakeChartColors::OnOK()
{
    // The symbols grid exists only if OnInitDialog found the view options too, which is why
    // m_pViewOptions is used below without a test of its own.
    if (m_pProbeColours == nullptr || !m_pSymbolsGrid)
        return;
    // A picker still open is dropped without a choice: its colour reaches the button only through
    // OnColourSelected.
    ClosePicker();
    m_passColour = m_pPassButton->m_colour;
    m_pViewOptions->SetPassColour(m_passColour);
    CAnalysisDisplayOptions* own = m_pAnalysis != nullptr ? m_pAnalysis->GetDisplayOptions() : nullptr;
    if (own != nullptr && m_pOptions != nullptr) {
        // The order of the probes of overlaid runs is the other pages'.
        const int order = own->GetSortBy();
        // The sort order was read before the copy and is written back after it; in any other
        // sequence the copied options could replace it.
        m_pOptions->CopyTo(own);
        own->SetSortBy(order);
    }
    unsigned flags = kBakeMeanHidden;
    // The mean-only switch is written straight to the analysis's own options, after the copy, so
    // that the copy cannot overwrite it. With the mean unticked it is not written here.
    if (kalvix::settings::IsItemChecked(this, IDC_DISPLAY_MEAN)) {
        flags = kBakeMeanShown;
        if (own != nullptr)
            own->SetSwitch(BakeOptions::kDisplayMeanOnly, kalvix::settings::IsItemChecked(this, IDC_MEAN_ONLY) ? 1 : 0);
    }
    // The chart flags go to the run and to each overlay, so the mean is shown or hidden for all of
    // them alike. A run without such a chart is skipped.
    if (CVekfile* run = m_pAnalysis != nullptr ? m_pAnalysis->GetVekfile() : nullptr) {
        if (CAnalysis* chart = run->FindAnalysis(kColoursPageChartType, 0, 0))
            chart->SetFlags(flags);
        // The run count includes the main run, hence the i + 1: with a count of 3 the overlays 0
        // and 1 are visited.
        for (int i = 0; i + 1 < run->GetRunCount(false); ++i)
            if (CVekfile* overlay = run->GetOverlay(i))
                if (CAnalysis* chart = overlay->FindAnalysis(kColoursPageChartType, 0, 0))
                    chart->SetFlags(flags);
    }
    // The symbols are the program's, kept with the probe colours.
    auto& properties = const_cast<CProbeColors*>(m_pProbeColours)->m_displayProperties;
    // Grid rows start at 1 below the header and symbols at 0, so row 1 sets symbol 0. The
    // properties belong to the probe colours borrowed from the view, so the change reaches whoever
    // else uses that object.
    for (int row = 1; row <= m_pSymbolsGrid->GetProbeRowCount(); ++row)
        properties.SetSymbol(row - 1, m_pSymbolsGrid->GetRowSymbol(row));
}

void CAnalysisPropertyPageBakeChartColors::OnCancel()
{
    // The pass colour and the chart flags are written only in OnOK, so there is nothing to put
    // back for them.
    ClosePicker();
    CPropertyPage::OnCancel();
}

void CAnalysisPropertyPageBakeChartColors::OnPassColourClicked()
{
    if (m_pProbeColours == nullptr)
        return;
    // A second click on the button closes its own picker. A picker open for a grid cell does not
    // match this test and is replaced by a new one below.
    if (m_pPicker != nullptr && m_bPickerForButton) {
        m_pPassButton->setFocus();
        ClosePicker();
        return;
    }
    ClosePicker();
    m_pPicker = new CSelectColorDlg(this);
    m_pPicker->m_pPalette = m_pProbeColours;
    // The popup position is in screen coordinates: the lower left corner of the button, so the
    // picker opens directly beneath it.
    const QPoint corner = m_pPassButton->mapToGlobal(QPoint(0, m_pPassButton->height()));
    m_pPicker->m_nPopupX = corner.x();
    m_pPicker->m_nPopupY = corner.y();
    // The pass colour need not be in the palette, so the nearest entry is preselected.
    m_pPicker->m_nSelectedIndex = m_pProbeColours->FindNearestPaletteIndex(m_pPassButton->m_colour);
    m_pPicker->EnsureInitialised();
    m_pPicker->show();
    m_bPickerForButton = true;
}

bool CAnalysisPropertyPageBakeChartColors::OnColourCellClicked(CBCColorsGrid* grid, int row, int column)
{
    if (m_pPicker != nullptr) {
        // Has to be worked out before ClosePicker, which clears the grid, row and column. With the
        // picker open for row 2, another click there only closes it, while a click on row 3 closes
        // it and opens a new one.
        const bool same = !m_bPickerForButton && m_pPickerGrid == grid && m_nPickerRow == row && m_nPickerColumn == column;
        ClosePicker();
        if (same)
            return false;
    }
    // Row 0 is the header and only column 1 opens a picker. This comes after the closing above, so
    // a click on any other cell still dismisses an open picker.
    if (row == 0 || column != 1 || grid == nullptr || !m_bColoursEditable)
        return false;
    m_pPicker = grid->OpenColourPicker(row, column, this);
    if (m_pPicker == nullptr)
        return false;
    // Remembered only once the picker is really open; OnColourSelected needs the cell to know
    // where the chosen colour goes.
    m_pPickerGrid = grid;
    m_nPickerRow = row;
    m_nPickerColumn = column;
    return true;
}

void CAnalysisPropertyPageBakeChartColors::OnColourSelected()
{
    if (m_pPicker == nullptr || m_pProbeColours == nullptr)
        return;
    // The index must be read while the picker still exists, so ClosePicker comes last. It also
    // clears the button flag and the cell, which the branches below still need.
    const COLORREF colour = m_pProbeColours->GetPaletteColour(m_pPicker->m_nSelectedIndex);
    if (m_bPickerForButton) {
        m_pPassButton->m_colour = colour;
        m_pPassButton->m_bFocused = 1;
        m_pPassButton->setFocus();
        m_pPassButton->Redraw();
    } else if (m_pPickerGrid != nullptr) {
        // Only the cell changes here; the options receive the colour when StoreColourGrid reads
        // the grid.
        m_pPickerGrid->SetColorCellColor(static_cast<DWORD>(m_nPickerRow), static_cast<DWORD>(m_nPickerColumn), colour);
    }
    ClosePicker();
}

void CAnalysisPropertyPageBakeChartColors::ClosePicker()
{
    // Runs on many paths with no picker open, so a null pointer must be accepted. The click
    // handlers take a non-null m_pPicker to mean that one is open, so it has to be null
    // afterwards.
    ReleaseSelectColorDlg(m_pPicker);
    m_bPickerForButton = false;
    m_pPickerGrid = nullptr;
    m_nPickerRow = 0;
    m_nPickerColumn = 0;
}

void CAnalysisPropertyPageBakeChartColors::hideEvent(QHideEvent* e)
{
    // The page is also hidden when another tab is chosen, and a picker left open would then send
    // its choice to a page no longer in view.
    ClosePicker();
    CPropertyPage::hideEvent(e);
}

void CAnalysisPropertyPageBakeChartColors::mousePressEvent(QMouseEvent* e)
{
    // Child controls that accept the press keep it, so this sees clicks on the free area of the
    // page, which dismiss the picker.
    ClosePicker();
    CPropertyPage::mousePressEvent(e);
}
