#pragma once

#include "app/form3.h"
#include "library/form2.h"
#include "player/form1.h"
#include "player/form7.h"
#include "player/hover_hint.h"
#include "player/playback_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

// The program's windows for one test, made without running their creation
// handlers (a test runs the ones it is about), and the shared variables set
// back to their start values. Destroyed in reverse order of creation.
class TestWindows {
public:
    TestWindows() {
        ResetSharedState();
        Form3 = new TForm3();
        Form2 = new TForm2();
        Form1 = new TForm1();
    }
    ~TestWindows() {
        delete Form7;
        Form7 = nullptr;
        delete Form1;
        Form1 = nullptr;
        delete Form2;
        Form2 = nullptr;
        delete Form3;
        Form3 = nullptr;
        ResetSharedState();
    }
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    // Points both install-folder strings at a folder, as the settings
    // window's creation does, and marks the playlist as loaded.
    static void UseInstallFolder(const QString& folder) {
        LibraryDir = folder;
        InstallDir = folder;
        PlaylistLoaded = true;
    }

    static void ResetSharedState() {
        LibraryDir.clear();
        InstallDir.clear();
        LanguageName.clear();
        PlaylistLoaded = false;
        HintText.clear();
    }
};

// A language file in "Lang" next to the test program, removed again at the
// end. The folder stays: tests running in parallel may be using it.
class TestLanguageFile {
public:
    TestLanguageFile(const QString& name, const QByteArray& text) : path_(Folder() + name + ".ini") {
        QDir().mkpath(Folder());
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();  // the test could not set up its language file
    }
    ~TestLanguageFile() { QFile::remove(path_); }
    TestLanguageFile(const TestLanguageFile&) = delete;
    TestLanguageFile& operator=(const TestLanguageFile&) = delete;

    static QString Folder() { return QCoreApplication::applicationDirPath() + "/Lang/"; }

private:
    QString path_;
};
