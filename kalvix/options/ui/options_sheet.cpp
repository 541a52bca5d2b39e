/*
 * Decides which pages the options sheet carries and keeps the two passwords that its pages change
 * together. The constructor settles the options object and the dialog font, adds the pages in tab
 * order and wires up help; the destructor takes the pages out again before their owners free them.
 * A changed password waits in the sheet until WriteOptionsPassword or WriteTechnicianPassword
 * hands it on, so nothing stored changes earlier. Until LoadOptionsPassword runs, the sheet counts
 * as having no password and CanEditOptions answers true.
 */
#include "kalvix/options/ui/options_sheet.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/options/ui/alarms_options_page.h"
#include "kalvix/options/ui/colours_options_page.h"
#include "kalvix/options/ui/archive_options_page.h"
#include "kalvix/options/ui/directories_options_page.h"
#include "kalvix/options/ui/download_plus_page.h"
#include "kalvix/options/ui/general_options_page.h"
#include "kalvix/options/ui/logger_options_page.h"
#include "kalvix/options/ui/operator_list_page.h"
#include "kalvix/options/ui/operator_results_page.h"
#include "kalvix/options/ui/operator_mode_technician_page.h"
#include "kalvix/options/ui/technician_mode_page.h"
#include "kalvix/options/ui/process_file_options_page.h"
#include "kalvix/options/ui/units_options_page.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

#include <QPushButton>
#include <QShortcut>

namespace options_sheet {

// The prompt kind of the technician's new-password dialog.
constexpr int kTechnicianPasswordPrompt = 6;

} // namespace options_sheet

using namespace options_sheet;

CGlobalOptionsPropertySheet::CGlobalOptionsPropertySheet(UINT captionId, BOOL realTime, QWidget* parent,
                                                         UINT firstPage, CGlobalOptions* options,
                                                         SOptionsSheetHooks hooks)
    : CResizingPropertySheet(captionId, parent, firstPage),
      m_units(std::make_unique<CGlobalOptionsUnitsDlg>()),
      m_mainDirectories(std::make_unique<CGlobalOptionsMainDirectoriesDlg>()),
      m_processDirectories(std::make_unique<CGlobalOptionsProcessDirectoriesDlg>()),
      m_processFile(std::make_unique<CGlobalOptionsProcessFileDlg>()),
      m_alarms(std::make_unique<CGlobalOptionsAlarmsDlg>()),
      m_colours(std::make_unique<CGlobalOptionsColorsDlg>()),
      m_general(std::make_unique<CGlobalOptionsGeneralDlg>()),
      m_logger(std::make_unique<CGlobalOptionsLoggerDlg>()),
      m_operatorList(std::make_unique<CGlobalOptionsOperatorList>()),
      m_technicianMode(std::make_unique<CGlobalOptionsTechnicianMode>()),
      m_operatorModeResults(std::make_unique<CGlobalOptionsOperatorModeResults>()),
      m_operatorModeTechnician(std::make_unique<CGlobalOptionsOperatorModeTechnician>()),
      m_archive(std::make_unique<CGlobalOptionsArchiveDataDlg>()),
      m_downloadPlus(std::make_unique<CGlobalOptionsDownloadPlus>()),
      m_pOptions(options),
      m_hooks(std::move(hooks))
{
    // An options object given by the caller wins over the application's. With neither, m_pOptions
    // stays null and CheckOptionsPassword can match only a newly set password.
    if (m_pOptions == nullptr) {
        IAppServices* services = GetAppServices();
        m_pOptions = services != nullptr ? services->GetGlobalOptions() : nullptr;
    }
    if (m_pOptions != nullptr) {
        m_bUseDialogFont = m_pOptions->GetForceDialogFont();
        m_nFontHeight = m_pOptions->GetDialogFontHeight();
    }
    // The page objects exist in both modes; this branch only decides which are added.
    // GetGeneralPage is therefore valid in real time too, though that page is not in the sheet.
    if (realTime) {
        AddPage(m_units.get());
        m_pTimer = std::make_unique<CTimer>();
        m_pTimer->CreateTimerWindow(this);
        // The callback keeps a plain pointer to the sheet, which holds because the sheet owns the
        // timer and its destructor destroys the timer window first.
        m_pTimer->SetCallback([this](const STimerTick& tick) { return OnAutoCloseTimer(tick); });
        m_pTimer->SetInterval(kOptionsSheetAutoCloseMs);
        m_pTimer->Start();
    } else {
        // With nothing hidden the sheet gets 14 pages. Hiding the process pages or operator mode
        // takes away two each, leaving 12; hiding download-plus takes one, leaving 13.
        const bool processPages = IsFeatureShown(kOptionsFeatureProcessPages);
        const bool operatorMode = IsFeatureShown(kOptionsFeatureOperatorMode);
        AddPage(m_general.get());
        AddPage(m_units.get());
        AddPage(m_mainDirectories.get());
        if (processPages) {
            AddPage(m_processDirectories.get());
            AddPage(m_processFile.get());
        }
        if (IsFeatureShown(kOptionsFeatureDownloadPlus))
            AddPage(m_downloadPlus.get());
        AddPage(m_alarms.get());
        AddPage(m_colours.get());
        AddPage(m_logger.get());
        AddPage(m_operatorList.get());
        AddPage(m_technicianMode.get());
        if (operatorMode) {
            AddPage(m_operatorModeTechnician.get());
            AddPage(m_operatorModeResults.get());
        }
        AddPage(m_archive.get());
    }
    if (QPushButton* apply = GetApplyButton())
        apply->hide();
    // Help, and F1 wherever the focus is in the sheet, open the topic of the
    // page in front.
    const auto help = [this] {
        // Looked up at the click, so the topic follows the page then in front. Without an active
        // options page the cast gives null and help does nothing.
        if (auto* page = dynamic_cast<COptionsPage*>(GetActivePage()))
            page->OnHelp();
    };
    // findChildren searches nested widgets as well, so an IDHELP button anywhere below the sheet
    // gets this handler.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (kalvix::ui::GetControlId(button) == IDHELP) {
            button->show();
            connect(button, &QPushButton::clicked, this, help);
        }
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, help);
    m_hasPassword = false;
    m_unlocked = FALSE;
}

