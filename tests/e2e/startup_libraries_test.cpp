// The network and sound libraries are opened only when first used: an offline
// headless start loads neither, and a start with a backend address opens the
// network library for its first request.
#include "game_process.h"
#include "support/test_backend.h"

namespace {

// A player with a built zoo: its screen asks the backend for the date at once.
class StartupLibrariesTest : public e2e::SeededZooTest {
protected:
    // The loader's list of the files it opened (LD_DEBUG writes it to stderr).
    std::string loadedFiles(const std::string& settings) {
        const std::string file = dir + "/settings.json";
        platform::files::writeFile(file, settings);
        auto run = e2e::runCapturing(docs, 150, {}, {"WILDNEST_SETTINGS=" + file, "LD_DEBUG=files"});
        EXPECT_TRUE(run.end.exited && run.end.status == 0) << e2e::describe(run.end);
        return run.err;
    }
};

TEST_F(StartupLibrariesTest, NetworkAndSoundLibrariesOpenOnlyWhenUsed) {
    const std::string offline = loadedFiles("{}");
    ASSERT_NE(offline.find("file=libSDL2"), std::string::npos) << "the loader's list was not captured";
    EXPECT_EQ(offline.find("libcurl"), std::string::npos);
    EXPECT_EQ(offline.find("SDL2_mixer"), std::string::npos);

    testsupport::TestBackend backend;
    backend.start();
    const std::string online = loadedFiles(R"({"backendAddress": ")" + backend.baseUrl() + R"("})");
    EXPECT_NE(online.find("libcurl"), std::string::npos);
    EXPECT_FALSE(backend.requests().empty()) << "the game asked the backend through it";
    EXPECT_EQ(online.find("SDL2_mixer"), std::string::npos) << "headless: no sound device";
    backend.stop();
}

}  // namespace
