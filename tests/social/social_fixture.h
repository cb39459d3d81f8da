// The social scenes on a fresh data.db against the local test backend: the
// scenes registered, blank stand-ins for the scenes they leave for, helpers
// to read the alert shown and a list's rows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/backend.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "game/wiring.h"
#include "platform/alerts.h"
#include "platform/net.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "social/socialscenes.h"
#include "support/driver.h"
#include "support/test_backend.h"
#include "support/waitfor.h"
#include "ui/overlay.h"
#include "ui/rowlist.h"

namespace socialtest {

class BlankScene : public platform::Scene {
public:
    platform::GroupPtr create() override { return platform::Group::create(nullptr); }
};

// An overlay host standing in for the zoo screen's: a group, and counts of its open and close.
class CountingHost : public ui::Host {
public:
    explicit CountingHost(platform::GroupPtr g) : group(std::move(g)) {}
    platform::GroupPtr hostGroup() override { return group; }
    void open() override { ++opens; }
    void close() override { ++closes; }
    platform::GroupPtr group;
    int opens = 0, closes = 0;
};

inline std::string tr(const std::string& key) { return core::getTranslationText(key); }

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(core::openDatabase());
        core::createTables();
        core::playerID = "player1";
        core::insertFirstPlayerRows();
        core::setZooOwner(core::playerID);
        core::buildTranslationTables();
        ASSERT_TRUE(backend.start());
        platform::settings::set("backendAddress", backend.baseUrl());
        platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
        social::registerScenes();
        for (const char* name : {"zoocage", "blank"})
            platform::scenes::registerScene(name, [] { return std::make_unique<BlankScene>(); });
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
    }
    void TearDown() override {
        game::resetAll();
        backend.stop();
    }

    // Switches to the scene and waits for its first request to be answered.
    void enter(const std::string& scene, const std::string& firstScript) {
        ASSERT_TRUE(platform::scenes::changeScene(scene));
        ASSERT_TRUE(settle(firstScript, 1));
    }
    // Runs frames until `n` requests for the script were answered and handled.
    bool settle(const std::string& script, std::size_t n) {
        bool idle = testsupport::waitFor(driver, [&] {
            return backend.requestsFor(script).size() >= n && platform::net::activeCount() == 0;
        });
        driver.step(2);
        return idle;
    }

    // Whether the newest alert shows these texts (title, message), and its dismissal.
    static bool alertShows(const std::string& title, const std::string& message) {
        auto ids = platform::alerts::activeAlerts();
        if (ids.empty()) return false;
        auto g = platform::alerts::alertGroup(ids.back());
        return g && g->findByText(title) && g->findByText(message);
    }
    void dismissAlert() {
        auto ids = platform::alerts::activeAlerts();
        ASSERT_FALSE(ids.empty());
        ASSERT_TRUE(platform::alerts::pressAlertButton(ids.back(), 1));
        driver.step();
    }

    // A child of a row found by name, at any depth.
    static platform::ObjectPtr inRow(const ui::rowlist::ListRowPtr& row, const std::string& name) {
        return row ? row->findByName(name) : nullptr;
    }

    // The decoded query of the last request for a script, with its time value cut.
    std::string lastQuery(const std::string& script) {
        auto sent = backend.requestsFor(script);
        if (sent.empty()) return "";
        auto q = sent.back().decodedQuery;
        auto at = q.rfind("&rndval=");
        return at == std::string::npos ? q : q.substr(0, at);
    }

    // Saves what the screen shows into the test's temporary folder.
    void screenshot(const std::string& name) {
        const std::string path = ::testing::TempDir() + name;
        ASSERT_TRUE(driver.screenshot(path)) << path;
    }

    testsupport::GameDriver driver;
    testsupport::TestBackend backend;
};

}  // namespace socialtest
