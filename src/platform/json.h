// JSON for the game: parsing that never throws, compact output, and readers that
// accept numbers sent as numeric text (backend replies carry both).
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

// nullopt for text that is not one complete JSON value.
std::optional<Json> parseJson(const std::string& text);
// Compact text; invalid UTF-8 in strings is replaced, never thrown on.
std::string toJson(const Json& value);

// The member `key` of an object, or a null value when `obj` is not an object or
// lacks the key. Safe on any value, unlike operator[] on a const object.
const Json& jsonGet(const Json& obj, const std::string& key);

// A number, or a string holding a number; otherwise the fallback.
double jsonNumber(const Json& value, double fallback = 0);
// Same, truncated toward zero; the fallback also for values out of range.
long long jsonInt(const Json& value, long long fallback = 0);
// A string, or a number rendered as text (whole numbers without a fraction).
std::string jsonString(const Json& value, const std::string& fallback = "");
// A bool, a number (non-zero is true) or the text "true"/"false"/"1"/"0".
bool jsonBool(const Json& value, bool fallback = false);

// The whole of `text` (surrounding blanks allowed) read as a decimal number;
// nullopt for anything else, "inf", "nan" and hex included.
std::optional<double> textNumber(const std::string& text);
// Same, truncated toward zero, with plain integers read exactly; nullopt also
// for values out of range.
std::optional<long long> textInt(const std::string& text);

// Renders a double the short way: whole values without a fraction ("3"),
// others with the fewest digits that read back the same ("0.1").
std::string numberText(double v);

}  // namespace platform
