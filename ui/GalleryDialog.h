#pragma once

#include <QDialog>
#include <QString>

class QToolButton;

namespace kelvoran {

// 作例を開く: the examples of a folder as a grid of thumbnails, grouped as the folder's index
// (gallery.txt) lists them, each drawn live from its document with its name, its one-line note
// and its similarity dimension. Choosing one emits exampleChosen with the document's path and
// closes the dialog; opening it is the caller's business (an undoable step, asking first about
// unsaved changes). Documents that do not load are left out.
class GalleryDialog : public QDialog {
    Q_OBJECT

public:
    explicit GalleryDialog(const QString& examplesFolder, QWidget* parent = nullptr);

    // The number of curves shown.
    int exampleCount() const { return count_; }

    // The thumbnails' side in pixels.
    static constexpr int ThumbnailSize = 120;

signals:
    void exampleChosen(const QString& path);

private:
    QToolButton* makeButton(const QString& path, const QString& name, const QString& note);

    int count_ = 0;
};

} // namespace kelvoran
