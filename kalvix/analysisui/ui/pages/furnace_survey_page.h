// The furnace survey tab: the survey's page item below a band with the set
// point selector, the length of the selected set point's window, buttons to
// edit and delete set points, and up to three warnings about measurement
// corrections. A survey that cannot be shown gets one explanatory line.
#pragma once

#include "kalvix/analysisui/ui/pages/analysis_view_page.h"

class CFurnaceSurveyAnalysisParameters;
class CVekfile;
class QComboBox;
class QPushButton;

// The ids of the band's controls.
inline constexpr UINT kSurveySetPointSelectorId = 33903;
inline constexpr UINT kSurveyWindowLabelId = 33905;
inline constexpr UINT kSurveyWindowValueId = 33906;
inline constexpr UINT kSurveyDeleteButtonId = 33908;
inline constexpr UINT kSurveyMessageId = 33909;
inline constexpr UINT kSurveyEditButtonId = 33911;
// The help topic of the tab (F1 anywhere on it).
inline constexpr UINT IDD_FURNACE_SURVEY_TAB = 24143;
// The lines shown instead of the survey: no set points; set points but the
// analysis switched off.
inline constexpr UINT IDS_SURVEY_NO_SET_POINTS = 33861;
inline constexpr UINT IDS_SURVEY_SWITCHED_OFF = 33896;

class CAnalysisFurnaceSurveyPage : public CAnalysisViewPage
{
    Q_OBJECT
public:
    explicit CAnalysisFurnaceSurveyPage(CAnalysisView* view);
    ~CAnalysisFurnaceSurveyPage() override;

    // Stores the set; the controls come with the run.
    int SetResultsSet(CResultsSet* set) override;
    // Refused (0) when a run is set; else the controls and the buttons.
    int SetVekfile(CVekfile* run) override;
    void ShowSetPointWindow(int index);

    // --- the band's handlers
    void OnSetPointChanged();
    void OnDeleteSetPoint();
    // Keeps what Edit > Undo needs to bring the set points back as they are.
    void KeepDeletionForUndo(CVekfile& run, const CFurnaceSurveyAnalysisParameters& parameters);
    void OnEditSetPoint();
    // "Analysis View: Edit Furnace Ranges": lParam 1 locks the band.
    LRESULT OnEditFurnaceRanges(LPARAM lParam);

    QComboBox* GetSetPointSelector() const { return m_pSelector; }
    QLabel* GetWindowValue() const { return m_pWindowValue; }
    QPushButton* GetEditButton() const { return m_pEditButton; }
    QPushButton* GetDeleteButton() const { return m_pDeleteButton; }
    QLabel* GetMessageStatic() const { return m_pMessage; }
    const std::vector<QLabel*>& GetWarnings() const { return m_warnings; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int BuildSurveyControls();
    CFurnaceSurveyAnalysisParameters* Parameters() const;
    void EnableBand(bool enabled);
    void AddWarnings();

    QComboBox* m_pSelector = nullptr;
    QLabel* m_pWindowLabel = nullptr;
    QLabel* m_pWindowValue = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pEditButton = nullptr;
    QLabel* m_pMessage = nullptr;
    std::vector<QLabel*> m_warnings;
};
