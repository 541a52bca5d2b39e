#pragma once
// A service window that shows one of the program's telemetry text files as
// it stands: the diagnostic file or the telemetry auto-save file of the
// run-file folder.

#include "platform/ui/dialog.h"

class QPlainTextEdit;

class CDebugDiagnosticFileViewer : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2466, IDC_FILE_TEXT = 3581 };
    // Mode 1 shows "Diagnostic.txt", any other mode the plain auto-save file
    // "AutoSave.txt" (the name the telemetry auto-save file writes).
    enum { kModeDiagnostic = 1, kModeAutoSave = 0 };

    CDebugDiagnosticFileViewer(QWidget* parent, int mode);

    BOOL OnInitDialog() override;
    // The file the mode shows (in the options' run-file folder).
    CString GetFilePath() const;
    QString GetShownText() const;

private:
    int m_nMode;
    QPlainTextEdit* m_view = nullptr;
};
