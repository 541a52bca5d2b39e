// The readings of a furnace survey while the furnace held one set point:
// a row per time step over the set point's window (from its approach start
// when the survey shows approaches), a column per probe, under a title row,
// a status row and the column headings. A reading outside the set point's
// tolerance is highlighted; before the window only readings above the band
// count.
#pragma once

#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"

#include <cstdint>
#include <vector>

class CFurnaceSurveyAnalysisParameters;
class CFurnaceSurveyAnalysisResults;
class CFurnaceSurveyAnalysisSetPoint;
class CLoggerColors;

class CSurveyRangeReportGrid : public CViewDataReportGrid
{
public:
    static constexpr int kSurveyHeaderRows = 3;
    static constexpr int kTitleRow = 0;
    static constexpr int kStatusRow = 1;
    static constexpr int kHeadingRow = 2;

    explicit CSurveyRangeReportGrid(CDC* dc);

    void SetSetPoint(const CFurnaceSurveyAnalysisSetPoint* point, int index);
    const CFurnaceSurveyAnalysisSetPoint* GetSetPoint() const { return m_setPoint; }
    // The overall maximum of the set point is the value the status row
    // gives (else the hottest probe's maximum).
    void SetOverallMaximum(bool on) { m_overallMaximum = on; }
    void SetLoggerColours(const CLoggerColors* colours) { m_loggerColours = colours; }

    // Lays the whole table out: everyN is taken as 1 when only rows with a
    // reading are kept. Nothing without the run's survey (its analysis,
    // results for the set point, parameters and display options).
    int SetupRows(int everyN) override;
    void FillHeaders() override;
    void FillCells() override;

    // The set point's window; approach 1 and its approach start when the
    // survey shows approaches. False without a set point or parameters.
    bool GetSetPointWindow(CMilliseconds& start, CMilliseconds& end, int& approach,
                           CMilliseconds& approachStart) const;
    int GetSurveyRowCount() const { return static_cast<int>(m_rowTimes.size()); }
    CMilliseconds GetSurveyRowTime(int dataRow) const;
    bool IsSetPointFailed() const { return m_failed != 0; }
    bool HasApproachRows() const { return m_approachRows != 0; }
    CMilliseconds GetWindowStart() const { return m_windowStart; }

private:
    CString TitleText(int visibleColumns) const;
    // The columns widened in proportion until the title fits across them.
    void WidenForTitle();
    CString StatusText() const;

    const CFurnaceSurveyAnalysisParameters* m_surveyParameters = nullptr;
    const CFurnaceSurveyAnalysisResults* m_results = nullptr;
    const CFurnaceSurveyAnalysisSetPoint* m_setPoint = nullptr;
    const CLoggerColors* m_loggerColours = nullptr;
    int m_probeCount = 0;
    int m_setPointIndex = 0;
    int m_failed = 0;
    int m_statusRowWanted = 0;
    int m_approachRows = 0;
    bool m_overallMaximum = false;
    CMilliseconds m_windowStart{0};
    CMilliseconds m_windowEnd{0};
    std::vector<std::int64_t> m_rowTimes;
};
