// An ideal curve: the temperature profile a product should follow, kept as a
// run whose probe results are curve traces sampled on a common grid. Because
// it is a run, everything that shows runs shows ideal curves as well.
//
// A curve never owns the process file it points to: that belongs to the
// recipe, wizard or run that made the curve.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/run/vekfile.h"

class CIdealCurve : public CVekfile
{
    DECLARE_SERIAL(CIdealCurve)
public:
    static constexpr int kSchema = 1;

    CIdealCurve();
    CIdealCurve(const CIdealCurve& other);
    // Copies point count and interval, then the run; the borrowed flag of
    // the process file stays as it is.
    CIdealCurve& operator=(const CIdealCurve& other);
    ~CIdealCurve() override = default;

    // The run record, then the curve's class record, point count and interval.
    void Serialize(CArchive& ar) override;
    // A new curve of the same kind; null when it cannot be made.
    virtual CIdealCurve* Clone() const;

    // The stored count; a curve whose count was never set learns it from
    // the sample count of its first trace.
    int GetPointCount();
    void SetPointCount(int count) { m_nPointCount = count; }
    CMilliseconds GetInterval() const { return m_tInterval; }
    void SetInterval(const CMilliseconds& interval) { m_tInterval = interval; }

    int m_nPointCount = 0;
    CMilliseconds m_tInterval;
};
