/*
 * Shows how a measured run compares with its aligned form and what areal masses the board's nodes
 * have, then lists a prediction beside them. OnLoadAndAlign gives the run to the sheet, has the
 * sheet fit the masses and fills columns 1 to 4. OnPredict needs that run and the sheet's
 * predictor, and writes the predicted probes from column 5 on. The two share one grid in which a
 * row stands for a sample, except in column 4, where it stands for a probe.
 */
#include "kalvix/prediction/ui/pred_test_masses_page.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace pred_test_masses_page {
namespace {

constexpr int kPredTestMassesGridId = 1894;

// Sample i goes to row i + 1, below the heading. The shorter of probe and grid sets the end, so
// callers size the grid first; rows past the last sample keep their old text, and a null probe
// leaves the column as it was.
void PutMassesColumn(CGXGrid* grid, DWORD col, const CProbeResult* probe)
{
    if (probe == nullptr)
        return;
    for (int i = 0; i < probe->GetSampleCount() && i < grid->GetRowCount(); ++i) {
        CString text;
        text.Format("%.2f", probe->GetValue(static_cast<unsigned>(i)));
        grid->SetCellValue(static_cast<DWORD>(i + 1), col, text);
    }
}

} // namespace
} // namespace pred_test_masses_page

using namespace pred_test_masses_page;

// Keeps a plain pointer to the sheet, which the page does not own or delete.
CPPagePredTestMasses::CPPagePredTestMasses(CPSheetPredTest* sheet) : CPropertyPage(IDD), m_sheet(sheet)
{
    SetCaption("Masses");
}

CPPagePredTestMasses::~CPPagePredTestMasses() = default;

BOOL CPPagePredTestMasses::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* layout = new QGridLayout(this);
    m_path = new QLineEdit(this);
    AddControl(m_path, 2804);
    layout->addWidget(m_path, 0, 0);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    AddControl(browse, 2803);
    layout->addWidget(browse, 0, 1);
    auto* align = new QPushButton(QStringLiteral("Load and Align"), this);
    AddControl(align, 2805);
    layout->addWidget(align, 0, 2);
    auto* predict = new QPushButton(QStringLiteral("Predict"), this);
    AddControl(predict, 1755);
    layout->addWidget(predict, 0, 3);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, kPredTestMassesGridId);
    m_grid->Initialize();
    m_grid->SetRowCount(22);
    m_grid->SetColCount(4);
    const char* titles[] = {"", "Original\nProbe 1", "Aligned\nProbe 1", "Artefact 1\nProbe 1", "Node\nMasses"};
    for (int col = 0; col <= 4; ++col) {
        m_grid->SetCellValue(0, static_cast<DWORD>(col), titles[col]);
        m_grid->SetColWidth(col, 50);
    }
    m_grid->SetRowHeight(0, 30);
    // The headings' two lines whole in the grid's font.
    GrowGridColumnsToHeadings(m_grid, 1, 4);
    m_grid->GrowRowHeightToFitText(0);
    layout->addWidget(m_grid, 1, 0, 1, 4);
    connect(align, &QPushButton::clicked, this, [this] { OnLoadAndAlign(); });
    connect(predict, &QPushButton::clicked, this, [this] { OnPredict(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        CString path;
        if (PromptPredTestFile(this, 1063, 1062, kFolderRunFiles, path, "CVekfile", "Vekfiles\\Vekfile0"))
            m_path->setText(kalvix::ui::ToQString(path));
    });
    return TRUE;
}

