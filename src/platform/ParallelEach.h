// Running independent pieces of work on several threads, the calling thread
// among them: each index is taken once, by whichever thread is free first.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// work(i) for every i below count on up to `threads` threads (at most one per
// index; 0 or 1 runs everything on the calling thread, in order). The work of
// two indices must touch nothing in common. After a throw no further index
// starts; the first exception is rethrown on the calling thread once every
// thread has stopped.
template <class Work>
void ParallelEach(std::size_t count, int threads, Work work) {
    const std::size_t used = std::min<std::size_t>(count, threads > 1 ? static_cast<std::size_t>(threads) : 1);
    if (used <= 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            next.store(count);
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < used; ++t) workers.emplace_back(run);
    run();
    for (std::thread& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
}

// The threads a batch of work is worth: none beyond the machine's cores or
// `most`, one for fewer than `least` items.
inline int ParallelThreadsFor(std::size_t items, std::size_t least, int most) {
    if (items < least) return 1;
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    return static_cast<int>(std::min<std::size_t>({items, cores, static_cast<std::size_t>(most)}));
}

// work(i) for every i below count on up to `threads` worker threads, and
// consume(i) on the calling thread in index order, each as soon as its work is
// done: what the work makes can be handed on and freed before the rest is
// made. No work starts more than `window` indices ahead of the next index to
// consume, so at most that many results are held at once. 0 or 1 threads run
// work(i), consume(i) on the calling thread, one index after another. After a
// throw (in work or consume) no further index starts nor is consumed; the
// first exception is rethrown on the calling thread once every worker has
// stopped.
template <class Work, class Consume>
void ParallelEachInOrder(std::size_t count, int threads, std::size_t window, Work work, Consume consume) {
    const std::size_t used = std::min<std::size_t>(count, threads > 1 ? static_cast<std::size_t>(threads) : 1);
    if (used <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
            consume(i);
        }
        return;
    }
    window = std::max<std::size_t>(window, used);
    std::mutex lock;
    std::condition_variable changed;
    std::vector<char> done(count, 0);
    std::size_t next = 0;      // the next index to work on
    std::size_t consumed = 0;  // indices below it are consumed
    bool stop = false;
    std::exception_ptr failure;
    const auto fail = [&](std::unique_lock<std::mutex>& held) {
        if (!failure) failure = std::current_exception();
        stop = true;
        held.unlock();
        changed.notify_all();
    };
    const auto run = [&] {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [&] { return stop || next >= count || next < consumed + window; });
            if (stop || next >= count) return;
            const std::size_t i = next++;
            held.unlock();
            try {
                work(i);
            } catch (...) {
                held.lock();
                fail(held);
                return;
            }
            held.lock();
            done[i] = 1;
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < used; ++t) workers.emplace_back(run);
    {
        std::unique_lock<std::mutex> held(lock);
        for (std::size_t c = 0; c < count; ++c) {
            changed.wait(held, [&] { return stop || done[c] != 0; });
            if (stop) break;
            held.unlock();
            try {
                consume(c);
            } catch (...) {
                held.lock();
                fail(held);
                break;
            }
            held.lock();
            consumed = c + 1;
            changed.notify_all();
        }
    }
    for (std::thread& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
}
