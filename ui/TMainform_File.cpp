// Saving and opening documents, and the caption that names the current one. A document's path
// is kept as the file system's bytes from open to save: a name that is not valid UTF-8 is
// saved under the same name it was opened by.
#include "TMainform.h"

#include "GeneratorStep.h"

#include "AppSettings.h"
#include "Dialogs.h"
#include "DocumentFile.h"
#include "DocumentPaths.h"
#include "LoadErrorText.h"
#include "Main.h"
#include "SessionModel.h"

#include <QFile>

namespace kelvoran {

namespace {

const QString DefaultCaption = QStringLiteral("Kelvoran1.3");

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

void TMainform::ShowDocumentName() {
    const std::string& path = session_->filePath();
    setWindowTitle(path.empty() ? DefaultCaption
                                : QStringLiteral("Kelvoran : ") + FromLocalPath(FilePart(path)));
}

QString TMainform::fileName() const {
    return session_->shownFilePath();
}

void TMainform::SBSaveClick() {
    SaveAs();
}

void TMainform::SaveAs() {
    const QString shown = session_->shownFilePath();
    const auto chosen = dialogs_.AskSaveName(shown);
    if (!chosen) {
        return;
    }
    // The name offered back unchanged is the document's own, in its own bytes.
    const std::string name =
        *chosen == shown && !shown.isEmpty() ? session_->filePath() : ToLocalPath(*chosen);
    SaveDocument(WithKvrExtension(name));
}

void TMainform::SaveDocument(const std::string& path) {
    // The file is replaced only once the new one is complete, so a failed save leaves the old
    // file, the name and the caption as they were.
    if (!SaveDocumentFile(path, main_.Gen, main_.Figure, CurrentLook())) {
        dialogs_.Warn(tr("このファイルは保存できません"));
        return;
    }
    session_->setFilePath(path);
    session_->markSaved();
    RememberDocument(path);
}

void TMainform::SBloadClick() {
    if (!MayDiscardChanges()) {
        return;
    }
    if (const auto chosen = dialogs_.AskOpenName()) {
        LoadFile(*chosen);
    }
}

bool TMainform::MayDiscardChanges() {
    if (!session_->modified()) {
        return true;
    }
    dialogs_.Beep();
    return dialogs_.AskYesNo(tr("未記録データを消去します"));
}

void TMainform::OpenRecentFile(const QByteArray& path) {
    if (MayDiscardChanges()) {
        LoadLocalFile(path.toStdString());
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
            tr("このファイルは開けません"),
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
    session_->setFilePath(path);
    RecordGeneratorChange(tr("ファイルを開く"), before, true);
    session_->markSaved();
    RememberDocument(path);
}

void TMainform::RememberDocument(const std::string& path) {
    settings_->addRecentFile(QByteArray::fromStdString(path));
    FillRecentFilesMenu();
}

} // namespace kelvoran
