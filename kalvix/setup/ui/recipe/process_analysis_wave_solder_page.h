// The wave solder parameters on the process sheet's calculations page: the
// slope interval, the rise window, the contact level (level machines) or the
// pallet option (contact-sensor machines), and the alarms of the nested
// analyses in one list, edited in a working copy until the page is left.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include <cstdint>
#include <memory>

class CProduct;
class CVekfile;
class CWaveSolderAlarmGrid;
class CWaveSolderAnalysisParameters;

class CPPageProcessAnalysisWaveSolderDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3058,
        IDC_GRID = 4726,
        IDC_INTERVAL = 33539,
        IDC_INTERVAL_UNIT = 33943,
        IDC_RANGE_USED = 33968,
        IDC_RANGE_START = 33846,
        IDC_RANGE_END = 33848,
        IDC_RANGE_START_UNIT = 33851,
        IDC_RANGE_END_UNIT = 33852,
        IDC_LEVEL_USED = 5194,
        IDC_LEVEL_LABEL = 5101,
        IDC_LEVEL = 5102,
        IDC_LEVEL_UNIT = 5103,
        IDC_PALLET = 1792,
    };
    static constexpr long long kShortestIntervalMs = 50;
    static constexpr long long kLongestIntervalMs = 604800000; // 7 days
    static constexpr UINT IDS_END_NOT_ABOVE_START = 33875;

    CPPageProcessAnalysisWaveSolderDlg(QWidget* parent, CWaveSolderAnalysisParameters* parameters, CVekfile* run,
                                       CProduct* product, int probeCount, int recipeType);
    ~CPPageProcessAnalysisWaveSolderDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    CWaveSolderAlarmGrid* GetGrid() const { return m_grid; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CAlarmGrid* ButtonGrid() const override;
    bool IsConditionalLayout() const override;
    void SetConditionalLayout(bool conditional) override;
    void ResetDefaultAlarms() override;
    void AfterAlarmChange() override { UpdateAlarmButtons(); }

private:
    bool IsLevelMachine() const;
    void UpdateDependentFields();
    void UpdateAlarmButtons();

    CWaveSolderAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    int m_nRecipeType;
    std::int64_t m_intervalMs = 0;
    double m_dRangeStart = 0.0;
    double m_dRangeEnd = 0.0;
    double m_dLevel = 0.0;
    std::unique_ptr<CWaveSolderAnalysisParameters> m_working;
    CWaveSolderAlarmGrid* m_grid = nullptr;
};
