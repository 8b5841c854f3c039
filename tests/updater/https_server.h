#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

// A self-signed certificate for 127.0.0.1, made with openssl.
struct TestCertificate {
    QString cert;
    QString key;

    static TestCertificate Make(const QString& folder, const QString& name) {
        TestCertificate made{folder + u'/' + name + ".pem", folder + u'/' + name + ".key"};
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                       made.key, "-out", made.cert});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            std::abort();  // the test cannot run without its certificate
        return made;
    }

    // The certificate of that name, made once per test process.
    static const TestCertificate& Shared(const QString& name) {
        static QTemporaryDir folder;
        static std::map<QString, TestCertificate> made;
        auto it = made.find(name);
        if (it == made.end())
            it = made.emplace(name, Make(folder.path(), name)).first;
        return it->second;
    }
};

// Waits for a condition with a generous time-out, letting Qt events run.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// tests/updater/https_server.py on a free loopback port, serving the files of
// a temporary folder; stopped with the object.
class HttpsServer {
public:
    explicit HttpsServer(const TestCertificate& certificate) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral(MORVALLIN_SOURCE_DIR "/tests/updater/https_server.py"), "--cert",
                        certificate.cert, "--key", certificate.key, "--root", root_.path(), "--log", LogPath()});
        if (!process_.waitForStarted(60000))
            std::abort();
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                std::abort();  // the server did not start
        port_ = process_.readLine().trimmed().toInt();
    }
    ~HttpsServer() {
        process_.kill();
        process_.waitForFinished(60000);
    }

    QString Url() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }

    // Serves bytes under a path such as "/ru/downloads/setup/update.ver".
    void Put(const QString& path, const QByteArray& bytes) const { WriteFile(path, bytes); }
    // Answers the path with a status instead (a redirect points at itself).
    void AnswerWith(const QString& path, int status) const { WriteFile(path + ".status", QByteArray::number(status)); }
    // Sends the headers and a few bytes for the path, then stalls.
    void Stall(const QString& path) const { WriteFile(path + ".stall", {}); }
    // Sends the path's bytes one a second: never a stall, never done soon.
    void Trickle(const QString& path) const { WriteFile(path + ".trickle", {}); }
    // Sends the path's bytes in chunks, without declaring their size.
    void Chunked(const QString& path) const { WriteFile(path + ".chunked", {}); }

    struct Request {
        QString path;
        QString cookie;  // "-" when none was sent
        QString userAgent;
        QString accept;
    };
    // Every request so far, in order.
    std::vector<Request> Requests() const {
        QFile log(LogPath());
        std::vector<Request> requests;
        if (!log.open(QIODevice::ReadOnly))
            return requests;
        for (const QString& line : QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u'\t');
            requests.push_back({f.value(0), f.value(1), f.value(2), f.value(3)});
        }
        return requests;
    }
    QStringList RequestedPaths() const {
        QStringList paths;
        for (const Request& request : Requests())
            paths << request.path;
        return paths;
    }

private:
    QString LogPath() const { return root_.path() + "/requests.log"; }
    void WriteFile(const QString& path, const QByteArray& bytes) const {
        const QString local = root_.path() + path;
        QDir().mkpath(QFileInfo(local).absolutePath());
        QFile file(local);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }

    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
};
