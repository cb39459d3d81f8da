/*
 * Drives the HTTP client against a local test server and checks what callers can rely on when a
 * request succeeds, fails, times out or is cancelled. Sending or downloading only starts the work;
 * results arrive through callbacks run while the test polls, so each test prepares the server's
 * answers first, then sends, then pumps, and checks the response and what the server recorded. The
 * fixture gives each test a fresh server and its own folder, and the client's list of active
 * requests is shared by all calls, which is why several tests check that it returns to zero.
 */
#include "game/wiring.h"
#include "platform/net.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "support/test_backend.h"

namespace fs = std::filesystem;
using platform::net::Request;
using platform::net::Response;
using testsupport::Failure;
using testsupport::TestBackend;
namespace net = platform::net;

namespace {

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetAll();
        ASSERT_TRUE(backend.start());
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder. The removal below clears what an earlier process with the same id may
        // have left.
        dir = fs::temp_directory_path() /
              ("wildnest-net-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // GoogleTest runs this even when the ASSERT in SetUp fails. dir is then still an empty path,
    // for which remove_all finds nothing to delete.
    void TearDown() override {
        game::resetAll();
        backend.stop();
        fs::remove_all(dir);
    }

    // The key is appended as it stands: it takes no leading slash, and any query in it must
    // already be encoded.
    std::string url(const std::string& key) const { return backend.backendUrl() + key; }

    // Sends and pumps to completion; the response, or nullopt when no callback ran.
    std::optional<Response> fetch(Request req) {
        std::optional<Response> got;
        net::send(std::move(req), [&](const Response& r) { got = r; });
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one. Callers find a missing callback by testing the optional.
        EXPECT_TRUE(net::pumpUntilIdle(3000));
        return got;
    }

    TestBackend backend;
    fs::path dir;
};

TEST_F(NetTest, GetDeliversStatusAndBodyOnPollOnly) {
    backend.reply("getserverdate.php", R"({"result":true,"date":"2024-01-02"})");
    const std::string address = url("getserverdate.php?a2V5PUsmYz1+P34/JmQ9YStiJTIwYyZlPTE9Mg==");
    int calls = 0;
    Response got;
    net::send({.url = address}, [&](const Response& r) {
        ++calls;
        got = r;
    });
    // The callback must not run inside send, so a caller can finish its own setup first. Until
    // delivery the request still counts as active.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(net::activeCount(), 1u);
    ASSERT_TRUE(net::pumpUntilIdle(3000));
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(got.isError) << got.error;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, R"({"result":true,"date":"2024-01-02"})");
    EXPECT_EQ(got.url, address);
    EXPECT_EQ(net::activeCount(), 0u);

    // The query reaches the server byte for byte: "+", "/" and "=" unescaped.
    auto recorded = backend.requestsFor("getserverdate.php");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "GET");
    EXPECT_EQ(recorded[0].rawQuery, "a2V5PUsmYz1+P34/JmQ9YStiJTIwYyZlPTE9Mg==");
    // Only the outer encoding is undone here: the "+" and "%20" inside the decoded text stay as
    // they are, and "e=1=2" keeps its second "=".
    EXPECT_EQ(recorded[0].decodedQuery, "key=K&c=~?~?&d=a+b%20c&e=1=2");
}

TEST_F(NetTest, PostSendsBodyAndHeaders) {
    const std::string body = "data=W3sieCI6MX1d+/8=" + std::string(5000, 'A');  // large enough for Expect
    auto got = fetch({.method = "POST", .url = url("backupzoo3.php?cGxheWVyaWQ9Nw=="), .body = body,
                      .headers = {{"X-Wildnest", "1"}}});
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->isError) << got->error;
    EXPECT_EQ(got->body, R"({"result":true})");
    auto recorded = backend.requestsFor("backupzoo3.php");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "POST");
    EXPECT_EQ(recorded[0].body, body);
    EXPECT_EQ(recorded[0].param("playerid"), "7");
    EXPECT_EQ(recorded[0].header("x-wildnest"), "1");
    // With an Expect header the client could hold the body back until the server agrees to take
    // it. Its absence shows that a body of over 5000 bytes goes out without that extra round trip.
    EXPECT_FALSE(recorded[0].header("Expect"));

    // An empty POST is still a POST.
    got = fetch({.method = "POST", .url = url("resynczoo.php")});
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->isError) << got->error;
    EXPECT_EQ(backend.requestsFor("resynczoo.php").at(0).method, "POST");
}

