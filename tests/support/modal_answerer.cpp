/*
 * Answers message boxes during a test. An application-wide event filter records each box when it
 * is shown. A 5 ms timer takes the active modal widget, or else the first visible box, then
 * records and dismisses it.
 */
#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>

ModalAnswerer::ModalAnswerer() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start();
    qApp->installEventFilter(this);
}

ModalAnswerer::~ModalAnswerer() {
    qApp->removeEventFilter(this);
    timer_.stop();
}

void ModalAnswerer::Record(QObject* box, const QString& title, const QString& text) {
    if (recorded_.contains(box))
        return;
    recorded_.insert(box);
    // Entries are keyed by address, and dropping them on destruction lets a later box at the same
    // address be recorded again.
    connect(box, &QObject::destroyed, this, [this](QObject* gone) { recorded_.remove(gone); });
    titles_ << title;
    texts_ << text;
}

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            Record(box, box->windowTitle(), box->text());
    }
    // The event is never consumed, so the box still shows as usual.
    return QObject::eventFilter(watched, event);
}

QList<QMessageBox*> VisibleMessageBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (const QList<QMessageBox*> boxes = VisibleMessageBoxes(); !modal && !boxes.isEmpty())
        modal = boxes.first();  // a timer's error box, not modal
    if (!modal)
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Record(box, box->windowTitle(), box->text());
        // Record skips a box already seen at Show; a box without an OK button is closed with
        // accept().
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->accept();
        return;
    }
    // A modal window that is not a message box is recorded by its title with an empty text, then
    // closed.
    titles_ << modal->windowTitle();
    texts_ << QString();
    modal->close();
}
