#pragma once

// Answers the settings window's modal dialogs in place of a person, in the
// order they open: each open dialog takes the next planned answer. Message
// boxes are pressed OK and their texts kept.

#include "support/qt_print.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>

class DialogDriver {
public:
    struct Answer {
        bool confirm = true;
        QColor color;   // colour dialog: the colour chosen before confirming
        QString file;   // file dialog: the file chosen before confirming
    };

    DialogDriver() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    void Plan(const Answer& answer) { answers_.push_back(answer); }

    // The colour each colour dialog opened on, in order.
    QList<QRgb> openedOn;
    QStringList boxes;
    int unplanned = 0;  // dialogs that found no answer and were cancelled

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog && dialog == answering_)
            return;  // its answer is on its way
        if (!dialog || answers_.empty()) {
            ++unplanned;
            modal->close();
            return;
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        if (auto* colours = qobject_cast<QColorDialog*>(dialog)) {
            openedOn << colours->currentColor().rgb();
            if (answer.color.isValid())
                colours->setCurrentColor(answer.color);
        }
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            files->selectFile(answer.file);
        // Answered from the event loop, not from this handler: the
        // confirmation may open a message box, which this timer must answer.
        answering_ = dialog;
        QTimer::singleShot(0, dialog, [this, dialog, confirm = answer.confirm] {
            if (confirm)
                dialog->accept();  // a file dialog checks the file, then asks its can-close event
            else
                dialog->reject();
            answering_ = nullptr;  // a dialog still open takes the next answer
        });
    }

    QTimer timer_;
    std::deque<Answer> answers_;
    QPointer<QDialog> answering_;
};
