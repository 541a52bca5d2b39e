// The recipe wizard's oven start page: how a recorded run finds the moment
// the product entered the oven (a temperature reached, a distance or time
// given directly, or one of the modes that carry no value). It edits the
// recipe's oven start in place; a locked recipe is shown read-only.
#pragma once

#include "kalvix/setup/ui/recipe/oven_start_controls.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CRecipe;
class QComboBox;

class CRecipeSetupWizardOvenStartDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 690,
        IDC_MODE = COvenStartControls::IDC_MODE,
        IDC_KIND = COvenStartControls::IDC_KIND,
        IDC_VALUE = COvenStartControls::IDC_VALUE,
        IDC_VALUE_CAPTION = COvenStartControls::IDC_VALUE_CAPTION,
        IDC_VALUE_UNIT = COvenStartControls::IDC_VALUE_UNIT,
        IDC_VALUE_NOTE = COvenStartControls::IDC_VALUE_NOTE,
        IDC_INTRO = 2161,
        IDC_LOCKED_NOTE = 2697,
    };

    // reflow: the installation makes reflow ovens (the trigger modes 0 and 1
    // are not offered). The recipe is not owned.
    CRecipeSetupWizardOvenStartDlg(CWizard* wizard, CRecipe* recipe, int reflow);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    void OnModeChanged();
    void OnKindChanged();
    bool IsEditable() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* m_pRecipe;
    int m_bReflow;
    QComboBox* m_mode = nullptr;
    QComboBox* m_kind = nullptr;
    std::unique_ptr<COvenStartControls> m_start;
};
