/*
 * Shows a copied block of bytes in a read-only, fixed-width text view. The constructor builds the
 * controls, and OnInitDialog formats the bytes once and fills the view, so the text mode has to be
 * chosen before the dialog is initialised. FormatBytes needs no dialog and can be used without
 * one.
 */
#include "kalvix/comms/ui/view_bytes_dlg.h"

#include "platform/afx/afxstring.h"

#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cstdio>

CViewBytesDlg::CViewBytesDlg(const CString& title, const std::vector<unsigned char>& bytes, QWidget* parent)
    : CDialog(IDD, parent), m_bytes(bytes)
{
    setWindowTitle(kalvix::ui::ToQString(title));
    auto* layout = new QVBoxLayout(this);
    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    AddControl(m_view, IDC_BYTES);
    layout->addWidget(m_view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    // A Close button has the reject role, so the button box reports it through rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    resize(640, 480);
}

// Text mode drops carriage returns, so a CR LF pair gives one line break. In the dump, the bytes
// 41 00 give "00000000  41 00", padding, then "A.".
std::string CViewBytesDlg::FormatBytes(const std::vector<unsigned char>& bytes, bool textMode)
{
    std::string out;
    if (textMode) {
        out.reserve(bytes.size());
        for (unsigned char byte : bytes) {
            if (byte == 0)
                out += '?';
            else if (byte != '\r')
                out += static_cast<char>(byte);
        }
        return out;
    }
    // The longest piece is the offset, at most 16 digits, a space and the terminator with a 64-bit
    // size, so 24 is enough.
    char line[24];
    for (std::size_t offset = 0; offset < bytes.size(); offset += 16) {
        std::snprintf(line, sizeof(line), "%08zX ", offset);
        out += line;
        std::string printable;
        for (std::size_t i = offset; i < offset + 16; ++i) {
            if (i < bytes.size()) {
                std::snprintf(line, sizeof(line), " %02X", bytes[i]);
                out += line;
                printable += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
            } else {
                // Three blanks stand in for each missing byte of a short last row, which keeps its
                // printable column aligned.
                out += "   ";
            }
        }
        out += "  " + printable + "\n";
    }
    return out;
}

BOOL CViewBytesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_view->setPlainText(kalvix::ui::ToQString(CString(FormatBytes(m_bytes, m_textMode))));
    return TRUE;
}

QString CViewBytesDlg::GetShownText() const
{
    return m_view->toPlainText();
}
