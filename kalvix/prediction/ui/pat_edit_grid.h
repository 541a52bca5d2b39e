// The grid under the chart of the profile-adjusted temperature edit page:
// one column per point of the ideal trace with its time (row 1), the
// interval to the next point (row 2) and its temperature (row 3); under a
// separator the mean of each segment (row 5), the mean of those means
// (row 6, shown only with "ProfileAdjustedTemperatureShowProfileAverage")
// and the profile-adjusted temperature (row 7). Typed cells reach the page
// through cellTyped.
#pragma once

#include "grid/grid.h"

class CGlobalOptions;
class CToleranceCurve;
class CUnitsFormatter;

class CProfileAdjustedTemperatureEditGrid : public CGXGrid
{
    Q_OBJECT

public:
    enum { kTimeRow = 1, kIntervalRow = 2, kTemperatureRow = 3, kSeparatorRow = 4, kSegmentMeanRow = 5,
           kAverageRow = 6, kAdjustedRow = 7 };
    static constexpr double kDefaultWeighting = 1.8;

    explicit CProfileAdjustedTemperatureEditGrid(QWidget* parent = nullptr);

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_pFormatter = formatter; }
    void SetOptions(const CGlobalOptions* options) { m_pOptions = options; }
    void SetWeightingFactor(double factor) { m_weighting = factor; }
    double GetWeightingFactor() const { return m_weighting; }

    // Rows and columns for the curve, then its values; nothing without the
    // curve's ideal trace or a formatter.
    virtual void LayoutCurve(CToleranceCurve* curve);
    virtual void FillValues();

signals:
    // A cell of rows 1 to 3 the user typed into (column c is point c - 1).
    void cellTyped(int row, int column);

private:
    CToleranceCurve* m_pCurve = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    const CGlobalOptions* m_pOptions = nullptr;
    double m_weighting = kDefaultWeighting;
    int m_bFilling = 0;
};
