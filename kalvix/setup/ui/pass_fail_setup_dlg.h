// CPassFailSetupDlg: the pass/fail limits a logger is programmed with, in
// three sections each switched on by its own box and with its own probe
// selection: the product value (cure schedule) limits, the time at up to
// three temperature levels and the maximum temperature. The caller's
// parameters change only on OK. Logger type 24 gets the compact layout: no
// file or import buttons, no probe add and remove buttons.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CAnalysisParameters;
class CBitmap;
class CMaximumMinimumAnalysisParameters;
class CMaximumTemperatureGrid;
class CRecipe;
class COvenPassFailParameters;
class CPassFailLimitsCureScheduleGrid;
class CPassFailLimitsThresholdGrid;
class CProbeButtonBank;
class CTimeAtMeasurementAnalysisParameters;
class CUnitsFormatter;
class CVantrelValueAnalysisParameters;
class QLineEdit;

inline constexpr UINT IDD_PASS_FAIL_SETUP = 3362;

class CPassFailSetupDlg : public CDialog
{
    Q_OBJECT

public:
    enum Section { sectionValue = 0, sectionLevels = 1, sectionMaximum = 2, kSectionCount = 3 };
    static constexpr int IDC_VALUE_ON = 1793;
    static constexpr int IDC_LEVELS_ON = 1792;
    static constexpr int IDC_MAXIMUM_ON = 5253;
    static constexpr int IDC_FOURTH_OPTION = 1822;
    static constexpr int IDC_DESCRIPTION = 5255;
    static constexpr int IDC_LOAD = 5256;
    static constexpr int IDC_SAVE = 5257;
    static constexpr int IDC_IMPORT = 5327;
    static constexpr int IDC_ADD_LEVEL = 1899;
    static constexpr int IDC_REMOVE_LEVEL = 1914;
    static constexpr int IDC_ADD_PROBE_FIRST = 1900;     // one per section
    static constexpr int IDC_REMOVE_PROBE_FIRST = 1915;  // one per section
    static constexpr int kFirstProbeButtonId = 20000;
    static constexpr int kMostProbes = 16;
    static constexpr int kLevelLimit = 3;

    CPassFailSetupDlg(QWidget* parent, COvenPassFailParameters* parameters, int loggerType);
    ~CPassFailSetupDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSectionToggled(int section);
    void OnAddLevel();
    void OnRemoveLevel();
    void OnAddProbe();
    void OnRemoveProbe();
    void OnLoad();
    void OnSave();
    // The limits of a process file: chosen, loaded, and shown in its name.
    void OnImport();
    void ImportFromRecipe(const CRecipe& recipe, const CString& description);
    // A pass/fail set from a process file's recipe: each section on when
    // the recipe has its limits and an alarm that checks them.
    static void MakeFromRecipe(const CRecipe& recipe, COvenPassFailParameters& out);

    // Fills the dialog from the parameters (their recipe gets the sets it
    // lacks) and stores the dialog into them.
    void FillFrom(COvenPassFailParameters& parameters);
    void StoreInto(COvenPassFailParameters& parameters);

    CProbeButtonBank* GetProbeBank(int section) const { return m_banks[section]; }
    CPassFailLimitsCureScheduleGrid* GetCureGrid() const { return m_pCureGrid.get(); }
    CPassFailLimitsThresholdGrid* GetThresholdGrid() const { return m_pThresholdGrid.get(); }
    CMaximumTemperatureGrid* GetMaximumGrid() const { return m_pMaximumGrid.get(); }
    const CTimeAtMeasurementAnalysisParameters& GetLevels() const { return *m_pLevels; }
    int IsCompact() const { return m_nLoggerType == 24; }
    // Whether the customisation shows a feature; the application installs
    // it (none: every feature is shown).
    static void SetFeatureQuery(std::function<bool(int feature)> query);
    // The import from a process file: not in the compact layout, nor while
    // the customisation hides the process set-up.
    bool ShowsImportGroup() const;
    void OnHelp();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildControls();
    void RebuildBanks(int count);
    void AddProbeButton(int section, int index);
    void ApplyProbeSelection(int section);
    void StoreProbeSelection(int section, CAnalysisParameters& set) const;
    void UpdateProbeButtons();
    void UpdateLevelButtons();
    int IsSectionOn(int section) const;
    int SectionHasNoProbe(int section) const;

    COvenPassFailParameters* m_pParameters;
    int m_nLoggerType;
    CUnitsFormatter* m_pFormatter = nullptr;
    std::unique_ptr<CVantrelValueAnalysisParameters> m_pValue;
    std::unique_ptr<CTimeAtMeasurementAnalysisParameters> m_pLevels;
    std::unique_ptr<CMaximumMinimumAnalysisParameters> m_pMaximum;
    std::unique_ptr<CPassFailLimitsCureScheduleGrid> m_pCureGrid;
    std::unique_ptr<CPassFailLimitsThresholdGrid> m_pThresholdGrid;
    std::unique_ptr<CMaximumTemperatureGrid> m_pMaximumGrid;
    CProbeButtonBank* m_banks[kSectionCount] = {nullptr, nullptr, nullptr};
    QWidget* m_sectionBodies[kSectionCount] = {nullptr, nullptr, nullptr};
    QLineEdit* m_pDescription = nullptr;
    std::vector<std::unique_ptr<CBitmap>> m_pictures;
    static std::function<bool(int)>& FeatureQuery();
};

// The dialog on the parameters for a logger type: IDOK when accepted.
int RunPassFailSetupDialog(COvenPassFailParameters& parameters, int loggerType, QWidget* parent);
