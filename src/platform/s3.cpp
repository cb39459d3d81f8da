/*
 * Reads, writes, lists and deletes objects in a bucket store through signed HTTP requests. A
 * Bucket method fills a Call, and run turns it into a signed Request, logs it and hands it to the
 * network layer. Without a done callback the request blocks and the Result is returned; with one,
 * the return value is empty and the Result goes to the callback. Both ways end in finish, which
 * converts the reply, saves the body when asked and parses listings. Keys and the debug flag are
 * read from the shared settings at each request, while the host is fixed when the Bucket is made.
 */
#include "platform/s3.h"

#include <curl/curl.h>

#include "platform/latelibs.h"
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/net.h"
#include "platform/runtime.h"

namespace platform::s3 {
namespace {

void log(const std::string& line) {
    if (settings().isDebug) logger()(line);
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Sets a header, replacing one whose name differs only in case.
void setHeader(Headers& headers, const std::string& name, const std::string& value) {
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (lower(it->first) == lower(name)) {
            headers.erase(it);
            break;
        }
    headers[name] = value;
}

// An absent header reads as empty text, which is what stringToSign needs to leave its line blank.
std::string headerValue(const Headers& headers, const std::string& name) {
    for (const auto& [n, v] : headers)
        if (lower(n) == lower(name)) return v;
    return "";
}

// Percent-encodes one query value: "a b/c" becomes "a%20b%2Fc". It returns empty text when curl
// yields no handle or no result. The escaped text belongs to curl, so it is copied before it is
// released.
std::string escape(const std::string& text) {
    CURL* easy = curlcalls::easy_init();
    if (!easy) return "";
    char* out = curlcalls::easy_escape(easy, text.c_str(), static_cast<int>(text.size()));
    std::string result = out ? out : "";
    curlcalls::release(out);
    curlcalls::easy_cleanup(easy);
    return result;
}

// An element as a record: its attributes, its text and its children by name.
Json toRecord(const pugi::xml_node& node) {
    Json record = Json::object();
    for (const auto& a : node.attributes()) record[a.name()] = a.value();
    std::string text;
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
            continue;
        }
        if (child.type() != pugi::node_element) continue;
        Json value = toRecord(child);
        const std::string name = child.name();
        if (!record.contains(name)) {
            record[name] = std::move(value);
        } else {
            // The first child of a name is stored as a plain record and turns into an array when a
            // second one appears. Readers must accept both forms: a listing with one entry holds
            // an object, one with two entries an array of two.
            if (!record[name].is_array()) record[name] = Json::array({record[name]});
            record[name].push_back(std::move(value));
        }
    }
    if (!text.empty()) record["text"] = text;
    return record;
}

// Describes one operation before it is signed. The optional parts steer the later steps: body adds
// the length and digest headers, isList replaces the key by the query, and saveTo makes finish
// write a file.
struct Call {
    std::string bucketName;
    std::string host;
    std::string method;
    std::string key;  // "" with a query: the bucket's listing
    std::string query;
    bool isList = false;
    std::optional<std::string> body;
    Headers extra;
    std::optional<std::string> saveTo;  // get_file
};

// The Authorization value is replaced by fixed text whatever the case of the header's name, as it
// carries the access key id and the signature.
void logRequest(const Request& r) {
    if (!settings().isDebug) return;
    log("HTTP request: " + r.method + " " + r.url);
    for (const auto& [name, value] : r.headers)
        log("HTTP request header - " + name + ": " + (lower(name) == "authorization" ? "AWS *****" : value));
}

// An error reply may echo the credentials back (a refused signature names the
// access key id and the signature sent): both are masked, as in the request's log.
std::string maskCredentials(std::string body) {
    for (const char* element : {"AWSAccessKeyId", "SignatureProvided"}) {
        const std::string open = std::string("<") + element + ">", close = std::string("</") + element + ">";
        for (std::size_t at = body.find(open); at != std::string::npos; at = body.find(open, at)) {
            const std::size_t from = at + open.size();
            const std::size_t to = body.find(close, from);
            if (to == std::string::npos) {
                // With no closing tag, as in a body cut short, everything after the opening tag is
                // masked.
                body.replace(from, std::string::npos, "*****");
                break;
            }
            body.replace(from, to - from, "*****");
            // The search resumes behind this opening tag, so the same element is not found again.
            at = from;
        }
    }
    const std::string& keyId = settings().AWS_Access_Key_ID;
    // An empty id would match at every position and the loop would never end. The step of 5 below
    // skips the stars just written.
    if (!keyId.empty()) {
        for (std::size_t at = body.find(keyId); at != std::string::npos; at = body.find(keyId, at + 5))
            body.replace(at, keyId.size(), "*****");
    }
    return body;
}

void logResponse(const Response& r) {
    if (!settings().isDebug) return;
    log("HTTP response: " + std::to_string(r.code) + " " + r.status);
    for (const auto& [name, value] : r.headers) log("HTTP response header - " + name + ": " + value);
    auto type = r.headers.find("content-type");
    // rfind with position 0 tests for a prefix, so "text/plain; charset=utf-8" counts too. Bodies
    // of other types stay out of the log.
    if (type != r.headers.end() &&
        (type->second.rfind("application/xml", 0) == 0 || type->second.rfind("text/plain", 0) == 0))
        log("HTTP response body:\n" + maskCredentials(r.body));
}

// The order matters. Extra headers are merged before signing, because the signature covers the
// date, the digest, the content type and the x-amz- headers; changing one of those afterwards
// would make it invalid. A caller's header replaces the default of the same name.
Request buildRequest(const Call& c) {
    Request r;
    r.method = c.method;
    r.headers["Date"] = httpDate(clock::now());
    if (c.body) {
        r.body = c.body;
        r.headers["Content-Length"] = std::to_string(c.body->size());
        r.headers["Content-MD5"] = crypto::base64Encode(crypto::md5Raw(*c.body));
    }
    for (const auto& [name, value] : c.extra) setHeader(r.headers, name, value);
    // The signed path names the bucket even though the URL has it in the host: key a.txt in bucket
    // b signs "/b/a.txt" while the URL path is "/a.txt". A listing signs just "/b/", without its
    // query.
    const std::string resource = "/" + c.bucketName + "/" + (c.isList ? "" : c.key);
    const std::string sig = signature(stringToSign(r.method, r.headers, resource), settings().AWS_Secret_Key);
    r.headers["Authorization"] = "AWS " + settings().AWS_Access_Key_ID + ":" + sig;
    r.url = "http://" + c.host + "/" + (c.isList ? (c.query.empty() ? "" : "?" + c.query) : c.key);
    return r;
}

// isError follows the network layer's flag alone and is not derived here from the status code, so
// callers must look at response.code as well.
Result finish(const Call& c, Request request, const net::Response& reply) {
    Result result;
    result.request = std::move(request);
    if (reply.isError) {
        result.isError = true;
        result.errorMessage = reply.error;
        log(std::string(c.isList ? "FAIL - bucket:list() request failed, reason: "
                                 : "FAIL - bucket request failed, reason: ") +
            reply.error + " (" + result.request.method + " " + result.request.url + ")");
        return result;
    }
    Response response;
    response.code = reply.status;
    response.status = reply.statusLine;
    for (const auto& [name, value] : reply.headers) response.headers[name] = value;
    response.body = reply.body;
    logResponse(response);
    // Only a non-empty body with status 200 is written, so an error document does not replace the
    // local file. bodyFilePath is set only when the write succeeded.
    if (c.saveTo && response.code == 200 && !response.body.empty()) {
        if (files::writeFile(*c.saveTo, response.body))
            response.bodyFilePath = *c.saveTo;
        else
            log("Save error on open: cannot write " + *c.saveTo);
    }
    // Must come before the next line, which moves the response away.
    if (c.isList) result.bucket = listingRecords(response.body);
    result.response = std::move(response);
    return result;
}

net::Request toNet(const Request& r) {
    net::Request n;
    n.method = r.method;
    n.url = r.url;
    if (r.body) n.body = *r.body;
    for (const auto& [name, value] : r.headers) n.headers.emplace_back(name, value);
    return n;
}

// An empty done selects the blocking path. Otherwise the lambda takes copies of the call and the
// request, since this function has returned by the time a later reply needs them.
std::optional<Result> run(const Call& c, Done done) {
    Request request = buildRequest(c);
    logRequest(request);
    if (!done) return finish(c, request, net::perform(toNet(request)));
    net::send(toNet(request), [c, request, done = std::move(done)](const net::Response& reply) {
        done(finish(c, request, reply));
    });
    return std::nullopt;
}

Call call(const Bucket& b, const std::string& method, const std::string& key, const Headers& extra) {
    Call c;
    c.bucketName = b.bucketName;
    c.host = b.host;
    c.method = method;
    c.key = key;
    c.extra = extra;
    return c;
}

}  // namespace

