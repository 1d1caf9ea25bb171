// Every command of the window as an action: its text, shortcut, status tip and, where the
// window has one, its icon. The menu bar, the design's buttons and the keys all reach the same
// actions; tests trigger them by their object names.
#include "TMainform.h"

#include "AppSettings.h"
#include "ColorSwatch.h"
#include "ImageControl.h"
#include "SessionModel.h"
#include "ui_Mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QKeySequence>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

namespace kelvoran {

// Makes a command owned by the window and named by its Latin-1 object name, which is how action()
// and the tests find it; the caller connects what it does.
QAction* TMainform::AddAction(const char* name, const QString& text, const QString& tip,
                              const QKeySequence& keys) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(tip);
    // The default, empty sequence leaves the action with no shortcut at all.
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
    }
    // Shortcuts work with the menu bar hidden too.
    addAction(action);
    return action;
}

// Searches the window's own actions first, which holds everything AddAction made, then every
// descendant by object name. The second search finds actions that were never added to the window,
// such as the lattice items, which only belong to their group.
QAction* TMainform::action(const QString& name) const {
    for (QAction* a : actions()) {
        if (a->objectName() == name) {
            return a;
        }
    }
    return findChild<QAction*>(name);
}

// Reads the snap, detail, previous-depth, play, initiator and fill controls, and the dimension and
// gradient actions, through their pointers, so all of them must already exist when this runs.
void TMainform::CreateActions() {
    // A design button stays what starts its command: the action clicks it.
    const auto clicks = [this](QAction* action, QAbstractButton* button) {
        // Calling click() runs the button's own handler and emits its toggled signal as a real
        // click would, so a command behaves the same from the menu, a key or the button.
        connect(action, &QAction::triggered, button, &QAbstractButton::click);
    };

    // Files.
    auto* open = AddAction("actionOpen", tr("開く…"), tr("記録したデータを読み出します"),
                           QKeySequence::Open);
    open->setIcon(QIcon(QStringLiteral(":/glyphs/SBload.png")));
    clicks(open, ui_->SBload);
    connect(AddAction("actionOpenExample", tr("作例を開く"), tr("作例の図形を開きます")),
            &QAction::triggered, this, &TMainform::OpenExample);
    auto* save =
        AddAction("actionSave", tr("記録"),
                  tr("データを今の名前で記録します（名前がなければ尋ねます）"), QKeySequence::Save);
    save->setIcon(QIcon(QStringLiteral(":/glyphs/SBSave.png")));
    // With no path yet, saving falls back to the dialog of 名前を付けて記録; otherwise the document is
    // written over its own file without asking.
    connect(save, &QAction::triggered, this, [this] {
        if (session_->filePath().empty()) {
            SaveAs();
        } else {
            SaveDocument(session_->filePath());
        }
    });
    auto* saveAs =
        AddAction("actionSaveAs", tr("名前を付けて記録…"), tr("名前を選んでデータを記録します"),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    clicks(saveAs, ui_->SBSave);
    auto* exportPicture =
        AddAction("actionExport", tr("書き出し…"), tr("画像をファイルに書き出します"),
                  QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportPicture, &QAction::triggered, this, &TMainform::ExportPicture);
    auto* copy = AddAction("actionCopy", tr("画像のコピー"),
                           tr("曲線の画像をクリップボードへコピーします"), QKeySequence::Copy);
    copy->setIcon(QIcon(QStringLiteral(":/glyphs/SpeedButton17.png")));
    clicks(copy, ui_->SpeedButton17);
    clicks(AddAction("actionReset", tr("初期化"), tr("生成元を最初の線分に戻します")), ui_->SBInit);
    clicks(AddAction("actionQuit", tr("終了"), tr("Kelvoranを終了します"),
                     QKeySequence(Qt::CTRL | Qt::Key_Q)),
           ui_->BBclose);

    // Editing.
    auto* undo = session_->undoStack()->createUndoAction(this, tr("元に戻す"));
    // The stack's own action takes its text and enabled state from the stack; only its name, keys
    // and tip are set here.
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setStatusTip(tr("生成元の最後の変更を取り消します"));
    addAction(undo);
    auto* redo = session_->undoStack()->createRedoAction(this, tr("やり直し"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setStatusTip(tr("取り消した変更をもう一度行います"));
    addAction(redo);
    // Not during a drag: the press's step isn't recorded yet.
    disconnect(undo, &QAction::triggered, nullptr, nullptr);
    disconnect(redo, &QAction::triggered, nullptr, nullptr);
    // Once every receiver of triggered is dropped, these handlers are the only thing a trigger
    // runs, while the text and enabled state still follow the stack.
    connect(undo, &QAction::triggered, this, &TMainform::EditUndo);
    connect(redo, &QAction::triggered, this, &TMainform::EditRedo);
    connect(AddAction("actionCoordinates", tr("座標の入力…"),
                      tr("マウスの下の点の座標を数式で入力します")),
            &QAction::triggered, this, &TMainform::ImCoordinatesClick);
    connect(AddAction("actionDeletePoint", tr("点の削除"), tr("マウスの下の中間の点を削除します"),
                      QKeySequence::Delete),
            &QAction::triggered, this, &TMainform::DeleteHoveredPoint);
    connect(AddAction("actionCancelDrag", tr("ドラッグの取り消し"),
                      tr("ドラッグ中の点を元の位置に戻します"), QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &TMainform::CancelDrag);
    connect(AddAction("actionCopyCode", tr("コードをコピー"),
                      tr("生成元と図形の設定と色を一行のコードにしてクリップボードへコピーします")),
            &QAction::triggered, this, &TMainform::CopyCurveCode);
    connect(AddAction("actionOpenCode", tr("コードから作る…"),
                      tr("クリップボードのコードから図形を作ります"), QKeySequence::Paste),
            &QAction::triggered, this, &TMainform::OpenCurveCode);
    auto* lattices = new QActionGroup(this);
    lattices->setObjectName(QStringLiteral("latticeGroup"));
    // One item per snap choice, named actionLattice0 onwards. Triggering an item sets the combo's
    // index, and the combo's change checks the item again, so the menu and the combo stay in step
    // whichever one is used.
    for (int i = 0; i < cboxSnap->count(); ++i) {
        auto* item = new QAction(cboxSnap->itemText(i), lattices);
        item->setObjectName(QStringLiteral("actionLattice%1").arg(i));
        item->setCheckable(true);
        item->setStatusTip(cboxSnap->statusTip());
        connect(item, &QAction::triggered, cboxSnap, [this, i] { cboxSnap->setCurrentIndex(i); });
    }
    // Starts with the item of the combo's current index checked, so the combo must have a current
    // item at this point.
    lattices->actions().at(cboxSnap->currentIndex())->setChecked(true);
    connect(cboxSnap, &QComboBox::currentIndexChanged, lattices, [lattices](int i) {
        // The guard skips -1, which the combo reports when it has no current item.
        if (i >= 0 && i < lattices->actions().size()) {
            lattices->actions().at(i)->setChecked(true);
        }
    });

    // Viewing: the mode buttons' group as radio items.
    auto* modes = new QActionGroup(this);
    modes->setObjectName(QStringLiteral("modeGroup"));
    // Depths run from 1 to DepthButtonCount, so slot 0 of depthActions_ stays null. Each item
    // clicks the SpeedButton of the same number, and the button's toggled signal checks the item
    // back. Because the group is exclusive, it holds exactly one of the depths or edit mode.
    for (int d = 1; d <= DepthButtonCount; ++d) {
        auto* depth = AddAction(qPrintable(QStringLiteral("actionDepth%1").arg(d)),
                                tr("深さ %1").arg(d), tr("%1重に繰り返し").arg(d));
        depth->setCheckable(true);
        modes->addAction(depth);
        QToolButton* button = findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(d));
        clicks(depth, button);
        connect(button, &QToolButton::toggled, depth, &QAction::setChecked);
        depthActions_[d] = depth;
    }
    auto* edit = AddAction("actionEditMode", tr("編集モード"), tr("生成元の編集に戻ります"));
    edit->setCheckable(true);
    edit->setChecked(true);
    edit->setIcon(QIcon(QStringLiteral(":/glyphs/SBEdit.png")));
    modes->addAction(edit);
    clicks(edit, ui_->SBEdit);
    // Edit mode starts checked, and the SBEdit button's toggles keep it matched from then on.
    connect(ui_->SBEdit, &QToolButton::toggled, edit, &QAction::setChecked);

    // One notch each way; ZoomAboutCentre does the scaling about the image's centre.
    connect(AddAction("actionZoomIn", tr("拡大"), tr("中央を中心に√2倍に拡大します"),
                      QKeySequence(Qt::Key_Plus)),
            &QAction::triggered, this, [this] { ZoomAboutCentre(1); });
    connect(AddAction("actionZoomOut", tr("縮小"), tr("中央を中心に√2分の1に縮小します"),
                      QKeySequence(Qt::Key_Minus)),
            &QAction::triggered, this, [this] { ZoomAboutCentre(-1); });
    // Replaces the single Plus shortcut with two, so Equal also zooms in.
    action(QStringLiteral("actionZoomIn"))
        ->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    // The magnification readout has to be refreshed after ResetView, because this handler changes
    // the view itself.
    connect(AddAction("actionResetView", tr("全体を表示"), tr("拡大と移動を最初の表示に戻します")),
            &QAction::triggered, this, [this] {
                ResetView();
                ShowMagnification();
            });
    auto* fit = AddAction("actionFit", tr("自動ｻｲｽﾞ調整"), tr("曲線全体を画像に合わせて描きます"));
    fit->setCheckable(true);
    clicks(fit, ui_->cboxWide);

    // These checkable items only click their boxes. Their checked state is set from the session in
    // BindActionsToSession, not from the boxes.
    auto* detail = AddAction("actionDetail", tr("細部を展開"), cboxDetail->statusTip());
    detail->setCheckable(true);
    clicks(detail, cboxDetail);
    auto* previous =
        AddAction("actionPreviousDepth", tr("前の深さを薄く"), cboxPrevDepth->statusTip());
    previous->setCheckable(true);
    clicks(previous, cboxPrevDepth);
    auto* play = AddAction("actionPlayDepths", tr("深さを順に表示"), SBPlay->statusTip());
    play->setCheckable(true);
    clicks(play, SBPlay);
    connect(SBPlay, &QToolButton::toggled, play, &QAction::setChecked);
    CreateSmoothGrowthAction();
    // The dimension action is created elsewhere; here it only gets the name action() looks for,
    // and joins the window so that lookup finds it.
    showDimensionAction_->setObjectName(QStringLiteral("actionShowDimension"));
    showDimensionAction_->setStatusTip(tr("状態バーの右に生成元の相似次元を表示します"));
    addAction(showDimensionAction_);
    auto* menuBarShown =
        AddAction("actionShowMenuBar", tr("メニューバーを表示"),
                  tr("メニューバーを表示するか隠します"), QKeySequence(Qt::CTRL | Qt::Key_M));
    menuBarShown->setCheckable(true);
    // Bound to toggled rather than triggered, so a setChecked from code also shows or hides the
    // menu bar.
    connect(menuBarShown, &QAction::toggled, this, &TMainform::ToggleMenuBar);

    // The figure.
    auto* initiators = new QActionGroup(this);
    // Combo item i becomes actionInitiator(i+1). figureChanged looks an item up by initiatorSides,
    // so a figure with 3 sides checks actionInitiator3, which is the combo's third item.
    for (int i = 0; i < cboxInitiator->count(); ++i) {
        auto* item = AddAction(qPrintable(QStringLiteral("actionInitiator%1").arg(i + 1)),
                               cboxInitiator->itemText(i), cboxInitiator->statusTip());
        item->setCheckable(true);
        initiators->addAction(item);
        connect(item, &QAction::triggered, cboxInitiator,
                [this, i] { cboxInitiator->setCurrentIndex(i); });
    }
    auto* inward = AddAction("actionInward", tr("内向き"), cboxInward->statusTip());
    inward->setCheckable(true);
    clicks(inward, cboxInward);
    const char* fillNames[] = {"actionFillOff", "actionFillEvenOdd", "actionFillNonZero"};
    const QString fillTips[] = {
        tr("閉じた図形を塗りません"),
        tr("重なりが奇数回の部分だけを塗ります（二重に囲まれた所は抜けます）"),
        tr("囲まれた部分をすべて塗ります（回る向きが打ち消し合う所は抜けます）"),
    };
    auto* fills = new QActionGroup(this);
    // Index 0 is no fill, 1 is even-odd and 2 is non-zero, the same order figureChanged uses when
    // it maps a figure back to an item.
    for (int i = 0; i < 3; ++i) {
        auto* item = AddAction(fillNames[i], cboxFill->itemText(i), fillTips[i]);
        item->setCheckable(true);
        fills->addAction(item);
        connect(item, &QAction::triggered, cboxFill, [this, i] { cboxFill->setCurrentIndex(i); });
    }
    connect(AddAction("actionFillColor", tr("塗りの色…"), tr("塗りつぶしの色を選びます")),
            &QAction::triggered, this, &TMainform::shapeFillMouseUp);
    connect(AddAction("actionPenColor", tr("線の色…"), tr("線の色（始点の色）を選びます")),
            &QAction::triggered, this, &TMainform::ShapePMouseUp);
    // Both gradient actions are made elsewhere; adding them to the window lets action() find them
    // and their shortcuts work while the menu bar is hidden.
    addAction(penEndColorAction_);
    noGradientAction_->setStatusTip(tr("線を一色で描きます"));
    addAction(noGradientAction_);
    connect(AddAction("actionBackgroundColor", tr("背景の色…"), tr("背景の色を選びます")),
            &QAction::triggered, this, &TMainform::shapeBMouseUp);
    auto* widths = new QActionGroup(this);
    // Items are named actionPenWidth0 onwards by combo index, the same number lookChanged reads
    // from penWidthItem.
    for (int i = 0; i < ui_->cboxPenWidth->count(); ++i) {
        auto* item = AddAction(qPrintable(QStringLiteral("actionPenWidth%1").arg(i)),
                               ui_->cboxPenWidth->itemText(i), tr("線の太さを選びます"));
        item->setCheckable(true);
        widths->addAction(item);
        connect(item, &QAction::triggered, ui_->cboxPenWidth,
                [this, i] { ui_->cboxPenWidth->setCurrentIndex(i); });
    }

    // Help.
    connect(AddAction("actionHelp", tr("使い方"), tr("マウスとキーの使い方を表示します"),
                      QKeySequence::HelpContents),
            &QAction::triggered, this, &TMainform::ShowHelp);
    connect(
        AddAction("actionAbout", tr("Kelvoran について"), tr("版，Qtの版，使用許諾を表示します")),
        &QAction::triggered, this, &TMainform::ShowAbout);
}

// The session is the one source: its signals set both the control and the menu item, and each
// control writes only the session. Setting a control to the value it already holds emits nothing,
// so each round trip stops after one pass.
void TMainform::BindActionsToSession() {
    // NowDepth only mirrors the session; nothing else here writes it.
    connect(session_, &SessionModel::depthChanged, this, [this](int depth) { NowDepth = depth; });
    connect(session_, &SessionModel::filePathChanged, this, &TMainform::ShowDocumentName);

    // Controls and items that show the same setting follow the session, never each other.
    const auto follow = [](QAction* item, bool on) { item->setChecked(on); };
    // With the action as the context object, the connection ends when that action is destroyed.
    connect(session_, &SessionModel::fitToImageChanged, action("actionFit"),
            [this, follow](bool on) {
                follow(action("actionFit"), on);
                ui_->cboxWide->setChecked(on);
            });
    connect(session_, &SessionModel::detailModeChanged, this, [this, follow](bool on) {
        follow(action("actionDetail"), on);
        cboxDetail->setChecked(on);
    });
    connect(session_, &SessionModel::previousDepthShownChanged, this, [this, follow](bool on) {
        follow(action("actionPreviousDepth"), on);
        cboxPrevDepth->setChecked(on);
    });
    connect(session_, &SessionModel::lookChanged, this, [this] {
        const int item = session_->penWidthItem();
        if (QAction* width = action(QStringLiteral("actionPenWidth%1").arg(item))) {
            width->setChecked(true);
        }
        // The combo is set only when it differs, so the session's own change isn't sent back to
        // setPenWidthItem again.
        if (ui_->cboxPenWidth->currentIndex() != item) {
            ui_->cboxPenWidth->setCurrentIndex(item);
        }
    });
    connect(session_, &SessionModel::figureChanged, this, [this] {
        const FigureSettings& f = session_->figure();
        if (QAction* item = action(QStringLiteral("actionInitiator%1").arg(f.initiatorSides))) {
            item->setChecked(true);
        }
        action("actionInward")->setChecked(f.initiatorInward);
        // No fill maps to Off and NonZero to its item; every other rule is shown as even-odd.
        const char* fill = !f.fill                           ? "actionFillOff"
                           : f.fillRule == FillRule::NonZero ? "actionFillNonZero"
                                                             : "actionFillEvenOdd";
        action(QString::fromLatin1(fill))->setChecked(true);
        // 一色 stays checked for exactly as long as the figure has no gradient.
        noGradientAction_->setChecked(!f.gradient);
    });

    // The controls write the session.
    connect(ui_->cboxWide, &QCheckBox::toggled, session_, &SessionModel::setFitToImage);
    connect(cboxDetail, &QCheckBox::toggled, session_, &SessionModel::setDetailMode);
    connect(cboxPrevDepth, &QCheckBox::toggled, session_, &SessionModel::setPreviousDepthShown);
    connect(ui_->cboxPenWidth, &QComboBox::currentIndexChanged, session_,
            &SessionModel::setPenWidthItem);

    // What is remembered: the lattice and the dimension readout, except in the classic window,
    // which starts as designed. Changes are remembered either way.
    if (!options_.classic) {
        const int lattice = settings_->snapLatticeItem();
        // A stored index outside the combo's current items is ignored, and the designed default
        // stays.
        if (lattice >= 0 && lattice < cboxSnap->count()) {
            cboxSnap->setCurrentIndex(lattice);
        }
        showDimensionAction_->setChecked(settings_->dimensionShown());
    }
    // Connected only after the restore, so restoring the remembered item doesn't write it straight
    // back to the settings.
    connect(cboxSnap, &QComboBox::currentIndexChanged, this,
            [this](int item) { settings_->setSnapLatticeItem(item); });
    connect(showDimensionAction_, &QAction::toggled, this,
            [this](bool shown) { settings_->setDimensionShown(shown); });

    // Initial marks for the default width item 2, the first initiator and no fill. setChecked
    // doesn't emit triggered, so these set neither the combos nor the session.
    action("actionPenWidth2")->setChecked(true);
    action("actionInitiator1")->setChecked(true);
    action("actionFillOff")->setChecked(true);
}

} // namespace kelvoran
