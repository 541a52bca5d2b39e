// The process set-up wizard: joins an oven, a recipe and a product into a
// process file and saves it. For each of the three the user picks a file or
// creates one on the way with the oven, recipe and product wizards' pages,
// which save what they make. The process file and its parts belong to the
// caller; the wizard changes them in place.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_setup_wizard.h"

#include <memory>

class CProcessFile;
class CProduct;

class CProcessSetupWizardDlg : public CWizard
{
    Q_OBJECT

public:
    enum { IDD = 309, kPageCapacity = 35 };
    enum {
        kInstructionsPage = 1,
        kSelectOvenPage,
        kZonesPage,
        kSaveOvenPage,
        kSelectRecipePage,
        kZoneTemperaturesPage,
        kProfileZonesPage,
        kOvenSettingsPage,
        kOvenStartPage,
        kToleranceCurvePage,
        kToleranceSelectPage,
        kCalculationsPage,
        kMaxMinPage,
        kTimeAtTempPage,
        kRiseFallPage,
        kSlopesPage,
        kPeakDiffPage,
        kSaveRecipePage,
        kSelectProductPage,
        kPicturePage,
        kSelectProbesPage,
        kProbeMapPage,
        kSaveProductPage,
        kSavePage,
        kPasswordPage,
        kFirstFamilyPage,
    };

    // path: the process file's own file (empty for a new one). A process
    // file without a product gets the default product.
    CProcessSetupWizardDlg(QWidget* parent, CProcessFile* processFile, const CString& path,
                           SRecipeWizardServices services);
    ~CProcessSetupWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    CProcessFile* GetProcessFile() const { return m_pProcessFile; }
    // A new product of the installation's kind with the default probes at
    // (0, 0); null without options.
    static std::unique_ptr<CProduct> CreateDefaultProduct();
    int& QuickSetupChoice() { return m_nQuickSetup; }
    int GetProductFamily() const { return m_nProductFamily; }
    int IsExistingFile() const { return m_bExistingFile; }
    const CString& GetProcessFolder() const { return m_strFolder; }
    int GetAreaPage() const { return m_nAreaPage; }
    int GetMimicsPage() const { return m_nMimicsPage; }
    int GetHumidityPage() const { return m_nHumidityPage; }
    int GetRampUpPage() const { return m_nRampUpPage; }
    int GetTempDiffPage() const { return m_nTempDiffPage; }
    int GetRisingTempPage() const { return m_nRisingTempPage; }
    bool HasBakeChartPages() const { return m_bBakeChartPages; }

private:
    int AddWizardPage(CWizardDlgBase* page, UINT templateId);
    int DefaultProbeCount() const;
    int AddPendingPage(UINT templateId, UINT titleId, bool calculation);
    void AddFamilyPages();
    std::vector<int> CalculationSuccessors() const;

    std::unique_ptr<CProcessFile> m_ownFile;
    CProcessFile* m_pProcessFile;
    SRecipeWizardServices m_services;
    CString m_strFolder;
    CString m_strFileName;
    int m_bExistingFile = 0;
    int m_nReturnedFromCalculation = 0;
    int m_nRebuildCalculations = 1;
    int m_nQuickSetup = 0;
    int m_nProductFamily = 0;
    int m_nAreaPage = 0;
    int m_nMimicsPage = 0;
    int m_nHumidityPage = 0;
    int m_nRampUpPage = 0;
    int m_nTempDiffPage = 0;
    int m_nRisingTempPage = 0;
    bool m_bBakeChartPages = false;
    bool m_bCookPage = false;
    std::vector<int> m_calculatePages;
};
