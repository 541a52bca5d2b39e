// CExchangeFormatterScope: a dialog's data exchange in the units of the
// formatter the dialog was given; the formatter the exchange had before is
// given back when the scope ends (also when the exchange fails).
#pragma once

#include "kalvix/foundation/ui/units_exchange.h"

class CExchangeFormatterScope
{
public:
    explicit CExchangeFormatterScope(const CUnitsFormatter* formatter) : m_previous(&CUnitsExchange::Formatter())
    {
        if (formatter)
            CUnitsExchange::SetFormatter(formatter);
    }
    ~CExchangeFormatterScope() { CUnitsExchange::SetFormatter(m_previous); }
    CExchangeFormatterScope(const CExchangeFormatterScope&) = delete;
    CExchangeFormatterScope& operator=(const CExchangeFormatterScope&) = delete;

private:
    const CUnitsFormatter* m_previous;
};
