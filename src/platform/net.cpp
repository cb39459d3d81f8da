/*
 * Runs HTTP requests and downloads over libcurl and turns each outcome into a Response. send() and
 * download() go through start(), which checks the request, sets up a curl handle and files a
 * Transfer in a map under its id. poll() lets curl work, while onWrite and onHeader fill the
 * Transfer, then passes ended ids through the ready queue to finish(), destroy() and the callback.
 * perform() uses the same configure, finish and destroy steps on a Transfer of its own, outside
 * map and queue. The map, queue and multi handle are shared without a lock, so their callers
 * belong on one thread.
 */
#include "platform/net.h"

#include <curl/curl.h>

#include "platform/latelibs.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

namespace platform::net {
namespace {

// configure() gives curl the address of this object and of its buffers, so a Transfer must not
// move while its easy handle lives. That is why the map holds it through a unique_ptr.
struct Transfer {
    RequestId id = 0;
    std::string url;
    DoneFn onDone;
    CURL* easy = nullptr;
    bool inMulti = false;
    curl_slist* headers = nullptr;
    std::string requestBody;  // kept alive for CURLOPT_POSTFIELDS
    std::string body;
    std::string statusLine;
    std::vector<std::pair<std::string, std::string>> replyHeaders;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Set when the transfer could not start; it then completes with this error.
    std::string startError;
    CURLcode result = CURLE_OK;

    bool isDownload = false;
    std::string destPath, partPath;
    std::FILE* file = nullptr;
    std::size_t bytesWritten = 0;
    // Set by onWrite before it aborts. curl reports this and tooLarge with the same write error,
    // so finish() needs the flags to tell them apart.
    bool writeFailed = false;
    bool tooLarge = false;  // the body passed kMaxReplyBytes
};

// Null until a request passes the checks in start(), and null again after reset().
CURLM* multi = nullptr;
std::map<RequestId, std::unique_ptr<Transfer>> transfers;
// Completed transfers waiting for delivery, in completion order.
std::deque<RequestId> ready;
// reset() leaves this counter alone, so an id from before a reset cannot match a later request.
RequestId nextId = 1;

void ensureGlobalInit() {
    static bool done = false;
    if (!done) {
        curlcalls::global_init(CURL_GLOBAL_DEFAULT);
        done = true;
    }
}

// Set up only for a transfer that really starts: a request with no address
// (offline play) never loads the network and TLS libraries' state.
CURLM* ensureMulti() {
    ensureGlobalInit();
    if (!multi) multi = curlcalls::multi_init();
    return multi;
}

bool allowedScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

bool is2xx(long status) { return status >= 200 && status < 300; }

// Uses the error_code form so that a partial file that was never created is no exception. Close
// the file first, as some platforms refuse to delete an open one.
void removePart(const Transfer& t) {
    if (!t.isDownload) return;
    std::error_code ec;
    std::filesystem::remove(t.partPath, ec);
}

// Releases the curl handle, header list and file, in that order: the easy handle must leave the
// multi handle before its cleanup, and it refers to the header list until then. Each pointer is
// cleared, so a second call does nothing. The partial file stays on disk; removing it is left to
// removePart() or finish().
void destroy(Transfer& t) {
    if (t.easy) {
        if (t.inMulti && multi) curlcalls::multi_remove_handle(multi, t.easy);
        curlcalls::easy_cleanup(t.easy);
        t.easy = nullptr;
        t.inMulti = false;
    }
    if (t.headers) {
        curlcalls::slist_free_all(t.headers);
        t.headers = nullptr;
    }
    if (t.file) {
        std::fclose(t.file);
        t.file = nullptr;
    }
}

// Gives 0 when there is no handle or no reply has arrived. finish() has to ask before destroy()
// drops the handle.
long responseStatus(const Transfer& t) {
    long status = 0;
    if (t.easy) curlcalls::easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// curl calls this for each piece of the body. Returning anything other than n makes curl end the
// transfer with a write error.
size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A download keeps only a successful body on disk; an error page stays in memory.
    if (t->isDownload && is2xx(responseStatus(*t))) {
        // Opened at the first piece of a 2xx body, so a failed request or an empty reply creates
        // no partial file.
        if (!t->file) {
            t->file = std::fopen(t->partPath.c_str(), "wb");
            if (!t->file) {
                t->writeFailed = true;
                return 0;  // aborts the transfer
            }
        }
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0;
        }
        t->bytesWritten += n;
        return n;
    }
    // Written as a subtraction so that a large n cannot overflow a sum; body never grows past the
    // limit, so the difference cannot wrap. With 16777000 bytes held of 16777216, a piece of 216
    // still fits and one of 217 aborts.
    if (n > kMaxReplyBytes - t->body.size()) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// One header line of the reply; a status line starts the headers of a new
// reply (after a redirect or a 100 Continue).
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        t->statusLine = line;
        // Drops the headers of the earlier reply, so after a redirect the Location line of the
        // first answer is not mixed with the final headers.
        t->replyHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        // "Content-Type: text/html" has its colon at 12, so the name becomes "content-type" and
        // the value starts at 14, after the blank. The empty line that ends the headers has no
        // colon and adds nothing.
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t v = colon + 1;
        while (v < line.size() && (line[v] == ' ' || line[v] == '\t')) ++v;
        t->replyHeaders.emplace_back(std::move(name), line.substr(v));
    }
    return n;
}

