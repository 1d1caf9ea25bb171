#pragma once

#include "DetailExpansion.h"
#include "Generator.h"

#include <QRgb>

#include <cstdint>
#include <vector>

class QImage;

namespace kelvoran {

// How a streamed detail curve is drawn: its offsets go to picture units as the screen's curve
// picture has them, rounded to whole units, and the picture is stretched over the image with one
// round pen, as the screen painter stretches it.
struct StreamedPicture {
    long double mscale = 1; // picture units per pixel of the detail view
    int pictureWidth = 1;   // picture units across the image
    int pictureHeight = 1;  // picture units down the image
    int penWidth = 0;       // picture units; 0 is the thinnest line
    QRgb pen = 0;
    QRgb background = 0;
    // Copies on pixels covered already stay their chords. Off, every copy is walked: the plain
    // twin the tests hold the fast walk to.
    bool passOverCovered = true;
};

// Pixels a walk left covered together with every pixel within a few pixels of them: deep in
// what the curve fills. One bit a pixel, row by row.
struct SettledPixels {
    int width = 0;
    int height = 0;
    int wordsPerRow = 0;
    std::vector<std::uint64_t> bits;

    bool Has(int x, int y) const {
        return (bits[static_cast<std::size_t>(y) * wordsPerRow + x / 64] >> (x % 64) & 1) != 0;
    }
};

// The view's curve without a budget, its chords shorter than the stream's pixel size, stroked
// onto the whole image as the screen painter strokes dense polylines: each segment's shares of
// the pixels, with the round joins and caps of the path it lies on, go into the pixels' sums,
// which are clamped to a whole pixel before the pen is blended over the background. The walk is
// shared by both cores (StreamForViewInParts) and memory stays at the cells of the image and a
// piece of points per core, however many points the view needs.
//
// A copy whose disc lies on pixels already solid stays its chord: a pixel once covered stays
// covered, whatever else comes, and nothing drawn within that disc can change any other. So the
// image does not depend on which core drew what, or when: the same view gives the same pixels.
// The copies the curve was cut into for the cores end with round caps where they meet.
//
// before: the pixels a coarser walk of the same view settled, which start covered. What the
// curve fills at one size it fills at a finer one: the finer walk keeps every point of the
// coarser one and only adds detours within the copies' discs, up to rho times the coarser chord
// size from its chords. So a pixel is settled when the coarser walk covered every pixel that
// near it too, deep inside what the curve fills, and only the curve's edges need the finer
// walk. An estimate, not a proof: the tests hold it to the plain walk's pixels.
// after: receives the pixels this walk settled, for the next one.
// The image has 32 bits a pixel (RGB32 or ARGB32). False, with the image unfinished, when the
// stream's flag stopped the walk.
bool PaintStreamedCurve(const Generator& g, const DetailView& view, DetailStream stream,
                        const StreamedPicture& picture, QImage& image,
                        const SettledPixels* before = nullptr, SettledPixels* after = nullptr);

} // namespace kelvoran
