// The game's command line.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct CommandLine {
    std::string dataDir;
    bool fullscreen = false;
    int windowWidth = 960, windowHeight = 640;
    bool windowSizeGiven = false;  // headless runs draw at this size only when given
    bool headless = false;
    long long frames = 0;  // 0: run until the window closes
    std::string screenshot;
    bool debug = false;
    bool help = false;
    bool version = false;
    std::string error;  // set when the arguments are bad
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace platform
