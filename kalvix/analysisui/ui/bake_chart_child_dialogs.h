// The two child panes of a bake chart's main settings page, shown one at a
// time beside the page's list of them: the cure windows of the working copy
// and the chart's memos (target points and notes). Each shows the working
// copy again whenever it is shown and can be made read-only.
#pragma once

#include "platform/afx/types.h"

#include <QWidget>

class CAnalysisView;
class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CUnitsFormatter;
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
    QListWidget* m_pList = nullptr;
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
};

// The memos of the chart: the target points, then the target notes.
class CAnalysisBakeChartDlg : public CAnalysisPropertyPageChildDlg
{
    Q_OBJECT
public:
    enum { IDD = 24102 };
    CAnalysisBakeChartDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy);

    // The memo list into the working copy, and back.
    void StoreMemoGrid();
    void RefillMemoGrid() { Refill(); }
    int GetMemoRowCount() const;

protected:
    void Refill() override;
};
