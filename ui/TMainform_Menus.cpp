// The menu bar: every command of the window in its menus, the recently used documents, the
// menu bar's own switch, the help window and the about box.
#include "TMainform.h"

#include "AppSettings.h"
#include "Dialogs.h"
#include "HelpWindow.h"
#include "SessionModel.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace kelvoran {

namespace {

// The program's version, as the credits show it.
const QString ProgramVersion = QStringLiteral("1.3");

} // namespace

// Each menu item is the window's existing action, found by object name through action(), so the
// actions must be created before this runs. The menus only arrange them.
void TMainform::CreateMenuBar() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenuBar"));
    // Placed by AlignControls, as the window's other parts are.
    menuBar_->setNativeMenuBar(false);
    // Appends the action registered under that object name; a misspelt name finds no action.
    const auto add = [this](QMenu* menu, const char* name) {
        menu->addAction(action(QString::fromLatin1(name)));
    };
    const auto addMenu = [this](const QString& title, const char* name) {
        QMenu* menu = menuBar_->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu* file = addMenu(tr("ファイル(&F)"), "menuFile");
    add(file, "actionOpen");
    add(file, "actionOpenExample");
    // recentMenu_ must be assigned before FillRecentFilesMenu, which returns at once while it is
    // null.
    recentMenu_ = file->addMenu(tr("最近使ったファイル"));
    recentMenu_->setObjectName(QStringLiteral("menuRecent"));
    FillRecentFilesMenu();
    file->addSeparator();
    for (const char* name : {"actionSave", "actionSaveAs", "actionExport", "actionCopy"}) {
        add(file, name);
    }
    file->addSeparator();
    add(file, "actionReset");
    add(file, "actionQuit");

    QMenu* edit = addMenu(tr("編集(&E)"), "menuEdit");
    for (const char* name : {"actionUndo", "actionRedo"}) {
        add(edit, name);
    }
    edit->addSeparator();
    for (const char* name : {"actionCoordinates", "actionDeletePoint"}) {
        add(edit, name);
    }
    edit->addSeparator();
    for (const char* name : {"actionCopyCode", "actionOpenCode"}) {
        add(edit, name);
    }
    edit->addSeparator();
    QMenu* lattice = edit->addMenu(tr("格子"));
    lattice->setObjectName(QStringLiteral("menuLattice"));
    // Takes the group's actions in the group's own order. The group is used without a check, so
    // latticeGroup must already be a child of the window.
    lattice->addActions(findChild<QActionGroup*>(QStringLiteral("latticeGroup"))->actions());

    QMenu* view = addMenu(tr("表示(&V)"), "menuView");
    QMenu* depth = view->addMenu(tr("深さ"));
    depth->setObjectName(QStringLiteral("menuDepth"));
    // One item per depth, from actionDepth1 to actionDepth<DepthButtonCount> inclusive.
    for (int d = 1; d <= DepthButtonCount; ++d) {
        depth->addAction(action(QStringLiteral("actionDepth%1").arg(d)));
    }
    add(view, "actionEditMode");
    view->addSeparator();
    for (const char* name : {"actionZoomIn", "actionZoomOut", "actionResetView", "actionFit"}) {
        add(view, name);
    }
    view->addSeparator();
    for (const char* name : {"actionDetail", "actionPreviousDepth", "actionPlayDepths",
                             "actionSmoothGrowth", "actionShowDimension"}) {
        add(view, name);
    }
    view->addSeparator();
    add(view, "actionShowMenuBar");

    QMenu* figure = addMenu(tr("図形(&G)"), "menuFigure");
    QMenu* initiator = figure->addMenu(tr("初期図形"));
    for (int i = 1; i <= MaxInitiatorSides; ++i) {
        initiator->addAction(action(QStringLiteral("actionInitiator%1").arg(i)));
    }
    add(figure, "actionInward");
    QMenu* fill = figure->addMenu(tr("塗りつぶし"));
    for (const char* name : {"actionFillOff", "actionFillEvenOdd", "actionFillNonZero"}) {
        add(fill, name);
    }
    add(figure, "actionFillColor");
    QMenu* corners = figure->addMenu(tr("角を丸める"));
    corners->setObjectName(QStringLiteral("menuRound"));
    corners->menuAction()->setStatusTip(tr("角を曲線で丸めます（前後の短い方の辺に対する割合）"));
    corners->addActions(findChild<QActionGroup*>(QStringLiteral("roundGroup"))->actions());
    figure->addSeparator();
    for (const char* name :
         {"actionPenColor", "ImPenEndColor", "ImNoGradient", "actionBackgroundColor"}) {
        add(figure, name);
    }
    QMenu* width = figure->addMenu(tr("線の太さ"));
    // Eleven items, actionPenWidth0 to actionPenWidth10.
    for (int i = 0; i <= 10; ++i) {
        width->addAction(action(QStringLiteral("actionPenWidth%1").arg(i)));
    }

    QMenu* help = addMenu(tr("ヘルプ(&H)"), "menuHelp");
    add(help, "actionHelp");
    add(help, "actionAbout");

    // The classic window starts without it, whatever was remembered, and remembers nothing.
    const bool shown = !options_.classic && settings_->menuBarShown();
    menuBar_->setVisible(shown);
    action("actionShowMenuBar")->setChecked(shown);
}

