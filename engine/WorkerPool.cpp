#include "WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace kelvoran {

// One persistent thread: it sleeps until it is given a task, runs it, says so and sleeps again.
struct PoolHelper {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    const std::function<void(int)>* task = nullptr; // set while it has one to run
    int number = 0;
    bool busy = false; // borrowed; guarded by the pool's mutex
    bool running = false;

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return running; });
            const std::function<void(int)>* job = task;
            const int part = number;
            lock.unlock();
            (*job)(part);
            lock.lock();
            running = false;
            task = nullptr;
            finished.notify_one();
        }
    }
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
        PoolHelper* h = helpers_[i];
        std::lock_guard lock(h->mutex);
        h->task = &task_;
        h->number = static_cast<int>(i) + 1;
        h->running = true;
        h->wake.notify_one();
    }
}

BorrowedHelpers::~BorrowedHelpers() {
    for (PoolHelper* h : helpers_) {
        std::unique_lock lock(h->mutex);
        h->finished.wait(lock, [&] { return !h->running; });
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
