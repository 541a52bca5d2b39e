/*
 * Plays a predicted run back as a board view beside an oven chart. The playback object holds the
 * place in the run: a handler asks it to move, then copies the new place to the slider and the two
 * views. Only a released slider sends a position the other way. A timer calls for the next frame
 * while the run plays. OnInitDialog must come before the playback handlers, since it creates the
 * timer they stop and start unchecked. Two free functions build the buttons and the oven chart for
 * use outside this dialog too.
 */
#include "kalvix/graph/ui/editors/large_animation_wnd.h"

#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

CLargeAnimationWnd::CLargeAnimationWnd(QWidget* parent, CVekfile* run, AnimationBoardViewFactory boardView)
    : CDialog(kTemplateId, parent), m_run(run), m_boardViewFactory(std::move(boardView))
{
    setSizeGripEnabled(true);
}

CLargeAnimationWnd::~CLargeAnimationWnd()
{
    // The chart is a child widget, so Qt deletes it only after this class's members are gone. The
    // editor is such a member; without the detach the chart would still hold a plug-in that no
    // longer exists.
    if (m_timer)
        m_timer->stop();
    if (m_chart && m_ovenEditor)
        m_chart->DetachPlugin(m_ovenEditor.get());
}

BOOL CLargeAnimationWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* views = new QHBoxLayout;
    layout->addLayout(views, 1);
    m_timer = new QTimer(this);
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(AddButton(kStepBack));
    m_slider = new QSlider(Qt::Horizontal, this);
    AddControl(m_slider, kSlider);
    // sliderReleased comes only from the user's drag. Moving the slider from code with setValue
    // does not emit it, so a timer tick cannot feed back into the playback.
    connect(m_slider, &QSlider::sliderReleased, this, [this] { OnSliderReleased(); });
    sliderRow->addWidget(m_slider, 1);
    sliderRow->addWidget(AddButton(kStepForward));
    layout->addLayout(sliderRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int id : {kClose, kRewind, kPause, kPlay, kEnd})
        buttons->addWidget(AddButton(id));
    buttons->addStretch();
    layout->addLayout(buttons);
    CreateViews();
    // The board view is optional: without a factory, or when it returns nothing, the chart fills
    // the row alone.
    if (m_boardView)
        views->addWidget(m_boardView->GetWidget(), 1);
    views->addWidget(m_chart, 1);
    InitRange();
    // A large view: most of its owner's window, whole on the screen.
    QSize size = layout->totalSizeHint().expandedTo(QSize(640, 420));
    // An owner window of 1600 by 1000 asks for at least 1200 by 750. expandedTo takes the larger
    // of each dimension, so the layout's own need still counts, and the screen's free area cuts
    // the result last. Without an owner the size stays at 640 by 420 or the layout's need,
    // whichever is larger.
    if (QWidget* owner = parentWidget()) {
        const QSize room = owner->window()->size() * 3 / 4;
        size = size.expandedTo(room);
        if (const QScreen* screen = owner->screen())
            size = size.boundedTo(screen->availableGeometry().size());
    }
    resize(size);
    kalvix::ui::CentreOverOwner(*this);
    // Comes last because it writes to the slider and the views: the slider must have its range
    // first, or its value would be clamped to the old one.
    Restart();
    return TRUE;
}

namespace large_animation_wnd {

// One row of the button table: the command id, the normal and the pressed picture, and the text
// that serves as tooltip and, without a picture, as caption.
struct SAnimationButton
{
    int id;
    UINT bitmap;
    UINT secondBitmap;
    UINT tooltip;
};

// Searches the table in order. The result points into static data, so it stays valid and must not
// be freed; an id without a row, such as the slider's, gives null.
const SAnimationButton* FindAnimationButton(int id)
{
    using W = CLargeAnimationWnd;
    static constexpr SAnimationButton kButtons[] = {
        {W::kClose, 910, 893, 1121},   {W::kRewind, 908, 890, 1124},      {W::kPause, 912, 902, 1122},
        {W::kPlay, 904, 906, 1123},    {W::kEnd, 896, 899, 1127},         {W::kStepBack, 1887, 1889, 1125},
        {W::kStepForward, 1884, 1886, 1126},
    };
    for (const SAnimationButton& button : kButtons)
        if (button.id == id)
            return &button;
    return nullptr;
}

} // namespace large_animation_wnd

