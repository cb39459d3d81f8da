/*
 * Follows the installation's identity through userinfo.txt, the copy held in memory and the player
 * row in the database. An id is read from the file if possible, otherwise taken from the player
 * row, and made anew if neither has one. The tests call relaunch to drop what is in memory while
 * the files and the database stay.
 */
#include "core/userid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "corestate_fixture.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/random.h"

using corestate::CoreStateTest;

namespace {

class UserIdTest : public CoreStateTest {
protected:
    std::string file() const { return driver.documentsDir() + "/userinfo.txt"; }
    // Gives JSON null for a missing or unparsable file, so comparing it with an expected object
    // fails in both cases.
    platform::Json stored() {
        auto text = platform::files::readFile(file());
        if (!text) return nullptr;
        return platform::parseJson(*text).value_or(nullptr);
    }
};

bool looksLikeId(const std::string& id) { return std::regex_match(id, std::regex("[0-9a-f]{32}")); }

}  // namespace

TEST_F(UserIdTest, FirstLaunchMakesAndStoresAnIdThatLaterLaunchesKeep) {
    std::string id = core::UserID::get();
    EXPECT_TRUE(looksLikeId(id)) << id;
    // The whole document is compared, so the id must be its sole member.
    EXPECT_EQ(stored(), (platform::Json{{"uid", id}}));
    EXPECT_EQ(core::UserID::get(), id);

    relaunch();
    platform::clock::advance(3600);
    core::loadPlayerID();
    EXPECT_EQ(core::playerID, id);
    EXPECT_TRUE(core::isZooOwner());
    EXPECT_EQ(stored(), (platform::Json{{"uid", id}}));
}

TEST_F(UserIdTest, IdsAreNotPredictableFromTheClockAndTheGameSeed) {
    // Same fixed clock, same game seed, two installations: the ids still differ.
    std::string first = core::UserID::get();
    relaunch();
    // The file survives a relaunch; unless it is removed the first id would simply be read back.
    platform::files::removeFile(file());
    platform::rnd::seed(12345);
    std::string second = core::UserID::get();
    EXPECT_TRUE(looksLikeId(second));
    EXPECT_NE(first, second);
}

TEST_F(UserIdTest, UpdateKeepsOtherMembersAndRecoversAnUnreadableFile) {
    ASSERT_TRUE(platform::files::writeFile(file(), R"({"uid":"old","note":"kept","n":3})"));
    EXPECT_EQ(core::UserID::get(), "old");
    core::UserID::update("restored-id");
    EXPECT_EQ(core::UserID::get(), "restored-id");
    EXPECT_EQ(stored(), (platform::Json{{"uid", "restored-id"}, {"note", "kept"}, {"n", 3}}));

    // The id is remembered during a run, so without a relaunch get would not look at the broken
    // file.
    relaunch();
    ASSERT_TRUE(platform::files::writeFile(file(), "not json {"));
    std::string fresh = core::UserID::get();
    EXPECT_TRUE(looksLikeId(fresh)) << "an undecodable file counts as absent";
    EXPECT_EQ(stored(), (platform::Json{{"uid", fresh}}));

    // This parses but is an array, so update has to start a new object.
    ASSERT_TRUE(platform::files::writeFile(file(), "[1,2]"));
    core::UserID::update("after-garbage");
    EXPECT_EQ(core::UserID::get(), "after-garbage");
    EXPECT_EQ(stored(), (platform::Json{{"uid", "after-garbage"}}));
}

TEST_F(UserIdTest, UnwritableFileFallsBackToThePlayerRowsId) {
    // A folder in the file's place: it can be neither read nor replaced.
    std::filesystem::create_directory(file());
    core::playerID = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    core::insertFirstPlayerRows();
    // With the global cleared, the id can come only from the player row.
    core::playerID.clear();

    EXPECT_EQ(core::UserID::get(), "a1b2c3d4e5f60718293a4b5c6d7e8f90");
    relaunch();
    EXPECT_EQ(core::UserID::get(), "a1b2c3d4e5f60718293a4b5c6d7e8f90") << "the same identity at every launch";

    // Without a player row the new id serves this run.
    ASSERT_TRUE(core::db.exec("DELETE FROM player"));
    relaunch();
    std::string id = core::UserID::get();
    EXPECT_TRUE(looksLikeId(id));
    // Nothing could be stored, so the second call must answer from memory.
    EXPECT_EQ(core::UserID::get(), id);
}
