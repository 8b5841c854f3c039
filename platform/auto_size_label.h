#pragma once

#include <QLabel>

// A label that sizes itself to its text: each new caption or font resizes
// it around its text, its top-left corner staying where it is, so a longer
// caption is never cut off at the size of the layout's first one.
class TAutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Stands in for QLabel::setText, which is not virtual: the windows reach
    // the label through this class.
    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
};
