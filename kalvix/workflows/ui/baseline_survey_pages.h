#pragma once
// The pages of the baseline survey wizard around its graphs: where the
// baseline comes from (a new survey, a baseline run file, any run file),
// the furnace surveyed, the thermocouple correction factors, the fixed
// logger programming with its summary, and the save page that puts the run
// in a folder named after it inside the furnace's folder.

#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CBaseLineSurveyWizard;
class CBitmap;
class CCommsWizard;
class CFileListBox;
class CGlobalOptions;
class CProcessFile;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class COvenSetupGrid;

// --- page 1 -------------------------------------------------------------------
class CBaseLineSurveyWizardNewBaseline : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 3111,
        IDC_NEW_SURVEY = 4880,
        IDC_BASELINE_FILE = 4882,
        IDC_OTHER_FILE = 4884,
        IDC_FILE_LIST = 4881,
        IDC_BROWSE_BASELINE = 5242,
        IDC_BROWSE_OTHER = 5477,
        IDC_BASELINE_TEXT = 4883,
        IDC_OTHER_TEXT = 4885
    };
    explicit CBaseLineSurveyWizardNewBaseline(CBaseLineSurveyWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    // 0 the process page, 1 the peak-temperature page.
    int GetNextChoice() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // 1 new survey, 2 a baseline run file, 3 any run file.
    void Choose(int choice);
    int GetChoice() const;
    void SetBaselineFile(const CString& path);
    void SetOtherFile(const CString& path);
    const CString& GetBaselineFile() const { return m_strBaselineFile; }
    const CString& GetOtherFile() const { return m_strOtherFile; }
    CFileListBox* GetFileList() const { return m_pList; }

private:
    void UpdateControls();
    void OnSelectionChange();
    void OnBrowseBaseline();
    void OnBrowseOther();
    // A browsed run that opens becomes the choice, shown by its run-file
    // name; false leaves everything as it was.
    bool TakeBrowsedRun(const CString& path, CString& chosen, QLabel* text);

    CBaseLineSurveyWizard* m_pOwner;
    QRadioButton* m_pChoices[3] = {nullptr, nullptr, nullptr};
    CFileListBox* m_pList = nullptr;
    QPushButton* m_pBrowseBaseline = nullptr;
    QPushButton* m_pBrowseOther = nullptr;
    QLabel* m_pBaselineText = nullptr;
    QLabel* m_pOtherText = nullptr;
    CString m_strBaselineFile;
    CString m_strOtherFile;
};

// --- page 2 -------------------------------------------------------------------
class CBaseLineSurveyWizardSetupProcess : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 3112,
        IDC_FURNACE_NAME = 4886,
        IDC_LINE_SPEED = 4885,
        IDC_LINE_SPEED_LABEL = 4887,
        IDC_ZONES = 4884,
        IDC_ADD_ZONE = 1966,
        IDC_DELETE_ZONE = 1965
    };
    explicit CBaseLineSurveyWizardSetupProcess(CBaseLineSurveyWizard* wizard);
    ~CBaseLineSurveyWizardSetupProcess() override;

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void OnAddZone();
    void OnDeleteZone();
    CProcessFile* GetPageProcessFile() const { return m_pProcessFile.get(); }
    COvenSetupGrid* GetZoneGrid() const { return m_pZones; }
    QPushButton* GetDeleteButton() const { return m_pDelete; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillZones();
    void UpdateDeleteButton();

    CBaseLineSurveyWizard* m_pOwner;
    std::unique_ptr<CProcessFile> m_pProcessFile;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pSpeed = nullptr;
    QLabel* m_pSpeedLabel = nullptr;
    COvenSetupGrid* m_pZones = nullptr;
    bool m_bZoneGrid = false;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pDelete = nullptr;
};

// --- page 3 -------------------------------------------------------------------
class CBaseLineSurveyWizardCorrectionFactors : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 3142,
        IDC_APPLY = 4931,
        IDC_DO_NOT_APPLY = 4932,
        IDC_FILE_TEXT = 4933,
        IDC_BROWSE = 5242,
        IDC_NEW_CORRECTION = 1495
    };
    explicit CBaseLineSurveyWizardCorrectionFactors(CBaseLineSurveyWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;

    // A chosen file: kept when it holds thermocouple correction factors.
    bool ChooseFile(const CString& path);
    const CString& GetFile() const { return m_strFile; }

private:
    void OnBrowse();
    // A new set of thermocouple correction factors, made and saved by the
    // calibration offset wizard; the user then chooses it with Browse.
    void OnNewCorrectionFactors();

    CBaseLineSurveyWizard* m_pOwner;
    QRadioButton* m_pApply = nullptr;
    QRadioButton* m_pDoNotApply = nullptr;
    QLabel* m_pFileText = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CString m_strFile;
};

