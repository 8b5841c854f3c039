/*
 * Tests the MD5 routines against published vectors, a byte-for-byte comparison with md5sum, and
 * direct checks of the context's bit counter and the hex text. RecordingStream checks how
 * Md5OfStream reads a stream: the size of each read, what each read delivered, the position
 * afterwards, and what happens when a read raises. HexOfBytes hashes through a TMemoryStream, so
 * each expected digest it produces also goes through Md5OfStream.
 */
#include "updater/md5.h"

#include "support/qt_print.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {
QString HexOf(const Md5Digest& digest) {
    QString text;
    Md5DigestToHex(digest, text);
    return text;
}

// The digest comes from Md5OfStream over an in-memory copy, not from the context functions
// directly, so callers compare one stream path with another.
QString HexOfBytes(const QByteArray& bytes) {
    TMemoryStream stream;
    stream.Write(bytes.constData(), bytes.size());
    Md5Digest digest{};
    Md5OfStream(stream, digest);
    return HexOf(digest);
}

// A stream over fixed bytes that records every read, can deliver fewer bytes
// than asked, and can raise on a chosen read.
class RecordingStream : public TStream {
public:
    explicit RecordingStream(QByteArray bytes) : bytes_(std::move(bytes)) {}
    std::int64_t Size() const override { return bytes_.size(); }
    std::int64_t Position() const override { return position_; }
    void Seek(std::int64_t offset) override { position_ = offset; }
    // The raise comes before the read is recorded, so asked and delivered hold only completed
    // reads. Each read delivers the least of the request, the cap and the bytes left: size 10000,
    // position 9000, cap 3000, request 4096 gives 1000.
    std::int64_t Read(void* buffer, std::int64_t count) override {
        // The index is the count of completed reads; the default -1 never matches.
        if (int(asked.size()) == failingRead)
            throw std::runtime_error("read failed");
        asked.push_back(count);
        const std::int64_t n = std::min({count, shortReads, Size() - position_});
        std::memcpy(buffer, bytes_.constData() + position_, size_t(n));
        position_ += n;
        delivered.push_back(n);
        return n;
    }

    // INT64_MAX leaves a read limited only by its request and the bytes left.
    std::int64_t shortReads = INT64_MAX;  // most bytes one read delivers
    int failingRead = -1;                 // index of the read that raises
    std::vector<std::int64_t> asked;
    std::vector<std::int64_t> delivered;

private:
    QByteArray bytes_;
    std::int64_t position_ = 0;
};

// The bytes differ from run to run, so tests compare two independent results rather than fixed
// digests.
QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}
}  // namespace

TEST(Md5, Rfc1321TestSuite) {
    const struct {
        const char* message;
        const char* digest;
    } kSuite[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : kSuite)
        EXPECT_EQ(HexOfBytes(c.message), c.digest) << c.message;
}

// The digest covers the whole stream from its first byte, whatever the
// position; the stream is read in 4096-byte blocks until the size is reached,
// and its position is given back.
TEST(Md5, ReadsTheWholeStreamInBlocksAndRestoresThePosition) {
    const struct {
        qsizetype size;
        std::int64_t startPosition;
        std::int64_t shortReads;
        std::vector<std::int64_t> delivered;
    } kCases[] = {
        {0, 0, INT64_MAX, {0}},  // one read, which delivers nothing
        {4096, 4096, INT64_MAX, {4096}},
        {4097, 17, INT64_MAX, {4096, 1}},
        {10000, 9999, 3000, {3000, 3000, 3000, 1000}},  // short reads before the end
    };
    // In the last case the three capped reads total 9000, the fourth delivers the remaining 1000,
    // and the total then equals the size. No trailing empty read follows, and the start position
    // of 9999 has no effect on the digest.
    for (const auto& c : kCases) {
        const QByteArray bytes = RandomBytes(c.size);
        RecordingStream stream(bytes);
        stream.shortReads = c.shortReads;
        stream.Seek(c.startPosition);
        Md5Digest digest{};
        Md5OfStream(stream, digest);
        EXPECT_EQ(HexOf(digest), HexOfBytes(bytes)) << c.size;
        EXPECT_EQ(stream.delivered, c.delivered) << c.size;
        // After a short read, the next request still asks for a full 4096-byte block.
        EXPECT_TRUE(std::all_of(stream.asked.begin(), stream.asked.end(), [](auto n) { return n == 4096; }));
        EXPECT_EQ(stream.Position(), c.startPosition) << c.size;
    }
}

