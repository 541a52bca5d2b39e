#include "kalvix/options/industry_resources.h"

#include "kalvix/foundation/industry_customizer.h"

void RegisterIndustryResources()
{
    if (!GetIndustryCustomizer())
        return;
    // One table serves the whole program; it is kept with the customizer.
    RegisterIndustrySubstitutionTable();
}
