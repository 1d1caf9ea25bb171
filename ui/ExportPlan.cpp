/*
 * Turns the dialog's choices and the window's session into renderer command-line arguments, then
 * parses them with the renderer's own option parser. Each failed check sets error and detail and
 * returns at once. The view goes into the arguments only as a record: it is set on the parsed
 * options directly, and the session's document text takes the place of any document name.
 */
#include "ExportPlan.h"

#include "FrameName.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace kelvoran {

namespace {

// A millimetre size can exceed this and is caught here rather than in the dialog.
constexpr int MaxImageSide = 30000;

std::string Number(long double v) {
    // 21 significant digits read back as the same extended number.
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return text;
}

std::string Decimal(double v) {
    char text[64];
    // Six significant digits: 10 gives "10" and 12.345678 gives "12.3457".
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

bool IsResetView(const ExportSession& s) {
    // Compares scale and both centres exactly against a fresh reset for the same image size, so
    // any pan or zoom that leaves a different value counts as the window's own view.
    ViewState reset;
    ResetViewState(reset, s.imageWidth, s.imageHeight);
    return s.view.Scale == reset.Scale && s.view.Center.X == reset.Center.X &&
           s.view.Center.Y == reset.Center.Y && s.view.CenterE.x == reset.CenterE.x &&
           s.view.CenterE.y == reset.CenterE.y;
}

// A name for one file per depth: the name's own depth field, or "-%02d" before its ending.
std::optional<std::string> FramePattern(const QString& name) {
    const std::string bytes = QFile::encodeName(name).toStdString();
    // A name that already holds a valid depth field is used as it stands.
    if (FrameName::Parse(bytes)) {
        return bytes;
    }
    // A % that does not form a valid field leaves no pattern, and the caller refuses the name.
    if (name.contains(QLatin1Char('%'))) {
        return std::nullopt;
    }
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    // For "out/curve.png" this gives "out/curve-%02d.png"; for "curve" it gives "curve-%02d".
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    const QString numbered =
        stem + QStringLiteral("-%02d") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return QFile::encodeName(numbered).toStdString();
}

} // namespace

int PixelsForMillimetres(double mm, int dpi) {
    // For example, 180 mm at 300 dpi is 2125.98, which rounds to 2126. The result is held between
    // 1 and one billion, so the int cast cannot overflow.
    const double pixels = std::round(mm / 25.4 * dpi);
    return pixels < 1 ? 1 : pixels > 1e9 ? 1000000000 : static_cast<int>(pixels);
}

ExportPlan PlanExport(const ExportChoices& c, const ExportSession& s) {
    ExportPlan plan;
    auto refuse = [&](const QString& why, const QString& detail = {}) {
        plan.error = why;
        plan.detail = detail;
        return plan;
    };
    // "-" is the renderer's standard output, which the window has none of.
    if (c.fileName.trimmed().isEmpty() || c.fileName == QLatin1String("-")) {
        return refuse(QCoreApplication::translate("kelvoran::ExportPlan",
                                                  "書き出すファイルの名前を入れてください"));
    }
    // Millimetre sizes are converted first, so the side limit applies to both ways of giving a
    // size.
    const int width = c.millimetres ? PixelsForMillimetres(c.widthMm, c.dpi) : c.widthPixels;
    const int height = c.millimetres ? PixelsForMillimetres(c.heightMm, c.dpi) : c.heightPixels;
    if (width > MaxImageSide || height > MaxImageSide) {
        return refuse(
            QCoreApplication::translate("kelvoran::ExportPlan",
                                        "画像が大きすぎます（縦横それぞれ 30000 ピクセルまで）"),
            QStringLiteral("%1 × %2").arg(width).arg(height));
    }
    const bool animation = IsAnimation(c.format);
    const bool morph = animation && !c.morphDocument.trimmed().isEmpty();
    if (morph && c.depthRange) {
        return refuse(QCoreApplication::translate("kelvoran::ExportPlan",
                                                  "変形のアニメーションは今の深さで作ります"));
    }
    // Growth needs at least two depths: a range from 3 to 3 is refused here, though a still export
    // accepts it.
    if (animation && !morph && (!c.depthRange || c.firstDepth >= c.lastDepth)) {
        return refuse(QCoreApplication::translate(
            "kelvoran::ExportPlan",
            "アニメーションには深さの範囲を選んでください（始めの深さ < 終わりの深さ）"));
    }
    // Only reversed ranges, such as 5 to 2, are refused here.
    if (c.depthRange && c.firstDepth > c.lastDepth) {
        return refuse(QCoreApplication::translate(
            "kelvoran::ExportPlan", "深さの範囲は始めの深さから終わりの深さまでです"));
    }
    const bool poster = c.poster && c.format == ExportFormat::Pdf && !c.depthRange;
    // A PDF range becomes pages of one file, and animations also write one file, so only the other
    // ranges need a per-depth name.
    const bool pages = c.depthRange && c.format == ExportFormat::Pdf;

    std::string file = QFile::encodeName(c.fileName).toStdString();
    if (c.depthRange && !pages && !animation) {
        const std::optional<std::string> pattern = FramePattern(c.fileName);
        if (!pattern) {
            return refuse(QCoreApplication::translate(
                              "kelvoran::ExportPlan",
                              "深さごとのファイル名には深さの欄（%d や %02d）を一つだけ入れて"
                              "ください（% そのものは %% と書きます）"),
                          c.fileName);
        }
        file = *pattern;
    }

    std::vector<std::string>& a = plan.arguments;
    a = {"--size", std::to_string(width) + "x" + std::to_string(height)};
    if (c.depthRange) {
        a.insert(a.end(),
                 {"--depths", std::to_string(c.firstDepth) + "-" + std::to_string(c.lastDepth)});
    } else {
        a.insert(a.end(), {"--depth", std::to_string(s.depth)});
    }
    // The session's own fitting also forces --fit.
    const bool fit = c.fitted || s.fitToImage;
    if (fit) {
        a.emplace_back("--fit");
    }
    const bool vectorOnPaper =
        c.format == ExportFormat::Svg || c.format == ExportFormat::Pdf || IsPlotter(c.format);
    // Only vector formats get a paper size, and only its width is passed.
    if (c.millimetres && vectorOnPaper) {
        a.insert(a.end(), {"--mm", Decimal(c.widthMm)});
    }
    if (c.transparent && CanBeTransparent(c.format)) {
        a.emplace_back("--transparent");
    }
    // What the window shows beyond the plain curve, where the file can show it.
    if (s.detail && !c.depthRange && !IsPlotter(c.format) && !animation) {
        a.emplace_back("--detail");
    }
    // The faint previous depth goes only into PNG files.
    if (s.faintPrevious && c.format == ExportFormat::Png) {
        a.emplace_back("--faint-previous");
    }
    switch (c.format) {
    case ExportFormat::Png:
        a.insert(a.end(), {"--png", file});
        break;
    case ExportFormat::Svg:
        a.insert(a.end(), {"--svg", file});
        break;
    case ExportFormat::Pdf:
        a.insert(a.end(), {"--pdf", file});
        break;
    case ExportFormat::Emf:
        a.insert(a.end(), {"--emf", file});
        break;
    case ExportFormat::PlotterSvg:
        a.insert(a.end(), {"--plotter", "--svg", file, "--pens", std::to_string(c.pens)});
        break;
    case ExportFormat::Hpgl:
        a.insert(a.end(), {"--hpgl", file, "--pens", std::to_string(c.pens)});
        break;
    case ExportFormat::Gif:
    case ExportFormat::Webp:
    case ExportFormat::Mp4:
    case ExportFormat::Webm:
        a.insert(a.end(), {"--animate", file, "--frames", std::to_string(c.framesPerStep), "--fps",
                           Decimal(c.fps)});
        if (morph) {
            a.insert(a.end(), {"--morph", QFile::encodeName(c.morphDocument).toStdString()});
        }
        if (c.loop) {
            a.emplace_back("--loop");
        }
        break;
    }
    // The tile options are appended before the view's four entries, which the trim below relies
    // on.
    if (poster) {
        a.insert(a.end(),
                 {"--tiles", std::to_string(c.posterColumns) + "x" + std::to_string(c.posterRows),
                  "--paper", c.paper.toStdString(), "--overlap", Decimal(c.overlapMm)});
    }
    // The window's own view, unless it is the reset one: the world point at the image's centre
    // and the magnification, at the chosen size.
    const bool ownView = !fit && !IsResetView(s);
    // Kept apart from the text so the exact values can be set on the options after parsing.
    long double centreX = 0, centreY = 0;
    if (ownView) {
        // The centre pixel uses integer halves: an image 631 pixels wide takes column 315.
        const TPointE centre = ScreenToWorld(s.view, TPoint{s.imageWidth / 2, s.imageHeight / 2});
        centreX = centre.x;
        centreY = centre.y;
        a.insert(a.end(), {"--centre", Number(centreX) + "," + Number(centreY), "--magnify",
                           Number(s.magnification)});
    }

    // The window zooms out beyond what the command line takes: the view is laid on the
    // options directly, and the command line stays the record of the rest.
    std::vector<std::string> parsedArguments = a;
    if (ownView) {
        // Drops --centre, its value, --magnify and its value, which were appended last.
        parsedArguments.resize(parsedArguments.size() - 4);
    }
    // A morph starts from a document; this one is in memory, so the command line is read with a
    // stand-in for its name, which the job then does without.
    if (morph) {
        parsedArguments.insert(parsedArguments.begin(), "document-in-memory.kvr");
    }
    // Parsing checks the whole combination; a rejection carries the parser's message as detail.
    const ParseOutcome parsed = ParseRenderOptions(parsedArguments);
    if (!parsed.error.empty()) {
        return refuse(
            QCoreApplication::translate("kelvoran::ExportPlan", "この設定では書き出せません"),
            QString::fromStdString(parsed.error));
    }
    plan.options = parsed.options;
    // Nothing is read from disk; the session's document text is used instead.
    plan.options.document.reset();
    if (ownView) {
        plan.options.centre = std::make_pair(centreX, centreY);
        plan.options.magnify = s.magnification;
    }
    plan.options.documentText = s.documentText;
    // Ranges, posters and animations report progress.
    plan.showsProgress = c.depthRange || poster || animation;
    return plan;
}

} // namespace kelvoran
