#pragma once
// CMillimeters: every length of the program, kept in millimetres. A length
// unit code converts in and out: 0 mm, 1 cm, 2 m, 3 inch, 4 foot (any other
// code is taken as mm). Equality is tolerant (1e-7 mm), ordering exact.
// Stored in documents as a raw 8-byte little-endian double.

#include "platform/afx/object.h"

class CArchive;

enum LengthUnit {
    kLengthMillimeters = 0,
    kLengthCentimeters = 1,
    kLengthMeters = 2,
    kLengthInches = 3,
    kLengthFeet = 4,
};

class CMillimeters : public CObject {
    DECLARE_DYNAMIC(CMillimeters)
public:
    CMillimeters() = default;
    CMillimeters(const CMillimeters& other) = default;
    CMillimeters& operator=(const CMillimeters& other) = default;
    ~CMillimeters() override = default;
    CMillimeters(double value, int unit) { SetValue(value, unit); }
    CMillimeters(int value, int unit) { SetValue(static_cast<double>(value), unit); }

    void SetValue(double value, int unit);
    double GetMillimeters() const { return m_mm; }
    double GetValue(int unit) const;
    double GetCentimeters() const { return GetValue(kLengthCentimeters); }
    double GetMeters() const { return GetValue(kLengthMeters); }
    double GetInches() const { return GetValue(kLengthInches); }
    double GetFeet() const { return GetValue(kLengthFeet); }

    CMillimeters& operator+=(const CMillimeters& b) { m_mm += b.m_mm; return *this; }
    CMillimeters& operator-=(const CMillimeters& b) { m_mm -= b.m_mm; return *this; }

    bool operator==(const CMillimeters& b) const;
    bool operator!=(const CMillimeters& b) const { return !(*this == b); }
    bool operator<(const CMillimeters& b) const { return m_mm < b.m_mm; }
    bool operator<=(const CMillimeters& b) const { return m_mm <= b.m_mm; }
    bool operator>(const CMillimeters& b) const { return m_mm > b.m_mm; }
    bool operator>=(const CMillimeters& b) const { return m_mm >= b.m_mm; }

private:
    double m_mm = 0.0;
};

CMillimeters operator+(const CMillimeters& a, const CMillimeters& b);
CMillimeters operator-(const CMillimeters& a, const CMillimeters& b);
CMillimeters operator*(const CMillimeters& a, const CMillimeters& b);
CMillimeters operator/(const CMillimeters& a, const CMillimeters& b);

CArchive& operator<<(CArchive& ar, const CMillimeters& value);
CArchive& operator>>(CArchive& ar, CMillimeters& value);

double UnitToMillimeters(double value, int unit);
double MillimetersToUnit(double mm, int unit);
double InchesToMillimeters(double inches);
// Multiplies by 0.0393700787, so a round trip is not bit-exact.
double MillimetersToInches(double mm);
double SquareMillimetersToSquareMeters(double mm2);
double CubicMillimetersToCubicMeters(double mm3);
