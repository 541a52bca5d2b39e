/*
 * Edits how four tolerance curves are drawn, one grid row per curve with three check boxes and two
 * colour cells, plus one switch for the curves as a whole. OnInitDialog loads the graph options
 * into the controls and OnOK stores them; in between, changes stay in the controls. A colour comes
 * from the picker shared with the profile page, whose answer arrives as a registered message and
 * goes into the remembered cell. OnGridCellChanged sees to it that an edited row keeps a ticked
 * box, and m_bFilling holds it off while the page itself changes cells.
 */
#include "kalvix/graph/ui/options/graph_options_tolerance.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/options/graph_options_profile.h"
#include "kalvix/options/global_options.h"
#include "grid/grid.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace graph_options_tolerance {

constexpr UINT IDS_GOT_CAPTION = 558;
constexpr UINT IDS_GOT_COLUMN_WIDTHS = 894;
constexpr UINT IDS_GOT_HEADER_HEIGHT = 897;
constexpr int kGotGridFontFace = 510;
constexpr int kGotCurves = 4;
// Counts the columns after the labels in column 0, so the widths and headings below need one entry
// more, six.
constexpr int kGotColumns = 5;
constexpr int kGotFallbackWidths[] = {50, 70, 70, 60, 70, 60};
constexpr UINT kGotHeadings[] = {900, 901, 903, 905, 907, 909};

enum EGotColumn
{
    kGotInitialColumn = 1,
    kGotInnerColumn = 2,
    kGotInnerColourColumn = 3,
    kGotOuterColumn = 4,
    kGotOuterColourColumn = 5,
};

// Columns 3 and 5 answer a click with the picker; 1, 2 and 4 hold check boxes.
bool GotIsColourColumn(int column)
{
    return column == kGotInnerColourColumn || column == kGotOuterColourColumn;
}

QString GotText(UINT id)
{
    return kalvix::ui::ToQString(LoadStringText(id));
}

} // namespace graph_options_tolerance

using namespace graph_options_tolerance;

CGraphOptionsTolerance::CGraphOptionsTolerance(CGlobalOptions* options)
    : CPropertyPage(IDD_GRAPH_OPTIONS_TOLERANCE), m_pOptions(options)
{
    if (m_pOptions == nullptr)
        if (IAppServices* services = GetAppServices())
            m_pOptions = services->GetGlobalOptions();
    const QString caption = GotText(static_cast<UINT>(GetIndustryResourceId(IDS_GOT_CAPTION, kIndustryResourceText)));
    SetCaption(caption.isEmpty() ? "Tolerance curves" : caption.toStdString().c_str());
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("How the tolerance curves of a run are drawn"));
    layout->addWidget(AddControl(label, IDC_GOT_LABEL));
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Show tolerance curves")), IDC_GOT_CURVES_VISIBLE));
    // Keeps the place of the grid until FillGrid finds this widget by its object name.
    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("graphOptionsToleranceGrid"));
    place->setMinimumSize(380, 140);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place);
    layout->addStretch(1);
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kSelectColorDlgSelectedMessage),
                                [this](CWindowMessageEvent&) {
                                    OnColorSelected();
                                    return LRESULT(0);
                                });
}

CGraphOptionsTolerance::~CGraphOptionsTolerance()
{
    ClosePicker();
}

// Without options this returns before the grid is made; OnOK then sees a null pointer and stores
// nothing.
BOOL CGraphOptionsTolerance::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pOptions == nullptr)
        return FALSE;
    m_pGraphOptions = &m_pOptions->GetGraphOptions();
    m_pProbeColors = &m_pGraphOptions->GetProbeColors();
    if (auto* visible = GetDlgItemAs<QCheckBox>(IDC_GOT_CURVES_VISIBLE))
        visible->setChecked(m_pGraphOptions->ToleranceCurvesVisible != 0);
    FillGrid();
    return TRUE;
}

