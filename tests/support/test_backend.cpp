/*
 * Runs an HTTP server inside the test process and answers from tables that the test fills.
 * Requests arrive on httplib's threads while the test calls the public methods from its own, so
 * mutex_ guards the tables, the recorded requests and the connection list. handle() records a
 * request, wakes waiters on changed_, applies a scripted failure if there is one and otherwise
 * sends what chooseReply() picks. stop() uses the same condition variable to end delayed replies,
 * then closes the connections and joins the server thread.
 */
#include "support/test_backend.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <csignal>
#include <set>
#include <cstdlib>

#include "platform/crypto.h"

namespace testsupport {
namespace {

// Anything but IPv4 gives -1. Ports are stored in network byte order, hence ntohs.
int portOf(const sockaddr_storage& addr) {
    if (addr.ss_family != AF_INET) return -1;
    return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
}

// Shuts down the server side of the connections given as (server port, client
// port), so that their clients see them close without another byte. The sockets
// are found among this process's descriptors; httplib still closes them itself.
int shutdownConnections(const std::set<std::pair<int, int>>& connections) {
    // The folder lists this process's open descriptors on Linux. If it cannot be read, the result
    // 0 makes handle() use its fallback.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return 0;
    int found = 0;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips names that are not plain numbers, such as "." and "..".
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        // A listening socket has no peer and is skipped here, as are files and pipes one line
        // earlier.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        // The order of the pair picks the server's end. With {8080, 51000} the server's socket has
        // local 8080 and peer 51000; a client socket in this same process has them the other way
        // round and is left alone.
        if (!connections.count({portOf(local), portOf(peer)})) continue;
        // shutdown ends the traffic but keeps the descriptor number taken. Closing it here would
        // let the number be reused before httplib closes it again.
        shutdown(static_cast<int>(fd), SHUT_RDWR);
        ++found;
    }
    closedir(dir);
    return found;
}

// Base64 of printable text (UTF-8 allowed); nullopt for anything else.
std::optional<std::string> decodeQuery(const std::string& raw) {
    if (raw.empty()) return std::nullopt;
    auto text = platform::crypto::base64Decode(raw);
    if (!text) return std::nullopt;
    // Bytes from 0x80 up pass, as UTF-8 needs them; control characters, tabs and newlines
    // included, mean the query is treated as plain text.
    for (unsigned char c : *text)
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    return text;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<std::string> find(const Params& params, const std::string& name) {
    for (const auto& [n, v] : params)
        if (n == name) return v;
    return std::nullopt;
}

// Sent with status 200 for NotJson and 500 for Status500; the 503 is only text in the page.
const char* kErrorPage =
    "<html><head><title>503 Service Unavailable</title></head>"
    "<body><h1>Service Unavailable</h1><p>The server is temporarily unable to serve your request.</p></body></html>";

}  // namespace

std::optional<std::string> RecordedRequest::param(const std::string& name) const { return find(params, name); }
std::optional<std::string> RecordedRequest::bodyParam(const std::string& name) const {
    return find(bodyParams, name);
}
std::optional<std::string> RecordedRequest::header(const std::string& name) const {
    // Both names are lowered, so "Content-Type" matches "content-type"; the first match wins.
    for (const auto& [n, v] : headers)
        if (lower(n) == lower(name)) return v;
    return std::nullopt;
}

TestBackend::TestBackend() { defaultReply_ = {200, R"({"result":true})", "application/json"}; }

TestBackend::~TestBackend() { stop(); }

bool TestBackend::start() {
    // A second call while a server object exists changes nothing.
    if (server_) return true;
    // Writing to a connection the client (or a dropped reply) closed must not end the tests.
    std::signal(SIGPIPE, SIG_IGN);
    {
        std::lock_guard lock(mutex_);
        // stop() leaves this flag true, and delayed replies would then end at once after a
        // restart.
        stopping_ = false;
    }
    auto server = std::make_unique<httplib::Server>();
    // Idle kept-alive connections are given up after a second, freeing their threads.
    server->set_keep_alive_timeout(1);
    server->set_tcp_nodelay(true);  // headers and body go out in separate writes
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server->Get(".*", handler);
    server->Post(".*", handler);
    // Binding happens before the thread starts, so port_ is known by the time anything can
    // connect.
    const int port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    port_ = port;
    server_ = std::move(server);
    // The thread uses its own raw pointer and does not touch server_. The pointer stays valid
    // because stop() joins the thread before it destroys the server.
    httplib::Server* s = server_.get();
    thread_ = std::thread([s] { s->listen_after_bind(); });
    // stop() only works on a server that has entered its accept loop.
    for (int i = 0; i < 2000 && !s->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return s->is_running();
}

void TestBackend::stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a delayed handler cannot check the flag, miss the change and
        // then sleep through the notification.
        stopping_ = true;
    }
    changed_.notify_all();
    // Kept-alive connections would hold the server's threads until they time out.
    std::set<std::pair<int, int>> connections;
    {
        std::lock_guard lock(mutex_);
        // Taking the set out under the lock leaves it empty for the next start and lets the
        // descriptor scan run without holding mutex_.
        connections.swap(connections_);
    }
    shutdownConnections(connections);
    // Ends the accept loop, which lets listen_after_bind return and the join below finish.
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

bool TestBackend::running() const { return server_ && server_->is_running(); }

std::string TestBackend::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
std::string TestBackend::backendUrl() const { return baseUrl() + kPrefix; }
int TestBackend::port() const { return port_; }

void TestBackend::reply(const std::string& key, const std::string& body, int status, const std::string& contentType) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier reply for the key, including a redirect. A sequence for the same key
    // still goes first until it is used up.
    replies_[key] = {status, body, contentType, ""};
}

