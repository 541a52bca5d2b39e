// The notes of a bake chart in a grid: added, edited, retyped and deleted on
// copies; OK writes the list back to the parameters, Cancel leaves them. A
// new note is placed in the chart's range (the owner hands it over). With
// auto-close the window ends as cancelled two minutes after it opened, or as
// soon as the memo window open at that moment has closed.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CAnalysisView;
class CBakeChartAnalysisParameters;
class CBakeChartGraph;
class CGXGrid;
class CMemo;
class CProbeColors;
class CTimer;
class CZoom;
class QPoint;
class QPushButton;

class CBakeChartMemoManagementDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24106, IDC_GRID = 33505, IDC_ADD = 33529, IDC_EDIT = 33515, IDC_DELETE = 33508,
           IDC_DELETE_ALL = 33530, IDC_READ_ONLY_NOTE = 33918, IDC_HELP_BUTTON = 33522 };

    CBakeChartMemoManagementDlg(QWidget* parent, CBakeChartAnalysisParameters* parameters, bool autoClose);
    ~CBakeChartMemoManagementDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void SetClickPoint(long long time, double temperature)
    {
        m_clickTime = time;
        m_clickTemperature = temperature;
    }
    // The range of the chart (degrees Celsius) new notes are placed in.
    void SetRange(const CZoom& range);

    void OnAdd();
    void OnEditRow(int row);
    void OnEdit();
    void OnDelete();
    void OnDeleteAll();
    void OnCellStored(int row, int column);
    void OnAutoClose();

    // The memo window, modal; a test hands a runner that fills the memo
    // and answers IDOK or IDCANCEL (and may report a time-out).
    using MemoRunner = std::function<int(CMemo& memo, bool editing, bool& timedOut)>;
    void SetMemoRunner(MemoRunner runner) { m_runner = std::move(runner); }

    const std::vector<CMemo>& GetMemos() const { return m_memos; }
    CGXGrid* GetGrid() const { return m_grid; }
    bool IsPlaceholderShown() const { return m_placeholder; }

    BOOL m_bEditable = TRUE;
    BOOL m_bLargeFont = FALSE;
    int m_nFontHeight = 11;
    const CProbeColors* m_pPalette = nullptr;

private:
    int CurrentRow() const;
    void ShowPlaceholder();
    void RemovePlaceholder();
    void FillRow(int row);
    void EnableControls();
    // The memo window on memo; IDOK or IDCANCEL. Ends this window as
    // cancelled afterwards when a time-out came meanwhile.
    int RunMemoDialog(CMemo& memo, bool editing);

    CBakeChartAnalysisParameters* m_pParameters;
    std::vector<CMemo> m_memos;
    std::unique_ptr<CZoom> m_range;
    long long m_clickTime = 0;
    double m_clickTemperature = 0.0;
    bool m_placeholder = false;
    bool m_autoCloseFired = false;
    bool m_memoDialogOpen = false;
    std::unique_ptr<CTimer> m_timer;
    MemoRunner m_runner;
    CGXGrid* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
};

// The list opened from a bake chart: the view's palette and large grid font
// (when it has them), the chart's shown range and the values of the click
// that opened it.
void SetUpBakeChartMemoList(CBakeChartMemoManagementDlg& dialog, const CBakeChartGraph& graph, const QPoint& click,
                            const CAnalysisView* view);
