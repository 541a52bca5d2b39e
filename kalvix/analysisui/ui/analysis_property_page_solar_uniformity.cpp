/*
 * Fits the shared tool window to the solar parameters of the run's recipe. Opening builds a
 * separate alarm list from the recipe and hands it to the base class with a grid. From then on the
 * base drives the edits, OK and Cancel, and calls the overrides here to read or write the recipe.
 * Time changes go into the recipe at once, while the alarm is stored only on OK.
 */
#include "kalvix/analysisui/ui/analysis_property_page_solar_uniformity.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/solar_alarm_grid.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace analysis_property_page_solar_uniformity {

// Broadcast registers the message by this text, so a receiver has to register exactly the same
// string.
constexpr const char* kUniformityOptionsChanged = "Analysis View: Solar Uniformity Options Changed";
constexpr const char* kShowUniformityOptions = "Analysis View: Show Solar Uniformity Options dlg";
constexpr UINT IDS_UNIFORMITY_COLUMN_WIDTHS = 33497;
constexpr int kUniformityTextWidth = 180;
// The uniformity alarm among the solar alarms.
constexpr unsigned kUniformityAlarmSelection = 0x01;

} // namespace analysis_property_page_solar_uniformity

using namespace analysis_property_page_solar_uniformity;

CAnalysisPropertyPageSolarUniformity::CAnalysisPropertyPageSolarUniformity(QWidget* parent, CVekfile* run,
                                                                           CAnalysis* analysis)
    : CAnalysisToolWindow(IDD, parent, run, analysis)
{
}

// Defined here because the header only forward-declares CAnalysisParameters, and the unique_ptr
// member needs the full type to delete its list.
CAnalysisPropertyPageSolarUniformity::~CAnalysisPropertyPageSolarUniformity() = default;

// Null when the run, its process file, the recipe or the parameters are absent, and also when the
// object found is of another class, since the dynamic_cast then yields null.
CSolarAnalysisParameters* CAnalysisPropertyPageSolarUniformity::GetRecipeParameters() const
{
    const CProcessFile* file = GetRun() != nullptr ? GetRun()->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    return recipe != nullptr ? dynamic_cast<CSolarAnalysisParameters*>(
                                   recipe->FindAnalysisParameters(CSolarAnalysisParameters::kTypeCode, 0))
                             : nullptr;
}

BOOL CAnalysisPropertyPageSolarUniformity::OnInitDialog()
{
    CAnalysisToolWindow::OnInitDialog();
    CSolarAnalysisParameters* recipe = GetRecipeParameters();
    const CAnalysisDisplayOptions* options = GetAnalysis() != nullptr ? GetAnalysis()->GetDisplayOptions() : nullptr;
    // Leaving here skips SetUpCommon, so m_bSetUp stays 0 and OK or Cancel closes the window
    // without touching the recipe.
    if (recipe == nullptr || options == nullptr || GetProbeColours() == nullptr)
        return TRUE;
    auto grid = std::make_unique<CSolarAlarmGrid>();
    grid->m_nFirstColWidth = GetResourceListWidth(0, IDS_UNIFORMITY_COLUMN_WIDTHS, kUniformityTextWidth);
    // The page keeps the list alive, as the grid receives only a raw pointer to it.
    m_pAlarms = grid->BuildAlarmList(kUniformityAlarmSelection, recipe, FALSE);
    if (!SetUpCommon(std::move(grid), m_pAlarms.get(), 1,
                     options->GetSwitch(CSolarAnalysisDisplayOptions::kContractedMode)))
        return TRUE;
    Broadcast(kUniformityOptionsChanged, 0, 0);
    return TRUE;
}

// Without solar parameters start and end stay as the caller passed them.
bool CAnalysisPropertyPageSolarUniformity::GetRecipeWindow(std::int64_t& start, std::int64_t& end) const
{
    const CSolarAnalysisParameters* recipe = GetRecipeParameters();
    if (recipe == nullptr)
        return false;
    start = recipe->StartTime.GetMilliseconds();
    end = recipe->EndTime.GetMilliseconds();
    return true;
}

void CAnalysisPropertyPageSolarUniformity::SetRecipeWindow(std::int64_t start, std::int64_t end)
{
    if (CSolarAnalysisParameters* recipe = GetRecipeParameters()) {
        recipe->StartTime = CMilliseconds(start);
        recipe->EndTime = CMilliseconds(end);
    }
}

const char* CAnalysisPropertyPageSolarUniformity::ChangeMessageName() const
{
    return kUniformityOptionsChanged;
}

const char* CAnalysisPropertyPageSolarUniformity::ShowMessageName() const
{
    return kShowUniformityOptions;
}

void CAnalysisPropertyPageSolarUniformity::StoreOnOK()
{
    CSolarAnalysisParameters* recipe = GetRecipeParameters();
    if (recipe == nullptr || !m_pAlarms)
        return;
    // OnOK has already read and rounded m_startMs and m_endMs, so the recipe's typed window is
    // replaced by the rounded one.
    static_cast<CSolarAlarmGrid*>(m_pAlarmGrid.get())->StoreAlarms(recipe);
    SetRecipeWindow(m_startMs, m_endMs);
}

void CAnalysisPropertyPageSolarUniformity::OnCompactChanged(bool compact)
{
    // This also runs while the window opens, writing back the value just read. Cancel does not
    // undo a later More/Less click.
    if (CAnalysisDisplayOptions* options = GetAnalysis() != nullptr ? GetAnalysis()->GetDisplayOptions() : nullptr)
        options->SetSwitch(CSolarAnalysisDisplayOptions::kContractedMode, compact ? 1 : 0);
}
