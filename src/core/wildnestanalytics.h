// Analytics events, sent through the backend client. Loaded at start; nothing logs yet.
#pragma once

#include <string>

namespace core::wildnestanalytics {

void logevent(const std::string& deviceid, const std::string& event, const std::string& data);

}  // namespace core::wildnestanalytics
