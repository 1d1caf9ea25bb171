/*
 * Keeps the program's settings between runs in a QSettings store that this object owns, opened in
 * the platform's native format for the current user. Each getter reads one key and falls back to a
 * fixed default when the key is absent. Each setter writes its key straight back, and nothing is
 * cached, so a value just set is what the next read returns. The recent-documents list is read,
 * reordered and rewritten whole on each addition, which also records the document's folder. The
 * export choices live under one group, entered and left around every read and write of them.
 */
#include "AppSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace kelvoran {

namespace {

// Keys are slash-separated, so each prefix forms a section of the store; changing one of these
// strings leaves any value saved under the old key unread.
const QString MenuBarKey = QStringLiteral("window/menuBar");
const QString LatticeKey = QStringLiteral("editor/lattice");
const QString DimensionKey = QStringLiteral("window/dimension");
const QString SmoothGrowthKey = QStringLiteral("window/smoothGrowth");
const QString RecentKey = QStringLiteral("documents/recent");
const QString FolderKey = QStringLiteral("documents/lastFolder");

// The export fields' keys are relative to this group, which exportChoices and setExportChoices
// enter before their accesses and leave after them.
const QString ExportGroup = QStringLiteral("export");

} // namespace

// The organisation and application names together decide where the store lives; every getter and
// setter of this class goes through this one instance.
AppSettings::AppSettings()
    : store_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                         QStringLiteral("Kelvoran"), QStringLiteral("Kelvoran"))) {}

AppSettings::~AppSettings() = default;

bool AppSettings::menuBarShown() const {
    // The menu bar counts as shown until setMenuBarShown stores something else.
    return store_->value(MenuBarKey, true).toBool();
}

void AppSettings::setMenuBarShown(bool shown) {
    store_->setValue(MenuBarKey, shown);
}

int AppSettings::snapLatticeItem() const {
    // Item 0 is the default, and a stored number is returned as it is, without a range check.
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
    // Suppose the list is full at 8 and path is fourth: removeAll leaves 7, prepend makes 8 again,
    // and the loop drops nothing. A new path instead makes 9, and the oldest entry, which is last,
    // is dropped. A path is never listed twice.
    QList<QByteArray> paths = recentFiles();
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > MaxRecentFiles) {
        paths.removeLast();
    }
    // Each path is wrapped as a byte-array QVariant, the form recentFiles reads back with
    // toByteArray.
    QVariantList stored;
    for (const QByteArray& p : paths) {
        stored << QVariant(p);
    }
    store_->setValue(RecentKey, stored);
    // The path is decoded with the file system's encoding and reduced to its absolute directory,
    // so lastFolder always follows the most recent addition.
    store_->setValue(FolderKey, QFileInfo(QFile::decodeName(path)).absolutePath());
}

QString AppSettings::lastFolder() const {
    // This is an empty string until the first addRecentFile.
    return store_->value(FolderKey).toString();
}

