/*
 * Asks where a logger dump is to be stored, under what name and to whom it is sent, and leaves the
 * answers in members for the caller. OnInitDialog picks a starting folder, suggests a name and
 * builds the controls. OnOK first has ExchangeName check and store the input, then, for a service
 * request, runs the caller's identify callback, and closes the dialog only if both succeed. A busy
 * flag blocks OK and Cancel while that callback runs.
 */
#include "kalvix/app/ui/advanced_logger_diagnostics_dlg.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Stands for a logger that has not been identified. SuggestName then tries the last type from the
// options, and OnOK resets to it before each identification.
constexpr int kUnknownLoggerType = 27;
// The position in this array is the choice number, which is also the button's id in the group and
// the stored send option. kSendOptionTexts must keep the same order and length.
constexpr UINT kSendOptionIds[] = {5569, 1688, 1689, 1690, 1691, 1692};
// The caption, the six send choices and the service request's heading.
constexpr UINT kDiagnosticsCaptionText = 41602;
constexpr UINT kSendOptionTexts[] = {41603, 41604, 41605, 41606, 41607, 41608};
constexpr UINT kServiceRequestHeadingText = 41609;
constexpr UINT kDiagnosticsBrowsePromptText = 1947;

// Falls back to the given English text when the string table yields nothing for the id.
CString DiagnosticsText(UINT id, const char* fallback)
{
    CString text(LoadStringText(id).c_str());
    if (text.IsEmpty())
        text = fallback;
    return text;
}

// Choices 1 to 4 send the dump to one of the service department's addresses.
bool IsServiceChoice(int choice)
{
    return choice >= 1 && choice <= 4;
}

// With folder set, the path must be a directory; otherwise anything found under that name counts
// as existing.
bool PathExists(const CString& path, bool folder)
{
    struct stat st {};
    if (kalvix::afx::StatPath(static_cast<const char*>(path), st) != 0)
        return false;
    return folder ? S_ISDIR(st.st_mode) : true;
}

} // namespace

CAdvancedLoggerDiagnosticsDlg::CAdvancedLoggerDiagnosticsDlg(QWidget* parent, CGlobalOptions* options)
    : CCustomDlg(IDD_ADVANCED_LOGGER_DIAGNOSTICS, parent), m_pOptions(options)
{
}

// Joins the type name, the logger text if there is one, and the local time. The time is written
// with a hyphen, as in 14-05, because a colon is not allowed in Windows file names.
CString CAdvancedLoggerDiagnosticsDlg::SuggestName(std::time_t now) const
{
    int type = m_nLoggerType;
    if (type == kUnknownLoggerType && m_pOptions != nullptr)
        type = m_pOptions->GetLastLoggerType();
    CString name = type == kUnknownLoggerType ? CString("Vantrel") : CString(GetLoggerTypeName(type).c_str());
    name += " ";
    if (!m_strLoggerText.IsEmpty())
        name += m_strLoggerText + " ";
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M", &local);
    return name + stamp;
}

