#pragma once
// COperatorWizardSelectBaseLineSurvey: the page on which the operator picks
// the baseline survey his run is judged against: every survey run under the
// run-file folder in a list sortable by its columns, the chosen file's path,
// and, unless the folders are fixed, a browse button. Leaving it copies the
// chosen survey into the wizard as its survey template.

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "kalvix/workflows/baseline_survey_list.h"

#include <vector>

class CCommsWizard;
class CGlobalOptions;
class QLabel;
class QPushButton;
class QTreeWidget;

inline constexpr UINT IDD_SELECT_BASELINE_SURVEY = 3124;
inline constexpr int IDC_SURVEY_PATH = 4883;
inline constexpr int IDC_SURVEY_LIST = 2604;
inline constexpr int IDC_SURVEY_BROWSE = 5242;

class COperatorWizardSelectBaseLineSurvey : public CWizardDlgBase
{
    Q_OBJECT

public:
    // options null: the application's.
    COperatorWizardSelectBaseLineSurvey(CCommsWizard* wizard, CGlobalOptions* options = nullptr);

    CString GetPageTitle() override;
    int GetNextChoice() override { return 0; }
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    BOOL OnInitDialog() override;

    // A click on a column title: that column sorts, descending first.
    void OnColumnClick(int column);
    // The chosen file (from the list or browsed).
    CString GetChosenPath() const { return m_strPath; }
    // A file chosen by browsing: refused with message 752 unless it is a
    // survey run.
    bool ChooseFile(const CString& path);
    QTreeWidget* GetList() const { return m_pList; }
    const std::vector<SBaselineSurveyItem>& GetItems() const { return m_items; }

protected:
    // The list's columns follow its width: sized whenever its viewport is
    // resized (first shown, laid out in the wizard, the wizard resized).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The columns share the list's width as the wizard kind gives.
    void SizeColumns();
    int WizardKind() const;
    void FillList();
    void UpdateSelection();
    void ShowPath();
    void OnBrowse();

    CCommsWizard* m_pOwner;
    CGlobalOptions* m_pOptions;
    QLabel* m_pPath = nullptr;
    QTreeWidget* m_pList = nullptr;
    QPushButton* m_pBrowse = nullptr;
    std::vector<SBaselineSurveyItem> m_items;
    CString m_strPath;
    int m_toggles[3] = {0, 0, 0};
};
