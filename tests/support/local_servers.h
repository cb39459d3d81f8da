// Real servers on 127.0.0.1 for the transfer tests, each started on a free
// port in a process of its own and stopped when the object goes: an FTP
// server (pyftpdlib) and an S3-compatible server that checks Signature
// Version 2 (s3rver, installed by tools/setup.sh into tools/s3server).
//
// start() returns false with the reason in error() when the server cannot be
// started; the tests then fail with that text, never skip.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class LocalServer {
public:
    LocalServer() = default;
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }
    const std::string& error() const { return error_; }
    // Stops the server (it can be started again).
    void stop();

protected:
    // Runs argv with its output in `logPath`, and waits until the log has a
    // line containing `marker` followed by "host:port".
    bool launch(const std::vector<std::string>& argv, const std::string& logPath, const std::string& marker);

    std::string error_;
    int port_ = 0;
    pid_t pid_ = -1;
};

class FtpServer : public LocalServer {
public:
    // Serves `root` (writable) to one account.
    bool start(const std::string& root, const std::string& user, const std::string& password);
};

class S3Server : public LocalServer {
public:
    // Keeps its buckets under `dataDir`; `bucket` exists from the start.
    // Answers virtual-host requests for "<bucket>.s3.localhost:<port>".
    bool start(const std::string& dataDir, const std::string& bucket);
    // The storage host to configure: "s3.localhost:<port>".
    std::string host() const { return "s3.localhost:" + std::to_string(port_); }
    // The key pair the server accepts.
    static constexpr const char* kAccessKeyId = "S3RVER";
    static constexpr const char* kSecretKey = "S3RVER";
};

}  // namespace testsupport
