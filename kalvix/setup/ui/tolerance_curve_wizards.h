// The tolerance-curve wizards of the processes: furnace (and every family
// without its own), oven with its cure schedule, food with its F0 values,
// the kiln's ideal curve with its quartz-inversion band, and the reflow
// wizard's place. Each declares its pages and builds its curve from the
// shared choices; InstallToleranceCurveWizards registers their factory.
#pragma once

#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"

#include <memory>
#include <string>

class CCureSchedule;
class CF0AnalysisParameters;
class CProcessFile;
class CQIAnalysisParameters;
class CTargetProfileEditParameters;
class CVantrelValueAnalysisParameters;

// Registers the process wizards' factory (start-up and tests).
void InstallToleranceCurveWizards();
// The wizard of the product family on a curve loaded from a file (null: a
// new curve), shown modally; its result.
int RunToleranceCurveWizard(int productFamily, std::unique_ptr<CToleranceCurve> curve, QWidget* parent);

// A new process file with a new oven; the run the curve comes from gives
// none to a curve made from band values or a file.
CProcessFile* MakeDefaultCurveProcessFile();
// A copy of the run's process file without tolerance curves; null without one.
CProcessFile* CopyProcessFileWithoutCurves(const CVekfile& run);

// Reflow curves: from a run, a pasted specification window, band values
// or a file; the liquidus is kept in the reflow region of a target profile.
// Pages for a new curve: 1 method, 2 file, 3 run, 4 usage, 5 liquidus,
// 6 bands, 7 edit, 8 specification, 9 save; for a curve being edited:
// 1 edit, 2 specification, 3 save (a specification curve opens on 2).
class CReflowToleranceCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    static constexpr double kDefaultLiquidus = 183.0;
    static constexpr double kShapeStart = 20.0;
    static constexpr double kShapePeak = 250.0;

    CReflowToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);
    ~CReflowToleranceCurveWizard() override;
    int CreatePages() override;
    int DefineSequence() override;
    int BuildToleranceCurve() override;
    // The liquidus of the target profile's reflow region (0 without one).
    void SetLiquidusTemperature(const CDegreesC& temperature) override;
    CDegreesC GetLiquidusTemperature() const override;
    // The stored choices, the liquidus among them; a specification curve
    // is edited as one.
    int ApplyAdditionalParameters(CToleranceCurve* curve) override;
    CTargetProfileEditParameters* GetTargetProfile() const { return m_pTargetProfile.get(); }

private:
    std::unique_ptr<CTargetProfileEditParameters> m_pTargetProfile;
};

// Furnace curves: a 3-hour default shape to 1000 degrees C, edited on the
// reflow edit page without its liquidus line; the liquidus is kept in the
// reflow region of a target profile as the reflow wizard keeps it.
class CFurnaceToleranceCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    static constexpr __int64 kFurnaceDuration = 10800000;
    CFurnaceToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);
    ~CFurnaceToleranceCurveWizard() override;
    int CreatePages() override;
    int DefineSequence() override;
    int BuildToleranceCurve() override;
    // The liquidus of the target profile's reflow region (0 without one).
    void SetLiquidusTemperature(const CDegreesC& temperature) override;
    CDegreesC GetLiquidusTemperature() const override;
    CTargetProfileEditParameters* GetTargetProfile() const { return m_pTargetProfile.get(); }

private:
    std::unique_ptr<CTargetProfileEditParameters> m_pTargetProfile;
};

class COvenToleranceCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    static constexpr __int64 kOvenDuration = 900000;
    COvenToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);
    ~COvenToleranceCurveWizard() override;
    int CreatePages() override;
    int DefineSequence() override;
    int BuildToleranceCurve() override;
    CVantrelValueAnalysisParameters* GetValueParameters() const { return m_pValueParameters.get(); }
    // One cure schedule with the defaults of the display unit.
    std::unique_ptr<CVantrelValueAnalysisParameters> CreateDefaultValueParameters() const;

