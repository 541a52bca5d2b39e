/*
 * Gives the options pages their shared access to the sheet and its options, and sets their
 * controls each time a page becomes active. OnSetActive asks CanEditOptions and passes the answer
 * to the virtual EnableControls, where a page can add its own rules.
 */
#include "kalvix/options/ui/options_page.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/ui/options_sheet.h"

#include <QKeyEvent>

COptionsPage::COptionsPage(UINT templateId, UINT captionId) : CCustomPropertyPage(templateId, captionId) {}

COptionsPage::~COptionsPage() = default;

CGlobalOptionsPropertySheet* COptionsPage::GetOptionsSheet() const
{
    // Null when the page sits in no sheet or in one of another class; CanEditOptions then allows
    // editing.
    return dynamic_cast<CGlobalOptionsPropertySheet*>(GetSheet());
}

CGlobalOptions* COptionsPage::GetGlobalOptions() const
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    return sheet != nullptr ? sheet->GetGlobalOptions() : nullptr;
}

bool COptionsPage::CanEditOptions() const
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    return sheet == nullptr || sheet->CanEditOptions();
}

void COptionsPage::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(GetTemplateId());
}

BOOL COptionsPage::OnSetActive()
{
    const BOOL result = CCustomPropertyPage::OnSetActive();
    EnableControls(CanEditOptions());
    return result;
}

void COptionsPage::EnableControls(bool editable)
{
    // Direct children are enough, since Qt disables the widgets inside a disabled one.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(editable);
}

void COptionsPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    CCustomPropertyPage::keyPressEvent(event);
}
