#include "platform/errors.h"
#include "platform/http_client.h"
#include "platform/memory_stream.h"

#include "https_server.h"

#include <gtest/gtest.h>

namespace {
constexpr std::int64_t kLimit = 64 * 1024;

// A reply up to the limit arrives whole; a larger one is cut off with a
// NetworkError, whether its size is declared up front or, sent in chunks,
// only shows as it arrives, and the memory it takes stays within the limit.
TEST(ReplySizeLimit, LargerReplyRaisesNetworkErrorAndStaysWithinTheLimit) {
    const struct {
        const char* what;
        std::int64_t size;
        bool chunked;
    } kCases[] = {
        {"declared, at the limit", kLimit, false},
        {"declared, one byte over", kLimit + 1, false},
        {"chunked, at the limit", kLimit, true},
        {"chunked, one byte over", kLimit + 1, true},
        {"chunked, far over", 16 * 1024 * 1024, true},
    };
    const TestCertificate& certificate = TestCertificate::Shared("trusted");
    HttpsServer server(certificate);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("/files/%1-%2.bin").arg(c.size).arg(c.chunked);
        const QByteArray body(c.size, 'x');
        server.Put(path, body);
        if (c.chunked)
            server.Chunked(path);

        HttpConnection connection;
        connection.caFile = certificate.cert;
        connection.maxReplyBytes = kLimit;
        TIdHTTP http(connection);
        TMemoryStream into;
        if (c.size <= kLimit) {
            EXPECT_NO_THROW(http.Get(server.Url() + path, into));
            EXPECT_EQ(into.Bytes(), body);
        } else {
            try {
                http.Get(server.Url() + path, into);
                ADD_FAILURE() << "no error for a reply over the limit";
            } catch (const NetworkError& error) {
                EXPECT_TRUE(error.message().contains(QStringLiteral("larger than 65536 bytes")))
                    << error.message().toStdString();
            }
            EXPECT_LE(into.Size(), kLimit);
        }
    }
}
}  // namespace
