#pragma once
// The import from the clipboard: four pages (copy, paste and preview, the
// run's interval, start, unit and probe names, then create a new run or
// merge into one). Finish builds the run from the pasted table and either
// leaves it as a new run for the document or merges its probes into the
// open run or into a run file.

#include "kalvix/dialogs/import/clipboard_measurements.h"
#include "kalvix/dialogs/import/paste_run_builder.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CGXGrid;
class CUnitsFormatter;
class CVekfile;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;

inline constexpr UINT IDD_CLIPBOARD_IMPORT_WIZARD = 309;

// The clipboard of the window system as the parser's text source.
class CQtClipboardText : public IClipboardTextSource
{
public:
    bool Open() override;
    bool GetText(std::string& text) override;
    void Close() override {}
};

class CImportFromClipBoardWz;

class CImportFromClipBoardCopyWz : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3213 };
    explicit CImportFromClipBoardCopyWz(CWizard* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
};

class CImportFromClipBoardPasteWz : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3212, IDC_GRID = 590, IDC_STATUS = 5096, IDC_SUMMARY = 5088, IDC_PASTE = 5087 };
    static constexpr int kPreviewRows = 9;
    explicit CImportFromClipBoardPasteWz(CImportFromClipBoardWz* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;

    // Parses the clipboard (or the wizard's text source) and fills the
    // preview; the page is complete when a table came of it.
    void Paste();
    CGXGrid* GetGrid() const { return m_grid; }
    bool IsGridShown() const;
    CString GetStatusText() const;
    CString GetSummaryText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fail(UINT messageId);
    // The clipboard's text read as the program's own exported table: true
    // with the parser's cells and the import's interval and names set.
    bool ReadProgramTable(CImportClipBoardMeasurements& parser, const CUnitsFormatter& units);
    CImportFromClipBoardWz* m_wizard;
    CGXGrid* m_grid = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_paste = nullptr;
};

class CImportFromClipBoardVekfileInfoWz : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3214, IDC_INTERVAL = 5087, IDC_DATE = 1555, IDC_TIME = 1556, IDC_UNIT = 1773, IDC_RANGE = 5096,
           IDC_NAMES = 590 };
    explicit CImportFromClipBoardVekfileInfoWz(CImportFromClipBoardWz* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;

    // Every number of the table lies in the range of the unit chosen.
    bool CheckRange();
    CString GetRangeText() const;
    QLineEdit* GetIntervalEdit() const { return m_interval; }
    QLineEdit* GetDateEdit() const { return m_date; }
    QLineEdit* GetTimeEdit() const { return m_time; }
    CGXGrid* GetNameGrid() const { return m_names; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Reads the edits into the wizard; false (with the message shown) when
    // one cannot be read.
    bool ReadEntries();
    CImportFromClipBoardWz* m_wizard;
    QLineEdit* m_interval = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_time = nullptr;
    QComboBox* m_unit = nullptr;
    QLabel* m_range = nullptr;
    CGXGrid* m_names = nullptr;
    bool m_bNameWidthsSet = false;
};

class CImportFromClipBoardCreateOrMergeWz : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 3215, IDC_CREATE = 5088, IDC_MERGE = 1689, IDC_MERGE_OPEN = 2196, IDC_MERGE_FILE = 1691,
           IDC_FILE_PATH = 5089, IDC_FILE_BROWSE = 5091, IDC_CORRECTION = 1792, IDC_CORRECTION_PATH = 5090,
           IDC_CORRECTION_BROWSE = 1495 };
    explicit CImportFromClipBoardCreateOrMergeWz(CImportFromClipBoardWz* wizard);
    CString GetPageTitle() override;
    int IsPageComplete(BOOL isCurrent) override;
    int OnHelp() override;

    void UpdateEnabling();
    void SetMergeFilePath(const CString& path);
    void SetCorrectionFilePath(const CString& path);
    // Browse for the correction file: the program's open dialog, taking only
    // a file that loads as a probe calibration file.
    void OnBrowseCorrection();
    // Builds and merges (the finish of the wizard); false, the user told,
    // when nothing could be imported (the page then stays).
    bool FinishImport();

private:
    CImportFromClipBoardWz* m_wizard;
    QRadioButton* m_create = nullptr;
    QRadioButton* m_merge = nullptr;
    QRadioButton* m_mergeOpen = nullptr;
    QRadioButton* m_mergeFile = nullptr;
    QLabel* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QCheckBox* m_correction = nullptr;
    QLabel* m_correctionPath = nullptr;
    QPushButton* m_correctionBrowse = nullptr;
};

class CImportFromClipBoardWz : public CWizard
{
    Q_OBJECT
public:
    // current: the document's open run (merged into in place), or null.
    CImportFromClipBoardWz(QWidget* parent, CUnitsFormatter* formatter, CVekfile* current);
    ~CImportFromClipBoardWz() override;

    int CreatePages() override;
    int DefineSequence() override;

    CImportClipBoardMeasurements& GetParser() { return m_parser; }
    CUnitsFormatter* GetFormatter() const { return m_formatter; }
    CVekfile* GetCurrentRun() const { return m_current; }
    // Where Paste reads; the window system's clipboard unless a test sets one.
    void SetTextSource(IClipboardTextSource* source) { m_source = source; }
    IClipboardTextSource* GetTextSource() { return m_source ? m_source : &m_clipboard; }

    SPasteImport& GetImport() { return m_import; }
    int GetProbeCount() const { return m_probeCount; }
    void SetProbeCount(int count) { m_probeCount = count; }
    bool m_createNew = true;
    bool m_mergeIntoOpen = false;
    CString m_mergeTargetPath;
    // The new probes corrected by a measurement correction file.
    bool m_applyCorrection = false;
    CString m_correctionFilePath;

    // The run Finish made for the document (a new run, or a run file with
    // the probes merged into it); the caller takes it.
    CVekfile* TakeNewRun() { return m_newRun.release(); }
    void SetNewRun(std::unique_ptr<CVekfile> run);

    CImportFromClipBoardPasteWz* GetPastePage() const { return m_pastePage; }
    CImportFromClipBoardVekfileInfoWz* GetInfoPage() const { return m_infoPage; }
    CImportFromClipBoardCreateOrMergeWz* GetLastPage() const { return m_lastPage; }

private:
    CImportClipBoardMeasurements m_parser;
    CUnitsFormatter* m_formatter;
    CVekfile* m_current;
    CQtClipboardText m_clipboard;
    IClipboardTextSource* m_source = nullptr;
    SPasteImport m_import;
    int m_probeCount = 0;
    std::unique_ptr<CVekfile> m_newRun;
    CImportFromClipBoardCopyWz* m_copyPage = nullptr;
    CImportFromClipBoardPasteWz* m_pastePage = nullptr;
    CImportFromClipBoardVekfileInfoWz* m_infoPage = nullptr;
    CImportFromClipBoardCreateOrMergeWz* m_lastPage = nullptr;
};

// The wizard over the document's open run (or none): IDOK or IDCANCEL; a new
// run it made goes to newRun (the caller takes it).
int RunClipboardImportWizard(CVekfile* current, CVekfile*& newRun, QWidget* parent);
