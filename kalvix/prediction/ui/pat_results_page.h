// The profile-adjusted temperature wizard's look at its source run before
// the profile is taken from it: the run on the operator results chart and,
// under it, each probe's maximum, mean and minimum. The probe buttons switch
// probes on and off; the profile is the mean of the probes left on. A run
// without usable temperature probes, or whose probes cannot be combined,
// cannot be left forward.
#pragma once

#include "kalvix/workflows/ui/operator_mode_display_results.h"
#include "kalvix/workflows/ui/operator_mode_results_grid.h"

#include <vector>

class CProfileAdjustedTemperatureWizard;
struct CResultsSetOption;

// Column 0 the probe buttons, then maximum, mean and minimum of the run's
// maximum/minimum analysis.
class CProfileAdjustedTemperatureWizardResultsGrid : public COperatorModeWizardResultsGrid
{
    Q_OBJECT

public:
    explicit CProfileAdjustedTemperatureWizardResultsGrid(QWidget* parent = nullptr);

    void SetupColumns() override;
    void FillResults(bool rebuildColumns) override;
    // The results sets the grid shows: the values come from the first
    // option's set. Not owned; without a list the page's own set is read.
    void SetResultsSetOptions(const std::vector<CResultsSetOption>* options) { m_pResultsSetOptions = options; }
    const std::vector<CResultsSetOption>* GetResultsSetOptions() const { return m_pResultsSetOptions; }

private:
    const std::vector<CResultsSetOption>* m_pResultsSetOptions = nullptr;
};

class CProfileAdjustedTemperatureWizardDisplayResults : public COperatorModeWizardDisplayResults
{
    Q_OBJECT

public:
    enum { IDD = 3152 };
    static constexpr UINT kNoUsableProbeMessage = 1744;
    static constexpr UINT kProbesNotCombinedMessage = 1745;
    static constexpr int kPatWizardKind = 16;

    explicit CProfileAdjustedTemperatureWizardDisplayResults(CProfileAdjustedTemperatureWizard* wizard);
    ~CProfileAdjustedTemperatureWizardDisplayResults() override;

    CString GetPageTitle() override;
    int HideHelp() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    // Going forward the run's results sets give way to one maximum/minimum
    // set, calculated before the chart and grid show the run.
    void OnActivatePage(BOOL show, BOOL forward) override;
    int GetWizardKind() const override { return kPatWizardKind; }
    // The wizard's source run: a copy or a file it loaded, never the
    // document's own run.
    CVekfile* GetWizardRun() const override;
    CProfileAdjustedTemperatureWizardResultsGrid* GetResultsGrid() const { return m_pPatGrid; }
    // One option: the maximum/minimum set of kind 0, category 0, shown.
    const std::vector<CResultsSetOption>& GetResultsSetOptions() const { return m_resultsSetOptions; }

private:
    CProfileAdjustedTemperatureWizard* m_pPatWizard;
    CProfileAdjustedTemperatureWizardResultsGrid* m_pPatGrid = nullptr;
    std::vector<CResultsSetOption> m_resultsSetOptions;
};
