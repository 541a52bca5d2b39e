// The bake chart set-up wizard: instructions, the cure window drawn on a
// bake chart, the iso-cure temperatures (a range or a list), the target
// points and the file name; Finish writes the bake chart file. It works on
// parameters of its own and changes nothing in the current run.
#pragma once

#include "kalvix/wizard/ui/wizard.h"

#include <memory>

class CBakeChartAnalysisParameters;
class CBakeChartAnalysisDisplayOptions;
class CUnitsFormatter;

class CBakeChartSetupWizardDlg : public CWizard
{
    Q_OBJECT
public:
    enum { IDD = 309 };
    enum { kPageInstructions = 1, kPageCureWindow, kPageTemperatures, kPageTargets, kPageSave };

    explicit CBakeChartSetupWizardDlg(QWidget* parent);
    ~CBakeChartSetupWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    CBakeChartAnalysisParameters* GetParameters() const { return m_parameters.get(); }
    const CUnitsFormatter* GetUnits() const { return m_pUnits; }
    void SetUnits(const CUnitsFormatter* units) { m_pUnits = units; }
    // The parameters back at their defaults for the user's temperature unit.
    void ResetParameters();

    // The current run's bake chart display options for the chart (may be none).
    const CBakeChartAnalysisDisplayOptions* m_pDisplayOptions = nullptr;

private:
    std::unique_ptr<CBakeChartAnalysisParameters> m_parameters;
    const CUnitsFormatter* m_pUnits = nullptr;
};

// The display options of the current run's bake chart analysis (none
// without a run or its bake chart): how the wizards' charts draw.
const CBakeChartAnalysisDisplayOptions* CurrentRunBakeChartDisplayOptions();

// The wizard, modal; its answer.
int RunBakeChartSetupWizardModal(QWidget* parent);
