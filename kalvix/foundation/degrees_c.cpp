#include "kalvix/foundation/degrees_c.h"

#include "kalvix/foundation/foundation_internal.h"
#include "platform/afx/archive.h"

#include <cmath>
#include <cstdint>

IMPLEMENT_DYNAMIC(CDegreesC, CObject)

void CDegreesC::SetValue(double value, int unit)
{
    m_celsius = (unit == kUnitCelsius) ? value : FahrenheitToCelsius(value, 1);
}

double CDegreesC::GetFahrenheit() const
{
    return CelsiusToFahrenheit(m_celsius, 1);
}

double CDegreesC::GetValue(int unit) const
{
    return unit == kUnitCelsius ? GetCelsius() : GetFahrenheit();
}

double CDegreesC::GetRoundedValue(int unit) const
{
    const double x = GetValue(unit);
    const auto rounded = static_cast<std::int32_t>(x >= 0.0 ? x + 0.5 : x - 0.5);
    return static_cast<double>(rounded);
}

bool CDegreesC::operator==(const CDegreesC& b) const
{
    return std::fabs(m_celsius - b.m_celsius) <= kEqualTolerance;
}

CDegreesC operator+(const CDegreesC& a, const CDegreesC& b)
{
    return CDegreesC(a.GetCelsius() + b.GetCelsius(), kUnitCelsius);
}
CDegreesC operator-(const CDegreesC& a, const CDegreesC& b)
{
    return CDegreesC(a.GetCelsius() - b.GetCelsius(), kUnitCelsius);
}
CDegreesC operator*(const CDegreesC& a, const CDegreesC& b)
{
    return CDegreesC(a.GetCelsius() * b.GetCelsius(), kUnitCelsius);
}
CDegreesC operator/(const CDegreesC& a, const CDegreesC& b)
{
    return CDegreesC(a.GetCelsius() / b.GetCelsius(), kUnitCelsius);
}

CArchive& operator<<(CArchive& ar, const CDegreesC& value)
{
    return ar << value.GetValue(kUnitCelsius);
}

CArchive& operator>>(CArchive& ar, CDegreesC& value)
{
    double celsius = 0.0;
    ar >> celsius;
    value.SetValue(celsius, kUnitCelsius);
    return ar;
}

double CelsiusToFahrenheit(double x, int withOffset)
{
    const double f = x * 9.0 / 5.0;
    return withOffset ? f + 32.0 : f;
}

double FahrenheitToCelsius(double x, int withOffset)
{
    const double base = withOffset ? x - 32.0 : x;
    return base * 5.0 / 9.0;
}

namespace {
// How far x * 1.8 lies from its value shown with one decimal.
double FahrenheitResidue(double celsius)
{
    const double f = celsius * 1.8;
    const double shown = static_cast<double>(static_cast<std::int32_t>((f + 0.05) * 10.0)) / 10.0;
    return f - shown;
}
} // namespace

double CalcTemperatureDifference(double a, double b)
{
    const bool bLarger = b > a;
    const double hi = bLarger ? b : a;
    const double lo = bLarger ? a : b;
    const double d = FahrenheitResidue(hi) - FahrenheitResidue(lo);
    const double correction = std::fabs(d) >= 0.05 ? d / 3.6 : 0.0;
    const double result = (hi - lo) - correction;
    return bLarger ? -result : result;
}
