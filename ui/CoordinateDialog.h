#pragma once

#include "PointE.h"

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kelvoran {

// The typed coordinates of one generator point: x and y in world units, each an expression
// (numbers, + - * / ^, parentheses, sqrt sin cos tan, pi, degrees with °). A field that does
// not evaluate says why beside it, and the dialog can't be accepted until both do.
class CoordinateDialog : public QDialog {
    Q_OBJECT

public:
    explicit CoordinateDialog(QWidget* parent = nullptr);

    // Fills the fields with the point's coordinates, written so that they read back exactly.
    void setPoint(TPointE p);
    // The point the fields give, when both evaluate.
    std::optional<TPointE> point() const;

    QLineEdit* xField() const { return xEdit_; }
    QLineEdit* yField() const { return yEdit_; }
    QLabel* xReason() const { return xReason_; }
    QLabel* yReason() const { return yReason_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    // Why an expression has no value, for the user; empty when it has one.
    static QString ReasonFor(const QString& expression);
    // A coordinate as text that evaluates to exactly the same long double.
    static QString CoordinateText(long double v);

private:
    void Revalidate();

    QLineEdit* xEdit_;
    QLineEdit* yEdit_;
    QLabel* xReason_;
    QLabel* yReason_;
    QDialogButtonBox* buttons_;
};

} // namespace kelvoran
