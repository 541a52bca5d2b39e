/*
 * Takes a typed password and closes with IDOK only when the caller's check or the options' master
 * password accepts it. OnOK pulls the text from the edit into m_entry through UpdateData, which
 * runs DoDataExchange, and a refused entry leaves the dialog open for another try. The banner is
 * painted on the dialog's own surface, in the area the empty panel reserves in the layout.
 */
#include "kalvix/app/ui/startup/furnace_surveying_password_dlg.h"

#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

CFurnaceSurveyingStartupPasswordDlg::CFurnaceSurveyingStartupPasswordDlg(
    std::function<bool(const CString&)> expected, const CGlobalOptions* options, QWidget* parent)
    : CDialog(IDD, parent), m_expected(std::move(expected)), m_options(options),
      m_banner(QStringLiteral("Veradaz Iduredaru"))
{
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QWidget;
    panel->setFixedHeight(90);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(AddControl(panel, IDC_PANEL));
    m_edit = new QLineEdit;
    m_edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(AddControl(m_edit, IDC_PASSWORD));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

BOOL CFurnaceSurveyingStartupPasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit->setFocus(Qt::OtherFocusReason);
    // FALSE tells the framework that the handler has set the focus itself; TRUE would let it pick
    // the first control.
    return FALSE;
}

void CFurnaceSurveyingStartupPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PASSWORD, m_entry);
    DDV_MaxChars(pDX, m_entry, kMaxLength);
}

void CFurnaceSurveyingStartupPasswordDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // An empty entry stops here, so neither check below is ever asked about an empty password.
    if (m_entry.IsEmpty()) {
        ShowMessageBox(771, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Calling an empty std::function throws, hence the test first; without a check only the master
    // password can pass.
    const bool expected = m_expected && m_expected(m_entry);
    if (!expected && !(m_options != nullptr && m_options->CheckMasterPassword(m_entry))) {
        ShowMessageBox(772, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_edit->selectAll();
        m_edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    EndDialog(IDOK);
}

void CFurnaceSurveyingStartupPasswordDlg::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    QWidget* panel = GetDlgItem(IDC_PANEL);
    if (panel == nullptr)
        return;
    QPainter painter(this);
    const QRect frame = panel->geometry();
    painter.fillRect(frame, Qt::white);
    // Inset by 4 pixels left and right and 3 at the top, with the bottom edges level: a frame 90
    // high gives an inner height of 87.
    const QRect inner(frame.left() + 4, frame.top() + 3, frame.width() - 8, frame.height() - 3);
    if (!m_banner.Fit(inner, frame.height()))
        return;
    m_banner.Draw(painter, inner, frame.center().y() - m_banner.GetNameHeight(), true);
}
