// The rows and columns of the view-data table without a window: the time of
// the first and last row and the step between rows, one column per probe of
// the run and its visible overlays (in global probe order), and the texts of
// the table's cells. The exports walk it as the user sees the data view.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/types.h"

#include <string>
#include <vector>

class CProbeResult;
class CUnitsFormatter;
class CVekfile;

// A text with every line feed and carriage return made a blank: one cell,
// one line.
std::string OneLineText(std::string text);

// The name of a column of a table whose columns come in groups (a probe's
// temperature and value): the group's name and the column's own, each on
// one line and without surrounding blanks, joined by a blank; either alone
// where the other is empty.
std::string GroupedColumnName(const std::string& group, const std::string& name);

// The header of the position column of an oven that measures its position
// by the distance travelled ("%s" the length unit).
inline constexpr UINT kViewDataDistanceHeader = 33650;

// The text id of the position column's header by the run's oven type: a
// cyclic oven's cycles, a kiln's pushes (when they are counted,
// "ShowKilnPushes") or cars, else the distance; 0 without an oven.
UINT ViewDataPositionHeaderId(const CVekfile* run, bool countPushes);
// The position at a run time as the view-data tables show it: a kiln counts
// one car more each car length travelled (blank without a car length); other
// ovens give the distance travelled. Empty when the run gives no position.
std::string ViewDataPositionCell(const CVekfile* run, const CUnitsFormatter* formatter, const CMilliseconds& time);
// Whether the run has positions along the line, so that View Data and the
// exports show a position column: none for a timed oven (other than a
// cyclic one), a kiln without zones, a target or a baseline run, or a run
// without a line speed (a batch retort's). True without a run.
bool ViewDataRunHasPositions(const CVekfile* run);

class CViewDataTable
{
public:
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // Without the position features (customisable feature 368) the table has
    // no position column, as View Data shows none.
    void SetPositionFeatures(bool allowed) { m_bPositionFeatures = allowed; }
    bool HasPositionFeatures() const { return m_bPositionFeatures; }
    // A kiln's position column is headed by its pushes, else by its cars.
    void SetKilnPushes(bool on) { m_bKilnPushes = on; }
    // Lays the rows out over the run and, with allRuns, its visible overlays.
    void SetRun(CVekfile* run, bool allRuns);

    CMilliseconds GetFirstRowTime() const { return m_start; }
    CMilliseconds GetLastRowTime() const { return m_end; }
    CMilliseconds GetRowStep() const { return m_step; }

    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The probe of a column and the overlay it belongs to (-1 the base run).
    CProbeResult* GetColumnProbe(int column, int& overlayIndex) const;
    // The run a column's probe belongs to.
    CVekfile* GetColumnRun(int column) const;
    // The probe's index in its own run.
    int GetColumnProbeIndex(int column) const;

    // The title of the position column (by the oven type, the distance
    // without an oven), the text of a measurement type, the position at a
    // time and a value as the table shows them.
    std::string GetTitleText() const;
    std::string GetTypeText(int measurementType) const;
    std::string GetDistanceText(const CMilliseconds& time) const;
    std::string FormatValue(double value, int measurementType) const;
    // A humidity reading shown in the user's humidity unit with its bulb and
    // reference temperatures (CVekfile::GetHumidityReference).
    std::string FormatHumidityValue(double value, double temperature, double reference) const;

private:
    struct SColumn
    {
        CProbeResult* probe = nullptr;
        CVekfile* run = nullptr;
        int overlayIndex = -1;
        int probeIndex = 0;
    };

    const CUnitsFormatter* m_formatter = nullptr;
    CVekfile* m_run = nullptr;
    bool m_bPositionFeatures = true;
    bool m_bKilnPushes = true;
    std::vector<SColumn> m_columns;
    CMilliseconds m_start;
    CMilliseconds m_end;
    CMilliseconds m_step;
};
