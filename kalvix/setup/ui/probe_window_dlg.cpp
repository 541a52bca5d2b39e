#include "kalvix/setup/ui/probe_window_dlg.h"

#include "kalvix/dialogs/ui/product_probe_map.h"

#include "kalvix/foundation/probe_map_source.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

CProbeWindowDlg::CProbeWindowDlg(QWidget* view, int variant)
    : CLargePreviewerDlg(nullptr, 0), m_view(view), m_variant(variant)
{
}

BOOL CProbeWindowDlg::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

void CProbeWindowDlg::ShowProbeMapEditor(int, int)
{
    ShowProductPicture();
}

void CProbeWindowDlg::ShowPcbWindow(int, CGNodedPcbWindow*)
{
    ShowBoardView();
}

void CProbeWindowDlg::RotateBoard()
{
    if (m_probeMap != nullptr)
        m_probeMap->RotatePicture();
}

CProbeWindowDlg::~CProbeWindowDlg()
{
    StopPlayTimer();
    if (m_pages != nullptr) {
        m_probeMap->SetProduct(nullptr, 0, nullptr);
        m_contourMap->SetProduct(nullptr, 0, nullptr);
    }
}

BOOL CProbeWindowDlg::Create(QWidget* parent)
{
    if (m_pages != nullptr)
        return FALSE;
    if (parent != nullptr)
        setParent(parent, Qt::Tool);
    setWindowTitle(m_variant == 0 ? QStringLiteral("Probes") : QStringLiteral("Probe Map"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    m_probeMap = new CProbeMapEditor(this, 0);
    m_probeMap->SetDisplayFlag(1);
    m_boardView = new QLabel(this);
    m_boardView->setAlignment(Qt::AlignCenter);
    m_contourMap = new CProbeMapEditor(this, 0);
    m_contourMap->SetDisplayFlag(1);
    m_contourMap->m_contourMode = 1;
    m_pages->addWidget(m_probeMap);
    m_pages->addWidget(m_boardView);
    m_pages->addWidget(m_contourMap);
    layout->addWidget(m_pages, 1);

    auto* first = new QPushButton(QStringLiteral("Options..."), this);
    AddControl(first, IDC_PROBE_WINDOW_FIRST_BUTTON);

    auto* second = new QGroupBox(QStringLiteral("Show"), this);
    auto* secondLayout = new QHBoxLayout(second);
    auto* labels = new QRadioButton(QStringLiteral("Probe numbers"), second);
    labels->setChecked(true);
    secondLayout->addWidget(labels);
    secondLayout->addWidget(new QRadioButton(QStringLiteral("Temperatures"), second));
    AddControl(second, IDC_PROBE_WINDOW_SECOND_GROUP);

    auto* third = new QGroupBox(QStringLiteral("Picture"), this);
    auto* thirdLayout = new QHBoxLayout(third);
    auto* rotate = new QPushButton(QStringLiteral("Rotate"), third);
    connect(rotate, &QPushButton::clicked, this, [this] { m_probeMap->RotatePicture(); });
    thirdLayout->addWidget(rotate);
    thirdLayout->addWidget(new QCheckBox(QStringLiteral("Keep aspect"), third));
    AddControl(third, IDC_PROBE_WINDOW_THIRD_GROUP);

    auto* playback = new QWidget(this);
    auto* playLayout = new QHBoxLayout(playback);
    playLayout->setContentsMargins(0, 0, 0, 0);
    const char* const captions[kPlaybackControls] = {"|<", "<", ">", "||", "[]", ">>", ">|"};
    for (int i = 0; i < kPlaybackControls; ++i) {
        auto* button = new QToolButton(playback);
        button->setText(QString::fromLatin1(captions[i]));
        kalvix::ui::SetControlId(button, IDC_PROBE_WINDOW_PLAY_FIRST + i);
        playLayout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i] {
            switch (i) {
            case 0: StopPlayTimer(); SetTime(CMilliseconds(0LL)); break;
            case 1: Step(-kPlayStepMs); break;
            case 2: StartPlayTimer(); break;
            case 3: StopPlayTimer(); break;
            case 4: StopPlayTimer(); SetTime(CMilliseconds(0LL)); break;
            case 5: Step(kPlayStepMs); break;
            default: StopPlayTimer(); SetTime(CMilliseconds(RunEndMs())); break;
            }
            if (i != 2 && i != 3 && m_syncOthers)
                m_syncOthers(m_time);
        });
    }
    m_slider = new QSlider(Qt::Horizontal, playback);
    m_slider->setRange(0, kSliderLast);
    kalvix::ui::SetControlId(m_slider, IDC_PROBE_WINDOW_SLIDER);
    playLayout->insertWidget(kPlaybackControls - 1, m_slider, 1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        SetTime(CMilliseconds(TimeAtSliderPosition(0, RunEndMs(), position)));
        if (m_syncOthers)
            m_syncOthers(m_time);
    });
    AddControl(playback, IDC_PROBE_WINDOW_PLAYBACK);

    auto* last = new QCheckBox(QStringLiteral("Scale to the run's range"), this);
    AddControl(last, IDC_PROBE_WINDOW_LAST_SWITCH);

    m_switchControls[0] = first;
    m_switchControls[1] = second;
    m_switchControls[2] = third;
    m_switchControls[3] = playback;
    m_switchControls[4] = last;
    for (QWidget* control : m_switchControls)
        layout->addWidget(control);

    auto* bottom = new QHBoxLayout;
    m_timeLabel = new QLabel(this);
    kalvix::ui::SetControlId(m_timeLabel, IDC_PROBE_WINDOW_TIME);
    bottom->addWidget(m_timeLabel, 1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    AddControl(close, IDC_PROBE_WINDOW_CLOSE);
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    bottom->addWidget(close);
    layout->addLayout(bottom);

    m_playTimer = new QTimer(this);
    m_playTimer->setInterval(200);
    connect(m_playTimer, &QTimer::timeout, this, [this] { OnPlayTimer(); });

    ApplyDisplaySwitches();
    SetTime(m_time);
    resize(440, 300);
    hide();
    return TRUE;
}