// isError tells only whether an exchange with the server took place. A 404 or 500 arrives with
// isError false and its page as the body, so callers must check status as well.
TEST_F(NetTest, HttpErrorStatusIsNotANetworkError) {
    backend.reply("missing.php", "no such page", 404);
    backend.failWith("broken.php", Failure::status500());
    struct Case {
        const char* key;
        long status;
        const char* bodyStart;
    } cases[] = {{"missing.php", 404, "no such page"}, {"broken.php", 500, "<html>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto got = fetch({.url = url(c.key)});
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->isError);
        EXPECT_EQ(got->status, c.status);
        // rfind with position 0 matches only at the start, so this is a prefix test: the 500 page
        // need only begin with "<html>".
        EXPECT_EQ(got->body.rfind(c.bodyStart, 0), 0u) << got->body;
    }
}

TEST_F(NetTest, NetworkFailuresCompleteAsErrorsOnPoll) {
    backend.failWith("dropped.php", Failure::drop());
    // The first address is an ordinary one that the server answers, so a scheme check made only on
    // the address passed to send would miss this case. The redirect target has to be refused too.
    backend.redirect("tofile.php", "file:///etc/passwd");
    const std::string cases[] = {
        TestBackend::refusedUrl() + "/mobilegames_backend/x.php",
        "",
        "file:///etc/passwd",
        "ftp://127.0.0.1:" + std::to_string(backend.port()) + "/x",
        "127.0.0.1:" + std::to_string(backend.port()) + "/mobilegames_backend/x.php",  // no scheme
        url("dropped.php"),
        url("tofile.php"),
    };
    for (const auto& address : cases) {
        SCOPED_TRACE(address);
        int calls = 0;
        Response got;
        net::send({.url = address, .connectTimeoutMs = 2000, .timeoutMs = 2000}, [&](const Response& r) {
            ++calls;
            got = r;
        });
        // Even an address that can be rejected at once, such as the empty one, reports through a
        // later poll and not from within send.
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(net::pumpUntilIdle(3000));
        ASSERT_EQ(calls, 1);
        EXPECT_TRUE(got.isError);
        EXPECT_FALSE(got.error.empty());
        EXPECT_TRUE(got.body.empty());
    }
    // The refused schemes never reached the server.
    for (const auto& r : backend.requests()) {
        // The ftp address and the one without a scheme both name the real server's port, so a
        // client that tried them anyway could show up here as a request for another script.
        EXPECT_TRUE(r.script == "dropped.php" || r.script == "tofile.php") << r.path;
    }
}

// A kept-alive connection that the server gives up just as a request goes out
// must not carry the request twice: the drop is a network error.
TEST_F(NetTest, ADroppedConnectionSendsTheRequestOnce) {
    for (const char* method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        backend.clearRequests();
        // Completes one exchange first, so that an open connection is there to be reused. On a new
        // connection the drop would not exercise the case where a client may quietly retry.
        auto warm = fetch({.url = url("getserverdate.php")});
        ASSERT_TRUE(warm);
        ASSERT_FALSE(warm->isError) << warm->error;
        backend.failWith("sendgift.php", Failure::dropOnce());
        auto got = fetch({.method = method, .url = url("sendgift.php?ZnJvbWlkPTE="), .body = "", .timeoutMs = 2000});
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->isError);
        // One recorded request means no silent retry, which for a POST could apply the same action
        // twice. The list is cleared for each method, so the counts run 1 then 2 both times.
        EXPECT_EQ(backend.requestsFor("sendgift.php").size(), 1u);
        // The next request is answered as usual.
        got = fetch({.method = method, .url = url("sendgift.php?ZnJvbWlkPTE=")});
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->isError) << got->error;
        EXPECT_EQ(backend.requestsFor("sendgift.php").size(), 2u);
    }
}

