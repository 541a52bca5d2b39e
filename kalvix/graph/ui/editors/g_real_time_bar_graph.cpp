/*
 * Draws a moving bar chart of incoming readings, with a worker thread doing the bookkeeping.
 * AddReading queues a reading under a lock; the worker's event loop takes it out, puts it in a
 * numbered slot and lays the slots out as bars, while a timer on the same thread opens a new slot
 * each period. The bar values are then handed to the window's thread to be drawn. One shared
 * counter limits queued readings, slots and entries together, so a record taken has to be given
 * back once. The worker must have ended before the slots are freed.
 */
#include "kalvix/graph/ui/editors/g_real_time_bar_graph.h"

#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

namespace {

// A steady clock does not jump when the system time is set, but its origin is arbitrary, so
// readings matched by time have to carry times from the clock that OnTimerTick uses.
long long SteadyClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// --- the worker ----------------------------------------------------------------------------

void CGRTBarGraphThread::run()
{
    // Both objects are built inside run() so that they belong to the worker thread: the timer
    // fires in its loop, and calls queued to the context run there.
    QObject context;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &context, [this] { m_graph->OnTimerTick(); });
    m_context = &context;
    m_timer = &timer;
    m_graph->WorkerStarted();
    exec();
    timer.stop();
    m_timer = nullptr;
    m_context = nullptr;
    m_graph->WorkerEnded();
}

// --- the window ------------------------------------------------------------------------------

CGRealTimeBarGraph::CGRealTimeBarGraph(QWidget* parent) : CGPreviewWindow(parent), m_clock(SteadyClockMs) {}

// The worker is ended first, because it reads and writes the bars.
CGRealTimeBarGraph::~CGRealTimeBarGraph()
{
    Stop();
    DeleteBars();
}

BOOL CGRealTimeBarGraph::Create(QWidget* parent, const CRect& rect)
{
    CGraphPreview::Create(parent, rect);
    // CreateBars does nothing until this is set.
    m_created = true;
    SetupChart();
    CreateBars();
    return TRUE;
}

void CGRealTimeBarGraph::SetupChart()
{
    SetLegendVisible(FALSE);
    SetPanelColor(m_backgroundColour);
    SetPanelMargin(0, 0, 0, 0);
    SetScrollEnabled(FALSE);
    SetZoomEnabled(FALSE);
    SetTitleText(0, std::string());
    CTAxis left = GetAxis(atLeft), bottom = GetAxis(atBottom);
    left.SetVisible(FALSE);
    // Received bars are 1.0 high and faulty ones 0.8, so 1.2 leaves room above them.
    left.SetMinMax(0, 1.2);
    bottom.SetMinMax(0, m_barCount);
    bottom.GetLabelsFont().SetColor(m_labelColour);
    bottom.SetMinorTickLength(0);
    bottom.SetGridVisible(FALSE);
    // The bars stand in 3-D on an olive floor, seen from the front at 55
    // degrees, with no back or left wall.
    SetBackWallColor(m_backgroundColour);
    SetBackWallVisible(FALSE);
    SetLeftWallVisible(FALSE);
    SetBottomWallColor(0x008080);
    ChartAspect& aspect = GetAspect();
    aspect.view3D = true;
    aspect.orthogonal = true;
    aspect.orthoAngle = 55;
}

void CGRealTimeBarGraph::CreateBars()
{
    if (!m_created)
        return;
    m_series = AddSeries(nullptr, "RealTimeBars", scBar);
    if (m_series < 0)
        return;
    CTSeries bars = GetSeries(m_series);
    bars.SetMarksVisible(FALSE);
    bars.SetBarWidthPercent(40);
    bars.SetDark3D(FALSE);
    bars.SetBarLabelsOnAxis(TRUE);
    bars.SetShowInLegend(FALSE);
    for (int i = 0; i < m_barCount; ++i)
        bars.AddXY(i, 0, std::string(), clNone);
    m_bars.assign(static_cast<size_t>(m_barCount), SBarEntry());
}

