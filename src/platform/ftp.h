// Uploading one local file to an FTP server, off the main thread.
//
// Each upload runs on a worker thread of its own (login, binary type, STOR);
// its completion is delivered on the main thread from poll(), which the frame
// loop calls, so the game keeps drawing frames while a transfer runs. Only
// ftp:// is spoken. Nothing here prints or logs: the account is a secret.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::ftp {

struct Connection {
    std::string host;
    long port = 21;
    std::string user;
    std::string password;
};

struct Result {
    bool ok = false;
    std::string error{};  // why it failed, when not ok
};

using UploadId = std::uint64_t;
using DoneFn = std::function<void(const Result&)>;

// Stores the file at `localPath` as `remotePath` (absolute, "/" separated) on
// the server, in image (binary) type. onDone runs once, from a later poll().
// A file that cannot be read, an empty host or a remote path with ".." fails
// without connecting.
UploadId upload(const Connection& connection, const std::string& localPath, const std::string& remotePath,
                DoneFn onDone);

// Uploads started and not yet delivered.
std::size_t activeCount();
// Delivers the completions that are ready, in the order they finished.
void poll();
// Aborts every transfer, waits for their threads and drops their completions.
void reset();

}  // namespace platform::ftp
