// The layout check over the zoo screen and everything drawn over it, each screen
// and dialog in every language of the game, opened the way a player opens it
// (taps through the driver; the tutorial's later steps and the reward dialogs
// are shown by the calls the game makes for them). A finding fails the case and
// leaves <screen>-layout.png in the test's output folder.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/gamestate.h"
#include "core/translation.h"
#include "game/wiring.h"
#include "platform/alerts.h"
#include "support/layoutcheck.h"
#include "support/waitfor.h"
#include "platform/db.h"
#include "platform/settings.h"
#include "quests/questengine.h"
#include "zoo/questrewards.h"
#include "zoo/zoobuyhandlers.h"
#include "zoo/zoohost.h"
#include "zoo/zoooptions.h"
#include "zoo/zoovisittools.h"
#include "zoo/zooscreen.h"
#include "zoo/zootutorial.h"
#include "zoo_fixture.h"

namespace {

using testsupport::LayoutRule;

class ZooLayout;
using Opener = std::function<void(ZooLayout&)>;

class ZooLayout : public zootest::ZooTest,
                  public ::testing::WithParamInterface<testsupport::LayoutCase> {
public:
    // How each screen is opened.
    static const std::map<std::string, Opener>& openers();

protected:
    void SetUp() override {
        ZooTest::SetUp();
        game::installServices();
        core::setTutorialMode(10);
        core::setTutorialOn(0);
        language = std::get<1>(GetParam());
        core::setTranslationKey(language);
    }

    std::string tr(const std::string& key) { return core::getTranslationText(key); }

    void openOptions() {
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        driver.step(20);
    }
    void openHabitatMenu() { ASSERT_TRUE(openDesertMenuWithTwoZebras(longNickname)); }
    std::string longNickname = "Stripes";
    void openAnimalDialog() {
        openHabitatMenu();
        ASSERT_TRUE(driver.tapName("habitatAnimal1Button"));
        driver.step(10);
    }
    void openMenuOfRow(const std::string& name, int gridX, int gridY) {
        long long id = addRow(name, gridX, gridY);
        enterOwnersZoo();
        ASSERT_TRUE(tapItem(id));
        driver.step(10);
    }
    // A new player's zoo with a zebra: the tutorial starts with the language
    // chooser; `chosen` taps this case's language and OK (the first step).
    void enterAsNewPlayer(bool chosen) {
        core::setTutorialMode(-1);
        core::setTutorialAnimalView(0);
        core::playerPoints = 0;
        enterZoo();
        ASSERT_TRUE(driver.shownByName("languageChooser"));
        if (!chosen) return;
        ASSERT_TRUE(driver.tapName("language-" + language));
        ASSERT_TRUE(driver.tapName("languageOk"));
        driver.step();
        ASSERT_TRUE(driver.shownByName("tutorialDialog"));
    }
    // Buys an animal through the screen's host; a new habitat then floats in
    // move mode and is dropped where its row was placed, with a tap.
    void buyAnimal(const std::string& name) {
        zs().screenGroup->buyZooItem(zootest::animalOffer(name, 100));
        if (!core::moveOn) return;
        auto row = zooItemRow(core::moveID);
        auto [w, h] = content::getItemTileDimensions(platform::db::asText(row, "zooname"));
        auto fp = zoo::footprintOf(w, h, static_cast<double>(platform::db::asInt(row, "rotation")));
        const int col = static_cast<int>(platform::db::asInt(row, "gridX")) + fp.W / 2;
        const int r2 = static_cast<int>(platform::db::asInt(row, "gridY")) + fp.H / 2;
        auto& drawing = zs().tileTable.at(r2, col).drawing;
        ASSERT_TRUE(drawing);
        driver.tapObject(drawing);
        ASSERT_FALSE(core::moveOn);
    }

    std::string language;
    testsupport::LayoutCheck check;
};

// The tutorial's steps follow the language chooser.
const std::map<std::string, Opener>& ZooLayout::openers() {
    static const std::map<std::string, Opener> table = [] {
        std::map<std::string, Opener> t;
        t["zoo"] = [](ZooLayout& f) {
            f.addRow("desert", 0, 0);
            f.addRow("zebra", 0, 3);
            f.addRow("hamburger", 5, 0);
            f.enterZoo();
        };
        t["habitatmenu"] = [](ZooLayout& f) { f.openHabitatMenu(); };
        t["animaldialog"] = [](ZooLayout& f) { f.openAnimalDialog(); };
        // A name as long as a player may give: set smaller between the sell and name buttons.
        t["animaldialoglongname"] = [](ZooLayout& f) {
            f.longNickname = "Sir Stripes the Third";
            f.openAnimalDialog();
        };
        t["buildingmenu"] = [](ZooLayout& f) { f.openMenuOfRow("hamburger", 5, 0); };
        t["itemmenu"] = [](ZooLayout& f) { f.openMenuOfRow("tree", 5, 5); };
        t["sidewalkmenu"] = [](ZooLayout& f) {
            f.addRow("side2", 2, 2);
            f.enterOwnersZoo();
            auto tile = f.zs().sidewalkTiles.at(2, 2);
            ASSERT_TRUE(tile);
            ASSERT_TRUE(f.driver.tapObject(tile->tile));
            f.driver.step(5);
            ASSERT_TRUE(f.driver.shownByName("sidewalkRemove"));
        };
        t["movemode"] = [](ZooLayout& f) {
            f.openMenuOfRow("tree", 5, 5);
            ASSERT_TRUE(f.driver.tapName("itemMoveButton"));
            f.driver.step(5);
        };
        // The questions and the game the animal dialog opens.
        const std::pair<const char*, const char*> fromAnimal[] = {{"selldialog", "button-sellanimal.png"},
                                                                  {"renamedialog", "animalNameButton"},
                                                                  {"cleangame", "button-clean.png"}};
        for (const auto& [name, control] : fromAnimal)
            t[name] = [control = std::string(control)](ZooLayout& f) {
                for (int k = 1; k <= 15; ++k)
                    f.check.allow(LayoutRule::Covered, "*", "dirtspot" + std::to_string(k),
                                  "the clean game's dirt lies anywhere on its picture, over its bar too");
                f.openAnimalDialog();
                ASSERT_TRUE(f.driver.tapName(control));
                f.driver.step(10);
            };
        t["habitatremove"] = [](ZooLayout& f) {
            f.openMenuOfRow("desert", 0, 0);
            ASSERT_TRUE(f.driver.tapName("habitatRemoveButton"));
            ASSERT_TRUE(f.driver.shownByName("habitatRemoveDialog"));
        };
        t["collectall"] = [](ZooLayout& f) {
            f.openMenuOfRow("collectallstand", 5, 5);
            ASSERT_TRUE(f.driver.tapName("buildingCollectAllButton"));
        };
        t["noroom"] = [](ZooLayout& f) {
            // The 6 by 8 zoo filled by a desert and a petting house: a camel's sand finds no room.
            core::playerCoins = 10000;
            f.enterZoo();
            for (const char* animal : {"zebra", "alpaca", "camel"}) {
                f.buyAnimal(animal);
                if (f.HasFatalFailure()) return;
            }
            ASSERT_TRUE(f.driver.shownByName("noroomdialog"));
        };
        t["wagedialog"] = [](ZooLayout& f) {
            // A visit of a friend's zoo (its items: none), the wage sign tapped.
            ASSERT_TRUE(f.backend.start());
            platform::settings::set("backendAddress", f.backend.baseUrl());
            f.backend.replyJson("getzooitems.php", {{"result", true}, {"zooitems", platform::Json::array()}});
            platform::settings::set("gamekey", "AbCdEfGhIjKlMnOpQrSt");
            core::setZooOwner("friend7");
            f.enterZoo();
            ASSERT_TRUE(testsupport::waitFor(f.driver, [&f] { return f.zs().credits.flyingCoin != nullptr; }));
            auto& s = f.zs();
            auto header = [&s](const char* file, double x, double y) {
                auto image = platform::newImage(s.rootGroup.get(), file);
                image->x = x;
                image->y = y;
                return image;
            };
            if (!s.visitTools.jar()) s.visitTools.attach(header("tip.png", 25, 165), header("wage.png", 25, 100));
            s.visitTools.initWageDialog();
            ASSERT_TRUE(f.driver.tapObject(s.visitTools.sign()));
            f.driver.step(5);
            ASSERT_TRUE(f.driver.shownByName("wageDialog"));
        };
        t["trash"] = [](ZooLayout& f) {
            f.addRow("desert", 0, 0);
            f.enterZoo();
            f.zs().trash.lay(3);
            ASSERT_TRUE(f.driver.tapObject(f.zs().trash.pieces().back()));
            f.driver.step(5);  // the coin flies up
        };
        t["questtasks"] = [](ZooLayout& f) {
            // An open quest with a long story and a go button, its task list opened by a tap.
            ASSERT_TRUE(core::db.run("DELETE FROM currentquests"));
            ASSERT_TRUE(core::db.run(
                "INSERT INTO currentquests (deviceid, questimage, questname, queststatus, questfinished, i1, qc1, "
                "d1, s1, bc1, g1, s2, g2, s3, g3, s4, g4, s5, g5, qcoins, qpoints, queststory) VALUES (?, "
                "'trash.png', 'Clean Up the Zoo', 0, 0, 'trash.png', 'remove*trash', 'Pick up the trash', 1, "
                "'go*done', 3, -1, -1, -1, -1, -1, -1, -1, -1, 3000, 150, 'Visitors left trash all over the zoo.')",
                {core::playerID}));
            quests::readQuestInfo();
            core::playerPoints = 1;
            core::setLevel(99);  // no level-up over the list
            f.enterZoo();
            f.driver.step(30);  // the column slides in
            auto column = std::dynamic_pointer_cast<platform::Group>(f.driver.findByName("questColumn"));
            ASSERT_TRUE(column);
            auto button = column->findByName("questButton");
            ASSERT_TRUE(button);
            ASSERT_TRUE(f.driver.tapObject(button));
            f.driver.step();
            ASSERT_TRUE(f.driver.shownByName("questTasks"));
        };
        t["questreward"] = [](ZooLayout& f) {
            f.enterZoo();
            f.zs().questRewards.show(3000, 150, "reward", 0);
        };
        t["levelup"] = [](ZooLayout& f) {
            f.enterZoo();
            f.zs().questRewards.showNewLevel(5);
        };
        t["optionsmenu"] = [](ZooLayout& f) {
            f.enterZoo();
            f.openOptions();
        };
        t["nurserywelcome"] = [](ZooLayout& f) {
            core::playerPoints = 99;
            f.enterZoo();
            ASSERT_TRUE(zoo::openNursery(f.zs()));
        };
        t["backupalert"] = [](ZooLayout& f) {
            // Settings, More, back up: offline, a native alert over the screen.
            f.enterZoo();
            f.openOptions();
            ASSERT_TRUE(f.driver.tapName("options settings"));
            f.driver.step(30);
            ASSERT_TRUE(f.driver.tapName("More...Button"));
            f.driver.step(10);
            auto title = f.driver.shownByText(f.tr("backupzoo"));
            ASSERT_TRUE(title);
            auto* row = title->parent();
            while (row && row->name != "listrow") row = row->parent();
            ASSERT_TRUE(row);
            ASSERT_TRUE(f.driver.tapObject(row->findByName("toolButton")));
            f.driver.step(60);
        };
        t["languagechooser"] = [](ZooLayout& f) {
            f.enterAsNewPlayer(false);
        };
        t["tutorialintro"] = [](ZooLayout& f) { f.enterAsNewPlayer(true); };
        // The later steps, as the game renders them when their cue comes.
        const std::pair<const char*, int> steps[] = {{"tutorialtapanimal", 2}, {"tutorialclean", 3},
                                                     {"tutorialfeed", 4},      {"tutorialzooshow", 5},
                                                     {"tutorialclosedialog", 6}, {"tutorialquests", 8},
                                                     {"tutorialbuildzoo2", 9}};
        for (const auto& [name, mode] : steps)
            t[name] = [mode = mode](ZooLayout& f) {
                f.enterAsNewPlayer(true);
                if (f.HasFatalFailure()) return;
                // The zebra the player bought in the store step.
                f.placeItem("desert", 0, 0);
                f.placeAnimal("zebra", static_cast<int>(f.zs().zooAnimals.size()) - 1);
                f.zs().tutorial.render(mode);
            };
        return t;
    }();
    return table;
}

TEST_P(ZooLayout, IsClean) {
    const std::string screen = std::get<0>(GetParam());
    auto it = openers().find(screen);
    ASSERT_NE(it, openers().end()) << screen;
    it->second(*this);
    if (HasFatalFailure()) return;
    driver.step(30);  // transitions in
    testsupport::expectCleanLayout(driver, check, screen + "-" + language);
}

std::vector<std::string> screenNames() {
    std::vector<std::string> out;
    for (const auto& [name, opener] : ZooLayout::openers()) out.push_back(name);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, ZooLayout,
                         ::testing::Combine(::testing::ValuesIn(screenNames()), ::testing::ValuesIn(testsupport::kLayoutLanguages)),
                         testsupport::layoutCaseName);

}  // namespace
