// The process limits wizard: the reflow process window (slopes, ramp, soak,
// a slope above a temperature, peak range, liquidus and time above it, a
// second level and the line speed) edited on one page and saved as a
// process-limits file in the tolerance-curve folder on the next. The wizard
// owns the record it edits.
#pragma once

#include "kalvix/setup/ui/setup_save_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CRecipePredictionProcessLimits;
class CUnitsFormatter;

class CProcessLimitsWizard : public CWizard
{
    Q_OBJECT

public:
    enum { IDD = 309, kPageCapacity = 20, kSetupPage = 1, kSavePage = 2 };

    // limits null: a new set with the record's defaults. path: the file the
    // limits were read from (empty for a new set).
    CProcessLimitsWizard(QWidget* parent, CUnitsFormatter* formatter,
                         std::unique_ptr<CRecipePredictionProcessLimits> limits, const CString& path);
    ~CProcessLimitsWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    CRecipePredictionProcessLimits* GetLimits() const { return m_limits.get(); }
    // Ends in a backslash.
    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetFileName() const { return m_strFileName; }
    int IsEditingExisting() const { return m_bEditingExisting; }

private:
    CUnitsFormatter* m_formatter;
    std::unique_ptr<CRecipePredictionProcessLimits> m_limits;
    CString m_strFileName;
    CString m_strFolder;
    int m_bEditingExisting = 0;
};

class CProcessLimitsWizardSetupDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 3336,
        IDC_CHECK_SLOPES = 1032,
        IDC_CHECK_SECOND_SLOPE = 1102,
        IDC_CHECK_RAMP = 1000,
        IDC_CHECK_SOAK = 1013,
        IDC_CHECK_HIGH_SLOPE = 1027,
        IDC_CHECK_TARGET_PEAK = 1063,
        IDC_CHECK_TARGET_TAL = 1060,
        IDC_CHECK_SECOND_LEVEL = 1090,
        IDC_CHECK_SPEED_RANGE = 1078,
        IDC_RISING = 1100,
        IDC_FALLING = 1107,
        IDC_SECOND_RISING = 1103,
        IDC_RAMP_START = 1001,
        IDC_RAMP_END = 1005,
        IDC_RAMP_SLOPE = 1011,
        IDC_SOAK_START = 1015,
        IDC_SOAK_END = 1018,
        IDC_SOAK_SHORTEST = 1021,
        IDC_SOAK_LONGEST = 1024,
        IDC_HIGH_TEMPERATURE = 1029,
        IDC_HIGH_SLOPE = 1038,
        IDC_PEAK_LOWEST = 1042,
        IDC_PEAK_HIGHEST = 1045,
        IDC_PEAK_TARGET = 1064,
        IDC_LIQUIDUS = 1074,
        IDC_TAL_SHORTEST = 1048,
        IDC_TAL_LONGEST = 1050,
        IDC_TAL_TARGET = 1061,
        IDC_LEVEL_TEMPERATURE = 1091,
        IDC_LEVEL_SHORTEST = 1094,
        IDC_LEVEL_LONGEST = 1096,
        IDC_SPEED_FIXED = 3615,
        IDC_SPEED_LOWEST = 1080,
        IDC_SPEED_HIGHEST = 1115,
        IDC_SPEED_FIXED_LABEL = 1117,
        IDC_SPEED_RANGE_LABEL = 1089,
        IDC_SPEED_TO_LABEL = 1113,
        IDC_SPEED_UNIT = 1081,
        IDC_SPEED_HIGHEST_UNIT = 1116,
    };
    static constexpr double kLowestLineSpeed = 0.001666;
    static constexpr double kHighestLineSpeed = 0.083333;

    // The formatter and the wizard's record are not owned; the page works on
    // a copy that reaches the record when the page is left forward.
    CProcessLimitsWizardSetupDlg(CWizard* wizard, CUnitsFormatter* formatter, CRecipePredictionProcessLimits* limits,
                                 int editingExisting);
    ~CProcessLimitsWizardSetupDlg() override;

    CString GetPageTitle() override;
    int HasNoPicture() override { return 1; }
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    // The check boxes' rules, as a click runs them.
    void OnCheckClicked(int checkId);
    // The ramp end and the soak start are one temperature on screen.
    void OnRampEndLeft();
    void OnSoakStartLeft();
    const CRecipePredictionProcessLimits& GetWorkingCopy() const { return *m_working; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUnitLabels();
    void UpdateLineSpeedControls();
    bool IsChecked(int id) const;
    void ExchangeSlope(CDataExchange* pDX, int id, double& slope, double minimum, double maximum);

    CUnitsFormatter* m_formatter;
    CRecipePredictionProcessLimits* m_target;
    std::unique_ptr<CRecipePredictionProcessLimits> m_working;
    int m_bEditingExisting;
    double m_lowestTemperature = -273.0;
    double m_highestTemperature = 2000.0;
    std::int64_t m_shortestTime = 0;
    std::int64_t m_longestTime = 7LL * 24 * 3600 * 1000;
    double m_highestSlope = 2.0;
    double m_lowestSlope = -2.0;
    int m_nSlopeDecimals = 2;
};

// Names the file; saving over the file being edited asks nothing. A failed
// save keeps the page.
class CProcessLimitsWizardSaveDlg : public CSetupSavePage
{
    Q_OBJECT

public:
    enum { IDD = 3337, IDC_FOLDER = 2977, IDC_FILE_LIST = 2997, IDC_TITLE = 2902 };

    // folder ends in a separator.
    CProcessLimitsWizardSaveDlg(CProcessLimitsWizard* wizard, const CString& fileName, const CString& folder,
                                int editingExisting);
    ~CProcessLimitsWizardSaveDlg() override;

    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    BOOL OnInitDialog() override;
    bool HasDocument() const override;
    bool IsLocked() const override { return false; }
    CString GetComments() const override { return CString(); }
    void SetComments(const CString&) override {}
    void SetPassword(const CString&) override {}
    CString DefaultTitle() const override { return CString(); }
    CString FileExtension() const override;
    SSaveListedFolder ListedFolder(const CGlobalOptions& options) const override;
    SSavePrompt Prompt(const IAppServices* app) const override;
    bool MayReplace(const CString& path) override;
    int WriteDocument(const CString& path, const CString& fileName) override;

private:
    CRecipePredictionProcessLimits* Limits() const;

    CProcessLimitsWizard* m_pLimitsWizard;
    int m_bEditingExisting;
};
