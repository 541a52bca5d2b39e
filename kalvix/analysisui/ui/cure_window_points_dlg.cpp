#include "kalvix/analysisui/ui/cure_window_points_dlg.h"

#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

CAnalysisViewCureWindowPointsDlg::CAnalysisViewCureWindowPointsDlg(QWidget* parent, const CUnitsFormatter* formatter,
                                                                   BOOL editable, CAnalysisView* view, int timeOut)
    : CDialog(IDD, parent), m_bEditable(editable), m_pFormatter(formatter), m_pView(view), m_bTimeOut(timeOut)
{
    setWindowTitle(QStringLiteral("Cure window points"));
}

CAnalysisViewCureWindowPointsDlg::~CAnalysisViewCureWindowPointsDlg()
{
    if (m_pTimer)
        m_pTimer->DestroyWindow();
}

BOOL CAnalysisViewCureWindowPointsDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    auto* points = new QTreeWidget;
    points->setHeaderLabels({QStringLiteral("Window"), QStringLiteral("Time"), QStringLiteral("Temperature")});
    layout->addWidget(points);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    if (m_pWorkingCopy != nullptr) {
        for (int i = 0; i < m_pWorkingCopy->GetCureWindowCount(); ++i) {
            const CCureWindow* window = m_pWorkingCopy->GetCureWindow(i);
            auto* item = new QTreeWidgetItem(points, {QString::fromLocal8Bit(window->GetName().GetString())});
            for (int p = 0; p < window->GetPointCount(); ++p) {
                const CTimeMeasurementPair point = window->GetPoint(p);
                const QString time = m_pFormatter != nullptr
                                         ? QString::fromStdString(m_pFormatter->FormatTime(point.GetTime()))
                                         : QString::number(point.GetTime().GetMilliseconds());
                const QString value = m_pFormatter != nullptr
                                          ? QString::fromStdString(m_pFormatter->FormatDegreesC(point.GetValue()))
                                          : QString::number(point.GetValue());
                new QTreeWidgetItem(item, {QString(), time, value});
            }
        }
        points->expandAll();
    }
    if (m_bTimeOut) {
        m_pTimer = std::make_unique<CTimer>();
        m_pTimer->CreateTimerWindow(this);
        m_pTimer->SetCallback([this](const STimerTick&) {
            OnTimeOut();
            return 0;
        });
        m_pTimer->SetInterval(kAnalysisSheetAutoCancelMs);
        m_pTimer->Start();
    }
    return CDialog::OnInitDialog();
}

void CAnalysisViewCureWindowPointsDlg::OnTimeOut()
{
    if (m_pTimer)
        m_pTimer->Stop();
    m_bTimedOut = 1;
    EndDialog(IDCANCEL);
}
