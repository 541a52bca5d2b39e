// The data import: the user types or picks a text file, the '#'-header text import
// makes a run of it, or, with the "FerrowImport" option and a file the text
// import refuses, the infrared thermometer import. The format description
// page can be printed from here.
#pragma once

#include "kalvix/controls/ui/custom_dlg.h"
#include "platform/afx/afxstring.h"

#include <memory>

class CGlobalOptions;
class CUnitsFormatter;
class CVekfile;
class QLineEdit;

class CDataImportDlg : public CCustomDlg
{
    Q_OBJECT

public:
    enum { IDD = 2476, IDC_PATH = 3605, IDC_BROWSE = 5242, IDC_PRINT_FORMAT = 1763, IDC_HELP_COMMAND = 1465,
           IDC_INTERVAL = 3606 };

    CDataImportDlg(CUnitsFormatter* formatter, CGlobalOptions* options, QWidget* parent = nullptr);
    ~CDataImportDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnPrintFormat();

    void SetPath(const CString& path);
    const CString& GetPath() const { return m_path; }
    // The path field shows the path (Browse fills it; the user may type one).
    void ShowFilePath();
    QLineEdit* GetPathEdit() const { return m_pathEdit; }
    // The sample interval of a table whose rows carry sample numbers
    // instead of times (empty: none given).
    QLineEdit* GetIntervalEdit() const { return m_intervalEdit; }
    // The file dialog's check of a chosen file: false (after the message)
    // keeps the file dialog open.
    bool CheckImportFile(const CString& path);
    std::unique_ptr<CVekfile> ImportFerrowFile();
    // The run made on OK; the caller takes it.
    std::unique_ptr<CVekfile> TakeResultRun();

private:
    CUnitsFormatter* m_formatter;
    CGlobalOptions* m_options;
    CString m_path;
    QLineEdit* m_pathEdit = nullptr;
    QLineEdit* m_intervalEdit = nullptr;
    // The typed interval in milliseconds: 0 when the field is empty, -1
    // (after the message) when it holds no time in the allowed range.
    long long ReadTypedInterval() const;
    std::unique_ptr<CVekfile> ImportText(const CString& path, long long interval, bool& sampleNumbers) const;
    // The path field's text as it was read into the path.
    bool ReadTypedPath();
    std::unique_ptr<CVekfile> m_result;
};
