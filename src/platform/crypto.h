// Digests, message authentication, Base64 and secure random bytes.
// Strings carry raw bytes; nothing here assumes text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::crypto {

// 16 raw bytes.
std::string md5Raw(const std::string& data);
// 32 lower-case hex digits.
std::string md5Hex(const std::string& data);
// 20 raw bytes.
std::string hmacSha1(const std::string& key, const std::string& data);
// 40 lower-case hex digits.
std::string hmacSha1Hex(const std::string& key, const std::string& data);
std::string hexEncode(const std::string& bytes);

// Standard alphabet (+ and /) with = padding, no line breaks.
std::string base64Encode(const std::string& data);
// Strict: padded to a multiple of four, alphabet characters only.
std::optional<std::string> base64Decode(const std::string& text);

// n bytes from the operating system's secure source.
std::string randomBytes(std::size_t n);

}  // namespace platform::crypto
