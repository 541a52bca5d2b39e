// The live reception strip: time is cut into slots by a periodic timer,
// each slot expecting a number of readings; every reading that arrives is
// placed into its slot, and the newest slots are shown at the right, one bar
// per reading (green received, red with a fault, nothing still missing),
// one gap bar between slots and the slot's number under its middle bar.
//
// The slot bookkeeping runs on a worker thread fed through a command queue;
// the worker works out the bars and hands them to the window's thread, which
// alone touches the chart. Readings and slots come from a bounded pool, so
// the memory stays bounded however fast readings arrive.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/editors/g_preview_window.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

class CGRealTimeBarGraph;
class QTimer;

// One reading, slot entry or bar.
struct SBarEntry
{
    static constexpr std::int32_t kNoNumber = static_cast<std::int32_t>(0x80000000u);
    enum EKind : std::int32_t { kEmpty = 0, kReceived = 1, kFaulty = 2, kExpected = 3 };
    CMilliseconds time;
    std::int32_t number = kNoNumber;
    std::int32_t kind = kEmpty;
    std::int32_t label = 0;
};

struct SBarSlot
{
    std::int32_t number = 0;
    CMilliseconds start;
    CMilliseconds end;
    std::vector<SBarEntry> entries;   // newest first
    std::int32_t EntryCount() const { return static_cast<std::int32_t>(entries.size()); }
};

// A bar as the chart shows it.
struct SBarView
{
    double value = 0;
    COLORREF colour = clNone;
    std::string label;
};

// The worker: an event loop the graph posts its commands and ticks to.
class CGRTBarGraphThread : public QThread
{
public:
    explicit CGRTBarGraphThread(CGRealTimeBarGraph* graph) : m_graph(graph) {}
    // The object that lives in the worker's thread (posting target); null
    // until the loop is about to run.
    QObject* GetContext() const { return m_context; }
    QTimer* GetTimer() const { return m_timer; }

protected:
    void run() override;

private:
    CGRealTimeBarGraph* m_graph;
    QObject* m_context = nullptr;
    QTimer* m_timer = nullptr;
};

class CGRealTimeBarGraph : public CGPreviewWindow
{
public:
    // Queued commands.
    enum ECommand { kCommandReading = 1, kCommandDiscard = 2, kCommandStartTimer = 3, kCommandStopTimer = 4 };
    // The records the pool holds at most (readings queued, slots, entries).
    static constexpr int kPoolRecords = 512;

    explicit CGRealTimeBarGraph(QWidget* parent = nullptr);
    ~CGRealTimeBarGraph() override;

    BOOL Create(QWidget* parent, const CRect& rect);

    // --- the owner's operations ---------------------------------------------------
    int Start();
    int Stop();
    void Restart();
    int Pause();
    int Resume();
    BOOL IsRunning() const { return m_running.load(); }
    BOOL IsPaused() const { return m_running.load() && m_paused.load(); }
    // Queues a reading for its slot; 0 before Start, while paused, or when
    // the pool stays full.
    int AddReading(const SBarEntry& reading);
    void SetPeriod(const CMilliseconds& period);
    CMilliseconds GetPeriod() const { return CMilliseconds(m_periodMs.load()); }
    void SetBarCount(int count);
    int GetBarCount() const { return m_barCount; }
    void SetEntriesPerSlot(int entries) { m_entriesPerSlot = entries; }
    int GetEntriesPerSlot() const { return m_entriesPerSlot; }
    void SetAutoEntriesPerSlot(int automatic) { m_autoEntries = automatic; }
    int GetAutoEntriesPerSlot() const { return m_autoEntries; }
    void SetBackgroundColour(COLORREF colour);
    COLORREF GetBackgroundColour() const { return m_backgroundColour; }
    void SetLabelColour(COLORREF colour);
    COLORREF GetLabelColour() const { return m_labelColour; }
    void SetGoodColour(COLORREF colour) { m_goodColour = colour; }
    COLORREF GetGoodColour() const { return m_goodColour; }
    void SetFaultColour(COLORREF colour) { m_faultColour = colour; }
    COLORREF GetFaultColour() const { return m_faultColour; }
    // The clock of the ticks (ms); the system's steady clock by default.
    void SetClock(std::function<long long()> clock) { m_clock = std::move(clock); }

    // --- the slot model (the worker's while running) -----------------------------------
    void OnTick(long long tickMs);
    void PlaceReading(const SBarEntry& reading);
    void RebuildBars();
    // Works out the bars and hands them to the window's thread (or applies
    // them at once on that thread).
    void RefreshSeries();
    int EstimateEntriesPerSlot() const;
    const std::list<SBarSlot>& GetSlots() const { return m_slots; }
    const std::vector<SBarEntry>& GetBars() const { return m_bars; }
    long GetSeriesIndex() const { return m_series; }
    // Readings placed since the graph was made.
    long GetPlacedCount() const { return m_placed.load(); }
    int GetPoolUsed() const { return m_poolUsed.load(); }
    bool IsTimerRunning() const { return m_timerRunning.load(); }
    // The bar views of the model now.
    std::vector<SBarView> MakeBarViews() const;
    // Applies bar views to the chart series (the window's thread).
    void ApplyBars(const std::vector<SBarView>& views);

    int DoOnBeforeDrawChart() override;
    int DoOnAfterDraw() override;

    // --- worker side ---------------------------------------------------------------------
    void ProcessCommands();
    void StartTimer();
    void StopTimer();
    // A timer tick on the worker.
    void OnTimerTick();
    // The worker's loop is ready for commands.
    void WorkerStarted();
    // The worker's last act: what it wrote is handed over under the queue's
    // lock, which the window takes once the worker has ended.
    void WorkerEnded();

private:
    struct SCommand
    {
        int type = 0;
        SBarEntry reading;
    };
    void SetupChart();
    void CreateBars();
    void DeleteBars();
    int PostCommand(int type, const SBarEntry& reading, bool urgent);
    void PostToWorker(std::function<void()> call);
    bool TakeRecord();
    void GiveRecords(int count);
    void FreeAllSlots();
    int StopWorker();

    int m_barCount = 41;
    std::atomic<int> m_entriesPerSlot{3};
    std::atomic<int> m_autoEntries{1};
    std::atomic<long long> m_periodMs{0};
    COLORREF m_backgroundColour = RGB(0, 0, 0);
    COLORREF m_labelColour = RGB(255, 255, 255);
    COLORREF m_goodColour = RGB(0, 128, 0);
    COLORREF m_faultColour = RGB(255, 0, 0);
    long m_series = -1;
    std::vector<SBarEntry> m_bars;
    std::list<SBarSlot> m_slots;   // newest first
    std::int32_t m_lastGood = -1;
    int m_ticks = 0;
    std::atomic<bool> m_drawing{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_timerStopped{true};
    std::atomic<bool> m_timerRunning{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<long> m_placed{0};
    std::atomic<int> m_poolUsed{0};
    bool m_created = false;
    std::function<long long()> m_clock;

    // The command queue and the worker.
    std::mutex m_queueLock;
    std::deque<SCommand> m_commands;
    std::unique_ptr<CGRTBarGraphThread> m_worker;
    std::mutex m_startLock;
    std::condition_variable m_startSignal;
    bool m_workerReady = false;
};
