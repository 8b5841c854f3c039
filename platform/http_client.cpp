#include "platform/http_client.h"

#include "platform/errors.h"
#include "platform/memory_stream.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>

namespace {
const char kAccept[] = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char kUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

// Where the body of one reply goes, and why its writing stopped.
struct BodySink {
    CURL* handle;
    TMemoryStream* into;
    std::int64_t limit;
    std::int64_t written = 0;
    bool tooLarge = false;
    std::exception_ptr error;  // raised once curl has returned
};

// Writes the body only of a successful reply, up to the size limit;
// returning less than given aborts the transfer. Nothing may be thrown
// through libcurl's C frames, so an error is kept for the caller.
size_t WriteBody(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    try {
        long status = 0;
        curl_easy_getinfo(sink->handle, CURLINFO_RESPONSE_CODE, &status);
        if (!IsSuccess(status))
            return 0;
        const std::int64_t bytes = std::int64_t(size * count);
        if (bytes > sink->limit - sink->written) {
            sink->tooLarge = true;
            return 0;
        }
        sink->into->Write(data, bytes);
        sink->written += bytes;
        return size * count;
    } catch (...) {
        sink->error = std::current_exception();
        return 0;
    }
}

// Aborts a transfer whose byte counts have not moved for the stall limit,
// and one whose caller asks it to stop. libcurl's own low-speed check
// averages over several seconds, so it would notice a server that stops
// sending only some seconds after the limit. libcurl calls this at least
// once a second, also while nothing arrives.
struct StallWatch {
    std::chrono::steady_clock::duration limit;
    const std::function<bool()>& stopRequested;
    std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
    curl_off_t moved = 0;
    bool stopped = false;
};

int WatchForStall(void* userData, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* watch = static_cast<StallWatch*>(userData);
    if (watch->stopRequested && watch->stopRequested()) {
        watch->stopped = true;
        return 1;
    }
    const auto now = std::chrono::steady_clock::now();
    if (received + sent != watch->moved) {
        watch->moved = received + sent;
        watch->lastMove = now;
        return 0;
    }
    return now - watch->lastMove >= watch->limit ? 1 : 0;
}
}  // namespace

TIdHTTP::TIdHTTP(HttpConnection connection) : Connection(std::move(connection)) {
    InitCurlOnce();
    cookies_ = curl_share_init();
    if (cookies_)
        curl_share_setopt(cookies_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

TIdHTTP::~TIdHTTP() {
    Disconnect();
    if (cookies_)
        curl_share_cleanup(cookies_);
}

void TIdHTTP::Disconnect() {
    // The connection lives in the easy handle; the cookies live in the share
    // and outlast it.
    if (handle_)
        curl_easy_cleanup(handle_);
    handle_ = nullptr;
}

void TIdHTTP::Get(const QString& url, TMemoryStream& into) {
    if (Connection.stopRequested && Connection.stopRequested())
        throw NetworkError(QStringLiteral("%1: the request was stopped").arg(url));
    if (!handle_)
        handle_ = curl_easy_init();
    if (!handle_ || !cookies_)
        throw NetworkError(QStringLiteral("The HTTP client could not be created"));
    CURL* h = handle_;

    const QByteArray address = url.toUtf8();
    const QByteArray caFile = Connection.caFile.toLocal8Bit();
    curl_slist* headers = curl_slist_append(nullptr, kAccept);
    BodySink sink{h, &into, std::max<std::int64_t>(Connection.maxReplyBytes, 0), 0, false, {}};
    char message[CURL_ERROR_SIZE] = {};
    StallWatch watch{std::chrono::seconds(Connection.stallSeconds), Connection.stopRequested};

    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(h, CURLOPT_SHARE, cookies_);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");  // cookie engine on, nothing loaded
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // a worker thread must not get SIGALRM
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(Connection.connectTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(Connection.deadlineSeconds));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(Connection.stallSeconds));
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &WatchForStall);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    // A declared size over the limit is refused before any byte; a chunked
    // reply declares none, so WriteBody counts as well.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.limit));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);

    const CURLcode result = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // The handle outlives this call (its connection stays open until
    // Disconnect), so it must keep no pointer to the call's locals; the reset
    // keeps the connection, and the cookies stay in the share.
    curl_easy_reset(h);
    curl_slist_free_all(headers);

    if (watch.stopped)
        throw NetworkError(QStringLiteral("%1: the request was stopped").arg(url));
    if (status != 0 && !IsSuccess(status))
        throw NetworkError(QStringLiteral("HTTP/1.1 %1 for %2").arg(status).arg(url));
    if (sink.error)
        std::rethrow_exception(sink.error);
    if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        throw NetworkError(QStringLiteral("%1: the reply is larger than %2 bytes").arg(url).arg(sink.limit));
    if (result != CURLE_OK) {
        const QString detail = QString::fromLocal8Bit(message[0] ? message : curl_easy_strerror(result));
        throw NetworkError(QStringLiteral("%1: %2").arg(url, detail));
    }
}
