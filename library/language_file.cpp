/*
 * Builds the language file path under the executable's folder from a name.
 */
#include "library/language_file.h"

#include <QCoreApplication>

QString LanguageFilePath(const QString& languageName) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("\\Lang\\") + languageName +
           QStringLiteral(".ini");
}
