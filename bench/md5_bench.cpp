// MD5 throughput beside coreutils md5sum on the same 256 MB, printed as a
// ratio (ours / md5sum; the target is 0.9 or more). Given file paths, prints
// each file's digest in md5sum's format instead, so the two outputs can be
// compared on any file.
#include "updater/md5.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {
// 256 MiB (268435456 bytes), which still fits in an int; kBufferSize / 8 gives the 33554432 64-bit
// words of the random fill.
constexpr qsizetype kBufferSize = 256 * 1024 * 1024;
// Each side is timed this many times and only its fastest round is kept.
constexpr int kRounds = 3;

// A file read through the stream interface, as the digest reads any stream.
class FileStream : public TStream {
public:
    explicit FileStream(QFile& file) : file_(file) {}
    std::int64_t Size() const override { return file_.size(); }
    std::int64_t Position() const override { return file_.pos(); }
    void Seek(std::int64_t offset) override { file_.seek(offset); }
    // QFile::read returns -1 on an error; clamping it to 0 makes an error read as the end of the
    // stream instead of a negative count.
    std::int64_t Read(void* buffer, std::int64_t count) override {
        return std::max<std::int64_t>(file_.read(static_cast<char*>(buffer), count), 0);
    }

private:
    QFile& file_;
};

// Lower-cased so the text matches md5sum's lowercase hex and the two digests compare equal as
// strings.
QString LowerHex(const Md5Digest& digest) {
    QString text;
    Md5DigestToHex(digest, text);
    return text.toLower();
}

// A path that will not open is reported and skipped; the rest are still hashed, and the result is
// 1 if any failed.
int PrintDigests(const QStringList& paths) {
    int status = 0;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "md5_bench: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
            status = 1;
            continue;
        }
        FileStream stream(file);
        Md5Digest digest{};
        Md5OfStream(stream, digest);
        std::printf("%s  %s\n", qPrintable(LowerHex(digest)), qPrintable(path));
    }
    return status;
}

double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

int CompareWithMd5sum() {
    TMemoryStream stream;
    {
        // A fixed seed gives the same bytes on every run, so the digest repeats from run to run.
        std::mt19937_64 random(20261212);
        std::vector<std::uint64_t> words(kBufferSize / 8);
        for (auto& word : words)
            word = random();
        stream.Write(words.data(), kBufferSize);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buffer.bin"));
    // md5sum needs a file, so the buffer is saved into the temporary directory, which goes when
    // dir leaves scope.
    stream.SaveToFile(path);

    // Starts far above any real time, so the first round always becomes the minimum.
    double ours = 1e9;
    QString ourDigest;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        Md5Digest digest{};
        Md5OfStream(stream, digest);
        ours = std::min(ours, Seconds(timer));
        ourDigest = LowerHex(digest);
    }

    double theirs = 1e9;
    QString theirDigest;
    for (int round = 0; round < kRounds; ++round) {
        QProcess md5sum;
        QElapsedTimer timer;
        // The timer covers starting the process too, so md5sum's figure includes its start-up.
        timer.start();
        md5sum.start(QStringLiteral("md5sum"), {path});
        // -1 waits with no time limit; a failure to run or a non-zero exit ends the benchmark with
        // status 1.
        if (!md5sum.waitForFinished(-1) || md5sum.exitCode() != 0) {
            std::fprintf(stderr, "md5_bench: md5sum did not run\n");
            return 1;
        }
        theirs = std::min(theirs, Seconds(timer));
        // md5sum prints 32 hex digits, two spaces and the path; left(32) keeps the digest only.
        theirDigest = QString::fromUtf8(md5sum.readAllStandardOutput()).left(32);
    }

    const double megabytes = double(kBufferSize) / (1024 * 1024);
    std::printf("buffer        %.0f MB\n", megabytes);
    std::printf("ours          %.0f MB/s  %s\n", megabytes / ours, qPrintable(ourDigest));
    std::printf("md5sum        %.0f MB/s  %s\n", megabytes / theirs, qPrintable(theirDigest));
    // Time over time equals our speed over md5sum's: md5sum 0.50 s and ours 0.55 s gives 0.91.
    std::printf("ratio         %.2f (target >= 0.9)\n", theirs / ours);
    if (ourDigest != theirDigest) {
        std::fprintf(stderr, "md5_bench: the digests differ\n");
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList paths = app.arguments().mid(1);
    // No arguments runs the comparison; any arguments are files whose digests are printed.
    return paths.isEmpty() ? CompareWithMd5sum() : PrintDigests(paths);
}
