// The end of a run with a built zoo: nothing of the game is left once it is
// taken down, whichever frame the run ends on.
#include "game/shutdown.h"

#include <gtest/gtest.h>

#include "core/database.h"
#include "core/zooitems.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "support/driver.h"
#include "support/zoo_seed.h"

namespace {

TEST(Shutdown, LeavesNothingOfAZooRunAtAnyFrame) {
    testsupport::GameDriver driver;
    driver.launch();
    ASSERT_TRUE(testsupport::seedZooRows(core::db));
    const std::string wal = driver.documentsDir() + "/data.db-wal";

    // Frames after the load: the zoo being built, the animal walking, its sprite playing.
    for (int frames : {0, 3, 8, 17, 30, 46, 90}) {
        driver.relaunch();
        ASSERT_EQ(core::GetZooItems(core::kAllCages).size(), 3u);
        driver.step(frames);
        ASSERT_GT(platform::liveDisplayObjects(), 1u);

        game::shutdownGame();
        EXPECT_EQ(platform::liveDisplayObjects(), 1u) << "only the stage, after " << frames << " frames";
        EXPECT_EQ(platform::stage().numChildren(), 0u) << frames;
        EXPECT_EQ(platform::frameListenerCount(), 0u) << frames;
        EXPECT_EQ(platform::timerCount(), 0u) << frames;
        EXPECT_EQ(platform::transitionCount(), 0u) << frames;
        EXPECT_EQ(platform::scenes::currentScene(), nullptr) << frames;
        EXPECT_FALSE(core::db.isOpen()) << frames;
        EXPECT_FALSE(platform::files::exists(wal)) << "data.db checkpointed and closed, " << frames;
    }
}

}  // namespace
