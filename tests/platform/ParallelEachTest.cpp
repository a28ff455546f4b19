// Ordered hand-on of work done on several threads, on threads started for
// the run and on kept ones: every result is consumed once, in index order,
// with no more than the window in flight, and a throw on either side stops
// the run and reaches the caller.
#include "platform/KeptWorkers.h"
#include "platform/ParallelEach.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Work = std::function<void(std::size_t)>;
struct CRunner {
    const char* name;
    void (*run)(std::size_t count, int threads, std::size_t window, const Work& work, const Work& consume);
};
// Each twice: the second round of the kept threads finds them kept.
const CRunner kRunners[] = {
    {"started",
     [](std::size_t n, int t, std::size_t w, const Work& a, const Work& b) { ParallelEachInOrder(n, t, w, a, b); }},
    {"kept", KeptEachInOrder},
    {"kept again", KeptEachInOrder},
};

TEST(ParallelEachInOrderTest, ConsumesInOrderWithinTheWindow) {
    for (const CRunner& runner : kRunners) {
        SCOPED_TRACE(runner.name);
        struct CCase {
            std::size_t count;
            int threads;
            std::size_t window;
        };
        for (const CCase c :
             {CCase{0, 4, 8}, CCase{1, 4, 8}, CCase{50, 1, 1}, CCase{200, 3, 3}, CCase{200, 8, 16}, CCase{7, 16, 2}}) {
            SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.threads) + " " + std::to_string(c.window));
            std::vector<std::string> results(c.count);
            std::vector<std::size_t> order;
            std::atomic<std::size_t> inFlight{0}, most{0};
            runner.run(
                c.count, c.threads, c.window,
                [&](std::size_t i) {
                    const std::size_t now = ++inFlight;
                    for (std::size_t seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                    }
                    // Uneven work, so that later indices often finish first.
                    if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                    results[i] = std::to_string(i);
                },
                [&](std::size_t i) {
                    EXPECT_EQ(results[i], std::to_string(i));
                    results[i].clear();
                    order.push_back(i);
                    --inFlight;
                });
            ASSERT_EQ(order.size(), c.count);
            for (std::size_t i = 0; i < order.size(); ++i) {
                EXPECT_EQ(order[i], i);
            }
            // Made but not yet consumed: never more than the window (or the
            // threads, when the window is smaller).
            EXPECT_LE(most.load(), std::max<std::size_t>(c.window, static_cast<std::size_t>(std::max(c.threads, 1))));
        }
    }
}

TEST(ParallelEachInOrderTest, AThrowStopsTheRun) {
    for (const CRunner& runner : kRunners) {
        SCOPED_TRACE(runner.name);
        for (const bool inWork : {true, false}) {
            for (const int threads : {1, 4}) {
                SCOPED_TRACE(std::to_string(inWork) + " " + std::to_string(threads));
                std::atomic<std::size_t> worked{0};
                std::vector<std::size_t> consumed;
                EXPECT_THROW(runner.run(
                                 1000, threads, 8,
                                 [&](std::size_t i) {
                                     ++worked;
                                     if (inWork && i == 20) throw std::runtime_error("work");
                                 },
                                 [&](std::size_t i) {
                                     if (!inWork && i == 20) throw std::runtime_error("consume");
                                     consumed.push_back(i);
                                 }),
                             std::runtime_error);
                // Nothing past the failure is consumed, and the window keeps the
                // workers from running on to the end.
                ASSERT_LE(consumed.size(), 20u);
                for (std::size_t i = 0; i < consumed.size(); ++i) {
                    EXPECT_EQ(consumed[i], i);
                }
                EXPECT_LT(worked.load(), 40u);
            }
        }
    }
}

}  // namespace
