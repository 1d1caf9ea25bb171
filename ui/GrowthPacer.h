#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QTimer;

namespace kelvoran {

// Paces the depth player's smooth growth: steps of FramesPerStep frames at FramesPerSecond,
// frame k of a step due k / FramesPerSecond seconds after the step began. Frames whose time
// passed while an earlier one was being drawn are skipped, never queued: a slow picture costs
// smoothness, never the window's answers to the user.
class GrowthPacer : public QObject {
    Q_OBJECT

public:
    static constexpr int FramesPerSecond = 24;
    static constexpr int FramesPerStep = 24; // one second from one depth to the next

    // Milliseconds from some fixed moment, never going back.
    using Clock = std::function<std::int64_t()>;

    explicit GrowthPacer(QObject* parent = nullptr);

    // Reads the time from clock instead of the system's steady clock (for tests).
    void setClock(Clock clock);
    // Beats at the frame rate while a step is under way; each beat asks takeDueFrame.
    QTimer* timer() const { return timer_; }

    // Begins a step now, its frame 0 (the picture already shown) taken as drawn.
    void startStep();
    void stop();
    bool isActive() const;

    // The frame due now (1..FramesPerStep; the last one ends the step), or 0 when the frame
    // last taken is still the current one.
    int takeDueFrame();

    // When frame k of a step falls due, in milliseconds after the step's start.
    static std::int64_t FrameTime(int frame);

private:
    QTimer* timer_;
    Clock clock_;
    std::int64_t stepStart_ = 0;
    int taken_ = 0;
};

} // namespace kelvoran
