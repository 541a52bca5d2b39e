#include "kalvix/setup/ui/process_notes_dlg.h"

#include "kalvix/model/process/process_file.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

CProcessNotesDlg::CProcessNotesDlg(QWidget* parent) : CDialog(IDD, parent)
{
    auto* layout = new QVBoxLayout(this);
    m_edit = new QPlainTextEdit;
    m_edit->setMinimumSize(360, 200);
    layout->addWidget(AddControl(m_edit, IDC_NOTES));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
}

BOOL CProcessNotesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pProcessFile)
        m_strNotes = m_pProcessFile->GetNotes();
    m_edit->setPlainText(kalvix::ui::ToQString(m_strNotes));
    // A read-only file's notes can still be read, selected and scrolled.
    m_edit->setReadOnly(!m_bEditable);
    m_edit->selectAll();
    m_edit->ensureCursorVisible();
    m_edit->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CProcessNotesDlg::OnOK()
{
    // A character the notes cannot hold is refused, never replaced.
    if (!kalvix::ui::TakeTypedText(m_edit, m_strNotes))
        return;
    if (m_pProcessFile)
        m_pProcessFile->SetNotes(m_strNotes);
    CDialog::OnOK();
}
