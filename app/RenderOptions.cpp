/*
 * Turns kelvoran-render's command line into RenderOptions, and supplies the usage text and the
 * colour parser. ParseRenderOptions walks the arguments once. It offers each argument first to the
 * figure and maker option parsers, then to its own flags and valued options, and the first bare
 * argument becomes the document. After the walk it checks how the options combine: poster options,
 * code against document, figure options, the view's numeric range and maker options, in that
 * order, returning the first message. The helpers above it each accept a whole text or nothing,
 * never a leading part of one.
 */
#include "RenderOptions.h"

#include "OptionNumbers.h"
#include "PosterPdf.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kelvoran {

namespace {

// A finite number, the whole text.
std::optional<long double> ParseReal(const std::string& text) {
    // strtold would skip leading whitespace itself, so " 3" is refused here by hand; an empty text
    // never reaches strtold.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long double v = std::strtold(text.c_str(), &end);
    // end must reach the text's end, so "3x" is refused, and isfinite refuses "inf", "nan" and a
    // value too large for long double, such as "1e99999", which strtold turns into infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// Splits at the first 'x' and needs both halves to be whole numbers from 1 to 30000, e.g.
// "630x624" gives 630 and 624. w and h are left untouched on failure. --tiles also uses this and
// narrows the range further afterwards.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const auto pw = WholeNumber(text.substr(0, x));
    const auto ph = WholeNumber(text.substr(x + 1));
    if (!pw || !ph || *pw <= 0 || *ph <= 0 || *pw > 30000 || *ph > 30000) {
        return false;
    }
    w = *pw;
    h = *ph;
    return true;
}

// A width in millimetres: a plain decimal number from 1 to 10 000 (ten metres).
std::optional<double> ParseMillimetres(const std::string& text) {
    const std::optional<double> value = FixedNumber(text);
    // Written as a negated range test so that a NaN, were FixedNumber ever to return one, fails
    // too.
    if (!value || !(*value >= 1 && *value <= 10000)) {
        return std::nullopt;
    }
    return value;
}

// The picture maps a world point P to (P - centre) x (width / 2 x magnify) x (8000 / width)
// picture units: 4000 x magnify per world unit whatever the size. The world origin must then
// land well inside the double range the SVG and PDF numbers have, with room to spare for the
// curve around it; a centre beyond that leaves only infinities to draw.
constexpr long double PictureUnitsPerWorldUnit = 4000;
// The static_assert below checks the margin: 2.2e304 x 4000 x 2 = 1.76e308, just under the double
// maximum of about 1.797e308.
constexpr long double MaxCentreTimesMagnify = 2.2e304L; // below DBL_MAX / 2 / 4000

// Returns an empty string when no --centre was given or both coordinates pass, else the message.
// It runs after the whole argument walk, so a --magnify given after --centre still counts.
// Example: a centre of 1e290 at magnify 1e15 gives 1e305, above 2.2e304, and is refused.
std::string CheckViewRange(const RenderOptions& o) {
    if (!o.centre) {
        return {};
    }
    static_assert(MaxCentreTimesMagnify * PictureUnitsPerWorldUnit * 2 <
                  std::numeric_limits<double>::max());
    for (const long double c : {o.centre->first, o.centre->second}) {
        // The negated test also refuses a NaN product, which no <= comparison would catch.
        if (!(std::fabs(c) * o.magnify <= MaxCentreTimesMagnify)) {
            // 320 bytes hold the fixed text, about 190 characters, plus three %.6Lg numbers of at
            // most about a dozen characters each.
            char text[320];
            std::snprintf(text, sizeof text,
                          "--centre %.6Lg,%.6Lg at --magnify %.6Lg puts the picture beyond the "
                          "range of its numbers: each coordinate times the magnification must "
                          "stay within 2.2e304",
                          o.centre->first, o.centre->second, o.magnify);
            return text;
        }
    }
    return {};
}

} // namespace

