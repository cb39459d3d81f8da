#include "core/start.h"

#include "core/buildsettings.h"

namespace core {

void loadCore() { printDebug("core loaded"); }

}  // namespace core
