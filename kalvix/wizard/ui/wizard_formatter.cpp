/*
 * Picks the formatter it is given or, for null, one default built on first use.
 */
#include "kalvix/wizard/ui/wizard_formatter.h"

#include "kalvix/foundation/units/units_formatter.h"

const CUnitsFormatter& GetWizardFormatter(const CUnitsFormatter* given)
{
    if (given)
        return *given;
    static const CUnitsFormatter defaults;
    return defaults;
}
