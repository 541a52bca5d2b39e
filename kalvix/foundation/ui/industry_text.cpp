#include "kalvix/foundation/ui/industry_text.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"

namespace industry_text {

CString IndustryText(UINT stringId)
{
    return CString(LoadStringText(
        static_cast<std::uint32_t>(GetIndustryResourceId(static_cast<int>(stringId), kIndustryResourceText))));
}

} // namespace industry_text

void SetDlgItemTextFromResource(CDialog* dialog, int controlId, UINT stringId)
{
    const CString text = industry_text::IndustryText(stringId);
    if (dialog && dialog->GetDlgItem(controlId))
        dialog->SetDlgItemText(controlId, text);
}

void SetDlgItemTextFromResource(CPropertyPage* page, int controlId, UINT stringId)
{
    const CString text = industry_text::IndustryText(stringId);
    if (page != nullptr)
        if (QWidget* control = page->GetDlgItem(controlId))
            kalvix::ui::SetControlText(control, text);
}
