// The run's virtual probes: the definitions from which the run computes
// derived traces, one grid per family: probes made from several (each row
// the mean, the highest or the lowest of the probes it ticks, or the first
// of two minus the second; any number of rows), one first-derivative set
// with its time window, one maximum peak difference set. Each row is
// switched on or off with its probes. The run takes the definitions only on
// OK.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CAlarmParameters;
class CAnalysisParameters;
class CHelpUtility;
class CProbeColors;
class CUnitsFormatter;
class CVekfile;
class QPushButton;

// One family's definitions: a check box, the kind (in the grid of probes
// made from several) and a probe bank per row. Each row's kind is kept in
// its working entry's alarm type.
class CVirtualProbesGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CVirtualProbesGrid();
    void FillGrid() override;
    void StoreGrid() override;
    // A new row, switched on, of every probe offered (a mean of them).
    void AddAlarm() override;

    // The grid with a kind column (the probes made from several).
    void SetKindColumn(bool shown) { m_bKindColumn = shown; }
    bool HasKindColumn() const { return m_bKindColumn; }
    int GetProbeColumn() const { return m_bKindColumn ? 3 : 2; }
    int GetKindColumn() const { return m_bKindColumn ? 2 : 0; }
    // The kind of a row (1-based) as the grid shows it; the grid's own kind
    // without a kind column.
    int GetRowKind(int row) const;
    // Shows that kind in a row's kind column (mean, highest, lowest or
    // difference).
    void SetRowKind(int row, int kind);
    // The grid's kind without a kind column.
    int m_nKind = 0;

private:
    void MakeRow(int row, const CAlarmParameters& definition);
    bool m_bKindColumn = false;
};

class CVirtualProbeDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 3207;
    enum EControl {
        kAdd = 33964,
        kDelete = 33965,
        kTimeWindow = 5074,
        kTimeUnit = 5082,
        kMeanGrid = 10000,
        kDerivativeGrid = 10001,
        kPeakDifferenceGrid = 10002,
    };
    // The grids: 0 probes made from several, 1 first derivative, 2 peak
    // difference.
    static constexpr int kKinds = 3;

    // help: the program's help, which the probe list the grids open shows.
    CVirtualProbeDlg(CVekfile* run, CProbeColors* colours, CUnitsFormatter* formatter, QWidget* parent = nullptr,
                     CHelpUtility* help = nullptr);
    ~CVirtualProbeDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddMeanProbe();
    void OnDeleteMeanProbe();

    // 0 probes made from several, 1 first derivative, 2 peak difference.
    CVirtualProbesGrid* GetGrid(int kind) const { return kind >= 0 && kind < kKinds ? m_grids[kind].get() : nullptr; }
    CVirtualProbesGrid* GetGridById(int id) const;
    int GetRealProbeCount() const { return m_nRealProbes; }
    int GetBankWidth() const { return m_nBankWidth; }
    bool IsEditable() const { return m_bEditable != 0; }
    CMilliseconds GetTimeWindow() const { return m_timeWindow; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CreateKindGrid(int kind);
    // The first switched-on row that cannot make its probe, with the
    // message that says why; false when every row can.
    bool FindUnmakeableRow(int& grid, int& row, CString& why) const;
    // One flag a real probe: whether the row takes it.
    std::vector<int> SelectionFlags(const CAlarmParameters& definition) const;
    void UpdateButtons();
    bool IsOfferedProbe(int index) const;

    CVekfile* m_pRun;
    CProbeColors* m_pColours;
    CUnitsFormatter* m_pFormatter;
    CHelpUtility* m_pHelp;
    int m_nRealProbes = 0;
    int m_nBankWidth = 0;
    int m_bEditable = 1;
    CMilliseconds m_timeWindow{10000};
    std::unique_ptr<CVirtualProbesGrid> m_grids[kKinds];
    std::unique_ptr<CAnalysisParameters> m_parameters[kKinds];
};
