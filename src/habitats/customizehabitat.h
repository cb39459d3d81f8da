// The habitat theme chooser: an overlay over the zoo screen listing the
// themes the catalogue offers for one habitat, three a page, and the plain
// look last. "change" on a row hands that theme to the host, which redraws
// the habitat in its place and stores the theme; close leaves it as it was.
#pragma once

#include <string>
#include <vector>
#include "ui/overlaynames.h"

namespace habitats::customizehabitat {

inline constexpr const char* kModule = ui::overlayname::kThemeChooser;

// One row of the chooser.
struct ThemeRow {
    std::string title;  // the theme word, shown as it is; "default" for the plain look
    std::string image;  // habitat name + theme + ".png"; the plain look's own picture
    std::string theme;  // the theme word; "default" for the plain look
    int index = 0;      // the row's place in the whole list, from 1, once its page is shown
};

// The words of a theme list ("disco*magic"): cut at every "*"; an empty text
// has none and a "*" at the end adds none, while an empty piece elsewhere
// stays as an empty word.
std::vector<std::string> themeWords(const std::string& themes);
// The rows for a habitat: one per theme of its catalogue record, then "default".
std::vector<ThemeRow> themeRows(const std::string& zooname);

// Registers the chooser by module name: params {"zooname", "dbid"}.
void registerOverlay();

}  // namespace habitats::customizehabitat
