// The probe data export: the samples of a run and its overlays, row by row as
// the data view shows them, as text in the '#'-header format (full header,
// compact header), under column titles, or in the reading-count layout for
// COMSOL; and the curve data export of a run or stored curve, sample by
// sample. The text goes to the clipboard or a .txt/.csv file through
// CClipboardTextExport.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/reports/export/view_data_table.h"

#include <memory>
#include <string>
#include <vector>

class CPredictor;
class CProbeResult;
class CUnitsFormatter;
class CVekfile;
struct CViewDataAnalysisParameters;

// The settings the export reads from the options and the view-data display;
// the caller fills them (the reports sit below the options).
struct SProbeExportSettings
{
    int labelStyle = 2;               // view-data label style 0..5
    int showTime = 1;                 // the view data shows the time column
    int showDistance = 0;             // the view data shows the distance column
    bool positionFeatures = true;     // customisable feature 368: View Data has a position column
    bool kilnPushes = true;           // GENERAL "ShowKilnPushes": a kiln's position counts pushes
    bool useUSLocale = false;         // GENERAL "UseUSLocaleForExport"
    bool disableTitle = false;        // GENERAL "DisableProbeResultTitleExport"
};

class CProbeResultsExport : public CClipboardTextExport
{
public:
    // csv 1: the "CSV" clipboard format and .csv files. externalBuffer: no
    // text of its own until AttachSharedFile.
    CProbeResultsExport(void* parent, CUnitsFormatter* formatter, int csv, bool externalBuffer = false);
    ~CProbeResultsExport() override;

    void Init(CVekfile* run, int interval, CPredictor* predictor, const SProbeExportSettings& settings = {});
    // 1 when something was written, 0 when there was nothing to write.
    int Write(int header, int compact, int userZoom, int headerOnly);
    // One line per sample index: mode 0 one probe (probeIndex), 1 every
    // other probe, 2 every probe. 0 without a run.
    int ExportCurveData(CVekfile* run, int mode, int probeIndex, int header);

    int m_nZoneSettings = 0;
    int m_bComsolLayout = 0;
    int m_bIncludeDerived = 1;
    int m_bCurveAndTitleBlock = 1;
    int m_bDeclareTime = 0;
    int m_bDeclareDistance = 0;
    int m_bTimeColumn = 0;
    int m_bDistanceColumn = 0;

    // The run's full '#' header (no time, distance or zone-setting lines)
    // written into another export's text with its separator; 1 when written.
    static int WriteEmbeddedHeader(CClipboardTextExport& target, CVekfile* run, CUnitsFormatter* formatter,
                                   bool useUSLocale);

    // The title of probe column i as the column-title layout writes it.
    std::string GetColumnTitle(int column) const;
    int GetColumnCount() const { return static_cast<int>(m_probes.size()); }

private:
    void WriteHeader();
    void WriteCompactHeader();
    // The column-title line; leadingCell: the time (or sample) column's
    // title comes first.
    void WriteColumnTitles(bool leadingCell);
    // The run marks of a column of the given overlay (-1 the base run): a
    // merged logger's "[n]" before the title, an overlay's "(run n)" after.
    void GetRunTags(int overlay, std::string& prefix, std::string& suffix) const;
    // A header line's probe label: the probe's label, marked with its run as
    // a column title is; a probe without one by its written number alone.
    std::string HeaderLabel(const CProbeResult& probe, int overlay, int writtenNumber) const;
    void WriteCurveBlock(const CVekfile* curve);
    int WriteRows(int compact, int userZoom);
    void AddLine(const std::string& text);
    // The probe number written for each column (overlay blocks continue the
    // numbering of the run before them).
    std::vector<int> WrittenProbeNumbers() const;
    std::string TimeLength(long long milliseconds) const;
    // One zone-setting cell per row: every zone's two heaters are set alike
    // (or the recipe has no oven settings).
    bool IsSingleZoneSetting() const;

    CUnitsFormatter* m_units;
    int m_interval = 1;
    CMilliseconds m_step;
    CMilliseconds m_start;
    CMilliseconds m_end;
    CVekfile* m_run = nullptr;
    CPredictor* m_predictor = nullptr;
    std::vector<CProbeResult*> m_probes;
    std::vector<int> m_overlayIndexes;
    std::vector<int> m_gridColumns;
    std::unique_ptr<CViewDataTable> m_table;
    SProbeExportSettings m_settings;
    int m_bUSLocaleActive = 0;
    char m_savedDecimalSeparator = '.';
};
