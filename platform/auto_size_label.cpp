/*
 * Resizes the label to its content after each caption change and each font change.
 */
#include "platform/auto_size_label.h"

#include <QEvent>

void TAutoSizeLabel::setText(const QString& text) {
    QLabel::setText(text);
    adjustSize();
}

void TAutoSizeLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}
