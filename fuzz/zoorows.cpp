// A visited zoo's reply read into item rows.
#include "fuzz_support.h"
#include "platform/json.h"
#include "zoo/zoobuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto reply = platform::parseJson(fuzzsupport::text(data, size));
    if (reply) zoo::zooItemRowsFromReply(*reply);
    return 0;
}
