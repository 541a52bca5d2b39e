#pragma once
// The two graph pages of the baseline survey: the run with its four
// peak-temperature limit lines over a limits grid, and the run with the
// brazing level line and the time-at-brazing bands over a limits grid in
// time mode. Each works on a copy of the recipe's limits, derived from the
// run when the recipe has none, and writes it back on Next only.

#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/workflows/ui/operator_wizard_graph_results_dlg.h"

class CBaseLineSurveyLimitsGrid;
class CBaseLineSurveyResultsGrid;
class CBaseLineSurveyWizard;
class CCABFurnaceSurveyToleranceCurve;
class CGTempLimits;
class CGTimeLimits;
class QLabel;
class QLineEdit;
class QPushButton;

class CBaseLineSurveyWizardSetupPeakTemp : public COperatorWizardGraphResultsDlg
{
    Q_OBJECT
public:
    enum { IDD = 3171 };
    CBaseLineSurveyWizardSetupPeakTemp(CBaseLineSurveyWizard* wizard, int* wholeRun);
    ~CBaseLineSurveyWizardSetupPeakTemp() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void ShowTemperatureLimits() override;
    bool GetTemperatureLimitsExtent(double& lowest, double& highest) const override;
    int RefreshResultsGrid(int mode) override;

    // The grid told that a limit was typed (row 1..5).
    void OnLimitChanged(int row);
    const CTemperatureLimits& GetPageLimits() const { return m_limits; }
    CBaseLineSurveyLimitsGrid* GetGrid() const { return m_pGrid; }
    CGTempLimits* GetLimitsPlugin() const { return m_pLimitsPlugin; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CBaseLineSurveyWizard* m_pOwner;
    CTemperatureLimits m_limits;
    CBaseLineSurveyLimitsGrid* m_pGrid = nullptr;
    CGTempLimits* m_pLimitsPlugin = nullptr;
};

class CBaseLineSurveyWizardSetupTimeAtBrazing : public COperatorWizardGraphResultsDlg
{
    Q_OBJECT
public:
    enum { IDD = 3172, IDC_BRAZING_LEVEL = 4908, IDC_BRAZING_UNIT = 4907 };
    CBaseLineSurveyWizardSetupTimeAtBrazing(CBaseLineSurveyWizard* wizard, int* wholeRun);
    ~CBaseLineSurveyWizardSetupTimeAtBrazing() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void ShowLevelLines() override;
    void ShowTimeLimits() override;
    int RefreshResultsGrid(int mode) override;

    void OnLimitChanged(int row);
    // The level typed: a number within the product limits in the user's
    // unit (text that is no number counts as 0) recomputes the limits.
    void OnLevelChanged();
    double GetBrazingLevel() const { return m_brazingLevel; }
    const CTimeLimits& GetPageLimits() const { return m_limits; }
    CBaseLineSurveyLimitsGrid* GetGrid() const { return m_pGrid; }
    QLineEdit* GetLevelEdit() const { return m_pLevel; }
    CGTimeLimits* GetLimitsPlugin() const { return m_pLimitsPlugin; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void PlaceBandCentre();

    CBaseLineSurveyWizard* m_pOwner;
    double m_brazingLevel;
    CTimeLimits m_limits;
    CBaseLineSurveyLimitsGrid* m_pGrid = nullptr;
    CGTimeLimits* m_pLimitsPlugin = nullptr;
    QLineEdit* m_pLevel = nullptr;
    QLabel* m_pUnit = nullptr;
};

// A run on the graph with a level line and the three temperatures of a
// brazing tolerance curve (band start, band end, level); below it a results
// grid of the probes at that level. With edit mode 0 the three fields are
// neither checked nor written into the curve.
class CBaseLineSurveyWizardToleranceDlg : public COperatorWizardGraphResultsDlg
{
    Q_OBJECT
public:
    enum { IDC_BAND_START = 4903, IDC_BAND_END = 4904, IDC_LEVEL = 4908, IDC_FIT = 2128 };
    CBaseLineSurveyWizardToleranceDlg(UINT templateId, CWizard* wizard, int* wholeRun);
    ~CBaseLineSurveyWizardToleranceDlg() override;

    void ShowLevelLines() override;
    int RefreshResultsGrid(int mode) override;
    // The chart above the results grid; in edit mode the three fields
    // above the chart, else hidden.
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // Fields changed: a value within the product limits is taken; a new
    // band start or end fits the axes to the curve again.
    void OnFieldChanged(int id);
    // The fit button (edit mode): the run's and the curve's whole extent.
    void OnFit();

    double m_bandStart = 0.0;
    double m_bandEnd = 0.0;
    double m_level = 0.0;
    int m_bEditMode = 1;
    QLineEdit* GetField(int id) const;
    QPushButton* GetFitButton() const { return m_pFit; }
    CBaseLineSurveyResultsGrid* GetGrid() const { return m_pGrid; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The tolerance curve shown when it is a brazing curve (not owned): its
    // temperatures follow the fields.
    CCABFurnaceSurveyToleranceCurve* BrazingCurve() const;
    CBaseLineSurveyResultsGrid* m_pGrid = nullptr;
    QLineEdit* m_pFields[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_pFit = nullptr;
};

// Where the time-at-level bands are centred: the middle of the mean time
// the enabled temperature probes first and last reach the level (ms after
// their start); false when no probe reaches it.
bool BaselineBandCentre(const CVekfile* run, double level, long long& centre);
// A typed level in the user's unit between the product limits (Celsius),
// returned in Celsius; false for empty text or a value out of range.
bool ReadBaselineLevel(const CUnitsFormatter* units, const QString& text, double lowest, double highest,
                       double& celsius);