// Lets configure() compare methods and header names whatever their case.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Configures the easy handle; returns "" or why the transfer cannot start.
std::string configure(Transfer& t, const Request& req) {
    CURL* e = t.easy;
    curlcalls::easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curlcalls::easy_setopt(e, CURLOPT_PRIVATE, &t);
    curlcalls::easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curlcalls::easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Every transfer has a connection of its own, closed when it ends. On a
    // kept-alive connection that the server has given up, curl sends the
    // request again on a new one: a request that changes data would then
    // reach the backend twice for one tap. A dropped connection is a
    // network error instead.
    curlcalls::easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curlcalls::easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // A libcurl that does not know these options returns an error. The transfer is then refused,
    // since it would otherwise run with curl's own wider list of protocols.
    if (curlcalls::easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curlcalls::easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK)
        return "cannot restrict protocols";
    curlcalls::easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curlcalls::easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curlcalls::easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curlcalls::easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curlcalls::easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(0L, req.connectTimeoutMs));
    // A negative limit is raised to 0, which for the whole transfer means no limit.
    curlcalls::easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(0L, req.timeoutMs));
    curlcalls::easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
    curlcalls::easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curlcalls::easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curlcalls::easy_setopt(e, CURLOPT_HEADERDATA, &t);

    const std::string method = upper(req.method.empty() ? "GET" : req.method);
    // curl keeps just a pointer to the body, and req is gone once start() returns while the
    // transfer still runs.
    t.requestBody = req.body;
    // A POST counts as having a body even when it is empty, so curl gets a length of 0 rather than
    // no length.
    const bool withBody = method == "POST" || !t.requestBody.empty();
    if (method == "GET" && !withBody) {
        curlcalls::easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD" && !withBody) {
        // Tells curl to expect no body; with a mere change of verb it would wait for the bytes
        // that Content-Length announces.
        curlcalls::easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (withBody) {
            // The explicit size lets a body contain zero bytes; otherwise curl would measure it up
            // to the first one.
            curlcalls::easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
            curlcalls::easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.c_str());
        }
        // Setting the post fields turns the request into a POST, so any other verb is put back
        // here. A PUT with a body and a DELETE without one both pass this line.
        if (method != "POST") curlcalls::easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    bool hasExpect = false, hasContentType = false;
    for (const auto& [name, value] : req.headers) {
        if (upper(name) == "EXPECT") hasExpect = true;
        if (upper(name) == "CONTENT-TYPE") hasContentType = true;
        // "Name;" is how curl sends a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headers = curlcalls::slist_append(t.headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    if (!hasExpect) t.headers = curlcalls::slist_append(t.headers, "Expect:");
    // curl would label any body as a form; only a POST is one.
    if (withBody && method != "POST" && !hasContentType) t.headers = curlcalls::slist_append(t.headers, "Content-Type:");
    // curl does not copy the list; it stays in the Transfer until destroy() has cleaned up the
    // handle.
    curlcalls::easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return "";
}

