#pragma once

#include <QByteArray>
#include <QString>

namespace kelvoran {

// Writes the bytes to path as a whole (a temporary file renamed into place), so a failed export
// never leaves a half-written file; true when everything was written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace kelvoran
