// The game's entry: command line, settings, window, splash and the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "core/buildsettings.h"
#include "core/entry.h"
#include "game/shutdown.h"
#include "game/wiring.h"
#include "platform/app.h"
#include "platform/cmdline.h"
#include "platform/files.h"

// Exits with 2 for a bad command line, with 1 when the surface can't be opened or the screenshot
// can't be written, and otherwise with what appRun returned. Help, version and usage errors return
// before appInit, so they have nothing to take down.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    platform::CommandLine cl = platform::parseCommandLine(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "wildnest: %s\n%s", cl.error.c_str(), platform::usageText().c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", platform::usageText().c_str());
        return 0;
    }
    if (cl.version) {
        std::printf("wildnest %s\n", WILDNEST_VERSION_TEXT);
        return 0;
    }
    // Set before the settings load and the game starts, so that whatever they look up in the
    // documents folder comes from the chosen one.
    if (!cl.dataDir.empty()) platform::files::setDocumentsDir(cl.dataDir);

    core::loadBuildSettings();
    if (cl.debug) core::requestDebug();

    platform::AppOptions opts;
    opts.headless = cl.headless;
    opts.fullscreen = cl.fullscreen;
    opts.windowWidth = cl.windowWidth;
    opts.windowHeight = cl.windowHeight;
    // Without a given size, the headless surface keeps the default of AppOptions.
    if (cl.windowSizeGiven) {
        opts.headlessWidth = cl.windowWidth;
        opts.headlessHeight = cl.windowHeight;
    }
    if (!platform::appInit(opts)) {
        std::fprintf(stderr, "wildnest: cannot open the %s\n", cl.headless ? "drawing surface" : "window");
        return 1;
    }
    core::startEntry(game::loadGame);
    int status = platform::appRun(cl.frames);
    // Taken before the shutdown, while there is still something to save. A failed write replaces
    // the loop's status, but the shutdown below still runs.
    if (!cl.screenshot.empty() && !platform::saveScreenshot(cl.screenshot)) {
        std::fprintf(stderr, "wildnest: cannot write %s\n", cl.screenshot.c_str());
        status = 1;
    }
    // Whatever ended the loop, the game is taken down before the exit handlers run.
    game::shutdownGame();
    platform::appShutdown();
    return status;
}
