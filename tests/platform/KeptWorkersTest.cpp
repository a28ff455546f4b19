// Work on kept threads beside other callers: one thread runs on the caller;
// a batch begun while another holds the threads runs on its own thread.
// Order, window and throws: ParallelEachTest.cpp, for both kinds of thread.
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

// On one thread, or with the kept threads held by another batch, everything
// runs on the calling thread, work and consume in turn.
TEST(KeptEachInOrderTest, OneThreadRunsOnTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> steps;
    KeptEachInOrder(
        3, 1, 1,
        [&](std::size_t i) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            steps.push_back("w" + std::to_string(i));
        },
        [&](std::size_t i) { steps.push_back("c" + std::to_string(i)); });
    EXPECT_EQ(steps, (std::vector<std::string>{"w0", "c0", "w1", "c1", "w2", "c2"}));
    std::atomic<std::size_t> sum{0};
    KeptEachInOrder(100, 4, 100, [&](std::size_t i) { sum += i; }, [](std::size_t) {});
    EXPECT_EQ(sum.load(), 4950u);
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
