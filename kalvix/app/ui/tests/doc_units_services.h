// The application services of a document test: a units formatter of the
// test's own behind them, for as long as the object lives.
#pragma once

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"

struct SDocUnitsServices
{
    SDocUnitsServices() { services.unitsFormatter = &units; }

    CUnitsFormatter units;
    CFakeAppServices services;
    CScopedAppServices installed{&services};
};
