/*
 * Shows one of two telemetry text files read-only, in a fixed-width view without line wrapping.
 * The constructor builds the view and the Close button; OnInitDialog then reads the whole file
 * that GetFilePath names for the mode and hands it to the view in one go. The file is read only at
 * that point, so text written to it later does not appear in an open window.
 */
#include "kalvix/comms/ui/live/debug_diagnostic_file_viewer.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/system_path.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

CDebugDiagnosticFileViewer::CDebugDiagnosticFileViewer(QWidget* parent, int mode)
    : CDialog(IDD, parent), m_nMode(mode)
{
    auto* layout = new QVBoxLayout(this);
    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    AddControl(m_view, IDC_FILE_TEXT);
    layout->addWidget(m_view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    resize(720, 520);
}

CString CDebugDiagnosticFileViewer::GetFilePath() const
{
    // Without services or options the folder stays empty and the bare file name is opened,
    // relative to the current directory. In mode 1 both "/runs" and "/runs/" give
    // "/runs/Diagnostic.txt".
    std::string folder;
    if (IAppServices* services = GetAppServices())
        if (const CGlobalOptions* options = services->GetGlobalOptions())
            folder = options->GetVekfileDir().str();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return CString((folder + (m_nMode == kModeDiagnostic ? "Diagnostic.txt" : "AutoSave.txt")).c_str());
}

BOOL CDebugDiagnosticFileViewer::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nMode != kModeDiagnostic)
        setWindowTitle(QStringLiteral("Autosave telemetry file viewer"));
    std::string text;
    // A file that cannot be opened does not fail the dialog: the view shows a message in its
    // place.
    if (std::FILE* file = kalvix::afx::OpenStream(GetFilePath().GetString(), "rb")) {
        char piece[100];
        for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, file)) > 0;)
            text.append(piece, n);
        std::fclose(file);
    } else {
        text = m_nMode == kModeDiagnostic ? "Sorry Diagnostic file not found" : "Sorry Autosave file not found";
    }
    m_view->setPlainText(kalvix::ui::ToQString(CString(text.c_str())));
    return TRUE;
}

QString CDebugDiagnosticFileViewer::GetShownText() const
{
    return m_view->toPlainText();
}