void CGRealTimeBarGraph::DeleteBars()
{
    if (m_series >= 0 && m_series < GetSeriesCount())
        RemoveSeries(m_series);
    // With -1 here, a refresh still waiting for the window's thread returns at the top of
    // ApplyBars.
    m_series = -1;
    m_bars.clear();
}

void CGRealTimeBarGraph::SetBarCount(int count)
{
    if (count == m_barCount || count <= 0)
        return;
    DeleteBars();
    m_barCount = count;
    GetAxis(atBottom).SetMinMax(0, count);
    CreateBars();
}

void CGRealTimeBarGraph::SetBackgroundColour(COLORREF colour)
{
    m_backgroundColour = colour;
    SetPanelColor(colour);
    Repaint();
}

void CGRealTimeBarGraph::SetLabelColour(COLORREF colour)
{
    m_labelColour = colour;
    GetAxis(atBottom).GetLabelsFont().SetColor(colour);
    Repaint();
}

int CGRealTimeBarGraph::DoOnBeforeDrawChart()
{
    // While this is set PlaceReading rebuilds the bars but leaves the refresh to a later tick or
    // reading.
    m_drawing = true;
    return 1;
}

int CGRealTimeBarGraph::DoOnAfterDraw()
{
    m_drawing = false;
    return 1;
}

// --- the pool ------------------------------------------------------------------------------------

bool CGRealTimeBarGraph::TakeRecord()
{
    // A failed exchange reloads used, so the limit is tested again with the current count and two
    // threads cannot both take the last record.
    int used = m_poolUsed.load();
    while (used < kPoolRecords)
        if (m_poolUsed.compare_exchange_weak(used, used + 1))
            return true;
    return false;
}

void CGRealTimeBarGraph::GiveRecords(int count)
{
    m_poolUsed.fetch_sub(count);
}

void CGRealTimeBarGraph::FreeAllSlots()
{
    // A slot holds one record for itself and one per entry, so a slot of three entries gives back
    // 4. The slots have no lock; Start and Stop call this while no worker is alive.
    for (const SBarSlot& slot : m_slots)
        GiveRecords(1 + slot.EntryCount());
    m_slots.clear();
}

// --- running ---------------------------------------------------------------------------------------

void CGRealTimeBarGraph::WorkerStarted()
{
    std::lock_guard<std::mutex> lock(m_startLock);
    m_workerReady = true;
    m_startSignal.notify_all();
}

// Does nothing but pass through the lock. PostCommand holds it while posting to the worker's
// context, so a post that has already fetched the pointer ends before run() returns and destroys
// the context.
void CGRealTimeBarGraph::WorkerEnded()
{
    std::lock_guard<std::mutex> lock(m_queueLock);
}

int CGRealTimeBarGraph::Start()
{
    if (m_worker)
        return 0;
    // Start leaves the timer off; this flag makes the first reading start it.
    m_timerStopped = true;
    DeleteBars();
    CreateBars();
    FreeAllSlots();
    m_lastGood = -1;
    m_ticks = 0;
    m_stopping = false;
    {
        std::lock_guard<std::mutex> lock(m_startLock);
        m_workerReady = false;
    }
    m_worker = std::make_unique<CGRTBarGraphThread>(this);
    m_worker->start();
    // The worker tells when its loop can take commands.
    std::unique_lock<std::mutex> lock(m_startLock);
    m_startSignal.wait(lock, [this] { return m_workerReady || m_worker->isFinished(); });
    if (!m_workerReady) {
        lock.unlock();
        m_worker->wait();
        m_worker.reset();
        return 0;
    }
    m_paused = false;
    // Set only once the worker is ready, so AddReading turns readings away until then.
    m_running = true;
    return 1;
}

int CGRealTimeBarGraph::StopWorker()
{
    if (!m_worker)
        return 0;
    // The worker's loop ends after the command it is on; the graph waits
    // for it before anything it uses goes.
    m_worker->quit();
    // Waits without m_queueLock, because the worker takes that lock in ProcessCommands and
    // WorkerEnded and could not finish otherwise.
    m_worker->wait();
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_worker.reset();
    return 0;
}

