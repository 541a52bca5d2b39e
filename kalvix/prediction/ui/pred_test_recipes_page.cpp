/*
 * Shows the ideal trace and the found recipes in two grids and starts a prediction from the
 * selected recipe row. Fill copies from the sheet's predictor and oven into the grids.
 * OnPredictSelected goes the other way and reads the zone temperatures back from the cells, so
 * edits made there take effect. The recipe it sends is a clone of the first artefact run's recipe
 * with those temperatures and the predictor's line speed put in. The recipe grid's column layout
 * is thus shared by both methods and must change in both together.
 */
#include "kalvix/prediction/ui/pred_test_recipes_page.h"

#include "grid/grid.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"
#include "platform/ui/message_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace pred_test_recipes_page {
namespace {

constexpr int kPredTestRecipeGridId = 1894;
constexpr int kPredTestTraceGridId = 2869;
constexpr int kPredTestPredictSelectedId = 2949;
constexpr int kPredTestNotImplementedId = 2825;
// Columns 1 and 2 hold the rating and the stars, so zone 0 stands in column 3 and zone 4 in column
// 7.
constexpr int kPredTestFirstZoneColumn = 3;

void SayRecipesPage(const char* text)
{
    AfxMessageBox(CString(text), MB_OK);
}

// Reads the number a cell's text starts with: "210" and "210 C" both give 210, while an empty cell
// or "abc" gives false. The value is written in either case, so callers must go by the result.
bool PredTestCellNumber(CGXGrid* grid, DWORD row, DWORD col, double* value)
{
    // The text is kept in a local because the end pointer points into its buffer.
    const CString text = grid->GetCellCStringValue(row, col);
    char* end = nullptr;
    *value = std::strtod(text.GetString(), &end);
    // An end pointer still at the start means nothing was converted, which tells bad text from a
    // genuine 0.
    return !text.IsEmpty() && end != text.GetString();
}

} // namespace
} // namespace pred_test_recipes_page

using namespace pred_test_recipes_page;

CPPagePredTestRecipes::CPPagePredTestRecipes(CPSheetPredTest* sheet) : CPropertyPage(IDD), m_sheet(sheet)
{
    SetCaption("Recipes");
}

CPPagePredTestRecipes::~CPPagePredTestRecipes() = default;

BOOL CPPagePredTestRecipes::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* grids = new QHBoxLayout;
    m_trace = new CGXGrid(this);
    AddControl(m_trace, kPredTestTraceGridId);
    m_trace->Initialize();
    // Both grids start with one empty row, which is why OnPredictSelected cannot go by the row
    // count alone.
    m_trace->SetRowCount(1);
    m_trace->SetColCount(2);
    m_trace->SetCellValue(0, 1, "Meta");
    m_trace->SetCellValue(0, 2, "Value");
    // The stretch factors 1 and 3 give the trace a quarter of the spare width and the recipes the
    // rest.
    grids->addWidget(m_trace, 1);
    m_recipes = new CGXGrid(this);
    AddControl(m_recipes, kPredTestRecipeGridId);
    m_recipes->Initialize();
    m_recipes->SetRowCount(1);
    m_recipes->SetColCount(2);
    m_recipes->SetCellValue(0, 1, "Index");
    m_recipes->SetCellValue(0, 2, "Stars");
    m_recipes->SetColWidth(0, 25);
    m_recipes->SetColWidth(1, 50);
    m_recipes->SetColWidth(2, 85);
    grids->addWidget(m_recipes, 3);
    layout->addLayout(grids, 1);
    auto* buttons = new QHBoxLayout;
    auto* predict = new QPushButton(QStringLiteral("Predict"), this);
    AddControl(predict, kPredTestPredictSelectedId);
    auto* other = new QPushButton(QStringLiteral("Adjust"), this);
    AddControl(other, kPredTestNotImplementedId);
    buttons->addWidget(predict);
    buttons->addWidget(other);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(predict, &QPushButton::clicked, this, [this] { OnPredictSelected(); });
    connect(other, &QPushButton::clicked, this, [] { SayRecipesPage("Not implemented yet"); });
    return TRUE;
}

BOOL CPPagePredTestRecipes::OnSetActive()
{
    const BOOL shown = CPropertyPage::OnSetActive();
    Fill();
    return shown;
}