// With failingRead 1, the first read succeeds and the second raises. The 0xAB sentinel shows that
// the digest is written only after a successful read.
TEST(Md5, AStreamThatRaisesIsMovedBackAndNoDigestIsWritten) {
    RecordingStream stream(RandomBytes(10000));
    stream.failingRead = 1;
    stream.Seek(123);
    Md5Digest digest{};
    digest.fill(0xAB);
    EXPECT_THROW(Md5OfStream(stream, digest), std::runtime_error);
    EXPECT_EQ(stream.Position(), 123);
    EXPECT_TRUE(std::all_of(digest.begin(), digest.end(), [](auto b) { return b == 0xAB; }));
}

// Random buffers of lengths around every padding boundary and the read block,
// beside coreutils md5sum on the same bytes.
TEST(Md5, AgreesWithMd5sum) {
    // The lengths sit around 56 bytes mod 64, where padding spills into a second block, around the
    // 64-byte block, and around the 4096-byte read size.
    const std::vector<qsizetype> kLengths = {1,   2,    54,   55,   56,   57,   63,   64,    65,    119,   120,
                                             127, 128,  183,  184,  191,  192,  1000, 4095,  4096,  4097,  8191,
                                             8192, 8193, 12345, 65536, 100003, 262144 + 55};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList files;
    QStringList ours;
    for (qsizetype length : kLengths) {
        const QByteArray bytes = RandomBytes(length);
        const QString path = dir.filePath(QString::number(length));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == length);
        files << path;
        // Lower-cased because Md5DigestToHex writes upper case and md5sum prints lower case.
        ours << HexOfBytes(bytes).toLower();
    }
    QProcess md5sum;
    // md5sum prints one line per file in argument order, each starting with the 32-character
    // digest, so lines match ours by index.
    md5sum.start(QStringLiteral("md5sum"), files);
    ASSERT_TRUE(md5sum.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(md5sum.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kLengths.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].left(32), ours[i]) << "length " << kLengths[size_t(i)];
}

// Covers three things: an empty update leaves the context as it was, the low count word carries
// into the high one, and Final wipes the context.
TEST(Md5, ContextCountsBitsWithCarryAndFinalClearsIt) {
    Md5Context context;
    Md5ContextInit(context);
    const Md5Context fresh = context;
    // With length 0 no bytes are copied, so a null data pointer is never read.
    Md5ContextUpdate(context, nullptr, 0);  // length 0 changes nothing
    EXPECT_EQ(std::memcmp(&context, &fresh, sizeof context), 0);

    // Once 2^29 bytes have passed, the low word wraps and the high one carries.
    context.count[0] = 0xFFFFFFF8u;
    const std::uint8_t byte = 'x';
    // 0xFFFFFFF8 plus the 8 bits of one byte wraps to 0 and carries 1 into count[1]. The buffered
    // index is 63, so this byte completes a block and a transform runs.
    Md5ContextUpdate(context, &byte, 1);
    EXPECT_EQ(context.count[0], 0u);
    EXPECT_EQ(context.count[1], 1u);

    Md5Digest digest{};
    // Final wipes the whole context, so it must compare equal to a value-initialised one.
    Md5ContextFinal(digest, context);
    const Md5Context zero{};
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
}

TEST(Md5, HexTextIsUpperCaseWithLeadingZerosAndReplacesTheOldText) {
    // The bytes cover both nibble extremes, including 0x00 and values below 0x10 that need a
    // leading zero.
    const Md5Digest digest = {0x00, 0x01, 0x0A, 0x0F, 0x10, 0x7F, 0x80, 0x9B,
                              0xAB, 0xC0, 0xCD, 0xDE, 0xEF, 0xF0, 0xFE, 0xFF};
    QString text = QStringLiteral("old text that must go");
    // The earlier text must be cleared, not appended to.
    Md5DigestToHex(digest, text);
    EXPECT_EQ(text, QStringLiteral("00010A0F107F809BABC0CDDEEFF0FEFF"));
}