int CGRealTimeBarGraph::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (!m_worker)
            return 0;
        m_running = false;
        // Set under the queue lock, which PostCommand also holds for its test, so nothing is
        // queued after this block. ProcessCommands stops before its next command and leaves the
        // rest to be drained below.
        m_stopping = true;
    }
    StopWorker();
    m_timerRunning = false;
    m_timerStopped = true;
    // What is still queued goes unplaced.
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        for (const SCommand& command : m_commands)
            if (command.type == kCommandReading)
                GiveRecords(1);
        m_commands.clear();
    }
    FreeAllSlots();
    m_paused = false;
    m_stopping = false;
    return 1;
}

void CGRealTimeBarGraph::Restart()
{
    // Both states are read first, since Stop clears them.
    const bool running = IsRunning();
    const bool paused = IsPaused();
    Stop();
    if (running) {
        Start();
        if (paused)
            Pause();
    }
}

int CGRealTimeBarGraph::Pause()
{
    if (!m_running || m_paused)
        return 0;
    // Readings already queued are still placed during the pause; this flag keeps them from
    // restarting the timer, and the stop command goes ahead of them.
    m_paused = true;
    PostCommand(kCommandStopTimer, SBarEntry(), true);
    return 1;
}

int CGRealTimeBarGraph::Resume()
{
    if (!m_running || !m_paused)
        return 0;
    // No command is posted: the next reading restarts the timer, because StopTimer left
    // m_timerStopped set.
    m_paused = false;
    return 1;
}

void CGRealTimeBarGraph::SetPeriod(const CMilliseconds& period)
{
    m_periodMs = period.GetMilliseconds();
    if (m_running) {
        Stop();
        Start();
    }
}

int CGRealTimeBarGraph::AddReading(const SBarEntry& reading)
{
    if (!m_running || m_paused)
        return 0;
    // A full pool makes the caller sleep 100 ms once and try again; a second failure drops the
    // reading and returns 0.
    if (!TakeRecord()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!TakeRecord())
            return 0;
    }
    if (!PostCommand(kCommandReading, reading, false)) {
        GiveRecords(1);
        return 0;
    }
    return 1;
}

void CGRealTimeBarGraph::PostToWorker(std::function<void()> call)
{
    QObject* context = m_worker ? m_worker->GetContext() : nullptr;
    if (context)
        QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

int CGRealTimeBarGraph::PostCommand(int type, const SBarEntry& reading, bool urgent)
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (!m_worker || m_stopping)
        return 0;
    if (urgent)
        m_commands.push_front({type, reading});
    else
        m_commands.push_back({type, reading});
    PostToWorker([this] { ProcessCommands(); });
    return 1;
}

void CGRealTimeBarGraph::ProcessCommands()
{
    for (;;) {
        SCommand command;
        {
            // The lock covers only taking the command, so posters do not wait while a reading is
            // placed.
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_stopping || m_commands.empty())
                return;
            command = m_commands.front();
            m_commands.pop_front();
            if (command.type == kCommandDiscard) {
                for (const SCommand& dropped : m_commands)
                    if (dropped.type == kCommandReading)
                        GiveRecords(1);
                m_commands.clear();
            }
        }
        switch (command.type) {
        case kCommandReading:
            if (m_timerStopped && !m_paused) {
                m_timerStopped = false;
                StartTimer();
            }
            // The queue's record goes back first, so that PlaceReading can take it for a slot or
            // an entry when the pool is full.
            GiveRecords(1);
            PlaceReading(command.reading);
            break;
        case kCommandStartTimer:
            StartTimer();
            break;
        case kCommandStopTimer:
            StopTimer();
            break;
        default:
            break;
        }
    }
}

void CGRealTimeBarGraph::StartTimer()
{
    // A QTimer may only be started and stopped on its own thread, so this is left to
    // ProcessCommands, which runs on the worker.
    QTimer* timer = m_worker ? m_worker->GetTimer() : nullptr;
    const long long period = m_periodMs.load();
    // A period of 0 would tick without pause: no periodic timer then.
    if (!timer || period <= 0)
        return;
    timer->start(static_cast<int>(period));
    m_timerRunning = true;
}