void CPPagePredTestRecipes::Fill()
{
    EnsureBuilt();
    CReflowPredictor* predictor = m_sheet != nullptr ? m_sheet->GetPredictor() : nullptr;
    CCharacterizedOven* oven = m_sheet != nullptr ? m_sheet->GetCharacterizedOven() : nullptr;
    // Both are needed even for the trace alone, since the oven supplies the meta zone beside each
    // sample.
    if (predictor == nullptr || oven == nullptr)
        return;
    CToleranceCurve* curve = predictor->GetIdealProfile();
    if (curve == nullptr)
        return;
    const CProbeResult* trace = curve->GetIdealTrace();
    // Without an ideal trace the curve's first probe result stands in for it.
    if (trace == nullptr)
        trace = curve->GetProbeResult(0);
    if (trace == nullptr)
        return;
    const int samples = trace->GetSampleCount();
    m_trace->SetRowCount(static_cast<ROWCOL>(samples));
    const int metaZones = oven->GetMetaZoneCount();
    int meta = 0;
    int metaFirst = 0;
    // Starting at -1 puts the first sample past the range when there are no meta zones, but the
    // zone count in the loop's test then keeps the meta zone at 0.
    int metaLast = -1;
    if (metaZones > 0)
        oven->GetMetaZoneSampleRange(0, &metaFirst, &metaLast);
    for (int j = 0; j < samples; ++j) {
        // Samples rise, so the zone moves forward only. With ranges 0 to 99 and 100 to 249, sample
        // 100 is the first to show meta zone 1. Samples beyond the last range stay in the last
        // zone.
        if (j > metaLast && meta + 1 < metaZones) {
            ++meta;
            oven->GetMetaZoneSampleRange(meta, &metaFirst, &metaLast);
        }
        m_trace->SetCellValue(static_cast<DWORD>(j + 1), 1, meta);
        CString value;
        value.Format("%.3f", trace->GetValue(static_cast<unsigned>(j)));
        m_trace->SetCellValue(static_cast<DWORD>(j + 1), 2, value);
    }
    // Without recipes the recipe grid is left untouched; only the trace has been refreshed by
    // then.
    if (predictor->GetRecipeCount() < 1)
        return;
    m_recipes->SetRowCount(0);
    int columns = -1;
    // Counts the recipes really shown. A null recipe takes no row, so a grid row is not always the
    // predictor's index plus one.
    DWORD row = 0;
    for (int i = 0; i < predictor->GetRecipeCount(); ++i) {
        const CRecipe* recipe = predictor->GetRecipe(i);
        if (recipe == nullptr)
            continue;
        const COvenSettings& settings = recipe->GetOvenSettings();
        // The first recipe shown fixes the width for all: ten zones give 12 columns, with the
        // temperatures in 3 to 12.
        if (columns < 0) {
            columns = settings.GetZoneCount() + 2;
            m_recipes->SetColCount(static_cast<ROWCOL>(columns));
        }
        ++row;
        m_recipes->SetRowCount(row);
        CString text;
        text.Format("%.3f", recipe->GetPredictionRating());
        m_recipes->SetCellValue(row, 1, text);
        m_recipes->MakeCellAMarker(row, 2, 3, TRUE);
        m_recipes->SetNumberOfMarkers(row, 2, recipe->GetPredictionRatingLevel());
        DWORD col = kPredTestFirstZoneColumn;
        for (int zone = 0; zone < settings.GetZoneCount(); ++zone) {
            CDegreesC a;
            CDegreesC b;
            if (!settings.GetZoneTemperatures(zone, a, b))
                continue;
            // A recipe with more zones than the first one is cut off at the grid's last column.
            if (col > static_cast<DWORD>(columns))
                break;
            // Only the first temperature of the zone's pair is shown; predicting from the row sets
            // both to this one value.
            text.Format("%.3f", a.GetCelsius());
            m_recipes->SetCellValue(row, col, text);
            m_recipes->SetColWidth(static_cast<int>(col), 50);
            ++col;
        }
    }
}

void CPPagePredTestRecipes::OnPredictSelected()
{
    CReflowPredictor* predictor = m_sheet != nullptr ? m_sheet->GetPredictor() : nullptr;
    if (predictor == nullptr)
        return;
    EnsureBuilt();
    // The empty row of a fresh grid passes the count test, so the rating cell is checked too; Fill
    // writes it for every recipe row.
    if (m_recipes->GetRowCount() < 1 || m_recipes->GetCellCStringValue(1, 1).IsEmpty()) {
        SayRecipesPage("There are no recipes.");
        return;
    }
    CVekfile* run = m_sheet->GetRun(0);
    const CRecipe* source = run != nullptr ? run->GetRecipe() : nullptr;
    if (source == nullptr)
        return;
    // The clone is owned from here on, so each early return below frees it and the run's own
    // recipe is never altered.
    std::unique_ptr<CRecipe> copy(source->Clone());
    if (!copy) {
        SayRecipesPage("Could not create prediction recipe.");
        return;
    }
    CLineSpeed& speed = copy->GetLineSpeed();
    // A recipe without any line speed first gets one entry, so that there is a first speed to set.
    if (speed.GetSpeedCount() == 0)
        speed.SetSpeedCount(1);
    speed.SetFirstSpeed(predictor->GetLineSpeed());
    ROWCOL row = 0;
    ROWCOL col = 0;
    // Row 0 is the heading, so a current cell there does not count as a selected recipe.
    if (!m_recipes->GetCurrentCell(row, col) || row < 1) {
        SayRecipesPage("Select a recipe.");
        return;
    }
    COvenSettings& settings = copy->GetOvenSettings();
    // The zone count comes from the cloned recipe, not from the grid: eight zones read columns 3
    // to 10. One unreadable cell abandons the whole prediction.
    for (int zone = 0; zone < settings.GetZoneCount(); ++zone) {
        double value = 0.0;
        if (!PredTestCellNumber(m_recipes, static_cast<DWORD>(row), static_cast<DWORD>(zone + kPredTestFirstZoneColumn),
                                &value)) {
            SayRecipesPage("Invalid value recipe setting.");
            return;
        }
        const CDegreesC t(value, kUnitCelsius);
        settings.SetZoneTemperatures(zone, t, t);
    }
    // The pointer must be fetched before ReleaseProduct, after which the predictor no longer
    // serves as its holder.
    CNodedProduct* product = predictor->GetProduct();
    if (product == nullptr) {
        SayRecipesPage("Invalid product in Predictor.");
        return;
    }
    // The predictor keeps its own product for the prediction.
    predictor->ReleaseProduct();
    // PredictRecipe takes over both objects, so neither may be used or deleted here afterwards.
    m_sheet->PredictRecipe(product, copy.release());
}