CEnhancedButton* CreateAnimationButton(QWidget* parent, int id)
{
    const large_animation_wnd::SAnimationButton* table = large_animation_wnd::FindAnimationButton(id);
    if (table == nullptr)
        return nullptr;
    auto* button = new CEnhancedButton(parent);
    kalvix::ui::SetControlId(button, id);
    button->SetBitmapMode(1);
    // The bitmap passes to the button only after a successful load. On failure it stays with the
    // unique_ptr, which deletes it.
    auto normal = std::make_unique<CBitmap>();
    const bool pictured = LoadMappedBitmap(normal.get(), table->bitmap) != 0;
    if (pictured)
        button->SetBitmap(normal.release());
    auto second = std::make_unique<CBitmap>();
    if (LoadMappedBitmap(second.get(), table->secondBitmap))
        button->SetPressedBitmap(second.release());
    if (!pictured) {
        // Without its picture the button shows what it does in words.
        const CString caption(LoadStringText(table->tooltip).c_str());
        const QString text = kalvix::ui::ToQString(caption);
        button->SetBitmapMode(0);
        button->SetCaption(caption);
        // The size comes from the text in the button's font: a caption 60 pixels wide gives a
        // minimum width of 76.
        button->setMinimumSize(button->fontMetrics().horizontalAdvance(text) + 16,
                               button->fontMetrics().height() + 10);
    }
    // The button carries its command, which a click runs.
    button->SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    button->SetTooltipText(CString(LoadStringText(table->tooltip).c_str()));
    return button;
}

CGraph* CreateAnimationOvenChart(QWidget* parent, CVekfile* run, const char* pluginName,
                                 std::unique_ptr<CGOvenEditor>& editor)
{
    auto* chart = new CGraph(parent);
    chart->setMinimumSize(200, 120);
    ApplyGraphFonts(chart);
    editor = std::make_unique<CGOvenEditor>();
    IAppServices* services = GetAppServices();
    // Without application services the formatter is null, and the editor and the label handler are
    // set up with that null.
    const CUnitsFormatter* formatter = services ? services->GetUnitsFormatter() : nullptr;
    editor->SetUnitsFormatter(formatter);
    editor->SetName(pluginName);
    editor->SetTopAxisLabelHandler(OvenAxisLabelsInUnits(formatter, false));
    chart->AttachPlugin(editor.get());
    editor->SetEditable(FALSE);
    editor->SetShowOvenPicture(1);
    editor->SetShowConveyor(1);
    editor->SetShowMarker(1);
    chart->SetZoomEnabled(FALSE);
    chart->SetScrollEnabled(FALSE);
    if (run)
        editor->SetProcessFile(run->GetProcessFile());
    return chart;
}

// The id must have a row in the button table, because the created button is used without a null
// check.
CEnhancedButton* CLargeAnimationWnd::AddButton(int id)
{
    CEnhancedButton* button = CreateAnimationButton(this, id);
    AddControl(button, id);
    connect(button, &CEnhancedButton::Clicked, this, [this](CEnhancedButton* b, const QPoint&) { OnButtonNotify(b); });
    return button;
}

CString CLargeAnimationWnd::GetToolTipText(int id)
{
    const large_animation_wnd::SAnimationButton* button = large_animation_wnd::FindAnimationButton(id);
    return button ? CString(LoadStringText(button->tooltip).c_str()) : CString();
}

int CLargeAnimationWnd::OnButtonNotify(CEnhancedButton* button)
{
    if (!button)
        return 0;
    switch (static_cast<int>(reinterpret_cast<intptr_t>(button->GetUserData()))) {
    case kClose: OnCloseButton(); break;
    case kRewind: OnRewind(); break;
    case kPause: OnPause(); break;
    case kPlay: OnPlay(); break;
    case kEnd: OnEnd(); break;
    case kStepBack: OnStepBack(); break;
    case kStepForward: OnStepForward(); break;
    default: break;
    }
    return 0;
}

void CLargeAnimationWnd::OnCloseButton()
{
    OnOK();
}

