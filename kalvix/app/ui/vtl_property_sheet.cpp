/*
 * Gives property sheets the dialog font settings and, on request, a timer that cancels them. Both
 * constructors go through Setup; the timer's callback, OnAutoClose, stops the timer and ends the
 * sheet with IDCANCEL.
 */
#include "kalvix/app/ui/vtl_property_sheet.h"

#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/kit_text.h"

#include <cstdlib>

CVtlPropertySheet::CVtlPropertySheet(UINT captionId, QWidget* parent, UINT selectPage, BOOL autoClose)
    : CResizingPropertySheet(captionId, parent, selectPage)
{
    Setup(autoClose);
}

CVtlPropertySheet::CVtlPropertySheet(const CString& caption, QWidget* parent, UINT selectPage, BOOL autoClose)
    : CResizingPropertySheet(caption, parent, selectPage)
{
    Setup(autoClose);
}

// Defined here, where CTimer is a full type that unique_ptr can delete.
CVtlPropertySheet::~CVtlPropertySheet() = default;

void CVtlPropertySheet::Setup(BOOL autoClose)
{
    if (autoClose) {
        m_autoClose = std::make_unique<CTimer>();
        m_autoClose->CreateTimerWindow(this);
        m_autoClose->SetCallback([this](const STimerTick& tick) { return OnAutoClose(tick); });
        m_autoClose->SetInterval(kVtlSheetAutoCloseMs);
        m_autoClose->Start();
    }
    // The dialog font: forced by the options, its height from the language.
    const CKalvixApp* app = CKalvixApp::GetApp();
    // Without an application or options, m_bUseDialogFont keeps the value it had.
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options != nullptr)
        m_bUseDialogFont = options->GetForceDialogFont();
    // The text holds a positive number and the height is its negative: "8" gives -8. Text without
    // a number gives 0.
    m_nFontHeight = -std::atoi(static_cast<const char*>(kalvix::ui::LoadKitString(1755)));
}

int CVtlPropertySheet::OnAutoClose(const STimerTick&)
{
    if (m_autoClose)
        m_autoClose->Stop();
    EndDialog(IDCANCEL);
    return 1;
}
