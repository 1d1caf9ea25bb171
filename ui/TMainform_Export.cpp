// 書き出し…: the export dialog, and the export itself, which runs the renderer's job off the GUI
// thread with its progress and a cancel.
#include "TMainform.h"

#include "AppSettings.h"
#include "Dialogs.h"
#include "DocumentWriter.h"
#include "ExportDialog.h"
#include "ExportPlan.h"
#include "ExportRunner.h"
#include "ImageControl.h"
#include "Main.h"
#include "RenderJob.h"
#include "SessionModel.h"
#include "ui_Mainform.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace kelvoran {

// Gathers what the export planner reads from the window at this moment: the document text as it
// would be saved, the shown depth, the view, the picture's pixel size, the magnification, the fit,
// the detail mode and the faint-previous choice.
ExportSession TMainform::CurrentExportSession() const {
    ExportSession s;
    s.documentText = WriteDocument(main_.Gen, main_.Figure, CurrentLook());
    s.depth = NowDepth;
    s.view = view_;
    s.imageWidth = CImg->width();
    s.imageHeight = CImg->height();
    s.magnification = session_->magnification();
    s.fitToImage = ui_->cboxWide->isChecked();
    s.detail = DetailMode();
    // The previous-depth box is made by CreateFigureControls, and until it exists this reads as
    // off.
    s.faintPrevious = cboxPrevDepth != nullptr && cboxPrevDepth->isChecked();
    return s;
}

void TMainform::ExportPicture() {
    // The runner is made once, on the first export, and every later export reuses it.
    if (exportRunner_ == nullptr) {
        exportRunner_ = new ExportRunner(this);
        exportRunner_->setObjectName(QStringLiteral("exportRunner"));
    }
    ExportChoices choices = settings_->exportChoices();
    // With no remembered name, a document at /a/b/tree.kvr and a suffix of png give /a/b/tree.png;
    // an unsaved document gives kelvoran.png in the last folder, or in the home folder when no
    // folder is remembered.
    if (choices.fileName.isEmpty()) {
        // The first export is named after the document, beside it.
        const QString document = session_->shownFilePath();
        const QString folder =
            settings_->lastFolder().isEmpty() ? QDir::homePath() : settings_->lastFolder();
        const QFileInfo named(document.isEmpty() ? QDir(folder).filePath(QStringLiteral("kelvoran"))
                                                 : document);
        choices.fileName = named.dir().filePath(named.completeBaseName() + QLatin1Char('.') +
                                                ExportSuffix(choices.format));
    }
    auto* dialog = new ExportDialog(choices, NowDepth, this);
    dialog->setObjectName(QStringLiteral("ExportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The check plans the export from the window as it is when the dialog is accepted, and warns
    // with the planner's error and detail when the plan fails.
    dialog->setAcceptCheck([this](const ExportChoices& choices) {
        const ExportPlan plan = PlanExport(choices, CurrentExportSession());
        if (!plan.ok()) {
            dialogs_.WarnWithDetail(plan.error, plan.detail);
        }
        return plan.ok();
    });
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const ExportChoices choices = dialog->choices();
        settings_->setExportChoices(choices);
        // The choices are remembered first, so the next dialog offers them, and the plan is made
        // again here from the choices and the window at acceptance.
        StartExport(PlanExport(choices, CurrentExportSession()));
    });
    // open() shows the dialog and returns at once, and WA_DeleteOnClose deletes the dialog when it
    // closes.
    dialog->open();
}

void TMainform::StartExport(const ExportPlan& plan) {
    // When the runner refuses to start, nothing changes: the export action stays enabled and no
    // progress dialog appears.
    if (!exportRunner_->start(plan.options)) {
        return;
    }
    action(QStringLiteral("actionExport"))->setEnabled(false);
    // A range of 0 to 0 shows a busy indicator until the first progress report sets the real
    // maximum.
    auto* progress = new QProgressDialog(tr("書き出しています…"), tr("中止"), 0, 0, this);
    progress->setObjectName(QStringLiteral("exportProgress"));
    progress->setWindowTitle(tr("書き出し"));
    progress->setWindowModality(Qt::WindowModal);
    // Neither closing nor resetting by itself, the dialog stays up until the runner's finished
    // signal removes it.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // A single picture is usually done at once; a range, a poster or an animation shows its
    // progress from the start.
    progress->setMinimumDuration(plan.showsProgress ? 0 : 800);
    connect(progress, &QProgressDialog::canceled, exportRunner_, &ExportRunner::cancel);
    connect(exportRunner_, &ExportRunner::progressed, progress, [progress](int done, int total) {
        progress->setMaximum(total);
        progress->setValue(done);
    });
    // Single-shot, so each export's handler runs once and is then disconnected; the progress and
    // cancel connections end when the progress dialog is deleted.
    connect(
        exportRunner_, &ExportRunner::finished, this,
        [this, progress](int status, const QString& errors) {
            progress->deleteLater();
            progress->hide();
            FinishExport(status, errors);
        },
        Qt::SingleShotConnection);
}

void TMainform::FinishExport(int status, const QString& errors) {
    action(QStringLiteral("actionExport"))->setEnabled(true);
    if (status == RenderCancelled) {
        DisplayHint(tr("書き出しを中止しました"));
    } else if (status == RenderOk) {
        DisplayHint(tr("書き出しました"));
    } else {
        dialogs_.WarnWithDetail(tr("書き出せませんでした"), errors);
    }
}

} // namespace kelvoran
