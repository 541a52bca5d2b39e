// Where a PDF report goes: its folder and file name, the page size and what
// follows the writing (nothing, open the file, send it by e-mail).
#pragma once

#include "kalvix/controls/ui/custom_dlg.h"
#include "platform/afx/afxstring.h"

class CPrintOptions;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

class CPrintToPdfDlg : public CCustomDlg
{
    Q_OBJECT
public:
    // The dialog's answers: write it, or write and send it.
    static constexpr int kWrite = 5351;
    static constexpr int kWriteAndMail = 5353;

    CPrintToPdfDlg(CPrintOptions* options, const CString& folder, const CString& proposedName,
                   QWidget* parent = nullptr);

    CString GetFolder() const;
    CString GetFileName() const;
    QLineEdit* GetFolderEdit() const { return m_folder; }
    QPushButton* GetBrowseButton() const { return m_browse; }
    QLineEdit* GetNameEdit() const { return m_name; }
    QComboBox* GetPageSizeBox() const { return m_pageSize; }
    QComboBox* GetActionBox() const { return m_action; }
    // The PDF's font scaler in per cent.
    QSlider* GetFontScalerSlider() const { return m_fontScaler; }
    QLabel* GetFontScalerLabel() const { return m_fontScalerValue; }

    // Checks the name and the folder (the message box tells what is
    // wrong), asks before an existing file is replaced (and refuses one
    // that cannot be written), keeps the choices and the path in the
    // print options and ends the dialog with its answer.
    void OnOK() override;
    // Lets the user choose the folder, from the one typed (else the one the
    // dialog was opened with); a cancelled choice keeps the folder.
    void OnBrowseFolder();

private:
    // The folder edit may show the path cut short: its tooltip has it whole.
    void ShowFolderTip();

    CPrintOptions* m_options;
    CString m_startFolder;
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QLineEdit* m_name;
    QComboBox* m_pageSize;
    QComboBox* m_action;
    QSlider* m_fontScaler;
    QLabel* m_fontScalerValue;
};

// Asks for the folder a PDF is written to, starting from the current folder,
// else from the fallback (the reports folder). The folder chosen ends in a
// separator; empty when the choice was cancelled.
CString ChoosePdfFolder(QWidget* owner, const CString& current, const CString& fallback);

// The name a PDF of an entry is first given: a saved entry's name without
// its extension; else the name of the run's kind (or of a trend without a
// run) and the local time ("%Y-%m-%d %H-%M").
CString ProposedPdfName(const CString& entryName, bool saved, bool isRun, int runType, const CString& now);
