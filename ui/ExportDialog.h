#pragma once

#include "ExportChoices.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kelvoran {

// 書き出し…: one dialog for every file the program writes. It shows the choices it is given
// (the last ones) and hands back what was chosen; the export itself is its owner's. Controls
// that do not apply to the chosen kind of file are disabled.
class ExportDialog : public QDialog {
    Q_OBJECT

public:
    ExportDialog(const ExportChoices& choices, int currentDepth, QWidget* parent = nullptr);

    ExportChoices choices() const;
    void setChoices(const ExportChoices& choices);
    // Asked before the dialog closes with 書き出し: false (having said why) keeps it open.
    void setAcceptCheck(std::function<bool(const ExportChoices&)> check);

    void accept() override;

private:
    void BuildControls(int currentDepth);
    void FormatChanged();
    void ShowApplicableControls();
    void ShowPixelsOfMillimetres();
    void Browse();
    void BrowseMorph();

    std::function<bool(const ExportChoices&)> acceptCheck_;
    QComboBox* formatList_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QRadioButton* pixelsButton_ = nullptr;
    QRadioButton* millimetresButton_ = nullptr;
    QSpinBox* widthPixels_ = nullptr;
    QSpinBox* heightPixels_ = nullptr;
    QDoubleSpinBox* widthMm_ = nullptr;
    QDoubleSpinBox* heightMm_ = nullptr;
    QSpinBox* dpi_ = nullptr;
    QLabel* pixelsOfMillimetres_ = nullptr;
    QRadioButton* currentDepthButton_ = nullptr;
    QRadioButton* depthRangeButton_ = nullptr;
    QSpinBox* firstDepth_ = nullptr;
    QSpinBox* lastDepth_ = nullptr;
    QRadioButton* currentViewButton_ = nullptr;
    QRadioButton* fittedButton_ = nullptr;
    QRadioButton* backgroundButton_ = nullptr;
    QRadioButton* transparentButton_ = nullptr;
    QGroupBox* posterGroup_ = nullptr;
    QSpinBox* posterColumns_ = nullptr;
    QSpinBox* posterRows_ = nullptr;
    QComboBox* paperList_ = nullptr;
    QDoubleSpinBox* overlap_ = nullptr;
    QGroupBox* animationGroup_ = nullptr;
    QLineEdit* morphEdit_ = nullptr;
    QSpinBox* frames_ = nullptr;
    QDoubleSpinBox* fps_ = nullptr;
    QCheckBox* loopBox_ = nullptr;
    QGroupBox* plotterGroup_ = nullptr;
    QSpinBox* pens_ = nullptr;
};

} // namespace kelvoran