// The order of steps carries the result: the original probe is written to the grid before the
// masses are fitted, and the same probe is fetched again afterwards for the aligned column.
// Filling column 1 later would show the aligned values twice.
void CPPagePredTestMasses::OnLoadAndAlign()
{
    EnsureBuilt();
    const CString path = kalvix::ui::ToCString(m_path->text().trimmed());
    if (path.IsEmpty()) {
        AfxMessageBox(CString("Enter a filename."), MB_OK);
        return;
    }
    auto run = std::make_unique<CVekfile>();
    CString error;
    if (!LoadVekfile(run.get(), path, error, 0)) {
        AfxMessageBox(error.IsEmpty() ? CString("Couldn't load run") : error, MB_OK);
        return;
    }
    // The unique_ptr is empty after the release below, so this pointer is what the rest of the
    // method reads the run through.
    CVekfile* loaded = run.get();
    m_sheet->SetMassTestRun(run.release());
    const CProbeResult* first = loaded->GetProbeResult(0);
    // The run has already become the sheet's mass test run at this point; a missing first probe
    // only stops the fitting and the display.
    if (first == nullptr)
        return;
    // The original probe's length sets the number of rows, so longer aligned or artefact probes
    // are cut off at that row.
    m_grid->SetRowCount(static_cast<ROWCOL>(first->GetSampleCount()));
    PutMassesColumn(m_grid, 1, first);
    m_sheet->PredictMasses();
    PutMassesColumn(m_grid, 2, loaded->GetProbeResult(0));
    const CCharacterizedOven* oven = m_sheet->GetCharacterizedOven();
    const CVekfile* artefact = oven != nullptr ? oven->GetArtefactRun(0) : nullptr;
    PutMassesColumn(m_grid, 3, artefact != nullptr ? artefact->GetProbeResult(0) : nullptr);
    const CReflowPredictor* predictor = m_sheet->GetPredictor();
    // Node masses exist only for a noded board. Without a predictor, or with another kind of
    // product, column 4 is not filled.
    const auto* board = predictor != nullptr ? dynamic_cast<const CNodedPcb*>(predictor->GetProduct()) : nullptr;
    if (board == nullptr)
        return;
    // Here a row is a probe, not a sample: the mass at probe 1's node goes to row 1, at probe 2's
    // to row 2.
    for (int i = 0; i < loaded->GetProbeCount() && i < m_grid->GetRowCount(); ++i) {
        int row = 0;
        int column = 0;
        double areal = 0.0;
        // Two lookups, probe to node position and position to node. A probe that has no node, or
        // whose node has no areal mass, is passed over and its cell stays as it is.
        const CLogicalNode* node = board->GetProbeNode(i, row, column) ? board->GetNode(row, column) : nullptr;
        if (node == nullptr || !node->GetArealMass(areal))
            continue;
        CString text;
        text.Format("%.4f", areal);
        m_grid->SetCellValue(static_cast<DWORD>(i + 1), 4, text);
    }
}

// Needs a predictor and a mass test run with a recipe, and returns silently when one is missing or
// the prediction fails, leaving the grid as it was.
void CPPagePredTestMasses::OnPredict()
{
    EnsureBuilt();
    CReflowPredictor* predictor = m_sheet != nullptr ? m_sheet->GetPredictor() : nullptr;
    CVekfile* run = m_sheet != nullptr ? m_sheet->GetMassTestRun() : nullptr;
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    if (predictor == nullptr || recipe == nullptr)
        return;
    // The predictor gets a clone to work on, so the mass test run keeps its own recipe.
    predictor->SetSingleRecipe(predictor->CloneRecipe(recipe));
    if (!predictor->PredictStraight())
        return;
    const CVekfile* predicted = predictor->GetPredictedRun();
    const int probes = predicted != nullptr ? predicted->GetProbeCount() : 0;
    if (probes <= 0)
        return;
    const CProbeResult* first = predicted->GetProbeResult(0);
    const int samples = first != nullptr ? first->GetSampleCount() : 0;
    // Rows and columns only grow, so the columns of OnLoadAndAlign keep their values. With 3
    // predicted probes the grid needs 3 + 4 = 7 columns, and the probes land in 5, 6 and 7.
    m_grid->SetRowCount(static_cast<ROWCOL>(std::max(m_grid->GetRowCount(), samples)));
    m_grid->SetColCount(static_cast<ROWCOL>(std::max(m_grid->GetColCount(), probes + 4)));
    for (int p = 0; p < probes; ++p)
        PutMassesColumn(m_grid, static_cast<DWORD>(p + 5), predicted->GetProbeResult(p));
    for (int col = 0; col <= m_grid->GetColCount(); ++col)
        m_grid->SetColWidth(col, 50);
}
