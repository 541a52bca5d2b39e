/*
 * Shows the alarms of two recipe sets, time-at and maximum/minimum, as one list on one page.
 * FindStored yields a set only if both exist, and the copying steps rely on that.
 * AfterCopyFromStored merges the alarms into m_working, and WriteBack splits them again by kind.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_humidity_page.h"

#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"

namespace recipe_calculate_humidity_page {
constexpr UINT IDS_HUMIDITY_TITLE = 2639;
// The maximum/minimum page uses type code 2 as well, but with instance 0. The instance is what
// keeps the humidity set apart from it.
constexpr int kHumidityTimeAtType = 3;
constexpr int kHumidityMaxMinType = 2;
} // namespace recipe_calculate_humidity_page

CRecipeSetupWizardCalculateHumidityDlg::CRecipeSetupWizardCalculateHumidityDlg(CWizard* wizard, CRecipe* recipe,
                                                                               int probeCount,
                                                                               int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateTimeAtTempDlg(wizard, nullptr, recipe, probeCount, returnedFromCalculation,
                                               {IDD, recipe_calculate_humidity_page::IDS_HUMIDITY_TITLE,
                                                recipe_calculate_humidity_page::kHumidityTimeAtType,
                                                kHumidityInstance, IDC_GRID, 1, 3},
                                               new CHumidityAlarmGrid, false)
{
}

CAnalysisParameters* CRecipeSetupWizardCalculateHumidityDlg::FindValueSet() const
{
    return m_pRecipe != nullptr
               ? m_pRecipe->FindAnalysisParameters(recipe_calculate_humidity_page::kHumidityMaxMinType,
                                                   kHumidityInstance)
               : nullptr;
}

CAnalysisParameters* CRecipeSetupWizardCalculateHumidityDlg::FindStored() const
{
    // Reporting nothing when the value set is absent lets AfterCopyFromStored and WriteBack use
    // FindValueSet without a null test.
    return FindValueSet() != nullptr ? CRecipeSetupWizardCalculateTimeAtTempDlg::FindStored() : nullptr;
}

void CRecipeSetupWizardCalculateHumidityDlg::AfterCopyFromStored(CAnalysisParameters* stored)
{
    // The value alarms first, then the time alarms.
    FindValueSet()->CopyAlarmParametersTo(m_working.get(), TRUE);
    stored->CopyAlarmParametersTo(m_working.get(), FALSE);
}

void CRecipeSetupWizardCalculateHumidityDlg::WriteBack(CAnalysisParameters* stored)
{
    CAnalysisParameters* values = FindValueSet();
    stored->CopyFrom(m_working.get());
    // CopyFrom takes over the whole working copy, so the alarms of the stored set are cleared
    // before the loop hands out the right ones. Both sets must be emptied first, or old alarms
    // would remain beside the new.
    stored->DeleteAlarmParameters();
    values->DeleteAlarmParameters();
    // Walking the list from the front keeps the order within each set. A list of value, time,
    // value leaves two alarms in the value set and one in the time set. Clones are added so that
    // the working copy keeps its own objects.
    for (int i = 0; i < m_working->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = m_working->GetAlarmParameters(i);
        if (alarm == nullptr)
            continue;
        (alarm->IsTimeKind() ? stored : values)->AddAlarmParameters(alarm->Clone());
    }
}

int* CRecipeSetupWizardCalculateHumidityDlg::PerRowFlag() const
{
    return &static_cast<CHumidityAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

int& CRecipeSetupWizardCalculateHumidityDlg::LevelAlarmsFlag() const
{
    // Level alarms and per-row mode are one and the same flag in the grid, so changing either
    // changes both.
    return *PerRowFlag();
}

void CRecipeSetupWizardCalculateHumidityDlg::GiveGridLevelCount(int count)
{
    static_cast<CHumidityAlarmGrid*>(m_grid)->SetLevelCount(count);
}

void CRecipeSetupWizardCalculateHumidityDlg::SetUpLevelGrid()
{
    m_levels->m_bHumidityMode = 1;
    m_levels->m_bShowFlagColumns = 0;
}

void CRecipeSetupWizardCalculateHumidityDlg::ResetDefaultAlarms()
{
    // Two temporary sets supply the defaults for this instance. They are merged in the same order
    // as stored alarms, so a reset list is laid out like a loaded one.
    const CMaximumMinimumAnalysisParameters values(kHumidityInstance);
    const CTimeAtMeasurementAnalysisParameters times(kHumidityInstance);
    values.CopyAlarmParametersTo(m_working.get(), TRUE);
    times.CopyAlarmParametersTo(m_working.get(), FALSE);
}

void CRecipeSetupWizardCalculateHumidityDlg::OnAlarmTypeStored()
{
    // With no level rows the grid is not told about the type change.
    if (GetLevelRowCount() > 0)
        static_cast<CHumidityAlarmGrid*>(m_grid)->OnTypeChoiceChanged(GetLevelRowCount());
}