BOOL CAdvancedLoggerDiagnosticsDlg::OnInitDialog()
{
    CCustomDlg::OnInitDialog();
    if (m_pOptions != nullptr) {
        // The last used folder wins if the user wants it remembered; if that is off or yields
        // nothing, the configured folder is used.
        if (m_pOptions->GetRememberLastDirectory())
            m_strFolder = m_pOptions->GetLastVekfileDir();
        if (m_strFolder.IsEmpty())
            m_strFolder = m_pOptions->GetVekfileDir();
    }
    const std::string folder = static_cast<const char*>(m_strFolder);
    // From here on the folder ends in a separator, which lets ExchangeName build the path by plain
    // joining. OnBrowse keeps the same rule.
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
        m_strFolder += "/";
    setWindowTitle(kalvix::ui::ToQString(DiagnosticsText(kDiagnosticsCaptionText, "Logger Diagnostics")));
    auto* layout = new QVBoxLayout(this);
    // A service request first says what happens to the logger.
    if (m_bIdentifyFirst) {
        auto* heading = new QLabel(kalvix::ui::ToQString(DiagnosticsText(kServiceRequestHeadingText, "")), this);
        heading->setWordWrap(true);
        AddControl(heading, static_cast<int>(IDC_DIAGNOSTICS_HEADING));
        layout->addWidget(heading);
    }
    auto* folderRow = new QHBoxLayout;
    m_pFolderText = new QLabel(this);
    AddControl(m_pFolderText, IDC_DIAGNOSTICS_FOLDER);
    folderRow->addWidget(m_pFolderText, 1);
    CreateToolTips();
    // Registered empty here so that ShowFolder has a tooltip to update; it must come before the
    // first ShowFolder call.
    AddToolTip(m_pFolderText, CString());
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    AddControl(browse, IDC_DIAGNOSTICS_BROWSE);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);
    ShowFolder();
    // The name is suggested before any identification in OnOK, so what the callback finds does not
    // change it.
    m_pName = new QLineEdit(kalvix::ui::ToQString(SuggestName(std::time(nullptr))), this);
    AddControl(m_pName, IDC_DIAGNOSTICS_NAME);
    layout->addWidget(m_pName);
    m_pSend = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        CString text = DiagnosticsText(kSendOptionTexts[i], "");
        if (IsServiceChoice(i))
            text.Replace("%1", ServiceAddressOf(i));
        auto* radio = new QRadioButton(kalvix::ui::ToQString(text), this);
        AddControl(radio, static_cast<int>(kSendOptionIds[i]));
        m_pSend->addButton(radio, i);
        layout->addWidget(radio);
        // Choices not offered are hidden rather than left out, so the ids of the remaining buttons
        // still match their choice numbers.
        radio->setVisible(IsSendChoiceOffered(i));
    }
    // Choice 0 is offered whatever the service addresses are, so the preset button is a visible
    // one.
    m_pSend->button(0)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons = buttons;
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    AddControl(help, IDC_DIAGNOSTICS_HELP);
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(IDD_ADVANCED_LOGGER_DIAGNOSTICS);
    });
    layout->addWidget(buttons);
    return TRUE;
}

CString CAdvancedLoggerDiagnosticsDlg::ServiceAddressOf(int choice) const
{
    return m_serviceAddress ? m_serviceAddress(choice) : CString();
}

// Choices 0 and 5 need no address. A service choice needs one that no earlier service choice
// already has: with A, B, A and an empty address for 1 to 4, only 1 and 2 are shown.
bool CAdvancedLoggerDiagnosticsDlg::IsSendChoiceOffered(int choice) const
{
    if (!IsServiceChoice(choice))
        return choice == 0 || choice == 5;
    const CString address = ServiceAddressOf(choice);
    if (address.IsEmpty())
        return false;
    for (int earlier = 1; earlier < choice; ++earlier)
        if (ServiceAddressOf(earlier) == address)
            return false;
    return true;
}

void CAdvancedLoggerDiagnosticsDlg::ShowFolder()
{
    // The path shortened in its middle to the label's width; the whole path
    // in the tooltip.
    const QString full = kalvix::ui::ToQString(m_strFolder);
    // Before the dialog is first laid out the label does not have its final width, so at least 200
    // pixels are assumed.
    const int width = std::max(m_pFolderText->width(), 200);
    m_pFolderText->setText(m_pFolderText->fontMetrics().elidedText(full, Qt::ElideMiddle, width));
    UpdateToolTip(m_pFolderText, m_strFolder);
}

void CAdvancedLoggerDiagnosticsDlg::OnBrowse()
{
    CString chosen = BrowseForFolder(this, m_strFolder, DiagnosticsText(kDiagnosticsBrowsePromptText, "Choose the folder"));
    // An empty result keeps the current folder, and it also means back() below has a character to
    // look at.
    if (chosen.IsEmpty())
        return;
    const std::string folder = static_cast<const char*>(chosen);
    if (folder.back() != '/' && folder.back() != '\\')
        chosen += "/";
    m_strFolder = chosen;
    ShowFolder();
}

