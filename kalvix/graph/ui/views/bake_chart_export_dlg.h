// The export of a bake chart: its cure windows or its results as text or CSV
// (always to the clipboard, optionally also to a file), or a picture of the
// chart to the clipboard.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <QPointer>

#include <functional>
#include <string>

class CDataExchange;

class CBakeChartExportDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 3094;
    enum { IDC_KIND_CURE_WINDOWS = 4815, IDC_KIND_PICTURE = 1694, IDC_KIND_RESULTS = 4858 };
    enum { IDC_FORMAT_TEXT = 4816, IDC_FORMAT_CSV = 1708, IDC_SAVE_TO_FILE = 1822, IDC_FILE_PATH = 4870,
           IDC_BROWSE = 5242 };
    enum EKind { kCureWindows = 0, kPicture = 1, kResults = 2 };

    CBakeChartExportDlg(QWidget* chart, QWidget* parent = nullptr);

    // Runs the dialog; on IDOK the chosen export is made.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The chosen export: the picture, or the text (telling the user when
    // there was nothing to export).
    void RunExport();
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBrowse();
    // The kind radios and the check box: which controls can be used.
    void UpdateControls();

    // The picture of the chart to the clipboard (a copy of the chart's
    // bitmap unless replaced).
    std::function<void(QWidget* chart)> m_export;
    // The text export: definition 1 cure windows, 0 results; csv 1 CSV;
    // fileBase the path without extension, empty for the clipboard alone.
    // Answers 1 when something was exported, 0 when there was nothing.
    std::function<int(int definition, int csv, const std::string& fileBase)> m_exportText;
    // The folder the path starts in (the last one used or the run-file folder).
    std::string m_startFolder;

    int m_kind = kCureWindows;
    int m_format = 1;   // 0 text, 1 CSV
    int m_saveToFile = 0;
    CString m_path;

private:
    QPointer<QWidget> m_chart;
};
