#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include "support/qt_print.h"

// Answers the program's modal boxes while it lives: every few milliseconds it
// looks for an open modal box, records its text and presses OK. Tests use it
// around a call that may show boxes, so no test waits for a person.
class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    ModalAnswerer();
    ~ModalAnswerer() override;

    // Texts of the boxes answered so far, in order.
    const QStringList& Texts() const { return texts_; }
    // Window titles of the boxes answered so far.
    const QStringList& Titles() const { return titles_; }

private:
    void Poll();

    QTimer timer_;
    QStringList texts_;
    QStringList titles_;
};
