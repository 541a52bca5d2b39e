// The live-measurements window: while live data arrives, one cell per probe
// of the run being recorded with the probe's number and its latest reading,
// in the probe's colour. The document makes it hidden when a live session
// starts, owns it, shows and hides it, and feeds it the live run; the main
// view gives it the run when its views are updated. The window only reads
// the runs it is given: the run it shows is kept as an identity to compare
// with, never read outside a call that passes it.
#pragma once

#include "platform/ui/dialog.h"

#include <QString>

#include <vector>

class CProbeColors;
class CProbeResult;
class CUnitsFormatter;
class CVekfile;
class QLabel;
class QTableWidget;

class CLiveMeasurementsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5648 };
    enum : int { IDC_LIVE_PROBE_CELLS = 5656, IDC_LIVE_INTERNAL_TEMPERATURE = 5657, IDC_LIVE_UNIT = 5658,
                 IDC_LIVE_CLOSE = 8 };

    explicit CLiveMeasurementsDlg(QWidget* owner = nullptr);
    ~CLiveMeasurementsDlg() override;

    // Makes the modeless window, hidden (no parent: a window of its own).
    BOOL Create(QWidget* parent = nullptr);
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetProbeColours(const CProbeColors* colours) { m_colours = colours; }

    // Nothing shown any more: no run, no cells.
    void Reset();
    // Laid out for the run's displayable probes and filled; the run becomes
    // the one shown when it has any (null shows the empty layout).
    void Rebuild(const CVekfile* run, BOOL centre);
    // New data of a run: the cells refilled when it is the run shown (or
    // the window shows none yet); a run shown that was hidden in the graph
    // leaves the window empty.
    void Update(const CVekfile* run, BOOL refreshTabs);
    // The run the cells belong to (an identity: compare, do not read).
    const CVekfile* GetShownRun() const { return m_shownRun; }
    bool ShowsRun() const { return m_shownRun != nullptr; }

    // The transmitter the user picked in the live tools (0 none).
    int m_nSelectedTransmitter = 0;

    // Columns and rows of the cells for a number of probes.
    static void GetCellLayout(int probes, int& columns, int& rows);
    // A probe with at least one sample, measuring temperature, humidity or
    // one of the two extra quantities, and not a difference channel.
    static bool IsDisplayableProbe(const CProbeResult* probe);
    static int CountDisplayableProbes(const CVekfile* run);

    // What the cells show, in order: "probe number" and "reading unit".
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    QString GetCellText(int cell) const;
    int GetColumnCount() const;
    int GetRowCount() const;

protected:
    void OnCancel() override;

private:
    struct SCell
    {
        int probe = 0;
        QString value;
        QString unit;
        unsigned colour = 0;
    };
    void FillProbeCells(const CVekfile* run);
    void ShowCells(int columns, int rows);
    SCell MakeCell(const CVekfile* run, const CProbeResult* probe) const;

    const CUnitsFormatter* m_formatter = nullptr;
    const CProbeColors* m_colours = nullptr;
    const CVekfile* m_shownRun = nullptr;
    std::vector<SCell> m_cells;
    QTableWidget* m_grid = nullptr;
    QLabel* m_internal = nullptr;
    QLabel* m_unit = nullptr;
};
