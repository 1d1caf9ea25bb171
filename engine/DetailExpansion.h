#pragma once

#include "Generator.h"
#include "PointE.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kelvoran {

// The view a detail curve is expanded for: the world point `centre` shown at pixel (centreX,
// centreY) of a width x height image, `scale` pixels per world unit, y up in the world and down
// in the image.
struct DetailView {
    TPointE centre;
    long double centreX = 0;
    long double centreY = 0;
    long double scale = 1;
    int width = 0;
    int height = 0;
};

struct DetailLimits {
    // Copies are expanded until their chords are shorter than this many pixels.
    long double pixelSize = 0.5L;
    // At most this many points; beyond it the pixel size is coarsened until the curve fits.
    // DetailPointBudget gives it for an image.
    std::size_t pointBudget = 250000;
    // At most this many points for a generator drawn at the fallback depth: the depth is lowered
    // until its curve fits.
    std::size_t fallbackPointBudget = 250000;
    // At most this much drawing work: the points times their size in pixels plus
    // PointWorkInPixels, so that each size is allowed as many points as it pays for, coarser
    // sizes fewer. 0 for no such limit. DetailDrawingBudget gives it for an image.
    long double drawingBudget = 0;
    // Pixels beyond the image that still count as visible (the pen's reach).
    long double margin = 1;
    // The depth used for a generator whose copies cannot be bounded.
    std::int32_t fallbackDepth = 0;
};

struct DetailCurve {
    // The curve's points as offsets from the view's centre, in world units: one path from the
    // start of the curve to its end.
    std::vector<TPointE> offsets;
    bool budgetMet = false;    // a budget was met: coarser than asked
    bool fellBack = false;     // no provable bound: expanded at the fallback depth
    long double pixelSize = 0; // the size the copies were expanded to
};

// The point budget of a detail picture width x height pixels: one point for every ten pixels,
// at least 20 000 and at most 250 000. A view that needs more is coarsened until it fits. It
// bounds the memory and the walk; the drawing budget below bounds the cost of the picture.
std::size_t DetailPointBudget(int width, int height);

// Expanding and drawing a point costs about as much as drawing this many pixels more of its
// chord, with the default pen (measured on a curve that fills the view, chords of 3 to 10
// pixels).
inline constexpr long double PointWorkInPixels = 6;

// The drawing budget of a detail picture width x height pixels: 0.7 point-pixels per pixel.
// Sizes are chosen where four fifths of a budget are expected, which makes the picture cost
// about three quarters of what the full curve buffer of 177 148 points costs to draw seen
// whole. A curve that fills the view at every magnification is drawn with chords of some seven
// or eight pixels at 1200 x 1000.
long double DetailDrawingBudget(int width, int height);

// The factor rho such that every copy of the curve, at every depth, lies in the disc of radius
// rho * |chord| about its chord's midpoint; nothing when the generator gives no such bound.
std::optional<long double> CopyDiscFactor(const Generator& g);

// The curve expanded for the view: copies that can reach the image are expanded until they are
// smaller than the pixel size, the others stay as their chords. Walks without recursion, on two
// threads for a large view.
DetailCurve ExpandForView(const Generator& g, const DetailView& view, const DetailLimits& limits);

// The same curve, point for point, by a plain recursion: the twin the fast one is held against.
DetailCurve ExpandForViewReference(const Generator& g, const DetailView& view,
                                   const DetailLimits& limits);

// Pixels of the image drawn solid already, where a streamed walk leaves copies as their chords:
// one bit a pixel, row by row, set from any thread while the walks of others ask. A pixel once
// solid stays solid, so a walk that reads a bit a little late only walks a copy it could have
// skipped.
class SolidPixels {
public:
    // reach: how far beyond the curve, in pixels, a stroke changes pixels.
    SolidPixels(int width, int height, long double reach);
    SolidPixels(const SolidPixels&) = delete;
    SolidPixels& operator=(const SolidPixels&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    long double reach() const { return reach_; }

    // Every pixel the box [x0, x1] x [y0, y1] touches, pixel (i, j) being the square from
    // (i, j) to (i + 1, j + 1), is solid (and the box is in the image).
    bool AllSolid(double x0, double y0, double x1, double y1) const;
    // Marks the pixels of row y whose bits are set in `bits`, pixel 64 * word + k by bit k.
    void Mark(int y, int word, std::uint64_t bits);
    void Mark(int x, int y) { Mark(y, x / 64, std::uint64_t{1} << (x % 64)); }
    // Words of a row: the bits of pixels past the width are never set.
    int wordsPerRow() const { return words_; }

private:
    int width_;
    int height_;
    int words_;
    long double reach_;
    std::unique_ptr<std::atomic<std::uint64_t>[]> bits_;
};

// How a view is walked without a budget, its points handed over in pieces instead of kept.
struct DetailStream {
    long double rho = 1;          // the generator's disc factor (CopyDiscFactor)
    long double pixelSize = 0.5L; // copies are expanded until their chords are shorter
    long double margin = 1;       // pixels beyond the image that still count as visible
    // Points in a piece, at most (a few thousand more when a copy's last children come at once).
    std::size_t piecePoints = 1 << 18;
    // Set from another thread to stop the walk; looked at every few thousand points.
    const std::atomic<bool>* cancel = nullptr;
    // Where the pieces drawn so far made the image solid; the piece callback may update it.
    const SolidPixels* solid = nullptr;
};

// The curve for the view as ExpandForView walks it at the stream's pixel size, with no budget:
// the points, as offsets from the view's centre, go to `piece` in pieces of at most about
// piecePoints, each one a path that starts at the last point of the one before. Memory stays at
// one piece whatever the view needs. On the calling thread; false when cancelled before the
// walk ended, after the pieces handed over so far. Only for generators with a disc factor.
bool StreamForView(const Generator& g, const DetailView& view, const DetailStream& stream,
                   const std::function<void(std::span<const TPointE>)>& piece);

// A piece of a walk shared by the threads: points of one copy of the curve, in order. The copies
// the curve was cut into follow each other along it; each is walked by one part alone, its
// first piece starting at the copy's start and every later one at the last point of the piece
// before.
struct StreamPiece {
    int part = 0;
    std::size_t copy = 0; // the copy's place along the curve
    std::span<const TPointE> points;
    bool copyStart = false; // the first piece of its copy
    bool copyEnd = false;   // the last one
};

// The walk of StreamForView, the same copies expanded down to the same size, shared by the
// calling thread and a helper of the pool: the first levels are opened until there are enough
// copies for both, then each part takes the next copy along the curve as it finishes one. The
// pieces of one part come one after the other; those of the two parts at once, in any order
// between them, so what is made of them must not depend on that order. Without a solid-pixel
// test, the copies' points joined in the order of the copies are StreamForView's curve. False
// when cancelled before the walk ended.
bool StreamForViewInParts(const Generator& g, const DetailView& view, const DetailStream& stream,
                          const std::function<void(const StreamPiece&)>& piece);

} // namespace kelvoran
