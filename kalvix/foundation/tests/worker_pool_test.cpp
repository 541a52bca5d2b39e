// The worker pool: every part once, on several threads when the cap allows,
// on the calling thread in order when it is 1 or when parts start parts, and
// an exception of a part after every part has run.
#include "kalvix/foundation/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace worker_pool_test {

namespace {

class ThreadCap
{
public:
    explicit ThreadCap(int threads) { CWorkerPool::SetThreadLimit(threads); }
    ~ThreadCap() { CWorkerPool::SetThreadLimit(0); }
    ThreadCap(const ThreadCap&) = delete;
    ThreadCap& operator=(const ThreadCap&) = delete;
};

} // namespace

TEST(WorkerPool, RunsEveryPartOnceWithinTheCap)
{
    struct Case {
        int cap;
        std::size_t parts;
        std::size_t mostThreads;
    };
    const Case cases[] = {{1, 50, 1}, {4, 50, 4}, {4, 2, 2}, {8, 1, 1}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cap << " threads, " << c.parts << " parts");
        ThreadCap cap(c.cap);
        std::vector<std::atomic<int>> runs(c.parts);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        CWorkerPool::Shared().ForEach(c.parts, [&](std::size_t i) {
            runs[i].fetch_add(1);
            // Long enough for the other threads to take parts too.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        for (std::size_t i = 0; i < c.parts; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "part " << i;
        EXPECT_LE(threads.size(), c.mostThreads);
        if (c.cap == 1 && c.parts > 0) {
            EXPECT_EQ(threads.size(), 1u);
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id());
        }
    }
}

TEST(WorkerPool, PartsInsidePartsShareTheThreadsAndOneThreadRunsInOrder)
{
    ThreadCap cap(4);
    std::vector<std::vector<std::atomic<int>>> inner(6);
    for (auto& parts : inner)
        parts = std::vector<std::atomic<int>>(5);
    CWorkerPool::Shared().ForEach(6, [&](std::size_t i) {
        EXPECT_TRUE(CWorkerPool::IsInsideParts());
        CWorkerPool::Shared().ForEach(5, [&](std::size_t k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            inner[i][k].fetch_add(1);
        });
        // Every inner part has run when the inner ForEach returns.
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(inner[i][k].load(), 1) << i << "/" << k;
    });
    EXPECT_FALSE(CWorkerPool::IsInsideParts());

    CWorkerPool::SetThreadLimit(1);
    std::vector<std::size_t> order;
    CWorkerPool::Shared().ForEach(4, [&](std::size_t i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(WorkerPool, ForEachCallsFromSeveralThreadsEachRunTheirParts)
{
    ThreadCap cap(4);
    std::vector<std::atomic<int>> runs(4 * 30);
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&runs, c] {
            CWorkerPool::Shared().ForEach(30, [&runs, c](std::size_t i) { runs[c * 30 + i].fetch_add(1); });
        });
    for (std::thread& caller : callers)
        caller.join();
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].load(), 1) << i;
}

