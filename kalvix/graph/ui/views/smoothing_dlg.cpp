/*
 * Lets the user tune a smoothing factor from 0 to 100 per probe and watch the effect on a chart
 * beside the unsmoothed traces. The dialog works on two copies of the run: one stays unsmoothed
 * and is the input of each calculation, the other receives the results and is drawn. Slider, edit
 * field and probe list feed one another, so signal blockers and an update flag keep a change from
 * being applied twice. Factors collect per probe index and reach the caller's run on OK.
 */
#include "kalvix/graph/ui/views/smoothing_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>

#include <algorithm>
#include <cstdio>

// The smallest probe interval is the time unit of the slider: a factor counts such intervals. A
// negative interval is clamped to 0, so the smoothing time can't become negative.
CSmoothingDlg::CSmoothingDlg(CVekfile* run, QWidget* parent) : CDialog(kTemplateId, parent), m_run(run)
{
    setWindowTitle(QStringLiteral("Smoothing"));
    if (run) {
        CMilliseconds interval;
        run->GetSmallestProbeInterval(interval);
        m_intervalMs = std::max<long long>(0, interval.GetMilliseconds());
    }
}

// Deleting a child widget also takes it out of its parent, so the dialog's own child cleanup
// doesn't delete the views a second time.
CSmoothingDlg::~CSmoothingDlg()
{
    // The charts go before the copies they show.
    m_smoothedView.reset();
    m_unsmoothedView.reset();
}

BOOL CSmoothingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* layout = new QGridLayout(this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, 100);
    AddControl(m_slider, kSlider);
    m_edit = new QLineEdit(this);
    AddControl(m_edit, kValue);
    m_probes = new QComboBox(this);
    AddControl(m_probes, kProbes);
    layout->addWidget(m_probes, 0, 0);
    layout->addWidget(m_slider, 0, 1);
    layout->addWidget(m_edit, 0, 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    AddControl(ok, IDOK);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    AddControl(cancel, IDCANCEL);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    AddControl(help, kHelp);
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] { OnHelp(); });
    auto placeButtons = [layout, ok, cancel, help] {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (QPushButton* button : {ok, cancel, help})
            buttons->addWidget(button);
        layout->addLayout(buttons, 2, 0, 1, 3);
    };
    // Without a run there are no copies, charts or change handlers, just the controls and buttons;
    // the other methods check for that.
    if (!m_run) {
        placeButtons();
        return TRUE;
    }
    // Both copies start from the unsmoothed data.
    m_preview = std::make_unique<CVekfile>(*m_run);
    m_source = std::make_unique<CVekfile>(*m_run);
    const int count = m_run->GetProbeCount(true);
    // Both lists are indexed by probe index, not by list entry, and include disabled probes.
    m_values.assign(static_cast<size_t>(count), 0);
    m_set.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        m_values[static_cast<size_t>(i)] = m_run->GetSmoothingFactor(i);
    // The views scale to the full zoom, so it is updated once the unsmoothed values are back.
    for (CVekfile* copy : {m_preview.get(), m_source.get()}) {
        copy->RestoreSmoothedProbes();
        copy->UpdateFullZoom();
    }
    auto makeView = [this, layout](CVekfile* run, const char* prefix, UINT id, int column) {
        auto view = std::make_unique<CSimpleGraphView>();
        view->SetPanelMargins(4, 7, 4, 9);
        view->SetTitleText(LoadStringText(149));
        view->SetTitleVisible(FALSE);
        view->SetLegendVisible(TRUE);
        view->SetNamePrefix(prefix);
        view->SetChartStyle(TRUE);
        view->SetCustomBackground(TRUE);
        view->setMinimumSize(240, 180);
        view->Create(this, id);
        // The left chart takes column 0 and the right one spans columns 1 and 2, which the slider
        // and the edit field use in the row above.
        layout->addWidget(view.get(), 1, column, 1, column == 0 ? 1 : 2);
        view->SetVekfile(run);
        return view;
    };
    m_smoothedView = makeView(m_preview.get(), "SmoothGraph1", kSmoothed, 0);
    m_unsmoothedView = makeView(m_source.get(), "SmoothGraph2", kUnsmoothed, 1);
    // ShowWindowOf doesn't call the follower of the view it moves, so the two charts can follow
    // each other without an endless loop.
    m_smoothedView->SetZoomFollower([this](const CTRect& r) { m_unsmoothedView->ShowWindowOf(r); });
    m_unsmoothedView->SetZoomFollower([this](const CTRect& r) { m_smoothedView->ShowWindowOf(r); });
    placeButtons();
    // The two charts share the width equally.
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);
    // The probe list: all probes, then every enabled probe.
    m_probes->addItem(kalvix::ui::ToQString(std::string_view(LoadStringText(325))), kAllProbes);
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = m_run->GetProbeResult(i);
        if (!probe || !probe->IsEnabled())
            continue;
        char text[32];
        std::snprintf(text, sizeof text, "#%d", probe->GetProbeNumber());
        // The entry carries the probe index because positions shift when a disabled probe is
        // skipped: with probe 0 disabled, entry 1 holds index 1.
        m_probes->addItem(QString::fromLatin1(text), i);
    }
    const bool allEqual = std::all_of(m_values.begin(), m_values.end(), [this](int v) { return v == m_values.front(); });
    // With equal factors one value describes all probes, so the "all" entry is selected; otherwise
    // the first enabled probe is. An empty list counts as equal, hence the check before front().
    if (allEqual || m_probes->count() < 2) {
        m_probes->setCurrentIndex(0);
        ShowValue(m_values.empty() ? 0 : m_values.front(), false);
    } else {
        m_probes->setCurrentIndex(1);
        ShowValue(m_values[static_cast<size_t>(m_probes->itemData(1).toInt())], false);
    }
    m_slider->setValue(m_edit->text().toInt());
    // A stored factor of 0 counts as not set, which lets OnProbeChange offer such a probe its
    // predecessor's factor.
    for (size_t i = 0; i < m_values.size(); ++i)
        m_set[i] = m_values[i] > 0 ? 1 : 0;
    for (int i = 0; i < count; ++i)
        SmoothProbe(i, m_values[static_cast<size_t>(i)]);
    RefreshSmoothedTraces();
    // Connected last, so that filling the controls above doesn't run the handlers.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { OnValueChange(); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) { OnSliderMoved(position); });
    connect(m_probes, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { OnProbeChange(); });
    // Large enough to see what the smoothing does to the traces.
    resize(std::max(width(), 860), std::max(height(), 480));
    return TRUE;
}

