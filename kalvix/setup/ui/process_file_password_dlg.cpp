#include "kalvix/setup/ui/process_file_password_dlg.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <iterator>

namespace {

// An entry field for a password: hidden characters, at most the length.
QLineEdit* MakePasswordEdit(int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(maxLength);
    return edit;
}

// The dialogs' own texts, shown where the kind gives none.
constexpr std::uint32_t kPasswordPromptText = 38629;
constexpr std::uint32_t kNewPasswordPromptText = 38630;
constexpr std::uint32_t kConfirmPasswordText = 38637;
constexpr std::uint32_t kPasswordCaptionText = 38638;
constexpr std::uint32_t kNewPasswordCaptionText = 38639;

// The prompt text of a kind, through the industry's text where the kind
// names a set-up object whose word differs by industry.
CString PasswordPromptText(UINT id, bool byIndustry)
{
    if (id == 0)
        return CString();
    const int shown = byIndustry ? GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText) : static_cast<int>(id);
    return CString(LoadStringText(static_cast<std::uint32_t>(shown)).c_str());
}

// The password typed into an entry field. A character without a Windows-1252
// form is refused (it would be stored as '?', which other characters would
// match): the user is told, with the characters that can be held hidden, and
// the field gets the focus again.
bool TakeTypedPassword(QLineEdit* edit, CString& password, QWidget* parent)
{
    if (kalvix::ui::ToCStringExact(edit->text(), password))
        return true;
    QString shown;
    CString held;
    for (const QChar ch : edit->text())
        shown += kalvix::ui::ToCStringExact(QString(ch), held) ? QChar(u'*') : ch;
    ShowMessageBoxText(kalvix::ui::UnstorableTextMessage(shown), MB_ICONEXCLAMATION, FALSE, 0, 0, parent);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

// OK, Cancel and Help under the controls; Help shows the dialog's topic.
void AddPasswordButtons(CDialog* dialog, QVBoxLayout* layout, int helpId, UINT topic)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    dialog->AddControl(help, helpId);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &CDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &CDialog::reject);
    QObject::connect(help, &QPushButton::clicked, dialog, [topic] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(topic);
    });
    layout->addWidget(buttons);
}

}  // namespace

// ---------------------------------------------------------------------------
// CProcessFilePasswordDlg

CProcessFilePasswordDlg::CProcessFilePasswordDlg(const CString& expectedPassword, int promptKind, BOOL autoCancel,
                                                 QWidget* parent)
    : CDialog(IDD, parent), m_expected(expectedPassword), m_promptKind(promptKind)
{
    if (const IAppServices* app = GetAppServices())
        m_options = app->GetGlobalOptions();
    // The dialog's own caption and prompt, which most kinds replace.
    setWindowTitle(kalvix::ui::ToQString(CString(LoadStringText(kPasswordCaptionText).c_str())));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QLabel(kalvix::ui::ToQString(CString(LoadStringText(kPasswordPromptText).c_str()))), IDC_PROMPT));
    m_edit = MakePasswordEdit(kMaxPasswordLength);
    layout->addWidget(AddControl(m_edit, IDC_PASSWORD));
    AddPasswordButtons(this, layout, IDC_HELP_BUTTON, IDD);

    // An unanswered prompt closes itself.
    if (autoCancel) {
        m_timer = std::make_unique<CTimer>();
        m_timer->CreateTimerWindow(this);
        m_timer->SetCallback([this](const STimerTick& tick) { return OnAutoCancel(tick); });
        m_timer->SetInterval(kAutoCancelMs);
        m_timer->Enable(TRUE);
    }
}

CProcessFilePasswordDlg::~CProcessFilePasswordDlg() = default;

UINT CProcessFilePasswordDlg::PromptTextId(int promptKind)
{
    static constexpr UINT kTexts[] = {0, 1301, 1302, 1303, 2081, 2478, 813, 2804, 2813};
    return promptKind >= 0 && promptKind < static_cast<int>(std::size(kTexts)) ? kTexts[promptKind] : 0;
}

bool CProcessFilePasswordDlg::IsAccepted(const CString& entry) const
{
    if (entry.IsEmpty())
        return false;
    if (m_check) {
        if (m_check(entry))
            return true;
    } else if (!m_expected.IsEmpty() && CDocumentPassword::Check(entry, m_expected)) {
        // A stored form is checked by hashing, a password kept as typed exactly.
        return true;
    }
    return m_options != nullptr && m_options->CheckMasterPassword(entry);
}

