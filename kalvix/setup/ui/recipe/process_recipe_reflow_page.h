// The reflow page of the process sheet: a reflow recipe's reflow
// temperature, the four further limits of its reflow block, its two-way
// choice and the level temperature of its slope analysis.
#pragma once

#include "platform/ui/property_sheet.h"

class CPSheetProcess;
class CReflowRecipe;

class CPPageProcessRecipeReflowDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum {
        IDD = 257,
        IDC_REFLOW = 2950,
        IDC_LIMIT2 = 33846,
        IDC_LIMIT3 = 33848,
        IDC_LIMIT4 = 5509,
        IDC_LIMIT5 = 33614,
        IDC_SLOPE_LEVEL = 33617,
        IDC_CHOICE0 = 4874,
        IDC_CHOICE1 = 4875,
        IDC_NOT_EDITABLE = 2690,
    };
    static constexpr UINT IDS_LIMITS_REVERSED = 33875;
    static constexpr UINT IDS_NOT_EDITABLE = 38701;

    CPPageProcessRecipeReflowDlg(CPSheetProcess* sheet, BOOL recipePassword);
    ~CPPageProcessRecipeReflowDlg() override;

    bool IsEditable() const { return m_bEditable; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CReflowRecipe* Recipe() const;

    CPSheetProcess* m_pSheet;
    BOOL m_bRecipePassword;
    bool m_bEditable = true;
};
