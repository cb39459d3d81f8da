// The layout check over a dozen screens in English, German and Russian, as a
// report: it runs only when WILDNEST_LAYOUT_REPORT names a file, appends every
// finding to it (one a line) and fails on none. Screenshots of the screens go to
// WILDNEST_SHOT_DIR (else the temporary folder) as layout-<screen>-<language>.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>

#include "core/gamestate.h"
#include "core/translation.h"
#include "game/wiring.h"
#include "support/layoutcheck.h"
#include "support/shots.h"
#include "zoo/zoooptions.h"
#include "zoo/zooscreen.h"
#include "zoo_fixture.h"

namespace {

const char* reportFile() {
    const char* f = std::getenv("WILDNEST_LAYOUT_REPORT");
    return f && *f ? f : nullptr;
}

class LayoutRun : public zootest::ZooTest,
                  public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {
protected:
    void SetUp() override {
        if (!reportFile()) GTEST_SKIP() << "a report only: set WILDNEST_LAYOUT_REPORT to a file";
        ZooTest::SetUp();
        game::installServices();
        core::setTutorialMode(10);
        language = std::get<1>(GetParam());
        core::setTranslationKey(language);
    }

    std::string tr(const std::string& key) { return core::getTranslationText(key); }

    // Runs the check on what is shown now and appends its findings to the report.
    void record(const std::string& screen) {
        driver.step(30);  // transitions in
        const std::string label = screen + " (" + language + ")";
        ASSERT_TRUE(driver.screenshot(testsupport::shotPath("layout-" + screen + "-" + language + ".png")));
        auto findings = check.run(label);
        std::ofstream out(reportFile(), std::ios::app);
        out << "== " << label << ": " << findings.size() << " finding(s)\n" << testsupport::describe(findings);
    }

    void openOptions() {
        ASSERT_TRUE(driver.tapObject(zs().options.optionsButton()));
        driver.step(20);
    }
    void openEntry(const std::string& key) {
        enterZoo();
        openOptions();
        ASSERT_TRUE(driver.tapName("options " + key)) << key;
        driver.step(30);
    }
    // A desert with two zebras on the owner's map, its menu open.
    void openHabitatMenu() {
        long long desert = addRow("desert", 0, 0);
        long long zebra = addRow("zebra", 0, 3);
        addRow("zebra", 0, 3);
        core::updateZooItemName(zebra, "Stripes");
        enterOwnersZoo();
        ASSERT_TRUE(tapItem(desert));
        driver.step(10);
    }

    std::string language;
    testsupport::LayoutCheck check;
};

TEST_P(LayoutRun, Screen) {
    const std::string screen = std::get<0>(GetParam());
    if (screen == "zoo") {
        addRow("desert", 0, 0);
        addRow("zebra", 0, 3);
        addRow("hamburger", 5, 0);
        enterZoo();
    } else if (screen == "habitatmenu") {
        openHabitatMenu();
    } else if (screen == "animaldialog") {
        openHabitatMenu();
        ASSERT_TRUE(driver.tapName("habitatAnimal1Button"));
    } else if (screen == "questreward") {
        enterZoo();
        zs().questRewards.show(3000, 150, "reward", 0);
    } else if (screen == "optionsmenu") {
        enterZoo();
        openOptions();
    } else if (screen == "nurserywelcome") {
        core::playerPoints = 99;
        enterZoo();
        core::setTutorialOn(0);
        ASSERT_TRUE(zoo::openNursery(zs()));
    } else if (screen == "store") {
        openEntry("store");
    } else if (screen == "storelist") {
        openEntry("store");
        ASSERT_TRUE(driver.tapName("animals")) << "the store's animal list";
        driver.step(30);
    } else if (screen == "settings") {
        openEntry("settings");
    } else if (screen == "backupalert") {
        // Settings, More, back up: offline, a native alert over the screen.
        openEntry("settings");
        ASSERT_TRUE(driver.tapName("More...Button"));
        driver.step(10);
        auto title = driver.shownByText(tr("backupzoo"));
        ASSERT_TRUE(title);
        auto* row = title->parent();
        while (row && row->name != "listrow") row = row->parent();
        ASSERT_TRUE(row);
        ASSERT_TRUE(driver.tapObject(row->findByName("toolButton")));
        driver.step(60);
    } else if (screen == "languagechooser" || screen == "tutorialdialog") {
        // A new player: the tutorial starts with the language chooser.
        core::setTutorialOn(0);
        core::setTutorialMode(-1);
        core::setTutorialAnimalView(0);
        core::playerPoints = 0;
        enterZoo();
        if (screen == "tutorialdialog") {
            ASSERT_TRUE(driver.tapName("language-" + language));
            ASSERT_TRUE(driver.tapName("languageOk"));
        }
    } else {
        FAIL() << screen;
    }
    record(screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutRun,
                         ::testing::Combine(::testing::Values("zoo", "habitatmenu", "animaldialog", "questreward",
                                                              "optionsmenu", "nurserywelcome", "store", "storelist",
                                                              "settings", "backupalert", "languagechooser",
                                                              "tutorialdialog"),
                                            ::testing::Values("english", "german", "russian")),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

}  // namespace
