#pragma once
// Restricts the runs statistical process control searches (all runs, the
// runs of one process file, the runs of one product) and sets whether the
// trend analysis searches the run files again whenever it is opened. Works
// on the caller's copy of the search; the caller keeps it only on IDOK.

#include "platform/ui/dialog.h"

class CSPCFileSearch;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CAdvancedSPCOptionsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5230, IDC_ALL_RUNS = 4833, IDC_ONE_PROCESS_FILE = 5439, IDC_ONE_PRODUCT = 5440,
           IDC_PROCESS_FILE_NAME = 5078, IDC_CHOOSE_PROCESS_FILE = 650, IDC_PRODUCT_NAME = 5442,
           IDC_CHOOSE_PRODUCT = 5441, IDC_RESEARCH_ON_OPEN = 1792, IDC_HELP_BUTTON = 1465 };

    explicit CAdvancedSPCOptionsDlg(QWidget* parent = nullptr);

    // Set before DoModal, read back after IDOK. The search is not owned and
    // may be null.
    CSPCFileSearch* m_pFileSearch = nullptr;
    int m_bResearchOnOpen = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // What the choose buttons do with the file the user picked: false when
    // it does not load (the loader has said why).
    bool ChooseProcessFile(const CString& path);
    bool ChooseProduct(const CString& path);

private:
    void OnRadio();
    void OnChooseProcessFile();
    void OnChooseProduct();

    QRadioButton* m_allRuns = nullptr;
    QRadioButton* m_oneProcessFile = nullptr;
    QRadioButton* m_oneProduct = nullptr;
    QLabel* m_processFileName = nullptr;
    QLabel* m_productName = nullptr;
    QPushButton* m_chooseProcessFile = nullptr;
    QPushButton* m_chooseProduct = nullptr;
    QCheckBox* m_researchOnOpen = nullptr;
};
