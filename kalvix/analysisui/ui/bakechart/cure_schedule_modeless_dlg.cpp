#include "kalvix/analysisui/ui/bakechart/cure_schedule_modeless_dlg.h"

#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/curves/cure_schedule.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CCureScheduleModelessDlg::CCureScheduleModelessDlg(QWidget* parent) : CDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Cure Schedule"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Drag the cure points on the bake chart, then press OK to keep the\n"
                                                "schedule or Cancel to go back to the one before."),
                                 this));
    layout->addWidget(CreateDialogButtons(this, IDD));
}

CCureScheduleModelessDlg::~CCureScheduleModelessDlg() = default;

void CCureScheduleModelessDlg::ShowBeside(QWidget* mainWindow)
{
    adjustSize();
    if (mainWindow != nullptr) {
        const QRect frame = mainWindow->frameGeometry();
        move(frame.right() - 10 - width(), frame.bottom() - 30 - height());
    }
    show();
}

void CCureScheduleModelessDlg::Finish(int result)
{
    if (m_pGraph != nullptr) {
        CCureSchedule schedule(1);
        m_pGraph->ApplyCureSchedule(schedule, result == IDOK ? 1 : 0);
        if (m_pTarget != nullptr)
            *m_pTarget = schedule;
    }
    EndDialog(result);
    hide();
    if (m_onClosed)
        m_onClosed(result);
}

void CCureScheduleModelessDlg::OnOK()
{
    Finish(IDOK);
}

void CCureScheduleModelessDlg::OnCancel()
{
    Finish(IDCANCEL);
}
