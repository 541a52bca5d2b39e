#include "kalvix/analysisui/ui/bakechart/iso_cure_range_exchange.h"

#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/data_exchange.h"

#include <utility>

namespace {

// The smallest step in Fahrenheit: one degree F as a difference.
constexpr double kIsoCureFahrenheitStepC = 0.55;

} // namespace

void ExchangeIsoCureRange(CDataExchange* pDX, int minimumId, int maximumId, int stepId, CDegreesC& minimum,
                          CDegreesC& maximum, CDegreesC& step)
{
    const CProductLimits* limits = CUnitsExchange::Formatter().GetProductLimits();
    const auto checkAbsolute = [&](const CDegreesC& value) {
        if (limits != nullptr)
            CUnitsExchange::DDV_Temperature(pDX, value.GetCelsius(), CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    };
    CUnitsExchange::DDX_Temperature(pDX, minimumId, minimum);
    checkAbsolute(minimum);
    CUnitsExchange::DDX_Temperature(pDX, maximumId, maximum);
    checkAbsolute(maximum);
    CUnitsExchange::DDX_Temperature(pDX, stepId, step, false);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (step.GetCelsius() != 0.0 && limits != nullptr) {
        const bool fahrenheit = CUnitsExchange::Formatter().GetTemperatureUnit() == 1;
        CUnitsExchange::DDV_Temperature(pDX, step.GetCelsius(),
                                        CDegreesC(fahrenheit ? kIsoCureFahrenheitStepC : 1.0, kUnitCelsius),
                                        CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius), false);
    }
    if (minimum.GetCelsius() > maximum.GetCelsius())
        std::swap(minimum, maximum);
    if (minimum.GetCelsius() == maximum.GetCelsius())
        maximum = CDegreesC(minimum.GetCelsius() + 1.0, kUnitCelsius);
    if (step.GetCelsius() == 0.0)
        step = CDegreesC(1.0, kUnitCelsius);
}
