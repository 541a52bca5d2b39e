// The settings page of the peak-difference analysis: over which part of the
// oven the peaks are taken, which probes take part (one button per probe
// and the probe list for the rest), the alarms and the sort order. Probe
// selection, alarms and the zone choice are edited on a working copy of the
// recipe's parameters that OK writes back while the process file is not
// locked.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

class CPeakDifferenceAlarmGrid;
class CPeakDifferenceAnalysisParameters;
class CProbeButtonBank;

inline constexpr UINT IDD_PEAK_DIFFERENCE_PAGE = 24055;

class CAnalysisPropertyPagePeakDifference : public CLimitSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SORT_BY_PROBE = 33531,
        IDC_SORT_BY_RUN = 33532,
        IDC_WHOLE_RUN = 33572,
        IDC_WHOLE_RUN_OPTION = 33577,
        IDC_EACH_ZONE = 33573,
        IDC_ZONE_RANGES = 33574,
        IDC_ZONE_RANGE_EDIT = 33536,
        IDC_PROBE_PLACE = 33576,
        IDC_PROBE_BANK = 33754,
        IDC_PROBE_LIST = 33922,
        IDC_ALARM_GRID = 33955,
        IDC_FIRST_PROBE_BUTTON = 10000
    };
    static constexpr int kMaxProbeButtons = 24;

    explicit CAnalysisPropertyPagePeakDifference(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPagePeakDifference() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnProbeList();
    CPeakDifferenceAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    CProbeButtonBank* GetProbeBank() const { return m_pBank; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void SetGridZoneColumn(BOOL on) override;
    void SetGridZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force) override;
    void ResetFixedAlarms() override;
    void GetGridColumns(int& check, int& type, int& probe) const override;

private:
    CPeakDifferenceAlarmGrid* Grid() const;
    void UpdateOptionBox();
    void SetButtonStates();

    CPeakDifferenceAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CPeakDifferenceAnalysisParameters> m_pWorkingCopy;
    CProbeButtonBank* m_pBank = nullptr;
    int m_nProbeCount = 0;
};
