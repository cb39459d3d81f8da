// Reading success out of a backend reply's `result`. Most replies succeed only
// when `result` is the value true itself; a few endpoints count anything but an
// explicit refusal. Reply handlers ask here, naming the rule their endpoint follows.
#pragma once

#include "platform/json.h"

namespace core {

enum class Success {
    // `result` is the value true: not 1, not "true".
    ResultTrue,
    // Only `result` equal to false refuses: a reply without it succeeds.
    NotRefused,
};

// Whether the reply (a decoded JSON value; anything but an object has no
// `result`) succeeded under the rule.
bool succeeded(const platform::Json& reply, Success rule = Success::ResultTrue);

}  // namespace core
