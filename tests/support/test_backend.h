// A stand-in game backend for tests: an HTTP server on 127.0.0.1 (a free port,
// its own thread) that answers under /mobilegames_backend/, decodes the Base64
// queries, records every request and serves scripted replies and files.
//
// Replies are keyed by the path below /mobilegames_backend/: a script name
// ("getserverdate.php") or a file path ("images/lion.png",
// "translation/english.json"). For one request the server uses, in order: a
// failure set with failWith, the next reply of a replySequence, the reply set
// with reply/replyJson/serveFile, and finally the default reply for scripts
// (no "/" in the key) or 404 for anything else.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testsupport {

using Params = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;        // "GET", "POST"
    std::string path;          // "/mobilegames_backend/getserverdate.php"
    std::string script;        // the path below /mobilegames_backend/ ("" outside it)
    std::string rawQuery;      // the text after "?", as sent
    bool base64Query = false;  // rawQuery was Base64 of printable text
    std::string decodedQuery;  // its decoded text; "" when not Base64
    Params params;             // pairs of decodedQuery (or of rawQuery when not Base64)
    Params headers;
    std::string body;
    Params bodyParams;  // the body split as a form ("data=...")
    std::chrono::system_clock::time_point time;

    // The first value of a query parameter; nullopt when absent.
    std::optional<std::string> param(const std::string& name) const;
    std::optional<std::string> bodyParam(const std::string& name) const;
    std::optional<std::string> header(const std::string& name) const;  // name case-insensitive
};

// How a script fails on purpose.
struct Failure {
    enum class Kind { ResultFalse, NotJson, Status500, Delay, Drop, DropOnce };
    Kind kind = Kind::ResultFalse;
    int delayMs = 0;

    static Failure resultFalse() { return {Kind::ResultFalse, 0}; }  // 200 {"result":false}
    static Failure notJson() { return {Kind::NotJson, 0}; }          // 200 with an HTML error page
    static Failure status500() { return {Kind::Status500, 0}; }      // 500 with an HTML page
    static Failure delay(int ms) { return {Kind::Delay, ms}; }       // waits, then the usual reply
    static Failure drop() { return {Kind::Drop, 0}; }                // closes the connection, no reply
    // Reads the next request and closes its connection without a reply, then
    // answers as usual: a kept-alive connection that the server gave up just
    // as the client reused it. A client that sends the request again shows
    // as a second recorded request.
    static Failure dropOnce() { return {Kind::DropOnce, 0}; }
};

class TestBackend {
public:
    static constexpr const char* kPrefix = "/mobilegames_backend/";

    TestBackend();
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    bool start();  // false when no port could be bound
    void stop();   // also wakes delayed replies
    bool running() const;

    std::string baseUrl() const;     // "http://127.0.0.1:PORT"
    std::string backendUrl() const;  // baseUrl() + "/mobilegames_backend/"
    int port() const;

    // Scripted replies; `key` is a script name or a file path below the prefix.
    void reply(const std::string& key, const std::string& body, int status = 200,
               const std::string& contentType = "text/html");
    void replyJson(const std::string& key, const nlohmann::json& body, int status = 200);
    // Each request takes the next body; once used up, the usual reply answers.
    void replySequence(const std::string& key, const std::vector<std::string>& bodies);
    void serveFile(const std::string& path, const std::string& bytes, const std::string& contentType);
    void redirect(const std::string& key, const std::string& location, int status = 302);
    // Until clearFailure/clear. The key "*" fails every request.
    void failWith(const std::string& key, Failure failure);
    void clearFailure(const std::string& key);
    // The reply of scripts with nothing scripted; {"result":true} at first.
    void setDefaultReply(const std::string& body, int status = 200);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsFor(const std::string& key) const;
    // Waits until at least n requests (for `key`, or in all when key is "") were recorded.
    bool waitForRequests(std::size_t n, int timeoutMs, const std::string& key = "") const;
    // Forgets recorded requests, replies, sequences and failures; the default reply returns to {"result":true}.
    void clear();
    void clearRequests();

    // Splits "a=1&b=2" on "&" and the first "=", percent-decoding the values ("+" stays "+").
    static Params parseParams(const std::string& text);
    static std::string percentDecode(const std::string& text);

    // An address on 127.0.0.1 whose port refuses connections ("http://127.0.0.1:PORT").
    static std::string refusedUrl();

private:
    struct Reply {
        int status = 200;
        std::string body{};
        std::string contentType = "text/html";
        std::string location{};  // a Location header when not empty
    };

    void handle(const httplib::Request& req, httplib::Response& res);
    Reply chooseReply(const std::string& key);  // with mutex_ held
    void record(const httplib::Request& req, const std::string& key);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // a request was recorded, or stop
    bool stopping_ = false;
    std::vector<RecordedRequest> requests_;
    std::set<std::pair<int, int>> connections_;  // (server port, client port) seen
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::deque<std::string>> sequences_;
    std::map<std::string, Failure> failures_;
    Reply defaultReply_;
};

}  // namespace testsupport
