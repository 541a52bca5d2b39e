// The F0 data page as text: per time step of the run's user zoom the time
// and, for every enabled temperature probe of the run and its overlays, the
// temperature (optional), the accumulated F0 in minutes and the decimal
// reduction (optional) of one lethality set.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"

#include <string>

class CF0AnalysisResults;
class CVekfile;

// What the export reads from the options (the reports sit below them).
struct SF0ExportSettings
{
    bool showPuForFo = false;   // "ShowPuForFo"
    bool useUSLocale = false;   // GENERAL "UseUSLocaleForExport", for the probe header
};

class CF0DataExport : public CClipboardTextExport
{
public:
    CF0DataExport(void* parent, CUnitsFormatter* formatter, int csv);

    // Binds the run, takes the separator from the formatter and the column
    // switches from the F0 analysis's display options.
    void SetRun(CVekfile* run);
    // 1 when the text was delivered.
    int Export();
    // The results of the first F0 analysis of the base run (-1) or an overlay.
    const CF0AnalysisResults* GetF0Results(int runIndex) const;

    int m_nLethalityIndex = 0;
    int m_bProbeHeader = 0;
    int m_bDecimalReduction = 1;
    int m_bTemperature = 1;
    SF0ExportSettings m_settings;

private:
    void WriteProbeHeader();
    void WriteHeader();
    void WriteRows();
    std::string ProbeLabel(int globalIndex) const;

    CUnitsFormatter* m_units;
    CVekfile* m_run = nullptr;
};
