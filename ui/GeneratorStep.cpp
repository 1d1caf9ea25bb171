/*
 * Compares generators exactly and records each generator change as an undo step. The step holds
 * whole snapshots and hands one to its apply callback. done_ starts true, so the stack's redo on
 * push is skipped.
 */
#include "GeneratorStep.h"

#include <utility>

namespace kelvoran {

namespace {

// Exact equality with no tolerance; even a tiny move counts as a change.
bool SamePoint(TPointE a, TPointE b) {
    // Compared as numbers: a drag that comes back to where it began adds no step.
    return a.x == b.x && a.y == b.y;
}

} // namespace

bool SameGenerator(const Generator& a, const Generator& b) {
    if (a.GenNo != b.GenNo) {
        return false;
    }
    for (int i = 0; i <= a.GenNo; ++i) {
        if (!SamePoint(a.GenPoints[i], b.GenPoints[i])) {
            return false;
        }
    }
    // Rules run from 1 through GenNo + 1, one more than the points' last index.
    for (int k = 1; k <= a.GenNo + 1; ++k) {
        if (!(a.LineAttr[k] == b.LineAttr[k])) {
            return false;
        }
    }
    return true;
}

GeneratorStep::GeneratorStep(const QString& text, const GeneratorSnapshot& before,
                             const GeneratorSnapshot& after, Apply apply)
    : QUndoCommand(text), before_(before), after_(after), apply_(std::move(apply)) {}

void GeneratorStep::undo() {
    // Clearing done_ lets the next redo apply after_ again.
    done_ = false;
    apply_(before_);
}

void GeneratorStep::redo() {
    if (done_) {
        return;
    }
    done_ = true;
    apply_(after_);
}

} // namespace kelvoran
