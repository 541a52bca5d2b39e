// The rise/fall parameters on the process sheet's calculations page: the
// named temperature ranges, the range the fixed alarm list watches and the
// alarms (a fixed list, or a conditional list whose rows choose a range);
// the chill page edits a food recipe's own chill rise/fall set the same way.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"

class CProduct;
class CRangeGrid;
class CRiseFallAlarmGrid;
class CRiseFallAnalysisParameters;
class CVekfile;

class CPPageProcessAnalysisRiseFallDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 271,
        IDC_GRID = 33552,
        IDC_RANGE_GRID = 33966,
        IDC_ADD_RANGE = 1938,
        IDC_DELETE_RANGE = 1939,
        IDC_RANGE = 1948,
    };
    static constexpr int kMostRanges = 200;

    CPPageProcessAnalysisRiseFallDlg(QWidget* parent, CRiseFallAnalysisParameters* parameters, CVekfile* run,
                                     CProduct* product, int probeCount);
    ~CPPageProcessAnalysisRiseFallDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    void OnAddRange();
    void OnDeleteRange();
    CRangeGrid* GetRangeGrid() const { return m_ranges; }
    CRiseFallAlarmGrid* GetGrid() const { return m_grid; }

    BOOL OnInitDialog() override;

protected:
    // A page of another template.
    CPPageProcessAnalysisRiseFallDlg(UINT templateId, QWidget* parent, CRiseFallAnalysisParameters* parameters,
                                     CVekfile* run, CProduct* product, int probeCount);
    // The chill page: falling ranges (second temperature first), only the
    // chill time alarm offered, no limit on the ranges.
    virtual bool IsChillPage() const { return false; }

    void DoDataExchange(CDataExchange* pDX) override;
    CAlarmGrid* ButtonGrid() const override;
    bool IsConditionalLayout() const override;
    void SetConditionalLayout(bool conditional) override;
    void ResetDefaultAlarms() override;
    bool CanAddAlarm() const override { return RangeRows() > 0; }
    void AfterAlarmChange() override;

private:
    int RangeRows() const;
    bool MayAddRange() const;
    void FillRangeCombo();
    void UpdateAlarmButtons();

    CRiseFallAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    CRangeGrid* m_ranges = nullptr;
    CRiseFallAlarmGrid* m_grid = nullptr;
};

class CPPageProcessAnalysisRiseFallChillDlg : public CPPageProcessAnalysisRiseFallDlg
{
    Q_OBJECT

public:
    enum { IDD = 3053 };

    CPPageProcessAnalysisRiseFallChillDlg(QWidget* parent, CRiseFallAnalysisParameters* parameters, CVekfile* run,
                                          CProduct* product, int probeCount);

protected:
    bool IsChillPage() const override { return true; }
};