// --- page 7 -------------------------------------------------------------------
// Also the programming page of the baseline-survey operator wizard: the run
// is recorded the way its survey was.
class CBaseLineSurveyResetLoggerProgressDlg : public CResetLoggerProgressDlg
{
    Q_OBJECT
public:
    // options: whose operator-wizard settings give the sample interval.
    CBaseLineSurveyResetLoggerProgressDlg(CCommsWizard* wizard, ICommsLink* comms, const CGlobalOptions* options);
    // Every entry: the logger's longest recording at the survey's interval
    // told to the wizard; going forward the fixed set-up is programmed.
    int OnEnterPage(BOOL forward) override;
    long long GetSampleInterval() const { return m_sampleIntervalMs; }

private:
    CCommsWizard* m_pOwner;
    long long m_sampleIntervalMs;
};

// --- page 8 -------------------------------------------------------------------
class CBaseLineSurveyInformLoggerReset : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 3114,
        IDC_SUMMARY = 4888,
        IDC_PICTURE = 4889,
        IDC_BARRIER = 4890,
        IDC_CLOSE = 1502,
        IDC_TAKE_AWAY = 2172,
        IDC_BLUETOOTH = 1497,
        IDC_BARRIER_BULLET = 2215,
        IDC_CLOSE_BULLET = 2214,
        IDC_TAKE_AWAY_BULLET = 2213,
        IDC_BLUETOOTH_BULLET = 2212
    };
    CBaseLineSurveyInformLoggerReset(CCommsWizard* wizard, ICommsLink* comms, UINT formatId);
    ~CBaseLineSurveyInformLoggerReset() override;

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    UINT GetPictureId() override { return 3117; }
    int HideFinish() override { return 1; }
    int HideBack() override { return 1; }
    // Entered forward: the take-away step (not over Bluetooth, where the
    // last line says the logger may go) and the recording time and interval.
    void OnActivatePage(BOOL activate, BOOL forward) override;
    QString GetSummary() const;

private:
    CCommsWizard* m_pOwner;
    ICommsLink* m_pComms;
    UINT m_nFormatId;
    QLabel* m_pSummary = nullptr;
    QLabel* m_pTakeAway = nullptr;
    QLabel* m_pLastStep = nullptr;
    std::unique_ptr<CBitmap> m_pPicture;
};

// --- page 9 -------------------------------------------------------------------
class CBaseLineSurveyWizardInformDownloadLogger : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3117, IDC_PICTURE = 3628, IDC_COOL_BULLET = 2212, IDC_CONNECT_BULLET = 2213, IDC_CONNECT = 5216 };
    // wizard: the one whose download run is made when the page is left.
    explicit CBaseLineSurveyWizardInformDownloadLogger(CCommsWizard* wizard);
    ~CBaseLineSurveyWizardInformDownloadLogger() override;

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    UINT GetPictureId() override { return 3116; }
    int HideFinish() override { return 1; }
    // Entered forward over Bluetooth the connection line asks for the
    // logger in range; left forward the empty run for the download is made,
    // and without one (no document) the wizard is cancelled.
    void OnActivatePage(BOOL activate, BOOL forward) override;

private:
    CCommsWizard* m_pOwner;
    QLabel* m_pConnect = nullptr;
    std::unique_ptr<CBitmap> m_pPicture;
};

// --- page 13 ------------------------------------------------------------------
class CBaseLineSurveyWizardSave : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3116, IDC_NAME = 2902, IDC_BROWSE = 5242, IDC_PATH = 2977, IDC_NOTES = 1880, IDC_LABEL = 5166 };
    explicit CBaseLineSurveyWizardSave(CBaseLineSurveyWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 0; }
    // Completes the run, makes its folders and writes it; a run that could
    // not be written keeps the user on the page.
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    QLineEdit* GetNameEdit() const { return m_pName; }
    QPlainTextEdit* GetNotesEdit() const { return m_pNotes; }
    const CString& GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder);
    QString GetPathText() const;

    // The folder as shown (fitted to the label's width).
    QString GetShownPathText() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The folder is fitted again to the width the label now has.
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdatePathText();
    void OnBrowse();

    CBaseLineSurveyWizard* m_pOwner;
    QLineEdit* m_pName = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QLabel* m_pPath = nullptr;
    QPlainTextEdit* m_pNotes = nullptr;
    CString m_strName;
    CString m_strFolder;
    CString m_strNotes;
};
