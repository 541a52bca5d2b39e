// The base of the grids in which the wizards show a run's results and
// limits: the subclass lays out, fills and marks the cells; the base keeps
// what they share (the run, an owned analysis or two, the analysis
// parameters, the units and options), switches probes from probe buttons and
// colours result cells as passed, warning or failed.
#pragma once

#include "grid/grid.h"

#include <memory>

class CAnalysisParameters;
class CGlobalOptions;
class CObject;
class CProbeResult;
class CUnitsFormatter;
class CVekfile;

class CResultsGrid : public CGXGrid
{
public:
    explicit CResultsGrid(QWidget* parent = nullptr);
    ~CResultsGrid() override;

    // --- what a subclass fills in ------------------------------------------
    virtual void InitialiseGrid() = 0;
    virtual void FillResults() = 0;
    virtual void MarkResults() = 0;
    // Editable cells copied back (nothing here).
    virtual void StoreEdits() {}
    // Fits the grid to the fit rectangle (nothing while it is empty).
    virtual void FitToRect();
    // A probe button switches its probe on or off; the last probe switched
    // on stays on. 1 when a probe changed.
    virtual int OnProbeButtonClicked(ROWCOL row, ROWCOL column);
    // Only the probes of the button's probe number on, or every probe again
    // when they are the only ones on. 1 when done.
    virtual int OnProbeButtonSolo(ROWCOL row, ROWCOL column);
    virtual int OnCellCommand(int /*command*/, int /*value*/) { return 0; }
    virtual void OnGridChanged() {}
    virtual void OnRangeSelected(int /*first*/, int /*last*/) {}
    virtual void OnRangeCleared() {}

    // --- result marks ------------------------------------------------------
    // Failed: bold on the alarm colour; passed: normal on the valid colour,
    // or the grid's own background when that colour is white.
    void SetCellPassFail(ROWCOL row, ROWCOL column, bool failed);
    // 0 failed, 1 warning (normal on the warning colour), 2 passed; any
    // other state leaves the cell as it is.
    void SetCellResultState(ROWCOL row, ROWCOL column, int state);
    // Every cell of the column an empty static cell on the separator colour.
    void MakeSeparatorColumn(ROWCOL column);
    // The first level of the grid's time-at-level parameters.
    void SetFirstLevel(double value);

    // --- shared members ----------------------------------------------------
    void SetRun(CVekfile* run) { m_run = run; }
    CVekfile* GetRun() const { return m_run; }
    void SetProbeSwitching(bool on) { m_probeSwitching = on; }
    bool GetProbeSwitching() const { return m_probeSwitching; }
    void SetAnalysisParameters(CAnalysisParameters* parameters) { m_analysisParameters = parameters; }
    CAnalysisParameters* GetAnalysisParameters() const { return m_analysisParameters; }
    void SetUnitsFormatter(CUnitsFormatter* units) { m_units = units; }
    CUnitsFormatter* GetUnitsFormatter() const { return m_units; }
    void SetOptions(CGlobalOptions* options) { m_options = options; }
    CGlobalOptions* GetOptions() const { return m_options; }
    void SetFitRect(const CRect& rect) { m_fitRect = rect; }
    const CRect& GetFitRect() const { return m_fitRect; }
    CObject* GetFirstOwned() const { return m_firstOwned.get(); }
    CObject* GetSecondOwned() const { return m_secondOwned.get(); }

    static constexpr COLORREF kSeparatorColour = 0xF0FBFF;

protected:
    // The probe of a probe button cell when the grid may switch it (null
    // otherwise); index receives the button's probe index over all runs. A
    // grid whose probes are clicked on other cells says which probe a cell
    // stands for.
    virtual CProbeResult* ClickedProbe(ROWCOL row, ROWCOL column, int& index) const;
    // Switches a probe of the run (index over all its runs) on or off; the
    // last probe on stays on. The recipe's peak difference includes the
    // probes that are on. 1 when the probe changed.
    int SwitchProbe(CProbeResult* probe, int index);
    void MarkCell(ROWCOL row, ROWCOL column, bool bold, COLORREF colour, bool themed);

    void* m_owner = nullptr;
    int m_value = 0;
    int m_index = -1;
    bool m_flag = true;
    int m_spare1 = 0;
    int m_spare2 = 0;

private:
    CVekfile* m_run = nullptr;
    std::unique_ptr<CObject> m_firstOwned;
    std::unique_ptr<CObject> m_secondOwned;
    CAnalysisParameters* m_analysisParameters = nullptr;
    CUnitsFormatter* m_units = nullptr;
    CGlobalOptions* m_options = nullptr;
    bool m_probeSwitching = false;
    CRect m_fitRect;
};
