/*
 * Judges a decoded reply by whether `result` equals a JSON boolean.
 */
#include "core/reply.h"

namespace core {

bool succeeded(const platform::Json& reply, Success rule) {
    const bool present = reply.is_object() && reply.contains("result");
    const bool isFalse = present && reply["result"] == platform::Json(false);
    switch (rule) {
        case Success::ResultTrue:
            return present && reply["result"] == platform::Json(true);
        case Success::NotRefused:
            // With no `result`, or no object at all, isFalse stays false and this succeeds.
            return !isFalse;
    }
    return false;
}

}  // namespace core