void CGraphOptionsTolerance::FillGrid()
{
    auto* place = findChild<QWidget*>(QStringLiteral("graphOptionsToleranceGrid"));
    // This member frees the grid before the page's Qt children are deleted, so the parent does not
    // delete it again.
    m_pGrid = std::make_unique<CGXGrid>();
    m_pGrid->Create(0, CRect(0, 0, 380, 140), place != nullptr ? place : this, IDC_GOT_GRID);
    if (place != nullptr)
        place->layout()->addWidget(m_pGrid.get());
    if (place != nullptr)
        place->layout()->setAlignment(m_pGrid.get(), Qt::AlignLeft | Qt::AlignTop);
    AddControl(m_pGrid.get(), IDC_GOT_GRID);
    CGXGrid* grid = m_pGrid.get();
    grid->Initialize();
    // The flag is up and the notifications are off until the rows are complete, so
    // OnGridCellChanged does not judge a row whose boxes are still being made.
    m_bFilling = true;
    grid->EnableNotification(GXNB_CURRENTCELLCHANGED | GXNB_STYLECHANGED, FALSE);
    grid->LockUpdate(TRUE);
    grid->SetRowCount(0);
    grid->SetColCount(kGotColumns);
    grid->SetRowCount(kGotCurves);
    ApplyOptionsGridFont(grid, kGotGridFontFace, FALSE);
    for (int column = 0; column <= kGotColumns; ++column) {
        grid->SetColWidth(column, GetResourceListWidth(column, IDS_GOT_COLUMN_WIDTHS, kGotFallbackWidths[column]));
        // The industry can change the heading of the label column; the others use their ids
        // directly.
        const UINT heading = column == 0 ? static_cast<UINT>(GetIndustryResourceId(kGotHeadings[0], kIndustryResourceText))
                                         : kGotHeadings[column];
        grid->SetCellValue(0, static_cast<DWORD>(column), LoadStringText(heading).c_str());
    }
    int height = 0;
    // A missing or non-positive height leaves the row as it is. The headings are wrapped
    // afterwards, when widths and texts are in place.
    if (GetResourceListInt(0, IDS_GOT_HEADER_HEIGHT, &height) && height > 0)
        grid->SetRowHeight(0, height);
    // The stored widths and height were made for another font: a heading
    // wraps onto the lines it needs, each word whole.
    WrapGridHeadings(grid, 0, kGotColumns);
    const CGraphOptions& options = *m_pGraphOptions;
    for (int row = 1; row <= kGotCurves; ++row) {
        // Row 1 is curve 0 and row 4 is curve 3.
        const int curve = row - 1;
        const auto r = static_cast<DWORD>(row);
        CString label;
        label.Format("#%ld", static_cast<long>(row));
        grid->SetCellValue(r, 0, label.GetString());
        grid->MakeCellA3DCheckBox(r, kGotInitialColumn, "", options.GetToleranceInitialProfileVisible(curve) != 0);
        grid->MakeCellA3DCheckBox(r, kGotInnerColumn, "", options.GetToleranceInnerBoundaryVisible(curve) != 0);
        grid->MakeCellAColor(r, kGotInnerColourColumn, static_cast<COLORREF>(options.GetToleranceInnerColour(curve)));
        grid->MakeCellA3DCheckBox(r, kGotOuterColumn, "", options.GetToleranceOuterBoundaryVisible(curve) != 0);
        grid->MakeCellAColor(r, kGotOuterColourColumn, static_cast<COLORREF>(options.GetToleranceOuterColour(curve)));
    }
    grid->EnableCells(0, 0, 0, kGotColumns, FALSE);
    grid->EnableCells(0, 0, kGotCurves, 0, FALSE);
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->LockUpdate(FALSE);
    grid->ResizeToFit(kGotCurves, kGotColumns);
    // The page's layout keeps the fitted size.
    grid->setFixedSize(grid->size());
    // Made current while the change notifications are still off and no handler is connected.
    grid->SetCurrentCell(1, kGotInitialColumn);
    m_bFilling = false;
    grid->EnableNotification(GXNB_CURRENTCELLCHANGED | GXNB_STYLECHANGED | GXNB_LBUTTONCLICKED, TRUE);
    connect(grid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* record, LRESULT*) {
        if (record != nullptr)
            OnGridCellChanged(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
    });
    connect(grid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr)
            OnGridClick(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
    });
}

// Keeps at least one of the three boxes ticked in a row the user edits. If row 2 has just the
// inner box ticked and it is cleared, the loop finds no tick and column 2 is ticked again. Heading
// cells and colour cells have no part in the rule.
void CGraphOptionsTolerance::OnGridCellChanged(int row, int column)
{
    if (m_bFilling || !m_pGrid || row <= 0 || row > kGotCurves || column <= 0 || GotIsColourColumn(column))
        return;
    const auto r = static_cast<DWORD>(row);
    for (int box : {kGotInitialColumn, kGotInnerColumn, kGotOuterColumn})
        if (m_pGrid->IsChecked(r, static_cast<DWORD>(box)))
            return;
    // Nothing of the curve would be drawn: the box just cleared comes back.
    m_bFilling = true;
    // SetTick changes the cell too, so the mask and the flag keep it from calling this method
    // again.
    m_pGrid->EnableNotification(GXNB_CURRENTCELLCHANGED | GXNB_STYLECHANGED, FALSE);
    m_pGrid->SetTick(r, static_cast<DWORD>(column), TRUE);
    m_pGrid->EnableNotification(GXNB_CURRENTCELLCHANGED | GXNB_STYLECHANGED, TRUE);
    m_bFilling = false;
}

