#pragma once
// CPredictionTolerances: one acceptance band of a predicted profile (a zone
// temperature, the time above liquidus or the peak) around a target, with
// the weight a value on target scores and the step by which the band widens.
//
// Stored form: class record (schema 1); the widening count (int); maximum,
// minimum, target, match tolerance, widening step and weight (doubles).

#include "platform/afx/object.h"

class CPredictionTolerances : public CObject
{
    DECLARE_SERIAL(CPredictionTolerances)
public:
    CPredictionTolerances() = default;
    CPredictionTolerances(const CPredictionTolerances& other) = default;
    CPredictionTolerances& operator=(const CPredictionTolerances& other) = default;
    ~CPredictionTolerances() override = default;

    void SetMaximum(double value) { m_maximum = value; }
    void SetMinimum(double value) { m_minimum = value; }
    void SetTarget(double value) { m_target = value; }
    void SetMatchTolerance(double value) { m_matchTolerance = value; }
    void SetWideningStep(double value) { m_wideningStep = value; }
    void SetWeight(double value) { m_weight = value; }
    int GetWideningCount() const { return m_wideningCount; }
    double GetMaximum() const { return m_maximum; }
    double GetMinimum() const { return m_minimum; }
    double GetTarget() const { return m_target; }
    double GetMatchTolerance() const { return m_matchTolerance; }
    double GetWideningStep() const { return m_wideningStep; }
    double GetWeight() const { return m_weight; }

    // The band's score of a value: the weight on target (scaled by scale),
    // falling as a normal curve of deviation 25 % of the way to the limit.
    double Score(double value, double scale) const;
    bool IsWithinLimits(double value) const { return m_minimum <= value && value <= m_maximum; }
    bool IsMatched(double value) const
    {
        return m_target - m_matchTolerance <= value && value <= m_target + m_matchTolerance;
    }
    // Widens the band by its step; refused after the fifth time.
    bool Widen();

    void Serialize(CArchive& ar) override;

private:
    int m_wideningCount = 0;
    double m_maximum = 0;
    double m_minimum = 0;
    double m_target = 0;
    double m_matchTolerance = 0;
    double m_wideningStep = 0;
    double m_weight = 0;
};
