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
