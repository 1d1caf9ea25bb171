// Saving and opening documents, and the caption that names the current one.
#include "TMainform.h"

#include "GeneratorStep.h"

#include "Dialogs.h"
#include "DocumentFile.h"
#include "DocumentPaths.h"
#include "LoadErrorText.h"
#include "Main.h"

#include <QFile>

namespace kelvoran {

namespace {

std::string ToLocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

void TMainform::SetDocumentCaption(const QString& path) {
    setWindowTitle(QStringLiteral("Kelvoran : ") + FromLocalPath(FilePart(ToLocalPath(path))));
}

void TMainform::SBSaveClick() {
    const auto chosen = dialogs_.AskSaveName(filename);
    if (!chosen) {
        return;
    }
    const std::string path = WithKvrExtension(ToLocalPath(*chosen));
    // The file is replaced only once the new one is complete, so a failed save leaves the old
    // file, the name and the caption as they were.
    if (!SaveDocumentFile(path, main_.Gen, main_.Figure, CurrentLook())) {
        dialogs_.Warn(QStringLiteral("このファイルは保存できません"));
        return;
    }
    filename = FromLocalPath(path);
    SetDocumentCaption(filename);
}

void TMainform::SBloadClick() {
    if (const auto chosen = dialogs_.AskOpenName()) {
        LoadFile(*chosen);
    }
}

void TMainform::LoadFile(const QString& path) {
    LoadLocalFile(ToLocalPath(path));
}

void TMainform::LoadLocalFile(const std::string& path) {
    // The whole document is read and checked first: a file that is refused leaves the current
    // document as it was.
    LoadResult loaded = LoadDocumentFile(path);
    const QString shownPath = FromLocalPath(path);
    if (loaded.error != LoadError::None) {
        // The warning keeps its words; the file and the reason, as the renderer gives it,
        // follow beneath.
        dialogs_.WarnWithDetail(
            QStringLiteral("このファイルは開けません"),
            shownPath + QLatin1Char('\n') +
                QString::fromStdString(DescribeLoadError(loaded.error)) +
                (loaded.detail.empty()
                     ? QString()
                     : QStringLiteral(": ") + QString::fromStdString(loaded.detail)));
        return;
    }
    const GeneratorSnapshot before = CurrentSnapshot();
    ResetAll();
    main_.Gen = loaded.generator;
    ApplyFigureSettings(loaded.figure);
    ApplyLook(loaded.look);
    DrawGenerator();
    filename = shownPath;
    setWindowTitle(QStringLiteral("Kelvoran : ") + FromLocalPath(FilePart(path)));
    RecordGeneratorChange(QStringLiteral("ファイルを開く"), before);
}

} // namespace kelvoran
