// The two child panes of a bake chart's main settings page, shown one at a
// time beside the page's list of them: the cure windows of the working copy,
// and the chart's calculation (the iso-cure temperatures as a range or a
// list, and the target points). Each shows the working copy again whenever
// it is shown and can be made read-only.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>
#include <vector>

class CAnalysisView;
class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CBCTargetPointsGrid;
class CBCTempGrid;
class CDataExchange;
class CUnitsFormatter;
class QLabel;
class QListWidget;

class CAnalysisPropertyPageChildDlg : public QWidget
{
    Q_OBJECT
public:
    CAnalysisPropertyPageChildDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy);
    ~CAnalysisPropertyPageChildDlg() override;

    virtual void SetEditable(BOOL editable) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    // Saving: the pane's values checked and stored (FALSE when one is
    // bad); loading: the pane shown from the working copy.
    virtual BOOL UpdateData(BOOL save);

    const CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CAnalysisView* m_pAnalysisView = nullptr;

protected:
    virtual void Refill() = 0;

    CBakeChartAnalysisParameters* m_pWorkingCopy;
    BOOL m_bEditable = TRUE;
};

// The cure windows: one line per window with its name and its points.
class CAnalysisPropertyPageCureWindowDlg : public CAnalysisPropertyPageChildDlg
{
    Q_OBJECT
public:
    enum { IDD = 24101 };
    CAnalysisPropertyPageCureWindowDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy);

    CBakeChartAnalysisDisplayOptions* m_pDisplayOptions = nullptr;

protected:
    void Refill() override;

private:
    QListWidget* m_pList = nullptr;
};

// The chart's calculation: the iso-cure temperatures as a range with a
// step or as a list, and the target points.
class CAnalysisBakeChartDlg : public CAnalysisPropertyPageChildDlg
{
    Q_OBJECT
public:
    enum { IDD = 24102 };
    enum {
        IDC_RANGE = 33560,
        IDC_LIST = 33575,
        IDC_MINIMUM = 33577,
        IDC_MAXIMUM = 33579,
        IDC_STEP = 33583,
        IDC_TEMPERATURE_GRID = 33528,
        IDC_ADD_TEMPERATURE = 33569,
        IDC_DELETE_TEMPERATURE = 33585,
        IDC_TARGET_GRID = 33615,
        IDC_ADD_TARGET = 33549,
        IDC_DELETE_TARGET = 33578,
    };
    CAnalysisBakeChartDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy);
    ~CAnalysisBakeChartDlg() override;

    void SetEditable(BOOL editable) override;
    BOOL UpdateData(BOOL save) override;
    // Around an import of a bake chart file: the target points the grid
    // holds into the working copy, and the grid from it again.
    void StoreTargetPoints();
    void ReloadTargetPoints();

    void OnModeChanged();
    void OnAddTemperature();
    void OnDeleteTemperature();
    void OnAddTarget();
    void OnDeleteTarget();

    CBCTempGrid* GetTemperatureGrid() const { return m_pTemperatureGrid.get(); }
    CBCTargetPointsGrid* GetTargetGrid() const { return m_pTargetGrid.get(); }
    bool IsListMode() const;

protected:
    void Refill() override;

private:
    void DoDataExchange(CDataExchange* pDX);
    void ApplyModeRule();
    void ApplyDeleteRule();
    void EnableItem(int id, bool on) const;

    std::unique_ptr<CBCTempGrid> m_pTemperatureGrid;
    std::unique_ptr<CBCTargetPointsGrid> m_pTargetGrid;
    // The range as the pane shows it, copied from the working copy on show.
    CDegreesC m_minimum;
    CDegreesC m_maximum;
    CDegreesC m_step;
    // The captions, edits and units of the range, shown in range mode.
    std::vector<QWidget*> m_rangeControls;
    QLabel* m_unitLabels[3] = {nullptr, nullptr, nullptr};
};
