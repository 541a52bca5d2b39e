// The small read-only grid beside the chart of a tolerance-curve wizard's
// edit page: for each band trace (rows 1 to 5: upper outer, upper inner,
// ideal, lower inner, lower outer) the time above the liquidus temperature
// (column 1) and the peak temperature (column 2).
#pragma once

#include "grid/grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

class CProbeResult;
class CToleranceCurve;
class CUnitsFormatter;

class CToleranceCurveGrid : public CGXGrid
{
    Q_OBJECT

public:
    explicit CToleranceCurveGrid(QWidget* parent = nullptr);

    virtual void AttachCurve(CToleranceCurve* curve);
    virtual void RefreshValues();

    void SetShowInnerBands(int show) { m_bShowInnerBands = show; }
    void SetShowTimeAboveLiquidus(int show) { m_bShowTimeAbove = show; }
    void SetLiquidusTemperature(const CDegreesC& temperature) { m_liquidus = temperature; }
    void SetUnitsFormatter(CUnitsFormatter* formatter) { m_pFormatter = formatter; }
    CToleranceCurve* GetCurve() const { return m_pCurve; }

    // The peak and the time the trace spends above the liquidus, crossings
    // interpolated between samples; 0 without a trace.
    static int ComputePeakAndTimeAbove(const CProbeResult* trace, double liquidus, double& peak,
                                       CMilliseconds& time);

protected:
    CDegreesC m_liquidus;
    int m_bShowInnerBands = 1;
    CUnitsFormatter* m_pFormatter = nullptr;
    CToleranceCurve* m_pCurve = nullptr;
    int m_bShowTimeAbove = 1;
};
