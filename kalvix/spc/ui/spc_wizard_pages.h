// The pages of the SPC wizard: the runs (a search over a folder and a
// period), the result followed, and its limits.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CSPCWizard;
class QComboBox;
class QLineEdit;
class QListWidget;

inline constexpr int IDC_SPC_FOLDER = 1201;
inline constexpr int IDC_SPC_SUBFOLDERS = 1202;
inline constexpr int IDC_SPC_ALL_DATES = 1203;
inline constexpr int IDC_SPC_LAST_PERIOD = 1204;
inline constexpr int IDC_SPC_PERIOD_COUNT = 1205;
inline constexpr int IDC_SPC_PERIOD_UNIT = 1206;
inline constexpr int IDC_SPC_SEARCH = 1207;
inline constexpr int IDC_SPC_RUN_LIST = 1208;
inline constexpr int IDC_SPC_SELECTION = 1209;
inline constexpr int IDC_SPC_LIMIT_FIRST = 1210;   // five edits, outer upper to outer lower
inline constexpr int IDC_SPC_ONE_SET = 1215;

class CSPCWizardPage : public CWizardDlgBase
{
    Q_OBJECT

public:
    CSPCWizardPage(UINT templateId, const char* title, CSPCWizard* wizard);
    CString GetPageTitle() override { return m_title; }

protected:
    CSPCWizard* m_pSpc;

private:
    CString m_title;
};

class CSPCWizFileSelectionDlg : public CSPCWizardPage
{
    Q_OBJECT

public:
    explicit CSPCWizFileSelectionDlg(CSPCWizard* wizard);
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // Reads the criteria, searches and lists the runs found; their number.
    int Search();

private:
    QLineEdit* m_folder;
    QLineEdit* m_count;
    QComboBox* m_unit;
    QListWidget* m_list;
};

class CSPCWizSelectAnalysis : public CSPCWizardPage
{
    Q_OBJECT

public:
    explicit CSPCWizSelectAnalysis(CSPCWizard* wizard);
    void OnActivatePage(BOOL activate, BOOL forward) override;

private:
    QComboBox* m_selection;
};

class CSPCWizSelectLimits : public CSPCWizardPage
{
    Q_OBJECT

public:
    explicit CSPCWizSelectLimits(CSPCWizard* wizard);
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // The limits proposed for the selection: its fixed ones, else limits
    // around the mean of the sample run's probe values. False without.
    static bool ProposeLimits(int selectionId, const std::vector<double>& values, double limits[5]);
    // Editing the result and limits of a trend whose result stays.
    bool KeepsExistingLimits() const;

private:
    QLineEdit* m_edits[5];
};