void CLargeAnimationWnd::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(kTemplateId);
}

// Safe to call again: a board view or chart that already exists is kept.
void CLargeAnimationWnd::CreateViews()
{
    if (!m_boardView && m_boardViewFactory)
        m_boardView = m_boardViewFactory(this);
    if (m_chart)
        return;
    m_chart = CreateAnimationOvenChart(this, m_run, "LargePhysicalOvenEditor", m_ovenEditor);
    m_ovenEditor->SetBoundariesEditable(1);
}

// The slider counts samples, not frames, so its end is the playback's last sample. A missing run,
// probe or oven counts as zero samples or zero length. Only the first probe and its first segment
// are asked.
void CLargeAnimationWnd::InitRange()
{
    const CProbeResult* probe = m_run ? m_run->GetProbeResult(0) : nullptr;
    const COven* oven = m_run ? m_run->GetOven() : nullptr;
    m_playback.SetUp(probe ? probe->GetSegmentSampleCount(0) : 0,
                     oven ? oven->GetStoredLength().GetMillimeters() : 0.0);
    m_slider->setRange(0, m_playback.GetLastSample());
}

// Reads the timer rather than the playback, and so answers false before OnInitDialog.
bool CLargeAnimationWnd::IsPlaying() const
{
    return m_timer && m_timer->isActive();
}

int CLargeAnimationWnd::GetSliderPosition() const
{
    return m_slider ? m_slider->value() : 0;
}

void CLargeAnimationWnd::SetSliderPosition(int position)
{
    if (m_slider)
        m_slider->setValue(position);
}

void CLargeAnimationWnd::StartTimer()
{
    // A predicted run of fewer than two samples has nothing to play.
    m_playback.Play();
    if (m_playback.IsPlaying())
        m_timer->start();
}

// Copies the playback's place to the views and remembers what was shown. The slider is left out,
// so callers that move the place must set it themselves.
void CLargeAnimationWnd::ShowState()
{
    m_shownPosition = m_playback.GetSampleIndex();
    m_shownFrame = m_playback.GetFrame();
    if (m_boardView)
        m_boardView->ShowTimeIndex(m_shownPosition);
    if (m_ovenEditor)
        m_ovenEditor->SetMarkerPosition(CMillimeters(m_playback.GetMarkerMm(), kLengthMillimeters));
}

void CLargeAnimationWnd::ShowStopped()
{
    m_timer->stop();
    SetSliderPosition(m_playback.GetSliderPosition());
    ShowState();
}

// The first state is shown even when the playback declines to start; only the timer depends on its
// answer.
void CLargeAnimationWnd::Restart()
{
    if (m_playback.Start())
        m_timer->start();
    ShowState();
    SetSliderPosition(0);
}

void CLargeAnimationWnd::OnTimer()
{
    // On a false answer the slider still follows, but the views keep the frame they show and the
    // timer stops.
    const bool shown = m_playback.Tick();
    SetSliderPosition(m_playback.GetSliderPosition());
    if (!shown) {
        m_timer->stop();
        return;
    }
    ShowState();
}

void CLargeAnimationWnd::OnRewind()
{
    if (m_playback.Rewind())
        ShowStopped();
}

void CLargeAnimationWnd::OnPlay()
{
    StartTimer();
}

void CLargeAnimationWnd::OnPause()
{
    m_timer->stop();
    m_playback.Pause();
}

void CLargeAnimationWnd::OnEnd()
{
    if (m_playback.End())
        ShowStopped();
}

// The slider and views change only if the playback reports that it really stepped.
void CLargeAnimationWnd::OnStepBack()
{
    if (!m_playback.StepBack())
        return;
    SetSliderPosition(m_playback.GetSliderPosition());
    ShowState();
}

void CLargeAnimationWnd::OnStepForward()
{
    if (!m_playback.StepForward())
        return;
    SetSliderPosition(m_playback.GetSliderPosition());
    ShowState();
}

void CLargeAnimationWnd::OnSliderReleased()
{
    // The slider already stands where the user left it, so only the views are refreshed.
    if (m_playback.SliderReleased(GetSliderPosition()))
        ShowState();
}
