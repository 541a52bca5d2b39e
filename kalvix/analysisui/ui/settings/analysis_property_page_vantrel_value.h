// The settings page of the product value (cure value) analysis: the cure
// schedules of the recipe and the one the analysis uses, the alarms (a
// fixed list or a custom list with a schedule per alarm), one zone or the
// whole run, the probe order of overlaid runs, and loading or saving the
// parameters as a file. Everything but the probe order is edited on a
// working copy that OK writes back while the process file is not locked.
#pragma once

#include "kalvix/analysisui/ui/settings/set_list_settings_page.h"

class CCureScheduleGrid;
class CVantrelValueAlarmGrid;
class CVantrelValueAnalysisParameters;

inline constexpr UINT IDD_VANTREL_VALUE_PAGE = 24086;

class CAnalysisPropertyPageVantrelValue : public CSetListSettingsPage
{
    Q_OBJECT
public:
    static constexpr int kMaxCureSchedules = 200;

    explicit CAnalysisPropertyPageVantrelValue(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageVantrelValue() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CVantrelValueAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    CCureScheduleGrid* GetScheduleGrid() const;
    CVantrelValueAlarmGrid* GetAlarmGrid() const { return Grid(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void GetGridColumns(int& check, int& type, int& probe) const override;

    CAnalysisParameters* WorkingCopy() const override;
    int SetRowCount() const override;
    bool IsSetPlaceholderShown() const override;
    int MaxSetCount() const override { return kMaxCureSchedules; }
    void AddSetRow() override;
    int DeleteSetRow() override;
    void SetAlarmSetChoices(int count) override;
    void EnableAlarmCells(bool on) override;
    void EnableSetGrid(bool on) override;
    void OnParametersLoaded() override;

private:
    CVantrelValueAlarmGrid* Grid() const;
    void AddDefaultScheduleWhenNone();

    CVantrelValueAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CVantrelValueAnalysisParameters> m_pWorkingCopy;
};
