// Curve codes in the window: コードをコピー puts the generator, its figure settings and its look
// on the clipboard as one line of text; コードから作る… (Ctrl+V) reads such a line back. A code
// that does not read leaves everything as it was and says where it goes wrong; one that reads
// enters as a document does, asking first about unsaved changes, as one undoable step.
#include "TMainform.h"

#include "CurveCode.h"
#include "Dialogs.h"
#include "GeneratorStep.h"
#include "Main.h"
#include "SessionModel.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kelvoran {

namespace {

// Why a code does not read, in the window's words.
QString CurveCodeFault(CurveCodeError error) {
    switch (error) {
    case CurveCodeError::None:
        break;
    case CurveCodeError::NotACode:
        return TMainform::tr("「kvr1:」で始まるコードではありません");
    case CurveCodeError::BadCharacter:
        return TMainform::tr("コードに使えない文字です");
    case CurveCodeError::BadNumber:
        return TMainform::tr("数の書き方が正しくありません");
    case CurveCodeError::NotFinite:
        return TMainform::tr("数が有限の値になりません");
    case CurveCodeError::BadPointCount:
        return TMainform::tr("点の数が正しくありません（2 個から 21 個まで）");
    case CurveCodeError::BadRule:
        return TMainform::tr("置き換えの向きの書き方が正しくありません");
    case CurveCodeError::BadSetting:
        return TMainform::tr("図形の設定の書き方が正しくありません");
    case CurveCodeError::CheckMismatch:
        return TMainform::tr("検査文字が合いません（コードのどこかが変わっています）");
    case CurveCodeError::UnusableChord:
        return TMainform::tr("始点と終点が重なるため，生成元になりません");
    }
    return QString();
}

} // namespace

void TMainform::CopyCurveCode() {
    const std::string code = EncodeCurveCode(main_.Gen, main_.Figure, CurrentLook());
    QGuiApplication::clipboard()->setText(QString::fromLatin1(code.data(), qsizetype(code.size())));
    DisplayHint(tr("曲線のコードをクリップボードにコピーしました"));
}

void TMainform::OpenCurveCode() {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    const CurveCodeResult read = DecodeCurveCode(std::string_view(text.constData(), text.size()));
    if (read.error != CurveCodeError::None) {
        dialogs_.WarnWithDetail(
            tr("このコードからは図形を作れません"),
            tr("%1文字目：%2").arg(qulonglong(read.position)).arg(CurveCodeFault(read.error)));
        return;
    }
    if (!MayDiscardChanges()) {
        return;
    }
    // A new document without a name: the curve is not saved anywhere yet.
    const GeneratorSnapshot before = CurrentSnapshot();
    ResetAll();
    main_.Gen = read.generator;
    ApplyFigureSettings(read.figure);
    ApplyLook(read.look);
    DrawGenerator();
    session_->setFilePath({});
    RecordGeneratorChange(tr("コードから作る"), before, true);
}

} // namespace kelvoran
