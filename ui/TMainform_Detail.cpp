// Detail mode: the curve expanded for what the curve image shows, re-expanded on every zoom,
// re-centring, fit and resize. Off by default; off, the window is exactly as without it.
#include "TMainform.h"

#include "FormFonts.h"

#include "ColumnBand.h"
#include "DetailPicture.h"
#include "ImageControl.h"
#include "Main.h"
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

std::unique_ptr<CurvePicture> TMainform::BuildDetail(const PictureStyle& style) {
    DetailPicture detail = BuildDetailPicture(main_.Gen, main_.Figure, NowDepth, *main_.CurveLine,
                                              view_, style, CImg->width(), CImg->height());
    QString note;
    if (detail.curve.fellBack) {
        note = tr("この図形は段数どおりに描きます");
    } else if (detail.curve.budgetMet) {
        note = tr("描く量の上限のため粗く描きます");
    }
    SetNoteText(lblDetailNote, note);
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
