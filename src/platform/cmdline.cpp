/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, and supplies
 * the help text. An option that takes a value also consumes the argument after it. The first bad
 * argument ends the pass with error set, and what was parsed before it stays in the result, so
 * error has to be checked before the other fields are used.
 */
#include "platform/cmdline.h"

#include <cstdlib>

namespace platform {

namespace {
// Takes plain digits, so a sign, a blank or an empty text fails and leaves out as it was. The
// limit of 12 digits keeps atoll well inside a long long.
bool toNumber(const std::string& s, long long& out) {
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::atoll(s.c_str());
    return true;
}
}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return false;
            }
            // The next argument is taken as it stands, even one that begins with dashes; moving i
            // makes the loop skip it.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--data-dir") {
            if (!value(cl.dataDir)) return cl;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--window-size") {
            if (!value(v)) return cl;
            auto xpos = v.find('x');
            long long w = 0, h = 0;
            // Split at the first x: 960x640 gives 960 and 640, but 960x640x2 leaves 640x2, which
            // is no number. The npos test must come first, and the upper bound keeps the later
            // casts to int in range.
            if (xpos == std::string::npos || !toNumber(v.substr(0, xpos), w) || !toNumber(v.substr(xpos + 1), h) ||
                w < 120 || h < 80 || w > 16384 || h > 16384) {
                cl.error = "bad window size: " + v;
                return cl;
            }
            cl.windowWidth = static_cast<int>(w);
            cl.windowHeight = static_cast<int>(h);
            cl.windowSizeGiven = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return cl;
            // Zero is refused because 0 in frames already means no limit.
            if (!toNumber(v, cl.frames) || cl.frames <= 0) {
                cl.error = "bad frame count: " + v;
                return cl;
            }
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return cl;
        } else if (a == "--debug") {
            cl.debug = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument further along still sets error.
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else {
            cl.error = "unknown option: " + a;
            return cl;
        }
    }
    return cl;
}

// The default size given here repeats the initial values in CommandLine and has to change with
// them.
std::string usageText() {
    return "usage: wildnest [--data-dir DIR] [--fullscreen] [--window-size WxH] [--headless]\n"
           "                [--frames N] [--screenshot FILE] [--debug] [--help] [--version]\n"
           "  --data-dir DIR     keep the player's data in DIR\n"
           "  --fullscreen       start in full screen\n"
           "  --window-size WxH  window size in pixels (default 960x640)\n"
           "  --headless         run without a display or sound device\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  save the last frame as a PNG\n"
           "  --debug            print debug output\n";
}

}  // namespace platform