BOOL CProcessFilePasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const UINT id = PromptTextId(m_promptKind);
    if (id != 0)
        SetDlgItemText(IDC_PROMPT, PasswordPromptText(id, m_promptKind == 1));
    if (m_promptKind == 6) {
        setWindowTitle(kalvix::ui::ToQString(CString(LoadStringText(815).c_str())));
    }
    m_edit->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CProcessFilePasswordDlg::OnOK()
{
    CString entry;
    if (!TakeTypedPassword(m_edit, entry, this))
        return;
    if (entry.IsEmpty()) {
        ShowMessageBox(771, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!IsAccepted(entry)) {
        ShowMessageBox(772, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        GotoDlgCtrl(m_edit);
        return;
    }
    m_password = entry;
    if (m_timer)
        m_timer->Stop();
    EndDialog(IDOK);
}

int CProcessFilePasswordDlg::OnAutoCancel(const STimerTick&)
{
    if (m_timer)
        m_timer->Stop();
    EndDialog(IDCANCEL);
    return 1;
}

// ---------------------------------------------------------------------------
// CProcessFileSetNewPasswordDlg

CProcessFileSetNewPasswordDlg::CProcessFileSetNewPasswordDlg(int hasPassword, int promptKind, QWidget* parent)
    : CDialog(IDD, parent), m_hasPassword(hasPassword), m_promptKind(promptKind)
{
    setWindowTitle(kalvix::ui::ToQString(CString(LoadStringText(kNewPasswordCaptionText).c_str())));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QLabel(kalvix::ui::ToQString(CString(LoadStringText(kNewPasswordPromptText).c_str()))), IDC_PROMPT));
    m_new = MakePasswordEdit(kMaxPasswordLength);
    layout->addWidget(AddControl(m_new, IDC_NEW_PASSWORD));
    auto* note = new QLabel;
    note->setWordWrap(true);
    note->setText(kalvix::ui::ToQString(CString(LoadStringText(IDC_NOTE).c_str())));
    layout->addWidget(AddControl(note, IDC_NOTE));
    layout->addWidget(new QLabel(kalvix::ui::ToQString(CString(LoadStringText(kConfirmPasswordText).c_str()))));
    m_confirmation = MakePasswordEdit(kMaxPasswordLength);
    layout->addWidget(AddControl(m_confirmation, IDC_CONFIRMATION));
    AddPasswordButtons(this, layout, IDC_HELP_BUTTON, IDD);
}

CProcessFileSetNewPasswordDlg::~CProcessFileSetNewPasswordDlg() = default;

UINT CProcessFileSetNewPasswordDlg::PromptTextId(int promptKind)
{
    static constexpr UINT kTexts[] = {0, 1298, 1299, 1300, 2082, 534, 819, 1395, 2803, 2850};
    return promptKind >= 0 && promptKind < static_cast<int>(std::size(kTexts)) ? kTexts[promptKind] : 0;
}

bool CProcessFileSetNewPasswordDlg::IsNoteShown(int promptKind, int hasPassword)
{
    if (promptKind == 5)
        return false;
    if (promptKind == 6)
        return hasPassword != 0;
    return true;
}

BOOL CProcessFileSetNewPasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const UINT id = PromptTextId(m_promptKind);
    if (id != 0)
        SetDlgItemText(IDC_PROMPT, PasswordPromptText(id, m_promptKind == 1));
    GetDlgItem(IDC_NOTE)->setVisible(IsNoteShown(m_promptKind, m_hasPassword));
    m_new->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CProcessFileSetNewPasswordDlg::OnOK()
{
    CString entry, confirmation;
    if (!TakeTypedPassword(m_new, entry, this) || !TakeTypedPassword(m_confirmation, confirmation, this))
        return;
    if (!(entry == confirmation)) {
        ShowMessageBox(776, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_confirmation->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Both empty on a protected object: the password goes, and the user is
    // told so.
    if (entry.IsEmpty() && m_hasPassword == 1)
        ShowMessageBox(m_promptKind == 4 ? 2084 : 1263, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    m_newPassword = entry;
    EndDialog(IDOK);
}

SPasswordQuestions PasswordDialogs(int promptKind, QWidget* parent)
{
    SPasswordQuestions ask;
    ask.enter = [promptKind, parent](const CString& expected) {
        CProcessFilePasswordDlg dialog(expected, promptKind, FALSE, parent);
        return dialog.DoModal() == IDOK;
    };
    ask.choose = [promptKind, parent](bool hasPassword, CString& password) {
        CProcessFileSetNewPasswordDlg dialog(hasPassword ? 1 : 0, promptKind, parent);
        if (dialog.DoModal() != IDOK)
            return false;
        password = dialog.GetNewPassword();
        return true;
    };
    return ask;
}

bool ShowProcessFileLock(QWidget* note, const CProcessFile& file)
{
    // The note's text: "locked" in the language pack's words.
    constexpr UINT kLockedNoteText = 38703;
    const bool locked = IsObjectLocked(file);
    if (auto* label = qobject_cast<QLabel*>(note); label != nullptr && file.IsPasswordProtected())
        label->setText(kalvix::ui::ToQString(CString(LoadStringText(kLockedNoteText).c_str())));
    if (note != nullptr) {
        note->setStyleSheet(locked ? QStringLiteral("color: red") : QStringLiteral("color: black"));
        note->setVisible(file.IsPasswordProtected());
    }
    return locked;
}
