// CAdvancedLoggerDiagnosticsDlg: the first step of the logger diagnostics:
// the folder and name of the logger dump file and how to send it; for a
// service request the logger is identified first.
#pragma once

#include "kalvix/controls/ui/custom_dlg.h"
#include "platform/afx/afxstring.h"

#include <ctime>

#include <functional>

class CGlobalOptions;
class QButtonGroup;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

inline constexpr UINT IDD_ADVANCED_LOGGER_DIAGNOSTICS = 3440;
inline constexpr UINT IDC_DIAGNOSTICS_NAME = 5571;
inline constexpr UINT IDC_DIAGNOSTICS_FOLDER = 5570;
inline constexpr UINT IDC_DIAGNOSTICS_BROWSE = 5242;
inline constexpr UINT IDC_DIAGNOSTICS_HELP = 1465;
// The heading shown for a service request.
inline constexpr UINT IDC_DIAGNOSTICS_HEADING = 2986;
inline constexpr UINT kDiagnosticsNoFolderString = 24313;
inline constexpr UINT kDiagnosticsNoNameString = 1948;
inline constexpr UINT kDiagnosticsBadNameString = 1182;
inline constexpr UINT kDiagnosticsOverwriteString = 1918;

class CAdvancedLoggerDiagnosticsDlg : public CCustomDlg
{
    Q_OBJECT

public:
    CAdvancedLoggerDiagnosticsDlg(QWidget* parent, CGlobalOptions* options);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The dump file's name from the edit, checked; false keeps the dialog
    // open (the user has been told why).
    BOOL ExchangeName();

    CString GetFolder() const { return m_strFolder; }
    CString GetFileName() const { return m_strName; }
    CString GetLoggerText() const { return m_strLoggerText; }
    // The suggested name for a time.
    CString SuggestName(std::time_t now) const;
    QLineEdit* GetNameEdit() const { return m_pName; }
    // Browse: the folder the user picks becomes the dump folder.
    void OnBrowse();

    CString m_strFolder;
    CString m_strName;
    int m_nSendOption = 0;
    // The user agreed to replace the dump file already there.
    bool m_bReplaceAgreed = false;
    CString m_strLoggerText;
    int m_nLoggerType = 27;
    int m_bIdentifyFirst = 0;
    // Identifies the logger for a service request (the document's): fills
    // the logger text and type; false when no logger answered.
    std::function<bool(CString* loggerText, int* loggerType, QWidget* owner)> m_identify;
    // The service department's address of a send choice 1 to 4 (the
    // installation's). A choice is offered only with an address of its own:
    // none, or the one an earlier choice already sends to, hides it.
    std::function<CString(int choice)> m_serviceAddress;
    // Whether the send choice (0 to 5) is offered.
    bool IsSendChoiceOffered(int choice) const;

private:
    void ShowFolder();
    CString ServiceAddressOf(int choice) const;

    CGlobalOptions* m_pOptions;
    int m_bBusy = 0;
    QLineEdit* m_pName = nullptr;
    QLabel* m_pFolderText = nullptr;
    QButtonGroup* m_pSend = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};
