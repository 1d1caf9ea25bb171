// Detail mode: the curve expanded for what the curve image shows, re-expanded on every zoom,
// re-centring, fit and resize. Off by default; off, the window is exactly as without it.
#include "TMainform.h"

#include "FormFonts.h"

#include "ImageControl.h"
#include "Main.h"
#include "ShownPicture.h"
#include "ui_Mainform.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>

namespace kelvoran {

void TMainform::CreateDetailControls() {
    // In the column's free space below the credits, at scale 1; the window's scaling step
    // scales them with the other controls of Panel4.
    const QFont font = ColumnControlFont();
    cboxDetail = new QCheckBox(QStringLiteral("細部を展開"), ui_->Panel4);
    cboxDetail->setObjectName(QStringLiteral("cboxDetail"));
    cboxDetail->setGeometry(8, 300, 132, 17);
    cboxDetail->setFont(font);
    cboxDetail->setProperty("pixelHeight", 13);
    cboxDetail->setFocusPolicy(Qt::NoFocus);
    cboxDetail->setStatusTip(QStringLiteral("表示している範囲を画素の細かさまで展開します"));
    connect(cboxDetail, &QCheckBox::clicked, this, &TMainform::cboxDetailClick);

    lblDetailNote = new QLabel(ui_->Panel4);
    lblDetailNote->setObjectName(QStringLiteral("lblDetailNote"));
    lblDetailNote->setGeometry(8, 317, 132, 13);
    lblDetailNote->setFont(font);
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
        note = QStringLiteral("この図形は段数どおりに描きます");
    } else if (shown.Has(PictureNote::DrawnCoarser)) {
        note = QStringLiteral("描く量の上限のため粗く描きます");
    }
    lblDetailNote->setText(note);
    lblDetailNote->setVisible(!note.isEmpty());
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
