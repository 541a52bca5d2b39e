#include "kalvix/analysisui/ui/analysis_view_page_item.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_area_under_curve_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_bake_chart_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_cabm_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_easy_recipe_prediction_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_chill_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_f0_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_furnace_survey_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_humidity_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_hwi_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_maximum_minimum_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_peak_difference_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_qi_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_ramp_up_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_marquon_grids.h"
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_rise_fall_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_slope_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_solar_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_time_at_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_vantrel_value_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_vekfile_viewer_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_wave_solder_grid.h"
#include "kalvix/analysisui/ui/result_grids/trend_analysis_grid.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <QResizeEvent>

namespace {
// A border and both scroll bars.
constexpr DWORD kResultGridStyle = 0x00800000 | 0x00200000 | 0x00100000;
} // namespace

std::unique_ptr<CAnalysisGrid> MakeResultGrid(CAnalysisViewPageItem* item, int analysisType, unsigned& controlId)
{
    const CAnalysisView* view = item != nullptr && item->GetPage() != nullptr ? item->GetPage()->GetAnalysisView() : nullptr;
    if (view == nullptr)
        return nullptr;
    const CProbeColors* colours = view->GetProbeColours();
    CAnalysisViewOptions* options = view->GetViewOptions();
    QObject* notify = view->parentWidget();
    switch (analysisType) {
    case 2:
        controlId = CAnalysisMaximumMinimumGrid::kControlId;
        return std::make_unique<CAnalysisMaximumMinimumGrid>(item, colours, options, notify);
    case kVekfileViewerGrid:
        controlId = CAnalysisVekfileViewerResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisVekfileViewerResultsSetGrid>(item, colours, options, notify);
    case kChillResultsSetGrid:
        controlId = CAnalysisChillResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisChillResultsSetGrid>(item, colours, options, notify);
    case CAnalysisHumidityResultsSetGrid::kHumidityAnalysisType:
    case kHumidityResultsSetGrid:
        controlId = CAnalysisHumidityResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisHumidityResultsSetGrid>(item, colours, options, notify);
    case kTrendAnalysisGrid:
        controlId = CTrendAnalysisGrid::kControlId;
        return std::make_unique<CTrendAnalysisGrid>(item, colours, options, notify);
    case kEasyRecipePredictionGrid:
        controlId = CAnalysisEasyRecipePredictionResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisEasyRecipePredictionResultsSetGrid>(item, colours, options, notify);
    case kCABMResultsSetGrid:
        controlId = CAnalysisCABMResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisCABMResultsSetGrid>(item, colours, options, notify);
    case kReflowResultsSetGrid:
        controlId = CAnalysisReflowResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisReflowResultsSetGrid>(item, colours, options, notify);
    case 3:
        controlId = CAnalysisTimeAtGrid::kControlId;
        return std::make_unique<CAnalysisTimeAtGrid>(item, colours, options, notify);
    case 4:
        controlId = CAnalysisRiseFallGrid::kControlId;
        return std::make_unique<CAnalysisRiseFallGrid>(item, colours, options, notify);
    case 5:
        controlId = CAnalysisSlopeGrid::kControlId;
        return std::make_unique<CAnalysisSlopeGrid>(item, colours, options, notify);
    case 6:
        controlId = CAnalysisPeakDifferenceGrid::kControlId;
        return std::make_unique<CAnalysisPeakDifferenceGrid>(item, colours, options, notify);
    case 7:
        controlId = CAnalysisVantrelValueGrid::kControlId;
        return std::make_unique<CAnalysisVantrelValueGrid>(item, colours, options, notify);
    case 8:
        controlId = CAnalysisHWIGrid::kControlId;
        return std::make_unique<CAnalysisHWIGrid>(item, colours, options, notify);
    case 9:
        controlId = CAnalysisQIGrid::kControlId;
        return std::make_unique<CAnalysisQIGrid>(item, colours, options, notify);
    case 10:
        controlId = CAnalysisF0Grid::kControlId;
        return std::make_unique<CAnalysisF0Grid>(item, colours, options, notify);
    case 11:
        controlId = CAnalysisBakeChartGrid::kControlId;
        return std::make_unique<CAnalysisBakeChartGrid>(item, colours, options, notify);
    case 12:
        controlId = CAnalysisAreaUnderCurveGrid::kControlId;
        return std::make_unique<CAnalysisAreaUnderCurveGrid>(item, colours, options, notify);
    case 17:
        // A baseline run shows its own facts; a survey run its differences.
        if (view->GetVekfile() != nullptr &&
            view->GetVekfile()->GetRunType() == CAnalysisReflowMarquonBaselineGrid::kBaselineRunType) {
            controlId = CAnalysisReflowMarquonBaselineGrid::kControlId;
            return std::make_unique<CAnalysisReflowMarquonBaselineGrid>(item, colours, options, notify);
        }
        controlId = CAnalysisReflowMarquonProfileGrid::kControlId;
        return std::make_unique<CAnalysisReflowMarquonProfileGrid>(item, colours, options, notify);
    case 18:
        controlId = CAnalysisFurnaceSurveyGrid::kControlId;
        return std::make_unique<CAnalysisFurnaceSurveyGrid>(item, colours, options, notify);
    case CAnalysisWaveSolderGrid::kWaveSolderType:
        controlId = CAnalysisWaveSolderGrid::kControlId;
        return std::make_unique<CAnalysisWaveSolderGrid>(item, colours, options, notify);
    case 26:
        controlId = CAnalysisRampUpGrid::kControlId;
        return std::make_unique<CAnalysisRampUpGrid>(item, colours, options, notify);
    case 27:
        controlId = CAnalysisSolarGrid::kControlId;
        return std::make_unique<CAnalysisSolarGrid>(item, colours, options, notify);
    default:
        return nullptr;
    }
}

