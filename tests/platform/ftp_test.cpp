/*
 * Uploads files to a local FTP server, a closed port and a socket that never greets, and checks
 * how each attempt is reported. A test starts an upload with the fixture's callback, then polls
 * until that callback has filled the shared result. The result has to be cleared before the next
 * upload, because the callback expects it empty and the wait ends at once when it is already set.
 * The last test checks that a reset drops a running upload without a report.
 */
#include "platform/ftp.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "game/wiring.h"
#include "platform/files.h"
#include "support/driver.h"
#include "support/local_servers.h"

namespace ftp = platform::ftp;

namespace {

class FtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetAll();
        dir = testsupport::makeTempDir("wildnest-ftp");
        root = dir + "/root";
        // The server serves root, so this is the remote /public_html/shots. A path outside the
        // folders made here, such as /nowhere, has nothing to store into.
        std::filesystem::create_directories(root + "/public_html/shots");
    }
    void TearDown() override {
        game::resetAll();
        testsupport::removeTree(dir);
    }
    // Polls as the frame loop does until the upload has reported.
    std::optional<ftp::Result> finish(const std::function<void()>& eachRound = {}) {
        // The limit turns an upload that never reports into a failed assertion: the returned
        // optional is then empty, and ASSERT_TRUE(finish()) stops the test instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!result && std::chrono::steady_clock::now() < until) {
            ftp::poll();
            ++rounds;
            if (eachRound) eachRound();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return result;
    }
    ftp::DoneFn record() {
        // The callback writes into the fixture through this, so no upload may still report after
        // its test has ended.
        return [this](const ftp::Result& r) {
            EXPECT_FALSE(result) << "reported once";
            result = r;
        };
    }
    ftp::Connection account(int port) { return {"127.0.0.1", port, "painter", "s3cretpw"}; }

    std::string dir, root;
    std::optional<ftp::Result> result;
    int rounds = 0;
};

TEST_F(FtpTest, StoresTheFileInBinaryTypeUnderItsRemotePath) {
    testsupport::FtpServer server;
    ASSERT_TRUE(server.start(root, "painter", "s3cretpw")) << server.error();
    // Bytes a text-mode transfer would change.
    static const char raw[] = "\xff\xd8 line\r\nnext\nlast\r\0end";
    // The explicit length keeps the zero byte and what follows it; building from the pointer alone
    // would stop after the last \r. Minus one drops the literal's own terminator, which leaves 23
    // bytes.
    const std::string bytes(raw, sizeof raw - 1);
    ASSERT_TRUE(platform::files::writeFile(dir + "/pic.jpg", bytes));
    ftp::upload(account(server.port()), dir + "/pic.jpg", "/public_html/shots/1231767225600.jpg", record());
    // The upload counts as active as soon as it is requested, before the first poll.
    EXPECT_EQ(ftp::activeCount(), 1u);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(platform::files::readFile(root + "/public_html/shots/1231767225600.jpg"), bytes);
    EXPECT_EQ(ftp::activeCount(), 0u);

    // A refused login and a folder that does not exist are errors with their reason.
    result.reset();
    // Only the password differs from the upload that worked, so the login is what fails.
    ftp::upload({"127.0.0.1", server.port(), "painter", "wrong"}, dir + "/pic.jpg", "/public_html/shots/x.jpg",
                record());
    ASSERT_TRUE(finish());
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->error.empty());
    result.reset();
    ftp::upload(account(server.port()), dir + "/pic.jpg", "/nowhere/x.jpg", record());
    ASSERT_TRUE(finish());
    EXPECT_FALSE(result->ok);
}

TEST_F(FtpTest, FailuresThatNeedNoServerAndAServerThatIsDown) {
    struct Case {
        const char* what;
        ftp::Connection connection;
        std::string local, remote;
    };
    // This file exists, so every case but the first can fail only for its host or its remote path.
    ASSERT_TRUE(platform::files::writeFile(dir + "/pic.jpg", "x"));
    // FTP commands end at a line break, so the last path would reach a server as two commands, the
    // second one a DELE.
    const Case cases[] = {
        {"missing file", account(21), dir + "/missing.jpg", "/a.jpg"},
        {"no host", {"", 21, "u", "p"}, dir + "/pic.jpg", "/a.jpg"},
        {"path leaving its folder", account(21), dir + "/pic.jpg", "/public_html/../etc/a.jpg"},
        {"line break in the path", account(21), dir + "/pic.jpg", "/a.jpg\r\nDELE b"},
    };
    for (const auto& c : cases) {
        result.reset();
        ftp::upload(c.connection, c.local, c.remote, record());
        // The callback must wait for a poll even when the fault is known at once, so a caller can
        // finish its own work after upload returns.
        EXPECT_FALSE(result) << "never reported inside upload: " << c.what;
        ASSERT_TRUE(finish()) << c.what;
        EXPECT_FALSE(result->ok) << c.what;
    }
    // A port nobody listens on.
    testsupport::FtpServer server;
    // Starting and stopping a server yields a port number that was free a moment ago, rather than
    // a fixed one that another program may hold.
    ASSERT_TRUE(server.start(root, "painter", "s3cretpw")) << server.error();
    const int port = server.port();
    server.stop();
    result.reset();
    ftp::upload(account(port), dir + "/pic.jpg", "/public_html/shots/a.jpg", record());
    ASSERT_TRUE(finish());
    EXPECT_FALSE(result->ok);
}

// A server that takes the connection and never greets: the upload hangs on
// its worker while the loop goes on, and a reset ends it without a report.
TEST_F(FtpTest, AHangingServerNeitherBlocksTheLoopNorOutlivesAReset) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port stays zero, so the system picks a free one at bind; getsockname reads it back into
    // addr for the upload.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing calls accept. The system completes the connection from the backlog, so the client
    // connects and then waits for a greeting.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    ASSERT_TRUE(platform::files::writeFile(dir + "/pic.jpg", "x"));
    ftp::upload(account(ntohs(addr.sin_port)), dir + "/pic.jpg", "/a.jpg", record());
    // A hundred rounds with 2 ms of sleep give the upload at least 200 ms to fail or report
    // wrongly.
    for (int i = 0; i < 100; ++i) {
        ftp::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(ftp::activeCount(), 1u);
    const auto before = std::chrono::steady_clock::now();
    ftp::reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "the worker was stopped";
    EXPECT_EQ(ftp::activeCount(), 0u);
    // One more poll would deliver a result that the reset had left queued.
    ftp::poll();
    EXPECT_FALSE(result);
    ::close(listener);
}

}  // namespace
