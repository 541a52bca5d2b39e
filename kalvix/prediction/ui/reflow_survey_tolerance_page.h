#pragma once
// The page of a reflow baseline survey on which the user shapes the
// survey's envelope: the survey run's traces with the tolerance curve built
// around them, trimmed at its start and end (typed times or the two ends of
// the range marker) and its inner and outer band widened or narrowed in
// steps of one shown degree. Editing a stored survey, the band widths kept
// with the recipe are typed and the envelope goes back to the recipe.

#include "kalvix/workflows/ui/operator_wizard_graph_results_dlg.h"

#include <memory>

class CGToleranceCurveRange;
struct SToleranceCurvePointMovedEvent;
class CReflowMarquonBaseLineSurveyWizard;
class CToleranceCurveAdditionalParameters;
class QLabel;
class QLineEdit;

inline constexpr UINT IDD_REFLOW_SURVEY_TOLERANCE = 3244;
inline constexpr int IDC_SURVEY_TRIM_START = 5134;
inline constexpr int IDC_SURVEY_TRIM_END = 5135;
inline constexpr int IDC_SURVEY_INNER_STEP = 1680;
inline constexpr int IDC_SURVEY_OUTER_STEP = 1679;
inline constexpr int IDC_SURVEY_INNER_LABEL = 5150;
inline constexpr int IDC_SURVEY_OUTER_LABEL = 5151;
inline constexpr int IDC_SURVEY_INNER_VALUE = 5233;
inline constexpr int IDC_SURVEY_OUTER_VALUE = 5234;
inline constexpr int IDC_SURVEY_EDIT_OUTER = 5184;
inline constexpr int IDC_SURVEY_EDIT_INNER = 5161;
inline constexpr int IDC_SURVEY_EDIT_OUTER_STEP = 1681;
inline constexpr int IDC_SURVEY_EDIT_INNER_STEP = 1682;
inline constexpr int IDC_SURVEY_EDIT_OUTER_UNIT = 5185;
inline constexpr int IDC_SURVEY_EDIT_INNER_UNIT = 5186;
inline constexpr int IDC_SURVEY_SHOW_ANALYSIS = 5191;
inline constexpr int IDC_SURVEY_CURVE_ZONES = 5447;
inline constexpr int IDC_SURVEY_ANALYSIS_ZONES = 5448;
inline constexpr int IDC_SURVEY_TRIM_PICTURE = 4889;
inline constexpr int IDC_SURVEY_BAND_PICTURE = 5154;
inline constexpr int IDC_SURVEY_ZONES_PICTURE = 3628;

class CReflowMarquonBaseLineSurveyEditTolerance : public COperatorWizardGraphResultsDlg
{
    Q_OBJECT

public:
    // fullZoomSelector: the wizard's results selection (null in edit mode).
    CReflowMarquonBaseLineSurveyEditTolerance(CReflowMarquonBaseLineSurveyWizard* wizard, int* fullZoomSelector,
                                              CToleranceCurveAdditionalParameters* bands);
    ~CReflowMarquonBaseLineSurveyEditTolerance() override;

    int IsPageComplete(BOOL isCurrent) override;
    int HasNoPicture() override { return 1; }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return m_bEditMode ? 0 : 1; }
    int OnHelp() override;

    // The envelope kept from start to end (ms after the curve's first start).
    void UpdateTimeWindow();
    void Trim(double start, double end, bool startMoved, bool updateText);
    void OnStartTimeChanged();
    void OnEndTimeChanged();
    // A drag of the range marker's start (left) or end ended.
    void OnRangeChanged(double start, double end, bool left);
    // One step of the outer or the inner band.
    void StepBand(bool outer, bool up);
    // One step of a band typed in edit mode.
    void StepBandEdit(int editId, bool up);
    // The envelope's widths zone by zone (button 5447): on OK (or at the
    // dialog's Apply) the envelope is re-shaped from them within its time
    // window; cancelled, widths and envelope are restored.
    void OnCurveZoneBands();
    // The envelope re-shaped from the per-zone widths; 1.
    int OnCreateAdvancedTolCurve();
    // A point of the envelope dragged on the chart.
    void OnCurveEdited(const SToleranceCurvePointMovedEvent& event);
    // Editing a stored survey: the analysis's widths zone by zone (button
    // 5448); the band edits then show uniform widths, or are disabled.
    void OnAnalysisZoneBands();
    void ShowUniformBands();

    bool IsEditMode() const { return m_bEditMode; }
    double GetTrimStart() const { return m_start; }
    double GetTrimEnd() const { return m_end; }
    double GetShownInnerBand() const { return m_newInnerBand; }
    double GetShownOuterBand() const { return m_newOuterBand; }
    CGToleranceCurveRange* GetRangePlugin() const { return m_pRange.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void LayOutControls();
    void ShowBandValues();
    void FillZoneBands();
    void RefreshCurve();
    QString FormatTrimTime(double time) const;
    bool ReadTrimTime(int editId, double& time) const;

    CReflowMarquonBaseLineSurveyWizard* m_pOwner;
    CToleranceCurveAdditionalParameters* m_pBands;
    std::unique_ptr<CGToleranceCurveRange> m_pRange;
    bool m_bEditMode = false;
    bool m_bTextUpdate = true;
    bool m_bRangeEdited = false;
    double m_start;
    double m_end;
    double m_newInnerBand = 0.0;
    double m_newOuterBand = 0.0;
    double m_editInnerBand = 0.0;
    double m_editOuterBand = 0.0;
    int m_nZones = 0;
    bool m_bZones = false;
};
