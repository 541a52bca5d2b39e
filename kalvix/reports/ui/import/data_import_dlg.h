// The data import: the user picks a text file, the '#'-header text import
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
class QLabel;

class CDataImportDlg : public CCustomDlg
{
    Q_OBJECT

public:
    enum { IDD = 2476, IDC_PATH = 3605, IDC_BROWSE = 5242, IDC_PRINT_FORMAT = 1763, IDC_HELP_COMMAND = 1465 };

    CDataImportDlg(CUnitsFormatter* formatter, CGlobalOptions* options, QWidget* parent = nullptr);
    ~CDataImportDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnPrintFormat();

    void SetPath(const CString& path);
    const CString& GetPath() const { return m_path; }
    void ShowFilePath();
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
    QLabel* m_pathStatic = nullptr;
    std::unique_ptr<CVekfile> m_result;
};