// isHidden rather than isVisible, so the height is counted before the window itself is shown. Zero
// while there is no bar yet or it is switched off.
int TMainform::MenuBarHeight() const {
    return menuBar_ != nullptr && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
}

void TMainform::ToggleMenuBar(bool shown) {
    // Nothing happens when the bar is already in the requested state, so the setting is not
    // rewritten and the layout is not redone.
    if (menuBar_ == nullptr || shown == !menuBar_->isHidden()) {
        return;
    }
    // The image area gives the menu bar its room, or takes it back; the window keeps its size.
    menuBar_->setVisible(shown);
    settings_->setMenuBarShown(shown);
    // Clearing the remembered size lets SizeChanged lay the window out again even though its size
    // is unchanged.
    handledSize_ = QSize();
    SizeChanged();
}

// Rebuilt from the settings on every call; clearing first keeps repeated calls from duplicating
// entries. Entries are numbered from 1 as keyboard mnemonics: the third stored path shows as "&3"
// followed by its file name, with the full path as status tip.
void TMainform::FillRecentFilesMenu() {
    if (recentMenu_ == nullptr) {
        return;
    }
    recentMenu_->clear();
    const QList<QByteArray> paths = settings_->recentFiles();
    int n = 0;
    for (const QByteArray& path : paths) {
        ++n;
        const QString shown = QFile::decodeName(path);
        QAction* item = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(n).arg(QFileInfo(shown).fileName()));
        item->setObjectName(QStringLiteral("actionRecent%1").arg(n));
        item->setStatusTip(shown);
        // The lambda captures the stored bytes, not the decoded text, so reopening uses the path
        // exactly as it was recorded.
        connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    // With no recent files the submenu stays visible but disabled.
    recentMenu_->setEnabled(!paths.isEmpty());
}

// Created on first use as a child of the window and reused afterwards; raise brings an already
// open window to the front.
void TMainform::ShowHelp() {
    if (helpWindow_ == nullptr) {
        helpWindow_ = new HelpWindow(this);
    }
    helpWindow_->show();
    helpWindow_->raise();
}

// Shows both the Qt version built against and the one loaded at run time, which can differ.
void TMainform::ShowAbout() {
    dialogs_.Inform(
        tr("Kelvoran について"),
        tr("Kelvoran %1\n自己相似な曲線を，線分の置き換えの繰り返しで描きます．\n\n"
           "Qt %2 を使っています（実行中は %3）．\n"
           "使用許諾：Kelvoran の配布条件はまだ定められていません．"
           "Qt は GNU LGPL 3 の下で使っています．")
            .arg(ProgramVersion, QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
}

} // namespace kelvoran
