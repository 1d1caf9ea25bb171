#pragma once

#include "FigureSettings.h"
#include "Generator.h"

#include <QUndoCommand>

#include <functional>
#include <optional>
#include <string>

namespace kelvoran {

// True when two generators hold the same segments, points and rules (the spare rule
// included); the normalized points follow from those and are not compared.
bool SameGenerator(const Generator& a, const Generator& b);

// What an undo step gives back: the generator and the settings a document carries beside it
// (a document opened or a reset changes both), and for the steps that change which document
// this is (an open, a reset) its path, so that the name and caption come back with it.
struct GeneratorSnapshot {
    Generator generator;
    FigureSettings figure;
    std::optional<std::string> filePath;
};

// One change of the generator as an undo step: the whole generator before and after, so that
// undoing and redoing give back exactly the numbers there were.
class GeneratorStep : public QUndoCommand {
public:
    using Apply = std::function<void(const GeneratorSnapshot&)>;

    // The change has already been made when the step is recorded: the first redo, which the
    // stack calls on push, does nothing.
    GeneratorStep(const QString& text, const GeneratorSnapshot& before,
                  const GeneratorSnapshot& after, Apply apply);

    void undo() override;
    void redo() override;

private:
    GeneratorSnapshot before_;
    GeneratorSnapshot after_;
    Apply apply_;
    bool done_ = true;
};

} // namespace kelvoran
