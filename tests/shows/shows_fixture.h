// The zoo shows on a fresh data.db: a zebra as the current animal, the show
// list replaced by a small one, and helpers to throw the animal and to carry
// it through the pieces.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/buildsettings.h"
#include "core/database.h"
#include "core/dailycounters.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "shows/flinggame.h"
#include "shows/showlist.h"
#include "shows/zooshows_all.h"
#include "support/driver.h"
#include "support/shots.h"

namespace showstest {

class BlankScene : public platform::Scene {
public:
    platform::GroupPtr create() override { return platform::Group::create(nullptr); }
};

inline std::string tr(const std::string& key) { return core::getTranslationText(key); }

inline shows::LayoutEntry entry(double x, double y, const std::string& name, const std::string& image = "") {
    return shows::LayoutEntry{x, y, name, image.empty() ? name + ".png" : image};
}

// The first built-in record's shape: animal bottom left, the goal top right.
inline shows::ShowRecord simpleRecord(long long coins = 150, long long points = 10) {
    shows::ShowRecord r;
    r.coins = coins;
    r.points = points;
    r.layout = {entry(180, 80, "star", "starshow.png"), entry(360, 80, "goal", "orange.png"),
                entry(300, 160, "star", "starshow.png"), entry(180, 200, "hb", "hbar.png"),
                entry(420, 200, "star", "starshow.png"), entry(60, 280, "animal", "currentZooName")};
    return r;
}

class ShowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::settings::set("backendAddress", "");
        core::buildTranslationTables();
        ASSERT_TRUE(core::openDatabase());
        core::createTables();
        core::playerID = "player1";
        core::insertFirstPlayerRows();
        core::loadSoundEffects();
        quests::loadQuests();
        animalId = core::insertZooItem(3, "zebra", "zebra.png", 0, 0, "Stripes", "animal");
        ASSERT_GT(animalId, 0);
        core::setMoveOn(false);
        chooseAnimal("zebra", "255,255,255,255");
        platform::scenes::registerScene("zoocage", [] { return std::make_unique<BlankScene>(); });
        platform::scenes::registerScene("blank", [] { return std::make_unique<BlankScene>(); });
        ASSERT_TRUE(platform::scenes::changeScene("blank"));
        driver.step();
        shows::setShowList({simpleRecord()});
    }

    // Makes the row the current animal with that name and tint.
    void chooseAnimal(const std::string& name, const std::string& maskrgb) {
        core::db.run("UPDATE zooitems SET zooname = ?, maskrgb = ? WHERE id = ?", {name, maskrgb, animalId});
        core::currentZooID = animalId;
        core::currentZooName = name;
        core::animalInfo = core::db.query("SELECT * FROM zooitems WHERE id = ?", {animalId});
    }
    // A current quest that counts zoo shows.
    static void addZooShowQuest() {
        for (int i = 1; i <= quests::questTemplateCount(); ++i) {
            const auto* t = quests::getQuestTemplate(i);
            if (t && t->qc1 == "do*zooshow") {
                ASSERT_GT(quests::addQuest(i), 0);
                return;
            }
        }
        FAIL() << "no zoo show quest";
    }
    long long lastShow() {
        auto rows = core::db.query("SELECT lastshow FROM zooitems WHERE id = ?", {animalId});
        return rows.empty() ? -1 : platform::db::asInt(rows.front(), "lastshow");
    }

    // Starts a puzzle through the dispatcher, recording what it reports, and
    // (unless told otherwise) closes its instructions.
    shows::zooshows_all::ShowGroupPtr startPuzzle(bool closeInstructions = true) {
        core::isNook = true;
        auto group = shows::zooshows_all::newzooshow([this](const std::string& kind, bool done) {
            reports.push_back(kind + (done ? ":true" : ":false"));
        });
        driver.step();
        if (closeInstructions) dismissInstructions();
        return group;
    }
    std::shared_ptr<shows::FlingGame> game() const { return shows::zooshows_all::currentPuzzle(); }

    // The screen point of an object's centre.
    static platform::Point centreOf(const platform::ObjectPtr& o) {
        auto b = o->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    // Closes the instruction dialog with its button.
    void dismissInstructions() {
        ASSERT_TRUE(driver.tapText(tr("ok")));
        driver.step();
        ASSERT_FALSE(driver.findByName("flinginstructions"));
    }
    // Press on the animal and release after `moves` moves towards (dx, dy).
    void throwAnimal(double dx, double dy, int moves = 4) {
        auto p = centreOf(game()->animal());
        driver.touch(platform::TouchPhase::Began, p.x, p.y);
        for (int i = 1; i <= moves; ++i)
            driver.touch(platform::TouchPhase::Moved, p.x + dx * i / moves, p.y + dy * i / moves);
        driver.touch(platform::TouchPhase::Ended, p.x + dx, p.y + dy);
    }
    // Carries the animal (a dynamic body in flight) onto a place of the playfield.
    void carryAnimalTo(double x, double y) {
        auto body = platform::physics::bodyOf(game()->animal().get());
        ASSERT_TRUE(body);
        body->setTransform(x, y, 0);
        body->setLinearVelocity(0, 0);
        driver.step();
    }
    platform::ObjectPtr star(int i) const {
        int n = 0;
        for (const auto& p : game()->pieces())
            if (p.myName == "star" && n++ == i) return p.object;
        return nullptr;
    }

    long long animalId = 0;
    std::vector<std::string> reports;
    testsupport::GameDriver driver;
};

}  // namespace showstest
