/*
 * Shows one check box row for each analysis that the sheet lets the user see and writes the marks
 * back on OK. Rows carry no link to their analysis: OnInitDialog and OnOK both walk the same
 * vector with the same filter, and the match rests on that shared order. m_nRows counts the real
 * rows and is 0 when the grid holds only the notice that there are none. OnCheckBoxClicked keeps
 * the last mark from being removed.
 */
#include "kalvix/options/ui/operator_results_page.h"

#include "grid/grid.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/ui/options_sheet.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/kit_text.h"

#include <QVBoxLayout>

namespace operator_results_page {

// Returns the options' own vector, so a change made through the pointer is a change to the
// settings. It is null if any link on the way is missing.
std::vector<CResultsSetOption>* OperatorAnalyses(CGlobalOptions* options)
{
    COperatorModeWizardOptions* mode = options != nullptr ? options->GetOperatorModeWizardOptions() : nullptr;
    COperatorModeWizardAnalysisOptions* analyses = mode != nullptr ? mode->GetAnalysisOptions() : nullptr;
    return analyses != nullptr ? &analyses->GetOptions() : nullptr;
}

} // namespace operator_results_page

using namespace operator_results_page;

CGlobalOptionsOperatorModeResults::CGlobalOptionsOperatorModeResults() : COptionsPage(IDD, 39110)
{
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGXGrid(this);
    layout->addWidget(AddControl(m_pGrid, IDC_GRID));
    connect(m_pGrid, &CGXGrid::buttonNotification, this, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT*) {
        if (button != nullptr)
            OnCheckBoxClicked(static_cast<int>(button->nRow));
    });
}

CGlobalOptionsOperatorModeResults::~CGlobalOptionsOperatorModeResults() = default;

BOOL CGlobalOptionsOperatorModeResults::OnInitDialog()
{
    CGXGrid* grid = m_pGrid;
    grid->Initialize();
    ApplyOptionsGridFont(grid, IDS_GRID_FACE_NAME, FALSE);
    grid->SetColCount(1);
    grid->SetRowCount(0);
    CGlobalOptions* options = GetGlobalOptions();
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    std::vector<CResultsSetOption>* analyses = OperatorAnalyses(options);
    m_nRows = 0;
    if (analyses != nullptr && sheet != nullptr)
        for (const CResultsSetOption& entry : *analyses) {
            if (!sheet->IsAnalysisShown(entry.m_kind, entry.m_category, entry.m_analysisType))
                continue;
            // Rows count from 1, as row 0 is the header. Hidden analyses get no row: if the second
            // of three is hidden, rows 1 and 2 stand for vector entries 0 and 2.
            grid->SetRowCount(static_cast<ROWCOL>(++m_nRows));
            const std::string name = GetResultsSetOptionText(entry.m_kind, entry.m_category, entry.m_analysisType,
                                                             options->GetShowPuForFo() != 0);
            grid->MakeCellA3DCheckBox(static_cast<DWORD>(m_nRows), 1, name.c_str(), entry.m_on ? TRUE : FALSE);
        }
    // The notice takes a row of its own, but m_nRows stays 0, so clicks and OnOK don't treat it as
    // an analysis.
    if (m_nRows == 0) {
        grid->SetRowCount(1);
        grid->MakeCellStatic(1, 1, kalvix::ui::LoadKitString(IDS_NO_ANALYSES));
        grid->EnableCells(1, 1, 1, 1, FALSE);
    }
    grid->HideRows(0, 0);
    grid->HideCols(0, 0);
    int width = 0;
    if (GetResourceListInt(0, IDS_RESULTS_LAYOUT, &width) && width > 0)
        grid->SetColWidth(1, width);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    return TRUE;
}

bool CGlobalOptionsOperatorModeResults::IsRowChecked(int row) const
{
    return m_pGrid->GetCellCStringValue(static_cast<DWORD>(row), 1) == "1";
}

// The cell already has its new value here. If only row 2 of three was on and is clicked, it now
// reads off, the loop finds no other mark, and row 2 is set back to "1".
void CGlobalOptionsOperatorModeResults::OnCheckBoxClicked(int row)
{
    if (row < 1 || row > m_nRows || IsRowChecked(row))
        return;
    for (int r = 1; r <= m_nRows; ++r)
        if (IsRowChecked(r))
            return;
    m_pGrid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), "1");
}

void CGlobalOptionsOperatorModeResults::EnableControls(bool editable) { m_pGrid->setEnabled(editable); }

void CGlobalOptionsOperatorModeResults::OnOK()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    std::vector<CResultsSetOption>* analyses = OperatorAnalyses(GetGlobalOptions());
    if (analyses == nullptr || sheet == nullptr || !IsBuilt() || m_nRows == 0)
        return;
    int row = 0;
    // Hidden analyses keep their stored m_on. The row moves on only for shown ones, and the bound
    // stops it from reading past the rows built by OnInitDialog.
    for (CResultsSetOption& entry : *analyses)
        if (sheet->IsAnalysisShown(entry.m_kind, entry.m_category, entry.m_analysisType) && row < m_nRows)
            entry.m_on = IsRowChecked(++row) ? 1 : 0;
}
