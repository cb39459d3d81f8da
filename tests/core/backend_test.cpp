/*
 * Runs the core backend client against a local TestBackend and checks what goes over the wire, how
 * the shared loading dialog follows requests, what a caller hears on success or failure, and when
 * a newer version raises a notice. The fixture points the settings at the test server and replaces
 * three services with lambdas that count their calls. A test sends with callToBackend, lets
 * settle() deliver the reply and step a frame, then reads the recorded requests and the counters.
 * Assertions on results therefore come after settle(), while those on the dialog opening can come
 * straight after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/services.h"
#include "core/servertime.h"
#include "game/wiring.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/net.h"
#include "platform/settings.h"
#include "support/driver.h"
#include "support/service_doubles.h"
#include "support/test_backend.h"

namespace {

using testsupport::TestBackend;

struct BackendClientTest : ::testing::Test {
    testsupport::GameDriver driver;
    TestBackend backend;
    int indicatorOpens = 0, indicatorCloses = 0, notices = 0;
    bool indicatorShown = false;

    void SetUp() override {
        backend.start();
        // Address and key are set before loadBuildSettings() runs. A later test changes
        // backendAddress alone, without loading again, and expects the next request to use it.
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
        core::loadBuildSettings();
        ASSERT_TRUE(core::openDatabase());
        core::createTables();
        // The null services go in first; installed after the lambdas below, they would replace the
        // counters the tests read.
        testsupport::installNullServices();
        core::services().showLoadingDialog = [this] {
            ++indicatorOpens;
            indicatorShown = true;
        };
        core::services().closeLoadingDialog = [this] {
            ++indicatorCloses;
            indicatorShown = false;
        };
        core::services().notifyNewVersionAvailable = [this] { ++notices; };
    }
    void TearDown() override {
        game::resetAll();
        backend.stop();
    }

    // Steps frames until the backend's replies have all been handled.
    void settle() {
        // A failed ASSERT returns from settle() alone, so on a timeout the test is marked as
        // failed but the calling test body carries on with its own assertions.
        ASSERT_TRUE(platform::net::pumpUntilIdle(5000));
        driver.step();
    }

    // Usable as the expected rndval as long as the clock gives the same value when the case is
    // built and when the request is sent.
    std::string now() const { return std::to_string(platform::clock::now()); }
};

TEST_F(BackendClientTest, QueryTextAndAddressFollowTheConvention) {
    // The key comes first, then the caller's parameters, then appversion and rndval. Empty
    // parameters leave no doubled "&" behind, and an empty value keeps its name, as "c=" shows.
    struct Case { std::string params, query; } cases[] = {
        {"", "key=AbCdEfGhIjKlMnOpQrSt&appversion=172&rndval=" + now()},
        {"playerid=abc", "key=AbCdEfGhIjKlMnOpQrSt&playerid=abc&appversion=172&rndval=" + now()},
        {core::backendParams({{"a", "1"}, {"b", "2"}, {"c", ""}}),
         "key=AbCdEfGhIjKlMnOpQrSt&a=1&b=2&c=&appversion=172&rndval=" + now()},
    };
    for (auto& c : cases) {
        EXPECT_EQ(core::backendQuery(c.params), c.query);
        backend.clearRequests();
        std::string got;
        core::callToBackend("getserverdate.php", c.params, [&](const std::string& body) { got = body; });
        settle();
        auto reqs = backend.requestsFor("getserverdate.php");
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].decodedQuery, c.query);
        EXPECT_EQ(reqs[0].rawQuery, platform::crypto::base64Encode(c.query));
        EXPECT_EQ(got, "{\"result\":true}");
    }
}

TEST_F(BackendClientTest, Base64GoesIntoTheAddressUnescaped) {
    // Find parameters whose Base64 text holds "+", "/" and "=".
    std::string params, encoded;
    // Base64 pads when the byte count is not a multiple of three. The numbers 0 to 4999 have one
    // to four digits, so the lengths tried cover each remainder, and the changing digits vary the
    // encoded characters.
    for (int i = 0; i < 5000; ++i) {
        params = "v=" + std::to_string(i) + "~>?";
        encoded = platform::crypto::base64Encode(core::backendQuery(params));
        if (encoded.find('+') != std::string::npos && encoded.find('/') != std::string::npos &&
            encoded.back() == '=')
            break;
    }
    ASSERT_NE(encoded.find('+'), std::string::npos);
    EXPECT_EQ(core::backendUrl("x.php", params), backend.baseUrl() + "/mobilegames_backend/x.php?" + encoded);
    core::callToBackend("x.php", params);
    settle();
    auto reqs = backend.requestsFor("x.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].rawQuery, encoded);
}

TEST_F(BackendClientTest, ValuesCannotAddOrReplaceParameters) {
    // Unencoded, the "&" would end the comment after "Tom " and start a second parameter named "
    // Jerry". The other signs and the UTF-8 bytes must also come back exactly as they went in.
    const std::string tricky = "Tom & Jerry=50% off \xC3\xA9l\xC3\xA9phant +/?#";
    core::callToBackend("addcommentwallitem.php", core::backendParams({{"comment", tricky}, {"playerid", "p1"}}));
    settle();
    auto reqs = backend.requestsFor("addcommentwallitem.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].param("comment"), tricky);
    EXPECT_EQ(reqs[0].param("playerid"), "p1");
    // key, comment, playerid, appversion, rndval: nothing more.
    EXPECT_EQ(reqs[0].params.size(), 5u);
    EXPECT_EQ(core::percentEncode("a-b._~ Z&="), "a-b._~%20Z%26%3D");
}

TEST_F(BackendClientTest, LoadingDialogOpensAfterSendAndAnyCompletionClosesIt) {
    backend.failWith("slow.php", testsupport::Failure::delay(300));
    int calls = 0;
    core::callToBackend("slow.php", "", [&](const std::string&) { ++calls; });
    EXPECT_TRUE(indicatorShown);
    // A silent request that finishes first closes the shared dialog.
    core::callToBackend("quick.php", "", [&](const std::string&) { ++calls; }, false);
    EXPECT_EQ(indicatorOpens, 1);
    // Short pumps let the test look between the two completions; one long pump could take in both.
    // When calls is 1, quick.php has finished and the dialog must be hidden although slow.php is
    // still running. The 200 turns bound the wait.
    for (int i = 0; i < 200 && calls < 2; ++i) {
        platform::net::pumpUntilIdle(20);
        driver.step();
        if (calls == 1) {
            EXPECT_FALSE(indicatorShown);
        }
    }
    EXPECT_EQ(calls, 2);
    // Two closes against one open: the dialog is not counted per request, so closeLoadingDialog
    // has to cope with being called when nothing is shown.
    EXPECT_EQ(indicatorCloses, 2);
}

TEST_F(BackendClientTest, NetworkErrorClosesTheDialogAndCallsNothing) {
    platform::settings::set("backendAddress", TestBackend::refusedUrl());
    bool called = false, failed = false;
    core::callToBackend("getzooitems.php", "", [&](const std::string&) { called = true; }, true, [&] { failed = true; });
    EXPECT_TRUE(indicatorShown);
    settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(failed);  // only callers that ask learn of it
    EXPECT_FALSE(indicatorShown);
    // Offline play: no backend address fails the same way, silently.
    platform::settings::set("backendAddress", "");
    core::callToBackend("getzooitems.php", "", [&](const std::string&) { called = true; });
    settle();
    EXPECT_FALSE(called);
}

// A kept-alive connection that drops as a request goes out: every request that
// changes something on the backend reaches it once, and the drop is a network error.
TEST_F(BackendClientTest, ADroppedKeptConnectionSendsTheRequestOnce) {
    for (const char* script : {"sendgift.php", "addcommentwallitem.php", "invitezookeeper.php", "acceptgift.php",
                               "sendtip.php", "addzoorate.php", "addpurchase.php", "addzooitem.php"}) {
        SCOPED_TRACE(script);
        // This silent request leaves an open connection behind, so that the next script's request
        // goes out on a kept one, which is then dropped.
        core::callToBackend("getserverdate.php", "", {}, false);
        settle();
        backend.failWith(script, testsupport::Failure::dropOnce());
        bool called = false, failed = false;
        core::callToBackend(script, "playerid=p1", [&](const std::string&) { called = true; }, true,
                            [&] { failed = true; });
        settle();
        EXPECT_FALSE(called);
        EXPECT_TRUE(failed);
        EXPECT_FALSE(indicatorShown);
        // A client that resent the request by itself would show 2 here, which for sendgift.php
        // could mean the same gift sent twice.
        EXPECT_EQ(backend.requestsFor(script).size(), 1u);
    }
}

// An HTML page and a refusal both arrive through the ordinary callback, so judging the body is the
// caller's job. Settling after each call fixes the order of the bodies.
TEST_F(BackendClientTest, RepliesReachTheCallbackUnchanged) {
    backend.failWith("getplayergifts.php", testsupport::Failure::notJson());
    backend.reply("getcommentwall.php", "{\"result\":false,\"message\":\"closed\"}");
    std::vector<std::string> bodies;
    core::callToBackend("getplayergifts.php", "", [&](const std::string& b) { bodies.push_back(b); });
    settle();
    core::callToBackend("getcommentwall.php", "", [&](const std::string& b) { bodies.push_back(b); });
    settle();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NE(bodies[0].find("<html"), std::string::npos);
    EXPECT_EQ(bodies[1], "{\"result\":false,\"message\":\"closed\"}");
}

TEST_F(BackendClientTest, NewVersionNoticeOncePerRunAndDay) {
    backend.reply("a.php", "{\"result\":true,\"appversion\":\"173\"}");
    bool calledAfterNotice = false;
    // Comparing inside the callback proves the order: the notice has already been raised when the
    // caller gets its reply.
    core::callToBackend("a.php", "", [&](const std::string&) { calledAfterNotice = notices == 1; });
    settle();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(calledAfterNotice);
    EXPECT_TRUE(core::isAlreadyNotified("update"));
    core::callToBackend("a.php", "");
    settle();
    EXPECT_EQ(notices, 1);
    // A restart on the same day reads the marker and stays quiet.
    core::resetBackendClient();
    core::initBackendClient();
    core::callToBackend("a.php", "");
    settle();
    EXPECT_EQ(notices, 1);
    // The next day it may be raised again.
    platform::clock::advance(86400);
    core::resetBackendClient();
    core::initBackendClient();
    core::callToBackend("a.php", "");
    settle();
    EXPECT_EQ(notices, 2);
}

TEST_F(BackendClientTest, NoNoticeInStoreFlavoursOrForOurVersion) {
    backend.reply("a.php", "{\"appversion\":\"173\"}");
    for (const char* flag : {"isNook", "isIPhone", "isKindle"}) {
        // The reset removes the flag of the previous turn, so each one is tested alone. It clears
        // the address as well, which is why that is set again before loading.
        platform::settings::reset();
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set(flag, true);
        core::loadBuildSettings();
        core::callToBackend("a.php", "");
        settle();
        EXPECT_EQ(notices, 0) << flag;
        EXPECT_FALSE(core::isAlreadyNotified("update")) << flag;
    }
    platform::settings::reset();
    platform::settings::set("backendAddress", backend.baseUrl());
    core::loadBuildSettings();
    // In turn: our own version, a newer one sent as a number instead of a text, a list instead of
    // an object, and a body that is not JSON. None of them may raise the notice.
    for (const char* reply : {"{\"appversion\":\"172\"}", "{\"appversion\":173}", "[\"173\"]", "not json 173"}) {
        backend.reply("b.php", reply);
        core::callToBackend("b.php", "");
        settle();
        EXPECT_EQ(notices, 0) << reply;
    }
}

TEST_F(BackendClientTest, VersionsCompareAsNumbersWhenBothAreWhole) {
    // Whole numbers compare by value: "1000" is newer than 172 although it sorts before it as
    // text, and "18" is older although it sorts after. With a letter in it the outcome follows
    // text order: "17b" is newer because "b" sorts after "2".
    struct Case { const char* theirs; bool newer; } cases[] = {
        {"173", true}, {"1000", true}, {"18", false}, {"2", false},   {"172", false},
        {"099", false}, {"172a", true}, {"", false},  {"17b", true},
    };
    for (auto& c : cases) EXPECT_EQ(core::isNewerVersion(c.theirs), c.newer) << c.theirs;
}

}  // namespace
