#include "InitScale.h"

#include "ScaleFactors.h"
#include "ScaleKeys.h"
#include "ScaleState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kelvoran {

void InitScale(QWidget* window) {
    // The window's screen is the one it lies on, or the primary one before it is placed. With
    // Qt's own scaling off its logical resolution is the one the desktop asks for (Xft.dpi).
    QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    const long double pixelsPerInch = screen ? screen->logicalDotsPerInch() : 0.0L;
    const ScaleKeys keys = ReadScaleKeys();
    SetScaleFactors(ComputeScale(pixelsPerInch, keys.altDown, keys.highestDigit));
}

} // namespace kelvoran
