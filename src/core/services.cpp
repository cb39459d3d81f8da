#include "core/services.h"

namespace core {

Services& services() {
    static Services s;
    return s;
}

void resetServices() { services() = Services{}; }

}  // namespace core
