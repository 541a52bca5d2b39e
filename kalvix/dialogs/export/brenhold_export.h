#pragma once
// The results record of a heat-exchanger brazing line: one CSV line per run
// with the run's identification and fourteen process quantities with their
// limits. A run passed either the deoiler or the dryer and the brazing
// furnace; the record tells which from the run's hottest reading.

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAnalysisParameters;
class CAnalysisResults;
class CMaximumMinimumAnalysisResults;
class CUnitsFormatter;
class CVekfile;
class CZoneCalculation;

// The settings of section "BRENHOLD_SECTION" (and the output folder).
struct SBrenholdSettings
{
    CString exportDir;                 // "BrenholdExportDir", else the run-file folder
    bool includeHeaders = false;       // "BrenholdExportIncludeHeaders" (the options give it on)
    double deoilerLimitTemp = 400;     // "BrenholdDeoilerLimitTemp"
    double deoilerTimeAboveTemp = 160; // "BrenholdDeoilerTimeAboveTemp"
    double dryerTimeAboveTemp = 200;   // "BrenholdDryerTimeAboveTemp"
    double dryerMaxTempLimit = 400;    // "BrenholdDryerMaxTempLimit"
    double brazingRangeFrom = 250;     // "BrenholdBrazingRangeFrom"
    double brazingRangeTo = 400;       // "BrenholdBrazingRangeTo"
    double preheatMaxTempLimit = 400;  // "BrenholdBrazingPreHeatMaxTempLimit"
    double znDiffusionTimeAboveTemp = 450;  // "BrenholdZnDiffusionTimeAboveTemp"
    double mgDiffusionRangeFrom = 530; // "BrenholdMgDiffusionRangeFrom"
    double mgDiffusionRangeTo = 577;   // "BrenholdMgDiffusionRangeTo"
    double brazingTimeAbove = 577;     // "BrenholdBrazingTimeAbove"
};

class CBrenholdExport : public CObject
{
public:
    // Asked when the file cannot be opened for writing: true tries again.
    using RetryPrompt = std::function<bool(const CString& path)>;
    // Asked when a file stands at the path the record would go to: true
    // writes to path (the same file replaced, or another name the user
    // chose), false writes nothing.
    using ReplacePrompt = std::function<bool(CString& path)>;

    CBrenholdExport(const CUnitsFormatter* units, const SBrenholdSettings* settings, CVekfile* run);
    ~CBrenholdExport() override;

    // Builds the record and writes the file: 0 when the run lacks what the
    // record needs (nothing written), else 1, also when writing was given up.
    // A file already there is never written over without the user's word:
    // without a replace prompt nothing is written then.
    int Export(const RetryPrompt& retry = {}, const ReplacePrompt& replace = {});

    // The record's text (header lines when asked, then the data line, each
    // line ended by a line break); false when a precondition fails.
    bool BuildRecord(std::string& text);
    // Where Export writes: the output folder and the run's name with ".csv".
    CString GetExportPath() const;
    // Whether Export wrote the file (not when writing was given up).
    bool WasWritten() const { return m_written; }
    // The file written (the proposed path, or the name the user chose).
    CString GetWrittenPath() const { return m_writtenPath; }
    // True for a run through the dryer and the brazing furnace (set by
    // BuildRecord).
    bool IsBrazingRun() const { return m_brazing; }

    // The header lines (without line breaks), each cell followed by the
    // separator.
    static std::string HeaderLine(int line, char separator);
    // A field as written: quoted (inner quotes doubled) when it holds the
    // separator, a double quote or a line break.
    static std::string CsvField(const std::string& text, char separator);
    // The product's comments split at ';' (an empty last part dropped).
    static std::vector<std::string> SplitComments(const std::string& comments);

private:
    struct SQuantity;
    void Field(const std::string& text);
    void Placeholders(const char* pattern);
    void Quantity(const SQuantity& q, const char* columns);
    bool IsCounted(int probe) const;
    // The table row of each probe in the results (-1: none).
    std::vector<int> ProbeRows(const CAnalysisResults& results) const;

    // Each computes one quantity for the columns the record writes ('c'
    // current, 'm' minimum, 'x' maximum).
    SQuantity TimeAbove(double level, const char* columns) const;
    // 0 dryer, 1 preheat, 2 brazing temperature, 3 temperature difference.
    SQuantity ZoneMaximum(int which, const char* columns);
    SQuantity DeoilerMaxTemp(const char* columns) const;
    SQuantity RiseFall(bool rate, double from, double to, const char* columns) const;
    // The mean maximum of calculation zone column over the counted probes.
    bool MeanMaximum(const CMaximumMinimumAnalysisResults& results, int column, double& mean) const;
    std::vector<int> SortCalcZones(const CZoneCalculation& zones) const;
    int FindFullCalcZone(const CZoneCalculation& zones) const;

    std::string FormatTemperature(double celsius) const;
    std::string FormatDifference(double kelvin) const;
    std::string FormatTimeValue(std::int64_t milliseconds) const;
    std::string FormatRate(double perMs) const;

    const CUnitsFormatter* m_units;
    const SBrenholdSettings* m_settings;
    CVekfile* m_run;
    int m_probeCount = 0;
    int m_heatedZoneCount = 0;
    int m_firstHeatedZoneOffset = 0;
    char m_separator = ',';
    std::uint32_t m_usedCalcZones = 0;
    bool m_brazing = false;
    bool m_written = false;
    CString m_writtenPath;
    std::vector<bool> m_counted;
    CAnalysisParameters* m_maxMin = nullptr;
    CAnalysisParameters* m_timeAt = nullptr;
    CAnalysisParameters* m_riseFall = nullptr;
    std::string m_text;
};
