// The chooser of a process file: the process files of the options' process
// folder (only those whose oven type is allowed, when asked), a browse
// button for a file elsewhere, and a read-only summary of the selected file
// (title, oven manufacturer, product and recipe). The caller reads the
// selected path after OK.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/collections.h"
#include "platform/ui/dialog.h"

#include <functional>

class CProcessFile;
class CProcessFileListBox;
class QLineEdit;
class QPushButton;

class CProcessSelectDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 552,
        IDC_LIST = 2919,
        IDC_BROWSE = 1528,
        IDC_TITLE = 1510,
        IDC_MANUFACTURER = 1643,
        IDC_PRODUCT = 1736,
        IDC_RECIPE = 1666,
        IDC_LIST_LABEL = 1979,
    };

    explicit CProcessSelectDlg(QWidget* parent = nullptr);
    ~CProcessSelectDlg() override;

    void SetCaptionSuffix(const CString& suffix) { m_strCaptionSuffix = suffix; }
    const CString& GetSelectedPath() const { return m_strSelectedPath; }
    CProcessFileListBox* GetList() const { return m_list; }
    // A file chosen by browsing: checked against the allowed oven types when
    // filtering (message 236 when refused), listed and selected. False when
    // refused.
    bool AddChosenFile(const CString& path);

    // Only process files whose oven type code is one of the codes.
    int m_bFilterByOvenType = 0;
    // Reads the selected file for the summary as the document opens process
    // files (parts the file lacks get their defaults); empty: as stored.
    std::function<bool(CProcessFile*, const CString&)> m_loadForSummary;
    CUIntArray m_allowedOvenTypes;

protected:
    BOOL OnInitDialog() override;

private:
    void OnBrowse();
    void ShowSelection();
    void UpdateOk();

    CString m_strSelectedPath;
    CString m_strCaptionSuffix;
    CProcessFileListBox* m_list = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_ok = nullptr;
    QLineEdit* m_summary[4] = {};
};
