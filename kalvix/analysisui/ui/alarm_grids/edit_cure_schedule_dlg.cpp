/*
 * Edits one cure schedule through text fields and a graph that work on the same object. The caller
 * sets the schedule and formatter before showing the dialog; OnInitDialog then attaches the graph,
 * whose drags change the schedule directly and reload the fields. Typed values reach the schedule
 * only in a saving data exchange. Since drags take effect before OK, a caller that wants Cancel to
 * undo them has to pass a copy, as the schedule grid does.
 */
#include "kalvix/analysisui/ui/alarm_grids/edit_cure_schedule_dlg.h"

#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_graph_editing.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CEditCureScheduleDlg::CEditCureScheduleDlg(QWidget* parent) : CDialog(IDD, parent)
{
    auto* layout = new QGridLayout(this);
    // Relies on consecutive ids that alternate between left and right column: offset 5 lands in
    // row 2, column 1. Eight fields fill rows 0 to 3, and the buttons follow in row 4.
    for (int id = kTemperature1; id <= kUpperLimit; ++id) {
        auto* edit = new QLineEdit(this);
        AddControl(edit, id);
        layout->addWidget(edit, (id - kTemperature1) / 2, (id - kTemperature1) % 2);
    }
    auto* ok = new QPushButton(kalvix::ui::ToQString(CString("OK")), this);
    AddControl(ok, IDOK);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(kalvix::ui::ToQString(CString("Cancel")), this);
    AddControl(cancel, IDCANCEL);
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    layout->addWidget(ok, 4, 0);
    layout->addWidget(cancel, 4, 1);
    auto* place = new QWidget(this);
    place->setMinimumSize(420, 240);
    // The graph is created in the rectangle of this widget, so it gets a definite size before the
    // layout has run.
    place->resize(420, 240);
    AddControl(place, IDC_GRAPH);
    layout->addWidget(place, 5, 0, 1, 2);
    layout->addWidget(AddControl(new QLabel(this), IDC_READ_OUT), 6, 0, 1, 2);
}

CEditCureScheduleDlg::~CEditCureScheduleDlg() = default;

BOOL CEditCureScheduleDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // Without a schedule or formatter the dialog opens with no graph.
    if (m_pUnitsFormatter == nullptr || m_pSchedule == nullptr)
        return result;
    m_graph = std::make_unique<CCureScheduleGraphEditing>();
    m_graph->SetSchedule(m_pSchedule);
    m_graph->SetUnits(m_pUnitsFormatter);
    m_graph->SetReadOut(GetDlgItemAs<QLabel>(IDC_READ_OUT));
    m_graph->SetEditing(true);
    // A drag on the graph shows in the fields at once.
    m_graph->SetChangeHandler([this] { UpdateData(FALSE); });
    // The schedule, units and read-out are set by now, so the first refresh can use them. If
    // creation fails, the fields still work alone.
    if (m_graph->Create(GetDlgItem(IDC_GRAPH), m_clrGraph))
        m_graph->FullRefresh();
    return result;
}

// Runs in both directions: loading stops after the fields are filled, saving goes on to the
// schedule. Without a schedule only the base exchange takes place.
void CEditCureScheduleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_pSchedule)
        return;
    // Stays in scope to the end of the method, so the exchanges below run inside it.
    CExchangeFormatterScope scope(m_pUnitsFormatter);
    // The fields work on local copies, so an exchange that fails by throwing leaves the schedule
    // without a half-finished update. Here point 1 comes first, unlike in the grid rows.
    CDegreesC temperatures[5] = {m_pSchedule->GetTemperature1(), m_pSchedule->GetTemperature2(),
                                 m_pSchedule->GetTemperature3(), m_pSchedule->GetLowerTemperatureLimit(),
                                 m_pSchedule->GetUpperTemperatureLimit()};
    CMilliseconds times[3] = {m_pSchedule->GetTime1(), m_pSchedule->GetTime2(), m_pSchedule->GetTime3()};
    CUnitsExchange::DDX_Temperature(pDX, kTemperature1, temperatures[0]);
    CUnitsExchange::DDX_Time(pDX, kTime1, times[0]);
    CUnitsExchange::DDX_Temperature(pDX, kTemperature2, temperatures[1]);
    CUnitsExchange::DDX_Time(pDX, kTime2, times[1]);
    CUnitsExchange::DDX_Temperature(pDX, kTemperature3, temperatures[2]);
    CUnitsExchange::DDX_Time(pDX, kTime3, times[2]);
    CUnitsExchange::DDX_Temperature(pDX, kLowerLimit, temperatures[3]);
    CUnitsExchange::DDX_Temperature(pDX, kUpperLimit, temperatures[4]);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_pSchedule->SetTemperature1(temperatures[0]);
    m_pSchedule->SetTemperature2(temperatures[1]);
    m_pSchedule->SetTemperature3(temperatures[2]);
    m_pSchedule->SetLowerTemperatureLimit(temperatures[3]);
    m_pSchedule->SetUpperTemperatureLimit(temperatures[4]);
    m_pSchedule->SetTime1(times[0]);
    m_pSchedule->SetTime2(times[1]);
    m_pSchedule->SetTime3(times[2]);
}
