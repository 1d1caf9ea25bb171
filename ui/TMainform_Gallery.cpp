// 作例を開く: the gallery dialog over the examples folder. A chosen example enters as any
// document does: it asks first about unsaved changes and opens as an undoable step.
#include "TMainform.h"

#include "GalleryDialog.h"
#include "GalleryIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvoran {

namespace {

bool HasGalleryIndex(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(
        QString::fromUtf8(GalleryIndexName.data(), static_cast<int>(GalleryIndexName.size()))));
}

// The installed examples beside the program (bin/../share/kelvoran/examples); in the build tree,
// where nothing is installed yet, the source folder the program was built from.
QString ExamplesFolder() {
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../share/kelvoran/examples"));
    if (HasGalleryIndex(installed)) {
        return QDir::cleanPath(installed);
    }
    return QStringLiteral(KELVORAN_SOURCE_EXAMPLES_DIR);
}

} // namespace

void TMainform::OpenExample() {
    auto* gallery = new GalleryDialog(ExamplesFolder(), this);
    gallery->setObjectName(QStringLiteral("GalleryDialog"));
    gallery->setAttribute(Qt::WA_DeleteOnClose);
    connect(gallery, &GalleryDialog::exampleChosen, this, [this](const QString& path) {
        if (MayDiscardChanges()) {
            LoadFile(path);
        }
    });
    gallery->open();
}

} // namespace kelvoran
