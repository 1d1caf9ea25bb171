/*
 * Maps slot numbers to cursors built from named images with hot spots, and gives the arrow for any
 * slot holding nothing.
 */
#include "CursorTable.h"

#include "resources/CursorHotSpots.h"

#include <QPixmap>

namespace kelvoran {

void CursorTable::Load(int slot, const QString& name) {
    // Erasing first means an unknown name or an unreadable image leaves the slot empty rather than
    // keeping its old cursor.
    slots_.erase(slot);
    for (const CursorResource& r : CursorResources) {
        if (name != QLatin1String(r.name)) {
            continue;
        }
        const QPixmap image(QString::fromLatin1(r.path));
        if (!image.isNull()) {
            slots_.emplace(slot, QCursor(image, r.hotX, r.hotY));
        }
        return;
    }
}

QCursor CursorTable::Cursor(int slot) const {
    const auto it = slots_.find(slot);
    return it != slots_.end() ? it->second : QCursor(Qt::ArrowCursor);
}

} // namespace kelvoran
