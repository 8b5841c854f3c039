#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class TMemoryStream;
typedef void CURL;
typedef void CURLSH;

// How a client reaches its server. Only https is spoken, and the server's
// certificate is always verified.
struct HttpConnection {
    // A PEM file whose certificates are trusted instead of the system's
    // store; empty: the system's store.
    QString caFile;
    int connectTimeoutSeconds = 30;
    // A transfer that moves no byte, or less than 1 byte per second, for
    // this long is aborted, so a server that stops answering never holds a
    // caller for good.
    int stallSeconds = 60;
    // A request that has not ended after this long is aborted whatever its
    // pace, so a server that trickles a byte now and then cannot hold a
    // caller for hours; ample for an installer on a slow line.
    int deadlineSeconds = 3600;
    // Asked on the request's thread while a request runs, at least once a
    // second; true aborts the request (the program is exiting). Empty:
    // never.
    std::function<bool()> stopRequested;
    // A reply whose body is larger than this is aborted, so a faulty or
    // hostile server cannot fill the memory; far above any real installer.
    std::int64_t maxReplyBytes = std::int64_t(512) << 20;
};

// An HTTP client over libcurl: HTTP 1.1, no proxy, redirects not followed,
// the request headers Accept "text/html,application/xhtml+xml,
// application/xml;q=0.9,*/*;q=0.8" and User-Agent "Mozilla/3.0 (compatible;
// Indy Library)", and a cookie store of its own that lives as long as the
// client. One client belongs to one thread at a time.
class TIdHTTP {
public:
    explicit TIdHTTP(HttpConnection connection = {});
    ~TIdHTTP();
    TIdHTTP(const TIdHTTP&) = delete;
    TIdHTTP& operator=(const TIdHTTP&) = delete;

    HttpConnection Connection;

    // Fetches url and writes the reply's body into the stream at its
    // position. Raises NetworkError when the server cannot be reached or
    // verified, the transfer fails or stalls, or the reply's status lies
    // outside 200..299 (redirects included); the body of such a reply is
    // not written. A body larger than Connection.maxReplyBytes raises
    // NetworkError too; what arrived of it stays written. So does a request
    // aborted by Connection.stopRequested or its deadline.
    void Get(const QString& url, TMemoryStream& into);
    // Closes the connection that the last request left open, if any; the
    // cookies stay.
    void Disconnect();

private:
    CURLSH* cookies_ = nullptr;
    CURL* handle_ = nullptr;
};
