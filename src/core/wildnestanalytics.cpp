/*
 * Posts one analytics event to sendanalytics.php as three text parameters and returns nothing
 * about its delivery.
 */
#include "core/wildnestanalytics.h"

#include "core/backend.h"

namespace core::wildnestanalytics {

void logevent(const std::string& deviceid, const std::string& event, const std::string& data) {
    callToBackend("sendanalytics.php", backendParams({{"deviceid", deviceid}, {"event", event}, {"data", data}}));
}

}  // namespace core::wildnestanalytics