// Accepts exactly six hex digits and returns the colour with red in the low byte and blue in the
// high one. For example "FFD0B0" gives red FF, green D0, blue B0, and so 0xB0D0FF.
std::optional<std::uint32_t> ParseWebColor(const std::string& text) {
    if (text.size() != 6) {
        return std::nullopt;
    }
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    // stoul cannot throw here: the text was checked to be six hex digits, at most 0xFFFFFF.
    const std::uint32_t rgb = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    const std::uint32_t r = (rgb >> 16) & 0xFF;
    const std::uint32_t g = (rgb >> 8) & 0xFF;
    const std::uint32_t b = rgb & 0xFF;
    return (b << 16) | (g << 8) | r;
}

// The exit statuses listed at the end are RenderOk to RenderRefused; RenderCancelled is left out
// since only a monitored job can end that way.
const char* RenderUsage() {
    return R"(usage: kelvoran-render [DOCUMENT] [options]
  DOCUMENT         a .kvr document; without it the default generator
  --code LINE      a curve code ("kvr1:...") instead of a document
  --depth N        the depth 0..16, default 0; a depth whose curve exceeds the buffer is
                   allowed: the first 200001 points are kept and a warning goes to stderr
  --points FILE    the curve buffer after the rebuild, one point a line, "x y"; "-" writes
                   to standard output
  --save FILE      writes the document exactly as the window's save would after loading it
  --info           one JSON object on standard output: GenNo, counts, enabled, lastPOintNo,
                   Perror, box [Lx, Ly, Hx, Hy], dimension (the similarity dimension, null
                   where it has no finite value), code (the curve code of what is drawn)
  --size WxH       the size of the image area, 1..30000 pixels each way, default 630x624;
                   only a PNG paints the image (4 bytes a pixel: 30000x30000 needs 3.4 GiB),
                   SVG, PDF and EMF alone need no image; too little memory exits with 1
  --time           milliseconds of each stage on stderr, one "stage: ms" a line
  --svg FILE  --emf FILE  --pdf FILE  --png FILE     the picture; the PNG has --size pixels
  --fit            the auto-size option ticked
  --bg RRGGBB      background colour, default the document's, else FFD0B0
  --pen RRGGBB     line colour, default the document's, else A00000
  --width N        the pen width item 0..10, default the document's, else 2
  --transparent    no background: the PNG has an alpha channel, the SVG and PDF no
                   background rectangle (the EMF and animations keep it)
  --initiator N    the starting figure: 1 the chord, 2 the chord there and back, 3..12 the
                   regular polygon on the chord's right; overrides the document
  --inward         the polygon on the chord's left instead
  --fill RULE      fill the closed figure: evenodd, nonzero or off
  --fill-color RRGGBB  the fill's colour
  --faint-previous the PNG shows the previous depth faintly under the curve
  --round F        round every corner, 0..0.5: a curve from F times the shorter neighbouring
                   segment before the corner to as far after it (curves in the SVG and PDF,
                   short chords in the PNG and EMF); default the document's, else 0
  --depths A-B     each depth from A to B (1 <= A <= B <= 16): a PDF gets one page per
                   depth; PNG, SVG and EMF names hold a depth field, e.g. frame-%02d.png
  --pen-end RRGGBB the line runs from the --pen colour at the start of the figure to this one
                   at its end, by arc length
  --mm W           the SVG and PDF are W millimetres wide (height and pen in proportion);
                   default the --size width at 96 dpi (630 pixels: 166.7 mm)
  --tiles CxR      the PDF as a poster of C columns and R rows of sheets (1..20 each), with
                   crop marks and a label on each: page/pages (row,column), e.g. 2/6 (1,2);
                   the picture is --mm wide, or as large as the sheets hold
  --paper NAME     the poster's sheets: A4 (default), A3, A2 or Letter
  --overlap MM     what neighbouring sheets share, 0..50 mm, default 10
  --centre X,Y     the world point at the image's centre (default: the reset view's); |X|
                   and |Y| times the magnification at most 2.2e304, so that the SVG's and
                   PDF's numbers can hold the picture
  --magnify M      the magnification of the reset view, 1..1e15, default 1
  --detail         expand the curve for the view down to the pixel instead of drawing the
                   curve at --depth (generators without a provable bound use --depth); the
                   PNG is drawn sharp, with chords under half a pixel, however many it takes
  --quick          with --detail, the picture within the window's budget instead, as the
                   window first shows it
  --plotter        the SVG is ready for a pen plotter: no background or fill, every edge
                   once (edges found by their exact coordinates), joined into the fewest
                   strokes, ordered and turned round for short pen-up travel
  --hpgl FILE      the same drawing as HP-GL (PU/PD in plotter units, 40 to the mm); with
                   --depths the name holds a depth field
  --pens N         shares the line among N pens by place along the curve (1..64): one
                   Inkscape layer "1 #rrggbb" .. "N #rrggbb" each, SP1..SPN in HP-GL; --info
                   then adds "plotter": drawn length, pen-up travel before and after
                   ordering (mm), strokes and edges dropped as repeats
  --animate FILE   an animation (.gif, .webp, .mp4 or .webm): the curve growing smoothly
                   through --depths A-B, or turning into --morph OTHER at --depth
  --morph OTHER    the document to morph into: the same number of segments, the same rules
  --frames N       frames per step (depth to depth, or the whole morph), default 24; the
                   animation has steps x N + 1 frames
  --fps F          frames per second, default 24
  --loop           the GIF or WebP plays forever (otherwise once)
  -h, --help       this text
