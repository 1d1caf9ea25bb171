/*
 * Scales a form's widgets by CtrlScale in one pass over them. CollectControls first gathers the
 * named, non-window descendants into a list of QPointers, depth first. ScaleForm then visits each
 * one that still exists and is not a tool bar button. For each, it scales its size limits, then
 * its geometry when no layout holds it, then its own pixel font for the listed kinds, then the
 * glyph of a tool button. The window itself comes last: width, height, then font. A
 * std::range_error from ScaleCtrl stops the pass with the widgets visited so far already scaled.
 */
#include "ScaleForm.h"

#include "ScaleButtonGlyph.h"
#include "ScaleValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QMetaClassInfo>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace kelvoran {

namespace {

// A widget counts only with a non-empty object name that does not begin with "qt_", which leaves
// out Qt's helper widgets.
bool IsFormControl(const QWidget* w) {
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Recursion goes into every child widget, named or not, so named controls inside unnamed
// containers are still found; a window is skipped together with its whole subtree.
void CollectControls(const QWidget* parent, QList<QPointer<QWidget>>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) {
            continue;
        }
        if (IsFormControl(w)) {
            out.append(w);
        }
        CollectControls(w, out);
    }
}

// Nested layouts are searched recursively, because a widget in a sub-layout is not an item of the
// outer layout.
bool LayoutHolds(const QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            return true;
        }
        if (const QLayout* inner = item->layout(); inner && LayoutHolds(inner, w)) {
            return true;
        }
    }
    return false;
}

// Only the parent's layout is searched; a widget whose parent has no layout, or whose parent's
// layout does not hold it, keeps its geometry and gets it scaled.
bool PlacedByLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && LayoutHolds(parent->layout(), w);
}

bool IsToolBarButton(const QWidget* w) {
    return qobject_cast<const QToolButton*>(w) && qobject_cast<const QToolBar*>(w->parentWidget());
}

// The first of Qt's own classes the widget's class derives from.
const char* QtClassOf(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    // Walks up from the widget's own class to the first name beginning with 'Q'; a class deriving
    // from QFrame yields "QFrame".
    while (m->superClass() && m->className()[0] != 'Q') {
        m = m->superClass();
    }
    return m->className();
}

bool IsPanel(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    // Class info marking the class as "panel" makes it a panel whatever Qt class it derives from.
    const int info = m->indexOfClassInfo("kelvoranControlKind");
    if (info >= 0 && qstrcmp(m->classInfo(info).value(), "panel") == 0) {
        return true;
    }
    const char* qtClass = QtClassOf(w);
    return qstrcmp(qtClass, "QFrame") == 0 || qstrcmp(qtClass, "QGroupBox") == 0;
}

// The kinds whose own font is scaled. QLabel derives from QFrame, so it is tested first.
bool HasScaledFontKind(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || IsPanel(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QPushButton*>(w) ||
           (qobject_cast<const QToolButton*>(w) && !IsToolBarButton(w)) ||
           qobject_cast<const QStatusBar*>(w);
}

void ScaleOwnFont(QWidget* w) {
    // WA_SetFont is set only when the widget was given a font of its own, so widgets that inherit
    // a font follow their parent; a font in points has pixelSize -1 and is skipped.
    if (!w->testAttribute(Qt::WA_SetFont)) {
        return;
    }
    QFont font = w->font();
    if (font.pixelSize() <= 0) {
        return;
    }
    font.setPixelSize(ScaleCtrl(font.pixelSize()));
    w->setFont(font);
}

int ScaleLimit(int value, int unset, long double factor) {
    return value == unset ? value : ScaleCtrl(value * factor);
}

// Fixed and bounded sizes are part of a widget's size: scaling only the geometry would leave
// it clamped to the old bounds, and a layout would keep it there.
void ScaleSizeLimits(QWidget* w, long double X) {
    const QSize min = w->minimumSize();
    const QSize max = w->maximumSize();
    // Heights get factor 1, so they take CtrlScale alone; X applies to widths only.
    const QSize newMin(ScaleLimit(min.width(), 0, X), ScaleLimit(min.height(), 0, 1.0L));
    const QSize newMax(ScaleLimit(max.width(), QWIDGETSIZE_MAX, X),
                       ScaleLimit(max.height(), QWIDGETSIZE_MAX, 1.0L));
    // A limit is set only when it changed, so widgets without limits are not touched.
    if (newMin != min) {
        w->setMinimumSize(newMin);
    }
    if (newMax != max) {
        w->setMaximumSize(newMax);
    }
}

void ScaleGeometry(QWidget* w, long double X) {
    // Width and height are set in two steps; the second reads width() back, which the already
    // scaled limits may have clamped.
    w->resize(ScaleCtrl(w->width() * X), w->height());
    w->resize(w->width(), ScaleCtrl(w->height()));
    // Left edge times X and CtrlScale, top edge times CtrlScale alone, matching the size rule.
    w->move(ScaleCtrl(w->x() * X), w->y());
    w->move(w->x(), ScaleCtrl(w->y()));
}

} // namespace

void ScaleForm(QWidget* window, float X) {
    const long double factor = X;
    QList<QPointer<QWidget>> controls;
    CollectControls(window, controls);
    for (const QPointer<QWidget>& control : controls) {
        QWidget* w = control.data();
        if (!w || IsToolBarButton(w)) {
            continue; // gone with a widget replaced meanwhile, or placed by its tool bar
        }
        ScaleSizeLimits(w, factor);
        if (!PlacedByLayout(w)) {
            ScaleGeometry(w, factor);
        }
        if (HasScaledFontKind(w)) {
            ScaleOwnFont(w);
        }
        // Any tool button reaching this point lies outside a tool bar, because tool bar buttons
        // were skipped above.
        if (auto* button = qobject_cast<QToolButton*>(w)) {
            ScaleButtonGlyph(button);
        }
    }
    // The window is not in the list, since collection starts at its children, so it is scaled here
    // after all of them.
    window->resize(ScaleCtrl(window->width() * factor), window->height());
    window->resize(window->width(), ScaleCtrl(window->height()));
    ScaleOwnFont(window);
}

} // namespace kelvoran
