/*
 * Keeps slope figures in a table with a row for each probe and a column for each window, and
 * answers lookups and the pass/fail question from it. ResetTable gives the table its size and
 * blanks it, and SetSlopeResult then fills single entries. A blank entry holds sentinels instead
 * of zeros, so a missing slope can be told from a flat one. The running sums travel with the
 * figures whenever an entry is copied.
 */
#include "kalvix/analysis/slope_analysis_results.h"

namespace {

// A figure holding this has not been set. GetValue still answers 1 for it, so callers must compare
// the value as well.
constexpr double kNotSet = 9e15;
// The largest signed 64-bit value, so an unset time never compares earlier than a real one.
constexpr long long kNoTime = 0x7FFFFFFFFFFFFFFFLL;

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

CSlopeResult::CSlopeResult()
    : m_dSteepestRise(kNotSet), m_steepestRiseTime(kNoTime), m_dSteepestFall(kNotSet), m_steepestFallTime(kNoTime),
      m_dOverallSlope(kNotSet), m_dSlopeToPeak(kNotSet), m_dSlopeFromLevelToPeak(kNotSet),
      m_dSteepestRiseAfterLevel(kNotSet)
{
}

// Runs the default constructor first, so every figure is defined before CopyFrom assigns over it.
CSlopeResult::CSlopeResult(const CSlopeResult& other) : CSlopeResult()
{
    CopyFrom(&other);
}

CSlopeResult& CSlopeResult::operator=(const CSlopeResult& other)
{
    CopyFrom(&other);
    return *this;
}

// Null or the object itself changes nothing. A source of another result kind passes on its CResult
// part only, and the slope figures here stay as they were.
void CSlopeResult::CopyFrom(const CResult* source)
{
    if (source == nullptr || source == this)
        return;
    CResult::CopyFrom(source);
    const auto* other = dynamic_cast<const CSlopeResult*>(source);
    if (other == nullptr)
        return;
    m_dSteepestRise = other->m_dSteepestRise;
    m_steepestRiseTime = other->m_steepestRiseTime;
    m_dSteepestFall = other->m_dSteepestFall;
    m_steepestFallTime = other->m_steepestFallTime;
    m_dOverallSlope = other->m_dOverallSlope;
    m_dSlopeToPeak = other->m_dSlopeToPeak;
    m_dSlopeFromLevelToPeak = other->m_dSlopeFromLevelToPeak;
    m_dSteepestRiseAfterLevel = other->m_dSteepestRiseAfterLevel;
    // The sums and the count describe the same points, so they must be copied together.
    m_dSumTime = other->m_dSumTime;
    m_dSumValue = other->m_dSumValue;
    m_dSumTimeValue = other->m_dSumTimeValue;
    m_dSumTimeSquared = other->m_dSumTimeSquared;
    m_nPointCount = other->m_nPointCount;
}

// Compares the whole of kind, so ask for one item at a time. An unknown kind answers 0 and still
// sets value to the sentinel.
int CSlopeResult::GetValue(unsigned kind, double& value) const
{
    switch (kind) {
    case CSlopeAnalysisResults::itemSteepestRise: value = m_dSteepestRise; return 1;
    case CSlopeAnalysisResults::itemSteepestFall: value = m_dSteepestFall; return 1;
    case CSlopeAnalysisResults::itemOverallSlope: value = m_dOverallSlope; return 1;
    case CSlopeAnalysisResults::itemSlopeToPeak: value = m_dSlopeToPeak; return 1;
    case CSlopeAnalysisResults::itemSlopeFromLevelToPeak: value = m_dSlopeFromLevelToPeak; return 1;
    case CSlopeAnalysisResults::itemSteepestRiseAfterLevel: value = m_dSteepestRiseAfterLevel; return 1;
    default: value = kNotSet; return 0;
    }
}

// Replaces all five together and adds nothing to the earlier sums; the caller does the
// accumulating.
void CSlopeResult::SetRunningSums(double sumTime, double sumValue, double sumTimeValue, double sumTimeSquared,
                                  int count)
{
    m_dSumTime = sumTime;
    m_dSumValue = sumValue;
    m_dSumTimeValue = sumTimeValue;
    m_dSumTimeSquared = sumTimeSquared;
    m_nPointCount = count;
}

// ---------------------------------------------------------------------------
// The results table
// ---------------------------------------------------------------------------

CSlopeAnalysisResults::CSlopeAnalysisResults(CAnalysis* analysis) : CAnalysisResults(analysis) {}

CSlopeAnalysisResults::~CSlopeAnalysisResults() = default;

// Answers for the first window only; the others are reached through GetSlopeResult.
CResult* CSlopeAnalysisResults::GetResult(int probe)
{
    return m_table.GetAt(probe, 0);
}

int CSlopeAnalysisResults::HasResults() const
{
    // Looks at the size, not the figures: after ResetTable(3, 1) this is already 1 though all
    // three entries are blank.
    return m_table.GetRowCount() > 0 && m_table.GetColumnCount() > 0 ? 1 : 0;
}

int CSlopeAnalysisResults::GetPassFailStatus() const
{
    // One alarm in any window of any probe decides for the whole table. An empty table runs
    // neither loop and passes with 2; the warning status 1 is never given here.
    for (int r = 0; r < m_table.GetRowCount(); ++r)
        for (int c = 0; c < m_table.GetColumnCount(); ++c)
            if (m_table.GetAt(r, c)->HasAlarm())
                return 0;
    return 2;
}

CSlopeResult* CSlopeAnalysisResults::GetSlopeResult(int probe, int window)
{
    return m_table.GetAt(probe, window);
}

const CSlopeResult* CSlopeAnalysisResults::GetSlopeResult(int probe, int window) const
{
    return m_table.GetAt(probe, window);
}

void CSlopeAnalysisResults::SetSlopeResult(int probe, int window, const CSlopeResult& entry)
{
    m_table.SetAt(probe, window, entry);
}

void CSlopeAnalysisResults::ResetTable(int probes, int windows)
{
    m_table.SetSize(probes, windows);
    // Every cell is overwritten, so nothing from an earlier calculation remains, whatever SetSize
    // keeps.
    const CSlopeResult empty;
    for (int r = 0; r < m_table.GetRowCount(); ++r)
        for (int c = 0; c < m_table.GetColumnCount(); ++c)
            m_table.SetAt(r, c, empty);
}

int CSlopeAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra)
{
    return CalculateInternal(run, nullptr, -1, items, parameters, extra);
}

int CSlopeAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                         CAnalysisParameters* parameters, int extra)
{
    return CalculateInternal(run, zoom, probe, items, parameters, extra);
}

int CSlopeAnalysisResults::CalculateInternal(CVekfile*, const CZoom*, int, unsigned, CAnalysisParameters*, int)
{
    return 0;
}

void CSlopeAnalysisResults::RaiseAlarms(CVekfile*, const CSlopeAnalysisParameters*, CSlopeResult&, unsigned, int,
                                        int, const CZoneCalculation&)
{
}
