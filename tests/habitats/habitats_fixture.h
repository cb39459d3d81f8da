// The zoo screen's fixture with what the habitat screens need besides: the
// settings row, the awards, the sound effects, the catalogue counted as
// fetched today (stores draw at once) and a player with coins and points.
#pragma once

#include "content/catalogmerge.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/servertime.h"
#include "core/zooawards.h"
#include "game/wiring.h"
#include "ui/overlay.h"
#include "zoo/zoo_fixture.h"

namespace habitattest {

class HabitatTest : public zootest::ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        core::insertFirstSettingsRow();
        core::settingsInfo = core::GetData("settings");
        core::loadZooAwards();
        core::loadSoundEffects();
        core::updateNotification(content::kLastFetchedZooItemsMarker);
        core::playerCoins = 20000;
        core::playerPoints = 500;  // past the nursery's intro
    }
    void TearDown() override {
        game::resetAll();
        ZooTest::TearDown();
    }
};

}  // namespace habitattest
