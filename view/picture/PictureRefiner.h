#pragma once

#include "DetailRefinement.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace kelvoran {

// Refines detail pictures on one background thread, one at a time (it borrows a helper of the
// engine's pool for the second core when one is free): a new refinement, or a cancel, stops the
// one under way at its next look at the flag (every few thousand points). Each step starts from
// the pixels the step before settled.
class PictureRefiner {
public:
    // Called on the worker thread with each step's image, coarse to fine, and the ticket of the
    // refinement it belongs to; the last step is the sharp picture.
    using Deliver = std::function<void(const QImage& image, bool last, std::uint64_t ticket)>;

    PictureRefiner() = default;
    PictureRefiner(const PictureRefiner&) = delete;
    PictureRefiner& operator=(const PictureRefiner&) = delete;
    ~PictureRefiner();

    // Stops any refinement under way and starts this one; returns its ticket.
    std::uint64_t Start(DetailRefinement refinement, Deliver deliver);
    // Stops any refinement under way; what it delivers from now on carries a stale ticket.
    void Cancel();
    // The ticket of the refinement last started.
    std::uint64_t ticket() const { return ticket_; }

private:
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::uint64_t ticket_ = 0;
};

} // namespace kelvoran
