// Screenshots compared with pictures kept in the repository (tests/golden/).
// WILDNEST_UPDATE_GOLDEN=1 writes the kept pictures anew from this run's
// screenshots instead of comparing.
#pragma once

#include <string>

namespace testsupport {

// Saves the current frame and compares it with tests/golden/<name>: at most
// 0.5% of the pixels may differ by more than a small tolerance per channel.
// On a mismatch the screenshot is kept (its path is in the message).
void expectMatchesGolden(const std::string& name);

}  // namespace testsupport
