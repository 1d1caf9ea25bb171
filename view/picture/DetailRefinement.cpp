/*
 * Works out the chord sizes a budgeted detail picture is refined through, and draws the image for
 * one such size. Each step hands the pixels it settled to the next, finer one, so the finer walk
 * covers little more than the edges of what the curve fills. When a step finds no settled pixels
 * of its image's size, it first walks the coarser steps itself, unseen.
 */
#include "DetailRefinement.h"

#include "Colors.h"
#include "StreamedPicture.h"

#include <utility>

namespace kelvoran {

std::vector<long double> DetailRefinement::Steps() const {
    std::vector<long double> steps;
    // Budgeted chords of 5 give steps {2, 0.5}; chords of 3 give only {0.5}, since a 2-pixel step
    // then gains too little over the budgeted picture.
    if (budgetedPixelSize > 2 * FirstRefinementPixelSize) {
        steps.push_back(FirstRefinementPixelSize);
    }
    if (budgetedPixelSize > RefinedPixelSize) {
        steps.push_back(RefinedPixelSize);
    }
    return steps;
}

QImage RefineDetailImage(const DetailRefinement& r, long double pixelSize,
                         const std::atomic<bool>* cancel, SettledPixels* settled) {
    if (r.width <= 0 || r.height <= 0) {
        return {};
    }
    SettledPixels own;
    // With no caller's settled pixels, a local holds them, so the unseen coarser steps still feed
    // this one.
    SettledPixels& carried = settled != nullptr ? *settled : own;
    if (carried.width != r.width || carried.height != r.height) {
        // No step before this one: the coarser ones are walked first, unseen.
        carried = SettledPixels{};
        // For step 0.5 with budgeted chords of 10, this walks 2 and then 8 unseen, and stops at
        // 32. With budgeted chords of 4, only 2 is walked, because 8 is not finer than 4.
        const long double coarser = pixelSize * CoarserStepFactor;
        if (coarser <= CoarsestUnseenPixelSize && coarser < r.budgetedPixelSize &&
            RefineDetailImage(r, coarser, cancel, &carried).isNull()) {
            // A null coarser image means cancel was set, so this step gives up as well.
            return {};
        }
    }
    StreamedPicture picture;
    picture.mscale = r.view.Mscale;
    picture.pictureWidth = MetaWidth;
    picture.pictureHeight = r.view.MetaHeight;
    picture.penWidth = r.style.penWidthItem * 10;
    picture.pen = ToQColor(r.style.PenColor).rgb();
    picture.background = ToQColor(r.style.bgColor).rgb();
    DetailStream stream;
    stream.rho = r.rho;
    stream.pixelSize = pixelSize;
    stream.margin = r.margin;
    stream.cancel = cancel;
    QImage image(r.width, r.height, QImage::Format_RGB32);
    SettledPixels next;
    if (!PaintStreamedCurve(r.generator, r.detailView, stream, picture, image,
                            carried.bits.empty() ? nullptr : &carried, &next)) {
        return {};
    }
    // Carried is replaced only after a finished walk; a cancelled step leaves the earlier settled
    // pixels as they were.
    carried = std::move(next);
    return image;
}

} // namespace kelvoran
