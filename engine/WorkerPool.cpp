#include "WorkerPool.h"

#include "BriefSpin.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace kelvoran {

// One persistent thread: it waits until it is given a task, runs it, says so and waits again.
// Waiting spins briefly before it sleeps (BriefSpinLimit), so the steps of one picture, which
// follow each other within a fraction of a millisecond, find it awake.
struct PoolHelper {
    std::atomic<unsigned> given{0};                 // tasks given so far
    std::atomic<unsigned> running{0};               // 1 from a task's giving until it is done
    const std::function<void(int)>* task = nullptr; // the last task given
    int number = 0;
    bool busy = false; // borrowed; guarded by the pool's mutex

    void Loop() {
        unsigned done = 0;
        for (;;) {
            WaitWhileEqual(given, done);
            done = given.load(std::memory_order_acquire);
            (*task)(number);
            running.store(0, std::memory_order_release);
            running.notify_one();
        }
    }

    void Give(const std::function<void(int)>* job, int part) {
        task = job;
        number = part;
        running.store(1, std::memory_order_relaxed);
        given.fetch_add(1, std::memory_order_release);
        given.notify_one();
    }

    void WaitUntilDone() const { WaitWhileEqual(running, 1u); }
};

namespace {

// The helpers of this process. Never destroyed: its threads sleep until the process ends.
struct Pool {
    std::mutex mutex;
    std::vector<PoolHelper*> helpers; // started so far
};

Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// A new helper with its thread started, or null when no thread can be started.
PoolHelper* StartHelper() {
    auto* helper = new PoolHelper;
    try {
        std::thread(&PoolHelper::Loop, helper).detach();
    } catch (const std::system_error&) {
        delete helper;
        return nullptr;
    }
    return helper;
}

} // namespace

int BorrowedHelpers::PoolSize() {
    static const int size =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3);
    return size;
}

BorrowedHelpers::BorrowedHelpers(int wanted, std::function<void(int)> task)
    : task_(std::move(task)) {
    if (wanted <= 0 || wanted > PoolSize()) {
        return;
    }
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        for (PoolHelper* h : pool.helpers) {
            if (!h->busy && static_cast<int>(helpers_.size()) < wanted) {
                helpers_.push_back(h);
            }
        }
        while (static_cast<int>(helpers_.size()) < wanted &&
               static_cast<int>(pool.helpers.size()) < PoolSize()) {
            PoolHelper* h = StartHelper();
            if (h == nullptr) {
                break;
            }
            pool.helpers.push_back(h);
            helpers_.push_back(h);
        }
        if (static_cast<int>(helpers_.size()) < wanted) {
            helpers_.clear(); // all or none
            return;
        }
        for (PoolHelper* h : helpers_) {
            h->busy = true;
        }
    }
    for (std::size_t i = 0; i < helpers_.size(); ++i) {
        helpers_[i]->Give(&task_, static_cast<int>(i) + 1);
    }
}

BorrowedHelpers::~BorrowedHelpers() {
    for (const PoolHelper* h : helpers_) {
        h->WaitUntilDone();
    }
    if (helpers_.empty()) {
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    for (PoolHelper* h : helpers_) {
        h->busy = false;
    }
}

} // namespace kelvoran