// Tests both sides of the boundary: a reply of exactly kMaxReplyBytes is delivered whole, while
// one byte more is an error with an empty body, not a shortened one.
TEST_F(NetTest, AReplyOverTheSizeLimitIsANetworkError) {
    backend.reply("big.php", std::string(net::kMaxReplyBytes + 1, 'x'));
    backend.reply("full.php", std::string(net::kMaxReplyBytes, 'y'));
    auto big = fetch({.url = url("big.php")});
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->isError);
    // The text states the limit in words, so a change to kMaxReplyBytes needs the message and this
    // check changed with it.
    EXPECT_EQ(big->error, "the reply is larger than 16 MB");
    EXPECT_EQ(big->body, "");
    auto full = fetch({.url = url("full.php")});
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->isError) << full->error;
    EXPECT_EQ(full->body.size(), net::kMaxReplyBytes);
    // The blocking form has the same limit.
    Request req;
    req.url = url("big.php");
    EXPECT_EQ(net::perform(req).error, "the reply is larger than 16 MB");
}

TEST_F(NetTest, TimeLimitCutsSlowRepliesOnly) {
    // The margins are wide so that a busy machine does not change the outcome: 1500 ms against a
    // limit of 200, and 50 ms against 2000.
    backend.failWith("slow.php", Failure::delay(1500));
    backend.failWith("quick.php", Failure::delay(50));
    auto slow = fetch({.url = url("slow.php"), .timeoutMs = 200});
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->isError);

    auto quick = fetch({.url = url("quick.php"), .timeoutMs = 2000});
    ASSERT_TRUE(quick);
    EXPECT_FALSE(quick->isError) << quick->error;
    EXPECT_EQ(quick->body, R"({"result":true})");
}

TEST_F(NetTest, DownloadWritesCompleteFile) {
    // The explicit length 8 covers the signature bytes, and the run of zero bytes would cut the
    // file short if it were handled as a C string. The closing "end" shows that the tail arrives:
    // 8 + 100000 + 3 bytes.
    const std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100000, '\0') + "end";
    backend.serveFile("images/lion.png", bytes, "image/png");
    const std::string dest = (dir / "lion.png").string();
    std::optional<Response> got;
    net::download(url("images/lion.png"), dest, [&](const Response& r) { got = r; });
    EXPECT_FALSE(fs::exists(dest));
    ASSERT_TRUE(net::pumpUntilIdle(3000));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->isError) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(platform::files::readFile(dest), bytes);
    EXPECT_FALSE(fs::exists(dest + ".part"));
}

// The 404 and the empty 200 are not errors, yet they write no file either. A caller therefore
// cannot take isError being false as proof that the destination exists.
TEST_F(NetTest, FailedDownloadWritesNothing) {
    backend.serveFile("images/empty.png", "", "image/png");
    backend.failWith("images/dropped.png", Failure::drop());
    backend.failWith("images/slow.png", Failure::delay(1500));
    struct Case {
        std::string address;
        bool isError;
        long status;
    } cases[] = {
        {url("images/unknown.png"), false, 404},
        {url("images/empty.png"), false, 200},
        {url("images/dropped.png"), true, 0},
        {url("images/slow.png"), true, 0},
        {TestBackend::refusedUrl() + "/images/x.png", true, 0},
        {"file:///etc/passwd", true, 0},
    };
    // The second pass puts "old" at the destination first: a failed download must leave the
    // earlier file untouched, not delete or truncate it.
    for (bool existing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.address + (existing ? " over an existing file" : ""));
            const std::string dest = (dir / "out.png").string();
            fs::remove(dest);
            if (existing) {
                ASSERT_TRUE(platform::files::writeFile(dest, "old"));
            }
            std::optional<Response> got;
            // The 300 ms limit is well below the 1500 ms delay of slow.png, which turns that case
            // into a timeout with status 0.
            net::download(c.address, dest, [&](const Response& r) { got = r; }, {.timeoutMs = 300});
            ASSERT_TRUE(net::pumpUntilIdle(3000));
            ASSERT_TRUE(got);
            EXPECT_EQ(got->isError, c.isError) << got->error;
            EXPECT_EQ(got->status, c.status);
            EXPECT_EQ(fs::exists(dest), existing);
            if (existing) {
                EXPECT_EQ(platform::files::readFile(dest), "old");
            }
            EXPECT_FALSE(fs::exists(dest + ".part"));
        }
    }
}