private:
    std::unique_ptr<CVantrelValueAnalysisParameters> m_pValueParameters;
};

class CFoodToleranceCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    static constexpr __int64 kFoodDuration = 1800000;
    CFoodToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);
    ~CFoodToleranceCurveWizard() override;
    int CreatePages() override;
    int DefineSequence() override;
    int BuildToleranceCurve() override;
    CF0AnalysisParameters* GetF0Parameters() const { return m_pF0Parameters.get(); }
    std::unique_ptr<CF0AnalysisParameters> CreateDefaultF0Parameters() const;

private:
    std::unique_ptr<CF0AnalysisParameters> m_pF0Parameters;
};

// A kiln's ideal curve: 20 hours to 900 degrees C by default, no band.
class CKilnIdealCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    static constexpr __int64 kKilnDuration = 72000000;
    CKilnIdealCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);
    ~CKilnIdealCurveWizard() override;
    int CreatePages() override;
    int DefineSequence() override;
    int BuildToleranceCurve() override;
    CQIAnalysisParameters* GetQIParameters() const { return m_pQIParameters.get(); }
    int GetFromOvenSettings() const { return m_bFromOvenSettings; }
    void SetFromOvenSettings(int on) { m_bFromOvenSettings = on; }

private:
    std::unique_ptr<CQIAnalysisParameters> m_pQIParameters;
    int m_bFromOvenSettings = 0;
};

// --- the process edit and save pages ---

// The oven's curve with the times its traces spend at the cure
// temperatures and their product value, and the one cure schedule.
class COvenToleranceCurveWizardEdit : public CToleranceCurveWizardEdit
{
    Q_OBJECT
public:
    enum { IDD = 3042, IDC_CURE_GRID = 4646 };

    COvenToleranceCurveWizardEdit(CToleranceCurveWizard* wizard, CVantrelValueAnalysisParameters* parameters);
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnCurveChanged() override;
    // The schedule after the user changed the cell of a column: cure
    // temperatures stay falling from point 3 to 1 by a step, times rising
    // by 1 s, the limits around them (10 steps apart).
    static void ApplyCureScheduleChange(CCureSchedule& schedule, int column, double step);
    CGXGrid* GetCureGrid() const { return m_pCureGrid; }
    void OnCureScheduleChanged(int row, int column);
    void FillCureScheduleRow();
    // The headers over the cure points and limits (temperatures in the unit).
    void FillCureScheduleHeaders(const std::string& unit);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadCureSchedule();
    CVantrelValueAnalysisParameters* m_pParameters;
    CGXGrid* m_pCureGrid = nullptr;
    int m_bFilling = 0;
};

class COvenToleranceCurveWizardSave : public CToleranceCurveWizardSave
{
    Q_OBJECT
public:
    using CToleranceCurveWizardSave::CToleranceCurveWizardSave;
    int IsPageComplete(BOOL isCurrent) override;
};

// The food curve with its F0 lethality values (the first set) and the F0
// reached along each trace.
class CFoodToleranceCurveWizardEdit : public CToleranceCurveWizardEdit
{
    Q_OBJECT
public:
    enum { IDD = 3055, IDC_REFERENCE = 33537, IDC_Z_VALUE = 33538, IDC_LETHALITY_TIME = 33539,
           IDC_LETHALITY_TITLE = 5608 };
    static constexpr double kLowestReference = -200.0;
    static constexpr double kHighestReference = 1370.0;
    static constexpr double kLowestZ = 0.1;
    static constexpr double kHighestZ = 1370.0;
    static constexpr __int64 kShortestLethality = 1000;
    static constexpr __int64 kLongestLethality = 6000000;