ExportChoices AppSettings::exportChoices() const {
    // A default-constructed ExportChoices supplies the fallback for every key that is absent from
    // the store.
    const ExportChoices d;
    ExportChoices c;
    store_->beginGroup(ExportGroup);
    // The format is stored as its integer. A stored value below 0, or at or above
    // ExportFormatCount, gives the default format instead of being cast to the enum.
    const int format = store_->value(QStringLiteral("format"), static_cast<int>(d.format)).toInt();
    c.format =
        format >= 0 && format < ExportFormatCount ? static_cast<ExportFormat>(format) : d.format;
    // The remaining fields are read without range checks. A stored value of another type converts
    // by QVariant's rules, so a non-numeric text gives 0 for a number.
    c.fileName = store_->value(QStringLiteral("file"), d.fileName).toString();
    c.millimetres = store_->value(QStringLiteral("millimetres"), d.millimetres).toBool();
    c.widthPixels = store_->value(QStringLiteral("widthPixels"), d.widthPixels).toInt();
    c.heightPixels = store_->value(QStringLiteral("heightPixels"), d.heightPixels).toInt();
    c.widthMm = store_->value(QStringLiteral("widthMm"), d.widthMm).toDouble();
    c.heightMm = store_->value(QStringLiteral("heightMm"), d.heightMm).toDouble();
    c.dpi = store_->value(QStringLiteral("dpi"), d.dpi).toInt();
    c.depthRange = store_->value(QStringLiteral("depthRange"), d.depthRange).toBool();
    c.firstDepth = store_->value(QStringLiteral("firstDepth"), d.firstDepth).toInt();
    c.lastDepth = store_->value(QStringLiteral("lastDepth"), d.lastDepth).toInt();
    c.fitted = store_->value(QStringLiteral("fitted"), d.fitted).toBool();
    c.transparent = store_->value(QStringLiteral("transparent"), d.transparent).toBool();
    c.poster = store_->value(QStringLiteral("poster"), d.poster).toBool();
    c.posterColumns = store_->value(QStringLiteral("posterColumns"), d.posterColumns).toInt();
    c.posterRows = store_->value(QStringLiteral("posterRows"), d.posterRows).toInt();
    c.paper = store_->value(QStringLiteral("paper"), d.paper).toString();
    c.overlapMm = store_->value(QStringLiteral("overlapMm"), d.overlapMm).toDouble();
    c.morphDocument = store_->value(QStringLiteral("morph"), d.morphDocument).toString();
    c.framesPerStep = store_->value(QStringLiteral("framesPerStep"), d.framesPerStep).toInt();
    c.fps = store_->value(QStringLiteral("fps"), d.fps).toDouble();
    c.loop = store_->value(QStringLiteral("loop"), d.loop).toBool();
    c.pens = store_->value(QStringLiteral("pens"), d.pens).toInt();
    // endGroup must pair with the beginGroup above, or later reads by the other getters would look
    // their keys up inside the export group.
    store_->endGroup();
    return c;
}

// This writes every field under the export group with the same key names that exportChoices reads.
// A key renamed in only one of the two methods reads back as its default.
void AppSettings::setExportChoices(const ExportChoices& c) {
    store_->beginGroup(ExportGroup);
    // The enum is stored as its integer, which is the form exportChoices checks against
    // ExportFormatCount.
    store_->setValue(QStringLiteral("format"), static_cast<int>(c.format));
    store_->setValue(QStringLiteral("file"), c.fileName);
    store_->setValue(QStringLiteral("millimetres"), c.millimetres);
    store_->setValue(QStringLiteral("widthPixels"), c.widthPixels);
    store_->setValue(QStringLiteral("heightPixels"), c.heightPixels);
    store_->setValue(QStringLiteral("widthMm"), c.widthMm);
    store_->setValue(QStringLiteral("heightMm"), c.heightMm);
    store_->setValue(QStringLiteral("dpi"), c.dpi);
    store_->setValue(QStringLiteral("depthRange"), c.depthRange);
    store_->setValue(QStringLiteral("firstDepth"), c.firstDepth);
    store_->setValue(QStringLiteral("lastDepth"), c.lastDepth);
    store_->setValue(QStringLiteral("fitted"), c.fitted);
    store_->setValue(QStringLiteral("transparent"), c.transparent);
    store_->setValue(QStringLiteral("poster"), c.poster);
    store_->setValue(QStringLiteral("posterColumns"), c.posterColumns);
    store_->setValue(QStringLiteral("posterRows"), c.posterRows);
    store_->setValue(QStringLiteral("paper"), c.paper);
    store_->setValue(QStringLiteral("overlapMm"), c.overlapMm);
    store_->setValue(QStringLiteral("morph"), c.morphDocument);
    store_->setValue(QStringLiteral("framesPerStep"), c.framesPerStep);
    store_->setValue(QStringLiteral("fps"), c.fps);
    store_->setValue(QStringLiteral("loop"), c.loop);
    store_->setValue(QStringLiteral("pens"), c.pens);
    store_->endGroup();
}

} // namespace kelvoran
