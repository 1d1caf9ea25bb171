#pragma once

#include <atomic>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kelvoran {

// How long a thread of a parallel step keeps asking before it goes to sleep, when it waits for
// another one: the phases of a step end within a fraction of a millisecond of each other, and a
// thread put to sleep takes up to that long to be woken again (longer on a virtual machine),
// so spinning this long costs a processor that would stand idle, while sleeping would cost the
// step that time on its way to the screen.
inline constexpr std::chrono::microseconds BriefSpinLimit{500};

inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Spins until ready() holds or BriefSpinLimit has passed; whether it holds.
template <class Ready> bool SpinBriefly(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + BriefSpinLimit;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) {
                return true;
            }
            SpinPause();
        }
        if (std::chrono::steady_clock::now() >= until) {
            return ready();
        }
    }
}

// Waits until the value is no longer `old`: briefly spinning, then asleep.
template <class T> void WaitWhileEqual(const std::atomic<T>& value, T old) {
    if (SpinBriefly([&] { return value.load(std::memory_order_acquire) != old; })) {
        return;
    }
    while (value.load(std::memory_order_acquire) == old) {
        value.wait(old, std::memory_order_acquire);
    }
}

// The meeting point of the threads of a step after each phase: none goes on before all have
// arrived. Waiting spins briefly before it sleeps (BriefSpinLimit).
class PhaseBarrier {
public:
    explicit PhaseBarrier(int count) : count_(count) {}

    void arriveAndWait() {
        const unsigned generation = generation_.load(std::memory_order_acquire);
        if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) {
            arrived_.store(0, std::memory_order_relaxed);
            generation_.store(generation + 1, std::memory_order_release);
            generation_.notify_all();
            return;
        }
        WaitWhileEqual(generation_, generation);
    }

private:
    const int count_;
    std::atomic<int> arrived_{0};
    std::atomic<unsigned> generation_{0};
};

} // namespace kelvoran