    CFoodToleranceCurveWizardEdit(CToleranceCurveWizard* wizard, CF0AnalysisParameters* parameters);
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnCurveChanged() override;
    // A field typed into: the value is stored only when it reads and lies
    // in its range.
    void OnFieldEdited(int id);
    CString GetLethalityTitle() const { return GetDlgItemText(IDC_LETHALITY_TITLE); }
    CString GetAnalysisName() const { return m_strAnalysisName; }
    CString GetF0ColumnHeader() const { return m_strF0Header; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateF0();
    CF0AnalysisParameters* m_pParameters;
    CString m_strAnalysisName;
    CString m_strF0Header;
};

class CFoodToleranceCurveWizardSave : public CToleranceCurveWizardSave
{
    Q_OBJECT
public:
    using CToleranceCurveWizardSave::CToleranceCurveWizardSave;
    int IsPageComplete(BOOL isCurrent) override;
};

// The kiln's run usage: the ideal from the oven's zone settings or from one
// probe of the run.
class CKilnIdealCurveWizardSelectVekfileUsage : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3079, IDC_FROM_OVEN = 4788, IDC_FROM_PROBE = 2849, IDC_PROBE_COMBO = 33997, IDC_PREVIEW = 2848 };
    explicit CKilnIdealCurveWizardSelectVekfileUsage(CKilnIdealCurveWizard* wizard);
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnSourceRadio();
    CSimpleGraphView* GetPreview() const { return m_pPreview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CKilnIdealCurveWizard* m_pKilnWizard;
    CSimpleGraphView* m_pPreview = nullptr;
};

// The kiln's band page: no band, one band or two.
class CKilnIdealCurveWizardSelectBandError : public CToleranceCurveWizardSelectBandError
{
    Q_OBJECT
public:
    enum { IDD_KILN = 3080, IDC_NO_BAND_KILN = 4789 };
    explicit CKilnIdealCurveWizardSelectBandError(CToleranceCurveWizard* wizard);
    int GetNextChoice() override { return 0; }
    void OnActivatePage(BOOL show, BOOL forward) override;
};

// The kiln's curve with the quartz-inversion band: the upper offset typed
// is copied into the lower one.
class CKilnIdealCurveWizardEdit : public CToleranceCurveWizardEdit
{
    Q_OBJECT
public:
    enum { IDD = 3083, IDC_QI_UPPER = 4793, IDC_QI_LOWER = 4794, IDC_QI_UPPER_TEXT = 4742,
           IDC_QI_LOWER_TEXT = 4743, IDC_QI_RESULTS = 590, IDC_MOUSE_TIME = 4795, IDC_MOUSE_TEMPERATURE = 1954,
           IDC_REFRESH = 1749, IDC_QI_UPPER_UNIT = 4791, IDC_QI_LOWER_UNIT = 4790, IDC_QI_NOTE = 4792 };
    CKilnIdealCurveWizardEdit(CKilnIdealCurveWizard* wizard, CQIAnalysisParameters* parameters);
    void OnActivatePage(BOOL show, BOOL forward) override;
    // A dragged point or reset bands: the chart and the quartz-inversion
    // figures follow the curve.
    void OnCurveChanged() override;
    // The time and temperature under the mouse (chart pixels) in the two
    // read-out labels.
    void ShowMousePosition(long x, long y);
    void OnUpperOffsetEdited();
    void OnLowerOffsetEdited();
    // The curve's passage through the quartz inversion: the heating (cell
    // 1,1) and cooling index (cell 1,2) of its first trace.
    void UpdateQIResults();
    CGXGrid* GetResultsGrid() const { return m_pResults; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CQIAnalysisParameters* m_pParameters;
    CGXGrid* m_pResults = nullptr;
    int m_bExchanging = 0;
};

class CKilnIdealCurveWizardSave : public CToleranceCurveWizardSave
{
    Q_OBJECT
public:
    CKilnIdealCurveWizardSave(CKilnIdealCurveWizard* wizard);
    int IsPageComplete(BOOL isCurrent) override;

private:
    CKilnIdealCurveWizard* m_pKilnWizard;
};
