#include "kalvix/foundation/humidity.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CHumidity, CObject)

bool CHumidity::operator==(const CHumidity& b) const
{
    return std::fabs(m_percent - b.m_percent) <= 1e-7;
}