void TestBackend::replyJson(const std::string& key, const nlohmann::json& body, int status) {
    // Takes no lock of its own: reply() locks mutex_, which is not recursive.
    reply(key, body.dump(), status, "application/json");
}

void TestBackend::replySequence(const std::string& key, const std::vector<std::string>& bodies) {
    std::lock_guard lock(mutex_);
    // Discards what was left of an earlier sequence for this key. An empty list simply leaves the
    // usual reply in charge.
    sequences_[key] = std::deque<std::string>(bodies.begin(), bodies.end());
}

void TestBackend::serveFile(const std::string& path, const std::string& bytes, const std::string& contentType) {
    reply(path, bytes, 200, contentType);
}

void TestBackend::redirect(const std::string& key, const std::string& location, int status) {
    std::lock_guard lock(mutex_);
    replies_[key] = {status, "", "text/html", location};
}

void TestBackend::failWith(const std::string& key, Failure failure) {
    std::lock_guard lock(mutex_);
    failures_[key] = failure;
}

void TestBackend::clearFailure(const std::string& key) {
    std::lock_guard lock(mutex_);
    failures_.erase(key);
}

void TestBackend::setDefaultReply(const std::string& body, int status) {
    std::lock_guard lock(mutex_);
    defaultReply_ = {status, body, "application/json"};
}

std::vector<RecordedRequest> TestBackend::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while more requests arrive.
    return requests_;
}

// An empty key selects requests outside the prefix, which are recorded with script "". In
// waitForRequests an empty key counts every request instead.
std::vector<RecordedRequest> TestBackend::requestsFor(const std::string& key) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_)
        if (r.script == key) out.push_back(r);
    return out;
}

bool TestBackend::waitForRequests(std::size_t n, int timeoutMs, const std::string& key) const {
    std::unique_lock lock(mutex_);
    auto count = [&] {
        if (key.empty()) return requests_.size();
        std::size_t c = 0;
        for (const auto& r : requests_) c += r.script == key;
        return c;
    };
    // The count covers requests recorded before the call too, so one that arrives early is not
    // missed; use clearRequests() first to wait for new ones only. Gives false when the time runs
    // out.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return count() >= n; });
}

// connections_ is left as it is, because those sockets may still be open and stop() needs the list
// to shut them down.
void TestBackend::clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    replies_.clear();
    sequences_.clear();
    failures_.clear();
    defaultReply_ = {200, R"({"result":true})", "application/json"};
}

void TestBackend::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// "a%20b" becomes "a b", as 2 * 16 + 0 is 32, the space. An incomplete or invalid escape is copied
// as it stands, so "100%" and "%zz" come out unchanged.
std::string TestBackend::percentDecode(const std::string& text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            // Together with the loop's own step this passes the three characters of the escape.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "a=1&&b=x=y&c" gives ("a", "1"), ("b", "x=y") and ("c", ""): empty pieces are dropped, and a
// piece without "=" gets an empty value. Order and repeated names are kept. Names are not
// percent-decoded.
Params TestBackend::parseParams(const std::string& text) {
    Params out;
    std::size_t pos = 0;
    // pos may equal the size after a trailing "&"; substr allows that and yields an empty piece.
    // The last piece sets pos to size + 1, which ends the loop.
    while (pos <= text.size() && !text.empty()) {
        std::size_t amp = text.find('&', pos);
        if (amp == std::string::npos) amp = text.size();
        std::string pair = text.substr(pos, amp - pos);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            if (eq == std::string::npos)
                out.emplace_back(pair, "");
            else
                out.emplace_back(pair.substr(0, eq), percentDecode(pair.substr(eq + 1)));
        }
        pos = amp + 1;
    }
    return out;
}

// The port is picked once per process, so each call returns the same address.
std::string TestBackend::refusedUrl() {
    // A socket bound but never listening: connections to its port are refused, and
    // no other program can take the port while this process runs.
    static const int port = [] {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 1;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 1;
        // Port 0 had the system choose, and getsockname reads the choice back. The descriptor is
        // deliberately kept open, since closing it would release the port.
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        return static_cast<int>(ntohs(addr.sin_port));
    }();
    return "http://127.0.0.1:" + std::to_string(port);
}

