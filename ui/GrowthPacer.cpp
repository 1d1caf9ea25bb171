#include "GrowthPacer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace kelvoran {

GrowthPacer::GrowthPacer(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    // A beat a little faster than the frames, so that no frame waits a whole beat late.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(1000 / FramesPerSecond / 2);
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    clock_ = [steady] { return static_cast<std::int64_t>(steady->elapsed()); };
}

void GrowthPacer::setClock(Clock clock) {
    clock_ = std::move(clock);
}

void GrowthPacer::startStep() {
    stepStart_ = clock_();
    taken_ = 0;
    timer_->start();
}

void GrowthPacer::stop() {
    timer_->stop();
    taken_ = 0;
}

bool GrowthPacer::isActive() const {
    return timer_->isActive();
}

int GrowthPacer::takeDueFrame() {
    const std::int64_t elapsed = std::max<std::int64_t>(0, clock_() - stepStart_);
    const int due =
        static_cast<int>(std::min<std::int64_t>(FramesPerStep, elapsed * FramesPerSecond / 1000));
    if (due <= taken_) {
        return 0;
    }
    taken_ = due;
    return due;
}

std::int64_t GrowthPacer::FrameTime(int frame) {
    // Rounded up, so that the frame is due at exactly this time.
    return (static_cast<std::int64_t>(frame) * 1000 + FramesPerSecond - 1) / FramesPerSecond;
}

} // namespace kelvoran
