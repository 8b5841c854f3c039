#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include "support/qt_print.h"

class QMessageBox;

// The message boxes on the screen, modal or not.
QList<QMessageBox*> VisibleMessageBoxes();

// Answers the program's boxes while it lives: every few milliseconds it looks
// for an open modal box, or else a timer's error box (not modal), and
// presses OK. A box is recorded (text and title) when it is shown, so an
// error box that does not block its caller is counted as soon as the call
// returns. Tests use it around a call that may show boxes, so no test waits
// for a person.
class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    ModalAnswerer();
    ~ModalAnswerer() override;

    // Texts of the boxes shown so far, in order.
    const QStringList& Texts() const { return texts_; }
    // Window titles of the boxes shown so far.
    const QStringList& Titles() const { return titles_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Poll();
    void Record(QObject* box, const QString& title, const QString& text);

    QTimer timer_;
    QStringList texts_;
    QStringList titles_;
    QSet<QObject*> recorded_;
};
