#pragma once

#include "Generator.h"

#include <QUndoCommand>

#include <functional>

namespace kelvoran {

// True when two generators hold the same segments, points and rules (the spare rule
// included); the normalized points follow from those and are not compared.
bool SameGenerator(const Generator& a, const Generator& b);

// One change of the generator as an undo step: the whole generator before and after, so that
// undoing and redoing give back exactly the numbers there were.
class GeneratorStep : public QUndoCommand {
public:
    using Apply = std::function<void(const Generator&)>;

    // The change has already been made when the step is recorded: the first redo, which the
    // stack calls on push, does nothing.
    GeneratorStep(const QString& text, const Generator& before, const Generator& after,
                  Apply apply);

    void undo() override;
    void redo() override;

private:
    Generator before_;
    Generator after_;
    Apply apply_;
    bool done_ = true;
};

} // namespace kelvoran
