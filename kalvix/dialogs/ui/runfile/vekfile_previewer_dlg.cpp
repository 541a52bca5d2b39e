#include "kalvix/dialogs/ui/runfile/vekfile_previewer_dlg.h"

#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/run/vekfile.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vekfile_previewer_local {
// The light yellow of the start's label.
constexpr COLORREF kPreviewStartBackground = RGB(255, 255, 225);
} // namespace vekfile_previewer_local

CVekfilePreviewerDlg::CVekfilePreviewerDlg(QWidget* parent, std::unique_ptr<CVekfile> run,
                                           const CUnitsFormatter* formatter)
    : CDialog(IDD, parent), m_run(std::move(run)), m_formatter(formatter)
{
    setModal(false);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_start = new CSpecialStatic(this);
    m_start->setMinimumHeight(18);
    AddControl(m_start, IDC_START);
    layout->addWidget(m_start);
    m_chartFrame = new QWidget(this);
    m_chartFrame->setFixedSize(kChartWidth, kChartHeight);
    AddControl(m_chartFrame, IDC_CHART);
    layout->addWidget(m_chartFrame);
}

CVekfilePreviewerDlg::~CVekfilePreviewerDlg()
{
    // The chart goes before the run it draws.
    m_chart.reset();
    m_run.reset();
}

BOOL CVekfilePreviewerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_formatter == nullptr || m_run == nullptr)
        return FALSE;
    // A bare chart: no title, legend, axes or axis titles, zooming and
    // scrolling with the left button.
    m_chart = std::make_unique<CSimpleGraphView>();
    m_chart->SetTitleVisible(FALSE);
    m_chart->SetLegendVisible(FALSE);
    m_chart->SetAxesVisible(FALSE);
    m_chart->SetAxisTitlesShown(FALSE);
    m_chart->SetAxisTitleSizes(0, 0, 0, 0);
    m_chart->SetLeftMouseScrolling(TRUE);
    m_chart->SetPanelMargins(0, 0, 1, 2);
    m_chart->SetZoomTarget(m_run.get());
    m_chart->Create(m_chartFrame, IDC_CHART);
    m_chart->setGeometry(1, 1, kChartWidth - 2, kChartHeight - 2);
    // The runs of a multi-logger set are drawn together.
    m_chart->SetOverlaysShown(m_run->IsMultiLoggerRun() ? TRUE : FALSE);
    m_chart->SetVekfile(m_run.get());

    m_start->m_clrBackground = vekfile_previewer_local::kPreviewStartBackground;
    m_start->SetShowText(1);
    const COleDateTime start = m_run->GetStartDateTime();
    m_start->SetText(CString((m_formatter->FormatDate(start) + " " + m_formatter->FormatClockTime(start, false)).c_str()));
    return FALSE;
}

void CVekfilePreviewerDlg::ShowNear(const QPoint& point)
{
    EnsureInitialised();
    adjustSize();
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    QPoint at = point + QPoint(12, 12);
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(at);
    show();
}