exit status: 0 done, 1 an output file could not be written, 2 bad usage,
             3 document refused
)";
}

// Returns the filled options, or the first error found; fail stores the message and returns a copy
// of the outcome at that point. Help is only recorded in o.help and does not end the walk, so
// errors in later arguments are still reported.
ParseOutcome ParseRenderOptions(const std::vector<std::string>& args) {
    ParseOutcome out;
    RenderOptions& o = out.options;
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i onto the value, so the loop's own ++i then moves past it; nullptr when the
        // option is the last argument.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                return nullptr;
            }
            return &args[++i];
        };
        // The figure and maker parsers are asked before anything below and return true when the
        // argument was theirs, so an option they claim never reaches the checks that follow. A
        // non-empty error from either ends parsing at once.
        if (std::string figureError; ParseFigureOption(args, i, o.figure, figureError)) {
            if (!figureError.empty()) {
                return fail(figureError);
            }
        } else if (std::string makerError; ParseMakerOption(args, i, o.makers, makerError)) {
            if (!makerError.empty()) {
                return fail(makerError);
            }
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--info") {
            o.info = true;
        } else if (a == "--time") {
            o.time = true;
        } else if (a == "--fit") {
            o.fit = true;
        } else if (a == "--transparent") {
            o.transparent = true;
        } else if (a == "--detail") {
            o.detail = true;
        } else if (a == "--quick") {
            o.quick = true;
        } else if (a == "--depth" || a == "--points" || a == "--save" || a == "--size" ||
                   a == "--svg" || a == "--emf" || a == "--pdf" || a == "--png" || a == "--bg" ||
                   a == "--pen" || a == "--width" || a == "--pen-end" || a == "--mm" ||
                   a == "--centre" || a == "--magnify" || a == "--code" || a == "--tiles" ||
                   a == "--paper" || a == "--overlap") {
            // The next argument is taken as the value whatever it looks like, so in "--depth
            // --svg" the text "--svg" becomes the depth's value.
            const std::string* v = value();
            if (!v) {
                return fail(a + " needs a value");
            }
            if (a == "--depth") {
                const auto d = WholeNumber(*v);
                if (!d || *d < 0 || *d > 16) {
                    return fail("--depth takes a whole number from 0 to 16, not '" + *v + "'");
                }
                o.depth = *d;
            } else if (a == "--width") {
                const auto w = WholeNumber(*v);
                if (!w || *w < 0 || *w > 10) {
                    return fail("--width takes a whole number from 0 to 10, not '" + *v + "'");
                }
                o.penWidthItem = *w;
                o.penWidthGiven = true;
            } else if (a == "--size") {
                if (!ParseSize(*v, o.width, o.height)) {
                    return fail("--size takes WxH with two positive numbers, not '" + *v + "'");
                }
            } else if (a == "--bg" || a == "--pen" || a == "--pen-end") {
                const auto c = ParseWebColor(*v);
                if (!c) {
                    return fail(a + " takes six hex digits RRGGBB, not '" + *v + "'");
                }
                if (a == "--pen-end") {
                    o.penEndColor = *c;
                } else {
                    (a == "--bg" ? o.bgColor : o.penColor) = *c;
                    (a == "--bg" ? o.bgColorGiven : o.penColorGiven) = true;
                }
            } else if (a == "--mm") {
                const auto mm = ParseMillimetres(*v);
                if (!mm) {
                    return fail("--mm takes a width in millimetres from 1 to 10000, not '" + *v +
                                "'");
                }
                o.widthMm = *mm;
            } else if (a == "--centre") {
                // Splits at the first comma, and a missing comma refuses both halves. In "1,2,3"
                // the second half "2,3" fails ParseReal because its end is not reached.
                const std::size_t comma = v->find(',');
                const auto x =
                    comma == std::string::npos ? std::nullopt : ParseReal(v->substr(0, comma));
                const auto y =
                    comma == std::string::npos ? std::nullopt : ParseReal(v->substr(comma + 1));
                if (!x || !y) {
                    return fail("--centre takes X,Y with two numbers, not '" + *v + "'");
                }
                o.centre = std::make_pair(*x, *y);
            } else if (a == "--magnify") {
                const auto m = ParseReal(*v);
                // The bounds 1 and 1e15 are compared as long double, the type the view range check
                // later multiplies with.
                if (!m || *m < 1 || *m > 1e15L) {
                    return fail("--magnify takes a number from 1 to 1e15, not '" + *v + "'");
                }
                o.magnify = *m;
            } else if (a == "--tiles") {
                int columns = 0;
                int rows = 0;
                // ParseSize already demands 1 to 30000 each way; the extra tests narrow columns
                // and rows to 1 to 20.
                if (!ParseSize(*v, columns, rows) || columns > 20 || rows > 20) {
                    return fail("--tiles takes CxR with two whole numbers from 1 to 20, not '" +
                                *v + "'");
                }
                o.tiles = std::make_pair(columns, rows);
            } else if (a == "--paper") {
                if (!PaperNamed(*v)) {
                    return fail("--paper takes A4, A3, A2 or Letter, not '" + *v + "'");
                }
                o.paper = *v;
            } else if (a == "--overlap") {
                const auto mm = ParseReal(*v);
                if (!mm || *mm < 0 || *mm > 50) {
                    return fail("--overlap takes millimetres from 0 to 50, not '" + *v + "'");
                }
                // Parsed as long double like the other reals, but stored as a double.
                o.overlapMm = static_cast<double>(*mm);
            } else if (a == "--code") {
                // Here and for every valued option, a later occurrence overwrites an earlier one.
                o.code = *v;
            } else if (a == "--points") {
                o.pointsFile = *v;
            } else if (a == "--save") {
                o.saveFile = *v;
            } else if (a == "--svg") {
                o.svgFile = *v;
            } else if (a == "--emf") {
                o.emfFile = *v;
            } else if (a == "--pdf") {
                o.pdfFile = *v;
            } else {
                o.pngFile = *v;
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return fail("unknown option '" + a + "'");
        } else if (!o.document) {
            o.document = a;
        } else {
            return fail("only one document may be given ('" + a + "')");
        }
    }
    // --paper and --overlap are looked for among the raw arguments rather than read back from the
    // fields, so giving either one counts as a poster request.
    const bool posterOption = std::find(args.begin(), args.end(), "--paper") != args.end() ||
                              std::find(args.begin(), args.end(), "--overlap") != args.end();
    // Any poster option needs --tiles together with --pdf and no --depths. For example "--tiles
    // 2x3 --png a.png" fails for want of --pdf, and "--paper A3" alone fails for want of --tiles.
    if ((o.tiles || posterOption) && (!o.tiles || !o.pdfFile || o.figure.HasDepths())) {
        return fail("--tiles makes a PDF poster: it needs --pdf, does not combine with "
                    "--depths, and --paper and --overlap need it");
    }
    // Checked after the walk, so the order of --code and the document on the command line does not
    // matter.
    if (o.code && o.document) {
        return fail("--code takes the place of a document; give one or the other");
    }
    // The remaining checks run in this order (figure options, then the view range, then maker
    // options), and only the first message found is returned.
    if (std::string error = CheckFigureOptions(args, o); !error.empty()) {
        return fail(error);
    }
    if (std::string error = CheckViewRange(o); !error.empty()) {
        return fail(error);
    }
    if (std::string error = CheckMakerOptions(args, o); !error.empty()) {
        return fail(error);
    }
    return out;
}

} // namespace kelvoran
