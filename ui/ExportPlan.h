#pragma once

#include "ExportChoices.h"
#include "RenderOptions.h"
#include "ViewTransform.h"

#include <QString>

#include <string>
#include <vector>

namespace kelvoran {

// What the window contributes to an export: the document it holds (as its save would write
// it) and what it shows of it.
struct ExportSession {
    std::string documentText;
    int depth = 0;
    ViewState view;
    int imageWidth = 0; // the curve image the view belongs to
    int imageHeight = 0;
    long double magnification = 1; // against the reset view of that image
    bool fitToImage = false;
    bool detail = false;
    bool faintPrevious = false;
};

// The render job an export runs: the options of kelvoran-render, the same command line as
// text (without the document, which the job takes from memory), or why the choices cannot be
// exported.
struct ExportPlan {
    RenderOptions options;
    std::vector<std::string> arguments;
    QString error;  // empty when the plan is good
    QString detail; // the particulars of the error, where there are any
    // A job of several steps (a range, a poster, an animation) that shows its progress.
    bool showsProgress = false;

    bool ok() const { return error.isEmpty(); }
};

// The millimetres' pixels at a resolution, rounded; at least 1.
int PixelsForMillimetres(double mm, int dpi);

// Turns the dialog's choices and the session into the job kelvoran-render would run for the
// same files: the same options give the same bytes.
ExportPlan PlanExport(const ExportChoices& choices, const ExportSession& session);

} // namespace kelvoran
