#pragma once
// CDegreesC: every temperature of the program, kept in degrees Celsius. A unit
// code goes with each conversion in or out: 1 means Celsius, any other value
// Fahrenheit. Equality is tolerant (1e-7), ordering exact, so two values 5e-8
// apart are equal and one is also greater than the other. Stored in documents
// as a raw 8-byte little-endian double.

#include "platform/afx/object.h"

class CArchive;

constexpr int kUnitCelsius = 1;
constexpr int kUnitFahrenheit = 0;

class CDegreesC : public CObject {
    DECLARE_DYNAMIC(CDegreesC)
public:
    CDegreesC() = default;
    CDegreesC(const CDegreesC& other) = default;
    CDegreesC& operator=(const CDegreesC& other) = default;
    ~CDegreesC() override = default;
    CDegreesC(double value, int unit) { SetValue(value, unit); }
    // As a table entry (C2DArray) is copied.
    void CopyFrom(const CDegreesC* other) { *this = *other; }

    void SetValue(double value, int unit);
    double GetCelsius() const { return m_celsius; }
    double GetFahrenheit() const;
    double GetValue(int unit) const;
    // GetValue rounded half away from zero to a whole number.
    double GetRoundedValue(int unit) const;

    CDegreesC& operator+=(const CDegreesC& b) { m_celsius += b.m_celsius; return *this; }
    CDegreesC& operator-=(const CDegreesC& b) { m_celsius -= b.m_celsius; return *this; }
    CDegreesC& operator*=(const CDegreesC& b) { m_celsius *= b.m_celsius; return *this; }

    bool operator==(const CDegreesC& b) const;
    bool operator!=(const CDegreesC& b) const { return !(*this == b); }
    bool operator<(const CDegreesC& b) const { return m_celsius < b.m_celsius; }
    bool operator<=(const CDegreesC& b) const { return m_celsius <= b.m_celsius; }
    bool operator>(const CDegreesC& b) const { return m_celsius > b.m_celsius; }
    bool operator>=(const CDegreesC& b) const { return m_celsius >= b.m_celsius; }

private:
    double m_celsius = 0.0;
};

CDegreesC operator+(const CDegreesC& a, const CDegreesC& b);
CDegreesC operator-(const CDegreesC& a, const CDegreesC& b);
CDegreesC operator*(const CDegreesC& a, const CDegreesC& b);
CDegreesC operator/(const CDegreesC& a, const CDegreesC& b);

// The 8-byte Celsius field (no class tag, no schema).
CArchive& operator<<(CArchive& ar, const CDegreesC& value);
CArchive& operator>>(CArchive& ar, CDegreesC& value);

// x * 9 / 5, + 32 when withOffset is non-zero (an absolute temperature);
// without the offset it converts a temperature difference.
double CelsiusToFahrenheit(double x, int withOffset);
// (x - 32 when withOffset) * 5 / 9.
double FahrenheitToCelsius(double x, int withOffset);
// a - b in Celsius, corrected so that its Fahrenheit form shown with one
// decimal equals the difference of a and b each shown in Fahrenheit with one
// decimal.
double CalcTemperatureDifference(double a, double b);
