// Documents that arrive from outside: named on the command line, or dropped on the window.
#include "TMainform.h"

#include "CommandLine.h"
#include "Dialogs.h"
#include "Main.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <exception>

namespace kelvoran {

namespace {

// The local files a drag carries, in the order the dragging program gave them.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

} // namespace

void TMainform::OpenCommandLineDocument() {
    // All arguments joined with nothing between them, in their stored form; the bytes go to
    // the file system as they came, valid UTF-8 or not.
    if (const auto path = CommandLineDocument(main_.CommandLine)) {
        LoadLocalFile(*path);
    }
}

void TMainform::WMDropFiles(const QStringList& paths) {
    // Only the first file is opened, as it comes; any others are ignored. Unsaved changes are
    // not dropped without asking.
    if (!paths.isEmpty() && MayDiscardChanges()) {
        LoadFile(paths.first());
    }
}

void TMainform::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMainform::dropEvent(QDropEvent* event) {
    try {
        WMDropFiles(DroppedFiles(event->mimeData()));
    } catch (const std::exception& error) {
        dialogs_.Warn(QString::fromLocal8Bit(error.what()));
    }
    // The drop is finished on every path, so that the program it came from is not kept
    // waiting.
    event->acceptProposedAction();
}

} // namespace kelvoran
