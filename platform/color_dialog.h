#pragma once

#include "platform/colors.h"

#include <QObject>
#include <QPointer>

class QColorDialog;
class QWidget;

// The colour dialog. It keeps a colour of its own for as long as it lives,
// which the dialog opens on and which only a confirmation replaces. Nothing
// of it is saved: Qt's global custom colours are not touched.
class TColorDialog : public QObject {
    Q_OBJECT
public:
    explicit TColorDialog(QObject* parent = nullptr, TColor color = clWhite);

    TColor Color;

    // Shows the dialog modally over owner, opened on Color. True when the
    // user confirmed a colour, which then becomes Color; false on cancel,
    // and Color stays as it was.
    bool Execute(QWidget* owner);
    // The dialog on the screen while Execute runs, else null (tests drive it).
    QColorDialog* Shown() const;

private:
    QPointer<QColorDialog> shown_;
};