void CGRealTimeBarGraph::StopTimer()
{
    if (QTimer* timer = m_worker ? m_worker->GetTimer() : nullptr)
        timer->stop();
    m_timerRunning = false;
    m_timerStopped = true;
}

void CGRealTimeBarGraph::OnTimerTick()
{
    if (!m_stopping)
        OnTick(m_clock());
}

// --- the slot model ---------------------------------------------------------------------------------

void CGRealTimeBarGraph::OnTick(long long tickMs)
{
    if (!m_created || m_series < 0)
        return;
    const CMilliseconds time(static_cast<__int64>(tickMs));
    // Slots are kept newest first. With slot 7 in front the new one is 8; with no slot it follows
    // the last received number, which gives 0 straight after Start.
    const std::int32_t number = m_slots.empty() ? m_lastGood + 1 : m_slots.front().number + 1;
    if (!TakeRecord())
        return;
    SBarSlot slot;
    slot.number = number;
    slot.start = time;
    slot.end = CMilliseconds(static_cast<__int64>(tickMs + m_periodMs.load()));
    const int entries = m_entriesPerSlot.load();
    for (int i = 0; i < entries && TakeRecord(); ++i)
        slot.entries.insert(slot.entries.begin(), SBarEntry{time, number, SBarEntry::kExpected, 0});
    m_slots.push_front(std::move(slot));
    RebuildBars();
    RefreshSeries();
    if (++m_ticks > 20 && m_autoEntries.load()) {
        m_entriesPerSlot = EstimateEntriesPerSlot();
        m_ticks = 0;
    }
}

void CGRealTimeBarGraph::PlaceReading(const SBarEntry& reading)
{
    m_placed.fetch_add(1);
    if (reading.kind == SBarEntry::kReceived)
        m_lastGood = reading.number;
    auto slot = m_slots.begin();
    for (; slot != m_slots.end(); ++slot) {
        // Received readings match by number, others by time in a half-open span: a slot from 1000
        // to 1500 takes 1499 but not 1500.
        if (reading.kind == SBarEntry::kReceived ? slot->number == reading.number
                                                 : slot->start <= reading.time && reading.time < slot->end)
            break;
    }
    if (slot == m_slots.end()) {
        if (!TakeRecord())
            return;
        // The first reading after Start normally comes here, as it is what starts the timer. If
        // its number is 5, slot 5 is made now and the first tick adds slot 6.
        SBarSlot created;
        created.number = reading.number;
        created.start = reading.time;
        created.end = CMilliseconds(static_cast<__int64>(reading.time.GetMilliseconds() + m_periodMs.load()));
        m_slots.push_front(std::move(created));
        slot = m_slots.begin();
    }
    SBarEntry* target = nullptr;
    // Searched from the back, because RebuildBars puts the last entry leftmost: a slot fills from
    // left to right.
    for (auto it = slot->entries.rbegin(); it != slot->entries.rend(); ++it)
        if (it->kind == SBarEntry::kExpected) {
            target = &*it;
            break;
        }
    if (!target) {
        if (!TakeRecord())
            return;
        slot->entries.insert(slot->entries.begin(), SBarEntry());
        target = &slot->entries.front();
    }
    target->time = reading.time;
    target->number = reading.number;
    target->kind = reading.kind;
    target->label = reading.label;
    RebuildBars();
    if (!m_drawing)
        RefreshSeries();
}

