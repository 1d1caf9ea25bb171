#pragma once

#include "ExportChoices.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QSettings;

namespace kelvoran {

// What the program remembers from one run to the next: whether the menu bar is shown, the
// snapping lattice, the dimension readout, how ▶ plays, the recently used documents (as the file
// system's bytes), the last folder a document came from and the export dialog's last choices.
// The drawing itself is not remembered: it starts as it always has.
class AppSettings {
public:
    AppSettings();
    ~AppSettings();

    bool menuBarShown() const;
    void setMenuBarShown(bool shown);
    int snapLatticeItem() const;
    void setSnapLatticeItem(int item);
    bool dimensionShown() const;
    void setDimensionShown(bool shown);
    // ▶ plays the depths growing smoothly into each other.
    bool smoothGrowth() const;
    void setSmoothGrowth(bool on);

    // Newest first, at most MaxRecentFiles.
    static constexpr int MaxRecentFiles = 8;
    QList<QByteArray> recentFiles() const;
    void addRecentFile(const QByteArray& path);
    QString lastFolder() const;

    // The export dialog's last choices; the defaults before the first export.
    ExportChoices exportChoices() const;
    void setExportChoices(const ExportChoices& choices);

private:
    std::unique_ptr<QSettings> store_;
};

} // namespace kelvoran
