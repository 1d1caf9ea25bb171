#include "PictureRefiner.h"

#include <new>
#include <system_error>
#include <utility>

namespace kelvoran {

PictureRefiner::~PictureRefiner() {
    Cancel();
}

void PictureRefiner::Cancel() {
    ++ticket_; // whatever the stopped one delivered before is stale now
    cancel_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::uint64_t PictureRefiner::Start(DetailRefinement refinement, Deliver deliver) {
    Cancel();
    cancel_.store(false, std::memory_order_relaxed);
    const std::uint64_t ticket = ++ticket_;
    try {
        worker_ = std::thread(
            [this, refinement = std::move(refinement), deliver = std::move(deliver), ticket] {
                const std::vector<long double> steps = refinement.Steps();
                SettledPixels settled; // from each step to the next
                for (std::size_t i = 0; i < steps.size(); ++i) {
                    QImage image;
                    try {
                        image = RefineDetailImage(refinement, steps[i], &cancel_, &settled);
                    } catch (const std::bad_alloc&) {
                        return; // no memory for the cells of a huge image: the picture stays
                    }
                    if (image.isNull() || cancel_.load(std::memory_order_relaxed)) {
                        return;
                    }
                    deliver(image, i + 1 == steps.size(), ticket);
                }
            });
    } catch (const std::system_error&) {
        // No thread to be had: the budgeted picture stays.
    }
    return ticket;
}

} // namespace kelvoran
