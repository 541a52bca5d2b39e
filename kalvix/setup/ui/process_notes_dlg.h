// The free-text notes of a process file, shown and (when the file may be
// edited) changed. OK writes the text back to the file; Cancel leaves the
// file alone.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

class CProcessFile;
class QPlainTextEdit;

class CProcessNotesDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 3086, IDC_NOTES = 4793 };

    explicit CProcessNotesDlg(QWidget* parent = nullptr);

    CProcessFile* m_pProcessFile = nullptr;
    int m_bEditable = 1;
    CString m_strNotes;

    QPlainTextEdit* GetEdit() const { return m_edit; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QPlainTextEdit* m_edit = nullptr;
};
