// The live-measurements window: while live data arrives, one cell per probe
// of the run being recorded with the probe's number and its latest reading,
// in the probe's colour; a strip of logger tabs when several loggers report
// at once; the logger's internal temperature. The document makes it hidden
// when a live session starts, owns it, shows and hides it, and feeds it the
// live run; the main view gives it the run when its views are updated. The
// run it shows is kept as an identity to compare with: clicks and tabs reach
// a run only through the run finder, which looks it up among the open runs.
#pragma once

#include "platform/ui/dialog.h"

#include <QString>

#include <functional>
#include <vector>

class CGlobalOptions;
class CInternalTempWnd;
class CLiveMeasurementsWnd;
class CMultipleLoggerWnd;
class CProbeColors;
class CProbeResult;
class CTelemetryStatus;
class CUnitsFormatter;
class CVekfile;
class QLabel;
class QPushButton;

class CLiveMeasurementsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5648 };
    enum : int { IDC_LIVE_PROBE_CELLS = 5656, IDC_LIVE_LOGGER_TABS = 5659, IDC_LIVE_INTERNAL_CAPTION = 5175,
                 IDC_LIVE_INTERNAL_TEMPERATURE = 5657, IDC_LIVE_UNIT = 5658, IDC_LIVE_CLOSE = 8 };
    static constexpr int kDefaultCellWidth = 210;
    static constexpr int kDefaultCellHeight = 130;

    // An open run by identity (null when it is no longer open).
    using RunFinder = std::function<CVekfile*(const CVekfile*)>;

    explicit CLiveMeasurementsDlg(QWidget* owner = nullptr);
    ~CLiveMeasurementsDlg() override;

    // Makes the modeless window, hidden (no parent: a window of its own).
    BOOL Create(QWidget* parent = nullptr);
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetProbeColours(const CProbeColors* colours) { m_colours = colours; }
    // The options give the logger colours, the alarm colour of the cells
    // and keep the window's place; the saved cell size is taken at once.
    void SetOptions(CGlobalOptions* options);
    void SetRunFinder(RunFinder finder) { m_findRun = std::move(finder); }
    // Where "Analysis View: Options Changed" goes after a click changed
    // which probes are shown.
    void SetMainView(QObject* view) { m_mainView = view; }

    // Nothing shown any more: no run, no cells, no tabs.
    void Reset();
    // A run about to close: the window shows nothing of it any more when it
    // showed it or one of its loggers' runs (a tab of its set).
    void ForgetRun(const CVekfile* closing);
    // Laid out for the run's displayable probes and filled; the run becomes
    // the one shown when it has any (null shows the empty layout).
    void Rebuild(const CVekfile* run, BOOL centre);
    // New data of a run: the cells refilled when it is the run shown (or
    // the window shows none yet); a shown run hidden in the graph gives way
    // to the first visible logger run of its set.
    void Update(const CVekfile* run, BOOL refreshTabs);
    // A status of the logger of the run shown: its internal temperature.
    void UpdateInternalTemperature(const CTelemetryStatus& status);
    // The logger tabs of the run's set (none for a single logger).
    void FillLoggerList(const CVekfile* run);
    // Lays the controls out over the window's size.
    void Relayout();
    // The window's screen place and the cell size go into the options.
    void SavePlacement();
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
    // The sensor picture of a cell.
    static int GetBitmapIndex(int measurementType, int probeType);

    // What the cells show, in order: "probe number" and "reading unit".
    int GetCellCount() const;
    QString GetCellText(int cell) const;
    int GetColumnCount() const;
    int GetRowCount() const;
    CLiveMeasurementsWnd* GetCellWindow() const { return m_pCells; }
    CMultipleLoggerWnd* GetLoggerTabs() const { return m_pTabs; }
    CInternalTempWnd* GetInternalTemperatureWindow() const { return m_pInternal; }

protected:
    void OnCancel() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillProbeCells(const CVekfile* run);
    void OnTabSelected(int tab);
    void OnProbeClicked(int cell, bool left);
    CVekfile* FindShownRun() const;

    const CUnitsFormatter* m_formatter = nullptr;
    const CProbeColors* m_colours = nullptr;
    CGlobalOptions* m_pOptions = nullptr;
    QObject* m_mainView = nullptr;
    RunFinder m_findRun;
    const CVekfile* m_shownRun = nullptr;
    // The run of each logger tab, by tab index (identities).
    std::vector<const CVekfile*> m_tabRuns;
    CLiveMeasurementsWnd* m_pCells = nullptr;
    CMultipleLoggerWnd* m_pTabs = nullptr;
    CInternalTempWnd* m_pInternal = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_unit = nullptr;
    QPushButton* m_close = nullptr;
};
