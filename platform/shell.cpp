/*
 * A replaceable handler, kept in a function-local static for the whole process, takes every open
 * request while it is set. Otherwise the request goes to the desktop: a URL with a scheme to its
 * default handler, anything else treated as a local path.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
ShellOpenHandler& Handler() {
    static ShellOpenHandler handler;
    return handler;
}

bool OpenWithDesktop(const QString& target, const QString& parameters) {
    const QUrl url(target);
    // A one-letter scheme, such as "c" in "C:/file", is taken as a path, not as a web address.
    const bool isWebAddress = url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
    if (isWebAddress)
        return QDesktopServices::openUrl(url);
    const QFileInfo file(target);
    if (!parameters.isEmpty() || (file.isFile() && file.isExecutable()))
        return QProcess::startDetached(file.absoluteFilePath(), QProcess::splitCommand(parameters));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
}  // namespace

bool ShellOpen(const QString& target, const QString& parameters) {
    if (Handler())
        return Handler()(target, parameters);
    return OpenWithDesktop(target, parameters);
}

void SetShellOpenHandler(ShellOpenHandler handler) { Handler() = std::move(handler); }
