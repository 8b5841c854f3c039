/*
 * Keeps the program running when its windows close and turns exceptions escaping event delivery
 * into an error box.
 */
#include "platform/application.h"

#include "platform/message_box.h"

#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowUnknownException();
    }
    // An event whose handler threw counts as not handled.
    return false;
}
