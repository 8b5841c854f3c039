#include "updater/update_check.h"

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/memory_stream.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "updater/md5.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace updater {

namespace {
const QString kSetupPath = QStringLiteral("/ru/downloads/setup/");
const QString kVersionFile = QStringLiteral("update.ver");
const QString kSection = QStringLiteral("update");

QString WithSlashes(QString path) {
    path.replace(u'\\', u'/');
    return path;
}

// Creates the last level of the folder when missing. The folder must then be
// a real folder of this user that others cannot write: in a shared place
// such as /tmp another user could otherwise swap the verified installer
// before it starts.
bool MakePrivateDownloadFolder(const QString& folder) {
    const QString native = NativePath(folder);
    QDir().mkdir(native);
    struct stat status {};
    if (lstat(QFile::encodeName(native).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && !(status.st_mode & S_IWOTH);
}

// A check stopped at exit leaves nothing saved or started: a request in
// progress is aborted (TIdHTTP), and what arrived before is not saved.
void EndIfStopped(const HttpConnection& connection) {
    if (connection.stopRequested && connection.stopRequested())
        throw NetworkError(QStringLiteral("The update check was stopped"));
}

void StartInstaller(const QString& path) {
    const QString file = QFileInfo(NativePath(path)).absoluteFilePath();
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser);
    ShellOpen(file, QStringLiteral("/S"));
}
}  // namespace

QString DownloadFolder(const QString& exeFolder) {
    const QString temp = qEnvironmentVariable("TEMP");
    const QString tmp = qEnvironmentVariable("TMP");
    if (!tmp.isEmpty())
        return tmp + QStringLiteral("\\Morvallin");
    if (!temp.isEmpty())
        return temp + QStringLiteral("\\Morvallin");
    return exeFolder + QStringLiteral("update");
}

bool IsSafeSetupName(const QString& setupName) {
    return !setupName.isEmpty() && !setupName.contains(u'/') && !setupName.contains(u'\\') &&
           !setupName.contains(QStringLiteral(".."));
}

void RunUpdateCheck(TIdHTTP& versionHttp, const UpdateServer& server, const QString& exeFolder) {
    const QString folder = DownloadFolder(exeFolder);
    const QString slashFolder = WithSlashes(folder);
    QString base = server.baseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);

    versionHttp.Connection = server.connection;
    TIdHTTP DownloadHttp(server.connection);  // new for every check: it carries no cookie
    TMemoryStream buffer;
    try {
        versionHttp.Get(base + kSetupPath + kVersionFile, buffer);
        EndIfStopped(server.connection);
        if (!MakePrivateDownloadFolder(folder))
            throw FileCreateError(QStringLiteral("Cannot use the download folder %1").arg(folder));
        buffer.SaveToFile(slashFolder + u'/' + kVersionFile);
        versionHttp.Disconnect();
        buffer.Clear();

        const TIniFile versionFile(folder + u'\\' + kVersionFile);
        const QString setupName = versionFile.ReadString(kSection, QStringLiteral("setup_name"), QString());
        const QString published = versionFile.ReadString(kSection, QStringLiteral("ver"), QString());
        const QString installed = ReadRegistryString(QStringLiteral("Version"));
        if (published == installed)
            return;
        // The name becomes a file of the download folder: one that could
        // land elsewhere is refused before anything is fetched or saved.
        if (!IsSafeSetupName(setupName))
            return;

        DownloadHttp.Get(base + kSetupPath + QString::fromLatin1(QUrl::toPercentEncoding(setupName)), buffer);
        DownloadHttp.Disconnect();

        Md5Digest digest;
        Md5OfStream(buffer, digest);
        QString computed;
        Md5DigestToHex(digest, computed);
        const QString expected = versionFile.ReadString(kSection, QStringLiteral("md5"), QString()).toUpper();
        if (computed != expected)
            return;
        EndIfStopped(server.connection);
        const QString installer = slashFolder + u'/' + setupName;
        buffer.SaveToFile(installer);
        StartInstaller(installer);
    } catch (...) {
        // The check reports nothing; the next one runs when asked for.
        versionHttp.Disconnect();
        DownloadHttp.Disconnect();
    }
}

}  // namespace updater