void CGRealTimeBarGraph::RebuildBars()
{
    if (m_bars.empty())
        return;
    // Bars are filled from the right, newest slot first, with a blank after each slot. With ten
    // bars and slots of three entries, the newest slot takes bars 9 to 7, bar 6 is blank and the
    // next slot takes 5 to 3; the middle entries, bars 8 and 4, carry the number.
    long i = static_cast<long>(m_bars.size()) - 1;
    auto slot = m_slots.begin();
    for (; slot != m_slots.end() && i >= 0; ++slot) {
        if (!slot->entries.empty()) {
            const size_t middle = slot->entries.size() / 2;
            for (size_t k = 0; k < slot->entries.size() && i >= 0; ++k, --i) {
                slot->entries[k].label = k == middle ? 1 : 0;
                m_bars[static_cast<size_t>(i)] = slot->entries[k];
            }
        } else {
            m_bars[static_cast<size_t>(i--)] = SBarEntry();
        }
        if (i >= 0)
            m_bars[static_cast<size_t>(i--)] = SBarEntry();
    }
    // Keep one slot beyond those shown; older ones go.
    if (slot != m_slots.end()) {
        auto keep = std::next(slot);
        for (auto it = keep; it != m_slots.end(); ++it)
            GiveRecords(1 + it->EntryCount());
        m_slots.erase(keep, m_slots.end());
    }
}

std::vector<SBarView> CGRealTimeBarGraph::MakeBarViews() const
{
    std::vector<SBarView> views(m_bars.size());
    for (size_t i = 0; i < m_bars.size(); ++i) {
        const SBarEntry& bar = m_bars[i];
        SBarView& view = views[i];
        if (bar.kind == SBarEntry::kReceived) {
            view.value = 1.0;
            view.colour = m_goodColour;
        } else if (bar.kind == SBarEntry::kFaulty) {
            view.value = 0.8;
            view.colour = m_faultColour;
        }
        if (bar.label) {
            char text[32];
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(bar.number));
            view.label = text;
        }
    }
    return views;
}

void CGRealTimeBarGraph::RefreshSeries()
{
    if (m_bars.empty() || m_series < 0)
        return;
    // The values are copied out here, so the window's thread does not read m_bars, which the
    // worker goes on changing.
    std::vector<SBarView> views = MakeBarViews();
    if (QThread::currentThread() == thread()) {
        ApplyBars(views);
        return;
    }
    // Only the window's thread touches the chart.
    QMetaObject::invokeMethod(this, [this, views = std::move(views)] { ApplyBars(views); }, Qt::QueuedConnection);
}

void CGRealTimeBarGraph::ApplyBars(const std::vector<SBarView>& views)
{
    if (m_series < 0)
        return;
    CTSeries bars = GetSeries(m_series);
    SetChartAutoRepaint(FALSE);
    // Both limits are needed, as the bar count may have changed while the call was queued.
    for (size_t i = 0; i < views.size() && static_cast<long>(i) < bars.GetCount(); ++i) {
        bars.SetXYValue(static_cast<long>(i), static_cast<double>(i), views[i].value);
        bars.SetPointColor(static_cast<long>(i), views[i].colour);
        bars.SetPointLabel(static_cast<long>(i), views[i].label);
    }
    SetChartAutoRepaint(TRUE);
    Repaint();
}

int CGRealTimeBarGraph::EstimateEntriesPerSlot() const
{
    int n = 0, g = 0;
    long long sum = 0;
    int fullSlots = 0;
    for (const SBarSlot& slot : m_slots) {
        if (!slot.entries.empty()) {
            n = slot.EntryCount();
            g = 0;
            for (const SBarEntry& e : slot.entries)
                if (e.kind == SBarEntry::kReceived)
                    ++g;
        }
        // Only slots whose entries were all received count towards the mean.
        if (g == n) {
            sum += g;
            ++fullSlots;
        }
    }
    // No slot received all it expected: keep what was expected.
    if (fullSlots == 0)
        return m_entriesPerSlot.load();
    const double mean = static_cast<double>(sum) / fullSlots;
    // Rounds to the nearest multiple of 3, halves upwards: a mean of 4 gives 5.5 / 3, cut to 1, so
    // 3; a mean of 5 gives 6.5 / 3, cut to 2, so 6. Means below 1.5 give 0, and OnTick then adds
    // no expected entries.
    return static_cast<int>((mean + 1.5) / 3.0) * 3;
}
