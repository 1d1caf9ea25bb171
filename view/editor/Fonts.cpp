/*
 * Maps the layout's font families to free lookalikes in Qt's global substitution table, so later
 * font lookups find them.
 */
#include "Fonts.h"

#include <QFont>
#include <QString>

namespace kelvoran {

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

} // namespace kelvoran
