#pragma once

#include <QString>
#include <functional>

// The shell's "open": a web address goes to the desktop's default handler; a
// file is started as a program with its parameters when it has any or is
// executable, and otherwise opened with its default handler. The result says
// whether the request was handed on; callers may ignore it.
bool ShellOpen(const QString& target, const QString& parameters = QString());

// Replaces what ShellOpen does (tests record the requests instead of
// starting a browser); an empty handler restores the desktop's.
using ShellOpenHandler = std::function<bool(const QString& target, const QString& parameters)>;
void SetShellOpenHandler(ShellOpenHandler handler);
