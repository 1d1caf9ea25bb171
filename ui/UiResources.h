#pragma once

namespace kelvoran {

// Registers the window's compiled-in resources (cursors, glyphs, icons, pictures). The
// resources live in a static library, so they must be pulled in explicitly; repeated calls
// are harmless.
void InitUiResources();

} // namespace kelvoran