// Checks folder, name and overwriting in turn, and puts the focus where the user can correct the
// problem. The name and send option are stored only after all checks pass, so a refusal leaves
// their earlier values.
BOOL CAdvancedLoggerDiagnosticsDlg::ExchangeName()
{
    std::string name = kalvix::ui::ToCString(m_pName->text()).GetString();
    // Strips leading spaces only. A name made of nothing but spaces has no first other character,
    // so all of it is erased and the empty check below catches it.
    name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    if (!PathExists(m_strFolder, true)) {
        CString message = DiagnosticsText(kDiagnosticsNoFolderString, "The folder %1 does not exist.");
        message.Replace("%1", m_strFolder);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        if (QWidget* browse = GetDlgItem(IDC_DIAGNOSTICS_BROWSE))
            browse->setFocus();
        return FALSE;
    }
    if (name.empty()) {
        AfxMessageBox(DiagnosticsText(kDiagnosticsNoNameString, "Type a name for the file."), MB_OK | MB_ICONEXCLAMATION);
        m_pName->setFocus();
        return FALSE;
    }
    if (!IsValidFileTitle(name.c_str())) {
        AfxMessageBox(DiagnosticsText(kDiagnosticsBadNameString, "The name cannot be used for a file."),
                      MB_OK | MB_ICONEXCLAMATION);
        m_pName->setFocus();
        return FALSE;
    }
    const bool zip = m_pOptions != nullptr && m_pOptions->GetSendLoggerDumpAsZipFile();
    name += zip ? ".vtldmp" : ".dmp";
    const CString path = m_strFolder + CString(name.c_str());
    // Cleared on each attempt, so consent given for one file does not carry over to another name
    // or folder.
    m_bReplaceAgreed = false;
    if (PathExists(path, false)) {
        CString question = DiagnosticsText(kDiagnosticsOverwriteString, "%1 exists. Replace it?");
        question.Replace("%1", path);
        if (AfxMessageBox(question, MB_YESNO) != IDYES) {
            m_pName->setFocus();
            return FALSE;
        }
        m_bReplaceAgreed = true;
    }
    m_strName = CString(name.c_str());
    // checkedId() gives -1 when no button is checked, which becomes choice 0.
    m_nSendOption = std::max(0, m_pSend->checkedId());
    return TRUE;
}

void CAdvancedLoggerDiagnosticsDlg::OnOK()
{
    // The busy test comes first, so a second OK during identification neither checks the input
    // again nor repeats the overwrite question.
    if (m_bBusy || !ExchangeName())
        return;
    if (m_bIdentifyFirst && m_identify) {
        // OK and Cancel wait while the logger is being identified.
        const auto enableButtons = [this](bool enable) {
            if (m_pButtons == nullptr)
                return;
            for (const auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel})
                if (QPushButton* button = m_pButtons->button(which))
                    button->setEnabled(enable);
        };
        m_bBusy = 1;
        enableButtons(false);
        // Results of an earlier attempt are cleared so that they cannot pass for the answer of
        // this one.
        m_strLoggerText.Empty();
        m_nLoggerType = kUnknownLoggerType;
        const bool answered = m_identify(&m_strLoggerText, &m_nLoggerType, this);
        // The buttons and the flag are restored before the result is looked at, so after a failed
        // identification the dialog stays open and the user can retry or cancel.
        enableButtons(true);
        m_bBusy = 0;
        if (!answered)
            return;
    }
    EndDialog(IDOK);
}

void CAdvancedLoggerDiagnosticsDlg::OnCancel()
{
    // The callback works with this dialog as its parent, so closing has to wait until it returns,
    // even if the request does not come from the disabled button.
    if (m_bBusy)
        return;
    EndDialog(IDCANCEL);
}
