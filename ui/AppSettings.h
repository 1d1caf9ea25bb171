#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QSettings;

namespace kelvoran {

// What the program remembers from one run to the next: whether the menu bar is shown, the
// snapping lattice, the dimension readout, how ▶ plays, the recently used documents (as the file
// system's bytes) and the last folder a document came from. The drawing itself is not remembered:
// it starts as it always has.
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

private:
    std::unique_ptr<QSettings> store_;
};

} // namespace kelvoran