CGlobalOptionsPropertySheet::~CGlobalOptionsPropertySheet()
{
    if (m_pTimer)
        m_pTimer->DestroyWindow();
    // The pages are members and go before the base sheet: out of its list
    // first, the active one last so that no other page is shown meanwhile.
    CPropertyPage* active = GetActivePage();
    // Counting down keeps the remaining indexes right, since a removal shifts only the pages
    // behind it.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        if (GetPage(i) != active)
            RemovePage(i);
    RemovePage(active);
}

void CGlobalOptionsPropertySheet::LoadOptionsPassword(bool hasPassword, int given)
{
    // Drops a pending new password. A given flag without a password leaves m_unlocked FALSE, yet
    // CanEditOptions is true because there is nothing to unlock.
    m_hasPassword = hasPassword;
    m_passwordChanged = false;
    m_newPassword.Empty();
    m_unlocked = hasPassword && given ? TRUE : FALSE;
}

void CGlobalOptionsPropertySheet::SetNewOptionsPassword(const CString& clear)
{
    m_newPassword = clear;
    m_passwordChanged = true;
    // A new text locks the sheet at once and has to be typed back. An empty one removes the lock,
    // so the pages stay editable although m_unlocked is FALSE.
    m_hasPassword = !clear.IsEmpty();
    m_unlocked = FALSE;
}

bool CGlobalOptionsPropertySheet::CheckOptionsPassword(const CString& typed) const
{
    if (!m_hasPassword)
        return false;
    // Once a new password is pending, the stored one no longer opens the sheet.
    if (m_passwordChanged)
        return typed == m_newPassword;
    return m_pOptions != nullptr && m_pOptions->CheckPassword(typed);
}

void CGlobalOptionsPropertySheet::WriteOptionsPassword(CGlobalOptions& options) const
{
    // An unchanged password is not set again. The entered flag is written either way, and is 0
    // after a new password that was not typed back.
    if (m_passwordChanged)
        options.SetPassword(m_newPassword);
    options.SetPasswordEntered(m_unlocked ? 1 : 0);
}

void CGlobalOptionsPropertySheet::SetPendingTechnicianPassword(const CString& clear)
{
    m_technicianPassword = clear;
    m_technicianPasswordSet = true;
}

bool CGlobalOptionsPropertySheet::AskTechnicianPassword(QWidget* parent)
{
    CUser* technician = m_hooks.users != nullptr ? m_hooks.users->FindUser(CUsersManager::GetTechnicianName()) : nullptr;
    if (technician == nullptr)
        return false;
    // A pending text counts as the current password: a pending empty one opens the dialog as for
    // an account without a password.
    const bool hasPassword = m_technicianPasswordSet ? !m_technicianPassword.IsEmpty() : technician->HasPassword();
    CProcessFileSetNewPasswordDlg dialog(hasPassword ? 1 : 0, kTechnicianPasswordPrompt, parent);
    // Cancelling keeps whatever was pending before.
    if (dialog.DoModal() != IDOK)
        return false;
    SetPendingTechnicianPassword(dialog.GetNewPassword());
    return true;
}

void CGlobalOptionsPropertySheet::WriteTechnicianPassword()
{
    if (!m_technicianPasswordSet || m_hooks.users == nullptr)
        return;
    if (CUser* technician = m_hooks.users->FindUser(CUsersManager::GetTechnicianName()))
        technician->SetPassword(m_technicianPassword);
    // Clearing the flag makes the second page's call return early. The pending text is dropped
    // even when the account was not found.
    m_technicianPasswordSet = false;
    m_technicianPassword.Empty();
}

int CGlobalOptionsPropertySheet::OnAutoCloseTimer(const STimerTick&)
{
    // Stopped first so that no further tick comes while the sheet closes.
    if (m_pTimer)
        m_pTimer->Stop();
    EndDialog(IDCANCEL);
    return 1;
}
