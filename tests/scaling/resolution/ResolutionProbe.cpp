// Creates a window on the X display the environment names, runs InitScale on it as the
// program's start-up does, and checks the factors against the ones given on the command line:
//   scaling_resolution_probe <CtrlScale> <GlyphScale>
// Exit status 0 when both match, 1 otherwise.

#include "InitScale.h"
#include "ScaleState.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <CtrlScale> <GlyphScale>\n", argv[0]);
        return 2;
    }
    const long double wantCtrl = std::strtold(argv[1], nullptr);
    const long double wantGlyph = std::strtold(argv[2], nullptr);

    // As the program does: one logical pixel is one device pixel.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    kelvoran::InitScale(&window);

    const long double ctrl = kelvoran::CtrlScale();
    const long double glyph = kelvoran::GlyphScale();
    std::printf("CtrlScale %.6Lg GlyphScale %.6Lg (want %.6Lg %.6Lg)\n", ctrl, glyph, wantCtrl,
                wantGlyph);
    return ctrl == wantCtrl && glyph == wantGlyph ? 0 : 1;
}
