#pragma once

#include <QLocale>

// Qt's own translations (qtbase_<language>.qm from Qt's translations folder)
// for the given locale, by default the user's (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG). They translate only the texts that Qt draws itself: the file and
// colour dialogs' titles, buttons and messages and the standard buttons of
// message boxes. The program's own texts are fixed and stay as they are,
// and so does the left-to-right layout, under a right-to-left language too.
// A later call replaces the translation of an earlier one. Returns whether a
// translation for the locale was found; without one Qt's texts stay English.
// Call once the application object exists.
bool InstallQtTranslations(const QLocale& locale = QLocale::system());
