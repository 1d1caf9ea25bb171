#pragma once

#include "FakeDialogs.h"
#include "ImageControl.h"
#include "Main.h"
#include "PointE.h"
#include "TMainform.h"
#include "ViewTransform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kelvoran::test {

// The client size that gives an image area of 630 x 624 pixels: 8 pixels of bevel on every
// side of the images, the 150-pixel control column and the 22-pixel status bar.
inline constexpr QSize FormClientSize(630 + 16 + 150, 624 + 16 + 22);

// Taller than the design's window, so that the column's band has room below the credits.
inline constexpr QSize TallClientSize(FormClientSize.width(), FormClientSize.height() + 140);

// What the window remembers goes to a folder of the test's own, never the user's settings: one
// fresh folder for the whole test program, so that what one case remembers another can read.
inline void UseTemporarySettings() {
    static QTemporaryDir folder;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

// Start options for a window made directly, as the design made it, remembering into the
// test's own folder.
inline TMainform::StartOptions ClassicWindow() {
    UseTemporarySettings();
    TMainform::StartOptions options;
    options.classic = true;
    return options;
}

// The window as the design made it (no menu bar), or with the menu bar the program shows.
enum class WindowKind { Classic, WithMenuBar };

// One window with its own program state and scripted dialogs, shown with the image area at
// 630 x 624 pixels (the classic window) or below the menu bar.
struct WindowFixture {
    Main state;
    FakeDialogs dialogs;
    std::unique_ptr<TMainform> window;

    explicit WindowFixture(QSize clientSize = FormClientSize,
                           WindowKind kind = WindowKind::Classic) {
        UseTemporarySettings();
        TMainform::StartOptions options;
        options.classic = kind == WindowKind::Classic;
        window = std::make_unique<TMainform>(state, dialogs, options);
        window->resize(clientSize);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qWarning("the test window was not exposed");
        }
    }

    ~WindowFixture() {
        // Close popups a test left open and skip the closing question.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        window->hide();
    }

    TMainform& w() { return *window; }
    ImageControl* editor() { return window->editorImage(); }
    ImageControl* curve() { return window->curveImage(); }

    template <typename T = QAbstractButton> T* child(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    void click(const char* name) { QTest::mouseClick(child(name), Qt::LeftButton); }

    // Moves the pointer over w to p without a button. The platform drops a move to where the
    // pointer already is (a new window can stand where the last one stood), so such a move
    // first steps one pixel aside.
    static void hover(QWidget* w, QPoint p) {
        if (QCursor::pos() == w->mapToGlobal(p)) {
            QTest::mouseMove(w, p + QPoint(1, 1));
        }
        QTest::mouseMove(w, p);
    }

    // Hover, press, move and release on the editor image, in its pixels.
    void hoverEditor(QPoint p) { hover(editor(), p); }
    void dragEditor(QPoint from, QPoint to) {
        hoverEditor(from);
        QTest::mousePress(editor(), Qt::LeftButton, {}, from);
        QTest::mouseMove(editor(), to);
        QTest::mouseRelease(editor(), Qt::LeftButton, {}, to);
    }

    // Splits the chord in its middle and drags the new point 158 pixels up: two segments.
    void bendChordUp() {
        const TPoint middle = WorldToScreen(window->view(), PointE(0.5L, 0));
        dragEditor(QPoint(middle.X, middle.Y), QPoint(middle.X, middle.Y - 158));
        QCOMPARE(window->generator().GenNo, 2);
    }

    // Right click on the editor at p (hovering there first); returns the popup menu that
    // opened, if any.
    QMenu* rightClickEditor(QPoint p) {
        hoverEditor(p);
        QTest::mouseClick(editor(), Qt::RightButton, {}, p);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Chooses an item of an open popup menu with the mouse.
    static void choose(QMenu* menu, const char* actionName) {
        QVERIFY(menu != nullptr);
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(actionName));
        if (action == nullptr) {
            for (QAction* a : menu->actions()) {
                if (a->objectName() == QLatin1String(actionName)) {
                    action = a;
                }
            }
        }
        QVERIFY(action != nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
};

} // namespace kelvoran::test
