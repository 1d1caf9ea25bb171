#include "AppSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace kelvoran {

namespace {

const QString MenuBarKey = QStringLiteral("window/menuBar");
const QString LatticeKey = QStringLiteral("editor/lattice");
const QString DimensionKey = QStringLiteral("window/dimension");
const QString SmoothGrowthKey = QStringLiteral("window/smoothGrowth");
const QString RecentKey = QStringLiteral("documents/recent");
const QString FolderKey = QStringLiteral("documents/lastFolder");

} // namespace

AppSettings::AppSettings()
    : store_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                         QStringLiteral("Kelvoran"), QStringLiteral("Kelvoran"))) {}

AppSettings::~AppSettings() = default;

bool AppSettings::menuBarShown() const {
    return store_->value(MenuBarKey, true).toBool();
}

void AppSettings::setMenuBarShown(bool shown) {
    store_->setValue(MenuBarKey, shown);
}

int AppSettings::snapLatticeItem() const {
    return store_->value(LatticeKey, 0).toInt();
}

void AppSettings::setSnapLatticeItem(int item) {
    store_->setValue(LatticeKey, item);
}

bool AppSettings::dimensionShown() const {
    return store_->value(DimensionKey, false).toBool();
}

void AppSettings::setDimensionShown(bool shown) {
    store_->setValue(DimensionKey, shown);
}

bool AppSettings::smoothGrowth() const {
    return store_->value(SmoothGrowthKey, false).toBool();
}

void AppSettings::setSmoothGrowth(bool on) {
    store_->setValue(SmoothGrowthKey, on);
}

QList<QByteArray> AppSettings::recentFiles() const {
    QList<QByteArray> paths;
    // Stored as byte arrays, so that a name that is not valid UTF-8 comes back as it was.
    for (const QVariant& v : store_->value(RecentKey).toList()) {
        paths << v.toByteArray();
    }
    return paths;
}

void AppSettings::addRecentFile(const QByteArray& path) {
    QList<QByteArray> paths = recentFiles();
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > MaxRecentFiles) {
        paths.removeLast();
    }
    QVariantList stored;
    for (const QByteArray& p : paths) {
        stored << QVariant(p);
    }
    store_->setValue(RecentKey, stored);
    store_->setValue(FolderKey, QFileInfo(QFile::decodeName(path)).absolutePath());
}

QString AppSettings::lastFolder() const {
    return store_->value(FolderKey).toString();
}

} // namespace kelvoran
