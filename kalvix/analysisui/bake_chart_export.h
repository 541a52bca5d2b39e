// The bake chart as text: the cure windows of the run's bake chart (a short
// '#' header, then each window's points, "#window" between two windows) or
// the bake chart results (per iso-cure temperature the time every probe took
// to reach it, and each curve's cure window verdict: in text a last row, in
// CSV a '#' line after the table that comes with the '#' header), to the
// clipboard or a .txt/.csv file.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"

#include <string>

class CBakeChartAnalysisResults;
class CMilliseconds;
class CVekfile;

class CBakeChartExport : public CClipboardTextExport
{
public:
    CBakeChartExport(void* parent, CUnitsFormatter* formatter, int csv);

    // Binds the run; the separator becomes the locale list separator.
    void SetRun(CVekfile* run);
    // definition 1: the cure windows, 0: the results. 1 when the text was
    // delivered; 0 when it was not or there was nothing to export (then
    // IsNothingToExport, and clipboard and file are left alone). Parameters
    // without a cure window, or a run without a bake chart analysis, give
    // an empty text: the clipboard is emptied or the file written empty.
    int Export(int definition);
    bool IsNothingToExport() const { return m_bNothing; }
    // The results of the run's bake chart analysis, or none.
    static CBakeChartAnalysisResults* GetBakeChartResults(const CVekfile* run);
    // The time when above 0, else the invalid-value text.
    void AddTimeField(const CMilliseconds& time, const std::string& invalid);

    // The run's '#' header in front of the results.
    int m_bProbeHeader = 0;
    // GENERAL "UseUSLocaleForExport", for the probe header.
    bool m_bUseUSLocale = false;

private:
    int ExportCureWindows();
    int ExportResults();
    // After the verdicts: how the curves were judged and the points of each
    // window they were judged by.
    void AddJudgedWindows(char separator);

    CUnitsFormatter* m_units;
    CVekfile* m_run = nullptr;
    bool m_csv;
    bool m_bNothing = false;
};
