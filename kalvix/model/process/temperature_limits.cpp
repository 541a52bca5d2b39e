/*
 * Grades a figure against four limits and keeps a nominal value beside them, once for doubles and
 * once for whole milliseconds. Both classes hand their limits to ClassifyBand, so the two grade
 * alike. The nominal plays no part in grading; when it is zero, GetShownNominal works out a middle
 * from the warning limits without storing it. Serialize writes a class record and five values, and
 * on reading also accepts the older form with four.
 */
#include "kalvix/model/process/temperature_limits.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cmath>
#include <new>

IMPLEMENT_SERIAL(CTemperatureLimits, CObject, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CTimeLimits, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

// The limits themselves belong to the worse grade. With fail 300/240 and warning 290/250, 240
// fails, 250 warns, 270 passes, 290 warns and 300 fails. The order of tests matters when limits
// cross: with lower fail 240, lower warning 300 and upper fail 260, a value of 280 is a warning
// although it is also past the upper fail. NaN makes each comparison false and ends as a pass.
template <class T>
int ClassifyBand(const T& x, const T& upperFail, const T& upperWarning, const T& lowerWarning, const T& lowerFail)
{
    if (x <= lowerFail)
        return CTemperatureLimits::gradeFail;
    if (x <= lowerWarning)
        return CTemperatureLimits::gradeWarning;
    if (x >= upperFail)
        return CTemperatureLimits::gradeFail;
    if (x >= upperWarning)
        return CTemperatureLimits::gradeWarning;
    return CTemperatureLimits::gradePass;
}

// Shared by both classes since their schemas run alike: 1 has four limits, 2 adds the nominal.
// Other numbers throw before a limit is read.
UINT ReadLimitsSchema(CArchive& ar, const CRuntimeClass* cls)
{
    UINT schema = 0;
    ar.ReadClass(cls, &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    return schema;
}

}  // namespace

// ---------------------------------------------------------------------------

CTemperatureLimits::CTemperatureLimits(const CTemperatureLimits& other) : CObject()
{
    *this = other;
}

CTemperatureLimits& CTemperatureLimits::operator=(const CTemperatureLimits& other)
{
    if (this != &other) {
        m_dUpperFail = other.m_dUpperFail;
        m_dUpperWarning = other.m_dUpperWarning;
        m_dLowerWarning = other.m_dLowerWarning;
        m_dLowerFail = other.m_dLowerFail;
        m_dNominal = other.m_dNominal;
    }
    return *this;
}

// Assigns into a default-built object; the caller owns it and must expect null if allocation
// fails.
CTemperatureLimits* CTemperatureLimits::Clone() const
{
    auto* copy = new (std::nothrow) CTemperatureLimits;
    if (copy)
        *copy = *this;
    return copy;
}

// Null counts as equal, so this can't be used to detect a missing band. Values are compared
// without tolerance; a band holding NaN equals itself by the pointer test but not its copy.
bool CTemperatureLimits::IsEqual(const CTemperatureLimits* other) const
{
    if (!other || other == this)
        return true;
    return m_dUpperFail == other->m_dUpperFail && m_dUpperWarning == other->m_dUpperWarning &&
           m_dLowerWarning == other->m_dLowerWarning && m_dLowerFail == other->m_dLowerFail &&
           m_dNominal == other->m_dNominal;
}

void CTemperatureLimits::CopyFrom(const CTemperatureLimits* other)
{
    if (other && other != this)
        *this = *other;
}

void CTemperatureLimits::CopyTo(CTemperatureLimits* other) const
{
    if (other && other != this)
        *other = *this;
}

int CTemperatureLimits::Classify(double value) const
{
    return ClassifyBand(value, m_dUpperFail, m_dUpperWarning, m_dLowerWarning, m_dLowerFail);
}

// A nominal within 1e-9 of 0 means none was given. Warning limits 290 and 250 then give 290 - 40 /
// 2 = 270.
double CTemperatureLimits::GetShownNominal() const
{
    if (std::fabs(m_dNominal) > 1e-9)
        return m_dNominal;
    return m_dUpperWarning - (m_dUpperWarning - m_dLowerWarning) / 2.0;
}

void CTemperatureLimits::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTemperatureLimits));
        ar << m_dUpperFail << m_dUpperWarning << m_dLowerWarning << m_dLowerFail << m_dNominal;
        return;
    }
    const UINT schema = ReadLimitsSchema(ar, RUNTIME_CLASS(CTemperatureLimits));
    ar >> m_dUpperFail >> m_dUpperWarning >> m_dLowerWarning >> m_dLowerFail;
    // The nominal is last so that a schema-1 record is simply a shorter one; the member then keeps
    // its value.
    if (schema >= 2)
        ar >> m_dNominal;
}

// ---------------------------------------------------------------------------

CTimeLimits::CTimeLimits(const CTimeLimits& other) : CObject()
{
    *this = other;
}

CTimeLimits& CTimeLimits::operator=(const CTimeLimits& other)
{
    if (this != &other) {
        m_upperFail = other.m_upperFail;
        m_upperWarning = other.m_upperWarning;
        m_lowerWarning = other.m_lowerWarning;
        m_lowerFail = other.m_lowerFail;
        m_nominal = other.m_nominal;
    }
    return *this;
}

CTimeLimits* CTimeLimits::Clone() const
{
    auto* copy = new (std::nothrow) CTimeLimits;
    if (copy)
        *copy = *this;
    return copy;
}

bool CTimeLimits::IsEqual(const CTimeLimits* other) const
{
    if (!other || other == this)
        return true;
    return m_upperFail.GetMilliseconds() == other->m_upperFail.GetMilliseconds() &&
           m_upperWarning.GetMilliseconds() == other->m_upperWarning.GetMilliseconds() &&
           m_lowerWarning.GetMilliseconds() == other->m_lowerWarning.GetMilliseconds() &&
           m_lowerFail.GetMilliseconds() == other->m_lowerFail.GetMilliseconds() &&
           m_nominal.GetMilliseconds() == other->m_nominal.GetMilliseconds();
}

void CTimeLimits::CopyFrom(const CTimeLimits* other)
{
    if (other && other != this)
        *this = *other;
}

void CTimeLimits::CopyTo(CTimeLimits* other) const
{
    if (other && other != this)
        *other = *this;
}

int CTimeLimits::Classify(const CMilliseconds& value) const
{
    return ClassifyBand(value.GetMilliseconds(), m_upperFail.GetMilliseconds(), m_upperWarning.GetMilliseconds(),
                        m_lowerWarning.GetMilliseconds(), m_lowerFail.GetMilliseconds());
}

// Only an exact 0 counts as no nominal here, so 5 ms or a negative time is shown as it is. The
// halving is integer division, truncated toward zero: 91 and 60 give 91 - 15 = 76.
CMilliseconds CTimeLimits::GetShownNominal() const
{
    if (m_nominal.GetMilliseconds() != 0)
        return m_nominal;
    const long long upper = m_upperWarning.GetMilliseconds();
    return CMilliseconds(upper - (upper - m_lowerWarning.GetMilliseconds()) / 2);
}

void CTimeLimits::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTimeLimits));
        ar << m_upperFail << m_upperWarning << m_lowerWarning << m_lowerFail << m_nominal;
        return;
    }
    const UINT schema = ReadLimitsSchema(ar, RUNTIME_CLASS(CTimeLimits));
    ar >> m_upperFail >> m_upperWarning >> m_lowerWarning >> m_lowerFail;
    if (schema >= 2)
        ar >> m_nominal;
}
