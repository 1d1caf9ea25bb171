#pragma once

#include <cstdint>

namespace kelvoran::testgen {

// A fixed-seed generator of numbers in [0, 1), the same on every platform.
class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
    long double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<long double>(state_ >> 11) / 9007199254740992.0L;
    }
    int Below(int n) { return static_cast<int>(Next() * n); }

private:
    std::uint64_t state_;
};

} // namespace kelvoran::testgen
