#include "app/startup.h"

#include "app/display_check.h"
#include "app/exit_signals.h"
#include "app/form3.h"
#include "app/qt_translations.h"
#include "app/resources_init.h"
#include "app/single_instance.h"
#include "library/form2.h"
#include "library/leftover_files.h"
#include "platform/application.h"
#include "platform/handler.h"
#include "platform/message_box.h"
#include "player/form1.h"
#include "player/form7.h"

#include <QIcon>

namespace {
template <class Window>
void CreateWindow(Window*& instance) {
    instance = new Window();
    RunGuarded([&] { instance->FormCreate(); });
}

template <class Window>
void DestroyWindow(Window*& instance) {
    delete instance;
    instance = nullptr;
}
}  // namespace

void PreferX11Platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

void CreateWindows(const std::function<void()>& afterMainWindow) {
    CreateWindow(Form3);
    if (afterMainWindow)
        afterMainWindow();
    CreateWindow(Form2);
    // The settings window knows the library folder now; the first pack load
    // writes there next.
    library::RemoveLeftoverFiles(InstallDir);
    CreateWindow(Form1);
    CreateWindow(Form7);
}

void DestroyWindows() {
    DestroyWindow(Form7);
    DestroyWindow(Form1);
    DestroyWindow(Form2);
    DestroyWindow(Form3);
}

int RunProgram(int argc, char** argv) {
    PreferX11Platform();
    DisplayCheck display(argc, argv);
    if (!display.CanOpen())
        return 1;
    Application app(argc, argv);
    display.Release();  // Qt has its own connection now
    SaveAndEndOnSessionSignals();
    if (!RunAsOnlyCopyOfLibrary())
        return 0;
    // The title comes first: the tray icon takes it as its tooltip.
    SetApplicationTitle(QStringLiteral("Morvallin"));
    InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/morvallin.png")));
    InstallQtTranslations();

    CreateWindows([] {
        // Exit may be chosen from the tray while a box of the start-up is
        // open, before the main loop runs: exit() ends the boxes' own loops
        // (quit() would wait for the main one).
        QObject::connect(Form3, &TForm3::Closed, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    RunMessageLoop();
    DestroyWindows();
    return ExitStatus();
}

int RunMessageLoop() {
    if (Form3->HasClosed())
        return 0;
    const QMetaObject::Connection quit = QObject::connect(Form3, &TForm3::Closed, qApp, &QCoreApplication::quit,
                                                          Qt::QueuedConnection);
    const int code = QCoreApplication::exec();
    QObject::disconnect(quit);
    return code;
}
