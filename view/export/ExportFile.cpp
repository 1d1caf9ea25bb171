/*
 * Converts the path to the platform's file-name encoding and passes the bytes to WriteFileSafely,
 * returning its outcome.
 */
#include "ExportFile.h"

#include "SafeFileWriter.h"

#include <QFile>

#include <string_view>

namespace kelvoran {

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    const std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return WriteFileSafely(QFile::encodeName(path).toStdString(), data).ok();
}

} // namespace kelvoran
