#include "kalvix/foundation/millimeters.h"

#include "kalvix/foundation/foundation_internal.h"
#include "platform/afx/archive.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CMillimeters, CObject)

namespace {
constexpr double kMillimetersPerInch = 25.4;
constexpr double kInchesPerMillimeter = 0.0393700787;
} // namespace

void CMillimeters::SetValue(double value, int unit)
{
    m_mm = UnitToMillimeters(value, unit);
}

double CMillimeters::GetValue(int unit) const
{
    return MillimetersToUnit(m_mm, unit);
}

bool CMillimeters::operator==(const CMillimeters& b) const
{
    return std::fabs(m_mm - b.m_mm) <= kEqualTolerance;
}

CMillimeters operator+(const CMillimeters& a, const CMillimeters& b)
{
    return CMillimeters(a.GetMillimeters() + b.GetMillimeters(), kLengthMillimeters);
}
CMillimeters operator-(const CMillimeters& a, const CMillimeters& b)
{
    return CMillimeters(a.GetMillimeters() - b.GetMillimeters(), kLengthMillimeters);
}
CMillimeters operator*(const CMillimeters& a, const CMillimeters& b)
{
    return CMillimeters(a.GetMillimeters() * b.GetMillimeters(), kLengthMillimeters);
}
CMillimeters operator/(const CMillimeters& a, const CMillimeters& b)
{
    return CMillimeters(a.GetMillimeters() / b.GetMillimeters(), kLengthMillimeters);
}

CArchive& operator<<(CArchive& ar, const CMillimeters& value)
{
    return ar << value.GetMillimeters();
}

CArchive& operator>>(CArchive& ar, CMillimeters& value)
{
    double mm = 0.0;
    ar >> mm;
    value.SetValue(mm, kLengthMillimeters);
    return ar;
}

double UnitToMillimeters(double value, int unit)
{
    switch (unit) {
    case kLengthCentimeters:
        return value * 10.0;
    case kLengthMeters:
        return value * 1000.0;
    case kLengthInches:
        return value * kMillimetersPerInch;
    case kLengthFeet:
        return (value * 12.0) * kMillimetersPerInch;
    default:
        return value;
    }
}

double MillimetersToUnit(double mm, int unit)
{
    switch (unit) {
    case kLengthCentimeters:
        return mm / 10.0;
    case kLengthMeters:
        return mm / 1000.0;
    case kLengthInches:
        return mm * kInchesPerMillimeter;
    case kLengthFeet:
        return (mm * kInchesPerMillimeter) / 12.0;
    default:
        return mm;
    }
}

double InchesToMillimeters(double inches) { return inches * kMillimetersPerInch; }
double MillimetersToInches(double mm) { return mm * kInchesPerMillimeter; }
double SquareMillimetersToSquareMeters(double mm2) { return mm2 / 1e6; }
double CubicMillimetersToCubicMeters(double mm3) { return mm3 / 1e9; }