CAnalysisViewPageItem::CAnalysisViewPageItem(CAnalysisPage* page, CResultsSet* set, int analysisIndex)
    : QWidget(page), m_page(page), m_set(set), m_nAnalysisIndex(analysisIndex)
{
}

CAnalysisViewPageItem::~CAnalysisViewPageItem() = default;

CAnalysis* CAnalysisViewPageItem::GetAnalysis() const
{
    return m_set != nullptr && m_nAnalysisIndex >= 0 ? m_set->GetAnalysis(m_nAnalysisIndex) : nullptr;
}

int CAnalysisViewPageItem::ShowsSingleAnalysis() const
{
    return m_set != nullptr && m_set->GetAnalysisCount() > 1 && m_nAnalysisIndex < 0 ? 0 : 1;
}

bool CAnalysisViewPageItem::ShowsReflowResultsSet() const
{
    return m_nAnalysisIndex < 0 && m_set != nullptr &&
           (m_set->GetCategory() == 1 || m_set->GetCategory() == 5 || m_set->GetCategory() == 3);
}

bool CAnalysisViewPageItem::CreateGrid(CVekfile* run)
{
    const CAnalysis* analysis = GetAnalysis();
    if (analysis == nullptr && !ShowsReflowResultsSet())
        return false;
    const bool chill = m_set != nullptr && m_set->GetCategory() == 3;
    return CreateGridOfKind(run, analysis != nullptr ? analysis->GetType()
                                 : chill            ? kChillResultsSetGrid
                                                    : kReflowResultsSetGrid);
}

bool CAnalysisViewPageItem::CreateGridOfKind(CVekfile* run, int kind)
{
    m_grid.reset();
    const CAnalysis* analysis = GetAnalysis();
    if (run == nullptr)
        return false;
    unsigned id = 0;
    m_grid = MakeResultGrid(this, kind, id);
    if (!m_grid)
        return false;
    m_grid->Create(kResultGridStyle, CRect(0, 19, 10, 10), this, id);
    const CAnalysisView* view = m_page != nullptr ? m_page->GetAnalysisView() : nullptr;
    if (view != nullptr && view->GetUnitsFormatter() != nullptr)
        m_grid->SetInternational(const_cast<CUnitsFormatter*>(view->GetUnitsFormatter()));
    m_grid->SetVekfile(run);
    // A survey shows the set point its parameters have selected.
    if (auto* survey = dynamic_cast<CAnalysisFurnaceSurveyGrid*>(m_grid.get()); survey != nullptr && analysis != nullptr) {
        const CProcessFile* file = run->GetProcessFile();
        const CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
        if (const auto* parameters = recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                                             recipe->FindAnalysisParameters(analysis->GetType(),
                                                                                            analysis->GetInstance()))
                                                       : nullptr)
            survey->SetSetPointIndex(parameters->GetSelectedSetPoint());
    }
    m_grid->InitialiseGrid(m_grid.get());
    m_grid->FillGrid();
    m_grid->show();
    return true;
}

void CAnalysisViewPageItem::RefreshGrid()
{
    if (m_grid)
        m_grid->UpdateValues();
}

void CAnalysisViewPageItem::RebuildGrid()
{
    if (m_grid)
        m_grid->FillGrid();
}

void CAnalysisViewPageItem::FitGrid()
{
    if (m_grid && m_grid->GetRowCount() > 0)
        m_grid->ResizeToParent(m_grid.get(), 0, 0);
}

bool CAnalysisViewPageItem::SwapOrientation()
{
    if (!m_grid || !m_grid->ToggleOrientation())
        return false;
    m_grid->FillGrid();
    return true;
}

void CAnalysisViewPageItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitGrid();
}
