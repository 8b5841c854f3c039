#include "updater/update_check.h"

#include "https_server.h"
#include "support/qt_print.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {
const QString kVersionPath = QStringLiteral("/ru/downloads/setup/update.ver");
const QString kSetupPath = QStringLiteral("/ru/downloads/setup/");

QByteArray Md5Hex(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(); }

QByteArray VersionFile(const QString& setupName, const QString& version, const QByteArray& md5) {
    return "[update]\r\nsetup_name=" + setupName.toUtf8() + "\r\nver=" + version.toUtf8() + "\r\nmd5=" + md5 +
           "\r\n";
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UpdateCheck : public testing::Test {
protected:
    void SetUp() override {
        qputenv("TMP", temp_.path().toUtf8());
        qunsetenv("TEMP");
        SetRegistryValue("Version", "1.0");
        installer_ = "#!/bin/sh\necho \"$@\" > '" + MarkerPath().toUtf8() + "'\n";
    }
    void TearDown() override {
        qunsetenv("TMP");
        qunsetenv("TEMP");
        ClearRegistry();
    }

    updater::UpdateServer ServerOf(const HttpsServer& server, int stallSeconds) const {
        updater::UpdateServer address;
        address.baseUrl = server.Url();
        address.connection.caFile = trusted_.cert;
        address.connection.connectTimeoutSeconds = 10;
        address.connection.stallSeconds = stallSeconds;
        address.connection.deadlineSeconds = 4;
        return address;
    }
    // A trickle of a byte a second can pass for a stall with a short stall
    // limit; the deadline alone must end it.
    void Check(const HttpsServer& server, int stallSeconds = 2) {
        updater::RunUpdateCheck(versionHttp_, ServerOf(server, stallSeconds), exeFolder_.path() + u'/');
    }

    QString Downloads() const { return temp_.path() + "/Morvallin/"; }
    QString MarkerPath() const { return markers_.path() + "/ran-with"; }
    bool InstallerRan() const { return WaitUntil([this] { return !ReadFile(MarkerPath()).isEmpty(); }); }

    const TestCertificate& trusted_ = TestCertificate::Shared("trusted");
    const TestCertificate& untrusted_ = TestCertificate::Shared("untrusted");
    QTemporaryDir temp_;
    QTemporaryDir exeFolder_;
    QTemporaryDir markers_;
    QByteArray installer_;
    TIdHTTP versionHttp_;
};
}  // namespace

TEST_F(UpdateCheck, SameVersionFetchesOnlyTheVersionFile) {
    HttpsServer server(trusted_);
    const QByteArray versionFile = VersionFile("setup.sh", "1.0", Md5Hex(installer_));
    server.Put(kVersionPath, versionFile);
    server.Put(kSetupPath + "setup.sh", installer_);
    ASSERT_FALSE(QFileInfo::exists(Downloads()));

    Check(server);

    EXPECT_EQ(server.RequestedPaths(), QStringList{kVersionPath});
    EXPECT_EQ(ReadFile(Downloads() + "update.ver"), versionFile);  // folder made on the first check
    EXPECT_FALSE(QFileInfo::exists(Downloads() + "setup.sh"));
}

// A published version that differs in any way (newer, older, letter case, or
// an installed version that is missing) gets the installer, which is
// verified, saved, made executable and started with "/S". The digest may be
// given in either case.
TEST_F(UpdateCheck, DifferentVersionInstallsTheVerifiedInstaller) {
    const struct {
        const char* published;
        const char* installed;
        bool upperCaseDigest;
    } kCases[] = {{"2.0", "1.0", true}, {"0.9", "1.0", false}, {"1.0a", "1.0A", true}, {"1.0", "", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.published);
        QFile::remove(MarkerPath());
        SetRegistryValue("Version", c.installed);
        HttpsServer server(trusted_);
        const QByteArray md5 = c.upperCaseDigest ? Md5Hex(installer_).toUpper() : Md5Hex(installer_);
        server.Put(kVersionPath, VersionFile("setup 1.sh", c.published, md5));
        server.Put(kSetupPath + "setup 1.sh", installer_);

        Check(server);

        EXPECT_EQ(server.RequestedPaths(), (QStringList{kVersionPath, kSetupPath + "setup%201.sh"}));
        const QString saved = Downloads() + "setup 1.sh";
        EXPECT_EQ(ReadFile(saved), installer_);
        EXPECT_TRUE(QFileInfo(saved).permissions() & QFile::ExeOwner);
        ASSERT_TRUE(InstallerRan());
        EXPECT_EQ(ReadFile(MarkerPath()), "/S\n");
    }
}

