/*
 * Splits an executable's path at its last "\" or "/" into file name and folder, and answers the
 * form's three process-name queries from the running executable's path.
 */
#include "updater/program_folder.h"

#include "library/form2.h"

#include <QCoreApplication>

namespace updater {

QString ExeFileName(const QString& exePath) {
    // With no separator both searches give -1, so mid(0) returns the whole path; for "C:\a/b.exe"
    // the last separator is at 4, giving "b.exe".
    const qsizetype lastSeparator = std::max(exePath.lastIndexOf(u'\\'), exePath.lastIndexOf(u'/'));
    return exePath.mid(lastSeparator + 1);
}

QString ExeFolder(const QString& exePath) { return exePath.left(exePath.size() - ExeFileName(exePath).size()); }

QString ExeFolderWithSlashes(const QString& exePath) {
    QString folder = ExeFolder(exePath);
    folder.replace(u'\\', u'/');
    return folder;
}

QString RunningExePath() { return QCoreApplication::applicationFilePath(); }

}  // namespace updater

QString TForm2::ProcessNameFileExe() const { return updater::ExeFileName(updater::RunningExePath()); }

QString TForm2::ProcessNamePathFileExeA() const { return updater::ExeFolder(updater::RunningExePath()); }

QString TForm2::ProcessNamePathFileExeB() const {
    return updater::ExeFolderWithSlashes(updater::RunningExePath());
}
