/*
 * Plays a predicted run through the oven in a small widget whose contents Create builds.
 * m_playback decides which sample is current; the timer, buttons and slider ask it to move, and
 * ShowSample then carries the sample to the slider, board, oven marker and owner. Board clicks
 * come back through two callbacks that settle which trace GetVirtualProbe offers. The node
 * temperature table is shared with the enlarged view, so the timer here stops before that view
 * opens.
 */
#include "kalvix/prediction/ui/animation_wnd.h"

#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/large_animation_wnd.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/animation_board_view.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "platform/chart/graph.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Nothing here deletes the predictor or the run, so both must outlive the window.
CAnimationWnd::CAnimationWnd(CPredictor* predictor, CVekfile* run)
    : m_predictor(predictor), m_run(run), m_timer(new QTimer(this))
{
    m_timer->setInterval(CPredictionPlayback::kFrameMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimerTick(); });
    OnCommand(kEnlargeCommand, [this] { OnEnlarge(); });
    OnCommand(kHelpCommand, [this] { OnHelp(); });
    // F1 is sent as the help command, so both take one path. The context keeps it working while a
    // child such as the slider has the focus.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] { OnCmdMsg(kHelpCommand, nullptr); });
}

// The oven editor is a member and goes before the QWidget base deletes the child chart, so the
// chart must let go of it first.
CAnimationWnd::~CAnimationWnd()
{
    m_timer->stop();
    if (m_ovenChart && m_ovenEditor)
        m_ovenChart->DetachPlugin(m_ovenEditor.get());
}

// A second call only changes the parent and the object name; the contents are built once.
// setParent also hides the widget, so it has to be shown afterwards, and that showing starts the
// playback.
BOOL CAnimationWnd::Create(QWidget* parent)
{
    setParent(parent);
    setObjectName(QStringLiteral("AnimationWnd%1").arg(kWindowId));
    if (!m_boardView) {
        m_boardView = CAnimationBoardView::Factory(m_predictor, &m_nodeTemperatures)(this);
        if (auto* view = dynamic_cast<CAnimationBoardView*>(m_boardView.get()); view != nullptr && view->GetWindow()) {
            // A fixed view in which the probes can be picked.
            view->GetWindow()->SetViewSettingAndRebuild(1);
            view->GetWindow()->SetCellClickCallback(new CMemberPtr<CAnimationWnd>(this, &CAnimationWnd::OnBoardCellClick));
            view->GetWindow()->SetProbeSelectCallback(
                new CMemberPtr<CAnimationWnd>(this, &CAnimationWnd::OnBoardProbeSelect));
        }
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_boardView->GetWidget(), 1);
        // Below the board the oven the product travels through.
        m_ovenChart = CreateAnimationOvenChart(this, m_run, "PhysicalOvenEditor", m_ovenEditor);
        kalvix::ui::SetControlId(m_ovenChart, kOvenChart);
        layout->addWidget(m_ovenChart, 1);
        // Below the oven the slider between the step buttons, the playback
        // buttons, the node grid's box and the button that opens the large
        // view.
        auto* sliderRow = new QHBoxLayout;
        sliderRow->addWidget(AddPlaybackButton(CLargeAnimationWnd::kStepBack));
        m_slider = new QSlider(Qt::Horizontal, this);
        kalvix::ui::SetControlId(m_slider, CLargeAnimationWnd::kSlider);
        // Only letting go of the handle moves the animation; the positions passed while dragging
        // are not computed.
        connect(m_slider, &QSlider::sliderReleased, this, [this] { OnSliderReleased(m_slider->value()); });
        sliderRow->addWidget(m_slider, 1);
        sliderRow->addWidget(AddPlaybackButton(CLargeAnimationWnd::kStepForward));
        layout->addLayout(sliderRow);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        for (int id : {CLargeAnimationWnd::kClose, CLargeAnimationWnd::kRewind, CLargeAnimationWnd::kPause,
                       CLargeAnimationWnd::kPlay, CLargeAnimationWnd::kEnd})
            buttons->addWidget(AddPlaybackButton(id));
        buttons->addStretch();
        layout->addLayout(buttons);
        auto* grid = new QCheckBox(kalvix::ui::ToQString(std::string_view(LoadStringText(kGridText))), this);
        kalvix::ui::SetControlId(grid, kGridCheck);
        connect(grid, &QCheckBox::toggled, this, [this](bool on) { OnShowGrid(on); });
        layout->addWidget(grid, 0, Qt::AlignLeft);
        auto* enlarge = new QPushButton(kalvix::ui::ToQString(std::string_view(LoadStringText(kEnlargeText))), this);
        kalvix::ui::SetControlId(enlarge, kEnlargeCommand);
        connect(enlarge, &QPushButton::clicked, this, [this] { OnCmdMsg(kEnlargeCommand, nullptr); });
        layout->addWidget(enlarge, 0, Qt::AlignHCenter);
        // A screen smaller than the least size in both directions gets the
        // compact layout.
        const IAppServices* services = GetAppServices();
        const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
        const int leastWidth = debug != nullptr ? debug->GetMinimumWidthAnimationWindow() : 940;
        const int leastHeight = debug != nullptr ? debug->GetMinimumHeightAnimationWindow() : 680;
        const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
        const QSize area = screen != nullptr ? screen->geometry().size() : QSize();
        // Both directions must be short: with the default 940 x 680, an 800 x 600 screen is
        // compact and a 1000 x 600 one is not. Without a screen the size is invalid and the normal
        // layout stays.
        m_compact = area.isValid() && area.width() < leastWidth && area.height() < leastHeight;
        if (m_compact) {
            QWidget* board = m_boardView->GetWidget();
            // This is a cap, so the layout may still give less. A size hint of 1 or -1 halves to
            // 0, which max lifts to 1.
            board->setMaximumHeight(std::max(1, board->sizeHint().height() / 2));
            m_ovenChart->setMaximumHeight(std::max(1, m_ovenChart->sizeHint().height() / 2));
            layout->setSpacing(10);
        }
        // Below 1024 x 768 the oven is drawn without its picture, leaving
        // its zones, conveyor and the marker.
        if (area.isValid() && area.width() < 1024 && area.height() < 768)
            m_ovenEditor->SetShowOvenPicture(0);
    }
    return TRUE;
}

