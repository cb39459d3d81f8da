// The test backend itself: query decoding, recording and scripted replies.
#include "game/wiring.h"
#include "support/test_backend.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/crypto.h"
#include "platform/net.h"

using testsupport::Failure;
using testsupport::Params;
using testsupport::TestBackend;
namespace net = platform::net;

namespace {

// Runs a local server for each test and sends it real requests through the game's network client,
// so both ends are exercised together.
class TestBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetAll();
        ASSERT_TRUE(backend.start());
    }
    void TearDown() override {
        // The client side is reset while the server is still up, and only then is the server
        // stopped.
        game::resetAll();
        backend.stop();
    }

    // status and body of a GET of `pathAndQuery` below the server's root.
    std::pair<long, std::string> get(const std::string& pathAndQuery) {
        // Stays empty if no reply arrives before the pump gives up, which `get` reports as status
        // -1, the same as a connection error. An HTTP error such as 404 or 500 is an ordinary
        // reply and keeps its own status.
        std::optional<net::Response> got;
        net::send({.url = backend.baseUrl() + pathAndQuery}, [&](const net::Response& r) { got = r; });
        EXPECT_TRUE(net::pumpUntilIdle(3000));
        if (!got || got->isError) return {-1, got ? got->error : "no reply"};
        return {got->status, got->body};
    }
    std::string script(const std::string& name) {
        auto [status, body] = get(std::string(TestBackend::kPrefix) + name);
        EXPECT_EQ(status, 200) << name << ": " << body;
        return body;
    }

    TestBackend backend;
};

