// The reflow recipe's key temperatures in one place: the reflow (liquidus)
// temperature, the timed rise between two temperatures and the start of the
// rise to the peak; variant 0 adds a temperature difference, the slope
// level and a two-way choice, variant 1 the line speed. It edits the recipe
// in place; a locked recipe is only shown.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CDataExchange;
class CReflowRecipe;
class QWidget;

// The controls through which a reflow page shows the recipe's limits.
// Without a line speed control the fifth limit, the slope level of the
// recipe's slopes analysis and the two-way choice are exchanged instead.
struct SReflowLimitControls {
    int reflow;
    int limit2;
    int limit3;
    int limit4;
    int limit5;
    int slopeLevel;
    int choice0;
    int choice1;
    int lineSpeed;
};
// Shows or stores the reflow temperature, limits 2 to 4 and the controls
// the ids name. Saving checks every enabled edit against the product limits
// and wants limit 3 above limit 2 (message 33875, focus on limit 3); it
// writes nothing when a check fails.
void ExchangeReflowLimits(QWidget* page, CDataExchange* pDX, CReflowRecipe* recipe, const SReflowLimitControls& ids);

class CReflowAnalysisParametersWizardStage : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 2795,
        IDD_SPEED_STAGE = 3170,
        IDC_REFLOW = 1633,
        IDC_LIMIT2 = 33846,
        IDC_LIMIT3 = 33848,
        IDC_LIMIT4 = 5509,
        IDC_LIMIT5 = 33614,
        IDC_SLOPE_LEVEL = 33617,
        IDC_CHOICE0 = 4874,
        IDC_CHOICE1 = 4875,
        IDC_LINE_SPEED = 1661,
        IDC_SPEED_LABEL = 1835,
        IDC_LOCKED_NOTE = 2697,
    };

    // variant 0 (page 2795) or 1 (page 3170). The recipe is not owned.
    CReflowAnalysisParametersWizardStage(CWizard* wizard, CReflowRecipe* recipe, int variant);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    bool IsEditable() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CReflowRecipe* m_pRecipe;
    int m_nVariant;
};
