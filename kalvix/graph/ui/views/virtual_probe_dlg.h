// The run's virtual probes: the definitions from which the run computes
// derived traces, one grid per kind (means of any number of probe sets,
// one first-derivative set with its time window, one maximum peak
// difference set), each row switched on or off with its probes. The run
// takes the definitions only on OK.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/ui/dialog.h"

#include <memory>

class CAnalysisParameters;
class CHelpUtility;
class CProbeColors;
class CUnitsFormatter;
class CVekfile;
class QPushButton;

// One kind's definitions: a check box and a probe bank per row.
class CVirtualProbesGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CVirtualProbesGrid();
    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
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
    static constexpr int kKinds = 3;

    // help: the program's help, which the probe list the grids open shows.
    CVirtualProbeDlg(CVekfile* run, CProbeColors* colours, CUnitsFormatter* formatter, QWidget* parent = nullptr,
                     CHelpUtility* help = nullptr);
    ~CVirtualProbeDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddMeanProbe();
    void OnDeleteMeanProbe();

    // kind 0 mean, 1 first derivative, 2 peak difference.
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
