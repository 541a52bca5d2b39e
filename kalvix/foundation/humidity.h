#pragma once
// CHumidity: a relative humidity in percent. Equality within 1e-7, ordering
// exact. Not stored in documents on its own. The conversions to other
// humidity units are in humidity_conversions.h.

#include "platform/afx/object.h"

class CHumidity : public CObject {
    DECLARE_DYNAMIC(CHumidity)
public:
    CHumidity() = default;
    CHumidity(const CHumidity& other) = default;
    CHumidity& operator=(const CHumidity& other) = default;
    ~CHumidity() override = default;
    explicit CHumidity(double percent) : m_percent(percent) {}

    double GetValue() const { return m_percent; }
    void SetValue(double percent) { m_percent = percent; }

    CHumidity& operator+=(const CHumidity& b) { m_percent += b.m_percent; return *this; }
    CHumidity& operator-=(const CHumidity& b) { m_percent -= b.m_percent; return *this; }
    CHumidity& operator*=(const CHumidity& b) { m_percent *= b.m_percent; return *this; }
    CHumidity& operator/=(const CHumidity& b) { m_percent /= b.m_percent; return *this; }

    bool operator==(const CHumidity& b) const;
    bool operator!=(const CHumidity& b) const { return !(*this == b); }
    bool operator<(const CHumidity& b) const { return m_percent < b.m_percent; }
    bool operator<=(const CHumidity& b) const { return m_percent <= b.m_percent; }
    bool operator>(const CHumidity& b) const { return m_percent > b.m_percent; }
    bool operator>=(const CHumidity& b) const { return m_percent >= b.m_percent; }

private:
    double m_percent = 0.0;
};
