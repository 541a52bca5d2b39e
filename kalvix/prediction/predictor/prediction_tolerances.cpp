/*
 * Scores a value by its distance from a target on a bell curve, and loosens the band in steps when
 * asked. Widen changes the limits and weight that later Score calls use, and the widening count is
 * stored with them.
 */
#include "kalvix/prediction/predictor/prediction_tolerances.h"

#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/archive.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CPredictionTolerances, CObject, VERSIONABLE_SCHEMA | 1)

double CPredictionTolerances::Score(double value, double scale) const
{
    if (IsInvalidValue(value))
        return 0.0;
    const double t = m_target * scale;
    const double d = t - value;
    const double limit = value > t ? m_maximum : m_minimum;
    // 100 on target, 0 at the limit on the value's side. Halfway gives 50, so z is -2 and the
    // score 0.135 of the weight.
    const double x = 100.0 - 100.0 * std::fabs(d) / std::fabs(limit - t);
    if (std::isnan(x))
        return m_weight;  // on target with a zero-width band
    const double z = (x - 100.0) / 25.0;
    return m_weight * std::exp(-0.5 * z * z);
}

// Succeeds five times. With target 100, limits 90 and 120 and step 10, the band becomes 80 to 130
// and the weight halves (10 / 20).
bool CPredictionTolerances::Widen()
{
    ++m_wideningCount;
    if (m_wideningCount > 5)
        return false;
    m_maximum += m_wideningStep;
    m_minimum -= m_wideningStep;
    const double narrower = std::min(m_maximum - m_target, m_target - m_minimum);
    m_weight = m_wideningStep / narrower * m_weight;
    return true;
}

void CPredictionTolerances::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CPredictionTolerances));
        ar << m_wideningCount << m_maximum << m_minimum << m_target << m_matchTolerance << m_wideningStep << m_weight;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CPredictionTolerances), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_wideningCount >> m_maximum >> m_minimum >> m_target >> m_matchTolerance >> m_wideningStep >> m_weight;
}
