// CEditCureScheduleDlg: the modal cure schedule editor the cure schedule
// grid opens on a row: the schedule on its iso-cure graph, its three cure
// points dragged and its two limit lines moved, with the points and limits
// also as fields. The schedule is edited in place; IDOK means it holds the
// edited values (the grid drops its copy otherwise).
#pragma once

#include "platform/ui/dialog.h"

#include <memory>

class CCureSchedule;
class CCureScheduleGraphEditing;
class CUnitsFormatter;
class CVekfile;

class CEditCureScheduleDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24098, IDC_GRAPH = 33633, IDC_READ_OUT = 33998 };
    // The edits, in the order of the exchange.
    enum EControl { kTemperature1 = 1001, kTime1, kTemperature2, kTime2, kTemperature3, kTime3, kLowerLimit,
                    kUpperLimit };

    explicit CEditCureScheduleDlg(QWidget* parent = nullptr);
    ~CEditCureScheduleDlg() override;

    BOOL OnInitDialog() override;
    CCureScheduleGraphEditing* GetGraph() const { return m_graph.get(); }

    CCureSchedule* m_pSchedule = nullptr;
    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CVekfile* m_pVekfile = nullptr;
    COLORREF m_clrGraph = 0xFFFFFF;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::unique_ptr<CCureScheduleGraphEditing> m_graph;
};
