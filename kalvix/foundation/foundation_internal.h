// Helpers the sources of the foundation library share (not part of its
// interface).
#pragma once

#include "kalvix/foundation/string_table.h"

#include <cstdint>
#include <locale.h>
#include <string>

// Two stored unit values (millimetres, degrees) are equal within this.
constexpr double kEqualTolerance = 1e-7;

// The C locale, whatever the process locale is: numbers in their "." form.
inline locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// An ASCII digit, whatever the locale.
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text of a string id.
inline std::string T(std::uint32_t id)
{
    return LoadStringText(id);
}
