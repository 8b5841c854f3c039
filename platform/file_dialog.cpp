#include "platform/file_dialog.h"

#include "platform/handler.h"
#include "platform/qt_dialog_settings.h"

#include <QFileDialog>
#include <QPointer>
#include <QStringList>

namespace {
// Qt's file dialog that asks before it closes on a confirmed file. done()
// comes after the dialog's own checks (the file exists, a folder was not
// just entered), so the handler sees only real confirmations.
class CanCloseFileDialog : public QFileDialog {
public:
    CanCloseFileDialog(QWidget* owner, TOpenDialog& events) : QFileDialog(owner), events_(events) {}

    void done(int result) override {
        if (result == QDialog::Accepted) {
            const QStringList files = selectedFiles();
            events_.FileName = files.isEmpty() ? QString() : files.first();
            bool canClose = true;
            if (events_.OnCanClose)
                RunGuarded([&] { events_.OnCanClose(canClose); });
            if (!canClose)
                return;
        }
        QFileDialog::done(result);
    }

private:
    TOpenDialog& events_;
};
}  // namespace

TOpenDialog::TOpenDialog(QObject* parent) : QObject(parent) {}

TOpenDialog::~TOpenDialog() = default;

QString TOpenDialog::QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        filters << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

bool TOpenDialog::Execute(QWidget* owner) {
    // Guarded: the owner's destruction during exec() takes the dialog along.
    const QPointer<QFileDialog> dialog = new CanCloseFileDialog(owner, *this);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QtNameFilters(Filter));
    shown_ = dialog;
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    shown_ = nullptr;
    DeleteQtDialog(dialog);
    return confirmed;
}

QFileDialog* TOpenDialog::Shown() const { return shown_; }
