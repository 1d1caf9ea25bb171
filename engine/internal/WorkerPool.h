#pragma once

#include <functional>
#include <vector>

namespace kelvoran {

struct PoolHelper;

// Helpers borrowed from the engine's pool of persistent threads for one job. The pool's threads
// are started the first time they are needed and kept for the rest of the run: starting a
// thread for every step cost up to milliseconds under load.
//
// Borrowing never waits: a helper that is busy - with another thread's job, or with the very
// job that asks (a step started from inside one of its parts) - is not free, and when fewer
// than the wanted helpers are free (or can be started) none are borrowed and the caller does
// the work itself. So no caller ever waits for the pool and no job can deadlock on it.
class BorrowedHelpers {
public:
    // Borrows `wanted` helpers, all or none, and starts task(1) .. task(wanted) on them.
    BorrowedHelpers(int wanted, std::function<void(int helper)> task);
    // Waits until every borrowed helper has finished its task, then gives them back.
    ~BorrowedHelpers();
    BorrowedHelpers(const BorrowedHelpers&) = delete;
    BorrowedHelpers& operator=(const BorrowedHelpers&) = delete;

    // How many were borrowed: wanted or 0.
    int count() const { return static_cast<int>(helpers_.size()); }

    // The most helpers the pool keeps: one for each processor but the caller's, up to three.
    static int PoolSize();

private:
    std::function<void(int)> task_;
    std::vector<PoolHelper*> helpers_;
};

} // namespace kelvoran
