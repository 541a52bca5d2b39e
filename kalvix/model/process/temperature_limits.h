// Five-value limit bands that grade one figure of a run as pass, warning or
// fail: a temperature band and a time band.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

// The limits are meant to ascend as lower fail, lower warning, upper warning, upper fail, for
// instance 240, 250, 290, 300. The setters neither check nor reorder them, so a caller changing
// one has to keep the order.
class CTemperatureLimits : public CObject
{
    DECLARE_SERIAL(CTemperatureLimits)
public:
    // A higher number is a better grade. CTimeLimits::Classify returns these same values.
    enum Grade { gradeFail = 0, gradeWarning = 1, gradePass = 2 };

    CTemperatureLimits() = default;
    CTemperatureLimits(const CTemperatureLimits& other);
    CTemperatureLimits& operator=(const CTemperatureLimits& other);
    ~CTemperatureLimits() override = default;

    // Returns a new object the caller deletes, or null if memory runs out.
    virtual CTemperatureLimits* Clone() const;
    // True for null, self, or five exactly equal values.
    virtual bool IsEqual(const CTemperatureLimits* other) const;
    // Built on the virtual IsEqual, so an override there is enough; a null argument gives false.
    virtual bool IsDifferent(const CTemperatureLimits* other) const { return !IsEqual(other); }

    // Null is ignored and leaves both sides unchanged, and nothing reports it.
    void CopyFrom(const CTemperatureLimits* other);
    void CopyTo(CTemperatureLimits* other) const;

    // 0 fail, 1 warning, 2 pass; the lower limits are tested first.
    int Classify(double value) const;
    // The nominal value, or the middle of the warning limits when none is given.
    double GetShownNominal() const;

    double GetUpperFail() const { return m_dUpperFail; }
    void SetUpperFail(double v) { m_dUpperFail = v; }
    double GetUpperWarning() const { return m_dUpperWarning; }
    void SetUpperWarning(double v) { m_dUpperWarning = v; }
    double GetLowerWarning() const { return m_dLowerWarning; }
    void SetLowerWarning(double v) { m_dLowerWarning = v; }
    double GetLowerFail() const { return m_dLowerFail; }
    void SetLowerFail(double v) { m_dLowerFail = v; }
    // The raw value, with 0 for none; GetShownNominal is the one that fills in a middle.
    double GetNominal() const { return m_dNominal; }
    void SetNominal(double v) { m_dNominal = v; }

    void Serialize(CArchive& ar) override;

    // With all limits at 0 any number fails, so a default band has to be filled before grading.
    double m_dUpperFail = 0.0;
    double m_dUpperWarning = 0.0;
    double m_dLowerWarning = 0.0;
    double m_dLowerFail = 0.0;
    double m_dNominal = 0.0;
};

// The time counterpart compares whole millisecond counts, so neither rounding noise nor NaN arises
// in IsEqual or Classify. It isn't related to CTemperatureLimits by inheritance; a change to one
// has to be repeated in the other.
class CTimeLimits : public CObject
{
    DECLARE_SERIAL(CTimeLimits)
public:
    CTimeLimits() = default;
    CTimeLimits(const CTimeLimits& other);
    CTimeLimits& operator=(const CTimeLimits& other);
    ~CTimeLimits() override = default;

    virtual CTimeLimits* Clone() const;
    virtual bool IsEqual(const CTimeLimits* other) const;
    virtual bool IsDifferent(const CTimeLimits* other) const { return !IsEqual(other); }

    void CopyFrom(const CTimeLimits* other);
    void CopyTo(CTimeLimits* other) const;

    int Classify(const CMilliseconds& value) const;
    CMilliseconds GetShownNominal() const;

    const CMilliseconds& GetUpperFail() const { return m_upperFail; }
    void SetUpperFail(const CMilliseconds& v) { m_upperFail = v; }
    const CMilliseconds& GetUpperWarning() const { return m_upperWarning; }
    void SetUpperWarning(const CMilliseconds& v) { m_upperWarning = v; }
    const CMilliseconds& GetLowerWarning() const { return m_lowerWarning; }
    void SetLowerWarning(const CMilliseconds& v) { m_lowerWarning = v; }
    const CMilliseconds& GetLowerFail() const { return m_lowerFail; }
    void SetLowerFail(const CMilliseconds& v) { m_lowerFail = v; }
    const CMilliseconds& GetNominal() const { return m_nominal; }
    void SetNominal(const CMilliseconds& v) { m_nominal = v; }

    void Serialize(CArchive& ar) override;

    CMilliseconds m_upperFail;
    CMilliseconds m_upperWarning;
    CMilliseconds m_lowerWarning;
    CMilliseconds m_lowerFail;
    CMilliseconds m_nominal;
};
