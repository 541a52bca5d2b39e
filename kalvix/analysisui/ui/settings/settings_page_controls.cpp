#include "kalvix/analysisui/ui/settings/settings_page_controls.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/property_sheet.h"

#include <QAbstractButton>

namespace kalvix::settings {

bool IsItemChecked(const CPropertyPage* page, int id)
{
    const auto* button = page->GetDlgItemAs<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

void SetItemChecked(const CPropertyPage* page, int id, bool on)
{
    if (auto* button = page->GetDlgItemAs<QAbstractButton>(id)) {
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(on);
        button->setAutoExclusive(exclusive);
    }
}

void EnableItem(const CPropertyPage* page, int id, bool on)
{
    if (QWidget* item = page->GetDlgItem(id))
        item->setEnabled(on);
}

void ShowItem(const CPropertyPage* page, int id, bool on)
{
    if (QWidget* item = page->GetDlgItem(id))
        item->setVisible(on);
}

void ValidateProductTemperature(CDataExchange* pDX, const CUnitsFormatter* formatter, double celsius)
{
    if (const CProductLimits* limits = formatter != nullptr ? formatter->GetProductLimits() : nullptr)
        CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                        CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
}

} // namespace kalvix::settings
