/*
 * Loads a tolerance curve from a file and shows it at three stages, one grid for each.
 * OnLoadAndFit changes the single curve in m_curve step by step and calls FillCurveGrid after each
 * step, so every grid is a snapshot taken before the next change. The characterised oven comes
 * from the sheet; the grids and edits exist only once OnInitDialog has run.
 */
#include "kalvix/prediction/ui/pred_test_adjustment_page.h"

#include "grid/grid.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace pred_test_adjustment_page {
namespace {

// Indexed by stage, not in numeric order: loaded, fitted, timed, as in GetGrid.
constexpr int kPredTestAdjustmentGridIds[3] = {2974, 2977, 2975};
constexpr UINT kPredTestCurveFilter = 935;
constexpr UINT kPredTestCurveExtension = 933;

} // namespace
} // namespace pred_test_adjustment_page

using namespace pred_test_adjustment_page;

CPPagePredTestRecipeAdjustment::CPPagePredTestRecipeAdjustment(CPSheetPredTest* sheet)
    : CPropertyPage(IDD), m_sheet(sheet)
{
    SetCaption("Recipe Adjustment");
}

// Defined here, where CToleranceCurve is a complete type, because the unique_ptr member has to
// delete it.
CPPagePredTestRecipeAdjustment::~CPPagePredTestRecipeAdjustment() = default;

CGXGrid* CPPagePredTestRecipeAdjustment::GetGrid(int which) const
{
    // Also null for a valid index until OnInitDialog has made the grids.
    return which >= 0 && which < 3 ? m_grids[which] : nullptr;
}

BOOL CPPagePredTestRecipeAdjustment::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* layout = new QGridLayout(this);
    m_percentage = new QLineEdit(QStringLiteral("100"), this);
    AddControl(m_percentage, 1721);
    layout->addWidget(m_percentage, 0, 0);
    m_path = new QLineEdit(this);
    AddControl(m_path, 2973);
    layout->addWidget(m_path, 0, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    AddControl(browse, 2972);
    layout->addWidget(browse, 0, 2);
    auto* fit = new QPushButton(QStringLiteral("Load and Fit"), this);
    AddControl(fit, 2976);
    layout->addWidget(fit, 0, 3);
    for (int i = 0; i < 3; ++i) {
        m_grids[i] = new CGXGrid(this);
        AddControl(m_grids[i], kPredTestAdjustmentGridIds[i]);
        m_grids[i]->Initialize();
        m_grids[i]->SetRowCount(1);
        m_grids[i]->SetColCount(2);
        layout->addWidget(m_grids[i], 1, i);
    }
    connect(fit, &QPushButton::clicked, this, [this] { OnLoadAndFit(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        CString path;
        // Only fills in the path; the curve is not read until the fit button is pressed. A
        // cancelled prompt leaves the edit alone.
        if (PromptPredTestFile(this, PredTestIndustryText(kPredTestCurveFilter), kPredTestCurveExtension,
                               kFolderRunFiles, path))
            m_path->setText(kalvix::ui::ToQString(path));
    });
    return TRUE;
}

void CPPagePredTestRecipeAdjustment::FillCurveGrid(CGXGrid* grid)
{
    const int points = m_curve->GetPointCount();
    // The clamp keeps a negative count from going through the cast to a row number.
    grid->SetRowCount(static_cast<ROWCOL>(std::max(points, 0)));
    const CProbeResult* trace = m_curve->GetProbeResult(0);
    if (trace == nullptr)
        return;
    // Bounded by both counts, since the trace may hold fewer samples than the curve has points.
    // Sample i goes to row i + 1, below the heading row.
    for (int i = 0; i < points && i < trace->GetSampleCount(); ++i) {
        CMilliseconds time;
        if (!trace->CalculateSampleTime(i, time))
            continue;
        CString text;
        // Milliseconds become seconds with one decimal: 12500 is shown as 12.5.
        text.Format("%.1f", static_cast<double>(time.GetMilliseconds()) / 1000.0);
        grid->SetCellValue(static_cast<DWORD>(i + 1), 1, text);
        text.Format("%.2f", trace->GetValue(static_cast<unsigned>(i)));
        grid->SetCellValue(static_cast<DWORD>(i + 1), 2, text);
    }
}

void CPPagePredTestRecipeAdjustment::OnLoadAndFit()
{
    EnsureBuilt();
    // Loaded into a fresh object, so a file that fails to load leaves the former m_curve in place.
    auto curve = std::make_unique<CToleranceCurve>();
    if (!LoadToleranceCurve(curve.get(), kalvix::ui::ToCString(m_path->text()), 0))
        return;
    m_curve = std::move(curve);
    const CCharacterizedOven* oven = m_sheet != nullptr ? m_sheet->GetCharacterizedOven() : nullptr;
    if (oven == nullptr) {
        AfxMessageBox(CString("Characterize your oven!"), MB_OK);
        return;
    }
    FillCurveGrid(m_grids[0]);
    const CVekfile* first = oven->GetArtefactRun(0);
    double speed = 0.0;
    // The speed itself is not used further; having one is the condition for going on. When it is
    // missing, the first grid already shows the new curve and the other two are not refilled.
    if (first == nullptr || !first->GetLineSpeed(speed, 0))
        return;
    // Works on m_curve in place, so the loaded curve has to be in its grid before this, and the
    // fitted one in its grid before the oven's timing is applied.
    m_curve->FitToOven(oven, 1, 1, 0);
    FillCurveGrid(m_grids[1]);
    oven->FitCurveToOvenLength(m_curve.get());
    FillCurveGrid(m_grids[2]);
}
