// Traces the program calculates from the recorded traces of a run instead of
// reading them from the logger ("virtual probes"): the rate of change of one
// probe, the mean of several, the spread between the hottest and the
// coldest of several, the highest or the lowest of several, and the
// difference of two at every sample time. They live in the run's array of
// probe results beside the recorded traces and are stored with the run.
//
// Every kind stores itself under the CDerivedProbeResult class record, so a
// trace read back from a file is a plain CDerivedProbeResult: code that needs
// the kind reads GetDerivedKind.
#pragma once

#include "kalvix/model/probes/probe_result.h"

#include <vector>

class CDerivedProbeResult : public CProbeResult
{
    DECLARE_SERIAL(CDerivedProbeResult)
public:
    enum Kind {
        kindFirstDerivative = 1,
        kindMean = 2,
        kindMaximumPeakDifference = 11,
        kindHighest = 12,
        kindLowest = 13,
        kindDifference = 14,
        kindNone = 16,
    };
    // The two source lists.
    enum SourceList { listA = 0, listB = 1 };

    explicit CDerivedProbeResult(int probeNumber = 0);
    // A full copy; a value offset other than 0 is added to every valid value.
    CDerivedProbeResult(const CDerivedProbeResult& source, double valueOffset = 0.0);
    CDerivedProbeResult& operator=(const CDerivedProbeResult& source);
    ~CDerivedProbeResult() override = default;

    // The trace copy, then the derived fields when the source is derived too.
    void CopyFrom(const CProbeResult* source);

    int IsDerived() const override { return 1; }
    // Whether the trace is made of several source probes at once.
    virtual int CombinesProbes() const { return 0; }
    int IsMultiProbe() const { return CombinesProbes(); }

    int GetDerivedKind() const { return m_nDerivedKind; }
    void SetDerivedKind(int kind) { m_nDerivedKind = kind; }
    int GetKind() const { return m_nDerivedKind; }
    int GetStoredSetting1() const { return m_nStoredSetting1; }
    int GetStoredSetting2() const { return m_nStoredSetting2; }
    void SetStoredSetting2(int value) { m_nStoredSetting2 = value; }

    // Positions in the run's array of probe results.
    void AddSourceProbe(int position, int list);
    void AddSourceIndex(int position, int list) { AddSourceProbe(position, list); }
    int GetSourceProbeCount(int list) const;
    // -1 when the index lies outside the list.
    int GetSourceProbe(int index, int list) const;
    int GetSourceProbeIndex(int index, int list) const { return GetSourceProbe(index, list); }
    int GetSourceChannel(int index, int list) const { return GetSourceProbe(index, list); }
    // 1 when an entry was removed, 0 when the index lies outside the list.
    int RemoveSourceProbe(int index, int list);

    void Serialize(CArchive& ar) override;

protected:
    void CopyDerivedFields(const CDerivedProbeResult& source);
    std::vector<int>* List(int list);
    const std::vector<int>* List(int list) const;

    int m_nDerivedKind = kindNone;
    int m_nStoredSetting1 = 1;
    std::vector<int> m_sourcesA;
    std::vector<int> m_sourcesB;
    int m_nStoredSetting2 = 8;
};

// The index in its run of the probe a trace is taken from (the first of its
// first list); -1 for a recorded trace or one without sources.
int GetLinkedProbeIndex(const CProbeResult& probe);

// The rate of change of one source trace, in value units per second.
class CFirstDerivativeDerivedProbeResult : public CDerivedProbeResult
{
public:
    explicit CFirstDerivativeDerivedProbeResult(int probeNumber = 0);

    // Takes the source's time base and raw values, then replaces every
    // stretch of set samples by the least-squares slope over a centred window
    // of (window / interval) + 1 samples; a sample whose window does not fit
    // gets 1.7976931348623157e308. 1 on success, 0 when the source has no
    // values or the slope cannot be set up (the trace is then incomplete).
    virtual int Calculate(const CProbeResult* source, const CMilliseconds& window);
};

// The mean of the selected source probes at each time step.
class CMeanDerivedProbeResult : public CDerivedProbeResult
{
public:
    explicit CMeanDerivedProbeResult(int probeNumber = 0);
    int CombinesProbes() const override { return 1; }
    int IsMean() const override { return 1; }

    // One time step: appends the mean of the valid values, or
    // 1.7976931348623157e308 when none is valid.
    void AppendStep(const double* values, int count);
};

// The highest minus the lowest of the selected source probes at each time
// step; list A holds the position of the lowest probe of every sample and
// list B that of the highest (-1 when no probe had a value).
class CMaximumPeakDifferenceDerivedProbeResult : public CDerivedProbeResult
{
public:
    explicit CMaximumPeakDifferenceDerivedProbeResult(int probeNumber = 0);
    int CombinesProbes() const override { return 1; }

    // One time step: the values of the selected probes (invalid ones are left
    // out) and their positions. Appends the spread, or 1.7976931348623157e308
    // when no value remains, and the positions of the lowest and highest.
    void AppendStep(const double* values, const int* positions, int count);
};

// The highest or the lowest of the selected source probes at each time step
// (kindHighest or kindLowest); list A holds the position of the probe that
// gave the value of every sample (-1 when no probe had a value).
class CExtremeDerivedProbeResult : public CDerivedProbeResult
{
public:
    explicit CExtremeDerivedProbeResult(int kind);
    int CombinesProbes() const override { return 1; }

    // One time step: the values of the selected probes (invalid ones are left
    // out) and their positions. Appends the highest or the lowest, or
    // 1.7976931348623157e308 when no value remains.
    void AppendStep(const double* values, const int* positions, int count);
};

// The first of two selected source probes minus the second at each time
// step; list A holds the first probe's position, list B the second's.
class CDifferenceDerivedProbeResult : public CDerivedProbeResult
{
public:
    CDifferenceDerivedProbeResult(int first, int second);
    int CombinesProbes() const override { return 1; }

    // One time step: the two probes' values, each valid or not. Appends
    // first - second, or 1.7976931348623157e308 when either has no value.
    void AppendStep(double first, bool firstValid, double second, bool secondValid);
};
