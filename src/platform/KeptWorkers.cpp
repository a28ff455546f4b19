// The kept threads of KeptEachInOrder.
#include "platform/KeptWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Threads that run a batch's job, each once, until the batch is waited for.
class CKeptWorkers {
public:
    static CKeptWorkers& Shared() {
        static CKeptWorkers workers;
        return workers;
    }
    ~CKeptWorkers() {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    // One batch at a time holds the threads.
    std::unique_lock<std::mutex> TryHold() { return std::unique_lock<std::mutex>(m_hold, std::try_to_lock); }
    // job() on `helpers` threads; the job lives until Wait returns.
    void Start(int helpers, const std::function<void()>* job) {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            while (static_cast<int>(m_threads.size()) < helpers) m_threads.emplace_back([this] { Loop(); });
            m_job = job;
            m_wanted = helpers;
        }
        m_wake.notify_all();
    }
    // Until no thread runs the job; a thread that has not taken it yet never
    // will.
    void Wait() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_wanted = 0;
        m_idle.wait(lock, [&] { return m_running == 0; });
        m_job = nullptr;
    }

private:
    CKeptWorkers() = default;
    void Loop() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return m_quit || m_wanted > 0; });
            if (m_quit) return;
            --m_wanted;
            ++m_running;
            const std::function<void()>* job = m_job;
            lock.unlock();
            (*job)();
            lock.lock();
            if (--m_running == 0) m_idle.notify_all();
        }
    }

    std::mutex m_hold;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<std::thread> m_threads;
    const std::function<void()>* m_job = nullptr;
    int m_wanted = 0;   // threads still to take the job
    int m_running = 0;  // threads running it
    bool m_quit = false;
};

enum : unsigned char { kPending = 0, kDone = 1, kFailed = 2 };

}  // namespace

void KeptEachInOrder(std::size_t count, int threads, std::size_t window, const std::function<void(std::size_t)>& work,
                     const std::function<void(std::size_t)>& consume) {
    const std::size_t used = std::min<std::size_t>(count, threads > 1 ? static_cast<std::size_t>(threads) : 1);
    std::unique_lock<std::mutex> hold;
    if (used > 1) hold = CKeptWorkers::Shared().TryHold();
    if (used <= 1 || !hold.owns_lock()) {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
            consume(i);
        }
        return;
    }
    window = std::max(window, used);
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    std::atomic<std::size_t> next{0};           // the next index to work on
    std::atomic<std::size_t> released{window};  // indices below it may start
    std::atomic<bool> stop{false};
    const std::unique_ptr<std::atomic<unsigned char>[]> state(new std::atomic<unsigned char>[count]);
    for (std::size_t i = 0; i < count; ++i) state[i].store(kPending, std::memory_order_relaxed);
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto fail = [&] {
        {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
        stop.store(true);
        released.store(kAll);
        released.notify_all();
    };
    const auto runOne = [&](std::size_t i) {
        unsigned char outcome = kFailed;
        if (!stop.load(std::memory_order_relaxed)) {
            try {
                work(i);
                outcome = kDone;
            } catch (...) {
                fail();
            }
        }
        state[i].store(outcome, std::memory_order_release);
        state[i].notify_all();
    };
    const std::function<void()> helper = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count) return;
            for (std::size_t r = released.load(std::memory_order_acquire); i >= r;
                 r = released.load(std::memory_order_acquire))
                released.wait(r);
            runOne(i);
        }
    };
    CKeptWorkers& workers = CKeptWorkers::Shared();
    workers.Start(static_cast<int>(used) - 1, &helper);
    for (std::size_t c = 0; c < count; ++c) {
        unsigned char s;
        while ((s = state[c].load(std::memory_order_acquire)) == kPending) {
            std::size_t n = next.load();
            if (n < count && n < released.load() && next.compare_exchange_weak(n, n + 1)) {
                runOne(n);
                continue;
            }
            state[c].wait(kPending, std::memory_order_acquire);
        }
        if (s != kDone) break;
        try {
            consume(c);
        } catch (...) {
            fail();
            break;
        }
        // Only ever raised: a failure meanwhile has released every index.
        const std::size_t up = c + 1 + window;
        for (std::size_t r = released.load(); r < up;)
            if (released.compare_exchange_weak(r, up)) {
                released.notify_all();
                break;
            }
    }
    // After the last index, or a failure: the helpers stop taking work.
    stop.store(true);
    released.store(kAll);
    released.notify_all();
    workers.Wait();
    if (failure) std::rethrow_exception(failure);
}