void CProbeWindowDlg::BeginUpdate()
{
    ++m_updating;
}

void CProbeWindowDlg::EndUpdate()
{
    if (m_updating > 0 && --m_updating == 0)
        RebuildPicture();
}

void CProbeWindowDlg::SetProduct(CProduct* product)
{
    m_product = product;
    if (!IsUpdating())
        RebuildPicture();
}

void CProbeWindowDlg::SetRun(CVekfile* run)
{
    m_run = run;
    if (!IsUpdating())
        RebuildPicture();
}

void CProbeWindowDlg::SetDisplay(int display)
{
    m_display = display;
    if (m_pages != nullptr)
        m_pages->setCurrentIndex(display);
    if (!IsUpdating())
        RebuildPicture();
}

void CProbeWindowDlg::SetDisplaySwitch(int index, BOOL on)
{
    if (index >= 0 && index < kSwitchCount)
        m_switches[index] = on ? TRUE : FALSE;
}

BOOL CProbeWindowDlg::GetDisplaySwitch(int index) const
{
    return index >= 0 && index < kSwitchCount ? m_switches[index] : FALSE;
}

void CProbeWindowDlg::ApplyDisplaySwitches()
{
    for (int i = 0; i < kSwitchCount; ++i)
        if (m_switchControls[i] != nullptr)
            m_switchControls[i]->setVisible(m_switches[i] != FALSE);
    // Without the playback row nothing plays.
    if (!m_switches[3])
        StopPlayTimer();
}

QWidget* CProbeWindowDlg::GetSwitchControl(int index) const
{
    return index >= 0 && index < kSwitchCount ? m_switchControls[index] : nullptr;
}

long long CProbeWindowDlg::TimeAtSliderPosition(long long startMs, long long endMs, int position)
{
    const int clamped = std::max(0, std::min(position, kSliderLast));
    // Scaled by the last position, so that it stands for the run's end.
    return startMs + (endMs - startMs) * clamped / kSliderLast;
}

int CProbeWindowDlg::SliderPositionOfTime(long long startMs, long long endMs, long long timeMs)
{
    if (endMs <= startMs)
        return -1;
    const double position = static_cast<double>(timeMs - startMs) / static_cast<double>(endMs - startMs) * kSliderLast;
    return std::max(0, std::min(static_cast<int>(position + 0.5), kSliderLast));
}

int CProbeWindowDlg::GetSliderPosition() const
{
    return m_slider != nullptr ? m_slider->value() : 0;
}

void CProbeWindowDlg::SetSliderPosition(int position)
{
    if (m_slider != nullptr)
        m_slider->setValue(position);
}

