// The small read-only grid beside the chart of a tolerance-curve wizard's
// edit page: for each band trace (rows 1 to 5: upper outer, upper inner,
// ideal, lower inner, lower outer) the time above the liquidus temperature
// (column 1) and the peak temperature (column 2).
#pragma once

#include "grid/grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

#include <memory>
#include <vector>

class CF0Analysis;
class CVantrelValueAnalysis;
class CVantrelValueAnalysisParameters;
class CF0AnalysisParameters;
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

// The food curve's grid: beside each trace the F0 (or PU) it reaches, in
// minutes, and its decimal reductions (columns 3 and 4), from the F0
// lethality values of the wizard; rows 2 and 4 only with two bands.
class CFoodToleranceCurveGrid : public CToleranceCurveGrid
{
    Q_OBJECT

public:
    explicit CFoodToleranceCurveGrid(QWidget* parent = nullptr);
    ~CFoodToleranceCurveGrid() override;

    void AttachCurve(CToleranceCurve* curve) override;
    void RefreshValues() override;
    // The lethality values used (not owned; copied into the analysis at
    // each update).
    void SetF0Parameters(const CF0AnalysisParameters* parameters) { m_pF0Parameters = parameters; }
    void SetTwoBands(int two) { m_bTwoBands = two; }
    void SetF0Header(const CString& header) { m_strF0Header = header; }
    // Recomputes and shows the F0 columns; hidden when nothing could be
    // calculated.
    void UpdateF0();
    // Rows that get F0 values: 1, 5, 3, and 2 and 4 with two bands.
    static std::vector<int> F0Rows(int twoBands);

private:
    std::unique_ptr<CF0Analysis> m_pAnalysis;
    const CF0AnalysisParameters* m_pF0Parameters = nullptr;
    int m_bTwoBands = 0;
    CString m_strF0Header;
};

// The oven curve's grid: beside each trace the times it spends above the
// three cure temperatures of the first cure schedule (columns 3 to 5) and
// its product value (column 6); rows 2 and 4 only with two bands.
class COvenToleranceCurveGrid : public CToleranceCurveGrid
{
    Q_OBJECT

public:
    static constexpr double kLargestProductValue = 9999.0;

    explicit COvenToleranceCurveGrid(QWidget* parent = nullptr);
    ~COvenToleranceCurveGrid() override;

    void AttachCurve(CToleranceCurve* curve) override;
    void RefreshValues() override;
    // Not owned; copied into the analysis at each update.
    void SetValueParameters(const CVantrelValueAnalysisParameters* parameters) { m_pValueParameters = parameters; }
    void SetTwoBands(int two) { m_bTwoBands = two; }
    // The product value as shown: below 0 as 0, above 9999 the invalid text.
    static CString FormatProductValue(double value, const CUnitsFormatter& formatter);

private:
    // The value columns' headings: the first cure schedule's temperatures.
    void WriteValueHeadings();
    void UpdateValues();
    std::unique_ptr<CVantrelValueAnalysis> m_pAnalysis;
    const CVantrelValueAnalysisParameters* m_pValueParameters = nullptr;
    int m_bTwoBands = 0;
};
