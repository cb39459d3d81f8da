// The core's load sequence, run by the entry on the eleventh frame.
#pragma once

namespace core {

void loadCore();

}  // namespace core