// A picked probe wins over the node. Probe numbers count in the measured run and node numbers in
// the predicted one, so the index is meaningful only with the run returned.
CVekfile* CAnimationWnd::GetVirtualProbe(int& probeIndex) const
{
    if (m_selectedNode < 0)
        return nullptr;
    CVekfile* measured = m_predictor != nullptr ? m_predictor->GetSourceRun() : nullptr;
    if (m_selectedProbe >= 0 && measured != nullptr) {
        probeIndex = m_selectedProbe;
        return measured;
    }
    probeIndex = m_selectedNode;
    return m_run;
}

// m_probePicked lasts for one click: picking probe 2 sets it, the OnNodeClicked that follows
// clears it and keeps 2, and a later click without a pick puts m_selectedProbe back to -1.
void CAnimationWnd::OnProbePicked(int probe, bool picked)
{
    m_selectedProbe = -1;
    if (picked) {
        m_selectedProbe = probe;
        m_probePicked = true;
    }
}

int CAnimationWnd::OnBoardProbeSelect(int event, va_list args)
{
    if (event != CGPcbWindow::kEventSelect)
        return 0;
    // va_arg reads strictly in order, so the unused board pointer has to be read to reach the
    // probe number.
    void* window = va_arg(args, void*);
    va_arg(args, void*);   // the board
    const int probe = va_arg(args, int);
    const int on = va_arg(args, int);
    const auto* view = dynamic_cast<CAnimationBoardView*>(m_boardView.get());
    // A pick reported by another window counts as letting go and clears the picked probe.
    const bool mine = view != nullptr && window == static_cast<void*>(view->GetWindow());
    OnProbePicked(probe, mine && on != 0);
    return 1;
}

