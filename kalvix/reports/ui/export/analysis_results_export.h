// The analysis results export: the result grids of the analysis pane as
// text, cell by cell as the grid shows them, the special cell kinds (range
// bars, tick marks, probe buttons, numbered static cells) turned into plain
// text. One grid (the page shown) or the grids of every chosen results set,
// each after its page title, optionally after the run's '#'-key header. The
// furnace survey's page is written as the survey's table of every set point.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <string>
#include <vector>

class CAnalysis;
class CGXGrid;
class CTrendAnalysis;
class CGlobalOptions;
class CVekfile;

// Where the export finds the grids: the analysis pane of the main view (the
// application wires it), or a test's own grids.
struct SResultsGridSource
{
    // The grid of the page of a results set (built when it has none), its
    // title; null when there is no such page.
    std::function<CGXGrid*(int kind, int category, int analysisType, CString& title)> findResultsSetGrid;
    // The grid of the page shown and the title of its first item.
    std::function<CGXGrid*(CString& title)> currentResultsGrid;
};

class CAnalysisResultsExportItem : public CClipboardTextExport
{
public:
    CAnalysisResultsExportItem(void* parent, CGXGrid* grid, int csv, bool externalBuffer);
    // The form of the kinds below: the integer is the kind's own (only the
    // maximum/minimum item keeps it).
    CAnalysisResultsExportItem(void* parent, CGXGrid* grid, int /*kindValue*/, int csv, bool externalBuffer)
        : CAnalysisResultsExportItem(parent, grid, csv, externalBuffer)
    {
    }
    ~CAnalysisResultsExportItem() override;

    // Writes the item's grid as ExportGrid does; 0 without a run.
    virtual int Export();
    // The sort setting of the analysis's display options; 1 without them.
    virtual int GetSortOrder() const;
    // 1 when written, 0 without a formatter or options.
    int ExportGrid(CGXGrid* grid);
    // The run's furnace survey (its analysis) whole, instead of the set
    // point its grid shows: a line per set point and probe, one value per
    // cell (the set point's number, temperature, tolerances and window beside
    // each probe's figures, with the thermocouple correction and type the
    // report prints), numbers in the display units. 1 when written, 0
    // without the survey's results and parameters, a formatter or options.
    int ExportFurnaceSurvey(CVekfile& run, const CAnalysis* analysis);
    void SetAnalysis(CAnalysis* analysis) { m_analysis = analysis; }
    void SetRun(CVekfile* run) { m_run = run; }
    void SetUseProbeNumbers(int on) { m_bProbeNumbers = on; }
    void SetOptions(const CGlobalOptions* options) { m_options = options; }
    void SetFormatter(CUnitsFormatter* formatter) { m_units = formatter; }
    static void CleanCellText(std::string& text);
    // The name of a column whose heading in the names row is empty: the
    // probes' where the column holds probe buttons, the range's (with the
    // temperature unit) where it holds range bars, else "Column n" by its
    // place among the columns written.
    std::string ColumnNameFor(CGXGrid* grid, DWORD namesRow, DWORD col, int shownColumn) const;
    // A column that only keeps two groups of columns apart on screen: no
    // heading of its own or over it, no cell with a value or a control.
    static bool IsSpacerColumn(CGXGrid* grid, DWORD col);

protected:
    CAnalysis* m_analysis = nullptr;
    CVekfile* m_run = nullptr;
    int m_bProbeNumbers = 0;
    CGXGrid* m_grid;
    int m_bDecimalSeparator = 0;
    char m_savedDecimalSeparator = '.';
    const CGlobalOptions* m_options = nullptr;
    CUnitsFormatter* m_units = nullptr;
};

// The item kinds of the results pages. Each writes its grid as ExportGrid
// does, except the peak difference item, a plain dump of every visible cell.
class CAnalysisResultsExportAlarmsPage : public CAnalysisResultsExportItem
{
public:
    using CAnalysisResultsExportItem::CAnalysisResultsExportItem;
};

class CAnalysisResultsExportMaximumMinimum : public CAnalysisResultsExportItem
{
public:
    CAnalysisResultsExportMaximumMinimum(void* parent, CGXGrid* grid, int kindValue, int csv, bool externalBuffer)
        : CAnalysisResultsExportItem(parent, grid, csv, externalBuffer), m_nKindValue(kindValue)
    {
    }
    int GetKindValue() const { return m_nKindValue; }

private:
    int m_nKindValue;
};

class CAnalysisResultsExportPeakDifference : public CAnalysisResultsExportItem
{
public:
    using CAnalysisResultsExportItem::CAnalysisResultsExportItem;
    int Export() override;
};

class CAnalysisResultsExportReflowResultsSet : public CAnalysisResultsExportItem
{
public:
    using CAnalysisResultsExportItem::CAnalysisResultsExportItem;
};

class CAnalysisResultsExportRiseFall : public CAnalysisResultsExportItem
{
public:
    using CAnalysisResultsExportItem::CAnalysisResultsExportItem;
};

class CAnalysisResultsExportSlope : public CAnalysisResultsExportItem
{
public:
    using CAnalysisResultsExportItem::CAnalysisResultsExportItem;
};

class CAnalysisResultsExportTimeAt : public CAnalysisResultsExportItem
{
public:
    using CAnalysisResultsExportItem::CAnalysisResultsExportItem;
};

class CAnalysisResultsExport : public CClipboardTextExport
{
public:
    CAnalysisResultsExport(void* parent, CUnitsFormatter* formatter, int csv, const CGlobalOptions* options,
                           SResultsGridSource source);

    // Writes into the buffer; the caller calls Finish when it returns 1.
    int Export(CVekfile* run, int probeHeader);
    // The grid of the trend page shown, after its title and an empty line;
    // the caller calls Finish when it returns 1.
    int ExportTrendResults(const CTrendAnalysis* trend);

    int m_bChosenResultsSets = 0;

private:
    CUnitsFormatter* m_units;
    const CGlobalOptions* m_options;
    SResultsGridSource m_source;
};
