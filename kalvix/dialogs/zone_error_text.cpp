/*
 * Turns an oven's error detail into a string id and loads that text, the recipe-check pair
 * differing only at code 0.
 */
#include "kalvix/dialogs/zone_error_text.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/prediction/oven/characterized_oven.h"

unsigned GetZoneErrorStringId(int code)
{
    // Indexed by code - 1, so the order matters: code 5 gives 1104.
    static const unsigned kOwnTexts[] = {1082, 1083, 1084, 1085, 1104, 1103, 1102, 1101};
    if (code >= 1 && code <= 8)
        return kOwnTexts[code - 1];
    if (code >= 9 && code <= 15)
        return 1187;
    return 0;
}

CString GetZoneErrorText(const CCharacterizedOven* oven)
{
    const unsigned id = oven ? GetZoneErrorStringId(oven->GetErrorDetail()) : 0;
    return id != 0 ? CString(LoadStringText(id).c_str()) : CString();
}

unsigned GetOvenCheckErrorStringId(int code)
{
    return code == 0 ? 1187 : GetZoneErrorStringId(code);
}

CString OvenCheckErrorText(const CCharacterizedOven* oven)
{
    // A null oven yields id 0 directly, not code 0, so its text stays empty.
    const unsigned id = oven ? GetOvenCheckErrorStringId(oven->GetErrorDetail()) : 0;
    return id != 0 ? CString(LoadStringText(id).c_str()) : CString();
}