void CProbeWindowDlg::SetTime(const CMilliseconds& time)
{
    m_time = time;
    if (m_slider != nullptr) {
        const int position = SliderPositionOfTime(0, RunEndMs(), time.GetMilliseconds());
        if (position >= 0) {
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(position);
        }
    }
    if (m_timeLabel != nullptr)
        m_timeLabel->setText(QString::number(static_cast<double>(time.GetMilliseconds()) / 1000.0, 'f', 1) +
                             QStringLiteral(" s"));
    if (m_display == kSecondPicture && !IsUpdating())
        RebuildPicture();
}

void CProbeWindowDlg::StartPlayTimer()
{
    if (m_playTimer != nullptr) {
        if (m_stopOthers)
            m_stopOthers();
        m_playTimer->start();
    }
}

void CProbeWindowDlg::StopPlayTimer()
{
    if (m_playTimer != nullptr)
        m_playTimer->stop();
}

bool CProbeWindowDlg::IsPlaying() const
{
    return m_playTimer != nullptr && m_playTimer->isActive();
}

long long CProbeWindowDlg::RunEndMs() const
{
    long long end = 0;
    if (m_run == nullptr)
        return end;
    for (int i = 0; i < m_run->GetProbeCount(); ++i) {
        CMilliseconds time;
        if (const CProbeResult* probe = m_run->GetProbeResult(i); probe && probe->GetEndTime(time))
            end = std::max(end, static_cast<long long>(time.GetMilliseconds()));
    }
    return end;
}

void CProbeWindowDlg::Step(long long deltaMs)
{
    long long next = m_time.GetMilliseconds() + deltaMs;
    const long long end = RunEndMs();
    if (next > end)
        next = deltaMs > 0 ? 0 : end;
    if (next < 0)
        next = 0;
    SetTime(CMilliseconds(next));
}

void CProbeWindowDlg::OnPlayTimer()
{
    Step(kPlayStepMs);
    if (m_syncOthers)
        m_syncOthers(m_time);
}

LRESULT CProbeWindowDlg::OnUserMessage(WPARAM wParam, LPARAM)
{
    m_lastMessage = wParam;
    Redraw();
    return 1;
}

void CProbeWindowDlg::Redraw()
{
    if (m_pages != nullptr && m_pages->currentWidget() != nullptr)
        m_pages->currentWidget()->update();
}

void CProbeWindowDlg::SetCloseCallback(std::function<int(const SProbeWindowClosedEvent&)> handler)
{
    m_closeCallback = std::move(handler);
}

void CProbeWindowDlg::OnCancel()
{
    StopPlayTimer();
    hide();
    // The owner may destroy the window from inside the handler: it runs
    // from a copy.
    if (m_closeCallback) {
        const auto handler = m_closeCallback;
        handler(SProbeWindowClosedEvent{this});
    }
}

void CProbeWindowDlg::RebuildPicture()
{
    if (m_pages == nullptr)
        return;
    // Both editors let go of the old map before it goes.
    std::unique_ptr<CProductProbeMap> map =
        m_product != nullptr ? std::make_unique<CProductProbeMap>(m_product) : nullptr;
    const int probes = map ? map->GetProbeMapEntryCount() : 0;
    m_probeMap->SetProduct(map.get(), probes, nullptr);
    m_contourMap->SetProduct(map.get(), probes, nullptr);
    m_productMap = std::move(map);
    switch (m_display) {
    case kBoardView:
        m_boardView->setText(m_product != nullptr ? QStringLiteral("Board: %1 probes").arg(probes) : QString());
        break;
    case kSecondPicture: {
        m_contourMap->ResetProbeValues(probes);
        for (int i = 0; m_run != nullptr && i < probes; ++i) {
            const CProbeMapEntry* entry = m_product->GetProbeMapEntry(i);
            const CProbeResult* probe = entry ? m_run->FindProbeByNumber(entry->GetProbeNumber()) : nullptr;
            double value = 0.0;
            int index = 0;
            if (probe != nullptr && probe->GetValueAtTime(m_time, value, index))
                m_contourMap->SetProbeValue(i, value);
        }
        if (probes > 0 && m_contourMap->BuildInterpolation()) {
            m_contourMap->UpdateMapValues();
            m_contourMap->m_mapValuesValid = 1;
        }
        m_contourMap->update();
        break;
    }
    default:
        m_probeMap->RebuildPicture();
        m_probeMap->update();
        break;
    }
}
