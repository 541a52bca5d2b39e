// A value a graph plug-in converts for display before it draws it (degrees
// Celsius to the user's unit, a time to the axis's): the channel it belongs
// to (a probe number; -1 - index for an oven zone; 0 or -1 for a plain
// value), the value, changed in place, and for a probe drawn with partners
// the partner's and the auxiliary trace's values (null otherwise). The
// plug-ins hold the converter their creator gives them; an empty one
// leaves the values as they are.
#pragma once

#include <functional>

struct SValueConversion {
    int channel = 0;
    double* value = nullptr;
    double* partner = nullptr;
    double* aux = nullptr;
};
using ValueConverter = std::function<int(const SValueConversion&)>;

// Converts through the converter when there is one; its answer, else 0.
inline int ConvertValue(const ValueConverter* converter, const SValueConversion& conversion)
{
    return converter != nullptr && *converter ? (*converter)(conversion) : 0;
}
