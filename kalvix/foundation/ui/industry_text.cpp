#include "kalvix/foundation/ui/industry_text.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

void SetDlgItemTextFromResource(CDialog* dialog, int controlId, UINT stringId)
{
    const CString text(LoadStringText(static_cast<std::uint32_t>(GetIndustryResourceId(static_cast<int>(stringId), kIndustryResourceText))));
    if (dialog && dialog->GetDlgItem(controlId))
        dialog->SetDlgItemText(controlId, text);
}