TEST(WorkerPool, TheLowestPartsExceptionComesOutOnceEveryPartRan)
{
    ThreadCap cap(4);
    std::atomic<int> ran{0};
    try {
        CWorkerPool::Shared().ForEach(20, [&](std::size_t i) {
            ran.fetch_add(1);
            if (i == 7 || i == 13)
                throw std::runtime_error("part " + std::to_string(i));
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "part 7");
    }
    EXPECT_EQ(ran.load(), 20);
    // The pool goes on working afterwards.
    std::atomic<int> after{0};
    CWorkerPool::Shared().ForEach(10, [&](std::size_t) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 10);
}

// Analyses side by side, each sharing out its probes: the threads take one
// another's probes, and what a probe throws comes out of the ForEach of its
// own analysis (the lowest probe's), never out of the analysis whose thread
// happened to run it. Probes of uneven length, some with parts of their own.
TEST(WorkerPool, PartsTakenFromOtherCallsKeepTheirExceptionsAndRunOnce)
{
    ThreadCap cap(4);
    constexpr std::size_t kAnalyses = 7;
    constexpr std::size_t kProbes = 12;
    std::vector<std::atomic<int>> runs(kAnalyses * kProbes * 3);
    std::vector<std::string> caught(kAnalyses);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    CWorkerPool::Shared().ForEach(kAnalyses, [&](std::size_t a) {
        try {
            CWorkerPool::Shared().ForEach(kProbes, [&](std::size_t p) {
                const std::size_t slot = (a * kProbes + p) * 3;
                runs[slot].fetch_add(1);
                // The longer analyses first, as the results set starts them.
                std::this_thread::sleep_for(std::chrono::microseconds(200 * (kAnalyses - a)));
                if (p % 4 == 1)
                    CWorkerPool::Shared().ForEach(2, [&](std::size_t k) { runs[slot + 1 + k].fetch_add(1); });
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                if (a % 2 == 1 && (p == 9 || p == 3 + a))
                    throw std::runtime_error(std::to_string(a) + "/" + std::to_string(p));
            });
        } catch (const std::runtime_error& error) {
            caught[a] = error.what();
        }
    });
    for (std::size_t a = 0; a < kAnalyses; ++a) {
        SCOPED_TRACE(a);
        for (std::size_t p = 0; p < kProbes; ++p) {
            const std::size_t slot = (a * kProbes + p) * 3;
            EXPECT_EQ(runs[slot].load(), 1) << p;
            EXPECT_EQ(runs[slot + 1].load(), p % 4 == 1 ? 1 : 0) << p;
            EXPECT_EQ(runs[slot + 2].load(), p % 4 == 1 ? 1 : 0) << p;
        }
        const std::string wanted =
            a % 2 == 1 ? std::to_string(a) + "/" + std::to_string(std::min<std::size_t>(9, 3 + a)) : "";
        EXPECT_EQ(caught[a], wanted);
    }
    EXPECT_GT(threads.size(), 1u);
    EXPECT_LE(threads.size(), 4u);
}

// Tasks in step, as the analyses of a large run on one thread: each task's
// own steps in the tasks' order, one thread at a time; the parts of the
// ForEach calls they wait in index by index across them; a task without
// parts, one with two ForEach calls and one with more parts than the others;
// what a task prepared seen by its parts and what they wrote by the task; a
// part's exception out of its own task's ForEach, a task's out of RunInStep
// after every task finished; parts inside parts on the thread running them.
TEST(WorkerPool, TasksInStepTakeTheirPartsIndexByIndexOneThreadAtATime)
{
    ThreadCap cap(1);
    std::vector<std::string> events;
    std::atomic<int> running{0};
    int mostRunning = 0;
    std::set<std::thread::id> partThreads;
    auto note = [&](const std::string& event) {
        const int now = running.fetch_add(1) + 1;
        mostRunning = std::max(mostRunning, now);
        events.push_back(event);
        running.fetch_sub(1);
    };
    std::vector<int> sums(5, 0);
    std::string caught;
    const std::vector<std::size_t> parts = {2, 3, 0, 2, 2};
    try {
        CWorkerPool::Shared().RunInStep(5, [&](std::size_t t) {
            const std::string name = "t" + std::to_string(t);
            note(name + " begins");
            if (parts[t] == 0) {
                note(name + " ends");
                return;
            }
            std::vector<int> prepared(parts[t]);
            for (std::size_t k = 0; k < prepared.size(); ++k)
                prepared[k] = static_cast<int>(10 * t + k);
            std::vector<int> written(parts[t], 0);
            try {
                CWorkerPool::Shared().ForEach(parts[t], [&](std::size_t k) {
                    note(name + "." + std::to_string(k));
                    partThreads.insert(std::this_thread::get_id());
                    int inner = 0;
                    CWorkerPool::Shared().ForEach(3, [&](std::size_t j) { inner += static_cast<int>(j); });
                    written[k] = prepared[k] + inner;
                    if (t == 3 && k == 0)
                        throw std::runtime_error("part of t3");
                });
            } catch (const std::runtime_error& error) {
                caught = error.what();
            }
            for (int value : written)
                sums[t] += value;
            note(name + " between");
            if (t == 0)
                CWorkerPool::Shared().ForEach(1, [&](std::size_t) { note("t0 again"); });
            if (t == 4)
                throw std::runtime_error("t4 itself");
            note(name + " ends");
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "t4 itself");
    }
    const std::vector<std::string> expected = {
        "t0 begins", "t1 begins", "t2 begins", "t2 ends", "t3 begins", "t4 begins",
        "t0.0", "t1.0", "t3.0", "t4.0", "t0.1", "t1.1", "t3.1", "t4.1", "t1.2",
        "t0 between", "t1 between", "t1 ends", "t3 between", "t3 ends", "t4 between",
        "t0 again", "t0 ends"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(mostRunning, 1);
    EXPECT_EQ(partThreads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(caught, "part of t3");
    // Each part wrote its prepared value and the inner parts' 0 + 1 + 2.
    EXPECT_EQ(sums, (std::vector<int>{0 + 1 + 6, 10 + 11 + 12 + 9, 0, 30 + 31 + 6, 40 + 41 + 6}));
}

namespace {

// Keeps the calling thread busy for ms milliseconds.
void Spin(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
    }
}

void WaitFor(const std::atomic<bool>& flag)
{
    while (!flag.load())
        std::this_thread::yield();
}

// What the parts noted, in the order they noted it, from any thread.
class CEvents
{
public:
    void Note(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    std::size_t Count() const { return m_events.size(); }
    const std::string& operator[](std::ptrdiff_t i) const { return m_events[static_cast<std::size_t>(i)]; }
    // Where the event is (Count() when nothing noted it).
    std::ptrdiff_t At(const std::string& event) const
    {
        return std::find(m_events.begin(), m_events.end(), event) - m_events.begin();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

} // namespace

// A thread whose own parts are done does not wait idle for the parts others
// took: it helps with the parts of the ForEach calls inside them. On two
// threads, the part on the calling thread ends as soon as the other one has
// started; the other's inner parts then run on both.
TEST(WorkerPool, AThreadWithItsOwnPartsDoneHelpsWithThePartsInsideOthers)
{
    ThreadCap cap(2);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> otherStarted{false};
    std::atomic<bool> claimed{false};
    std::atomic<int> innerOnCaller{0};
    std::atomic<int> inner{0};
    // The caller's part, and a part the other thread takes while it works
    // on its inner parts (any thread may take any part), only wait for the
    // inner parts to begin: one ForEach of inner parts in all.
    CWorkerPool::Shared().ForEach(2, [&](std::size_t) {
        if (std::this_thread::get_id() == caller || claimed.exchange(true)) {
            WaitFor(otherStarted);
            return;
        }
        otherStarted = true;
        CWorkerPool::Shared().ForEach(8, [&](std::size_t) {
            inner.fetch_add(1);
            if (std::this_thread::get_id() == caller)
                innerOnCaller.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    });
    EXPECT_EQ(inner.load(), 8);
    EXPECT_GT(innerOnCaller.load(), 0);
}

// The first part is the one the others wait for (the results set gives its
// longest analysis first): a thread done with a later part takes the first
// part's inner parts before it starts the next part.
TEST(WorkerPool, TheFirstPartsInnerPartsGoBeforeTheNextPart)
{
    ThreadCap cap(2);
    CEvents events;
    // The second part ends once the first part's inner parts have begun.
    std::atomic<bool> innerStarted{false};
    CWorkerPool::Shared().ForEach(3, [&](std::size_t i) {
        events.Note("part " + std::to_string(i));
        if (i == 1)
            WaitFor(innerStarted);
        if (i != 0)
            return;
        CWorkerPool::Shared().ForEach(4, [&](std::size_t k) {
            events.Note("inner " + std::to_string(k));
            innerStarted = true;
            // Long enough that a thread taking the last inner part notes it
            // before the other, done with its own, comes to the next part.
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        });
    });
    ASSERT_EQ(events.Count(), 7u);
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(events.At("inner " + std::to_string(k)), events.At("part 2")) << k;
}

// So do the inner parts of a later part that started before them: a thread
// comes to the first part's inner parts as soon as the inner part it runs
// is done, and goes back to its own once every one of them has begun.
TEST(WorkerPool, TheFirstPartsInnerPartsGoBeforeTheInnerPartsOfTheOthers)
{
    ThreadCap cap(2);
    CEvents events;
    std::atomic<bool> laterStarted{false};
    CWorkerPool::Shared().ForEach(2, [&](std::size_t i) {
        if (i == 1) {
            CWorkerPool::Shared().ForEach(8, [&](std::size_t k) {
                events.Note("later " + std::to_string(k));
                laterStarted = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
            return;
        }
        // The first part's inner parts come while the later part's run.
        WaitFor(laterStarted);
        CWorkerPool::Shared().ForEach(4, [&](std::size_t k) {
            events.Note("first " + std::to_string(k));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    });
    ASSERT_EQ(events.Count(), 12u);
    // Between the first of the first part's inner parts and the last, none
    // of the later part's begins (on one thread the later part's, the other
    // busy with the first part's, would begin every 5 ms).
    for (auto k = events.At("first 0"); k < events.At("first 3"); ++k)
        EXPECT_EQ(events[k].rfind("first ", 0), 0u) << events[k];
}

// The thread time of each part, on every thread: its inner parts that other
// threads ran included, the time a thread waited for another's part not.
TEST(WorkerPool, EachPartsThreadTimeTakesInItsInnerPartsOnEveryThread)
{
    std::vector<double> partMs;
    {
        ThreadCap cap(3);
        CWorkerPool::Shared().ForEach(
            2,
            [](std::size_t i) {
                if (i == 0)
                    CWorkerPool::Shared().ForEach(6, [](std::size_t) { Spin(8); });
                else
                    Spin(5);
            },
            &partMs);
        ASSERT_EQ(partMs.size(), 2u);
        EXPECT_GE(partMs[0], 6 * 8.0);
        EXPECT_GE(partMs[1], 5.0);
    }
    {
        // Of the first part's two inner parts the one on its own thread
        // ends once the other thread has started the second, which spins:
        // the first part's thread then waits for it, which is no time of
        // the part's.
        ThreadCap cap(2);
        std::atomic<bool> spinning{false};
        // How long the part on its own thread waited for the other to start
        // (on a loaded machine, a while): part of the part's own time.
        std::atomic<long long> waitedUs{0};
        CWorkerPool::Shared().ForEach(
            2,
            [&](std::size_t i) {
                if (i != 0)
                    return;
                const std::thread::id own = std::this_thread::get_id();
                CWorkerPool::Shared().ForEach(2, [&](std::size_t) {
                    if (std::this_thread::get_id() == own) {
                        const auto from = std::chrono::steady_clock::now();
                        WaitFor(spinning);
                        waitedUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                       std::chrono::steady_clock::now() - from)
                                       .count();
                        return;
                    }
                    spinning = true;
                    Spin(20);
                });
            },
            &partMs);
        ASSERT_EQ(partMs.size(), 2u);
        EXPECT_GE(partMs[0], 20.0);
        // Counting the wait for the spinning part would add its 20 ms.
        EXPECT_LT(partMs[0], static_cast<double>(waitedUs.load()) / 1000.0 + 32.0);
    }
    // On one thread, each part's own time.
    ThreadCap cap(1);
    CWorkerPool::Shared().ForEach(2, [](std::size_t i) { Spin(i == 0 ? 3 : 6); }, &partMs);
    ASSERT_EQ(partMs.size(), 2u);
    EXPECT_GE(partMs[0], 3.0);
    EXPECT_GE(partMs[1], 6.0);
}

// Threads asleep since the last calculation all wake for the next one,
// whoever wakes them: each part here waits until every thread of the cap
// runs a part at once (or gives up after a long while).
TEST(WorkerPool, ThreadsAsleepAllWakeForTheNextForEach)
{
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        ThreadCap cap(threads);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            // Long past the while an idle thread looks out for work.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            std::atomic<int> running{0};
            std::atomic<int> met{0};
            std::mutex mutex;
            std::set<std::thread::id> ids;
            CWorkerPool::Shared().ForEach(static_cast<std::size_t>(threads), [&](std::size_t) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    ids.insert(std::this_thread::get_id());
                }
                running.fetch_add(1);
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (running.load() < threads && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::yield();
                if (running.load() >= threads)
                    met.fetch_add(1);
            });
            EXPECT_EQ(met.load(), threads);
            EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads));
        }
    }
}

TEST(WorkerPool, TheCapDefaultsToTheCoresAndGoesBackToThem)
{
    EXPECT_GE(CWorkerPool::GetAvailableCores(), 1);
    CWorkerPool::SetThreadLimit(3);
    EXPECT_EQ(CWorkerPool::GetThreadLimit(), 3);
    EXPECT_EQ(CWorkerPool::Shared().GetThreadsFor(2), 2);
    EXPECT_EQ(CWorkerPool::Shared().GetThreadsFor(0), 1);
    CWorkerPool::SetThreadLimit(0);
    EXPECT_GE(CWorkerPool::GetThreadLimit(), 1);
}

} // namespace worker_pool_test
