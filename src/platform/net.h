// Asynchronous HTTP requests and file downloads, polled from the frame loop.
//
// Completions are delivered on the main thread inside poll(), never inside send()
// or download(): a request that cannot even start (empty address, a scheme other
// than http or https) completes as an error on the next poll. Only http and https
// are spoken, redirects included; TLS certificates are verified. Every transfer
// uses a connection of its own and goes out at most once: a connection that
// drops is a network error, never a resend. Nothing here prints or logs:
// addresses carry keys in their query.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

// A reply body kept in memory larger than this is a network error; the
// transfer stops there and reads no further.
inline constexpr std::size_t kMaxReplyBytes = 16u * 1024 * 1024;

struct Response {
    // The transfer failed at the network level (refused, name lookup, time limit,
    // refused scheme, cut connection, download not written). An HTTP error status
    // is not a network error: it comes with its status and body.
    bool isError = false;
    long status = 0;    // HTTP status, 0 when no reply arrived
    std::string body{};   // the reply body; error pages only for downloads
    std::string error{};  // a short description when isError
    std::string url{};    // the request's address
    // The last reply's status line ("HTTP/1.1 200 OK") and headers, names in
    // lower case, in the order received.
    std::string statusLine{};
    std::vector<std::pair<std::string, std::string>> headers{};
};

struct Request {
    std::string method = "GET";  // GET, POST or any other verb
    std::string url{};
    // Sent when not empty (always for POST). Another method with a body sends
    // no Content-Type unless the headers give one.
    std::string body{};
    std::vector<std::pair<std::string, std::string>> headers{};
    long connectTimeoutMs = 20000;  // 0: no limit
    long timeoutMs = 60000;         // whole transfer; 0: no limit
};

using RequestId = std::uint64_t;
using DoneFn = std::function<void(const Response&)>;

// Starts a request; onDone (may be empty) runs once, from a later poll().
RequestId send(Request req, DoneFn onDone);

// Fetches `url` into `destPath`. The body is written to destPath + ".part" while it
// arrives and renamed into place only for a complete transfer with a 2xx status and
// a non-empty body; otherwise the partial file is removed, destPath is left as it
// was, and a transfer that succeeded but was not written (non-2xx, empty body)
// still reports its status with isError false. `opts` supplies method, headers and
// time limits; its url is ignored.
RequestId download(const std::string& url, const std::string& destPath, DoneFn onDone, Request opts = {});

// Performs a request on the calling thread and returns when it has ended:
// for callers that must wait. No completion of send() or download() runs
// meanwhile.
Response perform(Request req);

// Stops a request; its callback is not called. Unknown ids are ignored.
void cancel(RequestId id);
// Requests started and not yet delivered (or cancelled).
std::size_t activeCount();

// Advances every transfer and delivers the completions that are ready, in the
// order they completed. Callbacks may send, cancel or reset.
void poll();

// Cancels everything and releases the transfer machinery (test isolation).
void reset();

// Polls, waiting briefly between rounds, until nothing is active or timeoutMs of
// wall time have passed. Returns true when idle.
bool pumpUntilIdle(int timeoutMs);

}  // namespace platform::net