// The flag covers just this setText, whose textChanged signal runs OnValueChange before the call
// returns. With update false the text and slider change but no smoothing is calculated.
void CSmoothingDlg::ShowValue(int value, bool update)
{
    m_updatePreview = update;
    m_edit->setText(QString::number(value));
    m_updatePreview = true;
}

void CSmoothingDlg::OnValueChange()
{
    bool ok = false;
    const int value = m_edit->text().toInt(&ok);
    // Half-typed input, such as an empty field or 101, is ignored: slider and factors keep their
    // last valid value.
    if (!ok || value < 0 || value > 100)
        return;
    const bool update = m_updatePreview;
    {
        // Unblocked, the slider would call OnSliderMoved and smooth a second time.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(value);
    }
    if (update)
        ApplyPreviewSmoothing();
}

void CSmoothingDlg::OnSliderMoved(int position)
{
    ShowValue(position, false);
    ApplyPreviewSmoothing();
}

// Choosing "all" shows 0 but leaves the factors alone until the user enters a value. A probe not
// yet set takes over the factor of the entry above it: with #1 at 12 and #2 unset, choosing #2
// shows 12 and applies it. Entry 1 has no probe above it and keeps its own value.
void CSmoothingDlg::OnProbeChange()
{
    const int item = m_probes->currentIndex();
    const int data = m_probes->itemData(item).toInt();
    if (data == kAllProbes) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(0);
        ShowValue(0, false);
        return;
    }
    if (data < 0 || data >= static_cast<int>(m_values.size()))
        return;
    int value = m_values[static_cast<size_t>(data)];
    bool update = false;
    if (!m_set[static_cast<size_t>(data)] && item > 1) {
        const int previous = m_probes->itemData(item - 1).toInt();
        if (previous >= 0 && previous < static_cast<int>(m_values.size())) {
            value = m_values[static_cast<size_t>(previous)];
            update = true;
        }
    }
    {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(value);
    }
    ShowValue(value, false);
    // Must follow the slider update, because ApplyPreviewSmoothing reads the factor from the
    // slider.
    if (update)
        ApplyPreviewSmoothing();
}

void CSmoothingDlg::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(kTemplateId);
}

void CSmoothingDlg::SmoothProbe(int index, int value)
{
    CProbeResult* target = m_preview ? m_preview->GetProbeResult(index) : nullptr;
    CMeasurements* values = target ? target->GetMeasurements() : nullptr;
    if (!values || values->GetCount() == 0)
        return;
    // Reads from the unsmoothed copy and writes straight into the preview's values, so repeated
    // changes don't add up. Factor 5 at an interval of 2000 ms gives a smoothing time of 10000 ms.
    m_source->GetSmoothedValues(index, values->GetValuePointer(0), values->GetCount(),
                                CMilliseconds(static_cast<long long>(value) * m_intervalMs));
    // The values were overwritten in place, so anything the probe derived from the old ones has to
    // go.
    target->InvalidateCache();
}

void CSmoothingDlg::RefreshSmoothedTraces()
{
    if (m_smoothedView)
        m_smoothedView->RefreshAllPlugins("CGProbeResult");
}

void CSmoothingDlg::ApplyPreviewSmoothing()
{
    if (!m_preview)
        return;
    const int value = m_slider->value();
    const int data = m_probes->itemData(m_probes->currentIndex()).toInt();
    // With "all" selected this also covers disabled probes, which the list doesn't show. The
    // traces are redrawn once after the loop.
    for (int i = 0; i < static_cast<int>(m_values.size()); ++i) {
        if (data != kAllProbes && i != data)
            continue;
        SmoothProbe(i, value);
        m_values[static_cast<size_t>(i)] = value;
        // Marks even a factor of 0 as chosen, so a later visit to the probe keeps it.
        m_set[static_cast<size_t>(i)] = 1;
    }
    RefreshSmoothedTraces();
}

// The one place where the dialog changes the caller's run; it hands over the factors, not the
// preview's values. Without a formatter the unit passed is 0.
void CSmoothingDlg::OnOK()
{
    if (m_run) {
        IAppServices* services = GetAppServices();
        const CUnitsFormatter* formatter = services ? services->GetUnitsFormatter() : nullptr;
        m_run->ApplySmoothing(&m_values, formatter ? formatter->GetTemperatureUnit() : 0);
    }
    CDialog::OnOK();
}
