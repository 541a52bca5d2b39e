/*
 * Draws one logger run as a selectable preview, in two nested widgets. The inner one shows the
 * start time and a graph and keeps the selection state; the outer one adds the label and frame and
 * asks the inner one whether it is selected. Clicks land on the title or the graph, are caught by
 * an event filter, change the selection there and are then reported outwards, a right click as far
 * as the dialog. The label height worked out on a resize is used again when painting.
 */
#include "kalvix/app/ui/download_vekfile_previewer.h"

#include "kalvix/app/comms/download_file.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_special_controls.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kFewestReadings = 9;
constexpr int kLabelCentre = 4;
constexpr int kLabelBottom = 8;
constexpr int kPreviewInset = 12;

CString PreviewText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CString DateAndTime(const COleDateTime& when)
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    // Without application services or a formatter the date is shown in a fixed day/month/year
    // form.
    if (formatter == nullptr)
        return CString(when.Format("%d/%m/%Y %H:%M:%S"));
    return CString((formatter->FormatDate(when) + " " + formatter->FormatClockTime(when, false)).c_str());
}

} // namespace

UINT PreviewRightButtonMessage()
{
    // Registered once, on the first call. Sender and receiver both get the number from here, so
    // they can't disagree on it.
    static const UINT message = RegisterWindowMessage("CDownloadVekfilePreviewerControl: Right Button Down");
    return message;
}

// ---------------------------------------------------------------------------

CDownloadVekfilePreviewer::CDownloadVekfilePreviewer(CVekfile* run, const CString& name, QWidget* parent)
    : QWidget(parent), m_pRun(run), m_strName(name)
{
    m_pTitle = new QLabel(this);
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setAutoFillBackground(true);
    if (m_pRun != nullptr)
        m_pTitle->setText(kalvix::ui::ToQString(DateAndTime(m_pRun->GetStartDateTime())));
    m_pGraph = new CSimpleGraphView;
    // The preview's notes ("not selected", the caption) are the view's own
    // chart labels.
    m_pGraph->SetChartLabelsShown(TRUE);
    m_pGraph->Create(this, 1002);
    m_pGraph->SetLegendVisible(FALSE);
    m_pGraph->SetTitleVisible(FALSE);
    m_pGraph->SetVekfile(m_pRun);
    m_pGraph->SetTitleText(static_cast<const char*>(m_strName));
    // Title and graph cover the widget and would get the mouse presses themselves, so the filter
    // is put on both.
    m_pTitle->installEventFilter(this);
    m_pGraph->installEventFilter(this);
    // The preview starts out selected; these two calls bring labels and colour in line with that.
    UpdateLabels();
    UpdateTitleColour();
}

CDownloadVekfilePreviewer::~CDownloadVekfilePreviewer() = default;


void CDownloadVekfilePreviewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The title takes 15% of the height but at least 15 pixels: 30 at a height of 200, and 15 at a
    // height of 80, where 15% would be 12. The graph starts one pixel higher, overlapping the
    // title's edge, and reaches the bottom.
    const int titleHeight = std::max(15, height() * 15 / 100);
    m_pTitle->setGeometry(0, 0, width() - 1, titleHeight);
    m_pGraph->setGeometry(0, titleHeight - 1, width(), height() - titleHeight + 1);
}

bool CDownloadVekfilePreviewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const bool right = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        // Any button but the right one toggles. A right click changes nothing here, because its
        // effect depends on the other previews, which only the dialog knows.
        if (!right) {
            SetSelected(!m_bSelected);
            update();
        }
        if (m_onClick)
            m_onClick(right);
        // The press is used up here, so title and graph don't act on it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CDownloadVekfilePreviewer::SetSelected(int selected)
{
    // Any non-zero value is stored as 1. Callers don't get a click report from this, so the dialog
    // can set the selection from within a right click without starting another.
    m_bSelected = selected ? 1 : 0;
    UpdateLabels();
    UpdateTitleColour();
}

void CDownloadVekfilePreviewer::SetCaption(int shown, const CString& text)
{
    m_bCaptionShown = shown;
    m_strCaption = text;
    UpdateLabels();
}

void CDownloadVekfilePreviewer::UpdateLabels()
{
    // The labels are rebuilt from the two flags each time, so repeated calls don't pile them up,
    // and a note that no longer applies goes away.
    m_pGraph->ClearChartLabels(FALSE);
    if (!m_bSelected) {
        SChartLabel label;
        label.text = static_cast<const char*>(PreviewText(kPreviewNotSelectedString));
        label.placement = kLabelCentre;
        label.textColour = 0xFFFFFF;
        label.backColour = kPreviewGrey;
        m_pGraph->AddChartLabel(&label, FALSE);
    }
    if (m_bCaptionShown) {
        SChartLabel label;
        label.text = static_cast<const char*>(m_strCaption);
        label.placement = kLabelBottom;
        m_pGraph->AddChartLabel(&label, FALSE);
    }
    m_pGraph->RefreshPlugins("CGSpecialControls", TRUE, FALSE);
}