void CAnimationWnd::OnNodeClicked(int x, int y)
{
    // The click that picked a probe keeps it; any other forgets it.
    if (m_probePicked)
        m_probePicked = false;
    else
        m_selectedProbe = -1;
    const auto* board = m_predictor != nullptr ? dynamic_cast<const CNodedPcb*>(m_predictor->GetProduct()) : nullptr;
    if (board == nullptr || m_run == nullptr)
        return;
    int rows = 0;
    int columns = 0;
    board->GetGridSize(rows, columns);
    // Checked before the node number is formed: with 20 columns, x = 20 in row 0 would otherwise
    // give 20, the first node of row 1.
    if (x < 0 || y < 0 || x >= columns || y >= rows)
        return;
    // The nodes are numbered row by row, as the predicted run's traces.
    const int node = y * columns + x;
    if (node >= m_run->GetProbeCount(true))
        return;
    m_selectedNode = node;
    // Node and probe are compared together: clicking the same node again without its probe
    // switches from the measured trace to the predicted one, so the owner must hear of it.
    if (node == m_toldNode && m_selectedProbe == m_toldProbe)
        return;
    m_toldNode = node;
    m_toldProbe = m_selectedProbe;
    // Qt stacks override cursors, so this one needs exactly the one restore after the handler.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_nodeSelected)
        m_nodeSelected();
    QGuiApplication::restoreOverrideCursor();
}

int CAnimationWnd::OnBoardCellClick(int event, va_list args)
{
    if (event != CGPcbWindow::kEventCellClick)
        return 0;
    va_arg(args, void*);   // the window
    va_arg(args, void*);   // the board
    const int x = va_arg(args, int);
    const int y = va_arg(args, int);
    OnNodeClicked(x, y);
    return 1;
}

CMilliseconds CAnimationWnd::GetCurrentTime() const
{
    // The time the product takes to reach the marker at the line speed;
    // 0 without a speed.
    double speed = 0.0;
    if (m_run == nullptr || !m_run->GetLineSpeed(speed) || speed <= 0.0)
        return CMilliseconds(0);
    // The quotient is taken as milliseconds, so the speed counts in millimetres per millisecond:
    // 1500 mm at 0.25 gives 6000. The cast drops any fraction.
    return CMilliseconds(static_cast<__int64>(m_playback.GetMarkerMm() / speed));
}

CEnhancedButton* CAnimationWnd::AddPlaybackButton(int id)
{
    CEnhancedButton* button = CreateAnimationButton(this, id);
    connect(button, &CEnhancedButton::Clicked, this, [this, id](CEnhancedButton*, const QPoint&) {
        switch (id) {
        case CLargeAnimationWnd::kClose: OnCloseButton(); break;
        case CLargeAnimationWnd::kRewind: OnRewind(); break;
        case CLargeAnimationWnd::kPause: OnPause(); break;
        case CLargeAnimationWnd::kPlay: OnPlay(); break;
        case CLargeAnimationWnd::kEnd: OnEnd(); break;
        case CLargeAnimationWnd::kStepBack: OnStepBack(); break;
        case CLargeAnimationWnd::kStepForward: OnStepForward(); break;
        default: break;
        }
    });
    return button;
}

// The owner is told last, when the temperature table and the oven marker already belong to the
// sample whose time it may ask for.
void CAnimationWnd::ShowSample()
{
    if (m_slider != nullptr) {
        // The slider follows the playback here, so its value signal is held back.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_playback.GetSliderPosition());
    }
    if (m_boardView)
        m_boardView->ShowTimeIndex(m_playback.GetSampleIndex());
    if (m_ovenEditor)
        m_ovenEditor->SetMarkerPosition(CMillimeters(m_playback.GetMarkerMm(), kLengthMillimeters));
    if (m_sampleShown)
        m_sampleShown();
    update();
}

