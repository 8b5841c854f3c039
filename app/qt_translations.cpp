#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool InstallQtTranslations(const QLocale& locale) {
    // Qt takes the layout direction from the translation (right-to-left for
    // Hebrew, Arabic, Persian) at each language change unless the application
    // set one: the windows keep their left-to-right layout, only Qt's texts
    // follow the locale.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // One translator at a time, owned by the application.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Tries the locale's languages in order ("ru-RU", then "ru"), each from
    // the most to the least specific file name.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
