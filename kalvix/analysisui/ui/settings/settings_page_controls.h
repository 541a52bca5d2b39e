// Small helpers the settings pages share: a button's check state, a
// control enabled or shown by id (nothing for a missing id), and the
// product-limit check of a temperature.
#pragma once

class CDataExchange;
class CPropertyPage;
class CUnitsFormatter;

namespace kalvix::settings {

bool IsItemChecked(const CPropertyPage* page, int id);
// Radios of one group are set one by one (the others keep their state).
void SetItemChecked(const CPropertyPage* page, int id, bool on);
void EnableItem(const CPropertyPage* page, int id, bool on);
void ShowItem(const CPropertyPage* page, int id, bool on);
// Saving, a temperature (Celsius) outside the product limits of the
// formatter fails the exchange with the range message.
void ValidateProductTemperature(CDataExchange* pDX, const CUnitsFormatter* formatter, double celsius);

} // namespace kalvix::settings
