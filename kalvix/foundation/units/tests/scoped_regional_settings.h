// A formatter put on German or British regional settings for a test, and
// back on the British ones when the test ends, whatever the machine's own.
#pragma once

#include "kalvix/foundation/units/locale_formatter.h"

class CScopedRegionalSettings
{
public:
    explicit CScopedRegionalSettings(CLocaleFormatter& formatter) : m_formatter(formatter) {}
    ~CScopedRegionalSettings() { m_formatter.LoadLocaleSettings(CLocaleSettings::UnitedKingdom()); }
    CScopedRegionalSettings(const CScopedRegionalSettings&) = delete;
    CScopedRegionalSettings& operator=(const CScopedRegionalSettings&) = delete;

    void Use(bool german)
    {
        m_formatter.LoadLocaleSettings(german ? CLocaleSettings::Germany() : CLocaleSettings::UnitedKingdom());
    }

private:
    CLocaleFormatter& m_formatter;
};
