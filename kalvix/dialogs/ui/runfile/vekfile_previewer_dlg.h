#pragma once
// A small popup showing one run as a bare chart under its start date and
// time, as the graph view of a trend analysis shows the run behind a point.
// The popup owns the run.

#include "platform/ui/dialog.h"

#include <memory>

class CSimpleGraphView;
class CSpecialStatic;
class CUnitsFormatter;
class CVekfile;
class QPoint;

class CVekfilePreviewerDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 3283, IDC_CHART = 2762, IDC_START = 1344 };
    static constexpr int kChartWidth = 320;
    static constexpr int kChartHeight = 200;

    // The popup takes the run; the formatter writes the start (without one
    // the popup stays empty).
    CVekfilePreviewerDlg(QWidget* parent, std::unique_ptr<CVekfile> run, const CUnitsFormatter* formatter);
    ~CVekfilePreviewerDlg() override;

    BOOL OnInitDialog() override;

    // Shows the popup beside the point (global coordinates), kept inside
    // the work area of the screen there.
    void ShowNear(const QPoint& point);

    CVekfile* GetVekfile() const { return m_run.get(); }
    CSimpleGraphView* GetChart() const { return m_chart.get(); }
    CSpecialStatic* GetStartText() const { return m_start; }

private:
    std::unique_ptr<CVekfile> m_run;
    const CUnitsFormatter* m_formatter;
    std::unique_ptr<CSimpleGraphView> m_chart;
    QWidget* m_chartFrame = nullptr;
    CSpecialStatic* m_start = nullptr;
};
