// Work on kept threads, handed on in order: every result is consumed once,
// in index order, with no more than the window in flight; a throw on either
// side stops the batch and reaches the caller and leaves the threads for the
// next batch; a batch begun while another holds the threads runs on its own
// thread.
#include "platform/KeptWorkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(KeptEachInOrderTest, ConsumesInOrderWithinTheWindow) {
    struct CCase {
        std::size_t count;
        int threads;
        std::size_t window;
    };
    // Twice over: the second round finds the threads kept from the first.
    for (int round = 0; round < 2; ++round)
        for (const CCase c : {CCase{0, 4, 8}, CCase{1, 4, 8}, CCase{50, 1, 1}, CCase{200, 3, 3}, CCase{200, 8, 16},
                              CCase{7, 16, 2}, CCase{300, 6, 1}}) {
            SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.threads) + " " + std::to_string(c.window));
            std::vector<std::string> results(c.count);
            std::vector<std::size_t> order;
            std::atomic<std::size_t> inFlight{0}, most{0};
            std::atomic<int> onCaller{0};
            const std::thread::id caller = std::this_thread::get_id();
            KeptEachInOrder(
                c.count, c.threads, c.window,
                [&](std::size_t i) {
                    const std::size_t now = ++inFlight;
                    for (std::size_t seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                    }
                    if (std::this_thread::get_id() == caller) ++onCaller;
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
            // threads, when the window is smaller) and what the caller
            // itself may have taken on past it.
            EXPECT_LE(most.load(), std::max<std::size_t>(c.window, static_cast<std::size_t>(std::max(c.threads, 1))) + 1);
            if (c.threads <= 1) {
                EXPECT_EQ(onCaller.load(), static_cast<int>(c.count));
            }
        }
}

TEST(KeptEachInOrderTest, AThrowStopsTheBatchAndLeavesTheThreadsForTheNext) {
    for (const bool inWork : {true, false}) {
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::to_string(inWork) + " " + std::to_string(threads));
            std::atomic<std::size_t> worked{0};
            std::vector<std::size_t> consumed;
            EXPECT_THROW(KeptEachInOrder(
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
            ASSERT_LE(consumed.size(), 20u);
            for (std::size_t i = 0; i < consumed.size(); ++i) {
                EXPECT_EQ(consumed[i], i);
            }
            EXPECT_LT(worked.load(), 40u);
            // The next batch runs whole.
            std::atomic<std::size_t> sum{0};
            KeptEach(100, threads, [&](std::size_t i) { sum += i; });
            EXPECT_EQ(sum.load(), 4950u);
        }
    }
}

// A batch begun on another thread while one holds the threads is not kept
// waiting for them: it runs on its own thread, and both finish whole.
TEST(KeptEachInOrderTest, ABatchBesideAnotherRunsOnItsOwnThread) {
    std::atomic<bool> besideDone{false};
    std::vector<std::size_t> consumed, besideConsumed;
    std::atomic<int> besideElsewhere{0};
    std::thread beside;
    KeptEachInOrder(
        50, 4, 8,
        [&](std::size_t i) {
            if (i != 0) return;
            beside = std::thread([&] {
                const std::thread::id own = std::this_thread::get_id();
                KeptEachInOrder(
                    30, 4, 8,
                    [&](std::size_t) {
                        if (std::this_thread::get_id() != own) ++besideElsewhere;
                    },
                    [&](std::size_t k) { besideConsumed.push_back(k); });
                besideDone = true;
            });
            // Index 0 holds this batch until the other one has ended.
            for (int k = 0; k < 100000 && !besideDone; ++k) std::this_thread::sleep_for(std::chrono::microseconds(100));
        },
        [&](std::size_t i) { consumed.push_back(i); });
    beside.join();
    EXPECT_TRUE(besideDone.load());
    EXPECT_EQ(besideElsewhere.load(), 0);
    ASSERT_EQ(besideConsumed.size(), 30u);
    ASSERT_EQ(consumed.size(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(consumed[i], i);
        if (i < 30) {
            EXPECT_EQ(besideConsumed[i], i);
        }
    }
}

}  // namespace
