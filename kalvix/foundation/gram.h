#pragma once
// CGram: a mass in grams (board components of the reflow prediction). Stored
// as a raw 8-byte little-endian double. Ordered exactly; no equality.

#include "platform/afx/object.h"

class CArchive;

class CGram : public CObject {
    DECLARE_DYNAMIC(CGram)
public:
    CGram() = default;
    CGram(const CGram& other) = default;
    CGram& operator=(const CGram& other) = default;
    ~CGram() override = default;

    double GetGrams() const { return m_grams; }
    void SetGrams(double grams) { m_grams = grams; }
    double GetKilograms() const { return m_grams / 1000.0; }

    CGram& operator+=(const CGram& b) { m_grams += b.m_grams; return *this; }
    bool operator<(const CGram& b) const { return m_grams < b.m_grams; }
    bool operator<=(const CGram& b) const { return m_grams <= b.m_grams; }
    bool operator>(const CGram& b) const { return m_grams > b.m_grams; }
    bool operator>=(const CGram& b) const { return m_grams >= b.m_grams; }

private:
    double m_grams = 0.0;
};

CGram operator+(const CGram& a, const CGram& b);

CArchive& operator<<(CArchive& ar, const CGram& value);
CArchive& operator>>(CArchive& ar, CGram& value);
