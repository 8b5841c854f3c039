#include "platform/color_dialog.h"

#include "platform/qt_dialog_settings.h"

#include <QColorDialog>

TColorDialog::TColorDialog(QObject* parent, TColor color) : QObject(parent), Color(color) {}

bool TColorDialog::Execute(QWidget* owner) {
    // Guarded: the owner's destruction during exec() takes the dialog along.
    const QPointer<QColorDialog> dialog = new QColorDialog(ToQColor(Color), owner);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    shown_ = dialog;
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    if (confirmed && dialog)
        Color = FromQColor(dialog->selectedColor());
    shown_ = nullptr;
    // The dialog's "Add to Custom Colors" changes Qt's custom colours, which
    // it would write to the user's Qt settings: that write goes nowhere.
    DeleteQtDialog(dialog);
    return confirmed;
}

QColorDialog* TColorDialog::Shown() const { return shown_; }