Json listingRecords(const std::string& xml) {
    pugi::xml_document doc;
    // Text that is not well-formed XML, an empty body included, gives a null Json, unlike the
    // object returned for a parsed document. That object has the root element's name as its key.
    if (!doc.load_buffer(xml.data(), xml.size())) return Json();
    Json listing = Json::object();
    for (const auto& child : doc.children())
        if (child.type() == pugi::node_element) listing[child.name()] = toRecord(child);
    return listing;
}

Settings& settings() {
    static Settings s;
    return s;
}

// Assigns over the one shared object, so references obtained from settings() stay valid and see
// the start values.
void reset() { settings() = Settings{}; }

Seam<void(const std::string& line)>& logger() {
    static Seam<void(const std::string& line)> l{"s3Logger"};
    return l;
}

// The English names come from tables, so the process locale cannot change them. Time 0 gives "Thu,
// 01 Jan 1970 00:00:00 GMT".
std::string httpDate(long long unixTime) {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// The method and the three headers each take a line even when empty: a plain GET has two blank
// lines between the method and the date. The x-amz- lines follow in sorted order without a space
// after the colon, and the resource ends the text without a line break. The server rebuilds the
// same text, so every byte counts.
std::string stringToSign(const std::string& method, const Headers& headers, const std::string& resource) {
    std::map<std::string, std::string> amz;  // sorted by lower-case name
    for (const auto& [name, value] : headers) {
        const std::string n = lower(name);
        if (n.rfind("x-amz-", 0) == 0) amz[n] = value;
    }
    std::string s = method + "\n" + headerValue(headers, "Content-MD5") + "\n" + headerValue(headers, "Content-Type") +
                    "\n" + headerValue(headers, "Date") + "\n";
    for (const auto& [name, value] : amz) s += name + ":" + value + "\n";
    return s + resource;
}

std::string signature(const std::string& text, const std::string& secretKey) {
    return crypto::base64Encode(crypto::hmacSha1(secretKey, text));
}

std::string getHostNameFromBucketName(const std::string& bucketName) {
    return bucketName + "." + settings().host;
}

Bucket getBucket(const std::string& bucketName) { return Bucket{bucketName, getHostNameFromBucketName(bucketName)}; }

// Options left unset stay out of the query. A delimiter of "/" with maxKeys 10 gives
// "delimiter=%2F&max-keys=10".
std::optional<Result> Bucket::list(const ListOptions& o, Done done) const {
    Call c = call(*this, "GET", "", {});
    c.isList = true;
    std::vector<std::string> parts;
    if (o.delimiter) parts.push_back("delimiter=" + escape(*o.delimiter));
    if (o.prefix) parts.push_back("prefix=" + escape(*o.prefix));
    if (o.maxKeys) parts.push_back("max-keys=" + std::to_string(*o.maxKeys));
    if (o.marker) parts.push_back("marker=" + escape(*o.marker));
    for (std::size_t i = 0; i < parts.size(); ++i) c.query += (i ? "&" : "") + parts[i];
    return run(c, std::move(done));
}

std::optional<Result> Bucket::head(const std::string& key, const Headers& extra, Done done) const {
    return run(call(*this, "HEAD", key, extra), std::move(done));
}

std::optional<Result> Bucket::get(const std::string& key, const Headers& extra, Done done) const {
    return run(call(*this, "GET", key, extra), std::move(done));
}

std::optional<Result> Bucket::get_file(const std::string& key, const std::string& filePath, const Headers& extra,
                                       Done done) const {
    Call c = call(*this, "GET", key, extra);
    c.saveTo = filePath;
    return run(c, std::move(done));
}

std::optional<Result> Bucket::put(const std::string& key, const std::string& data, const Headers& extra,
                                  Done done) const {
    Call c = call(*this, "PUT", key, extra);
    c.body = data;
    return run(c, std::move(done));
}

std::optional<Result> Bucket::put_file(const std::string& key, const std::string& filePath, const Headers& extra,
                                       Done done) const {
    // An empty path counts as unreadable without touching the disk, and the message below then
    // names the key instead.
    auto data = filePath.empty() ? std::nullopt : files::readFile(filePath);
    if (!data) {
        // Nothing is sent for a file that cannot be read.
        Result failed;
        failed.isError = true;
        failed.errorMessage = "Load error on open: cannot read " + (filePath.empty() ? key : filePath);
        failed.request.method = "PUT";
        failed.request.url = "http://" + host + "/" + key;
        log(failed.errorMessage);
        if (!done) return failed;
        // A delay of 0 still means one frame, so done is not called from inside put_file and the
        // caller can finish its own work first. It needs stepFrame to keep running, and
        // resetRuntime drops it with the other timers.
        performWithDelay(0, [done = std::move(done), failed] { done(failed); });
        return std::nullopt;
    }
    return put(key, *data, extra, std::move(done));
}

std::optional<Result> Bucket::delete_(const std::string& key, Done done) const {
    return run(call(*this, "DELETE", key, {}), std::move(done));
}

// The one name serves as the object's key and as the file's path under the documents folder. The
// returned Result is not passed on, so done is the caller's only way to learn the outcome; without
// it the upload blocks.
void uploadFile(const std::string& bucketName, const std::string& fileName, Done done) {
    getBucket(bucketName).put_file(fileName, files::pathFor(fileName, BaseDir::Documents),
                                   {{"x-amz-acl", "public-read-write"}}, std::move(done));
}

}  // namespace platform::s3
