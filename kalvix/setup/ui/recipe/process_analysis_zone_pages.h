// The peak difference and slope parameters on the process sheet's
// calculations page: the zone calculation, the slope intervals and the
// alarms (a fixed list, or a conditional list whose rows may refer to a
// zone or zone range).
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"

#include <cstdint>

class COven;
class CPeakDifferenceAlarmGrid;
class CPeakDifferenceAnalysisParameters;
class CProduct;
class CSlopeAlarmGrid;
class CSlopeAnalysisParameters;
class CVekfile;

// The page works directly on the caller's parameter record, so the record, run and oven must
// outlive it. OnInitDialog has to succeed before OnShowPage has an effect.
class CPPageProcessAnalysisPeakDiffDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum { IDD = 275, IDC_GRID = 33955 };

    CPPageProcessAnalysisPeakDiffDlg(QWidget* parent, CPeakDifferenceAnalysisParameters* parameters, CVekfile* run,
                                     COven* oven);
    ~CPPageProcessAnalysisPeakDiffDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    // The simplified process dialog hides the zone calculation.
    void SetCompact(bool compact) { m_bCompact = compact; }
    CPeakDifferenceAlarmGrid* GetGrid() const { return m_grid; }
    const CProcessZoneBlock& GetZoneBlock() const { return m_zones; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CAlarmGrid* ButtonGrid() const override;
    bool IsConditionalLayout() const override;
    void SetConditionalLayout(bool conditional) override;
    void ResetDefaultAlarms() override;
    // A changed alarm can alter the layout or the placeholder row, and the buttons depend on both.
    void AfterAlarmChange() override { UpdateAlarmButtons(); }

private:
    void UpdateAlarmButtons();

    // Borrowed pointers: the page never deletes them.
    CPeakDifferenceAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    COven* m_pOven;
    // Read once, in OnInitDialog, so SetCompact has to be called before the page is initialised.
    bool m_bCompact = false;
    // True once OnInitDialog has set up the grid and the zone block.
    bool m_bReady = false;
    CProcessZoneBlock m_zones;
    // Owned by Qt as a child widget of the page, through the layout.
    CPeakDifferenceAlarmGrid* m_grid = nullptr;
};

// Works like the peak difference page, with one or two slope intervals and per-probe alarms added.
class CPPageProcessAnalysisSlopesDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 273,
        IDC_GRID = 33569,
        IDC_FIRST_INTERVAL = 5449,
        IDC_SECOND_INTERVAL = 5450,
        IDC_SECOND_LABEL = 5451,
        IDC_SECOND_UNIT = 5452,
        IDC_INTERVAL_CAPTION = 5453,
    };
    // Limits for both intervals, applied in DoDataExchange.
    static constexpr long long kShortestIntervalMs = 50;
    static constexpr long long kLongestIntervalMs = 604800000; // 7 days

    CPPageProcessAnalysisSlopesDlg(QWidget* parent, CSlopeAnalysisParameters* parameters, CVekfile* run, COven* oven,
                                   CProduct* product, int probeCount);
    ~CPPageProcessAnalysisSlopesDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    // Takes effect only before OnInitDialog, which passes it to the zone block as the hide flag.
    void SetCompact(bool compact) { m_bCompact = compact; }
    CSlopeAlarmGrid* GetGrid() const { return m_grid; }
    const CProcessZoneBlock& GetZoneBlock() const { return m_zones; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CAlarmGrid* ButtonGrid() const override;
    bool IsConditionalLayout() const override;
    void SetConditionalLayout(bool conditional) override;
    void ResetDefaultAlarms() override;
    void AfterAlarmChange() override { UpdateAlarmButtons(); }

private:
    void UpdateAlarmButtons();

    CSlopeAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    COven* m_pOven;
    CProduct* m_pProduct;
    // Fixed at construction; a changed probe count needs a new page.
    int m_nProbeCount;
    bool m_bCompact = false;
    bool m_bReady = false;
    // Copied from the record in OnShowPage; decides whether the second interval is shown,
    // exchanged and stored.
    bool m_bSecondInterval = false;
    // Edit buffers in milliseconds, between the record and the edits. They reach the record only
    // after validation on an editable page.
    std::int64_t m_firstIntervalMs = 0;
    std::int64_t m_secondIntervalMs = 0;
    CProcessZoneBlock m_zones;
    CSlopeAlarmGrid* m_grid = nullptr;
};
