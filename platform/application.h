#pragma once

#include <QApplication>

// The application object. An exception thrown by an event handler that was
// not connected through Guarded() still ends in the error box here, and the
// event loop goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
