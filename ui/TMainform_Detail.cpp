// Detail mode: the curve expanded for what the curve image shows, re-expanded on every zoom,
// re-centring, fit and resize. Off by default; off, the window is exactly as without it.
#include "TMainform.h"

#include "FormFonts.h"

#include "DetailPicture.h"
#include "ImageControl.h"
#include "Main.h"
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

std::unique_ptr<CurvePicture> TMainform::BuildDetail(const PictureStyle& style) {
    DetailPicture detail = BuildDetailPicture(main_.Gen, main_.Figure, NowDepth, *main_.CurveLine,
                                              view_, style, CImg->width(), CImg->height());
    QString note;
    if (detail.curve.fellBack) {
        note = QStringLiteral("この図形は段数どおりに描きます");
    } else if (detail.curve.budgetMet) {
        note = QStringLiteral("描く量の上限のため粗く描きます");
    }
    lblDetailNote->setText(note);
    lblDetailNote->setVisible(!note.isEmpty());
    if (!note.isEmpty()) {
        ui_->StatusBar1->showMessage(note);
    }
    detailCurve_ = std::move(detail.curve);
    detailView_ = detail.view;
    return std::make_unique<CurvePicture>(std::move(detail.picture));
}

void TMainform::HideDetailNote() {
    if (lblDetailNote != nullptr) {
        lblDetailNote->hide();
    }
}

} // namespace kelvoran
