// Detail mode: the curve expanded for what the curve image shows, re-expanded on every zoom,
// re-centring, fit and resize. Off by default; off, the window is exactly as without it.
#include "TMainform.h"

#include "FormFonts.h"

#include "ColumnBand.h"
#include "ImageControl.h"
#include "Main.h"
#include "ShownPicture.h"
#include "ui_Mainform.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>

namespace kelvoran {

void TMainform::CreateDetailControls() {
    // The band's last rows: the box and, beneath it, the note on how the curve was drawn.
    cboxDetail = new QCheckBox(tr("細部を展開"), ui_->Panel4);
    cboxDetail->setObjectName(QStringLiteral("cboxDetail"));
    cboxDetail->setFont(ColumnControlFont());
    cboxDetail->setProperty("pixelHeight", 13);
    cboxDetail->setStatusTip(tr("表示している範囲を画素の細かさまで展開します"));
    cboxDetail->setToolTip(cboxDetail->statusTip());
    band_->addRow(cboxDetail);
    connect(cboxDetail, &QCheckBox::clicked, this, &TMainform::cboxDetailClick);

    lblDetailNote = band_->addNote(QStringLiteral("lblDetailNote"));
    lblDetailNote->setFont(ColumnControlFont());
    lblDetailNote->setProperty("pixelHeight", 13);
    lblDetailNote->hide();
}

void TMainform::cboxDetailClick() {
    RenderCurve();
}

bool TMainform::DetailMode() const {
    return cboxDetail != nullptr && cboxDetail->isChecked();
}

void TMainform::ShowDetailNotes(const ShownPicture& shown) {
    if (!DetailMode()) {
        if (lblDetailNote != nullptr) {
            lblDetailNote->hide();
        }
        return;
    }
    QString note;
    if (shown.Has(PictureNote::DrawnAtDepth)) {
        note = tr("この図形は段数どおりに描きます");
    } else if (shown.Has(PictureNote::DrawnCoarser)) {
        note = tr("描く量の上限のため粗く描きます");
    }
    SetNoteText(lblDetailNote, note);
    if (!note.isEmpty()) {
        ui_->StatusBar1->showMessage(note);
    }
}

void TMainform::RefineDetailPicture() {
    if (!metaImg || !metaImg->refinement) {
        refiner_.Cancel();
        return;
    }
    // The budgeted picture is on the screen; the sharp one replaces it when it is ready, unless
    // another picture came first.
    refiner_.Start(
        *metaImg->refinement, [this](const QImage& image, bool last, std::uint64_t ticket) {
            QMetaObject::invokeMethod(
                this, [this, image, last, ticket] { ShowRefinedPicture(image, last, ticket); },
                Qt::QueuedConnection);
        });
}

void TMainform::ShowRefinedPicture(const QImage& image, bool last, std::uint64_t ticket) {
    if (ticket != refiner_.ticket() || !metaImg) {
        return;
    }
    metaImg->refined = image;
    metaImg->paintOnto(CImg->picture());
    CImg->update();
    if (last && lblDetailNote != nullptr) {
        lblDetailNote->hide(); // drawn sharp after all
    }
}

} // namespace kelvoran
