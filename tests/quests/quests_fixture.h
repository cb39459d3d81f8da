// A fresh game for the quest tests: the built-in translations and catalogue,
// a new data.db with its player row in a temporary documents folder, and the
// quest table loaded in English.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "core/services.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "quests/questengine.h"
#include "quests/zooquests.h"
#include "support/driver.h"
#include "support/service_doubles.h"

namespace queststest {

inline const std::string kPlayer = "0123456789abcdef0123456789abcdef";

class QuestTest : public ::testing::Test {
protected:
    // The quest engine's own hooks and the catalogue only: none of the other
    // services the driver installed.
    QuestTest() { testsupport::installNullServices(); }

    void SetUp() override {
        platform::settings::set("backendAddress", "");
        core::buildTranslationTables();
        content::buildItemsInfo();
        content::loadCatalogueLists();
        content::installCatalogueServices();
        ASSERT_TRUE(core::openDatabase()) << core::db.lastError();
        core::createTables();
        core::playerID = kPlayer;
        core::insertFirstPlayerRows();
        // The core reaches the quest table as the game wires it.
        core::services().loadQuests = [] { quests::loadQuests(); };
        core::services().questTemplateCount = [] { return quests::questTemplateCount(); };
        quests::loadQuests();
    }

    static std::vector<platform::db::Row> questRows() {
        return core::db.query("SELECT * FROM currentquests ORDER BY id");
    }
    static platform::db::Row questRow(long long id) {
        auto rows = core::db.query("SELECT * FROM currentquests WHERE id = ?", {id});
        return rows.empty() ? platform::db::Row{} : rows.front();
    }
    static long long storedQuestIndex() {
        auto rows = core::GetData("player");
        return rows.empty() ? -1 : platform::db::asInt(rows.front(), "questindex");
    }

    // A one-step template for a table made by the test.
    static quests::QuestTemplate oneStep(const std::string& image, const std::string& command, int goal) {
        quests::QuestTemplate t;
        t.qi = t.i1 = image;
        t.qn = "name " + command;
        t.qc1 = command;
        t.st = "story";
        t.d1 = "text";
        t.bc1 = "go*done";
        t.g1 = goal;
        t.qc = "100";
        t.qp = "10";
        return t;
    }
    // Replaces the quest table by the given templates.
    static void useTable(std::vector<quests::QuestTemplate> table) {
        for (std::size_t i = 0; i < table.size(); ++i) table[i].qind = static_cast<int>(i + 1);
        quests::zooquests = std::move(table);
    }

    testsupport::GameDriver driver;
};

}  // namespace queststest