// Shared by send() and download(); a null destPath means a plain request. The Transfer enters the
// map even when it failed to start, so cancel() and activeCount() treat it like any other.
RequestId start(Request req, DoneFn onDone, const std::string* destPath) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId++;
    t->url = req.url;
    t->onDone = std::move(onDone);
    if (destPath) {
        t->isDownload = true;
        t->destPath = *destPath;
        t->partPath = *destPath + ".part";
    }

    // The tests run in order and stop at the first failure, so the plain checks come before the
    // ones that open libcurl. inMulti is set just when the last one succeeds.
    if (t->url.empty()) {
        t->startError = "no address";
    } else if (!allowedScheme(t->url)) {
        t->startError = "unsupported scheme";
    } else if (t->isDownload && t->destPath.empty()) {
        t->startError = "no destination";
    } else if (!ensureMulti() || !(t->easy = curlcalls::easy_init())) {
        t->startError = "cannot create transfer";
    } else if (std::string why = configure(*t, req); !why.empty()) {
        t->startError = why;
    } else if (curlcalls::multi_add_handle(multi, t->easy) != CURLM_OK) {
        t->startError = "cannot start transfer";
    } else {
        t->inMulti = true;
    }

    const RequestId id = t->id;
    // Queued rather than reported here, so the caller has the id before its callback runs.
    if (!t->startError.empty()) ready.push_back(id);
    transfers.emplace(id, std::move(t));
    return id;
}

// Builds the Response and settles the download's file. Call it once, before destroy(), because it
// reads the status from the easy handle and moves strings out of the Transfer.
Response finish(Transfer& t) {
    Response r;
    r.url = t.url;
    if (!t.startError.empty()) {
        r.isError = true;
        r.error = t.startError;
        return r;
    }
    r.status = responseStatus(t);
    if (t.result != CURLE_OK) {
        r.isError = true;
        if (t.tooLarge) {
            r.error = "the reply is larger than " + std::to_string(kMaxReplyBytes / (1024 * 1024)) + " MB";
            // The cut-off part is not handed out. After other errors a plain request does return
            // what had arrived.
            t.body.clear();
        } else if (t.writeFailed)
            r.error = "cannot write the downloaded file";
        else
            r.error = t.errorBuffer[0] ? t.errorBuffer : curlcalls::easy_strerror(t.result);
    }
    r.statusLine = std::move(t.statusLine);
    r.headers = std::move(t.replyHeaders);
    if (!t.isDownload) {
        r.body = std::move(t.body);
        return r;
    }

    if (t.file) {
        // fclose writes out buffered data, so a full disk may show up only here. It also has to
        // come before the rename, which some platforms refuse for an open file.
        if (std::fclose(t.file) != 0 && !r.isError) {
            r.isError = true;
            r.error = "cannot write the downloaded file";
        }
        t.file = nullptr;
    }
    // A 204, or a 200 with no bytes, goes to the else branch: destPath stays untouched and isError
    // stays false.
    if (!r.isError && is2xx(r.status) && t.bytesWritten > 0) {
        std::error_code ec;
        std::filesystem::rename(t.partPath, t.destPath, ec);
        if (ec) {
            r.isError = true;
            r.error = "cannot move the downloaded file into place";
            removePart(t);
        }
    } else {
        removePart(t);
        if (!is2xx(r.status)) r.body = std::move(t.body);
    }
    return r;
}

}  // namespace

