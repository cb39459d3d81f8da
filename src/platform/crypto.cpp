/*
 * Wraps OpenSSL's one-shot digest and HMAC calls, converts raw bytes to hex and to and from
 * Base64, and draws random bytes from the kernel. The functions share no changing state and can be
 * called in any order. A digest that fails comes back as an empty string, and the hex forms pass
 * that on as empty text.
 */
#include "platform/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <sys/random.h>

#include <cerrno>
#include <random>

namespace platform::crypto {
namespace {

// Indexed by a 6-bit value; sextet() is the inverse, so the two must agree.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, or -1 for a character outside the alphabet. The padding sign = also gives -1,
// which base64Decode relies on to refuse misplaced padding.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string hexEncode(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Read as unsigned char, because a byte above 127 in a signed char would give a negative
    // index. The byte 175 becomes "af".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string md5Raw(const std::string& data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!EVP_Digest(data.data(), data.size(), md, &len, EVP_md5(), nullptr)) return {};
    return std::string(reinterpret_cast<char*>(md), len);
}

std::string md5Hex(const std::string& data) {
    const std::string raw = md5Raw(data);
    return raw.empty() ? std::string() : hexEncode(raw);
}

std::string hmacSha1(const std::string& key, const std::string& data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // The result holds raw bytes and may contain zeros, so it is built from len rather than as a C
    // string.
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), md, &len)) {
        return {};
    }
    return std::string(reinterpret_cast<char*>(md), len);
}

std::string hmacSha1Hex(const std::string& key, const std::string& data) {
    return hexEncode(hmacSha1(key, data));
}

std::string base64Encode(const std::string& data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes make 24 bits, cut into four groups of six: "Man" gives 19, 22, 5, 46, which
        // is "TWFu". The top group needs no mask, as nothing lies above it.
        unsigned v = static_cast<unsigned char>(data[i]) << 16 | static_cast<unsigned char>(data[i + 1]) << 8 |
                     static_cast<unsigned char>(data[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes can be left. Missing bits count as zero and = fills the group: "M" becomes
    // "TQ==", "Ma" becomes "TWE=".
    std::size_t rest = data.size() - i;
    if (rest) {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
    // Empty text passes this test and decodes to an empty string, which differs from nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        if (last) {
            // Padding is recognised in the last group alone; elsewhere = reaches sextet() and
            // fails.
            if (text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        }
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            // Padded places count as zero to keep the other bits aligned. "TWE=" gives 19, 22, 4,
            // 0, and the two bytes kept are "Ma".
            int s = k >= 4 - pad ? 0 : sextet(static_cast<unsigned char>(text[i + k]));
            if (s < 0) return std::nullopt;  // also '=' anywhere but the end
            v = v << 6 | static_cast<unsigned>(s);
        }
        out += static_cast<char>(v >> 16);
        if (pad < 2) out += static_cast<char>((v >> 8) & 255);
        if (pad < 1) out += static_cast<char>(v & 255);
    }
    return out;
}

std::string randomBytes(std::size_t n) {
    // Straight from the kernel: OpenSSL's generator would set up its whole
    // provider machinery (megabytes of code and tables) for a few bytes.
    std::string out(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        // The kernel may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from got. errno has a meaning here only when k is negative.
        ssize_t k = getrandom(out.data() + got, n - got, 0);
        if (k > 0)
            got += static_cast<std::size_t>(k);
        else if (k == 0 || errno != EINTR)
            break;
    }
    // Fills just the bytes the kernel did not deliver, one draw for each.
    if (got < n) {
        std::random_device dev;
        for (std::size_t i = got; i < n; ++i) out[i] = static_cast<char>(dev() & 255);
    }
    return out;
}

}  // namespace platform::crypto
