// The similarity dimension of the generator, at the right of the status bar. The status bar of
// the window as it first opens is one plain text part, so the readout is shown only once the
// user asks for it from the status bar's menu; it follows every edit either way.
#include "TMainform.h"

#include "Main.h"
#include "SimilarityDimension.h"
#include "ui_Mainform.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace kelvoran {

namespace {

const char* const DimensionTip = QT_TRANSLATE_NOOP(
    "kelvoran::TMainform",
    "相似次元：置き換える線分の長さと弦の長さの比 r について Σ r^D = 1 を解いた D\n"
    "（直線の線分があるときは 1 以上）．コピーどうしが重ならないときに限り，"
    "ハウスドルフ次元に等しくなります．");

} // namespace

void TMainform::SetUpDimensionReadout() {
    lblDimension = new QLabel(ui_->StatusBar1);
    lblDimension->setObjectName(QStringLiteral("lblDimension"));
    lblDimension->setContentsMargins(4, 0, 8, 0);
    ui_->StatusBar1->addPermanentWidget(lblDimension);
    lblDimension->setVisible(false);

    showDimensionAction_ = new QAction(tr("次元を表示"), this);
    showDimensionAction_->setCheckable(true);
    connect(showDimensionAction_, &QAction::toggled, lblDimension, &QLabel::setVisible);
    ui_->StatusBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->StatusBar1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(showDimensionAction_);
        menu.exec(ui_->StatusBar1->mapToGlobal(at));
    });
}

void TMainform::UpdateDimensionReadout() {
    if (lblDimension == nullptr) {
        return;
    }
    const DimensionResult d = SimilarityDimension(main_.Gen);
    QString reason;
    if (d.finite) {
        lblDimension->setText(tr("次元 %1").arg(static_cast<double>(d.value), 0, 'f', 4));
    } else {
        lblDimension->setText(tr("次元 —"));
        reason = d.problem == DimensionProblem::NoChord
                     ? tr("弦の長さがないため，次元は求まりません．")
                     : tr("置き換える線分に弦より短くないものがあり，"
                          "縮小しないため，次元は有限になりません．");
    }
    const QString tip = tr(DimensionTip);
    lblDimension->setToolTip(reason.isEmpty() ? tip : reason + "\n" + tip);
}

} // namespace kelvoran
