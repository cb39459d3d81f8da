// A small client for the S3 REST interface over plain HTTP: object requests
// on a bucket addressed as a virtual host, signed with Signature Version 2
// (HMAC-SHA1 of the string to sign, Base64).
//
// Every operation takes an optional completion as its last argument: with one
// the request runs in the background through net (stepped by the frame loop)
// and the completion gets the result once; without one the call waits and
// returns the result.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/json.h"
#include "platform/seam.h"

namespace platform::s3 {

// The module's settings, changed by assignment.
struct Settings {
    bool isDebug = true;           // log every request and reply (through the logger)
    std::string AWS_Access_Key_ID;  // no default: configuration
    std::string AWS_Secret_Key;     // no default: configuration
    std::string host;              // the storage service's host name (may carry ":port")
};
Settings& settings();
// The settings back to their start values (the logger stays).
void reset();

// Where debug lines go while isDebug is set; installed by the game (a request
// logged with none installed is a wiring fault). The secret and the
// signature are never written.
Seam<void(const std::string& line)>& logger();

// Header names as given; lookups and replacement ignore case.
using Headers = std::map<std::string, std::string>;

struct Request {
    std::string method;
    std::string url;
    Headers headers;
    std::optional<std::string> body;
};

struct Response {
    long code = 0;
    std::string status;                         // the status line
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::optional<std::string> bodyFilePath;     // get_file wrote the body there
};

struct Result {
    bool isError = false;
    std::string errorMessage;
    Request request;
    std::optional<Response> response;  // on success
    // A listing's XML as nested records: an element is an object of its
    // attributes, "text" and its children by element name (repeated children
    // as a list).
    Json bucket;
};

using Done = std::function<void(const Result&)>;

// A bucket listing's XML as the records of Result::bucket; null when it is
// not XML.
Json listingRecords(const std::string& xml);

// ---- signing ----
// "Thu, 17 Nov 2005 18:49:58 GMT".
std::string httpDate(long long unixTime);
// The string to sign of a request with these headers on "/<bucket>/<key>".
std::string stringToSign(const std::string& method, const Headers& headers, const std::string& resource);
std::string signature(const std::string& stringToSign, const std::string& secretKey);

struct ListOptions {
    std::optional<std::string> delimiter, prefix, marker;
    std::optional<long long> maxKeys;
};

class Bucket {
public:
    std::string bucketName;
    std::string host;  // bucketName "." service host

    std::optional<Result> list(const ListOptions& options = {}, Done done = {}) const;
    std::optional<Result> head(const std::string& key, const Headers& extra = {}, Done done = {}) const;
    std::optional<Result> get(const std::string& key, const Headers& extra = {}, Done done = {}) const;
    std::optional<Result> get_file(const std::string& key, const std::string& filePath, const Headers& extra = {},
                                   Done done = {}) const;
    std::optional<Result> put(const std::string& key, const std::string& data, const Headers& extra = {},
                              Done done = {}) const;
    // A file that cannot be read fails here with an error result; nothing is sent.
    std::optional<Result> put_file(const std::string& key, const std::string& filePath, const Headers& extra = {},
                                   Done done = {}) const;
    std::optional<Result> delete_(const std::string& key, Done done = {}) const;
};

Bucket getBucket(const std::string& bucketName);
std::string getHostNameFromBucketName(const std::string& bucketName);

// Stores the documents-folder file `fileName` in the bucket under the same
// key, readable and writable by anyone ("x-amz-acl: public-read-write").
// Without a completion the call waits.
void uploadFile(const std::string& bucketName, const std::string& fileName, Done done = {});

}  // namespace platform::s3