// The server has the file and would deliver it, so the error can come only from writing. The
// missing folder is not created for the caller.
TEST_F(NetTest, DownloadIntoMissingFolderIsAnError) {
    backend.serveFile("images/lion.png", "lion", "image/png");
    const std::string dest = (dir / "nofolder" / "lion.png").string();
    std::optional<Response> got;
    net::download(url("images/lion.png"), dest, [&](const Response& r) { got = r; });
    ASSERT_TRUE(net::pumpUntilIdle(3000));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->isError);
    EXPECT_FALSE(fs::exists(dest));
}

TEST_F(NetTest, CancelledRequestsNeverCallBack) {
    backend.failWith("slow.php", Failure::delay(300));
    backend.failWith("images/slow.png", Failure::delay(300));
    int calls = 0;
    auto count = [&](const Response&) { ++calls; };
    const std::string dest = (dir / "slow.png").string();

    auto a = net::send({.url = url("slow.php")}, count);
    auto b = net::download(url("images/slow.png"), dest, count);
    auto c = net::send({.url = "ftp://example.invalid/"}, count);  // failed at once, not yet delivered
    EXPECT_NE(a, b);
    net::cancel(c);
    // Cancel once the server holds both requests.
    for (int i = 0; i < 200 && backend.requests().size() < 2; ++i) {
        net::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(backend.requests().size(), 2u);
    net::cancel(a);
    net::cancel(b);
    net::cancel(b);      // twice is harmless
    net::cancel(99999);  // unknown
    EXPECT_EQ(net::activeCount(), 0u);
    // Polls for about 500 ms, longer than the server's 300 ms delay, so a late reply to a
    // cancelled request would have time to show up as a call or a file.
    for (int i = 0; i < 50; ++i) {
        net::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_FALSE(fs::exists(dest + ".part"));
}

TEST_F(NetTest, CallbacksMaySendCancelAndReset) {
    // A callback starts a new request, which completes in a later poll.
    std::vector<std::string> order;
    net::send({.url = url("first.php")}, [&](const Response& r) {
        order.push_back("first");
        net::send({.url = url("second.php")}, [&](const Response& r2) {
            EXPECT_FALSE(r2.isError);
            order.push_back("second");
        });
        net::send({.url = "ftp://x/"}, [&](const Response&) { order.push_back("third"); });
        order.push_back("first done");
    });
    ASSERT_TRUE(net::pumpUntilIdle(3000));
    // Only the first two places are checked. "second" needs the server while "third" fails without
    // it, so their order is not fixed.
    EXPECT_EQ(order.size(), 4u);
    EXPECT_EQ(order.at(0), "first");
    EXPECT_EQ(order.at(1), "first done");
    EXPECT_EQ(backend.requestsFor("second.php").size(), 1u);

    // Two completions ready in the same poll: the first cancels the second.
    int calls = 0;
    // Declared before the first send because its callback captures the variable by reference. The
    // id is filled in below, in time because no callback runs before poll.
    net::RequestId second = 0;
    net::send({.url = "ftp://a/"}, [&](const Response&) {
        ++calls;
        net::cancel(second);
    });
    second = net::send({.url = "ftp://b/"}, [&](const Response&) { ++calls; });
    // A single poll has both failures ready. They are delivered in the order sent, and a request
    // cancelled by an earlier callback is skipped, leaving one call.
    net::poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(net::activeCount(), 0u);

    // A reset inside a callback drops everything else.
    calls = 0;
    // Covers both kinds of leftover: a failure waiting for delivery in the same poll and a request
    // still on its way to the server. Neither may call back after the reset.
    net::send({.url = "ftp://a/"}, [&](const Response&) {
        ++calls;
        net::reset();
    });
    net::send({.url = "ftp://b/"}, [&](const Response&) { ++calls; });
    net::send({.url = url("slow.php")}, [&](const Response&) { ++calls; });
    net::poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(net::activeCount(), 0u);
    EXPECT_TRUE(net::pumpUntilIdle(100));
    EXPECT_EQ(calls, 1);
}

}  // namespace
