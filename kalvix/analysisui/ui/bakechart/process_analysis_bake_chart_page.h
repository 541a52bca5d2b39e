// How the process file's bake chart is calculated, a child page of the
// process sheet's bake chart page: the iso-cure temperatures as a range with
// a step or as a list, and the bake chart's target points.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include <memory>

class CBakeChartAnalysisParameters;
class CBCTargetPointsGrid;
class CBCTempGrid;

class CPPageProcessAnalysisBakeChartDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3092,
        IDC_RANGE = 4799,
        IDC_LIST = 4805,
        IDC_MINIMUM_CAPTION = 4807,
        IDC_MINIMUM = 4806,
        IDC_MINIMUM_UNIT = 4802,
        IDC_MAXIMUM_CAPTION = 4808,
        IDC_MAXIMUM = 4797,
        IDC_MAXIMUM_UNIT = 4803,
        IDC_STEP_CAPTION = 4809,
        IDC_STEP = 4798,
        IDC_STEP_UNIT = 4804,
        IDC_LEVEL_GRID = 1842,
        IDC_ADD_LEVEL = 2085,
        IDC_DELETE_LEVEL = 2086,
        IDC_TARGET_GRID = 1843,
        IDC_ADD_TARGET = 2083,
        IDC_DELETE_TARGET = 2084,
    };

    CPPageProcessAnalysisBakeChartDlg(QWidget* parent, CBakeChartAnalysisParameters* parameters);
    ~CPPageProcessAnalysisBakeChartDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    // Around target points taken from a file: the grid's rows stored
    // first, and shown again afterwards.
    void StoreTargetPoints();
    void ReloadTargetPoints();
    void OnAddLevel();
    void OnDeleteLevel();
    void OnAddTarget();
    void OnDeleteTarget();
    // Range or list: the range fields or the level grid shown.
    void ApplyMode();
    CBCTempGrid* GetLevelGrid() const { return m_levels.get(); }
    CBCTargetPointsGrid* GetTargetGrid() const { return m_targets.get(); }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ApplyDeleteRule();

    CBakeChartAnalysisParameters* m_pParameters;
    std::unique_ptr<CBCTempGrid> m_levels;
    std::unique_ptr<CBCTargetPointsGrid> m_targets;
};
