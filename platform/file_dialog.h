#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// The open dialog: Qt's own (not the desktop's) file dialog, so it behaves
// the same everywhere, with a can-close event. The confirmation of a file
// runs OnCanClose with the flag true while the dialog is still shown; the
// dialog closes when the handler leaves the flag true, and stays open when
// it sets it false.
class TOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit TOpenDialog(QObject* parent = nullptr);
    ~TOpenDialog() override;

    // Pairs of description and pattern, all separated by "|"
    // ("Packs|*.wdlp|All|*.*"); several patterns are separated by ";".
    QString Filter;
    // The full path of the chosen file: set when the user confirms a file,
    // kept after the dialog closes.
    QString FileName;
    // Runs as a guarded event handler: an error it raises is shown in the
    // error box, and the dialog then closes as the flag says.
    std::function<void(bool& CanClose)> OnCanClose;

    // Shows the dialog modally over owner; true when the user confirmed a
    // file, false when the dialog was cancelled.
    bool Execute(QWidget* owner);
    // The dialog on the screen while Execute runs, else null (tests drive it).
    QFileDialog* Shown() const;

    // The filter in Qt's form: "Packs (*.wdlp);;All (*.*)".
    static QString QtNameFilters(const QString& filter);

private:
    QPointer<QFileDialog> shown_;
};