void CAnimationWnd::SetUpPlayback()
{
    // The length is that of the predicted run's trace 0. A missing run gives 0 samples and a
    // missing oven a length of 0.
    const int samples = m_run != nullptr ? m_run->GetProbeSampleCount(0) : 0;
    const COven* oven = m_run != nullptr ? m_run->GetOven() : nullptr;
    m_playback.SetUp(samples, oven != nullptr ? oven->GetStoredLength().GetMillimeters() : 0.0);
    if (m_slider != nullptr)
        m_slider->setRange(0, m_playback.GetLastSample());
}

// Set-up is repeated at each start, so the playback takes the run's present sample count. If Start
// refuses, a timer still running from before is stopped.
void CAnimationWnd::StartAnimation()
{
    SetUpPlayback();
    if (m_playback.Start()) {
        m_timer->start();
        ShowSample();
    } else {
        m_timer->stop();
    }
}

void CAnimationWnd::OnTimerTick()
{
    if (m_playback.Tick())
        ShowSample();
    else
        m_timer->stop();
}

void CAnimationWnd::OnRewind()
{
    m_timer->stop();
    if (m_playback.Rewind())
        ShowSample();
}

// The timer follows the playback state and starts only when Play has taken effect.
void CAnimationWnd::OnPlay()
{
    m_playback.Play();
    if (m_playback.IsPlaying())
        m_timer->start();
}

void CAnimationWnd::OnPause()
{
    m_timer->stop();
    m_playback.Pause();
}

void CAnimationWnd::OnEnd()
{
    m_timer->stop();
    if (m_playback.End())
        ShowSample();
}

// The timer is left alone; if it is running, the next Tick decides whether it goes on.
void CAnimationWnd::OnStepBack()
{
    if (m_playback.StepBack())
        ShowSample();
}

void CAnimationWnd::OnStepForward()
{
    if (m_playback.StepForward())
        ShowSample();
}

void CAnimationWnd::OnSliderReleased(int position)
{
    if (m_playback.SliderReleased(position))
        ShowSample();
}

// Hiding the window is left to the handler; without one it stays open, paused.
void CAnimationWnd::OnCloseButton()
{
    m_timer->stop();
    m_playback.Pause();
    if (m_close)
        m_close();
}

void CAnimationWnd::OnShowGrid(bool show)
{
    if (m_boardView)
        m_boardView->ShowNodeGrid(show);
}

void CAnimationWnd::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(kWindowId);
}

// Spontaneous events come from the window system, as when a minimised window is restored, and must
// not restart the animation. The owner is told after the start, so it finds the playback set up.
void CAnimationWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && m_boardView) {
        StartAnimation();
        if (m_opened)
            m_opened();
    }
}

void CAnimationWnd::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        m_timer->stop();
        m_playback.Pause();
        // The next showing follows the first node again.
        m_selectedNode = m_toldNode = 0;
        // The told pair is reset with the selection, so after the next showing a first click on
        // node 0 is no change and the owner is not told.
        m_selectedProbe = m_toldProbe = -1;
        m_probePicked = false;
    }
}

BOOL CAnimationWnd::IsAnimating() const
{
    return m_timer->isActive() ? TRUE : FALSE;
}

// The factory carries the address of this window's table, so this window must outlive the large
// one, and a sample shown in either overwrites the same values.
std::unique_ptr<CLargeAnimationWnd> CAnimationWnd::CreateLargeWindow()
{
    return std::make_unique<CLargeAnimationWnd>(this, m_run,
                                                CAnimationBoardView::Factory(m_predictor, &m_nodeTemperatures));
}

// DoModal runs an event loop in which this window's timer would go on firing and refill the shared
// table with another sample, so it is stopped first. Nothing here starts it again afterwards.
void CAnimationWnd::OnEnlarge()
{
    m_timer->stop();
    std::unique_ptr<CLargeAnimationWnd> large = CreateLargeWindow();
    large->DoModal();
}
