// The readings of a run as a printable table: one row per sample time (every
// N-th step, or only the times at which some probe has a sample), a time
// column, a position column and one column per probe, under a title row and
// the column headers in the probes' colours. Texts follow the view-data grid
// so that print and screen agree.
#pragma once

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/records/custom_units.h"

#include <cstdint>
#include <vector>

class CLoggerColors;
class CProbeColors;
class CUnitsFormatter;
class CVekfile;
struct CViewDataAnalysisParameters;

class CViewDataReportGrid : public CReportGrid
{
public:
    static constexpr int kHeaderRows = 2;

    explicit CViewDataReportGrid(CDC* dc);
    ~CViewDataReportGrid() override;

    void AttachRun(CVekfile* run, int overlaysShown);
    void SetFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetViewDataParameters(const CViewDataAnalysisParameters* parameters) { m_parameters = parameters; }
    void SetProbeColours(const CProbeColors* colours) { m_probeColours = colours; }
    // The loggers of a multi-logger set are badged in their colours.
    void SetLoggerColours(const CLoggerColors* colours) { m_loggerColours = colours; }
    // A listing of several runs names under each probe the run it is from.
    void SetRunLinesInHeaders(bool on) { m_bRunLines = on; }
    void SetTitle(const CString& title) { m_title = title; }
    // The title row holds the title alone, without "View Data" before it
    // (the F0 data pages, whose caption above names what they hold).
    void SetTitleAlone(bool alone) { m_bTitleAlone = alone; }
    // Without the title row the column headers stand in the first row (the
    // second header row is then left out).
    void SetTitleRowShown(bool on) { m_bTitleRowShown = on; }
    bool IsTitleRowShown() const { return m_bTitleRowShown; }
    // A kiln's position column is headed by its pushes, else by its cars.
    void SetKilnPushes(bool on) { m_bKilnPushes = on; }
    // The rows where a zone starts carry its heated-zone number at the right
    // of their time cell.
    void SetShowZoneNumbers(bool on) { m_bZoneNumbers = on; }
    bool GetShowZoneNumbers() const { return m_bZoneNumbers; }
    void SetOnlyRowsWithSamples(bool on) { m_bOnlyRowsWithSamples = on; }
    // Only the samples inside the zoom's time window are listed.
    void SetZoom(const CZoom& zoom)
    {
        m_zoom = zoom;
        m_bZoomed = true;
    }
    bool GetOnlyRowsWithSamples() const { return m_bOnlyRowsWithSamples; }

    // Range, step and rows, then the headers, column widths and cells.
    virtual int SetupRows(int everyN);
    virtual void FillHeaders();
    virtual void FillCells();
    virtual CString GetProbeHeaderText(int probe) const;
    // The cells, then the zone-number badges of the page's rows.
    void Draw() override;
    // The number a data row's badge shows: the heated-zone number of the
    // zone the row's time starts, 0 for a blank badge (the end of the last
    // zone, an unheated zone), -1 for no badge.
    int GetZoneBadgeNumber(int dataRow) const;
    // The position cell of a row: blank inside a stopped zone but at its
    // start, and for a cyclic oven past the end of its last zone.
    CString GetPositionText(const CMilliseconds& time) const;

    int GetDataRowCount() const { return GetRowCount() - kHeaderRows; }
    CMilliseconds GetRowStep() const { return m_step; }
    bool GetDataRowTime(int dataRow, CMilliseconds& time) const;
    // The text the time column was sized by.
    CString GetTimeColumnSizingText() const { return m_timeSizingText; }

protected:
    // The run and local index of column probe p (over the overlays when
    // they are shown); false when there is no such probe.
    bool ProbeAt(int probe, const CVekfile*& owner, int& local) const;
    CVekfile* GetRun() const { return m_run; }
    // The overlays' probes are columns too.
    bool ShowsOverlays() const { return m_nOverlaysShown != 0; }
    const CUnitsFormatter* GetFormatter() const { return m_formatter; }
    const CViewDataAnalysisParameters* GetParameters() const { return m_parameters; }
    const CProbeColors* GetProbeColours() const { return m_probeColours; }
    // A row's time as the time cells print it.
    CString RowTimeText(const CMilliseconds& time) const;
    int GetProbeColumnCount() const { return m_nProbes; }
    // The value the probe columns are made wide enough for.
    void SetWidestValue(double value) { m_widestValue = value; }
    // The rows from start, a step apart (only those with a sample when the
    // grid asks for that), then the headers, column widths and cells.
    void LayOutRows(const CMilliseconds& start, const CMilliseconds& step, int rows);

private:
    void SizeColumns();
    // The value of an enabled probe exactly at the time (and, when asked,
    // its run, its index there and the sample's index); false when it has no
    // sample there.
    struct SReadingPlace
    {
        const CVekfile* owner = nullptr;
        int local = 0;
        int sample = 0;
    };
    bool EnabledValueAt(int probe, const CMilliseconds& time, double& value, SReadingPlace* place = nullptr) const;
    // The place among the listed run's set of the run column probe p is
    // from: -1 the base run, else its overlay index.
    int ProbeRunIndex(int probe) const;

    CVekfile* m_run = nullptr;
    int m_nOverlaysShown = 0;
    const CUnitsFormatter* m_formatter = nullptr;
    const CViewDataAnalysisParameters* m_parameters = nullptr;
    const CProbeColors* m_probeColours = nullptr;
    const CLoggerColors* m_loggerColours = nullptr;
    CString m_title;
    bool m_bTitleAlone = false;
    bool m_bTitleRowShown = true;
    bool m_bRunLines = false;
    std::vector<CZoom> m_zoneWindows;
    std::vector<CZoom> m_stoppedZoneWindows;
    // The units the run's axes use instead of the user's, as View Data shows.
    std::vector<CAxisCustomUnits> m_customUnits;
    bool m_bKilnPushes = true;
    bool m_bZoneNumbers = true;
    bool m_bOnlyRowsWithSamples = false;
    CMilliseconds m_start;
    CMilliseconds m_step;
    int m_nDataRows = 0;
    int m_nProbes = 0;
    std::vector<std::int64_t> m_rowTimes;
    CString m_timeSizingText;
    double m_widestValue = 2000.0;
    CZoom m_zoom;
    bool m_bZoomed = false;
};
