#pragma once
// The grids that show, for a run and its overlays, the probe type blocks of
// each logger, the calibration, the correction file with its probe types,
// a red row when the correction had expired at the run's start, and the
// usage recorded for it: the thermocouple (probe) correction and the logger
// correction of a run.

#include "grid/grid.h"

#include <utility>
#include <vector>

class CMeasurementCorrection;
class CUnitsFormatter;
class CVekfile;

// Consecutive probes of one sensor type; probe numbers first..last. The
// thermocouple type code (2 K, 4 N, ...) is what its letter and colour are
// shown by: a probe's type counts otherwise (0 K, 3 N, ...).
struct SProbeTypeBlock
{
    int probeType = 0;
    int first = 0;
    int last = 0;
    int thermocoupleCode = 0;
};
// The probes of a run (shown, not of the built-in type 7) in blocks.
std::vector<SProbeTypeBlock> GetProbeTypeBlocks(CVekfile& run);
// The first letters of the groups' probe types, a repeat of the one before
// left out: "K, N".
CString GetCorrectionProbeTypeSummary(const CMeasurementCorrection& correction);

class CMeasurementCorrectionGrid : public CGXGrid
{
    Q_OBJECT
public:
    // The rows of one logger (the run or one overlay).
    struct SLoggerRows
    {
        ROWCOL calibration = 0;
        ROWCOL file = 0;
        ROWCOL expiry = 0;
        ROWCOL firstUse = 0;
        ROWCOL usage = 0;
        // Usage per probe group: a header and one row per probe.
        ROWCOL usageHeader = 0;
        ROWCOL usageLast = 0;
        // Blocks per certificate: the certificate's first and last probe.
        int firstProbe = 0;
        int lastProbe = 0;
        int part = 0;
    };

    // Action 0 shows only; 1 adds a choose button to every file row, 2 a
    // clear button.
    enum { ShowOnly = 0, ChooseFiles = 1, ClearFiles = 2 };

    CMeasurementCorrectionGrid(CVekfile* run, const CUnitsFormatter* units, int layout, QWidget* parent = nullptr);

    // One correction per logger, owned by the dialog's caller.
    void SetCorrections(std::vector<CMeasurementCorrection*>* corrections) { m_corrections = corrections; }
    CMeasurementCorrection* GetCorrection(int i) const;
    // Deletes the correction it replaces; false out of range.
    bool SetCorrection(int i, CMeasurementCorrection* correction);
    // Two files of the same name (without folder and extension, any case).
    bool HasDuplicateCorrectionFiles() const;

    // The thermocouple type each logger (the run, then its overlays) is
    // named by in place of its probes' own type letters (a survey's type
    // from its details); an empty or missing entry keeps the letters.
    void SetThermocoupleTypes(std::vector<CString> types) { m_types = std::move(types); }

    void SetAction(int action) { m_nAction = action; }
    int GetAction() const { return m_nAction; }

    void InitialUpdate();
    void Refresh();
    // After the file of one logger was chosen or cleared.
    void UpdateLoggerRows(int logger);
    const std::vector<SLoggerRows>& GetLoggerRows() const { return m_rows; }
    bool ShowsUsage() const { return m_bUsageOption; }
    bool IsUsagePerProbeLayout() const { return m_bUsagePerProbe; }
    ROWCOL GetMarkerColumn() const { return m_bUsagePerProbe ? 4 : 3; }
    ROWCOL GetButtonColumn() const { return m_bUsagePerProbe ? 5 : 4; }
    // The logger whose file row holds the push button at (row, col); -1 when
    // the cell is not such a button.
    int GetButtonLogger(ROWCOL row, ROWCOL col) const;
    // The height the rows need, for the dialog to size itself.
    int GetRowsHeight() const;
    // The width of the visible columns.
    int GetColumnsWidth() const;

    BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;

Q_SIGNALS:
    // The choose or clear button of a logger's file row.
    void FileButtonClicked(int logger);

protected:
    // The rows of one logger from its correction.
    void FillLoggerRows(int logger, const CMeasurementCorrection* correction);
    void ShowClearedRows(int logger);
    void FillUsageRows(const SLoggerRows& rows, const CMeasurementCorrection* correction, const CVekfile* run);
    CVekfile* GetRunPart(int part) const;

    CVekfile* m_run;
    const CUnitsFormatter* m_units;
    int m_nLayout;
    std::vector<CMeasurementCorrection*>* m_corrections = nullptr;
    bool m_bUsageOption = true;
    bool m_bUsagePerProbe = false;
    int m_nAction = ShowOnly;
    std::vector<SLoggerRows> m_rows;
    std::vector<CString> m_types;
};

class CThermocoupleCorrectionFactorGrid : public CMeasurementCorrectionGrid
{
    Q_OBJECT
public:
    CThermocoupleCorrectionFactorGrid(CVekfile* run, const CUnitsFormatter* units, QWidget* parent = nullptr)
        : CMeasurementCorrectionGrid(run, units, 0, parent)
    {
    }
};

class CLoggerCorrectionFactorGrid : public CMeasurementCorrectionGrid
{
    Q_OBJECT
public:
    CLoggerCorrectionFactorGrid(CVekfile* run, const CUnitsFormatter* units, QWidget* parent = nullptr)
        : CMeasurementCorrectionGrid(run, units, 1, parent)
    {
    }
};
