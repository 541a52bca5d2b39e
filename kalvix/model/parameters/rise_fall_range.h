#pragma once
// One named temperature range of the rise/fall analysis: how a probe rises
// from the low to the high temperature and falls back through it.

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

class CRiseFallRange : public CObject
{
    DECLARE_SERIAL(CRiseFallRange)
public:
    CRiseFallRange() = default;
    CRiseFallRange(const CRiseFallRange& other);
    CRiseFallRange& operator=(const CRiseFallRange& other);
    ~CRiseFallRange() override = default;

    // Names compared exactly, low and high exactly, the extra values within 1e-9.
    int IsEqual(const CRiseFallRange& other) const;

    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    double GetLow() const { return m_dLow; }
    void SetLow(double celsius) { m_dLow = celsius; }
    double GetHigh() const { return m_dHigh; }
    void SetHigh(double celsius) { m_dHigh = celsius; }
    int GetRangeFlag() const { return m_nRangeFlag; }
    void SetRangeFlag(int flag) { m_nRangeFlag = flag; }
    double GetExtraValue1() const { return m_dExtraValue1; }
    void SetExtraValue1(double v) { m_dExtraValue1 = v; }
    // The first extra value is the range's target rate (degrees C per
    // millisecond) a prediction sets up.
    double GetTargetRate() const { return m_dExtraValue1; }
    void SetTargetRate(double rate) { m_dExtraValue1 = rate; }
    double GetExtraValue2() const { return m_dExtraValue2; }
    void SetExtraValue2(double v) { m_dExtraValue2 = v; }

    void Serialize(CArchive& ar) override;

private:
    CString m_strName;
    double m_dLow = 0.0;
    double m_dHigh = 0.0;
    int m_nRangeFlag = 0;
    double m_dExtraValue1 = 0.0;
    double m_dExtraValue2 = 0.0;
};
