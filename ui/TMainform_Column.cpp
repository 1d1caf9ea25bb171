// The column's band below the credits, where the controls of the features beyond the first
// design stand in one layout, and the names a screen reader gives every control.
#include "TMainform.h"

#include "ColumnBand.h"
#include "FormFonts.h"
#include "ui_Mainform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace kelvoran {

namespace {

// Room between the credits and the band.
constexpr int BandGap = 4;

} // namespace

void TMainform::CreateColumnBand() {
    band_ = new ColumnBand(ui_->Panel4);
    band_->placeBelow(ui_->lblToday, BandGap);
    connect(band_, &ColumnBand::naturalHeightChanged, this, &TMainform::LayOutColumnBand);
    band_->setFont(ColumnControlFont());
    band_->setProperty("pixelHeight", 13);
}

void TMainform::LayOutColumnBand() {
    if (band_ == nullptr) {
        return;
    }
    // The classic window keeps the design's column: the band takes only the room left below
    // the credits and scrolls within it. Otherwise the credits panel grows to hold the whole
    // band, and the column scrolls when the window is short.
    QWidget* panel = ui_->Panel4;
    const int top = ui_->lblToday->geometry().bottom() + 1 + BandGap;
    const int wanted = options_.classic ? 0 : top + band_->naturalHeight();
    if (panel->minimumHeight() != wanted) {
        panel->setMinimumHeight(wanted);
    }
    // The column's contents hold their minimum as a size of their own (the three panels above
    // the credits, as designed), which the scroll area keeps to: it takes the band too.
    int contents = wanted;
    for (const QWidget* above : {ui_->Panel1, ui_->Panel2, ui_->Panel3}) {
        contents += above->minimumHeight();
    }
    if (ui_->ScrollBox1Contents->minimumHeight() != contents) {
        ui_->ScrollBox1Contents->setMinimumHeight(contents);
    }
}

void TMainform::GiveAccessibleNames() {
    // Controls that show a picture or a colour take their hint; the others their text, or the
    // label that names them.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->accessibleName().isEmpty()) {
            continue;
        }
        QString name;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            name = button->text().isEmpty() ? button->toolTip() : button->text();
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) {
            label->buddy()->setAccessibleName(label->text());
            continue;
        }
        if (name.isEmpty()) {
            name = w->toolTip().isEmpty() ? w->statusTip() : w->toolTip();
        }
        if (!name.isEmpty()) {
            w->setAccessibleName(name);
        }
    }
}

} // namespace kelvoran
