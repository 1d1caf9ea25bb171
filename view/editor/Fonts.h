#pragma once

namespace kelvoran {

// The window keeps the font families of its layout ("ＭＳ Ｐゴシック", "Times New Roman",
// "Arial"); on Linux they are drawn with free fonts of the same kind. Call once, after
// the application object exists and before any widget or picture picks a font.
void InstallFontSubstitutions();

} // namespace kelvoran
