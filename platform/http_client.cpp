#include "platform/http_client.h"

#include "platform/errors.h"
#include "platform/memory_stream.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace {
const char kAccept[] = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char kUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

// Writes the body only of a successful reply; returning less than given
// aborts the transfer of any other.
size_t WriteBody(char* data, size_t size, size_t count, void* userData) {
    auto* context = static_cast<std::pair<CURL*, TMemoryStream*>*>(userData);
    long status = 0;
    curl_easy_getinfo(context->first, CURLINFO_RESPONSE_CODE, &status);
    if (!IsSuccess(status))
        return 0;
    context->second->Write(data, std::int64_t(size * count));
    return size * count;
}
// Aborts a transfer whose byte counts have not moved for the stall limit.
// libcurl's own low-speed check averages over several seconds, so it would
// notice a server that stops sending only some seconds after the limit.
struct StallWatch {
    std::chrono::steady_clock::duration limit;
    std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
    curl_off_t moved = 0;
};

int WatchForStall(void* userData, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* watch = static_cast<StallWatch*>(userData);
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
    if (!handle_)
        handle_ = curl_easy_init();
    if (!handle_ || !cookies_)
        throw NetworkError(QStringLiteral("The HTTP client could not be created"));
    CURL* h = handle_;

    const QByteArray address = url.toUtf8();
    const QByteArray caFile = Connection.caFile.toLocal8Bit();
    curl_slist* headers = curl_slist_append(nullptr, kAccept);
    std::pair<CURL*, TMemoryStream*> sink{h, &into};
    char message[CURL_ERROR_SIZE] = {};
    StallWatch watch{std::chrono::seconds(Connection.stallSeconds)};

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
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(Connection.stallSeconds));
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &WatchForStall);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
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

    if (status != 0 && !IsSuccess(status))
        throw NetworkError(QStringLiteral("HTTP/1.1 %1 for %2").arg(status).arg(url));
    if (result != CURLE_OK) {
        const QString detail = QString::fromLocal8Bit(message[0] ? message : curl_easy_strerror(result));
        throw NetworkError(QStringLiteral("%1: %2").arg(url, detail));
    }
}
