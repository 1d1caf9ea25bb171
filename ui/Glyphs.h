#pragma once

#include <QPixmap>
#include <QString>

namespace kelvoran {

// A button glyph or a transparent picture: the colour of the image's lower-left pixel is
// made transparent. A missing resource gives a null pixmap.
QPixmap TransparentPicture(const QString& resource);

} // namespace kelvoran