void CDownloadVekfilePreviewer::UpdateTitleColour()
{
    // The colours are COLORREF values, with red in the lowest byte: 0xE1FFFF is red 255, green
    // 255, blue 225, a pale yellow.
    m_titleColour = m_bSelected ? kPreviewTitleSelected : kPreviewGrey;
    QPalette palette = m_pTitle->palette();
    palette.setColor(QPalette::Window, kalvix::ui::ToQColor(m_titleColour));
    m_pTitle->setPalette(palette);
    m_pTitle->update();
}

// ---------------------------------------------------------------------------

CDownloadVekfilePreviewerControl::CDownloadVekfilePreviewerControl(CDownloadFile* entry, const CString& name,
                                                                   QWidget* parent)
    : QWidget(parent), m_pEntry(entry), m_strName(name)
{
    CVekfile* run = m_pEntry != nullptr ? m_pEntry->GetVekfile() : nullptr;
    // Without a run there is no inner preview; the control then counts as not selected and ignores
    // attempts to select it.
    if (run == nullptr)
        return;
    m_pPreviewer = new CDownloadVekfilePreviewer(run, m_strName, this);
    // The caption needs both the entry's flag and a run date other than zero.
    if (m_pEntry->m_bHasDate && static_cast<double>(run->GetRunDateTime()) != 0.0)
        m_pPreviewer->SetCaption(1, PreviewText(kPreviewRunDateString) + "\r\n" + DateAndTime(run->GetRunDateTime()));
    // A run of a few readings is left out unless the user picks it.
    const CProbeResult* first = run->GetProbeResult(0);
    // With 9 readings on the first probe the run starts deselected, with 10 selected. A run
    // without a first probe result starts selected too.
    m_pPreviewer->SetSelected(first == nullptr || first->GetSampleCount() > kFewestReadings ? 1 : 0);
    // The callback and the number are read at the time of the click, so the dialog can set them
    // after construction. The repaint is needed because the frame depends on the selection.
    m_pPreviewer->m_onClick = [this](bool right) {
        if (right && m_onRightClick)
            m_onRightClick(m_nPreviewNumber);
        update();
    };
}

CDownloadVekfilePreviewerControl::~CDownloadVekfilePreviewerControl() = default;

void CDownloadVekfilePreviewerControl::SetSelected(int selected)
{
    if (m_pPreviewer != nullptr)
        m_pPreviewer->SetSelected(selected);
    update();
}

void CDownloadVekfilePreviewerControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Measures the label as the painting code wraps it, with the same side margins, so a long
    // label on a narrow control gets a taller band.
    const QRect band = fontMetrics().boundingRect(QRect(3, 0, std::max(1, width() - 6), height()),
                                                  Qt::AlignHCenter | Qt::TextWordWrap,
                                                  kalvix::ui::ToQString(m_strLabel));
    m_nLabelHeight = band.height();
    // Leaves 12 pixels free on each side below the label. At 140 by 110 with a label 16 high, the
    // preview sits at 12, 28 and is 116 by 70. The lower bound of 1 keeps the size positive on a
    // tiny control.
    if (m_pPreviewer != nullptr)
        m_pPreviewer->setGeometry(kPreviewInset, m_nLabelHeight + kPreviewInset, std::max(1, width() - 24),
                                  std::max(1, height() - m_nLabelHeight - 24));
}

void CDownloadVekfilePreviewerControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A deselected preview stays plain white, without frame or label text.
    if (!IsSelected())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kalvix::ui::ToQColor(m_frameColour));
    painter.drawRoundedRect(rect(), 10, 10);
    painter.setBrush(Qt::white);
    // The white box over the filled shape leaves the label band and a one-pixel frame in colour:
    // at 140 by 110 with a label 16 high it covers 138 by 93 from 1, 16. The text is drawn last,
    // on the coloured band.
    painter.drawRoundedRect(QRect(1, m_nLabelHeight, width() - 2, height() - m_nLabelHeight - 1), 10, 10);
    painter.setPen(kalvix::ui::ToQColor(m_textColour));
    painter.drawText(QRect(3, 0, width() - 6, m_nLabelHeight), Qt::AlignHCenter | Qt::TextWordWrap,
                     kalvix::ui::ToQString(m_strLabel));
}