TEST_F(TestBackendTest, DecodesAndRecordsBase64Queries) {
    // Each pair covers a decoding rule: a plus stays a plus, %20 becomes a space, only the first
    // equals sign splits "e=1=2", and "flag" without one gets an empty value.
    const std::string text = "key=K&c=~?~?&d=a+b%20c&e=1=2&flag&name=Zo%C3%A9";
    const std::string encoded = platform::crypto::base64Encode(text);
    // Makes sure the sample really puts the awkward base64 characters into the URL. The first "~"
    // is the third byte of its group, and its low six bits are 62, which base64 writes as "+".
    ASSERT_NE(encoded.find_first_of("+/"), std::string::npos);
    get("/mobilegames_backend/getzooitems.php?" + encoded);
    get("/mobilegames_backend/translation/english.json?rndval=123");

    auto all = backend.requests();
    ASSERT_EQ(all.size(), 2u);
    const auto& r = all[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/mobilegames_backend/getzooitems.php");
    EXPECT_EQ(r.script, "getzooitems.php");
    EXPECT_EQ(r.rawQuery, encoded);
    EXPECT_TRUE(r.base64Query);
    EXPECT_EQ(r.decodedQuery, text);
    const Params expected = {{"key", "K"}, {"c", "~?~?"}, {"d", "a+b c"}, {"e", "1=2"}, {"flag", ""},
                             {"name", "Zo\xC3\xA9"}};
    EXPECT_EQ(r.params, expected);
    EXPECT_EQ(r.param("d"), "a+b c");
    EXPECT_EQ(r.param("missing"), std::nullopt);

    // An ordinary query is left as it came: nothing is stored as decoded, and the parameters come
    // straight from the raw text.
    const auto& plain = all[1];
    EXPECT_EQ(plain.script, "translation/english.json");
    EXPECT_FALSE(plain.base64Query);
    EXPECT_EQ(plain.decodedQuery, "");
    EXPECT_EQ(plain.rawQuery, "rndval=123");
    EXPECT_EQ(plain.param("rndval"), "123");
    // The two requests may share a timestamp, so equal times are accepted.
    EXPECT_LE(r.time, plain.time);
}

TEST_F(TestBackendTest, ChoosesRepliesInOrder) {
    // Unknown scripts get the default, unknown files and paths outside the prefix 404.
    EXPECT_EQ(script("anything.php"), R"({"result":true})");
    EXPECT_EQ(get("/mobilegames_backend/images/none.png").first, 404);
    EXPECT_EQ(get("/elsewhere.php").first, 404);
    // A request outside the prefix is still recorded, but with an empty script name.
    EXPECT_EQ(backend.requests().back().script, "");

    backend.setDefaultReply(R"({"result":false,"message":"closed"})");
    EXPECT_EQ(script("anything.php"), R"({"result":false,"message":"closed"})");

    // A sequence first, then the plain reply.
    backend.replyJson("getplayergifts.php", {{"result", true}, {"gifts", 0}});
    backend.replySequence("getplayergifts.php", {"one", "two"});
    EXPECT_EQ(script("getplayergifts.php"), "one");
    EXPECT_EQ(script("getplayergifts.php"), "two");
    // The keys come back in alphabetical order, not in the order they were given above, so the
    // expected text starts with "gifts".
    EXPECT_EQ(script("getplayergifts.php"), R"({"gifts":0,"result":true})");

    // The explicit length of 6 keeps the zero byte and the "x" after it; built from the bare
    // literal, the string would end after four bytes.
    backend.serveFile("images/lion.png", std::string("\x89PNG\0x", 6), "image/png");
    EXPECT_EQ(script("images/lion.png"), std::string("\x89PNG\0x", 6));

    // A failure overrides the script's reply until cleared; "*" hits everything.
    backend.failWith("getplayergifts.php", Failure::resultFalse());
    EXPECT_EQ(script("getplayergifts.php"), R"({"result":false})");
    // A new failure for the same script replaces the previous one, so no clearing is needed in
    // between.
    backend.failWith("getplayergifts.php", Failure::notJson());
    EXPECT_EQ(script("getplayergifts.php").rfind("<html>", 0), 0u);
    backend.clearFailure("getplayergifts.php");
    EXPECT_EQ(script("getplayergifts.php"), R"({"gifts":0,"result":true})");
    backend.failWith("*", Failure::status500());
    // The wildcard also covers served files: the same image was delivered normally above.
    EXPECT_EQ(get("/mobilegames_backend/images/lion.png").first, 500);
    backend.failWith("*", Failure::drop());
    EXPECT_EQ(get("/mobilegames_backend/x.php").first, -1);
    // A single drop, then the usual reply.
    backend.clearFailure("*");
    backend.failWith("getplayergifts.php", Failure::dropOnce());
    // The drop reaches the caller as an error; the client does not quietly send the request again.
    EXPECT_EQ(get("/mobilegames_backend/getplayergifts.php").first, -1);
    EXPECT_EQ(script("getplayergifts.php"), R"({"gifts":0,"result":true})");

    // clear() forgets everything scripted and recorded.
    backend.clear();
    EXPECT_EQ(script("getplayergifts.php"), R"({"result":true})");
    EXPECT_EQ(get("/mobilegames_backend/images/lion.png").first, 404);
    // Only the two requests made since `clear` are counted.
    EXPECT_EQ(backend.requests().size(), 2u);
}

TEST_F(TestBackendTest, RecordsPostBodiesAndWaitsForRequests) {
    std::string body = "data=" + platform::crypto::base64Encode("{\"zooitems\":[]}[end]");
    net::send({.method = "POST", .url = backend.backendUrl() + "resynczoo.php?cGxheWVyaWQ9Nw==", .body = body}, {});
    EXPECT_FALSE(backend.waitForRequests(1, 50));  // nothing is sent until the client is polled
    EXPECT_TRUE(net::pumpUntilIdle(3000));
    EXPECT_TRUE(backend.waitForRequests(1, 1000, "resynczoo.php"));
    // The recorded request belongs to another script, so the wait runs out its 20 ms and fails.
    EXPECT_FALSE(backend.waitForRequests(1, 20, "backupzoo3.php"));

    auto posts = backend.requestsFor("resynczoo.php");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].body, body);
    // The value is still base64 here; `bodyParam` only picks it out of the form body, and the
    // decoding is left to the caller.
    auto data = posts[0].bodyParam("data");
    ASSERT_TRUE(data);
    EXPECT_EQ(platform::crypto::base64Decode(*data), "{\"zooitems\":[]}[end]");
    // The query of a POST is decoded like that of a GET, independently of the body.
    EXPECT_EQ(posts[0].param("playerid"), "7");
}

}  // namespace
