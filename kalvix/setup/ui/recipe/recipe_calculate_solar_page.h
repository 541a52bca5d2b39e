// The recipe wizard's solar page: the fields of the recipe type's solar
// analysis (a temperature value, a temperature band) and its alarms; a
// second instance in uniformity mode edits the two uniformity times of the
// same analysis. The alarm grid gathers the alarms the page's fields ask
// for from the analysis's parts and hands them back on Next.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

#include <cstdint>

class CRecipeSetupWizardCalculateSolarDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 5221,
        IDC_GRID = 5401,
        IDC_FIRST_TIME = 5402,
        IDC_SECOND_TIME = 5405,
        IDC_FIRST_TIME_LABEL = 5403,
        IDC_SECOND_TIME_LABEL = 5404,
        IDC_TIME_UNIT = 5400,
        IDC_VALUE = 5393,
        IDC_VALUE_LABEL = 5392,
        IDC_VALUE_UNIT = 5394,
        IDC_BAND_LOW = 5396,
        IDC_BAND_HIGH = 5398,
        IDC_BAND_LABEL = 5395,
        IDC_BAND_TO_LABEL = 5397,
        IDC_BAND_UNIT = 5399,
    };
    static constexpr UINT IDS_SECOND_TIME_EARLY = 40400;
    static constexpr UINT IDS_UNIFORMITY_TITLE = 1714;

    CRecipeSetupWizardCalculateSolarDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                        int* returnedFromCalculation);

    CString GetPageTitle() override;
    // The fields the page shows for the recipe's type: 1 the uniformity
    // times; bit 4 the value; a low byte above 63 the band, rising from
    // its first temperature with bit 64.
    unsigned GetFeatureMask() const;

    // Set by the wizard on its uniformity instance right after making it.
    int m_bUniformity = 0;

protected:
    BOOL OnInitDialog() override;
    void AfterCopyFromStored(CAnalysisParameters* stored) override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void WriteBack(CAnalysisParameters* stored) override;
    void RefreshControls() override;

private:
    bool ShowsValue() const;
    bool ShowsBand() const;

    std::int64_t m_nFirstTime = 0;
    std::int64_t m_nSecondTime = 0;
    double m_dValue = 0.0;
    double m_dBandLow = 0.0;
    double m_dBandHigh = 0.0;
};