// Whatever goes wrong, nothing is saved under the setup name and nothing is
// started; an unsafe setup name is not even requested, and an installed
// version that is not text ends the check.
TEST_F(UpdateCheck, FailuresSaveAndStartNothing) {
    const struct {
        const char* what;
        QString setupName;
        bool rightDigest;
        int installerStatus;  // 0: served
        QStringList requested;
        QVariant installed = "1.0";
    } kCases[] = {
        {"digest mismatch", "setup.sh", false, 0, {kVersionPath, kSetupPath + "setup.sh"}},
        {"installer missing", "setup.sh", true, 404, {kVersionPath, kSetupPath + "setup.sh"}},
        {"installer redirected", "setup.sh", true, 302, {kVersionPath, kSetupPath + "setup.sh"}},
        {"name climbs out", "../x", true, 0, {kVersionPath}},
        {"name with a folder", "sub/x", true, 0, {kVersionPath}},
        {"name with a backslash", "sub\\x", true, 0, {kVersionPath}},
        {"empty name", "", true, 0, {kVersionPath}},
        {"installed version not text", "setup.sh", true, 0, {kVersionPath}, QStringList{"1", "0"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        QDir(Downloads()).removeRecursively();
        SetRegistryValue("Version", c.installed);
        HttpsServer server(trusted_);
        server.Put(kVersionPath, VersionFile(c.setupName, "2.0", c.rightDigest ? Md5Hex(installer_) : "0123"));
        if (!c.setupName.isEmpty())
            server.Put(kSetupPath + c.setupName, installer_);
        if (c.installerStatus)
            server.AnswerWith(kSetupPath + c.setupName, c.installerStatus);

        Check(server);

        EXPECT_EQ(server.RequestedPaths(), c.requested);
        EXPECT_EQ(QDir(Downloads()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"update.ver"});
        EXPECT_EQ(QDir(temp_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Morvallin"});
        EXPECT_FALSE(QFileInfo::exists(MarkerPath()));
    }
}

// A version request that fails leaves nothing behind: a redirect is not
// followed, a missing file and a server that stops sending end the check
// (the stall within its limit), so does one that trickles a byte a second
// (never a stall: the request's deadline), and a server whose certificate
// is not trusted is never asked.
TEST_F(UpdateCheck, VersionFileFailuresEndTheCheck) {
    const struct {
        const char* what;
        int status;  // 0: stalls, -1: trickles
        bool trusted;
        QStringList requested;
    } kCases[] = {
        {"redirect", 301, true, {kVersionPath}},
        {"missing", 404, true, {kVersionPath}},
        {"stalls", 0, true, {kVersionPath}},
        {"trickles", -1, true, {kVersionPath}},
        {"untrusted certificate", 200, false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        HttpsServer server(c.trusted ? trusted_ : untrusted_);
        server.Put(kVersionPath, VersionFile("setup.sh", "2.0", Md5Hex(installer_)));
        server.Put(kSetupPath + "setup.sh", installer_);
        if (c.status == 0)
            server.Stall(kVersionPath);
        else if (c.status == -1)
            server.Trickle(kVersionPath);
        else if (c.status != 200)
            server.AnswerWith(kVersionPath, c.status);

        QElapsedTimer timer;
        timer.start();
        Check(server, c.status == -1 ? 60 : 2);

        EXPECT_LT(timer.elapsed(), 30000);  // the server would stall for an hour, trickle for a minute
        EXPECT_EQ(server.RequestedPaths(), c.requested);
        EXPECT_FALSE(QFileInfo::exists(Downloads() + "update.ver"));
        EXPECT_FALSE(QFileInfo::exists(MarkerPath()));
    }
}

// "TMP" wins over "TEMP"; with neither, the folder "update" beside the
// executable. A trailing backslash is kept (the doubled separator is read as one).
TEST_F(UpdateCheck, DownloadFolderFromTheEnvironment) {
    QTemporaryDir other;
    const struct {
        QString tmp;
        QString temp;
        QString folder;
    } kCases[] = {
        {temp_.path(), other.path(), temp_.path() + "/Morvallin"},
        {"", other.path(), other.path() + "/Morvallin"},
        {temp_.path() + "\\", "", temp_.path() + "/Morvallin"},
        {"", "", exeFolder_.path() + "/update"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.folder.toStdString());
        qputenv("TMP", c.tmp.toUtf8());
        qputenv("TEMP", c.temp.toUtf8());
        HttpsServer server(trusted_);
        server.Put(kVersionPath, VersionFile("setup.sh", "1.0", ""));

        Check(server);

        EXPECT_TRUE(QFileInfo::exists(c.folder + "/update.ver"));
        QDir(c.folder).removeRecursively();
    }
    EXPECT_EQ(updater::DownloadFolder("C:\\app\\"), "C:\\app\\update");
    qputenv("TMP", "C:\\Temp\\");
    EXPECT_EQ(updater::DownloadFolder("C:\\app\\"), "C:\\Temp\\\\Morvallin");
}

// Both clients send the same Accept and User-Agent headers. The version
// client keeps its cookies from check to check; the installer's client is new
// for every check and sends none.
TEST_F(UpdateCheck, RequestHeadersAndCookies) {
    HttpsServer server(trusted_);
    server.Put(kVersionPath, VersionFile("setup.sh", "2.0", "mismatch"));
    server.Put(kSetupPath + "setup.sh", installer_);

    Check(server);
    Check(server);

    QStringList cookies;
    for (const HttpsServer::Request& request : server.Requests()) {
        cookies << request.path + " " + request.cookie;
        EXPECT_EQ(request.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(request.accept, "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    }
    EXPECT_EQ(cookies, (QStringList{kVersionPath + " -", kSetupPath + "setup.sh -",
                                    kVersionPath + " visited=update.ver", kSetupPath + "setup.sh -"}));
}

// A download folder that another user could write is not used: the verified
// installer could be swapped before it starts.
TEST_F(UpdateCheck, SharedDownloadFolderIsRefused) {
    ASSERT_TRUE(QDir().mkdir(Downloads()));
    QFile::setPermissions(Downloads(), QFile::permissions(Downloads()) | QFile::WriteOther);
    HttpsServer server(trusted_);
    server.Put(kVersionPath, VersionFile("setup.sh", "2.0", Md5Hex(installer_)));
    server.Put(kSetupPath + "setup.sh", installer_);

    Check(server);

    EXPECT_EQ(server.RequestedPaths(), QStringList{kVersionPath});
    EXPECT_TRUE(QDir(Downloads()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(MarkerPath()));
}