RequestId send(Request req, DoneFn onDone) { return start(std::move(req), std::move(onDone), nullptr); }

// The Transfer lives on the stack for the whole blocking call, so its address holds still for
// curl. It has no id and is not in the map, so cancel(), reset() and activeCount() do not see it.
Response perform(Request req) {
    Transfer t;
    t.url = req.url;
    if (t.url.empty()) {
        t.startError = "no address";
    } else if (!allowedScheme(t.url)) {
        t.startError = "unsupported scheme";
    } else {
        ensureGlobalInit();
        if (!(t.easy = curlcalls::easy_init())) {
            t.startError = "cannot create transfer";
        } else if (std::string why = configure(t, req); !why.empty()) {
            t.startError = why;
        } else {
            t.result = curlcalls::easy_perform(t.easy);
        }
    }
    Response r = finish(t);
    destroy(t);
    return r;
}

RequestId download(const std::string& url, const std::string& destPath, DoneFn onDone, Request opts) {
    opts.url = url;
    return start(std::move(opts), std::move(onDone), &destPath);
}

void cancel(RequestId id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    // Leaves the id in the ready queue if it was there; poll() skips ids that the map no longer
    // holds.
    transfers.erase(it);
    // Closes the partial file before the next line deletes it.
    destroy(*t);
    removePart(*t);
}

std::size_t activeCount() { return transfers.size(); }

void poll() {
    if (multi) {
        int running = 0;
        curlcalls::multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curlcalls::multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;
            Transfer* t = nullptr;
            curlcalls::easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The message does not survive the removal; everything needed was copied.
            curlcalls::multi_remove_handle(multi, easy);
            if (!t) continue;
            // Tells destroy() that the handle has already left the multi handle.
            t->inMulti = false;
            t->result = result;
            ready.push_back(t->id);
        }
    }

    // Deliver what was ready when this round began; a callback that cancels or
    // resets removes entries, which are then skipped.
    std::deque<RequestId> batch;
    // Requests that callbacks start and that fail at once land in the emptied ready queue and wait
    // for the next round. A callback that keeps resending therefore cannot hold this loop forever.
    batch.swap(ready);
    while (!batch.empty()) {
        const RequestId id = batch.front();
        batch.pop_front();
        auto it = transfers.find(id);
        if (it == transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        // Out of the map before the callback, so activeCount() no longer counts it and a reset()
        // inside the callback cannot touch it.
        transfers.erase(it);
        Response r = finish(*t);
        DoneFn onDone = std::move(t->onDone);
        // Handle and file are released before the callback runs, so nothing leaks if it throws and
        // a download's file is already closed.
        destroy(*t);
        t.reset();
        if (!onDone) continue;
        try {
            onDone(r);
        } catch (...) {
            // Puts the undelivered ids ahead of newly queued ones, keeping completion order. The
            // one whose callback threw was already taken out and is not delivered again.
            ready.insert(ready.begin(), batch.begin(), batch.end());
            throw;
        }
    }
}

void reset() {
    for (auto& [id, t] : transfers) {
        // The easy handles must leave the multi handle before it is cleaned up below.
        destroy(*t);
        removePart(*t);
    }
    transfers.clear();
    ready.clear();
    if (multi) {
        curlcalls::multi_cleanup(multi);
        multi = nullptr;
    }
}

bool pumpUntilIdle(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A zero or negative timeout still gives one poll() before the deadline is checked.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        poll();
        if (transfers.empty()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Waits 1 to 10 ms: with 25 ms left it waits 10, and with 0.4 ms left, which truncates to
        // 0, it waits 1 instead of spinning. If ready already holds something, there is no wait at
        // all.
        const int waitMs = static_cast<int>(std::clamp<long long>(left, 1, 10));
        if (multi && ready.empty())
            curlcalls::multi_poll(multi, nullptr, 0, waitMs, nullptr);
        else if (ready.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
}

}  // namespace platform::net
