/*
 * Wraps the JSON library so that bad input gives a fallback or nullopt and not an exception. The
 * typed readers check the kind of a value first and pass strings on to textNumber or textInt, so
 * numeric text and real numbers are read alike. Whole numbers are kept out of double where
 * possible, because double is exact only up to 2^53.
 */
#include "platform/json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

std::optional<double> textNumber(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    if (a == b) return std::nullopt;
    std::string t = s.substr(a, b - a);
    // strtod also reads "inf", "nan" and hex; numeric text (server replies, text
    // columns) means decimals.
    for (char c : t) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) {
            return std::nullopt;
        }
    }
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The character check lets "1-2" through, but strtod stops at the "-" and the text is refused.
    // "1e999" becomes infinity and is refused as well.
    if (!end || *end != '\0' || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<long long> textInt(const std::string& s) {
    // Plain integers exactly (no round trip through double).
    long long v = 0;
    // from_chars accepts neither blanks nor a leading "+", so " 12.9 " and "+5" go on to
    // textNumber and give 12 and 5.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && p == s.data() + s.size()) return v;
    auto d = textNumber(s);
    // The limit lies just below the largest long long, about 9.223e18, so the cast below stays in
    // range.
    if (!d || std::fabs(*d) >= 9.2e18) return std::nullopt;
    return static_cast<long long>(*d);
}

std::optional<Json> parseJson(const std::string& text) {
    try {
        Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    } catch (...) {
        return std::nullopt;
    }
}

std::string toJson(const Json& value) {
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (...) {
        return "null";
    }
}

const Json& jsonGet(const Json& obj, const std::string& key) {
    // Static, so the returned reference outlives the call. A reference to a found member lasts
    // only as long as `obj` keeps that member.
    static const Json null;
    if (!obj.is_object()) return null;
    auto it = obj.find(key);
    return it == obj.end() ? null : *it;
}

double jsonNumber(const Json& value, double fallback) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return textNumber(value.get_ref<const std::string&>()).value_or(fallback);
    return fallback;
}

long long jsonInt(const Json& value, long long fallback) {
    // is_number_integer() holds for unsigned values too: ask for unsigned first.
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        return u > static_cast<unsigned long long>(INT64_MAX) ? fallback : static_cast<long long>(u);
    }
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_string()) return textInt(value.get_ref<const std::string&>()).value_or(fallback);
    // NAN marks a value that is no number, such as an object or a bool, which then gives the
    // fallback.
    double d = jsonNumber(value, NAN);
    if (std::isnan(d) || std::fabs(d) >= 9.2e18) return fallback;
    return static_cast<long long>(d);
}

std::string jsonString(const Json& value, const std::string& fallback) {
    if (value.is_string()) return value.get<std::string>();
    // Integers are printed from their own type to keep every digit; unsigned comes first so that
    // values above INT64_MAX do not turn negative.
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) return numberText(value.get<double>());
    return fallback;
}

bool jsonBool(const Json& value, bool fallback) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // Only these exact texts count: "True" or "2" gives the fallback.
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
    }
    return fallback;
}

std::string numberText(double v) {
    // The range check comes before the cast, which would be undefined for larger values. 3.0 gives
    // "3", and -0.0 gives "0".
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.2e18) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back the same, and it
    // ignores the locale.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("nan");
}

}  // namespace platform
