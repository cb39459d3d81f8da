// A bucket listing's XML read into records.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/json.h"
#include "platform/s3.h"

// Aborts unless the records come out null or a JSON object, then serialises them so the writer
// runs too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto records = platform::s3::listingRecords(fuzzsupport::text(data, size));
    if (!records.is_null() && !records.is_object()) std::abort();
    platform::toJson(records);
    return 0;
}
