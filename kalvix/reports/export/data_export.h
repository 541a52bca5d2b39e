// Two data tables of a run as text, optionally after the run's '#' header:
// mode 1, over the user zoom, every enabled temperature probe's reading and
// its cure value of one cure schedule (the value analysis); mode 0, over its
// own span, the difference trace of the temperature difference analysis.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"

#include <string>

class CAnalysis;
class CProbeResult;
class CVekfile;

// The settings the export reads from the options (the reports sit below them).
struct SDataExportSettings
{
    bool useUSLocale = false;   // GENERAL "UseUSLocaleForExport", for the probe header
};

// The first analysis of the type in the run's results sets, or none.
const CAnalysis* FindRunAnalysis(const CVekfile* run, int type);

// The column label of a probe in the data exports: "#n" (after a "[k]" tag of
// a merged multi-logger run), the overlay it comes from, its own label.
std::string FormatDataExportProbeLabel(bool mergedRun, const CVekfile* probeRun, int overlayIndex,
                                       const CProbeResult* probe);
// A column of a whole run (not of one probe) named as the probe labels name
// the run: the name, then the "[k]" tag or the overlay in brackets; the
// name alone for the run itself.
std::string FormatDataExportRunColumnName(const std::string& name, bool mergedRun, const CVekfile* probeRun,
                                          int overlayIndex);

class CDataExport : public CClipboardTextExport
{
public:
    CDataExport(void* parent, CUnitsFormatter* formatter, int csv);

    // Binds the run; with one the separator becomes the locale list separator.
    void SetRun(CVekfile* run);
    // What Finish returns, 0 when writing raised an exception.
    int Export();

    int m_bProbeHeader = 0;
    // 0 the temperature difference trace, 1 readings with cure values; other
    // values write nothing.
    int m_nMode = 0;
    // The cure schedule (0-based) of the mode-1 values.
    int m_nResultIndex = 0;
    SDataExportSettings m_settings;

private:
    void WriteProbeHeader();
    void WriteHeader();
    void WriteRows();
    void WriteValueRows();
    void WriteDifferenceRows();

    CUnitsFormatter* m_units;
    CVekfile* m_run = nullptr;
};
