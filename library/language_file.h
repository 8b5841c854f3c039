#pragma once

#include <QString>

// The language file: the running executable's folder, then "\Lang\", the
// language name and ".ini". An empty name gives the file ".ini" there.
QString LanguageFilePath(const QString& languageName);
