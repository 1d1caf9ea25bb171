#pragma once

#include "FigureSettings.h"
#include "Generator.h"

#include <optional>

namespace kelvoran {

// What the curve buffer was last expanded from: the generator, the figure and the depth. The
// expansion gives the same points, bit for bit, from the same inputs, so building again from
// them - a resize, the same depth button pressed again - can keep the buffer as it is.
class BuiltCurve {
public:
    bool holds(const Generator& g, const FigureSettings& figure, int depth) const;
    void record(const Generator& g, const FigureSettings& figure, int depth);
    // Before the buffer changes: should the build not finish, nothing is claimed for it.
    void forget() { inputs_.reset(); }

private:
    struct Inputs {
        Generator generator;
        FigureSettings figure;
        int depth = 0;
    };
    std::optional<Inputs> inputs_;
};

} // namespace kelvoran