// Appends to requests_ without locking; handle() calls it with mutex_ held.
void TestBackend::record(const httplib::Request& req, const std::string& key) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.script = key;
    if (auto q = req.target.find('?'); q != std::string::npos) r.rawQuery = req.target.substr(q + 1);
    // Parameters come from the decoded text when the query was Base64, else from the raw query, so
    // tests read params the same way for both.
    if (auto decoded = decodeQuery(r.rawQuery)) {
        r.base64Query = true;
        r.decodedQuery = *decoded;
        r.params = parseParams(r.decodedQuery);
    } else {
        r.params = parseParams(r.rawQuery);
    }
    for (const auto& [name, value] : req.headers) r.headers.emplace_back(name, value);
    r.body = req.body;
    r.bodyParams = parseParams(req.body);
    r.time = std::chrono::system_clock::now();
    requests_.push_back(std::move(r));
}

TestBackend::Reply TestBackend::chooseReply(const std::string& key) {
    // A sequence entry brings only a body. It goes out with status 200 and no Location, borrowing
    // just the content type from the key's usual reply. With a 500 reply and two bodies queued,
    // two requests get 200 and the third gets 500.
    if (auto it = sequences_.find(key); it != sequences_.end() && !it->second.empty()) {
        Reply r;
        r.body = std::move(it->second.front());
        it->second.pop_front();
        if (auto base = replies_.find(key); base != replies_.end()) r.contentType = base->second.contentType;
        return r;
    }
    if (auto it = replies_.find(key); it != replies_.end()) return it->second;
    // A key without "/" counts as a script name. The empty key, meaning a path outside the prefix
    // or the bare prefix itself, falls through to 404.
    if (!key.empty() && key.find('/') == std::string::npos) return defaultReply_;
    return {404, "<html><body><h1>Not Found</h1></body></html>", "text/html"};
}

void TestBackend::handle(const httplib::Request& req, httplib::Response& res) {
    const std::string prefix = kPrefix;
    // rfind with position 0 tests only the start of the path:
    // "/mobilegames_backend/images/lion.png" gives "images/lion.png".
    const std::string key = req.path.rfind(prefix, 0) == 0 ? req.path.substr(prefix.size()) : "";

    // Falls back to the bound port when the request carries no local port. The pair is in the
    // order shutdownConnections() compares.
    const std::pair<int, int> connection{req.local_port > 0 ? req.local_port : port_, req.remote_port};
    std::unique_lock lock(mutex_);
    connections_.insert(connection);
    // Recorded before a failure is looked up, so dropped and failed requests show up in requests()
    // as well.
    record(req, key);
    changed_.notify_all();

    std::optional<Failure> failure;
    // A failure set for the exact key takes precedence over "*".
    auto it = failures_.find(key);
    if (it == failures_.end()) it = failures_.find("*");
    if (it != failures_.end()) {
        // Copied because the entry may be erased on the next line, or changed by the test while a
        // delay has the lock released.
        failure = it->second;
        // Erased under the same lock that found it, so just one request is dropped. Under "*" that
        // is whichever request comes first without a failure of its own.
        if (failure->kind == Failure::Kind::DropOnce) failures_.erase(it);
    }

    if (failure) {
        // Delay is the one kind that goes on to the normal reply; the others return from here.
        switch (failure->kind) {
            case Failure::Kind::ResultFalse:
                res.set_content(R"({"result":false})", "application/json");
                return;
            case Failure::Kind::NotJson:
                res.set_content(kErrorPage, "text/html");
                return;
            case Failure::Kind::Status500:
                res.status = 500;
                res.set_content(kErrorPage, "text/html");
                return;
            case Failure::Kind::Drop:
            case Failure::Kind::DropOnce: {
                // The descriptor scan uses none of the guarded state, so other requests need not
                // wait for it.
                lock.unlock();
                if (!shutdownConnections({connection})) {
                    // Fallback: promise a body and send none, which cuts the reply short.
                    res.set_content_provider(
                        64, "text/html", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                }
                return;
            }
            case Failure::Kind::Delay:
                // Waiting releases mutex_, so other requests are served meanwhile. Their
                // notifications wake this wait too, but the predicate sends it back to sleep until
                // the time is up or stop() sets the flag.
                changed_.wait_for(lock, std::chrono::milliseconds(failure->delayMs), [&] { return stopping_; });
                break;
        }
    }

    // Chosen after a delay and not before it, so a reply the test sets during the wait is the one
    // sent.
    Reply r = chooseReply(key);
    res.status = r.status;
    if (!r.location.empty()) res.set_header("Location", r.location);
    res.set_content(r.body, r.contentType);
}

}  // namespace testsupport