void CGraphOptionsTolerance::OnGridClick(int row, int column)
{
    if (m_pPicker != nullptr) {
        // Compared before ClosePicker sets both to -1. With the picker open for row 2, column 3,
        // another click there just closes it, while a click on row 2, column 5 closes it and opens
        // a new one.
        const bool same = row == m_nPickerRow && column == m_nPickerColumn;
        ClosePicker();
        if (same)
            return;
    }
    if (row <= 0 || row > kGotCurves || !GotIsColourColumn(column) || !m_pGrid || m_pProbeColors == nullptr)
        return;
    m_pPicker = OpenGridCellColourPicker(this, *m_pGrid, row, column, *m_pProbeColors);
    m_nPickerRow = row;
    m_nPickerColumn = column;
}

// Writes the chosen palette colour to the remembered cell and leaves the options alone. A message
// that comes with no picker open is ignored. ClosePicker has to come last, since it releases the
// picker and resets the cell.
void CGraphOptionsTolerance::OnColorSelected()
{
    if (m_pPicker == nullptr || m_pProbeColors == nullptr || !m_pGrid)
        return;
    const COLORREF colour = m_pProbeColors->GetPaletteColour(m_pPicker->m_nSelectedIndex);
    m_pGrid->SetColorCellColor(static_cast<DWORD>(m_nPickerRow), static_cast<DWORD>(m_nPickerColumn), colour);
    ClosePicker();
}

void CGraphOptionsTolerance::ClosePicker()
{
    if (m_pPicker == nullptr)
        return;
    ReleaseSelectColorDlg(m_pPicker);
    m_nPickerRow = -1;
    m_nPickerColumn = -1;
}

// Reads the grid back by the same row and column numbers that FillGrid used, and calls the base
// class once the options hold the new values.
void CGraphOptionsTolerance::OnOK()
{
    ClosePicker();
    if (m_pGraphOptions == nullptr || !m_pGrid)
        return;
    if (const auto* visible = GetDlgItemAs<QCheckBox>(IDC_GOT_CURVES_VISIBLE))
        m_pGraphOptions->ToleranceCurvesVisible = visible->isChecked() ? 1 : 0;
    CGraphOptions& options = *m_pGraphOptions;
    for (int row = 1; row <= kGotCurves; ++row) {
        const int curve = row - 1;
        const auto r = static_cast<DWORD>(row);
        // The cell's colour is replaced by the nearest palette entry. A stored colour from outside
        // the palette is therefore shown as it is but changes on OK, even if the user left it
        // alone; an exact palette colour comes back unchanged.
        const auto colourOf = [this, r](int column) {
            COLORREF colour = 0;
            m_pGrid->GetColorCellColor(r, static_cast<DWORD>(column), colour);
            // Only palette colours are kept.
            return static_cast<int>(m_pProbeColors->GetPaletteColour(m_pProbeColors->FindNearestPaletteIndex(colour)));
        };
        // The rule of one ticked box is applied to edits, not to loading: a curve stored with all
        // three off is shown and stored that way again unless one of its boxes is changed.
        options.SetToleranceInitialProfileVisible(curve, m_pGrid->IsChecked(r, kGotInitialColumn) ? 1 : 0);
        options.SetToleranceInnerBoundaryVisible(curve, m_pGrid->IsChecked(r, kGotInnerColumn) ? 1 : 0);
        options.SetToleranceInnerColour(curve, colourOf(kGotInnerColourColumn));
        options.SetToleranceOuterBoundaryVisible(curve, m_pGrid->IsChecked(r, kGotOuterColumn) ? 1 : 0);
        options.SetToleranceOuterColour(curve, colourOf(kGotOuterColourColumn));
    }
    CPropertyPage::OnOK();
}

// Nothing has to be put back, since the options are not written before OnOK.
void CGraphOptionsTolerance::OnCancel()
{
    ClosePicker();
    CPropertyPage::OnCancel();
}

// The picker is tied to a cell of this page, so it goes when the page is hidden, as on a switch to
// another one.
void CGraphOptionsTolerance::hideEvent(QHideEvent* e)
{
    ClosePicker();
    CPropertyPage::hideEvent(e);
}

// Presses on child controls that handle them do not arrive here; grid clicks reach OnGridClick
// instead.
void CGraphOptionsTolerance::mousePressEvent(QMouseEvent* e)
{
    ClosePicker();
    CPropertyPage::mousePressEvent(e);
}
