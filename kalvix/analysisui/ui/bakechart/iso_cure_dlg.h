// The cure schedule the bake chart draws its iso-cure lines from: one row of
// a cure schedule grid (three cure points and the two temperature limits),
// typed or shaped in the row's graph editor, checked and written back into
// schedule 0 of the source on OK; the source's other schedules stay as they
// are. Read only (a live run, a locked process file) it shows a note and
// writes nothing; with auto-close it ends as cancelled after two minutes.
#pragma once

#include "platform/ui/dialog.h"

#include <memory>

class CCureScheduleGrid;
class CTimer;
class CUnitsFormatter;
class CVantrelValueAnalysisParameters;

class CIsoCureDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24105, IDC_GRID = 33976, IDC_READ_ONLY_NOTE = 33918 };
    static constexpr unsigned kAutoCloseMs = 120000;

    CIsoCureDlg(QWidget* parent, BOOL autoClose);
    ~CIsoCureDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAutoClose();

    CCureScheduleGrid* GetGrid() const { return m_grid.get(); }
    const CVantrelValueAnalysisParameters* GetWorkingParameters() const { return m_working.get(); }
    CTimer* GetAutoCloseTimer() const { return m_timer.get(); }

    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CVantrelValueAnalysisParameters* m_pSource = nullptr;
    COLORREF m_clrGrid = 0xFFFFFF;
    BOOL m_bEditable = TRUE;
    int m_nGridFontHeight = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::unique_ptr<CVantrelValueAnalysisParameters> m_working;
    std::unique_ptr<CCureScheduleGrid> m_grid;
    std::unique_ptr<CTimer> m_timer;
};
