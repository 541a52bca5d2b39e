#pragma once
// How the run derives one virtual probe from its recorded probes: the probes
// that take part, whether the calculation is on, and its kind (mean, first
// derivative with its period, maximum peak difference, highest, lowest, or
// the difference of two).

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

#include <vector>

class CVirtualProbeCalculationParameters : public CObject
{
    DECLARE_SERIAL(CVirtualProbeCalculationParameters)
public:
    // The highest, the lowest and the difference are stored as the maximum
    // peak difference is, in this class with their kind in the kind word.
    enum Kind {
        kindMean = 0,
        kindFirstDerivative = 1,
        kindMaximumPeakDifference = 2,
        kindHighest = 3,
        kindLowest = 4,
        kindDifference = 5,
    };

    CVirtualProbeCalculationParameters() = default;
    CVirtualProbeCalculationParameters(const CVirtualProbeCalculationParameters& other);
    CVirtualProbeCalculationParameters& operator=(const CVirtualProbeCalculationParameters& other);
    ~CVirtualProbeCalculationParameters() override = default;

    // A new object of this object's own class.
    virtual CVirtualProbeCalculationParameters* Clone() const;

    int AddProbeEntry(int value);
    int GetProbeEntry(int index) const;   // 0 outside the list
    int SetProbeEntry(int index, int value);
    int GetProbeEntryCount() const { return static_cast<int>(m_probeSelection.size()); }
    // The first entry that is not 0, -1 when there is none.
    int GetFirstSelectedProbe() const;
    void ClearProbeEntries() { m_probeSelection.clear(); }

    // The record starts directly with its fields (the run stores each object
    // in a stream of its own and picks the class by the stream's name).
    void Serialize(CArchive& ar) override;

    std::vector<int> m_probeSelection;
    int m_nEnabled = 0;
    int m_nKind = kindMean;
};

class CVirtualProbeCalculationMeanParameters : public CVirtualProbeCalculationParameters
{
    DECLARE_SERIAL(CVirtualProbeCalculationMeanParameters)
public:
    CVirtualProbeCalculationMeanParameters();
    CVirtualProbeCalculationMeanParameters(const CVirtualProbeCalculationMeanParameters& other) = default;
    CVirtualProbeCalculationMeanParameters& operator=(const CVirtualProbeCalculationMeanParameters& other) = default;
    CVirtualProbeCalculationParameters* Clone() const override;
};

class CVirtualProbeCalculationFDParameters : public CVirtualProbeCalculationParameters
{
    DECLARE_SERIAL(CVirtualProbeCalculationFDParameters)
public:
    CVirtualProbeCalculationFDParameters();
    CVirtualProbeCalculationFDParameters(const CVirtualProbeCalculationFDParameters& other) = default;
    CVirtualProbeCalculationFDParameters& operator=(const CVirtualProbeCalculationFDParameters& other) = default;
    CVirtualProbeCalculationParameters* Clone() const override;

    void Serialize(CArchive& ar) override;

    CMilliseconds m_derivativePeriod;
};
