// An ideal curve: the temperature profile a product should follow, kept as a
// run whose probe results are curve traces sampled on a common grid. Because
// it is a run, everything that shows runs shows ideal curves as well.
//
// A curve never owns the process file it points to: that belongs to the
// recipe, wizard or run that made the curve.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/run/vekfile.h"

class COven;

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

    // Lays the curve along the oven's inner zones (its time axis read as a
    // position at the speed that carries a product through them in the
    // curve's duration): with extendForUnheatedEntry the profile is
    // stretched at the front for unheated zones before the first heated one,
    // with movePeak its peak goes to the end of the last heated zone, with
    // fitToBoundaries its interior points go onto zone boundaries, and a
    // first point is added for the time spent in the entrance zone. 1 when
    // done or when there is nothing to do (too few points, too many for the
    // oven's zones, an oven of one zone); 0 when refused or failed, changes
    // already made kept.
    int FitToOven(const COven* oven, int fitToBoundaries, int movePeak, int extendForUnheatedEntry);
    // Every trace gains a sample at 0 ms with the value, its other samples
    // delayed by the time; the point count grows by one when there is a trace.
    void InsertPointInAllTraces(double value, const CMilliseconds& time);

    int m_nPointCount = 0;
    CMilliseconds m_tInterval;
};
