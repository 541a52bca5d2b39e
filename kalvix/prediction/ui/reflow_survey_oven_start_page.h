#pragma once
// The page of a reflow baseline survey that fixes where the survey run's
// time axis starts: at a time, where a temperature is first reached, or at
// a distance along the conveyor (oven and recipe from files only). The
// user types the value, drags the oven-start cursor or has the oven entry
// detected; on Next the choice becomes the oven start of the run's recipe
// and is applied to the run, so that the envelope is measured from it.

#include "kalvix/workflows/ui/operator_wizard_graph_results_dlg.h"

#include <memory>
#include <string>

class CGLineTools;
class CReflowMarquonBaseLineSurveyWizard;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr UINT IDD_REFLOW_SURVEY_OVEN_START = 3298;
inline constexpr int IDC_SURVEY_START_KIND = 1775;
inline constexpr int IDC_SURVEY_START_UNIT = 2712;
inline constexpr int IDC_SURVEY_START_VALUE = 1675;
inline constexpr int IDC_SURVEY_START_DETECT = 2611;

class CReflowMarquonBaseLineSurveySetOvenStart : public COperatorWizardGraphResultsDlg
{
    Q_OBJECT

public:
    // The start kinds, in the order of the combo box.
    enum EStartKind { kStartByTime = 0, kStartByTemperature = 1, kStartByDistance = 2 };

    CReflowMarquonBaseLineSurveySetOvenStart(CReflowMarquonBaseLineSurveyWizard* wizard, int* fullZoomSelector);
    ~CReflowMarquonBaseLineSurveySetOvenStart() override;

    int IsPageComplete(BOOL isCurrent) override;
    int HasNoPicture() override { return 1; }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override;

    void OnStartKindChanged();
    void OnDetectOvenStart();
    // The cursor (or the detection) at a time after the run's first start.
    void ShowCursorTime(long long time);

    int GetStartKind() const;
    int GetStartMode() const { return m_nStartMode; }
    int GetStartType() const { return m_nStartType; }
    long long GetStartTime() const { return m_startTime; }
    CGLineTools* GetCursor() const { return m_pCursor; }
    QComboBox* GetKindCombo() const { return m_pKind; }
    QLineEdit* GetValueEdit() const { return m_pValue; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void AddOvenStartCursor();
    void RemoveOvenStartCursor();
    void StoreOvenStart();
    void LayOutControls();
    // A time after the run's first start as the run shows its times (a
    // clock time in the time-of-day format).
    std::string FormatStartTime(long long time) const;

    CReflowMarquonBaseLineSurveyWizard* m_pOwner;
    QComboBox* m_pKind = nullptr;
    QLabel* m_pUnit = nullptr;
    QLineEdit* m_pValue = nullptr;
    QPushButton* m_pDetect = nullptr;
    CGLineTools* m_pCursor = nullptr;
    long long m_startTime = 0;
    double m_startTemperature = 0.0;
    double m_startDistance = 0.0;
    int m_nStartMode = 3;
    int m_nStartType = 4;
    bool m_bZones = false;
    // Start times are entered as clock times.
    int m_bTimeOfDay = 0;
};
