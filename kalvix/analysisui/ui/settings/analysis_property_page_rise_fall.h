// The settings page of the rise/fall analysis: the temperature ranges over
// which rise and fall times are measured, the alarms on them and the sort
// order of the result grid. Ranges and alarms are edited on a working copy
// of the recipe's parameters that OK writes back while the process file is
// not locked; the sort order is the analysis's display option.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

class CRangeGrid;
class CRiseFallAlarmGrid;
class CRiseFallAnalysisParameters;

inline constexpr UINT IDD_RISE_FALL_PAGE = 24053;
inline constexpr UINT IDD_RISE_FALL_CHILL_PAGE = 24093;

class CAnalysisPropertyPageRiseFall : public CLimitSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SORT_BY_PROBE = 33549,
        IDC_SORT_BY_RUN = 33550,
        IDC_RANGE_GRID = 33966,
        IDC_ADD_RANGE = 33553,
        IDC_DELETE_RANGE = 33554,
        IDC_RANGE_LABEL = 33991,
        IDC_ALARM_RANGE = 33540,
        IDC_ALARM_GRID = 33552
    };

    explicit CAnalysisPropertyPageRiseFall(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageRiseFall() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddRange();
    void OnDeleteRange();
    // After every change of ranges or alarm mode: the range choice of a
    // simple alarm (or the advanced grid's per-alarm choice), then the
    // enabled states.
    void UpdateAlarmControls() override;
    CRiseFallAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    CRangeGrid* GetRangeGrid() const { return m_pRangeGrid.get(); }

protected:
    CAnalysisPropertyPageRiseFall(UINT templateId, CAnalysis* analysis);

    // The parameters the page edits: the recipe's of the analysis.
    virtual CRiseFallAnalysisParameters* FindTarget();
    // The alarm kinds the grid offers and the range grid's columns.
    virtual void ConfigureGrids(CRiseFallAlarmGrid& alarms, CRangeGrid& ranges) const;
    virtual int RangeLimit() const;
    // OK's last step: the working copy into the target.
    virtual void WriteBack();

    void DoDataExchange(CDataExchange* pDX) override;
    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void SetGridZoneColumn(BOOL) override {}
    void SetGridZoneChoices(const CString&, int, BOOL, BOOL) override {}
    void ResetFixedAlarms() override;
    void GetGridColumns(int& check, int& type, int& probe) const override;

    CRiseFallAlarmGrid* Grid() const;

private:
    int RangeCount() const;
    void FillRangeList();

protected:
    CRiseFallAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CRiseFallAnalysisParameters> m_pWorkingCopy;
    std::unique_ptr<CRangeGrid> m_pRangeGrid;
};

// The page of a food run's chill set: the rise/fall analysis's own ranges
// and chill alarms (time alarms of one kind), kept in step with the chill
// parameters of the run's food recipe.
class CAnalysisPropertyPageRiseFallChill : public CAnalysisPropertyPageRiseFall
{
    Q_OBJECT
public:
    // The set's display options hold the probe order of its result grid.
    explicit CAnalysisPropertyPageRiseFallChill(CAnalysis* analysis = nullptr,
                                                CAnalysisDisplayOptions* setOptions = nullptr);
    void OnOK() override;

protected:
    CRiseFallAnalysisParameters* FindTarget() override;
    void ConfigureGrids(CRiseFallAlarmGrid& alarms, CRangeGrid& ranges) const override;
    int RangeLimit() const override;
    void WriteBack() override;

private:
    CAnalysisDisplayOptions* m_pSetOptions = nullptr;
};
