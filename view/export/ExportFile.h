#pragma once

#include <QByteArray>
#include <QString>

namespace kelvoran {

// Writes the bytes to path through the safe writer (SafeFileWriter.h): a failed export leaves
// an existing file as it was and no half-written one; true when everything was written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace kelvoran
