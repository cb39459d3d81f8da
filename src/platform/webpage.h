// Opening one of the game's own pages (an HTML file of the resource folder) in
// the system browser. Web addresses go through alerts::openURL instead.
#pragma once

#include <string>
#include <vector>

namespace platform::webpage {

// The file:// address of a page of the resource folder, or "" when the name
// would leave the folder or no such file exists.
std::string resourcePageAddress(const std::string& name);
// Opens that address in the browser (only with a window; headless runs just
// record it). False when the page does not exist or no browser opens.
bool openResourcePage(const std::string& name);
// Every address opened since the last reset, oldest first.
const std::vector<std::string>& openedPages();
void reset();

}  // namespace platform::webpage
