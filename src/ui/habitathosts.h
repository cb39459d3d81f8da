// The host operations of the habitat screens that open over the zoo: the
// theme chooser hands the chosen theme over, the clean-all game its payout.
// The zoo screen's host takes both.
#pragma once

#include <string>

namespace ui {

class ThemeHost {
public:
    virtual ~ThemeHost() = default;
    // Closes the host, then redraws the habitat of row `dbid` (item `zooname`)
    // with `theme` ("" the default look) and stores it; a habitat that wears
    // that theme already stays as it is.
    virtual void customizeHabitat(long long dbid, const std::string& zooname, const std::string& theme) = 0;
};

class CleanAllHost {
public:
    virtual ~CleanAllHost() = default;
    // Every animal due for cleaning is cleaned and pays `coins` and `points`.
    // The game closes the host itself afterwards.
    virtual void cleanAllFinished(long long coins, long long points) = 0;
};

}  // namespace ui
