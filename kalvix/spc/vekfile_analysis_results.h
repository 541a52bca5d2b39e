// What one run contributed to a trend analysis: its date and a table of
// values, one row per trended item and one column per probe, and a flag
// word per item.
#pragma once

#include "platform/afx/object.h"

#include <cstdint>
#include <vector>

class CVekfileAnalysisResults : public CObject
{
    DECLARE_SERIAL(CVekfileAnalysisResults)
public:
    // Bit of a row's flag word: the run's oven has fewer heated zones than
    // the item's zone range asks for.
    static constexpr std::uint32_t kTooFewZones = 0x1;

    CVekfileAnalysisResults() = default;
    CVekfileAnalysisResults(const CVekfileAnalysisResults&) = default;
    CVekfileAnalysisResults& operator=(const CVekfileAnalysisResults&) = default;
    bool operator==(const CVekfileAnalysisResults& other) const;

    // rows x columns of no value; rows zero flag words.
    void Initialize(int rows, int columns);
    // No value (DBL_MAX) outside the table.
    double GetValue(int row, int column) const;
    void SetValue(int row, int column, double value);
    // Widens the table; the added columns hold no value.
    void GrowColumns(int columns);
    void GetSize(int& rows, int& columns) const;
    int GetColumnCount() const { return m_columns; }
    std::uint32_t GetFlags(int row) const;
    void SetFlags(int row, std::uint32_t flags);

    void Serialize(CArchive& ar) override;

    // The run's start as days since 30 December 1899, and its status (0
    // valid).
    double m_date = 0.0;
    int m_dateStatus = 0;

private:
    int m_rows = 0;
    int m_columns = 0;
    std::vector<double> m_values;
    std::vector<std::uint32_t> m_flags;
};
