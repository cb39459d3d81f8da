/*
 * Names the missing seam on stderr, flushed before abort ends the process.
 */
#include "platform/seam.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void missingSeam(const char* name) {
    std::fprintf(stderr, "wildnest: the service %s is not installed\n", name);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
