// BuiltInUpdateServer alone: the only user of the build settings
// MORVALLIN_UPDATE_URL and MORVALLIN_UPDATE_CA_FILE, which are given to this
// file only. A test build of the program compiles its own copy of this file
// with a loopback address instead.
#include "updater/update_check.h"

namespace updater {

UpdateServer BuiltInUpdateServer() {
    UpdateServer server;
    server.baseUrl = QStringLiteral(MORVALLIN_UPDATE_URL);
    server.connection.caFile = QStringLiteral(MORVALLIN_UPDATE_CA_FILE);
    return server;
}

}  // namespace updater
