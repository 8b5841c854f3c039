#pragma once

#include "platform/http_client.h"

#include <QString>

namespace updater {

// Where the update check goes: the server's base address (https, no
// trailing path) and how its certificate is verified.
struct UpdateServer {
    QString baseUrl;
    HttpConnection connection;
};

// The build settings MORVALLIN_UPDATE_URL and MORVALLIN_UPDATE_CA_FILE.
UpdateServer BuiltInUpdateServer();

// The check's download folder from the environment: "TMP", else "TEMP",
// followed by "\Morvallin"; when neither is set (or both are empty), the
// executable's folder followed by "update". Joined as they are.
QString DownloadFolder(const QString& exeFolder);

// A setup name names one file in the download folder: not empty, no folder
// separator and no "..".
bool IsSafeSetupName(const QString& setupName);

// One whole update check on the calling thread: fetches "update.ver" with
// versionHttp, saves it in the download folder and reads it; when its "ver"
// differs from the installed "Version", fetches the installer with a client
// of its own, and only when its MD5 digest matches "md5" saves it, makes it
// executable and starts it with "/S". Every failure ends the check quietly;
// nothing is reported. When server.connection.stopRequested turns true, the
// request in progress is aborted and the check ends with nothing more saved
// or started. Touches no window.
void RunUpdateCheck(TIdHTTP& versionHttp, const UpdateServer& server, const QString& exeFolder);

}  // namespace updater
